// List boxes: the item store's index and selection rules, and the LISTBOX window's LB_ messages.
#include <gtest/gtest.h>

#include <vector>

#include "gdi/screen.h"
#include "unit/controls/control_fixture.h"
#include "user/controls/listbox_items.h"
#include "win16/controls.h"
#include "win16/kernel.h"

using session::controls::ListItems;
using session::controls::SelectionMode;
using session::controls::StoresStrings;

namespace {

// Appends the texts in the order given, so a text's position in the braces is its index in the
// list. The item data is 0 throughout, which leaves the tests free to compare strings alone.
ListItems make_list(SelectionMode mode, std::vector<const char*> texts) {
    ListItems list(mode, StoresStrings::Yes);
    for (const char* t : texts) list.insert(-1, t, 0);
    return list;
}

// Compares the text being placed with stored item b, ignoring case. A negative result means the
// new text belongs before item b, a positive one after it.
int by_text(const ListItems& list, LPCSTR text, int b) {
    return lstrcmpi(text, list.text(b).c_str());
}

}  // namespace

// With two items, index 3 is refused and adds nothing, so the following append answers 2.
// Inserting "z" at 0 then pushes "c" from 2 to 3, and the count ends at 4: a, b, c and z.
TEST(ListBoxItems, InsertRejectsIndexPastEndAndAppendsForMinusOne) {
    ListItems list = make_list(SelectionMode::Single, {"a", "b"});
    EXPECT_EQ(list.insert(3, "x", 0), LB_ERR);
    EXPECT_EQ(list.insert(-1, "c", 0), 2);
    EXPECT_EQ(list.insert(0, "z", 0), 0);
    EXPECT_EQ(list.text(0), "z");
    EXPECT_EQ(list.text(3), "c");
    EXPECT_EQ(list.count(), 4);
}

// One row is one change to a fresh list of a, b, c, d. The selection must follow the item and not
// the index, and -1 as the expected value means nothing is selected any more.
struct SelectionShiftCase {
    const char* name;
    int selected;
    int removed;  // -1: insert at 1 instead of removing
    int expected;
};

// Item 2 ("c") moves to 1 when item 0 goes, and to 3 when "new" is put in at 1. An item in front
// of the change keeps its index: 1 stays 1 when 3 is removed, and 0 stays 0 on the insert at 1.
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
        // A failure here leaves the whole test, not just this row, since the later checks mean
        // nothing without the starting selection.
        ASSERT_TRUE(list.select_only(c.selected));
        if (c.removed >= 0) {
            // remove() answers the number of items left, 4 - 1 = 3, whichever index was taken.
            // insert() below answers the index of the new item instead.
            EXPECT_EQ(list.remove(c.removed), 3) << c.name;
        } else {
            EXPECT_EQ(list.insert(1, "new", 0), 1) << c.name;
        }
        EXPECT_EQ(list.current(), c.expected) << c.name;
    }
}

// The 0 from removing the only item is a count of the items left, so it is a success; LB_ERR is
// negative and cannot be mistaken for it. The second remove(0) fails because the list is empty by
// then.
TEST(ListBoxItems, DeleteString_OutOfRangeIsAnError) {
    ListItems list = make_list(SelectionMode::Single, {"a"});
    EXPECT_EQ(list.remove(1), LB_ERR);
    EXPECT_EQ(list.remove(-1), LB_ERR);
    EXPECT_EQ(list.remove(0), 0);
    EXPECT_EQ(list.remove(0), LB_ERR);
}

// Caret and top both stand on the last item, 2. When it goes they fall back to 1, the new last
// index.
TEST(ListBoxItems, DeleteLastItems_KeepCaretAndTopInsideTheList) {
    ListItems list = make_list(SelectionMode::Multiple, {"a", "b", "c"});
    ASSERT_TRUE(list.set_caret(2));
    ASSERT_TRUE(list.set_top(2));
    list.remove(2);
    EXPECT_EQ(list.caret(), 1);
    EXPECT_EQ(list.top(), 1);
    // Index 0 is removed twice because "b" moves down to 0 once "a" is gone. An empty list has no
    // item for the caret, hence -1, while the top index rests at 0.
    list.remove(0);
    list.remove(0);
    EXPECT_EQ(list.caret(), -1);
    EXPECT_EQ(list.top(), 0);
}

