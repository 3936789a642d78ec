// Checking and reading a Program Manager group file image.
#include "shell/progman/groupfile.h"

namespace {

// Validates a group file image once, then reads from it without further bounds checks.
// OpenGroupFile must have returned TRUE before GroupName, GroupItem or ForEachItemTag is called,
// since they follow the stored offsets as they are. The GroupFile only points into the caller's
// buffer, which must outlive it.
WORD WordAt(const BYTE* data, WORD offset) {
    return (WORD)(data[offset] | (data[offset + 1] << 8));
}

// Whether a NUL-terminated text starts at the offset and ends inside the first `limit` bytes.
BOOL TextInside(const BYTE* data, DWORD limit, DWORD offset) {
    // An offset at or beyond the limit skips the loop and fails without touching the data.
    for (DWORD at = offset; at < limit; at++)
        if (data[at] == 0) return TRUE;
    return FALSE;
}

// lstrcpyn counts the terminating NUL, hence cap + 1; longer text is cut.
void CopyText(const BYTE* data, WORD offset, LPSTR out, int cap) {
    lstrcpyn(out, (LPCSTR)data + offset, cap + 1);
}

WORD SlotOffset(const GroupFile* gf, WORD slot) {
    // The table of two-byte offsets starts at 34, so slot 3 is read at 40.
    return WordAt(gf->data, (WORD)(34 + 2 * slot));
}

BOOL ItemsAreSound(const GroupFile* gf) {
    for (WORD slot = 0; slot < gf->slots; slot++) {
        DWORD record = SlotOffset(gf, slot);
        if (record == 0) continue;
        // The name and command offsets are the words at 18 and 20, so 22 bytes are needed: in a
        // file of 100 bytes, a record at 78 passes and one at 79 fails.
        if (record + 22 > gf->size) return FALSE;
        if (!TextInside(gf->data, gf->size, WordAt(gf->data, (WORD)(record + 18))) ||
            !TextInside(gf->data, gf->size, WordAt(gf->data, (WORD)(record + 20))))
            return FALSE;
    }
    return TRUE;
}

// Every tag lies inside the file and is at least as long as its own header; an application
// directory holds its text.
BOOL TagsAreSound(const GroupFile* gf) {
    for (DWORD at = gf->tagsStart; at + 6 <= gf->size;) {
        WORD tag = WordAt(gf->data, (WORD)at);
        if (tag == GRPTAG_END) return TRUE;
        WORD length = WordAt(gf->data, (WORD)(at + 4));
        // A length of 0 would keep the walk on the same tag for good, and anything under 6 would
        // wrap the data size that ForEachItemTag computes.
        if (length < 6 || at + length > gf->size) return FALSE;
        // The limit is the tag's own end, so the text cannot run on into the next tag.
        if (tag == GRPTAG_APPDIR && !TextInside(gf->data, at + length, at + 6)) return FALSE;
        at += length;
    }
    return TRUE;
}

}  // namespace

BOOL OpenGroupFile(GroupFile* gf, const BYTE* data, WORD size) {
    *gf = GroupFile{data, size, 0, 0, 0};
    if (size < 34) return FALSE;
    gf->slots = WordAt(data, 32);
    // Ten slots, for example, need 34 + 20 = 54 bytes.
    if (34 + 2 * (DWORD)gf->slots > size) return FALSE;
    if (!TextInside(data, size, WordAt(data, 22))) return FALSE;
    if (!ItemsAreSound(gf)) return FALSE;
    gf->tagsStart = WordAt(data, 6);
    // A file without the opening tag is still valid; it merely has no tagged section.
    gf->tagged = (DWORD)gf->tagsStart + 6 <= size && WordAt(data, gf->tagsStart) == GRPTAG_FIRST;
    return !gf->tagged || TagsAreSound(gf);
}

void GroupName(const GroupFile* gf, LPSTR lpName) {
    CopyText(gf->data, WordAt(gf->data, 22), lpName, 40);
}

BOOL GroupItem(const GroupFile* gf, WORD slot, LPSTR lpName, LPSTR lpCommand) {
    // A slot past the table is treated like an empty one.
    WORD record = slot < gf->slots ? SlotOffset(gf, slot) : 0;
    if (record == 0) return FALSE;
    CopyText(gf->data, WordAt(gf->data, (WORD)(record + 18)), lpName, 40);
    CopyText(gf->data, WordAt(gf->data, (WORD)(record + 20)), lpCommand, 79);
    return TRUE;
}

void ForEachItemTag(const GroupFile* gf, WORD slot,
                    void (*visit)(WORD tag, const BYTE* lpData, WORD cbData, void* context),
                    void* context) {
    if (!gf->tagged) return;
    for (DWORD at = gf->tagsStart; at + 6 <= gf->size;) {
        WORD tag = WordAt(gf->data, (WORD)at);
        if (tag == GRPTAG_END) return;
        WORD length = WordAt(gf->data, (WORD)(at + 4));
        if (WordAt(gf->data, (WORD)(at + 2)) == slot)
            visit(tag, gf->data + at + 6, (WORD)(length - 6), context);
        at += length;
    }
}
