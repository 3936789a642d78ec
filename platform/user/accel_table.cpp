// Accelerator tables and the key matching of accelerators.
#include <map>

#include "user/accel.h"
#include "win16/user.h"

namespace session::accel {
namespace {

// Stores accelerator tables in a map under handles counted up from 1, and picks the entry a key
// message selects. create_table keeps its own copy of the entries, find_table lends a pointer into
// the map, and match scans such a table in order, the first fitting entry winning.
constexpr BYTE kEndOfTable = 0x80;
constexpr BYTE kModifierBits = FSHIFT | FCONTROL | FALT;

struct AccelTable {
    std::map<HACCEL, std::vector<ACCEL>> tables;
    HACCEL next = 1;
};

AccelTable& store() {
    static AccelTable t;
    return t;
}

// Uses the bit layout of fFlags, so match can compare the two directly.
BYTE modifier_bits(Modifiers mods) {
    return BYTE((mods.shift ? FSHIFT : 0) | (mods.control ? FCONTROL : 0) | (mods.alt ? FALT : 0));
}

}  // namespace

HACCEL create_table(const ACCEL* entries, int count) {
    AccelTable& t = store();
    // A counter back at 0 has wrapped; handles are not reused before reset_tables.
    if (t.next == 0) return 0;
    std::vector<ACCEL> copy(entries, entries + count);
    for (ACCEL& a : copy) a.fFlags &= BYTE(~kEndOfTable);
    HACCEL h = t.next++;
    t.tables[h] = std::move(copy);
    return h;
}

const std::vector<ACCEL>* find_table(HACCEL table) {
    auto it = store().tables.find(table);
    // The pointer survives the adding of other tables, since map nodes do not move, but not
    // reset_tables.
    return it == store().tables.end() ? nullptr : &it->second;
}

void reset_tables() {
    store().tables.clear();
    store().next = 1;
}

const ACCEL* match(const std::vector<ACCEL>& table, UINT message, WPARAM key, Modifiers mods) {
    bool key_message = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    bool char_message = message == WM_CHAR || message == WM_SYSCHAR;
    if (!key_message && !char_message) return nullptr;
    for (const ACCEL& a : table) {
        if (a.fFlags & FVIRTKEY) {
            // The modifiers must be equal, not merely included: Ctrl+Shift+S does not select an
            // entry for Ctrl+S.
            if (key_message && a.key == key && (a.fFlags & kModifierBits) == modifier_bits(mods)) {
                return &a;
            }
            continue;
        }
        // A character already carries Shift and Ctrl; only Alt tells WM_SYSCHAR apart.
        if (char_message && a.key == key && ((a.fFlags & FALT) != 0) == (message == WM_SYSCHAR)) {
            return &a;
        }
    }
    return nullptr;
}

}  // namespace session::accel
