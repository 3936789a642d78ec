// The configuration editor's speed inside a program task: the dialog opened on a level of
// 1,000 short items and painted, the level shown again, the level sorted, and the hot-key
// check and table over 1,000 items with hot keys.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <string>

#include "bench/common/program_task.h"
#include "shell/core/state.h"
#include "shell/editor/configdlg.h"
#include "shell/editor/configstate.h"
#include "shell/main/main.h"
#include "shell/menu/config.h"
#include "shell/menu/hotkeys.h"
#include "shell/menu/menulinks.h"

namespace {

namespace fs = std::filesystem;

BYTE hotKeyTable[256];
LPBYTE HotKeyTable() {
    return hotKeyTable;
}

// A tree whose top level holds `items` groups named "Item n", from the last to the first, each
// with its own hot key.
void MakeTree(int items) {
    SetConfigTree(NodeBlockCreate(CONFIG_FLAGS, 0));
    InsertCopy(0, 0, NewShortItem(IK_TOPMENU));
    for (int i = items; i >= 1; i--) {
        std::string name = "Item " + std::to_string(i);
        LPITEMCOPY item = NewGroupItem(name.c_str());
        SetItemHotKey(item, 0xC000 | (0x30 + i % 200));
        InsertCopy(TOPMENU_NODE, 0, item);
    }
}

// Runs `body` in a program task on drive C: in a temporary folder, the menu links the editor
// needs installed.
void InProgram(const std::function<void()>& body) {
    fs::path root = fs::temp_directory_path() / "vantrell-configbench";
    fs::remove_all(root);
    fs::create_directories(root / "WINDOWS");
    benchprogram::InProgramTask(root, [&] {
        MENULINKS links{};
        links.GetHotKeyTable = HotKeyTable;
        SetMenuLinks(&links);
        body();
        SetConfigTree(0);
    });
    fs::remove_all(root);
}

HWND Editor() {
    return FindWindow(nullptr, "Vantrell: Configuration");
}

void OpenAndPaintLevelOf1000(benchmark::State& state) {
    InProgram([&] {
        MakeTree(1000);
        for (auto _ : state) {
            OpenConfiguration();  // file pane, level list and buttons made and filled
            if (Editor() == 0) state.SkipWithError("the dialog did not open");
            UpdateWindow(Editor());
            DestroyWindow(Editor());
        }
    });
}
BENCHMARK(OpenAndPaintLevelOf1000)->Unit(benchmark::kMillisecond);

void ShowAndPaintLevelOf1000(benchmark::State& state) {
    InProgram([&] {
        MakeTree(1000);
        OpenConfiguration();
        if (Editor() == 0) state.SkipWithError("the dialog did not open");
        for (auto _ : state) {
            ShowLevel(TOPMENU_NODE, 0, FALSE);
            UpdateWindow(Editor());
        }
        DestroyWindow(Editor());
    });
}
BENCHMARK(ShowAndPaintLevelOf1000)->Unit(benchmark::kMillisecond);

void SortLevelOf1000(benchmark::State& state) {
    InProgram([&] {
        for (auto _ : state) {
            state.PauseTiming();
            MakeTree(1000);  // in reverse order
            state.ResumeTiming();
            SortMenu(TOPMENU_NODE);
        }
    });
}
// A fixed count: the tree is made anew, untimed, before each sort, which takes longer than the
// sort.
BENCHMARK(SortLevelOf1000)->Iterations(20)->Unit(benchmark::kMillisecond);

void HotKeyCheckOver1000(benchmark::State& state) {
    InProgram([&] {
        MakeTree(1000);
        for (auto _ : state)
            benchmark::DoNotOptimize(CheckHotKey(0, 0xC000 | VK_SPACE, 0));  // unused: no warning
    });
}
BENCHMARK(HotKeyCheckOver1000)->Unit(benchmark::kMicrosecond);

void HotKeyTableOf1000(benchmark::State& state) {
    InProgram([&] {
        MakeTree(1000);
        for (auto _ : state) {
            RebuildHotKeyTable();
            benchmark::DoNotOptimize(hotKeyTable[0x31]);
        }
    });
}
BENCHMARK(HotKeyTableOf1000)->Unit(benchmark::kMicrosecond);

}  // namespace
