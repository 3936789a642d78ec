// The EDIT class: single-line fields (scrolling sideways, password, case rules) and multi-line
// editors (CR LF lines, vertical and horizontal scrolling, scroll bars), with the caret, mouse and
// keyboard selection, the clipboard, one level of undo, and the EM_ messages.
//
// Sections: state; geometry; painting; changes and notifications; caret and scrolling;
// keyboard; mouse; EM_ messages; window procedure.
#include <algorithm>
#include <cstring>

#include "user/clipboard.h"
#include "user/controls/control_util.h"
#include "user/controls/edit_buffer.h"
#include "user/controls/edit_widths.h"
#include "user/controls/scrollbar.h"

namespace session::controls {
namespace {

// ---- State ----

struct Edit {
    // Owns the text, selection, caret and line table. The single-line buffer made here is a
    // placeholder that on_create replaces once the window style is known.
    EditBuffer buffer{Lines::Single};
    // A copy of the creation style, which the code tests instead of asking the window again.
    // EM_SETREADONLY updates ES_READONLY here as well as in the buffer.
    DWORD style = 0;
    // The font from WM_SETFONT, or 0 for the system font. control_font turns the 0 into a real
    // font at each use.
    HFONT font = 0;
    // Character widths for the current font. They must be measured again when the font changes,
    // since wrapping, hit testing, caret placement and painting all rely on them.
    CharWidths widths;
    int line_height = 16;
    int char_width = 8;
    RECT format{};       // the formatting rectangle, client coordinates
    // Counts lines as the buffer's line table has them, so in a wrapping field it counts wrapped
    // lines and not hard ones.
    int first_line = 0;  // first visible line
    int x_offset = 0;    // pixels scrolled to the left
    bool focused = false;
    // True from a button press until its release or the loss of focus; mouse moves extend the
    // selection just during that time.
    bool tracking = false;
    // NUL means the text is shown as it is. A multi-line field ignores this value when it builds
    // its lines.
    char password = '\0';
    // One level of undo: the text and selection before the last change.
    std::string undo_text;
    int undo_start = 0;
    int undo_end = 0;
    bool can_undo = false;
};

StateTable<Edit>& edits() {
    // One table serves the windows of the class; it is built on first use and keyed by window
    // handle.
    static StateTable<Edit> t;
    return t;
}

bool multiline(const Edit& e) {
    return (e.style & ES_MULTILINE) != 0;
}

// ---- Geometry ----

// The text of a line as shown (password characters in place of the text).
std::string shown_line(const Edit& e, int line) {
    std::string s = e.buffer.line_text(line);
    // One password character replaces one text character, so the length stays the same and
    // positions in the shown line are also positions in the buffer.
    if (e.password != '\0' && !multiline(e)) std::fill(s.begin(), s.end(), e.password);
    return s;
}

int text_width(const Edit& e, const std::string& s, int count) {
    return e.widths.width(s.c_str(), count);
}

// Where a character position is drawn, in client coordinates (the caret's top-left).
POINT position_of(const Edit& e, int pos) {
    // The result may lie outside the client area: a position scrolled off to the left gets a small
    // or negative x, and a line above first_line gets a y above the formatting rectangle.
    int line = e.buffer.line_from_char(pos);
    int start = e.buffer.line_index(line);
    std::string s = shown_line(e, line);
    int x = text_width(e, s, pos - start);
    int y = e.format.top + (line - e.first_line) * e.line_height;
    return POINT{e.format.left + x - e.x_offset, y};
}

// The character position nearest a client point.
int position_at(const Edit& e, POINT p) {
    int line = e.first_line + (p.y - e.format.top) / std::max(e.line_height, 1);
    // Integer division rounds toward zero, so with 16-pixel lines a point 5 pixels above the
    // rectangle would still give first_line. Choosing the line before it lets a drag above the
    // field scroll upward.
    if (p.y < e.format.top) line = e.first_line - 1;
    // Points above the first line or below the last one map to those lines, so the lookups that
    // follow get a valid line number.
    line = std::clamp(line, 0, e.buffer.line_count() - 1);
    int start = e.buffer.line_index(line);
    std::string s = shown_line(e, line);
    return start + e.widths.nearest(s.c_str(), int(s.size()), p.x - e.format.left + e.x_offset);
}

int visible_lines(const Edit& e) {
    // Counts whole lines, so a height of 50 with 16-pixel lines gives 3. The minimum of 1 keeps
    // page steps from becoming zero in a very low field.
    return std::max(1, (e.format.bottom - e.format.top) / std::max(e.line_height, 1));
}

void compute_format_rect(HWND hwnd, Edit& e) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    if (multiline(e)) {
        e.format = RECT{rc.left + 1, rc.top, rc.right - 1, rc.bottom};
        return;
    }
    // Centres the single line vertically: a client height of 24 with a 16-pixel line gives a top
    // margin of 4. If the line is taller than the window, it starts at the top. This needs
    // line_height, so measure_font has to run first.
    int top = std::max(0, (rc.bottom - rc.top - e.line_height) / 2);
    e.format = RECT{rc.left + 1, rc.top + top, rc.right - 1, rc.top + top + e.line_height};
}

void measure_font(HWND hwnd, Edit& e) {
    HDC hdc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(hdc, control_font(e.font));
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    // The widths are taken from the font selected into hdc, so this must stay between the two
    // SelectObject calls. Tabs expand in multi-line fields, matching the TabbedTextOut call in
    // paint_line.
    e.widths.measure(hdc, multiline(e) ? Tabs::Expand : Tabs::AsGlyphs);
    SelectObject(hdc, old);
    ReleaseDC(hwnd, hdc);
    // The lower bound of 1 keeps later divisions by the line height valid and gives the caret a
    // height even if the metrics came back as zero.
    e.line_height = std::max(tm.tmHeight, 1);
    e.char_width = std::max(tm.tmAveCharWidth, 1);
}

// A multi-line field that cannot scroll sideways wraps its lines at word boundaries.
bool wraps(const Edit& e) {
    return multiline(e) && !(e.style & (ES_AUTOHSCROLL | WS_HSCROLL));
}

// Breaks one hard line into lines that fit the formatting rectangle: after the last blank that
// still fits, or inside a word too long for a line of its own.
void wrap_line(const CharWidths& widths, const std::string& text, int start, int length, int width,
               std::vector<EditBuffer::Line>& out) {
    // With 8-pixel characters and a width of 50, "hello world" reaches 48 after the blank and 56
    // at the 'w'. The scan stops there, and the blank at index 5 gives a first line of 6
    // characters, blank included, followed by "world".
    int line_start = start;
    int end = start + length;
    while (end - line_start > 0) {
        int fit = line_start;
        int last_blank = -1;
        int x = 0;
        while (fit < end) {
            x = widths.step(x, text[size_t(fit)]);
            // A blank may run past the right edge without forcing a break, so blanks after a word
            // stay on that word's line instead of starting the next one.
            if (x > width && text[size_t(fit)] != ' ') break;
            if (text[size_t(fit)] == ' ') last_blank = fit;
            ++fit;
        }
        if (fit >= end) break;
        // Without a blank to break after, the word is cut where it stops fitting. Taking at least
        // one character guarantees progress when even a single character is wider than the line.
        int next = last_blank >= line_start ? last_blank + 1 : std::max(fit, line_start + 1);
        out.push_back(EditBuffer::Line{line_start, next - line_start});
        line_start = next;
    }
    // Adds what is left after the last break. An empty hard line also comes through here and
    // yields one line of length 0, so blank lines keep their place.
    out.push_back(EditBuffer::Line{line_start, end - line_start});
}

void rewrap(Edit& e) {
    // Has to run after a change of text, font or width and before anything asks for line numbers,
    // because the wrapped lines replace the buffer's line table. Fields that do not wrap keep the
    // lines the buffer made.
    if (!wraps(e)) return;
    int width = std::max(1, int(e.format.right - e.format.left));
    std::vector<EditBuffer::Line> lines;
    for (const EditBuffer::Line& hard : e.buffer.hard_lines()) {
        wrap_line(e.widths, e.buffer.text(), hard.start, hard.length, width, lines);
    }
    e.buffer.set_wrapped_lines(std::move(lines));
}

// ---- Painting ----

// The characters of a line that show between the pixels left and right (measured from the
// line's start): [first, last), and where first starts.
struct Span {
    int first;
    int last;
    int x;
};

Span visible_span(const Edit& e, const std::string& s, int left, int right) {
    // With 8-pixel characters, left 20 and right 40, the first loop skips two characters and stops
    // at x 16, because the third ends at 24. The second loop then runs to x 40, giving [2, 5).
    // Characters that are partly visible at either edge are included.
    int n = int(s.size());
    Span span{0, 0, 0};
    while (span.first < n) {
        int next = e.widths.step(span.x, s[size_t(span.first)]);
        if (next > left) break;
        span.x = next;
        ++span.first;
    }
    span.last = span.first;
    for (int x = span.x; span.last < n && x < right; ++span.last)
        x = e.widths.step(x, s[size_t(span.last)]);
    return span;
}

// Draws the part of a line between the pixels left and right of the client area.
void paint_line(HDC hdc, const Edit& e, int line, int y, int left, int right, bool show_selection) {
    std::string s = shown_line(e, line);
    int start = e.buffer.line_index(line);
    // Turns the selection into offsets within this line. For a line starting at 10 with 5
    // characters, a selection of 12 to 20 becomes 2 to 5; a line outside the selection gets two
    // equal offsets and no highlight.
    int sel_from = std::clamp(e.buffer.sel_start() - start, 0, int(s.size()));
    int sel_to = std::clamp(e.buffer.sel_end() - start, 0, int(s.size()));
    if (!show_selection) sel_from = sel_to = 0;
    // The x of the line's first character, which is left of the formatting rectangle once the
    // field is scrolled. The span and the tab stops are measured from here.
    int x = e.format.left - e.x_offset;
    Span span = visible_span(e, s, left - x, right - x);
    // Saved because the selected part changes the text colour. The caller may have set grey for a
    // disabled window or a colour chosen by the parent.
    COLORREF normal_text = GetTextColor(hdc);
    int drawn = span.first;
    int drawn_x = span.x;
    // Draws from where the previous call stopped up to `to`, cut at the visible end. A part that
    // is empty or lies wholly before the visible span returns at once, so the three calls below
    // need no tests of their own.
    auto draw = [&](int to, bool selected) {
        to = std::min(to, span.last);
        if (to <= drawn) return;
        // Normal text is drawn transparently over the background that paint has filled; selected
        // text brings its own highlight background.
        SetBkMode(hdc, selected ? OPAQUE : TRANSPARENT);
        if (selected) {
            SetBkColor(hdc, sys_color(COLOR_HIGHLIGHT));
            SetTextColor(hdc, sys_color(COLOR_HIGHLIGHTTEXT));
        } else {
            SetTextColor(hdc, normal_text);
        }
        if (multiline(e)) {
            // The last argument sets the tab origin at the start of the line, so a piece that
            // begins in the middle of a line still uses the same tab stops.
            TabbedTextOut(hdc, x + drawn_x, y, s.c_str() + drawn, to - drawn, 0, nullptr, x);
        } else {
            TextOut(hdc, x + drawn_x, y, s.c_str() + drawn, to - drawn);
        }
        // Advances with the same step function that hit testing and the caret's geometry are based
        // on, so the next piece begins where the widths say this one ends.
        for (; drawn < to; ++drawn) drawn_x = e.widths.step(drawn_x, s[size_t(drawn)]);
    };
    draw(sel_from, false);
    draw(sel_to, true);
    draw(int(s.size()), false);
    SetTextColor(hdc, normal_text);
}

// Paints the lines that cross `area` (client coordinates).
void paint(HWND hwnd, const Edit& e, HDC hdc, const RECT& area) {
    HGDIOBJ old = SelectObject(hdc, control_font(e.font));
    // This also sets the text and background colours in hdc, so the grey for a disabled window
    // must come after it. The brush belongs to the parent or is a stock object and is not deleted
    // here.
    HBRUSH brush = control_brush(hwnd, hdc, CTLCOLOR_EDIT);
    FillRect(hdc, &area, brush);
    if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, sys_color(COLOR_GRAYTEXT));
    bool show_selection = e.focused || (e.style & ES_NOHIDESEL);
    int height = std::max(e.line_height, 1);
    int first = e.first_line + std::max(0, int(area.top - e.format.top) / height);
    int last = std::min({e.buffer.line_count(), e.first_line + visible_lines(e) + 1,
                         e.first_line + int(area.bottom - e.format.top + height - 1) / height});
    for (int line = first; line < last; ++line) {
        int y = e.format.top + (line - e.first_line) * e.line_height;
        paint_line(hdc, e, line, y, area.left, area.right, show_selection);
    }
    SelectObject(hdc, old);
}

