// How the program opens dialogs: the modal wrapper's owner choice and disabled-window stack,
// May open while a modal dialog runs, window activation, program choice and the Help item.
#include "shell/common/dialogs.h"

#include <string>

#include "shell/common/messages.h"
#include "shell/core/state.h"
#include "shell_task.h"

namespace shelltest {
namespace {

// A second instance handle gives the foreign window its own class registration, because MakeWindow
// registers its class under the instance it is passed.
constexpr HINSTANCE kOtherInstance = 0x0B20;

LRESULT PlainProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hWnd, message, wParam, lParam);
}

// Showing with SW_SHOWNORMAL also activates the window, so each call moves the activation to the
// new one; a test that needs another window active must set that afterwards.
HWND MakeWindow(HINSTANCE inst, LPCSTR title, DWORD extraStyle, int x) {
    WNDCLASS wc{};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = inst;
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = "SHELLTESTWND";
    RegisterClass(&wc);  // once per instance; later calls fail harmlessly
    HWND h = CreateWindow("SHELLTESTWND", title, WS_OVERLAPPEDWINDOW | extraStyle, x, 40, 150, 100,
                          0, 0, inst, nullptr);
    ShowWindow(h, SW_SHOWNORMAL);
    return h;
}

class Dialogs : public ShellTask {
  protected:
    // The program's main window, two plain windows, one disabled window, and a window of a
    // foreign task; A is active.
    void SetUp() override {
        ShellTask::SetUp();
        // The message loop keeps the other task inside its function, so the foreign window stays
        // alive and can answer messages while the program's own task is driven.
        in_other_task([this] {
            foreign_ = MakeWindow(kOtherInstance, "Foreign", 0, 400);
            MSG msg;
            while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
        });
        in_program([this] {
            main_ = MakeWindow(S.hInst, "Main", 0, 0);
            // The dialog code learns which window is the main one from this shared state; the
            // tests then expect that window to stay enabled and not to become an owner.
            S.hWndMain = main_;
            disabled_ = MakeWindow(S.hInst, "Disabled", 0, 50);
            // Disabled before any dialog opens, so the tests can tell a wrapper that re-enables
            // what it disabled itself from one that re-enables everything.
            EnableWindow(disabled_, FALSE);
            b_ = MakeWindow(S.hInst, "B", 0, 100);
            a_ = MakeWindow(S.hInst, "A", 0, 150);
            // Tests that expect A as the owner of a box depend on this activation.
            SetActiveWindow(a_);
        });
    }

    // A window that no longer exists counts as not enabled, and likewise as not active in the
    // helper below.
    static bool enabled(HWND h) { return window(h) && window(h)->enabled; }
    static bool active(HWND h) { return window(h) && window(h)->active; }

    // The result is stored when ShowMessageBox returns, which is after the box has closed, so
    // results_ lists boxes in closing order. The call writes into the fixture, so a test has to
    // dismiss its boxes before it ends.
    void open_box(const char* text) {
        in_program(
            [this, text] { results_.push_back(ShowMessageBox(0, text, "Vantrell", MSG_INFO)); });
    }
    // Matches on the standard dialog class and the text control's contents, which tells nested
    // boxes apart. What comes back is a snapshot: after input, call it again or query the handle
    // to see the new state.
    static std::optional<WindowInfo> box(const char* text) {
        for (const WindowInfo& d : windows())
            if (d.class_name == "#32770" && child(d.hwnd, MSGBOX_TEXT) &&
                child(d.hwnd, MSGBOX_TEXT)->title == text)
                return d;
        return std::nullopt;
    }

    // The report shown when a dialog cannot be made: the plain system box.
    static bool MemoryReportShown() {
        // Title, visibility and having no parent narrow the search to the report's own top-level
        // window; the message itself is then looked for among its children.
        for (const WindowInfo& w : windows())
            if (w.title == "Vantrell" && w.visible && w.parent == 0)
                for (const WindowInfo& c : children(w.hwnd))
                    if (c.title == "Not enough memory!") return true;
        return false;
    }

    HWND main_ = 0, a_ = 0, b_ = 0, disabled_ = 0, foreign_ = 0;
    std::vector<int> results_;
};

