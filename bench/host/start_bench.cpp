// The `vantrell` command started headless until its session is idle and ended, against a
// trivial C++ program started in the same run (goal: at most 4 times as long). The counters
// show both in milliseconds and their ratio.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/harness.h"

extern char** environ;

namespace {

// Runs `args` with standard output and error discarded; its wall time in milliseconds, or a
// negative number when it could not run or failed.
double run_ms(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void BM_HeadlessStartAgainstTrivialProgram(benchmark::State& state) {
    const auto root = harness::make_temporary_directory("vantrell-bench-start");
    const std::vector<std::string> vantrell = {VANTRELL_COMMAND, "--headless", "--root",
                                               (root / "session").string()};
    const std::vector<std::string> trivial = {TRIVIAL_COMMAND, "x"};
    if (run_ms(vantrell) < 0) state.SkipWithError("vantrell --headless failed");  // writes the root
    double vantrell_ms = 0, trivial_ms = 0;
    for (auto _ : state) {
        const double t = run_ms(trivial), v = run_ms(vantrell);
        if (t < 0 || v < 0) {
            state.SkipWithError("a program failed");
            break;
        }
        trivial_ms += t;
        vantrell_ms += v;
    }
    const double n = double(state.iterations());
    state.counters["vantrell_ms"] = vantrell_ms / n;
    state.counters["trivial_ms"] = trivial_ms / n;
    state.counters["ratio"] = trivial_ms > 0 ? vantrell_ms / trivial_ms : 0;
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_HeadlessStartAgainstTrivialProgram)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace
