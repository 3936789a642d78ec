// Size texts, show modes and scaling.
#include "shell/core/numtext.h"

#include <gtest/gtest.h>

namespace {

TEST(SizeText, KilobytesThenTenthsOfMegabytesThenMegabytes) {
    struct Case {
        DWORD size;
        const char* expected;
    };
    // Kilobytes are used below 2048000 (2000 * 1024) and tenths below 100 megabytes. Values are
    // cut off, not rounded: 2048000 bytes are 1.95 megabytes and show as 1.9.
    const Case cases[] = {
        {0, "0Kb"},           {1023, "0Kb"},         {2047999, "1999Kb"},  {2048000, "1.9Mb"},
        {10485760, "10.0Mb"}, {104857599, "99.9Mb"}, {104857600, "100Mb"}, {0xFFFFFFFF, "4095Mb"},
    };
    for (const Case& c : cases) {
        char buf[32];
        SizeText(buf, c.size);
        EXPECT_STREQ(buf, c.expected) << c.size;
    }
}

TEST(ShowModeOf, MinimizedMaximizedOrNormal) {
    // Indexed by show command: 2, 6 and 7 are the minimized ones and 3 is maximized.
    const WORD expected[] = {0x1001, 0x1001, 0x1002, 0x1003, 0x1001,
                             0x1001, 0x1002, 0x1002, 0x1001};
    for (int cmd = 0; cmd < 9; cmd++) EXPECT_EQ(ShowModeOf(cmd), expected[cmd]) << cmd;
}

TEST(Scale, ThirtyTwoBitIntermediate) {
    // The product is 3600000000, which fits in 32 bits only when unsigned.
    EXPECT_EQ(Scale(60000, 60000, 60000), 60000);
    EXPECT_EQ(Scale(300, 4, 6), 200);
    EXPECT_EQ(Scale(7, 1, 2), 3);
    // A divisor of zero gives 0 instead of a division fault.
    EXPECT_EQ(Scale(7, 1, 0), 0);
}

}  // namespace
