// Loading the association list from WIN.INI and the program items, and reconciling the own
// associations with their WIN.INI mirrors.
#include "assoc.h"
#include "assocstore.h"
#include "itemfields.h"
#include "launch.h"
#include "shell/core/dosfiles.h"
#include "shell/menu/config.h"
#include "shell/menu/configfile.h"

namespace {

#define KEYLIST_LEN 511
#define KEYLIST_MAX 508

// The Windows records and mirrors from [Extensions]. A key that cannot be an extension of the
// list (longer than three characters) or that has no value is passed over. FALSE when the key
// list is empty or too long to trust.
BOOL ReadWinIni(void) {
    RemoveAssocsOfType(AT_WINDOWS);
    RemoveAssocsOfType(AT_MIRROR);
    char keys[KEYLIST_LEN];
    int cb = GetProfileString("Extensions", nullptr, "", keys, sizeof keys);
    if (cb == 0 || cb > KEYLIST_MAX) return FALSE;
    for (LPCSTR key = keys; *key; key += lstrlen(key) + 1) {
        if (lstrlen(key) >= EXT_LEN) continue;
        char value[CMDLINE_LEN];
        if (!LookUpWindowsAssociation(key, value)) continue;
        BOOL self = IsSelfCommand(value);
        if (!AddAssoc(self ? AT_MIRROR : AT_WINDOWS, key, value, 0)) return FALSE;
    }
    return TRUE;
}

// One own record per entry of every program item's list, in tree order.
BOOL ReadProgramItems(void) {
    RemoveAssocsOfType(AT_OWN);
    for (int node = NodeNextPreorder(hConfigTree, 0); node;
         node = NodeNextPreorder(hConfigTree, node)) {
        ProgramFields item;
        if (!ReadProgramFields(node, &item)) continue;
        for (LPSTR entry = item.extensions; *entry;) {
            LPSTR end = CutAtBlank(entry);
            if (*entry && lstrlen(entry) < EXT_LEN && !AddAssoc(AT_OWN, entry, nullptr, node))
                return FALSE;
            if (end == nullptr) break;
            entry = end + 1;
        }
    }
    return TRUE;
}

// "c:\vantshel\vantshel.exe ^.txt" for TXT.
BOOL WriteMirror(LPCSTR lpExt) {
    char program[PATH_LEN];
    char value[CMDLINE_LEN + PATH_LEN];
    if (GetModuleFileName(hInstProgram, program, sizeof program) <= 0) return FALSE;
    wsprintf(value, "%s ^.%s", (LPSTR)program, lpExt);
    AnsiLower(value);
    if (lstrlen(value) >= CMDLINE_LEN || !WriteExtensionKey(lpExt, value)) return FALSE;
    return AddAssoc(AT_MIRROR, lpExt, nullptr, 0);
}

// Mirrors: dropped where a Windows association took the extension; removed from WIN.INI where
// no program item claims the extension any longer.
void ReconcileMirrors(void) {
    AssocRecord r;
    for (int pos = 1; pos <= AssocCount();) {
        if (!ReadAssoc(pos, &r) || r.type != AT_MIRROR) {
            pos++;
            continue;
        }
        if (FindAssoc(AT_WINDOWS, r.ext)) {
            RemoveAssoc(pos, FALSE);
            continue;
        }
        if (!FindAssoc(AT_OWN, r.ext)) {
            char value[CMDLINE_LEN];
            if (!LookUpWindowsAssociation(r.ext, value) || IsSelfCommand(value)) {
                RemoveAssoc(pos, TRUE);
                assocFlags.fMirrorsChanged = 1;
                continue;
            }
            AddAssoc(AT_WINDOWS, r.ext, value, 0);
        }
        pos++;
    }
}

// Own associations: a Windows association wins; one without mirror gets its mirror written,
// or is dropped when mirrors are not to be written.
void ReconcileOwn(BOOL writeMirrors) {
    AssocRecord r;
    for (int pos = 1; pos <= AssocCount();) {
        if (!ReadAssoc(pos, &r) || r.type != AT_OWN) {
            pos++;
            continue;
        }
        if (FindAssoc(AT_WINDOWS, r.ext) || (!FindAssoc(AT_MIRROR, r.ext) && !writeMirrors)) {
            RemoveAssoc(pos, TRUE);
            continue;
        }
        if (!FindAssoc(AT_MIRROR, r.ext) && WriteMirror(r.ext)) assocFlags.fMirrorsChanged = 1;
        pos++;
    }
}

BOOL HasOwnRecord(LPCSTR lpExt, int program) {
    AssocRecord r;
    for (int pos = 1; pos <= AssocCount(); pos++)
        if (ReadAssoc(pos, &r) && r.type == AT_OWN && r.program == program &&
            lstrcmpi(r.ext, lpExt) == 0)
            return TRUE;
    return FALSE;
}

void SaveChangedConfig(void) {
    if (fConfigDirty) SaveConfigIfDirty(0, FALSE);
}

}  // namespace

void ReconcileAssociations(BOOL writeMirrors) {
    // Until one reconciliation has run (at start-up WIN.INI may have had no [Extensions] at
    // all), a missing mirror means one never written, not one a user removed.
    if (!assocFlags.fReconciled) writeMirrors = TRUE;
    assocFlags.fReconciled = 1;
    ReconcileMirrors();
    ReconcileOwn(writeMirrors);
}

void LoadAssociations(BOOL writeMirrors) {
    if (hAssocList == 0) return;
    BOOL windows = ReadWinIni();
    BOOL own = ReadProgramItems();
    if (windows && own) ReconcileAssociations(writeMirrors);
    RebuildAssociatedTable();
    RefreshAssociationDialog();
    SaveChangedConfig();
}

void RefreshAssociationsAfterEdit(void) {
    if (hAssocList == 0) return;
    assocFlags.fMirrorsChanged = 0;
    ReadProgramItems();
    ReconcileAssociations(TRUE);
    if (assocFlags.fMirrorsChanged) RebuildAssociatedTable();
    RefreshAssociationDialog();
    SaveChangedConfig();
}

BOOL AddOwnAssociation(LPCSTR lpExt, int programNode) {
    char ext[EXT_LEN];
    if (lstrlen(lpExt) >= EXT_LEN || !IsValidExtension(lpExt)) return FALSE;
    lstrcpy(ext, lpExt);
    AnsiUpper(ext);
    // The Windows association is given up only once the program's list is known to take it.
    if (!ItemListCanTake(programNode, ext)) return FALSE;
    while (int pos = FindAssoc(AT_WINDOWS, ext)) RemoveAssoc(pos, TRUE);
    if (!AddToItemList(programNode, ext)) return FALSE;
    if (!HasOwnRecord(ext, programNode) && !AddAssoc(AT_OWN, ext, nullptr, programNode))
        return FALSE;
    ReconcileAssociations(TRUE);
    return TRUE;
}

void AssociationsWinIniChanged(LPCSTR lpSection) {
    if (lpSection != nullptr && lstrcmpi(lpSection, "Extensions") != 0) return;
    if (assocFlags.fWriting || assocFlags.fBroadcastPending) {
        assocFlags.fOwnNotice = 1;
        return;
    }
    LoadAssociations(FALSE);
}
