// The window system of USER (and the task services of KERNEL that go with its scheduler):
// classes, windows, messages and queues, hooks, timers, painting, input, system colours/metrics.
//
// Sections: styles and codes; structures; tasks and messages; hooks; timers; classes; windows;
// geometry; painting; activation and input; caret and cursor; colours and metrics; session.
#pragma once

#include "win16/messages.h"
#include "win16/types.h"

// ---- Window styles -----------------------------------------------------------------------------
#define WS_OVERLAPPED 0x00000000L
// The top bit of the 32-bit style. Held in a signed LONG, as CREATESTRUCT's style and
// GetWindowLong(GWL_STYLE) do, a popup's style turns negative, so cast it to DWORD before widening
// or comparing it; a plain & test on the bit still works.
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// Two bits, not one: WS_BORDER 0x00800000 plus WS_DLGFRAME 0x00400000. A window with just a border
// also gives a nonzero result for style & WS_CAPTION, so test (style & WS_CAPTION) == WS_CAPTION.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
// WS_GROUP and WS_TABSTOP share their bits with WS_MINIMIZEBOX and WS_MAXIMIZEBOX below. The bit
// alone does not tell which is meant: look at WS_CHILD first, since controls use the first pair
// and framed windows the second.
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
// WS_OVERLAPPED is 0, so style & WS_TILED is 0 for every window. An overlapped window is known by
// having neither WS_POPUP nor WS_CHILD.
#define WS_TILED WS_OVERLAPPED
#define WS_ICONIC WS_MINIMIZE
#define WS_SIZEBOX WS_THICKFRAME
// Comes to 0x00CF0000. The two low bits of that, 0x00030000, would read as group and tab stop on a
// child window.
#define WS_OVERLAPPEDWINDOW \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
// Comes to 0x80880000. It holds just the border half of WS_CAPTION, so a popup that wants a title
// bar has to add WS_CAPTION itself.
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW WS_CHILD
#define WS_TILEDWINDOW WS_OVERLAPPEDWINDOW

#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_ACCEPTFILES 0x00000010L
#define WS_EX_TRANSPARENT 0x00000020L

// ---- Class styles ------------------------------------------------------------------------------
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_KEYCVTWINDOW 0x0004
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOKEYCVT 0x0100
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_BYTEALIGNCLIENT 0x1000
#define CS_BYTEALIGNWINDOW 0x2000
#define CS_GLOBALCLASS 0x4000

// The cast through short makes this -32768 rather than 32768, so it equals a 16-bit coordinate of
// 0x8000 after sign extension to the int parameters of CreateWindow.
#define CW_USEDEFAULT ((int)(short)0x8000)

// ---- ShowWindow and SetWindowPos ---------------------------------------------------------------
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9

// WM_SHOWWINDOW lParam codes
#define SW_PARENTCLOSING 1
// These codes reuse the numbers of the ShowWindow commands: 2 is SW_OTHERZOOM in a WM_SHOWWINDOW
// lParam but SW_SHOWMINIMIZED as nCmdShow. Don't mix the two sets in one switch.
#define SW_OTHERZOOM 2
#define SW_PARENTOPENING 3
#define SW_OTHERUNZOOM 4

// WM_SIZE wParam codes
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2
#define SIZE_MAXSHOW 3
#define SIZE_MAXHIDE 4
#define SIZENORMAL SIZE_RESTORED
#define SIZEICONIC SIZE_MINIMIZED
#define SIZEFULLSCREEN SIZE_MAXIMIZED
#define SIZEZOOMSHOW SIZE_MAXSHOW
#define SIZEZOOMHIDE SIZE_MAXHIDE

// The first five flags switch work off, so passing 0 moves, resizes, reorders, redraws and
// activates. To change one aspect, name the others: a pure move is SWP_NOSIZE | SWP_NOZORDER |
// SWP_NOACTIVATE, 0x0015.
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_DRAWFRAME SWP_FRAMECHANGED
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOREPOSITION SWP_NOOWNERZORDER

