// Measuring an edit control's text with its font's width table.
#include "user/controls/edit_widths.h"

#include <algorithm>

namespace session::controls {

void CharWidths::measure(HDC hdc, Tabs tabs) {
    tabs_ = tabs;
    GetCharWidth(hdc, 0, 255, widths_);
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    // Kept at 1 or more because step() divides by it.
    tab_step_ = std::max(1, 8 * int(tm.tmAveCharWidth));
}

int CharWidths::width(const char* s, int count) const {
    int x = 0;
    for (int i = 0; i < count; ++i) x = step(x, s[i]);
    return x;
}

// The left half of a character gives the boundary before it, the middle and the right half the one
// after: for a glyph from 10 to 18, x 13 gives i and x 14 gives i + 1.
int CharWidths::nearest(const char* s, int count, int x) const {
    int left = 0;
    for (int i = 0; i < count; ++i) {
        int right = step(left, s[i]);
        if (right > x) return (x - left) * 2 < (right - left) ? i : i + 1;
        left = right;
    }
    return count;
}

}  // namespace session::controls
