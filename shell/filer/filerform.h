// The Quick Filer's records shared by its files: the two forms' control ids, the pane records,
// the open form's state, the placement memory and the transfer record between the forms.
#pragma once

#include "shell/core/ownerlist.h"
#include "shell/core/strutil.h"
#include "shell/files/browser.h"
#include "win16/windows.h"

#define FORM_ONE 1
#define FORM_TWO 2

// Commands of both forms beyond their controls' ids.
#define IDC_REFRESHACTIVE 130  // two-pane form: refresh the active pane (Alt+H, Alt+I)
#define IDC_FILESLABEL 106
#define IDC_RUNLABEL 107
// One-pane form only.
#define IDC_VIEWLABEL 101
#define IDC_SORTLABEL 105

// The control ids of a form; 0 where the form has none.
struct FilerForm {
    LPCSTR name;  // template and accelerator table
    WORD paneBase[2];
    int freeLabel[2];
    int open, edit, copy, move, remove, rename, search, newDir;
    int one, two, selectAll, status, filter, run;
    int view, sort;
};
const FilerForm& FormOf(BYTE form);

struct FilerPane {
    char dir[PATH_LEN];  // the path buffer of the pane's file list
    char filter[PATH_LEN];
    BrowserState* list;  // while a form shows the pane
};

// Where the dialog was during this run of the program.
struct FilerPlacement {
    BOOL known;
    POINT centre;
    int height;        // shared by both forms
    int width[3];      // by form; 0 until the form was first laid out
    POINT minimum[3];  // by form: the size right after the initial layout
};

// What the buttons last showed, so that a control changes only when its state does.
struct ButtonStates {
    BYTE valid;
    BYTE open, openNavigates, edit, selected, allSelected;
    BYTE activePane;
    BYTE allowedViews, view, allowedSorts, sort;
};

struct QuickFiler {
    HWND hDlg;
    HACCEL hAccel;
    BYTE form;        // the stored form
    BYTE maximized;   // from the state record, for the next placement
    BYTE view, sort;  // the one-pane form's directory listing
    FilerPane pane[2];
    int active;
    BOOL loaded;   // the pane records hold the state
    HWND hFilter;  // the filter control of the open form
    OwnerList statusList;
    BOOL hasTransfer;
    BrowserTransfer transfer;
    FilerPlacement place;
    POINT client;  // the client size the controls were last laid out for
    int grown;     // the width grown since the initial layout
    BOOL placing;  // moves made while placing are not remembered
    BOOL opening;  // files are being started: Escape stops them instead of closing
    ButtonStates shown;
    HICON hPrevIcon;
};
extern thread_local QuickFiler QF;

const FilerForm& OpenForm();
BrowserState* ActiveList();
HWND FormItem(int id);

// filer.cpp: opening, closing, switching forms and panes.
BOOL FILERDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
void CloseQuickFiler();
void SwitchForm();
void ActivatePane(int pane);
void RebuildAsDirectory(BrowserState* b);

// filerinit.cpp: the controls of a form and its initial layout; FALSE when a control cannot
// be made.
BOOL InitForm(HWND hDlg);

// filerlayout.cpp: placement, size limits, resizing and the active pane's frame.
void PlaceDialog(HWND hDlg);
void RememberPlacement(HWND hDlg);
void ResizeForm(HWND hDlg, int cx, int cy);
void PaintPaneFrames(HWND hDlg);
void SubclassForFrames(HWND hDlg);

// filerbuttons.cpp: the buttons' states and the one-pane form's View and Sort By controls.
void UpdateButtons();

// filerrun.cpp: opening the selection, and the "R&un:" line with its history.
void OpenFiles(BrowserState* b, BOOL edit);
void FillRunLine();
void RunLine();

// fileroper.cpp: the file operations and the search on the active pane.
BOOL OperationReady(int id);
void StartOperation(int id);