void on_paint(HWND hwnd, const Edit& e) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    // The caret is drawn on the screen by inversion, so it must be off while the text under it is
    // repainted. Hide and show calls add up, so they have to stay paired.
    if (e.focused) HideCaret(hwnd);
    paint(hwnd, e, hdc, ps.rcPaint);
    if (e.focused) ShowCaret(hwnd);
    EndPaint(hwnd, &ps);
}

void invalidate(HWND hwnd) {
    // FALSE asks for no background erase, as paint fills the area itself.
    InvalidateRect(hwnd, nullptr, FALSE);
}

// ---- Caret and scrolling ----

void update_scroll_bars(HWND hwnd, const Edit& e) {
    if (!multiline(e)) return;
    if (e.style & WS_VSCROLL) {
        // Never an empty range: that would hide the bar, which a multiline edit always shows.
        SetScrollRange(hwnd, SB_VERT, 0, std::max(1, e.buffer.line_count() - 1), FALSE);
        SetScrollPos(hwnd, SB_VERT, e.first_line, TRUE);
    }
    if (e.style & WS_HSCROLL) {
        SetScrollRange(hwnd, SB_HORZ, 0, 100, FALSE);
        int width = std::max(1, e.format.right - e.format.left);
        // The horizontal bar runs from 0 to 100 and stands for three field widths. At a width of
        // 200, an offset of 150 shows as 25; larger offsets than 600 stay at 100.
        // on_scroll_message uses the reverse formula for the thumb.
        SetScrollPos(hwnd, SB_HORZ, std::min(100, e.x_offset * 100 / (width * 3)), TRUE);
    }
}

