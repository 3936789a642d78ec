// The Preferences dialog: the button assignments, the desktop click and its qualifiers, the two
// font choosers, the launch menu, title bar, Quick Filer and general flags; each control
// applies its own effect at once and marks the record changed.
#include "shell/prefs/prefsdlg.h"

#include "shell/common/dialogs.h"
#include "shell/common/glyphbtn.h"
#include "shell/common/layout.h"
#include "shell/common/messages.h"
#include "shell/core/broadcast.h"
#include "shell/core/msgroute.h"
#include "shell/core/state.h"
#include "shell/prefs/fontchoice.h"
#include "shell/prefs/hotkeysdlg.h"
#include "shell/prefs/preferences.h"

// Keeps one modeless dialog working directly on the record that Prefs() returns, with no private
// copy to commit or throw away. InitDialog fills the controls from that record; later
// notifications run through OnCommand to OnSettingChange, which writes the field and applies it,
// after which the changed mark is set. The ways out consult that mark to decide whether to write
// the file, reload it or ask. WM_DESTROY clears pd, the state shared by these functions, so that
// the dialog can be opened again.
#define IDC_LEFT 100
#define IDC_MIDDLE 101
#define IDC_RIGHT 102
#define IDC_MENUFACE 106
#define IDC_MENUSIZE 107
#define IDC_FILERSIZE 123
#define IDC_FILERFACE 124
#define IDC_HOTKEYS 131
#define IDC_CANCEL 132
#define MSG_SAVEPREFS 11

