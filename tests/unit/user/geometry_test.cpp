// Geometry: z-order with SetWindowPos and topmost and owned windows, ShowWindow's codes with
// icons and maximizing, point mapping and hit tests of the window tree.
#include "unit/user/session_fixture.h"

using fixture::SessionTest;

namespace {

// Walks from the front window to the back, so index 0 is the topmost. The tests compare the whole
// list, which means any further top-level window in the session would show up in it.
std::vector<HWND> z_order() {
    std::vector<HWND> out;
    for (HWND h = GetTopWindow(0); h; h = GetWindow(h, GW_HWNDNEXT)) out.push_back(h);
    return out;
}

// The class "LOG" must be registered before the call. Each new popup comes out in front of the
// earlier ones, so creation order reversed is the z-order.
HWND popup(LPCSTR title, HWND owner = 0, int x = 0) {
    return CreateWindow("LOG", title, WS_POPUP | WS_VISIBLE, x, 0, 50, 50, owner, 0, 1, nullptr);
}

}  // namespace

TEST_F(SessionTest, ZOrder_FollowsSetWindowPosTopmostAndOwners) {
    task([] {
        fixture::register_class("LOG");
        // The declarators are initialized from left to right, so c is made last and lies on top.
        HWND a = popup("a"), b = popup("b"), c = popup("c");
        EXPECT_EQ(z_order(), (std::vector<HWND>{c, b, a}));
        BringWindowToTop(a);
        EXPECT_EQ(z_order(), (std::vector<HWND>{a, c, b}));
        // SWP_NOMOVE and SWP_NOSIZE make the four zeros meaningless; without them the window would
        // move to the origin and shrink to nothing.
        SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        EXPECT_EQ(z_order(), (std::vector<HWND>{c, b, a}));
        // The second argument is the window to be placed behind. b already follows c, so the order
        // must stay as it is.
        SetWindowPos(b, c, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        EXPECT_EQ(z_order(), (std::vector<HWND>{c, b, a}));
        // a goes from the bottom to the front, giving a, c, b. Raising b then stops just below the
        // topmost window, giving a, b, c.
        SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        BringWindowToTop(b);
        EXPECT_EQ(z_order(), (std::vector<HWND>{a, b, c}));  // topmost stays above
        EXPECT_TRUE(GetWindowLong(a, GWL_EXSTYLE) & WS_EX_TOPMOST);
        SetWindowPos(a, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        EXPECT_FALSE(GetWindowLong(a, GWL_EXSTYLE) & WS_EX_TOPMOST);
        HWND owned = popup("owned", c);
        // Raising b first puts it in front of c, so that the next call really has to lift c, and
        // its owned popup with it.
        BringWindowToTop(b);
        BringWindowToTop(c);
        EXPECT_EQ(z_order()[0], owned);  // an owned window stays above its owner
        EXPECT_EQ(z_order()[1], c);
    });
}

TEST_F(SessionTest, SetWindowPos_SendsChangingAndChangedAndLetsTheWindowAdjust) {
    HWND w = 0;
    RECT after{};
    task([&] {
        // The lambda captures nothing, so it can serve as a plain window procedure.
        fixture::register_class("ADJ", [](HWND h, UINT m, WPARAM wp, LPARAM l) -> LRESULT {
            fixture::log().push_back({h, m, wp, l});
            // lParam points at the caller's WINDOWPOS, so a change made here alters the size that
            // gets applied. A requested width of 100 becomes 77, and the right edge lands at 5 +
            // 77 = 82.
            if (m == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(l)->cx = 77;
            return DefWindowProc(h, m, wp, l);
        });
        w = CreateWindow("ADJ", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 1, nullptr);
        fixture::log().clear();
        MoveWindow(w, 5, 6, 100, 40, TRUE);
        GetWindowRect(w, &after);
    });
    EXPECT_EQ(after.left, 5);
    EXPECT_EQ(after.right, 5 + 77);
    for (const fixture::Logged& e : fixture::log()) {
        if (e.message != WM_NCCALCSIZE) continue;
        EXPECT_EQ(e.wParam, TRUE);  // with the old and new rectangles
    }
    // The exact list also fixes the count, one of each. WM_SIZE and WM_MOVE come last because
    // DefWindowProc sends them in answer to WM_WINDOWPOSCHANGED.
    EXPECT_EQ(fixture::messages_of(
                  w, {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}),
              (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE,
                                 WM_MOVE}));
}

TEST_F(SessionTest, ShowWindow_MinimizesToAnIconMaximizesAndRestores) {
    HWND main = 0, other = 0;
    looping_task([&] {
        fixture::register_class("LOG");
        // Made first so that main is active at the start and other is there to take over when main
        // is minimized.
        other = CreateWindow("LOG", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, 0, 0,
                             1, nullptr);
        main = CreateWindow("LOG", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 40, 300, 200, 0, 0,
                            1, nullptr);
    });
    ASSERT_EQ(GetActiveWindow(), main);
    struct Step {
        int cmd;
        BOOL iconic, zoomed;
        RECT rect;  // left/top/right/bottom; right < 0: icon size at the bottom
        HWND active;
    };
    // The steps build on each other, each starting from the state the one before left. The normal
    // rectangle is 30 + 300 = 330 by 40 + 200 = 240 and must survive both an icon and a maximized
    // state. Maximized, the window reaches 4 pixels past a 640 by 480 area on every side.
    // SW_SHOWMINNOACTIVE leaves main active, while SW_MINIMIZE hands the activation to other.
    const Step steps[] = {
        {SW_SHOWMINNOACTIVE, TRUE, FALSE, {0, 0, -1, 0}, main},
        {SW_RESTORE, FALSE, FALSE, {30, 40, 330, 240}, main},
        {SW_SHOWMAXIMIZED, FALSE, TRUE, {-4, -4, 644, 484}, main},
        {SW_SHOWNORMAL, FALSE, FALSE, {30, 40, 330, 240}, main},
        {SW_MINIMIZE, TRUE, FALSE, {0, 0, -1, 0}, other},
    };
    for (const Step& s : steps) {
        task([&] { ShowWindow(main, s.cmd); });
        // Adds the show command to a failure message, as all steps share the same checks.
        SCOPED_TRACE(s.cmd);
        EXPECT_EQ(IsIconic(main), s.iconic);
        EXPECT_EQ(IsZoomed(main), s.zoomed);
        EXPECT_EQ(GetActiveWindow(), s.active);
        RECT r;
        GetWindowRect(main, &r);
        // The exact place of an icon is not fixed here, only its size and that it lies low on the
        // screen.
        if (s.rect.right < 0) {
            EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXICON));
            EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYICON));
            EXPECT_GT(r.top, 400);
            RECT c;
            GetClientRect(main, &c);
            EXPECT_EQ(c.right, 32);  // an icon is all client area
        } else {
            EXPECT_TRUE(EqualRect(&r, &s.rect))
                << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        }
    }
    // Two icons take two slots.
    task([&] { ShowWindow(other, SW_SHOWMINNOACTIVE); });
    // main is still an icon from the last step, so its slot is taken when other is minimized: same
    // row, different column.
    RECT a, b;
    GetWindowRect(main, &a);
    GetWindowRect(other, &b);
    EXPECT_NE(a.left, b.left);
    EXPECT_EQ(a.top, b.top);
}

