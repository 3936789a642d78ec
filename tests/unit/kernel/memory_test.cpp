// Global and local memory: flags, lock counts, blocks that move, discarding, invalid handles,
// per-instance local heaps and fault injection.
#include "kernel/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "kernel/sysinfo.h"
#include "win16/kernel.h"

namespace {

// Exercises the global and local heap calls, from plain allocation to simulated shortage. The
// fixture resets the heap and system information before each test and installs a provider that
// reports g_instance as the current instance, so a test acts as another program by assigning that
// variable. Handles come from an allocation and turn into pointers through a lock; much of what is
// checked is how lock state decides whether a block may move, be discarded or be freed. The
// session calls set faults, budgets and moving behaviour that the heap calls then obey.
HINSTANCE g_instance = 0;
// Reads the variable at the time of the call, so a new value in g_instance takes effect without
// installing the provider again.
HINSTANCE test_instance() {
    return g_instance;
}

class Memory : public ::testing::Test {
  protected:
    void SetUp() override {
        session::reset_memory();
        session::reset_system_info();
        g_instance = 0;
        session::set_current_instance_provider(&test_instance);
    }
    void TearDown() override {
        session::reset_memory();
        // The provider is global state; left in place, it would go on reporting g_instance to
        // tests outside this fixture.
        session::set_current_instance_provider(nullptr);
    }
};

bool all_bytes(const void* p, std::size_t n, BYTE value) {
    auto b = static_cast<const BYTE*>(p);
    for (std::size_t i = 0; i < n; ++i) {
        if (b[i] != value) return false;
    }
    return true;
}

TEST_F(Memory, GlobalAlloc_FlagsAndSizeAsRequested) {
    // expected_flags is what GlobalFlags reports, not what was requested. Zero-init, no-compact
    // and no-discard only steer the allocation, so they read back as 0, while the share and
    // discardable bits stay with a moveable block.
    struct Case {
        UINT flags;
        DWORD size;
        UINT expected_flags;
    } cases[] = {
        {GMEM_FIXED, 10, 0},
        {GMEM_MOVEABLE, 100, 0},
        {GHND, 1, 0},
        {GPTR, 70000, 0},
        {GMEM_MOVEABLE | GMEM_DISCARDABLE, 16, GMEM_DISCARDABLE},
        {GMEM_MOVEABLE | GMEM_SHARE, 16, GMEM_SHARE},
        {GMEM_MOVEABLE | GMEM_NOCOMPACT | GMEM_NODISCARD, 16, 0},
        {GMEM_FIXED | GMEM_DISCARDABLE, 16, 0},  // only moveable blocks can be discarded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " size " << c.size);
        HGLOBAL h = GlobalAlloc(c.flags, c.size);
        ASSERT_NE(h, 0);
        EXPECT_EQ(GlobalSize(h), c.size);
        EXPECT_EQ(GlobalFlags(h), c.expected_flags);
        EXPECT_EQ(GlobalFree(h), 0);
    }
}

TEST_F(Memory, ZeroInit_ClearsNewBlocksAndGrownTails) {
    // Filling and freeing a block of the same size first makes it likelier that the next one
    // reuses dirty storage. Otherwise the zero check could pass by luck on fresh memory.
    HGLOBAL dirty = GlobalAlloc(GMEM_MOVEABLE, 4096);
    std::memset(GlobalLock(dirty), 0x5A, 4096);
    GlobalUnlock(dirty);
    GlobalFree(dirty);

    HGLOBAL h = GlobalAlloc(GHND, 4096);
    void* p = GlobalLock(h);
    EXPECT_TRUE(all_bytes(p, 4096, 0));
    std::memset(p, 0x11, 4096);
    GlobalUnlock(h);

    // Only the added half may be cleared: bytes 0 to 4095 keep 0x11 and bytes 4096 to 8191 become
    // 0.
    ASSERT_EQ(GlobalReAlloc(h, 8192, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    auto b = static_cast<BYTE*>(GlobalLock(h));
    EXPECT_TRUE(all_bytes(b, 4096, 0x11));
    EXPECT_TRUE(all_bytes(b + 4096, 4096, 0));
    GlobalUnlock(h);
}

TEST_F(Memory, GlobalLock_CountsLocksOfMoveableBlocksOnly) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 32);
    // FALSE means that no lock remains, so it is the answer both for a block that was never locked
    // and for the last unlock. With two locks, the first unlock returns TRUE and the second FALSE.
    EXPECT_EQ(GlobalUnlock(h), FALSE);  // not locked
    void* first = GlobalLock(h);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GlobalLock(h), first);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2);
    EXPECT_EQ(GlobalUnlock(h), TRUE);  // still locked once
    EXPECT_EQ(GlobalUnlock(h), FALSE);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0);

    HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 32);
    void* p = GlobalLock(fixed);
    EXPECT_EQ(GlobalLock(fixed), p);
    EXPECT_EQ(GlobalFlags(fixed) & GMEM_LOCKCOUNT, 0);
    EXPECT_EQ(GlobalUnlock(fixed), FALSE);
}

