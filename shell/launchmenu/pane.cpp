// The LMENU window: invocation and closing of the menu, creation and destruction of panes, and
// the window procedure that hands each message to its routine.
#include "pane.h"

#include "shell/common/dialogs.h"
#include "shell/core/hooklib.h"
#include "shell/core/state.h"
#include "shell/core/textmeasure.h"
#include "shell/prefs/preferences.h"

// Creates, links and tears down the popup windows that make up the menu. InvokeMenu and
// OpenSubmenu pass their parameters through the pending fields of LM, which OnCreate reads while
// CreateWindowEx is still running, so they must be set before CreatePaneWindow. OnCreate allocates
// the pane record and stores its handle in the window, LMENUWNDPROC looks it up for each message,
// and OnDestroy frees it. The held button, the capture or message hooks, and the keyboard window
// pass to a new child pane and return to its parent when it goes.
thread_local LaunchMenuState LM;

BOOL RegisterLaunchMenuClass() {
    WNDCLASS wc{};
    // Windows saves the screen under a pane and restores it afterwards, which spares the windows
    // below a repaint.
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = LMENUWNDPROC;
    // Room for the 16-bit local handle of the pane record.
    wc.cbWndExtra = 2;
    wc.hInstance = S.hInst;
    wc.hIcon = S.icons[ICON_PROGRAM];
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = "LMENU";
    return RegisterClass(&wc) != 0;
}

namespace {

void CreatePaneWindow() {
    DWORD exStyle = S.fWin31 ? WS_EX_TOPMOST : 0;
    // Created hidden with a dummy size; OnCreate moves it to its real place once the contents are
    // measured, then shows it.
    CreateWindowEx(exStyle, "LMENU", "Vantrell", WS_POPUP, 0, 0, 100, 100, S.hWndMain, 0, S.hInst,
                   nullptr);
}

}  // namespace

void InvokeMenu(WORD how, LPARAM lParam) {
    CloseLaunchMenu();
    if (ModalDialogRunning()) {
        BringFirstEnabledWindowForward(TRUE);
        return;
    }
    LM.anchorMode = 0;
    LM.how = how;
    // The casts to short keep negative coordinates negative.
    LM.pointX = (short)LOWORD(lParam);
    LM.pointY = (short)HIWORD(lParam);
    LM.pendingParent = nullptr;
    // An explicit invocation carries the menu id in the low word of lParam. With id 0 the choice
    // falls to the how flags and finally to menu 1.
    if ((how & HOW_PLACE) == HOW_EXPLICIT && LOWORD(lParam) != 0)
        LM.pendingId = LOWORD(lParam);
    else if (how & HOW_TASKS)
        LM.pendingId = MENUID_TASKS;
    else if (how & HOW_OPTIONS)
        LM.pendingId = MENUID_OPTIONS;
    else
        LM.pendingId = 1;
    LM.executedId = 0;
    CreatePaneWindow();
}

void CloseLaunchMenu() {
    // Sent, not posted, so the panes are gone when this returns; ChooseItem relies on that before
    // it executes.
    if (LM.rootPane) SendMessage(LM.rootPane->hwnd, UM_CLOSEMENU, 0, 0);
}

void OpenSubmenu(MenuPane* p, WORD id) {
    // The submenu hangs from the selected item, not from one named by the caller, so the item must
    // be current in p beforehand.
    RECT r = ItemRect(p, p->current);
    POINT tl{r.left, r.top}, br{r.right, r.bottom};
    ClientToScreen(p->hwnd, &tl);
    ClientToScreen(p->hwnd, &br);
    p->anchor = RECT{tl.x, tl.y, br.x, br.y};
    // From here on a button release no longer counts as the click that called up the menu.
    LM.anchorMode = 0;
    LM.pendingId = id;
    LM.pendingParent = p;
    CreatePaneWindow();
}

void CloseChild(MenuPane* p) {
    if (p->child) SendMessage(p->child->hwnd, UM_CLOSEMENU, 0, 0);
}

// Gives null before OnCreate has stored the handle and again after OnDestroy has cleared it.
MenuPane* PaneOf(HWND hwnd) {
    HLOCAL h = (HLOCAL)GetWindowWord(hwnd, 0);
    return h ? (MenuPane*)LocalLock(h) : nullptr;
}

