// NodeBlock operations: record allocation and removal inside the image, the index table, the tree
// links and the soundness check applied to images read from disk.
#include "nodeblock.h"

#include <bit>
#include <cstring>

// Keeps variable or fixed-size records in one movable global block, addressed by 1-based node
// numbers, as a list or a tree. The image holds the header, then the packed records up to
// oDataEnd, then a gap, then an index of record offsets at the very end. Records move when others
// are removed, so links store node numbers, not offsets. Adding goes through AllocRecord, which
// may move the whole block; NodeRemove closes the hole and may shrink it. Functions that return a
// data pointer from a block handle, such as NodeData, leave the block locked on success, and the
// caller releases it with NodeBlockUnpin.
static_assert(std::endian::native == std::endian::little, "images are little-endian");

namespace {

WORD GetW(const BYTE* p) {
    WORD w;
    std::memcpy(&w, p, 2);
    return w;
}

void PutW(BYTE* p, WORD w) {
    std::memcpy(p, &w, 2);
}

short GetS(const BYTE* p) {
    return (short)GetW(p);
}

NODEBLOCKHDR* Hdr(BYTE* b) {
    return (NODEBLOCKHDR*)b;
}

BYTE* Lock(HGLOBAL h) {
    return h ? (BYTE*)GlobalLock(h) : nullptr;
}

BOOL IsTree(BYTE* b) {
    return Hdr(b)->wTree == NB_TREE;
}

// Byte offset of the index word of node k (1-based).
DWORD SlotOffset(BYTE* b, int k) {
    // The index grows downwards from the end: with a 64-byte image, node 1 sits at 62 and node 2
    // at 60.
    return (DWORD)Hdr(b)->cbImage - 2 * (DWORD)k;
}

WORD Entry(BYTE* b, int k) {
    return GetW(b + SlotOffset(b, k));
}

void SetEntry(BYTE* b, int k, WORD off) {
    PutW(b + SlotOffset(b, k), off);
}

BOOL InUse(BYTE* b, int k) {
    // The range test must come first, since Entry would read outside the index for a bad number. A
    // zero offset marks a free slot.
    return k >= 1 && k <= Hdr(b)->cSlots && Entry(b, k) != 0;
}

WORD RecordLength(BYTE* b, WORD off) {
    // In a variable-size block each record starts with its total length, which counts the length
    // word and the link prefix too.
    return Hdr(b)->cbFixed ? Hdr(b)->cbFixed : GetW(b + off);
}

WORD LinksOffsetOfRecord(BYTE* b, WORD off) {
    return (WORD)(off + (Hdr(b)->cbFixed ? 0 : 2));
}

WORD DataOffsetOfRecord(BYTE* b, WORD off) {
    return (WORD)(LinksOffsetOfRecord(b, off) + (IsTree(b) ? NB_PREFIXSIZE : 0));
}

// Offset of a node's link prefix: the header's root prefix for node 0; 0 when the node is not in
// use or the block is no tree.
WORD LinksOffset(BYTE* b, int node) {
    if (!IsTree(b)) return 0;
    if (node == 0) return NB_ROOTLINKS;
    if (!InUse(b, node)) return 0;
    return LinksOffsetOfRecord(b, Entry(b, node));
}

short LinkParent(BYTE* b, WORD lo) {
    return GetS(b + lo);
}
short LinkNext(BYTE* b, WORD lo) {
    return GetS(b + lo + 2);
}
short LinkChild(BYTE* b, WORD lo) {
    return GetS(b + lo + 4);
}

// Offset of the link word that holds the child at this position under the parent (its value is
// that child's node number, 0 past the end); 0 when the parent is not a tree node in use.
WORD LinkWordFor(BYTE* b, int parent, int position) {
    WORD lo = LinksOffset(b, parent);
    if (lo == 0) return 0;
    // The word after parent and next is the first-child link, so position 1 needs no step along
    // the siblings.
    WORD word = (WORD)(lo + 4);
    int count = position;
    // With two children, position 3 stops at the second child's next link, which is 0. A position
    // of 0 or less never counts down to zero and so also ends at the last link, which makes an
    // insertion there an append.
    while (GetS(b + word) != 0 && --count != 0) {
        WORD sib = LinksOffset(b, GetS(b + word));
        if (sib == 0) break;
        word = (WORD)(sib + 2);
    }
    return word;
}

void LinkAt(BYTE* b, int node, int parent, int position) {
    WORD word = LinkWordFor(b, parent, position);
    WORD lo = LinksOffset(b, node);
    if (word == 0 || lo == 0) return;
    PutW(b + lo, (WORD)parent);
    // The old value of the link word becomes the new node's next link, so it has to be read before
    // the word is overwritten. The node therefore lands in front of the one that held the
    // position.
    PutW(b + lo + 2, GetW(b + word));
    PutW(b + word, (WORD)node);
}

int UnlinkAt(BYTE* b, int parent, int position) {
    WORD word = LinkWordFor(b, parent, position);
    if (word == 0) return 0;
    int node = GetS(b + word);
    // Past the end node is 0 and lo is the header's root prefix. NodeBlockCreate leaves its next
    // link 0 and its parent NODE_DETACHED, so the two writes below then change nothing.
    WORD lo = LinksOffset(b, node);
    if (lo == 0) return 0;
    PutW(b + word, GetW(b + lo + 2));
    PutW(b + lo, (WORD)NODE_DETACHED);
    return node;
}

// Makes room for a record of r bytes and gives it a slot: a list position inside 1..slot count
// takes that slot (later nodes renumber up), anything else the lowest free slot. Returns the new
// node number, 0 when the image would reach 64 KB or cannot grow.
int AllocRecord(HGLOBAL h, DWORD r, int listPos) {
    BYTE* b = Lock(h);
    if (b == nullptr) return 0;
    NODEBLOCKHDR* hdr = Hdr(b);
    // iFreeSlot is zero-based and names the lowest free slot; it equals cSlots when there is no
    // hole, and then the index needs one more word.
    BOOL noFree = hdr->iFreeSlot >= hdr->cSlots;
    DWORD needed = (DWORD)hdr->oDataEnd + 2 * (DWORD)hdr->cSlots + r + (noFree ? 2 : 0);
    // Rounds up to the block's granularity: with a mask of 15, 50 needed bytes become 64.
    DWORD target = (needed + hdr->wMask) & ~(DWORD)hdr->wMask;
    if (target > NB_MAXIMAGE) {
        GlobalUnlock(h);
        return 0;
    }
    if (target > hdr->cbImage) {
        // The block must be unlocked to be moved. If the reallocation fails, the old image is
        // still intact; if it succeeds, b and hdr are stale and are fetched again.
        GlobalUnlock(h);
        if (GlobalReAlloc(h, target, GMEM_MOVEABLE) == 0) return 0;
        b = Lock(h);
        hdr = Hdr(b);
        DWORD table = 2 * (DWORD)hdr->cSlots;
        DWORD oldSize = hdr->cbImage;
        // The index belongs at the end of the image, so it moves to the new end before cbImage
        // changes, as SlotOffset counts back from that field.
        std::memmove(b + target - table, b + oldSize - table, table);
        // Clears the old index area and the added bytes, so the gap between records and index
        // reads as zero.
        std::memset(b + oldSize - table, 0, target - oldSize);
        hdr->cbImage = (WORD)target;
    }
    int slots = hdr->cSlots;
    int slot = (listPos >= 1 && listPos <= slots) ? listPos - 1 : hdr->iFreeSlot;
    if (noFree) {
        DWORD first = SlotOffset(b, slots);
        // Moves the words of the nodes after the insertion point down by one slot. Inserting at
        // position 2 of 3 turns nodes 2 and 3 into 3 and 4.
        std::memmove(b + first - 2, b + first, 2 * (DWORD)(slots - slot));
        hdr->cSlots = (WORD)(slots + 1);
    }
    SetEntry(b, slot + 1, hdr->oDataEnd);
    hdr->iFreeSlot++;
    while (hdr->iFreeSlot < hdr->cSlots && Entry(b, hdr->iFreeSlot + 1) != 0) hdr->iFreeSlot++;
    if (hdr->cbFixed == 0) PutW(b + hdr->oDataEnd, (WORD)r);
    hdr->oDataEnd = (WORD)(hdr->oDataEnd + r);
    GlobalUnlock(h);
    return slot + 1;
}

DWORD RecordLengthFor(BYTE* b, DWORD cbData) {
    if (Hdr(b)->cbFixed) return Hdr(b)->cbFixed;
    return cbData + 2 + (IsTree(b) ? NB_PREFIXSIZE : 0);
}

// Bytes of caller data a record of the block holds when cbData were asked for.
DWORD StoredLength(BYTE* b, DWORD cbData) {
    if (Hdr(b)->cbFixed == 0) return cbData;
    // In a fixed-size block longer data is cut to the room left after the link prefix.
    DWORD room = Hdr(b)->cbFixed - (IsTree(b) ? NB_PREFIXSIZE : 0);
    return cbData < room ? cbData : room;
}

}  // namespace