#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
// HWND is an unsigned 16-bit type, so -1 becomes 0xFFFF, the same value as HWND_BROADCAST, and -2
// becomes 0xFFFE. HWND_TOP and HWND_DESKTOP likewise share 0. The function that receives the value
// decides its meaning, and a test such as hwnd < 0 can't detect these.
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)
#define HWND_DESKTOP ((HWND)0)
#define HWND_BROADCAST ((HWND)0xFFFF)

// ---- GetWindow, window words, class words ------------------------------------------------------
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

// The predefined fields have negative indices so that they can't collide with the extra bytes,
// which are addressed from 0 up. The GWL_ or GWW_ prefix tells whether to use the Long or the Word
// accessor.
#define GWL_WNDPROC (-4)
#define GWW_HINSTANCE (-6)
#define GWW_HWNDPARENT (-8)
#define GWW_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)

// A separate number space from the window indices: -8 is GCL_MENUNAME here but GWW_HWNDPARENT
// there, and -20 is GCW_CBCLSEXTRA here but GWL_EXSTYLE there. Passing one to the other family of
// functions still compiles.
#define GCW_HCURSOR (-12)
#define GCW_HICON (-14)
#define GCW_HBRBACKGROUND (-10)
#define GCW_HMODULE (-16)
#define GCW_CBWNDEXTRA (-18)
#define GCW_CBCLSEXTRA (-20)
#define GCL_WNDPROC (-24)
#define GCL_MENUNAME (-8)
#define GCW_STYLE (-26)
#define GCW_ATOM (-32)

// ---- Hit-test codes ----------------------------------------------------------------------------
#define HTERROR (-2)
// Negative, so a hit-test code taken from a message word must be cast back to short: LOWORD gives
// 65535 for HTTRANSPARENT, which matches nothing here.
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTGROWBOX 4
#define HTSIZE HTGROWBOX
#define HTMENU 5
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTMINBUTTON 8
#define HTREDUCE HTMINBUTTON
#define HTMAXBUTTON 9
#define HTZOOM HTMAXBUTTON
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
// The eight sizing edges and corners are consecutive, 10 to 17, so one range test finds them.
// HTBORDER (18), the edge of a window that can't be sized, must stay outside the range, and so
// does HTGROWBOX (4).
#define HTSIZEFIRST HTLEFT
#define HTSIZELAST HTBOTTOMRIGHT
#define HTBORDER 18

// WM_MOUSEACTIVATE results
#define MA_ACTIVATE 1
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3

// ---- WM_SYSCOMMAND codes -----------------------------------------------------------------------
#define SC_SIZE 0xF000
// The codes step by 0x10 because the low four bits of a WM_SYSCOMMAND wParam can carry extra
// information. Mask before comparing: 0xF012 & 0xFFF0 gives 0xF010, SC_MOVE.
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_ICON SC_MINIMIZE
#define SC_MAXIMIZE 0xF030
#define SC_ZOOM SC_MAXIMIZE
#define SC_NEXTWINDOW 0xF040
#define SC_PREVWINDOW 0xF050
#define SC_CLOSE 0xF060
#define SC_VSCROLL 0xF070
#define SC_HSCROLL 0xF080
#define SC_MOUSEMENU 0xF090
#define SC_KEYMENU 0xF100
#define SC_ARRANGE 0xF110
#define SC_RESTORE 0xF120
#define SC_TASKLIST 0xF130
#define SC_SCREENSAVE 0xF140
#define SC_HOTKEY 0xF150

