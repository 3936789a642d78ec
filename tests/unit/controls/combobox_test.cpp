// Combo boxes: the CB_ messages over the list and their errors, the edit field following the
// selection, typing and its notifications, dropping the list by F4 and Alt+Down, choosing in it
// by keyboard and mouse, and a drop-down list's letter search.
#include "gdi/screen.h"
#include "unit/controls/control_fixture.h"

using controls_fixture::command_codes;
using controls_fixture::ControlTest;

namespace {

// Combo boxes filled with four colours are driven by messages, keys and mouse, then judged by
// selection, text, dropped state and the notifications their parent recorded. make() creates the
// control and gives it the focus, so key() and type() reach it straight away. Expected indices
// depend on the style: the items stay in the order Red, Green, Blue, Yellow, but with CBS_SORT
// they become Blue, Green, Red, Yellow. The owner-drawn test builds its own control, because its
// items are numbers and not strings.
std::string text_of(HWND hwnd) {
    char text[64] = {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

class ComboTest : public ControlTest {
  protected:
    // The height of 100 covers the field and the dropped list together. Taking the focus also puts
    // CBN_SETFOCUS in the parent's record before a test does anything.
    HWND make(DWORD style) {
        HWND c = 0;
        in_task([&] {
            c = child("COMBOBOX", "", style | WS_VSCROLL | WS_TABSTOP, 10, 10, 120, 100, 5);
            for (const char* s : {"Red", "Green", "Blue", "Yellow"}) {
                SendMessage(c, CB_ADDSTRING, 0, LPARAM(s));
            }
            SetFocus(c);
        });
        return c;
    }
};

}  // namespace

TEST_F(ComboTest, Messages_AnswerCbErrForBadIndices) {
    HWND c = make(CBS_DROPDOWN | CBS_SORT);
    run([&] {
        EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 4);
        char text[16] = {};
        // The answer is the length of the text copied, 4 for "Blue".
        EXPECT_EQ(SendMessage(c, CB_GETLBTEXT, 0, LPARAM(text)), 4);
        EXPECT_STREQ(text, "Blue");  // sorted
        // Four items have indices 0 to 3, so 4 is the first one out of range.
        EXPECT_EQ(SendMessage(c, CB_GETLBTEXT, 4, LPARAM(text)), CB_ERR);
        EXPECT_EQ(SendMessage(c, CB_GETLBTEXTLEN, WPARAM(-1), 0), CB_ERR);
        EXPECT_EQ(SendMessage(c, CB_SETCURSEL, 9, 0), CB_ERR);
        EXPECT_EQ(SendMessage(c, CB_DELETESTRING, 9, 0), CB_ERR);
        EXPECT_EQ(SendMessage(c, CB_GETITEMDATA, 9, 0), CB_ERR);
        EXPECT_EQ(SendMessage(c, CB_SETITEMDATA, 9, 5), CB_ERR);
        // Nothing was selected before, and the refused CB_SETCURSEL above must not have changed
        // that.
        EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), CB_ERR);
        // A start of -1 searches from the first item. CB_FINDSTRING ignores case and accepts a
        // beginning, so "gr" finds Green at 1, while the exact search needs the whole string and
        // fails.
        EXPECT_EQ(SendMessage(c, CB_FINDSTRING, WPARAM(-1), LPARAM("gr")), 1);
        EXPECT_EQ(SendMessage(c, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("gr")), CB_ERR);
        // Selecting by string also copies the full item into the edit field, not just the letters
        // searched for.
        EXPECT_EQ(SendMessage(c, CB_SELECTSTRING, WPARAM(-1), LPARAM("ye")), 3);
        EXPECT_EQ(text_of(c), "Yellow");
        EXPECT_EQ(SendMessage(c, CB_SETCURSEL, 0, 0), 0);
        EXPECT_EQ(text_of(c), "Blue");
        // The answer is the number of items left, 3 of 4.
        EXPECT_EQ(SendMessage(c, CB_DELETESTRING, 0, 0), 3);
        EXPECT_EQ(SendMessage(c, CB_RESETCONTENT, 0, 0), CB_OKAY);
        EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 0);
    });
}

