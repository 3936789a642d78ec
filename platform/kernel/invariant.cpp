// Reporting a broken invariant.
#include "kernel/invariant.h"

#include <cstdio>
#include <cstdlib>

namespace session {

// Prints the condition and its place, flushing first because abort need not write out buffered
// streams.
void invariant_failed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: session invariant broken: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace session