// ---- Virtual keys ------------------------------------------------------------------------------
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
// The Alt key. The names here are those of the SDK: VK_CAPITAL is Caps Lock, VK_PRIOR and VK_NEXT
// are Page Up and Page Down, and VK_SNAPSHOT is Print Screen.
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
// Virtual keys are not characters: 0x25 to 0x28 are also the codes of % & ' and ( in ASCII, and
// VK_DELETE is that of the full stop. Compare these with the wParam of key messages, not with that
// of WM_CHAR.
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SELECT 0x29
#define VK_PRINT 0x2A
#define VK_EXECUTE 0x2B
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_HELP 0x2F
// VK_0..VK_9 are '0'..'9' and VK_A..VK_Z are 'A'..'Z', as in the SDK.
#define VK_NUMPAD0 0x60
// The digits are consecutive, so vk - VK_NUMPAD0 is the digit: 0x67 - 0x60 is 7. The same range
// holds lower-case letters in ASCII (0x61 is 'a'), so letters must be upper case when used as
// virtual keys.
#define VK_NUMPAD1 0x61
#define VK_NUMPAD2 0x62
#define VK_NUMPAD3 0x63
#define VK_NUMPAD4 0x64
#define VK_NUMPAD5 0x65
#define VK_NUMPAD6 0x66
#define VK_NUMPAD7 0x67
#define VK_NUMPAD8 0x68
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
// Consecutive as well: function key n is VK_F1 + n - 1, so F10 is 0x70 + 9 = 0x79.
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_F13 0x7C
#define VK_F14 0x7D
#define VK_F15 0x7E
#define VK_F16 0x7F
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
// OEM keys of the US layout
#define VK_OEM_1 0xBA       // ;:
#define VK_OEM_PLUS 0xBB    // =+
#define VK_OEM_COMMA 0xBC   // ,<
#define VK_OEM_MINUS 0xBD   // -_
#define VK_OEM_PERIOD 0xBE  // .>
#define VK_OEM_2 0xBF       // /?
#define VK_OEM_3 0xC0       // `~
#define VK_OEM_4 0xDB       // [{
#define VK_OEM_5 0xDC       // \|
#define VK_OEM_6 0xDD       // ]}
#define VK_OEM_7 0xDE       // '"
#define VK_OEM_8 0xDF
#define VK_OEM_102 0xE2

// Mouse-message key flags (wParam)
#define MK_LBUTTON 0x0001
// Bits that combine, unlike the VK_ codes: a drag with the left button and Shift held gives
// 0x0005. The numbers differ too, as 0x0004 is Shift here but VK_MBUTTON above.
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// WM_ACTIVATE codes
#define WA_INACTIVE 0
// Both activating codes are nonzero, so code that doesn't care about the mouse can test against
// WA_INACTIVE alone.
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// PeekMessage options
#define PM_NOREMOVE 0x0000
// Test this as a bit, not by equality: PM_REMOVE | PM_NOYIELD is 3 and still removes the message.
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

// ---- System colours ----------------------------------------------------------------------------
#define COLOR_SCROLLBAR 0
// 0 is a valid colour index, which is why a class that names a system colour as its background
// stores the index plus one: COLOR_WINDOW + 1 is 6, and a plain 0 in hbrBackground can still mean
// no brush.
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
// The last index, not a count: there are 21 colours, 0 to 20, so a loop runs with <= and a table
// needs COLOR_ENDCOLORS + 1 entries. SM_CMETRICS below is a count instead.
#define COLOR_ENDCOLORS COLOR_BTNHIGHLIGHT

// ---- System metrics ----------------------------------------------------------------------------
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CYKANJIWINDOW 18
#define SM_MOUSEPRESENT 19
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_DEBUG 22
#define SM_SWAPBUTTON 23
// Placeholders that keep the later indices at their SDK numbers.
#define SM_RESERVED1 24
#define SM_RESERVED2 25
#define SM_RESERVED3 26
#define SM_RESERVED4 27
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXMINTRACK 34
#define SM_CYMINTRACK 35
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXICONSPACING 38
#define SM_CYICONSPACING 39
#define SM_MENUDROPALIGNMENT 40
#define SM_PENWINDOWS 41
#define SM_DBCSENABLED 42
// One past the last index: valid metrics are 0 to 42, so this can size a table directly.
#define SM_CMETRICS 43

