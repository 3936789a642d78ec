// VANTSHEL's entry: binding the hook library, handing a command line to a running copy, and
// the start-up and shut-down sequences.
#include "shell/common/messages.h"
#include "shell/core/broadcast.h"
#include "shell/core/dosfiles.h"
#include "shell/core/drawing.h"
#include "shell/core/hooklib.h"
#include "shell/core/strutil.h"
#include "shell/launch/launch.h"
#include "shell/main/main.h"
#include "shell/menu/config.h"

namespace {

// Fills the pending command from the command line; FALSE when there is none.
BOOL TakeCommandLine(LPSTR cmdLine, int show) {
    while (*cmdLine == ' ') cmdLine++;
    if (*cmdLine == 0) return FALSE;
    PendingCommand& p = S.pending;
    lstrcpyn(p.text, cmdLine, sizeof p.text);
    p.directory[0] = 0;
    if (lstrlen(cmdLine) >= (int)sizeof p.text) return TRUE;  // too long: message 59 later
    TrimBlanks(p.text);
    AnsiLower(p.text);
    if (!CurrentDirectory(0, p.directory)) p.directory[0] = 0;
    p.show = (WORD)show;
    return TRUE;
}

}  // namespace

// A command line handed over (or given at start): the document it names, opened through the
// associations.
void RunPendingCommand() {
    OpenStartupDocument();
}

// The program entry. (In its own namespace: every program of the session links into one binary.)
namespace vantshel {

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    S.hInst = hInstance;
    hInstProgram = hInstance;
    if (!LoadHookLibrary()) {
        ShowSystemMessage("Can't load VANTHOOK.DLL!");
        return 0;
    }
    BOOL hasCommand = TakeCommandLine(lpCmdLine, nCmdShow);
    if (hPrevInstance != 0) {
        HWND running = HOOK.DLL_GETMAINWND();
        if (hasCommand)
            SendMessage(running, UM_PASSCMDLINE, hInstance, 0);
        else
            PostMessage(running, UM_OPENPREFS, 0, 0);
        FreeHookLibrary();
        return 0;
    }
    int result = 0;
    if (StartUp()) {
        RunStartupProject();
        if (hasCommand) RunPendingCommand();
        result = RunMessageLoop();
    }
    ShutDown();
    FreeHookLibrary();
    return result;
}

}  // namespace vantshel
