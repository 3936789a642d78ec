// Launching the items of the menu tree: program items with their documents, start directories
// and the repair of a missing program; document, "Other..." and project items.
#include "choices.h"
#include "itemfields.h"
#include "launch.h"
#include "launchpaths.h"
#include "shell/core/dosfiles.h"
#include "shell/core/report.h"
#include "shell/menu/config.h"
#include "shell/menu/menulinks.h"

namespace {

// An invalid directory becomes empty; a drive without root gets its backslash.
void CleanDirectory(LPSTR lpDir) {
    // "C:WORK" becomes "C:\WORK", the backslash going in at offset 2. This must come before
    // RelateDocumentAndDirectory, whose IsAbsolute test refuses a drive without root.
    BYTE flags = AnalysePath(lpDir);
    if (flags & PA_INVALID)
        lpDir[0] = 0;
    else if ((flags & (PA_DRIVE | PA_ROOTED)) == PA_DRIVE)
        StrInsert(lpDir, PATH_LEN, 2, "\\");
}

BOOL IsAbsolute(LPSTR lpPath, BOOL needName) {
    BYTE want = PA_DRIVE | PA_ROOTED | (needName ? PA_NAME : 0);
    // PA_INVALID is in the mask but not in the wanted value, so an invalid path fails even when it
    // has drive, root and name.
    return (AnalysePath(lpPath) & (want | PA_INVALID)) == want;
}

// A full document path gives the directory its own directory as base; otherwise a relative
// document is taken relative to a full directory.
void RelateDocumentAndDirectory(LPSTR lpDocument, LPSTR lpDir) {
    // Either text may be rewritten. With "C:\DOC\A.TXT" and the directory "SUB", the directory is
    // resolved from the document's own one; with "A.TXT" and "C:\DOC", the document becomes a full
    // path.
    if (AnalysePath(lpDocument) & PA_INVALID) return;
    if (IsAbsolute(lpDocument, TRUE)) {
        char base[PATH_LEN];
        lstrcpy(base, lpDocument);
        ParentPath(base);
        if (lpDir[0]) ResolvePath(base, lpDir);
        lstrcpy(lpDir, base);
    } else if (IsAbsolute(lpDir, FALSE)) {
        char resolved[PATH_LEN];
        lstrcpy(resolved, lpDir);
        // Resolved in a copy, so a failure leaves the document as it was given.
        if (ResolvePath(resolved, lpDocument) == RP_DONE) lstrcpy(lpDocument, resolved);
    }
}

int CommandTooLong(LPCSTR lpCmdLine) {
    ShowNumberedMessage(0, MSG_EXCLAMATION, LR_TOOLONG, ProgramNameOf(lpCmdLine));
    return LR_TOOLONG;
}

// One attempt at a program item: the command line for the document, then the start.
int LaunchProgramOnce(int node, const ProgramFields& item, LPSTR lpDocument, LPCSTR lpDir,
                      BYTE size) {
    char dir[PATH_LEN];
    char cmd[CMDLINE_LEN];
    lstrcpyn(dir, lpDir ? lpDir : "", sizeof dir);
    if (lpDocument[0] == 0) {
        lstrcpy(cmd, item.command);
        // A trial run on a throwaway copy, just to learn whether the command has a placeholder;
        // only then is a document asked for. The answer goes into the caller's buffer, so a second
        // attempt after a program was replaced does not ask again.
        if (SubstitutePlaceholders(cmd, "") == SP_DONE &&
            !LaunchChoices()->ChooseDocument(node, lpDocument))
            return LR_CANCELLED;
    }
    CleanDirectory(dir);
    RelateDocumentAndDirectory(lpDocument, dir);
    // Comes after the document was related to the given directory: a relative document has by then
    // become a full path where that was possible, and still names the same file when the item's
    // own directory takes over.
    if (item.alwaysDefault || dir[0] == 0) lstrcpy(dir, item.directory);
    // Copied afresh, since the trial run above may have changed cmd.
    lstrcpy(cmd, item.command);
    QualifyStartDirectory(dir, cmd);
    StripDirectoryIfIn(cmd, sizeof cmd, dir);
    char document[PATH_LEN];
    lstrcpy(document, lpDocument);
    StripDirectoryIfIn(document, sizeof document, dir);
    int substituted = SubstitutePlaceholders(cmd, document);
    if (substituted == SP_TOOLONG) return CommandTooLong(cmd);
    // A command without placeholder gets the document as its last argument: "edit" and
    // "letter.doc" give "edit letter.doc".
    if (substituted == SP_NONE && document[0] != 0 &&
        (!StrAppend(cmd, sizeof cmd, " ") || !StrAppend(cmd, sizeof cmd, document)))
        return CommandTooLong(cmd);
    // The item's command may itself name a document. The line is then cut to that word, so
    // arguments added above are dropped, and the associations choose the program.
    if (IsDocumentCommand(cmd)) return OpenByAssociation(cmd, dir, size);
    return StartProgram(cmd, dir, size, TRUE);
}

}  // namespace

