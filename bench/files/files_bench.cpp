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

#include "bench/common/host_command.h"
#include "bench/common/program_task.h"
#include "shell/files/browser.h"

namespace {

constexpr int kEntries = 2000;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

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
    return benchprogram::HostCommandSeconds("ls -f '" + (Root() / "MANY").string() + "' | sort",
                                            runs);
}

// A program task with a file list on c:\many.
void InProgram(const std::function<void(BrowserState*)>& body) {
    benchprogram::InProgramTask(Root(), [&] {
        static char path[80] = "c:\\many";
        HWND holder = benchprogram::MakeHolder();
        if (BrowserState* b = benchprogram::MakeFileList(holder, path)) body(b);
        DestroyWindow(holder);
    });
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
