// The attribute dialogs as the user meets them: each kind's dialog filled from the record it
// is handed, refusing its bad field with the message over the dialog and the text kept,
// building the record on OK, nothing on Cancel, and the hot-key field's warnings.
#include "shell/editor/attrdlg.h"

#include <algorithm>
#include <functional>
#include <string>

#include "shell/core/state.h"
#include "shell/files/filectl.h"
#include "shell/menu/config.h"
#include "shell/prefs/hotkeyfield.h"
#include "shell_task.h"

namespace shelltest {
namespace {

LPITEMCOPY result;
bool closed;

class AttrDialogs : public ShellTask {
  protected:
    void SetUp() override {
        ShellTask::SetUp();
        in_program([] { ASSERT_TRUE(RegisterFileControls(S.hInst)); });
    }
    // Runs the kind's dialog in the program on the record `make` builds; it stays open until
    // the test ends it.
    void open(BYTE kind, std::function<LPITEMCOPY()> make) {
        result = nullptr;
        closed = false;
        in_program([kind, make] {
            LPITEMCOPY in = make();
            result = RunAttributeDialog(0, kind, in);
            FreeItemCopy(in);
            closed = true;
        });
    }
    void TearDown() override {
        FreeItemCopy(result);
        ShellTask::TearDown();
    }
    static std::string text(HWND h) {
        std::string out;
        in_other_task([h, &out] {
            char buf[256] = "";
            GetWindowText(h, buf, sizeof buf);
            out = buf;
        });
        return out;
    }
    static void set_text(HWND h, const std::string& value) {
        in_other_task([h, value] { SetWindowText(h, value.c_str()); });
    }
    // The text of the program's message box with its line breaks as blanks, or "" when none
    // is up.
    static std::string message() {
        std::optional<WindowInfo> box = dialog("Vantrell");
        if (!box) return "";
        std::optional<WindowInfo> t = child(box->hwnd, 101);
        std::string s = t ? t->title : "";
        std::replace(s.begin(), s.end(), '\n', ' ');
        return s;
    }
};

struct KindCase {
    BYTE kind;
    const char* title;
    std::function<LPITEMCOPY()> make;
    int fieldId;  // the field that is refused
    const char* bad;
    const char* refusal;
    const char* good;
};

TEST_F(AttrDialogs, EachKindRefusesItsBadFieldKeepsItAndBuildsOnOk) {
    const KindCase cases[] = {
        {IK_PROGRAM, "Program Attributes",
         [] { return NewProgramItem("Calc", "calc", "", "", "*.*"); }, 114, "a|b.exe",
         "Invalid command line entered.", "calc.exe"},
        {IK_DOCUMENT, "Document Attributes", [] { return NewDocumentItem("Todo", "c:\\todo.txt"); },
         107, "c:\\docs\\", "Invalid path entered.", "c:\\docs\\todo.txt"},
        {IK_DIRECTORY, "Directory Attributes", [] { return NewDirectoryItem("c:\\docs", "*.*"); },
         104, "docs", "Invalid directory entered.", "c:\\docs"},
        {IK_GROUP, "Group Attributes", [] { return NewGroupItem("Tools"); }, 100, "  ",
         "Please enter a menu name.", "Tools"},
        {IK_PROJECT, "Project Attributes", [] { return NewProjectItem("Morning"); }, 100, "",
         "Please enter a menu name.", "Morning"},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.title);
        open(c.kind, c.make);
        std::optional<WindowInfo> box = dialog(c.title);
        ASSERT_TRUE(box);
        HWND field = child(box->hwnd, c.fieldId)->hwnd;
        set_text(field, c.bad);
        keys({VK_RETURN});  // OK has the focus
        EXPECT_EQ(message(), c.refusal);
        keys({VK_RETURN});
        EXPECT_EQ(message(), "");
        ASSERT_TRUE(dialog(c.title));
        EXPECT_EQ(text(field), c.bad);
        EXPECT_FALSE(closed);

        set_text(field, c.good);
        in_other_task([h = box->hwnd] { SetFocus(GetDlgItem(h, IDOK)); });
        keys({VK_RETURN});
        EXPECT_FALSE(dialog(c.title));
        ASSERT_TRUE(closed);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result[MI_KIND], c.kind);
        FreeItemCopy(result);
        result = nullptr;
    }
}

