// Creating and destroying windows (with Windows' message order), window words and longs,
// subclassing, properties, text, parent and owner, and walking the window tree.
#include <strings.h>

#include <cstring>

#include "kernel/scheduler.h"
#include "user/extension_points.h"
#include "user/icon_title.h"
#include "user/window_state.h"

namespace session::user {
namespace {

// Where the next default-positioned overlapped window goes (Windows cascades them).
struct Cascade {
    // Counts the default placements made so far. Only its remainder by 8 is used, so the ninth
    // such window starts at the corner again.
    int step = 0;
};
Cascade g_cascade;

// An overlapped window is known by the absence of both bits, since WS_OVERLAPPED itself is zero.
bool is_overlapped(DWORD style) {
    return (style & (WS_POPUP | WS_CHILD)) == 0;
}

// Only x and cx are tested for CW_USEDEFAULT: a default x also replaces y, and a default cx also
// replaces cy, whatever the caller passed there. Popups and children get zeros and leave the
// cascade alone. With a caption of 20 and a frame of 4 the step is 23, so the third overlapped
// window lands at 46,46.
void default_position(DWORD style, int& x, int& y, int& cx, int& cy) {
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    if (!is_overlapped(style)) {
        if (x == CW_USEDEFAULT) x = y = 0;
        if (cx == CW_USEDEFAULT) cx = cy = 0;
        return;
    }
    if (x == CW_USEDEFAULT) {
        int offset = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME) - 1;
        x = y = (g_cascade.step % 8) * offset;
        ++g_cascade.step;
    }
    if (cx == CW_USEDEFAULT) {
        cx = sw * 3 / 4;
        cy = sh * 3 / 4;
    }
}

// Climbs from parent to parent until it meets a window that is not a child, the desktop, or a
// window with WS_EX_NOPARENTNOTIFY. The lParam names the window where the climb began at all
// levels. Handles are looked up again after the send because a handler may destroy windows on the
// way.
void notify_parents(HWND hwnd, UINT event) {
    Window* w = find_window(hwnd);
    if (!w || !(w->style & WS_CHILD) || (w->ex_style & WS_EX_NOPARENTNOTIFY)) return;
    LPARAM l = MAKELPARAM(hwnd, w->id);
    HWND child = hwnd;
    for (;;) {
        Window* c = find_window(child);
        if (!c || !(c->style & WS_CHILD)) break;
        HWND parent = c->parent;
        if (!parent || parent == desktop()) break;
        SendMessage(parent, WM_PARENTNOTIFY, event, l);
        Window* p = find_window(parent);
        if (!p || (p->ex_style & WS_EX_NOPARENTNOTIFY)) break;
        child = parent;
    }
}

// First of the two passes of destruction: the parent hears WM_DESTROY before its children, while
// the whole tree can still be used. free_tree then goes the other way, children first.
void send_destroy(HWND hwnd) {
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    Window* w = find_window(hwnd);
    if (!w) return;
    // A copy, because a child's handler may destroy siblings and change the list during the walk;
    // a handle that has gone by then is skipped by the lookup.
    std::vector<HWND> children = w->children;
    for (HWND c : children) send_destroy(c);
}

// The root counts as inside its own subtree, unlike in IsChild. Only parent links are followed, so
// a window merely owned by the root is outside.
bool in_subtree(HWND hwnd, HWND root) {
    for (Window* w = find_window(hwnd); w; w = find_window(w->parent))
        if (w->hwnd == root) return true;
    return false;
}

// The focus leaves a window that is being destroyed as SetFocus would move it, so the window
// hears WM_KILLFOCUS first (a field that edits until it loses the focus ends its edit): to the
// parent of a child, to nobody from a top-level window.
void move_focus_out_of(HWND hwnd) {
    HWND focus = focus_state().focus;
    if (!focus || !in_subtree(focus, hwnd)) return;
    Window* w = find_window(hwnd);
    // A handler may pull the focus back inside, or SetFocus may return 0, so the place where the
    // focus ended up is checked before this counts as done. Otherwise the next line takes it away
    // altogether.
    if (w && !is_top_level(w) && SetFocus(w->parent) && !in_subtree(GetFocus(), hwnd)) return;
    if (GetFocus() && in_subtree(GetFocus(), hwnd)) SetFocus(0);
}

// Second pass of destruction. WM_NCDESTROY goes out while the window's extra bytes and properties
// still exist, so a program can free what it keeps there; the session's own records go only
// afterwards.
void free_tree(HWND hwnd) {
    Window* w = find_window(hwnd);
    if (!w) return;
    std::vector<HWND> children = w->children;
    for (HWND c : children) free_tree(c);
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    // The handler of WM_NCDESTROY may have changed the window table, so the earlier pointer is not
    // used again.
    w = find_window(hwnd);
    if (!w) return;
    kill_window_timers(hwnd);
    forget_window(hwnd);
    forget_saved_bits(hwnd);
    forget_caret(hwnd);
    // For a top-level window id holds the menu handle, for a child its control number. Without the
    // top-level test a child's number would be destroyed as if it were a menu.
    if (is_top_level(w) && w->id && menu_bar_hooks().destroy) menu_bar_hooks().destroy(w->id);
    if ((w->style & (WS_VSCROLL | WS_HSCROLL)) && scroll_bar_hooks().destroy)
        scroll_bar_hooks().destroy(hwnd);
    if (w->own_dc) gdi::delete_screen_dc(w->own_dc);
    // Balances the increment in CreateWindowEx, which is made once the window has been added.
    if (w->cls) --w->cls->windows;
    unlink_child(w);
    remove_window(hwnd);
}

// The direct pointer wins when there is one; otherwise fn is resolved first. A callback that
// cannot be resolved gives FALSE, which ends the enumeration.
BOOL call_enum(FARPROC fn, WNDENUMPROC direct, HWND h, LPARAM l) {
    if (direct) return direct(h, l);
    WNDENUMPROC p = session::proc_pointer<WNDENUMPROC>(fn);
    return p ? p(h, l) : FALSE;
}

// Returns a copy in z-order, topmost first, so callers may destroy or reorder windows while they
// walk it.
std::vector<HWND> top_levels() {
    Window* d = find_window(desktop());
    return d ? d->children : std::vector<HWND>{};
}

// Icon titles are the system's own windows: the programs' enumerations and z-order walks pass
// them by (this session's programs walk their children without skipping owned windows).
bool program_visible(HWND hwnd) {
    Window* w = find_window(hwnd);
    return w && !w->title_of;
}

// The list is fixed before the first callback. A window destroyed by an earlier callback fails
// program_visible and is passed over. An empty list gives TRUE.
BOOL enum_list(const std::vector<HWND>& list, FARPROC fn, WNDENUMPROC direct, LPARAM l) {
    for (HWND h : list)
        if (program_visible(h) && !call_enum(fn, direct, h, l)) return FALSE;
    return TRUE;
}

// Depth first, with a window placed ahead of its own descendants.
void collect_descendants(HWND parent, std::vector<HWND>& out) {
    Window* p = find_window(parent);
    if (!p) return;
    for (HWND c : p->children) {
        out.push_back(c);
        collect_descendants(c, out);
    }
}

std::vector<HWND> task_top_levels(HTASK task) {
    std::vector<HWND> out;
    for (HWND h : top_levels())
        if (Window* w = find_window(h); w && w->task == task) out.push_back(h);
    return out;
}

// An integer atom becomes text, so both kinds of name share one comparison: atom 49 gives the key
// "#49" and sets atom to 49, while a string leaves atom at 0. Callers rule out a null name first.
std::string prop_key(LPCSTR name, ATOM& atom) {
    atom = 0;
    if (IS_INTRESOURCE(name)) {
        atom = WORD(std::uintptr_t(name));
        return "#" + std::to_string(atom);
    }
    return name;
}

// Names match without regard to case. The result points into the window's vector and is good only
// until a property is added or removed.
Property* find_prop(Window* w, LPCSTR name) {
    if (!w || !name) return nullptr;
    ATOM atom;
    std::string key = prop_key(name, atom);
    for (Property& p : w->props)
        if (strcasecmp(p.name.c_str(), key.c_str()) == 0) return &p;
    return nullptr;
}

}  // namespace