// ---- Hooks -------------------------------------------------------------------------------------
#define WH_MSGFILTER (-1)
// WH_MSGFILTER is -1, so a table indexed by hook type needs an offset of one: 12 slots for -1 to
// 10, with this type in slot 1.
#define WH_JOURNALRECORD 0
#define WH_JOURNALPLAYBACK 1
#define WH_KEYBOARD 2
#define WH_GETMESSAGE 3
#define WH_CALLWNDPROC 4
#define WH_CBT 5
#define WH_SYSMSGFILTER 6
#define WH_MOUSE 7
#define WH_HARDWARE 8
#define WH_DEBUG 9
#define WH_SHELL 10

// The hook codes start at 0. By the hook convention a negative code is not for the hook to handle
// and goes straight on to the next one.
#define HC_ACTION 0
#define HC_GETNEXT 1
#define HC_SKIP 2
#define HC_NOREMOVE 3
#define HC_NOREM HC_NOREMOVE
#define HC_SYSMODALON 4
#define HC_SYSMODALOFF 5

#define MSGF_DIALOGBOX 0
#define MSGF_MESSAGEBOX 1
#define MSGF_MENU 2
#define MSGF_MOVE 3
#define MSGF_SIZE 4
#define MSGF_SCROLLBAR 5
#define MSGF_NEXTWINDOW 6
#define MSGF_MAINLOOP 8
// Start of the range for a program's own codes, passed to CallMsgFilter from its modal loops, so
// they stay clear of the system codes above.
#define MSGF_USER 4096

// ---- Painting ----------------------------------------------------------------------------------
#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
// The flags come in opposing pairs: VALIDATE undoes INVALIDATE, NOINTERNALPAINT undoes
// INTERNALPAINT, and NOERASE and NOFRAME undo ERASE and FRAME. Name one of a pair in a call, not
// both.
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
// Without this or RDW_ERASENOW the call just marks the area, and painting waits until the window's
// WM_PAINT is fetched.
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800

#define DCX_WINDOW 0x00000001L
#define DCX_CACHE 0x00000002L
#define DCX_CLIPCHILDREN 0x00000008L
#define DCX_CLIPSIBLINGS 0x00000010L
#define DCX_PARENTCLIP 0x00000020L
// This and DCX_INTERSECTRGN say how the hrgnClip argument of GetDCEx is used: cut out of the
// visible area or intersected with it.
#define DCX_EXCLUDERGN 0x00000040L
#define DCX_INTERSECTRGN 0x00000080L
#define DCX_LOCKWINDOWUPDATE 0x00000400L
#define DCX_USESTYLE 0x00010000L

// ---- Miscellaneous codes -----------------------------------------------------------------------
// MessageBeep takes the MB_ICON codes of the message box.
#define EW_RESTARTWINDOWS 0x42
#define EW_REBOOTSYSTEM 0x43

// WM_NCCALCSIZE results
#define WVR_ALIGNTOP 0x0010
#define WVR_ALIGNLEFT 0x0020
#define WVR_ALIGNBOTTOM 0x0040
#define WVR_ALIGNRIGHT 0x0080
#define WVR_HREDRAW 0x0100
#define WVR_VREDRAW 0x0200
// Comes to 0x0300. Testing it with & is also true when just one direction asks for a redraw.
#define WVR_REDRAW (WVR_HREDRAW | WVR_VREDRAW)
#define WVR_VALIDRECTS 0x0400

// ---- Structures --------------------------------------------------------------------------------
struct WNDCLASS {
    UINT style;
    // A host function pointer, whereas GetClassLong, GetWindowLong and CallWindowProc deal in
    // 32-bit FARPROC values. The two are not interchangeable: MakeProcInstance turns the first
    // into the second.
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    // Either text or a number made by MAKEINTRESOURCE. Check IS_INTRESOURCE before reading through
    // it, as a number below 65536 is no address of a string. A class name can likewise be an atom
    // made by MAKEINTATOM.
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};
using LPWNDCLASS = WNDCLASS*;

