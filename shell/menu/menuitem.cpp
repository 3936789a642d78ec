// MenuItem layout helpers, item copies and item constructors.
#include "menuitem.h"

#include <cstring>

#include "shell/core/pathutil.h"
#include "shell/core/strutil.h"

// Defines the byte layout of menu items and builds, checks and frees stand-alone copies of them.
// ItemTextOffset and ItemStringCount together describe each kind: a fixed head, then that many
// zero-terminated strings back to back. Reading, checking and building all rely on these two, so a
// layout change must be made in both and must fit the buffer in BuildItem. The constructors pass
// their texts to BuildItem in the order in which ItemString later numbers them, and the result is
// a copy with its length stored just in front of the returned pointer.
WORD ItemTextOffset(BYTE kind) {
    switch (kind) {
        case IK_GROUP:
            return 10;
        case IK_PROJECT:
        case IK_DIRECTORY:
        case IK_DOCUMENT:
            return 7;
        case IK_PROGRAM:
            return 8;
        default:
            return 0;
    }
}

int ItemStringCount(BYTE kind) {
    switch (kind) {
        case IK_GROUP:
        case IK_PROJECT:
            return 1;
        case IK_DIRECTORY:
            return 3;
        case IK_DOCUMENT:
            return 2;
        case IK_PROGRAM:
            return 5;
        default:
            return 0;
    }
}

DWORD ItemHotKey(const BYTE* lpItem) {
    // Kinds without strings are only MI_SIZE_SHORT bytes long, so reading a hot key at offset 2
    // would run past their end.
    if (ItemStringCount(lpItem[MI_KIND]) == 0) return 0;
    DWORD code;
    std::memcpy(&code, lpItem + MI_HOTKEY, 4);
    return code;
}

void SetItemHotKey(LPBYTE lpItem, DWORD code) {
    if (ItemStringCount(lpItem[MI_KIND]) != 0) std::memcpy(lpItem + MI_HOTKEY, &code, 4);
}

LPCSTR ItemString(const BYTE* lpItem, int n) {
    // No length is passed on, so the item must be sound and n must lie between 1 and the kind's
    // string count.
    return NthString((LPCSTR)lpItem + ItemTextOffset(lpItem[MI_KIND]), n);
}

BOOL ItemIsSound(const BYTE* lpItem, WORD cbItem) {
    // The size is tested first so that the kind byte is read only when it exists.
    if (cbItem < MI_SIZE_SHORT || lpItem[MI_KIND] < 1 || lpItem[MI_KIND] > IK_LAST) return FALSE;
    int strings = ItemStringCount(lpItem[MI_KIND]);
    WORD at = ItemTextOffset(lpItem[MI_KIND]);
    // Each round steps over one string and its zero byte. A group named "Tools" starts at 10 and
    // has its zero at 15, so 16 bytes pass and 15 fail. Extra bytes after the last string are
    // accepted.
    for (int k = 0; k < strings; k++) {
        while (at < cbItem && lpItem[at] != 0) at++;
        if (at >= cbItem) return FALSE;
        at++;
    }
    return TRUE;
}

// ---- Item copies ------------------------------------------------------------------------------

LPITEMCOPY NewItemCopy(const void* lpItem, WORD cbItem) {
    // The two extra bytes hold the length. Callers get a pointer just past them, so a copy can be
    // released only through FreeItemCopy, which steps back again.
    HGLOBAL h = GlobalAlloc(GMEM_FIXED, (DWORD)cbItem + 2);
    LPBYTE p = h ? (LPBYTE)GlobalLock(h) : nullptr;
    if (p == nullptr) {
        if (h) GlobalFree(h);
        return nullptr;
    }
    std::memcpy(p, &cbItem, 2);
    // With a null source the bytes stay uninitialised and the caller has to fill them.
    if (lpItem) std::memcpy(p + 2, lpItem, cbItem);
    return p + 2;
}

WORD ItemCopyLength(LPITEMCOPY lpCopy) {
    WORD cb;
    std::memcpy(&cb, lpCopy - 2, 2);
    return cb;
}

