// A fixture for the menu model: fresh memory, drive C: on a temporary host directory with
// C:\WINDOWS, and recorders in place of the parts the menu model calls.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dos/drive_map.h"
#include "kernel/memory.h"
#include "kernel/sysinfo.h"
#include "shell/core/report.h"
#include "shell/menu/config.h"
#include "shell/menu/history.h"
#include "shell/menu/itemquery.h"
#include "shell/menu/menulinks.h"

namespace menutest {

// What the menu model asked of the rest of the program, in order, as "call:argument".
inline std::vector<std::string> calls;
inline std::vector<int> messages;
inline BYTE hotKeyTable[256];
inline DWORD prefHotKeys[HKF_COUNT];
inline BOOL editorOpen;
inline int waitDepth;

inline void Record(const char* what, long arg) {
    calls.push_back(what + (":" + std::to_string(arg)));
}

inline const MENULINKS kRecorders = {
    [](int n) { Record("group", n); },
    [](int n) { Record("listing", n); },
    [](LPCSTR p) { calls.push_back(std::string("path:") + p); },
    [](int n) { Record("project", n); },
    [](int n) { Record("document", n); },
    [](int n) { Record("program", n); },
    [](int n) { Record("choose", n); },
    [] { Record("filer", 0); },
    [] { Record("run", 0); },
    nullptr,
    [](int slot) { return prefHotKeys[slot]; },
    [] { return (BOOL)FALSE; },
    [](HWND) { Record("import", 0); },
    [] { return editorOpen; },
    [] { Record("reload", 0); },
    [] { return (LPBYTE)hotKeyTable; },
    [] {
        Record("esc", 0);
        return (BOOL)FALSE;
    },
};

inline const char* const kStrings38 =
    "All Files (*.*)\nDocuments (*.txt *.doc *.ini *.wri)\nPictures (*.bmp *.dib *.msp *.pcx)\n"
    "Programs (*.exe *.com *.bat *.pif)";

inline const REPORTPROCS kReporters = {
    [](HWND, WORD, int number, va_list) {
        messages.push_back(number);
        return 1;
    },
    [](int number, LPSTR buf, int cb) { lstrcpyn(buf, number == 38 ? kStrings38 : "", cb); },
    [] { waitDepth++; },
    [] { waitDepth--; },
    [](BYTE kind, LPCSTR path) { calls.push_back("notice:" + std::to_string(kind) + ":" + path); },
};

using Bytes = std::vector<BYTE>;

// Stores a little-endian word at a byte offset.
inline void Put(Bytes& b, std::size_t at, WORD w) {
    b[at] = LOBYTE(w);
    b[at + 1] = HIBYTE(w);
}

// A NodeBlock's image as it stands in memory.
inline Bytes Image(HGLOBAL h) {
    const BYTE* p = (const BYTE*)GlobalLock(h);
    Bytes b(p, p + NodeImageSize(h));
    GlobalUnlock(h);
    return b;
}

// A data file as the program writes it: 'K', 'W', the version, the body's length, the body.
inline Bytes DataFile(const Bytes& image, BYTE version) {
    Bytes f(5 + image.size());
    f[0] = 'K';
    f[1] = 'W';
    f[2] = version;
    Put(f, 3, (WORD)image.size());
    std::copy(image.begin(), image.end(), f.begin() + 5);
    return f;
}

class MenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        session::reset_memory();
        root = std::filesystem::temp_directory_path() /
               ("vantrell-menu-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "WINDOWS");
        session::reset_drive_map();
        session::mount_drive('C', root.string(), session::DriveType::Fixed);
        session::set_windows_directory("C:\\WINDOWS");
        calls.clear();
        messages.clear();
        std::fill(std::begin(hotKeyTable), std::end(hotKeyTable), 0);
        for (int slot = 0; slot < HKF_COUNT; slot++)
            prefHotKeys[slot] = DefaultPreferenceHotKey(slot);
        editorOpen = FALSE;
        waitDepth = 0;
        SetMenuLinks(&kRecorders);
        SetReportProcs(&kReporters);
        SetEditorMenu(TOPMENU_NODE);
        fConfigDirty = FALSE;
    }
    void TearDown() override {
        EXPECT_EQ(waitDepth, 0) << "wait cursor not restored";
        SetConfigTree(0);
        FreeHistory();
        SetMenuLinks(nullptr);
        SetReportProcs(nullptr);
        session::reset_drive_map();
        session::reset_system_info();
        session::reset_memory();
        std::filesystem::remove_all(root);
    }
    std::filesystem::path WindowsFile(const char* name) { return root / "WINDOWS" / name; }
    void WriteWindowsFile(const char* name, const Bytes& bytes) {
        std::ofstream out(WindowsFile(name), std::ios::binary);
        out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
    }
    Bytes ReadWindowsFile(const char* name) {
        std::ifstream in(WindowsFile(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // A configuration tree holding only the top menu.
    void NewTree() {
        SetConfigTree(NodeBlockCreate(CONFIG_FLAGS, 0));
        Add(0, NewShortItem(IK_TOPMENU));
        fConfigDirty = FALSE;
    }
    int Add(int parent, LPITEMCOPY copy) { return InsertCopy(parent, 0, copy); }
    // The display names of a menu's items, "|" for a divider.
    std::string Names(int parent) {
        std::string out;
        for (int pos = 1; int node = NodeChildAt(hConfigTree, parent, pos); pos++) {
            LPBYTE item = NodeData(hConfigTree, node);
            LPCSTR name = (LPCSTR)(std::uintptr_t)QueryItem(item[MI_KIND], IQ_NAME,
                                                            (LPARAM)(std::uintptr_t)item);
            if (!out.empty()) out += ' ';
            out += name ? name : "|";
            NodeBlockUnpin(hConfigTree);
        }
        return out;
    }
    // Menu items named by a text: "|" a divider, anything else a group of that name.
    void AddItems(int parent, std::initializer_list<const char*> names) {
        for (const char* n : names)
            Add(parent, std::string(n) == "|" ? NewShortItem(IK_DIVIDER) : NewGroupItem(n));
    }
    std::filesystem::path root;
};

}  // namespace menutest
