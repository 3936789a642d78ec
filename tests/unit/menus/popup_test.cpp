// Popup menus: what TrackPopupMenu tells its owner (WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT,
// WM_COMMAND), keyboard and mouse choice, mnemonics and WM_MENUCHAR, grayed items, submenus,
// owner-drawn items, the MSGF_MENU message filter, and the system menu.
#include "gdi/screen.h"
#include "unit/controls/control_fixture.h"
#include "win16/procs.h"

using controls_fixture::ControlTest;

namespace {

enum : UINT { kFirst = 10, kSecond = 11, kGrayed = 12, kDeep = 13, kOwner = 14 };

int filter_calls = 0;
LRESULT count_menu_filter(int code, WPARAM, LPARAM) {
    if (code == MSGF_MENU) ++filter_calls;
    return 0;
}

class PopupTest : public ControlTest {
  protected:
    // Opens the popup at (100, 100) of the screen from the parent's task; returns when the menu
    // loop waits for input.
    void open(UINT flags = TPM_LEFTALIGN, int x = 100, bool filter = false) {
        in_task([this, flags, x, filter] {
            if (filter) {
                SetWindowsHookEx(WH_MSGFILTER, MakeProcInstance(count_menu_filter, 1), 1,
                                 GetCurrentTask());
            }
            HMENU sub = CreatePopupMenu();
            AppendMenu(sub, MF_STRING, kDeep, "&Deep");
            menu_ = CreatePopupMenu();
            AppendMenu(menu_, MF_STRING, kFirst, "&First");
            AppendMenu(menu_, MF_STRING, kSecond, "&Second\tCtrl+S");
            AppendMenu(menu_, MF_STRING | MF_GRAYED, kGrayed, "&Grayed");
            AppendMenu(menu_, MF_SEPARATOR, 0, nullptr);
            AppendMenu(menu_, MF_POPUP, sub, "&More");
            AppendMenu(menu_, MF_OWNERDRAW, kOwner, reinterpret_cast<LPCSTR>(std::uintptr_t(77)));
            result_ = TrackPopupMenu(menu_, flags, x, 100, 0, parent(), nullptr);
        });
    }
    HWND popup() { return FindWindow("#32768", nullptr); }
    // The commands the owner received.
    static std::vector<WPARAM> commands() {
        std::vector<WPARAM> out;
        for (const auto& n : controls_fixture::notices()) {
            if (n.message == WM_COMMAND) out.push_back(n.wParam);
        }
        return out;
    }
    HMENU menu_ = 0;
    BOOL result_ = FALSE;
};

}  // namespace

TEST_F(PopupTest, Keyboard_DownDownEnterChoosesTheSecondItem) {
    open();
    ASSERT_NE(popup(), 0);
    key(VK_DOWN);
    key(VK_DOWN);
    key(VK_RETURN);
    EXPECT_EQ(popup(), 0);
    EXPECT_TRUE(result_);
    EXPECT_EQ(commands(), std::vector<WPARAM>{kSecond});
    // The owner heard of the menu first, then of each item selected, then of the close.
    std::vector<UINT> order;
    for (const auto& n : controls_fixture::notices()) {
        if (n.message == WM_INITMENU || n.message == WM_INITMENUPOPUP) order.push_back(n.message);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_INITMENU, WM_INITMENUPOPUP}));
    std::vector<WPARAM> selected;
    LPARAM last = 0;
    for (const auto& n : controls_fixture::notices()) {
        if (n.message != WM_MENUSELECT) continue;
        selected.push_back(n.wParam);
        last = n.lParam;
    }
    ASSERT_GE(selected.size(), 3u);
    EXPECT_EQ(selected[0], kFirst);
    EXPECT_EQ(selected[1], kSecond);
    EXPECT_EQ(LOWORD(last), 0xFFFF);
    EXPECT_GE(controls_fixture::count_of(WM_ENTERIDLE), 1);
}

TEST_F(PopupTest, Mnemonic_ChoosesAndUnknownLetterAsksTheOwner) {
    open();
    unsigned beeps = session::driver::beep_count();
    type("q");  // no item has it: WM_MENUCHAR, answered 0, beeps
    EXPECT_NE(popup(), 0);
    EXPECT_EQ(session::driver::beep_count(), beeps + 1);
    type("f");
    EXPECT_EQ(popup(), 0);
    EXPECT_EQ(commands(), std::vector<WPARAM>{kFirst});
}

