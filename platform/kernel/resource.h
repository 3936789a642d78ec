// A module's compiled resources: the table the resource compiler (tools/rc) generates for each
// program, and how a module instance makes it known to FindResource and the Load* functions.
//
// Byte layouts of the entries (all integers little-endian, strings NUL-terminated ANSI):
//
// RT_DIALOG: the Windows 3.1 DLGTEMPLATE
//     DWORD style; BYTE cdit; WORD x, y, cx, cy;
//     menu   (0: none; 0xFF then WORD: ordinal; otherwise a string)
//     class  (0: the dialog class; otherwise a string)
//     caption (string)
//     if style has DS_SETFONT: WORD point size; face (string)
//   then cdit DLGITEMTEMPLATEs
//     WORD x, y, cx, cy; WORD id; DWORD style;
//     class  (one byte 0x80 BUTTON, 0x81 EDIT, 0x82 STATIC, 0x83 LISTBOX, 0x84 SCROLLBAR,
//             0x85 COMBOBOX; otherwise a string)
//     text   (0xFF then WORD: ordinal; otherwise a string)
//     BYTE cbCreateInfo; then that many bytes
//   and, only when the dialog or one of its controls has extended styles, a trailer of
//     DWORD dialog exstyle; cdit DWORDs: each control's exstyle, in item order.
//   (A reader knows the trailer is there because bytes remain after the last item.)
//
// RT_MENU: the Windows 3.1 menu template
//     WORD version (0); WORD header size (0);
//   then items: WORD flags (MF_*); WORD id (not for MF_POPUP); text (string);
//     a popup's items follow it directly; MF_END (0x80) marks the last item of each level.
//
// RT_ACCELERATOR: entries of BYTE fFlags, WORD key, WORD cmd (5 bytes each); 0x80 in fFlags
//   marks the last entry.
//
// RT_STRING: block n (named by number n) holds the strings with ids (n - 1) * 16 to
//   (n - 1) * 16 + 15: for each, a length byte then that many characters (no NUL).
//
// RT_BITMAP, RT_ICON, RT_CURSOR: one image
//     WORD width; WORD height; WORD x hot spot; WORD y hot spot (0, 0 unless a cursor);
//     width * height DWORD pixels 0x00RRGGBB, row-major from the top;
//     width * height mask bytes, 1 where the pixel is transparent (all 0 for a bitmap).
#pragma once

#include <cstddef>

#include "win16/types.h"

namespace session {

// A resource's type or name: a number (name == nullptr), or an upper-case name.
struct ResourceId {
    WORD number;
    const char* name;
};

struct ResourceEntry {
    ResourceId type;
    ResourceId name;
    const BYTE* data;
    DWORD size;
};

struct ResourceTable {
    const ResourceEntry* entries;
    std::size_t count;
};

// Makes a module instance's resources known; the table must outlive the registration. A second
// call for the same instance replaces the table; nullptr removes it.
void register_module_resources(HINSTANCE instance, const ResourceTable* table);
// The table registered for an instance, or nullptr.
const ResourceTable* module_resources(HINSTANCE instance);
// Forgets every registration and frees every loaded resource (session shut-down, fixtures).
void reset_resources();

// Lets LoadIcon and LoadCursor find an instance's own icons and cursors. Lives in the window
// layer (user/resource_load.cpp, beside LoadBitmap); the session calls it once at boot.
void install_resource_image_loader();

}  // namespace session