// Traced: "pear" goes to 0, "Apple" to 0, "banana" to 1, "apple" to 1 (behind its equal), and
// "Cherry" to 3, between "banana" and "pear".
TEST(ListBoxItems, SortedPosition_OrdersCaseInsensitivelyAndKeepsEqualItemsInOrder) {
    ListItems list(SelectionMode::Single, StoresStrings::Yes);
    // The list is captured by reference, so each search sees the items inserted so far. The index
    // and data arguments are ignored because the order here rests on the text alone.
    auto compare = [&list](int, DWORD, LPCSTR text, int b) { return by_text(list, text, b); };
    for (const char* t : {"pear", "Apple", "banana", "apple", "Cherry"}) {
        // The position is worked out before the insertion and is valid only for the list as it
        // stands at that moment. Inserting elsewhere would break the order that the next search
        // relies on.
        list.insert(list.sorted_position(compare, t, 0), t, 0);
    }
    std::vector<std::string> got;
    for (int i = 0; i < list.count(); ++i) got.push_back(list.text(i));
    // "Apple" and "apple" compare equal: the one added first stays first.
    EXPECT_EQ(got, (std::vector<std::string>{"Apple", "apple", "banana", "Cherry", "pear"}));
}

// start is the index before the first one examined, so -1 begins at item 0. The start item itself
// is examined last, after the search has wrapped.
struct FindCase {
    const char* name;
    int start;
    const char* text;
    bool exact;
    int expected;
};

// From 2, "alp" looks at 3, 4 and then 0: "al" at 4 is shorter than the prefix and does not match,
// so the answer is 0. An exact search for "beta" from 1 goes through 2, 3, 4 and 0 before it comes
// back to 1. A start of 9 acts like -1 in a list of five.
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
        // The third argument is item data, which does not decide the match in a list that stores
        // strings.
        EXPECT_EQ(list.find(c.start, c.text, 0, c.exact), c.expected) << c.name;
    }
}

// With no strings stored, the text pointer may be null and the data value is the key, for prefix
// and exact searches alike. Searching for 10 from 0 skips the first match and gives 2. Asking for
// the text of such an item gives an empty string.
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

// The calls meant for several selected items fail even with valid indexes, and the count is LB_ERR
// rather than 0 or 1. select_only() takes -1 as a valid request to clear the selection, but
// refuses 2, one past the last item.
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

// Selecting all five and clearing 1 to 3 leaves 0 and 4. Selecting from 3 to 99 then adds 3, which
// makes three items: 0, 3 and 4. Removing item 0 takes its selection with it and leaves two.
TEST(ListBoxItems, MultipleSelection_AllRangesAndItems) {
    ListItems list = make_list(SelectionMode::Extended, {"a", "b", "c", "d", "e"});
    // The reverse of the single-selection rule: choosing one current item is refused when several
    // can be selected.
    EXPECT_FALSE(list.select_only(1));
    EXPECT_TRUE(list.set_selected(-1, true));
    EXPECT_EQ(list.selected_count(), 5);
    EXPECT_TRUE(list.set_range(3, 1, false));  // reversed bounds
    int items[5] = {};
    EXPECT_EQ(list.selected_items(5, items), 2);
    EXPECT_EQ(items[0], 0);
    EXPECT_EQ(items[1], 4);
    // Two items are selected, but there is room for one, so the answer is the number written and
    // not the number selected.
    EXPECT_EQ(list.selected_items(1, items), 1);
    EXPECT_TRUE(list.set_range(3, 99, true));  // clipped to the last item
    EXPECT_EQ(list.selected_count(), 3);
    // Only -1 stands for all items here; an index past the last item, 4, is an error and is not
    // clipped as a range is.
    EXPECT_FALSE(list.set_selected(5, true));
    list.remove(0);
    EXPECT_EQ(list.selected_count(), 2);
}

