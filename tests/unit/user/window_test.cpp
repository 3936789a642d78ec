// Windows: the message order of CreateWindow and DestroyWindow, window words and subclassing,
// properties, text, the window tree, and calls on invalid handles.
#include <cstring>

#include "unit/user/session_fixture.h"

using fixture::messages_of;
using fixture::SessionTest;

namespace {

// A filter for messages_of, which looks each logged message up in it; the order here has no effect
// on the result. Messages outside the list, such as those for activation or painting, are dropped
// before comparing.
constexpr std::initializer_list<UINT> kCreation = {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE,
                                                   WM_CREATE,        WM_SIZE,     WM_MOVE,
                                                   WM_PARENTNOTIFY,  WM_DESTROY,  WM_NCDESTROY};

// Instance 1 matches the one register_class uses. For a WS_CHILD window the menu argument carries
// the child id. The text test depends on the five-letter title.
HWND create(LPCSTR cls, DWORD style, HWND parent = 0, int id = 0) {
    return CreateWindow(cls, "title", style, 10, 20, 200, 100, parent, HMENU(id), 1, nullptr);
}

}  // namespace

// The handles are captured by reference because the messages are compared after the task has
// ended, when the log holds the windows' whole life from creation to WM_NCDESTROY.
TEST_F(SessionTest, CreateWindow_SendsWindowsCreationOrder) {
    HWND top = 0, child = 0;
    task([&] {
        fixture::register_class("LOG");
        top = create("LOG", WS_OVERLAPPEDWINDOW);
        child = create("LOG", WS_CHILD, top, 5);
    });
    // The task's end (its body returned) destroys what it left behind.
    EXPECT_EQ(messages_of(top, kCreation),
              (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE,
                                 WM_MOVE, WM_PARENTNOTIFY, WM_DESTROY, WM_NCDESTROY}));
    // Unlike the overlapped parent, the child gets no WM_GETMINMAXINFO, and WM_PARENTNOTIFY goes
    // to the parent only.
    EXPECT_EQ(messages_of(child, kCreation),
              (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE,
                                 WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(top));
    // The parent hears of the child with its id and handle.
    for (const fixture::Logged& e : fixture::log()) {
        // The loop would pass silently if nothing matched; the list compared above already proves
        // that the parent got this message once.
        if (e.hwnd == top && e.message == WM_PARENTNOTIFY) {
            EXPECT_EQ(e.wParam, WM_CREATE);
            EXPECT_EQ(LOWORD(e.lParam), child);
            EXPECT_EQ(HIWORD(e.lParam), 5);
        }
    }
}

TEST_F(SessionTest, DestroyWindow_DestroysParentFirstAndFreesChildrenFirst) {
    HWND top = 0, child = 0, grandchild = 0;
    task([&] {
        fixture::register_class("LOG");
        top = create("LOG", WS_OVERLAPPED);
        child = create("LOG", WS_CHILD | WS_VISIBLE, top);
        grandchild = create("LOG", WS_CHILD | WS_VISIBLE, child);
        // Drops the creation messages so that only the destruction is examined.
        fixture::log().clear();
        EXPECT_TRUE(DestroyWindow(top));
    });
    // Keeps the handle with each message, since the order between windows matters here and
    // messages_of shows one window at a time. WM_DESTROY goes down the tree from the top, then
    // WM_NCDESTROY comes back up from the grandchild.
    std::vector<std::pair<HWND, UINT>> order;
    for (const fixture::Logged& e : fixture::log())
        if (e.message == WM_DESTROY || e.message == WM_NCDESTROY)
            order.push_back({e.hwnd, e.message});
    EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{{top, WM_DESTROY},
                                                         {child, WM_DESTROY},
                                                         {grandchild, WM_DESTROY},
                                                         {grandchild, WM_NCDESTROY},
                                                         {child, WM_NCDESTROY},
                                                         {top, WM_NCDESTROY}}));
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(grandchild));
}

