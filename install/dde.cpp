// The installer's conversation with Program Manager: DDE under application and topic
// "PROGMAN", started when Program Manager is not running and the user agrees.
#include "installer.h"

#define TERMINATE_WAIT_MS 3000

namespace installer {

namespace {

LRESULT CLIENTWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DDE_ACK:
            // This acknowledgement arrives while Initiate is still inside its broadcast, so
            // hWndServer is known when that call returns. The atoms it carries belong to the
            // receiver and are deleted here.
            if (I.hWndServer == 0 && !I.terminating) {
                // The first server that answers the initiate is the one kept.
                GlobalDeleteAtom(LOWORD(lParam));
                GlobalDeleteAtom(HIWORD(lParam));
                I.hWndServer = (HWND)wParam;
                return 0;
            }
            // Any further server that answers is released with a terminate message, so that one
            // conversation remains.
            if ((HWND)wParam != I.hWndServer) {
                GlobalDeleteAtom(LOWORD(lParam));
                GlobalDeleteAtom(HIWORD(lParam));
                PostMessage((HWND)wParam, WM_DDE_TERMINATE, hWnd, 0);
                return 0;
            }
            break;
        case WM_DDE_TERMINATE:
            // A server ending the conversation on its own is answered and forgotten.
            if ((HWND)wParam == I.hWndServer && !I.terminating) {
                PostMessage(I.hWndServer, WM_DDE_TERMINATE, hWnd, 0);
                I.hWndServer = 0;
            }
            return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

void Initiate() {
    ATOM app = GlobalAddAtom("PROGMAN");
    ATOM topic = GlobalAddAtom("PROGMAN");
    // SendMessage returns only after the windows have handled the broadcast, so the atoms can be
    // deleted right after it. Both names are the same string, and each add needs its own delete.
    SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, I.hWndClient, MAKELPARAM(app, topic));
    GlobalDeleteAtom(app);
    GlobalDeleteAtom(topic);
}

}  // namespace

BOOL BeginConversation(HWND owner) {
    static thread_local BOOL registered = FALSE;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = CLIENTWNDPROC;
        wc.hInstance = I.hInst;
        wc.lpszClassName = "PROGMAN";
        registered = RegisterClass(&wc) != 0;
    }
    // Both fields must be reset before Initiate, because the window procedure accepts a server
    // only when none is set and no termination is under way.
    I.hWndServer = 0;
    I.terminating = FALSE;
    I.hWndClient = CreateWindow("PROGMAN", "", WS_OVERLAPPED, 0, 0, 0, 0, 0, 0, I.hInst, nullptr);
    if (I.hWndClient == 0) return FALSE;
    Initiate();
    if (I.hWndServer != 0) return TRUE;
    if (I.progmanDeclined) return TRUE;  // no server, and none is asked for again
    if (ShowMessage(owner, MSG_NOPROGMAN) == IDYES) {
        WinExec("PROGMAN", SW_SHOWMINNOACTIVE);
        Initiate();
    }
    if (I.hWndServer != 0) return TRUE;
    // Reached when the user refuses or when the started program does not answer. Later calls then
    // succeed without a server instead of asking again.
    I.progmanDeclined = TRUE;
    return FALSE;
}

BOOL SendCommand(LPCSTR command) {
    if (I.hWndServer == 0) return FALSE;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, lstrlen(command) + 1);
    LPSTR text = memory ? (LPSTR)GlobalLock(memory) : nullptr;
    if (text == nullptr) {
        if (memory) GlobalFree(memory);
        return FALSE;
    }
    lstrcpy(text, command);
    GlobalUnlock(memory);
    // Once posted, the block must live until the server acknowledges it; if posting fails, it is
    // freed here at once.
    if (!PostMessage(I.hWndServer, WM_DDE_EXECUTE, I.hWndClient, MAKELPARAM(0, memory))) {
        GlobalFree(memory);
        return FALSE;
    }
    MSG msg;
    // The filter takes the acknowledgement straight from the queue, so CLIENTWNDPROC does not see
    // it.
    BOOL answered = GetMessage(&msg, I.hWndClient, WM_DDE_ACK, WM_DDE_ACK);
    GlobalFree(memory);
    // Bit 0x8000 marks acceptance: a low word of 0x8000 gives TRUE, 0 gives FALSE.
    return answered && (LOWORD(msg.lParam) & 0x8000) != 0;
}

void EndConversation() {
    if (I.hWndServer != 0) {
        // Set before posting, so that the server's answering terminate is not answered again.
        I.terminating = TRUE;
        PostMessage(I.hWndServer, WM_DDE_TERMINATE, I.hWndClient, 0);
        const DWORD until = GetTickCount() + TERMINATE_WAIT_MS;
        MSG msg;
        // The signed difference stays right when the tick count wraps: until 0x100 and now
        // 0xFFFFFF00 give 512 ms left.
        while ((long)(until - GetTickCount()) > 0) {
            if (PeekMessage(&msg, I.hWndClient, WM_DDE_TERMINATE, WM_DDE_TERMINATE, PM_REMOVE) &&
                (HWND)msg.wParam == I.hWndServer)
                break;
            WaitMessage();
        }
        I.hWndServer = 0;
    }
    // The handle is checked and then cleared, so a repeated call or one after a failed start does
    // nothing here.
    if (I.hWndClient) DestroyWindow(I.hWndClient);
    I.hWndClient = 0;
    I.terminating = FALSE;
}

}  // namespace installer