TEST_F(PopupTest, EscapeAndGrayedItems_SendNoCommand) {
    open();
    key(VK_ESCAPE);
    EXPECT_EQ(popup(), 0);
    open();
    type("g");  // the grayed item closes the menu without a command
    EXPECT_EQ(popup(), 0);
    EXPECT_TRUE(commands().empty());
}

TEST_F(PopupTest, RightOpensTheSubmenuAndItsItemIsChosen) {
    open();
    type("m");  // a popup item's mnemonic opens it
    HWND first = popup();
    int popups = 0;
    session::driver::for_each_window([&](const session::driver::WindowInfo& w) {
        if (w.class_name == "#32768" && w.visible) ++popups;
    });
    EXPECT_EQ(popups, 2);
    EXPECT_NE(first, 0);
    key(VK_LEFT);  // closes the submenu again
    popups = 0;
    session::driver::for_each_window([&](const session::driver::WindowInfo& w) {
        if (w.class_name == "#32768" && w.visible) ++popups;
    });
    EXPECT_EQ(popups, 1);
    key(VK_RIGHT);
    key(VK_RETURN);
    EXPECT_EQ(commands(), std::vector<WPARAM>{kDeep});
}

TEST_F(PopupTest, Mouse_ClickOnAnItemChoosesIt) {
    open();
    RECT r;
    GetWindowRect(popup(), &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 100);
    // The first item is at the top; items are one system-font line high.
    click(POINT{r.left + 20, r.top + 5});
    EXPECT_EQ(popup(), 0);
    EXPECT_EQ(commands(), std::vector<WPARAM>{kFirst});
    open();
    click(POINT{5, 400});  // outside: closes without a command
    EXPECT_EQ(popup(), 0);
    EXPECT_EQ(commands().size(), 1u);
}

TEST_F(PopupTest, Alignment_PlacesThePopupAroundThePoint) {
    open(TPM_RIGHTALIGN, 300);
    RECT r;
    GetWindowRect(popup(), &r);
    EXPECT_EQ(r.right, 300);
    key(VK_ESCAPE);
    open(TPM_CENTERALIGN, 300);
    GetWindowRect(popup(), &r);
    EXPECT_LE(std::abs((r.left + r.right) / 2 - 300), 1);
    key(VK_ESCAPE);
}

TEST_F(PopupTest, OwnerDrawnItem_IsMeasuredAndDrawnByTheOwner) {
    open();
    bool measured = false;
    bool drawn = false;
    for (const auto& n : controls_fixture::notices()) {
        if (n.message == WM_MEASUREITEM) measured = true;
        if (n.message == WM_DRAWITEM && n.draw.CtlType == ODT_MENU && n.draw.itemID == kOwner &&
            n.draw.itemData == 77u) {
            drawn = true;
            EXPECT_EQ(n.draw.rcItem.bottom - n.draw.rcItem.top, 20);  // the measured height
        }
    }
    EXPECT_TRUE(measured);
    EXPECT_TRUE(drawn);
    key(VK_ESCAPE);
}

TEST_F(PopupTest, MessageFilterHook_SeesTheMenusMessages) {
    filter_calls = 0;
    open(TPM_LEFTALIGN, 100, true);
    key(VK_ESCAPE);
    EXPECT_GT(filter_calls, 0);
}

TEST_F(PopupTest, SystemMenu_HasTheStandardItemsAndRevertDropsTheCopy) {
    in_task([&] {
        HMENU sys = GetSystemMenu(parent(), FALSE);
        ASSERT_NE(sys, 0);
        EXPECT_EQ(GetSystemMenu(parent(), FALSE), sys);
        std::vector<UINT> ids;
        for (int i = 0; i < GetMenuItemCount(sys); ++i) ids.push_back(GetMenuItemID(sys, i));
        EXPECT_EQ(ids, (std::vector<UINT>{SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0,
                                          SC_CLOSE, 0, SC_TASKLIST}));
        char text[32];
        GetMenuString(sys, SC_CLOSE, text, sizeof text, MF_BYCOMMAND);
        EXPECT_STREQ(text, "&Close\tAlt+F4");
        DeleteMenu(sys, SC_TASKLIST, MF_BYCOMMAND);
        EXPECT_EQ(GetSystemMenu(parent(), TRUE), 0);
        EXPECT_FALSE(IsMenu(sys));
        EXPECT_EQ(GetMenuItemCount(GetSystemMenu(parent(), FALSE)), 9);
    });
}

