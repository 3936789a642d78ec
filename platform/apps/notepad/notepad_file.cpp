// Notepad's document: its title, reading and writing its file, and the save questions.
#include "apps/notepad/notepad_file.h"

#include "apps/notepad/notepad_state.h"
#include "apps/shared/file_dialog.h"

namespace notepad {

namespace {

using peer::FileDialogKind;

// Moves the document between the edit control and the disk, with the shared state in np(): the
// control holds the text and its modify flag, and filePath holds the name, empty while untitled.
// Saving runs from SaveDocument, through SaveDocumentAs when there is no name yet, to SaveTo and
// WriteText. LoadDocument and NewDocument replace the text without asking, so a caller that must
// not lose changes calls QuerySave first, as OpenDocument does. SetTitle reads filePath and
// therefore has to follow every change of it.
const peer::FileType kTextTypes[] = {{"Text Files (*.TXT)", "*.TXT"}, {"All Files (*.*)", "*.*"}};
const peer::FileDialogSpec kOpenDialog = {FileDialogKind::Open, "Open", kTextTypes, 2, ".TXT"};
const peer::FileDialogSpec kSaveAsDialog = {FileDialogKind::SaveAs, "Save As", kTextTypes, 2,
                                            ".TXT"};

// The format must hold exactly one %s, and the finished message must fit in 200 bytes, because
// wsprintf is not told the size of the buffer.
void Warn(LPCSTR format, LPCSTR name) {
    char text[200];
    wsprintf(text, format, (LPSTR)name);
    MessageBox(np().hWnd, text, "Notepad", MB_OK | MB_ICONEXCLAMATION);
}

// The document's name as the messages show it.
void DisplayName(LPSTR name, int size) {
    // Cuts the name to size - 1 characters; the callers pass 16 bytes, enough for the 12
    // characters of an 8.3 name.
    lstrcpyn(name, np().filePath[0] ? FileNameOf(np().filePath) : "(Untitled)", size);
    if (np().filePath[0]) AnsiUpper(name);
}

// Writes the text to `path` whole or not at all; FALSE when it could not be written, and then
// the file is as it was.
BOOL WriteText(LPCSTR path, LPCSTR text, UINT length) {
    HFILE f = OpenReplacement(path);
    if (f == HFILE_ERROR) return FALSE;
    // _hwrite: with a 16-bit count, a failed write of 65,535 bytes would look complete.
    if (_hwrite(f, text, (long)length) != (long)length) {
        // Each path after a successful open ends in either AbandonReplacement or
        // CommitReplacement; a short write must not reach the commit, or a cut-off text would
        // replace the old file.
        AbandonReplacement(f);
        return FALSE;
    }
    return CommitReplacement(f);
}

// Leaves filePath alone, so that SaveDocumentAs can adopt a new name only after the write has
// succeeded.
BOOL SaveTo(LPCSTR path) {
    int length = GetWindowTextLength(np().hEdit);
    // The extra byte is for the terminating zero that GetWindowText adds; WriteText gets the
    // length without it, so the zero never reaches the file.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, length + 1);
    LPSTR text = (LPSTR)GlobalLock(h);
    if (text == nullptr) {
        GlobalFree(h);
        MessageBox(np().hWnd, "Not enough memory to save the file.", "Notepad",
                   MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    GetWindowText(np().hEdit, text, length + 1);
    BOOL ok = WriteText(path, text, (UINT)length);
    GlobalUnlock(h);
    GlobalFree(h);
    if (!ok) {
        Warn("Cannot write the %s file.\n\nMake sure the disk is not full or write-protected.",
             FileNameOf(path));
        return FALSE;
    }
    // Cleared only after a successful write, so that QuerySave still asks after a failed one.
    SendMessage(np().hEdit, EM_SETMODIFY, FALSE, 0);
    return TRUE;
}

}  // namespace

// Returns a pointer into `path`, not a copy: "C:\DOCS\A.TXT" and "C:A.TXT" both give "A.TXT", and
// a path that ends in a backslash gives an empty string.
LPCSTR FileNameOf(LPCSTR path) {
    LPCSTR name = path;
    for (LPCSTR p = path; *p; p++)
        if (*p == '\\' || *p == ':') name = p + 1;
    return name;
}

void SetTitle() {
    char title[40];
    char name[16];
    DisplayName(name, sizeof name);
    wsprintf(title, "Notepad - %s", (LPSTR)name);
    SetWindowText(np().hWnd, title);
}

LoadResult LoadDocument(LPCSTR path) {
    HFILE f = _lopen(path, OF_READ);
    if (f == HFILE_ERROR) return LoadResult::NotFound;
    LONG size = _llseek(f, 0, 2);
    // 65,535 bytes pass and 65,536 are refused, before the current document has been touched.
    if (size > NOTEPAD_MAX_TEXT) {
        _lclose(f);
        return LoadResult::TooLarge;
    }
    _llseek(f, 0, 0);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size + 1);
    LPSTR text = (LPSTR)GlobalLock(h);
    if (text == nullptr) {
        GlobalFree(h);
        _lclose(f);
        // Too little memory is reported as TooLarge too, so the user gets the same message for
        // both.
        return LoadResult::TooLarge;
    }
    // _hread: a 16-bit count of 65,535 read would look like HFILE_ERROR.
    long n = _hread(f, text, size);
    _lclose(f);
    if (n < 0) n = 0;
    text[n] = 0;
    SetWindowText(np().hEdit, text);
    GlobalUnlock(h);
    GlobalFree(h);
    // The name changes only here, after the failure returns above, so a NotFound or TooLarge
    // result leaves the old text and name together.
    lstrcpyn(np().filePath, path, sizeof np().filePath);
    AnsiUpper(np().filePath);
    SetTitle();
    return LoadResult::Loaded;
}

void ReportTooLarge(LPCSTR path) {
    char name[16];
    // AnsiUpper works in place, so the name is copied out of the caller's constant path first.
    lstrcpyn(name, FileNameOf(path), sizeof name);
    AnsiUpper(name);
    Warn("The file %s is too large for Notepad.\n\nUse another editor to edit the file.", name);
}

void NewDocument() {
    SetWindowText(np().hEdit, "");
    np().filePath[0] = 0;
    SetTitle();
}

BOOL SaveDocumentAs() {
    char path[NOTEPAD_PATH];
    // The dialog works on a copy; a cancel or a failed save leaves filePath as it was.
    lstrcpy(path, np().filePath);
    if (!peer::ChooseFile(np().hInst, np().hWnd, kSaveAsDialog, path)) return FALSE;
    if (!SaveTo(path)) return FALSE;
    lstrcpy(np().filePath, path);
    SetTitle();
    return TRUE;
}

BOOL SaveDocument() {
    if (np().filePath[0] == 0) return SaveDocumentAs();
    return SaveTo(np().filePath);
}

void OpenDocument() {
    // Stops here on Cancel, and also when the user chose Yes but the save failed or was cancelled.
    if (!QuerySave()) return;
    char path[NOTEPAD_PATH];
    lstrcpy(path, np().filePath);
    if (!peer::ChooseFile(np().hInst, np().hWnd, kOpenDialog, path)) return;
    switch (LoadDocument(path)) {
        case LoadResult::Loaded:
            return;
        case LoadResult::NotFound:
            Warn("Cannot open the %s file.", FileNameOf(path));
            return;
        case LoadResult::TooLarge:
            ReportTooLarge(path);
            return;
    }
}

BOOL QuerySave() {
    if (!SendMessage(np().hEdit, EM_GETMODIFY, 0, 0)) return TRUE;
    char name[16], question[180];
    DisplayName(name, sizeof name);
    wsprintf(question, "The text in the %s file has changed.\n\nDo you want to save the changes?",
             (LPSTR)name);
    switch (MessageBox(np().hWnd, question, "Notepad", MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
        case IDYES:
            return SaveDocument();
        case IDNO:
            return TRUE;
        // Takes in Cancel and a message box that could not be shown; in both cases the text stays.
        default:
            return FALSE;
    }
}

}  // namespace notepad
