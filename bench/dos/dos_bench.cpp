// The DOS layer at scale, each figure against a reference taken in the same run: a find
// first/next walk over 2,000 entries against `ls -f` of the same host directory, and a boot
// with 80 Program Manager groups of 50 items against the default session's boot.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apps/progman/group_file.h"
#include "dos/drive_map.h"
#include "harness/harness.h"
#include "host/session_start.h"
#include "user/controls/register.h"
#include "user/driver.h"
#include "win16/dos.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Walks "C:\*.*" to the end and answers the number of entries seen.
int walk_directory() {
    find_t f;
    int seen = 0;
    for (unsigned e = _dos_findfirst("C:\\*.*", _A_SUBDIR | _A_HIDDEN | _A_SYSTEM, &f); e == 0;
         e = _dos_findnext(&f))
        ++seen;
    return seen;
}

void BM_FindFirstNext2000Entries(benchmark::State& state) {
    const fs::path dir = harness::make_temporary_directory("vantrell-bench-find");
    constexpr int kEntries = 2000;
    for (int i = 0; i < kEntries; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%07d.TXT", i);
        std::ofstream(dir / name) << "x";
    }
    session::reset_drive_map();
    if (!session::mount_drive('C', dir.string(), session::DriveType::Fixed))
        state.SkipWithError("cannot mount the directory");
    const std::string ls = "ls -f '" + dir.string() + "' > /dev/null";
    double walk_total = 0, ls_total = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        if (walk_directory() != kEntries) state.SkipWithError("the walk missed entries");
        const double walk = seconds_since(start);
        start = Clock::now();
        if (std::system(ls.c_str()) != 0) state.SkipWithError("ls -f failed");
        ls_total += seconds_since(start);
        walk_total += walk;
        state.SetIterationTime(walk);
    }
    state.counters["ratio_to_ls_f"] = walk_total / ls_total;
    std::printf("find first/next over %d entries: ratio: %.2f (against ls -f)\n", kEntries,
                walk_total / ls_total);
    session::reset_drive_map();
    fs::remove_all(dir);
}
BENCHMARK(BM_FindFirstNext2000Entries)->UseManualTime()->Unit(benchmark::kMillisecond);

// Reading the genuine 50-item group file that the boot below reads 80 times, on its own.
void BM_ReadGenuineGroupFile(benchmark::State& state) {
    std::ifstream in(fs::path(BENCH_DOS_DATA) / "PCTTOOLS.GRP", std::ios::binary);
    const std::vector<BYTE> file((std::istreambuf_iterator<char>(in)), {});
    for (auto _ : state) {
        std::optional<progman::GroupFileContents> group =
            progman::read_group_file(file.data(), file.size());
        if (!group || group->items.size() != 50) state.SkipWithError("the file was not read");
        benchmark::DoNotOptimize(group);
    }
}
BENCHMARK(BM_ReadGenuineGroupFile)->Unit(benchmark::kMicrosecond);

// A default session whose PROGMAN.INI lists 80 more groups, each a copy of a genuine group
// file of 50 items.
bool add_groups(const fs::path& root, int count) {
    const fs::path windows = root / "drives" / "C" / "WINDOWS";
    std::ifstream in(windows / "PROGMAN.INI", std::ios::binary);
    std::string ini((std::istreambuf_iterator<char>(in)), {});
    for (int i = 1; i <= count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "PCT%05d.GRP", i);
        std::error_code ec;
        fs::copy_file(fs::path(BENCH_DOS_DATA) / "PCTTOOLS.GRP", windows / name, ec);
        if (ec) return false;
        ini += "Group" + std::to_string(100 + i) + "=C:\\WINDOWS\\" + name + "\r\n";
    }
    std::ofstream(windows / "PROGMAN.INI", std::ios::binary) << ini;
    return true;
}

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

double boot_seconds(const fs::path& root) {
    std::vector<std::string> warnings;
    const host::SessionConfig config = host::session_config(root, host::Options{}, warnings);
    const Clock::time_point start = Clock::now();
    host::start_session(root, config, host::Clock::Virtual, host::Programs::ShellAndStartup,
                        warnings);
    const double took = seconds_since(start);
    session::driver::shutdown();
    return took;
}

void BM_BootWith80GroupsOf50Items(benchmark::State& state) {
    session::controls::install();
    const fs::path plain = harness::make_temporary_directory("vantrell-bench-boot");
    const fs::path grouped = harness::make_temporary_directory("vantrell-bench-groups");
    std::string message;
    if (!host::prepare_session_root(plain, message) ||
        !host::prepare_session_root(grouped, message) || !add_groups(grouped, 80))
        state.SkipWithError(message.c_str());
    // Paired boots, one of each in turn, so that a slow moment of a busy machine falls on
    // both sides; the figures are the median of the pairs' ratios and the ratio of the
    // fastest boots, both steadier than a ratio of sums.
    std::vector<double> plain_boots, grouped_boots, ratios;
    for (auto _ : state) {
        plain_boots.push_back(boot_seconds(plain));
        grouped_boots.push_back(boot_seconds(grouped));
        ratios.push_back(grouped_boots.back() / plain_boots.back());
        state.SetIterationTime(grouped_boots.back());
    }
    const double median_ratio = median(ratios);
    const double fastest_ratio = *std::min_element(grouped_boots.begin(), grouped_boots.end()) /
                                 *std::min_element(plain_boots.begin(), plain_boots.end());
    state.counters["ratio_median"] = median_ratio;
    state.counters["ratio_fastest"] = fastest_ratio;
    state.counters["default_ms"] = median(plain_boots) * 1000;
    std::printf(
        "boot with 80 groups of 50 items: ratio: %.2f median of pairs, %.2f fastest "
        "(against the default session)\n",
        median_ratio, fastest_ratio);
    fs::remove_all(plain);
    fs::remove_all(grouped);
}
BENCHMARK(BM_BootWith80GroupsOf50Items)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