void place_caret(const Edit& e) {
    // The caret is shared by the whole system, so a field without the focus must not move it.
    if (!e.focused) return;
    POINT p = position_of(e, e.buffer.caret());
    SetCaretPos(p.x, p.y);
}

// Scrolls so that the caret is visible; answers whether anything moved.
bool scroll_to_caret(HWND hwnd, Edit& e) {
    bool moved = false;
    // The -1 asks for the line of the caret; the horizontal part below subtracts that line's start
    // from the caret position.
    int line = e.buffer.line_from_char(-1);
    if (multiline(e)) {
        if (line < e.first_line) {
            e.first_line = line;
            moved = true;
        } else if (line >= e.first_line + visible_lines(e)) {
            e.first_line = line - visible_lines(e) + 1;
            moved = true;
        }
    }
    bool can_scroll_sideways = multiline(e) ? (e.style & (ES_AUTOHSCROLL | WS_HSCROLL)) != 0
                                            : (e.style & ES_AUTOHSCROLL) != 0;
    if (can_scroll_sideways) {
        int start = e.buffer.line_index(line);
        int x = text_width(e, shown_line(e, line), e.buffer.caret() - start);
        int width = e.format.right - e.format.left;
        if (x < e.x_offset) {
            // Scrolls a third of the width further than needed, so that typing or moving on does
            // not scroll at every character. At a width of 90, the caret ends up 30 pixels from
            // the left edge unless the line starts sooner.
            e.x_offset = std::max(0, x - width / 3);
            moved = true;
        } else if (x >= e.x_offset + width) {
            // The same margin on the other side: at a width of 90, a caret at x 100 gives an
            // offset of 40 and shows at pixel 60.
            e.x_offset = x - width + width / 3;
            moved = true;
        }
    }
    if (moved) {
        update_scroll_bars(hwnd, e);
        invalidate(hwnd);
    }
    // Runs even if nothing scrolled, because callers have usually just moved the caret inside the
    // buffer.
    place_caret(e);
    return moved;
}

void scroll_lines(HWND hwnd, Edit& e, int delta) {
    // The last line may be scrolled up to the top of the field, so the limit is the line count
    // minus one and not minus a page. Callers can pass a delta that is too large and rely on this
    // clamp.
    int first = std::clamp(e.first_line + delta, 0, std::max(0, e.buffer.line_count() - 1));
    if (first == e.first_line) return;
    e.first_line = first;
    update_scroll_bars(hwnd, e);
    invalidate(hwnd);
    place_caret(e);
}

