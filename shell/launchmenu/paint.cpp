// Painting a pane: the corner pixels of the screen behind it, the shadow frame, the column
// separators and the items with their submenu arrows.
#include "drawsvc.h"
#include "pane.h"
#include "shell/core/drawing.h"

namespace {

// Paints a pane in layers: PaintPane prepares the device context, then lays down the corners, the
// frame with its background, the separators and the items. DrawPaneItem serves that pass, where
// font and text colour are already set, and also single redraws from Select, where it sets up and
// restores the context itself. In both cases the highlight follows p->current.
void PaintCorners(MenuPane* p, HDC hdc) {
    if (!p->cornersSaved) {
        // The class has no background brush: what shows now is the screen behind the pane.
        p->cornerTopRight = GetPixel(hdc, p->width - 1, 0);
        p->cornerBottomLeft = GetPixel(hdc, 0, p->height - 1);
        p->cornersSaved = 1;
    } else {
        SetPixel(hdc, p->width - 1, 0, p->cornerTopRight);
        SetPixel(hdc, 0, p->height - 1, p->cornerBottomLeft);
    }
}

void PaintFrame(MenuPane* p, HDC hdc) {
    RECT r{0, 0, p->width, p->height};
    DrawShadowFrame(hdc, &r, DR.brushes[CLR_WINDOWFRAME]);
    FillRect(hdc, &r, DR.brushes[CLR_MENU]);
}

void PaintSeparators(MenuPane* p, HDC hdc) {
    for (int k = 1; k < p->columns; k++) {
        // Each column takes its width plus one pixel for the line: with columnWidth 80 the lines
        // stand at x 81 and 162.
        int x = k * (p->columnWidth + 1);
        RECT line{x, 1, x + 1, p->height - 2};
        FillRect(hdc, &line, DR.brushes[CLR_WINDOWFRAME]);
    }
}

void PaintItems(MenuPane* p, HDC hdc) {
    SetTextColor(hdc, DR.colors[CLR_MENUTEXT]);
    // Items run down the columns: with scrollTop 2 and perColumn 10, the first visible row shows
    // items 3, 13, 23. Indices beyond count can occur in the last column; DrawPaneItem draws no
    // content for them.
    for (int k = 1; k <= p->visibleRows; k++)
        for (int j = 1; j <= p->columns; j++)
            DrawPaneItem(p, p->scrollTop + k + (j - 1) * p->perColumn, hdc, FALSE);
}

}  // namespace

void PaintPane(MenuPane* p) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(p->hwnd, &ps);
    int state = SaveDC(hdc);
    SelectObject(hdc, p->draw.font);
    SetBkMode(hdc, TRANSPARENT);
    SetBkColor(hdc, DR.white);
    // Must precede the frame, since the first call reads pixels that have not been painted over
    // yet.
    PaintCorners(p, hdc);
    PaintFrame(p, hdc);
    PaintSeparators(p, hdc);
    PaintItems(p, hdc);
    RestoreDC(hdc, state);
    EndPaint(p->hwnd, &ps);
}

void DrawPaneItem(MenuPane* p, int i, HDC hdc, BOOL standalone) {
    OwnerList& ol = p->draw;
    BOOL selected = i == p->current;
    ol.hdc = hdc;
    ol.selected = (BYTE)selected;
    ol.variant = selected ? VARIANT_HIGHLIGHT : VARIANT_MENU;
    ol.rcItem = ItemRect(p, i);
    int state = 0;
    if (standalone) {
        state = SaveDC(hdc);
        SelectObject(hdc, ol.font);
        SetBkMode(hdc, TRANSPARENT);
    }
    // The text colour of a variant is the entry right after its background.
    COLORREF text = DR.colors[ol.variant + 1];
    COLORREF before = 0;
    if (standalone || selected) FillRect(hdc, &ol.rcItem, DR.brushes[ol.variant]);
    if (i <= p->count) {
        BOOL greyed = SrcIsGreyed(p, i);
        if (greyed) text = DR.colors[CLR_GRAYTEXT];
        if (standalone || selected || greyed) before = SetTextColor(hdc, text);
        if (p->source->DrawItem) p->source->DrawItem(p->menuId, i, &ol);
        if (SrcHover(p, i))
            DrawGlyph(hdc, ol.rcItem.right - 5, ol.rcItem.top + ol.iconLine, PointerGlyph(&ol),
                      text);
        // Puts the menu text colour back for the next item of the pass; a standalone draw leaves
        // that to RestoreDC.
        if (!standalone && (selected || greyed)) SetTextColor(hdc, before);
    }
    if (standalone) RestoreDC(hdc, state);
}