namespace {

void SetUpDrawing(MenuPane* p) {
    HFONT font = MenuFont();
    if (font == 0) font = (HFONT)GetStockObject(SYSTEM_FONT);
    BOOL icons = p->source->ShowsIcons && p->source->ShowsIcons(p->menuId);
    SetupOwnerList(&p->draw, font, OL_MENUCOLORS | (icons ? OL_ICONS : 0));
    LM.digitsWidth = TextWidth(font, "00");
}

// Moves a held button to the new pane. A child takes it from its parent; a root pane asks the
// keyboard state, unless the menu is centred, which starts without tracking.
void TakeButton(MenuPane* p) {
    if (p->parent) {
        MenuPane* parent = p->parent;
        parent->child = p;
        p->button = parent->button;
        // Inherited so that a release before the pointer moves is still judged against the parent
        // item that opened this pane.
        p->hitPane = parent->hitPane;
        p->hitItem = parent->hitItem;
        // Without a button the parent ignores mouse moves, so the two panes do not track at once.
        parent->button = 0;
        return;
    }
    LM.rootPane = p;
    HOOK.DLL_SETINVOKEDHOW(LM.how);
    if ((LM.how & HOW_PLACE) == HOW_CENTRED) return;
    static const int kButtons[3] = {VK_LBUTTON, VK_MBUTTON, VK_RBUTTON};
    for (int b = 0; b < 3; b++)
        if (GetKeyState(kButtons[b]) < 0) {
            p->button = (BYTE)(b + 1);
            break;
        }
}

BOOL AddScrollBar(MenuPane* p) {
    SetActiveWindow(LM.rootPane->hwnd);
    int cx = GetSystemMetrics(SM_CXVSCROLL);
    p->hwndScroll =
        CreateWindow("SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, p->width - cx - 1, 0, cx,
                     p->height - 1, p->hwnd, (HMENU)LMENU_SCROLLID, S.hInst, nullptr);
    if (p->hwndScroll == 0) return FALSE;
    // The position is the top row: 30 rows with 20 visible give a range of 0 to 10.
    SetScrollRange(p->hwndScroll, SB_CTL, 0, p->perColumn - p->visibleRows, FALSE);
    SetScrollPos(p->hwndScroll, SB_CTL, 0, TRUE);
    // Activating the root brought it to the top: a submenu goes back above it.
    SetWindowPos(p->hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

LRESULT OnCreate(HWND hwnd) {
    HLOCAL h = LocalAlloc(LPTR, sizeof(MenuPane));
    if (h == 0) return -1;
    SetWindowWord(hwnd, 0, (WORD)h);
    MenuPane* p = (MenuPane*)LocalLock(h);
    p->hwnd = hwnd;
    p->menuId = LM.pendingId;
    p->parent = LM.pendingParent;
    p->source = SourceOf(p->menuId);
    // An empty source shows nothing; a parent pane then stays as it was.
    p->count = p->source->Open ? p->source->Open(p->menuId) : 0;
    // Returning -1 makes Windows destroy the window again, and OnDestroy then releases the record.
    if (p->count <= 0) return -1;
    // Linked only once the source has opened: a pane that fails earlier never becomes its parent's
    // child, so OnDestroy leaves the parent's button, capture and hooks alone.
    TakeButton(p);
    SetUpDrawing(p);
    ScreenSize screen = CurrentScreen();
    LayoutPane(p, screen);
    if (!p->parent && (LM.how & HOW_PLACE) == HOW_ICON) HOOK.DLL_GETCAPTIONSTICKYRECT(&LM.iconRect);
    Placement place = PlacePane(p, LM.how, LM.pointX, LM.pointY, LM.iconRect, screen);
    if (!p->parent) LM.anchorMode = place.anchorMode;
    MoveWindow(hwnd, place.origin.x, place.origin.y, p->width, p->height, FALSE);
    p->scrollTop = 0;
    if (p->perColumn != p->visibleRows && !AddScrollBar(p)) return -1;
    // With a button held, the pane tracks by capture and nothing is selected until the pointer
    // reaches an item. Otherwise the hooks deliver input and the first item starts selected for
    // the keyboard.
    if (p->button) {
        SetCapture(hwnd);
        HOOK.DLL_REMOVELMENUMSGHOOKS();
        p->current = 0;
    } else {
        HOOK.DLL_INSTALLLMENUMSGHOOKS(hwnd);
        p->current = 1;
    }
    HOOK.DLL_SETKYBDWINDOW(hwnd);
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd);
    return 0;
}

void OnDestroy(HWND hwnd) {
    HLOCAL h = (HLOCAL)GetWindowWord(hwnd, 0);
    if (h == 0) return;
    MenuPane* p = (MenuPane*)LocalLock(h);
    KillTimer(hwnd, LMENU_TIMER);
    // UM_CLOSEMENU has already closed the child; this covers a window destroyed in another way.
    if (p->child) DestroyWindow(p->child->hwnd);
    // A pane that failed before Open counted nothing and has nothing to close.
    if (p->count > 0 && p->menuId != LM.executedId && p->source->Close) p->source->Close(p->menuId);
    // Noted before the parent or the hooks are touched, because it decides how input goes back.
    BOOL captured = GetCapture() == hwnd;
    if (p->parent == nullptr) {
        // A root pane that failed before TakeButton is not registered and must not reset the
        // shared state.
        if (LM.rootPane == p) {
            LM.rootPane = nullptr;
            HOOK.DLL_SETINVOKEDHOW(0);
            if (captured) ReleaseCapture();
            HOOK.DLL_REMOVELMENUMSGHOOKS();
            HOOK.DLL_SETKYBDWINDOW(0);
        }
    } else if (p->parent->child == p) {
        MenuPane* parent = p->parent;
        parent->child = nullptr;
        // When OnMouseMove hands tracking to an ancestor it sets that pane's button first, and
        // this test keeps it.
        if (parent->button == 0) parent->button = p->button;
        if (captured)
            SetCapture(parent->hwnd);
        else
            HOOK.DLL_INSTALLLMENUMSGHOOKS(parent->hwnd);
        HOOK.DLL_SETKYBDWINDOW(parent->hwnd);
    }
    FreeRowTable(p);
    // Cleared so that messages still to come find no record and go to DefWindowProc.
    SetWindowWord(hwnd, 0, 0);
    LocalFree(h);
}

}  // namespace

LRESULT LMENUWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MenuPane* p = message == WM_CREATE ? nullptr : PaneOf(hWnd);
    // Under capture the pointer can be left of or above the pane, so the coordinates are signed.
    int x = (short)LOWORD(lParam), y = (short)HIWORD(lParam);
    switch (message) {
        case WM_CREATE:
            return OnCreate(hWnd);
        case WM_DESTROY:
            OnDestroy(hWnd);
            return 0;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        // Answered before the null check, so it holds for a window without a record too.
        case UM_ISMENUWINDOW:
            return 1;
    }
    if (p == nullptr) return DefWindowProc(hWnd, message, wParam, lParam);
    switch (message) {
        case WM_PAINT:
            PaintPane(p);
            return 0;
        case WM_TIMER:
            OnSubmenuTimer(p);
            return 0;
        case WM_VSCROLL:
            OnVScroll(p, wParam, (short)LOWORD(lParam));
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove(p, x, y);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_RBUTTONDOWN:
            OnButtonDown(p,
                         message == WM_LBUTTONDOWN   ? 1
                         : message == WM_MBUTTONDOWN ? 2
                                                     : 3,
                         x, y);
            return 0;
        case WM_LBUTTONUP:
        case WM_MBUTTONUP:
        case WM_RBUTTONUP:
            OnButtonUp(p, message == WM_LBUTTONUP ? 1 : message == WM_MBUTTONUP ? 2 : 3, x, y);
            return 0;
        case UM_MENUKEY:
            OnMenuKey(p, wParam);
            return 0;
        case UM_MENUOUTSIDECLICK:
            CloseLaunchMenu();
            return 0;
        case UM_CLOSEMENU:
            // The child gets this same message, so the deepest pane is destroyed first. After
            // DestroyWindow p is freed.
            CloseChild(p);
            DestroyWindow(hWnd);
            return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}
