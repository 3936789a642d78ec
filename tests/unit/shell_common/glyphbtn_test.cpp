// Glyph buttons: replacing template buttons, their heights and mode bits, the drawn label,
// mnemonic and glyph, the greyed face, and the forwarding of clicks.
#include "shell/common/glyphbtn.h"

#include <map>
#include <utility>

#include "host/session_input.h"
#include "shell/core/drawing.h"
#include "shell/core/state.h"
#include "shell_task.h"

namespace shelltest {
namespace {

// One WM_COMMAND as received. The test parents share a window procedure, so the receiving window
// is stored to show where a click was sent.
struct CommandSeen {
    HWND to;
    WPARAM id;
    // Holds the control's handle in the low word and the notification code in the high word; a
    // click has code 0.
    LPARAM lParam;
};
// Filled by the window procedure, which cannot reach the fixture, and emptied in SetUp so that a
// test counts its own clicks.
std::vector<CommandSeen> commands;

LRESULT ParentProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) commands.push_back(CommandSeen{hWnd, wParam, lParam});
    return DefWindowProc(hWnd, message, wParam, lParam);
}

// A client area's pixels, row by row.
struct Image {
    // Pixels are stored row by row, so (2, 3) in an image 80 wide is element 3 * 80 + 2 = 242. The
    // accessor does no range check.
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    COLORREF at(int x, int y) const { return pixels[y * width + x]; }
};

// UpdateWindow makes the window paint what is pending before the pixels are read; without it a
// change of text or state could be missing from the image.
Image Capture(HWND hWnd) {
    UpdateWindow(hWnd);
    RECT r;
    GetClientRect(hWnd, &r);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    Image image{r.right, r.bottom, {}};
    HDC dc = GetDC(hWnd);
    // Rows on the outside, columns inside: at() depends on this order.
    for (int y = 0; y < r.bottom; y++)
        for (int x = 0; x < r.right; x++) image.pixels.push_back(GetPixel(dc, x, y));
    ReleaseDC(hWnd, dc);
    return image;
}

// The pixels where two captures differ.
std::vector<POINT> Differences(const Image& a, const Image& b) {
    // Both images must have the same size, since the bounds come from the first. The result runs
    // from top to bottom and from left to right, so its first point is the leftmost one of the
    // topmost differing row.
    std::vector<POINT> out;
    for (int y = 0; y < a.height; y++)
        for (int x = 0; x < a.width; x++)
            if (a.at(x, y) != b.at(x, y)) out.push_back(POINT{x, y});
    return out;
}

// Window rectangles come in screen coordinates. A RECT is laid out as two points, so converting
// left and top, then right and bottom, gives the rectangle relative to the parent's client area.
RECT RectIn(HWND parent, int id) {
    RECT r;
    GetWindowRect(GetDlgItem(parent, id), &r);
    ScreenToClient(parent, (LPPOINT)&r.left);
    ScreenToClient(parent, (LPPOINT)&r.right);
    return r;
}

// Measures in the dialog font, which has to be selected first because the extent depends on it.
// The memory context is shared program state, so the previous font is put back. An ampersand would
// count as a character here, so callers pass text without a mnemonic mark.
int TextWidth(LPCSTR text, int count) {
    HFONT old = (HFONT)SelectObject(DR.hdcMem, S.hfDialog);
    int w = LOWORD(GetTextExtent(DR.hdcMem, text, count));
    SelectObject(DR.hdcMem, old);
    return w;
}

class GlyphButtons : public ShellTask {
  protected:
    void SetUp() override {
        ShellTask::SetUp();
        // Must come before any window is made, so that nothing left over from an earlier test is
        // counted.
        commands.clear();
        in_program([this] {
            WNDCLASS wc{};
            wc.lpfnWndProc = ParentProc;
            wc.hInstance = S.hInst;
            wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
            wc.lpszClassName = "GBPARENT";
            RegisterClass(&wc);
            parent_ = CreateWindow("GBPARENT", "Parent", WS_POPUP | WS_CAPTION | WS_VISIBLE, 20, 20,
                                   400, 300, 0, 0, S.hInst, nullptr);
            // Not shown, since it serves just as a second receiver for forwarded clicks.
            other_ =
                CreateWindow("GBPARENT", "Other", WS_POPUP, 0, 0, 10, 10, 0, 0, S.hInst, nullptr);
        });
    }