void scroll_sideways(HWND hwnd, Edit& e, int pixels) {
    // The offset is bounded at the left alone; the field may be scrolled beyond the end of its
    // text.
    int x = std::max(0, e.x_offset + pixels);
    if (x == e.x_offset) return;
    e.x_offset = x;
    update_scroll_bars(hwnd, e);
    invalidate(hwnd);
    place_caret(e);
}

// ---- Changes and notifications ----

void remember_for_undo(Edit& e) {
    // Must run before the buffer changes. It stores the whole text, replacing the previous undo
    // state, so there is a single step to go back.
    e.undo_text = e.buffer.text();
    e.undo_start = e.buffer.sel_start();
    e.undo_end = e.buffer.sel_end();
    e.can_undo = true;
}

// Invalidates what the last change moved: the rest of its line when the change stayed inside
// one line of a field that does not wrap, otherwise everything from its line down.
void invalidate_change(HWND hwnd, const Edit& e) {
    EditBuffer::Change change = e.buffer.last_change();
    RECT client;
    GetClientRect(hwnd, &client);
    if (change.inside_line && !wraps(e)) {
        POINT p = position_of(e, change.pos);
        // Text before the change keeps its place, so the repaint starts at the change and reaches
        // the right edge of the window, which also clears what a shorter line leaves behind.
        RECT rest{std::max(0, int(p.x)), p.y, client.right, p.y + e.line_height};
        InvalidateRect(hwnd, &rest, FALSE);
        return;
    }
    // A wrapped line may take words back from the line before; repaint from its hard line.
    size_t br =
        change.pos > 0 ? e.buffer.text().rfind('\n', size_t(change.pos - 1)) : std::string::npos;
    int from = br == std::string::npos ? 0 : int(br) + 1;
    int top = e.format.top + (e.buffer.line_from_char(from) - e.first_line) * e.line_height;
    // The hard line may start above the visible part, so the top is limited to the client area.
    RECT below{client.left, std::max(int(client.top), top), client.right, client.bottom};
    InvalidateRect(hwnd, &below, FALSE);
}

// After the text changed: EN_UPDATE before the new text shows, EN_CHANGE after.
void text_changed(HWND hwnd, Edit& e) {
    // The window keeps a copy of the text, so that what looks at windows sees the field's.
    DefWindowProc(hwnd, WM_SETTEXT, 0, LPARAM(e.buffer.text().c_str()));
    // Comes before the notifications and the scrolling, since both may lead to questions about
    // line numbers that need the new line table.
    rewrap(e);
    notify_parent(hwnd, EN_UPDATE);
    update_scroll_bars(hwnd, e);
    // Scrolling already invalidates the whole window, so the smaller area is worked out just when
    // the view stayed where it was.
    if (!scroll_to_caret(hwnd, e)) invalidate_change(hwnd, e);
    // Paints at once, so the new text is on the screen before the parent hears EN_CHANGE.
    UpdateWindow(hwnd);
    notify_parent(hwnd, EN_CHANGE);
}

// A single-line field without ES_AUTOHSCROLL takes only what fits its width.
bool fits_width(const Edit& e, const std::string& text) {
    if (multiline(e) || (e.style & ES_AUTOHSCROLL)) return true;
    // Builds the text as it would be after the change and measures that, so replacing a wide
    // selection with something narrower can pass even in a full field.
    std::string after = e.buffer.text();
    after.replace(size_t(e.buffer.sel_start()), size_t(e.buffer.sel_end() - e.buffer.sel_start()),
                  text);
    // Measured in password characters because those are what has to fit on the screen.
    if (e.password != '\0') std::fill(after.begin(), after.end(), e.password);
    return text_width(e, after, int(after.size())) <= e.format.right - e.format.left;
}

// Typing, pasting and EM_REPLACESEL: replaces the selection; EN_MAXTEXT when cut short.
void replace_selection(HWND hwnd, Edit& e, const std::string& text, bool by_user) {
    // The read-only state stops typing and pasting but not EM_REPLACESEL, which passes by_user as
    // false.
    if (by_user && e.buffer.read_only()) {
        MessageBeep(0);
        return;
    }
    if (!fits_width(e, text)) {
        notify_parent(hwnd, EN_MAXTEXT);
        return;
    }
    remember_for_undo(e);
    // A false answer means the text was cut short. What did go in is kept and shown first, and
    // EN_MAXTEXT follows after EN_CHANGE.
    bool complete = e.buffer.replace_selection(text);
    text_changed(hwnd, e);
    if (!complete) notify_parent(hwnd, EN_MAXTEXT);
}

void delete_selection_or(HWND hwnd, Edit& e, bool forward) {
    if (e.buffer.read_only()) {
        MessageBeep(0);
        return;
    }
    remember_for_undo(e);
    // With a selection the direction makes no difference to cut and WM_CLEAR, which use this to
    // remove it; both check for a selection first, so that they do not delete a neighbouring
    // character.
    bool changed = forward ? e.buffer.delete_forward() : e.buffer.delete_back();
    if (changed) text_changed(hwnd, e);
}

void copy(HWND hwnd, const Edit& e) {
    // A password field refuses to copy, so its hidden text does not reach the clipboard this way.
    // cut makes the same test itself, because otherwise it would delete text that had not been
    // copied.
    if (!e.buffer.has_selection() || e.password != '\0') return;
    session::clipboard::set_text(hwnd, e.buffer.selected_text());
}

void cut(HWND hwnd, Edit& e) {
    if (!e.buffer.has_selection() || e.password != '\0') return;
    copy(hwnd, e);
    delete_selection_or(hwnd, e, true);
}

