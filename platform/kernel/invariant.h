// Internal invariants of the session: a broken one is a fault of the session itself, not of a
// program, so it is reported with its file and line and the process stops, in every build.
#pragma once

namespace session {

[[noreturn]] void invariant_failed(const char* condition, const char* file, int line);

}  // namespace session

#define SESSION_INVARIANT(condition) \
    ((condition) ? (void)0 : ::session::invariant_failed(#condition, __FILE__, __LINE__))
