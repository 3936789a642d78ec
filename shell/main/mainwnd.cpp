// The hidden main window: its system menu, its message table, the housekeeping timer and the
// hot-key dispatcher.
#include "shell/common/dialogs.h"
#include "shell/common/messages.h"
#include "shell/core/broadcast.h"
#include "shell/core/drawing.h"
#include "shell/core/hooklib.h"
#include "shell/core/keys.h"
#include "shell/core/textmeasure.h"
#include "shell/core/today.h"
#include "shell/editor/configdlg.h"
#include "shell/filer/filer.h"
#include "shell/launch/assoc.h"
#include "shell/launch/rundlg.h"
#include "shell/launchmenu/lmenu.h"
#include "shell/main/main.h"
#include "shell/menu/config.h"
#include "shell/menu/history.h"
#include "shell/menu/itemquery.h"
#include "shell/prefs/intl.h"
#include "shell/prefs/preferences.h"
#include "shell/prefs/prefsdlg.h"

namespace {

// Removes Size, Minimize and Maximize, renames Restore and puts the ten entries of string 37 on
// top: entry n gets command n x 16, an empty entry is a separator.
void BuildSystemMenu(HWND hWnd) {
    HMENU menu = GetSystemMenu(hWnd, FALSE);
    DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_MINIMIZE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
    // The command keeps its number, so choosing it on the minimised window still leads to
    // WM_QUERYOPEN, which brings up the launch menu.
    ModifyMenu(menu, SC_RESTORE, MF_BYCOMMAND | MF_STRING, SC_RESTORE, "&Vantrell Menu...");
    char entries[256];
    // Copied because the loop cuts the text into entries in place.
    lstrcpy(entries, LoadText(37));
    char* p = entries;
    for (int n = 1; n <= 10; n++) {
        char* end = p;
        while (*end != 0 && *end != '\n') end++;
        // Noted before the terminator is written, which would make a line end and the end of the
        // text look alike.
        BOOL last = *end == 0;
        *end = 0;
        // A separator uses up a number as well. "A", an empty entry and "B" give A command 16 at
        // position 0, a separator at 1 and B command 48 at 2. Inserting by position pushes the
        // standard items down.
        if (*p == 0)
            InsertMenu(menu, n - 1, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
        else
            InsertMenu(menu, n - 1, MF_BYPOSITION | MF_STRING, n * 16, p);
        if (last) break;
        p = end + 1;
    }
}

void OnCreate(HWND hWnd) {
    // Stored during WM_CREATE, so the handle is already in place when CreateWindow returns;
    // CreateMainWindow does not store it itself.
    S.hWndMain = hWnd;
    // OnTimer compares against times whose low five bits are cleared, so this value cannot match
    // and the first due tick with the clock shown updates it.
    S.clockStamp = (WORD)-1;
    BuildSystemMenu(hWnd);
    HOOK.DLL_UPDATETIME(Now());
    // A failure is just recorded here; CreateMainWindow reads the flag after CreateWindow and
    // gives up.
    if (!SetTimer(hWnd, MAIN_TIMER, MAIN_TIMER_MS, 0)) S.fTimerFailed = 1;
}

void OnTimer() {
    DWORD now = GetCurrentTime();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 0x20,
    // or 32 ms.
    BOOL due = (DWORD)(now - S.lastTick) >= HOUSEKEEPING_MS;
    if (due) S.lastTick = now;
    const Preferences& prefs = Prefs();
    if (prefs.fCaptionIcon || prefs.fShowClock) {
        if (due && prefs.fShowClock) {
            WORD time = Now();
            // The low five bits are left out, so the hook library gets a new time just when the
            // higher bits change: 0x6A21 and 0x6A3F both stamp as 0x6A20.
            if ((time & 0xFFE0) != S.clockStamp) {
                S.clockStamp = time & 0xFFE0;
                HOOK.DLL_UPDATETIME(time);
            }
        }
        // Runs on each tick, due or not, while the caption icon or the clock is wanted.
        HOOK.DLL_SUBCLASSACTIVEWINDOW(due);
    }
    // Compares the actual state with the preference at each due tick, so a changed setting takes
    // effect without further calls. It also removes the subclassing that StartUp installs
    // unconditionally when the preference is off.
    if (due && (BOOL)HOOK.DLL_ISDESKTOPSUBCLASSED() != (BOOL)prefs.fDesktopClick) {
        if (prefs.fDesktopClick)
            HOOK.DLL_SUBCLASSDESKTOP();
        else
            HOOK.DLL_UNSUBCLASSDESKTOP();
    }
}

LRESULT OnSysCommand(HWND hWnd, WPARAM wParam, LPARAM lParam) {
    // Windows uses the low four bits of a system command itself, so they are masked off. The
    // menu's multiples of 16 pass unchanged, which is why its commands are spaced that way.
    switch (wParam & 0xFFF0) {
        case IDM_QUICKFILER:
            OpenQuickFiler(nullptr, nullptr);
            return 0;
        case IDM_RUN:
            OpenRunDialog();
            return 0;
        case IDM_CONFIG:
            OpenConfiguration();
            return 0;
        case IDM_ASSOC:
            OpenAssociationDialog();
            return 0;
        case IDM_PREFS:
            OpenPreferencesDialog();
            return 0;
        case IDM_ABOUT:
            OpenAboutBox();
            return 0;
        case IDM_HELP:
            ShowHelp();
            return 0;
        default:
            return DefWindowProc(hWnd, WM_SYSCOMMAND, wParam, lParam);
    }
}

void OnPassCommandLine(HINSTANCE hSecond) {
    // Copies from the other instance's data segment at the address of this copy's own S.pending,
    // which works because both instances run the same program with the same data layout.
    GetInstanceData(hSecond, (BYTE*)&S.pending, sizeof S.pending);
    RunPendingCommand();
}

}  // namespace

LRESULT MAINWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            OnCreate(hWnd);
            break;
        case WM_DESTROY:
            KillTimer(hWnd, MAIN_TIMER);
            // Tells ShutDown that the window is already gone.
            S.hWndMain = 0;
            PostQuitMessage(0);
            return 0;
        case WM_CLOSE:
            if (QueryExit()) DestroyWindow(hWnd);
            return 0;
        // A zero answer keeps the Windows session from ending.
        case WM_QUERYENDSESSION:
            return QueryExit();
        case WM_QUERYOPEN:
            // The icon is never opened: it calls up the launch menu instead.
            InvokeMenu(HOW_CENTRED, 0);
            return 0;
        case WM_WININICHANGE:
            // A change to [intl] (or to everything): dates and times follow the new formats.
            if (lParam == 0 || lstrcmpi((LPCSTR)lParam, "intl") == 0) {
                // The settings are read before the broadcast so that listeners already find the
                // new formats.
                ReadIntlSettings();
                Broadcast(CHANGE_INTL, 0);
            }
            AssociationsWinIniChanged((LPCSTR)lParam);
            break;
        case WM_SYSCOLORCHANGE:
            BuildColors(S.hInst, S.fWin31);
            break;
        case WM_SYSCOMMAND:
            return OnSysCommand(hWnd, wParam, lParam);
        case WM_TIMER:
            OnTimer();
            return 0;
        case UM_ICONDBLCLK:
            OpenConfiguration();
            return 0;
        case UM_OPENPREFS:
            OpenPreferencesDialog();
            return 0;
        case UM_PASSCMDLINE:
            OnPassCommandLine(wParam);
            return 0;
        case UM_INVOKEMENU:
            InvokeMenu(wParam, lParam);
            return 0;
        case UM_HOTKEY:
            // While any box of the program is up a hot key only brings it forward.
            if (LaunchDisabled() || ModalDialogRunning())
                BringFirstEnabledWindowForward(TRUE);
            else
                DispatchHotKey(LOWORD(lParam));
            return 0;
        case UM_LAUNCHITEM:
            // The node's kind is read on arrival, as the message carries just the node number.
            QueryItem(NodeKind(wParam), IQ_EXECUTE, wParam);
            return 0;
        case UM_DEFERRED:
            // Relays the message to the window named in wParam.
            SendMessage(wParam, UM_DEFERRED, 0, lParam);
            return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

// Runs each tree item whose key matches, in preorder, and then each matching built-in function;
// the search does not stop at the first hit. The launch menu is closed first so that it is not up
// while they run.
void DispatchHotKey(WORD code) {
    CloseLaunchMenu();
    for (int node = NodeNextPreorder(hConfigTree, 0); node;
         node = NodeNextPreorder(hConfigTree, node)) {
        LPBYTE item = NodeData(hConfigTree, node);
        if (item == nullptr) continue;
        DWORD hotKey = ItemHotKeyOf(item);
        BYTE kind = item[0];
        // Key and kind are copied out before the unpin, so no pin is held while the item executes.
        NodeBlockUnpin(hConfigTree);
        // The low word holds the key code that is compared. A hot key of 0 means none and is
        // excluded first, so it cannot match a code of 0.
        if (hotKey != 0 && LOWORD(hotKey) == code) QueryItem(kind, IQ_EXECUTE, node);
    }
    const Preferences& prefs = Prefs();
    for (int slot = 0; slot < 13; slot++)
        if (prefs.hotKeys[slot] != 0 && LOWORD(prefs.hotKeys[slot]) == code)
            RunBuiltinFunction(slot);
}

void RunBuiltinFunction(int slot) {
    switch (slot) {
        case HK_ASSOCIATION:
            OpenAssociationDialog();
            break;
        case HK_DATESTAMP:
            TypeText(DateText(Today(), FALSE));
            break;
        case HK_EXITVANTRELL:
            PostMessage(S.hWndMain, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case HK_EXITWINDOWS:
            ExitWindowsCommand(FALSE);
            break;
        case HK_OPTIONSMENU:
            InvokeMenu(HOW_EXPLICIT, 0x4001);
            break;
        case HK_VANTRELLMENU:
            InvokeMenu(HOW_EXPLICIT, 0);
            break;
        case HK_TASKSMENU:
            InvokeMenu(HOW_EXPLICIT, 0x4000);
            break;
        case HK_RESTARTWINDOWS:
            ExitWindowsCommand(TRUE);
            break;
        case HK_RUN:
            OpenRunDialog();
            break;
        case HK_PREFERENCES:
            OpenPreferencesDialog();
            break;
        case HK_QUICKFILER:
            OpenQuickFiler(nullptr, nullptr);
            break;
        case HK_CONFIGURATION:
            OpenConfiguration();
            break;
        case HK_TIMESTAMP:
            // Types the time at this moment, whereas the Options menu types the one captured when
            // it opened.
            TypeText(TimeText(Now(), FALSE, FALSE));
            break;
    }
}

BOOL QueryExit() {
    SaveHistory();
    // Cleared before asking, or a veto left from an earlier attempt would block this one. The
    // history has been saved by then, even if the exit is refused.
    S.fVeto = 0;
    Broadcast(CHANGE_MAYEXIT, 0);
    return !S.fVeto;
}

void ExitWindowsCommand(BOOL restart) {
    // The user is asked first; QueryExit, with its saving and broadcast, runs after a Yes.
    if (ShowNumbered(0, 0x1124, restart ? 18 : 17) == IDYES && QueryExit())
        ExitWindows(restart ? EW_RESTARTWINDOWS : 0, 0);
}