void paste(HWND hwnd, Edit& e) {
    if (!OpenClipboard(hwnd)) return;
    HANDLE h = GetClipboardData(CF_TEXT);
    std::string text;
    if (h != 0) {
        const char* p = static_cast<const char*>(GlobalLock(h));
        // The memory block can be larger than the text, and strnlen stops at the block's end if no
        // NUL comes first.
        if (p != nullptr) text.assign(p, strnlen(p, GlobalSize(h)));
        GlobalUnlock(h);
    }
    // The text has been copied by now, so the clipboard can be closed before replace_selection
    // sends messages to the parent, which may want to open it.
    CloseClipboard();
    if (!text.empty()) replace_selection(hwnd, e, text, true);
}

bool undo(HWND hwnd, Edit& e) {
    if (!e.can_undo) return false;
    // Taken out first because remember_for_undo overwrites these fields with the present state.
    // That exchange makes a second undo bring back what the first one removed.
    std::string text = e.undo_text;
    int start = e.undo_start;
    int end = e.undo_end;
    remember_for_undo(e);
    e.buffer.set_text(text.c_str());
    e.buffer.set_modified(true);
    e.buffer.set_selection(start, end);
    text_changed(hwnd, e);
    return true;
}

void set_text(HWND hwnd, Edit& e, LPCSTR text) {
    e.buffer.set_text(text);
    // The scroll position belongs to the old text and is reset before text_changed works out lines
    // and caret. Undo is dropped too, so the user cannot return to the text that was there before.
    e.first_line = 0;
    e.x_offset = 0;
    e.can_undo = false;
    text_changed(hwnd, e);
}

void select(HWND hwnd, Edit& e, int start, int end) {
    e.buffer.set_selection(start, end);
    invalidate(hwnd);
    scroll_to_caret(hwnd, e);
}

// ---- Keyboard ----

int vertical_target(const Edit& e, int lines) {
    // Moves by pixels and not by character count, so the caret keeps its column on the screen with
    // proportional fonts. Going above the first line gives the start of the text, and going below
    // the last one gives its end.
    POINT p = position_of(e, e.buffer.caret());
    p.y += lines * e.line_height;
    int line = e.buffer.line_from_char(-1) + lines;
    if (line < 0) return 0;
    if (line >= e.buffer.line_count()) return e.buffer.length();
    return position_at(e, POINT{p.x, e.format.top + (line - e.first_line) * e.line_height});
}

void move(HWND hwnd, Edit& e, int pos, bool shift) {
    // Extend::Yes stretches the selection to the new position, while Extend::No leaves a plain
    // caret. The whole window is repainted, as a highlight over several lines may appear or
    // vanish.
    e.buffer.move_to(pos, shift ? Extend::Yes : Extend::No);
    invalidate(hwnd);
    scroll_to_caret(hwnd, e);
}

// The combo box an edit field belongs to, or 0.
HWND combo_of(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    char name[16] = {};
    if (parent != 0) GetClassName(parent, name, sizeof name);
    // Without a parent the name stays empty and does not match. The comparison ignores case.
    return lstrcmpi(name, "COMBOBOX") == 0 ? parent : 0;
}

// Keys that open, close and move a combo box's list go to the combo box.
bool forward_to_combo(HWND hwnd, UINT msg, WPARAM key) {
    HWND combo = combo_of(hwnd);
    if (combo == 0) return false;
    bool dropped = SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
    // Enter and Esc are passed on just while the list is down; otherwise the edit field handles
    // them as usual. The arrow, page and F4 keys go to the combo box in either state.
    bool wanted = key == VK_UP || key == VK_DOWN || key == VK_F4 || key == VK_PRIOR ||
                  key == VK_NEXT || (dropped && (key == VK_RETURN || key == VK_ESCAPE));
    if (!wanted) return false;
    SendMessage(combo, msg, key, 0);
    return true;
}

void on_key_down(HWND hwnd, Edit& e, WPARAM key) {
    if (forward_to_combo(hwnd, WM_KEYDOWN, key)) return;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const EditBuffer& b = e.buffer;
    int line = b.line_from_char(-1);
    switch (key) {
        case VK_LEFT: {
            int to = ctrl ? b.word_left(b.caret()) : b.prev_char(b.caret());
            // With a selection, a plain Left key goes to the start of the selection instead of one
            // character left of the caret. The Right key does the same with the end.
            if (!shift && !ctrl && b.has_selection()) to = b.sel_start();
            move(hwnd, e, to, shift);
            break;
        }
        case VK_RIGHT: {
            int to = ctrl ? b.word_right(b.caret()) : b.next_char(b.caret());
            if (!shift && !ctrl && b.has_selection()) to = b.sel_end();
            move(hwnd, e, to, shift);
            break;
        }
        case VK_HOME:
            move(hwnd, e, ctrl ? 0 : b.line_index(line), shift);
            break;
        case VK_END:
            move(hwnd, e, ctrl ? b.length() : b.line_index(line) + b.line_length_at(line), shift);
            break;
        case VK_UP:
            if (multiline(e)) move(hwnd, e, vertical_target(e, -1), shift);
            break;
        case VK_DOWN:
            if (multiline(e)) move(hwnd, e, vertical_target(e, 1), shift);
            break;
        case VK_PRIOR:
            if (multiline(e)) {
                // View and caret move by the same number of lines, so the caret keeps its height
                // on the screen until the start of the text gets in the way.
                scroll_lines(hwnd, e, -visible_lines(e));
                move(hwnd, e, vertical_target(e, -visible_lines(e)), shift);
            }
            break;
        case VK_NEXT:
            if (multiline(e)) {
                scroll_lines(hwnd, e, visible_lines(e));
                move(hwnd, e, vertical_target(e, visible_lines(e)), shift);
            }
            break;
        case VK_DELETE:
            if (shift) {
                cut(hwnd, e);
            } else {
                delete_selection_or(hwnd, e, true);
            }
            break;
        case VK_INSERT:
            if (ctrl) copy(hwnd, e);
            if (shift) paste(hwnd, e);
            break;
        default:
            break;
    }
}