namespace {

// FALSE from WM_NCCREATE stops creation before WM_CREATE, so the window is told of its end by
// WM_NCDESTROY alone.
LRESULT refusing_nccreate(HWND h, UINT m, WPARAM w, LPARAM l) {
    fixture::log().push_back({h, m, w, l});
    if (m == WM_NCCREATE) return FALSE;
    return DefWindowProc(h, m, w, l);
}

// Returning -1 from WM_CREATE fails at a later stage, when the window has been through
// WM_NCCALCSIZE; it then gets both WM_DESTROY and WM_NCDESTROY.
LRESULT refusing_create(HWND h, UINT m, WPARAM w, LPARAM l) {
    fixture::log().push_back({h, m, w, l});
    if (m == WM_CREATE) return -1;
    return DefWindowProc(h, m, w, l);
}

}  // namespace

TEST_F(SessionTest, CreateWindow_FailsWhenTheWindowRefusesAndCleansUp) {
    // Start at 1 so that the zeros checked below must come from CreateWindow.
    HWND a = 1, b = 1;
    task([&] {
        fixture::register_class("NONC", refusing_nccreate);
        fixture::register_class("NOCR", refusing_create);
        a = create("NONC", WS_POPUP);
        b = create("NOCR", WS_POPUP);
    });
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    // front() and back() are undefined on an empty vector, so the test stops here if nothing was
    // logged.
    ASSERT_GE(fixture::log().size(), 2u);
    // CreateWindow returned 0 both times, so the log is the only source of the handles: the first
    // entry belongs to the first window, the last to the second. As messages_of selects by handle,
    // the expected lists also need the two handles to differ.
    HWND refused = fixture::log().front().hwnd;
    EXPECT_EQ(messages_of(refused, kCreation), (std::vector<UINT>{WM_NCCREATE, WM_NCDESTROY}));
    HWND failed = fixture::log().back().hwnd;
    EXPECT_EQ(messages_of(failed, kCreation),
              (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(failed));
}

TEST_F(SessionTest, CreateWindow_RejectsUnknownClassesAndChildrenWithoutParent) {
    HWND unknown = 1, orphan = 1;
    task([&] {
        fixture::register_class("LOG");
        unknown = create("NOSUCH", WS_POPUP);
        // The class exists, so the failure comes from WS_CHILD without a parent.
        orphan = create("LOG", WS_CHILD, 0);
    });
    EXPECT_EQ(unknown, 0);
    EXPECT_EQ(orphan, 0);
}

TEST_F(SessionTest, RegisterClass_RefusesDuplicatesAndKeepsClassData) {
    ATOM first = 0, second = 1;
    WNDCLASS info{};
    BOOL found = FALSE;
    WORD extra = 0;
    task([&] {
        WNDCLASS wc{};
        wc.lpfnWndProc = fixture::logging_proc;
        wc.hInstance = 1;
        wc.cbClsExtra = 4;
        wc.cbWndExtra = 6;
        wc.hCursor = 0x55;
        wc.lpszClassName = "Dup";
        // The same name is registered twice for one instance: the first call gives a nonzero atom,
        // the second 0.
        first = RegisterClass(&wc);
        second = RegisterClass(&wc);
        // Class names ignore case: "Dup", "DUP" and "dup" all reach the same class.
        found = GetClassInfo(1, "DUP", &info);
        HWND w = create("dup", WS_POPUP);
        // With 4 extra class bytes, offset 2 is the last that holds a whole word, in bytes 2 and
        // 3. Offset 3 would also need byte 4, so reading there gives 0.
        SetClassWord(w, 2, 0xBEEF);
        extra = GetClassWord(w, 2);
        EXPECT_EQ(GetClassWord(w, 3), 0);  // past the class's extra bytes
        EXPECT_EQ(GetClassWord(w, GCW_HCURSOR), 0x55);
        EXPECT_EQ(GetClassWord(w, GCW_CBWNDEXTRA), 6);
        EXPECT_FALSE(UnregisterClass("Dup", 1));  // a window still uses it
        // The window has to go first; the same UnregisterClass call then succeeds.
        DestroyWindow(w);
        EXPECT_TRUE(UnregisterClass("Dup", 1));
    });
    EXPECT_NE(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(found);
    EXPECT_EQ(info.cbWndExtra, 6);
    EXPECT_EQ(extra, 0xBEEF);
}

namespace {

// The procedure that subclass_proc forwards to. It sits at file scope because a window procedure
// can't capture variables, and it must be set before the subclassed window gets a message.
FARPROC g_previous = 0;

// Adds 1000 to the base answer for WM_USER, so 1007 proves that both procedures ran: 7 from
// base_proc plus 1000 here. Everything else is passed through unchanged.
LRESULT subclass_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_USER) return 1000 + CallWindowProc(g_previous, h, m, w, l);
    return CallWindowProc(g_previous, h, m, w, l);
}

LRESULT base_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_USER) return 7;
    return DefWindowProc(h, m, w, l);
}

}  // namespace