TEST_F(Memory, GlobalFree_RefusesLockedBlock) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 32);
    GlobalLock(h);
    // GlobalFree returns the handle on failure and 0 on success, the reverse of what a nonzero
    // result suggests.
    EXPECT_EQ(GlobalFree(h), h);
    EXPECT_EQ(session::global_block_count(), 1u);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), 0);
    EXPECT_EQ(session::global_block_count(), 0u);
}

TEST_F(Memory, FreedOrForeignHandle_FailsEveryCall) {
    HGLOBAL freed = GlobalAlloc(GMEM_MOVEABLE, 32);
    GlobalFree(freed);
    // A live local handle is in the list because global calls must reject it too; the end of the
    // test checks the opposite direction.
    HLOCAL local = LocalAlloc(LMEM_MOVEABLE, 32);
    for (HGLOBAL h : {freed, HGLOBAL(local), HGLOBAL(0), HGLOBAL(0xFFFF), HGLOBAL(0x1234)}) {
        SCOPED_TRACE(h);
        EXPECT_EQ(GlobalLock(h), nullptr);
        EXPECT_EQ(GlobalUnlock(h), FALSE);
        EXPECT_EQ(GlobalSize(h), 0u);
        EXPECT_EQ(GlobalFlags(h), 0);
        EXPECT_EQ(GlobalReAlloc(h, 64, GMEM_MOVEABLE), 0);
        // Changing flags takes no new storage, so it needs its own check that the handle is
        // validated.
        EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MODIFY | GMEM_DISCARDABLE), 0);
        EXPECT_EQ(GlobalFree(h), h);
    }
    HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE, 32);
    EXPECT_EQ(LocalLock(HLOCAL(global)), nullptr);
    EXPECT_EQ(LocalSize(HLOCAL(global)), 0);
    EXPECT_EQ(LocalFree(HLOCAL(global)), HLOCAL(global));
}

TEST_F(Memory, FreedHandle_IsNotHandedOutAgainSoon) {
    HGLOBAL freed = GlobalAlloc(GMEM_MOVEABLE, 8);
    GlobalFree(freed);
    // If a handle value came back at once, a stale copy would silently name someone else's block.
    // A thousand rounds of allocating and freeing must not bring the old value back.
    for (int i = 0; i < 1000; ++i) {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 8);
        ASSERT_NE(h, freed);
        GlobalFree(h);
    }
}

TEST_F(Memory, MoveOnUnlock_PointerKeptAcrossUnlockSeesPoison) {
    session::set_move_on_unlock(session::MoveOnUnlock::Yes);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 64);
    auto before = static_cast<char*>(GlobalLock(h));
    std::strcpy(before, "payload");
    GlobalUnlock(h);
    auto after = static_cast<char*>(GlobalLock(h));
    EXPECT_NE(after, before);
    EXPECT_STREQ(after, "payload");
    // The block's old storage has to stay readable after the move for this check to work. The 0xDD
    // fill makes a pointer kept past its unlock show wrong data instead of the old text.
    EXPECT_TRUE(all_bytes(before, 64, 0xDD));
    GlobalUnlock(h);

    // The moving mode is still on here, and a fixed block must ignore it.
    HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 16);
    void* p = GlobalLock(fixed);
    GlobalUnlock(fixed);
    EXPECT_EQ(GlobalLock(fixed), p);
}

