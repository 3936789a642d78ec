// Starting things from the Quick Filer: the selected files opened or edited one after another
// through the launch engine (an Escape press stops the rest), and the "R&un:" command line
// with its own history of ten.
#include "shell/core/msgroute.h"
#include "shell/core/nodeblock.h"
#include "shell/filer/filerform.h"
#include "shell/launch/launch.h"
#include "shell/launch/rundlg.h"
#include "shell/menu/history.h"
#include "shell/menu/menulinks.h"
#include "shell/prefs/preferences.h"

namespace {

#define SIZE_NORMAL 1
#define MAX_OPEN_FILES 5  // the most a list lets be opened at once

void MinimizeOnLaunch() {
    if (Prefs().fFilerMinimize && QF.hDlg) ShowWindow(QF.hDlg, SW_MINIMIZE);
}

// The list still shows what the loop started on: nothing closed or rebuilt it meanwhile.
BOOL StillShown(BrowserState* b, HWND hList) {
    if (QF.hDlg == 0) return FALSE;
    for (const FilerPane& p : QF.pane)
        if (p.list == b) return b->hList == hList;
    return FALSE;
}

}  // namespace

void OpenFiles(BrowserState* b, BOOL edit) {
    if (!b->canOpen || (edit && !b->canEdit)) {
        MessageBeep(0);
        return;
    }
    if (b->openNavigates && !edit) {
        OpenSelection(b);
        return;
    }
    // The selection is taken first: what the files start may change the list meanwhile.
    int nodes[MAX_OPEN_FILES], count = 0;
    HWND hList = b->hList;
    int items = (int)SendMessage(hList, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < items && count < MAX_OPEN_FILES; i++)
        if (SendMessage(hList, LB_GETSEL, i, 0) > 0)
            nodes[count++] = (int)SendMessage(hList, LB_GETITEMDATA, i, 0);
    MenuLinks()->WasEscPressed();
    BYTE size = (BYTE)(edit ? OpenAsText | SIZE_NORMAL : SIZE_NORMAL);
    QF.opening = TRUE;
    for (int i = 0; i < count; i++) {
        char path[PATH_LEN];
        if (!ItemFullPath(b, nodes[i], path)) break;
        YieldLoop();
        if (!StillShown(b, hList) || MenuLinks()->WasEscPressed()) break;
        if (OpenByAssociation(path, nullptr, size) != LR_STARTED) break;
        MinimizeOnLaunch();
    }
    QF.opening = FALSE;
}

void FillRunLine() {
    HWND combo = FormItem(OpenForm().run);
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    int list = HistoryListNode(HL_FILER);
    int count = 0;
    for (int pos = 1; int node = list ? NodeChildAt(hHistory, list, pos) : 0; pos++) {
        LPBYTE data = NodeData(hHistory, node);
        if (data == nullptr) continue;
        char text[CMDLINE_LEN];
        lstrcpyn(text, (LPCSTR)data, sizeof text);
        NodeBlockUnpin(hHistory);
        SendMessage(combo, CB_ADDSTRING, 0, (LPARAM)(LPSTR)text);
        count++;
    }
}

void RunLine() {
    HWND combo = FormItem(OpenForm().run);
    BrowserState* b = ActiveList();
    char command[CMDLINE_LEN], dir[PATH_LEN];
    GetWindowText(combo, command, sizeof command);
    SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
    if (b == nullptr) return;
    lstrcpy(dir, b->path);
    char typed[CMDLINE_LEN];
    lstrcpy(typed, command);  // the engine may rewrite its copy
    if (RunCommandLine(command, dir, SIZE_NORMAL) != LR_STARTED) return;
    AddFilerEntry(typed);
    if (QF.hDlg == 0) return;
    FillRunLine();
    SetWindowText(combo, typed);
    AddRunHistory(typed, dir, SIZE_NORMAL);
    MinimizeOnLaunch();
}
