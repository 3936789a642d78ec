// Buttons: check states and their limits, clicks by mouse and space bar, automatic check boxes
// and radio buttons, BN_ notifications, BM_GETSTATE, owner drawing, dialog codes.
#include "unit/controls/control_fixture.h"

using controls_fixture::command_codes;
using controls_fixture::ControlTest;

// Real buttons are created under the fixture's parent, driven by mouse, keyboard or messages, and
// judged by the state they report and the notifications the parent recorded. Windows are created
// and queried inside in_task() or run(), while input is sent from outside them. Raw driver events
// need an idle() before the next check, so that the button has handled them. The parent's record
// is shared by the whole test, so a test that wants only the newest entries must empty it first.
TEST_F(ControlTest, Button_SetCheckKeepsWithinTheKindsStates) {
    struct Case {
        DWORD style;
        UINT set;
        LRESULT expected;
    } cases[] = {
        {BS_CHECKBOX, 1, 1},    {BS_CHECKBOX, 2, 1},   {BS_3STATE, 2, 2},   {BS_AUTO3STATE, 2, 2},
        {BS_RADIOBUTTON, 1, 1}, {BS_PUSHBUTTON, 1, 0}, {BS_GROUPBOX, 1, 0},
    };
    in_task([&] {
        for (const Case& c : cases) {
            HWND b = child("BUTTON", "&Option", c.style, 10, 10, 100, 20, 1);
            SendMessage(b, BM_SETCHECK, c.set, 0);
            EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), c.expected) << c.style;
            DestroyWindow(b);
        }
    });
}

// The automatic box changes its own state and the plain one does not, yet both report one
// BN_CLICKED per click.
TEST_F(ControlTest, Button_ClickTogglesAutoCheckBoxAndNotifies) {
    HWND box = 0, plain = 0;
    in_task([&] {
        box = child("BUTTON", "Auto", BS_AUTOCHECKBOX, 10, 10, 100, 20, 7);
        plain = child("BUTTON", "Plain", BS_CHECKBOX, 10, 40, 100, 20, 8);
    });
    click(screen(box, 5, 5));
    click(screen(plain, 5, 5));
    run([&] {
        EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), 1);
        // A plain check box leaves checking to its parent.
        EXPECT_EQ(SendMessage(plain, BM_GETCHECK, 0, 0), 0);
    });
    EXPECT_EQ(command_codes(box), std::vector<int>{BN_CLICKED});
    EXPECT_EQ(command_codes(plain), std::vector<int>{BN_CLICKED});
    // A second click has to bring the box from 1 back to 0, which tells toggling from merely
    // setting the check.
    click(screen(box, 5, 5));
    run([&] { EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), 0); });
}

// Press and release are sent as separate driver events, because click() would leave no moment in
// between to move the pointer or look at the state.
TEST_F(ControlTest, Button_ReleaseOutsideCancelsTheClick) {
    HWND push = 0;
    in_task([&] { push = child("BUTTON", "OK", BS_PUSHBUTTON, 10, 10, 80, 24, 1); });
    POINT in = screen(push, 10, 10);
    // The button is 80 by 24, so (200, 200) from its corner lies well outside it.
    POINT out = screen(push, 200, 200);
    session::driver::mouse_move(in.x, in.y);
    session::driver::mouse_button(session::driver::MouseButton::Left, true, in.x, in.y);
    idle();
    // Bit 0x0004 of BM_GETSTATE is set while the button shows as pressed.
    run([&] { EXPECT_TRUE(SendMessage(push, BM_GETSTATE, 0, 0) & 0x0004); });
    session::driver::mouse_move(out.x, out.y);
    idle();
    // The button follows the pointer while the mouse button is held: leaving it lifts the pressed
    // look, and a release out there sends no BN_CLICKED.
    run([&] { EXPECT_FALSE(SendMessage(push, BM_GETSTATE, 0, 0) & 0x0004); });
    session::driver::mouse_button(session::driver::MouseButton::Left, false, out.x, out.y);
    idle();
    EXPECT_TRUE(command_codes(push).empty());
}

TEST_F(ControlTest, Button_SpaceBarClicksTheFocusedButton) {
    HWND push = 0;
    in_task([&] {
        push = child("BUTTON", "OK", BS_PUSHBUTTON, 10, 10, 80, 24, 1);
        // Keys go to the window with the focus, so without this the space bar would not reach the
        // button.
        SetFocus(push);
    });
    session::driver::key_event(VK_SPACE, true);
    idle();
    // The mask joins pressed (0x0004) and focused (0x0008), and both bits must be set. Key down
    // only presses the button; the click is sent when the key comes up.
    run([&] { EXPECT_EQ(SendMessage(push, BM_GETSTATE, 0, 0) & 0x000C, 0x000C); });
    EXPECT_TRUE(command_codes(push).empty());
    session::driver::key_event(VK_SPACE, false);
    idle();
    EXPECT_EQ(command_codes(push), std::vector<int>{BN_CLICKED});
}

