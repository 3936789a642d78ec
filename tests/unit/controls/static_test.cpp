// Static controls: the rectangles and frames in their system colours, text that does not take
// clicks, icons from resources and STM_SETICON, and the dialog code.
#include "gdi/screen.h"
#include "unit/controls/control_fixture.h"

using controls_fixture::ControlTest;

namespace {

// Reads the screen surface, which stores its rows one after another, s.width pixels each. The
// point is in screen coordinates and has to lie on the surface.
std::uint32_t pixel_at(POINT p) {
    const auto& s = session::gdi::screen();
    return s.pixels[size_t(p.y) * size_t(s.width) + size_t(p.x)];
}

// Turns a COLORREF, which has red in its lowest byte, into the surface's layout with red in bits
// 16 to 23. RGB(255, 0, 0) is 0x0000FF as a COLORREF and becomes 0xFF0000 here.
std::uint32_t screen_color(COLORREF c) {
    return (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

}  // namespace

// Two pixels tell the shapes apart: the corner has the system colour in both kinds, while the
// centre has it only in a filled rectangle.
TEST_F(ControlTest, Static_ShapesPaintInTheirSystemColours) {
    struct Case {
        DWORD style;
        int color;
        bool filled;
    } cases[] = {
        {SS_BLACKRECT, COLOR_WINDOWFRAME, true},
        {SS_GRAYRECT, COLOR_BACKGROUND, true},
        {SS_BLACKFRAME, COLOR_WINDOWFRAME, false},
        {SS_GRAYFRAME, COLOR_BACKGROUND, false},
    };
    std::vector<HWND> shapes;
    in_task([&] {
        int x = 10;
        for (const Case& c : cases) {
            shapes.push_back(child("STATIC", "", c.style, x, 10, 30, 30, -1));
            // Shapes 30 wide placed 40 apart leave a gap of 10, so no neighbour can paint over a
            // sampled pixel.
            x += 40;
        }
        UpdateWindow(parent());
    });
    for (size_t i = 0; i < shapes.size(); ++i) {
        std::uint32_t want = screen_color(GetSysColor(cases[i].color));
        EXPECT_EQ(pixel_at(screen(shapes[i], 0, 0)), want) << i;
        std::uint32_t centre = pixel_at(screen(shapes[i], 15, 15));
        if (cases[i].filled) {
            EXPECT_EQ(centre, want) << i;
        } else {
            EXPECT_NE(centre, want) << i;
        }
    }
}

// HTTRANSPARENT makes the system look for another window under the mouse, so a click on the
// label's text reaches the parent. The test sends the message directly and needs no real click.
TEST_F(ControlTest, Static_TextLetsClicksThroughAndAnswersDlgcStatic) {
    HWND label = 0;
    in_task([&] {
        label = child("STATIC", "&Label", SS_LEFT, 10, 10, 100, 20, 4);
        EXPECT_EQ(SendMessage(label, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
        EXPECT_EQ(SendMessage(label, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
        SetWindowText(label, "Other");
        char text[16];
        GetWindowText(label, text, sizeof text);
        EXPECT_STREQ(text, "Other");
    });
}

// The control is made 5 x 5 and must grow to the system's icon size once it has an icon.
// STM_SETICON answers the icon it replaces: 0 the first time, then the hand.
TEST_F(ControlTest, Static_IconTakesTheIconsSizeAndStmSetIconSwapsIt) {
    HWND icon = 0;
    in_task([&] {
        icon = child("STATIC", "", SS_ICON, 10, 10, 5, 5, 7);
        HICON hand = LoadIcon(0, IDI_HAND);
        ASSERT_NE(hand, 0);
        EXPECT_EQ(SendMessage(icon, STM_SETICON, hand, 0), 0);
        EXPECT_EQ(SendMessage(icon, STM_GETICON, 0, 0), hand);
        RECT r;
        GetClientRect(icon, &r);
        EXPECT_EQ(r.right, GetSystemMetrics(SM_CXICON));
        EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYICON));
        HICON question = LoadIcon(0, IDI_QUESTION);
        EXPECT_EQ(SendMessage(icon, STM_SETICON, question, 0), hand);
    });
}

// A new text redraws only what it changes; what shows must be what a static made with that
// text shows, whatever the old text was.
TEST_F(ControlTest, Static_NewTextLooksAsIfDrawnAfresh) {
    // The rows vary where old and new text part: a changed tail, a text cut short or extended, a
    // line that may wrap, and a prefix underline. Others change the width of an inner letter
    // ("WWW" to "WiW"), which moves all that follows, or centre the text, which can move the whole
    // line.
    struct Case {
        const char* before;
        const char* after;
        DWORD style;
    } cases[] = {
        {"c:\\d0001\\f0001.dat", "c:\\d0001\\f0002.dat", SS_LEFT | SS_NOPREFIX},
        {"c:\\d0001\\f0001.dat", "c:\\d0001", SS_LEFT | SS_NOPREFIX},
        {"c:\\d0001", "c:\\d0001\\f0001.dat", SS_LEFT | SS_NOPREFIX},
        {"Wide Wide Wide Wide Wide Wide", "Wide Wide Wide Wide Wide Wide Wider", SS_LEFT},
        {"Wide Wide Wide Wide Wide Wide Wider", "Wide Wide Wide Wide Wide Wide", SS_LEFT},
        {"&File", "&Files", SS_LEFT},
        {"WWW", "WiW", SS_LEFTNOWORDWRAP},
        {"abc", "xbc", SS_SIMPLE},
        {"a1b", "a2b", SS_LEFT},
        {"aiib", "aWb", SS_LEFT},
        {"xWWy", "xiiy", SS_LEFT | SS_NOPREFIX},
        {"same", "same", SS_LEFT},
        {"12", "13", SS_CENTER},
    };
    std::vector<std::pair<HWND, HWND>> pairs;  // updated, made with the final text
    constexpr int kWidth = 150, kHeight = 34;
    in_task([&] {
        // A parent as large as the screen: two columns of pairs.
        HWND big =
            CreateWindow("PARENT", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, 0, 1, nullptr);
        auto make = [&](const Case& c, LPCSTR text, int x, int y) {
            return CreateWindow("STATIC", text, WS_CHILD | WS_VISIBLE | c.style, x, y, kWidth,
                                kHeight, big, HMENU(-1), 1, nullptr);
        };
        for (size_t i = 0; i < std::size(cases); ++i) {
            // Lays the pairs out in two columns of 320, with 36 pixels to a row. Case 5 lands at x
            // = 320, y = 72, and its fresh twin 160 further right; at 150 wide the two never
            // overlap.
            int x = int(i % 2) * 320, y = int(i / 2) * (kHeight + 2);
            HWND updated = make(cases[i], cases[i].before, x, y);
            HWND fresh = make(cases[i], cases[i].after, x + 160, y);
            UpdateWindow(big);
            UpdateWindow(updated);  // the old text on the screen first
            // The change has to come after the old text was painted. Otherwise the new text would
            // be drawn on a blank control, and leftovers of the old one could not show up.
            SetWindowText(updated, cases[i].after);
            pairs.emplace_back(updated, fresh);
        }
    });
    for (size_t i = 0; i < pairs.size(); ++i) {
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                differing += pixel_at(screen(pairs[i].first, x, y)) !=
                             pixel_at(screen(pairs[i].second, x, y));
        EXPECT_EQ(differing, 0) << cases[i].before << " -> " << cases[i].after;
    }
}

// Repainting part of a shown line (a window moved off it, say) draws back exactly what was
// there, whichever columns the part cuts through.
TEST_F(ControlTest, Static_RepaintingPartOfALineKeepsItsLook) {
    // The parts include a strip one pixel wide (23 to 24) and cuts at the start, the middle and
    // the end of the control, so edges may fall inside letters as well as between them.
    constexpr int kWidth = 200, kHeight = 20;
    const RECT parts[] = {{0, 0, 9, kHeight},
                          {23, 3, 24, 9},
                          {40, 0, 61, kHeight},
                          {0, 0, 5, 5},
                          {150, 0, kWidth, kHeight}};
    HWND label = 0;
    std::vector<std::uint32_t> before;
    std::vector<int> differing;
    // Copies the label's pixels row by row, so the same position in two snapshots is the same
    // pixel: y * 200 + x.
    auto snapshot = [&] {
        std::vector<std::uint32_t> shot;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) shot.push_back(pixel_at(screen(label, x, y)));
        return shot;
    };
    in_task([&] {
        label =
            child("STATIC", "c:\\windows\\system\\win.ini", SS_LEFT, 10, 10, kWidth, kHeight, 5);
        UpdateWindow(parent());
        UpdateWindow(label);
        before = snapshot();
        for (const RECT& part : parts) {
            // TRUE asks for the background to be erased too, so the letters in this part have to
            // be drawn again and cannot simply be left standing.
            InvalidateRect(label, &part, TRUE);
            UpdateWindow(label);
            std::vector<std::uint32_t> after = snapshot();
            int n = 0;
            // The whole label is compared, not just the repainted part, so paint that strays
            // outside it is counted as well.
            for (size_t i = 0; i < after.size(); ++i) n += after[i] != before[i];
            differing.push_back(n);
        }
    });
    // One zero is expected for each part, so a failure shows by its place in the list which part
    // went wrong.
    EXPECT_EQ(differing, std::vector<int>(std::size(parts), 0));
}

namespace {

// A global, because a window procedure is a plain function and cannot capture a test's locals.
// Since 0 means no colour, black cannot be asked for.
COLORREF g_static_color = 0;  // the colour the parent below gives its statics, 0 for none

// Answers WM_CTLCOLOR for statics with a brush for the background, and sets the same colour behind
// the letters so that text and surface match. The device context is in wParam and the kind of
// control in the high word of lParam. Everything else gets the default treatment.
LRESULT colouring_parent(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CTLCOLOR && HIWORD(lParam) == CTLCOLOR_STATIC && g_static_color != 0) {
        SetBkColor(HDC(wParam), g_static_color);
        return CreateSolidBrush(g_static_color);  // a new brush each time, as programs do
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

// A new text after the parent's colours or the font changed shows wholly in the new look, as a
// static made with it does.
TEST_F(ControlTest, Static_NewTextAfterALookChangeShowsWhollyInIt) {
    // The "Same" row keeps its text and changes only the colour, so comparing the old and new
    // strings is not enough to decide what to redraw.
    struct Case {
        const char* before;
        const char* after;
        COLORREF color;  // the parent's colour for the new text
        bool newFont;    // WM_SETFONT without a redraw before the new text
    } cases[] = {
        {"Error 1", "Error 2", RGB(255, 0, 0), false},
        {"Same", "Same", RGB(0, 0, 255), false},
        {"Font 1", "Font 2", 0, true},
    };
    constexpr int kWidth = 150, kHeight = 20;
    std::vector<std::pair<HWND, HWND>> pairs;
    in_task([&] {
        WNDCLASS wc{};
        wc.lpfnWndProc = colouring_parent;
        wc.hInstance = 1;
        wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
        wc.lpszClassName = "COLOURING";
        RegisterClass(&wc);
        HWND big =
            CreateWindow("COLOURING", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, 0, 1, nullptr);
        HFONT other = HFONT(GetStockObject(ANSI_FIXED_FONT));
        int y = 0;
        for (const Case& c : cases) {
            // Each row starts from the default look, so the first painting of the old text does
            // not use the colour of the row before.
            g_static_color = 0;
            HWND updated = CreateWindow("STATIC", c.before, WS_CHILD | WS_VISIBLE | SS_LEFT, 0, y,
                                        kWidth, kHeight, big, HMENU(-1), 1, nullptr);
            UpdateWindow(big);
            UpdateWindow(updated);
            g_static_color = c.color;
            // Without a redraw the screen still shows the old font when the new text arrives, so
            // nothing already drawn can be reused.
            if (c.newFont) SendMessage(updated, WM_SETFONT, WPARAM(other), FALSE);
            SetWindowText(updated, c.after);
            HWND fresh = CreateWindow("STATIC", c.after, WS_CHILD | WS_VISIBLE | SS_LEFT, 200, y,
                                      kWidth, kHeight, big, HMENU(-1), 1, nullptr);
            if (c.newFont) SendMessage(fresh, WM_SETFONT, WPARAM(other), FALSE);
            // Paints the twin while the row's colour is still in force; the next round sets the
            // colour back to 0.
            UpdateWindow(fresh);
            pairs.emplace_back(updated, fresh);
            y += kHeight + 2;
        }
        // Leaves the global as it was found, so later windows of this class get no colour.
        g_static_color = 0;
    });
    for (size_t i = 0; i < pairs.size(); ++i) {
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                differing += pixel_at(screen(pairs[i].first, x, y)) !=
                             pixel_at(screen(pairs[i].second, x, y));
        EXPECT_EQ(differing, 0) << cases[i].before << " -> " << cases[i].after;
    }
}