// ---- The LISTBOX window ----

namespace {

using controls_fixture::command_codes;
using controls_fixture::ControlTest;

class ListBoxTest : public ControlTest {
  protected:
    // Builds a focused list holding the given items in order, unless the style sorts them. The
    // handle is brought out through the captured local, and the default height of 100 can be
    // lowered to make a list that has to scroll.
    HWND make(DWORD style, std::vector<const char*> items, int height = 100) {
        HWND lb = 0;
        in_task([&] {
            lb = child("LISTBOX", "", style | WS_BORDER, 10, 10, 150, height, 3);
            for (const char* s : items) SendMessage(lb, LB_ADDSTRING, 0, LPARAM(s));
            SetFocus(lb);
        });
        // Drops what the parent was told while the list was built and given the focus, so a test
        // counts the notices of its own input alone.
        controls_fixture::notices().clear();
        return lb;
    }
    int cur_sel(HWND lb) {
        int sel = 0;
        run([&] { sel = int(SendMessage(lb, LB_GETCURSEL, 0, 0)); });
        return sel;
    }
    // Gives the screen point to click for an item: 5 pixels in from its left edge and halfway
    // down. The rectangle comes from the list itself, in client coordinates, so the point allows
    // for scrolling and the actual item height.
    POINT item_point(HWND lb, int index) {
        RECT r{};
        run([&] { SendMessage(lb, LB_GETITEMRECT, WPARAM(index), LPARAM(&r)); });
        return screen(lb, r.left + 5, (r.top + r.bottom) / 2);
    }
};

}  // namespace

// The list has the items 0 and 1, so 2 is the first bad index. Two rows fail for another reason:
// LB_GETSELCOUNT and LB_SETSEL need a multiple-selection list, and the index 0 that LB_SETSEL gets
// is valid. The last two fail because no item begins with "zz".
TEST_F(ListBoxTest, Messages_AnswerLbErrOutOfRange) {
    HWND lb = make(LBS_NOTIFY, {"one", "two"});
    run([&] {
        char text[16];
        RECT r;
        struct Case {
            UINT msg;
            WPARAM wParam;
            LPARAM lParam;
        } cases[] = {
            {LB_GETTEXT, 2, LPARAM(text)},
            {LB_GETTEXTLEN, WPARAM(-1), 0},
            {LB_DELETESTRING, 2, 0},
            {LB_SETCURSEL, 5, 0},
            {LB_GETITEMDATA, 2, 0},
            {LB_SETITEMDATA, 2, 1},
            {LB_GETSEL, 2, 0},
            {LB_SETTOPINDEX, 2, 0},
            {LB_GETITEMRECT, 2, LPARAM(&r)},
            {LB_INSERTSTRING, 3, LPARAM("x")},
            {LB_SETCARETINDEX, 2, 0},
            {LB_GETSELCOUNT, 0, 0},
            {LB_SETSEL, 1, 0},
            {LB_FINDSTRING, WPARAM(-1), LPARAM("zz")},
            {LB_SELECTSTRING, WPARAM(-1), LPARAM("zz")},
        };
        // The refused messages must also change nothing: the checks after this loop still find
        // "two" at index 1, despite the delete and insert attempts.
        for (const Case& c : cases) {
            EXPECT_EQ(SendMessage(lb, c.msg, c.wParam, c.lParam), LB_ERR) << std::hex << c.msg;
        }
        // -1 clears the selection and answers LB_ERR as well.
        EXPECT_EQ(SendMessage(lb, LB_SETCURSEL, 1, 0), 1);
        EXPECT_EQ(SendMessage(lb, LB_SETCURSEL, WPARAM(-1), 0), LB_ERR);
        EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), LB_ERR);
        // The answer is the length without the terminating zero, 3 for "two".
        EXPECT_EQ(SendMessage(lb, LB_GETTEXT, 1, LPARAM(text)), 3);
        EXPECT_STREQ(text, "two");
        EXPECT_EQ(SendMessage(lb, LB_SETITEMDATA, 1, 0x1234), LB_OKAY);
        EXPECT_EQ(SendMessage(lb, LB_GETITEMDATA, 1, 0), 0x1234);
    });
}

