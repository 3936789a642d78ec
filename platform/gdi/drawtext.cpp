// DrawText: lines and word wrapping inside a rectangle, alignment, tab expansion and the '&'
// mnemonic prefix ("&&" is a literal '&').
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gdi/draw.h"
#include "gdi/text.h"

using namespace session::gdi;

namespace {

// Lays text out as a list of Line values and then measures or draws them. DrawText splits the text
// at line ends, strips the prefixes of each line, and wraps the lines to the rectangle's width
// when asked. The Layout made for the call holds the DC, font and format, so that wrapping,
// measuring and drawing all use the same advance rule. Horizontal positions are counted from the
// start of a line, because a tab's width depends on where it begins.
struct Line {
    std::string text;    // prefixes removed
    int underline = -1;  // index of the mnemonic character in text, or -1
};

// Removes the prefix characters, remembering which character each '&' underlined.
Line strip_prefixes(const char* text, int count, bool prefixes) {
    Line out;
    for (int i = 0; i < count; ++i) {
        char c = text[i];
        if (prefixes && c == '&') {
            // A single '&' at the very end is dropped.
            if (i + 1 >= count) break;
            c = text[++i];
            // The size before the push is the index the character will get, and a later mnemonic
            // replaces an earlier one: "&Save && E&xit" becomes "Save & Exit" with underline 8,
            // the x.
            if (c != '&') out.underline = int(out.text.size());
        }
        out.text.push_back(c);
    }
    return out;
}

// Holds references to the DC and the font, so it must not outlive the call that made it.
class Layout {
  public:
    Layout(DCObject& dc, RealFont& font, UINT format) : dc_(dc), font_(font), format_(format) {
        int tab_chars = (format & DT_TABSTOP) ? (format >> 8) & 0xFF : 8;
        // A tab count of 0 is raised to 1; a count of 4 with an average width of 8 gives stops
        // every 32 pixels.
        tab_step_ = std::max(1, tab_chars) * font.ave_width;
    }

    // Width of a piece of text, with tabs expanded when asked.
    int width(const std::string& s, std::size_t from, std::size_t to) const {
        // Counts from 0 whatever `from` is, so text with tabs measures correctly only from the
        // start of its line.
        int x = 0;
        for (std::size_t i = from; i < to; ++i) x = advance(x, s[i]);
        return x;
    }

    int advance(int x, char c) const {
        // Moves to the next stop strictly to the right: with a step of 64, both 64 and 70 go to
        // 128.
        if (c == '\t' && (format_ & DT_EXPANDTABS)) return (x / tab_step_ + 1) * tab_step_;
        return x + font_.advance(BYTE(c)) + dc_.state.char_extra;
    }

    // Splits a logical line so that each piece fits `limit` pixels, breaking after spaces.
    std::vector<Line> wrap(const Line& line, int limit) const {
        std::vector<Line> out;
        const std::string& s = line.text;
        std::size_t start = 0;
        while (true) {
            std::size_t end = s.size(), last_break = std::string::npos;
            int x = 0;
            for (std::size_t i = start; i < s.size(); ++i) {
                if (s[i] == ' ') last_break = i;
                x = advance(x, s[i]);
                // Spaces may hang over the limit, and a word with no space before it stays whole.
                // At 8 pixels a character and a limit of 40, "ab cd efgh" breaks at the 'e',
                // giving "ab cd" and "efgh".
                if (x > limit && s[i] != ' ' && last_break != std::string::npos) {
                    end = last_break;
                    break;
                }
            }
            Line piece;
            // Spaces before a break are trimmed, but the last piece keeps its trailing ones. An
            // empty line still yields one empty piece and so keeps its height.
            std::size_t trimmed = end;
            while (trimmed > start && s[trimmed - 1] == ' ' && end != s.size()) --trimmed;
            piece.text = s.substr(start, trimmed - start);
            if (line.underline >= int(start) && line.underline < int(trimmed))
                piece.underline = line.underline - int(start);
            out.push_back(piece);
            if (end >= s.size()) break;
            // The break is at a space, so skipping spaces moves forward by at least one character
            // and the loop ends.
            start = end;
            while (start < s.size() && s[start] == ' ') ++start;
            if (start >= s.size()) break;
        }
        return out;
    }

