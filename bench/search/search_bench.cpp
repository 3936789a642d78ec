// The file search inside a program task, with its Searching... dialog, over a tree of 10,000
// files and 25 MB, shaped as 100 directories of 100 files or as 10 of 1,000; beside it, as
// yardsticks measured in the same run on the same tree, `find -name` for the search by name and
// single-threaded `grep -rlF` for the search by contents. Each search's counter "vs_find" or
// "vs_grep" is its time over its yardstick's; both patterns match 250 files. DosLayerAlone
// gives the floor the DOS layer sets: its find and read calls alone, over the same yardsticks.
// ShowPathPerFile times the dialog's path field alone, as the search by contents sets it, and
// YieldPerEntry the walk's look at the messages before each entry when none is waiting.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/common/host_command.h"
#include "bench/common/program_task.h"
#include "dos/drive_map.h"
#include "shell/common/layout.h"
#include "shell/core/msgroute.h"
#include "shell/core/nodeblock.h"
#include "shell/search/criteria.h"
#include "shell/search/progress.h"

namespace {

constexpr int kFiles = 10000;
constexpr int kBytes = 25 * 1000 * 1000;
constexpr int kEvery = 40;  // one file in 40 matches: 250 files
constexpr const char* kWord = "quixotic";
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The tree of a shape (0: 100 directories of 100 files, 1: 10 of 1,000), made once.
fs::path Tree(int shape) {
    fs::path root = fs::temp_directory_path() / ("vantrell-searchbench-" + std::to_string(shape));
    if (fs::exists(root / "DONE")) return root;
    fs::remove_all(root);
    fs::create_directories(root / "WINDOWS");
    const int perDir = shape == 0 ? 100 : 1000;
    std::mt19937 random(42);
    const std::string letters = "abcdefghijklmnopqrstuvwxyz      \n";
    for (int i = 0; i < kFiles; i++) {
        char dir[16], name[16];
        std::snprintf(dir, sizeof dir, "D%04d", i / perDir);
        std::snprintf(name, sizeof name, "F%04d.%s", i % perDir, i % kEvery == 7 ? "TXT" : "DAT");
        if (i % perDir == 0) fs::create_directories(root / dir);
        // Sizes around the mean of 2,500 bytes; every 40th file holds the word.
        const int size = (int)(kBytes / kFiles / 2 + random() % (kBytes / kFiles));
        std::string data(size, ' ');
        for (char& c : data) c = letters[random() % letters.size()];
        if (i % kEvery == 3) data.replace(random() % (size - 16), 8, kWord);
        std::ofstream(root / dir / name, std::ios::binary) << data;
    }
    std::ofstream(root / "DONE") << "";
    return root;
}

// A program task with drive C: on the tree; `body` gets the window that owns the Searching...
// dialog.
void InProgram(const fs::path& root, const std::function<void(HWND)>& body) {
    benchprogram::InProgramTask(root, [&] {
        HWND holder = benchprogram::MakeHolder();
        body(holder);
        DestroyWindow(holder);
    });
}

// Searches c:\ with subdirectories in the Searching... dialog, each iteration from fresh
// results; the seconds per search.
double TimeSearches(benchmark::State& state, const fs::path& root, const SearchJob& job) {
    double seconds = 0;
    InProgram(root, [&](HWND holder) {
        for (auto _ : state) {
            HGLOBAL results = 0;
            SearchOutcome outcome{};
            auto start = Clock::now();
            RunProgressDialog(holder, &job, &results, "c:\\", &outcome);
            seconds += std::chrono::duration<double>(Clock::now() - start).count();
            state.counters["matched"] = outcome.matched;
            NodeBlockFree(results);
        }
    });
    return state.iterations() ? seconds / (double)state.iterations() : 0;
}

// The DOS layer's share: the same walk as bare find first / find next calls by full path and,
// with `read`, every file read as the contents scan reads it (1,024 bytes, then 512 at a time),
// without the search around them.
void DosWalk(LPCSTR dir, BOOL read) {
    char pattern[80];
    wsprintf(pattern, "%s\\*.*", dir);
    find_t found;
    std::vector<std::string> subdirs;
    for (unsigned rc = _dos_findfirst(pattern, _A_SUBDIR, &found); rc == 0;
         rc = _dos_findnext(&found)) {
        char path[80];
        wsprintf(path, "%s\\%s", dir, (LPSTR)found.name);
        if (found.attrib & _A_SUBDIR) {
            if (found.name[0] != '.') subdirs.push_back(path);
            continue;
        }
        if (!read) continue;
        HFILE hf = _lopen(path, READ | OF_SHARE_DENY_NONE);
        char window[1024];
        for (UINT want = 1024; hf != HFILE_ERROR && _lread(hf, window, want) == want; want = 512) {
        }
        if (hf != HFILE_ERROR) _lclose(hf);
    }
    for (const std::string& sub : subdirs) DosWalk(sub.c_str(), read);
}

double TimeDosWalks(benchmark::State& state, const fs::path& root, BOOL read) {
    double seconds = 0;
    InProgram(root, [&](HWND) {
        for (auto _ : state) {
            auto start = Clock::now();
            DosWalk("C:", read);
            seconds += std::chrono::duration<double>(Clock::now() - start).count();
        }
    });
    return state.iterations() ? seconds / (double)state.iterations() : 0;
}

void DosLayerAlone(benchmark::State& state) {
    const fs::path root = Tree((int)state.range(0));
    const BOOL read = state.range(1) != 0;
    const std::string anchor =
        read ? "grep -rlF '" + std::string(kWord) + "' '" + root.string() + "'"
             : "find '" + root.string() + "' -name '*.TXT'";
    benchprogram::HostCommandSeconds(anchor, 1);
    const double yardstick = benchprogram::HostCommandSeconds(anchor, 5);
    const double seconds = TimeDosWalks(state, root, read);
    state.counters[read ? "vs_grep" : "vs_find"] = seconds / yardstick;
}
BENCHMARK(DosLayerAlone)
    ->ArgNames({"shape", "read"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void ByName(benchmark::State& state) {
    const fs::path root = Tree((int)state.range(0));
    const std::string find = "find '" + root.string() + "' -name '*.TXT'";
    benchprogram::HostCommandSeconds(find, 1);  // the page cache warmed for both
    const double yardstick = benchprogram::HostCommandSeconds(find, 10);
    SearchJob job{};
    job.switches = CRIT_NAMES;
    lstrcpy(job.patterns, "*.txt");
    job.locations = SL_SUBDIRS;
    const double seconds = TimeSearches(state, root, job);
    state.counters["vs_find"] = seconds / yardstick;
}
BENCHMARK(ByName)->ArgName("shape")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// By contents with "Case" on (the comparison grep -F makes) and off (the dialog's default).
void ByContents(benchmark::State& state) {
    const fs::path root = Tree((int)state.range(0));
    const std::string grep = "grep -rlF '" + std::string(kWord) + "' '" + root.string() + "'";
    benchprogram::HostCommandSeconds(grep, 1);
    const double yardstick = benchprogram::HostCommandSeconds(grep, 5);
    SearchJob job{};
    job.switches = (BYTE)(CRIT_TEXT | (state.range(1) ? CRIT_CASE : 0));
    PrepareScanText(&job.text, kWord, state.range(1) != 0);
    job.locations = SL_SUBDIRS;
    const double seconds = TimeSearches(state, root, job);
    state.counters["vs_grep"] = seconds / yardstick;
}
BENCHMARK(ByContents)
    ->ArgNames({"shape", "case"})
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

// The "File:" field of the Searching... dialog shown the paths of 10,000 files in turn, each
// repainted at once; the microseconds per path.
void ShowPathPerFile(benchmark::State& state) {
    InProgram(fs::temp_directory_path(), [&](HWND holder) {
        constexpr int kField = 201;
        CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 60, 14, 270, 13,
                     holder, (HMENU)kField, benchprogram::kInstance, nullptr);
        UpdateWindow(holder);
        char path[40];
        for (auto _ : state) {
            auto start = Clock::now();
            for (int i = 0; i < kFiles; i++) {
                wsprintf(path, "c:\\d%04d\\f%04d.dat", i / 100, i % 100);
                ShowPath(holder, kField, path);
            }
            double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            state.SetIterationTime(seconds);
            state.counters["us_per_path"] = seconds * 1e6 / kFiles;
        }
    });
}
BENCHMARK(ShowPathPerFile)->UseManualTime()->Unit(benchmark::kMillisecond);

// The yield the walk makes before each entry, 10,000 times, with nothing waiting: the
// nanoseconds per yield.
void YieldPerEntry(benchmark::State& state) {
    InProgram(fs::temp_directory_path(), [&](HWND holder) {
        for (int i = 0; i < 4; i++)
            CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE, 0, i * 20, 200, 16, holder,
                         (HMENU)(300 + i), benchprogram::kInstance, nullptr);
        UpdateWindow(holder);
        YieldLoop();  // the children's first paint
        for (auto _ : state) {
            auto start = Clock::now();
            for (int i = 0; i < kFiles; i++) benchmark::DoNotOptimize(YieldLoop());
            double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            state.SetIterationTime(seconds);
            state.counters["ns_per_yield"] = seconds * 1e9 / kFiles;
        }
    });
}
BENCHMARK(YieldPerEntry)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