namespace {

// What a check box changes besides its field.
enum class Effect { None, CaptionFlags, DesktopButtons, DesktopIcon, HotKeysEnabled };

// Ties a control to a one-byte field through a member pointer, so filling and reading a box need
// no code of their own.
struct CheckBox {
    int id;
    BYTE Preferences::*field;
    Effect effect;
};

// InitDialog and OnSettingChange both walk this table, so a row is enough to have a box both
// filled and stored. Rows with Effect::None only store their value.
const CheckBox kCheckBoxes[] = {
    {104, &Preferences::fCaptionIcon, Effect::CaptionFlags},
    {105, &Preferences::fDesktopClick, Effect::DesktopButtons},
    {108, &Preferences::fMenuHotKeys, Effect::None},
    {111, &Preferences::fShowIcon, Effect::DesktopIcon},
    {112, &Preferences::fShowClock, Effect::CaptionFlags},
    {113, &Preferences::fMenuIcons, Effect::None},
    {116, &Preferences::fFilerIcons, Effect::None},
    {117, &Preferences::fFilerMinimize, Effect::None},
    {120, &Preferences::fUpdateGroups, Effect::None},
    {125, &Preferences::fClickCtrl, Effect::DesktopButtons},
    {126, &Preferences::fClickShift, Effect::DesktopButtons},
    {127, &Preferences::fClickAlt, Effect::DesktopButtons},
    {130, &Preferences::fEnableHotKeys, Effect::HotKeysEnabled},
    {133, &Preferences::f3DIcon, Effect::CaptionFlags},
};

struct PrefsDialog {
    HWND hDlg;
    HACCEL hAccel;
    FontChooser menu, filer;
};
// pd.hDlg is nonzero just while the dialog exists. DestroyWindow sends WM_DESTROY before it
// returns, so after that call pd is already empty and its handles must not be used.
thread_local PrefsDialog pd;

void ApplyEffect(Effect effect) {
    switch (effect) {
        case Effect::CaptionFlags:
            ApplyCaptionFlags();
            break;
        case Effect::DesktopButtons:
            ApplyDesktopButtons();
            break;
        case Effect::DesktopIcon:
            ApplyDesktopIcon();
            break;
        case Effect::HotKeysEnabled:
            ApplyHotKeysEnabled();
            break;
        case Effect::None:
            break;
    }
}

// Any id other than left or middle yields the right button's field, so callers must pass only 100
// to 102.
BYTE* AssignmentOf(int id) {
    Preferences& p = Prefs();
    return id == IDC_LEFT ? &p.LBAssign : id == IDC_MIDDLE ? &p.MBAssign : &p.RBAssign;
}

void InitDialog(HWND hDlg, LPCSTR templateName) {
    // Set before the controls are filled, because the handlers reach the window through pd.hDlg.
    pd.hDlg = hDlg;
    CenterOnScreen(hDlg);
    pd.hAccel = LoadAccelerators(S.hInst, templateName);
    AddHelpItem(hDlg);
    Preferences& p = Prefs();
    // Counts through the ids, which therefore must stay consecutive.
    for (int id = IDC_LEFT; id <= IDC_RIGHT; id++) FillFromList(hDlg, id, 34, *AssignmentOf(id));
    // The choosers receive pointers to the record's own font fields, not copies.
    pd.menu = FontChooser{
        GetDlgItem(hDlg, IDC_MENUFACE), GetDlgItem(hDlg, IDC_MENUSIZE), &p.menuFont, 0, {}};
    pd.filer = FontChooser{
        GetDlgItem(hDlg, IDC_FILERFACE), GetDlgItem(hDlg, IDC_FILERSIZE), &p.filerFont, 0, {}};
    FillFontChooser(&pd.menu);
    FillFontChooser(&pd.filer);
    for (const CheckBox& c : kCheckBoxes) CheckDlgButton(hDlg, c.id, p.*c.field);
    static const BYTE kButtons[] = {IDOK, 2, 0, IDC_CANCEL, 1, 0, IDC_HOTKEYS, 15, 0, 0};
    MakeGlyphButtons(hDlg, kButtons);
    RegisterListener(hDlg, CHANGE_CLOSING | CHANGE_MAYEXIT);
    SetFocus(GetDlgItem(hDlg, IDOK));
}

// Writes the file; a failed save (message 6) keeps the dialog and the changes.
BOOL SaveAndClose() {
    // An unchanged record skips the write and just closes. On failure pd stays valid, since the
    // window is not destroyed.
    if (PreferencesChanged() && !SavePreferences(pd.hDlg)) return FALSE;
    DestroyWindow(pd.hDlg);
    return TRUE;
}

// Settings already took effect while being edited, so reloading the record is not enough: the old
// values must also be applied again. Call it before DestroyWindow, as it needs pd.hDlg as owner.
void Discard() {
    if (!PreferencesChanged()) return;
    LoadPreferences(pd.hDlg);
    ApplyPreferences();
}

// Escape and the system menu's Close: with changes, the question whether to save them.
void OnClose() {
    if (!PreferencesChanged()) {
        DestroyWindow(pd.hDlg);
        return;
    }
    // 0x0023 is MB_YESNOCANCEL with MB_ICONQUESTION. Cancel matches no case, so the dialog stays
    // open with its changes.
    switch (ShowNumbered(pd.hDlg, 0x0023, MSG_SAVEPREFS)) {
        case IDYES:
            SaveAndClose();
            break;
        case IDNO:
            Discard();
            DestroyWindow(pd.hDlg);
            break;
    }
}

// The program asks whether it may end: changes are saved, dropped, or the end refused.
void OnMayExit() {
    // Once another listener has refused the end, asking about saving would be pointless.
    if (S.fVeto || !PreferencesChanged()) return;
    // No has no case here: the dialog, the edited record and its mark are left as they are, and
    // the end is not refused.
    switch (ShowNumbered(pd.hDlg, 0x0023, MSG_SAVEPREFS)) {
        case IDYES:
            if (!SaveAndClose()) S.fVeto = 1;  // the save failed: nothing is lost at the end
            break;
        case IDCANCEL:
            S.fVeto = 1;
            break;
    }
}

// A control changed a setting; FALSE when the message changed nothing.
BOOL OnSettingChange(int id, WORD code) {
    Preferences& p = Prefs();
    if (id >= IDC_LEFT && id <= IDC_RIGHT) {
        // Combo boxes also notify about focus, dropping down and the like; only a new selection
        // counts as a change.
        if (code != CBN_SELCHANGE) return FALSE;
        // CB_GETCURSEL gives -1 when nothing is selected, which is stored as 0.
        int index = (int)SendDlgItemMessage(pd.hDlg, id, CB_GETCURSEL, 0, 0);
        *AssignmentOf(id) = (BYTE)(index < 0 ? 0 : index);
        ApplyDesktopButtons();
        return TRUE;
    }
    // Searched before the notification code is tested, because a click on a box does not arrive as
    // CBN_SELCHANGE.
    for (const CheckBox& c : kCheckBoxes)
        if (c.id == id) {
            p.*c.field = IsDlgButtonChecked(pd.hDlg, id) ? 1 : 0;
            ApplyEffect(c.effect);
            return TRUE;
        }
    if (code != CBN_SELCHANGE) return FALSE;
    // Whatever is neither a button assignment nor a check box is taken as a font list; ids other
    // than the two menu ones fall to the filer chooser.
    FontChooser* fc = id == IDC_MENUFACE || id == IDC_MENUSIZE ? &pd.menu : &pd.filer;
    BOOL face = id == IDC_MENUFACE || id == IDC_FILERFACE;
    if (!(face ? TakeChosenFace(fc) : TakeChosenSize(fc))) return FALSE;
    ApplyFonts();
    return TRUE;
}

// Buttons return early so that they never reach the marking at the end. IDCANCEL asks about
// changes, while the dialog's own IDC_CANCEL button drops them without asking.
void OnCommand(int id, WORD code) {
    switch (id) {
        case IDOK:
            SaveAndClose();
            return;
        case IDCANCEL:
            OnClose();
            return;
        case IDC_CANCEL:
            Discard();
            DestroyWindow(pd.hDlg);
            return;
        case IDM_DLGHELP:
            ShowHelp();
            return;
        case IDC_HOTKEYS:
            OpenDefineHotKeys(pd.hDlg);
            return;
    }
    if (OnSettingChange(id, code)) MarkPreferencesChanged();
}

}  // namespace

