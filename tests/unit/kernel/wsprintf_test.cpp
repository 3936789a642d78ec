// wsprintf: each conversion with its flags, width and precision, how arguments are consumed,
// and the 1024-byte cap.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "win16/kernel.h"

namespace {

// Checks wsprintf through a helper that formats into a local buffer and returns a string. The
// helper also confirms each time that the returned count equals the text length without the NUL.
// Its buffer is twice the 1024-byte cap, so overlong output would show up rather than overrun. The
// cap and va_list tests call the functions directly, since they inspect the raw buffer or need a
// different argument form.
template <class... Args>
std::string format(const char* fmt, Args... args) {
    char buffer[2048];
    int n = wsprintf(buffer, fmt, args...);
    EXPECT_EQ(n, int(std::string(buffer).size()));
    return buffer;
}

TEST(WsPrintf, IntegerConversions) {
    // A precision turns off zero padding, so "%08.3d" makes 005 and pads it with spaces. The 0x
    // prefix counts towards the width: "%#06x" of 10 gives 0x000a, six characters. A minus sign
    // overrides the 0 flag.
    struct Case {
        const char* fmt;
        int value;
        const char* expected;
    } cases[] = {
        {"%d", 42, "42"},
        {"%d", -42, "-42"},
        {"%i", 7, "7"},
        {"%u", 65535, "65535"},
        {"%x", 0xBEEF, "beef"},
        {"%X", 0xBEEF, "BEEF"},
        {"%#x", 255, "0xff"},
        {"%#X", 255, "0XFF"},
        {"%5d", 42, "   42"},
        {"%-5d|", 42, "42   |"},
        {"%05d", -42, "-0042"},
        {"%.4d", 42, "0042"},
        {"%08.3d", 5, "     005"},
        {"%#06x", 10, "0x000a"},
        {"%0-4d|", 1, "1   |"},
        {"%d", 0, "0"},
        {"%c", 'A', "A"},
        {"%3c", 'B', "  B"},
        // Without 'l' only the low 16 bits count, as with Windows' 16-bit int.
        {"%d", 0x18000, "-32768"},
        {"%u", -1, "65535"},
        {"%x", 0x12345, "2345"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fmt);
        EXPECT_EQ(format(c.fmt, c.value), c.expected);
    }
}

TEST(WsPrintf, LongConversionsTake32Bits) {
    EXPECT_EQ(format("%ld", LONG(-2000000000)), "-2000000000");
    EXPECT_EQ(format("%lu", DWORD(4000000000u)), "4000000000");
    EXPECT_EQ(format("%lx", DWORD(0xDEADBEEF)), "deadbeef");
    EXPECT_EQ(format("%lX", DWORD(0x1234ABCD)), "1234ABCD");
    EXPECT_EQ(format("%li KB", LONG(640)), "640 KB");
    // The lowest 32-bit value has no positive counterpart, so printing it by negating in 32 bits
    // would overflow.
    EXPECT_EQ(format("%ld", LONG(0x80000000u)), "-2147483648");
}

TEST(WsPrintf, Strings) {
    EXPECT_EQ(format("[%s]", "abc"), "[abc]");
    EXPECT_EQ(format("[%6s]", "abc"), "[   abc]");
    EXPECT_EQ(format("[%-6s]", "abc"), "[abc   ]");
    EXPECT_EQ(format("[%.2s]", "abc"), "[ab]");
    // Precision cuts the text to "a" before the width pads it to five characters.
    EXPECT_EQ(format("[%5.1s]", "abc"), "[    a]");
    EXPECT_EQ(format("[%s]", static_cast<const char*>(nullptr)), "[]");
}

TEST(WsPrintf, MixedArgumentsAreConsumedInOrder) {
    EXPECT_EQ(format("%s has %d items of %lu bytes (%c)", "List", 3, DWORD(70000), 'x'),
              "List has 3 items of 70000 bytes (x)");
    EXPECT_EQ(format("100%% done"), "100% done");
    // Because %q takes no argument, the 5 is still there for %d.
    EXPECT_EQ(format("%q%d", 5), "q5");  // an unknown type prints itself and takes nothing
    EXPECT_EQ(format("tail %"), "tail ");
}

TEST(WsPrintf, OutputIsCappedAt1024BytesWithTheNul) {
    // The string alone exceeds the cap, so 1023 characters and the NUL fill bytes 0 to 1023 and
    // the number is lost.
    std::string long_text(1500, 'a');
    char buffer[2048];
    std::memset(buffer, 'z', sizeof buffer);
    int n = wsprintf(buffer, "%s%d", long_text.c_str(), 12);
    EXPECT_EQ(n, 1023);
    EXPECT_EQ(std::string(buffer), std::string(1023, 'a'));
    EXPECT_EQ(buffer[1024], 'z');  // nothing written past the cap

    // 1022 characters plus one reach the limit exactly, so nothing is cut.
    std::string exact(1022, 'b');
    EXPECT_EQ(wsprintf(buffer, "%s%c", exact.c_str(), 'c'), 1023);
    EXPECT_EQ(buffer[1022], 'c');
}

// Supplies the va_list that wvsprintf takes. No size is passed, so out must be large enough for
// the result.
void vformat(char* out, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    wvsprintf(out, fmt, args);
    va_end(args);
}

TEST(WsPrintf, WvsprintfTakesAVaList) {
    char buffer[64];
    vformat(buffer, "%s=%d", "x", -1);
    EXPECT_STREQ(buffer, "x=-1");
}

}  // namespace
