// Placement of dialogs, drop-down sizes and selections, scrolling an item into view, narrow
// paths and typed numbers.
#include "shell/common/layout.h"

#include <string>

#include "shell/core/drawing.h"
#include "shell/core/state.h"
#include "shell/core/textmeasure.h"
#include "shell_task.h"

namespace shelltest {
namespace {

// Windows that report the dialog font, as the program's dialogs do.
LRESULT PlainProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // DefWindowProc would answer 0 here. Code that asks a pop-up of this class for its font gets
    // S.hfDialog instead, which is also the font the drop-down test measures its rows in.
    if (message == WM_GETFONT) return S.hfDialog;
    return DefWindowProc(hWnd, message, wParam, lParam);
}

class Layout : public ShellTask {
  protected:
    void SetUp() override {
        ShellTask::SetUp();
        in_program([] {
            WNDCLASS wc{};
            wc.lpfnWndProc = PlainProc;
            wc.hInstance = S.hInst;
            wc.lpszClassName = "LAYOUTWND";
            RegisterClass(&wc);
        });
    }
    // The pop-up has neither caption nor border, so its client area is the whole rectangle and a
    // child at (x, y) sits exactly that far from r's corner. CreateWindow wants a size, hence the
    // differences: {5, 5, 105, 65} gives 100 x 60 at (5, 5).
    static HWND Popup(HWND owner, RECT r) {
        return CreateWindow("LAYOUTWND", "", WS_POPUP | WS_VISIBLE, r.left, r.top, r.right - r.left,
                            r.bottom - r.top, owner, 0, S.hInst, nullptr);
    }
    static RECT RectOf(HWND h) {
        RECT r;
        GetWindowRect(h, &r);
        return r;
    }
};

struct PlaceCase {
    const char* what;
    // In screen coordinates; the test makes no owner window when right is not greater than left.
    RECT owner;  // empty: no owner
    bool ownerIsMain;
    int width, height;
    POINT at;  // where the window ends, screen 640 x 480
};

// As the expected y: the owner's top plus the caption height.
const int kBelowOwnerCaption = -1;

// The first row centres 100 x 60 on (250, 200), giving 250 - 50 = 200 and 200 - 30 = 170. Moved
// left: 570 - 100 = 470 would end at 670, so x is 640 - 200 = 440. Moved up: 440 - 75 = 365 would
// end at 515, so y is 480 - 150 = 330.
const PlaceCase kPlaces[] = {
    {"CentredOverItsOwner", {100, 100, 400, 300}, false, 100, 60, {200, 170}},
    {"NoHigherThanTheOwnersCaption", {100, 0, 400, 80}, false, 100, 120, {200, kBelowOwnerCaption}},
    {"MovedLeftToFitTheScreen", {500, 100, 640, 300}, false, 200, 60, {440, 170}},
    {"MovedUpToFitTheScreen", {100, 400, 400, 480}, false, 100, 150, {200, 330}},
    {"LargerThanTheScreenAtTheOrigin", {100, 100, 400, 300}, false, 700, 500, {0, 0}},
    {"WithoutOwnerOnTheScreenCentre", {0, 0, 0, 0}, false, 100, 60, {270, 210}},
    {"OverTheMainWindowOnTheScreenCentre", {0, 0, 100, 100}, true, 100, 60, {270, 210}},
};

// Joins the helpers of Layout with the test parameter; every row of the table gets a fixture
// object of its own, set up anew.
class Placement : public Layout, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(Placement, CenterOverOwner_PlacesTheWindow) {
    const PlaceCase& c = GetParam();
    RECT got{};
    int caption = 0;
    in_program([&] {
        caption = GetSystemMetrics(SM_CYCAPTION);
        HWND owner = 0;
        if (c.owner.right > c.owner.left) owner = Popup(0, c.owner);
        // Centring on this owner would give x = 50 - 50 = 0, so the expected 270 shows that the
        // main window is treated as if there were no owner.
        if (c.ownerIsMain) S.hWndMain = owner;
        // The start at (5, 5) is no expected place in the table, so a call that moves nothing
        // fails.
        HWND h = Popup(owner, {5, 5, 5 + c.width, 5 + c.height});
        CenterOverOwner(h);
        got = RectOf(h);
    });
    POINT want = c.at;
    // The caption height is known only at run time, so the table holds a marker. No expected y is
    // negative, so -1 cannot be mistaken for a real place.
    if (want.y == kBelowOwnerCaption) want.y = c.owner.top + caption;
    EXPECT_EQ(got.left, want.x);
    EXPECT_EQ(got.top, want.y);
    EXPECT_EQ(got.right - got.left, c.width);
    EXPECT_EQ(got.bottom - got.top, c.height);
}

INSTANTIATE_TEST_SUITE_P(Owners, Placement, ::testing::ValuesIn(kPlaces),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) {
                             // The test framework takes only letters, digits and underscores in
                             // these names and needs each to be unique.
                             return std::string(info.param.what);
                         });

