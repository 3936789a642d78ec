// The text, selection and line arithmetic of an edit control.
#include "user/controls/edit_buffer.h"

#include <algorithm>

#include "win16/kernel.h"

namespace session::controls {
namespace {

bool is_break(char c) {
    return c == '\r' || c == '\n';
}
bool is_space(char c) {
    return c == ' ' || c == '\t' || is_break(c);
}

}  // namespace

// Replaces everything, with null treated as empty text, and puts the caret at 0 with nothing
// selected. The case and single-line rules apply here, but limit_ does not.
void EditBuffer::set_text(LPCSTR text) {
    text_ = apply_rules(text != nullptr ? text : "");
    text_changed();
    last_change_ = Change{0, false};
    anchor_ = caret_ = 0;
    modified_ = false;
}

// Zero, a negative value or one above kLargestLimit all select kLargestLimit. Text already held is
// not cut; the limit takes effect in replace_selection.
void EditBuffer::set_limit(int limit) {
    limit_ = (limit <= 0 || limit > kLargestLimit) ? kLargestLimit : limit;
}

std::string EditBuffer::selected_text() const {
    return text_.substr(size_t(sel_start()), size_t(sel_end() - sel_start()));
}

// A start of -1 drops the selection at the caret, and an end of -1 means the end of the text.
// Start may exceed end: the anchor takes start and the caret takes end, so code that needs them in
// order uses sel_start and sel_end.
void EditBuffer::set_selection(int start, int end) {
    if (start == -1) {
        anchor_ = caret_;
        return;
    }
    if (end == -1 || end > length()) end = length();
    start = std::clamp(start, 0, length());
    end = std::max(end, 0);
    anchor_ = start;
    caret_ = end;
}

std::string EditBuffer::apply_rules(const std::string& text) const {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // A single-line buffer keeps only what precedes the first break, so "ab\r\ncd" becomes
        // "ab".
        if (lines_ == Lines::Single && is_break(c)) break;
        if (case_rule_ == CaseRule::Upper) c = AnsiUpperChar(c);
        if (case_rule_ == CaseRule::Lower) c = AnsiLowerChar(c);
        out.push_back(c);
    }
    return out;
}

// Typing, pasting and deletion reduce to this one edit. It returns false when the insertion had to
// be cut, yet the edit is still made with the part that fits.
bool EditBuffer::replace_selection(const std::string& text) {
    std::string insert = apply_rules(text);
    // The selected characters are about to go, so they count as free: with limit 10, length 9 and
    // 3 selected, room is 4. Room is negative when the text already exceeds the limit.
    int room = limit_ - (length() - (sel_end() - sel_start()));
    bool fits = int(insert.size()) <= room;
    if (!fits) {
        insert.resize(size_t(std::max(room, 0)));
        // Never split a line break in two.
        if (!insert.empty() && insert.back() == '\r') insert.pop_back();
    }
    int start = sel_start();
    int removed = sel_end() - start;
    // This must be decided before the replace, because touches_break reads the old text.
    bool keeps_lines =
        !touches_break(start, removed) && insert.find_first_of("\r\n") == std::string::npos;
    text_.replace(size_t(start), size_t(removed), insert);
    last_change_ = Change{start, keeps_lines};
    if (keeps_lines) {
        shift_lines(start, int(insert.size()) - removed);
    } else {
        text_changed();
    }
    anchor_ = caret_ = start + int(insert.size());
    modified_ = true;
    return fits;
}

// With no selection, moves the anchor back one character to make one, so a CR LF pair goes as a
// whole. Returns false at the start of the text, leaving modified_ untouched.
bool EditBuffer::delete_back() {
    if (!has_selection()) {
        if (caret_ == 0) return false;
        anchor_ = prev_char(caret_);
    }
    replace_selection("");
    return true;
}

bool EditBuffer::delete_forward() {
    if (!has_selection()) {
        if (caret_ == length()) return false;
        anchor_ = next_char(caret_);
    }
    replace_selection("");
    return true;
}

void EditBuffer::move_to(int pos, Extend extend) {
    caret_ = std::clamp(pos, 0, length());
    if (extend == Extend::No) anchor_ = caret_;
}

int EditBuffer::prev_char(int pos) const {
    if (pos <= 0) return 0;
    if (pos >= 2 && text_[size_t(pos - 1)] == '\n' && text_[size_t(pos - 2)] == '\r')
        return pos - 2;
    return pos - 1;
}

int EditBuffer::next_char(int pos) const {
    if (pos >= length()) return length();
    if (text_[size_t(pos)] == '\r' && pos + 1 < length() && text_[size_t(pos + 1)] == '\n') {
        return pos + 2;
    }
    return pos + 1;
}