// The height of 52 is too small for all five items, so reaching the last one has to scroll the
// list.
TEST_F(ListBoxTest, Keyboard_MovesTheSelectionAndNotifies) {
    HWND lb = make(LBS_NOTIFY, {"a1", "a2", "a3", "b1", "b2"}, 52);
    // With nothing selected yet, the first Down picks item 0 instead of moving past it.
    key(VK_DOWN);
    EXPECT_EQ(cur_sel(lb), 0);
    key(VK_END);
    EXPECT_EQ(cur_sel(lb), 4);
    key(VK_HOME);
    EXPECT_EQ(cur_sel(lb), 0);
    key(VK_UP);  // already at the top
    EXPECT_EQ(cur_sel(lb), 0);
    type("b");
    EXPECT_EQ(cur_sel(lb), 3);
    type("b");  // the next item with that letter
    EXPECT_EQ(cur_sel(lb), 4);
    // No item begins with "z", so the selection stays where it was and no notice is sent.
    type("z");
    EXPECT_EQ(cur_sel(lb), 4);
    std::vector<int> codes = command_codes(lb);
    // Five keys changed the selection: Down to 0, End to 4, Home to 0, "b" to 3 and "b" to 4. Up
    // at the top and the unmatched "z" must not be counted.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), LBN_SELCHANGE), 5);
    // The list scrolled to keep the selection in view.
    run([&] { EXPECT_GT(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 0); });
}