    // A template-style push button of the parent.
    static HWND Template(HWND parent, int id, LPCSTR text, DWORD style, RECT r) {
        // The rectangle holds edges, while CreateWindow wants a position and a size. No font or
        // other dialog setup is applied, and the style adds to a visible or hidden push button as
        // the caller chooses.
        return CreateWindow("BUTTON", text, WS_CHILD | BS_PUSHBUTTON | style, r.left, r.top,
                            r.right - r.left, r.bottom - r.top, parent, id, S.hInst, nullptr);
    }
    // The container's first child is the real button; it does the painting and takes the focus, so
    // captures are made of it.
    static HWND Inner(HWND container) { return GetWindow(container, GW_CHILD); }

    HWND parent_ = 0, other_ = 0;
};

// A mode with the rectangle asked for and the one expected, both in the parent's client
// coordinates.
struct HeightCase {
    BYTE mode;
    RECT from;
    RECT to;
};

// For centred modes, the middle of 100 to 114 is 107: a height of 24 gives 107 - 12 = 95 to 119,
// and 18 gives 98 to 116. Aligned to the bottom, 114 - 24 = 90 is the top. Left and right stay as
// given in every row.
const HeightCase kHeights[] = {
    {0x00, {10, 100, 70, 114}, {10, 100, 70, 114}},  // no layout bits: the rectangle as given
    {0x01, {10, 100, 70, 114}, {10, 100, 70, 124}},  // grown downwards to 24
    {0x02, {10, 100, 70, 114}, {10, 95, 70, 119}},   // grown around the centre
    {0x0A, {10, 100, 70, 114}, {10, 98, 70, 116}},   // 18 high, centred
    {0x09, {10, 100, 70, 114}, {10, 100, 70, 118}},  // 18 high, downwards
    {0x10, {10, 100, 70, 114}, {10, 90, 70, 114}},   // aligned to the bottom
    {0x02, {10, 100, 70, 130}, {10, 100, 70, 130}},  // taller than 24 stays
};

TEST_F(GlyphButtons, Create_SizesTheButtonByItsModeBits) {
    for (const HeightCase& c : kHeights) {
        RECT got{};
        HWND inner = 0;
        RECT innerRect{};
        in_program([&] {
            // The parent has no control 300, so the button takes the rectangle and text passed in
            // rather than those of a template.
            HWND h = CreateGlyphButton(parent_, 300, c.mode, 2, "OK", &c.from);
            ASSERT_NE(h, 0);
            GetWindowRect(h, &got);
            ScreenToClient(parent_, (LPPOINT)&got.left);
            ScreenToClient(parent_, (LPPOINT)&got.right);
            inner = Inner(h);
            GetClientRect(inner, &innerRect);
            // Destroying it frees id 300 for the next row; otherwise the next call would find a
            // control with that id to replace.
            DestroyWindow(h);
        });
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        EXPECT_EQ(got.left, c.to.left);
        EXPECT_EQ(got.top, c.to.top);
        EXPECT_EQ(got.right, c.to.right);
        EXPECT_EQ(got.bottom, c.to.bottom);
        // The inner button fills the container.
        EXPECT_EQ(innerRect.right, c.to.right - c.to.left);
        EXPECT_EQ(innerRect.bottom, c.to.bottom - c.to.top);
    }
}

