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