void on_char(HWND hwnd, Edit& e, WPARAM ch) {
    switch (ch) {
        case 0x08:  // Backspace
            delete_selection_or(hwnd, e, false);
            return;
        case 0x03:  // Ctrl+C
            copy(hwnd, e);
            return;
        case 0x16:  // Ctrl+V
            paste(hwnd, e);
            return;
        case 0x18:  // Ctrl+X
            cut(hwnd, e);
            return;
        case 0x1A:  // Ctrl+Z
            undo(hwnd, e);
            return;
        case '\r':
        case '\n':
            // Stores a full CR LF pair, the line ending used in the buffer. A single-line field
            // drops the key.
            if (multiline(e)) replace_selection(hwnd, e, "\r\n", true);
            return;
        case '\t':
            if (multiline(e)) replace_selection(hwnd, e, "\t", true);
            return;
        default:
            break;
    }
    // Other control characters are dropped here, so they do not end up in the text.
    if (ch < ' ') return;
    replace_selection(hwnd, e, std::string(1, char(ch)), true);
}

// ---- Mouse ----

void on_button_down(HWND hwnd, Edit& e, WPARAM keys, LPARAM lParam) {
    if (GetFocus() != hwnd) SetFocus(hwnd);
    int pos = position_at(e, MAKEPOINT(lParam));
    // With the capture, moves and the release reach this window even when the pointer leaves it,
    // so dragging past an edge can scroll the text and tracking ends properly.
    SetCapture(hwnd);
    e.tracking = true;
    move(hwnd, e, pos, (keys & MK_SHIFT) != 0);
}

void on_mouse_move(HWND hwnd, Edit& e, LPARAM lParam) {
    if (!e.tracking) return;
    int pos = position_at(e, MAKEPOINT(lParam));
    // Moves within the same character are skipped, which saves repainting the whole field for
    // nothing.
    if (pos != e.buffer.caret()) move(hwnd, e, pos, true);
}

void on_button_up(HWND hwnd, Edit& e) {
    if (!e.tracking) return;
    e.tracking = false;
    if (GetCapture() == hwnd) ReleaseCapture();
}

void on_double_click(HWND hwnd, Edit& e, LPARAM lParam) {
    int pos = position_at(e, MAKEPOINT(lParam));
    // Starting one position further on makes a click on a word's first letter select that word and
    // not the one before it. The limit keeps the position inside the text.
    int start = e.buffer.word_left(std::min(pos + 1, e.buffer.length()));
    int end = e.buffer.word_right(start);
    select(hwnd, e, start, end);
}

// ---- Focus ----

void on_focus(HWND hwnd, Edit& e, bool gained) {
    e.focused = gained;
    if (gained) {
        // The caret's height is fixed when it is created, which is why WM_SETFONT has to create a
        // new one. The focused flag must be set already, or place_caret would do nothing.
        CreateCaret(hwnd, 0, 1, e.line_height);
        place_caret(e);
        ShowCaret(hwnd);
    } else {
        e.tracking = false;
        DestroyCaret();
    }
    // The highlight is shown or hidden with the focus unless ES_NOHIDESEL keeps it visible, in
    // which case there is nothing to repaint.
    if (!(e.style & ES_NOHIDESEL)) invalidate(hwnd);
    notify_parent(hwnd, gained ? EN_SETFOCUS : EN_KILLFOCUS);
}

// ---- EM_ messages ----

int copy_out(const std::string& s, LPSTR out, int max) {
    if (out == nullptr || max <= 0) return 0;
    // Leaves room for the NUL: a max of 10 copies at most 9 characters. The returned count does
    // not include the NUL.
    int n = std::min(int(s.size()), max - 1);
    std::memcpy(out, s.data(), size_t(n));
    out[n] = '\0';
    return n;
}

LRESULT get_line(const Edit& e, int line, LPARAM lParam) {
    LPSTR out = reinterpret_cast<LPSTR>(lParam);
    if (out == nullptr || line < 0 || line >= e.buffer.line_count()) return 0;
    // The buffer's first word holds its size; the line is copied without a NUL.
    WORD max = 0;
    // The size has to be read before the copy, because the text overwrites that first word. memcpy
    // works at any alignment.
    std::memcpy(&max, out, sizeof max);
    std::string s = e.buffer.line_text(line);
    int n = std::min<int>(int(s.size()), max);
    std::memcpy(out, s.data(), size_t(n));
    return n;
}

void on_scroll_message(HWND hwnd, Edit& e, bool vertical, WPARAM code, LPARAM lParam) {
    if (vertical) {
        switch (code) {
            case SB_LINEUP:
                scroll_lines(hwnd, e, -1);
                break;
            case SB_LINEDOWN:
                scroll_lines(hwnd, e, 1);
                break;
            case SB_PAGEUP:
                scroll_lines(hwnd, e, -visible_lines(e));
                break;
            case SB_PAGEDOWN:
                scroll_lines(hwnd, e, visible_lines(e));
                break;
            case SB_TOP:
                scroll_lines(hwnd, e, -e.first_line);
                break;
            case SB_BOTTOM:
                // A deliberately large step; scroll_lines stops it at the last line.
                scroll_lines(hwnd, e, e.buffer.line_count());
                break;
            case SB_THUMBPOSITION:
            case SB_THUMBTRACK:
                // The thumb position is an absolute line number, so the present first line is
                // taken off to get the step that scroll_lines expects.
                scroll_lines(hwnd, e, short(LOWORD(lParam)) - e.first_line);
                break;
            default:
                // Other codes, such as the end of a scroll, return before the notification, so the
                // parent hears nothing about them.
                return;
        }
        notify_parent(hwnd, EN_VSCROLL);
        return;
    }
    int page = e.format.right - e.format.left;
    switch (code) {
        case SB_LINELEFT:
            scroll_sideways(hwnd, e, -e.char_width);
            break;
        case SB_LINERIGHT:
            scroll_sideways(hwnd, e, e.char_width);
            break;
        case SB_PAGELEFT:
            scroll_sideways(hwnd, e, -page);
            break;
        case SB_PAGERIGHT:
            scroll_sideways(hwnd, e, page);
            break;
        case SB_LEFT:
            scroll_sideways(hwnd, e, -e.x_offset);
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            // Reverses the scale of update_scroll_bars: at a page of 200, position 25 stands for
            // an offset of 150.
            scroll_sideways(hwnd, e, short(LOWORD(lParam)) * page * 3 / 100 - e.x_offset);
            break;
        default:
            return;
    }
    notify_parent(hwnd, EN_HSCROLL);
}

