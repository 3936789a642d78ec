// Timing host commands through a pipe.
#include "bench/common/host_command.h"

#include <chrono>
#include <cstdio>

namespace benchprogram {

// Averages wall time over all the runs, process start and exit included, so runs must be above
// zero.
double HostCommandSeconds(const std::string& command, int runs) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; i++) {
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[4096];
        while (pipe && fread(buffer, 1, sizeof buffer, pipe) > 0) {
        }
        // pclose waits for the command to end, so its exit falls inside the timed span.
        if (pipe) pclose(pipe);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
}

}  // namespace benchprogram
