// The five attribute dialogs: one description per kind of which controls show which field,
// and one procedure that fills them from the record handed in and builds the new record on OK.
#include "shell/editor/attrdlg.h"

#include "shell/browse/browse.h"
#include "shell/common/dialogs.h"
#include "shell/common/glyphbtn.h"
#include "shell/common/layout.h"
#include "shell/common/messages.h"
#include "shell/core/msgroute.h"
#include "shell/core/pathutil.h"
#include "shell/core/state.h"
#include "shell/editor/attrrecord.h"
#include "shell/files/filectl.h"
#include "shell/prefs/hotkeyfield.h"

#define MSG_WINDOWSIZES 35
#define GLYPH_BROWSEPROGRAM 12
#define GLYPH_BROWSEDOCUMENT 31
#define GLYPH_CHANGE 8

namespace {

// Which control of a kind's dialog shows which field; 0 where the kind has none.
struct AttrDialog {
    BYTE kind;
    LPCSTR templateName;
    DLGPROC proc;
    int nameId, hotKeyId;
    int textId = 0, textLimit = 0;    // the item's second string
    int extraId = 0, extraLimit = 0;  // its third string
    int sizeId = 0;                   // window size combo box
    int flagId = 0, flagOffset = 0;   // check box and the record byte it shows
    int browseId = 0, browseGlyph = 0;
    int changeId = 0;
    int filterId = 0;  // file filter control
};

const AttrDialog kDialogs[] = {
    {.kind = IK_PROGRAM,
     .templateName = "PGMATTR",
     .proc = PGMATTRDLGPROC,
     .nameId = 100,
     .hotKeyId = 105,
     .textId = 114,
     .textLimit = MI_CMDLINE_MAX,
     .extraId = 112,
     .extraLimit = MI_PATH_MAX,
     .sizeId = 106,
     .flagId = 113,
     .flagOffset = MI_DEFAULTDIR,
     .browseId = 115,
     .browseGlyph = GLYPH_BROWSEPROGRAM,
     .changeId = 111},
    {.kind = IK_DOCUMENT,
     .templateName = "DOCATTR",
     .proc = DOCATTRDLGPROC,
     .nameId = 101,
     .hotKeyId = 102,
     .textId = 107,
     .textLimit = MI_PATH_MAX,
     .sizeId = 105,
     .browseId = 106,
     .browseGlyph = GLYPH_BROWSEDOCUMENT},
    {.kind = IK_DIRECTORY,
     .templateName = "DIRATTR",
     .proc = DIRATTRDLGPROC,
     .nameId = 100,
     .hotKeyId = 103,
     .textId = 104,
     .textLimit = MI_PATH_MAX,
     .flagId = 107,
     .flagOffset = MI_OPTION,
     .changeId = 105,
     .filterId = 106},
    {.kind = IK_GROUP,
     .templateName = "GRPATTR",
     .proc = GRPATTRDLGPROC,
     .nameId = 100,
     .hotKeyId = 101},
    {.kind = IK_PROJECT,
     .templateName = "PRJATTR",
     .proc = PRJATTRDLGPROC,
     .nameId = 100,
     .hotKeyId = 101,
     .flagId = 102,
     .flagOffset = MI_OPTION},
};

const AttrDialog* DialogOfKind(BYTE kind) {
    for (const AttrDialog& d : kDialogs)
        if (d.kind == kind) return &d;
    return nullptr;
}

// The hand-over: the record handed in and the one built on OK (none until OK succeeds). One
// dialog runs at a time, since they are modal.
struct AttrEdit {
    const AttrDialog* dialog;
    const BYTE* handedIn;
    LPITEMCOPY built;
    DWORD hotKey;  // as the hot-key field last reported it
    HACCEL hAccel;
};
thread_local AttrEdit edit;

// The item's n-th string in its field, which takes no more than the limit; a kind without
// the field has no such string.
void ShowText(HWND hDlg, int id, int limit, int n) {
    if (id == 0) return;
    SendDlgItemMessage(hDlg, id, EM_LIMITTEXT, limit, 0);
    SetDlgItemText(hDlg, id, ItemString(edit.handedIn, n));
}

// The Browse and Change buttons, which open the file and directory choosers.
void MakeChooserButton(HWND hDlg, int id, BYTE glyph) {
    if (id == 0) return;
    const BYTE button[] = {(BYTE)id, glyph, GB_SHORT | GB_BOTTOM, 0};
    MakeGlyphButtons(hDlg, button);
}

// The hot-key field showing the item's key; should the field fail, the key stays as handed in
// and the field greyed.
void ShowHotKey(HWND hDlg, int id) {
    HWND field = GetDlgItem(hDlg, id);
    if (AttachHotKeyField(hDlg, id))
        SetHotKeyField(field, edit.hotKey);
    else
        EnableWindow(field, FALSE);
}

// The directory's file filter control in place of its template field; FALSE when it cannot be
// made.
BOOL ShowFilter(HWND hDlg, int id) {
    if (id == 0) return TRUE;
    HWND filter = CreateFilterControl(hDlg, id, 0);
    if (filter == 0) return FALSE;
    SendMessage(filter, UM_SETNOTIFY, (WPARAM)hDlg, 0);
    SetFilter(filter, ItemString(edit.handedIn, 3));
    return TRUE;
}

void InitDialog(HWND hDlg) {
    const AttrDialog& d = *edit.dialog;
    const BYTE* item = edit.handedIn;
    CenterOverOwner(hDlg);
    edit.hAccel = LoadAccelerators(S.hInst, d.templateName);
    AddHelpItem(hDlg);
    MakeOkCancelButtons(hDlg);
    MakeChooserButton(hDlg, d.browseId, (BYTE)d.browseGlyph);
    MakeChooserButton(hDlg, d.changeId, GLYPH_CHANGE);
    ShowText(hDlg, d.nameId, MI_NAME_MAX, 1);
    ShowText(hDlg, d.textId, d.textLimit, 2);
    ShowText(hDlg, d.extraId, d.extraLimit, 3);
    if (d.sizeId) {
        BYTE size = item[MI_OPTION];
        FillFromList(hDlg, d.sizeId, MSG_WINDOWSIZES, size >= 1 && size <= 3 ? size - 1 : 0);
    }
    if (d.flagId) CheckDlgButton(hDlg, d.flagId, item[d.flagOffset] != 0);
    edit.hotKey = ItemHotKey(item);
    ShowHotKey(hDlg, d.hotKeyId);
    if (!ShowFilter(hDlg, d.filterId)) {
        EndDialog(hDlg, IDCANCEL);
        return;
    }
    SetFocus(GetDlgItem(hDlg, IDOK));
}

void ReadText(HWND hDlg, int id, LPSTR lpBuf, int cbBuf) {
    lpBuf[0] = 0;
    if (id) GetDlgItemText(hDlg, id, lpBuf, cbBuf);
}

// OK: the fields checked and the record built; a refusal shows its message and keeps the
// dialog open as typed, a failed allocation keeps it open without one.
void OnOk(HWND hDlg) {
    const AttrDialog& d = *edit.dialog;
    AttrFields f{};
    ReadText(hDlg, d.nameId, f.name, sizeof f.name);
    ReadText(hDlg, d.textId, f.text, sizeof f.text);
    ReadText(hDlg, d.extraId, f.extra, sizeof f.extra);
    if (d.filterId) GetFilter(GetDlgItem(hDlg, d.filterId), f.extra);
    f.hotKey = edit.hotKey;
    f.size = d.sizeId ? (BYTE)SelectedSize(hDlg, d.sizeId) : 0;
    f.flag = d.flagId ? (BYTE)(IsDlgButtonChecked(hDlg, d.flagId) != 0) : 0;
    LPITEMCOPY built;
    int refused = BuildItemRecord(d.kind, &f, edit.handedIn, &built);
    if (refused) {
        ShowExclamation(hDlg, refused);
        return;
    }
    if (built == nullptr) return;
    edit.built = built;
    EndDialog(hDlg, IDOK);
}

// Browse: a program for the command line, or a document, which also names the item.
void OnBrowse(HWND hDlg) {
    const AttrDialog& d = *edit.dialog;
    if (d.kind == IK_PROGRAM) {
        ChooseProgramInto(hDlg, d.textId);
    } else if (ChooseDocumentInto(hDlg, d.textId)) {
        char path[PATH_LEN];
        GetDlgItemText(hDlg, d.textId, path, sizeof path);
        SetDlgItemText(hDlg, d.nameId, FileNameOf(path));
    }
}

// Change: the program's start directory, qualified against its command line; or the
// directory item's directory, which also names the item.
void OnChange(HWND hDlg) {
    const AttrDialog& d = *edit.dialog;
    if (d.kind == IK_PROGRAM) {
        ChooseDirectoryInto(hDlg, d.extraId, d.textId);
        return;
    }
    if (!ChooseDirectoryInto(hDlg, d.textId, 0)) return;
    char path[PATH_LEN];
    GetDlgItemText(hDlg, d.textId, path, sizeof path);
    LPITEMCOPY named = NewDirectoryItem(path, nullptr);
    if (named) SetDlgItemText(hDlg, d.nameId, ItemString(named, 1));
    FreeItemCopy(named);
}

void OnCommand(HWND hDlg, WPARAM id) {
    const AttrDialog& d = *edit.dialog;
    if (id == IDOK) {
        OnOk(hDlg);
    } else if (id == IDCANCEL) {
        EndDialog(hDlg, IDCANCEL);
    } else if (id == IDM_DLGHELP) {
        ShowHelp();
    } else if (d.browseId && id == (WPARAM)d.browseId) {
        OnBrowse(hDlg);
    } else if (d.changeId && id == (WPARAM)d.changeId) {
        OnChange(hDlg);
    }
}

// The hot-key field's reports: a new code is checked against the item's own code as handed
// in; while the field has the focus the hook library leaves typed hot keys to it.
void OnHotKeyNotify(HWND hDlg, WPARAM kind, LPARAM lParam) {
    if (kind == HKN_CHANGED) edit.hotKey = (DWORD)lParam;
    HotKeyNotify(hDlg, kind, LOWORD(lParam), LOWORD(ItemHotKey(edit.handedIn)));
}

BOOL AttrDialogProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            InitDialog(hDlg);
            return FALSE;
        case WM_ACTIVATE:
            RegisterModalAccelerators(hDlg, edit.hAccel, wParam != 0);
            return FALSE;
        case WM_DESTROY:
            ForgetAccelerators(hDlg);
            return FALSE;
        case WM_SYSCOMMAND:
            return HelpFromSystemMenu(wParam);
        case WM_COMMAND:
            OnCommand(hDlg, wParam);
            return TRUE;
        case UM_HOTKEYNOTIFY:
            OnHotKeyNotify(hDlg, wParam, lParam);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

BOOL PGMATTRDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    return AttrDialogProc(hDlg, message, wParam, lParam);
}
BOOL DOCATTRDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    return AttrDialogProc(hDlg, message, wParam, lParam);
}
BOOL DIRATTRDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    return AttrDialogProc(hDlg, message, wParam, lParam);
}
BOOL GRPATTRDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    return AttrDialogProc(hDlg, message, wParam, lParam);
}
BOOL PRJATTRDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    return AttrDialogProc(hDlg, message, wParam, lParam);
}

LPITEMCOPY RunAttributeDialog(HWND hwndOwner, BYTE kind, LPITEMCOPY lpCopy) {
    const AttrDialog* d = DialogOfKind(kind);
    if (d == nullptr || lpCopy == nullptr) return nullptr;
    edit = AttrEdit{d, lpCopy, nullptr, 0, 0};
    RunModalDialog(hwndOwner, d->templateName, d->proc);
    LPITEMCOPY built = edit.built;
    edit = AttrEdit{};
    return built;
}