// A character position or line number in a 16-bit parameter: a text may hold 65,535
// characters, so only 0xFFFF stands for -1.
int position_param(WORD value) {
    return value == 0xFFFF ? -1 : int(value);
}

LRESULT edit_message(HWND hwnd, Edit& e, UINT msg, WPARAM wParam, LPARAM lParam) {
    EditBuffer& b = e.buffer;
    // Computed for every message of the range, though just the line and position queries use it. A
    // wParam of 0xFFFF becomes -1.
    int index = position_param(WORD(wParam));
    switch (msg) {
        case EM_GETSEL:
            return MAKELRESULT(b.sel_start(), b.sel_end());
        case EM_SETSEL:
            // The start is in the low word and the end in the high word of lParam; select also
            // scrolls the caret into view.
            select(hwnd, e, position_param(LOWORD(lParam)), position_param(HIWORD(lParam)));
            return 0;
        case EM_GETRECT:
            if (lParam != 0) *reinterpret_cast<RECT*>(lParam) = e.format;
            return 0;
        case EM_SETRECT:
        case EM_SETRECTNP:
            if (lParam != 0) e.format = *reinterpret_cast<const RECT*>(lParam);
            if (msg == EM_SETRECT) invalidate(hwnd);
            return 0;
        case EM_SCROLL:
            if (multiline(e)) on_scroll_message(hwnd, e, true, wParam, 0);
            return 0;
        case EM_LINESCROLL:
            if (!multiline(e)) return FALSE;
            scroll_lines(hwnd, e, short(LOWORD(lParam)));
            // The high word counts columns, which become pixels through the average character
            // width. Both words are signed, so negative values scroll back.
            scroll_sideways(hwnd, e, short(HIWORD(lParam)) * e.char_width);
            return TRUE;
        case EM_GETMODIFY:
            return b.modified() ? TRUE : FALSE;
        case EM_SETMODIFY:
            b.set_modified(wParam != 0);
            return 0;
        case EM_GETLINECOUNT:
            return b.line_count();
        case EM_LINEINDEX:
            return b.line_index(index);
        case EM_LINELENGTH:
            return b.line_length(index);
        case EM_LINEFROMCHAR:
            return b.line_from_char(index);
        case EM_REPLACESEL:
            replace_selection(hwnd, e, lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "", false);
            return 0;
        case EM_GETLINE:
            // A single-line field ignores the line number and answers with its one line.
            return get_line(e, multiline(e) ? index : 0, lParam);
        case EM_LIMITTEXT:
            b.set_limit(wParam);
            return 0;
        case EM_CANUNDO:
            return e.can_undo ? TRUE : FALSE;
        case EM_UNDO:
            return undo(hwnd, e) ? TRUE : FALSE;
        case EM_EMPTYUNDOBUFFER:
            e.can_undo = false;
            return 0;
        case EM_GETFIRSTVISIBLELINE:
            return e.first_line;
        case EM_SETREADONLY:
            b.set_read_only(wParam != 0);
            // Keeps the style copy in step with the buffer's flag, which is the one that typing,
            // deleting and pasting check.
            e.style = wParam ? (e.style | ES_READONLY) : (e.style & ~DWORD(ES_READONLY));
            return TRUE;
        case EM_SETPASSWORDCHAR:
            if (multiline(e)) return FALSE;
            e.password = char(wParam);
            invalidate(hwnd);
            return TRUE;
        case EM_GETPASSWORDCHAR:
            return BYTE(e.password);
        case EM_FMTLINES:
            return FALSE;
        default:
            return 0;
    }
}

// ---- Window procedure ----

void on_create(HWND hwnd, Edit& e, const CREATESTRUCT* cs) {
    e.style = DWORD(cs->style);
    CaseRule rule = (e.style & ES_UPPERCASE)   ? CaseRule::Upper
                    : (e.style & ES_LOWERCASE) ? CaseRule::Lower
                                               : CaseRule::AsTyped;
    // Comes first because it replaces the whole buffer; settings and text put in earlier would be
    // lost.
    e.buffer = EditBuffer(multiline(e) ? Lines::Multiple : Lines::Single, rule);
    e.buffer.set_read_only((e.style & ES_READONLY) != 0);
    if ((e.style & ES_PASSWORD) && !multiline(e)) e.password = '*';
    measure_font(hwnd, e);
    compute_format_rect(hwnd, e);
    // Goes straight to the buffer and not through set_text, so the parent gets no EN_UPDATE or
    // EN_CHANGE while the window is being created. Font and rectangle are ready by now, as rewrap
    // needs both.
    e.buffer.set_text(cs->lpszName);
    rewrap(e);
    update_scroll_bars(hwnd, e);
}