// Ends a task's windows when its WinMain returns, as Windows does.
void destroy_task_windows(HTASK task) {
    // Destroying these also takes their children and owned windows, so later handles in the list
    // may already be gone; DestroyWindow answers FALSE for those.
    for (HWND h : task_top_levels(task)) DestroyWindow(h);
    // What remains are windows this task created inside windows of other tasks, which the
    // top-level pass cannot reach.
    std::vector<HWND> all;
    collect_descendants(desktop(), all);
    for (HWND h : all)
        if (Window* w = find_window(h); w && w->task == task) DestroyWindow(h);
}

}  // namespace session::user

using namespace session;
using namespace session::user;

// Builds the window hidden, links it into the tree, then sends WM_NCCREATE, WM_CREATE, WM_SIZE and
// WM_MOVE before showing it. Any of these handlers may destroy the window, so it is looked up
// again between steps and 0 is returned once it has gone.
HWND CreateWindowEx(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y,
                    int cx, int cy, HWND parent_or_owner, HMENU menu, HINSTANCE instance,
                    LPVOID param) {
    WindowClass* cls = find_class(class_name, instance);
    if (!cls) return 0;
    bool child = (style & WS_CHILD) != 0;
    HWND parent = desktop(), owner = 0;
    if (child) {
        if (!find_window(parent_or_owner)) return 0;
        parent = parent_or_owner;
    } else if (parent_or_owner) {
        // An owner is always a top-level window: a child given here is replaced by the top-level
        // window it sits in.
        owner = top_level_of(parent_or_owner);
        if (!owner) return 0;
    }
    if (is_overlapped(style)) style |= WS_CAPTION | WS_CLIPSIBLINGS;
    default_position(style, x, y, cx, cy);

    auto win = std::make_unique<Window>();
    win->cls = cls;
    win->task = scheduler::current();
    win->instance = instance;
    win->parent = parent;
    win->owner = owner;
    // These three bits are held back and take effect through ShowWindow at the end, so the window
    // is still hidden while its creation messages run.
    win->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    win->ex_style = ex_style;
    win->id = WORD(menu);
    win->proc = cls->proc;
    win->extra.assign(size_t(cls->wnd_extra), 0);
    // The class menu is only a fallback: a menu passed by the caller wins, and for a child the
    // argument is a control number.
    if (!child && !menu && !cls->menu_name.empty() && menu_bar_hooks().load)
        win->id = menu_bar_hooks().load(instance, cls->menu_name.c_str());
    // The caller's position is relative to the parent's client area, while window is kept in
    // screen coordinates and normal stays relative. With the parent's client at 100,50, a window
    // at 10,20 sized 200 by 80 gets the screen rectangle 110,70 to 310,150.
    Window* p = find_window(parent);
    POINT origin = p ? POINT{p->client.left, p->client.top} : POINT{0, 0};
    win->window = RECT{origin.x + x, origin.y + y, origin.x + x + cx, origin.y + y + cy};
    win->client = win->window;
    win->normal = RECT{x, y, x + cx, y + cy};
    HWND hwnd = add_window(std::move(win));
    if (!hwnd) return 0;
    ++cls->windows;
    // A new child goes below its siblings, a new top-level window above the others.
    link_child(find_window(parent), hwnd, child ? HWND_BOTTOM : HWND_TOP);

    if ((style & WS_THICKFRAME) || is_overlapped(style)) {
        MINMAXINFO mmi = min_max_info(hwnd);
        if (Window* w = find_window(hwnd); w && (style & WS_THICKFRAME)) {
            // Within the tracking sizes; when the maximum lies below the minimum, the minimum wins.
            cx = std::max(std::min(cx, int(mmi.ptMaxTrackSize.x)), int(mmi.ptMinTrackSize.x));
            cy = std::max(std::min(cy, int(mmi.ptMaxTrackSize.y)), int(mmi.ptMinTrackSize.y));
            w->window.right = w->window.left + cx;
            w->window.bottom = w->window.top + cy;
        }
    }
    // The handlers see the position and size after defaults and limits, but the style still with
    // its show bits and the parent as the caller passed it.
    CREATESTRUCT cs{param, instance, menu,        parent_or_owner, cy,         cx,
                    y,     x,        LONG(style), title,           class_name, ex_style};
    // Refusal here frees the window at once: it hears WM_NCDESTROY but no WM_DESTROY, as WM_CREATE
    // never ran. A refusal of WM_CREATE goes through the full DestroyWindow.
    if (!SendMessage(hwnd, WM_NCCREATE, 0, LPARAM(&cs))) {
        free_tree(hwnd);
        return 0;
    }
    Window* w = find_window(hwnd);
    if (!w) return 0;
    place_window(hwnd, w->window);
    if (SendMessage(hwnd, WM_CREATE, 0, LPARAM(&cs)) == -1) {
        DestroyWindow(hwnd);
        return 0;
    }
    w = find_window(hwnd);
    if (!w) return 0;
    RECT rc = w->client;
    // Taken before WM_SIZE is sent, so that w is not used after a handler has run. WM_MOVE reports
    // the client corner: a window at 10,20 in its parent whose client area starts 4 across and 23
    // down reports 14,43.
    RECT in_parent = rect_in_parent(w);
    int dx = rc.left - w->window.left, dy = rc.top - w->window.top;
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.right - rc.left, rc.bottom - rc.top));
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(in_parent.left + dx, in_parent.top + dy));
    notify_parents(hwnd, WM_CREATE);
    if (!IsWindow(hwnd)) return 0;
    // WS_MINIMIZE wins when both it and WS_MAXIMIZE are given.
    if (style & WS_MINIMIZE)
        ShowWindow(hwnd, (style & WS_VISIBLE) ? SW_SHOWMINNOACTIVE : SW_MINIMIZE);
    else if (style & WS_MAXIMIZE)
        ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    else if (style & WS_VISIBLE)
        ShowWindow(hwnd, SW_SHOW);
    // The calls above set the minimized or maximized state by showing the window, so one created
    // without WS_VISIBLE is hidden again here.
    if ((style & (WS_MINIMIZE | WS_MAXIMIZE)) && !(style & WS_VISIBLE) && IsWindow(hwnd))
        ShowWindow(hwnd, SW_HIDE);
    return IsWindow(hwnd) ? hwnd : 0;
}

