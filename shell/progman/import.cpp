// The group import's run over PROGMAN.INI and the group files. Items it creates carry the
// imported flag; each run marks them stale first and removes what is still marked at the end,
// so the menu follows Program Manager while items the user added by hand stay.
#include "shell/progman/import.h"

#include <cstring>

#include "shell/common/messages.h"
#include "shell/core/dosfiles.h"
#include "shell/core/msgroute.h"
#include "shell/core/nodeblock.h"
#include "shell/core/pathutil.h"
#include "shell/core/report.h"
#include "shell/menu/config.h"
#include "shell/menu/itemquery.h"
#include "shell/progman/groupfile.h"

#define GROUPS_LIST_MAX 508
#define IDC_GROUPNAME 100

namespace {

// What one item slot yields before it becomes a menu item.
struct ImportedItem {
    char name[41];
    char command[80];
    char startDir[80];
    BYTE showMode;   // 1 normal, 2 minimized
    BYTE appDirTag;  // an application directory was put in front of the command
};

BYTE FlagsOf(int node) {
    LPBYTE item = NodeData(hConfigTree, node);
    BYTE flags = item ? item[MI_FLAGS] : 0;
    NodeBlockUnpin(hConfigTree);
    return flags;
}

void SetFlags(int node, BYTE set, BYTE clear) {
    LPBYTE item = NodeData(hConfigTree, node);
    if (item) item[MI_FLAGS] = (BYTE)((item[MI_FLAGS] | set) & ~clear);
    NodeBlockUnpin(hConfigTree);
}

// Marks every imported child of the parent stale.
void MarkImported(int parent) {
    for (int pos = 1, node; (node = NodeChildAt(hConfigTree, parent, pos)) != 0; pos++)
        if (FlagsOf(node) & MIF_IMPORTED) SetFlags(node, MIF_STALE, 0);
}

// Deletes every child still marked stale; answers whether an unmarked one remains.
BOOL DeleteStale(int parent) {
    BOOL kept = FALSE;
    for (int pos = 1, node; (node = NodeChildAt(hConfigTree, parent, pos)) != 0;) {
        if (FlagsOf(node) & MIF_STALE) {
            DeleteItem(parent, pos);
        } else {
            kept = TRUE;
            pos++;
        }
    }
    return kept;
}

// The path of a [Groups] value: a bare name lies in the Windows directory, as Program Manager
// reads it.
BOOL GroupFilePath(LPCSTR value, LPSTR path) {
    if (value[0] != 0 && value[1] == ':') {
        lstrcpyn(path, value, 80);
        return TRUE;
    }
    return InWindowsDirectory(path, value);
}

BOOL DriveIsImported(LPCSTR path) {
    int drive = DriveNumber(path[0]);
    BYTE type = drive ? DriveTable[drive - 1] : 0;
    return type != DRIVETYPE_NONE && type != DRIVETYPE_REMOVABLE && type != DRIVETYPE_RAMDRIVE;
}

// The group item of that name, or a new one placed in alphabetical order among the imported
// groups after their divider; 0 when memory is short.
int FindOrCreateGroup(LPCSTR name) {
    int lastImported = 0, count = NodeChildCount(hConfigTree, TOPMENU_NODE);
    for (int pos = 1; pos <= count; pos++) {
        int node = NodeChildAt(hConfigTree, TOPMENU_NODE, pos);
        if (NodeKind(node) != IK_GROUP) continue;
        LPBYTE item = NodeData(hConfigTree, node);
        BOOL same = item && lstrcmp(ItemDisplayName(item), name) == 0;
        NodeBlockUnpin(hConfigTree);
        if (same) return node;
        if (FlagsOf(node) & MIF_IMPORTED) lastImported = pos;
    }
    int after = lastImported;
    if (after == 0 && count > 0 &&
        NodeKind(NodeChildAt(hConfigTree, TOPMENU_NODE, count)) == IK_DIVIDER)
        after = count;
    if (after == 0) {
        if (!InsertCopy(TOPMENU_NODE, 0, NewShortItem(IK_DIVIDER))) return 0;
        after = count + 1;
    }
    LPITEMCOPY group = NewGroupItem(name);
    // Stale from the start, like the groups found: one left empty goes in this same run.
    if (group) group[MI_FLAGS] = MIF_IMPORTED | MIF_STALE;
    int node = InsertCopy(TOPMENU_NODE, after + 1, group);
    if (node == 0) return 0;
    SortSection(TOPMENU_NODE, SectionStart(TOPMENU_NODE, after + 1));
    return node;
}

// Removes leading blanks and doubles every '^', within the 79 characters of the buffer.
void CleanCommand(LPSTR command) {
    char out[80];
    LPCSTR in = command;
    while (*in == ' ') in++;
    int n = 0;
    for (; *in && n < 79; in++) {
        if (*in == '^') {
            if (n + 2 > 79) break;
            out[n++] = '^';
        }
        out[n++] = *in;
    }
    out[n] = 0;
    lstrcpy(command, out);
}

void TakeTag(WORD tag, const BYTE* data, WORD, void* context) {
    ImportedItem* it = (ImportedItem*)context;
    if (tag == GRPTAG_MINIMIZED) it->showMode = WS_CODE_MINIMIZED;
    if (tag != GRPTAG_APPDIR) return;
    char joined[80];
    lstrcpyn(joined, (LPCSTR)data, sizeof joined);
    int used = lstrlen(joined);
    lstrcpyn(joined + used, it->command, (int)sizeof joined - used);
    lstrcpy(it->command, joined);
    it->appDirTag = 1;
}

// The program path's directory becomes the start directory and leaves the command; the tags
// then add the application directory and the minimized state.
void ApplyTaggedSection(const GroupFile* gf, WORD slot, ImportedItem* it) {
    int pathEnd = 0;
    while (it->command[pathEnd] && it->command[pathEnd] != ' ') pathEnd++;
    int dirEnd = -1;
    for (int i = 0; i < pathEnd; i++)
        if (it->command[i] == '\\' || it->command[i] == ':') dirEnd = i;
    if (dirEnd >= 0) {
        int keep = (it->command[dirEnd] == ':' || dirEnd == 2) ? dirEnd + 1 : dirEnd;
        lstrcpyn(it->startDir, it->command, keep + 1);
        AnsiLower(it->startDir);
        lstrcpy(it->command, it->command + dirEnd + 1);
    }
    ForEachItemTag(gf, slot, TakeTag, it);
}

// The settings the user gave an existing item of that name, which the import keeps.
struct KeptSettings {
    BYTE windowSize;
    BYTE defaultDir;
    DWORD hotKey;
    char ownExts[80];
    char filter[80];
    char defaultDirPath[80];
    BYTE fromProgram;
};

int FindExistingItem(int group, LPCSTR name, KeptSettings* kept) {
    *kept = KeptSettings{WS_CODE_NORMAL, 0, 0, "", "*.*", "", 0};
    for (int pos = 1, node; (node = NodeChildAt(hConfigTree, group, pos)) != 0; pos++) {
        BYTE kind = NodeKind(node);
        if (kind != IK_DOCUMENT && kind != IK_PROGRAM) continue;
        LPBYTE item = NodeData(hConfigTree, node);
        BOOL same = item && lstrcmp(ItemDisplayName(item), name) == 0;
        if (same) {
            kept->windowSize = item[MI_OPTION];
            kept->hotKey = ItemHotKey(item);
            if (kind == IK_PROGRAM) {
                kept->fromProgram = 1;
                kept->defaultDir = item[MI_DEFAULTDIR];
                lstrcpyn(kept->defaultDirPath, ItemString(item, 3), 80);
                lstrcpyn(kept->ownExts, ItemString(item, 4), 80);
                lstrcpyn(kept->filter, ItemString(item, 5), 80);
            }
        }
        NodeBlockUnpin(hConfigTree);
        if (same) return node;
    }
    return 0;
}

// Whether the item copy holds what the node holds, the node's stale mark aside.
BOOL SameAsStored(LPITEMCOPY copy, int node) {
    WORD cb = NodeDataLength(hConfigTree, node);
    LPBYTE item = NodeData(hConfigTree, node);
    BOOL same = item && cb == ItemCopyLength(copy) &&
                (BYTE)(item[MI_FLAGS] & ~MIF_STALE) == copy[MI_FLAGS] &&
                std::memcmp(item + MI_FLAGS + 1, copy + MI_FLAGS + 1, cb - MI_FLAGS - 1) == 0 &&
                item[MI_KIND] == copy[MI_KIND];
    NodeBlockUnpin(hConfigTree);
    return same;
}

BOOL ImportSlot(const GroupFile* gf, WORD slot, int group) {
    ImportedItem it{};
    if (!GroupItem(gf, slot, it.name, it.command)) return TRUE;
    CleanCommand(it.command);
    it.showMode = WS_CODE_NORMAL;
    char fullPath[80];
    lstrcpy(fullPath, it.command);
    if (gf->tagged) ApplyTaggedSection(gf, slot, &it);

    KeptSettings kept;
    int existing = FindExistingItem(group, it.name, &kept);
    if (!gf->tagged && kept.fromProgram) lstrcpy(it.startDir, kept.defaultDirPath);
    BYTE windowSize = kept.windowSize;
    if (gf->tagged && windowSize != WS_CODE_MAXIMIZED) windowSize = it.showMode;

    char program[80];
    int n = 0;
    while (it.command[n] && it.command[n] != ' ' && n < 79) program[n] = it.command[n], n++;
    program[n] = 0;
    LPITEMCOPY copy;
    if (IsExecutable(program) || *ExtensionOf(program) == 0) {
        copy = NewProgramItem(it.name, it.command, it.startDir, kept.ownExts, kept.filter);
        if (copy) copy[MI_DEFAULTDIR] = kept.defaultDir;
    } else {
        // A document has no start directory: it keeps the whole path of its file.
        copy = NewDocumentItem(it.name, it.appDirTag ? it.command : fullPath);
    }
    if (copy == nullptr) return FALSE;
    copy[MI_OPTION] = windowSize;
    copy[MI_FLAGS] = MIF_IMPORTED;
    SetItemHotKey(copy, kept.hotKey);
    if (existing && SameAsStored(copy, existing)) {
        // Nothing changed: the item only loses its stale mark, and the menu stays unchanged.
        SetFlags(existing, 0, MIF_STALE);
        FreeItemCopy(copy);
        return TRUE;
    }
    return existing ? ReplaceFromCopy(copy, existing) : InsertCopy(group, 0, copy) != 0;
}

enum class GroupResult { Imported, Unreadable, OutOfMemory };

GroupResult ImportGroupFile(HWND hDlg, LPCSTR path) {
    WORD size = 0;
    HGLOBAL block = ReadWholeFile(path, &size, nullptr);
    const BYTE* data = block ? (const BYTE*)GlobalLock(block) : nullptr;
    GroupFile gf;
    if (data == nullptr || !OpenGroupFile(&gf, data, size)) {
        if (block) GlobalUnlock(block), GlobalFree(block);
        ShowNumberedMessage(hDlg, MSG_EXCLAMATION, 21, (LPSTR)path);
        return GroupResult::Unreadable;
    }
    char name[41];
    GroupName(&gf, name);
    if (hDlg) SetDlgItemText(hDlg, IDC_GROUPNAME, name);
    int group = FindOrCreateGroup(name);
    BOOL ok = group != 0;
    if (ok) {
        MarkImported(group);
        for (WORD slot = 0; ok && slot < gf.slots; slot++) ok = ImportSlot(&gf, slot, group);
    }
    GlobalUnlock(block);
    GlobalFree(block);
    if (!ok) {
        ShowSystemMessage(nullptr);
        return GroupResult::OutOfMemory;
    }
    if (DeleteStale(group)) SetFlags(group, 0, MIF_STALE);
    SortMenu(group);
    return GroupResult::Imported;
}

}  // namespace

BOOL ImportAllGroups(HWND hDlg) {
    BeginWaitCursor();
    MarkImported(TOPMENU_NODE);
    char keys[512];
    int length = GetPrivateProfileString("Groups", nullptr, "", keys, sizeof keys, "PROGMAN.INI");
    BOOL complete = length > 0 && length <= GROUPS_LIST_MAX;
    BOOL sweep = complete;
    for (LPCSTR key = keys; complete && *key; key += lstrlen(key) + 1) {
        char value[80], path[80];
        GetPrivateProfileString("Groups", key, "", value, sizeof value, "PROGMAN.INI");
        if (value[0] == 0 || !GroupFilePath(value, path) || !DriveIsImported(path)) continue;
        GroupResult result = ImportGroupFile(hDlg, path);
        if (result == GroupResult::OutOfMemory) complete = sweep = FALSE;
        // A file that could not be read now may be readable at the next run: nothing of its
        // group, nor of any other, is swept on a passing failure.
        if (result == GroupResult::Unreadable) sweep = FALSE;
        if (complete && hDlg && YieldLoop()) complete = sweep = FALSE;
    }
    if (sweep) DeleteStale(TOPMENU_NODE);
    EndWaitCursor();
    return complete;
}