// ---- The block as a whole ---------------------------------------------------------------------

HGLOBAL NodeBlockCreate(WORD wFlags, WORD cbFixedData) {
    // The granularity bits are a power of two exponent: 4 gives a mask of 15 and images in steps
    // of 16 bytes.
    WORD mask = (WORD)((1u << (wFlags & NB_GRANULARITY)) - 1);
    BOOL tree = (wFlags & NB_TREE) != 0;
    // The fixed record length includes the link prefix; 0 means that records carry their own
    // length.
    DWORD fixed = cbFixedData ? (DWORD)cbFixedData + (tree ? NB_PREFIXSIZE : 0) : 0;
    DWORD size = (NB_HEADERSIZE + (DWORD)mask) & ~(DWORD)mask;
    if (fixed > NB_MAXIMAGE || size > NB_MAXIMAGE) return 0;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    BYTE* b = Lock(h);
    if (b == nullptr) {
        if (h) GlobalFree(h);
        return 0;
    }
    std::memset(b, 0, size);
    NODEBLOCKHDR* hdr = Hdr(b);
    hdr->wMask = mask;
    hdr->cbFixed = (WORD)fixed;
    hdr->oDataEnd = NB_HEADERSIZE;
    hdr->cbImage = (WORD)size;
    hdr->wTree = tree ? NB_TREE : 0;
    // The root prefix plays node 0, so top-level nodes are linked under it like any other
    // children.
    hdr->root.parent = NODE_DETACHED;
    GlobalUnlock(h);
    return h;
}

