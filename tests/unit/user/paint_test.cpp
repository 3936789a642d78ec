// Painting: uncovering repaints exactly the uncovered parts of the windows below, children and
// siblings are clipped by style, and the paint messages come in Windows' order.
#include <pixman.h>

#include "gdi/objects.h"
#include "gdi/screen.h"
#include "unit/user/session_fixture.h"
#include "win16/gdi.h"

using fixture::pixel;
using fixture::SessionTest;

namespace {

// The update region of a window at its next WM_PAINT, in screen coordinates.
struct PaintRecord {
    HWND hwnd;
    // In the order the region lists its rectangles. Empty if the window had no update region when
    // the message came.
    std::vector<RECT> rects;
};
// Filled by both recording procedures in order of arrival, for all windows together. Tests clear
// it right before the step they examine, so that earlier painting does not count.
std::vector<PaintRecord> g_paints;
// The desktop's own window procedure, as SetWindowLong returned it in SetUp. The spy needs it to
// let the desktop go on painting itself.
FARPROC g_desktop_proc = 0;

// Copies the update region into a temporary region and reads its rectangles through pixman. They
// are in client coordinates, so the client origin is added to each. Pixman lists them in bands
// from top to bottom and from left to right within a band, which is the order the expected lists
// below must have.
std::vector<RECT> update_rects(HWND hwnd) {
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    // FALSE asks for no background erase, so that looking at the region does not itself set off a
    // step of the painting being recorded.
    GetUpdateRgn(hwnd, rgn, FALSE);
    std::vector<RECT> out;
    if (auto* obj = session::gdi::lookup<session::gdi::RegionObject>(rgn)) {
        int n = 0;
        // The array belongs to the region, so it has to be read out before DeleteObject below.
        pixman_box32_t* boxes = pixman_region32_rectangles(obj->region.get(), &n);
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        for (int i = 0; i < n; ++i)
            out.push_back(RECT{boxes[i].x1 + origin.x, boxes[i].y1 + origin.y,
                               boxes[i].x2 + origin.x, boxes[i].y2 + origin.y});
    }
    DeleteObject(rgn);
    return out;
}

LRESULT recording_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // The region must be taken before DefWindowProc, whose BeginPaint validates it: afterwards
    // there would be nothing left to record.
    if (m == WM_PAINT) g_paints.push_back({h, update_rects(h)});
    fixture::log().push_back({h, m, w, l});
    return DefWindowProc(h, m, w, l);
}

LRESULT desktop_spy(HWND h, UINT m, WPARAM w, LPARAM l) {
    // As for the other windows, the region is read first, before the original procedure paints and
    // thereby validates it.
    if (m == WM_PAINT) g_paints.push_back({h, update_rects(h)});
    return CallWindowProc(g_desktop_proc, h, m, w, l);
}

// Joins the rectangles of all WM_PAINTs the window got since the list was last cleared. A window
// painted twice thus shows more rectangles than expected and fails the exact comparisons.
std::vector<RECT> painted(HWND hwnd) {
    std::vector<RECT> out;
    for (const PaintRecord& p : g_paints)
        if (p.hwnd == hwnd) out.insert(out.end(), p.rects.begin(), p.rects.end());
    return out;
}

// The order counts: equal areas cut up or listed differently are not the same here. The size check
// also keeps the loop within the second list.
bool same(const std::vector<RECT>& a, const std::vector<RECT>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!EqualRect(&a[i], &b[i])) return false;
    return true;
}

// Writes each rectangle as (left,top,right,bottom), mainly for failure messages. No rectangles
// give an empty string.
std::string show(const std::vector<RECT>& rects) {
    std::string s;
    for (const RECT& r : rects)
        s += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
             std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
    return s;
}

class Painting : public SessionTest {
  protected:
    // below covers 0,0 to 300,200 and above lies over it from 50,50 to 150,120. All expected
    // rectangles in the tests follow from these two.
    HWND below = 0, above = 0;
    HTASK owner = 0;