HWND CreateWindow(LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int cx, int cy,
                  HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    return CreateWindowEx(0, class_name, title, style, x, y, cx, cy, parent, menu, instance, param);
}

// The order matters: hide, move the focus, tell the parents, destroy owned windows, pass on the
// activation, and only then send WM_DESTROY and free the tree. The earlier steps need the window
// still linked and valid.
BOOL DestroyWindow(HWND hwnd) {
    Window* w = find_window(hwnd);
    // The destroying flag stops a handler that calls DestroyWindow on the same window again from
    // starting a second teardown.
    if (!w || w->destroying || hwnd == desktop()) return FALSE;
    forget_icon_title(hwnd);
    w = find_window(hwnd);
    if (!w) return FALSE;
    w->destroying = true;
    if (w->style & WS_VISIBLE)
        SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    move_focus_out_of(hwnd);
    notify_parents(hwnd, WM_DESTROY);
    for (HWND h : top_levels())
        if (Window* o = find_window(h); o && o->owner == hwnd) DestroyWindow(h);
    // Handlers run since move_focus_out_of may have put the focus or capture back inside. It is
    // cleared directly now, without messages, so no handle to a freed window stays behind.
    Focus& f = focus_state();
    if (f.focus && in_subtree(f.focus, hwnd)) f.focus = 0;
    if (f.capture && in_subtree(f.capture, hwnd)) f.capture = 0;
    if (f.active == hwnd) activate_other(hwnd);
    // Covers the case where activate_other left this window active.
    if (f.active == hwnd) f.active = 0;
    send_destroy(hwnd);
    free_tree(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    return find_window(hwnd) ? TRUE : FALSE;
}

LRESULT CallWindowProc(FARPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WNDPROC fn = session::proc_pointer<WNDPROC>(proc);
    return fn ? fn(hwnd, msg, wParam, lParam) : 0;
}

WORD GetWindowWord(HWND hwnd, int index) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    switch (index) {
        case GWW_HINSTANCE:
            return w->instance;
        case GWW_HWNDPARENT:
            return is_top_level(w) ? w->owner : w->parent;
        case GWW_ID:
            return w->id;
    }
    // Both bytes must lie within the extra bytes: with 4 of them the highest index is 2. The low
    // byte comes first, so 34 12 in hex reads as 1234.
    if (index < 0 || index + 2 > int(w->extra.size())) return 0;
    return WORD(w->extra[size_t(index)] | (w->extra[size_t(index) + 1] << 8));
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    WORD old = GetWindowWord(hwnd, index);
    switch (index) {
        case GWW_HINSTANCE:
            w->instance = value;
            return old;
        case GWW_ID:
            w->id = value;
            return old;
        case GWW_HWNDPARENT:
            // Only the owner of a top-level window can be set here. A child's parent is left as it
            // is, because changing it means relinking the child lists, which SetParent does.
            if (is_top_level(w)) w->owner = value;
            return old;
    }
    if (index < 0 || index + 2 > int(w->extra.size())) return 0;
    w->extra[size_t(index)] = BYTE(value);
    w->extra[size_t(index) + 1] = BYTE(value >> 8);
    return old;
}