TEST_F(ComboTest, Typing_GoesToTheEditFieldAndNotifies) {
    HWND c = make(CBS_DROPDOWN);
    type("Teal");
    run([&] { EXPECT_EQ(text_of(c), "Teal"); });
    std::vector<int> codes = command_codes(c);
    // Notifications for focus and for each letter are recorded as well, so the test only asks
    // whether these codes occur.
    EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_EDITCHANGE), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_EDITUPDATE), codes.end());
}

TEST_F(ComboTest, F4DropsTheListAndEnterKeepsTheChoice) {
    HWND c = make(CBS_DROPDOWNLIST);
    key(VK_F4);
    RECT dropped{};
    run([&] {
        EXPECT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
        SendMessage(c, CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&dropped));
    });
    RECT field;
    GetWindowRect(c, &field);
    // The control keeps the selection field's height; the template's height is the list's.
    EXPECT_LT(field.bottom - field.top, 40);
    // The list hangs directly below the field and gets what the field leaves of the height of 100:
    // a field of 24 would give a list of 76.
    EXPECT_EQ(dropped.top, field.bottom);
    EXPECT_EQ(dropped.bottom - dropped.top, 100 - (field.bottom - field.top));
    // Nothing is selected at first, so the first Down chooses item 0 and the second item 1.
    key(VK_DOWN);
    key(VK_DOWN);
    key(VK_RETURN);
    run([&] {
        EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
        EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
    });
    std::vector<int> codes = command_codes(c);
    // The whole sequence is compared: each Down sends its own CBN_SELCHANGE while the list is
    // open, and Enter confirms the choice with CBN_SELENDOK before the list closes.
    std::vector<int> expected = {CBN_SETFOCUS,  CBN_DROPDOWN, CBN_SELCHANGE,
                                 CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP};
    EXPECT_EQ(codes, expected);
}

TEST_F(ComboTest, EscapeCancelsBackToTheFormerSelection) {
    HWND c = make(CBS_DROPDOWN);
    run([&] { SendMessage(c, CB_SETCURSEL, 0, 0); });
    // Alt+Down opens the list without moving the selection; the plain Down after it goes from 0 to
    // 1.
    key_with(VK_MENU, VK_DOWN);
    key(VK_DOWN);
    run([&] { EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1); });
    // The selection has already moved to 1 while the list was open, so Escape has to put back both
    // the index and the text, not merely close the list.
    key(VK_ESCAPE);
    run([&] {
        EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
        EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(text_of(c), "Red");
    });
    std::vector<int> codes = command_codes(c);
    EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_SELENDCANCEL), codes.end());
}

TEST_F(ComboTest, MouseChoosesInTheDroppedList) {
    HWND c = make(CBS_DROPDOWNLIST);
    RECT field;
    GetWindowRect(c, &field);
    click(POINT{field.right - 5, field.top + 5});  // the arrow button
    RECT dropped{};
    int item_height = 0;
    run([&] {
        EXPECT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
        SendMessage(c, CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&dropped));
        item_height = int(SendMessage(c, CB_GETITEMHEIGHT, 0, 0));
    });
    // Skips a border of one pixel and two whole rows, then aims at the middle of the third: with
    // rows 16 high that is 1 + 32 + 8 = 41 below the top, which is item 2.
    click(POINT{dropped.left + 10, dropped.top + 1 + item_height * 2 + item_height / 2});
    run([&] {
        EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
        EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2);
        EXPECT_EQ(text_of(c), "Blue");
    });
}

