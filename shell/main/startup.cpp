// The start-up sequence in its fixed order, and shut-down releasing everything in reverse.
#include "shell/browse/browse.h"
#include "shell/common/glyphbtn.h"
#include "shell/common/logo.h"
#include "shell/common/messages.h"
#include "shell/core/broadcast.h"
#include "shell/core/drawing.h"
#include "shell/core/drivescan.h"
#include "shell/core/hooklib.h"
#include "shell/core/textmeasure.h"
#include "shell/editor/attrdlg.h"
#include "shell/editor/configdlg.h"
#include "shell/filer/filer.h"
#include "shell/files/filectl.h"
#include "shell/launch/assoc.h"
#include "shell/launch/choices.h"
#include "shell/launch/launch.h"
#include "shell/launch/pickdlg.h"
#include "shell/launch/rundlg.h"
#include "shell/launchmenu/lmenu.h"
#include "shell/main/main.h"
#include "shell/menu/config.h"
#include "shell/menu/configfile.h"
#include "shell/menu/history.h"
#include "shell/menu/menulinks.h"
#include "shell/prefs/intl.h"
#include "shell/prefs/preferences.h"
#include "shell/prefs/prefsdlg.h"
#include "shell/progman/groups.h"
#include "shell/search/criteria.h"

namespace {

// Builds the program's state step by step and takes it down again. StartUp first installs the
// tables of function pointers that link the parts, then prepares drawing, registers window
// classes, loads preferences, creates the main window, and loads the configuration and
// associations before the keyboard hook goes in. A failed step goes to Fail, which restores the
// cursor and reports but releases nothing. ShutDown therefore tests the main window and the
// drawing handles, which may not exist if start-up stopped early.
const char* const kIconNames[ICON_COUNT] = {"QUESTION", "INFORMATION", "EXCLAMATION", " VANTRELL",
                                            "FILER"};

// Set by StartUp before the wait cursor is shown; both the success path and Fail put it back.
HCURSOR previousCursor;

DWORD PreferenceHotKey(int slot) {
    return Prefs().hotKeys[slot];
}
BOOL UpdateGroupsAtStartup() {
    return Prefs().fUpdateGroups;
}
LPBYTE HotKeyTable() {
    return HOOK.DLL_GETHOTKEYTABLE();
}
BOOL WasEscPressed() {
    return HOOK.DLL_WASESCPRESSED();
}

// What the menu model reaches in the rest of the program; entries left null are parts still
// to come, whose built-in stand-ins do nothing.
void InstallMenuLinks() {
    MENULINKS links{};
    links.PreferenceHotKey = PreferenceHotKey;
    links.UpdateGroupsAtStartup = UpdateGroupsAtStartup;
    links.GetHotKeyTable = HotKeyTable;
    links.WasEscPressed = WasEscPressed;
    links.ImportGroups = UpdateGroups;
    links.OpenRunDialog = OpenRunDialog;
    // Adapts the two-argument function to a link that takes none.
    links.OpenQuickFiler = [] { OpenQuickFiler(nullptr, nullptr); };
    links.RunAttributeDialog = RunAttributeDialog;
    links.IsEditorOpen = IsConfigurationOpen;
    links.ReloadEditorList = ReloadConfigurationList;
    // Both helpers work on the table before it is handed over, so what they set is part of it.
    AddLaunchLinks(&links);
    ProvideMenuLinks(&links);
    SetMenuLinks(&links);
}

// The launch menu's commands that the program proper serves.
void InstallLaunchMenuLinks() {
    LMENULINKS links{};
    links.OpenAbout = OpenAboutBox;
    links.OpenConfiguration = OpenConfiguration;
    links.ExitWindowsCommand = ExitWindowsCommand;
    links.OpenRunDialog = OpenRunDialog;
    links.OpenPreferences = OpenPreferencesDialog;
    links.OpenQuickFilerAt = OpenQuickFiler;
    SetLaunchMenuLinks(&links);
}

// The launch engine's questions and the choosers its dialogs fill their fields with.
void InstallLaunchChoices() {
    LAUNCHCHOICES choices{};
    choices.ChooseDocument = ChooseDocument;
    choices.ChooseAmongAssociated = ChooseAmongAssociated;
    choices.ChooseForUnassociated = ChooseForUnassociated;
    choices.ReplaceMissingProgram = ReplaceMissingProgram;
    SetLaunchChoices(&choices);
    const FIELDCHOOSERS fieldChoosers = {ChooseProgramInto, ChooseDirectoryInto};
    SetFieldChoosers(&fieldChoosers);
}

// "Helv" 8 point, or a font of the system font's face when that fails.
HFONT CreateDialogFont() {
    // Works in half pixels to round to the nearest whole one: at 96 dots per inch, 1536 / 72 = 21,
    // plus 1 and halved is 11. The negative sign asks for character height rather than cell
    // height.
    int height = -((8 * 2 * GetDeviceCaps(DR.hdcMem, LOGPIXELSY) / 72 + 1) / 2);
    HFONT font =
        CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Helv");
    if (font != 0) return font;
    char face[LF_FACESIZE];
    // Selected just to read its face name; the previous font is put back because the memory DC is
    // shared.
    HFONT old = (HFONT)SelectObject(DR.hdcMem, GetStockObject(SYSTEM_FONT));
    GetTextFace(DR.hdcMem, sizeof face, face);
    SelectObject(DR.hdcMem, old);
    return CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH, face);
}

