// System information: the reported version, flags, free space and resources, and directories.
#include "kernel/sysinfo.h"

#include <gtest/gtest.h>

#include "kernel/memory.h"
#include "win16/kernel.h"

namespace {

// Checks what programs are told about the system: versions, mode flags, free space, free resources
// and directories. Tests read the defaults or set values through the session calls, then look at
// the packed or copied results. The fixture resets memory as well as system information, because
// free space is worked out from the allocations in use.
class SysInfo : public ::testing::Test {
  protected:
    void SetUp() override {
        session::reset_system_info();
        session::reset_memory();
    }
    void TearDown() override { session::reset_system_info(); }
};

TEST_F(SysInfo, GetVersion_PacksWindowsAndDosVersions) {
    DWORD v = GetVersion();
    EXPECT_EQ(LOBYTE(LOWORD(v)), 3);
    EXPECT_EQ(HIBYTE(LOWORD(v)), 10);
    EXPECT_EQ(HIBYTE(HIWORD(v)), 5);
    session::set_windows_version(3, 0);
    session::set_dos_version(6, 22);
    v = GetVersion();
    // Windows keeps its major version in the low byte, DOS in the high byte. So 3.0 packs to
    // 0x0003 and 6.22 to 0x0616, as 22 is 0x16.
    EXPECT_EQ(LOWORD(v), 0x0003);
    EXPECT_EQ(HIWORD(v), 0x0616);
}

TEST_F(SysInfo, GetWinFlags_DefaultsToEnhancedMode) {
    DWORD f = GetWinFlags();
    EXPECT_TRUE(f & WF_PMODE);
    EXPECT_TRUE(f & WF_ENHANCED);
    EXPECT_FALSE(f & WF_STANDARD);
    EXPECT_FALSE(f & (WF_LARGEFRAME | WF_SMALLFRAME));
    session::set_win_flags(WF_PMODE | WF_STANDARD | WF_CPU386);
    EXPECT_EQ(GetWinFlags(), DWORD(WF_PMODE | WF_STANDARD | WF_CPU386));
}

TEST_F(SysInfo, GetFreeSpace_FollowsAllocationsUnlessFixed) {
    DWORD before = GetFreeSpace(0);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 10000);
    // The drop is exactly the size requested, with no overhead counted.
    EXPECT_EQ(GetFreeSpace(0), before - 10000);
    EXPECT_EQ(GetFreeSpace(GMEM_NOT_BANKED), before - 10000);
    session::set_free_space(123456);
    EXPECT_EQ(GetFreeSpace(0), 123456u);
    // Without this the fixed number would hide the effect of freeing the block.
    session::clear_free_space();
    GlobalFree(h);
    EXPECT_EQ(GetFreeSpace(0), before);
}

TEST_F(SysInfo, GetFreeSystemResources_SystemIsTheLowerHeap) {
    session::set_free_resources(60, 45);
    EXPECT_EQ(GetFreeSystemResources(GFSR_GDIRESOURCES), 60);
    EXPECT_EQ(GetFreeSystemResources(GFSR_USERRESOURCES), 45);
    EXPECT_EQ(GetFreeSystemResources(GFSR_SYSTEMRESOURCES), 45);
    // An unknown resource type gives 0.
    EXPECT_EQ(GetFreeSystemResources(7), 0);
}

TEST_F(SysInfo, Directories_CopyOrReportTheSizeNeeded) {
    char buffer[80];
    EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), 10);
    EXPECT_STREQ(buffer, "C:\\WINDOWS");
    EXPECT_EQ(GetSystemDirectory(buffer, sizeof buffer), 17);
    EXPECT_STREQ(buffer, "C:\\WINDOWS\\SYSTEM");
    session::set_windows_directory("D:\\WIN31");
    char small[4] = "abc";
    // The result has two meanings: 9 is the size needed for eight characters and the NUL, with the
    // buffer untouched, while 8 from the next call is the length copied without the NUL.
    EXPECT_EQ(GetWindowsDirectory(small, sizeof small), 9);
    EXPECT_STREQ(small, "abc");
    EXPECT_EQ(GetWindowsDirectory(buffer, 9), 8);
    EXPECT_STREQ(buffer, "D:\\WIN31");
}

}  // namespace
