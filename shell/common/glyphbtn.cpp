// The "BUTTONS" container: it owns an owner-drawn BUTTON child for keyboard and mouse, draws it
// from the prepared glyph sheet and forwards its clicks under its own control id.
#include "shell/common/glyphbtn.h"

#include "shell/common/layout.h"
#include "shell/core/drawing.h"
#include "shell/core/state.h"

namespace {

#define INNER_ID 100

// Lives in a moveable global block whose handle is in the window's extra word. Pointers to it hold
// only between StateOf and Release.
struct GlyphButton {
    HWND parent, self, inner, notify;
    BYTE mode;
    BYTE glyph;
    // Pixels from the start of the label to the underlined character. A mnemonicWidth of 0 means
    // that nothing is underlined.
    WORD mnemonicOffset;
    BYTE mnemonicWidth;
    char label[20];
};

// Handed to WM_CREATE through lpCreateParams and read only during CreateWindow, so it may sit on
// the caller's stack.
struct CreateParams {
    BYTE mode;
    BYTE glyph;
    LPCSTR label;
};

// Indexed by glyph number from 1. Entry 0 stays zero, so a button without a glyph goes through the
// same layout arithmetic with a glyph width of 0.
thread_local BYTE glyphLeft[GLYPH_COUNT + 1], glyphWidth[GLYPH_COUNT + 1];
thread_local int fontLeading, fontAscent, fontHeight;

// Locks the state block, so each call needs a matching Release. The result is null before
// WM_CREATE has stored the handle and after WM_DESTROY has cleared it.
GlyphButton* StateOf(HWND hWnd) {
    HGLOBAL h = (HGLOBAL)GetWindowWord(hWnd, 0);
    return h ? (GlyphButton*)GlobalLock(h) : nullptr;
}

void Release(HWND hWnd) {
    HGLOBAL h = (HGLOBAL)GetWindowWord(hWnd, 0);
    if (h) GlobalUnlock(h);
}

// Copies the label without its '&' and measures the mnemonic character.
void ParseLabel(GlyphButton* b, LPCSTR label) {
    // The copy is cut to 19 characters, with the '&' still counted among them.
    lstrcpyn(b->label, label, sizeof b->label);
    b->mnemonicWidth = 0;
    b->mnemonicOffset = 0;
    for (char* p = b->label; *p; p++) {
        if (*p != '&') continue;
        int at = (int)(p - b->label);
        // Closes the gap left by the '&', so p now points at the mnemonic. For "Save &As" the
        // label becomes "Save As", the offset is the width of "Save " and the width is that of
        // "A". The loop then ends, so a second '&' would stay in the text.
        lstrcpy(p, p + 1);
        HFONT old = (HFONT)SelectObject(DR.hdcMem, S.hfDialog);
        b->mnemonicOffset = LOWORD(GetTextExtent(DR.hdcMem, b->label, at));
        b->mnemonicWidth = (BYTE)LOWORD(GetTextExtent(DR.hdcMem, p, 1));
        SelectObject(DR.hdcMem, old);
        break;
    }
}

// Copies glyph g centred in the band from top a to bottom b at x.
void CopyGlyph(HDC hdc, int g, int x, int a, int b) {
    // A band lower than a glyph cell shows the middle rows of the cell, cropped equally at top and
    // bottom.
    int h = b - a;
    if (h > GLYPH_H) h = GLYPH_H;
    // The sheet holds four glyphs to a row, numbered from 1: glyph 6 is in column 1 of row 1.
    int col = (g - 1) % 4, row = (g - 1) / 4;
    HBITMAP old = (HBITMAP)SelectObject(DR.hdcMem, DR.hbmGlyphs);
    // Only the columns that hold the glyph are copied. x stands for the left edge of the whole
    // cell, so glyphLeft is added on both the target and the source side.
    BitBlt(hdc, x + glyphLeft[g], (a + b - h) / 2, glyphWidth[g], h, DR.hdcMem,
           glyphLeft[g] + col * GLYPH_W, row * GLYPH_H + (GLYPH_H - h) / 2, SRCCOPY);
    SelectObject(DR.hdcMem, old);
}

void FillBand(HDC hdc, int l, int t, int r, int b, int brush) {
    RECT rc{l, t, r, b};
    FillRect(hdc, &rc, DR.brushes[brush]);
}

// DrawFocusRect works by XOR, so a second call with the same rectangle removes the frame. The
// colours are set for the call and put back afterwards.
void DrawFocus(HDC hdc, const RECT& f) {
    COLORREF bk = SetBkColor(hdc, DR.white);
    COLORREF fg = SetTextColor(hdc, DR.black);
    DrawFocusRect(hdc, &f);
    SetBkColor(hdc, bk);
    SetTextColor(hdc, fg);
}

// The rectangle f is worked out before any drawing because it places the text or lone glyph and is
// also the focus frame. A focus-only request must arrive at the same f as the full drawing, or the
// XOR would not erase the old frame.
void DrawButton(GlyphButton* b, const DRAWITEMSTRUCT* dis) {
    HDC hdc = dis->hDC;
    RECT r = dis->rcItem;
    bool pressed = dis->itemState & ODS_SELECTED;
    HFONT oldFont = (HFONT)SelectObject(hdc, S.hfDialog);
    RECT c = r;
    InflateRect(&c, -3, -3);
    if (pressed) OffsetRect(&c, 1, 1);

    int g = b->glyph;
    bool glyphOnly = (b->mode & GB_GLYPHONLY) || b->label[0] == 0;
    int textWidth = glyphOnly ? 0 : LOWORD(GetTextExtent(hdc, b->label, lstrlen(b->label)));
    // Centres the letters without their internal leading. With c from 3 to 21, ascent 13 and
    // leading 3, y is 4, and the letters reach from 7 to 17 around the middle, 12.
    int y = (c.top + c.bottom - fontAscent - fontLeading) / 2;
    RECT f;
    if (glyphOnly) {
        f.left = (c.left + c.right - glyphWidth[g]) / 2 - 2;
        f.top = c.top;
        f.bottom = c.bottom;
        f.right = f.left + glyphWidth[g] + 4;
    } else {
        // Centres the text between the glyph's right edge and c.right. With c from 3 to 77, a
        // glyph left of 4 and width of 16, and text 30 wide, the text starts at 36. The glyph ends
        // at 25 and the text at 66, which leaves 11 pixels on either side.
        f.left = (glyphLeft[g] + c.left + glyphWidth[g] + c.right - textWidth + 2) / 2 - 2;
        f.top = y + fontLeading - 2;
        f.bottom = y + fontAscent + 2;
        f.right = f.left + textWidth + 4;
    }

    if (dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        FrameRect(hdc, &r, DR.brushes[CLR_WINDOWFRAME]);
        RECT in = r;
        InflateRect(&in, -1, -1);
        RECT face = in;
        if (pressed) {
            FillBand(hdc, in.left, in.top, in.left + 1, in.bottom, CLR_BTNSHADOW);
            FillBand(hdc, in.left, in.top, in.right, in.top + 1, CLR_BTNSHADOW);
            face.left++;
            face.top++;
        } else {
            FillBand(hdc, in.left, in.top, in.left + 2, in.bottom, CLR_BTNHIGHLIGHT);
            FillBand(hdc, in.left, in.top, in.right, in.top + 2, CLR_BTNHIGHLIGHT);
            FillBand(hdc, in.right - 2, in.top, in.right, in.bottom, CLR_BTNSHADOW);
            FillBand(hdc, in.left, in.bottom - 2, in.right, in.bottom, CLR_BTNSHADOW);
            // The shadow bands were drawn last and cover both corners where they meet the
            // highlight. These two pixels restore the diagonal joint.
            SetPixel(hdc, in.left, in.bottom - 2, DR.colors[CLR_BTNHIGHLIGHT]);
            SetPixel(hdc, in.right - 2, in.top, DR.colors[CLR_BTNHIGHLIGHT]);
            InflateRect(&face, -2, -2);
        }
        FillRect(hdc, &face, DR.brushes[CLR_BTNFACE]);
        if (glyphOnly) {
            // CopyGlyph adds glyphLeft again, so it is subtracted here to make the visible part
            // start two pixels inside the focus frame.
            if (g) CopyGlyph(hdc, g, f.left - glyphLeft[g] + 2, c.top, c.bottom);
        } else {
            if (g) CopyGlyph(hdc, g, c.left + 2, c.top, c.bottom);
            SetBkMode(hdc, TRANSPARENT);
            SetTextColor(hdc, DR.colors[CLR_BTNTEXT]);
            TextOut(hdc, f.left + 2, y, b->label, lstrlen(b->label));
            if (b->mnemonicWidth)
                FillBand(hdc, f.left + b->mnemonicOffset + 2, f.bottom - 1,
                         f.left + b->mnemonicOffset + 2 + b->mnemonicWidth, f.bottom, CLR_BTNTEXT);
        }
        if (!IsWindowEnabled(b->inner)) {
            // Grey the face out: the checkerboard makes every other pixel button face.
            HBITMAP old = (HBITMAP)SelectObject(DR.hdcMem, S.hbmMono);
            HBRUSH oldBrush = (HBRUSH)SelectObject(hdc, DR.brushes[CLR_BTNFACE]);
            // When a monochrome bitmap is copied to a colour device, 0 bits take the text colour
            // and 1 bits the background colour. Black and white give the raster operation a pure
            // mask.
            SetTextColor(hdc, DR.black);
            SetBkColor(hdc, DR.white);
            for (int by = face.top; by < face.bottom; by += 32)
                for (int bx = face.left; bx < face.right; bx += 32) {
                    // The last tile in each direction is cut to what remains, so the pattern stays
                    // off the border. A face 70 wide takes tiles of 32, 32 and 6.
                    int w = face.right - bx < 32 ? face.right - bx : 32;
                    int h = face.bottom - by < 32 ? face.bottom - by : 32;
                    // PSDPxax: where the checker is 0 the face brush shows, elsewhere the face
                    // as drawn stays.
                    BitBlt(hdc, bx, by, w, h, DR.hdcMem, 0, 0, 0x00B8074A);
                }
            SelectObject(hdc, oldBrush);
            SelectObject(DR.hdcMem, old);
        }
        // The face has just been repainted and carries no frame, so one is drawn only if the
        // button has the focus. The branch below toggles the frame on an untouched face instead.
        if (dis->itemState & ODS_FOCUS) DrawFocus(hdc, f);
    } else if (dis->itemAction & ODA_FOCUS) {
        DrawFocus(hdc, f);
    }
    SelectObject(hdc, oldFont);
}

// Returning -1 makes CreateWindow fail, which is how a lack of memory or of the inner button
// reaches CreateGlyphButton.
LRESULT OnCreate(HWND hWnd, const CREATESTRUCT* cs) {
    const CreateParams* params = (const CreateParams*)cs->lpCreateParams;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(GlyphButton));
    if (h == 0) return -1;
    // Must come before StateOf, which finds the block through this word.
    SetWindowWord(hWnd, 0, h);
    GlyphButton* b = StateOf(hWnd);
    b->parent = cs->hwndParent;
    b->self = hWnd;
    b->notify = cs->hwndParent;
    b->mode = params->mode;
    b->glyph = params->glyph;
    ParseLabel(b, params->label ? params->label : "");
    // The inner button takes over the tab stop, group and disabled bits, since it is the control
    // that really gets the keyboard and mouse.
    DWORD style =
        (cs->style & (WS_TABSTOP | WS_GROUP | WS_DISABLED)) | WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
    b->inner =
        CreateWindow("BUTTON", "", style, 0, 0, cs->cx, cs->cy, hWnd, INNER_ID, S.hInst, nullptr);
    // The handle is copied out first because b may not be used once the block is unlocked.
    HWND inner = b->inner;
    Release(hWnd);
    return inner ? 0 : -1;
}

}  // namespace

