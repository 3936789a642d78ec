// The test DDE client: the conversation an installer holds with Program Manager.
#include "dde_client.h"

#include <cstring>

namespace apps_test {
namespace {

// ClientProc is static and gets no object, so connect() leaves the client here and disconnect()
// clears it. One slot per thread allows one connected client at a time.
thread_local DdeClient* t_client;

}  // namespace

LRESULT DdeClient::ClientProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (t_client) return t_client->on_message(hWnd, message, wParam, lParam);
    return DefWindowProc(hWnd, message, wParam, lParam);
}

LRESULT DdeClient::on_message(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DDE_ACK && server_ == 0 && window_ == hWnd) {
        // An answer to the initiate, sent while the broadcast runs.
        acks_++;
        // The acknowledgement carries references to the application and topic atoms that the
        // receiver must drop; connect() drops the ones it added itself.
        GlobalDeleteAtom(LOWORD(lParam));
        GlobalDeleteAtom(HIWORD(lParam));
        server_ = (HWND)wParam;
        return 0;
    }
    // A later answer is counted, but its conversation is ended at once, so server_ stays the first
    // to reply.
    if (message == WM_DDE_ACK && (HWND)wParam != server_) {
        acks_++;
        GlobalDeleteAtom(LOWORD(lParam));
        GlobalDeleteAtom(HIWORD(lParam));
        PostMessage((HWND)wParam, WM_DDE_TERMINATE, hWnd, 0);
        return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

bool DdeClient::connect() {
    t_client = this;
    WNDCLASS wc{};
    wc.lpfnWndProc = ClientProc;
    wc.hInstance = 0;
    wc.lpszClassName = "TestDdeClient";
    RegisterClass(&wc);
    window_ = CreateWindow("TestDdeClient", "", WS_OVERLAPPED, 0, 0, 0, 0, 0, 0, 0, nullptr);
    if (window_ == 0) return false;
    ATOM app = GlobalAddAtom("PROGMAN");
    ATOM topic = GlobalAddAtom("PROGMAN");
    // The broadcast returns after the windows have handled it, and answers arrive through
    // on_message() meanwhile, so server_ is settled and the atoms can go.
    SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, window_, MAKELPARAM(app, topic));
    GlobalDeleteAtom(app);
    GlobalDeleteAtom(topic);
    return server_ != 0;
}

bool DdeClient::execute(const std::string& commands) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, commands.size() + 1);
    LPSTR text = (LPSTR)GlobalLock(memory);
    if (text == nullptr) return false;
    lstrcpy(text, commands.c_str());
    GlobalUnlock(memory);
    // A failed post leaves the block with the client, which must free it here.
    if (!PostMessage(server_, WM_DDE_EXECUTE, window_, MAKELPARAM(0, memory))) {
        GlobalFree(memory);
        return false;
    }
    MSG msg;
    // The filter takes the posted acknowledgement straight from the queue, so it is not dispatched
    // to on_message().
    GetMessage(&msg, window_, WM_DDE_ACK, WM_DDE_ACK);
    // For an execute the high word is the memory handle that was sent; one mismatch keeps the flag
    // false from then on.
    if (HIWORD(msg.lParam) != memory) ack_memory_ok_ = false;
    GlobalFree(memory);
    // Bit 15 is the positive answer: 0x8000 gives true, 0 gives false.
    return (LOWORD(msg.lParam) & 0x8000) != 0;
}

void DdeClient::disconnect() {
    if (server_ != 0) {
        PostMessage(server_, WM_DDE_TERMINATE, window_, 0);
        MSG msg;
        GetMessage(&msg, window_, WM_DDE_TERMINATE, WM_DDE_TERMINATE);
        server_terminated_ = (HWND)msg.wParam == server_;
        server_ = 0;
    }
    DestroyWindow(window_);
    window_ = 0;
    t_client = nullptr;
}

}  // namespace apps_test