TEST_F(PopupTest, AltSpace_OpensTheSystemMenuAndItsCommandArrives) {
    in_task([] {});
    key_with(VK_MENU, VK_SPACE);
    EXPECT_NE(popup(), 0);
    type("n");  // Mi&nimize
    EXPECT_EQ(popup(), 0);
    bool minimize = false;
    for (const auto& n : controls_fixture::notices()) {
        if (n.message == WM_SYSCOMMAND && n.wParam == SC_MINIMIZE) minimize = true;
    }
    EXPECT_TRUE(minimize);
}

TEST_F(PopupTest, BitmapItem_ShowsItsBitmap) {
    HWND shown = 0;
    in_task([&] {
        HDC screen_dc = GetDC(0);
        HBITMAP bitmap = CreateCompatibleBitmap(screen_dc, 8, 8);
        HDC mem = CreateCompatibleDC(screen_dc);
        HGDIOBJ old = SelectObject(mem, bitmap);
        RECT all{0, 0, 8, 8};
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(mem, &all, red);
        SelectObject(mem, old);
        DeleteDC(mem);
        ReleaseDC(0, screen_dc);
        HMENU menu = CreatePopupMenu();
        AppendMenu(menu, MF_BITMAP, 30, reinterpret_cast<LPCSTR>(std::uintptr_t(bitmap)));
        AppendMenu(menu, MF_STRING, 31, "&Text");
        TrackPopupMenu(menu, 0, 200, 200, 0, parent(), nullptr);
    });
    shown = popup();
    ASSERT_NE(shown, 0);
    POINT p{0, 0};
    ClientToScreen(shown, &p);
    const auto& s = session::gdi::screen();
    // Past the check-mark column, near the top of the first item.
    std::uint32_t pixel = s.pixels[size_t(p.y + 3) * size_t(s.width) + size_t(p.x + 18)];
    EXPECT_EQ(pixel, 0x00FF0000u);
    key(VK_ESCAPE);
}

namespace {

// A program window with a menu bar and a document window inside it with its own system menu, as
// Program Manager and its groups.
class ChildSystemMenu : public ControlTest {
  protected:
    void SetUp() override {
        ControlTest::SetUp();
        in_task([this] {
            HMENU bar = CreateMenu();
            HMENU file = CreatePopupMenu();
            AppendMenu(file, MF_STRING, 40, "&Open");
            AppendMenu(bar, MF_POPUP, file, "&File");
            SetMenu(parent(), bar);
            document_ = CreateWindow("PARENT", "Document",
                                     WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU |
                                         WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                                     10, 10, 200, 150, parent(), HMENU(1), 1, nullptr);
            SetFocus(document_);
        });
    }
    POINT system_box() {
        RECT r;
        GetWindowRect(document_, &r);
        int f = GetSystemMetrics(SM_CXFRAME);
        return POINT{r.left + f + 4, r.top + f + 4};
    }
    std::vector<UINT> popup_ids() {
        std::vector<UINT> ids;
        HMENU sys = GetSystemMenu(document_, FALSE);
        for (int i = 0; i < GetMenuItemCount(sys); ++i) ids.push_back(GetMenuItemID(sys, i));
        return ids;
    }
    bool heard(HWND hwnd, UINT message, WPARAM wParam) {
        for (const auto& n : controls_fixture::notices())
            if (n.from == hwnd && n.message == message && n.wParam == wParam) return true;
        return false;
    }
    HWND document_ = 0;
};

}  // namespace

