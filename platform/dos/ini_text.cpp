// Parsing, querying and editing INI text line by line.
#include "dos/ini_text.h"

#include <cctype>

namespace session {
namespace {

// Only spaces and tabs count as blanks. The result is a view into `s`, so it lives no longer than
// the caller's text; a line of nothing but blanks gives an empty view.
std::string_view trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

}  // namespace

bool same_ini_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: tolower is undefined for negative values, which bytes above 127 would be
    // where char is signed.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}

// The first character after the blanks decides the kind. `raw` keeps the line untrimmed, so text()
// can write it back exactly. A '[' without ']', a line without '=' and one that starts with '='
// keep the default kind, Other.
IniDocument::Line IniDocument::classify(std::string_view raw) {
    Line line;
    line.raw = std::string(raw);
    std::string_view t = trim(raw);
    if (t.empty()) {
        line.kind = Kind::Blank;
    } else if (t[0] == ';') {
        line.kind = Kind::Comment;
    } else if (t[0] == '[') {
        size_t close = t.find(']');
        if (close != std::string_view::npos) {
            line.kind = Kind::Section;
            // For "[ Fonts ] x" the bracket is found at 8, so 7 characters from position 1 are
            // taken and trimmed to "Fonts"; what follows the bracket counts only in `raw`.
            line.name = std::string(trim(t.substr(1, close - 1)));
        }
    } else if (size_t eq = t.find('='); eq != std::string_view::npos && eq > 0) {
        // The first '=' splits the line: "a=b=c" is key "a" with value "b=c".
        line.kind = Kind::Key;
        line.name = std::string(trim(t.substr(0, eq)));
        line.value = std::string(trim(t.substr(eq + 1)));
    }
    return line;
}

// Line::section is an index into lines_, so every insertion or removal makes the later ones stale
// and has to be followed by this. A header carries its own index, and lines before the first
// header carry -1.
void IniDocument::renumber() {
    int section = -1;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::Section) section = int(i);
        lines_[i].section = section;
    }
}

IniDocument IniDocument::parse(std::string_view text, std::vector<IniProblem>* problems) {
    IniDocument doc;
    size_t start = 0;
    int number = 0;
    bool in_section = false;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string_view raw =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        // A last line without LF is still read, and an LF at the very end adds no blank line:
        // "a\nb\n" gives two lines.
        start = end == std::string_view::npos ? text.size() : end + 1;
        ++number;
        Line line = classify(raw);
        line.source_line = number;
        if (line.kind == Kind::Section) in_section = true;
        // Such a key is reported but kept as a Key line. Its section stays -1, so lookups by
        // section never reach it.
        bool outside = line.kind == Kind::Key && !in_section;
        if (problems && (line.kind == Kind::Other || outside)) {
            problems->push_back({number, line.raw,
                                 line.kind == Kind::Other ? "not a section, key or comment"
                                                          : "key outside any section"});
        }
        doc.lines_.push_back(std::move(line));
    }
    doc.renumber();
    return doc;
}

// The first header of that name wins; keys under a later header of the same name are not found
// through it.
int IniDocument::section_line(std::string_view section) const {
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Kind::Section && same_ini_name(lines_[i].name, section))
            return int(i);
    return -1;
}

int IniDocument::key_line(int section, std::string_view key) const {
    // Takes section_line's -1 for a missing section, so callers can chain the two without a check
    // between them.
    if (section < 0) return -1;
    // Stops at the next header, whose section is its own index and so differs.
    for (size_t i = size_t(section) + 1; i < lines_.size() && lines_[i].section == section; ++i)
        if (lines_[i].kind == Kind::Key && same_ini_name(lines_[i].name, key)) return int(i);
    return -1;
}

std::optional<std::string> IniDocument::value(std::string_view section,
                                              std::string_view key) const {
    int k = key_line(section_line(section), key);
    if (k < 0) return std::nullopt;
    return lines_[size_t(k)].value;
}

int IniDocument::line_of(std::string_view section, std::string_view key) const {
    int k = key_line(section_line(section), key);
    return k < 0 ? 0 : lines_[size_t(k)].source_line;
}

bool IniDocument::has_section(std::string_view section) const {
    return section_line(section) >= 0;
}

std::vector<std::string> IniDocument::keys(std::string_view section) const {
    std::vector<std::string> out;
    int s = section_line(section);
    if (s < 0) return out;
    // A key written twice in the section is listed twice, in file order.
    for (size_t i = size_t(s) + 1; i < lines_.size() && lines_[i].section == s; ++i)
        if (lines_[i].kind == Kind::Key) out.push_back(lines_[i].name);
    return out;
}

std::vector<std::string> IniDocument::sections() const {
    std::vector<std::string> out;
    for (const Line& l : lines_)
        if (l.kind == Kind::Section) out.push_back(l.name);
    return out;
}

void IniDocument::set(std::string_view section, std::string_view key, std::string_view value) {
    // Going through classify keeps `raw` and the parsed fields in step: `raw` holds the value as
    // given, lookups see it trimmed.
    Line line = classify(std::string(key) + "=" + std::string(value));
    int s = section_line(section);
    if (int k = key_line(s, key); k >= 0) {
        // classify leaves the section at -1, so it is filled in by hand; no renumber is needed, as
        // no line moves. The new line has source_line 0, so line_of answers 0 for the key from
        // here on.
        line.section = s;
        lines_[size_t(k)] = std::move(line);
        return;
    }
    if (s < 0) {
        // One blank line sets the new section off, unless the document is empty or already ends in
        // one.
        if (!lines_.empty() && lines_.back().kind != Kind::Blank) lines_.push_back(classify(""));
        lines_.push_back(classify("[" + std::string(section) + "]"));
        lines_.push_back(std::move(line));
        renumber();
        return;
    }
    // After the section's last non-blank line, so the blank line before the next section stays.
    size_t at = size_t(s) + 1;
    // With the header at 4, keys at 5 and 6, a blank at 7 and the next header at 8, `at` goes from
    // 5 to 7 and the key lands before the blank. In a section without such lines it stays right
    // behind the header.
    for (size_t i = at; i < lines_.size() && lines_[i].section == s; ++i)
        if (lines_[i].kind != Kind::Blank) at = i + 1;
    lines_.insert(lines_.begin() + long(at), std::move(line));
    renumber();
}

void IniDocument::remove_key(std::string_view section, std::string_view key) {
    int k = key_line(section_line(section), key);
    if (k < 0) return;
    lines_.erase(lines_.begin() + k);
    renumber();
}

void IniDocument::remove_section(std::string_view section) {
    int s = section_line(section);
    if (s < 0) return;
    size_t end = size_t(s) + 1;
    while (end < lines_.size() && lines_[end].section == s) ++end;
    // `end` is one past the section's last line, so its comments and trailing blank lines go with
    // it.
    lines_.erase(lines_.begin() + s, lines_.begin() + long(end));
    renumber();
}

std::string IniDocument::text() const {
    std::string out;
    // Every line gets CR LF, so text read with bare LF changes its line ends here, and a last line
    // that had none gains one.
    for (const Line& l : lines_) out += l.raw + "\r\n";
    return out;
}

}  // namespace session