// The plain click selects 1 and fixes the anchor, Shift+click on 3 extends the selection to 1..3,
// and Ctrl+click adds 0 without clearing the rest. That makes four items, with the caret on the
// one clicked last.
TEST_F(ListBoxTest, ExtendedSelection_ShiftAndCtrlClicks) {
    HWND lb = make(LBS_EXTENDEDSEL | LBS_NOTIFY, {"a", "b", "c", "d", "e"});
    click(item_point(lb, 1));
    // The modifier is held down over the click and released before the next one, because the
    // click's meaning depends on the key state at that time. A Shift left down would turn the
    // Ctrl+click into another gesture.
    session::driver::key_event(VK_SHIFT, true);
    click(item_point(lb, 3));
    session::driver::key_event(VK_SHIFT, false);
    session::driver::key_event(VK_CONTROL, true);
    click(item_point(lb, 0));
    session::driver::key_event(VK_CONTROL, false);
    idle();
    run([&] {
        int items[5] = {};
        ASSERT_EQ(SendMessage(lb, LB_GETSELCOUNT, 0, 0), 4);
        ASSERT_EQ(SendMessage(lb, LB_GETSELITEMS, 5, LPARAM(items)), 4);
        EXPECT_EQ(std::vector<int>(items, items + 4), (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(SendMessage(lb, LB_GETCARETINDEX, 0, 0), 0);
    });
    click(item_point(lb, 4));  // a plain click starts again
    run([&] { EXPECT_EQ(SendMessage(lb, LB_GETSELCOUNT, 0, 0), 1); });
}

// An item the program selects with LB_SETSEL is where Shift+arrow extends from, as after a click.
TEST_F(ListBoxTest, ExtendedSelection_ShiftArrowExtendsFromAnItemSelectedByTheProgram) {
    // The click on 0 first puts the anchor in a different place from the item the program picks.
    // If LB_SETSEL left the anchor there, Shift+Down would not give just 3 and 4.
    HWND lb = make(LBS_EXTENDEDSEL | LBS_NOTIFY, {"a", "b", "c", "d", "e"});
    click(item_point(lb, 0));
    run([&] {
        // An index of -1 addresses all items, so this clears the selection left by the click.
        SendMessage(lb, LB_SETSEL, FALSE, -1);
        SendMessage(lb, LB_SETSEL, TRUE, MAKELPARAM(3, 0));
    });
    session::driver::key_event(VK_SHIFT, true);
    key(VK_DOWN);
    session::driver::key_event(VK_SHIFT, false);
    run([&] {
        int items[5] = {};
        ASSERT_EQ(SendMessage(lb, LB_GETSELITEMS, 5, LPARAM(items)), 2);
        EXPECT_EQ(std::vector<int>(items, items + 2), (std::vector<int>{3, 4}));
    });
}

// Item 0 is toggled three times, by two clicks and the space bar, and ends selected. Item 2 is
// toggled once and ends selected; item 1 is never touched.
TEST_F(ListBoxTest, MultipleSelection_ClicksAndSpaceToggle) {
    HWND lb = make(LBS_MULTIPLESEL | LBS_NOTIFY, {"a", "b", "c"});
    click(item_point(lb, 0));
    click(item_point(lb, 2));
    click(item_point(lb, 0));
    key(VK_SPACE);  // the caret is on item 0 again
    run([&] {
        EXPECT_EQ(SendMessage(lb, LB_GETSEL, 0, 0), 1);
        EXPECT_EQ(SendMessage(lb, LB_GETSEL, 1, 0), 0);
        EXPECT_EQ(SendMessage(lb, LB_GETSEL, 2, 0), 1);
        // The low and high words of lParam are the first and last index, both included, and FALSE
        // in wParam deselects them.
        EXPECT_EQ(SendMessage(lb, LB_SELITEMRANGE, FALSE, MAKELPARAM(0, 2)), LB_OKAY);
        EXPECT_EQ(SendMessage(lb, LB_GETSELCOUNT, 0, 0), 0);
        EXPECT_EQ(SendMessage(lb, LB_SETSEL, TRUE, -1), LB_OKAY);
        EXPECT_EQ(SendMessage(lb, LB_GETSELCOUNT, 0, 0), 3);
        // Setting a single current item is refused in a multiple-selection list, even for a valid
        // index.
        EXPECT_EQ(SendMessage(lb, LB_SETCURSEL, 0, 0), LB_ERR);
    });
}

// Two clicks at the same point make a double click: the first one selects item 1 and the second
// sends LBN_DBLCLK, with no second LBN_SELCHANGE. Without LBS_NOTIFY the parent hears of neither,
// yet the selection still moves.
TEST_F(ListBoxTest, DoubleClick_NotifiesOnlyWithLbsNotify) {
    struct Case {
        DWORD style;
        std::vector<int> codes;
    } cases[] = {{0, {}}, {LBS_NOTIFY, {LBN_SELCHANGE, LBN_DBLCLK}}};
    for (const Case& c : cases) {
        HWND lb = make(c.style, {"a", "b"});
        POINT p = item_point(lb, 1);
        click(p);
        click(p);
        std::vector<int> codes = command_codes(lb);
        // Focus notices are taken out, so the comparison covers the selection and double-click
        // codes alone.
        codes.erase(
            std::remove_if(codes.begin(), codes.end(),
                           [](int code) { return code == LBN_SETFOCUS || code == LBN_KILLFOCUS; }),
            codes.end());
        EXPECT_EQ(codes, c.codes) << c.style;
        EXPECT_EQ(cur_sel(lb), 1);
        // Starts the next row with a fresh fixture. The order matters: the test framework has
        // already called SetUp() and will call TearDown() at the end, so the extra pair has to be
        // closed first and opened second.
        TearDown();
        SetUp();
    }
}

// The list has no LBS_HASSTRINGS, so the lParam of LB_ADDSTRING is kept as the item's data and is
// not read as a pointer to text.
TEST_F(ListBoxTest, OwnerDrawn_MeasuresDrawsAndDeletesItsItems) {
    HWND lb = 0;
    in_task([&] {
        lb = child("LISTBOX", "", LBS_OWNERDRAWFIXED | LBS_NOTIFY | WS_BORDER, 10, 10, 150, 100, 4);
        for (DWORD d : {10u, 20u, 30u}) SendMessage(lb, LB_ADDSTRING, 0, LPARAM(d));
        SendMessage(lb, LB_SETCURSEL, 1, 0);
        // Paints at once, so that the WM_DRAWITEM messages are among the notices examined below.
        UpdateWindow(lb);
    });
    run([&] {
        // The owner's WM_MEASUREITEM answer (20) is the item height.
        EXPECT_EQ(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0), 20);
        DWORD data = 0;
        // Without strings, LB_GETTEXT copies the item's 32-bit data into the buffer and answers
        // its size, 4. LB_FINDSTRING likewise searches for the data value, and 20 is at index 1.
        EXPECT_EQ(SendMessage(lb, LB_GETTEXT, 2, LPARAM(&data)), 4);
        EXPECT_EQ(data, 30u);
        EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, WPARAM(-1), 20), 1);
    });
    bool drew_selected = false;
    for (const auto& n : controls_fixture::notices()) {
        // Looks for a drawing of item 1 as selected, carrying its own data. Other drawings may
        // come before or after it, so one match is enough, but every match must have the measured
        // height of 20.
        if (n.message == WM_DRAWITEM && n.draw.CtlType == ODT_LISTBOX && n.draw.itemID == 1 &&
            (n.draw.itemState & ODS_SELECTED) && n.draw.itemData == 20u) {
            drew_selected = true;
            EXPECT_EQ(n.draw.rcItem.bottom - n.draw.rcItem.top, 20);
        }
    }
    EXPECT_TRUE(drew_selected);
    controls_fixture::notices().clear();
    run([&] { SendMessage(lb, LB_DELETESTRING, 0, 0); });
    // One WM_DELETEITEM comes for each item that goes. The notices are not cleared in between, so
    // emptying the list of its last two items brings the count from 1 to 3.
    EXPECT_EQ(controls_fixture::count_of(WM_DELETEITEM), 1);
    run([&] { SendMessage(lb, LB_RESETCONTENT, 0, 0); });
    EXPECT_EQ(controls_fixture::count_of(WM_DELETEITEM), 3);
}