TEST_F(ChildSystemMenu, HasTheDocumentWindowCommands) {
    EXPECT_EQ(popup_ids(), (std::vector<UINT>{SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE,
                                              SC_MAXIMIZE, 0, SC_CLOSE, 0, SC_NEXTWINDOW}));
    char close[32], next[32];
    GetMenuString(GetSystemMenu(document_, FALSE), SC_CLOSE, close, sizeof close, MF_BYCOMMAND);
    GetMenuString(GetSystemMenu(document_, FALSE), SC_NEXTWINDOW, next, sizeof next, MF_BYCOMMAND);
    EXPECT_STREQ(close, "&Close\tCtrl+F4");
    EXPECT_STREQ(next, "Nex&t\tCtrl+F6");
}

TEST_F(ChildSystemMenu, ItsBoxOpensItsOwnMenuAndTheChoiceGoesToIt) {
    click(system_box());
    ASSERT_NE(FindWindow("#32768", nullptr), 0);
    type("n");  // Mi&nimize
    EXPECT_TRUE(heard(document_, WM_SYSCOMMAND, SC_MINIMIZE));
    EXPECT_FALSE(heard(parent(), WM_SYSCOMMAND, SC_MINIMIZE));
}

TEST_F(ChildSystemMenu, AltHyphenOpensTheFocusedDocumentsMenu) {
    key_with(VK_MENU, VK_OEM_MINUS);
    ASSERT_NE(FindWindow("#32768", nullptr), 0);
    EXPECT_TRUE(heard(document_, WM_INITMENU, GetSystemMenu(document_, FALSE)));
    key(VK_ESCAPE);
    EXPECT_EQ(FindWindow("#32768", nullptr), 0);
}

// The first click opens the menu; the second, on the box within the double-click time, is the
// double click that closes the window.
TEST_F(ChildSystemMenu, DoubleClickOnTheBoxClosesTheWindow) {
    RECT r;
    GetWindowRect(parent(), &r);
    int f = GetSystemMetrics(SM_CXFRAME);
    POINT box{r.left + f + 4, r.top + f + 4};
    click(box);
    ASSERT_NE(FindWindow("#32768", nullptr), 0);
    click(box);
    EXPECT_TRUE(heard(parent(), WM_SYSCOMMAND, SC_CLOSE));
    EXPECT_EQ(FindWindow("#32768", nullptr), 0);
}

// Alt or F10 alone only highlight the first item of the menu bar; Down then opens it.
TEST_F(ChildSystemMenu, AltAloneHighlightsTheMenuBarWithoutOpeningIt) {
    for (BYTE vk : {BYTE(VK_MENU), BYTE(VK_F10)}) {
        controls_fixture::notices().clear();
        key(vk);
        EXPECT_EQ(FindWindow("#32768", nullptr), 0) << int(vk);
        EXPECT_EQ(controls_fixture::count_of(WM_INITMENU), 1) << int(vk);
        key(VK_DOWN);
        EXPECT_NE(FindWindow("#32768", nullptr), 0) << int(vk);
        key(VK_ESCAPE);
        key(VK_ESCAPE);
    }
}

// Alt alone in a window without a menu bar highlights its system-menu box; Down then opens the
// system menu from the keyboard.
TEST_F(PopupTest, AltAloneWithoutMenuBarHighlightsTheSystemMenuBox) {
    in_task([] {});
    RECT r;
    GetWindowRect(parent(), &r);
    int f = GetSystemMetrics(SM_CXFRAME);
    POINT in_box{r.left + f + 2, r.top + f + 2};
    const auto& s = session::gdi::screen();
    auto at = [&] { return s.pixels[size_t(in_box.y) * size_t(s.width) + size_t(in_box.x)]; };
    std::uint32_t before = at();
    key(VK_MENU);
    EXPECT_EQ(popup(), 0);
    EXPECT_EQ(at(), ~before & 0x00FFFFFFu);
    key(VK_DOWN);
    EXPECT_NE(popup(), 0);
    key(VK_ESCAPE);
    EXPECT_EQ(popup(), 0);
    EXPECT_EQ(at(), before);
}

namespace {

// The system menu a WM_INITMENUPOPUP opened last, or 0 when the last one opened another menu.
HMENU last_popup_opened(bool& system) {
    for (auto it = controls_fixture::notices().rbegin(); it != controls_fixture::notices().rend();
         ++it) {
        if (it->message == WM_INITMENUPOPUP) {
            system = HIWORD(it->lParam) != 0;
            return HMENU(it->wParam);
        }
    }
    system = false;
    return 0;
}

}  // namespace

