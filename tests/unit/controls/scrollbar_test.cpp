// Scroll bars: ranges and positions (clamping, failures), the SB_ codes a click on each part
// sends, thumb dragging, auto-repeat while the button is held, and the keyboard.
#include "gdi/screen.h"
#include "unit/controls/control_fixture.h"

using controls_fixture::ControlTest;

namespace {

class ScrollBarTest : public ControlTest {
  protected:
    HWND make() {
        HWND bar = 0;
        in_task([&] {
            bar = child("SCROLLBAR", "", SBS_HORZ | WS_TABSTOP, 10, 10, 200, 17, 8);
            SetScrollRange(bar, SB_CTL, 0, 10, FALSE);
            SetScrollPos(bar, SB_CTL, 5, TRUE);
            SetFocus(bar);
        });
        controls_fixture::notices().clear();
        return bar;
    }
    // The SB_ codes the parent received, in order.
    static std::vector<int> codes() {
        std::vector<int> out;
        for (const auto& n : controls_fixture::notices()) {
            if (n.message == WM_HSCROLL || n.message == WM_VSCROLL) out.push_back(int(n.wParam));
        }
        return out;
    }
};

}  // namespace

TEST_F(ScrollBarTest, RangeAndPosition_ClampAndReportPreviousValues) {
    HWND bar = make();
    run([&] {
        EXPECT_EQ(SetScrollPos(bar, SB_CTL, 99, FALSE), 5);
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), 10);
        EXPECT_EQ(SetScrollPos(bar, SB_CTL, -4, FALSE), 10);
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
        int lo = -1, hi = -1;
        SetScrollRange(bar, SB_CTL, 0, 40000, FALSE);  // wider than 32767: refused
        GetScrollRange(bar, SB_CTL, &lo, &hi);
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, 10);
        // A window that is not a scroll bar has no SB_CTL state; a bad handle answers 0.
        EXPECT_EQ(GetScrollPos(parent(), SB_CTL), 0);
        EXPECT_EQ(SetScrollPos(0x7777, SB_VERT, 3, FALSE), 0);
        EXPECT_TRUE(EnableScrollBar(bar, SB_CTL, ESB_DISABLE_LTUP));
        EXPECT_FALSE(EnableScrollBar(bar, SB_CTL, ESB_DISABLE_LTUP));
    });
}

TEST_F(ScrollBarTest, ClicksOnEachPart_SendTheirCodesThenEndScroll) {
    HWND bar = make();
    struct Case {
        int x;
        std::vector<int> expected;
    } cases[] = {
        {3, {SB_LINEUP, SB_ENDSCROLL}},
        {196, {SB_LINEDOWN, SB_ENDSCROLL}},
        {25, {SB_PAGEUP, SB_ENDSCROLL}},
        {175, {SB_PAGEDOWN, SB_ENDSCROLL}},
    };
    for (const Case& c : cases) {
        controls_fixture::notices().clear();
        click(screen(bar, c.x, 8));
        EXPECT_EQ(codes(), c.expected) << c.x;
    }
}

TEST_F(ScrollBarTest, HoldingAnArrow_RepeatsAfterTheFirstDelay) {
    HWND bar = make();
    POINT p = screen(bar, 3, 8);
    session::driver::mouse_move(p.x, p.y);
    session::driver::mouse_button(session::driver::MouseButton::Left, true, p.x, p.y);
    idle();
    EXPECT_EQ(codes().size(), 1u);
    session::driver::advance_clock(350);
    EXPECT_EQ(codes().size(), 1u);
    session::driver::advance_clock(300);  // 400 ms, then every 100 ms
    EXPECT_GE(codes().size(), 3u);
    session::driver::mouse_button(session::driver::MouseButton::Left, false, p.x, p.y);
    idle();
    std::vector<int> all = codes();
    EXPECT_EQ(all.back(), SB_ENDSCROLL);
    for (size_t i = 0; i + 1 < all.size(); ++i) EXPECT_EQ(all[i], SB_LINEUP);
}

TEST_F(ScrollBarTest, DraggingTheThumb_TracksAndEndsWithThumbPosition) {
    HWND bar = make();
    // Position 5 of 0..10: the thumb is in the middle of the shaft.
    POINT from = screen(bar, 100, 8);
    POINT to = screen(bar, 183, 8);
    session::driver::mouse_move(from.x, from.y);
    session::driver::mouse_button(session::driver::MouseButton::Left, true, from.x, from.y);
    session::driver::mouse_move(to.x, to.y);
    session::driver::mouse_button(session::driver::MouseButton::Left, false, to.x, to.y);
    idle();
    std::vector<int> all = codes();
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(all.front(), SB_THUMBTRACK);
    EXPECT_EQ(all[all.size() - 2], SB_THUMBPOSITION);
    EXPECT_EQ(all.back(), SB_ENDSCROLL);
    const auto& last = controls_fixture::notices()[controls_fixture::notices().size() - 2];
    EXPECT_EQ(LOWORD(last.lParam), 10);  // dragged to the end
    EXPECT_EQ(HIWORD(last.lParam), bar);
}

TEST_F(ScrollBarTest, Keyboard_SendsLinePageAndEnds) {
    make();
    for (BYTE k : {BYTE(VK_RIGHT), BYTE(VK_PRIOR), BYTE(VK_HOME)}) key(k);
    EXPECT_EQ(codes(), (std::vector<int>{SB_LINEDOWN, SB_ENDSCROLL, SB_PAGEUP, SB_ENDSCROLL, SB_TOP,
                                         SB_ENDSCROLL}));
}

TEST_F(ScrollBarTest, WindowScrollBar_OfAnOrdinaryWindowIsTrackedByDefWindowProc) {
    HWND scroller = 0;
    in_task([&] {
        scroller = child("PARENT", "", WS_VSCROLL | WS_BORDER, 10, 10, 200, 150, 9);
        SetScrollRange(scroller, SB_VERT, 0, 10, FALSE);
        SetScrollPos(scroller, SB_VERT, 5, TRUE);
    });
    controls_fixture::notices().clear();
    RECT r{};
    run([&] { GetWindowRect(scroller, &r); });
    // The bottom arrow of the bar along the window's right edge.
    click(POINT{r.right - 9, r.bottom - 9});
    std::vector<int> got;
    for (const auto& n : controls_fixture::notices())
        if (n.from == scroller && n.message == WM_VSCROLL) got.push_back(int(n.wParam));
    EXPECT_EQ(got, (std::vector<int>{SB_LINEDOWN, SB_ENDSCROLL}));
}

namespace {

using Glyph = std::vector<std::string>;

// The black pixels inside the frame of a 17 x 17 arrow box at client (x, y), as rows.
Glyph arrow_glyph(HWND bar, int x, int y) {
    POINT at{x, y};
    ClientToScreen(bar, &at);
    const session::gdi::Surface& s = session::gdi::screen();
    Glyph rows;
    for (int j = 1; j < 16; ++j) {
        std::string row;
        for (int i = 1; i < 16; ++i)
            row += s.pixels[std::size_t((at.y + j) * s.width + at.x + i)] == 0 ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

Glyph flipped(Glyph g) {
    return {g.rbegin(), g.rend()};
}

Glyph mirrored(Glyph g) {
    for (std::string& row : g) row = std::string(row.rbegin(), row.rend());
    return g;
}

Glyph transposed(const Glyph& g) {
    Glyph out(g[0].size(), std::string(g.size(), '.'));
    for (std::size_t y = 0; y < g.size(); ++y)
        for (std::size_t x = 0; x < g[y].size(); ++x) out[x][y] = g[y][x];
    return out;
}

}  // namespace

// Windows 3.1's arrows are symmetric: down and right mirror up and left pixel for pixel.
TEST_F(ScrollBarTest, Arrows_AreMirrorImagesOfEachOther) {
    HWND vert = 0, horz = 0;
    in_task([&] {
        vert = child("SCROLLBAR", "", SBS_VERT, 10, 10, 17, 120, 1);
        horz = child("SCROLLBAR", "", SBS_HORZ, 40, 10, 120, 17, 2);
        SetScrollRange(vert, SB_CTL, 0, 10, TRUE);
        SetScrollRange(horz, SB_CTL, 0, 10, TRUE);
    });
    Glyph up = arrow_glyph(vert, 0, 0), left = arrow_glyph(horz, 0, 0);
    ASSERT_NE(up, flipped(up)) << "no arrow drawn";
    EXPECT_EQ(arrow_glyph(vert, 0, 120 - 17), flipped(up));
    EXPECT_EQ(arrow_glyph(horz, 120 - 17, 0), mirrored(left));
    EXPECT_EQ(left, transposed(up));
}

// A focused scroll-bar control blinks its thumb: the thumb's face shows inverted and follows
// the position; without the focus it is plain again.
TEST_F(ScrollBarTest, Focus_BlinksTheThumb) {
    HWND bar = make();
    const auto& s = session::gdi::screen();
    auto thumb_centre = [&] {
        int pos = 0;
        run([&] { pos = GetScrollPos(bar, SB_CTL); });
        // Arrows 17 wide, a 17-pixel thumb travelling over the 200 - 2 * 17 - 17 between.
        POINT p = screen(bar, 17 + pos * (200 - 3 * 17) / 10 + 8, 8);
        return s.pixels[size_t(p.y) * size_t(s.width) + size_t(p.x)];
    };
    const std::uint32_t face = 0x00C0C0C0u, inverted = 0x003F3F3Fu;
    EXPECT_EQ(thumb_centre(), inverted);
    run([&] { SetScrollPos(bar, SB_CTL, 9, TRUE); });
    EXPECT_EQ(thumb_centre(), inverted);
    run([&] { SetFocus(parent()); });
    EXPECT_EQ(thumb_centre(), face);
}