// Items fill a column from top to bottom before the next one begins. If a column has n rows, item
// n is therefore at the top of the second column, at x = 60, the width set here.
TEST_F(ListBoxTest, MultiColumn_LaysItemsOutColumnByColumn) {
    HWND lb = 0;
    in_task([&] {
        lb = child("LISTBOX", "", LBS_MULTICOLUMN | LBS_NOINTEGRALHEIGHT | WS_BORDER, 10, 10, 200,
                   50, 5);
        SendMessage(lb, LB_SETCOLUMNWIDTH, 60, 0);
        for (const char* s : {"a", "b", "c", "d", "e", "f", "g"})
            SendMessage(lb, LB_ADDSTRING, 0, LPARAM(s));
    });
    run([&] {
        int h = int(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0));
        RECT rc;
        GetClientRect(lb, &rc);
        // The division drops a partly visible row, which can exist because LBS_NOINTEGRALHEIGHT
        // keeps the height as given. The seven items have to outnumber the rows, or the index
        // asked for below would not exist.
        int rows = rc.bottom / h;
        RECT r{};
        SendMessage(lb, LB_GETITEMRECT, WPARAM(rows), LPARAM(&r));
        EXPECT_EQ(r.left, 60);  // the first item of the second column
        EXPECT_EQ(r.top, 0);
    });
}

// The items arrive as c, a, b while redrawing is off. The sorting must still happen at each
// insertion, which puts "a" at index 0.
TEST_F(ListBoxTest, SetRedrawOff_StillKeepsTheItems) {
    HWND lb = make(LBS_SORT, {});
    run([&] {
        SendMessage(lb, WM_SETREDRAW, FALSE, 0);
        for (const char* s : {"c", "a", "b"}) SendMessage(lb, LB_ADDSTRING, 0, LPARAM(s));
        SendMessage(lb, WM_SETREDRAW, TRUE, 0);
        char text[4];
        SendMessage(lb, LB_GETTEXT, 0, LPARAM(text));
        EXPECT_STREQ(text, "a");
        EXPECT_EQ(SendMessage(lb, LB_GETCOUNT, 0, 0), 3);
    });
}