LONG GetWindowLong(HWND hwnd, int index) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    switch (index) {
        case GWL_WNDPROC:
            return LONG(w->proc);
        case GWL_STYLE:
            return LONG(w->style);
        case GWL_EXSTYLE:
            return LONG(w->ex_style);
    }
    if (index < 0 || index + 4 > int(w->extra.size())) return 0;
    LONG v;
    // Copied byte by byte because the index need not be a multiple of 4.
    std::memcpy(&v, &w->extra[size_t(index)], 4);
    return v;
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    LONG old = GetWindowLong(hwnd, index);
    switch (index) {
        case GWL_WNDPROC:
            // A procedure that cannot be resolved is refused and the old one stays, so messages
            // still have somewhere to go.
            if (!session::proc_pointer<WNDPROC>(FARPROC(value))) return 0;
            w->proc = FARPROC(value);
            return old;
        case GWL_STYLE:
            // Only the bits are stored; nothing is shown, hidden or redrawn from here.
            w->style = DWORD(value);
            return old;
        case GWL_EXSTYLE:
            w->ex_style = DWORD(value);
            return old;
    }
    if (index < 0 || index + 4 > int(w->extra.size())) return 0;
    std::memcpy(&w->extra[size_t(index)], &value, 4);
    return old;
}

BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data) {
    Window* w = find_window(hwnd);
    if (!w || !name) return FALSE;
    // An existing name has its data replaced, so a window holds one entry per name, letter case
    // aside.
    if (Property* p = find_prop(w, name)) {
        p->data = data;
        return TRUE;
    }
    Property p;
    p.name = prop_key(name, p.atom);
    p.data = data;
    w->props.push_back(p);
    return TRUE;
}