TEST_F(ComboTest, DropDownList_SelectsByTheLetterTyped) {
    HWND c = make(CBS_DROPDOWNLIST | CBS_SORT);
    type("g");
    run([&] { EXPECT_EQ(text_of(c), "Green"); });
    // The second letter begins a new search; joined to the first as "gy" it would match nothing.
    type("y");
    run([&] { EXPECT_EQ(text_of(c), "Yellow"); });
    type("q");  // no item: nothing changes
    run([&] { EXPECT_EQ(text_of(c), "Yellow"); });
}

TEST_F(ComboTest, OwnerDrawn_ItemsAndFieldAreDrawnAsTheComboBox) {
    HWND c = 0;
    in_task([&] {
        c = child("COMBOBOX", "", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL, 10, 10, 120,
                  100, 9);
        // Without CBS_HASSTRINGS the control keeps the value given in place of a string pointer as
        // the item's data, so items 0, 1 and 2 hold 5, 6 and 7.
        for (DWORD d : {5u, 6u, 7u}) SendMessage(c, CB_ADDSTRING, 0, LPARAM(d));
        SendMessage(c, CB_SETCURSEL, 2, 0);
        SetFocus(c);
        // Forces the paint at once, so that WM_DRAWITEM is in the record before the loop below
        // reads it.
        UpdateWindow(c);
    });
    bool field = false;
    for (const auto& n : controls_fixture::notices()) {
        if (n.message != WM_DRAWITEM) continue;
        EXPECT_EQ(n.draw.CtlType, ODT_COMBOBOX);
        EXPECT_EQ(n.draw.CtlID, 9);
        EXPECT_EQ(n.draw.hwndItem, c);
        // The list is still closed, so a drawing of the selected item 2 with its data 7 is the one
        // for the field.
        if (n.draw.itemID == 2 && n.draw.itemData == 7u) field = true;
    }
    EXPECT_TRUE(field);
    // Measuring asked for the field (-1) and for the items, as a combo box.
    run([&] {
        EXPECT_EQ(SendMessage(c, CB_GETITEMHEIGHT, 0, 0), 20);
        EXPECT_EQ(SendMessage(c, CB_GETITEMDATA, 1, 0), 6);
    });
    // Drops the drawings of the field. Item 0 is not selected, so a drawing of it after this can
    // come only from the opened list.
    controls_fixture::notices().clear();
    key(VK_F4);
    bool listed = false;
    for (const auto& n : controls_fixture::notices()) {
        if (n.message == WM_DRAWITEM && n.draw.itemID == 0 && n.draw.CtlType == ODT_COMBOBOX) {
            listed = true;
        }
    }
    EXPECT_TRUE(listed);
    key(VK_ESCAPE);
}

TEST_F(ComboTest, MakingTheControlTallerSetsTheDroppedHeight) {
    HWND c = make(CBS_DROPDOWN);
    RECT field;
    GetWindowRect(c, &field);
    int field_height = field.bottom - field.top;
    RECT dropped{};
    run([&] {
        // The added 150 does not stay with the control: it returns to the field's height, and the
        // rest becomes the height of the dropped list.
        MoveWindow(c, 10, 10, 120, field_height + 150, TRUE);
        SendMessage(c, CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&dropped));
    });
    GetWindowRect(c, &field);
    EXPECT_EQ(field.bottom - field.top, field_height);
    EXPECT_EQ(dropped.bottom - dropped.top, 150);
}

