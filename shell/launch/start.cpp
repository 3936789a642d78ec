// The start operation and the two ways a bare text reaches it: a typed command line and the
// document named on VANTSHEL's own command line.
#include <cstring>

#include "launch.h"
#include "shell/core/broadcast.h"
#include "shell/core/dosfiles.h"
#include "shell/core/report.h"
#include "shell/core/state.h"
#include "shell/menu/history.h"
#include "shell/menu/menuitem.h"

namespace {

// Turns a command line into a running program and a result code. RunCommandLine strips a size
// prefix, then hands documents to OpenByAssociation and the rest to StartProgram, which must be in
// the start directory before it calls the loader. Loader codes below 32 go through
// ReportLoaderFailure, which shows the message and picks the result. The loader is a per-thread
// pointer, WinExec until SetProgramLoader replaces it.
thread_local UINT (*programLoader)(LPCSTR, UINT) = WinExec;

UINT ShowCommandOf(BYTE size) {
    switch (size) {
        case 2:
            return SW_SHOWMINIMIZED;
        case 3:
            return SW_SHOWMAXIMIZED;
        // Sizes other than 2 and 3, 0 included, open a normal window.
        default:
            return SW_SHOWNORMAL;
    }
}

void RememberDirectory(LPCSTR lpDir) {
    if (AddPathEntry(lpDir)) Broadcast(CHANGE_DIRPATHS, 0);
}

// The loader's failure as the launch result, reported unless a missing program is the caller's.
int ReportLoaderFailure(UINT code, LPCSTR lpCmdLine, BOOL fromItem) {
    LPCSTR name = ProgramNameOf(lpCmdLine);
    switch (code) {
        case 0:
        case 8: {
            char text[64];
            wsprintf(text, "Not enough memory to launch %s!", name);
            MessageBox(0, text, "Vantrell", MB_ICONHAND | MB_SYSTEMMODAL);
            return LR_NOMEMORY;
        }
        case 2:
        case 3:
            // With fromItem set the failure stays silent here, and the caller acts on LR_NOTFOUND.
            if (!fromItem) ShowNumberedMessage(0, MSG_EXCLAMATION, LR_NOTFOUND, name);
            return LR_NOTFOUND;
        case 10:
        case 12:
        case 13:
        case 15:
            ShowNumberedMessage(0, MSG_EXCLAMATION, LR_WRONGWINDOWS, name);
            return LR_WRONGWINDOWS;
        default:
            ShowNumberedMessage(0, MSG_EXCLAMATION, 49, name, (int)code);
            return 49;
    }
}

}  // namespace

void SetProgramLoader(UINT (*pfnLoader)(LPCSTR lpCmdLine, UINT show)) {
    // Null puts WinExec back.
    programLoader = pfnLoader ? pfnLoader : WinExec;
}

int StartProgram(LPCSTR lpCmdLine, LPCSTR lpDir, BYTE size, BOOL fromItem) {
    char dir[PATH_LEN];
    // A local copy is qualified, so the caller's string stays as it was; null counts as empty.
    lstrcpyn(dir, lpDir ? lpDir : "", sizeof dir);
    QualifyStartDirectory(dir, lpCmdLine);
    RememberDirectory(dir);
    if (!ChangeDirectory(dir)) {
        ShowNumberedMessage(0, MSG_EXCLAMATION, LR_BADDIR, ProgramNameOf(lpCmdLine), (LPSTR)dir);
        return LR_BADDIR;
    }
    UINT code = programLoader(lpCmdLine, ShowCommandOf(size));
    if (code >= 32) return LR_STARTED;
    return ReportLoaderFailure(code, lpCmdLine, fromItem);
}

int RunCommandLine(LPSTR lpCmdLine, LPCSTR lpDir, BYTE size) {
    RemoveLeadingBlanks(lpCmdLine);
    if (lpCmdLine[0] == '+' || lpCmdLine[0] == '-') {
        size = lpCmdLine[0] == '+' ? WS_CODE_MAXIMIZED : WS_CODE_MINIMIZED;
        // The length still counts the prefix, so the terminating zero moves along: "+calc" moves
        // five bytes, "calc" and its zero.
        std::memmove(lpCmdLine, lpCmdLine + 1, lstrlen(lpCmdLine));
        RemoveLeadingBlanks(lpCmdLine);
    }
    // Tested after the prefix is gone, so a lone "+" is empty too.
    if (lpCmdLine[0] == 0) return LR_EMPTY;
    if (IsDocumentCommand(lpCmdLine)) return OpenByAssociation(lpCmdLine, lpDir, size);
    return StartProgram(lpCmdLine, lpDir, size, FALSE);
}

void OpenStartupDocument(void) {
    const PendingCommand& p = S.pending;
    if (p.directory[0] == 0) {
        ShowNumberedMessage(0, MSG_EXCLAMATION, 59, (LPCSTR)p.text);
        return;
    }
    BYTE size = WS_CODE_NORMAL;
    // Three show codes mean minimized; those not listed here or below stay normal.
    if (p.show == SW_SHOWMINIMIZED || p.show == SW_MINIMIZE || p.show == SW_SHOWMINNOACTIVE)
        size = WS_CODE_MINIMIZED;
    else if (p.show == SW_SHOWMAXIMIZED)
        size = WS_CODE_MAXIMIZED;
    OpenByAssociation(p.text, p.directory, size);
}