// The same window goes through three calls, and its rectangle is read after each. For 100 x 50 on
// 640 x 480 the clamped corner is (540, 430) and the centred one (270, 215).
TEST_F(Layout, RestorePosition_UsesAValidPointClampedOrCentres) {
    RECT saved{}, clamped{}, centred{};
    in_program([&] {
        HWND h = Popup(0, {0, 0, 100, 50});
        SavedPoint p{{30, 40}, 1};
        RestorePosition(h, &p);
        saved = RectOf(h);
        p = SavedPoint{{600, 470}, 1};
        RestorePosition(h, &p);
        clamped = RectOf(h);
        // The point still holds (600, 470), so only the flag can make the window go to the centre.
        p.valid = 0;
        RestorePosition(h, &p);
        centred = RectOf(h);
    });
    EXPECT_EQ(saved.left, 30);
    EXPECT_EQ(saved.top, 40);
    EXPECT_EQ(clamped.left, 540);
    EXPECT_EQ(clamped.top, 430);
    // A window that does not fit at its saved point is moved, not made narrower.
    EXPECT_EQ(clamped.right - clamped.left, 100);
    EXPECT_EQ(centred.left, 270);
    EXPECT_EQ(centred.top, 215);
}

// Lists of 40 items; each case shows one item and expects the top index then.
struct ShowCase {
    const char* what;
    bool multiColumn;
    int topBefore;
    int index;
    // Single column: item 12 as the last of 5 rows gives 12 - 4 = 8. Multi-column: item 17 is in
    // column 17 / 5 = 3, counted from 0, and as the last of three visible columns it makes column
    // 1 the first, top 5. Item 38 is in column 7, so column 5 comes first, top 25.
    int topAfter;
};

// Single column: 5 rows visible. Multi-column: 5 rows by 3 columns of 60 pixels.
const ShowCase kShows[] = {
    {"AboveTheTopBecomesTheTop", false, 10, 4, 4},
    {"VisibleStaysPut", false, 10, 14, 10},
    {"BelowBecomesTheLastVisibleRow", false, 0, 12, 8},
    {"JustBelowScrollsOneRow", false, 0, 5, 1},
    {"ColumnsVisibleStayPut", true, 0, 14, 0},
    {"ColumnsBeyondScrollByWholeColumns", true, 0, 17, 5},
    {"ColumnsFarBeyond", true, 0, 38, 25},
    {"ColumnsAboveTheTopBringItsColumnFirst", true, 20, 7, 5},
};

