// Setting up an OwnerList from its font and drawing items through it with the shared brushes
// and the prepared icon strip.
#include "shell/core/ownerlist.h"

#include "shell/core/drawing.h"

// Lays out and paints list, combo box and menu items from measurements kept in an OwnerList.
// SetupOwnerList must run first: it measures the font in the shared memory DC and derives the item
// height, text offset and icon line. For each item BeginOwnerItem saves the DC's old font, text
// colour and background mode in the structure, the draw functions work from the stored rectangle,
// and EndOwnerItem restores the DC. One pair must therefore finish before the next starts on the
// same OwnerList.
void SetupOwnerList(OwnerList* ol, HFONT font, BYTE flags) {
    HFONT old = (HFONT)SelectObject(DR.hdcMem, font);
    TEXTMETRIC tm;
    GetTextMetrics(DR.hdcMem, &tm);
    SelectObject(DR.hdcMem, old);

    ol->font = font;
    ol->flags = flags;
    int textOffset = 0;
    int iconLine = (tm.tmAscent + tm.tmInternalLeading + 1) / 2;
    int height = tm.tmHeight;
    int pad = 0;
    bool shifted = false;
    // Icons are 12 pixels high and centred on the icon line: keep 6 pixels above and below.
    if (flags & OL_ICONS) {
        // With iconLine 4 and height 10, two rows are added above: textOffset 2, height 12,
        // iconLine 6. The 6 rows left below then suffice, and the final shift gives 3, 13 and 7.
        if (iconLine < MICON_H / 2) {
            textOffset += MICON_H / 2 - iconLine;
            height += MICON_H / 2 - iconLine;
            iconLine = MICON_H / 2;
            shifted = true;
        }
        if (height - iconLine < MICON_H / 2) {
            height += MICON_H / 2 - (height - iconLine);
            pad = 1;
        }
    }
    if (flags & OL_PADDED) {
        pad = 1;
        shifted = true;
    }
    if (shifted) {
        textOffset++;
        iconLine++;
        height++;
    }
    height += pad;
    ol->textOffset = (WORD)textOffset;
    ol->iconLine = (WORD)iconLine;
    ol->itemHeight = (WORD)height;
    ol->editOrigin = OL_NO_ORIGIN;
}

static void select_colors(OwnerList* ol) {
    ol->oldFont = (HFONT)SelectObject(ol->hdc, ol->font);
    // The text colour of a variant is the entry right after its background.
    ol->oldTextColor = SetTextColor(ol->hdc, DR.colors[ol->variant + 1]);
    ol->oldBkMode = SetBkMode(ol->hdc, TRANSPARENT);
}

BOOL BeginOwnerItem(OwnerList* ol, const DRAWITEMSTRUCT* dis) {
    ol->hdc = dis->hDC;
    ol->rcItem = dis->rcItem;
    if (!(dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) {
        // A focus change only: End item toggles the focus rectangle.
        ol->focused = (dis->itemAction & ODA_FOCUS) != 0;
        // Nothing is refilled here, so variant keeps its value from the last full draw. The font
        // and colours are selected all the same because EndOwnerItem restores them
        // unconditionally.
        select_colors(ol);
        return FALSE;
    }
    ol->selected = (dis->itemState & ODS_SELECTED) != 0;
    ol->focused = (dis->itemState & ODS_FOCUS) != 0;
    if (dis->CtlType == ODT_LISTBOX && (short)dis->itemID == -1) ol->selected = 0;
    ol->variant = ol->selected                  ? VARIANT_HIGHLIGHT
                  : (ol->flags & OL_MENUCOLORS) ? VARIANT_MENU
                                                : VARIANT_WINDOW;
    FillRect(ol->hdc, &ol->rcItem, DR.brushes[ol->variant]);
    select_colors(ol);
    if (dis->CtlType == ODT_COMBOBOX) {
        SetRectRgn(DR.hrgnScratch, ol->rcItem.left, ol->rcItem.top, ol->rcItem.right,
                   ol->rcItem.bottom);
        // The clip region takes the rectangle before left is shifted below. With origin 0, left 4
        // and a border of 1, drawing then starts at 0 + 4 - 1 = 3.
        SelectClipRgn(ol->hdc, DR.hrgnScratch);
        // The selection field of a combo box is drawn shifted to the list's left edge.
        if (ol->editOrigin == OL_NO_ORIGIN)
            ol->editOrigin = (WORD)ol->rcItem.left;
        else if (ol->rcItem.left != (short)ol->editOrigin)
            ol->rcItem.left = (short)ol->editOrigin + ol->rcItem.left - DR.metrics[MET_CXBORDER];
    }
    // FALSE for item -1 means there is no content to draw, but the DC is already changed, so
    // EndOwnerItem must follow either result.
    return (short)dis->itemID != -1;
}

void EndOwnerItem(OwnerList* ol) {
    if (ol->focused) {
        // DrawFocusRect XORs its pattern: drawing the same rectangle a second time erases it,
        // which is how a focus change works.
        COLORREF oldBk = SetBkColor(ol->hdc, DR.white);
        SetTextColor(ol->hdc, DR.black);
        DrawFocusRect(ol->hdc, &ol->rcItem);
        SetBkColor(ol->hdc, oldBk);
    }
    SelectObject(ol->hdc, ol->oldFont);
    SetTextColor(ol->hdc, ol->oldTextColor);
    SetBkMode(ol->hdc, ol->oldBkMode);
}

void DrawOwnerIcon(OwnerList* ol, int icon) {
    DrawSmallIcon(ol->hdc, ol->rcItem.left + 10, ol->rcItem.top + ol->iconLine, ol->variant, icon);
}

void DrawOwnerText(OwnerList* ol, LPCSTR text, int x) {
    TextOut(ol->hdc, ol->rcItem.left + x, ol->rcItem.top + ol->textOffset, text, lstrlen(text));
}

void DrawOwnerIconText(OwnerList* ol, int icon, LPCSTR text) {
    DrawOwnerIcon(ol, icon);
    DrawOwnerText(ol, text, 20);
}

void DrawOwnerDivider(OwnerList* ol) {
    int y = ol->rcItem.top + ((ol->flags & OL_DIVIDERTOP) ? 2 : ol->iconLine);
    int brush = ol->selected                  ? CLR_HIGHLIGHTTEXT
                : ol->variant == VARIANT_MENU ? CLR_WINDOWFRAME
                                              : CLR_WINDOWTEXT;
    RECT line{ol->rcItem.left, y, ol->rcItem.right, y + 1};
    FillRect(ol->hdc, &line, DR.brushes[brush]);
}

int OwnerItemWidth(OwnerList* ol, LPCSTR text) {
    if (text == nullptr) return 20;
    HFONT old = (HFONT)SelectObject(DR.hdcMem, ol->font);
    int width = LOWORD(GetTextExtent(DR.hdcMem, text, lstrlen(text)));
    SelectObject(DR.hdcMem, old);
    // The 24 pixels are the 20 before the text, as in DrawOwnerIconText, and 4 after it.
    return width + 24;
}
