// The contents scan: texts at the edges of the 1024-byte window and its 512-byte steps, case,
// NULs in the file, and files that cannot be read or a Stop in the middle.
#include <fstream>
#include <string>

#include "search_fixture.h"

namespace searchtest {
namespace {

// A file of `size` filler bytes with `text` written at `offset`.
std::string Filled(size_t size, size_t offset, const std::string& text, char filler = '.') {
    std::string data(size, filler);
    // Overwrites filler rather than inserting, so the file keeps exactly `size` bytes as long as
    // offset plus text length stays within it: Filled(1024, 1020, "need") fills bytes 1020 to 1023
    // and ends there.
    data.replace(offset, text.size(), text);
    return data;
}

// `text` is only a pointer, so the string behind it must outlive the table; `nine` does, being
// declared before `cases` in the same test.
struct ScanCase {
    const char* what;
    std::string contents;
    const char* text;
    BOOL matchCase;
    int expected;
};

class ContentsTest : public SearchTest {
  protected:
    void Write(const std::string& name, const std::string& data) {
        // The temporary stream is closed at the end of this statement, so the data is on disk
        // before a scan opens the file. Binary mode writes the bytes unchanged, and opening
        // truncates what an earlier case left.
        std::ofstream(root / name, std::ios::binary) << data;
    }
    static int Scan(LPCSTR oemPath, LPCSTR text, BOOL matchCase, BOOL (*stop)(void*)) {
        int result = -1;
        in_program([&] {
            ScanText st;
            PrepareScanText(&st, text, matchCase);
            result = ScanContents(oemPath, &st, stop, nullptr);
        });
        return result;
    }
    static BOOL Never(void*) { return FALSE; }
};

TEST_F(ContentsTest, TextsAreFoundAcrossEveryWindowEdge) {
    const std::string nine = "needle123";
    // The offsets follow from the window arithmetic with the nine-letter text. At 1020 it covers
    // bytes 1020 to 1028 and crosses 1024; at 1530 it crosses 1536 (1024 + 512); at 2044 it
    // crosses 2048. At 1015 it ends exactly with byte 1023, so nothing is left to read behind it.
    const ScanCase cases[] = {
        {"at the start", Filled(10, 0, "abc"), "abc", FALSE, CS_FOUND},
        {"spanning the first read at 1020", Filled(3000, 1020, nine), nine.c_str(), FALSE,
         CS_FOUND},
        {"spanning the first step at 1530", Filled(3000, 1530, nine), nine.c_str(), FALSE,
         CS_FOUND},
        {"spanning a later step at 2044", Filled(3000, 2044, nine), nine.c_str(), FALSE, CS_FOUND},
        {"starting at the last byte of the first read", Filled(3000, 1023, nine), nine.c_str(),
         FALSE, CS_FOUND},
        {"ending the first read", Filled(1024, 1015, nine), nine.c_str(), FALSE, CS_FOUND},
        {"ending a file of one step more", Filled(1536, 1527, nine), nine.c_str(), FALSE, CS_FOUND},
        {"ending a file of two steps more", Filled(2048, 2039, nine), nine.c_str(), FALSE,
         CS_FOUND},
        {"in a short last read", Filled(2100, 2091, nine), nine.c_str(), FALSE, CS_FOUND},
        {"far into a large file", Filled(100000, 98765, nine), nine.c_str(), FALSE, CS_FOUND},
        {"cut off by the end", Filled(1024, 1020, "need"), nine.c_str(), FALSE, CS_NOTFOUND},
        {"absent", Filled(5000, 0, "x"), nine.c_str(), FALSE, CS_NOTFOUND},
        {"longer than the file", "abc", "abcd", FALSE, CS_NOTFOUND},
        {"in an empty file", "", "a", FALSE, CS_NOTFOUND},
        {"after a run of its first letter", "aaaaaab", "aaab", FALSE, CS_FOUND},
        {"in another case", "xxABCxx", "abc", FALSE, CS_FOUND},
        {"in another case with Case", "xxABCxx", "abc", TRUE, CS_NOTFOUND},
        {"in its own case with Case", "xxABCxx", "ABC", TRUE, CS_FOUND},
        {"typed in capitals", "xxabcxx", "ABC", FALSE, CS_FOUND},
        {"with ANSI capitals",
         "xx\xC4"
         "BCxx",
         "\xE4"
         "bc",
         FALSE, CS_FOUND},
        {"behind NULs", Filled(3000, 1500, "abc", '\0'), "abc", FALSE, CS_FOUND},
        {"broken by a NUL", std::string("ab\0c ab\0c", 9), "abc", FALSE, CS_NOTFOUND},
        {"after a NUL-broken copy", std::string("ab\0cabc", 7), "abc", FALSE, CS_FOUND},
    };
    for (const ScanCase& c : cases) {
        Write("DATA.BIN", c.contents);
        EXPECT_EQ(Scan("C:\\DATA.BIN", c.text, c.matchCase, Never), c.expected) << c.what;
    }
}

TEST_F(ContentsTest, AFileThatCannotBeOpenedIsUnreadableAndStopStopsTheScan) {
    Write("DATA.BIN", Filled(5000, 4000, "abc"));
    EXPECT_EQ(Scan("C:\\NONE.BIN", "abc", FALSE, Never), CS_UNREADABLE);
    int locked = -1;
    in_program([&] {
        // The exclusive handle must stay open until ScanContents has returned, since it is what
        // makes the scan's own open fail.
        HFILE other = _lopen("C:\\DATA.BIN", READ_WRITE | OF_SHARE_EXCLUSIVE);
        ScanText st;
        PrepareScanText(&st, "abc", FALSE);
        locked = ScanContents("C:\\DATA.BIN", &st, Never, nullptr);
        _lclose(other);
    });
    EXPECT_EQ(locked, CS_UNREADABLE);
    // Static because the stop callback is a plain function pointer, so its lambda cannot capture a
    // local. The value outlives the test body, hence the separate reset.
    static int reads;
    reads = 0;
    // The first two checks return FALSE and the third TRUE, before the scan gets to the match at
    // byte 4000. A final count of 3 also shows that the callback is not asked again once it has
    // said stop.
    EXPECT_EQ(Scan("C:\\DATA.BIN", "abc", FALSE, [](void*) { return (BOOL)(++reads == 3); }),
              CS_STOPPED);
    EXPECT_EQ(reads, 3);
}

}  // namespace
}  // namespace searchtest