// One key press must ask the owner once, with the key in wParam and the list's handle in the low
// word of lParam.
TEST_F(ListBoxTest, WantKeyboardInput_AsksTheOwnerFirst) {
    HWND lb = make(LBS_WANTKEYBOARDINPUT | LBS_NOTIFY, {"a", "b", "c"});
    key(VK_DOWN);  // the owner answers -1: the list moves as usual
    EXPECT_EQ(cur_sel(lb), 0);
    int asked = 0;
    for (const auto& n : controls_fixture::notices()) {
        if (n.message == WM_VKEYTOITEM) {
            ++asked;
            EXPECT_EQ(n.wParam, VK_DOWN);
            EXPECT_EQ(LOWORD(n.lParam), lb);
        }
    }
    EXPECT_EQ(asked, 1);
}

// With no strings stored there is no first letter to match, so the character goes to the owner as
// WM_CHARTOITEM. An answer of -1 leaves the choice to the list, which still has no selection.
TEST_F(ListBoxTest, OwnerDrawnWithoutStrings_AsksTheOwnerForLetters) {
    HWND lb = 0;
    in_task([&] {
        lb = child("LISTBOX", "", LBS_OWNERDRAWFIXED | LBS_WANTKEYBOARDINPUT | WS_BORDER, 10, 10,
                   150, 100, 4);
        for (DWORD d : {1u, 2u}) SendMessage(lb, LB_ADDSTRING, 0, LPARAM(d));
        SetFocus(lb);
    });
    controls_fixture::notices().clear();
    type("x");
    EXPECT_EQ(controls_fixture::count_of(WM_CHARTOITEM), 1);
    EXPECT_EQ(cur_sel(lb), LB_ERR);  // the owner answered -1
}

// Each item's data is the height expected for it. Tops are running sums of the heights before
// them: 0, then 12, then 12 + 30 = 42.
TEST_F(ListBoxTest, OwnerDrawnVariable_StacksItemsOfTheirOwnHeights) {
    HWND lb = 0;
    in_task([&] {
        lb = child("LISTBOX", "", LBS_OWNERDRAWVARIABLE | WS_BORDER, 10, 10, 150, 100, 77);
        for (DWORD h : {12u, 30u, 18u}) SendMessage(lb, LB_ADDSTRING, 0, LPARAM(h));
    });
    run([&] {
        struct Case {
            int index;
            int top;
            int height;
        } cases[] = {{0, 0, 12}, {1, 12, 30}, {2, 42, 18}};
        for (const Case& c : cases) {
            RECT r{};
            SendMessage(lb, LB_GETITEMRECT, WPARAM(c.index), LPARAM(&r));
            EXPECT_EQ(r.top, c.top) << c.index;
            EXPECT_EQ(r.bottom - r.top, c.height) << c.index;
            EXPECT_EQ(SendMessage(lb, LB_GETITEMHEIGHT, WPARAM(c.index), 0), c.height);
        }
        // The new height is in the low word of lParam. Shrinking item 1 from 30 to 5 moves item 2
        // up to 12 + 5 = 17.
        EXPECT_EQ(SendMessage(lb, LB_SETITEMHEIGHT, 1, MAKELPARAM(5, 0)), LB_OKAY);
        RECT r{};
        SendMessage(lb, LB_GETITEMRECT, 2, LPARAM(&r));
        EXPECT_EQ(r.top, 17);
        EXPECT_EQ(SendMessage(lb, LB_GETITEMHEIGHT, 9, 0), LB_ERR);
    });
}

