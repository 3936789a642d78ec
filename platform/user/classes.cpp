// Window classes: RegisterClass and the class words and longs.
#include <strings.h>

#include <cstring>

#include "kernel/module_table.h"
#include "user/window_state.h"

namespace session::user {
namespace {

// Keeps the window classes in one shared list and answers registration, lookup and the class word
// and long calls from it. RegisterClass turns a WNDCLASS into a WindowClass record; lookups match
// by name or atom, then by instance or module, trying application classes before global ones. The
// word and long functions start from a window handle, follow the window's cls pointer and work on
// the shared record, so a change reaches the class and not one window. Those raw pointers hold
// only while the record stays in the list, so UnregisterClass refuses while the window count is
// above zero.
struct Classes {
    std::vector<std::unique_ptr<WindowClass>> list;
    // Named classes count up from 0xC000, where the Windows range of string atoms begins, so they
    // stay apart from smaller integer atoms.
    ATOM next_atom = 0xC000;
};

Classes& C() {
    static Classes c;
    return c;
}

// An atom passed in place of a pointer becomes "#" and its decimal value: 0x8002 gives "#32770". A
// real string keeps its case, since same_name does the case folding.
std::string class_key(LPCSTR name) {
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(WORD(std::uintptr_t(name)));
    return name;
}

// An atom is compared with the record's number, so a class registered by string is also found by
// the atom RegisterClass returned for it.
bool same_name(const WindowClass& c, LPCSTR name) {
    if (IS_INTRESOURCE(name)) return c.atom == WORD(std::uintptr_t(name));
    return strcasecmp(c.name.c_str(), name) == 0;
}

// An application class belongs to its module: every instance of the program that registered it
// may use it (the second copy of a program skips RegisterClass when hPrevInstance is set).
bool same_owner(const WindowClass& c, HINSTANCE instance) {
    if (c.instance == instance) return true;
    return c.module != 0 && c.module == module_of_instance(instance);
}

}  // namespace

// Two passes let an application class hide a global one of the same name, whatever their order in
// the list. The list keeps ownership of the result.
WindowClass* find_class(LPCSTR name, HINSTANCE instance) {
    if (!name) return nullptr;
    for (auto& c : C().list)
        if (!c->global && same_name(*c, name) && same_owner(*c, instance)) return c.get();
    for (auto& c : C().list)
        if (c->global && same_name(*c, name)) return c.get();
    return nullptr;
}

// Destroys the records, so WindowClass pointers taken earlier dangle. next_atom is not reset, so
// later named classes get fresh numbers.
void clear_classes() {
    C().list.clear();
}

namespace {

WindowClass* class_of(HWND hwnd) {
    Window* w = find_window(hwnd);
    return w ? w->cls : nullptr;
}

}  // namespace
}  // namespace session::user

using namespace session::user;

ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
    // The sizes are signed: a negative one would turn into a huge size_t in the assign below.
    if (wc->cbClsExtra < 0 || wc->cbWndExtra < 0) return 0;
    bool global = (wc->style & CS_GLOBALCLASS) != 0;
    for (auto& c : C().list) {
        if (!same_name(*c, wc->lpszClassName)) continue;
        // The same name clashes as soon as either class is global; two application classes clash
        // only when they share an owner.
        if (c->global || global || same_owner(*c, wc->hInstance)) return 0;
    }
    auto c = std::make_unique<WindowClass>();
    // A class named by an atom keeps that atom; a named class gets a new one.
    c->atom = IS_INTRESOURCE(wc->lpszClassName) ? WORD(std::uintptr_t(wc->lpszClassName))
                                                : C().next_atom++;
    c->name = class_key(wc->lpszClassName);
    c->style = wc->style;
    // What is stored is the result of MakeProcInstance for this instance, not the caller's raw
    // pointer.
    c->proc = MakeProcInstance(wc->lpfnWndProc, wc->hInstance);
    c->cls_extra = wc->cbClsExtra;
    c->wnd_extra = wc->cbWndExtra;
    c->instance = wc->hInstance;
    c->module = session::module_of_instance(wc->hInstance);
    c->icon = wc->hIcon;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    // A menu given by number is kept as "#n"; an empty menu_name means that no menu was given.
    if (wc->lpszMenuName) c->menu_name = class_key(wc->lpszMenuName);
    c->global = global;
    c->extra.assign(size_t(wc->cbClsExtra), 0);
    // Read before the move, after which c is null.
    ATOM atom = c->atom;
    C().list.push_back(std::move(c));
    return atom;
}

