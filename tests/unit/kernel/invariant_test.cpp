// A broken invariant stops the process with its condition, file and line.
#include "kernel/invariant.h"

#include <gtest/gtest.h>

TEST(InvariantDeathTest, ABrokenInvariantReportsConditionFileAndLine) {
    const int tasks = 2;
    EXPECT_DEATH(SESSION_INVARIANT(tasks == 1),
                 "invariant_test\\.cpp:[0-9]+: session invariant broken: tasks == 1");
    SESSION_INVARIANT(tasks == 2);  // a kept one costs nothing and says nothing
}
