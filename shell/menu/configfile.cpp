// Loading and saving VANTSHEL.CFG and building the default configuration tree.
#include "configfile.h"

#include <cstring>

#include "config.h"
#include "datafile.h"
#include "menulinks.h"
#include "shell/core/pathutil.h"
#include "shell/core/report.h"

// Message numbers.
#define MSG_CONFIGSAVE 1
#define MSG_CONFIGLOAD 2
#define MSG_CONFIGREVERT 3

namespace {

// The path is built in ANSI and handed out in OEM characters, the form used here to open the file.
// The buffer needs PATH_LEN bytes.
BOOL ConfigPath(LPSTR lpPath) {
    char ansi[PATH_LEN];
    if (!InWindowsDirectory(ansi, CONFIG_FILE)) return FALSE;
    AnsiToOem(ansi, lpPath);
    return TRUE;
}

// The default tree as a new block, none when memory is short.
HGLOBAL NewDefaultTree(void) {
    static const BYTE kFixed[] = {IK_OPTIONS,    IK_TASKS, IK_DIVIDER,
                                  IK_QUICKFILER, IK_RUN,   IK_DIVIDER};
    HGLOBAL tree = NodeBlockCreate(CONFIG_FLAGS, 0);
    if (tree == 0) return 0;
    const BYTE top[MI_SIZE_SHORT] = {IK_TOPMENU, 0};
    // The top menu must be added first, because the rest of the program addresses it by the fixed
    // number TOPMENU_NODE.
    BOOL ok = NodeAddChild(tree, 0, 0, sizeof top, top) == TOPMENU_NODE;
    for (BYTE kind : kFixed) {
        const BYTE item[MI_SIZE_SHORT] = {kind, 0};
        ok = ok && NodeAddChild(tree, TOPMENU_NODE, 0, sizeof item, item) != 0;
    }
    char root[PATH_LEN];
    ok = ok && GetWindowsDir(root);
    LPITEMCOPY drive = nullptr;
    if (ok) {
        // Keeps three characters, so "c:\windows" becomes the root of its drive.
        root[3] = 0;  // "c:\"
        drive = NewDirectoryItem(root, "*.*");
        ok = drive && NodeAddChild(tree, TOPMENU_NODE, 0, ItemCopyLength(drive), drive) != 0;
    }
    // NodeAddChild is given the data and its length, and the copy is freed here whether or not it
    // was added.
    FreeItemCopy(drive);
    if (!ok) {
        NodeBlockFree(tree);
        return 0;
    }
    return tree;
}

}  // namespace

BOOL ConfigTreeIsSound(HGLOBAL h) {
    if (NodeChildAt(h, 0, 1) != TOPMENU_NODE) return FALSE;  // also fails for a list block
    BOOL ok = TRUE;
    // Goes by slot number instead of walking the tree, so each record is checked wherever it is
    // linked; slots without data are skipped.
    for (int node = 1; ok && node <= NodeSlotCount(h); node++) {
        WORD cb = NodeDataLength(h, node);
        LPBYTE item = NodeData(h, node);
        if (item == nullptr) continue;
        ok = ItemIsSound(item, cb) && (node != TOPMENU_NODE || item[MI_KIND] == IK_TOPMENU);
        NodeBlockUnpin(h);
    }
    return ok;
}

// The new tree is complete before it replaces the old one, so a failure leaves the current
// configuration in place. Groups are imported afterwards, into the installed tree.
BOOL BuildDefaultTree(void) {
    HGLOBAL tree = NewDefaultTree();
    if (tree == 0) return FALSE;
    SetConfigTree(tree);
    MenuLinks()->ImportGroups(0);
    return TRUE;
}

void SaveConfig(HWND hwndOwner) {
    char path[PATH_LEN];
    BeginWaitCursor();
    HFILE hf = ConfigPath(path) ? OpenReplacement(path) : HFILE_ERROR;
    BOOL ok = hf != HFILE_ERROR && WriteDataFile(hf, CONFIG_VERSION, hConfigTree);
    // The replacement is committed only after a full write; otherwise it is abandoned and the
    // comma expression yields FALSE.
    if (hf != HFILE_ERROR) ok = ok ? CommitReplacement(hf) : (AbandonReplacement(hf), FALSE);
    // After a failure the flag stays set, so a later SaveConfigIfDirty tries again.
    if (ok) fConfigDirty = FALSE;
    EndWaitCursor();
    if (!ok) ShowNumberedMessage(hwndOwner, MSG_EXCLAMATION, MSG_CONFIGSAVE);
    if (hf != HFILE_ERROR) {
        char ansi[PATH_LEN];
        OemToAnsi(path, ansi);
        AnsiLower(ansi);
        NoticeFileChange(FC_FILE, ansi);
    }
}

// While the editor is open nothing is written and the tree stays dirty; at most the editor's list
// is reloaded.
void SaveConfigIfDirty(HWND hwndOwner, BOOL refresh) {
    if (!fConfigDirty) return;
    if (MenuLinks()->IsEditorOpen()) {
        if (refresh) MenuLinks()->ReloadEditorList();
        return;
    }
    SaveConfig(hwndOwner);
}

BOOL LoadConfig(HWND hwndOwner, BOOL revert) {
    char path[PATH_LEN];
    OFSTRUCT ofs;
    BeginWaitCursor();
    fConfigDirty = FALSE;
    // Gives nErrCode a known value for the test below when ConfigPath fails and OpenFile is not
    // called.
    std::memset(&ofs, 0, sizeof ofs);
    HFILE hf = ConfigPath(path) ? OpenFile(path, &ofs, OF_READ) : HFILE_ERROR;
    BOOL loaded = FALSE;
    // A missing file is no error: the default tree is used without a message. Other open failures,
    // and a file that ReadDataFile rejects, lead to the message at the end.
    if (hf == HFILE_ERROR && ofs.nErrCode == ERROR_FILE_NOT_FOUND) {
        if (BuildDefaultTree()) {
            EndWaitCursor();
            return TRUE;
        }
        if (!revert) {
            EndWaitCursor();
            return FALSE;
        }
    } else if (hf != HFILE_ERROR) {
        HGLOBAL tree = ReadDataFile(hf, CONFIG_VERSION, ConfigTreeIsSound);
        _lclose(hf);
        if (tree) {
            SetConfigTree(tree);
            loaded = TRUE;
        }
    }
    EndWaitCursor();
    if (loaded) {
        // Groups are brought up to date only at start-up; a revert takes the file as it is.
        if (!revert && MenuLinks()->UpdateGroupsAtStartup()) MenuLinks()->ImportGroups(hwndOwner);
        return TRUE;
    }
    ShowNumberedMessage(hwndOwner, MSG_EXCLAMATION, revert ? MSG_CONFIGREVERT : MSG_CONFIGLOAD);
    // A failed revert keeps the tree in memory, while start-up falls back to the default tree.
    return revert ? FALSE : BuildDefaultTree();
}
