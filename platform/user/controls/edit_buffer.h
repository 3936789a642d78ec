// The text of an edit control and everything about it that needs no window: the selection and
// caret, the text limit, case conversion, the modify flag, caret movement by character, word and
// line, and the line arithmetic of the EM_ messages (lines end with CR LF).
#pragma once

#include <string>
#include <vector>

#include "win16/types.h"

namespace session::controls {

enum class CaseRule { AsTyped, Upper, Lower };
enum class Lines { Single, Multiple };
enum class Extend { No, Yes };

class EditBuffer {
  public:
    explicit EditBuffer(Lines lines, CaseRule rule = CaseRule::AsTyped)
        : lines_(lines), case_rule_(rule) {}

    const std::string& text() const { return text_; }
    int length() const { return int(text_.size()); }
    // Replaces all text; the caret goes to the start and the modify flag is cleared.
    void set_text(LPCSTR text);

    // The limit in characters (EM_LIMITTEXT; 0 restores the largest).
    void set_limit(int limit);
    int limit() const { return limit_; }

    bool modified() const { return modified_; }
    void set_modified(bool on) { modified_ = on; }
    bool read_only() const { return read_only_; }
    void set_read_only(bool on) { read_only_ = on; }

    int sel_start() const { return anchor_ < caret_ ? anchor_ : caret_; }
    int sel_end() const { return anchor_ < caret_ ? caret_ : anchor_; }
    int caret() const { return caret_; }
    bool has_selection() const { return anchor_ != caret_; }
    std::string selected_text() const;
    // EM_SETSEL: anchor at start, caret at end; -1 for end means the end of the text, and -1 for
    // start removes the selection and leaves the caret where it is.
    void set_selection(int start, int end);

    // Replaces the selection with text (case rule applied; line breaks dropped in a single-line
    // buffer). false when the limit cut it short. Typing, pasting and EM_REPLACESEL end here.
    bool replace_selection(const std::string& text);
    // Where the last change began, and whether the lines after it kept their breaks (a change
    // inside one line); set_text counts as a change of everything.
    struct Change {
        int pos;
        bool inside_line;
    };
    Change last_change() const { return last_change_; }
    // Backspace and Delete: the selection, or one character (a whole CR LF) before/after the
    // caret. false when nothing changed.
    bool delete_back();
    bool delete_forward();

    // Caret movement; with Extend::Yes the anchor stays and the selection grows or shrinks.
    void move_to(int pos, Extend extend);
    int prev_char(int pos) const;
    int next_char(int pos) const;
    int word_left(int pos) const;
    int word_right(int pos) const;

    // Line arithmetic: lines end at CR LF and, when the window wraps words, where it says.
    struct Line {
        int start;
        int length;  // without the CR LF that ends it
    };
    // The lines as the window breaks them (word wrap); any change of the text drops them until
    // the window breaks the new text.
    void set_wrapped_lines(std::vector<Line> lines);
    // The lines that CR LF alone makes.
    std::vector<Line> hard_lines() const;
    int line_count() const;
    int line_from_char(int pos) const;  // pos -1: the caret's line
    int line_index(int line) const;     // line -1: the caret's line; -1 past the last line
    int line_length_at(int line) const;
    // EM_LINELENGTH: the length of the line holding pos; pos -1 counts the unselected characters
    // of the lines the selection touches.
    int line_length(int pos) const;
    std::string line_text(int line) const;

  private:
    std::string apply_rules(const std::string& text) const;
    const std::vector<Line>& lines() const;
    void text_changed();
    // Whether changing count characters at start can make or break a CR LF.
    bool touches_break(int start, int count) const;
    // The cached line table after a change inside one line: that line grows by delta and the
    // lines after it move.
    void shift_lines(int pos, int delta);

    Lines lines_;
    CaseRule case_rule_;
    std::string text_;
    int anchor_ = 0;
    int caret_ = 0;
    int limit_ = kDefaultLimit;
    bool modified_ = false;
    bool read_only_ = false;
    Change last_change_{0, false};
    std::vector<Line> wrapped_;
    mutable std::vector<Line> hard_cache_;
    mutable bool hard_cache_valid_ = false;

    static constexpr int kDefaultLimit = 30000;
    static constexpr int kLargestLimit = 65535;
};

}  // namespace session::controls