BOOL PREFSDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            InitDialog(hDlg, (LPCSTR)lParam);
            // FALSE keeps the dialog manager from moving the focus that InitDialog has just set.
            return FALSE;
        case WM_ACTIVATE:
            // A wParam of 0 means deactivation, so the accelerators are registered only while this
            // dialog is active.
            RegisterModelessDialog(hDlg, pd.hAccel, wParam != 0);
            return FALSE;
        case WM_CTLCOLOR:
            if (HIWORD(lParam) != CTLCOLOR_LISTBOX) return FALSE;
            // For WM_CTLCOLOR the dialog procedure's return value is itself the brush handle.
            return (BOOL)(UINT)ListColors(hDlg, (HDC)wParam);
        case WM_SYSCOMMAND:
            return HelpFromSystemMenu(wParam);
        case WM_COMMAND:
            OnCommand((int)wParam, HIWORD(lParam));
            return TRUE;
        case UM_BROADCAST:
            if (wParam & CHANGE_CLOSING) DestroyWindow(hDlg);
            if (wParam & CHANGE_MAYEXIT) OnMayExit();
            return TRUE;
        case WM_DESTROY:
            RemoveListener(hDlg);
            RegisterModelessDialog(hDlg, 0, FALSE);
            // Emptying pd last lets the lines above still work with the old state, and MayOpen
            // then sees no open dialog.
            pd = PrefsDialog{};
            return FALSE;
    }
    return FALSE;
}

void OpenPreferencesDialog(void) {
    if (!MayOpen(pd.hDlg)) return;
    pd.hDlg = OpenModelessDialog("PREFS", PREFSDLGPROC);
}
