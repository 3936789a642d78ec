// The SDL window's keyboard: host keys by position to the virtual keys of a US keyboard.
#include "host/sdl/sdl_keys.h"

#include <gtest/gtest.h>

namespace {

TEST(SdlWindow, ScanCodesMapToUsVirtualKeys) {
    // Scan codes are USB keyboard usage numbers.
    const struct {
        int scancode;
        int vk;
    } cases[] = {
        {4, 'A'},
        {29, 'Z'},
        {30, '1'},
        {38, '9'},
        {39, '0'},
        {40, 0x0D},
        {41, 0x1B},
        {42, 0x08},
        {43, 0x09},
        {44, 0x20},
        {45, 0xBD},
        {46, 0xBB},
        {47, 0xDB},
        {48, 0xDD},
        {49, 0xDC},
        {51, 0xBA},
        {52, 0xDE},
        {53, 0xC0},
        {54, 0xBC},
        {55, 0xBE},
        {56, 0xBF},
        {57, 0x14},
        {58, 0x70},
        {69, 0x7B},
        {70, 0x2C},
        {71, 0x91},
        {72, 0x13},
        {73, 0x2D},
        {74, 0x24},
        {75, 0x21},
        {76, 0x2E},
        {77, 0x23},
        {78, 0x22},
        {79, 0x27},
        {80, 0x25},
        {81, 0x28},
        {82, 0x26},
        {83, 0x90},
        {84, 0x6F},
        {85, 0x6A},
        {86, 0x6D},
        {87, 0x6B},
        {88, 0x0D},
        {89, 0x61},
        {97, 0x69},
        {98, 0x60},
        {99, 0x6E},
        {224, 0x11},
        {225, 0x10},
        {226, 0x12},
        {228, 0x11},
        {229, 0x10},
        {230, 0x12},
        // Keys a US keyboard of the time did not have, and numbers that name no key.
        {0, 0},
        {104, 0},
        {227, 0},
        {-1, 0},
        {100000, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::virtual_key_for_scancode(c.scancode), c.vk) << c.scancode;
}

}  // namespace