TEST_F(Memory, MoveOnUnlock_Off_BlockStaysWhileOnlyLockedAndUnlocked) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 64);
    void* p = GlobalLock(h);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalLock(h), p);
    GlobalUnlock(h);
}

TEST_F(Memory, GlobalReAlloc_MovesUnlockedBlockAndKeepsData) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 16);
    auto p = static_cast<char*>(GlobalLock(h));
    std::strcpy(p, "0123456789");
    GlobalUnlock(h);
    // Shrinking moves the block as well, because it is unlocked and the call allows moving. The 8
    // bytes kept end before the string's NUL, so the check uses memcmp rather than a string
    // comparison.
    ASSERT_EQ(GlobalReAlloc(h, 8, GMEM_MOVEABLE), h);
    auto q = static_cast<char*>(GlobalLock(h));
    EXPECT_NE(q, p);
    EXPECT_EQ(std::memcmp(q, "01234567", 8), 0);
    EXPECT_EQ(GlobalSize(h), 8u);
    GlobalUnlock(h);
}

TEST_F(Memory, GlobalReAlloc_LockedOrFixedBlockGrowsOnlyWhenAllowedToMove) {
    HGLOBAL locked = GlobalAlloc(GMEM_MOVEABLE, 16);
    void* p = GlobalLock(locked);
    // Flags of 0 give no leave to move, so growing from 16 to 32 bytes fails and the old size
    // stands.
    EXPECT_EQ(GlobalReAlloc(locked, 32, 0), 0);
    EXPECT_EQ(GlobalSize(locked), 16u);
    EXPECT_EQ(GlobalReAlloc(locked, 8, 0), locked);  // shrinking stays in place
    EXPECT_EQ(GlobalLock(locked), p);
    // GMEM_MOVEABLE lets even a locked block move, so p must not be used after this call.
    EXPECT_EQ(GlobalReAlloc(locked, 64, GMEM_MOVEABLE), locked);
    EXPECT_EQ(GlobalSize(locked), 64u);

    HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 16);
    EXPECT_EQ(GlobalReAlloc(fixed, 32, 0), 0);
    EXPECT_EQ(GlobalReAlloc(fixed, 32, GMEM_MOVEABLE), fixed);
    EXPECT_EQ(GlobalSize(fixed), 32u);
}

TEST_F(Memory, GlobalReAlloc_ModifyChangesFlagsOnly) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 16);
    // With GMEM_MODIFY the size argument is ignored: 999 is passed and the block stays at 16
    // bytes.
    EXPECT_EQ(GlobalReAlloc(h, 999, GMEM_MODIFY | GMEM_DISCARDABLE), h);
    EXPECT_EQ(GlobalFlags(h), GMEM_DISCARDABLE);
    EXPECT_EQ(GlobalSize(h), 16u);
    // The flags are replaced rather than added to, so leaving out GMEM_DISCARDABLE clears it.
    EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MODIFY), h);
    EXPECT_EQ(GlobalFlags(h), 0);

    HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 16);
    EXPECT_EQ(GlobalDiscard(fixed), 0);
    EXPECT_EQ(GlobalReAlloc(fixed, 0, GMEM_MODIFY | GMEM_MOVEABLE), fixed);
    // Discarding on request needs a moveable, unlocked block; GMEM_DISCARDABLE was never set on
    // this one.
    EXPECT_EQ(GlobalDiscard(fixed), fixed);  // now moveable
}