// The arrow keys walk from the menu bar into the window's system menu and on round: Left of the
// first item and Right of the last, the box inverted while the walk is on it, its choice a
// WM_SYSCOMMAND. Alt+Space and a click on the box enter the same walk.
TEST_F(ChildSystemMenu, MenuBarWalkPassesThroughTheSystemMenu) {
    HMENU file = GetSubMenu(GetMenu(parent()), 0);
    HMENU sys = GetSystemMenu(parent(), FALSE);
    RECT r;
    GetWindowRect(parent(), &r);
    int f = GetSystemMetrics(SM_CXFRAME);
    POINT in_box{r.left + f + 2, r.top + f + 2};
    const auto& s = session::gdi::screen();
    auto box_pixel = [&] {
        return s.pixels[size_t(in_box.y) * size_t(s.width) + size_t(in_box.x)];
    };
    const std::uint32_t plain = box_pixel();
    const std::uint32_t lit = ~plain & 0x00FFFFFFu;
    bool system = false;

    struct Entry {
        const char* how;
        std::function<void()> enter;  // ends with the system menu open
    };
    const Entry entries[] = {
        {"Alt+F, Left",
         [&] {
             key_with(VK_MENU, 'F');
             key(VK_LEFT);
         }},
        {"Alt+Space", [&] { key_with(VK_MENU, VK_SPACE); }},
        {"a click on the box", [&] { click(in_box); }},
    };
    for (const Entry& e : entries) {
        controls_fixture::notices().clear();
        e.enter();
        EXPECT_EQ(last_popup_opened(system), sys) << e.how;
        EXPECT_TRUE(system) << e.how;
        EXPECT_EQ(box_pixel(), lit) << e.how;
        key(VK_RIGHT);  // round to the first item, its popup open
        EXPECT_EQ(last_popup_opened(system), file) << e.how;
        EXPECT_FALSE(system) << e.how;
        EXPECT_EQ(box_pixel(), plain) << e.how;
        key(VK_LEFT);  // back onto the system menu
        EXPECT_EQ(last_popup_opened(system), sys) << e.how;
        key(VK_ESCAPE);  // closes the popup; the box stays lit
        EXPECT_EQ(FindWindow("#32768", nullptr), 0) << e.how;
        EXPECT_EQ(box_pixel(), lit) << e.how;
        key(VK_ESCAPE);
        EXPECT_EQ(box_pixel(), plain) << e.how;
    }

    // Alt alone, then Left: the box only lit; Down opens the menu and its choice arrives.
    controls_fixture::notices().clear();
    key(VK_MENU);
    key(VK_LEFT);
    EXPECT_EQ(FindWindow("#32768", nullptr), 0);
    EXPECT_EQ(box_pixel(), lit);
    key(VK_DOWN);
    EXPECT_EQ(last_popup_opened(system), sys);
    type("x");  // Ma&ximize
    EXPECT_TRUE(heard(parent(), WM_SYSCOMMAND, SC_MAXIMIZE));
    EXPECT_FALSE(heard(parent(), WM_COMMAND, SC_MAXIMIZE));
    EXPECT_EQ(FindWindow("#32768", nullptr), 0);
}