TEST_F(SessionTest, ShowWindow_FirstShowSendsShowPositionThenActivation) {
    HWND w = 0;
    looping_task([&] {
        fixture::register_class("LOG");
        w = CreateWindow("LOG", "t", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, 1, nullptr);
        fixture::log().clear();
        // The return value is whether the window was visible before, not whether the call worked,
        // hence false first and true second.
        EXPECT_FALSE(ShowWindow(w, SW_SHOWNORMAL));
        EXPECT_TRUE(ShowWindow(w, SW_SHOWNORMAL));
    });
    std::vector<UINT> seen =
        fixture::messages_of(w, {WM_SHOWWINDOW, WM_WINDOWPOSCHANGED, WM_ACTIVATEAPP, WM_NCACTIVATE,
                                 WM_ACTIVATE, WM_SETFOCUS});
    // Stops the test before front() and seen[1] are read from a list that is too short.
    ASSERT_GE(seen.size(), 6u);
    EXPECT_EQ(seen.front(), WM_SHOWWINDOW);
    EXPECT_EQ(seen[1], WM_WINDOWPOSCHANGED);
    // Gives the index of the first occurrence, or seen.size() for a message that is not there. The
    // order is compared by index so that repeated messages in between do not matter.
    auto at = [&](UINT m) { return std::find(seen.begin(), seen.end(), m) - seen.begin(); };
    EXPECT_LT(at(WM_ACTIVATEAPP), at(WM_NCACTIVATE));
    EXPECT_LT(at(WM_NCACTIVATE), at(WM_ACTIVATE));
    EXPECT_LT(at(WM_ACTIVATE), at(WM_SETFOCUS));
    EXPECT_EQ(GetFocus(), w);
}