class ShowItemCases : public Layout, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowItemCases, ShowItem_ScrollsTheItemIntoView) {
    const ShowCase& c = GetParam();
    int top = -1, itemHeight = 0;
    in_program([&] {
        HWND parent = Popup(0, {0, 0, 300, 300});
        // Without LBS_NOINTEGRALHEIGHT the list box would round its height to whole rows by itself
        // and upset the exact size set below.
        HWND list = CreateWindow(
            "LISTBOX", "",
            WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT | (c.multiColumn ? LBS_MULTICOLUMN : 0), 0,
            0, 180, 100, parent, 10, S.hInst, nullptr);
        // The list has no LBS_SORT, so the texts keep their numeric order and item i is at index
        // i; sorted, "10" would come before "2".
        for (int i = 0; i < 40; i++)
            SendMessage(list, LB_ADDSTRING, 0, (LPARAM)std::to_string(i).c_str());
        itemHeight = (int)SendMessage(list, LB_GETITEMHEIGHT, 0, 0);
        // Exactly five rows in the client area.
        RECT client;
        GetClientRect(list, &client);
        RECT window = RectOf(list);
        // A client rectangle starts at 0, so client.bottom is its height and the difference is
        // what the border takes. The same is done for the width below, which leaves 180 pixels
        // inside, three columns of 60.
        int frame = (window.bottom - window.top) - client.bottom;
        MoveWindow(list, 0, 0, 180 + (window.right - window.left) - client.right,
                   5 * itemHeight + frame, FALSE);
        if (c.multiColumn) SendMessage(list, LB_SETCOLUMNWIDTH, 60, 0);
        // The size and the column width have to be set before this, because they decide how many
        // items are visible and so which items can be at the top.
        SendMessage(list, LB_SETTOPINDEX, c.topBefore, 0);
        ShowItem(list, c.index);
        top = (int)SendMessage(list, LB_GETTOPINDEX, 0, 0);
    });
    // Checked first, since a height of 0 would mean a list without rows, and its top index would
    // say nothing.
    ASSERT_GT(itemHeight, 0);
    EXPECT_EQ(top, c.topAfter);
}

INSTANTIATE_TEST_SUITE_P(Lists, ShowItemCases, ::testing::ValuesIn(kShows),
                         [](const ::testing::TestParamInfo<ShowCase>& info) {
                             return std::string(info.param.what);
                         });

// The height of a drop-down combo box's list when dropped: making the control taller sets it.
int DroppedHeight(HWND combo) {
    RECT r;
    // The rectangle comes back in screen coordinates, so only the difference of its edges is of
    // use.
    SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)&r);
    return r.bottom - r.top;
}

