// VANTHOOK's module definition: its name, description and export list by ordinal, as the
// loader binds them when VANTHOOK.DLL is loaded.
#include "vanthook.h"
#include "win16/module_image.h"

namespace {

// Functions with different signatures go into one table, so they share a single pointer type. The
// cast keeps only the address; a caller must restore the real signature before calling through it.
template <class F>
session::AnyProc proc(F fn) {
    return reinterpret_cast<session::AnyProc>(fn);
}

// Each row states its ordinal explicitly. Rows 1 to 27 repeat the numbers noted beside the
// declarations in vanthook.h, so the two must change together. Rows 28 to 33 are procedures
// Windows calls.
const session::ModuleExport kExports[] = {
    {1, "DLL_INIT", proc(DLL_INIT)},
    {2, "DLL_QUIT", proc(DLL_QUIT)},
    {3, "DLL_GETMAINWND", proc(DLL_GETMAINWND)},
    {4, "DLL_SETHOTKEYSENABLE", proc(DLL_SETHOTKEYSENABLE)},
    {5, "DLL_INSTALLKYBDHOOK", proc(DLL_INSTALLKYBDHOOK)},
    {6, "DLL_REMOVEKYBDHOOK", proc(DLL_REMOVEKYBDHOOK)},
    {7, "DLL_SETKYBDWINDOW", proc(DLL_SETKYBDWINDOW)},
    {8, "DLL_GETHOTKEYTABLE", proc(DLL_GETHOTKEYTABLE)},
    {9, "DLL_MAKEHOTKEYCODE", proc(DLL_MAKEHOTKEYCODE)},
    {10, "DLL_SETEDITHOTKEY", proc(DLL_SETEDITHOTKEY)},
    {11, "DLL_WASESCPRESSED", proc(DLL_WASESCPRESSED)},
    {12, "DLL_SETBUTTONS", proc(DLL_SETBUTTONS)},
    {13, "DLL_SETINVOKEDHOW", proc(DLL_SETINVOKEDHOW)},
    {14, "DLL_SUBCLASSDESKTOP", proc(DLL_SUBCLASSDESKTOP)},
    {15, "DLL_UNSUBCLASSDESKTOP", proc(DLL_UNSUBCLASSDESKTOP)},
    {16, "DLL_ISDESKTOPSUBCLASSED", proc(DLL_ISDESKTOPSUBCLASSED)},
    {17, "DLL_SUBCLASSACTIVEWINDOW", proc(DLL_SUBCLASSACTIVEWINDOW)},
    {18, "DLL_UNSUBCLASSACTIVEWINDOW", proc(DLL_UNSUBCLASSACTIVEWINDOW)},
    {19, "DLL_GETCAPTIONSTICKYRECT", proc(DLL_GETCAPTIONSTICKYRECT)},
    {20, "DLL_SETCAPTIONFLAGS", proc(DLL_SETCAPTIONFLAGS)},
    {21, "DLL_SETUPGDI", proc(DLL_SETUPGDI)},
    {22, "DLL_INSTALLLMENUMSGHOOKS", proc(DLL_INSTALLLMENUMSGHOOKS)},
    {23, "DLL_REMOVELMENUMSGHOOKS", proc(DLL_REMOVELMENUMSGHOOKS)},
    {24, "DLL_SETUPTIMEDATE", proc(DLL_SETUPTIMEDATE)},
    {25, "DLL_MAKETIMESTR", proc(DLL_MAKETIMESTR)},
    {26, "DLL_UPDATETIME", proc(DLL_UPDATETIME)},
    {27, "DLL_SETLAUNCHDISABLE", proc(DLL_SETLAUNCHDISABLE)},
    {28, "KYBDHOOK", proc(KYBDHOOK)},
    {29, "LMENUPOSTMSGHOOK", proc(LMENUPOSTMSGHOOK)},
    {30, "LMENUSENDMSGHOOK", proc(LMENUSENDMSGHOOK)},
    {31, "DESKTOPPROC", proc(DESKTOPPROC)},
    {32, "ACTIVEWNDPROC", proc(ACTIVEWNDPROC)},
    {33, "WEP", proc(WEP)},
};

// The export count is computed from the array, 33 for the rows above, so adding a row needs no
// second edit. LIBMAIN is reached only through this record, while WEP is also row 33.
const session::ModuleImage kImage = {
    "VANTHOOK",
    session::ModuleKind::Library,
    "Vantrell Hook Library",
    0x030A,
    nullptr,
    LIBMAIN,
    WEP,
    kExports,
    sizeof kExports / sizeof kExports[0],
    nullptr,
    {nullptr, 0},
};

}  // namespace

// The image has internal linkage, so other files reach it through this function. The reference
// names a static constant and needs no release.
const session::ModuleImage& vanthook_module_image() {
    return kImage;
}
