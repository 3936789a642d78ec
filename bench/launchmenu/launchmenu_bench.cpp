// The launch menu's speed inside a program task: a root pane of 20 items from invocation to
// its first paint, a directory item's listing of 200 and 2,000 files, the grid layout of 1,000
// short items and one selection change.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "bench/common/program_task.h"
#include "shell/core/hooklib.h"
#include "shell/core/state.h"
#include "shell/launchmenu/pane.h"
#include "shell/launchmenu/sources.h"
#include "shell/main/main.h"
#include "shell/menu/config.h"

namespace {

namespace fs = std::filesystem;

void Nothing(HWND) {}
void NothingWord(WORD) {}
void NothingAtAll() {}
void NoRect(LPRECT r) {
    *r = RECT{0, 0, 0, 0};
}

LRESULT MainProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProc(h, m, w, l);
}

// Runs `body` in a program task on drive C: at `root`, with a main window, the launch menu's
// class and a menu tree of `items` programs and one directory.
void InProgram(const fs::path& root, int items, const std::function<void(int directory)>& body) {
    benchprogram::InProgramTask(root, [&] {
        HOOK.DLL_SETKYBDWINDOW = Nothing;
        HOOK.DLL_INSTALLLMENUMSGHOOKS = Nothing;
        HOOK.DLL_REMOVELMENUMSGHOOKS = NothingAtAll;
        HOOK.DLL_SETINVOKEDHOW = NothingWord;
        HOOK.DLL_GETCAPTIONSTICKYRECT = NoRect;
        WNDCLASS wc{};
        wc.lpfnWndProc = MainProc;
        wc.hInstance = benchprogram::kInstance;
        wc.lpszClassName = "BENCHMAIN";
        RegisterClass(&wc);
        S.hWndMain = CreateWindow("BENCHMAIN", "", WS_POPUP, 0, 0, 1, 1, 0, 0,
                                  benchprogram::kInstance, nullptr);
        RegisterLaunchMenuClass();
        MENULINKS links{};
        ProvideMenuLinks(&links);
        SetMenuLinks(&links);
        SetConfigTree(NodeBlockCreate(CONFIG_FLAGS, 0));
        InsertCopy(0, 0, NewShortItem(IK_TOPMENU));
        for (int i = 1; i <= items; i++) {
            std::string name = "Program " + std::to_string(i);
            InsertCopy(TOPMENU_NODE, 0, NewProgramItem(name.c_str(), "prog.exe", "", "", ""));
        }
        int directory = InsertCopy(TOPMENU_NODE, 0, NewDirectoryItem("c:\\many", "*.*"));
        body(directory);
        SetConfigTree(0);
    });
}

fs::path MakeRoot(int files) {
    fs::path root = fs::temp_directory_path() / ("vantrell-lmbench-" + std::to_string(files));
    fs::remove_all(root);
    fs::create_directories(root / "WINDOWS");
    fs::create_directories(root / "MANY");
    for (int i = 0; i < files; i++) std::ofstream(root / "MANY" / ("F" + std::to_string(i)));
    return root;
}

void InvokeToPaintedRoot(benchmark::State& state) {
    fs::path root = MakeRoot(0);
    InProgram(root, (int)state.range(0) - 1, [&](int) {
        for (auto _ : state) {
            InvokeMenu(HOW_EXPLICIT, 0);  // created, laid out, placed, shown and painted
            CloseLaunchMenu();
        }
    });
    fs::remove_all(root);
}
BENCHMARK(InvokeToPaintedRoot)->Arg(20)->Unit(benchmark::kMicrosecond);

void DirectoryToPaintedListing(benchmark::State& state) {
    fs::path root = MakeRoot((int)state.range(0));
    InProgram(root, 0, [&](int directory) {
        SetBrowsePath("c:\\many");
        for (auto _ : state) {
            InvokeMenu(HOW_EXPLICIT, 0x1000 | directory);
            CloseLaunchMenu();
        }
    });
    fs::remove_all(root);
}
BENCHMARK(DirectoryToPaintedListing)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// The DOS directory search alone, which the listing reads through.
void DosSearchOf(benchmark::State& state) {
    fs::path root = MakeRoot((int)state.range(0));
    InProgram(root, 0, [&](int) {
        for (auto _ : state) {
            find_t found;
            int n = 0;
            for (unsigned rc = _dos_findfirst("C:\\MANY\\*.*", _A_NORMAL, &found); rc == 0;
                 rc = _dos_findnext(&found))
                n++;
            benchmark::DoNotOptimize(n);
        }
    });
    fs::remove_all(root);
}
BENCHMARK(DosSearchOf)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// 1,000 short items of one source for the layout alone.
int ShortOpen(WORD) {
    return 1000;
}
int ShortWidth(WORD, int i, OwnerList*) {
    return 20 + i % 7;
}
const MenuSource kShortSource = {.Open = ShortOpen, .ItemWidth = ShortWidth};

void GridLayoutOf1000(benchmark::State& state) {
    fs::path root = MakeRoot(0);
    InProgram(root, 0, [&](int) {
        for (auto _ : state) {
            MenuPane p{};
            p.source = &kShortSource;
            p.count = 1000;
            p.draw.itemHeight = 16;
            LayoutPane(&p, ScreenSize{640, 480, 17});
            benchmark::DoNotOptimize(p.columns);
            FreeRowTable(&p);
        }
    });
    fs::remove_all(root);
}
BENCHMARK(GridLayoutOf1000)->Unit(benchmark::kMicrosecond);

void SelectionChange(benchmark::State& state) {
    fs::path root = MakeRoot(0);
    InProgram(root, 19, [&](int) {
        InvokeMenu(HOW_EXPLICIT, 0);
        HWND pane = 0;
        for (HWND h = GetWindow(S.hWndMain, GW_HWNDFIRST); h; h = GetWindow(h, GW_HWNDNEXT))
            if (GetWindowWord(h, 0) != 0 && IsWindowVisible(h)) pane = h;
        MenuPane* p = pane ? PaneOf(pane) : nullptr;
        int i = 1;
        for (auto _ : state) {
            if (p) Select(p, i = 3 - i);  // the old item and the new one are redrawn
        }
        CloseLaunchMenu();
    });
    fs::remove_all(root);
}
BENCHMARK(SelectionChange)->Unit(benchmark::kMicrosecond);

}  // namespace
