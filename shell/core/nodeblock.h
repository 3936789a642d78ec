// NodeBlock: the relocatable byte image that holds every list and tree VANTSHEL saves to disk or
// walks as a menu: a 20-byte header, packed records, free space and an index table at the end.
#pragma once

#include "win16/windows.h"

#define NB_GRANULARITY 0x000F  // creation flags: granularity exponent
#define NB_TREE 0x0010         // creation flags: tree block
#define NB_HEADERSIZE 20
#define NB_PREFIXSIZE 6
#define NB_ROOTLINKS 14  // offset of the root pseudo-node's link prefix
#define NB_MAXIMAGE 65535L
#define NODE_DETACHED (-1)

#pragma pack(push, 1)
// The link prefix of a tree record (and of the root pseudo-node, node 0, in the header).
struct NODELINKS {
    short parent;  // 0 = root, -1 = detached
    short next;    // next sibling, 0 = last
    short child;   // first child, 0 = none
};

struct NODEBLOCKHDR {
    WORD wMask;      // granularity - 1
    WORD cbFixed;    // fixed record length (with the tree prefix), 0 = variable
    WORD cSlots;     // index slots = highest node number in use
    WORD oDataEnd;   // first byte after the last record
    WORD cbImage;    // total image size; the index table fills its last 2 x cSlots bytes
    WORD wTree;      // NB_TREE or 0
    WORD iFreeSlot;  // 0-based lowest free slot, cSlots when none is free
    NODELINKS root;  // the root pseudo-node: parent -1, next 0, first top-level node
};
#pragma pack(pop)
static_assert(sizeof(NODEBLOCKHDR) == NB_HEADERSIZE);

using LPNODELINKS = NODELINKS*;

// Creation and the image as a whole. Pointers returned by the functions marked "pinned" keep the
// image locked until the caller calls NodeBlockUnpin.
HGLOBAL NodeBlockCreate(WORD wFlags, WORD cbFixedData);
void NodeBlockFree(HGLOBAL hBlock);
void NodeBlockUnpin(HGLOBAL hBlock);
WORD NodeImageSize(HGLOBAL hBlock);
// A new block holding a copy of an image read from disk; none when the image is not sound.
HGLOBAL NodeBlockFromImage(const BYTE* lpImage, DWORD cbImage);
// Whether an image keeps every invariant, so that no operation on it reads outside it.
BOOL NodeImageIsSound(const BYTE* lpImage, DWORD cbImage);

// Lookups by node number.
LPBYTE NodeData(HGLOBAL hBlock, int node);        // pinned; none for a free slot
LPNODELINKS NodeLinks(HGLOBAL hBlock, int node);  // pinned; node 0 gives the root prefix
WORD NodeDataLength(HGLOBAL hBlock, int node);
int NodeSlotCount(HGLOBAL hBlock);
LPSTR NodeString(HGLOBAL hBlock, int node, WORD offset, int n);  // pinned
BOOL NodeCopyString(HGLOBAL hBlock, int node, WORD offset, int n, LPSTR lpBuf, int cbBuf);

// Lists.
BOOL NodeAddToList(HGLOBAL hBlock, int position, WORD cbData, const void* lpSource);
BOOL NodeAddStringToList(HGLOBAL hBlock, int position, LPCSTR lpText);
void NodeSwapSlots(HGLOBAL hBlock, int nodeA, int nodeB);
void NodeMoveSlot(HGLOBAL hBlock, int fromPos, int toPos);

// Trees. Positions among siblings are 1-based; 0 or one past the last child means the end.
int NodeAddChild(HGLOBAL hBlock, int parent, int position, WORD cbData, const void* lpSource);
int NodeAddStringChild(HGLOBAL hBlock, int parent, int position, LPCSTR lpText);
LPBYTE NodeAllocChild(HGLOBAL hBlock, int parent, int position, WORD cbData,
                      int* lpNode);  // pinned
void NodeRemove(HGLOBAL hBlock, int node);
void NodeRemoveSubtree(HGLOBAL hBlock, int parent, int position);
int NodeChildAt(HGLOBAL hBlock, int parent, int position);
LPBYTE NodeChildDataAt(HGLOBAL hBlock, int parent, int position);  // pinned
int NodeChildCount(HGLOBAL hBlock, int parent);
int NodePositionOfChild(HGLOBAL hBlock, int parent, int node);
void NodeLink(HGLOBAL hBlock, int node, int parent, int position);
int NodeUnlink(HGLOBAL hBlock, int parent, int position);
void NodeMoveChild(HGLOBAL hBlock, int parent, int fromPos, int toPos);
LPBYTE NodeResize(HGLOBAL hBlock, int node, WORD cbData);  // pinned
void NodeCopyChildString(HGLOBAL hBlock, int parent, int position, LPSTR lpBuf, int cbBuf);
int NodeNextPreorder(HGLOBAL hBlock, int node);

// From a pinned node data pointer to the data of the linked node (same pin), none for link 0.
LPBYTE NodeParentOfData(HGLOBAL hBlock, LPBYTE lpData);
LPBYTE NodeNextOfData(HGLOBAL hBlock, LPBYTE lpData);
LPBYTE NodeChildOfData(HGLOBAL hBlock, LPBYTE lpData);