HANDLE GetProp(HWND hwnd, LPCSTR name) {
    Property* p = find_prop(find_window(hwnd), name);
    return p ? p->data : 0;
}

HANDLE RemoveProp(HWND hwnd, LPCSTR name) {
    Window* w = find_window(hwnd);
    Property* p = find_prop(w, name);
    if (!p) return 0;
    // Read before the erase, which moves later entries into this slot.
    HANDLE data = p->data;
    w->props.erase(w->props.begin() + (p - w->props.data()));
    return data;
}

namespace {

// Returns the last callback's value, or -1 when there was no window, callback or property. A zero
// from the callback stops the walk.
int enum_props(HWND hwnd, PROPENUMPROC fn) {
    Window* w = find_window(hwnd);
    if (!w || !fn) return -1;
    // The callback may remove properties, so a copy is walked; the string names it receives point
    // into this copy and last only until the enumeration ends.
    std::vector<Property> props = w->props;
    int last = -1;
    for (const Property& p : props) {
        LPCSTR name = p.atom ? MAKEINTATOM(p.atom) : p.name.c_str();
        last = fn(hwnd, name, p.data);
        if (!last) break;
    }
    return last;
}

}  // namespace

int EnumProps(HWND hwnd, FARPROC fn) {
    return enum_props(hwnd, session::proc_pointer<PROPENUMPROC>(fn));
}
int EnumProps(HWND hwnd, PROPENUMPROC fn) {
    return enum_props(hwnd, fn);
}

void SetWindowText(HWND hwnd, LPCSTR text) {
    SendMessage(hwnd, WM_SETTEXT, 0, LPARAM(text ? text : ""));
}