TEST_F(Layout, FillFromList_SizesTheDropDownAndSelectedSizeReadsIt) {
    int count = 0, sizeNone = 0, sizeSelected = 0, dropped = 0, rowHeight = 0, exactly = 0,
        atMost = 0;
    std::string second;
    in_program([&] {
        HWND dlg = Popup(0, {0, 0, 300, 300});
        HWND combo = CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10,
                                  120, 20, dlg, 30, S.hInst, nullptr);
        // The combo box is still empty and nothing is selected; the answer expected for that is 1,
        // not 0 or an error value.
        sizeNone = SelectedSize(dlg, 30);
        FillFromList(dlg, 30, 35, 1);
        dropped = DroppedHeight(combo);
        count = (int)SendMessage(combo, CB_GETCOUNT, 0, 0);
        char text[32];
        SendMessage(combo, CB_GETLBTEXT, 1, (LPARAM)text);
        second = text;
        sizeSelected = SelectedSize(dlg, 30);
        TEXTMETRIC tm;
        HDC dc = GetDC(dlg);
        // The row height has to come from the dialog font, because a new device context starts
        // with the system font. The old font goes back before the context is released.
        HGDIOBJ old = SelectObject(dc, S.hfDialog);
        GetTextMetrics(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(dlg, dc);
        rowHeight = tm.tmHeight;
        // A negative count asks for that many rows whatever the combo box holds; a positive one is
        // an upper limit.
        SizeDropDown(combo, -5, 20);  // exactly 5 rows
        exactly = DroppedHeight(combo);
        SizeDropDown(combo, 2, 20);  // at most 2 of the 3 items
        atMost = DroppedHeight(combo);
    });
    EXPECT_EQ(sizeNone, 1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(second, "Minimized");
    EXPECT_EQ(sizeSelected, 2);
    // Half a row is added to the whole rows. With a font 16 pixels high, the three items would
    // give 48 + 8 = 56.
    EXPECT_EQ(dropped, 3 * rowHeight + rowHeight / 2);
    // This is 110 although there are only 3 items, and the limit of 2 below gives 50 although
    // there are more.
    EXPECT_EQ(exactly, 5 * 20 + 10);
    EXPECT_EQ(atMost, 2 * 20 + 10);
}

TEST_F(Layout, AbbreviatePath_ReplacesLeadingDirectoriesUntilItFits) {
    in_program([] {
        HFONT font = (HFONT)GetStockObject(SYSTEM_FONT);
        const char* path = "C:\\WINDOWS\\SYSTEM\\VANTSHEL.EXE";
        // Returns the result as a string, so that each expectation fits on one line. The paths
        // used here are far shorter than the 80 characters of the buffer.
        auto shown = [&](LPCSTR p, int width) {
            char out[80];
            AbbreviatePath(p, font, width, out);
            return std::string(out);
        };
        // A width equal to the text's counts as fitting, so the path stays whole; one pixel less,
        // below, costs it the first directory.
        EXPECT_EQ(shown(path, TextWidth(font, path)), path);
        int one = TextWidth(font, "C:\\...\\SYSTEM\\VANTSHEL.EXE");
        EXPECT_EQ(shown(path, TextWidth(font, path) - 1), "C:\\...\\SYSTEM\\VANTSHEL.EXE");
        EXPECT_EQ(shown(path, one), "C:\\...\\SYSTEM\\VANTSHEL.EXE");
        // One pixel short of the first short form, SYSTEM goes too. The dots stand for both
        // directories and are not repeated.
        EXPECT_EQ(shown(path, one - 1), "C:\\...\\VANTSHEL.EXE");
        // Nothing left to take away: the path as it is.
        EXPECT_EQ(shown(path, 5), path);
        // There is no directory between the root and the last name, so nothing can be replaced and
        // the text comes back wider than the width asked for.
        EXPECT_EQ(shown("C:\\AVERYLONGDIRECTORY", 5), "C:\\AVERYLONGDIRECTORY");
        EXPECT_EQ(shown("D:\\LONGDIRECTORY\\X", TextWidth(font, "D:\\...\\X")), "D:\\...\\X");
    });
}

TEST_F(Layout, FitParent_ShortensTheOutputWhileTheParentDoesNotFit) {
    in_program([] {
        HFONT font = (HFONT)GetStockObject(SYSTEM_FONT);
        // The output starts one level deeper than the path.
        const char* path = "C:\\AAAA\\BBBB\\CCCC";
        const char* deeper = "C:\\AAAA\\BBBB\\CCCC\\DDDD";
        // The parents of the path are tried from the longest, and each one that is too wide costs
        // the output a level. At the width of "C:\AAAA", only C:\AAAA\BBBB fails, so DDDD goes. At
        // the width of "C:\", C:\AAAA fails as well, so CCCC goes too.
        struct {
            int width;
            BOOL changed;
            const char* out;
        } cases[] = {
            {TextWidth(font, "C:\\AAAA\\BBBB"), FALSE, deeper},
            {TextWidth(font, "C:\\AAAA"), TRUE, "C:\\AAAA\\BBBB\\CCCC"},
            {TextWidth(font, "C:\\"), TRUE, "C:\\AAAA\\BBBB"},
            // Not even the root fits: the output becomes the root.
            {0, TRUE, "C:\\"},
        };
        for (const auto& c : cases) {
            char out[80];
            // FitParent edits the output in place, so every case needs the deeper path again.
            lstrcpy(out, deeper);
            EXPECT_EQ(FitParent(path, font, c.width, out), c.changed) << c.width;
            EXPECT_STREQ(out, c.out) << c.width;
        }
    });
}

TEST_F(Layout, ReadNumber_ReportsOverflowAndSkipsAllDigits) {
    // On overflow the value stops before the digit that would pass 65535, while the cursor still
    // runs past all digits: "65536" leaves 6553 and skips 5. In "999999 " already 99999 is too
    // large, so 9999 stays. No digit at all counts as a number that fits, with value 0 and nothing
    // skipped.
    struct {
        const char* text;
        BOOL fits;
        WORD value;
        int skipped;
    } cases[] = {
        {"65535", TRUE, 65535, 5}, {"65536", FALSE, 6553, 5}, {"0", TRUE, 0, 1},
        {"12k", TRUE, 12, 2},      {"x", TRUE, 0, 0},         {"999999 ", FALSE, 9999, 6},
    };
    for (const auto& c : cases) {
        LPCSTR cursor = c.text;
        // Starts at 1 so that the cases "0" and "x" show that a 0 is really stored.
        WORD value = 1;
        EXPECT_EQ(ReadNumber(&cursor, &value), c.fits) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(cursor - c.text, c.skipped) << c.text;
    }
    // The same rule at 32 bits: 4294967295 is the largest value that fits, and one more stops at
    // 429496729, before its last digit.
    LPCSTR cursor = "4294967295";
    DWORD big = 0;
    EXPECT_TRUE(ReadNumber32(&cursor, &big));
    EXPECT_EQ(big, 4294967295u);
    cursor = "4294967296";
    EXPECT_FALSE(ReadNumber32(&cursor, &big));
    EXPECT_EQ(big, 429496729u);
}

// Returning TRUE for WM_INITDIALOG lets the system place the first focus; FALSE for the rest
// leaves it to the default handling, so the dialog adds no behaviour of its own to the test.
BOOL QuietDialogProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

TEST_F(Layout, KeepFocus_MovesALostFocusToTheTabStopAfterTheReference) {
    in_program([] {
        HWND dlg = CreateDialog(S.hInst, "ABOUT", 0, MakeProcInstance(QuietDialogProc, S.hInst));
        ASSERT_NE(dlg, 0);
        HWND b[3];
        // The three are made in tab order, and the test relies on b[2] being the tab stop after
        // b[1].
        for (int i = 0; i < 3; i++)
            b[i] = CreateWindow("BUTTON", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                10, 10 + 20 * i, 40, 16, dlg, 200 + i, S.hInst, nullptr);
        SetActiveWindow(dlg);
        SetFocus(b[1]);
        EXPECT_TRUE(FocusInside(dlg));
        // With the focus inside nothing moves.
        KeepFocus(dlg, b[0]);
        EXPECT_EQ(GetFocus(), b[1]);
        // The focused button is disabled: the focus leaves it.
        EnableWindow(b[1], FALSE);
        // Takes the focus away from every window, so that KeepFocus has something to restore.
        SetFocus(0);
        EXPECT_FALSE(FocusInside(dlg));
        // The reference is itself disabled and cannot take the focus, but it still marks the place
        // in the tab order from which the search goes on.
        KeepFocus(dlg, b[1]);
        EXPECT_EQ(GetFocus(), b[2]);
        DestroyWindow(dlg);
    });
}

TEST_F(Layout, SetTextAndSelect_SelectsAllOnlyInTheFocusedField) {
    in_program([] {
        HWND parent = Popup(0, {0, 0, 200, 100});
        HWND edit = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 5, 5, 150, 20,
                                 parent, 1, S.hInst, nullptr);
        SetTextAndSelect(edit, "C:\\WINDOWS");
        char text[32];
        GetWindowText(edit, text, sizeof text);
        EXPECT_STREQ(text, "C:\\WINDOWS");
        // Start and end of the selection are equal, so nothing is selected as long as the field
        // lacks the focus.
        EXPECT_EQ(LOWORD(SendMessage(edit, EM_GETSEL, 0, 0)),
                  HIWORD(SendMessage(edit, EM_GETSEL, 0, 0)));
        SetFocus(edit);
        // Leaves a bare caret at 3, so that a full selection found afterwards must come from
        // SetTextAndSelect and not from SetFocus.
        SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(3, 3));
        SetTextAndSelect(edit, "C:\\DOS");
        // "C:\DOS" has 6 characters, so the selection runs from 0 to 6.
        EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELONG(0, 6));
    });
}

