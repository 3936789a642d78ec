// The launch engine and the associations in the running session: hot keys and the launch menu's
// requests starting programs, a second copy handing over a document, the reconciliation of
// WIN.INI and the program items at start-up and on change notices, and the Association dialog.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "harness/vantshel_files.h"
#include "harness/whole_session.h"
#include "host/default_session.h"
#include "host/session_input.h"
#include "host/session_start.h"
#include "kernel/loader.h"
#include "kernel/module_table.h"
#include "shell/core/nodeblock.h"
#include "shell/core/state.h"
#include "shell/menu/config.h"
#include "shell/menu/menuitem.h"
#include "user/controls/register.h"
#include "user/driver.h"
#include "win16/windows.h"

namespace {

namespace fs = std::filesystem;
using harness::WindowInfo;

// A menu item for the configuration file: its bytes and, for items under another, the index
// of the parent among the items before it (-1 for the top menu).
struct ItemSpec {
    std::vector<BYTE> bytes;
    int parent = -1;
};

ItemSpec ProgramItem(const char* cmd, const char* dir, const char* exts, BYTE size = 1,
                     BYTE hotKey = 0) {
    LPITEMCOPY copy = NewProgramItem("Prog", cmd, dir, exts, "*.*");
    copy[MI_OPTION] = size;
    if (hotKey) SetItemHotKey(copy, MAKELONG(0xC000 | hotKey, MapVirtualKey(hotKey, 0)));
    ItemSpec spec{std::vector<BYTE>(copy, copy + ItemCopyLength(copy))};
    FreeItemCopy(copy);
    return spec;
}

ItemSpec DocumentItem(const char* path) {
    LPITEMCOPY copy = NewDocumentItem("Doc", path);
    ItemSpec spec{std::vector<BYTE>(copy, copy + ItemCopyLength(copy))};
    FreeItemCopy(copy);
    return spec;
}

class LaunchSession : public harness::WholeSession {
  protected:
    // VANTSHEL.CFG holding the top menu and the items in order; node n + 2 is item n.
    void WriteConfig(const std::vector<ItemSpec>& items) {
        HGLOBAL tree = NodeBlockCreate(CONFIG_FLAGS, 0);
        const BYTE top[] = {IK_TOPMENU, 0};
        NodeAddChild(tree, 0, 0, sizeof top, top);
        std::vector<int> nodes;
        for (const ItemSpec& item : items) {
            int parent = item.parent < 0 ? TOPMENU_NODE : nodes[item.parent];
            nodes.push_back(
                NodeAddChild(tree, parent, 0, (WORD)item.bytes.size(), item.bytes.data()));
        }
        write_file(c("WINDOWS/VANTSHEL.CFG"), harness::config_file(tree));
    }

    // [Extensions] replaced by the lines given (none: no section at all).
    void WriteExtensions(const std::string& lines) {
        std::string ini = read_text(c("WINDOWS/WIN.INI"));
        std::size_t at = ini.find("[Extensions]");
        if (at != std::string::npos) {
            std::size_t end = ini.find("\n[", at);
            ini.erase(at, end == std::string::npos ? std::string::npos : end + 1 - at);
        }
        if (!lines.empty()) ini += "\n[Extensions]\n" + lines;
        std::ofstream(c("WINDOWS/WIN.INI"), std::ios::trunc) << ini;
    }

    std::string extensions() const {
        std::string ini = read_text(c("WINDOWS/WIN.INI"));
        std::size_t at = ini.find("[Extensions]");
        if (at == std::string::npos) return "";
        std::size_t end = ini.find("\n[", at);
        return ini.substr(at, end == std::string::npos ? std::string::npos : end - at);
    }

    // The program's message box.
    static std::optional<WindowInfo> message_box() { return dialog("Vantrell"); }

    // Runs work in a task of its own (another program, as far as VANTSHEL can tell).
    static void from_other_task(std::function<void()> work) {
        session::driver::spawn_task("HELPER", 0, std::move(work));
        session::driver::run_until_idle();
    }

    static void post_to_main(UINT message, WPARAM wParam) {
        from_other_task([=] { PostMessage(FindWindow("VANTSHEL", nullptr), message, wParam, 0); });
    }

    // Another program changes [Extensions] and tells everybody, as Control Panel would.
    static void change_extension(const char* key, const char* value) {
        from_other_task([=] {
            WriteProfileString("Extensions", key, value);
            SendMessage(HWND_BROADCAST, WM_WININICHANGE, 0, (LPARAM)(std::uintptr_t) "Extensions");
        });
    }

