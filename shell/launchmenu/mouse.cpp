// Mouse tracking: the pane that holds the pressed button follows the pointer, hands tracking
// to an ancestor pane the pointer moves onto, and acts on the release.
#include "pane.h"
#include "shell/core/hooklib.h"

namespace {

const int kButtonKeys[4] = {0, VK_LBUTTON, VK_MBUTTON, VK_RBUTTON};

BOOL ButtonHeld(BYTE button) {
    return GetKeyState(kButtonKeys[button]) < 0;
}

// The first ancestor under the screen point that answers an item or its frame.
void HitAncestors(MenuPane* p, POINT screen) {
    p->hitPane = nullptr;
    p->hitItem = 0;
    for (MenuPane* a = p->parent; a; a = a->parent) {
        POINT c = screen;
        ScreenToClient(a->hwnd, &c);
        int h = HitTest(a, c.x, c.y);
        if (h >= 0) {
            p->hitPane = a;
            p->hitItem = h;
            return;
        }
    }
}

void StartSubmenuTimer(MenuPane* p, int h) {
    if (p->timerItem || h <= 0 || SrcHover(p, h) == 0) return;
    if (SetTimer(p->hwnd, LMENU_TIMER, LMENU_TIMER_MS, 0))
        p->timerItem = h;
    else
        OpenSubmenuNow(p, h);
}

}  // namespace

void OnButtonDown(MenuPane* p, BYTE button, int x, int y) {
    if (p->button) return;
    p->button = button;
    CloseChild(p);
    HOOK.DLL_REMOVELMENUMSGHOOKS();
    SetCapture(p->hwnd);
    OnMouseMove(p, x, y);
}

void OnMouseMove(MenuPane* p, int x, int y) {
    if (!p->button) return;
    if (!ButtonHeld(p->button)) {
        OnButtonUp(p, p->button, x, y);
        return;
    }
    int h = HitTest(p, x, y);
    if (h < 0) {
        POINT screen{x, y};
        ClientToScreen(p->hwnd, &screen);
        HitAncestors(p, screen);
        MenuPane* a = p->hitPane;
        if (a && p->hitItem && !(a == p->parent && p->hitItem == a->current)) {
            // Tracking goes back up; closing the chain below also brings the capture there.
            a->button = p->button;
            CloseChild(a);
            POINT c = screen;
            ScreenToClient(a->hwnd, &c);
            OnMouseMove(a, c.x, c.y);
            return;
        }
        h = 0;
    } else {
        p->hitPane = p;
        p->hitItem = h;
        p->moved = 1;
    }
    if (p->timerItem && p->timerItem != h) StopSubmenuTimer(p);
    Select(p, h);
    StartSubmenuTimer(p, h);
}

void OnButtonUp(MenuPane* p, BYTE button, int x, int y) {
    if (!p->button) return;
    if (button != p->button && ButtonHeld(p->button)) return;
    p->button = 0;
    if (GetCapture() == p->hwnd) ReleaseCapture();
    HOOK.DLL_INSTALLLMENUMSGHOOKS(p->hwnd);
    StopSubmenuTimer(p);
    if (LM.anchorMode) {
        BYTE mode = LM.anchorMode;
        LM.anchorMode = 0;
        POINT screen{x, y};
        ClientToScreen(p->hwnd, &screen);
        // Pressed and released where the menu was called up: it stays open for use.
        if (!p->moved && (mode == 2 || PtInRect(&LM.iconRect, screen))) {
            Select(p, 1);
            return;
        }
    }
    MenuPane* parent = p->parent;
    if (p->hitPane == nullptr) {
        CloseLaunchMenu();
    } else if (p->hitPane == parent && p->hitItem == parent->current) {
        if (SrcIsChoosable(parent, p->hitItem))
            ChooseItem(parent, p->hitItem);
        else
            Select(p, 1);
    } else if (p->current == 0) {
        CloseLaunchMenu();
    } else {
        ChooseOrOpen(p, p->current);
    }
}