// A menu bar too wide for its window wraps onto further rows: the client area starts below them,
// and an item of the second row opens its popup.
TEST_F(PopupTest, NarrowWindowsMenuBarWrapsOntoRows) {
    HMENU last = 0;
    auto client_top = [&] {
        POINT p{0, 0};
        ClientToScreen(parent(), &p);
        RECT r;
        GetWindowRect(parent(), &r);
        return p.y - r.top;
    };
    in_task([&] {
        HMENU bar = CreateMenu();
        for (const char* name : {"&Alphabetical", "&Beginnings", "&Collections", "&Dictionaries"}) {
            last = CreatePopupMenu();
            AppendMenu(last, MF_STRING, 50, "&Item");
            AppendMenu(bar, MF_POPUP, last, name);
        }
        SetMenu(parent(), bar);
    });
    const int one_row = client_top();
    run([&] { SetWindowPos(parent(), 0, 0, 0, 120, 300, SWP_NOMOVE | SWP_NOZORDER); });
    const int rows = 1 + (client_top() - one_row) / (GetSystemMetrics(SM_CYMENU) - 1);
    EXPECT_EQ(rows, 4);  // no two of these items fit side by side
    EXPECT_EQ(client_top(), one_row + (rows - 1) * (GetSystemMetrics(SM_CYMENU) - 1));
    // The last item has the last row to itself.
    RECT r;
    GetWindowRect(parent(), &r);
    int f = GetSystemMetrics(SM_CXFRAME);
    click(POINT{r.left + f + 8, r.top + client_top() - GetSystemMetrics(SM_CYMENU) / 2});
    bool opened = false;
    for (const auto& n : controls_fixture::notices())
        opened |= n.message == WM_INITMENUPOPUP && HMENU(n.wParam) == last;
    EXPECT_TRUE(opened);
    key(VK_ESCAPE);
}

