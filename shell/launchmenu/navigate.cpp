// Moving the selection, the keyboard table, scrolling, the submenu timer and choosing items.
#include "pane.h"

// Every way of moving through the menu ends in a few routines here: OnMenuKey turns a key into
// Select, Move, TypeSelect, ChooseOrOpen or OpenSubmenuNow, and Select redraws the old and the new
// item and calls ScrollTo when the new row is out of view. Choosing an item either opens another
// pane or closes the whole menu and then runs the source's Execute. Item indices are 1-based, and
// a current of 0 means that nothing is selected.
void Select(MenuPane* p, int i) {
    if (i == p->current) return;
    HDC hdc = GetDC(p->hwnd);
    int old = p->current;
    // Cleared before the redraw because DrawPaneItem highlights whichever item equals current.
    p->current = 0;
    if (old) DrawPaneItem(p, old, hdc, TRUE);
    p->current = i;
    if (i) {
        // The item's own row, also for the last item of a partly filled last column.
        int row = (i - 1) % p->perColumn;
        // Scrolls just far enough: with 10 visible rows and scrollTop 0, row 12 gives a new top of
        // 3 and becomes the last visible row.
        if (row < p->scrollTop)
            ScrollTo(p, row);
        else if (row >= p->scrollTop + p->visibleRows)
            ScrollTo(p, row - p->visibleRows + 1);
        DrawPaneItem(p, i, hdc, TRUE);
    }
    ReleaseDC(p->hwnd, hdc);
}

// Lands step items away, then walks on one by one in the same direction past dividers. With
// perColumn 10 and current 3, right tries 13, then 14 if 13 is a divider. Running off either end
// leaves the selection alone.
void Move(MenuPane* p, int step) {
    for (int i = p->current + step; i >= 1 && i <= p->count; i += step) {
        if (!SrcIsDivider(p, i)) {
            Select(p, i);
            return;
        }
        step = step < 0 ? -1 : 1;
    }
}

namespace {

char LowerChar(char c) {
    char text[2] = {c, 0};
    AnsiLower(text);
    return text[0];
}

}  // namespace

void TypeSelect(MenuPane* p, WORD vk) {
    char key = LowerChar((char)MapVirtualKey(vk, 2));
    if (key == 0) return;
    for (int k = 1; k <= p->count; k++) {
        // Starts behind the current item and wraps round to it, so repeating a key cycles through
        // equal mnemonics: with count 5 and current 4 the order is 5, 1, 2, 3, 4.
        int i = (p->current + k - 1) % p->count + 1;
        char m = SrcMnemonic(p, i);
        if (m != 0 && LowerChar(m) == key) {
            Select(p, i);
            return;
        }
    }
}

void ScrollTo(MenuPane* p, int n) {
    int delta = p->scrollTop - n;
    p->scrollTop = n;
    // A shift smaller than the view keeps some rows on screen, so they are moved and only the
    // uncovered strip is repainted; a larger one repaints the whole pane.
    if (delta != 0 && (delta < 0 ? -delta : delta) < p->visibleRows) {
        RECT area{1, 1, p->columnsExtent + 1, p->height - 2};
        ScrollWindow(p->hwnd, 0, delta * p->draw.itemHeight, &area, &area);
    } else {
        InvalidateRect(p->hwnd, nullptr, FALSE);
    }
    if (p->hwndScroll) SetScrollPos(p->hwndScroll, SB_CTL, n, TRUE);
}

void OnVScroll(MenuPane* p, WORD code, int pos) {
    int max = p->perColumn - p->visibleRows;
    int n = p->scrollTop;
    switch (code) {
        case SB_LINEUP:
            n--;
            break;
        case SB_LINEDOWN:
            n++;
            break;
        case SB_PAGEUP:
            n -= p->visibleRows - 1;
            break;
        case SB_PAGEDOWN:
            n += p->visibleRows - 1;
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            n = pos;
            break;
        case SB_TOP:
            n = 0;
            break;
        case SB_BOTTOM:
            n = max;
            break;
        default:
            return;
    }
    if (n > max) n = max;
    if (n < 0) n = 0;
    if (n != p->scrollTop) ScrollTo(p, n);
}

