// Binding the hook library: loaded from the program's directory, entry points by ordinal.
#include "shell/core/hooklib.h"

#include "shell/core/dosfiles.h"

// Binds the hook DLL's exports into HOOK, one table per thread. LoadHookLibrary stores the module
// in hHookLib before bind_all runs, because bind looks ordinals up through it. A partial bind is
// undone by FreeHookLibrary, so after a failed bind both the handle and the table are empty.
thread_local HookEntries HOOK;
thread_local HINSTANCE hHookLib;

namespace {

template <class F>
bool bind(F& slot, int ordinal) {
    slot = session::proc_pointer<F>(GetProcAddress(hHookLib, MAKEINTRESOURCE(ordinal)));
    return slot != nullptr;
}

// The && chain stops at the first ordinal that does not resolve, leaving later slots untouched.
bool bind_all() {
    HookEntries& h = HOOK;
    return bind(h.DLL_INIT, 1) && bind(h.DLL_QUIT, 2) && bind(h.DLL_GETMAINWND, 3) &&
           bind(h.DLL_SETHOTKEYSENABLE, 4) && bind(h.DLL_INSTALLKYBDHOOK, 5) &&
           bind(h.DLL_REMOVEKYBDHOOK, 6) && bind(h.DLL_SETKYBDWINDOW, 7) &&
           bind(h.DLL_GETHOTKEYTABLE, 8) && bind(h.DLL_MAKEHOTKEYCODE, 9) &&
           bind(h.DLL_SETEDITHOTKEY, 10) && bind(h.DLL_WASESCPRESSED, 11) &&
           bind(h.DLL_SETBUTTONS, 12) && bind(h.DLL_SETINVOKEDHOW, 13) &&
           bind(h.DLL_SUBCLASSDESKTOP, 14) && bind(h.DLL_UNSUBCLASSDESKTOP, 15) &&
           bind(h.DLL_ISDESKTOPSUBCLASSED, 16) && bind(h.DLL_SUBCLASSACTIVEWINDOW, 17) &&
           bind(h.DLL_UNSUBCLASSACTIVEWINDOW, 18) && bind(h.DLL_GETCAPTIONSTICKYRECT, 19) &&
           bind(h.DLL_SETCAPTIONFLAGS, 20) && bind(h.DLL_SETUPGDI, 21) &&
           bind(h.DLL_INSTALLLMENUMSGHOOKS, 22) && bind(h.DLL_REMOVELMENUMSGHOOKS, 23) &&
           bind(h.DLL_SETUPTIMEDATE, 24) && bind(h.DLL_MAKETIMESTR, 25) &&
           bind(h.DLL_UPDATETIME, 26) && bind(h.DLL_SETLAUNCHDISABLE, 27);
}

}  // namespace

BOOL LoadHookLibrary() {
    char path[80];
    if (!InProgramDirectory(path, "VANTHOOK.DLL")) return FALSE;
    HINSTANCE lib = LoadLibrary(path);
    // Win16 LoadLibrary reports failure as an error code below 32, which must not be kept or freed
    // as a module.
    if (lib < 32) return FALSE;
    hHookLib = lib;
    if (!bind_all()) {
        FreeHookLibrary();
        return FALSE;
    }
    return TRUE;
}

void FreeHookLibrary() {
    if (hHookLib != 0) FreeLibrary(hHookLib);
    hHookLib = 0;
    // These pointers lead into the module just released.
    HOOK = HookEntries{};
}