// The fields run in exactly the reverse order of the CreateWindowEx arguments, so cy comes before
// cx and y before x. Fill them by name: a positional initializer in the usual x, y, width, height
// order would swap them silently.
struct CREATESTRUCT {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    // For a child window this is the control's ID, not a menu handle, just as in the hMenu
    // argument of CreateWindow.
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
using LPCREATESTRUCT = CREATESTRUCT*;

// BeginPaint fills this, and the same structure must go to EndPaint, which ends the painting it
// describes. Keep it untouched between the two calls.
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[16];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// POINT serves for sizes too: except in ptMaxPosition, the documented members hold a width in x
// and a height in y.
struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};
using LPMINMAXINFO = MINMAXINFO*;

// Mirrors the arguments of SetWindowPos. Look at flags before trusting the other fields: with
// SWP_NOMOVE x and y carry no request, with SWP_NOSIZE cx and cy don't, and with SWP_NOZORDER
// hwndInsertAfter doesn't.
struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};
using LPWINDOWPOS = WINDOWPOS*;

struct NCCALCSIZE_PARAMS {
    // The first rectangle goes both ways: it arrives as the proposed window rectangle and leaves
    // as the client rectangle. The second and third arrive as the old window and old client
    // rectangles.
    RECT rgrc[3];
    WINDOWPOS* lppos;
};
using LPNCCALCSIZE_PARAMS = NCCALCSIZE_PARAMS*;

// The lParam of a WH_CALLWNDPROC hook: the message about to reach a window procedure (the
// Windows 3.1 hook gets a far pointer to these four fields in this order).
struct CWPSTRUCT {
    // LPARAM is 64 bits here, so wParam starts at byte 8 rather than byte 4 as in the 16-bit
    // layout, with message at 10 and hwnd at 12. Hooks must read the fields by name, not by the
    // old offsets.
    LPARAM lParam;
    WPARAM wParam;
    UINT message;
    HWND hwnd;
};
using LPCWPSTRUCT = CWPSTRUCT*;

// Enumeration procedures besides WNDENUMPROC (types.h).
using PROPENUMPROC = BOOL (*)(HWND, LPCSTR, HANDLE);

// ---- Tasks and messages ------------------------------------------------------------------------
HTASK GetCurrentTask();
UINT GetNumTasks();
BOOL IsTask(HTASK hTask);
void Yield();

