// Opening a file through the associations: programs start directly, documents through WIN.INI
// [Extensions] or through the program items that list their extension.
#include <cstring>

#include "choices.h"
#include "itemfields.h"
#include "launch.h"
#include "launchpaths.h"
#include "shell/core/dosfiles.h"
#include "shell/core/report.h"
#include "shell/menu/config.h"

namespace {

// Whether a program item's own association list holds the extension.
BOOL ItemClaims(int node, LPCSTR lpExt) {
    ProgramFields item;
    return lpExt[0] != 0 && ReadProgramFields(node, &item) &&
           (FindInBlankList(item.extensions, lpExt) & BL_FOUND) != 0;
}

// The own associations of the extension: the program item when exactly one claims it, else the
// user's choice (0 when cancelled) or, with nothing claiming it and not opening as text, the
// choice among all programs. -1 for nothing claiming it when opening as text.
int ProgramForExtension(LPCSTR lpExt, LPCSTR lpFile, BOOL asText) {
    int found = 0;
    for (int node = NodeNextPreorder(hConfigTree, 0); node;
         node = NodeNextPreorder(hConfigTree, node)) {
        if (!ItemClaims(node, lpExt)) continue;
        if (found == 0) {
            found = node;
            continue;
        }
        char name[CMDLINE_LEN];
        lstrcpy(name, ProgramNameOf(lpFile));
        return LaunchChoices()->ChooseAmongAssociated(lpExt, name);
    }
    if (found != 0) return found;
    if (asText) return -1;
    char name[CMDLINE_LEN];
    lstrcpy(name, ProgramNameOf(lpFile));
    return LaunchChoices()->ChooseForUnassociated(name);
}

// The Windows command with the file in place of its first "^".
int StartWithCommand(LPSTR lpCommand, LPCSTR lpFile, LPCSTR lpDir, BYTE size) {
    char file[PATH_LEN];
    lstrcpyn(file, lpFile, sizeof file);
    StripDirectoryIfIn(file, sizeof file, lpDir);
    if (LPSTR caret = (LPSTR)std::strchr(lpCommand, '^')) {
        *caret = 0;
        if (!StrAppend(lpCommand, CMDLINE_LEN, file)) {
            ShowNumberedMessage(0, MSG_EXCLAMATION, LR_TOOLONG, ProgramNameOf(lpCommand));
            return LR_TOOLONG;
        }
    }
    return StartProgram(lpCommand, lpDir, size, FALSE);
}

}  // namespace

int OpenByAssociation(LPCSTR lpFile, LPCSTR lpDir, BYTE size) {
    BOOL asText = (size & OpenAsText) != 0;
    size &= (BYTE)~OpenAsText;
    char dir[PATH_LEN];
    lstrcpyn(dir, lpDir ? lpDir : "", sizeof dir);
    QualifyStartDirectory(dir, lpFile);
    if (!asText && IsExecutable(lpFile)) return StartProgram(lpFile, dir, size, FALSE);

    char ext[PATH_LEN];
    lstrcpyn(ext, ExtensionOf(lpFile), sizeof ext);
    AnsiUpper(ext);
    char command[CMDLINE_LEN];
    if (asText && lstrcmp(ext, "PIF") == 0) {
        lstrcpy(command, "pifedit ^");
        return StartWithCommand(command, lpFile, dir, size);
    }
    if (asText) lstrcpy(ext, "TXT");
    if (ext[0] != 0 && LookUpWindowsAssociation(ext, command) && !IsSelfCommand(command))
        return StartWithCommand(command, lpFile, dir, size);

    int program = ProgramForExtension(ext, lpFile, asText);
    if (program < 0) {
        ShowNumberedMessage(0, MSG_EXCLAMATION, LR_NOTEXT);
        return LR_NOTEXT;
    }
    if (program == 0) return LR_CANCELLED;
    return LaunchProgramItem(program, lpFile, dir, size);
}