// The new button must sit at the old one's place among the siblings, because that order is also
// the dialog's tab order.
TEST_F(GlyphButtons, ReplacingATemplateButton_KeepsItsPlaceStyleAndFocus) {
    HWND first = 0, old = 0, last = 0, made = 0;
    in_program([&] {
        first =
            Template(parent_, 11, "First", WS_VISIBLE | WS_TABSTOP | WS_GROUP, {10, 10, 70, 30});
        old = Template(parent_, 12, "&Browse", WS_VISIBLE | WS_TABSTOP, {10, 40, 70, 54});
        last = Template(parent_, 13, "Last", WS_VISIBLE | WS_TABSTOP, {10, 70, 70, 90});
        // The focus is on the button about to be destroyed, so the replacement has to take it
        // over.
        SetFocus(old);
        // With a null rectangle the place comes from the existing control 12, which is destroyed
        // in the process.
        made = CreateGlyphButton(parent_, 12, GB_CENTER, 3, nullptr, nullptr);
    });
    ASSERT_NE(made, 0);
    EXPECT_FALSE(window(old));
    std::vector<WindowInfo> kids = children(parent_);
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_EQ(kids[0].hwnd, first);
    EXPECT_EQ(kids[1].hwnd, made);
    EXPECT_EQ(kids[2].hwnd, last);
    EXPECT_EQ(kids[1].class_name, "BUTTONS");
    EXPECT_EQ(kids[1].id, 12);
    // The middle template had a tab stop but no group style, and the container must show exactly
    // that combination.
    EXPECT_EQ(kids[1].style & (WS_TABSTOP | WS_GROUP | WS_DISABLED | WS_VISIBLE | WS_CHILD),
              DWORD(WS_TABSTOP | WS_VISIBLE | WS_CHILD));
    // The template's rectangle, grown to 24 around its centre.
    RECT client = window(parent_)->client_rect;
    EXPECT_EQ(kids[1].window_rect.left - client.left, 10);
    // The template ran from 40 to 54, so its centre is 47 and the grown button starts at 47 - 12 =
    // 35.
    EXPECT_EQ(kids[1].window_rect.top - client.top, 35);
    EXPECT_EQ(kids[1].window_rect.bottom - kids[1].window_rect.top, 24);
    std::vector<WindowInfo> inner = children(made);
    ASSERT_EQ(inner.size(), 1u);
    // The inner button has a fixed id of its own; the control's real id stays on the container,
    // where GetDlgItem on the dialog finds it.
    EXPECT_EQ(inner[0].id, 100);
    EXPECT_EQ(inner[0].class_name, "BUTTON");
    // The low four bits of a button's style hold its type.
    EXPECT_EQ(inner[0].style & 0x0F, DWORD(BS_OWNERDRAW));
    EXPECT_TRUE(inner[0].enabled);
    // The focus ends on the inner button, not on the container, since that is the window that
    // handles keys.
    EXPECT_TRUE(inner[0].focus);
}

// The disabled state must reach both windows: the container carries the style for the dialog, and
// the inner button is the one the user would press.
TEST_F(GlyphButtons, ReplacingADisabledTemplateButton_KeepsItDisabledInside) {
    HWND made = 0;
    in_program([&] {
        Template(parent_, 14, "Off", WS_VISIBLE | WS_DISABLED | WS_GROUP, {10, 40, 70, 64});
        made = CreateGlyphButton(parent_, 14, 0, 3, nullptr, nullptr);
    });
    ASSERT_TRUE(window(made));
    // The tab stop is missing because the template had none; the defaults for new buttons must not
    // leak into a replacement.
    EXPECT_EQ(window(made)->style & (WS_TABSTOP | WS_GROUP | WS_DISABLED | WS_VISIBLE),
              DWORD(WS_GROUP | WS_DISABLED | WS_VISIBLE));
    std::vector<WindowInfo> inner = children(made);
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_FALSE(inner[0].enabled);
    EXPECT_TRUE(inner[0].visible);
}

// With no control 40 to copy from, the styles come from defaults: tab stop, group and visible. The
// focus is left where it was.
TEST_F(GlyphButtons, WithoutATemplateControl_TheButtonIsAVisibleTabStop) {
    HWND made = 0;
    in_program([&] {
        RECT r{10, 10, 80, 34};
        made = CreateGlyphButton(parent_, 40, 0, 1, "Cancel", &r);
    });
    ASSERT_TRUE(window(made));
    EXPECT_EQ(window(made)->style & (WS_TABSTOP | WS_GROUP | WS_VISIBLE | WS_CHILD),
              DWORD(WS_TABSTOP | WS_GROUP | WS_VISIBLE | WS_CHILD));
    // There was no old control holding the focus, so the new one must not take it.
    EXPECT_FALSE(window(made)->focus);
}