// Needs the memory DC, the glyph sheet and the dialog font to be ready, because it measures the
// glyphs and the font once for all buttons.
BOOL RegisterGlyphButtons() {
    WNDCLASS wc{};
    wc.style = CS_PARENTDC;
    wc.lpfnWndProc = BUTTONSWNDPROC;
    // Room for the one word that holds the state handle.
    wc.cbWndExtra = 2;
    wc.hInstance = S.hInst;
    wc.hCursor = S.hcArrow;
    wc.lpszClassName = "BUTTONS";
    if (!RegisterClass(&wc)) return FALSE;

    HBITMAP old = (HBITMAP)SelectObject(DR.hdcMem, DR.hbmGlyphs);
    // The sheet's top left pixel defines the background, so it must not belong to a glyph.
    COLORREF background = GetPixel(DR.hdcMem, 0, 0);
    for (int g = 1; g <= GLYPH_COUNT; g++) {
        int x0 = ((g - 1) % 4) * GLYPH_W, y0 = ((g - 1) / 4) * GLYPH_H;
        int first = -1, last = -1;
        for (int col = 0; col < GLYPH_W; col++)
            for (int row = 0; row < GLYPH_H; row++)
                if (GetPixel(DR.hdcMem, x0 + col, y0 + row) != background) {
                    // One differing pixel is enough to count a column as used. A glyph occupying
                    // columns 5 to 20 gets left 5 and width 16, and an empty cell gets 0 for both.
                    if (first < 0) first = col;
                    last = col;
                    break;
                }
        glyphLeft[g] = first < 0 ? 0 : (BYTE)first;
        glyphWidth[g] = first < 0 ? 0 : (BYTE)(last - first + 1);
    }
    SelectObject(DR.hdcMem, old);

    TEXTMETRIC tm;
    HFONT oldFont = (HFONT)SelectObject(DR.hdcMem, S.hfDialog);
    GetTextMetrics(DR.hdcMem, &tm);
    SelectObject(DR.hdcMem, oldFont);
    fontLeading = tm.tmInternalLeading;
    fontAscent = tm.tmAscent;
    fontHeight = tm.tmHeight;
    return TRUE;
}

