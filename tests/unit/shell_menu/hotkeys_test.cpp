// The hook library's hot-key table and the two hot-key warnings.
#include "shell/menu/hotkeys.h"

#include "menu_fixture.h"

namespace {

using menutest::hotKeyTable;
using menutest::messages;
using menutest::prefHotKeys;

// The qualifiers are the top three bits of the low word and the key is its low byte. The high word
// carries a scan code, which the table and the checks ignore.
#define CTRL 0x8000
#define ALT 0x4000
#define SHIFT 0x2000

class HotKeyTest : public menutest::MenuTest {
  protected:
    // The key goes into the copy before Add stores it in the tree, so the node has its key from
    // the start.
    int AddWithKey(int parent, LPITEMCOPY copy, DWORD code) {
        SetItemHotKey(copy, code);
        return Add(parent, copy);
    }
};

TEST_F(HotKeyTest, Rebuild_MarksItemsPreferencesAndTheClipboard) {
    NewTree();
    // Clears the preference keys, so that only the one set below can mark the table.
    std::fill(std::begin(prefHotKeys), std::end(prefHotKeys), 0);
    prefHotKeys[HKF_RUN] = CTRL | ALT | 'R';
    int group = AddWithKey(TOPMENU_NODE, NewGroupItem("G"), 0x001E0000 | CTRL | 'A');
    AddWithKey(group, NewDocumentItem("D", "d.txt"), SHIFT | 0x71);
    // Parent 0 puts the item outside the top menu, which is how the test stands in for the
    // clipboard. Its key must be marked as well.
    AddWithKey(0, NewProgramItem("Clip", "c.exe", "", "", "*.*"), ALT | SHIFT | 'C');
    // Filled with ones, so that a rebuild which only adds bits and does not clear old ones fails.
    std::fill(std::begin(hotKeyTable), std::end(hotKeyTable), 0xFF);
    RebuildHotKeyTable();
    BYTE expected[256] = {};
    // The bit number is the qualifier part shifted right by 13: Ctrl gives 4, Alt 2 and Shift 1.
    // Alt+Shift is therefore bit 3 and Ctrl+Alt bit 6.
    expected[BYTE('A')] = 1 << 4;
    expected[0x71] = 1 << 1;
    expected[BYTE('C')] = 1 << 3;
    expected[BYTE('R')] = 1 << 6;
    for (int k = 0; k < 256; k++) EXPECT_EQ(hotKeyTable[k], expected[k]) << "key " << k;
}

TEST_F(HotKeyTest, Rebuild_SameKeyWithDifferentQualifiersSetsSeveralBits) {
    NewTree();
    std::fill(std::begin(prefHotKeys), std::end(prefHotKeys), 0);
    AddWithKey(TOPMENU_NODE, NewGroupItem("a"), CTRL | 'X');
    AddWithKey(TOPMENU_NODE, NewGroupItem("b"), ALT | 'X');
    AddWithKey(TOPMENU_NODE, NewGroupItem("c"), 'X');
    RebuildHotKeyTable();
    // One byte per key collects all combinations: 16 for Ctrl, 4 for Alt and 1 for the plain key,
    // 21 together.
    EXPECT_EQ(hotKeyTable[BYTE('X')], (1 << 4) | (1 << 2) | 1);
}

TEST_F(HotKeyTest, CheckHotKey_WarnsAboutKeysProgramsNeed) {
    NewTree();
    // With no preference keys and an empty menu nothing can be in use, so message 81 cannot mix
    // into these cases.
    std::fill(std::begin(prefHotKeys), std::end(prefHotKeys), 0);
    struct Case {
        WORD code;
        int expected;
    };
    const Case cases[] = {
        {'A', HKW_NOTRECOMMENDED},          // plain letter
        {SHIFT | 'A', HKW_NOTRECOMMENDED},  // Shift+letter
        {CTRL | 'A', HKW_NOTRECOMMENDED},   // Ctrl+letter
        {ALT | 'A', 0},                     // Alt+letter
        {CTRL | ALT | 'A', 0},
        {CTRL | SHIFT | 'A', 0},
        {0x20, HKW_NOTRECOMMENDED},         // space
        {CTRL | 0x2E, HKW_NOTRECOMMENDED},  // Ctrl+Del
        {ALT | 0x2E, 0},
        {'5', HKW_NOTRECOMMENDED},  // digit
        {SHIFT | '5', HKW_NOTRECOMMENDED},
        {CTRL | '5', 0},
        {0x70, 0},  // F1 is never warned about
        {0x60, 0},  // numeric pad 0
        {0x7F, 0},
        {0xBA, HKW_NOTRECOMMENDED},  // ';'
        {CTRL | 0xBA, 0},
    };
    for (const Case& c : cases) {
        messages.clear();
        EXPECT_EQ(CheckHotKey(0, c.code, 0), c.expected) << std::hex << c.code;
        EXPECT_EQ(messages, c.expected ? std::vector<int>{80} : std::vector<int>{})
            << std::hex << c.code;
    }
    messages.clear();
    // Only a scan code is given; the low word is 0, which means no key, so there is nothing to
    // warn about.
    EXPECT_EQ(CheckHotKey(0, 0x00110000, 0), 0) << "no key at all";
    EXPECT_TRUE(messages.empty());
}

TEST_F(HotKeyTest, CheckHotKey_WarnsWhenAssignedElsewhere) {
    NewTree();
    // Ctrl+Alt with a letter is not warned about in itself, which leaves the in-use warning as the
    // only one possible. The preference keys are not cleared here, because one case relies on the
    // default for Run.
    const WORD mine = CTRL | ALT | 'M';
    int item = AddWithKey(TOPMENU_NODE, NewGroupItem("G"), 0x00320000 | mine);
    AddWithKey(TOPMENU_NODE, NewShortItem(IK_RUN), 0);
    struct Case {
        const char* what;
        // The previous code is the key the item had before the change. If it equals the new one, a
        // single use in the tree is the item itself and not a conflict.
        DWORD code, previous;
        int expected;
    };
    const Case cases[] = {
        {"new key used by an item", mine, 0, HKW_INUSE},
        {"the item keeps its own key", mine, mine, 0},
        {"scan code does not matter", 0x00990000 | mine, 0x00110000 | mine, 0},
        {"preference default Ctrl+Alt+R", CTRL | ALT | 'R', 0, HKW_INUSE},
        {"a free key", CTRL | ALT | 'Z', 0, 0},
        {"none", 0, 0, 0},
    };
    for (const Case& c : cases) {
        messages.clear();
        EXPECT_EQ(CheckHotKey(0, c.code, c.previous), c.expected) << c.what;
        EXPECT_EQ(messages, c.expected ? std::vector<int>{81} : std::vector<int>{}) << c.what;
    }
    // A second item with the same key: now even its own key is used elsewhere.
    AddWithKey(TOPMENU_NODE, NewProjectItem("P"), mine);
    // The previous key accounts for one use only, and now there are two.
    EXPECT_EQ(CheckHotKey(0, mine, mine), HKW_INUSE);
    EXPECT_NE(item, 0);
}

TEST_F(HotKeyTest, CheckHotKey_ShowsBothWarnings) {
    NewTree();
    AddWithKey(TOPMENU_NODE, NewGroupItem("G"), 'Q');
    EXPECT_EQ(CheckHotKey(0, 'Q', 0), HKW_NOTRECOMMENDED | HKW_INUSE);
    // The two warnings are independent: the results are joined bit by bit, and the message about
    // keys programs need comes first.
    EXPECT_EQ(messages, (std::vector<int>{80, 81}));
}

}  // namespace