void NodeBlockFree(HGLOBAL hBlock) {
    if (hBlock) GlobalFree(hBlock);
}

void NodeBlockUnpin(HGLOBAL hBlock) {
    GlobalUnlock(hBlock);
}

WORD NodeImageSize(HGLOBAL hBlock) {
    BYTE* b = Lock(hBlock);
    if (b == nullptr) return 0;
    WORD size = Hdr(b)->cbImage;
    GlobalUnlock(hBlock);
    return size;
}

int NodeSlotCount(HGLOBAL hBlock) {
    BYTE* b = Lock(hBlock);
    if (b == nullptr) return 0;
    int slots = Hdr(b)->cSlots;
    GlobalUnlock(hBlock);
    return slots;
}

// ---- Lookups by node number -------------------------------------------------------------------

LPBYTE NodeData(HGLOBAL hBlock, int node) {
    BYTE* b = Lock(hBlock);
    if (b == nullptr) return nullptr;
    if (!InUse(b, node)) {
        GlobalUnlock(hBlock);
        return nullptr;
    }
    return b + DataOffsetOfRecord(b, Entry(b, node));
}

LPNODELINKS NodeLinks(HGLOBAL hBlock, int node) {
    BYTE* b = Lock(hBlock);
    if (b == nullptr) return nullptr;
    WORD lo = LinksOffset(b, node);
    if (lo == 0) {
        GlobalUnlock(hBlock);
        return nullptr;
    }
    return (LPNODELINKS)(b + lo);
}

