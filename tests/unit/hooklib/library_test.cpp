// The library as a module: its exports by ordinal, the extra reference DLL_INIT takes to itself,
// and DLL_QUIT dropping it only when no window still routes messages through the library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "dos/drive_map.h"
#include "hook_session.h"
#include "kernel/loader.h"
#include "kernel/module_image.h"
#include "kernel/module_table.h"

// Writes the hook library's module file into a temporary folder mounted as drive C:, loads it
// through the session's loader, and watches the module's usage count as the library starts and
// quits. The fixture prepares drive, loader and module image first, then lets the base fixture
// start the main program, whose start-up loads the library and calls DLL_INIT by ordinal. The
// tests then run code inside the main or the peer task and compare window procedures, the
// library's state `g` and the usage count before and after DLL_QUIT. A derived fixture leaves the
// file out, so the same start-up falls back to direct calls.
const session::ModuleImage& vanthook_module_image();

namespace {

namespace fs = std::filesystem;
using namespace hook_test;

const char kLibraryPath[] = "C:\\VANTSHEL\\VANTHOOK.DLL";

// The loader reads module files through the DOS layer.
session::FileLookup read_dos_file(const std::string& path, std::vector<BYTE>& data) {
    HFILE f = _lopen(path.c_str(), OF_READ);
    if (f == HFILE_ERROR) return session::FileLookup::FileNotFound;
    // Origin 2 is the end of the file, so the position returned is the size; the second seek goes
    // back to the start for the read.
    LONG size = _llseek(f, 0, 2);
    _llseek(f, 0, 0);
    // A failed seek gives a negative size, which is treated as an empty file.
    data.resize(size > 0 ? size_t(size) : 0);
    if (!data.empty()) _lread(f, data.data(), UINT(data.size()));
    _lclose(f);
    return session::FileLookup::Found;
}

// Set inside the main task by initLibrary; 0 when the load failed, so tests that bind by ordinal
// assert it first.
HINSTANCE hLib;  // the main program's own reference

template <class F>
F bound(WORD ordinal) {
    // MAKEINTRESOURCE puts the ordinal where a name would go, so GetProcAddress looks the export
    // up by number.
    return session::proc_pointer<F>(GetProcAddress(hLib, MAKEINTRESOURCE(ordinal)));
}

// Another program's subclass of the desktop, on top of the library's.
FARPROC abovePrev;
// Forwards everything to abovePrev, which must therefore be set before this procedure is installed
// on a window.
LRESULT AboveProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProc(abovePrev, hWnd, message, wParam, lParam);
}

class HookLibrary : public HookSession {
  protected:
    // initLibrary has to be replaced before HookSession::SetUp, because that call starts the main
    // program, which runs it at once. The drive, loader and image must be ready by then too.
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "vanthook-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs the string's own writable buffer.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "VANTSHEL");
        session::mount_drive('C', root_.string(), session::DriveType::Fixed);
        // Drives count from 0 for A:, so 2 is C:.
        session::set_current_drive(2);
        session::set_loader_files(session::LoaderFiles{
            read_dos_file, [] { return std::string("C:\\"); }, [] { return std::string(); }});
        session::register_module_image(&vanthook_module_image());
        if (with_file_) {
            std::vector<BYTE> image = session::module_file(vanthook_module_image());
            std::ofstream(root_ / "VANTSHEL" / "VANTHOOK.DLL", std::ios::binary)
                .write((const char*)image.data(), std::streamsize(image.size()));
        }
        // As the main program starts: load the library, bind DLL_INIT by ordinal, call it.
        hLib = 0;
        initLibrary = [] {
            hLib = LoadLibrary(kLibraryPath);
            // LoadLibrary reports failure as a value below 32, not only as 0.
            if (hLib < 32) {
                hLib = 0;
                LIBMAIN(1, 0, 0, nullptr);
                DLL_INIT(1, GetCurrentTask(), hMain);
                return;
            }
            bound<decltype(&DLL_INIT)>(1)(1, GetCurrentTask(), hMain);
        };
        HookSession::SetUp();
    }
    // The session ends first, while its modules and drives still exist; only then are they reset
    // and the folder deleted. The error code keeps a failed deletion from throwing.
    void TearDown() override {
        HookSession::TearDown();
        session::reset_modules();
        session::reset_loader();
        session::unregister_module_image("VANTHOOK");
        session::reset_drive_map();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // Runs DLL_QUIT in the main task and returns its answer: nonzero means the library kept its
    // reference to itself.
    static WORD quit() {
        WORD kept = 0;
        in_main([&] { kept = bound<decltype(&DLL_QUIT)>(2)(); });
        return kept;
    }
    static int usage() {
        int n = 0;
        in_main([&] { n = GetModuleUsage(hLib); });
        return n;
    }

    // SetUp reads this, so a derived fixture has to change it in its constructor.
    bool with_file_ = true;

  private:
    fs::path root_;
};