TEST_F(GlyphButtons, Mnemonic_IsUnderlinedUnderItsCharacterOnly) {
    in_program([&] {
        RECT r{10, 10, 110, 34};
        HWND h = CreateGlyphButton(parent_, 50, 0, 0, "Browse", &r);
        ASSERT_NE(h, 0);
        Image plain = Capture(Inner(h));
        // Glyph 0 is used for all three labels, so the captures can differ only through the text
        // and its mnemonic.
        SetGlyphAndLabel(h, 0, "&Browse");
        Image first = Capture(Inner(h));
        SetGlyphAndLabel(h, 0, "Brow&se");
        Image inside = Capture(Inner(h));

        // Each underline is one row of button-text pixels as wide as its character.
        std::vector<POINT> a = Differences(plain, first), b = Differences(plain, inside);
        // One differing pixel per column of the character: the count equals the text width if the
        // underline is a single row and the letters themselves have not moved.
        ASSERT_EQ((int)a.size(), TextWidth("B", 1));
        ASSERT_EQ((int)b.size(), TextWidth("s", 1));
        for (const std::vector<POINT>* line : {&a, &b})
            for (size_t i = 0; i < line->size(); i++) {
                // Both lines are compared with the first one's row, which also proves that the two
                // underlines are at the same height.
                EXPECT_EQ((*line)[i].y, a[0].y);
                // Differences come in column order, so consecutive x values mean a line without
                // gaps.
                EXPECT_EQ((*line)[i].x, (*line)[0].x + (int)i);
                EXPECT_EQ(first.at(a[0].x, a[0].y), DR.colors[CLR_BTNTEXT]);
            }
        // The second starts where "Brow" ends.
        EXPECT_EQ(b[0].x - a[0].x, TextWidth("Brow", 4));
        // On the last row inside the focus rectangle, just below the text's ascent.
        TEXTMETRIC tm;
        HFONT oldFont = (HFONT)SelectObject(DR.hdcMem, S.hfDialog);
        GetTextMetrics(DR.hdcMem, &tm);
        SelectObject(DR.hdcMem, oldFont);
        // The label is centred between 3 and height - 3. With a height of 24, an ascent of 13 and
        // an internal leading of 3, that is (3 + 21 - 13 - 3) / 2 = 4, which puts the underline on
        // row 4 + 13 + 1 = 18.
        int textTop = (3 + (plain.height - 3) - tm.tmAscent - tm.tmInternalLeading) / 2;
        EXPECT_EQ(a[0].y, textTop + tm.tmAscent + 1);

        // New text through WM_SETTEXT is taken as it stands: no mnemonic.
        SetWindowText(h, "Browse");
        // Matching the first capture also shows that the underline set by the previous label is
        // gone.
        EXPECT_TRUE(Differences(plain, Capture(Inner(h))).empty());
    });
}

// Greying overlays a checker pattern in the face colour, so no two drawn pixels can remain side by
// side. That makes the count of adjacent pairs a test that does not depend on the glyph or the
// font.
TEST_F(GlyphButtons, DisabledButton_HasACheckeredFaceUntilEnabledAgain) {
    in_program([&] {
        RECT r{10, 10, 110, 34};
        HWND h = CreateGlyphButton(parent_, 60, 0, 1, "Cancel", &r);
        ASSERT_NE(h, 0);
        HWND inner = Inner(h);
        const COLORREF face = DR.colors[CLR_BTNFACE];
        // Horizontally adjacent pairs of drawn (non-face) pixels inside the face.
        auto pairs = [&](const Image& im) {
            int n = 0;
            // The margin of 3 leaves out the frame and bevel, which have long runs of pixels and
            // are not greyed.
            for (int y = 3; y < im.height - 3; y++)
                for (int x = 3; x + 1 < im.width - 3; x++)
                    n += im.at(x, y) != face && im.at(x + 1, y) != face;
            return n;
        };
        Image enabled = Capture(inner);
        // Without this the zero expected for the disabled face could come from a button that draws
        // nothing.
        EXPECT_GT(pairs(enabled), 0);
        // The container is what callers enable and disable; it must pass the state on to its inner
        // button.
        EnableWindow(h, FALSE);
        EXPECT_FALSE(IsWindowEnabled(inner));
        Image disabled = Capture(inner);
        EXPECT_EQ(pairs(disabled), 0);
        // Guards against a disabled button that simply looks the same as before.
        EXPECT_FALSE(Differences(enabled, disabled).empty());
        // The frame and bevel are not greyed.
        for (int x = 0; x < enabled.width; x++) {
            EXPECT_EQ(disabled.at(x, 0), enabled.at(x, 0));
            EXPECT_EQ(disabled.at(x, 1), enabled.at(x, 1));
        }
        EnableWindow(h, TRUE);
        EXPECT_TRUE(IsWindowEnabled(inner));
        // The greying must leave nothing behind: the image has to match the first capture pixel
        // for pixel.
        EXPECT_TRUE(Differences(enabled, Capture(inner)).empty());
    });
}