WORD NodeDataLength(HGLOBAL hBlock, int node) {
    BYTE* b = Lock(hBlock);
    if (b == nullptr) return 0;
    WORD len = 0;
    if (InUse(b, node)) {
        WORD off = Entry(b, node);
        len = (WORD)(RecordLength(b, off) - (DataOffsetOfRecord(b, off) - off));
    }
    GlobalUnlock(hBlock);
    return len;
}

// Finds the n-th zero-terminated string, counting from 1 at the given offset. In six bytes holding
// "ab" and "cd" with their terminators, n = 2 starts at 3 and n = 3 yields null. A string without
// a terminator inside the record also yields null. A non-null result leaves the block locked.
LPSTR NodeString(HGLOBAL hBlock, int node, WORD offset, int n) {
    WORD len = NodeDataLength(hBlock, node);
    LPBYTE data = NodeData(hBlock, node);
    if (data == nullptr) return nullptr;
    DWORD at = offset;
    for (int k = 1; k < n && at < len; k++) {
        while (at < len && data[at] != 0) at++;
        at++;
    }
    DWORD end = at;
    while (end < len && data[end] != 0) end++;
    if (n < 1 || end >= len) {
        GlobalUnlock(hBlock);
        return nullptr;
    }
    return (LPSTR)(data + at);
}

BOOL NodeCopyString(HGLOBAL hBlock, int node, WORD offset, int n, LPSTR lpBuf, int cbBuf) {
    if (cbBuf <= 0) return FALSE;
    LPSTR s = NodeString(hBlock, node, offset, n);
    if (s == nullptr) {
        lpBuf[0] = 0;
        return FALSE;
    }
    lstrcpyn(lpBuf, s, cbBuf);
    // Releases the lock that NodeString kept.
    GlobalUnlock(hBlock);
    return TRUE;
}

// ---- Lists ------------------------------------------------------------------------------------

BOOL NodeAddToList(HGLOBAL hBlock, int position, WORD cbData, const void* lpSource) {
    BYTE* b = Lock(hBlock);
    if (b == nullptr) return FALSE;
    DWORD r = RecordLengthFor(b, cbData);
    DWORD stored = StoredLength(b, cbData);
    BOOL tree = IsTree(b);
    // No lock may be held across AllocRecord, which may have to move the block.
    GlobalUnlock(hBlock);
    if (tree) return FALSE;
    int node = AllocRecord(hBlock, r, position);
    if (node == 0) return FALSE;
    LPBYTE data = NodeData(hBlock, node);
    if (stored) std::memcpy(data, lpSource, stored);
    GlobalUnlock(hBlock);
    return TRUE;
}

BOOL NodeAddStringToList(HGLOBAL hBlock, int position, LPCSTR lpText) {
    return NodeAddToList(hBlock, position, (WORD)(lstrlen(lpText) + 1), lpText);
}

// Only the index words change places; the records stay where they are.
void NodeSwapSlots(HGLOBAL hBlock, int nodeA, int nodeB) {
    BYTE* b = Lock(hBlock);
    if (b == nullptr) return;
    if (InUse(b, nodeA) && InUse(b, nodeB)) {
        WORD a = Entry(b, nodeA);
        SetEntry(b, nodeA, Entry(b, nodeB));
        SetEntry(b, nodeB, a);
    }
    GlobalUnlock(hBlock);
}

void NodeMoveSlot(HGLOBAL hBlock, int fromPos, int toPos) {
    BYTE* b = Lock(hBlock);
    if (b == nullptr) return;
    if (InUse(b, fromPos) && InUse(b, toPos) && fromPos != toPos) {
        WORD saved = Entry(b, fromPos);
        if (toPos > fromPos) {
            DWORD at = SlotOffset(b, toPos);
            // Moving node 1 to position 3 turns nodes 2 and 3 into 1 and 2, and the saved word
            // then goes into slot 3. The other branch shifts the opposite way.
            std::memmove(b + at + 2, b + at, 2 * (DWORD)(toPos - fromPos));
        } else {
            DWORD at = SlotOffset(b, fromPos);
            std::memmove(b + at, b + at + 2, 2 * (DWORD)(fromPos - toPos));
        }
        SetEntry(b, toPos, saved);
    }
    GlobalUnlock(hBlock);
}