TEST_F(Layout, ListColoursAndTargetFrame_UseTheSharedColours) {
    in_program([] {
        HWND parent = Popup(0, {0, 0, 200, 100});
        HWND target = CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE, 20, 20, 50, 30, parent, 1,
                                   S.hInst, nullptr);
        HDC dc = GetDC(parent);
        // ListColors both returns the brush and sets the two colours in the device context, so all
        // three are checked.
        EXPECT_EQ(ListColors(parent, dc), DR.brushes[CLR_MENU]);
        EXPECT_EQ(GetBkColor(dc), DR.colors[CLR_MENU]);
        EXPECT_EQ(GetTextColor(dc), DR.colors[CLR_MENUTEXT]);
        // A 2-pixel frame 3 pixels outside the control (20,20)-(70,50).
        for (BOOL state : {TRUE, FALSE}) {
            // TRUE comes first, so the call with FALSE has a frame to paint over in the window
            // colour.
            TargetFrame(dc, target, state);
            COLORREF want = DR.colors[state ? CLR_WINDOWTEXT : CLR_WINDOW];
            // The left edge is 20 - 3 = 17 and two pixels thick, so 17 and 18, with 19 as a gap.
            // On the right, 70 is the gap and the frame takes 71 and 72. Row 35 and column 40
            // cross the sides away from the corners.
            for (int x : {17, 18, 71, 72}) EXPECT_EQ(GetPixel(dc, x, 35), want) << x;
            for (int y : {17, 18, 51, 52}) EXPECT_EQ(GetPixel(dc, 40, y), want) << y;
            // Only the drawn frame has to stand out from its neighbours; once painted over, they
            // may well have the same colour.
            if (state) {
                EXPECT_NE(GetPixel(dc, 19, 35), want);
                EXPECT_NE(GetPixel(dc, 16, 35), want);
            }
        }
        ReleaseDC(parent, dc);
    });
}

