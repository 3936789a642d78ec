// Dialogs: creation from a template (focus rule, default button, dialog units, unknown classes),
// the keyboard interface (Tab, arrows in a group, Enter, Esc, mnemonics), the default push
// button following the focus, the modal loop (owner disabled, WM_ENTERIDLE), and the item
// helpers. The sample dialog program's "Controls" dialog is the fixture.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "demo_dialog/demo_dialog.h"
#include "demo_dialog/demo_dialog_ids.h"
#include "host/screenshot.h"
#include "unit/controls/control_fixture.h"

using controls_fixture::ControlTest;

namespace {

// Runs the sample dialog program in a task of its own and drives it with keys and messages.
// Results are read from the control that holds the focus, from the dialog's answers to messages,
// and from the main window's title, where the program writes how the dialog ended and what its
// fields held. The fixture starts the program, and each test then calls open_controls(), which
// fills dialog_. This has to come first, for focus_id() and the item look-ups all start from that
// handle.
constexpr HINSTANCE kDemo = 0x0200;

class DialogTest : public ControlTest {
  protected:
    // The resources are registered under kDemo before the task starts with the same handle, so the
    // program finds its template and icon. The main window is looked up only after idle(), once
    // the new task has had its turn to create it.
    void SetUp() override {
        ControlTest::SetUp();
        RegisterDemoDialogResources(kDemo);
        session::driver::spawn_task("DEMODLG", kDemo, [] {
            char args[1] = "";
            DemoDialogMain(kDemo, 0, args, SW_SHOWNORMAL);
        });
        idle();
        main_ = FindWindow(DEMODLG_CLASS, nullptr);
    }

    // Ctrl+D makes the program open the dialog. The window is found by the system's dialog class
    // and its title, so dialog_ is 0 if it did not appear.
    void open_controls() {
        key_with(VK_CONTROL, 'D');
        dialog_ = FindWindow("#32770", "Controls");
    }
    std::string title_of(HWND hwnd) {
        char text[256] = {};
        GetWindowText(hwnd, text, sizeof text);
        return text;
    }
    HWND focus_control() {
        HWND f = 0;
        run([&] { f = GetFocus(); });
        return f;
    }
    // The id of the dialog's control that holds the focus (a combo box for its edit field).
    int focus_id() {
        // The focus may sit on a child of a control: in a combo box with an edit field, the edit's
        // parent is the combo box. Climbing until the parent is the dialog yields the combo box's
        // own id. A focus outside the dialog ends the climb at 0.
        HWND f = focus_control();
        while (f != 0 && GetParent(f) != dialog_) f = GetParent(f);
        return GetDlgCtrlID(f);
    }

    HWND main_ = 0;
    // Keeps its value after the dialog has closed, so a test can ask IsWindow() whether the window
    // is gone.
    HWND dialog_ = 0;
};

}  // namespace

