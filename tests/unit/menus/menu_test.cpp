// Menus: building and editing menus, finding items by command and by position, item states.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "user/menu_store.h"
#include "win16/menus.h"

namespace {

// File (New 10, Open 11, separator, Recent > (One 20, Two 21)), Exit 12.
struct SampleMenu : ::testing::Test {
    // The framework constructs a fresh fixture for each test, so edits to one test's menus never
    // reach the next.
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    HMENU recent = CreatePopupMenu();

    // Append order fixes the positions the tests rely on: in file, New is 0, Open 1, the separator
    // 2 and Recent 3; in bar, File is 0 and Exit 1.
    void SetUp() override {
        AppendMenu(recent, MF_STRING, 20, "&One");
        AppendMenu(recent, MF_STRING | MF_GRAYED, 21, "&Two");
        AppendMenu(file, MF_STRING, 10, "&New");
        AppendMenu(file, MF_STRING | MF_CHECKED, 11, "&Open...\tCtrl+O");
        AppendMenu(file, MF_SEPARATOR, 0, nullptr);
        AppendMenu(file, MF_POPUP, recent, "&Recent");
        AppendMenu(bar, MF_POPUP, file, "&File");
        AppendMenu(bar, MF_STRING, 12, "E&xit");
    }
    // Only bar is destroyed here, because destroying a menu takes its attached submenus along.
    void TearDown() override { DestroyMenu(bar); }
};

}  // namespace

TEST_F(SampleMenu, ByCommand_FindsItemsInSubmenus) {
    // The search starts at bar and descends through file into recent. The result names the menu
    // that directly holds the item, with a zero-based position there.
    session::menus::ItemRef ref = session::menus::find_item(bar, 21, MF_BYCOMMAND);
    ASSERT_NE(ref.menu, nullptr);
    EXPECT_EQ(ref.handle, recent);
    EXPECT_EQ(ref.pos, 1);
    char text[32];
    // The length counts the ampersand and the tab but not the terminator: 8 for "&Open...", 1 for
    // the tab, 6 for "Ctrl+O".
    EXPECT_EQ(GetMenuString(bar, 11, text, sizeof text, MF_BYCOMMAND), 15);
    EXPECT_STREQ(text, "&Open...\tCtrl+O");
    // The size includes the terminator, so 5 bytes leave room for 4 characters.
    EXPECT_EQ(GetMenuString(bar, 11, text, 5, MF_BYCOMMAND), 4);
    EXPECT_STREQ(text, "&Ope");
    EXPECT_EQ(GetMenuString(bar, 99, text, sizeof text, MF_BYCOMMAND), 0);
}

TEST_F(SampleMenu, StateQueries_AnswerFlagsCountsAndErrors) {
    EXPECT_EQ(GetMenuItemCount(bar), 2);
    EXPECT_EQ(GetMenuItemCount(file), 4);
    // An invalid handle answers -1, which keeps it distinct from an empty menu's 0.
    EXPECT_EQ(GetMenuItemCount(0), -1);
    EXPECT_EQ(GetSubMenu(bar, 0), file);
    // Zero covers both a command item, as here, and a position past the end, as in the next check.
    EXPECT_EQ(GetSubMenu(bar, 1), 0);
    EXPECT_EQ(GetSubMenu(bar, 7), 0);
    EXPECT_EQ(GetMenuItemID(bar, 1), 12);
    EXPECT_EQ(GetMenuItemID(bar, 0), UINT(-1));  // a popup has no command
    EXPECT_EQ(GetMenuItemID(file, 2), 0);        // a separator
    EXPECT_EQ(GetMenuItemID(file, 9), UINT(-1));
    EXPECT_EQ(GetMenuState(bar, 11, MF_BYCOMMAND), UINT(MF_CHECKED));
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), UINT(MF_SEPARATOR));
    // A popup answers its item count in the high byte.
    EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION), UINT((4 << 8) | MF_POPUP));
    // The error value has every bit set, so a caller must compare against it before testing single
    // flags.
    EXPECT_EQ(GetMenuState(bar, 99, MF_BYCOMMAND), UINT(-1));
}

