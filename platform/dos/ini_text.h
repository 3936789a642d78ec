// The text of an INI file as a list of lines that can be queried and changed in place: comments,
// blank and unknown lines survive every change. Sections and keys compare without case.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace session {

// A line that is neither a section, a key, a comment nor blank (it is kept, and ignored).
struct IniProblem {
    int line = 0;  // 1-based
    std::string text;
    std::string reason;
};

class IniDocument {
  public:
    // Reads LF or CR LF text; damaged lines are listed in `problems` when it is given.
    static IniDocument parse(std::string_view text, std::vector<IniProblem>* problems = nullptr);

    // The value as written (blanks around it trimmed), of the first such key in the first
    // section of that name.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    bool has_section(std::string_view section) const;
    // The 1-based line of that key in the parsed text; 0 when it is missing or was added since.
    int line_of(std::string_view section, std::string_view key) const;
    std::vector<std::string> keys(std::string_view section) const;
    std::vector<std::string> sections() const;

    // Replaces the key's line, or adds it at the end of its section (made at the end of the
    // file when missing).
    void set(std::string_view section, std::string_view key, std::string_view value);
    void remove_key(std::string_view section, std::string_view key);
    // Removes the section's header and every line up to the next section.
    void remove_section(std::string_view section);

    // The whole text, lines ended by CR LF.
    std::string text() const;
    bool empty() const { return lines_.empty(); }

  private:
    enum class Kind { Blank, Comment, Section, Key, Other };
    struct Line {
        std::string raw;
        Kind kind = Kind::Other;
        std::string name;     // section name (for Section), key (for Key)
        std::string value;    // for Key
        int section = -1;     // index of the section header line this line belongs to
        int source_line = 0;  // in the parsed text; 0 for a line added since
    };
    static Line classify(std::string_view raw);
    void renumber();
    int section_line(std::string_view section) const;
    int key_line(int section, std::string_view key) const;

    std::vector<Line> lines_;
};

// The case-insensitive comparison of names that profile sections and keys use.
bool same_ini_name(std::string_view a, std::string_view b);

}  // namespace session