namespace {

// A bitmap of one colour, as a program makes one for a menu item.
HBITMAP solid_bitmap(int width, int height, COLORREF color) {
    HDC screen_dc = GetDC(0);
    HBITMAP bitmap = CreateCompatibleBitmap(screen_dc, width, height);
    HDC mem = CreateCompatibleDC(screen_dc);
    HGDIOBJ old = SelectObject(mem, bitmap);
    RECT all{0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(mem, &all, brush);
    DeleteObject(brush);
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(0, screen_dc);
    return bitmap;
}

// The document window maximized, as a program shows it: its system menu as a bitmap item at
// the left end of the program's menu bar, a restore bitmap (MF_HELP) at the right end.
class MaximizedDocumentInTheBar : public ChildSystemMenu {
  protected:
    void SetUp() override {
        ChildSystemMenu::SetUp();
        run([this] {
            HMENU bar = GetMenu(parent());
            InsertMenu(bar, 0, MF_BYPOSITION | MF_POPUP | MF_BITMAP,
                       UINT(GetSystemMenu(document_, FALSE)),
                       reinterpret_cast<LPCSTR>(std::uintptr_t(solid_bitmap(18, 12, kBoxColor))));
            AppendMenu(
                bar, MF_BITMAP | MF_HELP, SC_RESTORE,
                reinterpret_cast<LPCSTR>(std::uintptr_t(solid_bitmap(18, 12, kRestoreColor))));
            DrawMenuBar(parent());
            ShowWindow(document_, SW_SHOWMAXIMIZED);
        });
        POINT client = screen(parent(), 0, 0);
        RECT r;
        GetWindowRect(parent(), &r);
        row_y_ = client.y - GetSystemMetrics(SM_CYMENU) + 4;
        left_x_ = r.left + GetSystemMetrics(SM_CXFRAME) + 2;
        right_x_ = r.right - GetSystemMetrics(SM_CXFRAME) - 2;
    }
    static std::uint32_t pixel(int x, int y) {
        const auto& s = session::gdi::screen();
        return s.pixels[size_t(y) * size_t(s.width) + size_t(x)];
    }
    static constexpr COLORREF kBoxColor = RGB(0, 255, 0), kRestoreColor = RGB(0, 0, 255);
    int row_y_ = 0, left_x_ = 0, right_x_ = 0;
};

}  // namespace

TEST_F(MaximizedDocumentInTheBar, BitmapsStandAtTheEndsOfTheBar) {
    EXPECT_EQ(pixel(left_x_, row_y_), 0x0000FF00u);
    EXPECT_EQ(pixel(right_x_, row_y_), 0x000000FFu);
    // The text items follow the bitmap; the space between them and the restore box is bar.
    EXPECT_EQ(pixel(right_x_ - 40, row_y_), GetSysColor(COLOR_MENU) & 0x00FFFFFFu);
}

// Each way into the document's menu in the bar opens it below its box, in the document's state,
// and its choice reaches the program as a command it hands to the document.
TEST_F(MaximizedDocumentInTheBar, DocumentsMenuOpensFromItsBoxInTheBar) {
    HMENU sys = GetSystemMenu(document_, FALSE);
    struct Entry {
        const char* how;
        std::function<void()> open;
    };
    const Entry entries[] = {
        {"a click on the box",
         [&] {
             click(POINT{left_x_, row_y_});
         }},
        {"Alt+Hyphen", [&] { key_with(VK_MENU, VK_OEM_MINUS); }},
    };
    for (const Entry& e : entries) {
        controls_fixture::notices().clear();
        e.open();
        bool system = true;
        EXPECT_EQ(last_popup_opened(system), sys) << e.how;
        HWND shown = FindWindow("#32768", nullptr);
        ASSERT_NE(shown, 0) << e.how;
        RECT popup;
        GetWindowRect(shown, &popup);
        EXPECT_EQ(popup.top, screen(parent(), 0, 0).y) << e.how;  // just below the bar
        EXPECT_EQ(GetMenuState(sys, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED, 0u) << e.how;
        EXPECT_NE(GetMenuState(sys, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED, 0u) << e.how;
        type("c");  // &Close
        EXPECT_TRUE(heard(parent(), WM_COMMAND, SC_CLOSE)) << e.how;
        EXPECT_FALSE(heard(document_, WM_SYSCOMMAND, SC_CLOSE)) << e.how;
    }
}

// As on the document's own box, a double click on its box in the bar closes it.
TEST_F(MaximizedDocumentInTheBar, DoubleClickOnTheBoxInTheBarClosesTheDocument) {
    click(POINT{left_x_, row_y_});
    ASSERT_NE(FindWindow("#32768", nullptr), 0);
    click(POINT{left_x_, row_y_});
    EXPECT_TRUE(heard(parent(), WM_COMMAND, SC_CLOSE));
    EXPECT_FALSE(heard(parent(), WM_SYSCOMMAND, SC_CLOSE));
    EXPECT_EQ(FindWindow("#32768", nullptr), 0);
}

TEST_F(MaximizedDocumentInTheBar, RestoreBoxIsACommandOfTheBar) {
    click(POINT{right_x_, row_y_});
    EXPECT_TRUE(heard(parent(), WM_COMMAND, SC_RESTORE));
    EXPECT_EQ(FindWindow("#32768", nullptr), 0);
}

// The system's own bitmaps for the caption's boxes, as a program that shows a document's boxes in
// its menu bar loads them.
TEST(SystemBitmaps, LoadBitmapWithoutInstanceOffersTheBoxes) {
    session::driver::boot(session::driver::BootOptions{});
    struct Case {
        LPCSTR name;
        int width, height;  // 0: not offered
    };
    const int box = GetSystemMetrics(SM_CXSIZE), high = GetSystemMetrics(SM_CYSIZE);
    const Case cases[] = {
        {MAKEINTRESOURCE(OBM_CLOSE), 2 * box, high},
        {MAKEINTRESOURCE(OBM_RESTORE), box, high},
        {MAKEINTRESOURCE(32700), 0, 0},
        {"OBM_CLOSE", 0, 0},
    };
    for (const Case& c : cases) {
        HBITMAP bitmap = LoadBitmap(0, c.name);
        BITMAP bm{};
        if (bitmap) GetObject(bitmap, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, c.width) << std::uintptr_t(c.name);
        EXPECT_EQ(bm.bmHeight, c.height) << std::uintptr_t(c.name);
        if (bitmap) DeleteObject(bitmap);
    }
    session::driver::shutdown();
}

// An icon's system menu opens above the icon from the keyboard too, as it does from a click.
TEST_F(PopupTest, AltSpaceOpensAnIconsSystemMenuAboveTheIcon) {
    in_task([] {});
    run([this] { ShowWindow(parent(), SW_MINIMIZE); });
    run([this] { SetActiveWindow(parent()); });
    RECT icon;
    GetWindowRect(parent(), &icon);
    key_with(VK_MENU, VK_SPACE);
    HWND shown = popup();
    ASSERT_NE(shown, 0);
    RECT r;
    GetWindowRect(shown, &r);
    EXPECT_EQ(r.bottom, icon.top);
    EXPECT_EQ(r.left, icon.left);
    key(VK_ESCAPE);
    EXPECT_EQ(popup(), 0);
}