TEST_F(SessionTest, PointsMapBetweenWindowsAndFindTheWindowUnderThem) {
    task([] {
        fixture::register_class("LOG");
        // The border is one pixel wide, so the client area starts at (101, 101) on the screen.
        // Child positions count from there.
        HWND top = CreateWindow("LOG", "", WS_POPUP | WS_VISIBLE | WS_BORDER, 100, 100, 200, 200, 0,
                                0, 1, nullptr);
        HWND child =
            CreateWindow("LOG", "", WS_CHILD | WS_VISIBLE, 10, 20, 50, 50, top, 0, 1, nullptr);
        HWND hidden = CreateWindow("LOG", "", WS_CHILD, 100, 100, 50, 50, top, 0, 1, nullptr);
        POINT p{0, 0};
        ClientToScreen(child, &p);
        EXPECT_EQ(p.x, 111);  // 100 + border 1 + 10
        EXPECT_EQ(p.y, 121);
        // p still holds the screen point (111, 121), and 111 - 101 gives 10, the child's own
        // offset.
        ScreenToClient(top, &p);
        EXPECT_EQ(p.x, 10);
        POINT pts[2] = {{0, 0}, {5, 5}};
        // Maps both points in place by the child's offset (10, 20), so (5, 5) becomes (15, 25).
        MapWindowPoints(child, top, pts, 2);
        EXPECT_EQ(pts[1].x, 15);
        EXPECT_EQ(pts[1].y, 25);
        EXPECT_EQ(WindowFromPoint(POINT{115, 125}), child);
        // The hidden child covers 201 to 251 on the screen, so this point lies within it and would
        // find it if visibility were ignored.
        EXPECT_EQ(WindowFromPoint(POINT{250, 250}), top);  // the hidden child does not count
        EXPECT_EQ(WindowFromPoint(POINT{5, 5}), GetDesktopWindow());
        // This call takes client coordinates of the parent, unlike WindowFromPoint. The hidden
        // child spans 100 to 150 there.
        EXPECT_EQ(ChildWindowFromPoint(top, POINT{120, 120}), hidden);  // hidden ones do
        // A point outside the parent gives 0, whereas a point inside it but on no child would give
        // the parent.
        EXPECT_EQ(ChildWindowFromPoint(top, POINT{500, 5}), 0);
        RECT adjusted{0, 0, 100, 50};
        // Grows a client rectangle outwards to the window around it, so left and top turn
        // negative. FALSE means that no menu row is added.
        AdjustWindowRect(&adjusted, WS_OVERLAPPEDWINDOW, FALSE);
        EXPECT_EQ(adjusted.left, -GetSystemMetrics(SM_CXFRAME));
        EXPECT_EQ(adjusted.top, -GetSystemMetrics(SM_CYFRAME) - GetSystemMetrics(SM_CYCAPTION) + 1);
    });
}

