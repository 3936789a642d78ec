// Accelerator tables: the handle table behind LoadAccelerators and the key matching of
// TranslateAccelerator.
#pragma once

#include <vector>

#include "win16/menus.h"

namespace session::accel {

// A table from its entries (the resource's end flag 0x80 is dropped); 0 when out of handles.
HACCEL create_table(const ACCEL* entries, int count);
const std::vector<ACCEL>* find_table(HACCEL table);
void reset_tables();

struct Modifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
};
// The entry a key message selects, or nullptr. Virtual-key entries match WM_KEYDOWN and
// WM_SYSKEYDOWN with exactly their Shift/Ctrl/Alt; character entries match WM_CHAR (and, with
// FALT, WM_SYSCHAR) by character code.
const ACCEL* match(const std::vector<ACCEL>& table, UINT message, WPARAM key, Modifiers mods);

}  // namespace session::accel
