// The file list inside a program task: a rescan of a directory of 2,000 entries, sorted and
// painted in the Details view, in each sort order; and, as the yardstick, the host listing the
// same folder unsorted and sorting it ("ls -f | sort"). Each sort's counter "vs_ls" is its time
// over the yardstick's, both measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "dos/drive_map.h"
#include "kernel/resource.h"
#include "kernel/sysinfo.h"
#include "shell/core/drivescan.h"
#include "shell/core/hooklib.h"
#include "shell/core/state.h"
#include "shell/files/browser.h"
#include "shell/files/filectl.h"
#include "shell/menu/history.h"
#include "shell/prefs/intl.h"
#include "shell/prefs/preferences.h"
#include "user/controls/register.h"
#include "user/driver.h"

extern const session::ResourceTable vantshel_resources;
BOOL SetUpDrawing();
void DLL_MAKETIMESTR(LPSTR sTimeBuf, WORD time, WORD fLeadingSpace, WORD fSeconds, WORD fSuffix);
void DLL_SETUPTIMEDATE(const TimeDateData* data);

namespace {

constexpr HINSTANCE kInstance = 0x0A10;
constexpr int kEntries = 2000;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void NoGdi(HDC, HBITMAP, HBRUSH, HBRUSH, HBRUSH, HBRUSH) {}

const fs::path& Root() {
    static const fs::path root = [] {
        fs::path r = fs::temp_directory_path() / "vantrell-filesbench";
        fs::remove_all(r);
        fs::create_directories(r / "WINDOWS");
        fs::create_directories(r / "MANY");
        for (int i = 0; i < kEntries; i++) {
            std::string name = "F" + std::to_string((i * 7919) % kEntries);
            if (i % 10 == 0)
                fs::create_directories(r / "MANY" / ("D" + std::to_string(i)));
            else
                std::ofstream(r / "MANY" / (name + "." + std::to_string(i % 5)))
                    << std::string(i % 97, 'x');
        }
        return r;
    }();
    return root;
}

// Seconds per run of the host's unsorted listing and a sort of it.
double LsAndSortSeconds(int runs) {
    std::string command = "ls -f '" + (Root() / "MANY").string() + "' | sort";
    auto start = Clock::now();
    for (int i = 0; i < runs; i++) {
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[4096];
        while (pipe && fread(buffer, 1, sizeof buffer, pipe) > 0) {
        }
        if (pipe) pclose(pipe);
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / runs;
}

LRESULT HolderProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProc(h, m, w, l);
}

// A program task set up as VANTSHEL's start-up leaves it, with a file list on c:\many.
void InProgram(const std::function<void(BrowserState*)>& body) {
    static const bool installed = (session::controls::install(), true);
    (void)installed;
    session::driver::boot({});
    session::mount_drive('C', Root().string(), session::DriveType::Fixed);
    session::set_windows_directory("C:\\WINDOWS");
    session::driver::spawn_task("VANTSHEL", kInstance, [&] {
        session::register_module_resources(kInstance, &vantshel_resources);
        S.hInst = kInstance;
        S.hTask = GetCurrentTask();
        S.fWin31 = TRUE;
        HOOK.DLL_SETUPGDI = NoGdi;
        HOOK.DLL_MAKETIMESTR = DLL_MAKETIMESTR;
        HOOK.DLL_SETUPTIMEDATE = DLL_SETUPTIMEDATE;
        if (!SetUpDrawing()) return;
        ReadIntlSettings();
        SetDefaultPreferences();
        ApplyFonts();
        BuildDefaultHistory();
        RefreshDriveTable();
        RegisterFileControls(kInstance);
        WNDCLASS wc{};
        wc.lpfnWndProc = HolderProc;
        wc.hInstance = kInstance;
        wc.lpszClassName = "BENCHHOLDER";
        RegisterClass(&wc);
        HWND holder = CreateWindow("BENCHHOLDER", "", WS_POPUP | WS_VISIBLE, 0, 0, 600, 440, 0, 0,
                                   kInstance, nullptr);
        const int ids[] = {BI_DRIVES, BI_PATHS, BI_LIST};
        for (int i = 0; i < 3; i++)
            CreateWindow("STATIC", "", WS_CHILD, 0, i * 30, 600, i == 2 ? 380 : 24, holder,
                         (HMENU)(100 + ids[i]), kInstance, nullptr);
        static char path[80] = "c:\\many";
        BrowserState* b = CreateBrowser(holder, 100, 0, path);
        if (b) body(b);
        DestroyWindow(holder);
        FreeHistory();
        FreePreferenceFonts();
    });
    session::driver::run_until_idle();
    session::driver::shutdown();
    session::reset_drive_map();
    session::reset_system_info();
}

void ReadSortAndPaint(benchmark::State& state) {
    const int sort = (int)state.range(0);
    const double yardstick = LsAndSortSeconds(5);
    double seconds = 0;
    InProgram([&](BrowserState* b) {
        RebuildBrowser(b, 0, VIEW_DETAILS, 3, sort);
        for (auto _ : state) {
            auto start = Clock::now();
            RescanBrowser(b);
            UpdateWindow(b->hList);
            seconds += std::chrono::duration<double>(Clock::now() - start).count();
        }
        state.counters["entries"] = (double)SendMessage(b->hList, LB_GETCOUNT, 0, 0);
    });
    if (state.iterations() > 0) state.counters["vs_ls"] = seconds / state.iterations() / yardstick;
}
BENCHMARK(ReadSortAndPaint)
    ->ArgName("sort")
    ->DenseRange(SORT_NAME, SORT_UNSORTED)
    ->Unit(benchmark::kMillisecond);

void LsAndSort(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(LsAndSortSeconds(1));
}
BENCHMARK(LsAndSort)->Unit(benchmark::kMillisecond);

}  // namespace
