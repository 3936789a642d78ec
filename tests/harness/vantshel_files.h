// VANTSHEL's data files as tests give them to a session: a preferences record and its file, and
// a configuration file from a menu tree.
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "shell/core/nodeblock.h"
#include "shell/prefs/preferences.h"
#include "win16/windows.h"

namespace harness {

// The settings a fresh start makes, with no built-in hot keys.
inline Preferences plain_preferences() {
    Preferences p{};
    p.LBAssign = 1, p.MBAssign = 2, p.RBAssign = 3;
    p.fDesktopClick = 1, p.fClickAlt = 1;
    p.menuFont = FontSpec{10, "System"};
    p.filerFont = FontSpec{8, "Helv"};
    p.fMenuIcons = p.fCaptionIcon = p.fUpdateGroups = p.fShowIcon = p.fShowClock = 1;
    p.fFilerIcons = 1;
    p.fEnableHotKeys = 1;
    return p;
}

// The hot-key code of Ctrl+Alt+key, as the hot-key field stores it.
inline DWORD ctrl_alt(BYTE key) {
    return MAKELONG(0xC000 | key, MapVirtualKey(key, 0));
}

// A data file: 'K', 'W', the version, the body's length, and the first `length` bytes of it.
inline std::vector<BYTE> data_file(BYTE version, const void* body, std::size_t size,
                                   std::size_t length) {
    const std::size_t kept = std::min(length, size);
    std::vector<BYTE> file(5 + kept);
    file[0] = 'K', file[1] = 'W', file[2] = version;
    file[3] = BYTE(length), file[4] = BYTE(length >> 8);
    std::memcpy(file.data() + 5, body, kept);
    return file;
}

// VANTSHEL.PRF holding `p` (a shorter length keeps only the record's start).
inline std::vector<BYTE> preferences_file(const Preferences& p, BYTE version = 12,
                                          WORD length = sizeof(Preferences)) {
    return data_file(version, &p, sizeof p, length);
}

// VANTSHEL.CFG holding the tree (the tree is freed).
inline std::vector<BYTE> config_file(HGLOBAL tree) {
    const BYTE* image = (const BYTE*)GlobalLock(tree);
    const WORD size = NodeImageSize(tree);
    std::vector<BYTE> file = data_file(7, image, size, size);
    GlobalUnlock(tree);
    NodeBlockFree(tree);
    return file;
}

}  // namespace harness