int LaunchProgramItem(int node, LPCSTR lpDocument, LPCSTR lpDir, BYTE size) {
    ProgramFields item;
    if (!ReadProgramFields(node, &item)) return LR_CANCELLED;
    // Settled once before the loop, so a retry keeps this size even if the replaced item has
    // another.
    if (size == WS_CODE_NORMAL) size = item.size;
    char document[PATH_LEN];
    lstrcpyn(document, lpDocument ? lpDocument : "", sizeof document);
    // Repeats while the program is not found and the user supplies another one. The fields are
    // read again each time because the replacement changes the item in the tree, not this copy.
    for (;;) {
        int result = LaunchProgramOnce(node, item, document, lpDir, size);
        if (result != LR_NOTFOUND) return result;
        char program[CMDLINE_LEN];
        // Copied out of the shared buffer of ProgramNameOf, which a further call during the dialog
        // would overwrite.
        lstrcpyn(program, ProgramNameOf(item.command), sizeof program);
        if (!LaunchChoices()->ReplaceMissingProgram(node, program) ||
            !ReadProgramFields(node, &item))
            return LR_NOTFOUND;
    }
}

int LaunchDocumentItem(int node) {
    LPBYTE item = NodeData(hConfigTree, node);
    if (item == nullptr) return LR_CANCELLED;
    BOOL document = item[MI_KIND] == IK_DOCUMENT;
    char path[PATH_LEN];
    BYTE size = item[MI_OPTION];
    if (document) lstrcpyn(path, ItemString(item, 2), sizeof path);
    // Path and size are copied by now, so the launch below runs without the tree pinned.
    NodeBlockUnpin(hConfigTree);
    if (!document) return LR_CANCELLED;
    int parent = ParentNode(node);
    // A document listed under a program item opens with that program, whatever its extension;
    // elsewhere the associations decide.
    if (NodeKind(parent) == IK_PROGRAM) return LaunchProgramItem(parent, path, nullptr, size);
    return OpenByAssociation(path, nullptr, size);
}

int LaunchWithChosenDocument(int programNode) {
    char document[PATH_LEN];
    if (!LaunchChoices()->ChooseDocument(programNode, document)) return LR_CANCELLED;
    return LaunchProgramItem(programNode, document, nullptr, WS_CODE_NORMAL);
}

int LaunchOtherItem(int node) {
    return LaunchWithChosenDocument(ParentNode(node));
}

// Positions count from 1 and a child of 0 ends the list. Members that are neither program nor
// document are skipped, and a member that fails to start does not stop the following ones.
void LaunchProject(int node) {
    BOOL first = TRUE;
    for (int pos = 1; int member = NodeChildAt(hConfigTree, node, pos); pos++) {
        BYTE kind = NodeKind(member);
        if (kind != IK_PROGRAM && kind != IK_DOCUMENT) continue;
        // Asked only once a member has been launched, so an Escape from before the project began
        // does not stop the first one.
        if (!first && MenuLinks()->WasEscPressed()) return;
        first = FALSE;
        if (kind == IK_PROGRAM)
            LaunchProgramItem(member, nullptr, nullptr, WS_CODE_NORMAL);
        else
            LaunchDocumentItem(member);
    }
}

void AddLaunchLinks(MENULINKS* lpLinks) {
    lpLinks->LaunchProject = LaunchProject;
    // The lambdas drop the launch result; LaunchProject has none and goes in directly.
    lpLinks->OpenDocumentItem = [](int node) { LaunchDocumentItem(node); };
    lpLinks->LaunchProgramItem = [](int node) {
        LaunchProgramItem(node, nullptr, nullptr, WS_CODE_NORMAL);
    };
    lpLinks->ChooseDocument = [](int programNode) { LaunchWithChosenDocument(programNode); };
}