    void SetUp() override {
        SessionTest::SetUp();
        g_paints.clear();
        owner = looping_task([this] {
            fixture::register_class("REC", recording_proc);
            // Puts the spy in front of the desktop's procedure, so that uncovered desktop is
            // recorded like uncovered windows. This comes before the windows are made.
            g_desktop_proc = FARPROC(SetWindowLong(GetDesktopWindow(), GWL_WNDPROC,
                                                   LONG(MakeProcInstance(desktop_spy, 1))));
            below =
                CreateWindow("REC", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 1, nullptr);
            above =
                CreateWindow("REC", "", WS_POPUP | WS_VISIBLE, 50, 50, 100, 70, 0, 0, 1, nullptr);
        });
        // Drops the first painting of the new windows, so that a test starts with an empty record.
        g_paints.clear();
    }
    // Runs `op` in the windows' task and the session until idle.
    void in_task(std::function<void()> op) {
        task([op] { op(); });
    }
};

}  // namespace

TEST_F(Painting, HidingAWindowRepaintsExactlyWhatItCovered) {
    // The hidden window lay wholly inside the one below, so its whole rectangle is uncovered there
    // and nothing of the desktop is.
    in_task([this] { ShowWindow(above, SW_HIDE); });
    EXPECT_TRUE(same(painted(below), {RECT{50, 50, 150, 120}})) << show(painted(below));
    EXPECT_TRUE(painted(GetDesktopWindow()).empty()) << show(painted(GetDesktopWindow()));
    EXPECT_TRUE(painted(above).empty());
}

TEST_F(Painting, MovingAWindowRepaintsOnlyTheUncoveredParts) {
    struct Case {
        const char* name;
        POINT to;
        std::vector<RECT> below_parts;
        std::vector<RECT> desktop_parts;
    };
    // In the first case the window goes to 100,100 to 200,170 and still hides 100,100 to 150,120
    // of its old place. The L that remains is two rectangles: the full width down to 100, then the
    // left half down to 120. In the other two cases the old and new places do not overlap, so all
    // of the old one is uncovered.
    const Case cases[] = {
        {"down and right, still over the window",
         {100, 100},
         {RECT{50, 50, 150, 100}, RECT{50, 100, 100, 120}},
         {}},
        {"half off the window's right edge", {250, 20}, {RECT{50, 50, 150, 120}}, {}},
        {"nowhere near", {400, 300}, {RECT{50, 50, 150, 120}}, {}},
    };
    for (const Case& c : cases) {
        // Puts the window back to its starting place for each case. The record is cleared only
        // afterwards, so the painting this causes is not counted.
        in_task([this] { SetWindowPos(above, 0, 50, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER); });
        g_paints.clear();
        in_task([&] { SetWindowPos(above, 0, c.to.x, c.to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER); });
        EXPECT_TRUE(same(painted(below), c.below_parts)) << c.name << ": " << show(painted(below));
        EXPECT_TRUE(same(painted(GetDesktopWindow()), c.desktop_parts))
            << c.name << ": " << show(painted(GetDesktopWindow()));
        // A plain move keeps the moved window's bits: it paints only what was hidden before.
        EXPECT_TRUE(painted(above).empty()) << c.name << ": " << show(painted(above));
    }
}

TEST_F(Painting, MovingOffTheBottomWindowUncoversTheDesktopThere) {
    // At 250,150 the window reaches to 350,220, past the lower window's corner at 300,200. When it
    // leaves, the lower window owes 250,150 to 300,200, and the desktop the rest: a piece to the
    // right down to 200, then the full width below it.
    in_task([this] { SetWindowPos(above, 0, 250, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER); });
    g_paints.clear();
    in_task([this] { SetWindowPos(above, 0, 400, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER); });
    EXPECT_TRUE(same(painted(below), {RECT{250, 150, 300, 200}})) << show(painted(below));
    EXPECT_TRUE(
        same(painted(GetDesktopWindow()), {RECT{300, 150, 350, 200}, RECT{250, 200, 350, 220}}))
        << show(painted(GetDesktopWindow()));
}

