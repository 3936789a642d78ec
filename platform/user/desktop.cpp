// The desktop window, owned by the system task: the background in COLOR_BACKGROUND or the
// desktop pattern, and the Task List on a double click.
#include "user/desktop.h"

#include "user/task_list.h"
#include "user/window_state.h"
#include "win16/gdi.h"

namespace session::user {
namespace {

struct Pattern {
    bool set = false;
    WORD rows[8] = {};  // word-aligned rows of a monochrome bitmap
};

Pattern& desktop_pattern() {
    static Pattern p;
    return p;
}

LRESULT erase_with_pattern(HWND hwnd, HDC dc) {
    HBITMAP bits = CreateBitmap(8, 8, 1, 1, desktop_pattern().rows);
    HBRUSH brush = CreatePatternBrush(bits);
    // A monochrome brush draws its 1 bits in the background colour and its 0 bits in the text
    // colour.
    SetTextColor(dc, GetSysColor(COLOR_BACKGROUND));
    SetBkColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    DeleteObject(bits);
    return 1;
}

LRESULT desktop_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_ERASEBKGND && desktop_pattern().set) return erase_with_pattern(hwnd, HDC(wParam));
    if (msg == WM_CLOSE) return 0;
    if (msg == WM_LBUTTONDBLCLK) {
        open_task_list();
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

HWND create_desktop(HINSTANCE instance) {
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = desktop_proc;
    wc.hInstance = instance;
    wc.hbrBackground = HBRUSH(COLOR_BACKGROUND + 1);
    wc.lpszClassName = "#32769";
    if (!RegisterClass(&wc)) return 0;
    WindowClass* cls = find_class("#32769", instance);
    auto w = std::make_unique<Window>();
    w->cls = cls;
    w->task = GetCurrentTask();
    w->instance = instance;
    w->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
    w->proc = cls->proc;
    w->window = w->client =
        RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    HWND hwnd = add_window(std::move(w));
    ++cls->windows;
    set_desktop(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
    return hwnd;
}

void set_desktop_pattern(const BYTE* rows) {
    Pattern& p = desktop_pattern();
    p.set = rows != nullptr;
    for (int i = 0; i < 8; ++i) p.rows[i] = rows ? WORD(rows[i] << 8 | rows[i]) : 0;
    if (desktop()) RedrawWindow(desktop(), nullptr, 0, RDW_INVALIDATE | RDW_ERASE);
}

}  // namespace session::user