BOOL UnregisterClass(LPCSTR name, HINSTANCE instance) {
    auto& list = C().list;
    for (size_t i = 0; i < list.size(); ++i) {
        WindowClass& c = *list[i];
        if (!same_name(c, name) || (!c.global && !same_owner(c, instance))) continue;
        // Windows point straight at this record, so erasing it would leave them with a dangling
        // cls.
        if (c.windows > 0) return FALSE;
        list.erase(list.begin() + long(i));
        return TRUE;
    }
    return FALSE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR name, LPWNDCLASS out) {
    WindowClass* c = find_class(name, instance);
    if (!c || !out) return FALSE;
    out->style = c->style;
    out->lpfnWndProc = session::proc_pointer<WNDPROC>(c->proc);
    out->cbClsExtra = c->cls_extra;
    out->cbWndExtra = c->wnd_extra;
    out->hInstance = c->instance;
    out->hIcon = c->icon;
    out->hCursor = c->cursor;
    out->hbrBackground = c->background;
    // Both names point into the record, so the caller may use them only while the class stays
    // registered and unchanged.
    out->lpszMenuName = c->menu_name.empty() ? nullptr : c->menu_name.c_str();
    out->lpszClassName = c->name.c_str();
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int max) {
    WindowClass* c = class_of(hwnd);
    if (!c || !buffer || max <= 0) return 0;
    // One byte is kept for the terminating zero: "EDIT" with max 3 gives n = 2 and the buffer
    // holds "ED".
    int n = int(c->name.size()) < max - 1 ? int(c->name.size()) : max - 1;
    std::memcpy(buffer, c->name.data(), size_t(n));
    buffer[n] = 0;
    return n;
}

WORD GetClassWord(HWND hwnd, int index) {
    WindowClass* c = class_of(hwnd);
    if (!c) return 0;
    switch (index) {
        case GCW_HCURSOR:
            return c->cursor;
        case GCW_HICON:
            return c->icon;
        case GCW_HBRBACKGROUND:
            return c->background;
        case GCW_HMODULE:
            return c->instance;
        case GCW_CBWNDEXTRA:
            return WORD(c->wnd_extra);
        case GCW_CBCLSEXTRA:
            return WORD(c->cls_extra);
        case GCW_STYLE:
            return c->style;
        case GCW_ATOM:
            return c->atom;
    }
    // Both bytes must lie inside the extra area: with cls_extra 4 the last valid index is 2.
    if (index < 0 || index + 2 > c->cls_extra) return 0;
    // Low byte first: 0x34 followed by 0x12 reads as 0x1234. SetClassWord writes in the same
    // order.
    return WORD(c->extra[size_t(index)] | (c->extra[size_t(index) + 1] << 8));
}

WORD SetClassWord(HWND hwnd, int index, WORD value) {
    WindowClass* c = class_of(hwnd);
    if (!c) return 0;
    // Fetched through the getter before anything changes, so it obeys the same index rules and is
    // 0 for a bad index.
    WORD old = GetClassWord(hwnd, index);
    switch (index) {
        case GCW_HCURSOR:
            c->cursor = value;
            return old;
        case GCW_HICON:
            c->icon = value;
            return old;
        case GCW_HBRBACKGROUND:
            c->background = value;
            return old;
        case GCW_STYLE:
            c->style = value;
            return old;
        // These describe how the class was registered and can be read but not set; 0 comes back
        // and nothing changes.
        case GCW_HMODULE:
        case GCW_CBWNDEXTRA:
        case GCW_CBCLSEXTRA:
        case GCW_ATOM:
            return 0;
    }
    if (index < 0 || index + 2 > c->cls_extra) return 0;
    c->extra[size_t(index)] = BYTE(value);
    c->extra[size_t(index) + 1] = BYTE(value >> 8);
    return old;
}

LONG GetClassLong(HWND hwnd, int index) {
    WindowClass* c = class_of(hwnd);
    if (!c) return 0;
    if (index == GCL_WNDPROC) return LONG(c->proc);
    if (index < 0 || index + 4 > c->cls_extra) return 0;
    LONG v = 0;
    // Copied bytewise because index need not be a multiple of four.
    std::memcpy(&v, &c->extra[size_t(index)], 4);
    return v;
}

LONG SetClassLong(HWND hwnd, int index, LONG value) {
    WindowClass* c = class_of(hwnd);
    if (!c) return 0;
    LONG old = GetClassLong(hwnd, index);
    if (index == GCL_WNDPROC) {
        c->proc = FARPROC(value);
        return old;
    }
    if (index < 0 || index + 4 > c->cls_extra) return 0;
    std::memcpy(&c->extra[size_t(index)], &value, 4);
    return old;
}