    void draw(const Line& line, int x, int top, const Region& clip) const {
        const std::string& s = line.text;
        bool opaque = dc_.state.bk_mode == OPAQUE;
        std::size_t piece = 0;
        int pos = 0;
        // Runs one step past the end so that the text after the last tab is drawn too.
        for (std::size_t i = 0; i <= s.size(); ++i) {
            bool tab = i < s.size() && s[i] == '\t' && (format_ & DT_EXPANDTABS);
            if (i < s.size() && !tab) continue;
            draw_run(dc_, font_, x + pos, top, s.data() + piece, int(i - piece), nullptr, opaque,
                     clip);
            // Measured again from the line start, then carried over the tab: with 8-pixel
            // characters and a step of 64, the b of "a\tb" lands at 64.
            pos = width(s, 0, i);
            if (tab) pos = advance(pos, '\t');
            piece = i + 1;
        }
        if (line.underline >= 0) {
            int from = width(s, 0, std::size_t(line.underline));
            underline_chars(dc_, font_, x + from, top, s.data() + line.underline, 0, 1, clip);
        }
    }

  private:
    DCObject& dc_;
    RealFont& font_;
    UINT format_;
    int tab_step_ = 64;
};

std::vector<Line> split_lines(const char* text, int count, UINT format) {
    bool prefixes = !(format & DT_NOPREFIX);
    std::vector<Line> lines;
    // Carriage returns and line feeds stay in the text here as ordinary characters.
    if (format & DT_SINGLELINE) {
        lines.push_back(strip_prefixes(text, count, prefixes));
        return lines;
    }
    int start = 0;
    // Reaching count closes the last line, so empty text gives one empty line and a trailing line
    // end adds another.
    for (int i = 0; i <= count; ++i) {
        if (i < count && text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(strip_prefixes(text + start, i - start, prefixes));
        // Takes a CR LF pair as one line end.
        if (i < count && text[i] == '\r' && i + 1 < count && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    return lines;
}

}  // namespace

int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format) {
    DCObject* dc = find_dc(hdc);
    if (!dc || !text || !rect) return 0;
    if (count < 0) count = int(std::strlen(text));
    RealFont& font = dc_font(*dc);
    Layout layout(*dc, font, format);
    int line_height = font.height;
    if (format & DT_EXTERNALLEADING) {
        TEXTMETRIC tm{};
        font.fill_metrics(tm);
        line_height += tm.tmExternalLeading;
    }

    std::vector<Line> lines;
    for (const Line& l : split_lines(text, count, format)) {
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
            for (Line& piece : layout.wrap(l, rect->right - rect->left))
                lines.push_back(std::move(piece));
        } else {
            lines.push_back(l);
        }
    }
    int total = int(lines.size()) * line_height;

    // Only measures: right and bottom are rewritten, left and top stay, and nothing is drawn.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& l : lines)
            widest = std::max(widest, layout.width(l.text, 0, l.text.size()));
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }

    int top = rect->top;
    // Vertical alignment applies to single lines only: with top 10, bottom 50 and a line height of
    // 16, centred text starts at 22.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = (rect->top + rect->bottom - line_height) / 2;
        else if (format & DT_BOTTOM)
            top = rect->bottom - line_height;
    }
    Region clip = effective_clip(*dc);
    // The clip is in surface coordinates, so the logical rectangle is converted before the two are
    // combined.
    if (!(format & DT_NOCLIP)) clip.intersect_rect(to_surface(*dc, *rect));
    for (const Line& l : lines) {
        int w = layout.width(l.text, 0, l.text.size());
        int x = rect->left;
        if (format & DT_CENTER)
            x = (rect->left + rect->right - w) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - w;
        layout.draw(l, x, top, clip);
        top += line_height;
    }
    return total;
}
