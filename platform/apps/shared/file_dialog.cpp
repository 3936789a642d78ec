// The file dialog of the peer programs, laid out as Windows 3.1 lays it out: File Name field and
// file list, Directories label and tree, List Files of Type and Drives, OK and Cancel. Names
// are 8.3 DOS names; a name without an extension gets the caller's default one, if any.
//
// Sections: state; paths; filling the lists; drawing the directory tree and the drives;
// choosing a name; dialog procedure.
#include "apps/shared/file_dialog.h"

#include <cstring>

#include "apps/shared/file_dialog_ids.h"

namespace peer {
namespace {

// ---- State ----

// Directory tree items carry their depth and whether they are on the current path (an open
// folder) or below it (a closed one).
#define DIR_OPEN 0x10000L

struct FileDialog {
    const FileDialogSpec* spec;
    char dir[DOS_PATH];  // "C:\DOC"; a root is "C:\"
    char filter[32];     // "*.TXT", or several patterns: "*.EXE;*.COM"
    LPSTR path;          // the caller's buffer
};

// The dialog being shown by this instance (one at a time, it is modal).
thread_local FileDialog* fd;

// ---- Paths ----

// The full path of a name typed in the dialog, against the dialog's directory or the current
// directory of the drive it names.
BOOL MakeFullPath(LPCSTR name, LPSTR out) {
    int current = AnsiUpperChar(fd->dir[0]) - 'A';
    int drive = DriveOfName(name, current);
    char dir[DOS_PATH];
    if (drive == current) {
        lstrcpy(dir, fd->dir);
    } else if (_getdcwd(drive + 1, dir, sizeof dir) == nullptr) {
        return FALSE;
    }
    return FullPath(name, dir, out);
}

// A DOS name: one to eight characters, optionally a dot and up to three more, none of them a
// blank, a wildcard or a separator.
BOOL IsValidName(LPCSTR name) {
    int base = 0, ext = 0;
    BOOL dot = FALSE;
    for (LPCSTR p = name; *p; p++) {
        if (*p == '.') {
            if (dot) return FALSE;
            dot = TRUE;
        } else if ((BYTE)*p <= ' ' || strchr("\"*+,/:;<=>?[\\]|", *p)) {
            return FALSE;
        } else {
            (dot ? ext : base)++;
        }
    }
    return base >= 1 && base <= 8 && ext <= 3;
}

BOOL HasWildcard(LPCSTR name) {
    return strchr(name, '*') != nullptr || strchr(name, '?') != nullptr;
}

// ---- Filling the lists ----

// Adds the files of the dialog's directory that match one pattern; a file that an earlier
// pattern matched is listed once.
void AddMatchingFiles(HWND list, LPCSTR pattern) {
    char path[DOS_PATH + 32];
    JoinPath(path, fd->dir, pattern);
    struct find_t found;
    for (unsigned rc = _dos_findfirst(path, _A_NORMAL | _A_RDONLY, &found); rc == 0;
         rc = _dos_findnext(&found)) {
        AnsiLower(found.name);
        if (SendMessage(list, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)(LPSTR)found.name) == LB_ERR)
            SendMessage(list, LB_ADDSTRING, 0, (LPARAM)(LPSTR)found.name);
    }
}

void FillFiles(HWND hDlg) {
    HWND list = GetDlgItem(hDlg, IDC_FILES);
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (LPCSTR p = fd->filter; *p;) {
        int n = 0;
        while (p[n] && p[n] != ';') n++;
        char pattern[sizeof fd->filter];
        lstrcpyn(pattern, p, n + 1);
        if (n > 0) AddMatchingFiles(list, pattern);
        p += n + (p[n] == ';');
    }
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// Adds a subdirectory below the path items, keeping the subdirectories in name order.
void InsertSubdirectory(HWND list, int first, LPCSTR name, int depth) {
    int count = (int)SendMessage(list, LB_GETCOUNT, 0, 0);
    int at = first;
    char other[16];
    while (at < count) {
        SendMessage(list, LB_GETTEXT, at, (LPARAM)(LPSTR)other);
        if (lstrcmpi(name, other) < 0) break;
        at++;
    }
    int index = (int)SendMessage(list, LB_INSERTSTRING, at, (LPARAM)name);
    SendMessage(list, LB_SETITEMDATA, index, depth);
}

// The tree: the root and every directory of the path as open folders, then the current
// directory's subdirectories as closed ones.
void FillDirectories(HWND hDlg) {
    HWND list = GetDlgItem(hDlg, IDC_DIRS);
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    char part[DOS_PATH];
    lstrcpyn(part, fd->dir, 4);
    AnsiLower(part);
    int depth = 0;
    int index = (int)SendMessage(list, LB_ADDSTRING, 0, (LPARAM)(LPSTR)part);
    SendMessage(list, LB_SETITEMDATA, index, DIR_OPEN | depth++);
    for (LPCSTR p = fd->dir + 3; *p;) {
        int n = 0;
        while (p[n] && p[n] != '\\') n++;
        lstrcpyn(part, p, n + 1);
        AnsiLower(part);
        index = (int)SendMessage(list, LB_ADDSTRING, 0, (LPARAM)(LPSTR)part);
        SendMessage(list, LB_SETITEMDATA, index, DIR_OPEN | depth++);
        p += n;
        if (*p == '\\') p++;
    }
    int current = index;
    char pattern[DOS_PATH + 4];
    JoinPath(pattern, fd->dir, "*.*");
    struct find_t found;
    for (unsigned rc = _dos_findfirst(pattern, _A_SUBDIR, &found); rc == 0;
         rc = _dos_findnext(&found)) {
        if (!(found.attrib & _A_SUBDIR) || found.name[0] == '.') continue;
        AnsiLower(found.name);
        InsertSubdirectory(list, current + 1, found.name, depth);
    }
    SendMessage(list, LB_SETCURSEL, current, 0);
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// "c: label" for each drive, lower case as the dialog shows them.
void FillDrives(HWND hDlg) {
    HWND combo = GetDlgItem(hDlg, IDC_DRIVES);
    for (int drive = 0; drive < 26; drive++) {
        if (GetDriveType(drive) == 0) continue;
        char text[24], root[8];
        wsprintf(root, "%c:\\*.*", 'A' + drive);
        wsprintf(text, "%c:", 'a' + drive);
        struct find_t label;
        if (_dos_findfirst(root, _A_VOLID, &label) == 0) {
            LPSTR dot = strchr(label.name, '.');
            if (dot) lstrcpy(dot, dot + 1);
            AnsiLower(label.name);
            lstrcat(text, " ");
            lstrcat(text, label.name);
        }
        int index = (int)SendMessage(combo, CB_ADDSTRING, 0, (LPARAM)(LPSTR)text);
        SendMessage(combo, CB_SETITEMDATA, index, drive);
    }
}

void SelectDrive(HWND hDlg) {
    HWND combo = GetDlgItem(hDlg, IDC_DRIVES);
    int count = (int)SendMessage(combo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; i++)
        if ((int)SendMessage(combo, CB_GETITEMDATA, i, 0) == AnsiUpperChar(fd->dir[0]) - 'A')
            SendMessage(combo, CB_SETCURSEL, i, 0);
}

void ShowFilterInField(HWND hDlg) {
    char text[sizeof fd->filter];
    lstrcpy(text, fd->filter);
    AnsiLower(text);
    SetDlgItemText(hDlg, IDC_FILENAME, text);
}

// Shows the dialog's directory: its label, its tree, its files and its drive.
void ShowDirectory(HWND hDlg) {
    char label[DOS_PATH];
    lstrcpy(label, fd->dir);
    AnsiLower(label);
    SetDlgItemText(hDlg, IDC_DIRLABEL, label);
    FillDirectories(hDlg);
    FillFiles(hDlg);
    SelectDrive(hDlg);
}

// ---- Drawing the directory tree and the drives ----

void DrawFolder(HDC hdc, int x, int y, BOOL open) {
    HBRUSH fill = CreateSolidBrush(open ? RGB(255, 255, 255) : RGB(255, 255, 128));
    HGDIOBJ oldBrush = SelectObject(hdc, fill);
    HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(BLACK_PEN));
    Rectangle(hdc, x, y + 1, x + 6, y + 3);    // the tab
    Rectangle(hdc, x, y + 2, x + 14, y + 11);  // the folder
    if (open) {
        POINT front[] = {{x, y + 10}, {x + 3, y + 5}, {x + 16, y + 5}, {x + 13, y + 10}};
        Polygon(hdc, front, 4);
    }
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
    DeleteObject(fill);
}

// A drive as the Drives list shows it: a diskette for a removable drive, a disk unit with its
// light for a fixed one, a disk unit on a cable for a network or CD-ROM drive.
void DrawDrive(HDC hdc, int x, int y, int type) {
    HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush =
        SelectObject(hdc, GetStockObject(type == DRIVE_REMOVABLE ? WHITE_BRUSH : LTGRAY_BRUSH));
    if (type == DRIVE_REMOVABLE) {
        Rectangle(hdc, x + 2, y, x + 13, y + 11);    // the diskette
        Rectangle(hdc, x + 5, y, x + 10, y + 4);     // its shutter
        PatBlt(hdc, x + 4, y + 6, 7, 1, BLACKNESS);  // its label
    } else {
        Rectangle(hdc, x, y + 3, x + 16, y + 9);     // the unit
        PatBlt(hdc, x + 2, y + 5, 6, 1, BLACKNESS);  // its slot
        HBRUSH light = CreateSolidBrush(RGB(0, 255, 0));
        RECT lamp = {x + 12, y + 5, x + 14, y + 7};
        FillRect(hdc, &lamp, light);
        DeleteObject(light);
        if (type == DRIVE_REMOTE) PatBlt(hdc, x + 7, y + 9, 1, 3, BLACKNESS);  // the cable
    }
    SelectObject(hdc, oldBrush);
    SelectObject(hdc, oldPen);
}

// An item's name right of its picture, highlighted while selected, framed while focused.
void DrawItemName(const DRAWITEMSTRUCT* item, int x, UINT get_text) {
    HDC hdc = item->hDC;
    RECT rc = item->rcItem;
    BOOL selected = (item->itemState & ODS_SELECTED) != 0;
    char name[DOS_PATH];
    SendMessage(item->hwndItem, get_text, item->itemID, (LPARAM)(LPSTR)name);
    RECT text = {x, rc.top, rc.right, rc.bottom};
    DWORD extent = GetTextExtent(hdc, name, lstrlen(name));
    if (text.left + LOWORD(extent) + 4 < rc.right) text.right = text.left + LOWORD(extent) + 4;
    SetBkMode(hdc, OPAQUE);
    SetBkColor(hdc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetTextColor(hdc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    ExtTextOut(hdc, text.left + 2, text.top, ETO_OPAQUE | ETO_CLIPPED, &text, name, lstrlen(name),
               nullptr);
    if (item->itemState & ODS_FOCUS) DrawFocusRect(hdc, &text);
}

void DrawDirectoryItem(const DRAWITEMSTRUCT* item) {
    if (item->itemID == (UINT)-1) return;
    RECT rc = item->rcItem;
    int depth = (int)LOWORD(item->itemData);
    int x = rc.left + 2 + depth * 8;
    FillRect(item->hDC, &rc, (HBRUSH)(COLOR_WINDOW + 1));
    DrawFolder(item->hDC, x, rc.top + (rc.bottom - rc.top - 12) / 2,
               (item->itemData & DIR_OPEN) != 0);
    DrawItemName(item, x + 19, LB_GETTEXT);
}

void DrawDriveItem(const DRAWITEMSTRUCT* item) {
    if (item->itemID == (UINT)-1) return;
    RECT rc = item->rcItem;
    FillRect(item->hDC, &rc, (HBRUSH)(COLOR_WINDOW + 1));
    int drive = (int)item->itemData;
    DrawDrive(item->hDC, rc.left + 2, rc.top + (rc.bottom - rc.top - 12) / 2, GetDriveType(drive));
    DrawItemName(item, rc.left + 21, CB_GETLBTEXT);
}

// The drives' items are as high as the dialog's text, the tree's a little higher.
UINT ItemHeight(HWND hDlg, UINT control) {
    if (control != IDC_DRIVES) return 14;
    HDC hdc = GetDC(hDlg);
    HGDIOBJ old = SelectObject(hdc, (HFONT)SendMessage(hDlg, WM_GETFONT, 0, 0));
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    SelectObject(hdc, old);
    ReleaseDC(hDlg, hdc);
    return (UINT)tm.tmHeight;
}

// ---- Choosing a name ----

void Tell(HWND hDlg, LPCSTR format, LPCSTR name) {
    char caption[16], text[DOS_PATH + 120];
    GetWindowText(hDlg, caption, sizeof caption);
    wsprintf(text, format, (LPSTR)name);
    MessageBox(hDlg, text, caption, MB_OK | MB_ICONEXCLAMATION);
}

// The double-clicked directory of the tree: a folder of the path or a subdirectory.
void OpenDirectoryItem(HWND hDlg) {
    HWND list = GetDlgItem(hDlg, IDC_DIRS);
    int index = (int)SendMessage(list, LB_GETCURSEL, 0, 0);
    if (index < 0) return;
    DWORD data = (DWORD)SendMessage(list, LB_GETITEMDATA, index, 0);
    char name[16];
    SendMessage(list, LB_GETTEXT, index, (LPARAM)(LPSTR)name);
    char dir[DOS_PATH];
    if (data & DIR_OPEN) {
        // Keep the path up to this folder.
        lstrcpyn(dir, fd->dir, 4);
        LPCSTR p = fd->dir + 3;
        for (int depth = 1; depth <= (int)LOWORD(data) && *p; depth++) {
            int n = 0;
            while (p[n] && p[n] != '\\') n++;
            char part[DOS_PATH];
            lstrcpyn(part, p, n + 1);
            JoinPath(dir, dir, part);
            p += n + (p[n] == '\\');
        }
    } else {
        JoinPath(dir, fd->dir, name);
    }
    AnsiUpper(dir);
    lstrcpy(fd->dir, dir);
    ShowDirectory(hDlg);
}

void ChangeDrive(HWND hDlg) {
    HWND combo = GetDlgItem(hDlg, IDC_DRIVES);
    int index = (int)SendMessage(combo, CB_GETCURSEL, 0, 0);
    int drive = (int)SendMessage(combo, CB_GETITEMDATA, index, 0);
    char dir[DOS_PATH];
    if (_getdcwd(drive + 1, dir, sizeof dir) == nullptr || !IsDirectory(dir)) {
        char name[4];
        wsprintf(name, "%c:", 'A' + drive);
        Tell(hDlg, "Cannot read from drive %s.", name);
        SelectDrive(hDlg);
        return;
    }
    AnsiUpper(dir);
    lstrcpy(fd->dir, dir);
    ShowDirectory(hDlg);
}

// OK with a name in the File Name field: a pattern lists the files it matches, a directory is
// entered, a file name ends the dialog when it is valid and (to open) exists or (to save)
// may be replaced.
void AcceptName(HWND hDlg) {
    char typed[DOS_PATH], full[DOS_PATH];
    GetDlgItemText(hDlg, IDC_FILENAME, typed, sizeof typed);
    LPSTR name = typed;
    while (*name == ' ') name++;
    int n = lstrlen(name);
    while (n > 0 && name[n - 1] == ' ') name[--n] = 0;
    if (n == 0) return;
    if (!MakeFullPath(name, full)) {
        Tell(hDlg, "%s\nPath not found.\nPlease verify the correct path was given.", name);
        return;
    }
    LPSTR last = strrchr(full, '\\') + 1;
    char parent[DOS_PATH];
    lstrcpyn(parent, full, int(last - full) + (last - full == 3 ? 1 : 0));
    if (HasWildcard(last) || IsDirectory(full)) {
        BOOL pattern = HasWildcard(last);
        if (pattern && (lstrlen(last) >= (int)sizeof fd->filter || !IsDirectory(parent))) {
            Tell(hDlg, "%s\nPath not found.\nPlease verify the correct path was given.", name);
            return;
        }
        if (pattern) lstrcpy(fd->filter, last);
        lstrcpy(fd->dir, pattern ? parent : full);
        ShowDirectory(hDlg);
        ShowFilterInField(hDlg);
        return;
    }
    if (!IsValidName(last)) {
        Tell(hDlg, "%s\nThis filename is not valid.", name);
        return;
    }
    LPCSTR extension = fd->spec->default_extension;
    if (extension && strchr(last, '.') == nullptr && lstrlen(full) + lstrlen(extension) < DOS_PATH)
        lstrcat(full, extension);
    if (!IsDirectory(parent)) {
        Tell(hDlg, "%s\nPath not found.\nPlease verify the correct path was given.", name);
        return;
    }
    if (fd->spec->kind == FileDialogKind::Open && !IsFile(full)) {
        Tell(hDlg, "%s\nFile not found.\nPlease verify the correct filename was given.", full);
        return;
    }
    if (fd->spec->kind == FileDialogKind::SaveAs && IsFile(full)) {
        char question[DOS_PATH + 60];
        wsprintf(question, "%s already exists.\nDo you want to replace it?", (LPSTR)full);
        if (MessageBox(hDlg, question, fd->spec->title, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return;
    }
    lstrcpy(fd->path, full);
    EndDialog(hDlg, IDOK);
}

// ---- Dialog procedure ----

void InitDialog(HWND hDlg) {
    const FileDialogSpec& spec = *fd->spec;
    SetWindowText(hDlg, spec.title);
    if (spec.kind == FileDialogKind::SaveAs) EnableWindow(GetDlgItem(hDlg, IDC_FILES), FALSE);
    HWND types = GetDlgItem(hDlg, IDC_TYPES);
    for (int i = 0; i < spec.type_count; i++)
        SendMessage(types, CB_ADDSTRING, 0, (LPARAM)spec.types[i].label);
    SendMessage(types, CB_SETCURSEL, 0, 0);
    FillDrives(hDlg);
    SendDlgItemMessage(hDlg, IDC_FILENAME, EM_LIMITTEXT, DOS_PATH - 1, 0);
    ShowDirectory(hDlg);
    if (spec.kind == FileDialogKind::SaveAs && fd->path[0]) {
        char name[16];
        lstrcpyn(name, strrchr(fd->path, '\\') + 1, sizeof name);
        AnsiLower(name);
        SetDlgItemText(hDlg, IDC_FILENAME, name);
    } else {
        ShowFilterInField(hDlg);
    }
    SendDlgItemMessage(hDlg, IDC_FILENAME, EM_SETSEL, 0, MAKELPARAM(0, -1));
    SetFocus(GetDlgItem(hDlg, IDC_FILENAME));
}

void OnCommand(HWND hDlg, WPARAM id, WORD code) {
    switch (id) {
        case IDC_FILES:
            if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
                char name[16];
                HWND list = GetDlgItem(hDlg, IDC_FILES);
                int index = (int)SendMessage(list, LB_GETCURSEL, 0, 0);
                if (index < 0) return;
                SendMessage(list, LB_GETTEXT, index, (LPARAM)(LPSTR)name);
                SetDlgItemText(hDlg, IDC_FILENAME, name);
                if (code == LBN_DBLCLK) AcceptName(hDlg);
            }
            return;
        case IDC_DIRS:
            if (code == LBN_DBLCLK) OpenDirectoryItem(hDlg);
            return;
        case IDC_DRIVES:
            if (code == CBN_SELCHANGE) ChangeDrive(hDlg);
            return;
        case IDC_TYPES:
            if (code == CBN_SELCHANGE) {
                int index = (int)SendDlgItemMessage(hDlg, IDC_TYPES, CB_GETCURSEL, 0, 0);
                if (index < 0) return;
                lstrcpyn(fd->filter, fd->spec->types[index].patterns, sizeof fd->filter);
                FillFiles(hDlg);
                ShowFilterInField(hDlg);
            }
            return;
        case IDOK:
            if (GetFocus() == GetDlgItem(hDlg, IDC_DIRS)) {
                OpenDirectoryItem(hDlg);
            } else {
                AcceptName(hDlg);
            }
            return;
        case IDCANCEL:
            EndDialog(hDlg, IDCANCEL);
            return;
    }
}

BOOL FILEDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            InitDialog(hDlg);
            return FALSE;
        case WM_MEASUREITEM: {
            MEASUREITEMSTRUCT* measure = (MEASUREITEMSTRUCT*)lParam;
            measure->itemHeight = ItemHeight(hDlg, measure->CtlID);
            return TRUE;
        }
        case WM_DRAWITEM: {
            const DRAWITEMSTRUCT* item = (const DRAWITEMSTRUCT*)lParam;
            if (item->CtlID == IDC_DRIVES)
                DrawDriveItem(item);
            else
                DrawDirectoryItem(item);
            return TRUE;
        }
        case WM_COMMAND:
            OnCommand(hDlg, wParam, HIWORD(lParam));
            return TRUE;
    }
    return FALSE;
}

}  // namespace

BOOL ChooseFile(HINSTANCE instance, HWND owner, const FileDialogSpec& spec, LPSTR path) {
    FileDialog dialog{};
    dialog.spec = &spec;
    dialog.path = path;
    lstrcpyn(dialog.filter, spec.types[0].patterns, sizeof dialog.filter);
    if (path[0] && strrchr(path, '\\')) {
        lstrcpy(dialog.dir, path);
        LPSTR cut = strrchr(dialog.dir, '\\');
        cut[cut == dialog.dir + 2 ? 1 : 0] = 0;
    }
    // A directory that is gone (an item's program moved away) leaves the current one.
    if (dialog.dir[0] && !IsDirectory(dialog.dir)) dialog.dir[0] = 0;
    if (!dialog.dir[0] && _getcwd(dialog.dir, sizeof dialog.dir) == nullptr)
        lstrcpy(dialog.dir, "C:\\");
    AnsiUpper(dialog.dir);
    FileDialog* outer = fd;
    fd = &dialog;
    int result = DialogBox(instance, "FILEDIALOG", owner, MakeProcInstance(FILEDLGPROC, instance));
    fd = outer;
    return result == IDOK;
}

}  // namespace peer
