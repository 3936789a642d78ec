// The character widths of an edit control's font, kept so that measuring text needs no device
// context: the caret, clicks, word wrap and painting measure through one table.
#pragma once

#include "win16/gdi.h"

namespace session::controls {

// Multi-line fields expand tabs to stops every eight average characters, as TabbedTextOut
// does; single-line fields draw a tab as a glyph, as TextOut does.
enum class Tabs { Expand, AsGlyphs };

class CharWidths {
  public:
    // Reads the widths of the font selected into hdc.
    void measure(HDC hdc, Tabs tabs);
    // Where the next character starts after c, drawn at x (x measured from the line's start).
    int step(int x, char c) const {
        if (c == '\t' && tabs_ == Tabs::Expand) return (x / tab_step_ + 1) * tab_step_;
        return x + widths_[static_cast<unsigned char>(c)];
    }
    // The width of the first count characters of s.
    int width(const char* s, int count) const;
    // The character boundary of s (0..count) nearest to x.
    int nearest(const char* s, int count, int x) const;

  private:
    int widths_[256] = {};
    int tab_step_ = 64;
    Tabs tabs_ = Tabs::Expand;
};

}  // namespace session::controls
