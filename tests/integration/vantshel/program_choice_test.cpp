// The "Choose Program" dialogs in the running session: a document of a type that no program
// claims asks for any program item and can make the association stick; one that several
// program items claim asks among them.
#include "shell/core/nodeblock.h"
#include "shell/menu/config.h"
#include "shell/menu/menuitem.h"
#include "vantshel_session.h"

namespace {

using namespace vantshel_test;

class ProgramChoice : public VantshelSession {
  protected:
    // Runs a command through the Run dialog (Ctrl+Alt+R).
    void run(const std::string& command) {
        keys({VK_CONTROL, VK_MENU, 'R'});
        ASSERT_TRUE(dialog("Vantrell: Run"));
        host::type_text(command);
        keys({VK_RETURN});
    }
    std::optional<WindowInfo> chooser() { return dialog("Choose Program"); }
    // The entries of the chooser's list box.
    int list_count(int id) {
        HWND list = 0;
        for (const WindowInfo& w : windows())
            if (w.parent == chooser()->hwnd && w.id == id) list = w.hwnd;
        int count = -1;
        session::driver::spawn_task(
            "READER", 0, [list, &count] { count = (int)SendMessage(list, LB_GETCOUNT, 0, 0); });
        session::driver::run_until_idle();
        return count;
    }
    std::string win_ini() {
        std::vector<BYTE> b = read_file(c("WINDOWS/WIN.INI"));
        return std::string(b.begin(), b.end());
    }
    // VANTSHEL.CFG with the top menu and two program items that own TXT.
    void two_programs_owning_txt() {
        HGLOBAL tree = NodeBlockCreate(CONFIG_FLAGS, 0);
        const BYTE top[] = {IK_TOPMENU, 0};
        NodeAddChild(tree, 0, 0, sizeof top, top);
        for (const char* name : {"Zeta Editor", "Alpha Editor"}) {
            LPITEMCOPY item = NewProgramItem(name, "c:\\windows\\notepad.exe", "", "TXT ", "*.*");
            NodeAddChild(tree, TOPMENU_NODE, 0, ItemCopyLength(item), item);
            FreeItemCopy(item);
        }
        write_file(c("WINDOWS/VANTSHEL.CFG"), config_file(tree));
        // Without WIN.INI's own txt= entry, which would otherwise win.
        std::string ini = win_ini();
        ini.erase(ini.find("txt=notepad.exe ^.txt\r\n"), 23);
        std::ofstream(c("WINDOWS/WIN.INI"), std::ios::trunc) << ini;
    }
};

TEST_F(ProgramChoice, WithoutAnAssociationAnyProgramMayOpenItAndTheChoiceCanStick) {
    boot();
    run("c:\\config.sys");
    std::optional<WindowInfo> box = chooser();
    ASSERT_TRUE(box);
    EXPECT_EQ(child_text(box->hwnd, 106), "No association exists for CONFIG.SYS!");
    EXPECT_GT(list_count(101), 5);  // every program item of the menu
    host::type_text("n");           // type-ahead to Notepad
    keys({VK_MENU, 'A'});           // associate
    keys({VK_RETURN});
    EXPECT_FALSE(chooser());
    EXPECT_TRUE(find([](const WindowInfo& w) { return w.title == "Notepad - CONFIG.SYS"; }));
    EXPECT_NE(win_ini().find("sys=c:\\vantshel\\vantshel.exe ^.sys"), std::string::npos);
    // From now on the file opens without a question.
    run("c:\\config.sys");
    EXPECT_FALSE(chooser());
}

TEST_F(ProgramChoice, CancelStartsNothing) {
    boot();
    run("c:\\config.sys");
    ASSERT_TRUE(chooser());
    keys({VK_ESCAPE});
    EXPECT_FALSE(chooser());
    EXPECT_FALSE(find([](const WindowInfo& w) { return w.title == "Notepad - CONFIG.SYS"; }));
    EXPECT_EQ(win_ini().find("sys="), std::string::npos);
}

TEST_F(ProgramChoice, SeveralClaimantsAreOfferedInNameOrder) {
    two_programs_owning_txt();
    boot();
    run("c:\\docs\\todo.txt");
    std::optional<WindowInfo> box = chooser();
    ASSERT_TRUE(box);
    EXPECT_EQ(child_text(box->hwnd, 101), "TODO.TXT has multiple associations...");
    EXPECT_EQ(list_count(100), 2);  // the two claimants, not every program item
    keys({VK_RETURN});              // the first, "Alpha Editor"
    EXPECT_FALSE(chooser());
    EXPECT_TRUE(find([](const WindowInfo& w) { return w.title == "Notepad - TODO.TXT"; }));
}

}  // namespace
