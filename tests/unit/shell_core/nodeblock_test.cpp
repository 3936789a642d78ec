// NodeBlock: the byte layout of images, numbering of list and tree nodes, links, growth and the
// soundness check of images read from disk.
#include "shell/core/nodeblock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kernel/memory.h"

namespace {

// Copies the image out so tests can compare bytes after the block changes. Just the length given
// by NodeImageSize is copied, and the lock is released again so the helper leaves no pin.
std::vector<BYTE> Image(HGLOBAL h) {
    WORD size = NodeImageSize(h);
    const BYTE* p = (const BYTE*)GlobalLock(h);
    std::vector<BYTE> bytes(p, p + size);
    GlobalUnlock(h);
    return bytes;
}

// Reads a word low byte first. Going byte by byte also works at odd offsets, which occur because
// records are packed without padding.
WORD Word(const std::vector<BYTE>& image, std::size_t at) {
    return (WORD)(image[at] | (image[at + 1] << 8));
}

// Stores the low byte first, the inverse of Word, so a test can alter one field of an image.
void PutWord(std::vector<BYTE>& image, std::size_t at, WORD w) {
    image[at] = (BYTE)w;
    image[at + 1] = (BYTE)(w >> 8);
}

// Fetches the first string at offset 0 of the node's data. This suits nodes made by the string
// functions, whose data is just the text and its terminator.
std::string Text(HGLOBAL h, int node) {
    char buf[256];
    NodeCopyString(h, node, 0, 1, buf, sizeof buf);
    return buf;
}

// The names of a parent's children in order, as "a b c".
std::string Children(HGLOBAL h, int parent) {
    std::string out;
    // Positions count from 1, and NodeChildAt gives 0 past the last child, which ends the loop.
    for (int pos = 1; int node = NodeChildAt(h, parent, pos); pos++) {
        if (!out.empty()) out += ' ';
        out += Text(h, node);
    }
    return out;
}

// Holds the one block a test works on. TearDown frees it, so a test that frees the block itself
// must store a new handle or 0 in it afterwards.
class NodeBlockTest : public ::testing::Test {
  protected:
    void SetUp() override { session::reset_memory(); }
    void TearDown() override {
        NodeBlockFree(block);
        session::reset_memory();
    }
    // A tree with the named children under node 0, in order.
    void MakeTree(std::initializer_list<const char*> names) {
        // Mode 25 gives a tree block with 512-byte granules. Position 0 appends, so in a fresh
        // block the names get node numbers 1, 2, 3 and so on in the order given.
        block = NodeBlockCreate(25, 0);
        for (const char* n : names) NodeAddStringChild(block, 0, 0, n);
    }
    void MakeList(std::initializer_list<const char*> names) {
        // Mode 9 gives a list block, whose records carry no links.
        block = NodeBlockCreate(9, 0);
        for (const char* n : names) NodeAddStringToList(block, 0, n);
    }
    std::string ListText() {
        std::string out;
        // In a list the node number is the position and there are no gaps, so counting up to the
        // slot count visits the records in order.
        for (int k = 1; k <= NodeSlotCount(block); k++) out += (k > 1 ? " " : "") + Text(block, k);
        return out;
    }
    HGLOBAL block = 0;
};

TEST_F(NodeBlockTest, Create_EmptyTreeIsHeaderInOneGranule) {
    block = NodeBlockCreate(25, 0);
    std::vector<BYTE> expected(512, 0);
    // The words from offset 0 are granularity mask, fixed record length, slot count, data end,
    // image size, tree flag and lowest free slot, then the root's parent, next sibling and first
    // child. The root's parent is -1, stored as 0xFFFF.
    const WORD header[] = {511, 0, 0, 20, 512, 16, 0, 0xFFFF, 0, 0};
    for (int i = 0; i < 10; i++) PutWord(expected, 2 * i, header[i]);
    EXPECT_EQ(Image(block), expected);
    EXPECT_EQ(NodeChildCount(block, 0), 0);
    EXPECT_EQ(NodeNextPreorder(block, 0), 0);
}

TEST_F(NodeBlockTest, Create_FixedTreeLengthIncludesPrefix) {
    block = NodeBlockCreate(25, 27);
    // 6 bytes of links plus 27 bytes of data. With a fixed length the record has no length word of
    // its own, so the data end below grows by 33 and not by 35.
    EXPECT_EQ(Word(Image(block), 2), 33);
    int node = NodeAddChild(block, 0, 0, 27, std::string(27, 'x').c_str());
    EXPECT_EQ(NodeDataLength(block, node), 27);
    EXPECT_EQ(Word(Image(block), 6), 20 + 33);
}

TEST_F(NodeBlockTest, AddChild_FirstChildIsNodeOneAtOffset20) {
    block = NodeBlockCreate(25, 0);
    ASSERT_EQ(NodeAddChild(block, 0, 0, 2, "\x01\x00"), 1);
    std::vector<BYTE> image = Image(block);
    EXPECT_EQ(Word(image, 510), 20);        // node 1's index word is the image's last word
    // The length counts itself (2), the three link words (6) and the data (2). That puts the data
    // end at 20 + 10 = 30.
    EXPECT_EQ(Word(image, 20), 2 + 6 + 2);  // length word
    EXPECT_EQ(Word(image, 22), 0);          // parent: the root
    EXPECT_EQ(Word(image, 24), 0);          // next sibling
    EXPECT_EQ(Word(image, 26), 0);          // first child
    EXPECT_EQ(image[28], 1);
    EXPECT_EQ(Word(image, 4), 1);   // slot count
    EXPECT_EQ(Word(image, 6), 30);  // data end
    // With no free slot this word equals the slot count, as here with one node.
    EXPECT_EQ(Word(image, 12), 1);  // lowest free slot
    EXPECT_EQ(Word(image, 18), 1);  // root's first child
}

TEST_F(NodeBlockTest, Remove_TreeFreesSlotAndReusesItLowestFirst) {
    MakeTree({"a", "b", "c", "d", "e"});
    // The third argument is a position among the parent's children, not a node number. Here both
    // are 3.
    NodeRemoveSubtree(block, 0, 3);
    EXPECT_EQ(NodeSlotCount(block), 5);
    EXPECT_EQ(NodeData(block, 3), nullptr);
    EXPECT_EQ(Text(block, 5), "e");  // numbers of the others stay
    EXPECT_EQ(NodeAddStringChild(block, 0, 0, "f"), 3);
    EXPECT_EQ(Children(block, 0), "a b d e f");
}

TEST_F(NodeBlockTest, Remove_LastSlotDropsTrailingFreeSlots) {
    MakeTree({"a", "b", "c", "d", "e"});
    // Freeing node 4 cannot shorten the index while node 5 is in use, so the slot count stays at
    // 5.
    NodeRemoveSubtree(block, 0, 4);  // node 4
    EXPECT_EQ(NodeSlotCount(block), 5);
    NodeRemoveSubtree(block, 0, 4);  // node 5
    // Node 5 had moved up to position 4. With it gone, slots 4 and 5 are both free at the end and
    // are dropped together, so the next node is number 4.
    EXPECT_EQ(NodeSlotCount(block), 3);
    EXPECT_EQ(Word(Image(block), 12), 3);
    EXPECT_EQ(NodeAddStringChild(block, 0, 0, "x"), 4);
}

TEST_F(NodeBlockTest, Remove_ClosesGapAndUpdatesOffsets) {
    // Each record is 8 bytes plus the text and its terminator: 12, 10 and 11 bytes, starting at
    // 20, 32 and 42.
    MakeTree({"aaa", "b", "cc"});
    NodeRemoveSubtree(block, 0, 1);
    std::vector<BYTE> image = Image(block);
    // The index word of node k lies 2 * k bytes before the end of the image. It changes when a
    // record moves, which is what keeps node numbers valid.
    EXPECT_EQ(Word(image, 512 - 4), 20);       // node 2 moved down to the first record
    EXPECT_EQ(Word(image, 512 - 6), 20 + 10);  // node 3 right after it
    EXPECT_EQ(Word(image, 6), 20 + 10 + 11);   // data end
    EXPECT_EQ(Text(block, 2), "b");
    EXPECT_EQ(Text(block, 3), "cc");
    EXPECT_EQ(image[41], 0);  // the vacated bytes are cleared
}

TEST_F(NodeBlockTest, AddToList_InsertRenumbersLaterNodesAndRemoveRenumbersBack) {
    MakeList({"n1", "n2", "n3", "n4"});
    // Unlike a tree, a list shifts numbers: inserting at 2 turns the old nodes 2 to 4 into 3 to 5,
    // so numbers held by a caller go stale.
    ASSERT_TRUE(NodeAddStringToList(block, 2, "new"));
    EXPECT_EQ(ListText(), "n1 new n2 n3 n4");
    NodeRemove(block, 2);
    EXPECT_EQ(ListText(), "n1 n2 n3 n4");
    EXPECT_EQ(Word(Image(block), 12), 4);  // a list never has a free slot
}

TEST_F(NodeBlockTest, AddToList_PositionOutsideAppends) {
    MakeList({"a", "b"});
    ASSERT_TRUE(NodeAddStringToList(block, 0, "c"));
    // Three nodes exist at this point, so 9 is outside the list and is treated like 0 and -1.
    ASSERT_TRUE(NodeAddStringToList(block, 9, "d"));
    ASSERT_TRUE(NodeAddStringToList(block, -1, "e"));
    EXPECT_EQ(ListText(), "a b c d e");
}

TEST_F(NodeBlockTest, MoveSlotAndSwapSlots_ReorderList) {
    struct Case {
        int from, to;
        const char* expected;
    };
    // The target is the record's place in the finished list: moving 1 to 4 leaves "a" fourth,
    // after b, c and d have each moved down by one.
    const Case cases[] = {{1, 4, "b c d a e"}, {5, 2, "a e b c d"}, {3, 3, "a b c d e"}};
    for (const Case& c : cases) {
        MakeList({"a", "b", "c", "d", "e"});
        NodeMoveSlot(block, c.from, c.to);
        EXPECT_EQ(ListText(), c.expected) << c.from << "->" << c.to;
        NodeBlockFree(block);
    }
    MakeList({"a", "b", "c"});
    // A swap exchanges the two ends and leaves "b" alone, whereas a move would shift everything in
    // between.
    NodeSwapSlots(block, 1, 3);
    EXPECT_EQ(ListText(), "c b a");
}

TEST_F(NodeBlockTest, Grow_ImageGrowsByGranulesAndKeepsIndexAtEnd) {
    block = NodeBlockCreate(24, 0);
    std::string big(100, 'q');
    for (int i = 0; i < 5; i++) ASSERT_NE(NodeAddStringChild(block, 0, 0, big.c_str()), 0);
    // 20 + 5 x (8 + 101) + 2 x 5 = 575 -> three 256-byte granules
    EXPECT_EQ(NodeImageSize(block), 768);
    std::vector<BYTE> image = Image(block);
    // A record takes 109 bytes, so they start at 20, 129, 238, 347 and 456. The index has to move
    // to the new end each time the image grows.
    for (int k = 1; k <= 5; k++) EXPECT_EQ(Word(image, 768 - 2 * k), 20 + (k - 1) * 109);
    for (int k = 1; k <= 5; k++) EXPECT_EQ(Text(block, k), big);
    // Always removes the current first child, which leaves node 5. Its slot keeps the index at
    // five words: 20 + 109 + 10 = 139 bytes, so one granule is enough.
    for (int i = 0; i < 4; i++) NodeRemoveSubtree(block, 0, 1);
    EXPECT_EQ(NodeImageSize(block), 256);
    EXPECT_EQ(Text(block, 5), big);
}

TEST_F(NodeBlockTest, Grow_RefusesImageOf64KAndLeavesBlockUnchanged) {
    block = NodeBlockCreate(25, 0);
    std::vector<BYTE> chunk(30000, 'z');
    ASSERT_NE(NodeAddChild(block, 0, 0, 30000, chunk.data()), 0);
    ASSERT_NE(NodeAddChild(block, 0, 0, 30000, chunk.data()), 0);
    std::vector<BYTE> before = Image(block);
    // Two records of 30008 bytes plus this one of 5008, the header and three index words make
    // 65050. Rounded up to 512-byte granules that is 65536, one more than a WORD can hold.
    EXPECT_EQ(NodeAddChild(block, 0, 0, 5000, chunk.data()), 0);
    EXPECT_EQ(Image(block), before);
    MakeList({});
    // 20 + 2 + 65100 + 2 = 65124 also rounds up to 65536. chunk holds just 30000 bytes, so the
    // refusal has to come before any copying.
    EXPECT_FALSE(NodeAddToList(block, 0, 65100, chunk.data()));
}

TEST_F(NodeBlockTest, Grow_FailedReallocationLeavesBlockUnchanged) {
    MakeTree({"a"});
    std::vector<BYTE> before = Image(block);
    // 600 bytes do not fit in the single 512-byte granule, so the add is forced to reallocate and
    // meets the injected failure.
    std::vector<BYTE> chunk(600, 'z');
    session::fail_nth_allocation(1);
    EXPECT_EQ(NodeAddChild(block, 0, 0, 600, chunk.data()), 0);
    // The fault is cleared before the block is examined, so it cannot affect later allocations.
    session::reset_memory_faults();
    EXPECT_EQ(Image(block), before);
}

TEST_F(NodeBlockTest, ChildAt_ZeroOrPastEndIsNoneAndAddAtZeroAppends) {
    MakeTree({"a", "b"});
    EXPECT_EQ(NodeChildAt(block, 0, 0), 0);
    EXPECT_EQ(NodeChildAt(block, 0, 3), 0);
    EXPECT_EQ(NodeChildAt(block, 0, -4), 0);
    EXPECT_EQ(NodeChildDataAt(block, 0, 3), nullptr);
    NodeAddStringChild(block, 0, 1, "first");
    NodeAddStringChild(block, 0, 3, "third");
    // The adds build "first a b", then "first a third b", then append. Node 2 is still "b" but now
    // stands at position 4, since adding children changes positions and not numbers.
    NodeAddStringChild(block, 0, 99, "last");
    EXPECT_EQ(Children(block, 0), "first a third b last");
    EXPECT_EQ(NodeChildCount(block, 0), 5);
    EXPECT_EQ(NodePositionOfChild(block, 0, 2), 4);
    // Node 2 is a child of the root and not of node 1, so it has no position there.
    EXPECT_EQ(NodePositionOfChild(block, 1, 2), 0);
}

TEST_F(NodeBlockTest, MoveChild_TargetCountsAfterUnlink) {
    struct Case {
        int from, to;
        const char* expected;
    };
    // The node is taken out before the target is counted. For 1 to 3, removing "a" leaves b c d,
    // and the third place is in front of "d". Target 0 appends.
    const Case cases[] = {{1, 3, "b c a d"}, {4, 1, "d a b c"}, {2, 0, "a c d b"}};
    for (const Case& c : cases) {
        MakeTree({"a", "b", "c", "d"});
        NodeMoveChild(block, 0, c.from, c.to);
        EXPECT_EQ(Children(block, 0), c.expected) << c.from << "->" << c.to;
        NodeBlockFree(block);
    }
    // The last pass freed this handle, and TearDown would otherwise free it a second time.
    block = 0;
}

TEST_F(NodeBlockTest, UnlinkAndLink_DetachAndReattachUnderAnotherParent) {
    MakeTree({"a", "b", "c"});
    // Takes a position and returns the node number. The record, its number and its data stay in
    // the block, so the node can be linked elsewhere.
    int b = NodeUnlink(block, 0, 2);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(NodeLinks(block, b)->parent, NODE_DETACHED);
    // A successful NodeLinks leaves the block pinned so the returned pointer stays valid. Each
    // such call needs one NodeBlockUnpin.
    NodeBlockUnpin(block);
    EXPECT_EQ(Children(block, 0), "a c");
    // The arguments are node, new parent and position, with 0 appending. The parent link must be
    // updated as well as the child chain.
    NodeLink(block, b, 3, 0);
    EXPECT_EQ(Children(block, 3), "b");
    EXPECT_EQ(NodeLinks(block, b)->parent, 3);
    NodeBlockUnpin(block);
}

TEST_F(NodeBlockTest, RemoveSubtree_RemovesDescendantsFirst) {
    MakeTree({"top", "after"});
    int g = NodeAddStringChild(block, 1, 0, "g");
    NodeAddStringChild(block, g, 0, "g1");
    NodeAddStringChild(block, g, 0, "g2");
    NodeAddStringChild(block, 1, 0, "h");
    NodeRemoveSubtree(block, 1, 1);
    EXPECT_EQ(Children(block, 1), "h");
    EXPECT_EQ(NodeSlotCount(block), 6);  // h is node 6
    EXPECT_EQ(NodeData(block, g), nullptr);
    // The records left are "top" (8 + 4), "after" (8 + 6) and "h" (8 + 2). The space of g and both
    // its children has been given back.
    EXPECT_EQ(Word(Image(block), 6), 20 + 12 + 14 + 10);
}

TEST_F(NodeBlockTest, Resize_KeepsNumberAndLinks) {
    MakeTree({"a", "b", "c"});
    NodeAddStringChild(block, 2, 0, "kid");
    // Returns a pinned pointer to the data. Use this one, because resizing can move the record,
    // and unpin the block after writing. The new text needs 19 of the 20 bytes.
    LPBYTE data = NodeResize(block, 2, 20);
    ASSERT_NE(data, nullptr);
    std::strcpy((char*)data, "bigger than before");
    NodeBlockUnpin(block);
    EXPECT_EQ(NodeDataLength(block, 2), 20);
    EXPECT_EQ(Children(block, 0), "a bigger than before c");
    EXPECT_EQ(Children(block, 2), "kid");
    EXPECT_EQ(NodeSlotCount(block), 4);
    EXPECT_EQ(NodeAddStringChild(block, 0, 0, "d"), 5);  // no slot left behind
}

TEST_F(NodeBlockTest, PreorderWalk_VisitsChildrenThenTopLevelSiblings) {
    MakeTree({"menu", "clip"});
    int g = NodeAddStringChild(block, 1, 0, "g");
    NodeAddStringChild(block, g, 0, "g1");
    NodeAddStringChild(block, 1, 0, "h");
    NodeAddStringChild(block, 2, 0, "c1");
    std::string order;
    // Starting from 0 gives the first node and a result of 0 ends the walk. The order comes from
    // the links, not the numbers: clip is node 2 but follows h, which is node 5.
    for (int n = NodeNextPreorder(block, 0); n != 0; n = NodeNextPreorder(block, n))
        order += Text(block, n) + " ";
    EXPECT_EQ(order, "menu g g1 h clip c1 ");
}

TEST_F(NodeBlockTest, PreorderWalk_DetachedNodeOneEndsAtItsSubtree) {
    MakeTree({"menu", "other"});
    NodeAddStringChild(block, 1, 0, "kid");
    // The walk still starts at node 1 although the root no longer lists it. It must not follow the
    // old next link, or "other" would appear as well.
    EXPECT_EQ(NodeUnlink(block, 0, 1), 1);  // node 1 keeps its stale next link to node 2
    std::string order;
    for (int n = NodeNextPreorder(block, 0); n != 0; n = NodeNextPreorder(block, n))
        order += Text(block, n) + " ";
    EXPECT_EQ(order, "menu kid ");
    LPNODELINKS links = NodeLinks(block, 1);
    links->next = 1;  // even a stale link to itself does not loop
    NodeBlockUnpin(block);
    std::vector<BYTE> image = Image(block);
    // The next link of a detached node is not held against the image, since the walk does not
    // follow it.
    EXPECT_TRUE(NodeImageIsSound(image.data(), (DWORD)image.size()));
    EXPECT_EQ(NodeNextPreorder(block, 3), 0);
}

TEST_F(NodeBlockTest, LinkedDataPointers_FollowLinksOrGiveNone) {
    MakeTree({"a", "b"});
    NodeAddStringChild(block, 1, 0, "kid");
    // This pin keeps a, and the pointers reached from it, valid until the unpin at the end.
    LPBYTE a = NodeData(block, 1);
    EXPECT_STREQ((char*)NodeNextOfData(block, a), "b");
    EXPECT_STREQ((char*)NodeChildOfData(block, a), "kid");
    // A top-level node's parent is the root, which has no data to point to.
    EXPECT_EQ(NodeParentOfData(block, a), nullptr);
    EXPECT_STREQ((char*)NodeParentOfData(block, NodeChildOfData(block, a)), "a");
    EXPECT_EQ(NodeNextOfData(block, NodeNextOfData(block, a)), nullptr);
    NodeBlockUnpin(block);
}

TEST_F(NodeBlockTest, NodeString_FindsNthStringWithinRecord) {
    block = NodeBlockCreate(25, 0);
    // Two leading bytes, then three packed strings. sizeof counts the final terminator, so the
    // last string ends inside the record.
    const char rec[] = "\x07\x01name\0path\0*.*";
    int node = NodeAddChild(block, 0, 0, sizeof rec, rec);
    struct Case {
        int n;
        const char* expected;  // nullptr: none
    };
    const Case cases[] = {{1, "name"}, {2, "path"}, {3, "*.*"}, {4, nullptr}, {0, nullptr}};
    for (const Case& c : cases) {
        // Offset 2 skips the leading bytes and strings count from 1. A search for the fourth must
        // stop at the record's end and not run into the next record.
        LPSTR s = NodeString(block, node, 2, c.n);
        if (c.expected == nullptr) {
            // A failed lookup takes no pin, so skipping the unpin here is correct.
            EXPECT_EQ(s, nullptr) << c.n;
            continue;
        }
        ASSERT_NE(s, nullptr) << c.n;
        EXPECT_STREQ(s, c.expected);
        NodeBlockUnpin(block);
    }
    char buf[3];
    // A buffer of 3 takes two characters and the terminator.
    EXPECT_TRUE(NodeCopyString(block, node, 2, 2, buf, sizeof buf));
    EXPECT_STREQ(buf, "pa");
    // The root has one child, so position 2 finds nothing. The buffer must then be emptied, or it
    // would still hold "pa".
    NodeCopyChildString(block, 0, 2, buf, sizeof buf);
    EXPECT_STREQ(buf, "");
}

TEST_F(NodeBlockTest, Lookups_InvalidNodeNumbersGiveFailureValues) {
    MakeTree({"a"});
    for (int node : {-1, 2, 99}) {
        EXPECT_EQ(NodeData(block, node), nullptr) << node;
        EXPECT_EQ(NodeLinks(block, node), nullptr) << node;
        EXPECT_EQ(NodeDataLength(block, node), 0) << node;
    }
    EXPECT_EQ(NodeAddStringChild(block, 2, 0, "under a free slot"), 0);
    // The refused add above used up no slot, so this node gets number 2. NODE_DETACHED as the
    // parent creates it outside every child chain.
    int detached = NodeAddStringChild(block, NODE_DETACHED, 0, "detached");
    EXPECT_EQ(detached, 2);
    EXPECT_EQ(NodePositionOfChild(block, 0, detached), 0);
    EXPECT_EQ(NodeData(0, 1), nullptr);
    EXPECT_EQ(NodeSlotCount(0), 0);
    // List and tree records differ in layout, as only tree records have links, so each kind of
    // block refuses the other's add function.
    EXPECT_FALSE(NodeAddStringToList(block, 0, "tree blocks take no list records"));
    NodeBlockFree(block);
    MakeList({"x"});
    EXPECT_EQ(NodeAddStringChild(block, 0, 0, "list blocks take no children"), 0);
    EXPECT_EQ(NodeChildCount(block, 0), 0);
}

TEST_F(NodeBlockTest, Lookups_DoNotLeavePinsBehind) {
    MakeTree({"a", "b"});
    NodeChildCount(block, 0);
    NodeChildAt(block, 0, 1);
    // Node 7 does not exist and the string asked for below is past the end, so both calls fail. A
    // failing path must undo its lock too, or the count checked at the end would not be 0.
    NodeData(block, 7);
    NodeString(block, 1, 0, 5);
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0);
}

