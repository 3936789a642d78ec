// The "COPY" dialog: creating the directory, copying the distribution in chunks with its
// progress bar, and adding the Program Manager group; any failure or Stop undoes it all.
#include "installer.h"

#define IDC_COPY_TEXT 102
#define IDC_COPY_BAR 103
#define COPY_CHUNK 4096
// Share of the bar given to file contents. With the 30 units for creating the directory it makes
// up the 930 that InstallSteps counts for a copy.
#define COPY_UNITS 900

namespace installer {

namespace {

// Moves forward only, from CS_NEW to CS_DONE, within one dialog. It ensures that the work is
// posted once and decides whether Stop raises a flag or closes the dialog.
enum CopyState { CS_NEW, CS_SHOWN, CS_RUNNING, CS_DONE };
thread_local CopyState copyState;

void SetStep(LPCSTR text) {
    SetDlgItemText(I.hDlgCopy, IDC_COPY_TEXT, text);
    // The work runs inside one message handler, so the new text is painted at once instead of
    // waiting for the next pass through the queue.
    UpdateWindow(GetDlgItem(I.hDlgCopy, IDC_COPY_TEXT));
}

void SetPosition(DWORD position) {
    // Clamping lets AddProgramGroup advance the bar even when InstallSteps left its 130 units out
    // of the total.
    if (position > I.units) position = I.units;
    if (position == I.position) return;
    I.position = position;
    HWND bar = GetDlgItem(I.hDlgCopy, IDC_COPY_BAR);
    // No background erase is needed, because DrawProgressBar repaints the whole bar; this avoids
    // flicker.
    InvalidateRect(bar, nullptr, FALSE);
    UpdateWindow(bar);
}

// Lets waiting messages through (the Stop button among them); TRUE when Stop was asked for.
BOOL AbortRequested() {
    MSG msg;
    // Dispatching here re-enters COPYDLGPROC, which sets I.abortRequest. The flag stays set until
    // the next dialog is initialised, so later calls also return TRUE.
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (!IsDialogMessage(I.hDlgCopy, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return I.abortRequest;
}

// The frame, the done part in the text colour, the rest in the window colour, and the
// percentage over both, each part in the other's colour.
void DrawProgressBar(const DRAWITEMSTRUCT* dis) {
    HDC hdc = dis->hDC;
    RECT r = dis->rcItem;
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    FrameRect(hdc, &r, frame);
    DeleteObject(frame);
    InflateRect(&r, -1, -1);
    // The total is 0 when installing in place with Program Manager declined; 1 avoids dividing by
    // zero.
    const DWORD total = I.units ? I.units : 1;
    RECT done = r, rest = r;
    // For an interior 200 pixels wide at position 530 of 1060, the done part is 100 pixels and the
    // text reads 50%.
    done.right = r.left + (int)((r.right - r.left) * I.position / total);
    rest.left = done.right;
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT), window = GetSysColor(COLOR_WINDOW);
    char percent[8];
    wsprintf(percent, "%d%%", (int)(100 * I.position / total));
    SetBkMode(hdc, OPAQUE);
    SetTextColor(hdc, text);
    SetBkColor(hdc, window);
    ExtTextOut(hdc, 0, 0, ETO_OPAQUE, &rest, nullptr, 0, nullptr);
    DrawText(hdc, percent, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The same text is drawn again in the same rectangle with swapped colours, clipped to the done
    // part. A digit that straddles the boundary therefore changes colour in the middle.
    HRGN clip = CreateRectRgnIndirect(&done);
    SelectClipRgn(hdc, clip);
    SetTextColor(hdc, window);
    SetBkColor(hdc, text);
    ExtTextOut(hdc, 0, 0, ETO_OPAQUE, &done, nullptr, 0, nullptr);
    DrawText(hdc, percent, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectClipRgn(hdc, 0);
    DeleteObject(clip);
}

// Aborted is kept apart from Failed because CopyDistribution shows the message for Stop itself.
enum class Copied { Complete, Failed, Aborted };

// Copies one distribution file into the destination, carrying its date, time and attributes;
// whatever fails, nothing half-written stays behind.
Copied CopyOneFile(LPCSTR name) {
    char source[80], target[80];
    lstrcpy(source, I.ownDir);
    lstrcpy(target, I.destination);
    DWORD size = 0;
    if (!JoinPath(source, name) || !JoinPath(target, name) || !FileExists(source, &size)) {
        ShowMessage(I.hDlgCopy, MSG_FILEMISSING);
        return Copied::Failed;
    }
    // An empty file gives a chunk of 0 and gets no buffer. If a full 4096 bytes cannot be had, the
    // retry also lowers chunk to 2048, so that the loop below reads no more than the buffer holds.
    UINT chunk = size < COPY_CHUNK ? (UINT)size : COPY_CHUNK;
    HGLOBAL hBuffer = chunk ? GlobalAlloc(GMEM_MOVEABLE, chunk) : 0;
    if (chunk && hBuffer == 0 && chunk == COPY_CHUNK)
        hBuffer = GlobalAlloc(GMEM_MOVEABLE, chunk = 2048);
    LPBYTE buffer = hBuffer ? (LPBYTE)GlobalLock(hBuffer) : nullptr;
    if (chunk && buffer == nullptr) {
        MessageBox(I.hDlgCopy, "Not enough memory!", "Vantrell Installer", MB_OK | MB_ICONHAND);
        return Copied::Failed;
    }
    OFSTRUCT of;
    HFILE in = OpenFile(source, &of, OF_READ);
    HFILE out = HFILE_ERROR;
    Copied result = in == HFILE_ERROR ? Copied::Failed : Copied::Complete;
    if (in == HFILE_ERROR) ShowMessage(I.hDlgCopy, MSG_FILEMISSING);
    // This local units counts 512-byte blocks of the whole distribution, unlike I.units. With 1000
    // blocks in total, 200 copied blocks advance the bar by 900 * 200 / 1000 = 180. Counting
    // blocks rather than bytes keeps the product within 32 bits for far larger distributions.
    const DWORD start = I.position, units = I.totalSize / 512 ? I.totalSize / 512 : 1;
    DWORD copied = 0;
    BOOL first = TRUE;
    // The first pass runs even for size 0, so that an empty file is still created.
    while (result == Copied::Complete && (first || copied < size)) {
        if (AbortRequested()) {
            result = Copied::Aborted;
            break;
        }
        UINT want = (UINT)(size - copied < chunk ? size - copied : chunk);
        if (want && _lread(in, buffer, want) != want) {
            ShowMessage(I.hDlgCopy, MSG_FILEMISSING);
            result = Copied::Failed;
            break;
        }
        // The target is created only after the first read has succeeded, so an unreadable source
        // does not truncate a file already there.
        if (first) {
            out = _lcreat(target, 0);
            first = FALSE;
            if (out == HFILE_ERROR) {
                ShowMessage(I.hDlgCopy, MSG_COPYERROR, (LPSTR)name);
                result = Copied::Failed;
                break;
            }
        }
        if (want && _lwrite(out, buffer, want) != want) {
            ShowMessage(I.hDlgCopy, MSG_COPYERROR, (LPSTR)name);
            result = Copied::Failed;
            break;
        }
        copied += want;
        SetPosition(start + COPY_UNITS * (copied / 512) / units);
    }
    if (in != HFILE_ERROR) {
        unsigned date = 0, time = 0;
        // The date and time are set after the last write, since a later write would change them,
        // and while both handles are still open.
        if (result == Copied::Complete && out != HFILE_ERROR &&
            (_dos_getftime(in, &date, &time) != 0 || _dos_setftime(out, date, time) != 0)) {
            ShowMessage(I.hDlgCopy, MSG_COPYERROR, (LPSTR)name);
            result = Copied::Failed;
        }
        _lclose(in);
    }
    // Closing can still report a failed write, so an error here turns a complete copy into a
    // failed one.
    if (out != HFILE_ERROR && _lclose(out) != 0 && result == Copied::Complete)
        result = Copied::Failed;
    unsigned attributes = 0;
    if (result == Copied::Complete &&
        (_dos_getfileattr(source, &attributes) != 0 || _dos_setfileattr(target, attributes) != 0))
        result = Copied::Failed;
    if (hBuffer) {
        GlobalUnlock(hBuffer);
        GlobalFree(hBuffer);
    }
    // Although closed by now, out still tells whether the target was created. Attributes are reset
    // first because a read-only file cannot be unlinked.
    if (result != Copied::Complete && out != HFILE_ERROR) {
        _dos_setfileattr(target, _A_NORMAL);
        _unlink(target);
    }
    return result;
}

// Copies every distribution file; FALSE (after message 3 for Stop) when one did not complete.
BOOL CopyDistribution() {
    for (LPCSTR name : kDistributionFiles) {
        char step[40], upper[16];
        lstrcpyn(upper, name, sizeof upper);
        AnsiUpper(upper);
        wsprintf(step, "Copying: %s", (LPSTR)upper);
        SetStep(step);
        // Stop is also checked between files, before the next source is opened. Files already
        // copied stay until InstallSteps calls RunRemoval.
        Copied c = AbortRequested() ? Copied::Aborted : CopyOneFile(name);
        if (c == Copied::Aborted) ShowMessage(I.hDlgCopy, MSG_ABORTED);
        if (c != Copied::Complete) return FALSE;
    }
    return TRUE;
}

BOOL AddProgramGroup() {
    SetStep("Adding: Vantrell");
    // A failed start can leave the client window behind, so EndConversation is called on this path
    // too.
    if (!BeginConversation(I.hDlgCopy)) {
        EndConversation();
        ShowMessage(I.hDlgCopy, MSG_FAILED);
        return FALSE;
    }
    char command[128], file[80];
    SetPosition(I.position + 10);
    // The answers to these commands are ignored, so a group that does not exist yet does not stop
    // the sequence. Without a server each SendCommand returns at once and the installation still
    // counts as complete.
    SendCommand("[ShowGroup(Vantrell,6)]");
    SendCommand("[CreateGroup(Vantrell)]");
    SendCommand("[ShowGroup(Vantrell,1)]");
    SetPosition(I.position + 30);
    wsprintf(command, "[AddItem(%s,Vantrell)]", (LPSTR)I.programPath);
    SendCommand(command);
    SetPosition(I.position + 30);
    SetStep("Adding: Read Me");
    lstrcpy(file, I.destination);
    JoinPath(file, "readme.txt");
    wsprintf(command, "[AddItem(notepad %s,Read Me)]", (LPSTR)file);
    SendCommand(command);
    SetPosition(I.position + 30);
    SetStep("Adding: Deinstall");
    lstrcpy(file, I.destination);
    JoinPath(file, "install.exe");
    wsprintf(command, "[AddItem(%s -,Deinstall)]", (LPSTR)file);
    SendCommand(command);
    SetPosition(I.position + 30);
    EndConversation();
    return TRUE;
}

// 0 installed, 1 the directory cannot be created, 2 failed or stopped and undone.
int InstallSteps() {
    // A full run has 930 + 130 = 1060 units. The 130 are the steps in AddProgramGroup: 10 and then
    // four times 30.
    I.units = (I.inPlace ? 0 : 930) + (I.progmanDeclined ? 0 : 130);
    I.position = 0;
    if (!I.inPlace) {
        SetStep("Creating Vantrell Directory");
        if (!MakeDirectories(I.destination)) {
            ShowMessage(I.hDlgCopy, MSG_NODIR, (LPSTR)I.destination);
            return 1;
        }
        SetPosition(15);
        // The directory is recorded before the first file is copied, so it is already on record if
        // RunRemoval has to undo a partial copy.
        WriteProfileString("Vantrell", "Dir", I.destination);
        lstrcpy(I.previousDir, I.destination);
        SetPosition(30);
        if (!CopyDistribution()) {
            RunRemoval(I.hDlgCopy);
            return 2;
        }
    }
    if (!AddProgramGroup()) {
        RunRemoval(I.hDlgCopy);
        return 2;
    }
    return 0;
}

BOOL COPYDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            I.hDlgCopy = hDlg;
            copyState = CS_NEW;
            I.abortRequest = FALSE;
            MakeButton(hDlg, IDCANCEL, 5);
            CenterDialog(hDlg);
            return TRUE;
        case WM_SHOWWINDOW:
            if (wParam && copyState == CS_NEW) {
                copyState = CS_SHOWN;
                // Posting lets the dialog finish appearing before InstallSteps occupies the
                // handler.
                PostMessage(hDlg, UM_STARTWORK, 0, 0);
            }
            return FALSE;
        case UM_STARTWORK: {
            copyState = CS_RUNNING;
            int result = InstallSteps();
            copyState = CS_DONE;
            EndDialog(hDlg, result);
            return TRUE;
        }
        case WM_DRAWITEM: {
            const DRAWITEMSTRUCT* dis = (const DRAWITEMSTRUCT*)lParam;
            if (dis->CtlID == IDC_COPY_BAR)
                DrawProgressBar(dis);
            else
                DrawButtonItem(dis);
            return TRUE;
        }
        case WM_COMMAND:
            if (wParam != IDOK && wParam != IDCANCEL) break;
            // While InstallSteps runs, the dialog must stay open because the steps still use its
            // controls, so only the flag is set. AbortRequested picks it up.
            if (copyState == CS_RUNNING)
                I.abortRequest = TRUE;
            else
                EndDialog(hDlg, 2);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

int RunCopyDialog(HWND owner) {
    int result = DialogBox(I.hInst, "COPY", owner, MakeProcInstance(COPYDLGPROC, I.hInst));
    I.hDlgCopy = 0;
    // A dialog that could not be created counts as 2, which ends RunInstallation; 1 would make it
    // ask for a directory again.
    return result < 0 ? 2 : result;
}

}  // namespace installer