TEST_F(SessionTest, SetWindowLong_SubclassesThroughProcedureValues) {
    LRESULT before = 0, during = 0, after = 0;
    task([&] {
        fixture::register_class("BASE", base_proc);
        HWND w = create("BASE", WS_POPUP);
        before = SendMessage(w, WM_USER, 0, 0);
        FARPROC mine = MakeProcInstance(subclass_proc, 1);
        // SetWindowLong returns the value it replaces, which is kept both for forwarding and for
        // undoing the subclassing later.
        g_previous = FARPROC(SetWindowLong(w, GWL_WNDPROC, LONG(mine)));
        EXPECT_EQ(FARPROC(GetWindowLong(w, GWL_WNDPROC)), mine);
        // A saved procedure fits in two 16-bit properties, as the hook library keeps it.
        SetProp(w, "LO", LOWORD(g_previous));
        SetProp(w, "HI", HIWORD(g_previous));
        EXPECT_EQ(MAKELONG(GetProp(w, "LO"), GetProp(w, "HI")), LONG(g_previous));
        during = SendMessage(w, WM_USER, 0, 0);
        // Putting the old procedure back ends the subclassing, so WM_USER gives 7 again.
        SetWindowLong(w, GWL_WNDPROC, LONG(g_previous));
        after = SendMessage(w, WM_USER, 0, 0);
        EXPECT_EQ(SetWindowLong(w, GWL_WNDPROC, 0x12345), 0);  // not a procedure value
    });
    EXPECT_EQ(before, 7);
    EXPECT_EQ(during, 1007);
    EXPECT_EQ(after, 7);
}

TEST_F(SessionTest, WindowWords_StayInsideTheExtraBytes) {
    task([] {
        WNDCLASS wc{};
        wc.lpfnWndProc = fixture::logging_proc;
        wc.hInstance = 1;
        wc.cbWndExtra = 6;
        wc.lpszClassName = "EXTRA";
        RegisterClass(&wc);
        HWND w = create("EXTRA", WS_POPUP);
        // Extra bytes start at zero, and each setter returns the value that was there before.
        EXPECT_EQ(SetWindowWord(w, 0, 0x1111), 0);
        EXPECT_EQ(SetWindowWord(w, 0, 0x2222), 0x1111);
        // The long fills bytes 2 to 5, the last four of the six, with its low word first; the word
        // at offset 2 is therefore 0x4444 and the one at 4 is 0x3333.
        SetWindowLong(w, 2, 0x33334444);
        EXPECT_EQ(GetWindowWord(w, 2), 0x4444);
        EXPECT_EQ(GetWindowLong(w, 2), 0x33334444);
        // A word at 5 would need byte 6, one past the end. Byte 5 now holds 0x33, so the 0 can't
        // be stored data.
        EXPECT_EQ(GetWindowWord(w, 5), 0);
        // A long at 4 would need bytes 4 to 7 and is refused, even though its first half would
        // fit.
        EXPECT_EQ(SetWindowLong(w, 4, 1), 0);
        EXPECT_EQ(GetWindowWord(w, GWW_HINSTANCE), 1);
        // Other style bits may be set, so only WS_POPUP is compared. It is the top bit of the
        // long, hence the casts to unsigned.
        EXPECT_EQ(DWORD(GetWindowLong(w, GWL_STYLE)) & WS_POPUP, DWORD(WS_POPUP));
    });
}