// A dialog passes Tab, Enter and Esc on to the dialog manager, except Enter for a multi-line
// field with ES_WANTRETURN and everything while a combo box's list is down.
LRESULT dialog_code(HWND hwnd, const Edit& e, const MSG* msg) {
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    // The dialog manager may ask without a message, in which case msg is null and the answer
    // covers the general wishes alone.
    bool enter = msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN;
    if (enter && multiline(e) && (e.style & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
    // A combo box's field asks its combo box about the keys of a dropped list.
    HWND combo = combo_of(hwnd);
    // Takes just the one bit from the combo box's answer, so its other dialog codes do not mix
    // with those of the edit field.
    if (combo != 0) code |= SendMessage(combo, WM_GETDLGCODE, 0, LPARAM(msg)) & DLGC_WANTALLKEYS;
    return code;
}

LRESULT edit_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The state exists from WM_NCCREATE to WM_NCDESTROY. Messages outside that time find none and
    // go to DefWindowProc, so the handlers below can rely on having it.
    if (msg == WM_NCCREATE) edits().create(hwnd);
    Edit* e = edits().find(hwnd);
    if (e == nullptr) return DefWindowProc(hwnd, msg, wParam, lParam);
    LRESULT nc_result = 0;
    // Runs before the class's own handling, so that a message it takes for the scroll bars does
    // not get any further.
    if (non_client_scroll_message(hwnd, msg, wParam, lParam, nc_result)) return nc_result;
    if (msg >= EM_GETSEL && msg <= EM_GETPASSWORDCHAR) {
        return edit_message(hwnd, *e, msg, wParam, lParam);
    }
    switch (msg) {
        case WM_CREATE:
            on_create(hwnd, *e, reinterpret_cast<const CREATESTRUCT*>(lParam));
            return 0;
        case WM_NCDESTROY:
            // The state is freed here, so e must not be used after this line.
            edits().destroy(hwnd);
            return DefWindowProc(hwnd, msg, wParam, lParam);
        case WM_PAINT:
            on_paint(hwnd, *e);
            return 0;
        case WM_ERASEBKGND:
            // Claims the erase as done because on_paint fills the background itself; erasing first
            // as well would make the field flicker.
            return 1;
        case WM_SIZE:
            // The order matters: the new rectangle sets the wrapping width, and the wrapped lines
            // set the range of the scroll bar.
            compute_format_rect(hwnd, *e);
            rewrap(*e);
            update_scroll_bars(hwnd, *e);
            invalidate(hwnd);
            return 0;
        case WM_GETDLGCODE:
            return dialog_code(hwnd, *e, reinterpret_cast<const MSG*>(lParam));
        case WM_SETTEXT:
            set_text(hwnd, *e, reinterpret_cast<LPCSTR>(lParam));
            return TRUE;
        case WM_GETTEXT:
            return copy_out(e->buffer.text(), reinterpret_cast<LPSTR>(lParam), wParam);
        case WM_GETTEXTLENGTH:
            return e->buffer.length();
        case WM_KEYDOWN:
            on_key_down(hwnd, *e, wParam);
            return 0;
        case WM_CHAR:
            if ((wParam == '\r' || wParam == 0x1B) && combo_of(hwnd) != 0) return 0;
            on_char(hwnd, *e, wParam);
            return 0;
        case WM_SYSKEYDOWN:
            // Lets combinations with Alt, such as Alt+Down, reach the combo box; the rest keep
            // their default meaning.
            if (forward_to_combo(hwnd, msg, wParam)) return 0;
            return DefWindowProc(hwnd, msg, wParam, lParam);
        case WM_LBUTTONDOWN:
            on_button_down(hwnd, *e, wParam, lParam);
            return 0;
        case WM_LBUTTONDBLCLK:
            on_double_click(hwnd, *e, lParam);
            return 0;
        case WM_MOUSEMOVE:
            on_mouse_move(hwnd, *e, lParam);
            return 0;
        case WM_LBUTTONUP:
            on_button_up(hwnd, *e);
            return 0;
        case WM_SETFOCUS:
            on_focus(hwnd, *e, true);
            return 0;
        case WM_KILLFOCUS:
            on_focus(hwnd, *e, false);
            return 0;
        case WM_VSCROLL:
        case WM_HSCROLL:
            on_scroll_message(hwnd, *e, msg == WM_VSCROLL, wParam, lParam);
            return 0;
        case WM_CUT:
            cut(hwnd, *e);
            return 0;
        case WM_COPY:
            copy(hwnd, *e);
            return 0;
        case WM_PASTE:
            paste(hwnd, *e);
            return 0;
        case WM_CLEAR:
            // Without a selection the delete would take the next character, as the Delete key
            // does, so the test has to stay.
            if (e->buffer.has_selection()) delete_selection_or(hwnd, *e, true);
            return 0;
        case WM_UNDO:
            return undo(hwnd, *e) ? TRUE : FALSE;
        case WM_ENABLE:
            invalidate(hwnd);
            return 0;
        case WM_SETFONT:
            e->font = HFONT(wParam);
            // Widths and line height come first, then the rectangle that depends on the height,
            // then the wrapping that depends on both.
            measure_font(hwnd, *e);
            compute_format_rect(hwnd, *e);
            rewrap(*e);
            if (e->focused) {
                DestroyCaret();
                CreateCaret(hwnd, 0, 1, e->line_height);
                place_caret(*e);
                ShowCaret(hwnd);
            }
            // The low word of lParam tells whether the sender wants the field redrawn now.
            if (LOWORD(lParam)) invalidate(hwnd);
            return 0;
        case WM_GETFONT:
            return e->font;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

void register_edit_class() {
    WNDCLASS wc{};
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive, which selects a word. CS_GLOBALCLASS
    // makes the class available to other modules. No background brush is set, since painting fills
    // the area itself.
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_PARENTDC;
    wc.lpfnWndProc = edit_proc;
    wc.hCursor = LoadCursor(0, IDC_IBEAM);
    wc.lpszClassName = "EDIT";
    RegisterClass(&wc);
}

}  // namespace session::controls
