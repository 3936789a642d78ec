// List boxes: the item store's index and selection rules, and the LISTBOX window's LB_ messages.
#include <gtest/gtest.h>

#include <vector>

#include "user/controls/listbox_items.h"
#include "win16/controls.h"
#include "win16/kernel.h"

using session::controls::ListItems;
using session::controls::SelectionMode;
using session::controls::StoresStrings;

namespace {

ListItems make_list(SelectionMode mode, std::vector<const char*> texts) {
    ListItems list(mode, StoresStrings::Yes);
    for (const char* t : texts) list.insert(-1, t, 0);
    return list;
}

int by_text(const ListItems& list, LPCSTR text, int b) {
    return lstrcmpi(text, list.text(b).c_str());
}

}  // namespace

TEST(ListBoxItems, InsertRejectsIndexPastEndAndAppendsForMinusOne) {
    ListItems list = make_list(SelectionMode::Single, {"a", "b"});
    EXPECT_EQ(list.insert(3, "x", 0), LB_ERR);
    EXPECT_EQ(list.insert(-1, "c", 0), 2);
    EXPECT_EQ(list.insert(0, "z", 0), 0);
    EXPECT_EQ(list.text(0), "z");
    EXPECT_EQ(list.text(3), "c");
    EXPECT_EQ(list.count(), 4);
}

struct SelectionShiftCase {
    const char* name;
    int selected;
    int removed;  // -1: insert at 1 instead of removing
    int expected;
};

TEST(ListBoxItems, DeleteAndInsert_KeepTheSelectedItemSelected) {
    const SelectionShiftCase cases[] = {
        {"delete before selection moves it up", 2, 0, 1},
        {"delete after selection keeps it", 1, 3, 1},
        {"delete the selected item clears it", 2, 2, -1},
        {"insert before selection moves it down", 2, -1, 3},
        {"insert after selection keeps it", 0, -1, 0},
    };
    for (const auto& c : cases) {
        ListItems list = make_list(SelectionMode::Single, {"a", "b", "c", "d"});
        ASSERT_TRUE(list.select_only(c.selected));
        if (c.removed >= 0) {
            EXPECT_EQ(list.remove(c.removed), 3) << c.name;
        } else {
            EXPECT_EQ(list.insert(1, "new", 0), 1) << c.name;
        }
        EXPECT_EQ(list.current(), c.expected) << c.name;
    }
}

TEST(ListBoxItems, DeleteString_OutOfRangeIsAnError) {
    ListItems list = make_list(SelectionMode::Single, {"a"});
    EXPECT_EQ(list.remove(1), LB_ERR);
    EXPECT_EQ(list.remove(-1), LB_ERR);
    EXPECT_EQ(list.remove(0), 0);
    EXPECT_EQ(list.remove(0), LB_ERR);
}

TEST(ListBoxItems, DeleteLastItems_KeepCaretAndTopInsideTheList) {
    ListItems list = make_list(SelectionMode::Multiple, {"a", "b", "c"});
    ASSERT_TRUE(list.set_caret(2));
    ASSERT_TRUE(list.set_top(2));
    list.remove(2);
    EXPECT_EQ(list.caret(), 1);
    EXPECT_EQ(list.top(), 1);
    list.remove(0);
    list.remove(0);
    EXPECT_EQ(list.caret(), -1);
    EXPECT_EQ(list.top(), 0);
}

TEST(ListBoxItems, SortedPosition_OrdersCaseInsensitivelyAndKeepsEqualItemsInOrder) {
    ListItems list(SelectionMode::Single, StoresStrings::Yes);
    auto compare = [&list](int, DWORD, LPCSTR text, int b) { return by_text(list, text, b); };
    for (const char* t : {"pear", "Apple", "banana", "apple", "Cherry"}) {
        list.insert(list.sorted_position(compare, t, 0), t, 0);
    }
    std::vector<std::string> got;
    for (int i = 0; i < list.count(); ++i) got.push_back(list.text(i));
    // "Apple" and "apple" compare equal: the one added first stays first.
    EXPECT_EQ(got, (std::vector<std::string>{"Apple", "apple", "banana", "Cherry", "pear"}));
}

struct FindCase {
    const char* name;
    int start;
    const char* text;
    bool exact;
    int expected;
};

TEST(ListBoxItems, Find_SearchesAfterStartAndWrapsRound) {
    ListItems list = make_list(SelectionMode::Single, {"Alpha", "beta", "ALPINE", "Gamma", "al"});
    const FindCase cases[] = {
        {"prefix from the top", -1, "alp", false, 0},
        {"prefix after the first match", 0, "alp", false, 2},
        {"prefix wraps round to the top", 2, "alp", false, 0},
        {"prefix is case-insensitive", -1, "GAM", false, 3},
        {"empty prefix matches the next item", 1, "", false, 2},
        {"exact skips longer items", -1, "al", true, 4},
        {"exact is case-insensitive", -1, "BETA", true, 1},
        {"exact finds the start item last", 1, "beta", true, 1},
        {"no match", -1, "delta", false, LB_ERR},
        {"start past the end searches from the top", 9, "alpha", true, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(list.find(c.start, c.text, 0, c.exact), c.expected) << c.name;
    }
}

TEST(ListBoxItems, Find_WithoutStringsComparesItemData) {
    ListItems list(SelectionMode::Single, StoresStrings::No);
    list.insert(-1, nullptr, 10);
    list.insert(-1, nullptr, 20);
    list.insert(-1, nullptr, 10);
    EXPECT_EQ(list.find(-1, nullptr, 10, false), 0);
    EXPECT_EQ(list.find(0, nullptr, 10, false), 2);
    EXPECT_EQ(list.find(-1, nullptr, 30, true), LB_ERR);
    EXPECT_EQ(list.text(1), "");
}

TEST(ListBoxItems, SingleSelection_RejectsMultipleSelectionCalls) {
    ListItems list = make_list(SelectionMode::Single, {"a", "b"});
    EXPECT_FALSE(list.set_selected(0, true));
    EXPECT_FALSE(list.set_range(0, 1, true));
    EXPECT_EQ(list.selected_count(), LB_ERR);
    EXPECT_FALSE(list.select_only(2));
    EXPECT_TRUE(list.select_only(1));
    EXPECT_TRUE(list.is_selected(1));
    EXPECT_FALSE(list.is_selected(0));
    EXPECT_TRUE(list.select_only(-1));
    EXPECT_EQ(list.current(), -1);
}

TEST(ListBoxItems, MultipleSelection_AllRangesAndItems) {
    ListItems list = make_list(SelectionMode::Extended, {"a", "b", "c", "d", "e"});
    EXPECT_FALSE(list.select_only(1));
    EXPECT_TRUE(list.set_selected(-1, true));
    EXPECT_EQ(list.selected_count(), 5);
    EXPECT_TRUE(list.set_range(3, 1, false));  // reversed bounds
    int items[5] = {};
    EXPECT_EQ(list.selected_items(5, items), 2);
    EXPECT_EQ(items[0], 0);
    EXPECT_EQ(items[1], 4);
    EXPECT_EQ(list.selected_items(1, items), 1);
    EXPECT_TRUE(list.set_range(3, 99, true));  // clipped to the last item
    EXPECT_EQ(list.selected_count(), 3);
    EXPECT_FALSE(list.set_selected(5, true));
    list.remove(0);
    EXPECT_EQ(list.selected_count(), 2);
}