BOOL Fail() {
    SetCursor(previousCursor);
    MessageBox(0, "Insufficient system resources to run Vantrell!", "Vantrell", MB_ICONHAND);
    return FALSE;
}

BOOL CreateMainWindow() {
    WNDCLASS wc{};
    wc.lpfnWndProc = MAINWNDPROC;
    wc.hInstance = S.hInst;
    wc.hIcon = S.icons[ICON_PROGRAM];
    wc.hCursor = S.hcArrow;
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = "VANTSHEL";
    if (!RegisterClass(&wc)) return FALSE;
    HWND hWnd = CreateWindow("VANTSHEL", "Vantrell", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0,
                             100, 100, 0, 0, S.hInst, nullptr);
    // WM_CREATE has already run inside CreateWindow, so the flag set by OnCreate is valid here.
    if (hWnd == 0 || S.fTimerFailed) return FALSE;
    // Without the preference the window exists but stays hidden. It is shown minimised and without
    // taking the focus from the active window.
    if (Prefs().fShowIcon) ShowWindow(hWnd, SW_SHOWMINNOACTIVE);
    return TRUE;
}

}  // namespace

// Start-up steps 4 to 8: the memory DC, colours and prepared bitmaps, stock objects, the
// dialog font, metrics, the scratch region, the icons, the mono pattern and the glyph buttons.
BOOL SetUpDrawing() {
    DR.white = RGB(255, 255, 255);
    DR.black = RGB(0, 0, 0);
    // Comes before the dialog font, which takes its resolution from this DC.
    DR.hdcMem = CreateCompatibleDC(0);
    if (DR.hdcMem == 0) return FALSE;
    hdcShared = DR.hdcMem;
    if (!BuildColors(S.hInst, S.fWin31)) return FALSE;
    FetchStockObjects();

    S.hfDialog = CreateDialogFont();
    if (S.hfDialog == 0) return FALSE;

    ReadMetrics();
    DR.hrgnScratch = CreateRectRgn(0, 0, 1, 1);
    if (DR.hrgnScratch == 0) return FALSE;
    for (int i = 0; i < ICON_COUNT; i++) {
        // The names stand in the order of the ICON_ constants, since the same index later selects
        // S.icons, as in S.icons[ICON_PROGRAM].
        S.icons[i] = LoadIcon(S.hInst, kIconNames[i]);
        if (S.icons[i] == 0) return FALSE;
    }
    S.hbmMono = LoadBitmap(S.hInst, "MONO");
    if (S.hbmMono == 0) return FALSE;

    if (!RegisterGlyphButtons()) return FALSE;

    return TRUE;
}