// A is disabled as the owner and B by the wrapper, while the main window, the foreign window and
// the already disabled one must keep the state they had.
TEST_F(Dialogs, ModalDialog_DisablesOnlyTheProgramsOtherWindowsUntilItEnds) {
    open_box("first");
    std::optional<WindowInfo> first = box("first");
    ASSERT_TRUE(first);
    // The active program window is the owner (disabled by the dialog itself).
    EXPECT_EQ(first->owner, a_);
    EXPECT_FALSE(enabled(a_));
    EXPECT_FALSE(enabled(b_));
    EXPECT_TRUE(enabled(main_));
    EXPECT_TRUE(enabled(foreign_));
    EXPECT_FALSE(enabled(disabled_));
    in_program([] { EXPECT_TRUE(ModalDialogRunning()); });

    // Return presses the default button, which closes the box and lets the pending ShowMessageBox
    // call store its result, 1 for OK.
    keys({VK_RETURN});
    EXPECT_FALSE(box("first"));
    EXPECT_EQ(results_, std::vector<int>{1});
    EXPECT_TRUE(enabled(a_));
    EXPECT_TRUE(enabled(b_));
    EXPECT_TRUE(enabled(main_));
    EXPECT_TRUE(enabled(foreign_));
    // A window that was disabled before stays so.
    EXPECT_FALSE(enabled(disabled_));
    in_program([] { EXPECT_FALSE(ModalDialogRunning()); });
}

// A and B are already disabled when the inner box opens, so closing it must not enable them. They
// belong to the outer level and come back when that one ends.
TEST_F(Dialogs, NestedModalDialogs_RestoreEachLevelInTurn) {
    open_box("outer");
    std::optional<WindowInfo> outer = box("outer");
    ASSERT_TRUE(outer);
    // Opened from inside the outer box's modal loop.
    open_box("inner");
    std::optional<WindowInfo> inner = box("inner");
    ASSERT_TRUE(inner);
    // The outer box is the active program window at this moment, so it takes the part that A has
    // for a single box.
    EXPECT_EQ(inner->owner, outer->hwnd);
    EXPECT_FALSE(enabled(outer->hwnd));
    EXPECT_FALSE(enabled(b_));

    keys({VK_RETURN});
    EXPECT_FALSE(box("inner"));
    ASSERT_TRUE(box("outer"));
    EXPECT_TRUE(enabled(outer->hwnd));
    // The outer level still holds its windows.
    EXPECT_FALSE(enabled(a_));
    EXPECT_FALSE(enabled(b_));

    keys({VK_RETURN});
    EXPECT_FALSE(box("outer"));
    // Both calls have returned by now, the inner one first, and each gave 1.
    EXPECT_EQ(results_, (std::vector<int>{1, 1}));
    EXPECT_TRUE(enabled(a_));
    EXPECT_TRUE(enabled(b_));
    EXPECT_FALSE(enabled(disabled_));
}

// Both passes share one fixture, so the first must leave all windows enabled as it found them, or
// the second would start from a different state.
TEST_F(Dialogs, ModalDialog_HasNoOwnerWhenTheMainOrAForeignWindowIsActive) {
    for (bool mainActive : {true, false}) {
        SCOPED_TRACE(mainActive ? "main window active" : "foreign window active");
        if (mainActive)
            in_program([this] { SetActiveWindow(main_); });
        else
            in_other_task([this] { SetActiveWindow(foreign_); });
        open_box("ownerless");
        std::optional<WindowInfo> b = box("ownerless");
        ASSERT_TRUE(b);
        EXPECT_EQ(b->owner, 0);
        // Without an owner every other program window is held, A as well.
        EXPECT_FALSE(enabled(a_));
        EXPECT_FALSE(enabled(b_));
        EXPECT_TRUE(enabled(main_));
        keys({VK_RETURN});
        // With no owner to be re-enabled by the dialog itself, A's return shows that the wrapper
        // restored it.
        EXPECT_TRUE(enabled(a_));
    }
}