TEST_F(Layout, ShiftAndAlign_MoveControlsWithinTheirParent) {
    in_program([] {
        // The parent is away from the screen's corner, so a result in screen coordinates would
        // differ from the expected one by 50.
        HWND parent = Popup(0, {50, 50, 300, 200});
        HWND a = CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE, 10, 20, 30, 40, parent, 1,
                              S.hInst, nullptr);
        HWND b = CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE, 60, 70, 30, 10, parent, 2,
                              S.hInst, nullptr);
        // The arguments are added to left, top, width and height: 10 + 5 = 15, 20 - 3 = 17, then
        // 15 + 40 = 55 and 17 + 42 = 59.
        ShiftAndResize(a, 5, -3, 10, 2);
        RECT r = ControlRect(a);
        EXPECT_EQ(r.left, 15);
        EXPECT_EQ(r.top, 17);
        EXPECT_EQ(r.right, 55);
        EXPECT_EQ(r.bottom, 59);
        // Control a takes the top of b and keeps its own left edge and size.
        AlignTops(a, b);
        r = ControlRect(a);
        EXPECT_EQ(r.top, 70);
        EXPECT_EQ(r.left, 15);
        EXPECT_EQ(r.bottom - r.top, 42);
    });
}

TEST_F(Layout, ShowPath_AbbreviatesToTheFieldsWidthInItsFont) {
    in_program([] {
        HWND dlg = Popup(0, {0, 0, 400, 100});
        const char* path = "C:\\WINDOWS\\SYSTEM\\VANTSHEL.EXE";
        HFONT font = (HFONT)GetStockObject(SYSTEM_FONT);
        // The field has no border, so its whole width is there for the text, and this is the
        // narrowest field that holds the short form.
        const int fits = TextWidth(font, "C:\\...\\SYSTEM\\VANTSHEL.EXE");
        HWND field = CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE, 5, 5, fits, 20, dlg, 7,
                                  S.hInst, nullptr);
        // The widths were measured in this font, so the field has to use it too for the limits to
        // be exact.
        SendMessage(field, WM_SETFONT, font, 0);
        ShowPath(dlg, 7, path);
        char text[80];
        GetWindowText(field, text, sizeof text);
        EXPECT_STREQ(text, "C:\\...\\SYSTEM\\VANTSHEL.EXE");
        MoveWindow(field, 5, 5, TextWidth(font, path), 20, FALSE);
        // The full path is passed again, because the field's own text is by now the shortened one.
        ShowPath(dlg, 7, path);
        GetWindowText(field, text, sizeof text);
        EXPECT_STREQ(text, path);
    });
}

}  // namespace
}  // namespace shelltest