TEST_F(HookLibrary, ExportsAreBoundByTheirOrdinals) {
    ASSERT_NE(hLib, 0);
    const struct {
        WORD ordinal;
        session::AnyProc fn;
    } exports[] = {
        {1, (session::AnyProc)DLL_INIT},
        {2, (session::AnyProc)DLL_QUIT},
        {3, (session::AnyProc)DLL_GETMAINWND},
        {4, (session::AnyProc)DLL_SETHOTKEYSENABLE},
        {5, (session::AnyProc)DLL_INSTALLKYBDHOOK},
        {6, (session::AnyProc)DLL_REMOVEKYBDHOOK},
        {7, (session::AnyProc)DLL_SETKYBDWINDOW},
        {8, (session::AnyProc)DLL_GETHOTKEYTABLE},
        {9, (session::AnyProc)DLL_MAKEHOTKEYCODE},
        {10, (session::AnyProc)DLL_SETEDITHOTKEY},
        {11, (session::AnyProc)DLL_WASESCPRESSED},
        {12, (session::AnyProc)DLL_SETBUTTONS},
        {13, (session::AnyProc)DLL_SETINVOKEDHOW},
        {14, (session::AnyProc)DLL_SUBCLASSDESKTOP},
        {15, (session::AnyProc)DLL_UNSUBCLASSDESKTOP},
        {16, (session::AnyProc)DLL_ISDESKTOPSUBCLASSED},
        {17, (session::AnyProc)DLL_SUBCLASSACTIVEWINDOW},
        {18, (session::AnyProc)DLL_UNSUBCLASSACTIVEWINDOW},
        {19, (session::AnyProc)DLL_GETCAPTIONSTICKYRECT},
        {20, (session::AnyProc)DLL_SETCAPTIONFLAGS},
        {21, (session::AnyProc)DLL_SETUPGDI},
        {22, (session::AnyProc)DLL_INSTALLLMENUMSGHOOKS},
        {23, (session::AnyProc)DLL_REMOVELMENUMSGHOOKS},
        {24, (session::AnyProc)DLL_SETUPTIMEDATE},
        {25, (session::AnyProc)DLL_MAKETIMESTR},
        {26, (session::AnyProc)DLL_UPDATETIME},
        {27, (session::AnyProc)DLL_SETLAUNCHDISABLE},
    };
    // Comparing addresses shows that each ordinal leads to the very function linked into this
    // test; the call after the loop shows that a bound pointer also works.
    for (const auto& e : exports)
        EXPECT_EQ(bound<session::AnyProc>(e.ordinal), e.fn) << "ordinal " << e.ordinal;
    EXPECT_EQ(bound<decltype(&DLL_GETMAINWND)>(3)(), hMain);
}

TEST_F(HookLibrary, InitTakesOneReferenceAndQuitDropsIt) {
    ASSERT_NE(hLib, 0);
    EXPECT_EQ(g.hLibInst, hLib);
    // One reference from LoadLibrary and one that DLL_INIT took.
    EXPECT_EQ(usage(), 2);
    in_main([] { DLL_INIT(1, GetCurrentTask(), hMain); });
    EXPECT_EQ(usage(), 2) << "a second DLL_INIT takes no second reference";

    EXPECT_EQ(quit(), 0);
    EXPECT_EQ(g.hLibInst, 0);
    EXPECT_EQ(usage(), 1);
    in_main([] { FreeLibrary(hLib); });
    EXPECT_EQ(GetModuleHandle("VANTHOOK"), 0);
}