TEST_F(Dialogs, MayOpen_WhileAModalDialogRuns_BeepsAndBringsItForward) {
    open_box("busy");
    std::optional<WindowInfo> busy = box("busy");
    ASSERT_TRUE(busy);
    // Moving the activation away first makes the later check meaningful: the box can be active
    // again only if MayOpen brought it forward.
    in_other_task([this] { SetActiveWindow(foreign_); });
    ASSERT_TRUE(active(foreign_));
    // The counter runs on, so the test compares against the value taken just before the call.
    unsigned beeps = session::driver::beep_count();
    // Starts as the opposite of the expected answer, so a call that did not run cannot pass.
    BOOL answer = TRUE;
    in_program([&] { answer = MayOpen(0); });
    EXPECT_FALSE(answer);
    EXPECT_EQ(session::driver::beep_count(), beeps + 1);
    EXPECT_TRUE(active(busy->hwnd));
    keys({VK_RETURN});
}

// A live dialog handle gives FALSE and is activated, while a destroyed handle and zero both give
// TRUE, meaning a new dialog may open. None of the three beeps.
TEST_F(Dialogs, MayOpen_WithoutAModalDialog_BringsAnExistingDialogForward) {
    BOOL forExisting = TRUE, forNone = FALSE, forGone = FALSE;
    unsigned beeps = session::driver::beep_count();
    in_program([&] {
        SetActiveWindow(a_);
        forExisting = MayOpen(b_);
        // This window takes the activation from B when it is shown, so the check on B below also
        // relies on the activation going back once it is destroyed.
        HWND gone = MakeWindow(S.hInst, "Gone", 0, 0);
        DestroyWindow(gone);
        forGone = MayOpen(gone);
        forNone = MayOpen(0);
    });
    EXPECT_FALSE(forExisting);
    EXPECT_TRUE(active(b_));
    EXPECT_TRUE(forGone);
    EXPECT_TRUE(forNone);
    EXPECT_EQ(session::driver::beep_count(), beeps);
}

TEST_F(Dialogs, ActivateWindow_BeepsAtADisabledPopupAndRestoresAMinimizedOne) {
    unsigned beeps = session::driver::beep_count();
    in_program([this] { ActivateWindow(disabled_); });
    EXPECT_EQ(session::driver::beep_count(), beeps + 1);
    EXPECT_TRUE(active(a_));

    in_program([this] {
        // Minimizing without activation and then activating A leaves B both iconic and inactive,
        // so ActivateWindow has two things to change.
        ShowWindow(b_, SW_SHOWMINNOACTIVE);
        SetActiveWindow(a_);
    });
    ASSERT_TRUE(window(b_)->minimized);
    in_program([this] { ActivateWindow(b_); });
    EXPECT_FALSE(window(b_)->minimized);
    EXPECT_TRUE(active(b_));

    // A plain window comes to the top of the others and is activated.
    in_program([this] { ActivateWindow(main_); });
    EXPECT_TRUE(active(main_));
    EXPECT_EQ(window(main_)->z_order, 0);
    // Still one more than at the start: restoring B and raising the main window added no beep.
    EXPECT_EQ(session::driver::beep_count(), beeps + 1);
}

TEST_F(Dialogs, ActivateWindow_ActivatesTheLastActivePopupOfItsOwner) {
    HWND owned = 0;
    in_program([&] {
        // This uses the class that SetUp registered for the program's instance through MakeWindow.
        // A is passed as the parent, which makes it the owner of a popup.
        owned = CreateWindow("SHELLTESTWND", "Owned", WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10,
                             80, 60, a_, 0, S.hInst, nullptr);
        // After these two calls the popup is A's last active popup but not the active window, so
        // activating A has to look up the popup to reach it.
        SetActiveWindow(owned);
        SetActiveWindow(main_);
        ActivateWindow(a_);
    });
    EXPECT_TRUE(active(owned));
}

// The hold is counted: two Begin calls need two End calls, and after the first End launching is
// still held.
TEST_F(Dialogs, ProgramChoice_HoldsLaunchingWhileAnyIsOpen) {
    std::vector<BOOL> held;
    in_program([&] {
        BeginProgramChoice();
        BeginProgramChoice();
        held.push_back(LaunchDisabled());
        EndProgramChoice();
        held.push_back(LaunchDisabled());
        EndProgramChoice();
        held.push_back(LaunchDisabled());
    });
    EXPECT_EQ(held, (std::vector<BOOL>{TRUE, TRUE, FALSE}));
    // Four values for the four Begin and End calls, in order; the last End brings the value down
    // to 0.
    EXPECT_EQ(launchDisableCalls, (std::vector<WORD>{0x1001, 0x1001, 1, 0}));
}