int GetWindowText(HWND hwnd, LPSTR buffer, int max) {
    if (!buffer || max <= 0) return 0;
    // Emptied first, so a window that does not answer WM_GETTEXT leaves an empty string.
    buffer[0] = 0;
    return int(SendMessage(hwnd, WM_GETTEXT, WPARAM(max), LPARAM(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
    return int(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

HWND GetParent(HWND hwnd) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    return is_top_level(w) ? w->owner : w->parent;
}

HWND SetParent(HWND hwnd, HWND new_parent) {
    Window* w = find_window(hwnd);
    if (!w || hwnd == desktop()) return 0;
    if (!new_parent) new_parent = desktop();
    Window* np = find_window(new_parent);
    // A window cannot move into itself or its own descendants, which would close the parent chain
    // into a loop.
    if (!np || in_subtree(new_parent, hwnd)) return 0;
    HWND old = w->parent;
    bool visible = (w->style & WS_VISIBLE) != 0;
    if (visible) ShowWindow(hwnd, SW_HIDE);
    w = find_window(hwnd);
    np = find_window(new_parent);
    if (!w || !np) return 0;
    // Measured against the old parent, so it must come before the relinking. The offset is then
    // kept: a child at 10,10 moved to a parent whose client starts at 300,200 lands at 310,210 on
    // the screen.
    RECT rel = rect_in_parent(w);
    unlink_child(w);
    w->parent = new_parent;
    link_child(np, hwnd, HWND_TOP);
    OffsetRect(&rel, np->client.left, np->client.top);
    place_window(hwnd, rel);
    if (visible) ShowWindow(hwnd, SW_SHOWNA);
    // The desktop as old parent is reported as 0, the same value that a refusal gives.
    return old == desktop() ? 0 : old;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    if (cmd == GW_OWNER) return is_top_level(w) ? w->owner : 0;
    std::vector<HWND> sib;
    Window* p = cmd == GW_CHILD ? w : find_window(w->parent);
    if (!p) return 0;
    // The window asked about stays in the list even when it is an icon title, so its neighbours
    // can still be found.
    for (HWND h : p->children)
        if (program_visible(h) || h == hwnd) sib.push_back(h);
    if (cmd == GW_CHILD) return sib.empty() ? 0 : sib.front();
    auto it = std::find(sib.begin(), sib.end(), hwnd);
    if (it == sib.end()) return 0;
    switch (cmd) {
        case GW_HWNDFIRST:
            return sib.front();
        case GW_HWNDLAST:
            return sib.back();
        case GW_HWNDNEXT:
            return (it + 1) == sib.end() ? 0 : *(it + 1);
        case GW_HWNDPREV:
            return it == sib.begin() ? 0 : *(it - 1);
    }
    return 0;
}

HWND GetTopWindow(HWND hwnd) {
    return GetWindow(hwnd ? hwnd : desktop(), GW_CHILD);
}

HWND GetNextWindow(HWND hwnd, UINT flag) {
    if (flag != GW_HWNDNEXT && flag != GW_HWNDPREV) return 0;
    return GetWindow(hwnd, flag);
}

// The climb ends at the first window without WS_CHILD, so owned popups do not count, nor does a
// window count as its own child.
BOOL IsChild(HWND parent, HWND hwnd) {
    Window* w = find_window(hwnd);
    while (w && (w->style & WS_CHILD)) {
        if (w->parent == parent) return TRUE;
        w = find_window(w->parent);
    }
    return FALSE;
}

HTASK GetWindowTask(HWND hwnd) {
    Window* w = find_window(hwnd);
    return w ? w->task : 0;
}

HWND GetDesktopWindow() {
    return desktop();
}

// Returns the topmost match. A null class or title matches anything; a class may be given as an
// atom, and text must match in full, letter case aside.
HWND FindWindow(LPCSTR class_name, LPCSTR title) {
    for (HWND h : top_levels()) {
        Window* w = find_window(h);
        if (!w || !program_visible(h)) continue;
        if (class_name) {
            if (IS_INTRESOURCE(class_name)) {
                if (w->cls->atom != WORD(std::uintptr_t(class_name))) continue;
            } else if (strcasecmp(w->cls->name.c_str(), class_name) != 0) {
                continue;
            }
        }
        if (title && strcasecmp(w->text.c_str(), title) != 0) continue;
        return h;
    }
    return 0;
}

BOOL EnumWindows(FARPROC fn, LPARAM l) {
    return enum_list(top_levels(), fn, nullptr, l);
}
BOOL EnumWindows(WNDENUMPROC fn, LPARAM l) {
    return enum_list(top_levels(), 0, fn, l);
}

// Takes in all levels below the parent, not just direct children, and the list is complete before
// the first callback runs.
BOOL EnumChildWindows(HWND parent, FARPROC fn, LPARAM l) {
    std::vector<HWND> all;
    collect_descendants(parent, all);
    return enum_list(all, fn, nullptr, l);
}
BOOL EnumChildWindows(HWND parent, WNDENUMPROC fn, LPARAM l) {
    std::vector<HWND> all;
    collect_descendants(parent, all);
    return enum_list(all, 0, fn, l);
}

BOOL EnumTaskWindows(HTASK task, FARPROC fn, LPARAM l) {
    return enum_list(task_top_levels(task), fn, nullptr, l);
}
BOOL EnumTaskWindows(HTASK task, WNDENUMPROC fn, LPARAM l) {
    return enum_list(task_top_levels(task), 0, fn, l);
}