// ---- Images read from disk --------------------------------------------------------------------

class NodeImageTest : public NodeBlockTest {
  protected:
    // Builds menu with g and g1 nested below it, and clip beside it. The offsets in the damage
    // table are valid for exactly this order of adds.
    std::vector<BYTE> SampleTree() {
        MakeTree({"menu", "clip"});
        int g = NodeAddStringChild(block, 1, 0, "g");
        NodeAddStringChild(block, g, 0, "g1");
        return Image(block);
    }
};

TEST_F(NodeImageTest, SoundImagesAreAccepted) {
    std::vector<BYTE> tree = SampleTree();
    EXPECT_TRUE(NodeImageIsSound(tree.data(), (DWORD)tree.size()));
    // Removes menu, g and g1. Clip stays node 2, so slot 1 is free inside the index and must not
    // count as damage.
    NodeRemoveSubtree(block, 0, 1);  // leaves free slots behind
    tree = Image(block);
    EXPECT_TRUE(NodeImageIsSound(tree.data(), (DWORD)tree.size()));
    NodeBlockFree(block);
    MakeList({"a", "bb"});
    std::vector<BYTE> list = Image(block);
    EXPECT_TRUE(NodeImageIsSound(list.data(), (DWORD)list.size()));
    // Makes a second, independent block from the bytes. It has its own handle and is freed
    // separately.
    HGLOBAL copy = NodeBlockFromImage(list.data(), (DWORD)list.size());
    ASSERT_NE(copy, 0);
    EXPECT_EQ(Image(copy), list);
    NodeBlockFree(copy);
}

