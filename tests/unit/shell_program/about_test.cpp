// The About box and the fitting of a dialog around the program logo.
#include <algorithm>
#include <cmath>
#include <map>

#include "shell/common/logo.h"
#include "shell/core/broadcast.h"
#include "shell/main/main.h"
#include "shell_task.h"

namespace shelltest {
namespace {

BOOL QuietProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

LRESULT PlainProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hWnd, message, wParam, lParam);
}

RECT InParent(HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    HWND parent = GetParent(h);
    ScreenToClient(parent, (LPPOINT)&r.left);
    ScreenToClient(parent, (LPPOINT)&r.right);
    return r;
}

SIZE LogoSize() {
    HBITMAP logo = LoadBitmap(S.hInst, "LOGO");
    BITMAP bm{};
    GetObject(logo, sizeof bm, &bm);
    DeleteObject(logo);
    return SIZE{bm.bmWidth, bm.bmHeight};
}

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

class About : public ShellTask {};

// The ABOUT template as laid out by the dialog manager, then fitted: the logo control takes the
// bitmap's size and what lies below it moves down and across by the changes.
TEST_F(About, FitLogo_GrowsTheDialogAndMovesTheControlsBelow) {
    in_program([] {
        HWND dlg = CreateDialog(S.hInst, "ABOUT", 0, MakeProcInstance(QuietProc, S.hInst));
        ASSERT_NE(dlg, 0);
        HWND logo = GetDlgItem(dlg, 100);
        std::map<int, RECT> before;
        for (int id : {100, 102, 1}) before[id] = InParent(GetDlgItem(dlg, id));
        RECT dlgBefore;
        GetWindowRect(dlg, &dlgBefore);
        SIZE size = LogoSize();
        ASSERT_GT(size.cx, 0);
        int dw = size.cx - Width(before[100]), dh = size.cy - Height(before[100]);
        // A wider control is narrowed around its centre; a narrower one grows to the right
        // and takes the dialog and the other controls with it.
        int half = (int)std::floor(dw / 2.0);
        int logoShift = dw < 0 ? -half : 0, across = dw < 0 ? 0 : half;

        FitLogo(dlg, logo);
        RECT l = InParent(logo);
        EXPECT_EQ(l.left, before[100].left + logoShift);
        EXPECT_EQ(l.top, before[100].top);
        EXPECT_EQ(Width(l), size.cx);
        EXPECT_EQ(Height(l), size.cy);
        for (int id : {102, 1}) {
            RECT r = InParent(GetDlgItem(dlg, id));
            EXPECT_EQ(r.left, before[id].left + across) << id;
            EXPECT_EQ(r.top, before[id].top + dh) << id;
            EXPECT_EQ(Width(r), Width(before[id])) << id;
        }
        RECT dlgAfter;
        GetWindowRect(dlg, &dlgAfter);
        EXPECT_EQ(dlgAfter.left, dlgBefore.left);
        EXPECT_EQ(Width(dlgAfter), Width(dlgBefore) + std::max(dw, 0));
        EXPECT_EQ(Height(dlgAfter), Height(dlgBefore) + dh);
        DestroyWindow(dlg);
    });
}

// Controls wider and narrower than the logo, with others above, below and beside.
class FitLogoWidths : public ShellTask, public ::testing::WithParamInterface<int> {};

TEST_P(FitLogoWidths, FitLogo_MovesOnlyWhatLiesAboveOrBelow) {
    const int extra = GetParam();  // control width - logo width
    in_program([extra] {
        WNDCLASS wc{};
        wc.lpfnWndProc = PlainProc;
        wc.hInstance = S.hInst;
        wc.lpszClassName = "FITPARENT";
        RegisterClass(&wc);
        SIZE size = LogoSize();
        HWND dlg = CreateWindow("FITPARENT", "", WS_POPUP | WS_VISIBLE, 0, 0, size.cx + 200,
                                size.cy + 200, 0, 0, S.hInst, nullptr);
        auto child = [&](RECT r) {
            return CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE, r.left, r.top, Width(r),
                                Height(r), dlg, 0, S.hInst, nullptr);
        };
        const int wide = size.cx + extra;
        HWND logo = child({10, 30, 10 + wide, 60});
        HWND above = child({10, 0, 50, 20});
        HWND below = child({10, 70, 50, 90});
        HWND beside = child({20 + wide, 40, 60 + wide, 50});
        FitLogo(dlg, logo);
        const int dw = -extra, dh = size.cy - 30;
        const int half = (int)std::floor(dw / 2.0);
        RECT l = InParent(logo);
        EXPECT_EQ(l.left, 10 + (dw < 0 ? -half : 0));
        EXPECT_EQ(Width(l), size.cx);
        EXPECT_EQ(Height(l), size.cy);
        const int across = dw < 0 ? 0 : half;
        EXPECT_EQ(InParent(above).left, 10 + across);
        EXPECT_EQ(InParent(above).top, 0);
        EXPECT_EQ(InParent(below).left, 10 + across);
        EXPECT_EQ(InParent(below).top, 70 + dh);
        EXPECT_EQ(InParent(beside).left, 20 + wide);
        EXPECT_EQ(InParent(beside).top, 40);
        RECT w;
        GetWindowRect(dlg, &w);
        EXPECT_EQ(Width(w), size.cx + 200 + std::max(dw, 0));
        EXPECT_EQ(Height(w), size.cy + 200 + dh);
        DestroyWindow(dlg);
    });
}

// 41 wider: narrowed by 41 and moved right by 21 (half of -41 rounded down is -21); 31
// narrower: grown by 31, the others moved right by 15.
INSTANTIATE_TEST_SUITE_P(Widths, FitLogoWidths, ::testing::Values(41, 40, -31, 0));

TEST_F(About, AboutBox_OpensOnceWithAFocusedGlyphOkAndClosesOnShutDown) {
    in_program([] { OpenAboutBox(); });
    std::optional<WindowInfo> about = dialog("About Vantrell");
    ASSERT_TRUE(about);
    std::optional<WindowInfo> ok = child(about->hwnd, IDOK);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->class_name, "BUTTONS");
    std::vector<WindowInfo> inner = children(ok->hwnd);
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_TRUE(inner[0].focus);
    // Centred on the screen.
    RECT r = about->window_rect;
    EXPECT_LE(std::abs((r.left + r.right) - 640), 1);
    EXPECT_LE(std::abs((r.top + r.bottom) - 480), 1);

    // Asked for again, it is brought forward rather than opened twice.
    in_program([] { OpenAboutBox(); });
    int copies = 0;
    for (const WindowInfo& w : windows()) copies += w.title == "About Vantrell";
    EXPECT_EQ(copies, 1);
    EXPECT_TRUE(window(about->hwnd)->active);

    in_program([] { Broadcast(CHANGE_CLOSING, 0); });
    EXPECT_FALSE(window(about->hwnd));
    in_program([] { EXPECT_EQ(S.hDlgAbout, 0); });
}

TEST_F(About, AboutBox_ClosesOnOk) {
    in_program([] { OpenAboutBox(); });
    std::optional<WindowInfo> about = dialog("About Vantrell");
    ASSERT_TRUE(about);
    in_program([&] { SendMessage(about->hwnd, WM_COMMAND, IDOK, 0); });
    EXPECT_FALSE(window(about->hwnd));
    // A new one can be opened afterwards.
    in_program([] { OpenAboutBox(); });
    EXPECT_TRUE(dialog("About Vantrell"));
}

}  // namespace
}  // namespace shelltest
