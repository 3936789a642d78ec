// The one system caret: created by the focus window, blinking on a timer, drawn by inverting
// the screen under it.
#include "user/window_state.h"
#include "win16/gdi.h"

namespace session::user {
namespace {

// Keeps the single caret in one shared record and draws it by inverting its rectangle, so a second
// inversion erases it. set_on() pairs each inversion with the `on` flag, and moving or destroying
// the caret erases it there before the rectangle changes. ShowCaret and HideCaret count, starting
// the timer when the count reaches 0 and stopping it when it leaves 0.
struct Caret {
    HWND owner = 0;
    int width = 0;
    int height = 0;
    POINT pos{0, 0};
    int hide_count = 1;  // shown when 0
    bool on = false;     // drawn right now
    UINT blink = 530;
};

Caret& K() {
    static Caret c;
    return c;
}

void invert() {
    Caret& c = K();
    HDC dc = GetDC(c.owner);
    if (!dc) return;
    PatBlt(dc, c.pos.x, c.pos.y, c.width, c.height, DSTINVERT);
    ReleaseDC(c.owner, dc);
}

void set_on(bool on) {
    Caret& c = K();
    // Inverting when the state already matches would put the screen and the flag out of step.
    if (c.on == on || !IsWindow(c.owner)) return;
    invert();
    c.on = on;
}

}  // namespace

void forget_caret(HWND hwnd) {
    Caret& c = K();
    if (c.owner != hwnd) return;
    // The blink time outlives the caret it was set for.
    UINT blink = c.blink;
    c = Caret{};
    c.blink = blink;
}

void caret_blink() {
    Caret& c = K();
    if (c.hide_count == 0) set_on(!c.on);
}

}  // namespace session::user

using namespace session::user;

void CreateCaret(HWND hwnd, HBITMAP, int width, int height) {
    if (!IsWindow(hwnd)) return;
    DestroyCaret();
    Caret& c = K();
    c.owner = hwnd;
    c.width = width ? width : GetSystemMetrics(SM_CXBORDER);
    c.height = height ? height : GetSystemMetrics(SM_CYBORDER);
    c.pos = POINT{0, 0};
    // A new caret is hidden until one ShowCaret.
    c.hide_count = 1;
    c.on = false;
}

void DestroyCaret() {
    Caret& c = K();
    if (!c.owner) return;
    set_on(false);
    set_caret_timer(0, 0);
    forget_caret(c.owner);
}

void ShowCaret(HWND hwnd) {
    Caret& c = K();
    if (!c.owner || (hwnd && hwnd != c.owner) || c.hide_count == 0) return;
    // Hides add up: after two HideCaret calls it takes two ShowCaret calls to bring the caret
    // back.
    if (--c.hide_count == 0) {
        set_on(true);
        set_caret_timer(c.owner, c.blink);
    }
}

void HideCaret(HWND hwnd) {
    Caret& c = K();
    if (!c.owner || (hwnd && hwnd != c.owner)) return;
    if (c.hide_count++ == 0) {
        set_on(false);
        set_caret_timer(0, 0);
    }
}

void SetCaretPos(int x, int y) {
    Caret& c = K();
    if (!c.owner) return;
    bool was = c.on;
    // Must come before the position changes, or the inversion would miss the old spot.
    set_on(false);
    c.pos = POINT{x, y};
    // A shown caret in its dark phase is drawn at once too.
    if (was || c.hide_count == 0) set_on(true);
}

void GetCaretPos(LPPOINT pt) {
    if (pt) *pt = K().pos;
}

void SetCaretBlinkTime(UINT ms) {
    K().blink = ms ? ms : 530;
    if (K().hide_count == 0) set_caret_timer(K().owner, K().blink);
}

UINT GetCaretBlinkTime() {
    return K().blink;
}