TEST_F(HookLibrary, QuitKeepsTheLibraryUnderAnotherDesktopSubclass) {
    ASSERT_NE(hLib, 0);
    in_main([] { DLL_SETBUTTONS(1, 0, 0, 1, 0); });
    // The library's subclass must already be in place here, so that abovePrev holds its procedure
    // and the chain runs AboveProc, library, desktop.
    in_peer([] {
        HWND desktop = GetDesktopWindow();
        abovePrev = (FARPROC)GetWindowLong(desktop, GWL_WNDPROC);
        SetWindowLong(desktop, GWL_WNDPROC, (LONG)MakeProcInstance(AboveProc, 0));
    });

    EXPECT_NE(quit(), 0);
    EXPECT_EQ(g.hLibInst, hLib);
    in_main([] { FreeLibrary(hLib); });
    // Two references less the main program's own leave one.
    EXPECT_EQ(usage(), 1) << "the self-reference keeps it loaded";
    EXPECT_NE(GetModuleHandle("VANTHOOK"), 0);
    // Its procedure still forwards the desktop's messages and opens nothing.
    click(30, 420);
    EXPECT_TRUE(received(UM_INVOKEMENU).empty());
}

TEST_F(HookLibrary, QuitUndoesHooksAndSubclassesAndFreesTheReference) {
    ASSERT_NE(hLib, 0);
    // Both procedures are read before the library touches the windows, so they are what DLL_QUIT
    // has to restore.
    FARPROC desktopBefore = (FARPROC)GetWindowLong(GetDesktopWindow(), GWL_WNDPROC);
    FARPROC peerBefore = (FARPROC)GetWindowLong(hPeer, GWL_WNDPROC);
    in_main([] {
        DLL_INSTALLKYBDHOOK();
        DLL_SETBUTTONS(1, 0, 0, 1, 0);
        DLL_INSTALLLMENUMSGHOOKS(hPane);
        DLL_SETCAPTIONFLAGS(0, 1, 0);
        DLL_SUBCLASSACTIVEWINDOW(0);
    });
    // Confirms that the peer's window was really subclassed; otherwise the restore check below
    // would pass without proving anything.
    ASSERT_EQ(g.hWndActive, hPeer);

    EXPECT_EQ(quit(), 0);
    EXPECT_EQ((FARPROC)GetWindowLong(GetDesktopWindow(), GWL_WNDPROC), desktopBefore);
    EXPECT_EQ((FARPROC)GetWindowLong(hPeer, GWL_WNDPROC), peerBefore);
    EXPECT_EQ(g.fKybdHookInstalled, 0);
    EXPECT_EQ(g.fLMenuMsgHooksInstalled, 0);
    EXPECT_EQ(usage(), 1);
    // Nothing of the library runs any more: clicks elsewhere tell the pane nothing.
    RECT r;
    GetWindowRect(hPeer, &r);
    click(r.left + 100, r.top + 100);
    EXPECT_TRUE(received(UM_MENUOUTSIDECLICK).empty());
}

TEST_F(HookLibrary, QuitKeepsTheLibraryWhileAWindowStillRoutesThroughIt) {
    ASSERT_NE(hLib, 0);
    in_main([] {
        DLL_SETCAPTIONFLAGS(0, 1, 0);
        DLL_SUBCLASSACTIVEWINDOW(0);
    });
    // With AboveProc on top, restoring the old procedure would cut it out of the chain, so the
    // library has to stay loaded.
    in_peer([] {
        abovePrev = (FARPROC)GetWindowLong(hPeer, GWL_WNDPROC);
        SetWindowLong(hPeer, GWL_WNDPROC, (LONG)MakeProcInstance(AboveProc, 0));
    });
    EXPECT_NE(quit(), 0);
    EXPECT_EQ(g.subclassedWindows, 1);
    // The main program's reference and the library's own are both still held.
    EXPECT_EQ(usage(), 2);
    // The window still works through the library's procedure.
    RECT r;
    GetWindowRect(hPeer, &r);
    click(r.left + 100, r.top + 100);
    // The press is recorded at the bottom of the chain, by RecordingProc, so a count of one means
    // it passed through both subclasses once.
    EXPECT_EQ(received(WM_LBUTTONDOWN, hPeer).size(), 1u);
}

class HookLibraryWithoutFile : public HookLibrary {
  protected:
    HookLibraryWithoutFile() { with_file_ = false; }
};

// LoadLibrary fails here, so initLibrary calls LIBMAIN and DLL_INIT directly and there is no
// module to reference.
TEST_F(HookLibraryWithoutFile, InitLeavesNoReferenceAndQuitKeepsNothing) {
    EXPECT_EQ(g.hLibInst, 0);
    EXPECT_EQ(g.hWndMain, hMain);
    // Starts at 1 so that a DLL_QUIT that never ran could not pass for one that returned 0.
    WORD kept = 1;
    in_main([&] { kept = DLL_QUIT(); });
    EXPECT_EQ(kept, 0);
}

}  // namespace