// With an old control of the same id, the missing label or rectangle and the style bits come from
// it, and it is destroyed once the new button exists. If creation fails, the old control stays and
// 0 is returned.
HWND CreateGlyphButton(HWND hDlg, int id, BYTE mode, BYTE glyph, LPCSTR label, const RECT* rect) {
    HWND old = GetDlgItem(hDlg, id);
    char text[20];
    if (label == nullptr) {
        text[0] = 0;
        if (old) GetWindowText(old, text, sizeof text);
        label = text;
    }
    RECT r{0, 0, 0, 0};
    if (rect)
        r = *rect;
    else if (old)
        r = ControlRect(old);
    DWORD style = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP;
    // WS_VISIBLE and WS_DISABLED are carried over, so a hidden or disabled template button stays
    // so.
    if (old)
        style = ((DWORD)GetWindowLong(old, GWL_STYLE) &
                 (WS_TABSTOP | WS_GROUP | WS_DISABLED | WS_VISIBLE)) |
                WS_CHILD;
    int h = (mode & GB_SHORT) ? 18 : 24;
    // The mode's height is a minimum, and a taller control keeps its own.
    if (r.bottom - r.top > h) h = r.bottom - r.top;
    // The top must move before the bottom is derived from it. A control from 100 to 114 with
    // height 24 gets top 95 and then bottom 119.
    if (mode & GB_CENTER) r.top -= (h - (r.bottom - r.top)) / 2;
    if (mode & (GB_GROW | GB_CENTER)) r.bottom = r.top + h;
    if (mode & GB_BOTTOM) r.top = r.bottom - h;

    CreateParams params{mode, glyph, label};
    HWND hWnd = CreateWindow("BUTTONS", "", style, r.left, r.top, r.right - r.left,
                             r.bottom - r.top, hDlg, id, S.hInst, &params);
    if (hWnd == 0) return 0;
    if (old) {
        // Right after the old control in the Z order, so that the tab order stays.
        SetWindowPos(hWnd, old, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // Asked before the old control is destroyed, as it cannot hold the focus afterwards.
        BOOL hadFocus = GetFocus() == old;
        DestroyWindow(old);
        if (hadFocus) SetFocus(hWnd);
    }
    return hWnd;
}

HWND MakeOkButton(HWND hDlg) {
    return CreateGlyphButton(hDlg, IDOK, GB_CENTER, 2, nullptr, nullptr);
}

HWND MakeCancelButton(HWND hDlg) {
    return CreateGlyphButton(hDlg, IDCANCEL, GB_CENTER, 1, nullptr, nullptr);
}

BOOL MakeOkCancelButtons(HWND hDlg) {
    return MakeOkButton(hDlg) && MakeCancelButton(hDlg);
}

// The ids are bytes, so only controls numbered 1 to 255 can be listed. It stops at the first
// failure and leaves the buttons made so far in place.
BOOL MakeGlyphButtons(HWND hDlg, const BYTE* triples) {
    for (; triples[0] != 0; triples += 3)
        if (!CreateGlyphButton(hDlg, triples[0], triples[2], triples[1], nullptr, nullptr))
            return FALSE;
    return TRUE;
}

HWND MakeGlyphButtonAlignedTo(HWND hDlg, int id, BYTE mode, BYTE glyph, int otherId) {
    HWND control = GetDlgItem(hDlg, id), other = GetDlgItem(hDlg, otherId);
    // Has to happen before the replacement, which reads its rectangle from the template control.
    if (control && other) AlignTops(control, other);
    return CreateGlyphButton(hDlg, id, mode, glyph, nullptr, nullptr);
}

HWND MakeGlyphButtonSpanning(HWND hDlg, int id, BYTE mode, BYTE glyph, int otherId) {
    HWND control = GetDlgItem(hDlg, id), other = GetDlgItem(hDlg, otherId);
    if (control == 0 || other == 0)
        return CreateGlyphButton(hDlg, id, mode, glyph, nullptr, nullptr);
    // Left and right stay those of the control itself. If either control is missing, the button is
    // made without the band.
    RECT r = ControlRect(control), band = ControlRect(other);
    r.top = band.top;
    r.bottom = band.bottom;
    return CreateGlyphButton(hDlg, id, mode, glyph, nullptr, &r);
}

// A glyph of 0 or a null label leaves that part as it is. A new label is parsed again, so its '&'
// sets the underline.
void SetGlyphAndLabel(HWND hWnd, BYTE glyph, LPCSTR label) {
    GlyphButton* b = StateOf(hWnd);
    if (b == nullptr) return;
    if (glyph) b->glyph = glyph;
    if (label) ParseLabel(b, label);
    HWND inner = b->inner;
    Release(hWnd);
    InvalidateRect(inner, nullptr, TRUE);
}

LRESULT BUTTONSWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return OnCreate(hWnd, (const CREATESTRUCT*)lParam);
        case WM_DESTROY: {
            HGLOBAL h = (HGLOBAL)GetWindowWord(hWnd, 0);
            if (h) GlobalFree(h);
            // Cleared so that messages arriving after this find no state instead of a freed block.
            SetWindowWord(hWnd, 0, 0);
            return 0;
        }
        // The container does not keep the focus but hands it to the inner button, which handles
        // the keys.
        case WM_SETFOCUS: {
            HWND inner = GetDlgItem(hWnd, INNER_ID);
            if (inner) SetFocus(inner);
            return 0;
        }
        case WM_ENABLE:
            EnableWindow(GetDlgItem(hWnd, INNER_ID), wParam);
            return 0;
        case WM_SETTEXT: {
            GlyphButton* b = StateOf(hWnd);
            if (b) {
                lstrcpyn(b->label, (LPCSTR)lParam, sizeof b->label);
                // The old offset was measured for the former label, so the underline is dropped.
                b->mnemonicWidth = 0;
                InvalidateRect(b->inner, nullptr, TRUE);
            }
            Release(hWnd);
            return TRUE;
        }
        case UM_SETNOTIFY: {
            GlyphButton* b = StateOf(hWnd);
            if (b) b->notify = wParam;
            Release(hWnd);
            return 0;
        }
        case WM_DRAWITEM: {
            GlyphButton* b = StateOf(hWnd);
            if (b) DrawButton(b, (const DRAWITEMSTRUCT*)lParam);
            Release(hWnd);
            return TRUE;
        }
        case WM_COMMAND:
            if (HIWORD(lParam) == BN_CLICKED) {
                GlyphButton* b = StateOf(hWnd);
                HWND notify = b ? b->notify : 0;
                // Unlocked before the message is sent, because the receiver may close the dialog
                // and so free the block. The zero high word is BN_CLICKED, so the receiver sees an
                // ordinary button click.
                Release(hWnd);
                if (notify)
                    SendMessage(notify, WM_COMMAND, GetDlgCtrlID(hWnd), MAKELPARAM(hWnd, 0));
            }
            return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}
