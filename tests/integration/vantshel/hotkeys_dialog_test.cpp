// "Define Hot Keys" in the running session: the hot-key field's handling of key presses and its
// warnings, the built-in functions' keys working at once, after a restart, and back after Cancel.
#include "dos/drive_map.h"
#include "host/session_input.h"
#include "kernel/loader.h"
#include "kernel/memory.h"
#include "kernel/module_table.h"
#include "vantshel_session.h"

namespace {

using namespace vantshel_test;

constexpr int kField = 103, kFunctions = 114, kDefineHotKeys = 131;
constexpr int kDateStamp = 2, kTimeStamp = 12;

class DefineHotKeys : public VantshelSession {
  protected:
    static std::optional<WindowInfo> prefs() { return dialog("Vantrell: Preferences"); }
    static std::optional<WindowInfo> box() { return dialog("Define Hot Keys"); }

    // A click after a pause, so that two clicks on one button are no double click.
    static void click(const WindowInfo& w) {
        session::driver::advance_clock(1000);
        host::mouse_action(host::MouseAction::Click, session::driver::MouseButton::Left,
                           (w.window_rect.left + w.window_rect.right) / 2,
                           (w.window_rect.top + w.window_rect.bottom) / 2, {});
    }
    static WindowInfo control(HWND parent, int id) {
        std::optional<WindowInfo> w =
            find([&](const WindowInfo& c) { return c.parent == parent && c.id == id; });
        EXPECT_TRUE(w) << id;
        return w.value_or(WindowInfo{});
    }

    // Preferences, then its Define Hot Keys button, as a user clicks it.
    void open() {
        session::driver::spawn_task("OPENER", 0, [] {
            PostMessage(FindWindow("VANTSHEL", nullptr), WM_SYSCOMMAND, 96, 0);
        });
        session::driver::run_until_idle();
        ASSERT_TRUE(prefs());
        click(control(prefs()->hwnd, kDefineHotKeys));
        ASSERT_TRUE(box());
    }
    // Selects a function from the keyboard: Alt+F reaches the list from the field, and every
    // new selection hands the focus to the field.
    static void choose(int index) {
        keys({VK_MENU, 'F'});
        keys({VK_HOME});
        for (int i = 0; i < index; i++) {
            keys({VK_MENU, 'F'});
            keys({VK_DOWN});
        }
    }
    static std::string field() { return child_text(box()->hwnd, kField); }
    static bool field_has_focus() { return control(box()->hwnd, kField).focus; }

    // The texts of the message boxes now up, each answered with Enter.
    static std::vector<std::string> warnings() {
        std::vector<std::string> shown;
        while (std::optional<WindowInfo> m = dialog("Vantrell")) {
            std::string text = child_text(m->hwnd, 101);
            std::replace(text.begin(), text.end(), '\n', ' ');
            shown.push_back(text);
            keys({VK_RETURN});
            if (shown.size() > 3) break;
        }
        return shown;
    }

    void start_notepad() {
        run_command("notepad.exe");
        ASSERT_TRUE(notepad_text());
    }
    static std::optional<std::string> notepad_text() {
        std::optional<WindowInfo> edit = find(
            [](const WindowInfo& w) { return w.class_name == "EDIT" && w.module != "VANTSHEL"; });
        return edit ? std::optional<std::string>(edit->title) : std::nullopt;
    }
    static bool launch_menu_open() {
        return find([](const WindowInfo& w) { return w.class_name == "LMENU" && w.visible; })
            .has_value();
    }

    void restart() {
        session::driver::shutdown();
        session::reset_modules();
        session::reset_loader();
        session::reset_drive_map();
        boot(kMay7);
    }

