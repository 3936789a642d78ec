// The replaceable procedures behind message reporting, the wait cursor and change notices.
#include "report.h"

namespace {

// Forwards messages, text loading, wait-cursor calls and change notices to the calling thread's
// procedure table. The table starts with the quiet procedures and SetReportProcs replaces only
// entries that are given, so the forwarding functions can call through it without null tests.
int QuietMessage(HWND, WORD, int, va_list) {
    return 1;
}
void EmptyText(int, LPSTR lpBuf, int cbBuf) {
    if (cbBuf > 0) lpBuf[0] = 0;
}
void NoWait(void) {}
void NoNotice(BYTE, LPCSTR) {}

const REPORTPROCS kQuiet = {QuietMessage, EmptyText, NoWait, NoWait, NoNotice};
thread_local REPORTPROCS procs = kQuiet;

}  // namespace

void SetReportProcs(const REPORTPROCS* lpProcs) {
    // Starting from the defaults means an entry left null falls back to the quiet procedure, not
    // to one installed earlier.
    procs = kQuiet;
    if (lpProcs == nullptr) return;
    if (lpProcs->ShowMessage) procs.ShowMessage = lpProcs->ShowMessage;
    if (lpProcs->LoadText) procs.LoadText = lpProcs->LoadText;
    if (lpProcs->BeginWait) procs.BeginWait = lpProcs->BeginWait;
    if (lpProcs->EndWait) procs.EndWait = lpProcs->EndWait;
    if (lpProcs->NoticeFileChange) procs.NoticeFileChange = lpProcs->NoticeFileChange;
}

int ShowNumberedMessage(HWND hwndOwner, WORD wFlags, int number, ...) {
    va_list args;
    va_start(args, number);
    // args ends with this call, so ShowMessage must not keep it.
    int result = procs.ShowMessage(hwndOwner, wFlags, number, args);
    va_end(args);
    return result;
}

void LoadNumberedText(int number, LPSTR lpBuf, int cbBuf) {
    procs.LoadText(number, lpBuf, cbBuf);
}
void BeginWaitCursor(void) {
    procs.BeginWait();
}
void EndWaitCursor(void) {
    procs.EndWait();
}
void NoticeFileChange(BYTE kind, LPCSTR lpPath) {
    procs.NoticeFileChange(kind, lpPath);
}
