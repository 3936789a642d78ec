// Booting a headless session until it is idle (target: under 100 ms): empty, with the demo
// program's two windows, and the whole default session with its shell and WIN.INI's programs;
// and a screenshot of the screen.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "apps/demo/demo.h"
#include "harness/harness.h"
#include "host/programs.h"
#include "host/screenshot.h"
#include "host/session_start.h"
#include "user/controls/register.h"
#include "user/driver.h"

namespace {

namespace driver = session::driver;

// Returns with the session still running, so the caller must end it with driver::shutdown before
// booting another.
void boot_to_idle() {
    driver::BootOptions options;
    options.virtual_clock = true;
    driver::boot(options);
    driver::run_until_idle();
}

void BM_BootToIdle(benchmark::State& state) {
    for (auto _ : state) {
        boot_to_idle();
        // Shutdown is inside the timed loop, so the figure covers a boot and its teardown, and the
        // next iteration boots anew.
        driver::shutdown();
    }
}
BENCHMARK(BM_BootToIdle)->Unit(benchmark::kMillisecond);

void BM_BootWithDemoToIdle(benchmark::State& state) {
    // Registered once, outside the timing; the loop then starts the program by this name in each
    // new session.
    host::register_program("demo", [](HINSTANCE instance, const std::string&) {
        char command_line[1] = "";
        DemoMain(instance, 0, command_line, SW_SHOWNORMAL);
    });
    for (auto _ : state) {
        boot_to_idle();
        host::start_program("demo", "");
        // boot_to_idle has already settled the empty session; this second run lets the demo
        // started since then reach idle.
        driver::run_until_idle();
        driver::shutdown();
    }
}
BENCHMARK(BM_BootWithDemoToIdle)->Unit(benchmark::kMillisecond);

void BM_BootDefaultSessionToIdle(benchmark::State& state) {
    session::controls::install();
    const auto root = harness::make_temporary_directory("vantrell-bench");
    std::string message;
    // An error set before the loop makes it run no iterations, yet the function carries on to the
    // end, so the temporary directory is still removed.
    if (!host::prepare_session_root(root, message)) state.SkipWithError(message.c_str());
    std::vector<std::string> warnings;
    const host::SessionConfig config = host::session_config(root, host::Options{}, warnings);
    for (auto _ : state) {
        host::start_session(root, config, host::Clock::Virtual, host::Programs::ShellAndStartup,
                            warnings);
        driver::shutdown();
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_BootDefaultSessionToIdle)->Unit(benchmark::kMillisecond);

void BM_Screenshot(benchmark::State& state) {
    // One session serves all iterations, so booting is not timed and each screenshot writes to the
    // same file.
    boot_to_idle();
    const auto dir = harness::make_temporary_directory("vantrell-bench");
    const auto file = dir / "shot.png";
    std::string error;
    for (auto _ : state)
        if (!host::write_screenshot(file.string(), error)) state.SkipWithError(error.c_str());
    // The session has to last until the loop is done, since the screenshots are taken from it.
    driver::shutdown();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Screenshot)->Unit(benchmark::kMillisecond);

}  // namespace