TEST_F(GlyphButtons, GlyphOnly_CentresTheGlyphsUsedColumns) {
    in_program([&] {
        RECT r{10, 10, 70, 34};
        HWND h = CreateGlyphButton(parent_, 70, GB_GLYPHONLY, 1, "Ignored", &r);
        ASSERT_NE(h, 0);
        // A separate memory context is used to read the glyph sheet, so the program's own drawing
        // context is left alone.
        HDC sheet = CreateCompatibleDC(0);
        // The numbers are spread over the sheet: 1 and 2 are in its first row, 15 in the fourth,
        // 17 in the fifth and 33 in the ninth.
        for (int g : {1, 2, 15, 17, 33}) {
            SetGlyphAndLabel(h, (BYTE)g, nullptr);
            Image im = Capture(Inner(h));
            // A bitmap can be selected into one memory context at a time, so the sheet is taken
            // after the button has been drawn and handed back before the next round draws again.
            HGDIOBJ old = SelectObject(sheet, DR.hbmGlyphs);
            // Glyphs count from 1, four to a row. For 15, (15 - 1) % 4 = 2 and (15 - 1) / 4 = 3:
            // third column, fourth row.
            int sx = ((g - 1) % 4) * GLYPH_W, sy = ((g - 1) / 4) * GLYPH_H;
            // The sheet's top left pixel stands for the background; a pixel of any other colour
            // counts as part of a glyph.
            COLORREF face = GetPixel(sheet, 0, 0);
            int first = -1, last = -1;
            for (int col = 0; col < GLYPH_W; col++)
                for (int row = 0; row < GLYPH_H; row++)
                    if (GetPixel(sheet, sx + col, sy + row) != face) {
                        // Columns are scanned from left to right, so the first hit is kept and the
                        // last one is overwritten until the scan ends.
                        if (first < 0) first = col;
                        last = col;
                    }
            SCOPED_TRACE("glyph " + std::to_string(g));
            // An empty glyph would leave both at -1 and make the width below meaningless.
            ASSERT_GE(first, 0);
            int used = last - first + 1;
            int cl = 3, cr = im.width - 3, ct = 3, cb = im.height - 3;
            // Centres the used columns, not the full cell. The button is 60 wide, so the face runs
            // from 3 to 57, and a glyph with 18 used columns starts at (3 + 57 - 18) / 2 = 21.
            int x0 = (cl + cr - used) / 2, y0 = (ct + cb - GLYPH_H) / 2;
            int wrong = 0;
            for (int col = 0; col < used; col++)
                for (int row = 0; row < GLYPH_H; row++)
                    wrong +=
                        im.at(x0 + col, y0 + row) != GetPixel(sheet, sx + first + col, sy + row);
            EXPECT_EQ(wrong, 0);
            // Nothing of the label is drawn: right of the glyph the face is plain, up to the
            // focus rectangle.
            for (int x = x0 + used; x < cr - 1; x++)
                EXPECT_EQ(im.at(x, (ct + cb) / 2), DR.colors[CLR_BTNFACE]) << x;
            // Must happen in every round, since the context is deleted at the end and the program
            // needs the sheet back for drawing.
            SelectObject(sheet, old);
        }
        DeleteDC(sheet);
    });
}

// The parent should see the click as if it came from a plain control: the container's id and
// handle, with nothing of the inner button showing.
TEST_F(GlyphButtons, Click_IsForwardedUnderTheContainersIdToTheNotifyWindow) {
    HWND made = 0;
    in_program([&] {
        RECT r{10, 10, 110, 34};
        made = CreateGlyphButton(parent_, 80, 0, 2, "OK", &r);
    });
    ASSERT_NE(made, 0);
    RECT w = window(made)->window_rect;
    // The driver clicks at screen coordinates, so the centre is taken from the window rectangle
    // without converting it.
    int cx = (w.left + w.right) / 2, cy = (w.top + w.bottom) / 2;
    host::mouse_action(host::MouseAction::Click, session::driver::MouseButton::Left, cx, cy, {});
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].to, parent_);
    EXPECT_EQ(commands[0].id, 80);
    // The handle is the container's, so a dialog can use it like that of the control it replaced.
    EXPECT_EQ(commands[0].lParam, MAKELPARAM(made, 0));

    // Redirects later clicks to another window; the id reported stays the same.
    in_program([&] { SendMessage(made, UM_SETNOTIFY, other_, 0); });
    session::driver::advance_clock(1000);  // not a double click
    host::mouse_action(host::MouseAction::Click, session::driver::MouseButton::Left, cx, cy, {});
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1].to, other_);
    EXPECT_EQ(commands[1].id, 80);

    // The keyboard works through the inner button too.
    in_program([&] { SetFocus(made); });
    // The focus was set on the container, yet the inner button is expected to hold it, because
    // Space would otherwise not press anything.
    std::vector<WindowInfo> inner = children(made);
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_TRUE(inner[0].focus);
    keys({VK_SPACE});
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[2].id, 80);
}

// Covers the helpers that dialogs call for a whole group of buttons. All template controls exist
// beforehand, since the helpers look them up by id.
TEST_F(GlyphButtons, Conveniences_ReplaceTheirControlsWithTheirGlyphsAndPlaces) {
    std::map<int, RECT> at;
    BOOL both = FALSE, table = FALSE;
    in_program([&] {
        Template(parent_, IDOK, "OK", WS_VISIBLE | WS_TABSTOP, {10, 10, 70, 24});
        Template(parent_, IDCANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP, {80, 10, 140, 24});
        Template(parent_, 20, "&Define", WS_VISIBLE | WS_TABSTOP, {10, 50, 70, 64});
        Template(parent_, 21, "Edit", WS_VISIBLE | WS_TABSTOP, {80, 50, 140, 64});
        Template(parent_, 22, "Top", WS_VISIBLE, {150, 100, 210, 140});  // the reference
        Template(parent_, 23, "Moved", WS_VISIBLE | WS_TABSTOP, {10, 200, 70, 214});
        Template(parent_, 24, "Spans", WS_VISIBLE | WS_TABSTOP, {80, 200, 140, 214});
        both = MakeOkCancelButtons(parent_);
        // Each entry is id, glyph, mode, and an id of 0 ends the table. The two helpers below take
        // the mode before the glyph. The entries are bytes, so a table can name ids up to 255.
        const BYTE triples[] = {20, 15, GB_GROW, 21, 9, GB_SHORT | GB_GROW, 0};
        table = MakeGlyphButtons(parent_, triples);
        MakeGlyphButtonAlignedTo(parent_, 23, GB_GROW, 3, 22);
        MakeGlyphButtonSpanning(parent_, 24, 0, 4, 22);
        // Read inside the program once everything is placed, so the checks below can run outside
        // it.
        for (int id : {IDOK, IDCANCEL, 20, 21, 23, 24}) at[id] = RectIn(parent_, id);
    });
    EXPECT_TRUE(both);
    EXPECT_TRUE(table);
    for (int id : {IDOK, IDCANCEL, 20, 21, 23, 24}) {
        std::optional<WindowInfo> w = child(parent_, id);
        ASSERT_TRUE(w) << id;
        EXPECT_EQ(w->class_name, "BUTTONS") << id;
    }
    // OK and Cancel: centred on the 14-pixel template rows, 24 high.
    EXPECT_EQ(at[IDOK].top, 5);
    // The rows ran from 10 to 24 with their centre at 17, so 17 - 12 = 5 and 17 + 12 = 29.
    EXPECT_EQ(at[IDOK].bottom, 29);
    EXPECT_EQ(at[IDCANCEL].top, 5);
    // The table's modes.
    EXPECT_EQ(at[20].top, 50);
    EXPECT_EQ(at[20].bottom, 74);
    // The short mode gives 18 instead of 24: 50 + 18 = 68.
    EXPECT_EQ(at[21].bottom, 68);
    // Moved to the reference's top first, then grown downwards.
    EXPECT_EQ(at[23].top, 100);
    // The order matters: the button takes the top, 100, and then adds 24, ignoring the reference's
    // own height of 40.
    EXPECT_EQ(at[23].bottom, 124);
    EXPECT_EQ(at[23].left, 10);
    // The reference's top and bottom.
    EXPECT_EQ(at[24].top, 100);
    // Spanning takes over the height of 40 with a mode of 0, while left and right remain those of
    // control 24 itself.
    EXPECT_EQ(at[24].bottom, 140);
    EXPECT_EQ(at[24].left, 80);
    EXPECT_EQ(at[24].right, 140);
}

