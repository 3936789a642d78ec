// The configuration tree at its working size: building 60 KB of menu items, walking them in
// pre-order, removing and re-adding an item in the middle, and checking the image as loading does.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "kernel/memory.h"
#include "shell/core/nodeblock.h"
#include "shell/menu/config.h"
#include "shell/menu/menuitem.h"

namespace {

// Times operations on one node block filled with a two-level menu. Apart from the build benchmark,
// which constructs and frees a tree inside its timed loop, the benchmarks here call BuildTree
// before timing starts and free the tree afterwards. All of them reset the emulated memory first,
// so a run does not inherit blocks from the one before. Nodes are plain ints, and 0 serves as the
// start of a walk, its end and a failed insertion.
constexpr WORD kTargetSize = 60 * 1024;

// Groups of ten program items under the top menu until the image holds about 60 KB.
HGLOBAL BuildTree(int* groupCount) {
    HGLOBAL tree = NodeBlockCreate(CONFIG_FLAGS, 0);
    const BYTE top[] = {IK_TOPMENU, 0};
    NodeAddChild(tree, 0, 0, sizeof top, top);
    int groups = 0;
    // The size is tested once per group, not per item, so the loop stops 1024 bytes early: a group
    // begins while the image is below 61440 - 1024 = 60416 bytes and may end above that.
    while (NodeImageSize(tree) < kTargetSize - 1024) {
        char name[32];
        std::snprintf(name, sizeof name, "Group %d", groups);
        LPITEMCOPY group = NewGroupItem(name);
        int g = NodeAddChild(tree, 1, 0, ItemCopyLength(group), group);
        FreeItemCopy(group);
        // A group that could not be added gives g = 0, and its programs are then skipped.
        for (int i = 0; i < 10 && g; i++) {
            std::snprintf(name, sizeof name, "Program %d", i);
            LPITEMCOPY program =
                NewProgramItem(name, "c:\\apps\\program.exe /x", "c:\\apps", "DOC TXT ", "*.*");
            NodeAddChild(tree, g, 0, ItemCopyLength(program), program);
            FreeItemCopy(program);
        }
        groups++;
    }
    if (groupCount) *groupCount = groups;
    return tree;
}

void BM_Build60KTree(benchmark::State& state) {
    session::reset_memory();
    for (auto _ : state) {
        HGLOBAL tree = BuildTree(nullptr);
        benchmark::DoNotOptimize(tree);
        NodeBlockFree(tree);
    }
}
BENCHMARK(BM_Build60KTree);

void BM_PreorderWalk(benchmark::State& state) {
    session::reset_memory();
    HGLOBAL tree = BuildTree(nullptr);
    for (auto _ : state) {
        int count = 0;
        for (int n = NodeNextPreorder(tree, 0); n; n = NodeNextPreorder(tree, n)) count++;
        benchmark::DoNotOptimize(count);
    }
    // Taken from the block's slot count, not from the number of nodes the walk visited.
    state.counters["nodes"] = NodeSlotCount(tree);
    NodeBlockFree(tree);
}
BENCHMARK(BM_PreorderWalk);

void BM_RemoveAndReAddInTheMiddle(benchmark::State& state) {
    session::reset_memory();
    int groups = 0;
    HGLOBAL tree = BuildTree(&groups);
    int middle = NodeChildAt(tree, 1, groups / 2);
    BYTE item[256];
    LPBYTE data = NodeChildDataAt(tree, middle, 5);
    WORD cbItem = NodeDataLength(tree, NodeChildAt(tree, middle, 5));
    // The bytes are copied out because the loop removes the very node that data points into; the
    // item must fit in the 256-byte buffer.
    std::memcpy(item, data, cbItem);
    NodeBlockUnpin(tree);
    for (auto _ : state) {
        // Removal and insertion use the same parent and position, so the number of items is the
        // same at the start of each iteration.
        NodeRemoveSubtree(tree, middle, 5);
        NodeAddChild(tree, middle, 5, cbItem, item);
    }
    NodeBlockFree(tree);
}
BENCHMARK(BM_RemoveAndReAddInTheMiddle);

void BM_CheckLoadedImage(benchmark::State& state) {
    session::reset_memory();
    HGLOBAL tree = BuildTree(nullptr);
    const BYTE* image = (const BYTE*)GlobalLock(tree);
    WORD size = NodeImageSize(tree);
    // The block stays locked for the whole loop, so image remains valid and locking is not part of
    // the measured time.
    for (auto _ : state) benchmark::DoNotOptimize(NodeImageIsSound(image, size));
    GlobalUnlock(tree);
    NodeBlockFree(tree);
}
BENCHMARK(BM_CheckLoadedImage);

}  // namespace
