// Registering a peer program's window class.
#include "apps/shared/app_class.h"

namespace peer {

BOOL RegisterAppClass(HINSTANCE hInstance, LPCSTR name, WNDPROC proc, int background, UINT style) {
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIcon(0, IDI_APPLICATION);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    // Without the + 1, index 0 (COLOR_SCROLLBAR) would be a null brush, the same as none, which
    // leaves erasing the background to the window procedure.
    wc.hbrBackground = background < 0 ? 0 : (HBRUSH)(background + 1);
    wc.lpszClassName = name;
    return RegisterClass(&wc) != 0;
}

}  // namespace peer
