// The Browse dialog's choosers where the running program uses them: the replacement of a menu
// item's missing program, "Choose Document" for a program item that needs a document, and the
// Browse and Change buttons of the Run, association and program attribute dialogs.
#include <cctype>

#include "shell/core/nodeblock.h"
#include "shell/menu/config.h"
#include "shell/menu/menuitem.h"
#include "vantshel_session.h"

namespace {

using namespace vantshel_test;

class BrowseSession : public VantshelSession {
  protected:
    // VANTSHEL.CFG with the top menu and one program item (node 2).
    void one_program(const char* name, const char* command, const char* dir,
                     const char* filter = "*.*") {
        HGLOBAL tree = NodeBlockCreate(CONFIG_FLAGS, 0);
        const BYTE top[] = {IK_TOPMENU, 0};
        NodeAddChild(tree, 0, 0, sizeof top, top);
        LPITEMCOPY item = NewProgramItem(name, command, dir, "", filter);
        NodeAddChild(tree, TOPMENU_NODE, 0, ItemCopyLength(item), item);
        FreeItemCopy(item);
        write_file(c("WINDOWS/VANTSHEL.CFG"), config_file(tree));
    }
    static void from_other_task(std::function<void()> work) {
        session::driver::spawn_task("HELPER", 0, std::move(work));
        session::driver::run_until_idle();
    }
    // The menu item run as the launch menu has it run (UM_LAUNCHITEM).
    static void launch_item(int node) {
        from_other_task([node] { PostMessage(FindWindow("VANTSHEL", nullptr), 0x400E, node, 0); });
    }
    static void main_command(WPARAM command) {
        from_other_task(
            [command] { PostMessage(FindWindow("VANTSHEL", nullptr), WM_SYSCOMMAND, command, 0); });
    }
    std::string config() { return read_text(c("WINDOWS/VANTSHEL.CFG")); }
    static bool has(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
    // The text of a control of the dialog as the program reads it.
    static std::string text_of(HWND dlg, int id) {
        std::string out;
        from_other_task([dlg, id, &out] {
            char text[160] = "";
            GetDlgItemText(dlg, id, text, sizeof text);
            out = text;
        });
        return out;
    }
    static void set_text(HWND dlg, int id, const std::string& text) {
        from_other_task([dlg, id, text] { SetDlgItemText(dlg, id, text.c_str()); });
    }
    // Picks the first entry of the open Browse dialog's list beginning with the letter, by
    // typing it, and opens it with Enter.
    static void pick(char letter) {
        keys({BYTE(std::toupper(letter))});
        keys({VK_RETURN});
    }
    static std::string message_text() {
        std::optional<WindowInfo> box = dialog("Vantrell");
        if (!box) return "";
        std::string s = child_text(box->hwnd, 101);
        std::replace(s.begin(), s.end(), '\n', ' ');
        return s;
    }
    // The focus put into a control, as a click into it would.
    static void focus(HWND dlg, int id) {
        from_other_task([dlg, id] { SetFocus(GetDlgItem(dlg, id)); });
    }
    static bool notepad_on(const std::string& file) { return bool(titled("Notepad - " + file)); }
};

TEST_F(BrowseSession, AMissingProgramIsReplacedInTheConfigurationWhenTheUserAgrees) {
    one_program("Editor", "c:\\windows\\gone.exe c:\\docs\\todo.txt", "");
    boot();
    launch_item(2);
    EXPECT_EQ(message_text(),
              "Can't find program GONE.EXE in menu item \"Editor\"!  Choose a replacement?");
    keys({'Y'});
    ASSERT_TRUE(dialog("Find Program: GONE.EXE"));
    pick('n');  // notepad.exe, in the Windows directory where the chooser starts
    EXPECT_FALSE(dialog("Find Program: GONE.EXE"));
    std::string cfg = config();
    EXPECT_TRUE(has(cfg, std::string("c:\\windows\\notepad.exe c:\\docs\\todo.txt\0", 41)));
    EXPECT_FALSE(has(cfg, "gone.exe"));
    EXPECT_TRUE(notepad_on("TODO.TXT"));  // and the item runs with its new program
}

TEST_F(BrowseSession, DecliningTheReplacementLeavesTheConfigurationByteForByte) {
    one_program("Editor", "c:\\windows\\gone.exe /x", "");
    boot();
    const std::vector<BYTE> before = read_file(c("WINDOWS/VANTSHEL.CFG"));
    launch_item(2);
    ASSERT_FALSE(message_text().empty());
    keys({'N'});
    EXPECT_EQ(message_text(), "");
    EXPECT_FALSE(dialog("Find Program: GONE.EXE"));
    EXPECT_EQ(read_file(c("WINDOWS/VANTSHEL.CFG")), before);

    // Yes, then Cancel in the chooser, changes nothing either.
    launch_item(2);
    keys({'Y'});
    ASSERT_TRUE(dialog("Find Program: GONE.EXE"));
    keys({VK_ESCAPE});
    EXPECT_EQ(message_text(), "");
    EXPECT_EQ(read_file(c("WINDOWS/VANTSHEL.CFG")), before);
}

TEST_F(BrowseSession, AProgramItemWithoutItsDocumentAsksForOneAndCanInstallIt) {
    one_program("Editor", "notepad.exe ^", "c:\\docs", "*.txt");
    boot();
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        launch_item(2);
        std::optional<WindowInfo> box = dialog("Choose Document");
        ASSERT_TRUE(box);
        EXPECT_EQ(child_text(box->hwnd, 105), "Editor");
        keys({VK_MENU, 'I'});  // install the document under the program
        focus(box->hwnd, 92);
        pick('t');
        EXPECT_FALSE(dialog("Choose Document"));
        EXPECT_TRUE(notepad_on("TODO.TXT"));
        from_other_task([] {
            while (HWND w = FindWindow("Notepad", nullptr)) DestroyWindow(w);
        });
    }
    // Installed once and replaced the second time, not twice.
    std::string cfg = config();
    std::string record = std::string("todo.txt\0c:\\docs\\todo.txt\0", 26);
    ASSERT_TRUE(has(cfg, record));
    EXPECT_EQ(cfg.find(record), cfg.rfind(record));
}

TEST_F(BrowseSession, ChooseDocumentRemembersTheFilterForTheProgram) {
    one_program("Editor", "notepad.exe ^", "c:\\docs", "*.txt");
    boot();
    launch_item(2);
    ASSERT_TRUE(dialog("Choose Document"));
    keys({VK_MENU, 'F'});
    keys({VK_HOME});
    keys({VK_SHIFT, VK_END});
    host::type_text("*.wri");
    keys({VK_RETURN});  // the new filter
    focus(dialog("Choose Document")->hwnd, 92);
    pick('r');  // report.wri
    EXPECT_FALSE(dialog("Choose Document"));
    EXPECT_TRUE(has(config(), std::string("c:\\docs\0\0*.wri", 14)));
}

TEST_F(BrowseSession, RunDialogBrowseKeepsTheArgumentsAndChangePicksTheDirectory) {
    boot();
    main_command(32);  // the main window's Run...
    std::optional<WindowInfo> run = dialog("Vantrell: Run");
    ASSERT_TRUE(run);
    host::type_text("c:\\apps\\edit.exe c:\\docs\\todo.txt");
    keys({VK_MENU, 'B'});
    ASSERT_TRUE(dialog("Choose Program"));
    pick('n');
    EXPECT_EQ(text_of(run->hwnd, 100), "c:\\windows\\notepad.exe c:\\docs\\todo.txt");

    keys({VK_MENU, 'C'});
    std::optional<WindowInfo> chooser = dialog("Choose Directory");
    ASSERT_TRUE(chooser);
    pick('s');  // into [system]
    std::optional<WindowInfo> ok =
        find([&](const WindowInfo& w) { return w.parent == chooser->hwnd && w.id == 100; });
    ASSERT_TRUE(ok);
    host::mouse_action(host::MouseAction::Click, session::driver::MouseButton::Left,
                       (ok->window_rect.left + ok->window_rect.right) / 2,
                       (ok->window_rect.top + ok->window_rect.bottom) / 2, {});
    session::driver::run_until_idle();
    EXPECT_EQ(text_of(run->hwnd, 102), "c:\\windows\\system");

    focus(run->hwnd, 100);
    keys({VK_RETURN});
    EXPECT_TRUE(notepad_on("TODO.TXT"));
}

TEST_F(BrowseSession, AFileFoundBySearchingFromTheChooserComesWithItsFullPath) {
    write_file(c("WINDOWS/SYSTEM/TOOL.EXE"), {'M', 'Z'});
    boot();
    main_command(32);
    std::optional<WindowInfo> run = dialog("Vantrell: Run");
    ASSERT_TRUE(run);
    host::type_text("c:\\apps\\old.exe /x");
    keys({VK_MENU, 'B'});
    ASSERT_TRUE(dialog("Choose Program"));
    keys({VK_MENU, 'S'});
    std::optional<WindowInfo> search = dialog("Search");
    ASSERT_TRUE(search);
    keys({VK_MENU, 'F'});  // by name, "*.*"
    // "Current directory & subdirs", the second location, clicked.
    HWND locations =
        find([&](const WindowInfo& w) { return w.parent == search->hwnd && w.id == 113; })->hwnd;
    POINT at{};
    from_other_task([locations, &at] {
        RECT r;
        SendMessage(locations, LB_GETITEMRECT, 1, (LPARAM)&r);
        at = POINT{r.left + 20, (r.top + r.bottom) / 2};
        ClientToScreen(locations, &at);
    });
    host::mouse_action(host::MouseAction::Click, session::driver::MouseButton::Left, at.x, at.y,
                       {});
    session::driver::run_until_idle();
    keys({VK_RETURN});  // Search
    EXPECT_FALSE(dialog("Search"));
    ASSERT_TRUE(dialog("Choose Program"));
    pick('t');  // tool.exe, found below the Windows directory
    EXPECT_FALSE(dialog("Choose Program"));
    EXPECT_EQ(text_of(run->hwnd, 100), "c:\\windows\\system\\tool.exe /x");
}

TEST_F(BrowseSession, AssociationDialogBrowseFillsTheCommand) {
    boot();
    main_command(80);  // Association...
    std::optional<WindowInfo> assoc = titled("Vantrell: Association");
    ASSERT_TRUE(assoc);
    keys({VK_MENU, 'W'});  // a Windows association, whose command Browse fills
    set_text(assoc->hwnd, 105, "old.exe ^.abc");
    keys({VK_MENU, 'B'});
    ASSERT_TRUE(dialog("Choose Program"));
    pick('w');  // winfile.exe
    EXPECT_EQ(text_of(assoc->hwnd, 105), "c:\\windows\\winfile.exe ^.abc");
}

TEST_F(BrowseSession, ProgramAttributesBrowseAndChangeFillTheirFields) {
    boot();
    main_command(32);
    std::optional<WindowInfo> run = dialog("Vantrell: Run");
    ASSERT_TRUE(run);
    host::type_text("calc /m");
    keys({VK_MENU, 'I'});  // Install opens the new item's attribute dialog
    std::optional<WindowInfo> attr = dialog("Program Attributes");
    ASSERT_TRUE(attr);
    keys({VK_MENU, 'B'});
    ASSERT_TRUE(dialog("Choose Program"));
    pick('w');  // winfile.exe
    EXPECT_EQ(text_of(attr->hwnd, 114), "c:\\windows\\winfile.exe /m");
    keys({VK_MENU, 'C'});
    std::optional<WindowInfo> chooser = dialog("Choose Directory");
    ASSERT_TRUE(chooser);
    keys({VK_ESCAPE});
    EXPECT_EQ(text_of(attr->hwnd, 112), "");  // cancelled: unchanged
}

}  // namespace