TEST_F(Memory, GlobalDiscard_EmptiesUnlockedBlockUntilReallocated) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DISCARDABLE, 16);
    GlobalLock(h);
    EXPECT_EQ(GlobalDiscard(h), 0);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalDiscard(h), h);
    EXPECT_EQ(GlobalFlags(h) & GMEM_DISCARDED, GMEM_DISCARDED);
    // The handle outlives its contents. Until the block is reallocated, a lock gives null and the
    // size is 0, so callers have to check the pointer.
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalSize(h), 0u);
    // Reallocating revives the same handle, but the old data is gone, so all 24 bytes count as new
    // and are zeroed.
    ASSERT_EQ(GlobalReAlloc(h, 24, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    EXPECT_EQ(GlobalFlags(h) & GMEM_DISCARDED, 0);
    void* p = GlobalLock(h);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(all_bytes(p, 24, 0));
    GlobalUnlock(h);
}

TEST_F(Memory, GlobalAlloc_ZeroBytes_MoveableIsDiscardedFixedFails) {
    // A moveable request for 0 bytes yields a handle without storage, in the same state as a
    // discarded block. A fixed block has no such state, so its request fails.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(h, 0);
    EXPECT_EQ(GlobalFlags(h) & GMEM_DISCARDED, GMEM_DISCARDED);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 0), 0);
}

TEST_F(Memory, GlobalCompact_MovesUnlockedAndDiscardsWhenShort) {
    HGLOBAL moveable = GlobalAlloc(GMEM_MOVEABLE, 16);
    HGLOBAL locked = GlobalAlloc(GMEM_MOVEABLE, 16);
    HGLOBAL discardable = GlobalAlloc(GMEM_MOVEABLE | GMEM_DISCARDABLE, 16);
    void* m = GlobalLock(moveable);
    GlobalUnlock(moveable);
    void* l = GlobalLock(locked);

    // Asking for 0 bytes moves unlocked blocks but leaves discardable ones their contents.
    GlobalCompact(0);
    EXPECT_NE(GlobalLock(moveable), m);
    GlobalUnlock(moveable);
    // This second lock and its unlock leave the first lock in place, so the block is still locked
    // for the next compaction.
    EXPECT_EQ(GlobalLock(locked), l);
    GlobalUnlock(locked);
    EXPECT_EQ(GlobalFlags(discardable) & GMEM_DISCARDED, 0);

    // A request this large cannot be met, which forces discarding; the block without the
    // discardable flag must keep its contents.
    GlobalCompact(0xFFFFFFFF);
    EXPECT_EQ(GlobalFlags(discardable) & GMEM_DISCARDED, GMEM_DISCARDED);
    EXPECT_EQ(GlobalFlags(moveable) & GMEM_DISCARDED, 0);
}

TEST_F(Memory, GlobalHandle_FindsBlockFromInteriorPointer) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 100);
    auto p = static_cast<char*>(GlobalLock(h));
    // The handle is in the low word of the result. For 100 bytes, offsets 0 to 99 belong to the
    // block, and offset 100 finds nothing.
    EXPECT_EQ(LOWORD(GlobalHandle(p)), h);
    EXPECT_EQ(LOWORD(GlobalHandle(p + 99)), h);
    EXPECT_EQ(GlobalHandle(p + 100), 0u);
    int on_stack = 0;
    EXPECT_EQ(GlobalHandle(&on_stack), 0u);
    GlobalUnlock(h);
}

TEST_F(Memory, FailNthAllocation_FailsExactlyThatOne) {
    // Global and local allocations share one count: a is the first, b the second and c the third,
    // which fails. The fault is then spent, so d succeeds.
    session::fail_nth_allocation(3);
    HGLOBAL a = GlobalAlloc(GMEM_MOVEABLE, 8);
    HLOCAL b = LocalAlloc(LMEM_MOVEABLE, 8);
    HGLOBAL c = GlobalAlloc(GMEM_MOVEABLE, 8);
    HGLOBAL d = GlobalAlloc(GMEM_MOVEABLE, 8);
    EXPECT_NE(a, 0);
    EXPECT_NE(b, 0);
    EXPECT_EQ(c, 0);
    EXPECT_NE(d, 0);
}