int EditBuffer::word_left(int pos) const {
    // Back over spaces, then to the start of the word before them.
    while (pos > 0 && is_space(text_[size_t(pos - 1)])) {
        // Crosses one break at most, landing at the end of the previous line.
        if (is_break(text_[size_t(pos - 1)])) return prev_char(pos);
        --pos;
    }
    while (pos > 0 && !is_space(text_[size_t(pos - 1)])) --pos;
    return pos;
}

int EditBuffer::word_right(int pos) const {
    // To the end of this word, then over the spaces that follow: the start of the next word.
    if (pos < length() && is_break(text_[size_t(pos)])) return next_char(pos);
    while (pos < length() && !is_space(text_[size_t(pos)])) ++pos;
    while (pos < length() && is_space(text_[size_t(pos)]) && !is_break(text_[size_t(pos)])) ++pos;
    return pos;
}

// Drops both line caches. With wrapped_ empty, lines() falls back to hard lines until
// set_wrapped_lines supplies a new layout.
void EditBuffer::text_changed() {
    wrapped_.clear();
    hard_cache_valid_ = false;
}

bool EditBuffer::touches_break(int start, int count) const {
    // A CR before or an LF after the range may join with what takes its place.
    if (start > 0 && text_[size_t(start - 1)] == '\r') return true;
    if (start + count < length() && text_[size_t(start + count)] == '\n') return true;
    auto from = text_.begin() + start;
    return std::any_of(from, from + count, is_break);
}

// Patches the hard lines after an edit inside one line, avoiding a rescan. In "ab\r\ncd",
// inserting one character at 1 turns {0,2},{4,2} into {0,3},{5,2}. Valid only when touches_break
// was false and the inserted text holds no break.
void EditBuffer::shift_lines(int pos, int delta) {
    // Wrapping can change even when no hard break does, so this layout cannot be patched.
    wrapped_.clear();
    if (!hard_cache_valid_) return;
    auto after = std::upper_bound(hard_cache_.begin(), hard_cache_.end(), pos,
                                  [](int p, const Line& l) { return p < l.start; });
    if (after != hard_cache_.begin()) std::prev(after)->length += delta;
    for (; after != hard_cache_.end(); ++after) after->start += delta;
}

void EditBuffer::set_wrapped_lines(std::vector<Line> lines) {
    wrapped_ = std::move(lines);
}

// Only a CR LF pair ends a line; a lone CR or LF stays within it. There is at least one line, and
// a trailing pair adds an empty one: "ab\r\n" gives {0,2},{4,0}.
std::vector<EditBuffer::Line> EditBuffer::hard_lines() const {
    std::vector<Line> out;
    int start = 0;
    for (;;) {
        size_t br = text_.find("\r\n", size_t(start));
        if (br == std::string::npos) {
            out.push_back(Line{start, length() - start});
            return out;
        }
        out.push_back(Line{start, int(br) - start});
        start = int(br) + 2;
    }
}

// Wrapped lines win when present; otherwise the hard lines are built on first use. Edits change
// these vectors, so don't hold the reference across one.
const std::vector<EditBuffer::Line>& EditBuffer::lines() const {
    if (!wrapped_.empty()) return wrapped_;
    if (!hard_cache_valid_) {
        hard_cache_ = hard_lines();
        hard_cache_valid_ = true;
    }
    return hard_cache_;
}

int EditBuffer::line_count() const {
    return int(lines().size());
}

int EditBuffer::line_from_char(int pos) const {
    if (pos == -1) pos = caret_;
    pos = std::clamp(pos, 0, length());
    // The last line that starts at or before pos (a position inside a CR LF stays on its line).
    const std::vector<Line>& all = lines();
    auto after = std::upper_bound(all.begin(), all.end(), pos,
                                  [](int p, const Line& l) { return p < l.start; });
    return std::max(0, int(after - all.begin()) - 1);
}

int EditBuffer::line_index(int line) const {
    if (line == -1) line = line_from_char(-1);
    if (line < 0 || line >= line_count()) return -1;
    return lines()[size_t(line)].start;
}

int EditBuffer::line_length_at(int line) const {
    if (line < 0 || line >= line_count()) return 0;
    return lines()[size_t(line)].length;
}

// For -1, counts the unselected characters on the lines the selection touches. In "hello\r\nworld"
// with 2 to 9 selected, 2 remain before and 3 after, giving 5.
int EditBuffer::line_length(int pos) const {
    if (pos != -1) return line_length_at(line_from_char(pos));
    int first = line_from_char(sel_start());
    int last = line_from_char(sel_end());
    if (!has_selection()) return line_length_at(first);
    int before = sel_start() - line_index(first);
    int after = line_index(last) + line_length_at(last) - sel_end();
    return before + after;
}

std::string EditBuffer::line_text(int line) const {
    int start = line_index(line);
    if (start < 0) return {};
    return text_.substr(size_t(start), size_t(line_length_at(line)));
}

}  // namespace session::controls