    static constexpr host::ClockStart kMay7{1992, 5, 7, 13, 5};
};

const std::string kNotRecommended = "Warning: The chosen hot key is not recommended.";
const std::string kInUse = "Warning: The chosen hot key is currently assigned elsewhere.";

TEST_F(DefineHotKeys, TheFieldNamesEachCombinationAndWarnsAboutDoubtfulOnes) {
    struct KeyCase {
        std::vector<BYTE> combo;
        const char* shown;
        std::vector<std::string> warnings;
    };
    const KeyCase cases[] = {
        {{'5'}, "Ctrl+Alt+5", {}},
        {{VK_CONTROL}, "Ctrl+Alt+5", {}},  // qualifiers alone change nothing
        {{VK_SHIFT}, "Ctrl+Alt+5", {}},
        {{VK_SHIFT, VK_F2}, "Shift+F2", {}},  // function keys are never warned about
        {{VK_BACK}, "None", {}},
        {{VK_CONTROL, 'A'}, "Ctrl+A", {kNotRecommended}},
        {{VK_SHIFT, 'B'}, "Ctrl+Alt+Shift+B", {}},
        {{VK_DELETE}, "None", {}},
        {{VK_SHIFT, VK_DELETE}, "Shift+Delete", {kNotRecommended}},
        {{VK_CONTROL, VK_SHIFT, VK_HOME}, "Ctrl+Shift+Home", {}},
        // The Vantrell Menu's key reaches the field instead of opening the menu.
        {{'S'}, "Ctrl+Alt+S", {kInUse}},
        {{VK_CONTROL, VK_MENU, 'Q'}, "Ctrl+Alt+Q", {kInUse}},
        {{VK_SHIFT, '1'}, "Ctrl+Alt+Shift+1", {}},
        {{VK_CONTROL, VK_MENU, 'Z'}, "Ctrl+Alt+Z", {}},
        {{VK_CAPITAL}, "Ctrl+Alt+Z", {}},
        {{VK_CAPITAL}, "Ctrl+Alt+Z", {}},
        {{VK_MENU, 'K'}, "Ctrl+Alt+Z", {}},  // the field's own mnemonic
    };
    boot();
    open();
    choose(kTimeStamp);
    ASSERT_TRUE(field_has_focus());
    EXPECT_EQ(field(), "None");
    for (const KeyCase& k : cases) {
        SCOPED_TRACE(k.shown);
        host::press_keys(k.combo);
        EXPECT_EQ(warnings(), k.warnings);
        EXPECT_EQ(field(), k.shown);
        EXPECT_TRUE(field_has_focus());
    }
    // Alt+letter works as the dialog's mnemonic and leaves the field as it was.
    keys({VK_MENU, 'F'});
    EXPECT_TRUE(control(box()->hwnd, kFunctions).focus);
    EXPECT_EQ(field(), "Ctrl+Alt+Z");
}

TEST_F(DefineHotKeys, AKeyTheKeyboardDriverCannotNameShowsAsNone) {
    Preferences p = plain_preferences();
    p.hotKeys[kDateStamp] = 0xC000 | 'D';  // no scan code to name it by
    p.hotKeys[kTimeStamp] = ctrl_alt('W');
    write_file(c("WINDOWS/VANTSHEL.PRF"), preferences_file(p));
    boot();
    open();
    choose(kDateStamp);
    EXPECT_EQ(field(), "None");
    choose(kTimeStamp);
    EXPECT_EQ(field(), "Ctrl+Alt+W");
    // Looking at the slots changed none of them: OK leaves the file as it was.
    const auto before = fs::last_write_time(c("WINDOWS/VANTSHEL.PRF"));
    keys({VK_RETURN});
    EXPECT_FALSE(box());
    click(control(prefs()->hwnd, IDOK));
    EXPECT_FALSE(prefs());
    EXPECT_EQ(fs::last_write_time(c("WINDOWS/VANTSHEL.PRF")), before);
    EXPECT_EQ(read_file(c("WINDOWS/VANTSHEL.PRF")), preferences_file(p));
}

// Whichever allocation of opening the dialog fails, the dialog either works with its field or
// does not open and says why; no slot is lost either way.
TEST_F(DefineHotKeys, AFailedAllocationShowsTheMessageAndKeepsTheSlots) {
    boot();
    open();
    keys({VK_ESCAPE});
    int refused = 0;
    for (unsigned n = 1; n <= 12; n++) {
        SCOPED_TRACE(n);
        session::fail_nth_allocation(n);
        click(control(prefs()->hwnd, kDefineHotKeys));
        session::reset_memory_faults();
        if (std::optional<WindowInfo> message = dialog("Vantrell")) {
            EXPECT_TRUE(find([&](const WindowInfo& w) {
                return w.parent == message->hwnd && w.title == "Not enough memory!";
            }));
            refused++;
            keys({VK_RETURN});
            EXPECT_FALSE(box());
            continue;
        }
        ASSERT_TRUE(box());
        choose(kDateStamp);
        EXPECT_EQ(field(), "Ctrl+Alt+D");
        keys({VK_ESCAPE});
    }
    EXPECT_GT(refused, 0);
    open();
    choose(kDateStamp);
    EXPECT_EQ(field(), "Ctrl+Alt+D");
}

TEST_F(DefineHotKeys, ANewDateStampKeyWorksAtOnceAndAfterARestart) {
    fs::remove(c("WINDOWS/VANTSHEL.PRF"));
    boot(kMay7);
    open();
    choose(kDateStamp);
    EXPECT_EQ(field(), "Ctrl+Alt+D");
    keys({'5'});
    EXPECT_EQ(warnings(), std::vector<std::string>{});
    keys({VK_RETURN});  // OK
    EXPECT_FALSE(box());
    ASSERT_TRUE(prefs());

    start_notepad();
    keys({VK_CONTROL, VK_MENU, '5'});
    keys({VK_CONTROL, VK_MENU, 'D'});  // the old key does nothing any more
    EXPECT_EQ(notepad_text(), "5/7/92");

    click(control(prefs()->hwnd, IDOK));
    EXPECT_FALSE(prefs());
    const std::vector<BYTE> prf = read_file(c("WINDOWS/VANTSHEL.PRF"));
    ASSERT_EQ(prf.size(), 140u);
    DWORD saved;
    std::memcpy(&saved, &prf[5 + offsetof(Preferences, hotKeys) + 4 * kDateStamp], 4);
    EXPECT_EQ(LOWORD(saved), 0xC000 | '5');

    restart();
    start_notepad();
    keys({VK_CONTROL, VK_MENU, '5'});
    EXPECT_EQ(notepad_text(), "5/7/92");
}

TEST_F(DefineHotKeys, CancelPutsBackEveryKeyChangedWhileTheDialogWasOpen) {
    fs::remove(c("WINDOWS/VANTSHEL.PRF"));
    boot(kMay7);
    open();
    choose(kDateStamp);
    keys({'5'});
    choose(kTimeStamp);
    keys({VK_CONTROL, VK_MENU, 'D'});
    EXPECT_EQ(warnings(), std::vector<std::string>{});  // the Date Stamp gave it up
    keys({VK_ESCAPE});                                  // Cancel
    EXPECT_FALSE(box());

    start_notepad();
    keys({VK_CONTROL, VK_MENU, '5'});
    keys({VK_CONTROL, VK_MENU, 'D'});
    EXPECT_EQ(notepad_text(), "5/7/92");  // one stamp: Ctrl+Alt+D is the Date Stamp's again
    // With the field gone, hot keys are carried out again.
    keys({VK_CONTROL, VK_MENU, 'S'});
    EXPECT_TRUE(launch_menu_open());
    keys({VK_ESCAPE});

    open();
    choose(kDateStamp);
    EXPECT_EQ(field(), "Ctrl+Alt+D");
    choose(kTimeStamp);
    EXPECT_EQ(field(), "None");
    keys({VK_ESCAPE});
    click(control(prefs()->hwnd, IDOK));
    EXPECT_FALSE(fs::exists(c("WINDOWS/VANTSHEL.PRF")));  // nothing changed, nothing written
}

}  // namespace