// Answers 0 for WM_QUIT, which ends the usual loop of GetMessage, TranslateMessage and
// DispatchMessage. Two zero filters let all messages through.
BOOL GetMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
void WaitMessage();
// Returns before the message is handled, so anything lParam points to must outlive the call; a
// local buffer is fit for SendMessage, which waits for the result.
BOOL PostMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostAppMessage(HTASK hTask, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The exit code travels in the wParam of WM_QUIT, which is 16 bits wide: 65536 would arrive as 0.
void PostQuitMessage(int nExitCode);
LONG GetMessageTime();
// Packs x in the low word and y in the high word. Unpack with MAKEPOINT, whose casts to short keep
// negative coordinates: 0x0032FFFE becomes x = -2, y = 50, where bare LOWORD would give 65534.
DWORD GetMessagePos();
BOOL InSendMessage();
void ReplyMessage(LRESULT lResult);
BOOL TranslateMessage(const MSG* lpMsg);
LRESULT DispatchMessage(const MSG* lpMsg);
BOOL GetInputState();
BOOL SetMessageQueue(int cMsg);
UINT RegisterWindowMessage(LPCSTR lpString);

// ---- Hooks -------------------------------------------------------------------------------------
// The old-style interface: SetWindowsHook answers the previous hook of the chain (0 if none),
// which the hook passes to DefHookProc through the address where it keeps it.
FARPROC SetWindowsHook(int idHook, FARPROC lpfn);
// There is no handle in the old interface: the hook is found by its type and procedure value, so
// pass the same pair that was given to SetWindowsHook.
BOOL UnhookWindowsHook(int idHook, FARPROC lpfn);
LRESULT DefHookProc(int code, WPARAM wParam, LPARAM lParam, FARPROC* lplpfnNextHook);
// The 3.1 interface. hTask 0 installs a system-wide hook.
HHOOK SetWindowsHookEx(int idHook, FARPROC lpfn, HINSTANCE hInstance, HTASK hTask);
// HHOOK is a DWORD, unlike the 16-bit handles. Keeping it in a WORD or a single window property
// would lose its upper half.
BOOL UnhookWindowsHookEx(HHOOK hHook);
LRESULT CallNextHookEx(HHOOK hHook, int code, WPARAM wParam, LPARAM lParam);
BOOL CallMsgFilter(LPMSG lpMsg, int nCode);

// ---- Timers and time ---------------------------------------------------------------------------
// lpTimerFunc is 0 (WM_TIMER goes to hWnd) or a procedure value made by MakeProcInstance.
UINT SetTimer(HWND hWnd, UINT idTimer, UINT uElapse, FARPROC lpTimerFunc);
// Pass the same window and ID as to SetTimer; for a timer without a window the ID is the one
// SetTimer answered. The interval there is a 16-bit UINT, so 90000 ms would be cut to 24464.
BOOL KillTimer(HWND hWnd, UINT idTimer);
// Milliseconds in 32 bits, wrapping after about 49.7 days. Subtract as DWORD and compare the
// difference: from 0xFFFFFFF0 to 0x00000010 is 0x20, 32 ms, whereas comparing the two times
// directly fails at the wrap.
DWORD GetTickCount();
DWORD GetCurrentTime();

// ---- Classes -----------------------------------------------------------------------------------
ATOM RegisterClass(const WNDCLASS* lpWndClass);
BOOL UnregisterClass(LPCSTR lpClassName, HINSTANCE hInstance);
BOOL GetClassInfo(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASS lpWndClass);
int GetClassName(HWND hWnd, LPSTR lpClassName, int nMaxCount);
WORD GetClassWord(HWND hWnd, int nIndex);
WORD SetClassWord(HWND hWnd, int nIndex, WORD wNewWord);
LONG GetClassLong(HWND hWnd, int nIndex);
// Changes the class shared by its windows. To replace the procedure of one existing window use
// SetWindowLong with GWL_WNDPROC.
LONG SetClassLong(HWND hWnd, int nIndex, LONG lNewLong);

// ---- Windows -----------------------------------------------------------------------------------
HWND CreateWindowEx(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x,
                    int y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                    HINSTANCE hInstance, LPVOID lpParam);
HWND CreateWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x, int y, int nWidth,
                  int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
LRESULT DefWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Takes the value that SetWindowLong(GWL_WNDPROC) answered when the window was subclassed. Cast
// that LONG to FARPROC; the 32 bits stay the same.
LRESULT CallWindowProc(FARPROC lpPrevWndFunc, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

// An index from 0 up is a byte offset into the cbWndExtra bytes, not an element number: a long
// stored at 0 fills bytes 0 to 3, so the next word belongs at 4.
WORD GetWindowWord(HWND hWnd, int nIndex);
WORD SetWindowWord(HWND hWnd, int nIndex, WORD wNewWord);
LONG GetWindowLong(HWND hWnd, int nIndex);
// LONG is 32 bits, so a 64-bit host pointer does not fit here; keep a handle or an index instead.
LONG SetWindowLong(HWND hWnd, int nIndex, LONG lNewLong);

// A property holds 16 bits, so a FARPROC takes two, one for LOWORD and one for HIWORD: 0x00120034
// splits into 0x0034 and 0x0012. GetProp answers 0 for a missing name, so a stored 0 looks like
// none.
BOOL SetProp(HWND hWnd, LPCSTR lpString, HANDLE hData);
HANDLE GetProp(HWND hWnd, LPCSTR lpString);
HANDLE RemoveProp(HWND hWnd, LPCSTR lpString);
int EnumProps(HWND hWnd, FARPROC lpEnumFunc);
// The overloads differ in kind: FARPROC is an integer and PROPENUMPROC a pointer. A literal 0 or
// NULL converts equally well to both and is ambiguous, so cast it. The same holds for the window
// enumerators below.
int EnumProps(HWND hWnd, PROPENUMPROC lpEnumFunc);

void SetWindowText(HWND hWnd, LPCSTR lpString);
int GetWindowText(HWND hWnd, LPSTR lpString, int nMaxCount);
// Leaves out the NUL, while nMaxCount of GetWindowText includes it: a length of 5 needs a buffer
// and count of 6.
int GetWindowTextLength(HWND hWnd);

HWND SetParent(HWND hWndChild, HWND hWndNewParent);
HWND GetParent(HWND hWnd);
HWND GetWindow(HWND hWnd, UINT uCmd);
HWND GetTopWindow(HWND hWnd);
HWND GetNextWindow(HWND hWnd, UINT uFlag);
BOOL IsChild(HWND hWndParent, HWND hWnd);
HTASK GetWindowTask(HWND hWnd);
HWND GetDesktopWindow();
HWND FindWindow(LPCSTR lpClassName, LPCSTR lpWindowName);
// Enumerators take a procedure value (MakeProcInstance) or, in the platform's own code, a plain
// function.
BOOL EnumWindows(FARPROC lpEnumFunc, LPARAM lParam);
BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam);
BOOL EnumChildWindows(HWND hWndParent, FARPROC lpEnumFunc, LPARAM lParam);
BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam);
BOOL EnumTaskWindows(HTASK hTask, FARPROC lpEnumFunc, LPARAM lParam);
BOOL EnumTaskWindows(HTASK hTask, WNDENUMPROC lpEnumFunc, LPARAM lParam);