TEST_F(NodeImageTest, DamagedImagesAreRejected) {
    // Node layout of SampleTree: 1 menu (20), 2 clip (33), 3 g (46), 4 g1 (56); data end 67.
    struct Case {
        const char* what;
        std::size_t at;
        WORD value;
    };
    // Each row overwrites one word. Within a tree record the length is at +0, parent at +2, next
    // at +4 and first child at +6, so 37 is clip's next link and 62 is g1's first child.
    const Case cases[] = {
        {"image size differs from the bytes", 8, 1024},
        {"granularity mask not a power of two minus one", 0, 500},
        {"data end beyond the index table", 6, 510},
        {"slot count reaching into the records", 4, 250},
        {"tree flag neither 0 nor 16", 10, 1},
        {"index entry outside the data", 510, 400},
        {"two slots sharing one record", 508, 20},
        {"record length past data end", 20, 200},
        {"zero record length", 33, 0},
        {"record swallowing the next one", 20, 26},  // node 2's record starts inside node 1's
        {"lowest free slot wrong", 12, 0},
        {"root parent not -1", 14, 0},
        {"link to a node beyond the slots", 18, 9},
        {"sibling cycle", 37, 1},  // clip's next sibling is menu
        {"child naming a node whose parent differs", 26, 4},
        {"child cycle", 62, 3},  // g1's first child is g
        {"parent naming the wrong owner", 48, 2},
    };
    std::vector<BYTE> good = SampleTree();
    for (const Case& c : cases) {
        // Starts from a fresh good copy each time, so a rejection can only come from the one
        // changed word.
        std::vector<BYTE> bad = good;
        PutWord(bad, c.at, c.value);
        EXPECT_FALSE(NodeImageIsSound(bad.data(), (DWORD)bad.size())) << c.what;
        EXPECT_EQ(NodeBlockFromImage(bad.data(), (DWORD)bad.size()), 0) << c.what;
    }
    // One byte short of the 20-byte header, so the check has to look at the size before it reads
    // any field.
    EXPECT_FALSE(NodeImageIsSound(good.data(), 19));
    EXPECT_FALSE(NodeImageIsSound(good.data(), (DWORD)good.size() - 1));
}

}  // namespace