// A group runs from a button with WS_GROUP up to the next one that has it, in the order of
// creation: r1, r2 and r3 form one group and other begins the next. Creating them in another order
// would change the groups.
TEST_F(ControlTest, Button_AutoRadioChecksItselfAndClearsItsGroup) {
    HWND r1 = 0, r2 = 0, r3 = 0, other = 0;
    in_task([&] {
        r1 = child("BUTTON", "One", BS_AUTORADIOBUTTON | WS_GROUP, 10, 10, 80, 20, 1);
        r2 = child("BUTTON", "Two", BS_AUTORADIOBUTTON, 10, 30, 80, 20, 2);
        r3 = child("BUTTON", "Three", BS_AUTORADIOBUTTON, 10, 50, 80, 20, 3);
        other = child("BUTTON", "Next group", BS_AUTORADIOBUTTON | WS_GROUP, 10, 70, 80, 20, 4);
        // Both are checked beforehand so that the click has something to clear in r1 and something
        // it must leave alone in the next group.
        SendMessage(r1, BM_SETCHECK, 1, 0);
        SendMessage(other, BM_SETCHECK, 1, 0);
    });
    click(screen(r3, 5, 5));
    run([&] {
        EXPECT_EQ(SendMessage(r1, BM_GETCHECK, 0, 0), 0);
        EXPECT_EQ(SendMessage(r2, BM_GETCHECK, 0, 0), 0);
        EXPECT_EQ(SendMessage(r3, BM_GETCHECK, 0, 0), 1);
        EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), 1);
        // The checked radio button is where Tab stops in its group.
        EXPECT_TRUE(GetWindowLong(r3, GWL_STYLE) & WS_TABSTOP);
        EXPECT_FALSE(GetWindowLong(r1, GWL_STYLE) & WS_TABSTOP);
    });
}

TEST_F(ControlTest, Button_DoubleClickNotifiesOnlyRadioAndOwnerDrawnButtons) {
    HWND radio = 0, push = 0;
    in_task([&] {
        radio = child("BUTTON", "Radio", BS_RADIOBUTTON, 10, 10, 80, 20, 1);
        push = child("BUTTON", "Push", BS_PUSHBUTTON, 10, 40, 80, 24, 2);
    });
    // Two quick clicks at one point make a double click. The radio button reports the second as
    // BN_DOUBLECLICKED, while the push button takes it as one more ordinary click, so fast
    // clicking loses none.
    for (HWND b : {radio, push}) {
        POINT p = screen(b, 5, 5);
        click(p);
        click(p);
    }
    EXPECT_EQ(command_codes(radio), (std::vector<int>{BN_CLICKED, BN_DOUBLECLICKED}));
    EXPECT_EQ(command_codes(push), (std::vector<int>{BN_CLICKED, BN_CLICKED}));
}

TEST_F(ControlTest, Button_OwnerDrawnAsksItsParentToDraw) {
    HWND owner = 0;
    in_task([&] { owner = child("BUTTON", "", BS_OWNERDRAW, 10, 10, 80, 24, 9); });
    // What the parent was asked to draw: (action, state) of every WM_DRAWITEM.
    auto draws = [] {
        // Each call takes what was recorded since the last one and then empties the record, so the
        // first, pressed and released drawings stay apart.
        std::vector<std::pair<UINT, UINT>> out;
        for (const auto& n : controls_fixture::notices()) {
            if (n.message != WM_DRAWITEM) continue;
            const DRAWITEMSTRUCT* dis = &n.draw;
            EXPECT_EQ(dis->CtlType, ODT_BUTTON);
            EXPECT_EQ(dis->CtlID, 9);
            // Other state bits are masked out, since the pairs are later compared for exact
            // equality.
            out.push_back({dis->itemAction, dis->itemState & (ODS_SELECTED | ODS_FOCUS)});
        }
        controls_fixture::notices().clear();
        return out;
    };
    auto first = draws();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front().first, UINT(ODA_DRAWENTIRE));
    POINT p = screen(owner, 5, 5);
    session::driver::mouse_move(p.x, p.y);
    session::driver::mouse_button(session::driver::MouseButton::Left, true, p.x, p.y);
    idle();
    auto pressed = draws();
    // The press also gives the button the focus, which may cause drawings of its own, so the
    // wanted pair is searched for and not expected at a fixed place.
    EXPECT_NE(std::find(pressed.begin(), pressed.end(),
                        std::make_pair(UINT(ODA_SELECT), UINT(ODS_SELECTED | ODS_FOCUS))),
              pressed.end());
    session::driver::mouse_button(session::driver::MouseButton::Left, false, p.x, p.y);
    idle();
    auto released = draws();
    // After the release the selected bit is gone but the focus stays, so the pair changes from
    // (ODA_SELECT, selected and focus) to (ODA_SELECT, focus).
    EXPECT_NE(std::find(released.begin(), released.end(),
                        std::make_pair(UINT(ODA_SELECT), UINT(ODS_FOCUS))),
              released.end());
}

TEST_F(ControlTest, Button_DialogCodesNameTheKind) {
    struct Case {
        DWORD style;
        LRESULT code;
    } cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_CHECKBOX, DLGC_BUTTON},
        {BS_GROUPBOX, DLGC_STATIC},
    };
    in_task([&] {
        for (const Case& c : cases) {
            HWND b = child("BUTTON", "x", c.style, 0, 0, 50, 20, 1);
            EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), c.code) << c.style;
            SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
            DestroyWindow(b);
        }
    });
}

TEST_F(ControlTest, Button_GroupBoxLetsClicksReachTheControlsInsideIt) {
    HWND group = 0, box = 0;
    in_task([&] {
        group = child("BUTTON", "Group", BS_GROUPBOX, 5, 5, 200, 100, 1);
        box = child("BUTTON", "Inside", BS_AUTOCHECKBOX, 20, 30, 100, 20, 2);
        // The group box lies above the check box, as a template lists it first.
        SetWindowPos(box, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    });
    // The point is (25, 35) in the parent, inside both the check box and the group box, which
    // spans 5 to 205 across and 5 to 105 down. The click arrives only if the upper window lets it
    // through.
    click(screen(box, 5, 5));
    run([&] { EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), 1); });
    EXPECT_TRUE(command_codes(group).empty());
}