// ---- Trees ------------------------------------------------------------------------------------

LPBYTE NodeAllocChild(HGLOBAL hBlock, int parent, int position, WORD cbData, int* lpNode) {
    if (lpNode) *lpNode = 0;
    BYTE* b = Lock(hBlock);
    if (b == nullptr) return nullptr;
    // The parent is checked before anything is allocated, so a bad one leaves the image unchanged.
    // NODE_DETACHED asks for a node that hangs nowhere yet.
    BOOL ok = IsTree(b) && (parent == NODE_DETACHED || LinksOffset(b, parent) != 0);
    DWORD r = RecordLengthFor(b, cbData);
    GlobalUnlock(hBlock);
    if (!ok) return nullptr;
    int node = AllocRecord(hBlock, r, 0);
    if (node == 0) return nullptr;
    b = Lock(hBlock);
    WORD lo = LinksOffset(b, node);
    // The links are written before LinkAt, so a detached node does not start out with random
    // neighbours.
    PutW(b + lo, (WORD)NODE_DETACHED);
    PutW(b + lo + 2, 0);
    PutW(b + lo + 4, 0);
    if (parent != NODE_DETACHED) LinkAt(b, node, parent, position);
    if (lpNode) *lpNode = node;
    return b + lo + NB_PREFIXSIZE;
}

int NodeAddChild(HGLOBAL hBlock, int parent, int position, WORD cbData, const void* lpSource) {
    int node = 0;
    LPBYTE data = NodeAllocChild(hBlock, parent, position, cbData, &node);
    if (data == nullptr) return 0;
    BYTE* b = Lock(hBlock);
    DWORD stored = StoredLength(b, cbData);
    GlobalUnlock(hBlock);
    if (stored) std::memcpy(data, lpSource, stored);
    // Balances the lock kept by NodeAllocChild; the pair above was only for reading the header.
    GlobalUnlock(hBlock);
    return node;
}

int NodeAddStringChild(HGLOBAL hBlock, int parent, int position, LPCSTR lpText) {
    return NodeAddChild(hBlock, parent, position, (WORD)(lstrlen(lpText) + 1), lpText);
}

// Takes out the record without touching any links, so a tree node must be unlinked and childless
// first, as NodeRemoveSubtree arranges. Tree nodes keep their numbers; in a list the later nodes
// move down by one.
void NodeRemove(HGLOBAL hBlock, int node) {
    BYTE* b = Lock(hBlock);
    if (b == nullptr) return;
    NODEBLOCKHDR* hdr = Hdr(b);
    if (!InUse(b, node)) {
        GlobalUnlock(hBlock);
        return;
    }
    WORD o = Entry(b, node);
    WORD r = RecordLength(b, o);
    WORD end = hdr->oDataEnd;
    std::memmove(b + o, b + o + r, (DWORD)end - o - r);
    hdr->oDataEnd = (WORD)(end - r);
    std::memset(b + hdr->oDataEnd, 0, r);
    for (int k = 1; k <= hdr->cSlots; k++) {
        WORD e = Entry(b, k);
        // Records behind the removed one slid down by r: with 10 bytes removed at 40, an offset of
        // 50 becomes 40. The removed node's own entry equals o and is dealt with below.
        if (e > o) SetEntry(b, k, (WORD)(e - r));
    }
    if (IsTree(b)) {
        // Links refer to node numbers, so the slot becomes a reusable hole instead of being
        // closed. Holes at the end are trimmed, which keeps the last counted slot in use.
        SetEntry(b, node, 0);
        if (hdr->iFreeSlot > node - 1) hdr->iFreeSlot = (WORD)(node - 1);
        if (node == hdr->cSlots) {
            hdr->cSlots--;
            while (hdr->cSlots > 0 && Entry(b, hdr->cSlots) == 0) hdr->cSlots--;
        }
    } else {
        DWORD first = SlotOffset(b, hdr->cSlots);
        std::memmove(b + first + 2, b + first, 2 * (DWORD)(hdr->cSlots - node));
        PutW(b + first, 0);
        hdr->cSlots--;
        // A list has no holes, so iFreeSlot keeps step with cSlots.
        hdr->iFreeSlot--;
    }
    DWORD table = 2 * (DWORD)hdr->cSlots;
    DWORD s = ((DWORD)hdr->oDataEnd + table + hdr->wMask) & ~(DWORD)hdr->wMask;
    BOOL shrink = s < hdr->cbImage;
    if (shrink) {
        // The index must reach its new place before the tail is cut off.
        std::memmove(b + s - table, b + hdr->cbImage - table, table);
        hdr->cbImage = (WORD)s;
    }
    GlobalUnlock(hBlock);
    // cbImage already holds the smaller size, so a failed reallocation merely leaves spare bytes.
    if (shrink) GlobalReAlloc(hBlock, s, GMEM_MOVEABLE);
}