// ---- Geometry and z-order ----------------------------------------------------------------------
BOOL ShowWindow(HWND hWnd, int nCmdShow);
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags);
BOOL MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL bRepaint);
BOOL BringWindowToTop(HWND hWnd);
BOOL OpenIcon(HWND hWnd);
// Minimizes the window and does not destroy it; OpenIcon is the opposite step. DestroyWindow ends
// a window.
BOOL CloseWindow(HWND hWnd);
// Lines up the minimized children of a window (the icons of the desktop) along its bottom.
UINT ArrangeIconicWindows(HWND hWnd);
void GetWindowRect(HWND hWnd, LPRECT lpRect);
// In client coordinates, so left and top are 0 and right and bottom are the size. GetWindowRect
// answers screen coordinates; don't combine the two without converting.
void GetClientRect(HWND hWnd, LPRECT lpRect);
void ClientToScreen(HWND hWnd, LPPOINT lpPoint);
void ScreenToClient(HWND hWnd, LPPOINT lpPoint);
// A RECT is laid out as two POINTs, so it can be converted in one call with cPoints 2.
// HWND_DESKTOP on either side stands for screen coordinates.
void MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints);
HWND WindowFromPoint(POINT pt);
HWND ChildWindowFromPoint(HWND hWndParent, POINT pt);
void AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu);
void AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);

