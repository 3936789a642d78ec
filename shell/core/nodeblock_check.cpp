// The soundness check of a NodeBlock image read from disk: the header, the records tiling the data
// area one per slot, and (in a tree) links that form a forest, so no operation strays outside.
#include <cstring>
#include <vector>

#include "nodeblock.h"

namespace {

WORD GetW(const BYTE* p) {
    WORD w;
    std::memcpy(&w, p, 2);
    return w;
}

struct ImageView {
    const BYTE* b;
    NODEBLOCKHDR hdr;
    WORD Entry(int k) const { return GetW(b + hdr.cbImage - 2 * k); }
    BOOL InUse(int k) const { return k >= 1 && k <= hdr.cSlots && Entry(k) != 0; }
    // The link prefix of node k (0 = the root); valid only for tree blocks.
    const BYTE* Links(int k) const {
        if (k == 0) return b + NB_ROOTLINKS;
        return b + Entry(k) + (hdr.cbFixed ? 0 : 2);
    }
    short Link(int k, int field) const { return (short)GetW(Links(k) + 2 * field); }
};

BOOL HeaderIsSound(const NODEBLOCKHDR& h, DWORD cbImage) {
    if (h.wMask > 0x7FFF || (h.wMask & (h.wMask + 1)) != 0) return FALSE;
    if (h.cbImage != cbImage || (h.cbImage & h.wMask) != 0) return FALSE;
    if (h.wTree != 0 && h.wTree != NB_TREE) return FALSE;
    if (h.oDataEnd < NB_HEADERSIZE) return FALSE;
    if ((DWORD)h.oDataEnd + 2 * (DWORD)h.cSlots > h.cbImage) return FALSE;
    if (h.iFreeSlot > h.cSlots) return FALSE;
    if (h.root.parent != NODE_DETACHED || h.root.next != 0) return FALSE;
    DWORD minRecord = h.wTree ? NB_PREFIXSIZE : 1;
    if (h.cbFixed != 0 && h.cbFixed < minRecord) return FALSE;
    return TRUE;
}

// Every slot in use owns one record; the records tile the data area exactly; the lowest-free
// field and the slot count agree with the slots.
BOOL RecordsAreSound(const ImageView& v) {
    const NODEBLOCKHDR& h = v.hdr;
    std::vector<BYTE> owner(h.oDataEnd, 0);  // 1 where a record starts
    int firstFree = h.cSlots;
    int inUse = 0;
    for (int k = 1; k <= h.cSlots; k++) {
        WORD off = v.Entry(k);
        if (off == 0) {
            if (firstFree == h.cSlots) firstFree = k - 1;
            continue;
        }
        if (off < NB_HEADERSIZE || off >= h.oDataEnd || owner[off]) return FALSE;
        owner[off] = 1;
        inUse++;
    }
    if (h.iFreeSlot != firstFree) return FALSE;
    if (!h.wTree && firstFree != h.cSlots) return FALSE;
    if (h.cSlots > 0 && v.Entry(h.cSlots) == 0) return FALSE;
    DWORD minRecord = (h.cbFixed ? 0 : 2) + (h.wTree ? NB_PREFIXSIZE : 0);
    DWORD at = NB_HEADERSIZE;
    int records = 0;
    while (at < h.oDataEnd) {
        if (!owner[at]) return FALSE;
        records++;
        if (at + 2 > h.oDataEnd && h.cbFixed == 0) return FALSE;
        DWORD r = h.cbFixed ? h.cbFixed : GetW(v.b + at);
        if (r < minRecord || r == 0 || at + r > h.oDataEnd) return FALSE;
        at += r;
    }
    return records == inUse;  // no record starts inside another
}

BOOL LinkIsSound(const ImageView& v, int link, BOOL allowDetached) {
    if (link == 0) return TRUE;
    if (link == NODE_DETACHED) return allowDetached;
    return v.InUse(link);
}

// Each node sits in exactly one sibling chain, under the owner its parent link names, or is
// detached; nothing forms a cycle.
BOOL LinksAreSound(const ImageView& v) {
    const NODEBLOCKHDR& h = v.hdr;
    if (!LinkIsSound(v, h.root.child, FALSE)) return FALSE;
    for (int k = 1; k <= h.cSlots; k++) {
        if (!v.InUse(k)) continue;
        // A detached node's next link is stale (it is in no chain) and never followed.
        BOOL detached = v.Link(k, 0) == NODE_DETACHED;
        if (!LinkIsSound(v, v.Link(k, 0), TRUE) ||
            (!detached && !LinkIsSound(v, v.Link(k, 1), FALSE)) ||
            !LinkIsSound(v, v.Link(k, 2), FALSE))
            return FALSE;
    }
    std::vector<BYTE> seen(h.cSlots + 1, 0);
    std::vector<int> owners;
    owners.push_back(0);
    for (int k = 1; k <= h.cSlots; k++) {
        if (v.InUse(k) && v.Link(k, 0) == NODE_DETACHED) {
            seen[k] = 1;
            owners.push_back(k);
        }
    }
    for (std::size_t i = 0; i < owners.size(); i++) {
        int owner = owners[i];
        for (int m = v.Link(owner, 2); m != 0; m = v.Link(m, 1)) {
            if (seen[m] || v.Link(m, 0) != owner) return FALSE;
            seen[m] = 1;
            owners.push_back(m);
        }
    }
    for (int k = 1; k <= h.cSlots; k++) {
        if (v.InUse(k) && !seen[k]) return FALSE;
    }
    return TRUE;
}

}  // namespace

BOOL NodeImageIsSound(const BYTE* lpImage, DWORD cbImage) {
    if (lpImage == nullptr || cbImage < NB_HEADERSIZE || cbImage > NB_MAXIMAGE) return FALSE;
    ImageView v{lpImage, {}};
    std::memcpy(&v.hdr, lpImage, sizeof v.hdr);
    if (!HeaderIsSound(v.hdr, cbImage) || !RecordsAreSound(v)) return FALSE;
    return v.hdr.wTree ? LinksAreSound(v) : TRUE;
}

HGLOBAL NodeBlockFromImage(const BYTE* lpImage, DWORD cbImage) {
    if (!NodeImageIsSound(lpImage, cbImage)) return 0;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, cbImage);
    void* p = h ? GlobalLock(h) : nullptr;
    if (p == nullptr) {
        if (h) GlobalFree(h);
        return 0;
    }
    std::memcpy(p, lpImage, cbImage);
    GlobalUnlock(h);
    return h;
}