namespace {

int g_props = 0;
// Sums the data, which makes the result independent of the enumeration order. Returning TRUE keeps
// the enumeration going.
BOOL count_prop(HWND, LPCSTR, HANDLE data) {
    g_props += data;
    return TRUE;
}

}  // namespace

TEST_F(SessionTest, Properties_AreFoundByNameOrAtomAndEnumerated) {
    task([] {
        fixture::register_class("LOG");
        HWND w = create("LOG", WS_POPUP);
        EXPECT_TRUE(SetProp(w, "Tag", 3));
        // An integer atom can stand in for the name string, and it is looked up by its value.
        EXPECT_TRUE(SetProp(w, MAKEINTATOM(0xC123), 4));
        EXPECT_EQ(GetProp(w, "TAG"), 3);
        EXPECT_EQ(GetProp(w, MAKEINTATOM(0xC123)), 4);
        g_props = 0;
        EnumProps(w, count_prop);
        // 3 from "Tag" plus 4 from the atom: both kinds of property were visited.
        EXPECT_EQ(g_props, 7);
        // RemoveProp hands back the data it removes, here under another spelling of the name; a
        // second removal finds nothing and gives 0.
        EXPECT_EQ(RemoveProp(w, "tag"), 3);
        EXPECT_EQ(GetProp(w, "Tag"), 0);
        EXPECT_EQ(RemoveProp(w, "tag"), 0);
    });
}

TEST_F(SessionTest, WindowText_GoesThroughMessagesAndIsCapped) {
    task([] {
        fixture::register_class("LOG");
        HWND w = create("LOG", WS_POPUP);
        // Room for five characters and the terminating zero, so "title" just fits.
        char buf[6];
        EXPECT_EQ(GetWindowText(w, buf, sizeof buf), 5);
        EXPECT_STREQ(buf, "title");
        SetWindowText(w, "a longer text");
        EXPECT_EQ(GetWindowTextLength(w), 13);
        // The result counts the characters copied, without the zero, not the full length of 13.
        EXPECT_EQ(GetWindowText(w, buf, sizeof buf), 5);
        EXPECT_STREQ(buf, "a lon");
        EXPECT_EQ(FindWindow("log", "A LONGER TEXT"), w);
        // A null class name matches windows of any class, so the title alone makes this search
        // fail.
        EXPECT_EQ(FindWindow(nullptr, "missing"), 0);
    });
}

TEST_F(SessionTest, WindowTree_ParentOwnerAndNavigation) {
    task([] {
        fixture::register_class("LOG");
        HWND owner = create("LOG", WS_OVERLAPPED);
        // A popup's parent argument makes that window its owner. GetParent reports the owner too,
        // but IsChild doesn't count the popup as a child.
        HWND popup = create("LOG", WS_POPUP, owner);
        HWND c1 = create("LOG", WS_CHILD, owner, 1);
        HWND c2 = create("LOG", WS_CHILD, owner, 2);
        HWND inner = create("LOG", WS_CHILD, c1, 3);
        EXPECT_EQ(GetParent(c1), owner);
        EXPECT_EQ(GetParent(popup), owner);
        EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
        // Children keep creation order; new top-level windows go on top.
        EXPECT_EQ(GetWindow(owner, GW_CHILD), c1);
        EXPECT_EQ(GetWindow(c1, GW_HWNDNEXT), c2);
        EXPECT_EQ(GetWindow(c2, GW_HWNDNEXT), 0);
        EXPECT_EQ(GetWindow(c2, GW_HWNDFIRST), c1);
        EXPECT_EQ(GetTopWindow(0), popup);
        // IsChild looks through all levels: inner is a child of c1, which is a child of owner.
        EXPECT_TRUE(IsChild(owner, inner));
        EXPECT_FALSE(IsChild(owner, popup));
        EXPECT_EQ(GetWindowTask(inner), GetCurrentTask());
        // SetParent returns the former parent, so c1 here, and 0 when it refuses.
        EXPECT_EQ(SetParent(inner, c2), c1);
        EXPECT_TRUE(IsChild(c2, inner));
        EXPECT_EQ(SetParent(owner, inner), 0);  // never under its own descendant
        // Destroying the owner takes its owned popup along.
        DestroyWindow(owner);
        EXPECT_FALSE(IsWindow(popup));
    });
}