BOOL StartUp() {
    InstallReportProcs();
    InstallMenuLinks();
    InstallLaunchMenuLinks();
    InstallLaunchChoices();
    S.hTask = GetCurrentTask();
    WORD version = LOWORD(GetVersion());
    // The major version is in the low byte and the minor in the high one: 3.10 gives 3 and 10,
    // hence TRUE, and 3.0 gives FALSE.
    S.fWin31 = LOBYTE(version) > 3 || (LOBYTE(version) == 3 && HIBYTE(version) != 0);

    S.hcWait = LoadCursor(0, IDC_WAIT);
    previousCursor = SetCursor(S.hcWait);
    S.hcArrow = LoadCursor(0, IDC_ARROW);
    S.hcHand = LoadCursor(S.hInst, "HAND");

    // A count of 1 means this program is the sole task. If ExitWindows returns, start-up carries
    // on.
    if (GetNumTasks() == 1) {
        ShowExclamation(0, 20);
        ExitWindows(0, 0);
    }

    if (!SetUpDrawing()) return Fail();

    // The previous hook is kept because MSGFILTER passes on what it does not handle.
    S.prevFilterHook = SetWindowsHook(WH_MSGFILTER, MakeProcInstance(MSGFILTER, S.hInst));
    S.fFilterHook = 1;

    ReadIntlSettings();
    if (!LoadHistory()) return Fail();
    if (!RegisterLaunchMenuClass()) return Fail();
    if (!RegisterFileControls(S.hInst)) return Fail();
    // Must come before the main window is created, because the icon preference decides whether it
    // is shown.
    LoadPreferences(0);

    if (!CreateMainWindow()) return Fail();
    // Needs the main window's handle, so it follows its creation.
    HOOK.DLL_INIT(S.hInst, S.hTask, S.hWndMain);

    RefreshDriveTable();
    if (!LoadConfig(0, FALSE)) return Fail();
    if (fConfigDirty) SaveConfig(0);
    if (!CreateAssociationTables()) return Fail();
    LoadAssociations(TRUE);
    ApplyPreferences();

    // Installed after the configuration is loaded, so that DispatchHotKey has a tree to search.
    HOOK.DLL_INSTALLKYBDHOOK();
    // Done whatever the preference says; the housekeeping timer removes it when desktop clicks are
    // turned off.
    HOOK.DLL_SUBCLASSDESKTOP();
    SetErrorMode(1);
    SetCursor(previousCursor);
    return TRUE;
}

void ShutDown() {
    // Sent first, while the listening windows still exist and can close themselves; the About box
    // does so.
    Broadcast(CHANGE_CLOSING, 0);
    if (HOOK.DLL_QUIT) HOOK.DLL_QUIT();
    // After a normal exit WM_DESTROY has zeroed the handle, so this acts when the message loop did
    // not end that way.
    if (S.hWndMain != 0 && IsWindow(S.hWndMain)) DestroyWindow(S.hWndMain);
    FreeAssociationTables();
    SetConfigTree(0);
    FreeHistory();
    FreeCriteria();
    FreePreferenceFonts();
    if (S.fFilterHook) UnhookWindowsHook(WH_MSGFILTER, MakeProcInstance(MSGFILTER, S.hInst));
    S.fFilterHook = 0;
    // The DC goes before the bitmaps and the font, since an object still selected into a DC cannot
    // be deleted properly.
    if (DR.hdcMem) DeleteDC(DR.hdcMem);
    if (DR.hbmIconStrip) DeleteObject(DR.hbmIconStrip);
    if (DR.hbmGlyphs) DeleteObject(DR.hbmGlyphs);
    if (S.hbmMono) DeleteObject(S.hbmMono);
    FreeLogo();
    FreeColors();
    if (S.hfDialog) DeleteObject(S.hfDialog);
    if (DR.hrgnScratch) DeleteObject(DR.hrgnScratch);
    // Zeroes the handles just deleted, so a later test does not take them for live ones.
    DR = DrawingResources{};
}
