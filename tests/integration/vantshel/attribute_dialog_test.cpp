// The item attribute dialogs in the running session, reached through the Run dialog's
// "&Install": the command becomes a program item at the end of the root menu, saved in
// VANTSHEL.CFG, and bad fields are refused with their messages and kept as typed.
#include <cstring>

#include "shell/core/nodeblock.h"
#include "shell/menu/config.h"
#include "shell/menu/menuitem.h"
#include "vantshel_session.h"

namespace {

using namespace vantshel_test;

constexpr int kName = 100, kCommand = 114, kDirectory = 112;

class AttributeDialog : public VantshelSession {
  protected:
    // The Run dialog with a typed command, and its Install pressed.
    void install(const std::string& command) {
        session::driver::spawn_task("OPENER", 0, [] {
            PostMessage(FindWindow("VANTSHEL", nullptr), WM_SYSCOMMAND, 32, 0);
        });
        session::driver::run_until_idle();
        ASSERT_TRUE(dialog("Vantrell: Run"));
        host::type_text(command);
        keys({VK_MENU, 'I'});
    }
    std::optional<WindowInfo> attributes() { return dialog("Program Attributes"); }
    HWND field(const std::optional<WindowInfo>& box, int id) {
        std::optional<WindowInfo> w =
            find([&](const WindowInfo& c) { return c.parent == box->hwnd && c.id == id; });
        return w ? w->hwnd : 0;
    }
    std::string text(HWND h) {
        std::string out;
        session::driver::spawn_task("READER", 0, [h, &out] {
            char buf[256] = "";
            GetWindowText(h, buf, sizeof buf);
            out = buf;
        });
        session::driver::run_until_idle();
        return out;
    }
    void set_text(HWND h, const std::string& value) {
        session::driver::spawn_task("WRITER", 0, [h, value] { SetWindowText(h, value.c_str()); });
        session::driver::run_until_idle();
    }
    // The strings of the last item of the root menu in VANTSHEL.CFG, and the item count.
    std::vector<std::string> last_saved_item(int* count) {
        std::vector<BYTE> file = read_file(c("WINDOWS/VANTSHEL.CFG"));
        std::vector<std::string> strings;
        if (file.size() < 5) return strings;
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, file.size() - 5);
        std::memcpy(GlobalLock(h), file.data() + 5, file.size() - 5);
        GlobalUnlock(h);
        *count = NodeChildCount(h, TOPMENU_NODE);
        const BYTE* item = NodeData(h, NodeChildAt(h, TOPMENU_NODE, *count));
        if (item && item[MI_KIND] == IK_PROGRAM)
            for (int n = 1; n <= 5; n++) strings.push_back(ItemString(item, n));
        if (item) NodeBlockUnpin(h);
        GlobalFree(h);
        return strings;
    }
};

TEST_F(AttributeDialog, InstallMakesTheCommandAProgramItemThatRunsItLiterally) {
    boot();
    int before = 0;
    last_saved_item(&before);
    install("calc ^");
    std::optional<WindowInfo> box = attributes();
    ASSERT_TRUE(box);
    EXPECT_EQ(text(field(box, kCommand)), "calc ^^");
    EXPECT_EQ(text(field(box, kName)), "CALC");
    keys({VK_RETURN});  // OK has the focus
    EXPECT_FALSE(attributes());

    int count = 0;
    EXPECT_EQ(last_saved_item(&count),
              (std::vector<std::string>{"CALC", "calc ^^", "", "", "*.*"}));
    EXPECT_EQ(count, before + 1);
    // The Run dialog shows the command as the item runs it.
    std::optional<WindowInfo> run = dialog("Vantrell: Run");
    ASSERT_TRUE(run);
    EXPECT_EQ(text(field(run, 100)), "calc ^");
}

TEST_F(AttributeDialog, CancelAddsNothing) {
    boot();
    int before = 0;
    std::vector<std::string> last = last_saved_item(&before);
    install("calc");
    ASSERT_TRUE(attributes());
    keys({VK_ESCAPE});
    EXPECT_FALSE(attributes());
    int count = 0;
    EXPECT_EQ(last_saved_item(&count), last);
    EXPECT_EQ(count, before);
}

// Each refusal shows its message over the dialog, which stays open with the fields as typed.
TEST_F(AttributeDialog, BadFieldsAreRefusedInOrderAndKeptAsTyped) {
    boot();
    install("calc");
    std::optional<WindowInfo> box = attributes();
    ASSERT_TRUE(box);
    set_text(field(box, kCommand), "c:\\b|d.exe");
    set_text(field(box, kDirectory), "c:\\no|dir");
    keys({VK_RETURN});
    std::optional<WindowInfo> message = dialog("Vantrell");
    ASSERT_TRUE(message);
    EXPECT_EQ(child_text(message->hwnd, 101), "Invalid command line entered.");
    keys({VK_RETURN});
    ASSERT_TRUE(attributes());
    EXPECT_EQ(text(field(box, kCommand)), "c:\\b|d.exe");

    set_text(field(box, kCommand), "C:\\Calc.EXE");
    keys({VK_RETURN});
    message = dialog("Vantrell");
    ASSERT_TRUE(message);
    EXPECT_EQ(child_text(message->hwnd, 101), "Invalid directory entered.");
    keys({VK_RETURN});
    ASSERT_TRUE(attributes());
    EXPECT_EQ(text(field(box, kCommand)), "C:\\Calc.EXE");
    EXPECT_EQ(text(field(box, kDirectory)), "c:\\no|dir");
}

// The fields refuse what is typed beyond their limits: nothing is cut afterwards.
TEST_F(AttributeDialog, TypingBeyondAFieldsLimitIsRefused) {
    boot();
    install("calc");
    std::optional<WindowInfo> box = attributes();
    ASSERT_TRUE(box);
    keys({VK_MENU, 'N'});  // the name field
    keys({VK_END});
    host::type_text(std::string(50, 'n'));
    EXPECT_EQ(text(field(box, kName)), "CALC" + std::string(36, 'n'));
    keys({VK_RETURN});
    EXPECT_FALSE(attributes());
    int count = 0;
    std::vector<std::string> saved = last_saved_item(&count);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved[0], "CALC" + std::string(36, 'n'));
}

// A command whose doubled carets would not fit its 127 characters is refused rather than cut,
// which would leave a single caret that means a document.
TEST_F(AttributeDialog, InstallRefusesACommandTooLongOnceItsCaretsAreDoubled) {
    boot();
    install("calc " + std::string(121, 'a') + "^");
    EXPECT_FALSE(attributes());
    std::optional<WindowInfo> message = dialog("Vantrell");
    ASSERT_TRUE(message);
    std::string text = child_text(message->hwnd, 101);
    std::replace(text.begin(), text.end(), '\n', ' ');
    EXPECT_EQ(text, "Command line too long launching CALC!");
    keys({VK_RETURN});
    EXPECT_TRUE(dialog("Vantrell: Run"));
}

}  // namespace