TEST_F(AttrDialogs, TheFieldsShowTheRecordAndCancelBuildsNothing) {
    open(IK_DOCUMENT, [] {
        LPITEMCOPY d = NewDocumentItem("Todo", "c:\\docs\\todo.txt");
        d[MI_OPTION] = WS_CODE_MINIMIZED;
        return d;
    });
    std::optional<WindowInfo> box = dialog("Document Attributes");
    ASSERT_TRUE(box);
    EXPECT_EQ(text(child(box->hwnd, 101)->hwnd), "Todo");
    EXPECT_EQ(text(child(box->hwnd, 107)->hwnd), "c:\\docs\\todo.txt");
    EXPECT_EQ(text(child(box->hwnd, 105)->hwnd), "Minimized");
    EXPECT_TRUE(child(box->hwnd, 106)->enabled);  // Browse opens the document chooser
    keys({VK_ESCAPE});
    EXPECT_TRUE(closed);
    EXPECT_EQ(result, nullptr);

    open(IK_DIRECTORY, [] {
        LPITEMCOPY d = NewDirectoryItem("c:\\docs", "*.txt");
        d[MI_OPTION] = 0;
        return d;
    });
    box = dialog("Directory Attributes");
    ASSERT_TRUE(box);
    EXPECT_EQ(text(child(box->hwnd, 100)->hwnd), "[docs]");
    std::optional<WindowInfo> filter = child(box->hwnd, 106);
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->class_name, "FILEDIRS");
    EXPECT_EQ(text(child(filter->hwnd, COMBO_ID)->hwnd), "*.txt");
    UINT checked = 2;
    in_other_task([h = box->hwnd, &checked] { checked = IsDlgButtonChecked(h, 107); });
    EXPECT_EQ(checked, 0u);
    keys({VK_RETURN});
    ASSERT_TRUE(closed);
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(ItemString(result, 3), "*.txt");
    EXPECT_EQ(result[MI_OPTION], 0);
}

// A new hot key is checked against the item's own, as it was handed in.
TEST_F(AttrDialogs, TheHotKeyFieldsReportsWarnOfKeysAssignedElsewhere) {
    const DWORD own = MAKELONG(0xC047, MapVirtualKey('G', 0));  // Ctrl+Alt+G
    const DWORD run = 0xC052;   // Ctrl+Alt+R, the Run dialog's by default
    const DWORD free = 0xC05A;  // Ctrl+Alt+Z
    // The item being edited is in the tree with its key.
    open(IK_GROUP, [own] {
        SetConfigTree(NodeBlockCreate(CONFIG_FLAGS, 0));
        InsertCopy(0, 0, NewShortItem(IK_TOPMENU));
        LPITEMCOPY g = NewGroupItem("Tools");
        SetItemHotKey(g, own);
        InsertCopy(TOPMENU_NODE, 0, NewItemCopy(g, ItemCopyLength(g)));
        return g;
    });
    std::optional<WindowInfo> box = dialog("Group Attributes");
    ASSERT_TRUE(box);
    HWND dlg = box->hwnd;
    EXPECT_EQ(text(child(dlg, 101)->hwnd), "Ctrl+Alt+G");  // the hot-key field
    auto report = [dlg](DWORD code) {
        in_other_task([dlg, code] { PostMessage(dlg, UM_HOTKEYNOTIFY, 1, code); });
    };
    report(run);
    EXPECT_EQ(message(), "Warning: The chosen hot key is currently assigned elsewhere.");
    keys({VK_RETURN});
    report(free);
    EXPECT_EQ(message(), "");
    report(own);
    EXPECT_EQ(message(), "");
    keys({VK_RETURN});  // OK
    ASSERT_TRUE(closed);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(ItemHotKey(result), own);
}

}  // namespace
}  // namespace shelltest