// A focused list without a selection marks its first item with the focus rectangle, drawn or
// asked of the owner, and the mark moves on with the first selection.
TEST_F(ListBoxTest, FocusWithoutSelection_MarksTheFirstItem) {
    HWND lb = make(LBS_NOTIFY, {"one", "two", "three"});
    // Tells whether an item carries a mark by scanning the leftmost pixel column of its rectangle,
    // where the focus rectangle's edge runs. Any pixel that is not white counts, since a dotted
    // edge leaves some white ones. Pending painting is done first, or the screen could still show
    // the old state.
    auto marked = [&](int index) {
        RECT r{};
        run([&] {
            SendMessage(lb, LB_GETITEMRECT, WPARAM(index), LPARAM(&r));
            UpdateWindow(lb);
        });
        POINT p = screen(lb, r.left, r.top);
        const auto& s = session::gdi::screen();
        int dark = 0;
        for (int y = p.y; y < p.y + (r.bottom - r.top); ++y)
            dark += s.pixels[size_t(y) * size_t(s.width) + size_t(p.x)] != 0x00FFFFFFu;
        return dark > 0;
    };
    EXPECT_TRUE(marked(0));
    key(VK_END);
    EXPECT_FALSE(marked(0));
    EXPECT_TRUE(marked(2));

    HWND owner_drawn = 0;
    in_task([&] {
        owner_drawn = child("LISTBOX", "", LBS_OWNERDRAWFIXED | WS_BORDER, 200, 10, 100, 80, 4);
        for (DWORD d : {10u, 20u}) SendMessage(owner_drawn, LB_ADDSTRING, 0, LPARAM(d));
        // Cleared just before the focus arrives, so an earlier drawing of item 0 cannot satisfy
        // the check below.
        controls_fixture::notices().clear();
        SetFocus(owner_drawn);
    });
    bool asked = false;
    for (const auto& n : controls_fixture::notices())
        asked |= n.message == WM_DRAWITEM && n.draw.itemID == 0 && (n.draw.itemState & ODS_FOCUS);
    EXPECT_TRUE(asked);
}

// Without LBS_NOINTEGRALHEIGHT a list shows whole items only, after it is made, moved to another
// height or given another font, and so does a simple combo box's list; with it the height stays.
TEST_F(ListBoxTest, IntegralHeight_ShowsWholeItemsOnly) {
    // The two lists are created with the same height and differ only in the style that allows a
    // partial item. The border takes 1 pixel at the top and the bottom, so the list that keeps its
    // height has 75 - 2 = 73 pixels inside.
    HWND plain = 0, keeps = 0, combo = 0;
    int item = 0;
    in_task([&] {
        plain = child("LISTBOX", "", WS_BORDER, 10, 10, 100, 75, 3);
        keeps = child("LISTBOX", "", WS_BORDER | LBS_NOINTEGRALHEIGHT, 120, 10, 100, 75, 4);
        combo = child("COMBOBOX", "", CBS_SIMPLE, 230, 10, 100, 95, 5);
        item = int(SendMessage(plain, LB_GETITEMHEIGHT, 0, 0));
    });
    auto client_height = [&](HWND h) {
        RECT r{};
        run([&] { GetClientRect(h, &r); });
        return int(r.bottom);
    };
    auto combo_list = [&] { return GetDlgItem(combo, 1000); };  // the simple combo box's list
    // The item height is the divisor in the remainder checks below, so a zero has to stop the test
    // here.
    ASSERT_GT(item, 0);
    EXPECT_EQ(client_height(plain) % item, 0);
    EXPECT_EQ(client_height(keeps), 73);
    ASSERT_NE(combo_list(), 0);
    EXPECT_EQ(client_height(combo_list()) % item, 0);
    // The 9 extra pixels are 2 for the border and 7 that cannot hold another item, so the client
    // height must come out as exactly three items.
    run([&] { MoveWindow(plain, 10, 10, 100, 3 * item + 9, TRUE); });
    EXPECT_EQ(client_height(plain), 3 * item);
    run([&] { SendMessage(plain, WM_SETFONT, GetStockObject(ANSI_VAR_FONT), TRUE); });
    int smaller = 0;
    // The font change alters the item height, so it is read again; a remainder taken with the old
    // value would prove nothing.
    run([&] { smaller = int(SendMessage(plain, LB_GETITEMHEIGHT, 0, 0)); });
    EXPECT_EQ(client_height(plain) % smaller, 0);
}
