// The yardsticks of the benchmarks: host commands timed in the same run as the code measured.
#pragma once

#include <string>

namespace benchprogram {

// Seconds per run of a shell command, its output read and dropped.
double HostCommandSeconds(const std::string& command, int runs);

}  // namespace benchprogram