    std::string config_text() const { return read_text(c("WINDOWS/VANTSHEL.CFG")); }
};

// A preferences file with hot keys enabled and no built-in function bound to a key.
std::vector<BYTE> PreferencesWithHotKeys() {
    return harness::preferences_file(harness::plain_preferences());
}

const char kMirror[] = "c:\\vantshel\\vantshel.exe ^.";

// ---- Launching --------------------------------------------------------------------------------

TEST_F(LaunchSession, HotKeyOfAProgramItemStartsItsProgram) {
    WriteConfig({ProgramItem("c:\\windows\\notepad.exe todo.txt", "c:\\docs", "", 3, 'N')});
    write_file(c("WINDOWS/VANTSHEL.PRF"), PreferencesWithHotKeys());
    boot();
    EXPECT_FALSE(titled("Notepad - TODO.TXT"));
    host::press_keys({VK_CONTROL, VK_MENU, 'N'});
    session::driver::run_until_idle();
    std::optional<WindowInfo> notepad = titled("Notepad - TODO.TXT");
    ASSERT_TRUE(notepad);  // found in its start directory, c:\docs
    EXPECT_TRUE(notepad->maximized);
}

// A hot key runs every item that has it, in the tree's order, and no item of another key.
TEST_F(LaunchSession, HotKeyStartsEveryItemThatHasIt) {
    WriteConfig({ProgramItem("c:\\windows\\notepad.exe todo.txt", "c:\\docs", "", 1, 'N'),
                 ProgramItem("c:\\windows\\notepad.exe letter.txt", "c:\\docs", "", 1, 'M'),
                 ProgramItem("c:\\windows\\notepad.exe c:\\config.sys", "", "", 1, 'N')});
    write_file(c("WINDOWS/VANTSHEL.PRF"), PreferencesWithHotKeys());
    boot();
    host::press_keys({VK_CONTROL, VK_MENU, 'N'});
    session::driver::run_until_idle();
    EXPECT_TRUE(titled("Notepad - TODO.TXT"));
    EXPECT_TRUE(titled("Notepad - CONFIG.SYS"));
    EXPECT_FALSE(titled("Notepad - LETTER.TXT"));
}

TEST_F(LaunchSession, DocumentItemOpensThroughWinIniExtensions) {
    WriteConfig({DocumentItem("c:\\docs\\letter.txt")});
    boot();
    post_to_main(0x400E, 2);  // UM_LAUNCHITEM, as the launch menu posts it
    std::optional<WindowInfo> notepad = titled("Notepad - LETTER.TXT");
    ASSERT_TRUE(notepad);
    EXPECT_FALSE(notepad->maximized);
}

TEST_F(LaunchSession, FileChosenInADirectoryListingOpensThroughItsAssociation) {
    LPITEMCOPY dir = NewDirectoryItem("c:\\docs", "*.*");
    ItemSpec listing{std::vector<BYTE>(dir, dir + ItemCopyLength(dir))};
    FreeItemCopy(dir);
    WriteConfig({listing});
    boot();
    auto press = [](BYTE key) {
        host::press_keys({key});
        session::driver::run_until_idle();
    };
    host::press_keys({VK_CONTROL, VK_MENU, 'S'});  // the Vantrell Menu hot key by default
    session::driver::run_until_idle();
    press(VK_RETURN);                     // the first item, [docs], is selected on opening
    session::driver::advance_clock(300);  // its listing: "[..]", letter, phone, report, todo
    for (int i = 0; i < 4; i++) press(VK_DOWN);
    press(VK_RETURN);
    EXPECT_TRUE(titled("Notepad - TODO.TXT"));
}

TEST_F(LaunchSession, MissingProgramOrDirectoryIsReported) {
    WriteConfig({ProgramItem("c:\\windows\\gone.exe", "", ""),
                 ProgramItem("c:\\windows\\notepad.exe", "c:\\nowhere", "")});
    boot();
    post_to_main(0x400E, 2);
    std::optional<WindowInfo> box = message_box();
    ASSERT_TRUE(box);
    // A program item's missing program is offered a replacement; No declines it.
    EXPECT_EQ(child_text(box->hwnd, 101),
              "Can't find program GONE.EXE in\nmenu item \"Prog\"!\n\nChoose a replacement?");
    host::press_keys({'N'});
    session::driver::run_until_idle();
    EXPECT_FALSE(message_box());

    post_to_main(0x400E, 3);
    box = message_box();
    ASSERT_TRUE(box);
    EXPECT_EQ(child_text(box->hwnd, 101),
              "Invalid directory launching NOTEPAD.EXE:\n\nc:\\nowhere");
    EXPECT_FALSE(find([](const WindowInfo& w) { return w.title.rfind("Notepad", 0) == 0; }));
}

TEST_F(LaunchSession, SecondCopyWithADocumentOpensItInTheRunningCopy) {
    boot();
    from_other_task(
        [] { WinExec("C:\\VANTSHEL\\VANTSHEL.EXE c:\\docs\\todo.txt", SW_SHOWNORMAL); });
    EXPECT_TRUE(titled("Notepad - TODO.TXT"));
    int copies = 0;
    for (const WindowInfo& w : windows()) copies += w.class_name == "VANTSHEL";
    EXPECT_EQ(copies, 1);
}

// ---- Reconciliation ---------------------------------------------------------------------------

TEST_F(LaunchSession, StartupWritesMissingMirrorsAndRemovesUnclaimedOnes) {
    WriteExtensions("txt=notepad.exe ^.txt\nold=C:\\VANTSHEL\\VANTSHEL.EXE ^.old\n");
    WriteConfig({ProgramItem("c:\\apps\\edit.exe", "", "ABC TXT ")});
    boot();
    std::string ext = extensions();
    EXPECT_NE(ext.find(std::string("abc=") + kMirror + "abc"), std::string::npos) << ext;
    EXPECT_NE(ext.find("txt=notepad.exe ^.txt"), std::string::npos) << ext;
    EXPECT_EQ(ext.find("old="), std::string::npos) << ext;
    // TXT has a Windows association, which wins: the item keeps only ABC. (Own extensions are
    // kept as "ABC TXT ": the blank tells them from the imported groups' file names.)
    EXPECT_NE(config_text().find(std::string("ABC \0", 5)), std::string::npos);
    EXPECT_EQ(config_text().find("TXT "), std::string::npos);
}

TEST_F(LaunchSession, ForeignChangesOfAMirrorReachTheProgramItem) {
    WriteConfig({ProgramItem("c:\\apps\\edit.exe", "", "ABC XYZ ")});
    boot();
    ASSERT_NE(extensions().find("xyz="), std::string::npos);
    // Another program takes ABC; a user deletes the XYZ mirror.
    change_extension("abc", "other.exe ^.abc");
    change_extension("xyz", nullptr);
    std::string ext = extensions();
    EXPECT_NE(ext.find("abc=other.exe ^.abc"), std::string::npos) << ext;
    EXPECT_EQ(ext.find("xyz="), std::string::npos) << ext;
    EXPECT_EQ(config_text().find("ABC"), std::string::npos);
    EXPECT_EQ(config_text().find("XYZ"), std::string::npos);
}

TEST_F(LaunchSession, UnusableKeysAreSkippedNotTheWholeSection) {
    // A key too long for an extension and a key without value used to end the read, and with
    // it the reconciliation.
    WriteExtensions("text=notepad.exe ^.text\nnul=\ntxt=notepad.exe ^.txt\n");
    WriteConfig({ProgramItem("c:\\apps\\edit.exe", "", "TEX TXT ZZZ ")});
    boot();
    std::string ext = extensions();
    EXPECT_NE(ext.find(std::string("zzz=") + kMirror + "zzz"), std::string::npos) << ext;
    // "text" is no association of TEX, so the item keeps TEX and its mirror.
    EXPECT_NE(ext.find(std::string("tex=") + kMirror + "tex"), std::string::npos) << ext;
    EXPECT_NE(config_text().find("TEX ZZZ "), std::string::npos);
    EXPECT_NE(ext.find("text=notepad.exe ^.text"), std::string::npos) << ext;  // left alone
}

TEST_F(LaunchSession, EmptyExtensionsAtStartupKeepOwnAssociationsLater) {
    WriteExtensions("");
    WriteConfig({ProgramItem("c:\\apps\\edit.exe", "", "ABC ")});
    boot();
    EXPECT_EQ(extensions(), "");  // nothing read, nothing reconciled
    change_extension("txt", "notepad.exe ^.txt");
    std::string ext = extensions();
    EXPECT_NE(ext.find(std::string("abc=") + kMirror + "abc"), std::string::npos) << ext;
    EXPECT_NE(config_text().find("ABC"), std::string::npos);
}

// ---- The Association dialog -------------------------------------------------------------------

class AssociationDialog : public LaunchSession {
  protected:
    HWND open_dialog() {
        post_to_main(WM_SYSCOMMAND, 80);
        std::optional<WindowInfo> d = titled("Vantrell: Association");
        return d ? d->hwnd : 0;
    }
    // Fills the fields and presses a button, as the user would, from another task.
    static void press(HWND dlg, BOOL windows, const char* ext, const char* command, int program,
                      int button) {
        from_other_task([=] {
            SendMessage(dlg, WM_COMMAND, windows ? 101 : 102, 0);
            CheckRadioButton(dlg, 101, 102, windows ? 101 : 102);
            SetDlgItemText(dlg, 103, ext);
            if (command) SetDlgItemText(dlg, 105, command);
            HWND combo = GetDlgItem(dlg, 108);
            for (int i = 0; i < (int)SendMessage(combo, CB_GETCOUNT, 0, 0); i++)
                if ((int)SendMessage(combo, CB_GETITEMDATA, i, 0) == program)
                    SendMessage(combo, CB_SETCURSEL, i, 0);
            SendMessage(dlg, WM_COMMAND, button, 0);
        });
    }
    static int list_count(HWND dlg) {
        int count = 0;
        from_other_task([&] { count = (int)SendDlgItemMessage(dlg, 100, LB_GETCOUNT, 0, 0); });
        return count;
    }
    // Selects the list entry of the extension, as a click on it does; FALSE when there is none.
    static bool select_extension(HWND dlg, const char* wanted) {
        bool found = false;
        from_other_task([&] {
            HWND list = GetDlgItem(dlg, 100);
            for (int i = 0; i < (int)SendMessage(list, LB_GETCOUNT, 0, 0) && !found; i++) {
                SendMessage(list, LB_SETCURSEL, i, 0);
                SendMessage(dlg, WM_COMMAND, 100, MAKELPARAM(list, LBN_SELCHANGE));
                char ext[8];
                GetDlgItemText(dlg, 103, ext, sizeof ext);
                found = lstrcmp(ext, wanted) == 0;
            }
        });
        return found;
    }
    static void select_entry(HWND dlg, int index) {
        from_other_task([=] {
            SendDlgItemMessage(dlg, 100, LB_SETCURSEL, index, 0);
            SendMessage(dlg, WM_COMMAND, 100, MAKELPARAM(GetDlgItem(dlg, 100), LBN_SELCHANGE));
        });
    }
};

TEST_F(AssociationDialog, AddsWindowsAndOwnAssociations) {
    WriteExtensions("txt=notepad.exe ^.txt\n");
    WriteConfig({ProgramItem("c:\\windows\\notepad.exe", "", "")});
    boot();
    HWND dlg = open_dialog();
    ASSERT_NE(dlg, 0);
    EXPECT_EQ(list_count(dlg), 1);
    press(dlg, TRUE, "Abc", "notepad.exe", 0, 106);
    EXPECT_NE(extensions().find("abc=notepad.exe ^.abc"), std::string::npos) << extensions();
    EXPECT_EQ(list_count(dlg), 2);
    // Shown again without the ending that was appended.
    select_entry(dlg, 0);
    EXPECT_EQ(child_text(dlg, 105), "notepad.exe");

    // TXT made an own association of the program item: its mirror replaces notepad's entry.
    press(dlg, FALSE, "txt", nullptr, 2, 106);
    std::string ext = extensions();
    EXPECT_NE(ext.find(std::string("txt=") + kMirror + "txt"), std::string::npos) << ext;
    EXPECT_EQ(ext.find("txt=notepad.exe"), std::string::npos) << ext;
    EXPECT_NE(config_text().find("TXT "), std::string::npos);
    EXPECT_EQ(list_count(dlg), 2);  // mirrors are not listed

    // Deleting the own association deletes its mirror too.
    select_entry(dlg, 1);
    from_other_task([=] { SendMessage(dlg, WM_COMMAND, 107, 0); });
    EXPECT_EQ(extensions().find("txt="), std::string::npos) << extensions();
    EXPECT_EQ(config_text().find("TXT "), std::string::npos);
    EXPECT_EQ(list_count(dlg), 1);

    // Asked for again it comes forward; it is one dialog, and closing ends it.
    EXPECT_EQ(open_dialog(), dlg);
    from_other_task([=] { SendMessage(dlg, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_FALSE(titled("Vantrell: Association"));
    EXPECT_TRUE(FindWindow("VANTSHEL", nullptr));
}

// The sections named by the WM_WININICHANGE notices a window of another program received.
std::vector<std::string> notices;

LRESULT ListenerProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_WININICHANGE)
        notices.push_back(lParam ? (LPCSTR)(std::uintptr_t)lParam : "(all)");
    return DefWindowProc(hWnd, message, wParam, lParam);
}

TEST_F(AssociationDialog, OpensByItsHotKeyAndAnnouncesItsWinIniChanges) {
    boot();
    notices.clear();
    session::driver::spawn_task("LISTENER", 0, [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = ListenerProc;
        wc.lpszClassName = "LISTENER";
        RegisterClass(&wc);
        CreateWindow("LISTENER", "Listener", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
        MSG msg;
        while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
    });
    session::driver::run_until_idle();
    host::press_keys({VK_CONTROL, VK_MENU, 'A'});  // the Association hot key by default
    session::driver::run_until_idle();
    std::optional<WindowInfo> d = titled("Vantrell: Association");
    ASSERT_TRUE(d);
    press(d->hwnd, TRUE, "abc", "notepad.exe", 0, 106);
    EXPECT_EQ(notices, std::vector<std::string>{"Extensions"});
}

TEST_F(AssociationDialog, OpensFromTheOptionsMenu) {
    LPITEMCOPY options = NewShortItem(IK_OPTIONS);
    ItemSpec item{std::vector<BYTE>(options, options + ItemCopyLength(options))};
    FreeItemCopy(options);
    WriteConfig({item});
    boot();
    host::press_keys({VK_CONTROL, VK_MENU, 'S'});
    session::driver::run_until_idle();
    host::press_keys({VK_RETURN});  // Options, selected on opening
    session::driver::advance_clock(300);
    host::press_keys({VK_DOWN});  // past the greyed Configuration... to Association...
    session::driver::run_until_idle();
    host::press_keys({VK_RETURN});
    session::driver::run_until_idle();
    EXPECT_TRUE(titled("Vantrell: Association"));
}

TEST_F(AssociationDialog, FullProgramListLosesNothing) {
    std::string full;
    for (int i = 0; i < 19; i++)
        full += std::string("E") + char('A' + i / 10) + char('0' + i % 10) + " ";
    WriteExtensions("txt=notepad.exe ^.txt\n");
    WriteConfig({ProgramItem("c:\\apps\\edit.exe", "", full.c_str()),
                 ProgramItem("c:\\windows\\notepad.exe", "", "ABC ")});
    boot();
    HWND dlg = open_dialog();
    ASSERT_NE(dlg, 0);
    // Adding: the Windows association for TXT stays when the list cannot take TXT.
    press(dlg, FALSE, "txt", nullptr, 2, 106);
    std::optional<WindowInfo> box = message_box();
    ASSERT_TRUE(box);
    host::press_keys({VK_RETURN});
    session::driver::run_until_idle();
    EXPECT_NE(extensions().find("txt=notepad.exe ^.txt"), std::string::npos) << extensions();

    // Changing ABC (notepad's) into an association of the full program keeps ABC.
    ASSERT_TRUE(select_extension(dlg, "ABC"));
    press(dlg, FALSE, "ABC", nullptr, 2, 109);
    ASSERT_TRUE(message_box());
    host::press_keys({VK_RETURN});
    session::driver::run_until_idle();
    std::string ext = extensions();
    EXPECT_NE(ext.find(std::string("abc=") + kMirror + "abc"), std::string::npos) << ext;
    EXPECT_NE(config_text().find(std::string("ABC \0", 5)), std::string::npos);

    // Nor into a Windows command too long to take its " ^.abc" ending.
    std::string longCommand(125, 'w');
    ASSERT_TRUE(select_extension(dlg, "ABC"));
    press(dlg, TRUE, "ABC", longCommand.c_str(), 0, 109);
    box = message_box();
    ASSERT_TRUE(box);
    EXPECT_EQ(child_text(box->hwnd, 101), "Invalid association entered.");
    host::press_keys({VK_RETURN});
    session::driver::run_until_idle();
    EXPECT_NE(extensions().find(std::string("abc=") + kMirror + "abc"), std::string::npos);
    EXPECT_NE(config_text().find(std::string("ABC \0", 5)), std::string::npos);
}

}  // namespace