int NodeChildAt(HGLOBAL hBlock, int parent, int position) {
    BYTE* b = Lock(hBlock);
    if (b == nullptr) return 0;
    WORD word = LinkWordFor(b, parent, position);
    // The link word past the last child holds 0, which doubles as the answer for no such child.
    int node = word ? GetS(b + word) : 0;
    GlobalUnlock(hBlock);
    return node;
}

LPBYTE NodeChildDataAt(HGLOBAL hBlock, int parent, int position) {
    int node = NodeChildAt(hBlock, parent, position);
    return node ? NodeData(hBlock, node) : nullptr;
}

// Deletes children first, always the one at position 1, until none is left. The number e stays
// valid throughout because removal in a tree does not renumber, and e is unlinked while its record
// still exists, since unlinking reads its next link.
void NodeRemoveSubtree(HGLOBAL hBlock, int parent, int position) {
    int e = NodeChildAt(hBlock, parent, position);
    if (e == 0) return;
    while (NodeChildAt(hBlock, e, 1) != 0) NodeRemoveSubtree(hBlock, e, 1);
    NodeUnlink(hBlock, parent, position);
    NodeRemove(hBlock, e);
}

int NodeChildCount(HGLOBAL hBlock, int parent) {
    BYTE* b = Lock(hBlock);
    if (b == nullptr) return 0;
    int count = 0;
    WORD lo = LinksOffset(b, parent);
    int node = lo ? LinkChild(b, lo) : 0;
    // Also ends at a link to a node that is not in use.
    while (node != 0 && (lo = LinksOffset(b, node)) != 0) {
        count++;
        node = LinkNext(b, lo);
    }
    GlobalUnlock(hBlock);
    return count;
}

int NodePositionOfChild(HGLOBAL hBlock, int parent, int node) {
    BYTE* b = Lock(hBlock);
    if (b == nullptr) return 0;
    int position = 0;
    WORD lo = LinksOffset(b, parent);
    int at = lo ? LinkChild(b, lo) : 0;
    for (int k = 1; at != 0 && (lo = LinksOffset(b, at)) != 0; k++) {
        if (at == node) {
            position = k;
            break;
        }
        at = LinkNext(b, lo);
    }
    GlobalUnlock(hBlock);
    return position;
}

void NodeLink(HGLOBAL hBlock, int node, int parent, int position) {
    BYTE* b = Lock(hBlock);
    if (b == nullptr) return;
    if (node != 0) LinkAt(b, node, parent, position);
    GlobalUnlock(hBlock);
}

int NodeUnlink(HGLOBAL hBlock, int parent, int position) {
    BYTE* b = Lock(hBlock);
    if (b == nullptr) return 0;
    int node = UnlinkAt(b, parent, position);
    GlobalUnlock(hBlock);
    return node;
}

// toPos counts in the chain without the moved node. For children A, B, C, moving 1 to 2 gives B,
// A, C, and moving 1 to 3 gives B, C, A.
void NodeMoveChild(HGLOBAL hBlock, int parent, int fromPos, int toPos) {
    int node = NodeUnlink(hBlock, parent, fromPos);
    if (node != 0) NodeLink(hBlock, node, parent, toPos);
}

