// "Vantrell: Preferences" in the running session: each control takes effect at once, OK writes
// VANTSHEL.PRF, Escape with changes asks, Cancel reverts without writing.
#include "vantshel_session.h"

namespace {

using namespace vantshel_test;

// Works the preferences dialog through commands and keys and checks the main window's visibility
// and whether VANTSHEL.PRF gets written, and with what bytes. open() and click() act from a
// spawned task and run the session until idle, so effects are visible when they return. click()
// needs the dialog to be open already.
constexpr int kShowIcon = 111, kClock = 112, kCancel = 132;

class PreferencesDialog : public VantshelSession {
  protected:
    void open() {
        session::driver::spawn_task("OPENER", 0, [] {
            PostMessage(FindWindow("VANTSHEL", nullptr), WM_SYSCOMMAND, 96, 0);
        });
        session::driver::run_until_idle();
    }
    std::optional<WindowInfo> box() { return dialog("Vantrell: Preferences"); }
    // Sends the dialog the command a click on the control gives (a check box toggles first).
    void click(int id) {
        HWND d = box()->hwnd;
        session::driver::spawn_task("CLICKER", 0, [d, id] {
            HWND c = GetDlgItem(d, id);
            // A WM_COMMAND sent by hand does not flip a check box as a real click would, so the
            // state is toggled first for the handler to read.
            if (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)
                CheckDlgButton(d, id, !IsDlgButtonChecked(d, id));
            SendMessage(d, WM_COMMAND, id, MAKELPARAM(c, BN_CLICKED));
        });
        session::driver::run_until_idle();
    }
    // False both for a hidden main window and for none at all.
    bool icon_visible() { return main_window() && main_window()->visible; }
};

TEST_F(PreferencesDialog, ACheckBoxActsAtOnceAndOkWritesTheFile) {
    boot();
    // Removed after the start, so that the file can only reappear through a write by the running
    // program.
    fs::remove(c("WINDOWS/VANTSHEL.PRF"));
    open();
    ASSERT_TRUE(box());
    ASSERT_TRUE(icon_visible());
    click(kShowIcon);
    EXPECT_FALSE(icon_visible());  // before OK
    EXPECT_FALSE(fs::exists(c("WINDOWS/VANTSHEL.PRF")));
    click(IDOK);
    EXPECT_FALSE(box());
    const std::vector<BYTE> prf = read_file(c("WINDOWS/VANTSHEL.PRF"));
    // Stops here on a wrong size, before the indexing below.
    ASSERT_EQ(prf.size(), 140u);
    EXPECT_EQ(std::vector<BYTE>(prf.begin(), prf.begin() + 5),
              (std::vector<BYTE>{'K', 'W', 12, 135, 0}));
    // The structure follows five leading bytes: a field at offset 3 would be byte 8 of the file.
    EXPECT_EQ(prf[5 + offsetof(Preferences, fShowIcon)], 0);
    // The clock setting was not touched, so it must still be on.
    EXPECT_EQ(prf[5 + offsetof(Preferences, fShowClock)], 1);
}

TEST_F(PreferencesDialog, CancelRevertsWithoutWritingAndEscapeAsksFirst) {
    boot();
    fs::remove(c("WINDOWS/VANTSHEL.PRF"));
    open();
    click(kShowIcon);
    click(kCancel);
    EXPECT_FALSE(box());
    EXPECT_TRUE(icon_visible());
    EXPECT_FALSE(fs::exists(c("WINDOWS/VANTSHEL.PRF")));

    open();
    // An unsaved change is what makes Escape ask.
    click(kClock);
    keys({VK_ESCAPE});
    std::optional<WindowInfo> question = dialog("Vantrell");
    ASSERT_TRUE(question);
    EXPECT_EQ(child_text(question->hwnd, 101), "Save changes to preferences?");
    // No drops the change and closes the dialog too.
    keys({'N'});
    EXPECT_FALSE(box());
    EXPECT_FALSE(fs::exists(c("WINDOWS/VANTSHEL.PRF")));
    // Without changes Escape just closes.
    open();
    keys({VK_ESCAPE});
    EXPECT_FALSE(box());
}

TEST_F(PreferencesDialog, ChangesAskBeforeTheProgramEndsAndCancelKeepsItRunning) {
    boot();
    open();
    click(kClock);
    // The close goes to the main window, not to the dialog, yet the dialog's pending change must
    // hold it up.
    session::driver::spawn_task("CLOSER", 0, [] {
        PostMessage(FindWindow("VANTSHEL", nullptr), WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    session::driver::run_until_idle();
    ASSERT_TRUE(dialog("Vantrell"));
    keys({VK_ESCAPE});  // Cancel: the end is refused
    EXPECT_TRUE(main_window());
    EXPECT_TRUE(box());
}

TEST_F(PreferencesDialog, OpensOnceAndASecondCopyOfTheProgramBringsItUp) {
    boot();
    run_command("C:\\VANTSHEL\\VANTSHEL.EXE");  // a second copy without a document
    ASSERT_TRUE(box());
    // The dialog is already up from the second copy, so this request must not add another.
    open();
    int boxes = 0;
    for (const WindowInfo& w : windows()) boxes += w.title == "Vantrell: Preferences";
    EXPECT_EQ(boxes, 1);
}

}  // namespace
