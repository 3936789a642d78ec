// Puts a benchmark's time per iteration beside a memcpy and a memset of one 640 x 480 frame,
// measured in the same run, so figures compare across machines and loads.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace bench_gdi {

inline constexpr int kFrameWidth = 640;
inline constexpr int kFrameHeight = 480;

struct FrameCosts {
    double memcpy_ns = 0;
    double memset_ns = 0;
};

// Median of several timings of `op`, in nanoseconds.
template <class Op>
double median_ns(Op op) {
    using Clock = std::chrono::steady_clock;
    std::array<double, 31> samples{};
    for (double& s : samples) {
        auto start = Clock::now();
        op();
        benchmark::ClobberMemory();
        s = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    }
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

inline FrameCosts frame_costs() {
    std::size_t bytes = std::size_t(kFrameWidth) * kFrameHeight * sizeof(std::uint32_t);
    std::vector<std::uint8_t> from(bytes, 0x5A), to(bytes, 0);
    benchmark::DoNotOptimize(from.data());
    benchmark::DoNotOptimize(to.data());
    FrameCosts c;
    c.memcpy_ns = median_ns([&] { std::memcpy(to.data(), from.data(), bytes); });
    c.memset_ns = median_ns([&] { std::memset(to.data(), 0xFF, bytes); });
    return c;
}

// Runs `body` once per iteration and reports its median time as multiples of the frame's
// memcpy (x_memcpy) and memset (x_memset). Medians on both sides keep the figures steady on a
// busy machine, where a descheduled iteration would otherwise count.
template <class Body>
void run_against_frame(benchmark::State& state, Body&& body) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> times;
    times.reserve(std::size_t(state.max_iterations));
    for (auto _ : state) {
        auto start = Clock::now();
        body();
        times.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count());
    }
    if (times.empty()) return;
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    double per_iteration = times[times.size() / 2];
    FrameCosts base = frame_costs();
    state.counters["x_memcpy"] = per_iteration / base.memcpy_ns;
    state.counters["x_memset"] = per_iteration / base.memset_ns;
}

}  // namespace bench_gdi