TEST_F(SessionTest, SizableWindowsKeepTheirTrackingSizesAndPlainMovesSkipNcCalcSize) {
    HWND w = 0;
    RECT r{};
    task([&] {
        fixture::register_class("LOG");
        w = CreateWindow("LOG", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, 1, nullptr);
        // Asks for 5 by 5, far below the smallest tracking size, so the window must come out at
        // the minimum in both directions.
        MoveWindow(w, 10, 10, 5, 5, TRUE);
        GetWindowRect(w, &r);
        fixture::log().clear();
        // The log is cleared just before, so only this pure move is seen. With SWP_NOSIZE the
        // client area keeps its size, and WM_MOVE alone is expected.
        SetWindowPos(w, 0, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    });
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXMINTRACK));
    EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYMINTRACK));
    EXPECT_EQ(fixture::messages_of(w, {WM_NCCALCSIZE, WM_MOVE, WM_SIZE}),
              (std::vector<UINT>{WM_MOVE}));
}

// Icons in a parent fill rows along its bottom as wide as its client area, then rows above;
// ArrangeIconicWindows puts them back into those rows in the order they were made.
TEST_F(SessionTest, ChildIcons_WrapAtTheParentsWidth) {
    std::vector<POINT> made, arranged;
    task([&] {
        fixture::register_class("LOG");
        // A client area 240 wide and 300 high holds three icons (75 apart) a row.
        HWND parent =
            CreateWindow("LOG", "", WS_POPUP | WS_VISIBLE, 0, 0, 240, 300, 0, 0, 1, nullptr);
        std::vector<HWND> icons;
        // Five icons fill one row of three and start a second with two, which shows both the wrap
        // and the direction of the rows.
        for (int i = 0; i < 5; ++i) {
            icons.push_back(CreateWindow("LOG", "", WS_CHILD | WS_VISIBLE | WS_MINIMIZEBOX, 0, 0,
                                         50, 50, parent, 0, 1, nullptr));
            ShowWindow(icons.back(), SW_MINIMIZE);
        }
        // Reads screen coordinates. The parent is a popup without a border at (0, 0), so they
        // equal its client coordinates and can be compared with the rows below.
        auto places = [&] {
            std::vector<POINT> at;
            for (HWND h : icons) {
                RECT r;
                GetWindowRect(h, &r);
                at.push_back(POINT{r.left, r.top});
            }
            return at;
        };
        made = places();
        // Piles all the icons on one spot, so that the right places afterwards can only come from
        // ArrangeIconicWindows.
        for (HWND h : icons) SetWindowPos(h, 0, 150, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        EXPECT_EQ(ArrangeIconicWindows(parent), UINT(GetSystemMetrics(SM_CYICON) + 30));
        arranged = places();
    });
    // With 32-pixel icons bottom is 300 - 32 - 30 = 238, and x0 is 43 / 2 = 21 in whole numbers.
    // The columns are 21, 96 and 171; a fourth at 246 would lie outside the width of 240. The
    // upper row is at 238 - 64 = 174.
    const int bottom = 300 - 32 - 30, x0 = (75 - 32) / 2;
    const std::vector<POINT> rows{{x0, bottom},
                                  {x0 + 75, bottom},
                                  {x0 + 150, bottom},
                                  {x0, bottom - 64},
                                  {x0 + 75, bottom - 64}};
    // POINT has no comparison operator, so the fields are compared one by one. The size check
    // comes first to keep the index valid in both lists.
    auto same = [](const std::vector<POINT>& a, const std::vector<POINT>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
        return true;
    };
    EXPECT_TRUE(same(made, rows));
    EXPECT_TRUE(same(arranged, rows));
}