// ---- Painting ----------------------------------------------------------------------------------
void InvalidateRect(HWND hWnd, LPCRECT lpRect, BOOL bErase);
void InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase);
void ValidateRect(HWND hWnd, LPCRECT lpRect);
void ValidateRgn(HWND hWnd, HRGN hRgn);
// Ask before BeginPaint, which validates the update area and leaves nothing to report.
BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);
int GetUpdateRgn(HWND hWnd, HRGN hRgn, BOOL bErase);
void UpdateWindow(HWND hWnd);
BOOL RedrawWindow(HWND hWnd, LPCRECT lprcUpdate, HRGN hrgnUpdate, UINT flags);
HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
void EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
HDC GetDC(HWND hWnd);
HDC GetWindowDC(HWND hWnd);
HDC GetDCEx(HWND hWnd, HRGN hrgnClip, DWORD flags);
// Pairs with GetDC, GetWindowDC and GetDCEx. A DC from BeginPaint goes back through EndPaint
// instead.
int ReleaseDC(HWND hWnd, HDC hDC);
void ScrollWindow(HWND hWnd, int dx, int dy, LPCRECT lprcScroll, LPCRECT lprcClip);
BOOL LockWindowUpdate(HWND hWndLock);

// ---- Activation, focus, capture, enabling, state -----------------------------------------------
HWND SetActiveWindow(HWND hWnd);
HWND GetActiveWindow();
HWND GetLastActivePopup(HWND hWnd);
HWND SetFocus(HWND hWnd);
HWND GetFocus();
HWND SetCapture(HWND hWnd);
void ReleaseCapture();
HWND GetCapture();
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
BOOL IsWindowEnabled(HWND hWnd);
BOOL IsWindowVisible(HWND hWnd);
BOOL IsIconic(HWND hWnd);
BOOL IsZoomed(HWND hWnd);
HWND GetSysModalWindow();
HWND SetSysModalWindow(HWND hWnd);

// ---- Keyboard ----------------------------------------------------------------------------------
int GetKeyState(int nVirtKey);
int GetAsyncKeyState(int vKey);
void GetKeyboardState(LPBYTE lpKeyState);
void SetKeyboardState(LPBYTE lpKeyState);
// Low byte: the virtual key; high byte: 1 Shift, 2 Ctrl, 4 Alt; -1 when no key makes cChar.
UINT VkKeyScan(UINT cChar);
UINT MapVirtualKey(UINT uCode, UINT uMapType);
// Takes the lParam of a key message, with the scan code in bits 16 to 23: 0x001E0001 carries scan
// code 0x1E. Narrowing the 64-bit LPARAM to LONG keeps those bits.
int GetKeyNameText(LONG lParam, LPSTR lpBuffer, int nSize);
int ToAscii(UINT uVirtKey, UINT uScanCode, LPBYTE lpKeyState, LPDWORD lpChar, UINT uFlags);

// ---- Mouse, cursor, caret ----------------------------------------------------------------------
UINT GetDoubleClickTime();
void SetDoubleClickTime(UINT uInterval);
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();
// Works on a counter, not a switch: two calls with FALSE need two with TRUE before the cursor
// shows again.
int ShowCursor(BOOL bShow);
void GetCursorPos(LPPOINT lpPoint);
void SetCursorPos(int x, int y);
void ClipCursor(LPCRECT lpRect);
void GetClipCursor(LPRECT lpRect);

void CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight);
// The caret is a shared resource, so a window creates it on gaining the focus and destroys it on
// losing it.
void DestroyCaret();
void ShowCaret(HWND hWnd);
void HideCaret(HWND hWnd);
void SetCaretPos(int x, int y);
void GetCaretPos(LPPOINT lpPoint);
void SetCaretBlinkTime(UINT uMSeconds);
UINT GetCaretBlinkTime();

void MessageBeep(UINT uType);

// ---- System colours and metrics ----------------------------------------------------------------
DWORD GetSysColor(int nIndex);
// The two arrays run in parallel: entry i of lpaRgbValues is the colour for the COLOR_ index in
// entry i of lpaElements, and both need cElements entries.
void SetSysColors(int cElements, const int* lpaElements, const COLORREF* lpaRgbValues);
int GetSystemMetrics(int nIndex);

// ---- The session -------------------------------------------------------------------------------
BOOL ExitWindows(DWORD dwReturnCode, UINT wReserved);
