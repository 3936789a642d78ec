// The configuration editor's one instance: its windows, the level shown, the file pane and
// the drawing contexts, shared by the files of the dialog.
#pragma once

#include "shell/core/ownerlist.h"
#include "shell/files/browser.h"

#define IDC_CFG_OK 111
#define IDC_CFG_CANCEL 126
#define IDC_CFG_LEVELS 123
#define IDC_CFG_ITEMS 106
#define IDC_CFG_CUT 121
#define IDC_CFG_PASTE 122
#define IDC_CFG_ATTRIBUTES 119
#define IDC_CFG_PANE 90
#define IDC_CFG_DIR 99
#define IDC_CFG_SEARCH 107
#define IDC_CFG_INSTALL 105
#define IDC_CFG_TOOLS 108
#define IDC_CFG_SORT 133
#define IDC_CFG_MOVE 117  // the drag list's move command
#define IDM_CFG_UPDATEGROUPS 32

struct ConfigEditor {
    HWND hDlg, hList, hCombo;
    int level;  // the node whose children are shown
    BYTE levelKind;
    BOOL shown;  // a level has been shown (and may be trimmed when left)
    BrowserState* pane;
    HACCEL hAccel;
    OwnerList list;   // the item list
    OwnerList combo;  // the level combo box and the Tools popup
    FARPROC prevComboProc;
    LONG comboPressTime;  // of the last press on the level combo box
};
extern thread_local ConfigEditor ed;
// The file pane's directory, kept for the program's run.
extern thread_local char paneDirectory[80];

// The level shown: node N's children, child S selected (0: none); the level left is trimmed
// when `trim` is set.
void ShowLevel(int node, int select, BOOL trim);
// The list entries' data read again from the level, the selection kept.
void RefreshListData(void);
// The selected entry, and the child at it (0 for the empty last entry or no selection).
int SelectedIndex(void);
int SelectedNode(void);
void UpdateEditorButtons(void);
void OpenSelectedLevel(void);
void GoUpLevel(void);
void CutSelected(void);
void PasteClipboard(void);
void EditSelected(void);
void SortShownLevel(void);
void MoveEntry(int from, int to);
// A new record into the level at the selection (the end for none or the empty entry), its
// entry selected; "Not enough memory!" when the tree cannot grow. Consumes the copy.
void InsertNewRecord(LPBYTE lpCopy);
// Deletes the clipboard item, if any, with the associations it held.
void EmptyClipboardItem(void);

void DrawListEntry(const DRAWITEMSTRUCT* dis);
void DrawLevelEntry(const DRAWITEMSTRUCT* dis);

// The Tools popup at its button and the command it gives; Install from the file pane.
void PopUpTools(void);
BOOL ToolsCommand(int id);
void InstallSelectedFile(void);
void DrawToolsEntry(const DRAWITEMSTRUCT* dis);
int ToolsEntryWidth(BYTE kind);
