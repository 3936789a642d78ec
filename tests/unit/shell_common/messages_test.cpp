// The program's message box: buttons, icon, geometry and keys for every flag word in use, and
// the breaking of its text; numbered texts and lists.
#include "shell/common/messages.h"

#include <algorithm>
#include <string>
#include <vector>

#include "shell/core/drawing.h"
#include "shell/core/state.h"
#include "shell_task.h"

namespace shelltest {
namespace {

// The id and the rectangle belong to the outer window, while the focus and the glyph belong to its
// first child. The mask has 64 bits because glyph numbers go up to 33.
struct ButtonSeen {
    int id;
    RECT rect;  // client coordinates of the dialog
    bool focused;
    unsigned long long glyphs;  // bit g: glyph g's cell is what its face shows
};

// What the program's task sees of a message box while it is up.
struct BoxSeen {
    // Stays 0 when no box was found, which the flag test checks before it uses the sizes.
    HWND hDlg = 0;
    int u = 0, v = 0;
    RECT client{}, icon{}, text{};
    int textTemplateWidth = 0;  // pixels of the template's text width
    int widest = 0, lines = 0;  // of the text as shown, in the dialog's font
    std::string iconText, shownText;
    std::vector<std::string> shownLines;
    std::vector<ButtonSeen> buttons;
    bool closeInMenu = false;
    bool systemModal = false;
    int iconDrawn = -1;  // ICON_QUESTION, ICON_EXCLAMATION, ICON_INFORMATION or -1
};

// Both corners are converted, since GetWindowRect answers in screen coordinates.
RECT RectIn(HWND hDlg, HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ScreenToClient(hDlg, &a);
    ScreenToClient(hDlg, &b);
    return RECT{a.x, a.y, b.x, b.y};
}

// The glyphs whose cells appear on the inner button where a labelled glyph is copied (some
// cells of the sheet are alike).
unsigned long long GlyphsOnFace(HWND inner) {
    RECT r;
    GetClientRect(inner, &r);
    // These lines repeat the drawing's arithmetic: 3 pixels of edge, 2 more to the left of the
    // glyph, and the glyph centred in height. On a face lower than a cell only h rows are
    // compared, from the middle of the cell; with 16 rows in a cell and 12 on the face, those
    // would start at row 2.
    int top = r.top + 3, bottom = r.bottom - 3;
    int h = std::min(bottom - top, GLYPH_H);
    int x = r.left + 3 + 2, y = (top + bottom - h) / 2;
    HDC screen = GetDC(inner);
    // The memory context is shared with the program, so its former bitmap is put back at the end.
    HBITMAP old = (HBITMAP)SelectObject(DR.hdcMem, DR.hbmGlyphs);
    // The sheet's corner pixel serves as the background colour that tells used columns from empty
    // ones.
    COLORREF face = GetPixel(DR.hdcMem, 0, 0);
    unsigned long long found = 0;
    for (int g = 1; g <= 33; g++) {
        // Glyphs count from 1 and stand four to a row: glyph 6 is in column 5 % 4 = 1 and row 5 /
        // 4 = 1.
        int sx = ((g - 1) % 4) * GLYPH_W, sy = ((g - 1) / 4) * GLYPH_H + (GLYPH_H - h) / 2;
        // The cell's used columns, compared pixel for pixel, face pixels included.
        int first = -1, last = -1;
        for (int col = 0; col < GLYPH_W; col++)
            for (int row = 0; row < GLYPH_H; row++)
                if (GetPixel(DR.hdcMem, sx + col, ((g - 1) / 4) * GLYPH_H + row) != face) {
                    if (first < 0) first = col;
                    last = col;
                }
        bool any = first >= 0, same = true;
        // A cell without any used column matches nothing, otherwise every blank face would seem to
        // show it. The loops end at the first pixel that differs.
        for (int col = first; any && col <= last && same; col++)
            for (int row = 0; row < h && same; row++)
                same =
                    GetPixel(screen, x + col, y + row) == GetPixel(DR.hdcMem, sx + col, sy + row);
        // A plain 1 has too few bits for a shift by 32 or 33.
        if (any && same) found |= 1ull << g;
    }
    SelectObject(DR.hdcMem, old);
    ReleaseDC(inner, screen);
    return found;
}

// Which of the three message icons is drawn at the icon control's top-left: drawing the right
// one over what is there changes nothing.
int IconOnControl(HWND control) {
    HDC screen = GetDC(control);
    int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
    HDC copy = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, cx, cy);
    HBITMAP old = (HBITMAP)SelectObject(copy, bitmap);
    int found = -1;
    for (int icon : {ICON_QUESTION, ICON_EXCLAMATION, ICON_INFORMATION}) {
        // The control is copied again for each candidate, because the icon tried before has
        // changed the copy.
        BitBlt(copy, 0, 0, cx, cy, screen, 0, 0, SRCCOPY);
        DrawIcon(copy, 0, 0, S.icons[icon]);
        bool same = true;
        for (int y = 0; y < cy && same; y++)
            for (int x = 0; x < cx && same; x++)
                same = GetPixel(copy, x, y) == GetPixel(screen, x, y);
        // A third match leaves -2 as it is, so an ambiguous picture never passes for one of the
        // icons.
        if (same) found = found == -1 ? icon : -2;  // -2: more than one would fit
    }
    // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
    // first.
    SelectObject(copy, old);
    DeleteObject(bitmap);
    DeleteDC(copy);
    ReleaseDC(control, screen);
    return found;
}

BoxSeen Look(HWND hDlg) {
    BoxSeen seen;
    seen.hDlg = hDlg;
    RECT units{8, 8, 24, 24};  // the icon control in the template
    MapDialogRect(hDlg, &units);
    // The rectangle is 16 dialog units each way. A quarter of its width is 4 horizontal units and
    // half its height is 8 vertical ones, which is one average character of the dialog font: u
    // wide and v high.
    seen.u = (units.right - units.left) / 4;
    seen.v = (units.bottom - units.top) / 2;
    RECT textUnits{0, 0, 180, 8};
    MapDialogRect(hDlg, &textUnits);
    // The rectangle starts at 0, so its right edge is the width.
    seen.textTemplateWidth = textUnits.right;
    GetClientRect(hDlg, &seen.client);
    HWND icon = GetDlgItem(hDlg, MSGBOX_ICON);
    HWND text = GetDlgItem(hDlg, MSGBOX_TEXT);
    seen.icon = RectIn(hDlg, icon);
    seen.text = RectIn(hDlg, text);
    char buf[400];
    GetWindowText(icon, buf, sizeof buf);
    seen.iconText = buf;
    GetWindowText(text, buf, sizeof buf);
    seen.shownText = buf;
    HDC dc = GetDC(hDlg);
    // Without this the lines would be measured in the context's default font, and the widths would
    // not match the box.
    HFONT oldFont = (HFONT)SelectObject(dc, (HFONT)SendMessage(hDlg, WM_GETFONT, 0, 0));
    size_t start = 0;
    for (;;) {
        // After the last newline, find gives npos, and substr then takes the rest of the text. An
        // empty text counts as one empty line, and two newlines in a row give an empty line
        // between them.
        size_t end = seen.shownText.find('\n', start);
        std::string line = seen.shownText.substr(start, end - start);
        seen.shownLines.push_back(line);
        seen.widest =
            std::max<int>(seen.widest, LOWORD(GetTextExtent(dc, line.c_str(), (int)line.size())));
        seen.lines++;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    SelectObject(dc, oldFont);
    ReleaseDC(hDlg, dc);
    for (HWND h = GetWindow(hDlg, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        int id = GetDlgCtrlID(h);
        if (id == MSGBOX_ICON || id == MSGBOX_TEXT) continue;
        // A control without a child is still recorded, as not focused and with no glyph, so the
        // comparison of the buttons reports it.
        HWND inner = GetWindow(h, GW_CHILD);
        seen.buttons.push_back(ButtonSeen{id, RectIn(hDlg, h), inner != 0 && GetFocus() == inner,
                                          inner ? GlyphsOnFace(inner) : 0});
    }
    // Windows are listed in their stacking order, while ExpectLayout compares the buttons by
    // position from left to right.
    std::sort(seen.buttons.begin(), seen.buttons.end(),
              [](const ButtonSeen& a, const ButtonSeen& b) { return a.rect.left < b.rect.left; });
    // GetMenuState answers -1 when the menu has no such item, so this tells whether Close is
    // there, not whether it is enabled.
    seen.closeInMenu = GetMenuState(GetSystemMenu(hDlg, FALSE), SC_CLOSE, MF_BYCOMMAND) != (UINT)-1;
    seen.systemModal = GetSysModalWindow() == hDlg;
    seen.iconDrawn = IconOnControl(icon);
    return seen;
}

// The width is in multiples of u, not in pixels.
struct ButtonWanted {
    int id, glyph, width;
};

// The sizes and positions of the box as its set-up computes them from u and v (control 100's
// template rectangle), the text as shown and the buttons of the flag word.
void ExpectLayout(const BoxSeen& s, const std::vector<ButtonWanted>& buttons) {
    const int u = s.u, v = s.v;
    // Icon at (2u, v) in the system icon size.
    const int cxIcon = 32, cyIcon = 32;
    EXPECT_EQ(s.icon.left, 2 * u);
    EXPECT_EQ(s.icon.top, v);
    EXPECT_EQ(s.icon.right - s.icon.left, cxIcon);
    EXPECT_EQ(s.icon.bottom - s.icon.top, cyIcon);

    // The text beside the icon, centred on it vertically when it is short.
    const int n = s.lines, m = s.widest;
    EXPECT_EQ(s.text.left, s.icon.right + 2 * u);
    // With v = 16 the icon spans 16 to 48. One line starts at (64 - 16) / 2 = 24; three lines
    // would start at 8, above the icon, so they start at 16 instead.
    EXPECT_EQ(s.text.top, std::max<int>(s.icon.top, (s.icon.top + s.icon.bottom - n * v) / 2));
    // The control is 8u wider than its longest line and half a line higher than its text. The size
    // of the box below is worked out from the text alone, without this extra.
    EXPECT_EQ(s.text.right - s.text.left, 8 * u + m);
    EXPECT_EQ(s.text.bottom - s.text.top, n * v + v / 2);

    // The button row, centred in the client area below the icon and the text.
    int units = -3;
    // Starting from -3 takes off the gap after the last button: OK and Cancel give -3 + 13 + 13 =
    // 23, and Yes, No and Cancel give -3 + 11 + 11 + 13 = 32.
    for (const ButtonWanted& b : buttons) units += b.width + 3;
    const int b = u * units;
    // The wider of text and button row decides, with 2u kept free to the right of the text or on
    // both sides of the row.
    const int c = std::max<int>(s.text.left + m + 2 * u, b + 4 * u);
    const int t = std::max<int>(s.icon.bottom, s.text.top + n * v) + v;
    // The loop below indexes both lists together, so it may run only if they have the same length.
    ASSERT_EQ(s.buttons.size(), buttons.size());
    int x = (c - b) / 2;
    for (size_t i = 0; i < buttons.size(); i++) {
        const ButtonSeen& seen = s.buttons[i];
        SCOPED_TRACE("button " + std::to_string(buttons[i].id));
        EXPECT_EQ(seen.id, buttons[i].id);
        EXPECT_EQ(seen.rect.left, x);
        EXPECT_EQ(seen.rect.top, t);
        EXPECT_EQ(seen.rect.right - seen.rect.left, u * buttons[i].width);
        EXPECT_EQ(seen.rect.bottom - seen.rect.top, 7 * v / 4);
        // Only the wanted glyph's bit is tested, since cells that look alike set further bits.
        EXPECT_TRUE(seen.glyphs >> buttons[i].glyph & 1) << std::hex << seen.glyphs;
        x += u * buttons[i].width + 3 * u;
    }
    EXPECT_EQ(s.client.right, c);
    // Below the buttons, which are 7v/4 high, one more v stays free.
    EXPECT_EQ(s.client.bottom, t + 7 * v / 4 + v);
}

class MessageBoxTest : public ShellTask {
  protected:
    // Opens the box from the program's task; it stays up until a key ends it.
    void open(const std::string& text, WORD flags) {
        // ShowMessageBox gets a pointer and does not return while the box is up, so the text is
        // kept in the fixture, where it outlives this call.
        text_ = text;
        result_ = kNotReturned;
        in_program(
            [this, flags] { result_ = ShowMessageBox(0, text_.c_str(), "Vantrell", flags); });
    }
    BoxSeen look() {
        std::optional<WindowInfo> box = dialog("Vantrell");
        BoxSeen seen;
        // The failure does not stop the test by itself; the caller gets a BoxSeen whose handle is
        // 0.
        if (!box) {
            ADD_FAILURE() << "no message box";
            return seen;
        }
        in_program([&] { seen = Look(box->hwnd); });
        return seen;
    }
    bool up() const { return dialog("Vantrell").has_value(); }
    // Opens a numbered message through the program's conveniences.
    void open_numbered(int number, const char* argument) {
        result_ = kNotReturned;
        // Only the pointer is captured, so the argument has to live as long as the box: callers
        // pass literals or a static string.
        in_program([this, number, argument] { result_ = ShowInfo(0, number, argument); });
    }
    // The width of `text` in the box's font.
    int width_of(const BoxSeen& s, const std::string& text) {
        int width = 0;
        in_program([&] {
            HDC dc = GetDC(s.hDlg);
            // The same way of measuring as in Look, so these widths can be compared with
            // textTemplateWidth.
            HFONT old = (HFONT)SelectObject(dc, (HFONT)SendMessage(s.hDlg, WM_GETFONT, 0, 0));
            width = LOWORD(GetTextExtent(dc, text.c_str(), (int)text.size()));
            SelectObject(dc, old);
            ReleaseDC(s.hDlg, dc);
        });
        return width;
    }

    // Differs from every result the tests expect from a box: -1, 1, 2, 6 and 7.
    static constexpr int kNotReturned = -100;
    std::string text_;
    int result_ = kNotReturned;
};

struct FlagCase {
    WORD flags;
    std::vector<ButtonWanted> buttons;
    // The id of the button with the focus at the start, from which the result of Enter is worked
    // out as well.
    int focused;
    const char* iconText;
    int icon;
    bool close;
    bool systemModal;
};

// Each id is 128 plus the usual message box result: 129 gives 1 for OK, 130 gives 2 for Cancel,
// 134 gives 6 for Yes and 135 gives 7 for No.
const ButtonWanted kOk{129, 2, 10}, kCancel{130, 1, 10}, kYes{134, 16, 8}, kNo{135, 17, 8};

// The words are built like those of the Windows MessageBox: the last digit chooses the buttons,
// the one before it the icon, 0x0100 makes the second button the default, and 0x1000 makes the box
// system modal. Close is in the menu just in the rows that have a Cancel button.
const FlagCase kFlagCases[] = {
    {0x0030, {kOk}, 129, "2", ICON_EXCLAMATION, false, false},
    {0x0040, {kOk}, 129, "3", ICON_INFORMATION, false, false},
    {0x1030, {kOk}, 129, "2", ICON_EXCLAMATION, false, true},
    {0x0021, {kOk, kCancel}, 129, "1", ICON_QUESTION, true, false},
    {0x1023, {kYes, kNo, kCancel}, 134, "1", ICON_QUESTION, true, true},
    {0x1024, {kYes, kNo}, 134, "1", ICON_QUESTION, false, true},
    {0x1124, {kYes, kNo}, 135, "1", ICON_QUESTION, false, true},
};

class MessageBoxFlags : public MessageBoxTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(MessageBoxFlags, ShowsTheButtonsIconAndLayoutOfTheFlagWord) {
    const FlagCase& want = GetParam();
    open("Exit Windows?", want.flags);
    BoxSeen s = look();
    ASSERT_NE(s.hDlg, 0);
    const int u = s.u, v = s.v;
    // With u or v at 0 most of the layout sums would come to 0 and prove little.
    ASSERT_GT(u, 0);
    ASSERT_GT(v, 0);

    EXPECT_EQ(s.iconText, want.iconText);
    EXPECT_EQ(s.iconDrawn, want.icon);
    EXPECT_EQ(s.closeInMenu, want.close);
    EXPECT_EQ(s.systemModal, want.systemModal);

    ExpectLayout(s, want.buttons);
    // Every button is compared, so a second one with the focus fails too.
    for (const ButtonSeen& b : s.buttons) EXPECT_EQ(b.focused, b.id == want.focused) << b.id;
    EXPECT_EQ(s.shownText, "Exit Windows?");

    // Enter acts as the focused button.
    keys({VK_RETURN});
    EXPECT_FALSE(up());
    // Masking takes the 128 off the id: 135 & 0x7F = 7.
    EXPECT_EQ(result_, want.focused & 0x7F);
}

INSTANTIATE_TEST_SUITE_P(FlagWords, MessageBoxFlags, ::testing::ValuesIn(kFlagCases),
                         [](const ::testing::TestParamInfo<FlagCase>& info) {
                             char name[16];
                             std::snprintf(name, sizeof name, "Flags%04X", info.param.flags);
                             return std::string(name);
                         });

struct KeyCase {
    const char* what;
    WORD flags;
    std::vector<BYTE> keys;
    int result;  // kNotReturned: the box stays up
};

// The same value as kNotReturned, which is a protected member and so cannot be named in the table
// below.
const int kStays = -100;

// A key ends the box only through a button that is there: Escape gives 2 with Cancel and does
// nothing without it, even in a box with OK alone. In the last row Yes has the focus at first, so
// Tab moves it to No and Enter gives 7.
const KeyCase kKeyCases[] = {
    {"EscapeWithCancel", 0x0021, {VK_ESCAPE}, 2},
    {"EscapeWithoutCancelIsIgnored", 0x1024, {VK_ESCAPE}, kStays},
    {"EscapeInOkBoxIsIgnored", 0x0030, {VK_ESCAPE}, kStays},
    {"LetterY", 0x1023, {'Y'}, 6},
    {"LetterN", 0x1023, {'N'}, 7},
    {"LetterC", 0x1023, {'C'}, 2},
    {"LetterO", 0x0021, {'O'}, 1},
    {"AltY", 0x1024, {VK_MENU, 'Y'}, 6},
    {"AltN", 0x1124, {VK_MENU, 'N'}, 7},
    {"AltC", 0x0021, {VK_MENU, 'C'}, 2},
    {"AltO", 0x0040, {VK_MENU, 'O'}, 1},
    {"CancelLetterWithoutCancelIsIgnored", 0x1024, {'C'}, kStays},
    {"YesLetterInOkBoxIsIgnored", 0x0030, {'Y'}, kStays},
    {"TabMovesToNoAndEnterPressesIt", 0x1024, {VK_TAB, VK_RETURN}, 7},
};

class MessageBoxKeys : public MessageBoxTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(MessageBoxKeys, EndTheBoxOnlyWithAButtonItHas) {
    const KeyCase& c = GetParam();
    open("Question", c.flags);
    ASSERT_TRUE(up());
    for (BYTE key : c.keys) {
        // A list that begins with Alt goes out in one call, so that the letter is typed together
        // with it, and the break keeps the letter from being sent a second time. Other keys are
        // sent one by one.
        if (key == VK_MENU) {
            keys(c.keys);
            break;
        }
        keys({key});
    }
    if (c.result == kStays) {
        EXPECT_TRUE(up());
        // A box that is still up must not have given a result either.
        EXPECT_EQ(result_, kNotReturned);
    } else {
        EXPECT_FALSE(up());
        EXPECT_EQ(result_, c.result);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, MessageBoxKeys, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                             return std::string(info.param.what);
                         });

// Breaking turns blanks into newlines and can add newlines inside a word. With both removed, two
// texts are equal if no other character was lost, added or moved.
std::string WithoutBlanks(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\n') out += c;
    return out;
}

TEST_F(MessageBoxTest, LongText_BreaksAtBlanksIntoLinesThatFit) {
    const std::string text =
        "An error occurred while trying to save the configuration file.  Your menu items may "
        "not be intact the next time Vantrell is booted.  Sorry.";
    open(text, MSG_EXCLAIM);
    BoxSeen s = look();
    ASSERT_GE(s.shownLines.size(), 2u);
    EXPECT_EQ(WithoutBlanks(s.shownText), WithoutBlanks(text));
    for (size_t i = 0; i < s.shownLines.size(); i++) {
        const std::string& line = s.shownLines[i];
        SCOPED_TRACE(line);
        EXPECT_LE(width_of(s, line), s.textTemplateWidth);
        ASSERT_FALSE(line.empty());
        // The text has two blanks after each full stop; a break there must not carry one of them
        // over to the next line.
        EXPECT_NE(line.front(), ' ');
        // The last line may be short, and there is no next word to try on it.
        if (i + 1 == s.shownLines.size()) continue;
        // The line is as long as it can be: the next word would not have fitted.
        const std::string& next = s.shownLines[i + 1];
        EXPECT_GT(width_of(s, line + " " + next.substr(0, next.find(' '))), s.textTemplateWidth);
    }
    ExpectLayout(s, {kOk});
    keys({VK_RETURN});
    EXPECT_EQ(result_, 1);
}

TEST_F(MessageBoxTest, WordWiderThanTheText_IsBrokenWhereItNoLongerFits) {
    // The word has to be wider than the text field for this test to reach the breaking inside a
    // word.
    const std::string word(70, 'W');
    open("Can't find " + word + " here", MSG_INFO);
    BoxSeen s = look();
    ASSERT_GE(s.shownLines.size(), 3u);
    // The long word does not fill up the first line; it starts on a line of its own and is broken
    // only there.
    EXPECT_EQ(s.shownLines[0], "Can't find");
    EXPECT_EQ(WithoutBlanks(s.shownText), WithoutBlanks("Can't find " + word + " here"));
    const std::string& piece = s.shownLines[1];
    EXPECT_EQ(piece.find_first_not_of('W'), std::string::npos) << piece;
    EXPECT_LE(width_of(s, piece), s.textTemplateWidth);
    // One more letter would not have fitted, so the break comes as late as possible.
    EXPECT_GT(width_of(s, piece + "W"), s.textTemplateWidth);
    ExpectLayout(s, {kOk});
}

TEST_F(MessageBoxTest, DoubleBarInANumberedText_GivesAnEmptyLine) {
    open_numbered(21, "C:\\GROUPS\\MAIN.GRP");
    BoxSeen s = look();
    // Each bar becomes one newline, so two of them leave the middle one of the three lines empty.
    EXPECT_EQ(s.shownText, "Problem reading group file:\n\nC:\\GROUPS\\MAIN.GRP");
    EXPECT_EQ(s.lines, 3);
    ExpectLayout(s, {kOk});
    EXPECT_EQ(s.iconText, "3");
}

TEST_F(MessageBoxTest, TextLongerThan255_IsCut) {
    std::string text;
    // There is no blank to break at, so all the newlines in the shown text are inserted ones.
    // Taking them out leaves just the letters that were kept, 255 of 300.
    for (int i = 0; i < 300; i++) text += char('a' + i % 26);
    open(text, MSG_INFO);
    BoxSeen s = look();
    EXPECT_EQ(WithoutBlanks(s.shownText), text.substr(0, 255));
    ExpectLayout(s, {kOk});
}

TEST_F(MessageBoxTest, MissingNumber_ShowsAnEmptyMessage) {
    // There is no text with this number, as LoadText(5) shows further down. The box opens all the
    // same, and Enter ends it as usual.
    open_numbered(5, "");
    BoxSeen s = look();
    EXPECT_EQ(s.shownText, "");
    keys({VK_RETURN});
    EXPECT_EQ(result_, 1);
}

TEST_F(MessageBoxTest, NumberedTexts_TurnBarsIntoNewlinesAndSplitIntoLists) {
    std::string text, missing;
    std::vector<std::string> entries;
    int count = -1;
    in_program([&] {
        text = LoadText(33);
        missing = LoadText(5);
        LPBYTE list = LoadList(37);
        ASSERT_NE(list, nullptr);
        count = ListCount(list);
        // Entries count from 1, and the numbers on either side of the range give an empty string.
        // The texts are copied into strings here because the list is freed before they are
        // compared.
        for (int i = 1; i <= count; i++) entries.push_back(ListEntry(list, i));
        EXPECT_STREQ(ListEntry(list, count + 1), "");
        EXPECT_STREQ(ListEntry(list, 0), "");
        FreeList(list);
    });
    EXPECT_EQ(text, "Names\nDetails\nTree\nPaths");
    EXPECT_EQ(missing, "");
    // Empty entries count like the others, the one at the very end included, which makes 10 and
    // not 9.
    const std::vector<std::string> want = {
        "&Quick Filer...", "&Run...", "",          "Con&figuration...", "&Association...",
        "&Preferences...", "",        "A&bout...", "&Help...",          ""};
    EXPECT_EQ(count, 10);
    EXPECT_EQ(entries, want);
}

TEST_F(MessageBoxTest, NumberedTextWithALongArgument_IsCutAt255) {
    // Static because open_numbered hands on only the pointer, and the box uses it after that call
    // is over.
    static const std::string argument(600, 'x');
    open_numbered(59, argument.c_str());
    BoxSeen s = look();
    const std::string full = "Error launching document:\n\n" + argument;
    // The cut is made on the finished text, newlines included: the heading and its two newlines
    // take 27 characters, which leaves 228 of the 600 letters.
    EXPECT_EQ(WithoutBlanks(s.shownText), WithoutBlanks(full.substr(0, 255)));
    keys({VK_RETURN});
    EXPECT_EQ(result_, 1);
}

TEST_F(MessageBoxTest, ButtonsThatCannotBeMade_EndTheBoxWithMinusOneAndAMemoryReport) {
    // Without their window class the buttons of the next box cannot be created.
    in_program([] { UnregisterClass("BUTTONS", S.hInst); });
    open("Never shown", MSG_INFO);
    EXPECT_FALSE(find([](const WindowInfo& w) { return w.title == "Never shown"; }));
    // The report has the same title as an ordinary box, so it is told apart by its text, looked
    // for in its children below.
    std::optional<WindowInfo> report = find(
        [](const WindowInfo& w) { return w.title == "Vantrell" && w.visible && w.parent == 0; });
    ASSERT_TRUE(report);
    bool says = false;
    for (const WindowInfo& w : children(report->hwnd)) says |= w.title == "Not enough memory!";
    EXPECT_TRUE(says);
    keys({VK_RETURN});
    // Read only after Enter has closed the report, which comes before the failed call's return.
    EXPECT_EQ(result_, -1);
}

TEST_F(MessageBoxTest, SystemMessage_IsASystemModalBoxWithoutOwner) {
    // A null text stands for the memory message, so both ways lead through the same checks.
    for (const char* text : {"Can't load VANTHOOK.DLL!", static_cast<const char*>(nullptr)}) {
        in_program([text] { ShowSystemMessage(text); });
        const std::string shown = text ? text : "Not enough memory!";
        std::optional<WindowInfo> box = find([&](const WindowInfo& w) {
            if (w.title != "Vantrell" || !w.visible || w.parent != 0) return false;
            // The title alone does not identify the box; one of its children has to show the text.
            for (const WindowInfo& c : children(w.hwnd))
                if (c.title == shown) return true;
            return false;
        });
        ASSERT_TRUE(box) << shown;
        EXPECT_EQ(box->owner, 0);
        HWND modal = 0;
        in_program([&] { modal = GetSysModalWindow(); });
        EXPECT_EQ(modal, box->hwnd);
        keys({VK_RETURN});
        // The box has to be gone before the next round, which looks for one with the same title.
        EXPECT_FALSE(window(box->hwnd));
    }
}

}  // namespace
}  // namespace shelltest