void FreeItemCopy(LPITEMCOPY lpCopy) {
    if (lpCopy == nullptr) return;
    // GlobalHandle returns the handle in its low word, and it is asked about the start of the
    // block, two bytes before the item.
    HGLOBAL h = LOWORD(GlobalHandle(lpCopy - 2));
    if (h == 0) return;
    GlobalUnlock(h);
    GlobalFree(h);
}

// ---- Constructors -----------------------------------------------------------------------------

namespace {

// A copy of the given kind: head bytes up to the text offset, then the strings, each cut to its
// limit.
LPITEMCOPY BuildItem(BYTE kind, BYTE option, LPCSTR const* texts, const int* limits) {
    // Sized for a program, the largest kind: 8 head bytes and five strings at full length with
    // their zeros, 417 bytes in all.
    BYTE item[8 + MI_NAME_MAX + 1 + MI_CMDLINE_MAX + 1 + 3 * (MI_PATH_MAX + 1)];
    std::memset(item, 0, sizeof item);
    item[MI_KIND] = kind;
    item[MI_OPTION] = option;
    WORD at = ItemTextOffset(kind);
    for (int k = 0; k < ItemStringCount(kind); k++) {
        lstrcpyn((LPSTR)item + at, texts[k] ? texts[k] : "", limits[k] + 1);
        // Advances by the length actually stored after cutting: a program named "Edit" puts its
        // command line at 8 + 4 + 1 = 13.
        at = (WORD)(at + lstrlen((LPSTR)item + at) + 1);
    }
    return NewItemCopy(item, at);
}

}  // namespace

LPITEMCOPY NewProgramItem(LPCSTR lpName, LPCSTR lpCmdLine, LPCSTR lpDir, LPCSTR lpOwnExts,
                          LPCSTR lpFilter) {
    LPCSTR texts[] = {lpName, lpCmdLine, lpDir, lpOwnExts, lpFilter};
    const int limits[] = {MI_NAME_MAX, MI_CMDLINE_MAX, MI_PATH_MAX, MI_PATH_MAX, MI_PATH_MAX};
    return BuildItem(IK_PROGRAM, WS_CODE_NORMAL, texts, limits);
}

LPITEMCOPY NewDocumentItem(LPCSTR lpName, LPCSTR lpPath) {
    LPCSTR texts[] = {lpName, lpPath};
    const int limits[] = {MI_NAME_MAX, MI_PATH_MAX};
    return BuildItem(IK_DOCUMENT, WS_CODE_NORMAL, texts, limits);
}

LPITEMCOPY NewGroupItem(LPCSTR lpName) {
    // A single limit, and the parameter's address as a one-element array, are enough because a
    // group has one string.
    const int limits[] = {MI_NAME_MAX};
    return BuildItem(IK_GROUP, 0, &lpName, limits);
}

LPITEMCOPY NewProjectItem(LPCSTR lpName) {
    const int limits[] = {MI_NAME_MAX};
    return BuildItem(IK_PROJECT, 0, &lpName, limits);
}

LPITEMCOPY NewDirectoryItem(LPCSTR lpPath, LPCSTR lpFilter) {
    char name[PATH_LEN + 8];
    char path[PATH_LEN];
    lstrcpyn(path, lpPath, PATH_LEN);
    // A drive without a name part is a root, so a root on C gives "Drive C:", while a path ending
    // in DOCS gives "[DOCS]". BuildItem cuts a long name to 40 characters, which can drop the
    // closing bracket.
    if ((AnalysePath(path) & (PA_DRIVE | PA_NAME)) == PA_DRIVE)
        wsprintf(name, "Drive %c:", (int)(BYTE)AnsiUpperChar(path[0]));
    else
        wsprintf(name, "[%s]", FileNameOf(path));
    LPCSTR texts[] = {name, path, (lpFilter && *lpFilter) ? lpFilter : "*.*"};
    const int limits[] = {MI_NAME_MAX, MI_PATH_MAX, MI_PATH_MAX};
    return BuildItem(IK_DIRECTORY, 1, texts, limits);
}

LPITEMCOPY NewShortItem(BYTE kind) {
    const BYTE item[MI_SIZE_SHORT] = {kind, 0};
    return NewItemCopy(item, sizeof item);
}
