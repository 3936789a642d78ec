// The Options menu: the program's commands, and the time, date, memory and resources lines
// captured when the menu opens and kept unchanged while it is open.
#include "drawsvc.h"
#include "shell/common/dialogs.h"
#include "shell/core/hooklib.h"
#include "shell/core/keys.h"
#include "shell/core/state.h"
#include "shell/core/strutil.h"
#include "shell/core/today.h"
#include "shell/launch/assoc.h"
#include "shell/prefs/intl.h"
#include "shell/prefs/preferences.h"
#include "sources.h"

namespace {

// Supplies the Options menu through a table of callbacks. Opening it formats four status strings
// into thread-local buffers, and the measuring, drawing, divider and mnemonic callbacks then fetch
// each item's text through one look-up, so they agree with each other while the menu is up.
// Callers number items from 1, whereas the table is indexed from 0. Some commands are called
// directly and others through link pointers; a null link greys its item and keeps it from
// executing.
#define OPTIONS_COUNT 17
#define NO_SLOT (-1)

struct OptionEntry {
    LPCSTR text;  // empty for dividers; the status lines get theirs at Open
    int slot;     // built-in function whose hot key is shown
};

// Item numbers in the switches below are positions here plus one, so inserting or moving an entry
// means renumbering those cases and the ITEM_ constants. The null texts belong to the status
// items, whose text OptionsItemText takes from statusTexts instead.
const OptionEntry kOptions[OPTIONS_COUNT] = {
    {"Configuration...", HK_CONFIGURATION},
    {"Association...", HK_ASSOCIATION},
    {"Preferences...", HK_PREFERENCES},
    {"", NO_SLOT},
    {"About...", NO_SLOT},
    {"Help...", NO_SLOT},
    {"", NO_SLOT},
    {nullptr, HK_TIMESTAMP},
    {nullptr, HK_DATESTAMP},
    {"", NO_SLOT},
    {nullptr, NO_SLOT},
    {nullptr, NO_SLOT},
    {"", NO_SLOT},
    {"Restart Windows", HK_RESTARTWINDOWS},
    {"Exit Windows", HK_EXITWINDOWS},
    {"", NO_SLOT},
    {"Exit Vantrell", HK_EXITVANTRELL},
};

enum { ITEM_TIME = 8, ITEM_DATE = 9, ITEM_MEMORY = 11, ITEM_RESOURCES = 12 };

thread_local char statusTexts[4][40];

WORD ResourcePercent(LPCSTR module) {
    DWORD spaces = GetHeapSpaces(GetModuleHandle(module));
    DWORD total = HIWORD(spaces);
    // The product is formed in 32 bits because 16 would wrap: 30000 free of 60000 gives 3000000 /
    // 60000 = 50. A zero total yields 0 instead of a division by zero.
    return total ? (WORD)((DWORD)LOWORD(spaces) * 100 / total) : 0;
}

void CaptureStatus() {
    char time[16];
    HOOK.DLL_MAKETIMESTR(time, Now(), FALSE, FALSE, TRUE);
    wsprintf(statusTexts[0], "Time: %s", (LPSTR)time);
    char date[20];
    lstrcpyn(date, DateText(Today(), FALSE), sizeof date);
    // OptionsExecute types what follows the first space of the line, so a leading blank left in
    // the date would be typed too.
    RemoveLeadingBlanks(date);
    wsprintf(statusTexts[1], "Date: %s", (LPSTR)date);
    DWORD memory = GetFreeSpace(0);
    if (GetWinFlags() & (WF_LARGEFRAME | WF_SMALLFRAME)) memory += GetFreeSpace(GMEM_NOT_BANKED);
    // The shift turns bytes into Kb: 4194304 becomes 4096.
    wsprintf(statusTexts[2], "Memory: %ldKb", (long)(memory >> 10));
    WORD gdi = ResourcePercent("GDI"), user = ResourcePercent("USER");
    // The scarcer heap decides: GDI at 60 and USER at 45 show 45%.
    wsprintf(statusTexts[3], "Resources: %d%%", (int)(gdi < user ? gdi : user));
}

// Returns 0 for "show nothing", which the width and draw callbacks both test, so room is reserved
// exactly when a key is drawn. The slot is tested before it is used as an index because NO_SLOT is
// -1.
DWORD ShownHotKey(int i) {
    int slot = kOptions[i - 1].slot;
    if (!Prefs().fMenuHotKeys || slot == NO_SLOT) return 0;
    return Prefs().hotKeys[slot];
}

int OptionsOpen(WORD) {
    CaptureStatus();
    return OPTIONS_COUNT;
}

int OptionsItemWidth(WORD, int i, OwnerList* ol) {
    int width = MenuTextWidth(ol, OptionsItemText(i)) + 10;
    if (DWORD code = ShownHotKey(i)) width += MeasureHotKeyText(ol, code);
    return width;
}

void OptionsDrawItem(WORD, int i, OwnerList* ol) {
    LPCSTR text = OptionsItemText(i);
    if (text[0] == 0)
        DrawOwnerDivider(ol);
    else
        DrawItemText(ol, text);
    if (DWORD code = ShownHotKey(i)) DrawHotKeyText(ol, code);
}

BOOL OptionsIsDivider(WORD, int i) {
    return OptionsItemText(i)[0] == 0;
}

// Time and date stay choosable because choosing them types their value.
BOOL OptionsIsChoosable(WORD, int i) {
    return i != ITEM_MEMORY && i != ITEM_RESOURCES;
}

// The commands whose dialogs are not part of the program yet.
BOOL OptionsIsGreyed(WORD, int i) {
    const LMENULINKS& l = LaunchMenuLinks();
    switch (i) {
        case 1:
            return l.OpenConfiguration == nullptr;
        case 3:
            return l.OpenPreferences == nullptr;
        case 5:
            return l.OpenAbout == nullptr;
        case 14:
        case 15:
            return l.ExitWindowsCommand == nullptr;
        default:
            return FALSE;
    }
}

void OptionsExecute(WORD id, int i) {
    // The link pointers below are called without a test of their own; this check is what keeps a
    // null one from being called.
    if (OptionsIsGreyed(id, i)) return;
    const LMENULINKS& l = LaunchMenuLinks();
    switch (i) {
        case 1:
            l.OpenConfiguration();
            break;
        case 2:
            OpenAssociationDialog();
            break;
        case 3:
            l.OpenPreferences();
            break;
        case 5:
            l.OpenAbout();
            break;
        case 6:
            ShowHelp();
            break;
        case ITEM_TIME:
        case ITEM_DATE: {
            // Types the value captured when the menu opened, not the current one. "Time: 10:30"
            // stops at the space and types "10:30".
            LPCSTR text = OptionsItemText(i);
            while (*text && *text != ' ') text++;
            if (*text) TypeText(text + 1);
            break;
        }
        case 14:
            l.ExitWindowsCommand(TRUE);
            break;
        case 15:
            l.ExitWindowsCommand(FALSE);
            break;
        case 17:
            // Posted, so the close request is handled after this callback has returned; it reaches
            // WM_CLOSE, where QueryExit can still refuse.
            PostMessage(S.hWndMain, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
    }
}

char OptionsMnemonic(WORD, int i) {
    return OptionsItemText(i)[0];
}

}  // namespace

LPCSTR OptionsItemText(int i) {
    // An empty string rather than null lets callers read the first character without a check.
    if (i < 1 || i > OPTIONS_COUNT) return "";
    switch (i) {
        case ITEM_TIME:
            return statusTexts[0];
        case ITEM_DATE:
            return statusTexts[1];
        case ITEM_MEMORY:
            return statusTexts[2];
        case ITEM_RESOURCES:
            return statusTexts[3];
        default:
            return kOptions[i - 1].text;
    }
}

const MenuSource kOptionsSource = {
    .Open = OptionsOpen,
    .ItemWidth = OptionsItemWidth,
    .DrawItem = OptionsDrawItem,
    .IsDivider = OptionsIsDivider,
    .IsChoosable = OptionsIsChoosable,
    .Execute = OptionsExecute,
    .Mnemonic = OptionsMnemonic,
    .IsGreyed = OptionsIsGreyed,
};
