// Speed of the kernel paths the programs hit most: sorting titles with lstrcmpi, formatting
// messages with wsprintf, allocating and locking moveable blocks, reading module headers, and
// passing the baton between tasks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kernel/memory.h"
#include "kernel/ne_format.h"
#include "kernel/scheduler.h"
#include "win16/kernel.h"

namespace {

void LStrCmpI_SortTitles(benchmark::State& state) {
    std::vector<std::string> titles;
    for (int i = 0; i < 200; ++i) {
        titles.push_back((i % 3 ? "Program Manager " : "r\xE9sum\xE9 ") +
                         std::to_string(i * 7919 % 1000));
    }
    for (auto _ : state) {
        std::vector<std::string> sorted = titles;
        std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
            return lstrcmpi(a.c_str(), b.c_str()) < 0;
        });
        benchmark::DoNotOptimize(sorted.data());
    }
}
BENCHMARK(LStrCmpI_SortTitles);

void WsPrintf_Message(benchmark::State& state) {
    char buffer[256];
    for (auto _ : state) {
        int n = wsprintf(buffer, "Free memory: %lu KB, resources %d%% (%s)", DWORD(12345), 79,
                         "C:\\WINDOWS");
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(WsPrintf_Message);

void Global_AllocLockUnlockFree(benchmark::State& state) {
    session::reset_memory();
    for (auto _ : state) {
        HGLOBAL h = GlobalAlloc(GHND, 1024);
        benchmark::DoNotOptimize(GlobalLock(h));
        GlobalUnlock(h);
        GlobalFree(h);
    }
    session::reset_memory();
}
BENCHMARK(Global_AllocLockUnlockFree);

void NeFormat_ReadLibrary(benchmark::State& state) {
    session::NeModuleInfo info;
    info.module_name = "VANTHOOK";
    info.description = "Hook library";
    info.is_library = true;
    for (WORD i = 1; i <= 27; ++i) info.exports.push_back({i, "DLL_EXPORT" + std::to_string(i)});
    std::vector<BYTE> file = session::write_ne_file(info);
    for (auto _ : state) {
        session::NeModuleInfo read;
        benchmark::DoNotOptimize(session::read_ne_file(file.data(), file.size(), read));
    }
}
BENCHMARK(NeFormat_ReadLibrary);

// Two tasks yielding to each other: every yield is one hand-over between threads (a cross-task
// SendMessage costs two). Items are hand-overs.
void Scheduler_HandOverBetweenTwoTasks(benchmark::State& state) {
    namespace scheduler = session::scheduler;
    constexpr int kYields = 1000;
    for (auto _ : state) {
        scheduler::reset();
        for (int task = 0; task < 2; ++task)
            scheduler::spawn("PINGPONG", 0, [] {
                for (int i = 0; i < kYields; ++i) scheduler::yield();
            });
        scheduler::run_until_idle();
    }
    scheduler::shutdown();
    state.SetItemsProcessed(state.iterations() * 2 * kYields);
}
BENCHMARK(Scheduler_HandOverBetweenTwoTasks)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