TEST_F(Painting, PaintMessagesComeNcPaintEraseThenPaint) {
    in_task([this] {
        fixture::log().clear();
        // Asks for an erase, and SWP_FRAMECHANGED below for a new frame, so that all three
        // messages have a reason to come. UpdateWindow then sends WM_PAINT at once, without
        // waiting for the message loop.
        InvalidateRect(above, nullptr, TRUE);
        SetWindowPos(above, 0, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        UpdateWindow(above);
        RECT r;
        EXPECT_FALSE(GetUpdateRect(above, &r, FALSE));
    });
    // WM_PAINT is logged first because the procedure logs a message before handling it: the frame
    // and erase messages are sent from within, when DefWindowProc begins painting.
    EXPECT_EQ(fixture::messages_of(above, {WM_PAINT, WM_NCPAINT, WM_ERASEBKGND}),
              (std::vector<UINT>{WM_PAINT, WM_NCPAINT, WM_ERASEBKGND}));
}

TEST_F(Painting, ValidateRectRemovesPartsOfTheUpdateRegion) {
    in_task([this] {
        // The first rectangle is the whole client area of 100 by 70. Taking away the left 40
        // columns leaves 40 to 100 to be painted.
        RECT all{0, 0, 100, 70}, left{0, 0, 40, 70};
        InvalidateRect(above, &all, FALSE);
        ValidateRect(above, &left);
        RECT r;
        EXPECT_TRUE(GetUpdateRect(above, &r, FALSE));
        EXPECT_EQ(r.left, 40);
        EXPECT_EQ(r.right, 100);
        // A null rectangle validates the whole client area, so no update region remains.
        ValidateRect(above, nullptr);
        EXPECT_FALSE(GetUpdateRect(above, &r, FALSE));
    });
}

// A window that does not show keeps no update region, nor does a child of a hidden window;
// showing the window paints it whole.
TEST_F(Painting, AHiddenWindowIsNotInvalidated_ShowingItPaintsItWhole) {
    in_task([this] {
        ShowWindow(above, SW_HIDE);
        // The child has WS_VISIBLE itself and is hidden only through its parent, which is the
        // second way of not showing.
        HWND child =
            CreateWindow("REC", "", WS_CHILD | WS_VISIBLE, 10, 10, 30, 20, above, 0, 1, nullptr);
        InvalidateRect(above, nullptr, TRUE);
        InvalidateRect(child, nullptr, TRUE);
        RECT r;
        EXPECT_FALSE(GetUpdateRect(above, &r, FALSE));
        EXPECT_FALSE(GetUpdateRect(child, &r, FALSE));
        DestroyWindow(child);
    });
    g_paints.clear();
    in_task([this] { ShowWindow(above, SW_SHOWNOACTIVATE); });
    // Comparing the text form checks two things at once: there is a single rectangle, and it is
    // the full window.
    EXPECT_EQ(show(painted(above)), "(50,50,150,120)");
}

namespace {

constexpr COLORREF kGreen = RGB(0, 255, 0);
// Screen pixels are 0x00RRGGBB while a COLORREF is 0x00BBGGRR, so red, RGB(255, 0, 0), reads back
// as 0x00FF0000. Green is the same in both.
constexpr std::uint32_t kGreenPixel = 0x0000FF00;

// Draws straight away through GetDC, outside any WM_PAINT, so what limits the filling is the
// clipping of the window's DC and not an update region.
void fill_client(HWND hwnd, COLORREF color) {
    HDC dc = GetDC(hwnd);
    RECT r;
    GetClientRect(hwnd, &r);
    HBRUSH b = CreateSolidBrush(color);
    FillRect(dc, &r, b);
    DeleteObject(b);
    ReleaseDC(hwnd, dc);
}

}  // namespace

TEST_F(SessionTest, WindowDCsClipChildrenAndSiblingsByStyle) {
    struct Case {
        const char* name;
        DWORD parent_style;
        DWORD sibling_style;
        bool child_area_painted;
        bool overlap_painted;
    };
    const Case cases[] = {
        {"no clipping styles", 0, 0, true, true},
        {"clip children", WS_CLIPCHILDREN, 0, false, true},
        {"clip siblings", 0, WS_CLIPSIBLINGS, true, false},
    };
    for (const Case& c : cases) {
        bool child_painted = false, overlap_painted = false;
        task([&] {
            fixture::register_class("PLAIN", DefWindowProc, 0, HBRUSH(COLOR_WINDOW + 1));
            // The first child covers 10 to 60 and the second 40 to 90 on both axes, so they
            // overlap from 40 to 60. The one created first is on top.
            HWND p = CreateWindow("PLAIN", "", WS_POPUP | WS_VISIBLE | c.parent_style, 0, 0, 200,
                                  200, 0, 0, 1, nullptr);
            HWND top =
                CreateWindow("PLAIN", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, p, 0, 1, nullptr);
            HWND under = CreateWindow("PLAIN", "", WS_CHILD | WS_VISIBLE | c.sibling_style, 40, 40,
                                      50, 50, p, 0, 1, nullptr);
            // Gets the pending painting out of the way first, so that the pixels read below come
            // from the fills.
            UpdateWindow(p);
            UpdateWindow(top);
            UpdateWindow(under);
            fill_client(p, kGreen);
            // The point 20,20 is in the upper child only, so green there means that the parent
            // drew over its child.
            child_painted = pixel(20, 20) == kGreenPixel;
            // Red first, so that green at 45,45, inside the overlap, can only come from the lower
            // sibling drawing over the upper one.
            fill_client(top, RGB(255, 0, 0));
            fill_client(under, kGreen);
            overlap_painted = pixel(45, 45) == kGreenPixel;
            DestroyWindow(p);
        });
        EXPECT_EQ(child_painted, c.child_area_painted) << c.name;
        EXPECT_EQ(overlap_painted, c.overlap_painted) << c.name;
    }
}

TEST_F(SessionTest, EraseUsesTheClassBrushIncludingSystemColourValues) {
    looping_task([] {
        // A class brush may be a system colour's index plus one instead of a handle. The one is
        // added because index 0 would otherwise look like no brush at all.
        fixture::register_class("BRUSH", DefWindowProc, 0, HBRUSH(COLOR_ACTIVECAPTION + 1));
        HWND w = CreateWindow("BRUSH", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, 0, 0, 1, nullptr);
        UpdateWindow(w);
    });
    EXPECT_EQ(pixel(25, 25), 0x00000080u);
}

TEST_F(Painting, SaveBitsPopupPutsTheScreenBackWhenNothingBelowChanged) {
    struct Case {
        const char* name;
        UINT class_style;
        bool invalidate_below_meanwhile;
        bool below_repaints;
    };
    const Case cases[] = {
        {"CS_SAVEBITS", CS_SAVEBITS, false, false},
        {"CS_SAVEBITS, window below changed", CS_SAVEBITS, true, true},
        {"no CS_SAVEBITS", 0, false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each round needs a class of its own, as the class style is what changes.
        std::string cls = "POP" + std::to_string(n++);
        HWND pop = 0;
        // A point inside the coming popup, 200,100 to 260,160, and inside the window below, but
        // clear of the other window, which ends at x 150.
        std::uint32_t before = pixel(210, 110);
        looping_task([&] {
            fixture::register_class(cls.c_str(), recording_proc, c.class_style,
                                    HBRUSH(COLOR_ACTIVECAPTION + 1));
            pop = CreateWindow(cls.c_str(), "", WS_POPUP | WS_VISIBLE, 200, 100, 60, 60, 0, 0, 1,
                               nullptr);
            UpdateWindow(pop);
        });
        ASSERT_NE(pixel(210, 110), before) << c.name;
        g_paints.clear();
        in_task([&] {
            // Changes the window below while the popup still covers it. The bits saved under the
            // popup are then out of date, so the window has to paint itself after all.
            if (c.invalidate_below_meanwhile) InvalidateRect(below, nullptr, TRUE);
            DestroyWindow(pop);
        });
        EXPECT_EQ(!painted(below).empty(), c.below_repaints) << c.name;
        // Whether the saved bits or a repaint bring it back, the screen must look as it did before
        // the popup.
        EXPECT_EQ(pixel(210, 110), before) << c.name;
    }
}

TEST_F(Painting, ScrollWindowMovesTheBitsAndInvalidatesTheUncoveredStrip) {
    in_task([this] {
        ShowWindow(above, SW_HIDE);
        // Finishes the painting owed after the hiding. Together with the clearing of the record
        // below, this leaves the scroll as the only source of an update region.
        UpdateWindow(below);
        HDC dc = GetDC(below);
        SetPixel(dc, 10, 30, RGB(255, 0, 0));
        ReleaseDC(below, dc);
        g_paints.clear();
        // Moves the contents up by 20: the pixel set at y 30 arrives at y 10, and the last 20 of
        // the 200 rows, 180 to 200, are uncovered.
        ScrollWindow(below, 0, -20, nullptr, nullptr);
    });
    EXPECT_EQ(pixel(10, 10), 0x00FF0000u);  // moved up with the rest of the client area
    EXPECT_TRUE(same(painted(below), {RECT{0, 180, 300, 200}})) << show(painted(below));
}

TEST_F(Painting, GetDCExClipsToTheRegionItIsGiven) {
    in_task([this] {
        ShowWindow(above, SW_HIDE);
        UpdateWindow(below);
        HRGN only = CreateRectRgn(0, 0, 20, 20);
        HDC dc = GetDCEx(below, only, DCX_INTERSECTRGN);
        // The fill asks for the whole client area, so only the region passed to GetDCEx can keep
        // it from 30,30, which must stay white.
        RECT all{0, 0, 300, 200};
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &all, red);
        DeleteObject(red);
        ReleaseDC(below, dc);
        DeleteObject(only);
    });
    EXPECT_EQ(pixel(10, 10), 0x00FF0000u);
    EXPECT_EQ(pixel(30, 30), 0x00FFFFFFu);
}

TEST_F(SessionTest, SizingInPlaceRepaintsTheNewStripsUnlessTheClassRedrawsWhole) {
    struct Case {
        const char* name;
        UINT class_style;
        std::vector<RECT> client_update;  // screen coordinates
    };
    // The window grows from 100 to 150 wide with a border of 1, so its client area goes from 1 to
    // 99 to 1 to 149 across. The new strip starts at 99, where the old right border was.
    // CS_HREDRAW turns that into the whole client area, while CS_VREDRAW has no effect as the
    // height stays the same.
    const Case cases[] = {
        {"no redraw styles", 0, {RECT{99, 1, 149, 99}}},
        {"CS_HREDRAW", CS_HREDRAW, {RECT{1, 1, 149, 99}}},
        {"CS_VREDRAW only, width changed", CS_VREDRAW, {RECT{99, 1, 149, 99}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string cls = "SIZE" + std::to_string(n++);
        HWND w = 0;
        looping_task([&] {
            fixture::register_class(cls.c_str(), recording_proc, c.class_style);
            w = CreateWindow(cls.c_str(), "", WS_POPUP | WS_BORDER | WS_VISIBLE, 0, 0, 100, 100, 0,
                             0, 1, nullptr);
        });
        g_paints.clear();
        // The count of WM_NCPAINT below is for the resizing alone, without the one from creating
        // the window.
        fixture::log().clear();
        task([&] {
            SetWindowPos(w, 0, 0, 0, 150, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        });
        EXPECT_TRUE(same(painted(w), c.client_update)) << c.name << ": " << show(painted(w));
        EXPECT_EQ(fixture::messages_of(w, {WM_NCPAINT}).size(), 1u) << c.name;
        // The next round's window goes to the same place, so this one has to be gone by then.
        task([&] { DestroyWindow(w); });
    }
}

TEST_F(Painting, LockWindowUpdateKeepsDrawingOffTheScreenUntilUnlocked) {
    in_task([this] {
        ShowWindow(above, SW_HIDE);
        UpdateWindow(below);
        EXPECT_TRUE(LockWindowUpdate(below));
        EXPECT_FALSE(LockWindowUpdate(above));  // one lock at a time
        // The window is locked at this point, so the drawing must not reach the screen.
        fill_client(below, kGreen);
    });
    EXPECT_NE(pixel(10, 10), kGreenPixel);
    g_paints.clear();
    // A window handle of 0 releases the lock. The window was drawn to in the meantime, so it must
    // now be asked to paint.
    in_task([] { LockWindowUpdate(0); });
    EXPECT_FALSE(painted(below).empty());
}

namespace {

// Logs the paint messages and lets DefWindowProc answer them.
LRESULT icon_logging_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT || msg == WM_PAINTICON || msg == WM_ERASEBKGND || msg == WM_ICONERASEBKGND)
        fixture::log().push_back(fixture::Logged{hwnd, msg, wParam, lParam});
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

TEST_F(Painting, AnIconWithAClassIconIsPaintedByTheSystem_OneWithoutByTheProgram) {
    HWND with_icon = 0, without = 0;
    looping_task([&] {
        WNDCLASS wc{};
        wc.lpfnWndProc = icon_logging_proc;
        wc.hInstance = 1;
        wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
        wc.hIcon = LoadIcon(0, IDI_APPLICATION);
        wc.lpszClassName = "WITHICON";
        RegisterClass(&wc);
        // The second class is the first with another name and no icon, so the icon alone accounts
        // for any difference in the messages.
        wc.hIcon = 0;
        wc.lpszClassName = "NOICON";
        RegisterClass(&wc);
        // Neither window has WS_VISIBLE, so they first show as icons. A normal showing before that
        // would log a WM_PAINT and spoil the check that the window with a class icon gets none.
        with_icon =
            CreateWindow("WITHICON", "a", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, 0, 0, 1, nullptr);
        without =
            CreateWindow("NOICON", "b", WS_OVERLAPPEDWINDOW, 30, 30, 200, 100, 0, 0, 1, nullptr);
        ShowWindow(with_icon, SW_SHOWMINNOACTIVE);
        ShowWindow(without, SW_SHOWMINNOACTIVE);
    });
    const std::vector<UINT> paints = {WM_PAINT, WM_PAINTICON, WM_ERASEBKGND, WM_ICONERASEBKGND};
    std::vector<UINT> icon = fixture::messages_of(with_icon, paints);
    std::vector<UINT> plain = fixture::messages_of(without, paints);
    EXPECT_NE(std::find(icon.begin(), icon.end(), UINT(WM_PAINTICON)), icon.end());
    EXPECT_NE(std::find(icon.begin(), icon.end(), UINT(WM_ICONERASEBKGND)), icon.end());
    EXPECT_EQ(std::find(icon.begin(), icon.end(), UINT(WM_PAINT)), icon.end());
    EXPECT_NE(std::find(plain.begin(), plain.end(), UINT(WM_PAINT)), plain.end());
    EXPECT_EQ(std::find(plain.begin(), plain.end(), UINT(WM_PAINTICON)), plain.end());
}

// A child that comes to stick out of its shrunk parent shows only inside the client area: the
// parent's frame under the rest is still the parent's to paint.
TEST_F(SessionTest, ShrinkingAParentRepaintsItsFrameOverTheChildrenThatStickOut) {
    HWND parent = 0;
    looping_task([&] {
        fixture::register_class("LOG");
        parent = CreateWindow("LOG", "parent", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE,
                              100, 100, 300, 200, 0, 0, 1, nullptr);
        // With a frame of 4 and a caption of 19, the parent's client area starts at 104,123, so
        // the child covers 254,143 to 374,273 on the screen.
        CreateWindow("LOG", "", WS_CHILD | WS_VISIBLE, 150, 20, 120, 130, parent, 0, 1, nullptr);
    });
    // The parent now ends at 320,250, which puts its new right and bottom edges across the child's
    // rectangle. All three points checked lie inside that rectangle, so leaving the child's area
    // out of the frame painting would show there, even with WS_CLIPCHILDREN set.
    task([&] { SetWindowPos(parent, 0, 0, 0, 220, 150, SWP_NOMOVE | SWP_NOZORDER); });
    EXPECT_EQ(pixel(319, 180), 0x00000000u);  // the outer line of the new right edge
    EXPECT_EQ(pixel(317, 180), 0x00C0C0C0u);  // its sizing band
    EXPECT_EQ(pixel(280, 249), 0x00000000u);  // the outer line of the new bottom edge
}
