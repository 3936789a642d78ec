// Stand-in for USER's MessageBox until the window system provides it: a box that is never shown
// and is answered with its first button. Weak, so that the real one replaces it.
#include "win16/windows.h"

__attribute__((weak)) int MessageBox(HWND, LPCSTR, LPCSTR, UINT uType) {
    switch (uType & MB_TYPEMASK) {
        case MB_ABORTRETRYIGNORE:
            return IDABORT;
        case MB_YESNOCANCEL:
        case MB_YESNO:
            return IDYES;
        case MB_RETRYCANCEL:
            return IDRETRY;
        default:
            return IDOK;
    }
}
