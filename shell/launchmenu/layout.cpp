// Pane geometry: the compact single column with its row table, the grid of columns with an
// optional scroll bar, placement on the screen, item rectangles and hit testing.
#include "pane.h"
#include "shell/core/drawing.h"

// Works out how large a menu pane is, where it goes and which item lies under a point. LayoutPane
// tries a single column first and falls back to a grid of equal rows; afterwards a non-null
// p->rows marks the single column, and ItemRect and HitTest branch on it. PlacePane reads the
// finished width and height, so the layout has to come first. Items count from 1, and the sizes
// include a frame of one pixel at the left and top and two at the right and bottom.
ScreenSize CurrentScreen() {
    return ScreenSize{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                      GetSystemMetrics(SM_CXVSCROLL)};
}

void FreeRowTable(MenuPane* p) {
    if (p->rowTable) LocalFree(p->rowTable);
    p->rowTable = 0;
    p->rows = nullptr;
}

namespace {

// The single column with 5-pixel dividers; FALSE when it would be taller than the screen or
// the row table cannot be had.
BOOL LayoutCompact(MenuPane* p, const ScreenSize& screen, int* maxWidth) {
    // An empty pane still asks for one byte, so that it gets a table and stays compact.
    p->rowTable = LocalAlloc(LMEM_FIXED, p->count ? p->count : 1);
    p->rows = p->rowTable ? (BYTE*)LocalLock(p->rowTable) : nullptr;
    int height = 3, dividers = 0;
    for (int i = 1; i <= p->count; i++) {
        BOOL divider = SrcIsDivider(p, i);
        if (divider) {
            height += DIVIDER_ROW;
        } else {
            height += p->draw.itemHeight;
            int w = SrcItemWidth(p, i);
            if (w > *maxWidth) *maxWidth = w;
        }
        // The low seven bits hold the number of dividers above this row, which lets ItemRect place
        // it without walking the table. Item, divider, item gives 0, ROW_DIVIDER, 1: a divider
        // does not count itself.
        if (p->rows) p->rows[i - 1] = (BYTE)((dividers & 0x7F) | (divider ? ROW_DIVIDER : 0));
        if (divider) dividers++;
        if (height > screen.cy) {
            // Measure the rest for the grid, which needs the widest item as well.
            for (int k = i + 1; k <= p->count; k++)
                if (!SrcIsDivider(p, k)) {
                    int w = SrcItemWidth(p, k);
                    if (w > *maxWidth) *maxWidth = w;
                }
            FreeRowTable(p);
            return FALSE;
        }
    }
    p->height = height;
    // Without the table the pane becomes a grid; maxWidth is complete by now, and LayoutPane sets
    // the height anew.
    if (p->rows == nullptr) return FALSE;
    return TRUE;
}

}  // namespace

void LayoutPane(MenuPane* p, const ScreenSize& screen) {
    FreeRowTable(p);
    int maxWidth = 0;
    BOOL compact = LayoutCompact(p, screen, &maxWidth);
    p->columnWidth = maxWidth + 10;
    p->columns = 1;
    p->perColumn = p->count;
    p->columnsExtent = p->columnWidth;
    p->width = p->columnWidth + 3;
    if (compact) {
        p->visibleRows = p->count;
        p->draw.flags |= OL_COMPACT;
        return;
    }
    p->draw.flags &= ~OL_COMPACT;
    int itemHeight = p->draw.itemHeight ? p->draw.itemHeight : 1;
    p->visibleRows = (screen.cy - 3) / itemHeight;
    if (p->visibleRows < 1) p->visibleRows = 1;
    if (p->perColumn <= p->visibleRows) p->visibleRows = p->perColumn;
    // Adds columns until the items fit the visible rows or another column would leave no room for
    // a scroll bar. With 50 items and 20 visible rows, two columns need 25 rows and three need 17,
    // so the pane shrinks to 17 rows.
    while (p->perColumn != p->visibleRows &&
           p->width + p->columnWidth < screen.cx - screen.cxVScroll) {
        p->width += p->columnWidth + 1;
        p->columnsExtent += p->columnWidth + 1;
        p->columns++;
        p->perColumn = (p->count + p->columns - 1) / p->columns;
        if (p->perColumn <= p->visibleRows) {
            p->visibleRows = p->perColumn;
            break;
        }
    }
    // Items still left over after the last possible column are reached by scrolling.
    if (p->perColumn != p->visibleRows) p->width += screen.cxVScroll - 1;
    p->height = p->visibleRows * itemHeight + 3;
}