TEST_F(Memory, FailNthAllocation_CountsGrowingReAlloc) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 8);
    session::fail_nth_allocation(1);
    EXPECT_EQ(GlobalReAlloc(h, 4, GMEM_MOVEABLE), h);  // shrinking is no allocation
    // This is the first counted allocation since the fault was set. It fails and leaves the block
    // at 4 bytes, and the same call then succeeds.
    EXPECT_EQ(GlobalReAlloc(h, 64, GMEM_MOVEABLE), 0);
    EXPECT_EQ(GlobalSize(h), 4u);
    EXPECT_EQ(GlobalReAlloc(h, 64, GMEM_MOVEABLE), h);
}

TEST_F(Memory, Budget_LimitsBytesInUseAndShowsInFreeSpace) {
    // Of 1000 bytes, 600 are taken and 400 remain, so 500 more fail from the global heap and from
    // a local one alike. Freeing the first block makes the same request fit.
    session::set_memory_budget(1000);
    HGLOBAL a = GlobalAlloc(GMEM_MOVEABLE, 600);
    ASSERT_NE(a, 0);
    EXPECT_EQ(GetFreeSpace(0), 400u);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 500), 0);
    EXPECT_EQ(LocalAlloc(LMEM_MOVEABLE, 500), 0);
    EXPECT_EQ(GlobalReAlloc(a, 1200, GMEM_MOVEABLE), 0);
    GlobalFree(a);
    EXPECT_NE(GlobalAlloc(GMEM_MOVEABLE, 500), 0);
    // Lifts the budget, so 5000 bytes now fit.
    session::reset_memory_faults();
    EXPECT_NE(GlobalAlloc(GMEM_MOVEABLE, 5000), 0);
}

TEST_F(Memory, Budget_NewBlockDiscardsUnlockedDiscardableBlocksUnlessNoDiscard) {
    // The two blocks use 900 of 1000 bytes. A request for 500 fits only once the cache is
    // discarded, which leaves 300 + 500 = 800 in use; the locked block is passed over.
    session::set_memory_budget(1000);
    HGLOBAL cache = GlobalAlloc(GMEM_MOVEABLE | GMEM_DISCARDABLE, 600);
    HGLOBAL pinned = GlobalAlloc(GMEM_MOVEABLE | GMEM_DISCARDABLE, 300);
    GlobalLock(pinned);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE | GMEM_NODISCARD, 500), 0);
    EXPECT_EQ(GlobalFlags(cache) & GMEM_DISCARDED, 0);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 500);
    EXPECT_NE(h, 0);
    EXPECT_EQ(GlobalFlags(cache) & GMEM_DISCARDED, GMEM_DISCARDED);
    EXPECT_EQ(GlobalFlags(pinned) & GMEM_DISCARDED, 0);
    // Growing a block never discards others.
    GlobalUnlock(pinned);
    // Growing from 500 to 800 needs 300 more bytes and only 200 are free. Discarding the now
    // unlocked block would make room, yet the call fails instead.
    EXPECT_EQ(GlobalReAlloc(h, 800, GMEM_MOVEABLE), 0);
    EXPECT_EQ(GlobalFlags(pinned) & GMEM_DISCARDED, 0);
}

TEST_F(Memory, SizeLimit_FailsOnlyLargerAllocations) {
    session::fail_allocations_larger_than(256);
    // The limit is inclusive and stays in force after a failure, unlike the fault that hits one
    // chosen allocation.
    EXPECT_NE(GlobalAlloc(GMEM_MOVEABLE, 256), 0);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 257), 0);
    EXPECT_NE(GlobalAlloc(GMEM_MOVEABLE, 10), 0);
}

