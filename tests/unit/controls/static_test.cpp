// Static controls: the rectangles and frames in their system colours, text that does not take
// clicks, icons from resources and STM_SETICON, and the dialog code.
#include "gdi/screen.h"
#include "unit/controls/control_fixture.h"

using controls_fixture::ControlTest;

namespace {

std::uint32_t pixel_at(POINT p) {
    const auto& s = session::gdi::screen();
    return s.pixels[size_t(p.y) * size_t(s.width) + size_t(p.x)];
}

std::uint32_t screen_color(COLORREF c) {
    return (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

}  // namespace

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
        {"same", "same", SS_LEFT},
        {"12", "13", SS_CENTER},
    };
    std::vector<std::pair<HWND, HWND>> pairs;  // updated, made with the final text
    in_task([&] {
        int y = 0;
        for (const Case& c : cases) {
            HWND updated = child("STATIC", c.before, c.style, 5, y, 150, 24, -1);
            HWND fresh = child("STATIC", c.after, c.style, 200, y, 150, 24, -1);
            UpdateWindow(parent());
            UpdateWindow(updated);  // the old text on the screen first
            SetWindowText(updated, c.after);
            pairs.emplace_back(updated, fresh);
            y += 26;
        }
    });
    for (size_t i = 0; i < pairs.size(); ++i) {
        int differing = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 150; ++x)
                differing += pixel_at(screen(pairs[i].first, x, y)) !=
                             pixel_at(screen(pairs[i].second, x, y));
        EXPECT_EQ(differing, 0) << cases[i].before << " -> " << cases[i].after;
    }
}
