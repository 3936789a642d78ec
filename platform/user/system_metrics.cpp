// System colours and metrics with the Windows 3.1 defaults of a VGA screen.
#include <algorithm>

#include "gdi/screen.h"
#include "user/window_state.h"
#include "win16/gdi.h"

namespace session::user {
namespace {

// Keeps one shared set of system colours, cached brushes, double-click time and icon spacing, and
// answers the Windows calls that read or change them. The colour table supplies the starting
// values, which a reset copies into the shared state. Brushes are made from the current colours on
// first request, and a colour change deletes the affected ones before windows are told and
// repainted. Screen-dependent metrics are worked out from the screen surface at each call, while
// the others are constants, apart from the stored icon spacing.
constexpr COLORREF kDefaultColors[COLOR_ENDCOLORS + 1] = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(192, 192, 192),  // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_INACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(255, 255, 232),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(0, 0, 0),        // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
};

// The width of an icon's cell on the desktop and in a program's window: WIN.INI [desktop]
// IconSpacing=, 75 when it is not set, never narrower than an icon.
constexpr int kDefaultIconSpacing = 75;

// Both arrays hold COLOR_ENDCOLORS + 1 entries because COLOR_ENDCOLORS is itself a valid index, so
// bounds checks on them must use <= rather than <.
struct Metrics {
    COLORREF colors[COLOR_ENDCOLORS + 1];
    HBRUSH brushes[COLOR_ENDCOLORS + 1] = {};  // made on first use, dropped when colours change
    UINT double_click_time = 500;
    int icon_spacing = kDefaultIconSpacing;
    Metrics() { reset(); }
    // Zeroes the brush handles without DeleteObject, so it belongs after the GDI objects are gone;
    // with live brushes it would leak them.
    void reset() {
        for (int i = 0; i <= COLOR_ENDCOLORS; ++i) {
            colors[i] = kDefaultColors[i];
            brushes[i] = 0;  // GDI's objects went with the last session
        }
        double_click_time = 500;
        icon_spacing = kDefaultIconSpacing;
    }
};

// Built on first use, so the defaults are in place whichever call comes first.
Metrics& M() {
    static Metrics m;
    return m;
}

}  // namespace

void reset_system_metrics() {
    M().reset();
}

// The cache keeps ownership: callers share the handle and must not delete it. It stays valid only
// until SetSysColors changes that colour, so ask again instead of storing it.
HBRUSH sys_color_brush(int index) {
    if (index < 0 || index > COLOR_ENDCOLORS) return 0;
    HBRUSH& b = M().brushes[index];
    if (!b) b = CreateSolidBrush(M().colors[index]);
    return b;
}

UINT double_click_time() {
    return M().double_click_time;
}
// Zero selects the default, so 0 stores 500 while 200 stores 200.
void set_double_click_time(UINT ms) {
    M().double_click_time = ms ? ms : 500;
}

// A setting of 20 becomes 32, the icon width, and 75 stays 75.
void set_icon_spacing(int pixels) {
    M().icon_spacing = std::max(pixels, GetSystemMetrics(SM_CXICON));
}

}  // namespace session::user

using namespace session;
using namespace session::user;

// An index out of range gives 0, which is also black, so the result alone does not reveal a bad
// index.
DWORD GetSysColor(int index) {
    if (index < 0 || index > COLOR_ENDCOLORS) return 0;
    return M().colors[index];
}

// Elements out of range are skipped and the rest still apply; if an element is repeated, its last
// value wins.
void SetSysColors(int count, const int* elements, const COLORREF* values) {
    if (count <= 0 || !elements || !values) return;
    for (int i = 0; i < count; ++i)
        if (elements[i] >= 0 && elements[i] <= COLOR_ENDCOLORS) {
            M().colors[elements[i]] = values[i];
            // Tests the handle, not the reference: a brush nobody has requested is 0 and needs no
            // deletion. Clearing it makes the next sys_color_brush call build one in the new
            // colour.
            if (HBRUSH& b = M().brushes[elements[i]]) {
                DeleteObject(b);
                b = 0;
            }
        }
    // Sent after the whole loop, so a window that fetches colours or brushes in its handler sees
    // the complete new set.
    SendMessage(HWND(0xFFFF), WM_SYSCOLORCHANGE, 0, 0);
    RedrawWindow(0, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

int GetSystemMetrics(int index) {
    const gdi::Surface& s = gdi::screen();
    // Each dimension falls back separately while the surface has no size, giving 640 by 480.
    int sw = s.width ? s.width : 640, sh = s.height ? s.height : 480;
    switch (index) {
        case SM_CXSCREEN:
            return sw;
        case SM_CYSCREEN:
            return sh;
        case SM_CXVSCROLL:
            return 17;
        case SM_CYHSCROLL:
            return 17;
        case SM_CYCAPTION:
            return 20;
        case SM_CXBORDER:
            return 1;
        case SM_CYBORDER:
            return 1;
        case SM_CXDLGFRAME:
            return 4;
        case SM_CYDLGFRAME:
            return 4;
        case SM_CYVTHUMB:
            return 17;
        case SM_CXHTHUMB:
            return 17;
        case SM_CXICON:
            return 32;
        case SM_CYICON:
            return 32;
        case SM_CXCURSOR:
            return 32;
        case SM_CYCURSOR:
            return 32;
        case SM_CYMENU:
            return 18;
        case SM_CXFULLSCREEN:
            return sw;
        case SM_CYFULLSCREEN:
            // The 20 is the SM_CYCAPTION height and must change with it; a 480-line screen gives
            // 460.
            return sh - 20;
        case SM_CYKANJIWINDOW:
            return 0;
        case SM_MOUSEPRESENT:
            return 1;
        case SM_CYVSCROLL:
            return 17;
        case SM_CXHSCROLL:
            return 17;
        case SM_DEBUG:
            return 0;
        case SM_SWAPBUTTON:
            return 0;
        case SM_CXMIN:
            return 100;
        case SM_CYMIN:
            return 24;
        case SM_CXSIZE:
            return 18;
        case SM_CYSIZE:
            return 18;
        case SM_CXFRAME:
            return 4;
        case SM_CYFRAME:
            return 4;
        case SM_CXMINTRACK:
            return 100;
        case SM_CYMINTRACK:
            return 24;
        case SM_CXDOUBLECLK:
            return 4;
        case SM_CYDOUBLECLK:
            return 4;
        case SM_CXICONSPACING:
            return M().icon_spacing;
        case SM_CYICONSPACING:
            return 64;
        case SM_MENUDROPALIGNMENT:
            return 0;
        case SM_PENWINDOWS:
            return 0;
        case SM_DBCSENABLED:
            return 0;
    }
    // An unknown index looks the same as a metric that really is 0.
    return 0;
}

UINT GetDoubleClickTime() {
    return double_click_time();
}
void SetDoubleClickTime(UINT ms) {
    set_double_click_time(ms);
}
