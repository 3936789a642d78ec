// Texts kept in local blocks between dialog messages.
#include "shell/core/textkeep.h"

#include <gtest/gtest.h>

#include "kernel/memory.h"

namespace {

TEST(KeepText, ReplacesFreesAndCopiesOut) {
    session::reset_memory();
    HLOCAL slot = 0;
    ASSERT_TRUE(KeepText(&slot, "first"));
    // Counted while one text is held. Replacing it must leave the count unchanged, so the old
    // block has to be released when the new text is kept.
    std::size_t blocks = session::local_block_count(session::current_instance());
    ASSERT_TRUE(KeepText(&slot, "second text"));
    EXPECT_EQ(session::local_block_count(session::current_instance()), blocks);
    // Seven bytes take six characters and the terminator, so "second text" comes out as "second".
    char buf[7];
    CopyOutText(slot, buf, sizeof buf);
    EXPECT_STREQ(buf, "second");
    ASSERT_TRUE(KeepText(&slot, nullptr));
    EXPECT_EQ(slot, 0);
    CopyOutText(slot, buf, sizeof buf);
    EXPECT_STREQ(buf, "");
    session::reset_memory();
}

TEST(KeepText, FailedAllocationLeavesEmptySlot) {
    session::reset_memory();
    HLOCAL slot = 0;
    ASSERT_TRUE(KeepText(&slot, "old"));
    session::fail_nth_allocation(1);
    EXPECT_FALSE(KeepText(&slot, "new"));
    // The old text is not kept on failure.
    EXPECT_EQ(slot, 0);
    session::reset_memory();
}

}  // namespace