namespace {

void ClampVertical(POINT* pt, const MenuPane* p, const ScreenSize& screen) {
    if (pt->y + p->height > screen.cy) pt->y = screen.cy - p->height;
    // The top is corrected last, so a pane taller than the screen loses its bottom, not its first
    // items.
    if (pt->y < 0) pt->y = 0;
}

void Clamp(POINT* pt, const MenuPane* p, const ScreenSize& screen) {
    if (pt->x + p->width > screen.cx) pt->x = screen.cx - p->width;
    if (pt->x < 0) pt->x = 0;
    ClampVertical(pt, p, screen);
}

}  // namespace

Placement PlacePane(const MenuPane* p, WORD how, int pointX, int pointY, const RECT& iconRect,
                    const ScreenSize& screen) {
    Placement out{{0, 0}, 0};
    POINT& pt = out.origin;
    if (p->parent) {
        // The item this pane hangs from, kept by the parent.
        const RECT& anchor = p->parent->anchor;
        pt = POINT{anchor.right - 10, anchor.top - 1};
        int over = pt.x + p->width - screen.cx;
        if (over > 0) {
            int left = anchor.left - p->width + 2;
            // Opens to the left only if less is cut off there. On a 640-pixel screen, a pane 200
            // wide with its anchor from 300 to 500 would start at 490 and overrun by 50; at the
            // left it starts at 102 and fits.
            if (-left < over) pt.x = left;
        }
        Clamp(&pt, p, screen);
        return out;
    }
    switch (how & HOW_PLACE) {
        case HOW_ICON:
            out.anchorMode = 1;
            pt = POINT{iconRect.left - 1, iconRect.bottom};
            // Below the icon first, then above it, and beside it when neither has the height.
            if (pt.y + p->height > screen.cy) {
                pt.y = iconRect.top - p->height + 1;
                if (pt.y < 0) {
                    pt = POINT{iconRect.right, iconRect.top - 1};
                    ClampVertical(&pt, p, screen);
                    return out;
                }
            }
            Clamp(&pt, p, screen);
            return out;
        case HOW_POINT:
            out.anchorMode = 2;
            pt = POINT{pointX + 4, pointY - 4};
            // Changes sides only when the whole width fits left of the point.
            if (pt.x + p->width > screen.cx && pointX - p->width - 4 >= 0)
                pt.x = pointX - p->width - 4;
            ClampVertical(&pt, p, screen);
            return out;
        default:
            pt = POINT{(screen.cx - p->width) >> 1, (screen.cy - p->height) >> 1};
            return out;
    }
}

RECT ItemRect(const MenuPane* p, int i) {
    int h = p->draw.itemHeight;
    RECT r;
    if (p->rows) {
        BYTE row = p->rows[i - 1];
        r.left = 1;
        r.right = p->columnWidth + 1;
        // Counts all rows above as full height, then takes back what the dividers among them save.
        // With items of 20 and dividers of 5 pixels, item 4 below one divider starts at 60 - 15 +
        // 1 = 46.
        r.top = (i - 1) * h - (row & 0x7F) * (h - DIVIDER_ROW) + 1;
        r.bottom = r.top + ((row & ROW_DIVIDER) ? DIVIDER_ROW : h);
        return r;
    }
    int col = (i - 1) / p->perColumn, row = (i - 1) % p->perColumn;
    r.left = 1 + col * (p->columnWidth + 1);
    r.right = r.left + p->columnWidth;
    // Rows scrolled off above get a top less than 1.
    r.top = (row - p->scrollTop) * h + 1;
    r.bottom = r.top + h;
    return r;
}

int HitTest(const MenuPane* p, int x, int y) {
    // -1 means outside the pane; 0 means inside but on no item, such as the frame or a divider.
    // The unsigned casts make negative offsets huge, so one comparison checks both ends.
    if ((unsigned)x >= (unsigned)p->width || (unsigned)y >= (unsigned)p->height) return -1;
    if ((unsigned)(x - 1) >= (unsigned)(p->width - 3) ||
        (unsigned)(y - 1) >= (unsigned)(p->height - 3))
        return 0;
    int i;
    if (p->rows) {
        int rest = y - 1;
        for (i = 1; i <= p->count; i++) {
            int rowHeight = (p->rows[i - 1] & ROW_DIVIDER) ? DIVIDER_ROW : p->draw.itemHeight;
            if (rest < rowHeight) break;
            rest -= rowHeight;
        }
        if (i > p->count) return 0;
    } else {
        // The reverse of ItemRect's grid, which fills column by column. With columns 100 wide, 17
        // items each, rows of 20 and no scrolling, the point 150, 45 gives 17 + 2 + 1 = item 20.
        i = ((x - 1) / (p->columnWidth + 1)) * p->perColumn + (y - 1) / p->draw.itemHeight +
            p->scrollTop + 1;
        // The last column may be shorter than the others.
        if (i > p->count) return 0;
    }
    return SrcIsDivider(p, i) ? 0 : i;
}