void StopSubmenuTimer(MenuPane* p) {
    if (p->timerItem == 0) return;
    KillTimer(p->hwnd, LMENU_TIMER);
    p->timerItem = 0;
}

void OpenSubmenuNow(MenuPane* p, int i) {
    WORD id = SrcHover(p, i);
    StopSubmenuTimer(p);
    if (id != 0 && p->child == nullptr) OpenSubmenu(p, id);
}

void OnSubmenuTimer(MenuPane* p) {
    // KillTimer leaves a WM_TIMER that is already queued, so a late tick can arrive with no item
    // pending.
    if (p->timerItem == 0) {
        KillTimer(p->hwnd, LMENU_TIMER);
        return;
    }
    OpenSubmenuNow(p, p->timerItem);
}

void ChooseOrOpen(MenuPane* p, int i) {
    if (SrcIsGreyed(p, i)) {
        MessageBeep(0);
        return;
    }
    if (SrcIsChoosable(p, i)) {
        ChooseItem(p, i);
        return;
    }
    if (SrcHover(p, i)) {
        OpenSubmenuNow(p, i);
        return;
    }
    CloseLaunchMenu();
}

void ChooseItem(MenuPane* p, int i) {
    // Copied out now because CloseLaunchMenu destroys the pane and frees p before Execute runs.
    const MenuSource* source = p->source;
    WORD menuId = p->menuId;
    MenuPane* target = p;
    WORD id = source->ChosenSubmenu ? source->ChosenSubmenu(menuId, i) : 0;
    if (id == 0) {
        id = source->ReplacingSubmenu ? source->ReplacingSubmenu(menuId, i) : 0;
        // A replacing submenu hangs from the parent, so the CloseChild below destroys p itself; p
        // must not be used after it.
        target = p->parent;
    }
    if (id == 0) {
        // The source's data outlive the panes until the item has been carried out.
        LM.executedId = menuId;
        // OnDestroy skips Close for executedId, which is why Close is called here, after Execute.
        CloseLaunchMenu();
        if (source->Execute) source->Execute(menuId, i);
        if (source->Close) source->Close(menuId);
        LM.executedId = 0;
        return;
    }
    // A root pane has no parent to hang the replacement from, so the menu is invoked afresh with
    // that id.
    if (target == nullptr) {
        InvokeMenu(HOW_EXPLICIT, id);
        return;
    }
    CloseChild(target);
    OpenSubmenu(target, id);
}

void OnMenuKey(MenuPane* p, WORD vk) {
    if (p->menuId == MENUID_TASKS && p->current && vk == VK_DELETE) {
        // The negated index tells the source this is not an ordinary choice: Delete on item 3
        // arrives as -3.
        ChooseItem(p, -p->current);
        return;
    }
    if (p->button) return;
    switch (vk) {
        case VK_ESCAPE:
        case VK_BACK:
            SendMessage(p->hwnd, UM_CLOSEMENU, 0, 0);
            break;
        case VK_RETURN:
            if (p->current) ChooseOrOpen(p, p->current);
            break;
        case VK_SPACE:
            if (p->current) OpenSubmenuNow(p, p->current);
            break;
        case VK_HOME:
            Select(p, 1);
            break;
        case VK_END:
            Select(p, p->count);
            break;
        case VK_UP:
            Move(p, -1);
            break;
        case VK_DOWN:
            Move(p, +1);
            break;
        case VK_LEFT:
            Move(p, -p->perColumn);
            break;
        case VK_RIGHT:
            Move(p, +p->perColumn);
            break;
        default:
            TypeSelect(p, vk);
            break;
    }
}