TEST_F(Memory, LocalHeap_BelongsToTheCurrentInstance) {
    g_instance = 0x10;
    HLOCAL mine = LocalAlloc(LHND, 20);
    ASSERT_NE(mine, 0);
    EXPECT_EQ(LocalSize(mine), 20);
    // A local handle means something only in the heap of the instance that made it. Under 0x20 it
    // finds no block, and going back to 0x10 makes it valid again.
    g_instance = 0x20;
    EXPECT_EQ(LocalLock(mine), nullptr);
    EXPECT_EQ(LocalSize(mine), 0);
    HLOCAL theirs = LocalAlloc(LPTR, 8);
    ASSERT_NE(theirs, 0);
    g_instance = 0x10;
    void* p = LocalLock(mine);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(all_bytes(p, 20, 0));
    EXPECT_EQ(LocalHandle(p), mine);
    EXPECT_EQ(LocalFlags(mine) & LMEM_LOCKCOUNT, 1);
    // The lock above was the only one, so the count drops from 1 to 0 and the result is FALSE.
    EXPECT_EQ(LocalUnlock(mine), FALSE);
    EXPECT_EQ(session::local_block_count(0x10), 1u);
    EXPECT_EQ(session::local_block_count(0x20), 1u);
}

TEST_F(Memory, LocalHeap_CapacityIsSixtyFourKilobytesOrAsInitialised) {
    // 0xFFF8 is below 64 KB but still fails on an empty heap, so not all of the segment can be
    // allocated. After 0xF000 bytes, another 0x1000 would fill the full 0x10000 and fails too.
    EXPECT_EQ(LocalAlloc(LMEM_MOVEABLE, 0xFFF8), 0);
    HLOCAL big = LocalAlloc(LMEM_MOVEABLE, 0xF000);
    ASSERT_NE(big, 0);
    EXPECT_EQ(LocalAlloc(LMEM_MOVEABLE, 0x1000), 0);
    EXPECT_EQ(LocalFree(big), 0);

    // The bounds 0x100 and 0x500 leave 0x400 bytes: 0x300 fits, and 0x200 more would need 0x500.
    // An end below the start is refused.
    EXPECT_EQ(LocalInit(0, 0x100, 0x500), TRUE);
    EXPECT_NE(LocalAlloc(LMEM_FIXED, 0x300), 0);
    EXPECT_EQ(LocalAlloc(LMEM_FIXED, 0x200), 0);
    EXPECT_EQ(LocalInit(0, 0x500, 0x100), FALSE);
}

TEST_F(Memory, LocalReAlloc_DiscardAndModifyAsGlobal) {
    HLOCAL h = LocalAlloc(LMEM_MOVEABLE, 10);
    // LMEM_MODIFY makes the size of 0 harmless; the block keeps its contents until the discard
    // below.
    EXPECT_EQ(LocalReAlloc(h, 0, LMEM_MODIFY | LMEM_DISCARDABLE), h);
    EXPECT_EQ(LocalFlags(h) & LMEM_DISCARDABLE, LMEM_DISCARDABLE);
    EXPECT_EQ(LocalDiscard(h), h);
    EXPECT_EQ(LocalFlags(h) & LMEM_DISCARDED, LMEM_DISCARDED);
    EXPECT_EQ(LocalLock(h), nullptr);
    EXPECT_EQ(LocalReAlloc(h, 30, LMEM_MOVEABLE), h);
    EXPECT_EQ(LocalSize(h), 30);
}

TEST_F(Memory, FreeInstanceMemory_KeepsSharedBlocks) {
    g_instance = 0x30;
    // A block belongs to the instance that is current when it is allocated, so g_instance has to
    // be set first.
    HGLOBAL own = GlobalAlloc(GMEM_MOVEABLE, 10);
    HGLOBAL shared = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 10);
    LocalAlloc(LMEM_FIXED, 10);
    g_instance = 0x40;
    HGLOBAL other = GlobalAlloc(GMEM_MOVEABLE, 10);
    // The argument picks the owner, not the current instance, which is 0x40 by now. Sizes of 0 and
    // 10 then tell freed handles from living ones.
    session::free_instance_memory(0x30);
    EXPECT_EQ(GlobalSize(own), 0u);
    EXPECT_EQ(GlobalSize(shared), 10u);
    EXPECT_EQ(GlobalSize(other), 10u);
    EXPECT_EQ(session::local_block_count(0x30), 0u);
}

}  // namespace
