// The launch-menu tests' program task: recorders for the hook library and the main window.
#include "lmenu_fixture.h"

#include <unistd.h>

#include "dos/drive_map.h"
#include "kernel/sysinfo.h"
#include "shell/core/hooklib.h"
#include "shell/core/state.h"
#include "shell/menu/config.h"
#include "shell/prefs/intl.h"

void DLL_MAKETIMESTR(LPSTR sTimeBuf, WORD time, WORD fLeadingSpace, WORD fSeconds, WORD fSuffix);
void DLL_SETUPTIMEDATE(const TimeDateData* data);

namespace lmtest {

// Filled by the recorders below and read directly by the tests; SetUp clears it so that nothing
// carries over from an earlier test.
HookRecord hook;

namespace {

void SetKeyboardWindow(HWND h) {
    hook.keyboardWindow = h;
}
void InstallHooks(HWND h) {
    hook.hooksFor = h;
}
void RemoveHooks() {
    hook.hooksFor = 0;
}
void SetInvokedHow(WORD how) {
    hook.invokedHow = how;
}
// Works the other way round from the recorders above: the test sets the rectangle and the menu
// code asks for it.
void StickyRect(LPRECT r) {
    *r = hook.stickyRect;
}

// Both messages end here with 0, so a test can check that an item was launched without anything
// being started. Only the message and wParam are kept.
LRESULT RecorderProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == UM_LAUNCHITEM || message == WM_SYSCOMMAND) {
        hook.posted.push_back(Posted{message, wParam});
        return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

}  // namespace

void LaunchMenuTest::SetUp() {
    ShellTask::SetUp();
    hook = HookRecord{};
    // The process id and test name keep test processes running side by side out of each other's
    // folder.
    root = std::filesystem::temp_directory_path() /
           ("vantrell-lmenu-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "WINDOWS");
    session::mount_drive('C', root.string(), session::DriveType::Fixed);
    session::set_windows_directory("C:\\WINDOWS");
    // The drive and Windows directory are already in place when this program code runs.
    in_program([] {
        HOOK.DLL_SETKYBDWINDOW = SetKeyboardWindow;
        HOOK.DLL_INSTALLLMENUMSGHOOKS = InstallHooks;
        HOOK.DLL_REMOVELMENUMSGHOOKS = RemoveHooks;
        HOOK.DLL_SETINVOKEDHOW = SetInvokedHow;
        HOOK.DLL_GETCAPTIONSTICKYRECT = StickyRect;
        HOOK.DLL_MAKETIMESTR = DLL_MAKETIMESTR;
        HOOK.DLL_SETUPTIMEDATE = DLL_SETUPTIMEDATE;
        ReadIntlSettings();
        WNDCLASS wc{};
        wc.lpfnWndProc = RecorderProc;
        wc.hInstance = S.hInst;
        wc.lpszClassName = "LMTESTMAIN";
        RegisterClass(&wc);
        S.hWndMain =
            CreateWindow("LMTESTMAIN", "Vantrell", WS_POPUP, 0, 0, 1, 1, 0, 0, S.hInst, nullptr);
        // A failure here leaves only the lambda, with the menu links not yet set.
        ASSERT_TRUE(RegisterLaunchMenuClass());
        SetLaunchMenuLinks(nullptr);
        MENULINKS links{};
        ProvideMenuLinks(&links);
        SetMenuLinks(&links);
    });
}

// The menu is closed and the tree and links are dropped while the program's task still exists; the
// folder goes last, after the drive map is reset.
void LaunchMenuTest::TearDown() {
    in_program([] {
        CloseLaunchMenu();
        SetConfigTree(0);
        SetMenuLinks(nullptr);
    });
    ShellTask::TearDown();
    session::reset_drive_map();
    session::reset_system_info();
    std::filesystem::remove_all(root);
}

// A window without a pane record gives an all-zero record. The copy is shallow: its parent and
// child pointers still lead to the live panes.
MenuPane LaunchMenuTest::state(HWND pane) {
    MenuPane copy{};
    in_program([&] {
        if (MenuPane* p = PaneOf(pane)) copy = *p;
    });
    return copy;
}

int LaunchMenuTest::paneCount() {
    int n = 0;
    for (const auto& w : windows())
        if (w.class_name == "LMENU") n++;
    return n;
}

// The keyboard window is read at each call, so after a submenu opens or closes the next key goes
// to the pane that is innermost by then.
void LaunchMenuTest::menuKey(WORD vk) {
    in_program([vk] { SendMessage(hook.keyboardWindow, UM_MENUKEY, vk, 0); });
}

void LaunchMenuTest::invoke(WORD how, LPARAM lParam) {
    in_program([how, lParam] { InvokeMenu(how, lParam); });
}

// Must run before AddItem, which inserts into the tree set here; the top menu is the first node
// put in.
void NewTree() {
    SetConfigTree(NodeBlockCreate(CONFIG_FLAGS, 0));
    InsertCopy(0, 0, NewShortItem(IK_TOPMENU));
}

int AddItem(int parent, LPBYTE copy) {
    return InsertCopy(parent, 0, copy);
}

}  // namespace lmtest