TEST_F(GlyphButtons, Focus_DrawsTheDottedRectangleAroundTheLabel) {
    in_program([&] {
        RECT r{10, 10, 90, 34};
        HWND h = CreateGlyphButton(parent_, 90, 0, 2, "OK", &r);
        ASSERT_NE(h, 0);
        HWND inner = Inner(h);
        // Captured before the focus arrives, so the difference between the two images is the focus
        // rectangle alone.
        Image plain = Capture(inner);
        SetFocus(h);
        ASSERT_EQ(GetFocus(), inner);
        Image focused = Capture(inner);

        // The glyph's used columns, measured from the sheet.
        HDC sheet = CreateCompatibleDC(0);
        // Both captures are finished, so the sheet can be selected here; it must be released
        // before the last capture, which draws the button again.
        HGDIOBJ old = SelectObject(sheet, DR.hbmGlyphs);
        COLORREF face = GetPixel(sheet, 0, 0);
        int first = -1, last = -1;
        for (int col = 0; col < GLYPH_W; col++)
            for (int row = 0; row < GLYPH_H; row++)
                if (GetPixel(sheet, GLYPH_W + col, row) != face) {  // glyph 2
                    if (first < 0) first = col;
                    last = col;
                }
        SelectObject(sheet, old);
        DeleteDC(sheet);
        TEXTMETRIC tm;
        HFONT oldFont = (HFONT)SelectObject(DR.hdcMem, S.hfDialog);
        GetTextMetrics(DR.hdcMem, &tm);
        SelectObject(DR.hdcMem, oldFont);

        const int cl = 3, cr = plain.width - 3, ct = 3, cb = plain.height - 3;
        // Same vertical centring as for the mnemonic; here it locates the top and bottom of the
        // rectangle.
        const int t = TextWidth("OK", 2), y = (ct + cb - tm.tmAscent - tm.tmInternalLeading) / 2;
        RECT f;
        // The label is centred in the space right of the glyph, and the rectangle starts 2 pixels
        // before it. With used columns 2 to 17, a face from 3 to 77 and a text 16 wide, (2 + 3 +
        // 16 + 77 - 16 + 2) / 2 - 2 = 40, and the right edge is 40 + 16 + 4 = 60.
        f.left = (first + cl + (last - first + 1) + cr - t + 2) / 2 - 2;
        f.top = y + tm.tmInternalLeading - 2;
        f.bottom = y + tm.tmAscent + 2;
        f.right = f.left + t + 4;
        std::vector<POINT> changed = Differences(plain, focused);
        ASSERT_FALSE(changed.empty());
        bool sides[4] = {false, false, false, false};
        // The rectangle is dotted, so not every border pixel changes. The test asks that changed
        // pixels lie on the border and that each side has at least one.
        for (const POINT& p : changed) {
            bool onBorder =
                (p.x == f.left || p.x == f.right - 1 || p.y == f.top || p.y == f.bottom - 1) &&
                p.x >= f.left && p.x < f.right && p.y >= f.top && p.y < f.bottom;
            EXPECT_TRUE(onBorder) << p.x << "," << p.y;
            sides[0] |= p.x == f.left;
            sides[1] |= p.x == f.right - 1;
            sides[2] |= p.y == f.top;
            sides[3] |= p.y == f.bottom - 1;
        }
        for (bool side : sides) EXPECT_TRUE(side);
        // Losing the focus takes it away again.
        SetFocus(parent_);
        EXPECT_TRUE(Differences(plain, Capture(inner)).empty());
    });
}

