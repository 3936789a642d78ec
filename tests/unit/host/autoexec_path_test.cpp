// The PATH the module loader searches, as a batch file sets it.
#include "host/autoexec_path.h"

#include <gtest/gtest.h>

namespace {

// The last PATH or SET PATH line wins, so C:\ONE gives way to C:\TWO. REM and ECHO lines, other
// SET variables and the longer word PATHS don't count; a bare PATH or an empty batch gives an
// empty path.
TEST(AutoexecPath, PathComesFromTheBatchFilesLastPathCommand) {
    const struct {
        const char* batch;
        const char* path;
    } cases[] = {
        {"@ECHO OFF\r\nPATH C:\\WINDOWS;C:\\DOS\r\n", "C:\\WINDOWS;C:\\DOS"},
        {"path=c:\\dos\n", "c:\\dos"},
        {"PATH = C:\\A \r\n", "C:\\A"},
        {"SET PATH=C:\\UTIL\r\n", "C:\\UTIL"},
        {"@path c:\\x", "c:\\x"},
        {"PATH C:\\ONE\r\nREM PATH C:\\NO\r\nPATH C:\\TWO\r\n", "C:\\TWO"},
        {"PATHS C:\\NO\r\nSET PROMPT=$P$G\r\nECHO PATH C:\\NO\r\n", ""},
        {"", ""},
        {"PATH", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(host::path_from_batch(c.batch), c.path) << c.batch;
}

}  // namespace
