// The hot-key table and the hot-key warnings.
#include "hotkeys.h"

#include <cstring>

#include "config.h"
#include "itemquery.h"
#include "menulinks.h"
#include "shell/core/report.h"

// Keeps the hook library's view of the hot keys in step with the configuration, and warns when a
// newly entered key is a poor choice. RebuildHotKeyTable and CountUses both walk the whole
// configuration tree in preorder and then the preference slots. Kinds whose key comes from the
// preferences turn up in both walks: setting the same bit twice does no harm, but counting has to
// leave them out of one walk.
#define MSG_HOTKEYNOTRECOMMENDED 80
#define MSG_HOTKEYINUSE 81

namespace {

void MarkKey(LPBYTE table, DWORD code) {
    // The low byte of a code picks the table byte and the top three bits of its low word pick the
    // bit: 0xC041 gives 0xC041 >> 13 = 6, so bit 6 of table[0x41] is set.
    if (code != 0) table[code & 0xFF] |= (BYTE)(1 << (LOWORD(code) >> 13));
}

// A key that programs use themselves: plain, Shift or Ctrl letters and keys below '0'; plain or
// Shift digits, punctuation and keys above the function keys.
BOOL IsNotRecommended(DWORD code) {
    int k = code & 0xFF;
    int q = LOWORD(code) >> 13;
    BOOL letter = k >= 'A' && k <= 'Z';
    // The modifier value q is 0 for plain and 1 for Shift. Ctrl+A (k 0x41, q 4) is caught here,
    // while Ctrl+5 passes both tests.
    if ((letter || k < '0') && (q == 0 || q == 1 || q == 4)) return TRUE;
    return !letter && k >= '0' && (k < 96 || k >= 128) && (q == 0 || q == 1);
}

int CountUses(DWORD code) {
    int count = 0;
    for (int node = NodeNextPreorder(hConfigTree, 0); node;
         node = NodeNextPreorder(hConfigTree, node)) {
        LPBYTE item = NodeData(hConfigTree, node);
        if (item == nullptr) continue;
        BYTE kind = item[MI_KIND];
        // Preference-based kinds are skipped because the slot loop below counts their keys. Only
        // low words are compared, so a differing scan code in the high word does not matter.
        if (QueryItem(kind, IQ_PREFHOTKEY, 0) == 0 && LOWORD(ItemHotKeyOf(item)) == LOWORD(code))
            count++;
        NodeBlockUnpin(hConfigTree);
    }
    for (int slot = 0; slot < HKF_COUNT; slot++)
        if (LOWORD(MenuLinks()->PreferenceHotKey(slot)) == LOWORD(code)) count++;
    return count;
}

}  // namespace

void RebuildHotKeyTable(void) {
    LPBYTE table = MenuLinks()->GetHotKeyTable();
    if (table == nullptr) return;
    // Clearing first drops the bits of keys that are no longer assigned.
    std::memset(table, 0, 256);
    for (int node = NodeNextPreorder(hConfigTree, 0); node;
         node = NodeNextPreorder(hConfigTree, node)) {
        LPBYTE item = NodeData(hConfigTree, node);
        if (item == nullptr) continue;
        MarkKey(table, ItemHotKeyOf(item));
        NodeBlockUnpin(hConfigTree);
    }
    for (int slot = 0; slot < HKF_COUNT; slot++)
        MarkKey(table, MenuLinks()->PreferenceHotKey(slot));
}

int CheckHotKey(HWND hwndOwner, DWORD code, DWORD previousCode) {
    // Without this exit, code 0 would match all items that have no hot key.
    if (LOWORD(code) == 0) return 0;
    int shown = 0;
    if (IsNotRecommended(code)) {
        ShowNumberedMessage(hwndOwner, MSG_INFORMATION, MSG_HOTKEYNOTRECOMMENDED);
        shown |= HKW_NOTRECOMMENDED;
    }
    int uses = CountUses(code);
    // An unchanged key is already counted once for its own item, so it warns from two uses on, a
    // new key from one.
    if (uses > (LOWORD(code) == LOWORD(previousCode) ? 1 : 0)) {
        ShowNumberedMessage(hwndOwner, MSG_INFORMATION, MSG_HOTKEYINUSE);
        shown |= HKW_INUSE;
    }
    return shown;
}