namespace {

std::vector<HWND> g_seen;
// Records the window before deciding, so a limit of 1 still collects one. The count is the size of
// g_seen, which must therefore be cleared before each enumeration.
BOOL collect(HWND h, LPARAM stop_after) {
    g_seen.push_back(h);
    return int(g_seen.size()) < stop_after;
}

}  // namespace

TEST_F(SessionTest, Enumerators_VisitInZOrderAndStopEarly) {
    HWND a = 0, b = 0, c = 0;
    HTASK mine = 0;
    task([&] {
        fixture::register_class("LOG");
        mine = GetCurrentTask();
        a = create("LOG", WS_POPUP);
        b = create("LOG", WS_POPUP);
        c = create("LOG", WS_CHILD, b);
        g_seen.clear();
        // The limit of 10 is never reached, so the enumeration finishes and returns TRUE. The
        // newest window comes first, and c is left out because it is a child window.
        EXPECT_TRUE(EnumTaskWindows(mine, MakeProcInstance(collect, 1), 10));
        EXPECT_EQ(g_seen, (std::vector<HWND>{b, a}));
        g_seen.clear();
        // The callback stops after the first window, and EnumWindows passes that on as FALSE. A
        // plain function is accepted here as well as a MakeProcInstance value.
        EXPECT_FALSE(EnumWindows(collect, 1));
        EXPECT_EQ(g_seen.size(), 1u);
        g_seen.clear();
        EnumChildWindows(b, collect, 10);
        EXPECT_EQ(g_seen, (std::vector<HWND>{c}));
    });
}

TEST_F(SessionTest, InvalidHandles_FailAsOnWindows) {
    const HWND bad[] = {0x0404, 0xFFFF, 0x1234};
    task([&] {
        for (HWND h : bad) {
            RECT r{1, 1, 1, 1};
            char buf[4] = "x";
            EXPECT_FALSE(IsWindow(h));
            EXPECT_FALSE(DestroyWindow(h));
            EXPECT_FALSE(ShowWindow(h, SW_SHOW));
            EXPECT_FALSE(SetWindowPos(h, 0, 0, 0, 1, 1, 0));
            EXPECT_EQ(GetWindowLong(h, GWL_STYLE), 0);
            EXPECT_EQ(SetWindowWord(h, GWW_ID, 3), 0);
            EXPECT_EQ(GetParent(h), 0);
            EXPECT_EQ(GetWindowText(h, buf, 4), 0);
            EXPECT_EQ(GetDC(h), 0);
            // The null paint structure means the handle has to be rejected before anything is
            // written through the pointer.
            EXPECT_EQ(BeginPaint(h, nullptr), 0);
            EXPECT_EQ(SetFocus(h), 0);
            EXPECT_EQ(SetActiveWindow(h), 0);
            EXPECT_FALSE(EnableWindow(h, FALSE));
            EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 0);
            EXPECT_FALSE(SetProp(h, "P", 1));
            EXPECT_EQ(GetClassName(h, buf, 4), 0);
            EXPECT_EQ(SetTimer(h, 1, 10, 0), 0);
            GetWindowRect(h, &r);
            EXPECT_TRUE(IsRectEmpty(&r));
            // Neither this call nor the next has its result checked; they only have to return
            // without harm to the session.
            InvalidateRect(h, nullptr, TRUE);
            UpdateWindow(h);
        }
    });
}
