// A NodeBlock image from arbitrary bytes: an image taken as sound must survive walks, lookups,
// additions and removals without reading outside itself, and stay sound.
#include <cstdlib>
#include <cstring>

#include "shell/core/nodeblock.h"

namespace {

// Turns raw bytes into a node block and ends the run early when NodeBlockFromImage refuses them.
// Exercise queries each slot, then changes the block with tree or list calls as the header's wTree
// says. RequireSound checks the result last and aborts if it is no longer sound, which the fuzzer
// reports as a crash.
void RequireSound(HGLOBAL h) {
    const BYTE* p = (const BYTE*)GlobalLock(h);
    BOOL sound = NodeImageIsSound(p, NodeImageSize(h));
    GlobalUnlock(h);
    if (!sound) std::abort();
}

void Exercise(HGLOBAL h, BOOL tree) {
    int slots = NodeSlotCount(h);
    for (int node = 1; node <= slots; node++) {
        char text[256];
        // The fourth argument cycles with the node: 2, 3, 1 for nodes 1, 2, 3.
        NodeCopyString(h, node, 0, 1 + node % 3, text, sizeof text);
        NodeDataLength(h, node);
    }
    if (tree) {
        int steps = 0;
        for (int n = NodeNextPreorder(h, 0); n != 0; n = NodeNextPreorder(h, n))
            if (++steps > slots) std::abort();  // the walk must end
        NodeChildCount(h, 0);
        NodeAddStringChild(h, 0, 2, "added");
        NodeRemoveSubtree(h, 0, 1);
        // The removal may have emptied the block, so the count is read afresh.
        if (NodeSlotCount(h) > 0) {
            LPBYTE data = NodeResize(h, NodeSlotCount(h), 12);
            if (data) {
                std::memset(data, 'r', 12);
                // A successful NodeResize leaves the block pinned while its data is filled.
                NodeBlockUnpin(h);
            }
        }
    } else {
        NodeAddStringToList(h, 1, "first");
        if (NodeSlotCount(h) >= 2) NodeMoveSlot(h, 1, NodeSlotCount(h));
        NodeRemove(h, 1);
    }
    RequireSound(h);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    HGLOBAL h = NodeBlockFromImage(data, (DWORD)size);
    if (h == 0) return 0;
    const NODEBLOCKHDR* hdr = (const NODEBLOCKHDR*)data;
    Exercise(h, hdr->wTree == NB_TREE);
    NodeBlockFree(h);
    return 0;
}
