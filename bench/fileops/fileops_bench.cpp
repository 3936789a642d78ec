// The file operations inside a program task: copying a directory of 2,000 files of 1 KB and a
// directory holding one 20 MB file, and deleting 2,000 selected files; as the yardstick the host
// copying the same tree with "cp -r" and removing it with "rm -r", measured in the same run.
// Each counter "vs_host" is the operation's time over the yardstick's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "bench/common/program_task.h"
#include "shell/fileops/fileops.h"
#include "shell/fileops/remove.h"
#include "shell/files/browser.h"

namespace {

constexpr int kSmallFiles = 2000;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// C: with MANY (2,000 files of 1 KB) and BIG (one file of 20 MB).
const fs::path& Root() {
    static const fs::path root = [] {
        fs::path r = fs::temp_directory_path() / "vantrell-fileopsbench";
        fs::remove_all(r);
        fs::create_directories(r / "WINDOWS");
        fs::create_directories(r / "MANY");
        fs::create_directories(r / "BIG");
        std::string kilobyte(1024, 'k');
        for (int i = 0; i < kSmallFiles; i++)
            std::ofstream(r / "MANY" / ("F" + std::to_string(i) + ".DAT")) << kilobyte;
        std::string megabyte(1 << 20, 'm');
        std::ofstream big(r / "BIG" / "BIG.BIN", std::ios::binary);
        for (int i = 0; i < 20; i++) big << megabyte;
        return r;
    }();
    return root;
}

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Seconds per run of the shell command, with `prepare` run untimed before each.
double HostSeconds(const std::string& command, const std::function<void()>& prepare, int runs) {
    double total = 0;
    for (int i = 0; i < runs; i++) {
        prepare();
        auto start = Clock::now();
        if (std::system(command.c_str()) != 0) return 0;
        total += Seconds(start);
    }
    return total / runs;
}

std::string Quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

// A program task with a file list on `dir`.
void InProgram(LPCSTR dir, const std::function<void(BrowserState*)>& body) {
    benchprogram::InProgramTask(Root(), [&] {
        static char path[80];
        lstrcpy(path, dir);
        HWND holder = benchprogram::MakeHolder();
        if (BrowserState* b = benchprogram::MakeFileList(holder, path)) body(b);
        DestroyWindow(holder);
    });
}

// Selects the list's entry of that name alone.
void SelectNamed(BrowserState* b, LPCSTR name) {
    SendMessage(b->hList, LB_SETSEL, FALSE, -1);
    for (int i = 0, n = (int)SendMessage(b->hList, LB_GETCOUNT, 0, 0); i < n; i++) {
        DirEntry* e = BrowserEntry(b, (int)SendMessage(b->hList, LB_GETITEMDATA, i, 0));
        BOOL hit = e && lstrcmp(e->name, name) == 0;
        if (e) ReleaseEntry(b);
        if (hit) SendMessage(b->hList, LB_SETSEL, TRUE, MAKELPARAM(i, 0));
    }
    SendMessage(b->hWnd, WM_COMMAND, BI_LIST_ID, MAKELPARAM(b->hList, LBN_SELCHANGE));
}

// Copies c:\NAME into c:\out, a fresh directory each time.
void CopyTree(benchmark::State& state, const char* name, double bytes) {
    const fs::path out = Root() / "OUT";
    auto fresh = [&] {
        fs::remove_all(out);
        fs::create_directories(out);
    };
    const double host = HostSeconds("cp -r " + Quoted(Root() / name) + " " + Quoted(out), fresh, 3);
    char lower[16];
    lstrcpy(lower, name);
    AnsiLower(lower);
    double seconds = 0;
    InProgram("c:\\", [&](BrowserState* b) {
        for (auto _ : state) {
            state.PauseTiming();
            fresh();
            SelectNamed(b, lower);
            state.ResumeTiming();
            auto start = Clock::now();
            CopyOrMoveSelection(b->hDlg, b, FALSE, "c:\\out");
            seconds += Seconds(start);
        }
    });
    state.SetBytesProcessed((int64_t)(bytes * state.iterations()));
    if (state.iterations() > 0 && host > 0)
        state.counters["vs_host"] = seconds / state.iterations() / host;
    state.counters["host_ms"] = host * 1000;
}

void CopySmallFiles(benchmark::State& state) {
    CopyTree(state, "MANY", 1024.0 * kSmallFiles);
}
BENCHMARK(CopySmallFiles)->Unit(benchmark::kMillisecond)->Iterations(5);

void CopyLargeFile(benchmark::State& state) {
    CopyTree(state, "BIG", 20.0 * (1 << 20));
}
BENCHMARK(CopyLargeFile)->Unit(benchmark::kMillisecond)->Iterations(5);

// Deletes the 2,000 files of c:\del, all selected, after the one question was answered.
void DeleteFiles(benchmark::State& state) {
    const fs::path del = Root() / "DEL";
    auto fresh = [&] {
        fs::remove_all(del);
        fs::copy(Root() / "MANY", del);
    };
    const double host = HostSeconds("rm -r " + Quoted(del), fresh, 3);
    double seconds = 0;
    fresh();
    InProgram("c:\\del", [&](BrowserState* b) {
        for (auto _ : state) {
            state.PauseTiming();
            fresh();
            RescanBrowser(b);
            SendMessage(b->hList, LB_SETSEL, TRUE, -1);
            SendMessage(b->hWnd, WM_COMMAND, BI_LIST_ID, MAKELPARAM(b->hList, LBN_SELCHANGE));
            OperandList list;
            CollectSelection(b->hDlg, b, &list);
            state.ResumeTiming();
            auto start = Clock::now();
            RemoveOperands(b->hDlg, &list);
            seconds += Seconds(start);
            state.PauseTiming();
            FreeOperands(&list);
            state.ResumeTiming();
        }
    });
    if (state.iterations() > 0 && host > 0)
        state.counters["vs_host"] = seconds / state.iterations() / host;
    state.counters["host_ms"] = host * 1000;
}
BENCHMARK(DeleteFiles)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