TEST_F(GlyphButtons, PressedButton_SinksItsBevelAndContent) {
    HWND made = 0;
    Image up, down;
    in_program([&] {
        RECT r{10, 10, 90, 34};
        made = CreateGlyphButton(parent_, 95, 0, 1, "Cancel", &r);
        up = Capture(Inner(made));
    });
    ASSERT_NE(made, 0);
    RECT w = window(made)->window_rect;
    int cx = (w.left + w.right) / 2, cy = (w.top + w.bottom) / 2;
    // Press and release are sent separately so that the capture in between sees the button held
    // down.
    host::mouse_action(host::MouseAction::Press, session::driver::MouseButton::Left, cx, cy, {});
    in_program([&] { down = Capture(Inner(made)); });
    host::mouse_action(host::MouseAction::Release, session::driver::MouseButton::Left, cx, cy, {});
    // The pixel positions below assume this size; a wrong one has to stop the test before they are
    // read.
    ASSERT_EQ(up.width, 80);
    COLORREF frame = 0, highlight = 0, shadow = 0, face = 0;
    in_program([&] {
        // The colours are read from the program's own table, so the checks hold for whatever
        // scheme is loaded.
        frame = DR.colors[CLR_WINDOWFRAME];
        highlight = DR.colors[CLR_BTNHIGHLIGHT];
        shadow = DR.colors[CLR_BTNSHADOW];
        face = DR.colors[CLR_BTNFACE];
    });
    const int W = up.width, H = up.height, mid = H / 2;
    // Raised: frame, two pixels of highlight at the left and top, shadow at the right and
    // bottom, with highlight in the two corners where they meet.
    EXPECT_EQ(up.at(0, mid), frame);
    EXPECT_EQ(up.at(1, mid), highlight);
    EXPECT_EQ(up.at(2, mid), highlight);
    EXPECT_EQ(up.at(W - 2, mid), shadow);
    EXPECT_EQ(up.at(W - 3, mid), shadow);
    EXPECT_EQ(up.at(W / 2, 2), highlight);
    EXPECT_EQ(up.at(W / 2, H - 3), shadow);
    // In these corners the left and top highlight runs over the shadow of the bottom and right
    // sides.
    EXPECT_EQ(up.at(1, H - 3), highlight);
    EXPECT_EQ(up.at(W - 3, 1), highlight);
    // Pressed: one pixel of shadow at the left and top, the face right inside it.
    EXPECT_EQ(down.at(0, mid), frame);
    EXPECT_EQ(down.at(1, mid), shadow);
    EXPECT_EQ(down.at(W / 2, 1), shadow);
    // Two pixels in was highlight while raised; pressed, the bevel is a single pixel and the face
    // starts here.
    EXPECT_EQ(down.at(2, 3), face);
    EXPECT_EQ(down.at(W - 2, mid), face);
    // The content moves one pixel right and down.
    int moved = 0, same = 0;
    // The bounds stay inside the bevel in both images, including the pixel one further right and
    // down that is compared.
    for (int y = 4; y < H - 5; y++)
        for (int x = 4; x < W - 5; x++) {
            // Face pixels are skipped, since they would match at almost any offset and prove
            // nothing about the movement.
            if (up.at(x, y) == face) continue;
            (down.at(x + 1, y + 1) == up.at(x, y) ? moved : same)++;
        }
    // Makes sure there was content to compare, so that the zero below is not reached with an empty
    // face.
    EXPECT_GT(moved, 0);
    // Despite its name this counts the content pixels not found one step right and down; none may
    // be left.
    EXPECT_EQ(same, 0);
}

}  // namespace
}  // namespace shelltest