TEST_F(Dialogs, AddHelpItem_AppendsASeparatorAndHelpToTheSystemMenu) {
    open_box("help");
    std::optional<WindowInfo> b = box("help");
    ASSERT_TRUE(b);
    in_program([&] {
        // FALSE asks for the window's own copy of the system menu, which can be changed and stays
        // with this box.
        HMENU menu = GetSystemMenu(b->hwnd, FALSE);
        int before = GetMenuItemCount(menu);
        AddHelpItem(b->hwnd);
        ASSERT_EQ(GetMenuItemCount(menu), before + 2);
        // Positions count from 0, so the old count is the index of the first new item: with 5
        // items before, the separator is at 5 and Help at 6.
        EXPECT_EQ(GetMenuState(menu, before, MF_BYPOSITION) & MF_SEPARATOR, (UINT)MF_SEPARATOR);
        EXPECT_EQ(GetMenuItemID(menu, before + 1), 0x4000);
        char text[32];
        GetMenuString(menu, 0x4000, text, sizeof text, MF_BYCOMMAND);
        EXPECT_STREQ(text, "Help...\tF1");
    });
    keys({VK_RETURN});
}

TEST_F(Dialogs, ShowHelp_BringsAnOpenReadmeForward) {
    HWND notepad = 0;
    in_other_task([&] {
        // The window has the test class and another instance, so its title is what marks it as the
        // open readme.
        notepad = MakeWindow(kOtherInstance, "Notepad - README.TXT", 0, 300);
        // Minimized and inactive, so that ShowHelp must both restore and activate it.
        ShowWindow(notepad, SW_SHOWMINNOACTIVE);
        MSG msg;
        while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
    });
    in_program([this] { SetActiveWindow(a_); });
    in_program([] { ShowHelp(); });
    ASSERT_TRUE(window(notepad));
    EXPECT_TRUE(active(notepad));
    EXPECT_FALSE(window(notepad)->minimized);
    // No second copy was started.
    int copies = 0;
    for (const WindowInfo& w : windows()) copies += w.title == "Notepad - README.TXT";
    EXPECT_EQ(copies, 1);
}

// A global because the dialog procedure has no access to the test's locals.
std::string initParameter;

// Copies the string that arrives as the WM_INITDIALOG parameter. Returning TRUE for that message
// leaves the initial focus to the dialog manager.
BOOL RecordingProc(HWND hDlg, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_INITDIALOG) return FALSE;
    initParameter = (LPCSTR)lParam;
    (void)hDlg;
    return TRUE;
}

TEST_F(Dialogs, Dialogs_GetTheirTemplateNameAndFailuresAreReported) {
    initParameter.clear();
    HWND modeless = 0;
    in_program([&] { modeless = OpenModelessDialog("ABOUT", RecordingProc); });
    EXPECT_NE(modeless, 0);
    EXPECT_EQ(initParameter, "ABOUT");
    EXPECT_EQ(window(modeless)->owner, 0);

    // A nonzero start value shows that the zero checked below really came from the call.
    HWND missing = (HWND)1;
    // The call is still waiting in the memory report when control returns here. The variable is
    // assigned once Return has closed the report, so its check has to come after the key.
    in_program([&] { missing = OpenModelessDialog("NOSUCH", RecordingProc); });
    EXPECT_TRUE(MemoryReportShown());
    keys({VK_RETURN});
    EXPECT_FALSE(MemoryReportShown());
    EXPECT_EQ(missing, 0);

    int result = 0;
    // The modal variant fails the same way but reports -1 instead of a zero handle, again after
    // the report is dismissed.
    in_program([&] { result = RunModalDialog(0, "NOSUCH", RecordingProc); });
    EXPECT_TRUE(MemoryReportShown());
    keys({VK_RETURN});
    EXPECT_EQ(result, -1);
    // Nothing stays disabled after the failed dialog.
    EXPECT_TRUE(enabled(a_));
    EXPECT_TRUE(enabled(b_));
}

}  // namespace
}  // namespace shelltest