TEST_F(SampleMenu, EnableAndCheck_AnswerThePreviousState) {
    // These calls build on each other: item 21 starts grayed, the first call reports that and
    // enables it, and the second reports enabled and leaves it disabled.
    EXPECT_EQ(EnableMenuItem(bar, 21, MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(bar, 21, MF_DISABLED), MF_ENABLED);
    EXPECT_EQ(GetMenuState(recent, 1, MF_BYPOSITION), UINT(MF_DISABLED));
    EXPECT_EQ(EnableMenuItem(bar, 99, MF_GRAYED), -1);
    // Without MF_BYPOSITION the 1 would be taken as a command id; here it means Open, which starts
    // checked.
    EXPECT_EQ(CheckMenuItem(file, 1, MF_BYPOSITION | MF_UNCHECKED), DWORD(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(file, 1, MF_BYPOSITION | MF_CHECKED), DWORD(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(file, 9, MF_BYPOSITION | MF_CHECKED), DWORD(-1));
}

TEST_F(SampleMenu, InsertByCommand_GoesBeforeTheItemInItsSubmenu) {
    // Item 21 lies in recent, so the new item goes there at position 1 and pushes 21 to position
    // 2, although the call names bar.
    EXPECT_TRUE(InsertMenu(bar, 21, MF_BYCOMMAND | MF_STRING, 22, "One&half"));
    EXPECT_EQ(GetMenuItemID(recent, 1), 22);
    EXPECT_EQ(GetMenuItemID(recent, 2), 21);
    // Positions past the end append; a missing command fails.
    EXPECT_TRUE(InsertMenu(file, 99, MF_BYPOSITION | MF_STRING, 13, "Last"));
    // The file menu held positions 0 to 3, so the insertion at 99 lands at 4.
    EXPECT_EQ(GetMenuItemID(file, 4), 13);
    EXPECT_FALSE(InsertMenu(bar, 98, MF_BYCOMMAND | MF_STRING, 14, "x"));
    // A popup item must name a menu.
    EXPECT_FALSE(AppendMenu(bar, MF_POPUP, 0x7777, "Bad"));
}

TEST_F(SampleMenu, ModifyMenu_ReplacesTheItem) {
    // The item keeps its position while its id, text and state are all replaced.
    EXPECT_TRUE(ModifyMenu(bar, 12, MF_BYCOMMAND | MF_STRING | MF_GRAYED, 15, "&Quit"));
    char text[16];
    GetMenuString(bar, 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&Quit");
    EXPECT_EQ(GetMenuItemID(bar, 1), 15);
    EXPECT_EQ(GetMenuState(bar, 15, MF_BYCOMMAND), UINT(MF_GRAYED));
    // Replacing a popup with a command destroys the old submenu.
    EXPECT_TRUE(ModifyMenu(file, 3, MF_BYPOSITION | MF_STRING, 16, "Plain"));
    EXPECT_FALSE(IsMenu(recent));
}

TEST_F(SampleMenu, DeleteDestroysSubmenusAndRemoveKeepsThem) {
    // Removal only detaches recent, so its handle stays valid and can be appended again below.
    // Until then a command search from bar cannot reach its items.
    EXPECT_TRUE(RemoveMenu(file, 3, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(recent));
    EXPECT_EQ(GetMenuItemCount(file), 3);
    EXPECT_TRUE(AppendMenu(file, MF_POPUP, recent, "&Recent"));
    EXPECT_TRUE(DeleteMenu(bar, 20, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(recent), 1);
    // Deletion, unlike removal, destroys the submenu too. Three items remain, so repeating the
    // call at position 3 fails.
    EXPECT_TRUE(DeleteMenu(file, 3, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(recent));
    EXPECT_FALSE(DeleteMenu(file, 3, MF_BYPOSITION));
}

TEST_F(SampleMenu, DestroyMenu_DestroysTheWholeTree) {
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(file));
    EXPECT_FALSE(IsMenu(recent));
    EXPECT_FALSE(DestroyMenu(bar));
    // Clearing the handle keeps TearDown from passing on one that is already destroyed.
    bar = 0;
}

// For an owner-drawn item the last argument is a plain value to keep, not a pointer to text.
TEST(Menu, OwnerDrawItems_KeepTheirDataAndHaveNoString) {
    HMENU menu = CreatePopupMenu();
    ASSERT_TRUE(
        AppendMenu(menu, MF_OWNERDRAW, 5, reinterpret_cast<LPCSTR>(std::uintptr_t(0x1234))));
    session::menus::ItemRef ref = session::menus::find_item(menu, 5, MF_BYCOMMAND);
    ASSERT_NE(ref.menu, nullptr);
    EXPECT_EQ(ref.item()->data, 0x1234u);
    // The buffer starts non-empty so that the check below proves the failed read still wrote a
    // terminator.
    char text[8] = "x";
    EXPECT_EQ(GetMenuString(menu, 5, text, sizeof text, MF_BYCOMMAND), 0);
    EXPECT_STREQ(text, "");
    DestroyMenu(menu);
}

// The answer is in upper case, so "E&xit" gives X. A doubled ampersand is literal text and is
// skipped as a pair: "Fish && &chips" gives C, and "&&" alone gives 0.
TEST(Menu, Mnemonic_IsTheCharacterAfterASingleAmpersand) {
    struct Case {
        const char* text;
        char expected;
    } cases[] = {{"&File", 'F'}, {"E&xit", 'X'},   {"Fish && &chips", 'C'},
                 {"None", 0},    {"Trailing&", 0}, {"&&", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(session::menus::mnemonic_of(c.text), c.expected) << c.text;
}

TEST(Menu, LoadMenuIndirect_BuildsPopupsSeparatorsAndStates) {
    // The binary menu template: version, header size, then items (MF_END closes each level).
    std::vector<BYTE> t = {0, 0, 0, 0};
    // Words are stored low byte first.
    auto word = [&](WORD w) {
        t.push_back(BYTE(w));
        t.push_back(BYTE(w >> 8));
    };
    // The extra byte copies the terminator, which marks where the next item's flags begin.
    auto str = [&](const char* s) { t.insert(t.end(), s, s + std::strlen(s) + 1); };
    // A popup entry has flags and text but no id word; its items follow directly.
    word(MF_POPUP);
    str("&File");
    word(MF_CHECKED);
    word(21);
    str("&Open");
    word(0);  // a separator: flags 0, id 0, no text
    word(0);
    str("");
    // MF_END marks the last item of the popup, so the next entry belongs to the top level again.
    word(MF_END | MF_GRAYED);
    word(22);
    str("E&xit");
    word(MF_END);
    word(23);
    str("&Help");
    HMENU menu = LoadMenuIndirect(t.data());
    ASSERT_NE(menu, 0);
    EXPECT_EQ(GetMenuItemCount(menu), 2);
    HMENU file = GetSubMenu(menu, 0);
    ASSERT_NE(file, 0);
    EXPECT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(GetMenuState(menu, 21, MF_BYCOMMAND), UINT(MF_CHECKED));
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), UINT(MF_SEPARATOR));
    // Exact equality also shows that MF_END from the template is not kept in the item's state.
    EXPECT_EQ(GetMenuState(menu, 22, MF_BYCOMMAND), UINT(MF_GRAYED));
    EXPECT_EQ(GetMenuItemID(menu, 1), 23);
    EXPECT_EQ(LoadMenuIndirect(nullptr), 0);
    DestroyMenu(menu);
}