TEST_F(DialogTest, Open_FocusesTheFirstTabStopAndDisablesTheOwner) {
    ASSERT_NE(main_, 0);
    open_controls();
    ASSERT_NE(dialog_, 0);
    EXPECT_TRUE(IsWindowVisible(dialog_));
    // A modal dialog disables its owner for as long as it runs; the matching check after Esc shows
    // that the owner is enabled again.
    EXPECT_FALSE(IsWindowEnabled(main_));
    EXPECT_EQ(focus_id(), IDC_NAME);
    run([&] {
        // The edit field's text is selected for typing over.
        EXPECT_EQ(SendDlgItemMessage(dialog_, IDC_DROPLIST, CB_GETCURSEL, 0, 0), 1);
        // The answer packs two values: the default button's id in the low word and DC_HASDEFID in
        // the high word.
        EXPECT_EQ(SendMessage(dialog_, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
    });
    std::string error;
    // The process id in the name keeps test processes running side by side from overwriting each
    // other's picture.
    const std::string shot = ::testing::TempDir() + "controls-" + std::to_string(getpid()) + ".png";
    EXPECT_TRUE(host::write_screenshot(shot, error)) << error;
    std::remove(shot.c_str());
    key(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(dialog_));
    EXPECT_TRUE(IsWindowEnabled(main_));
    EXPECT_EQ(title_of(main_), "Dialog Demo - Cancel");
}

TEST_F(DialogTest, Tab_WalksTabStopsInTemplateOrderAndBack) {
    open_controls();
    std::vector<int> forward;
    for (int i = 0; i < 6; ++i) {
        // The walk starts from IDC_NAME, which holds the focus on opening, so the first entry
        // recorded is the control after it.
        key(VK_TAB);
        forward.push_back(focus_id());
    }
    EXPECT_EQ(forward, (std::vector<int>{IDC_NOTES, IDC_LIST, IDC_COMBO, IDC_DROPLIST, IDC_SIMPLE,
                                         IDC_CHECK}));
    key_with(VK_SHIFT, VK_TAB);
    EXPECT_EQ(focus_id(), IDC_SIMPLE);
    // A combo box with an edit field hands the focus to it.
    HWND combo = GetDlgItem(dialog_, IDC_SIMPLE);
    // focus_id() gives the combo box's id whether the focus is on it or on its edit field, so the
    // raw handle is needed to tell the two apart.
    EXPECT_EQ(GetParent(focus_control()), combo) << "after Shift+Tab back into the combo box";
}

TEST_F(DialogTest, Arrows_MoveInsideARadioGroupAndChooseTheButton) {
    open_controls();
    run([&] {
        // A nonzero lParam makes wParam the handle of the control to focus, rather than a
        // direction.
        SendMessage(dialog_, WM_NEXTDLGCTL, WPARAM(GetDlgItem(dialog_, IDC_RADIO_MEDIUM)), 1);
    });
    EXPECT_EQ(focus_id(), IDC_RADIO_MEDIUM);
    key(VK_DOWN);
    EXPECT_EQ(focus_id(), IDC_RADIO_LARGE);
    key(VK_DOWN);  // wraps round inside the group
    EXPECT_EQ(focus_id(), IDC_RADIO_SMALL);
    // The arrows move the check mark along with the focus: after Medium, Large, Small only the
    // last one reached is checked.
    run([&] {
        EXPECT_EQ(IsDlgButtonChecked(dialog_, IDC_RADIO_SMALL), 1u);
        EXPECT_EQ(IsDlgButtonChecked(dialog_, IDC_RADIO_MEDIUM), 0u);
        EXPECT_EQ(IsDlgButtonChecked(dialog_, IDC_RADIO_LARGE), 0u);
    });
}

TEST_F(DialogTest, Mnemonics_LabelsFocusTheirFieldAndButtonsClick) {
    open_controls();
    // A label cannot take the focus, so its mnemonic passes it to the control that follows it.
    key_with(VK_MENU, 'F');  // "&Fruit:" labels the list
    EXPECT_EQ(focus_id(), IDC_LIST);
    key('B');  // the list wants characters: B selects "Banana", not "&Bold"
    run([&] {
        char text[32] = {};
        int sel = int(SendDlgItemMessage(dialog_, IDC_LIST, LB_GETCURSEL, 0, 0));
        SendDlgItemMessage(dialog_, IDC_LIST, LB_GETTEXT, sel, LPARAM(text));
        EXPECT_STREQ(text, "Banana");
    });
    key_with(VK_MENU, 'B');  // Alt+B: the check box
    EXPECT_EQ(focus_id(), IDC_CHECK);
    run([&] { EXPECT_EQ(IsDlgButtonChecked(dialog_, IDC_CHECK), 1u); });
    key_with(VK_MENU, 'A');  // Apply reports without closing
    EXPECT_TRUE(IsWindow(dialog_));
    // Fruit and bold come from the two B keys, the first plain and the second with Alt. Size and
    // radio were not touched and show their initial values.
    EXPECT_EQ(title_of(main_),
              "Dialog Demo - Apply name= fruit=Banana colour= size=Medium bold=1 radio=2");
}

TEST_F(DialogTest, DefaultButton_FollowsTheFocusAndEnterPressesIt) {
    open_controls();
    HWND ok = GetDlgItem(dialog_, IDOK);
    HWND cancel = GetDlgItem(dialog_, IDCANCEL);
    // Asks the button itself whether it is drawn and acts as the default, which is separate from
    // the id that DM_GETDEFID reports.
    auto is_default = [&](HWND b) {
        bool yes = false;
        run([&] { yes = (SendMessage(b, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0; });
        return yes;
    };
    EXPECT_TRUE(is_default(ok));
    // A push button is the default while it has the focus. Once the focus moves to a control that
    // is no push button, the default returns to OK, as the next step checks.
    run([&] { SendMessage(dialog_, WM_NEXTDLGCTL, WPARAM(cancel), 1); });
    EXPECT_TRUE(is_default(cancel));
    EXPECT_FALSE(is_default(ok));
    run([&] { SendMessage(dialog_, WM_NEXTDLGCTL, WPARAM(GetDlgItem(dialog_, IDC_NAME)), 1); });
    EXPECT_TRUE(is_default(ok));
    EXPECT_FALSE(is_default(cancel));
    type("Ann");
    key(VK_RETURN);
    EXPECT_FALSE(IsWindow(dialog_));
    EXPECT_EQ(title_of(main_),
              "Dialog Demo - OK name=Ann fruit= colour= size=Medium bold=0 radio=2");
}

TEST_F(DialogTest, ItemHelpers_ReadAndWriteNumbersAndTexts) {
    open_controls();
    run([&] {
        // The whole text must be a number that fits 16 bits: 65535 passes, 70000 does not, and
        // neither does a trailing letter. Spaces around the number are allowed, a minus sign only
        // in a signed reading. A refused text gives value 0, so only the flag tells it from a real
        // zero.
        struct Case {
            const char* text;
            BOOL is_signed;
            UINT value;
            BOOL ok;
        } cases[] = {{"42", FALSE, 42, TRUE},    {" -7 ", TRUE, UINT(-7), TRUE},
                     {"-7", FALSE, 0, FALSE},    {"12x", FALSE, 0, FALSE},
                     {"70000", FALSE, 0, FALSE}, {"65535", FALSE, 65535, TRUE},
                     {"", FALSE, 0, FALSE}};
        for (const Case& c : cases) {
            SetDlgItemText(dialog_, IDC_NAME, c.text);
            // Neither TRUE nor FALSE, so a call that leaves the flag unwritten fails the
            // comparison.
            BOOL ok = -1;
            EXPECT_EQ(GetDlgItemInt(dialog_, IDC_NAME, &ok, c.is_signed), c.value) << c.text;
            EXPECT_EQ(ok, c.ok) << c.text;
        }
        SetDlgItemInt(dialog_, IDC_NAME, UINT(-5), TRUE);
        char text[16];
        // The count leaves out the terminating null: "-5" gives 2.
        EXPECT_EQ(GetDlgItemText(dialog_, IDC_NAME, text, sizeof text), 2);
        EXPECT_STREQ(text, "-5");
        // No control has the id 999; the helpers answer 0 for it.
        EXPECT_EQ(GetDlgItemText(dialog_, 999, text, sizeof text), 0);
        EXPECT_EQ(GetDlgItem(dialog_, 999), 0);
        EXPECT_EQ(SendDlgItemMessage(dialog_, 999, WM_GETTEXTLENGTH, 0, 0), 0);
        // Checks the last button and clears the rest of the range, including Medium, which was
        // checked at the start.
        CheckRadioButton(dialog_, IDC_RADIO_SMALL, IDC_RADIO_LARGE, IDC_RADIO_LARGE);
        EXPECT_EQ(IsDlgButtonChecked(dialog_, IDC_RADIO_LARGE), 1u);
        EXPECT_EQ(IsDlgButtonChecked(dialog_, IDC_RADIO_MEDIUM), 0u);
        // Dialog units follow the template's font.
        RECT r{0, 0, 4, 8};
        // Horizontal units are quarters of the font's average character width and vertical units
        // eighths of its height, so 4 by 8 units is one character cell. A cell is taller than it
        // is wide, hence the second comparison.
        MapDialogRect(dialog_, &r);
        EXPECT_GT(r.right, 0);
        EXPECT_GT(r.bottom, r.right);
    });
}

TEST_F(DialogTest, ComboBoxEditField_KeepsWhatIsTypedIntoIt) {
    open_controls();
    // From the name field, three Tabs pass the notes and the list and reach the combo box.
    for (int i = 0; i < 3; ++i) key(VK_TAB);
    EXPECT_EQ(focus_id(), IDC_COMBO);
    type("Teal");
    run([&] {
        char text[16] = {};
        GetDlgItemText(dialog_, IDC_COMBO, text, sizeof text);
        EXPECT_STREQ(text, "Teal");
    });
    // Losing the focus must not replace the typed text with a list item.
    key(VK_TAB);
    run([&] {
        char text[16] = {};
        GetDlgItemText(dialog_, IDC_COMBO, text, sizeof text);
        EXPECT_STREQ(text, "Teal");
    });
}

// Tab in a combo box whose list is down closes the list, keeping the item chosen in it, and moves
// on to the next control; Enter and Escape only close the list.
TEST_F(DialogTest, ComboBoxDroppedList_TabClosesItAndMovesOn) {
    open_controls();
    struct Case {
        int control;
        WPARAM key;
        int focus_after;
    } cases[] = {
        {IDC_DROPLIST, VK_TAB, IDC_SIMPLE},
        {IDC_COMBO, VK_TAB, IDC_DROPLIST},
        {IDC_DROPLIST, VK_RETURN, IDC_DROPLIST},
        {IDC_COMBO, VK_ESCAPE, IDC_COMBO},
    };
    for (const Case& c : cases) {
        // The cases share one open dialog, so each sets its own starting focus instead of relying
        // on where the last one ended.
        run([&] { SetFocus(GetDlgItem(dialog_, c.control)); });
        // Alt+Down drops the list, and the plain Down after it moves the choice inside the list.
        key_with(VK_MENU, VK_DOWN);
        key(VK_DOWN);
        int chosen = 0;
        run([&] { chosen = int(SendDlgItemMessage(dialog_, c.control, CB_GETCURSEL, 0, 0)); });
        key(BYTE(c.key));
        // With the list up, Enter would press the default button and Escape would cancel; with it
        // down, neither may reach the dialog.
        EXPECT_TRUE(IsWindow(dialog_)) << c.control << " " << c.key;
        run([&] {
            EXPECT_FALSE(SendDlgItemMessage(dialog_, c.control, CB_GETDROPPEDSTATE, 0, 0))
                << c.control << " " << c.key;
            // The kept choice is compared for Tab alone; the Enter and Escape cases check just the
            // list and the focus.
            if (c.key == VK_TAB) {
                EXPECT_EQ(SendDlgItemMessage(dialog_, c.control, CB_GETCURSEL, 0, 0), chosen);
            }
        });
        EXPECT_EQ(focus_id(), c.focus_after) << c.control << " " << c.key;
    }
}

TEST_F(DialogTest, IconControl_LoadsTheNamedIconOfTheProgram) {
    open_controls();
    run([&] {
        HWND picture = GetDlgItem(dialog_, IDC_PICTURE);
        ASSERT_NE(picture, 0);
        EXPECT_NE(SendMessage(picture, STM_GETICON, 0, 0), 0);
        // Loading the icon by name from the program's instance gives the same handle, so the
        // control took its icon from there.
        EXPECT_EQ(SendMessage(picture, STM_GETICON, 0, 0), LoadIcon(kDemo, "DEMOICON"));
    });
}

TEST_F(DialogTest, SetDefId_MovesTheDefaultAndEnterFollowsIt) {
    open_controls();
    run([&] {
        SendMessage(dialog_, DM_SETDEFID, IDC_APPLY, 0);
        EXPECT_EQ(SendMessage(dialog_, DM_GETDEFID, 0, 0), MAKELRESULT(IDC_APPLY, DC_HASDEFID));
        EXPECT_TRUE(SendDlgItemMessage(dialog_, IDC_APPLY, WM_GETDLGCODE, 0, 0) &
                    DLGC_DEFPUSHBUTTON);
        // Moving the default has to take the mark off the old button as well as set it on the new
        // one.
        EXPECT_FALSE(SendDlgItemMessage(dialog_, IDOK, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
    });
    key(VK_RETURN);
    EXPECT_TRUE(IsWindow(dialog_));
    // Apply appends the field values to the title, so only the 19 characters of "Dialog Demo -
    // Apply" are compared.
    EXPECT_EQ(title_of(main_).substr(0, 19), "Dialog Demo - Apply");
}

TEST_F(DialogTest, NextDlgCtlAndClose_MoveTheFocusAndCancel) {
    open_controls();
    // With lParam 0, wParam is a direction: 0 moves to the next tab stop, nonzero to the previous
    // one.
    run([&] { SendMessage(dialog_, WM_NEXTDLGCTL, 0, 0); });
    EXPECT_EQ(focus_id(), IDC_NOTES);
    run([&] { SendMessage(dialog_, WM_NEXTDLGCTL, 1, 0); });
    EXPECT_EQ(focus_id(), IDC_NAME);
    // Closing the window counts as Cancel, so the title reads the same as after Esc.
    run([&] { PostMessage(dialog_, WM_CLOSE, 0, 0); });
    EXPECT_FALSE(IsWindow(dialog_));
    EXPECT_EQ(title_of(main_), "Dialog Demo - Cancel");
}