TEST_F(ComboTest, DroppedListTakesItsColoursFromTheComboBoxParent) {
    HWND c = make(CBS_DROPDOWNLIST);
    run([&] {
        // Only two items: the list's lower part shows its background.
        SendMessage(c, CB_DELETESTRING, 0, 0);
        SendMessage(c, CB_DELETESTRING, 0, 0);
    });
    // Set before the list opens, as the colour has to be in place when its background is painted.
    controls_fixture::list_brush_color() = RGB(255, 0, 0);
    key(VK_F4);
    RECT dropped{};
    run([&] { SendMessage(c, CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&dropped)); });
    const auto& screen = session::gdi::screen();
    // Pixels are stored row by row, so the index is row times width plus column. Four pixels in
    // from the lower left corner keeps clear of the border and below the two remaining items.
    std::uint32_t pixel =
        screen.pixels[size_t(dropped.bottom - 4) * size_t(screen.width) + size_t(dropped.left + 4)];
    // The screen keeps red in bits 16 to 23, unlike RGB(255, 0, 0), which is 0x000000FF as a
    // COLORREF.
    EXPECT_EQ(pixel, 0x00FF0000u);
    // The colour belongs to the fixture's shared state, so it is put back for the tests that
    // follow.
    controls_fixture::list_brush_color() = 0;
    key(VK_ESCAPE);
}

TEST_F(ComboTest, ExtendedUi_DownOpensAndF4DoesNothing) {
    HWND c = make(CBS_DROPDOWNLIST);
    run([&] {
        EXPECT_EQ(SendMessage(c, CB_SETEXTENDEDUI, TRUE, 0), CB_OKAY);
        EXPECT_TRUE(SendMessage(c, CB_GETEXTENDEDUI, 0, 0));
    });
    // The extended interface swaps the opening keys: F4 leaves the list closed, and a plain Down
    // opens it.
    key(VK_F4);
    run([&] { EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0)); });
    key(VK_DOWN);
    run([&] {
        EXPECT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
        EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), CB_ERR);  // opening chose nothing yet
    });
    key(VK_ESCAPE);
}

// What is typed into a simple combo box, or a drop-down one while its list is down, selects the
// first item that begins with it, and no item once nothing begins with it; the typed text stays.
TEST_F(ComboTest, TypingSelectsTheFirstMatchingItem) {
    for (DWORD kind : {DWORD(CBS_SIMPLE), DWORD(CBS_DROPDOWN)}) {
        HWND c = make(kind | CBS_SORT);
        // A simple combo box shows its list all the time, so only the drop-down kind has to open
        // it.
        if (kind == CBS_DROPDOWN) key(VK_F4);
        type("gr");
        run([&] {
            EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1) << kind;  // Blue, Green, Red, Yellow
            EXPECT_EQ(text_of(c), "gr") << kind;
        });
        // The text is now "grx", which no item begins with, so the selection made by "gr" must be
        // given up.
        type("x");
        run([&] {
            EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), CB_ERR) << kind;
            EXPECT_EQ(text_of(c), "grx") << kind;
        });
        key(VK_RETURN);
        run([&] {
            // Enter closes the drop-down list, and the simple kind has to answer false as well
            // although its list stays visible.
            EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0)) << kind;
            // The next round creates its control at the same place with the same ID, so this one
            // has to go first.
            DestroyWindow(c);
        });
    }
}

// Focus arriving from another control selects the whole text of the edit field, so that what is
// typed replaces it; focus moving between the field and its own list leaves the caret alone.
TEST_F(ComboTest, FocusFromOutsideSelectsTheWholeTextAndTypingReplacesIt) {
    for (DWORD kind : {DWORD(CBS_SIMPLE), DWORD(CBS_DROPDOWN)}) {
        HWND c = make(kind);
        HWND other = 0;
        run([&] {
            SetWindowText(c, "*.*");
            other = child("BUTTON", "Other", WS_TABSTOP, 10, 150, 60, 20, 6);
            // make() has already focused the combo box, so the focus must leave for another
            // control before it can arrive from outside.
            SetFocus(other);
            SetFocus(c);
        });
        type("*.ini");
        run([&] {
            // Had the old text not been selected, the typed letters would have joined it, as in
            // "*.ini*.*" with the caret at the start.
            EXPECT_EQ(text_of(c), "*.ini") << kind;
            DestroyWindow(c);
            DestroyWindow(other);
        });
    }
}