// Allocates a second record and swaps it under the old number, so links to the node stay valid.
// Both records exist for a moment and must fit into the image together; if they do not, the old
// one is untouched. Only the links are carried over, not the data bytes.
LPBYTE NodeResize(HGLOBAL hBlock, int node, WORD cbData) {
    BYTE* b = Lock(hBlock);
    if (b == nullptr) return nullptr;
    BOOL ok = InUse(b, node);
    DWORD r = RecordLengthFor(b, cbData);
    GlobalUnlock(hBlock);
    if (!ok) return nullptr;
    int fresh = AllocRecord(hBlock, r, 0);
    if (fresh == 0) return nullptr;
    b = Lock(hBlock);
    if (IsTree(b)) {
        std::memmove(b + LinksOffset(b, fresh), b + LinksOffset(b, node), NB_PREFIXSIZE);
    }
    WORD old = Entry(b, node);
    SetEntry(b, node, Entry(b, fresh));
    SetEntry(b, fresh, old);
    GlobalUnlock(hBlock);
    // After the swap the fresh number owns the old record. In a list it is the last node, so its
    // removal renumbers nothing.
    NodeRemove(hBlock, fresh);
    return NodeData(hBlock, node);
}

void NodeCopyChildString(HGLOBAL hBlock, int parent, int position, LPSTR lpBuf, int cbBuf) {
    if (cbBuf <= 0) return;
    int node = NodeChildAt(hBlock, parent, position);
    if (node == 0 || !NodeCopyString(hBlock, node, 0, 1, lpBuf, cbBuf)) lpBuf[0] = 0;
}

// Steps through the tree parent first, starting at node 1 when given 0. If node 1 has children 2
// and 3, and 2 has child 4, the order is 1, 2, 4, 3. A leaf without a next sibling climbs until an
// ancestor has one; reaching parent 0 ends the walk with 0.
int NodeNextPreorder(HGLOBAL hBlock, int node) {
    BYTE* b = Lock(hBlock);
    if (b == nullptr) return 0;
    int next = 0;
    WORD lo = LinksOffset(b, node == 0 ? 1 : node);
    if (node == 0) {
        next = lo ? 1 : 0;
    } else if (lo != 0 && LinkChild(b, lo) != 0) {
        next = LinkChild(b, lo);
    } else {
        // A detached node is in no sibling chain: its next link is stale and not followed.
        while (lo != 0 && LinkParent(b, lo) != NODE_DETACHED) {
            if (LinkNext(b, lo) != 0) {
                next = LinkNext(b, lo);
                break;
            }
            int parent = LinkParent(b, lo);
            if (parent == 0) break;
            lo = LinksOffset(b, parent);
        }
    }
    GlobalUnlock(hBlock);
    return next;
}

namespace {

// Works only on the start of a tree node's data, because the links are read from the prefix just
// before it; field 0 is the parent, 1 the next sibling, 2 the first child. The lock taken here is
// released again, so the result relies on the one that keeps lpData valid. A link to the root
// gives null.
LPBYTE LinkedData(HGLOBAL hBlock, LPBYTE lpData, int field) {
    BYTE* b = Lock(hBlock);
    if (b == nullptr || lpData == nullptr) {
        if (b) GlobalUnlock(hBlock);
        return nullptr;
    }
    int node = GetS(lpData - NB_PREFIXSIZE + 2 * field);
    LPBYTE data =
        (node > 0 && InUse(b, node)) ? b + DataOffsetOfRecord(b, Entry(b, node)) : nullptr;
    GlobalUnlock(hBlock);
    return data;
}

}  // namespace

LPBYTE NodeParentOfData(HGLOBAL hBlock, LPBYTE lpData) {
    return LinkedData(hBlock, lpData, 0);
}
LPBYTE NodeNextOfData(HGLOBAL hBlock, LPBYTE lpData) {
    return LinkedData(hBlock, lpData, 1);
}
LPBYTE NodeChildOfData(HGLOBAL hBlock, LPBYTE lpData) {
    return LinkedData(hBlock, lpData, 2);
}
