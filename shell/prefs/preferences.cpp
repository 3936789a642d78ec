// The Preferences record and VANTSHEL.PRF: defaults, loading with its checks, saving, and
// applying the settings to the running program.
#include "shell/prefs/preferences.h"

#include <initializer_list>

#include "shell/common/messages.h"
#include "shell/core/broadcast.h"
#include "shell/core/drawing.h"
#include "shell/core/hooklib.h"
#include "shell/core/pathutil.h"
#include "shell/core/state.h"
#include "shell/menu/hotkeys.h"

namespace {

// Keeps the one Preferences record of the thread, moves it between memory and VANTSHEL.PRF, and
// puts it into effect. LoadPreferences starts from the defaults, reads the file over them and,
// when the content is bad, restores and saves the defaults. ApplyPreferences then hands the
// settings to the hook library, the main window and the two fonts, and broadcasts the change.
// fChanged records that the record differs from the file; a successful save clears it. Font
// measuring and enumeration use DR.hdcMem, which must exist before the defaults are set.
#define PRF_VERSION 12

thread_local Preferences prefs;
thread_local BYTE fChanged;
thread_local HFONT hfMenu, hfFiler;

// A default hot key: the letter with Ctrl and Alt, the scan code kept for its name.
DWORD CtrlAlt(char letter) {
    return MAKELONG(0xC000 | (BYTE)letter, MapVirtualKey((BYTE)letter, 0));
}

BOOL PrefsPath(LPSTR path) {
    return InWindowsDirectory(path, "VANTSHEL.PRF");
}

struct FontMatch {
    const FontSpec* spec;
    LOGFONT found;
    BOOL matched;
};

// Stops at the first font of exactly the wanted size. The LOGFONT is copied because the pointer is
// good only during the callback.
int FindFontOfSize(const LOGFONT* lf, const TEXTMETRIC* tm, int, LPARAM data) {
    FontMatch* m = (FontMatch*)data;
    if (FontPointSize(*tm) != m->spec->pointSize) return 1;
    m->found = *lf;
    m->matched = TRUE;
    return 0;
}

// A record read from a file is used only within what the fields can mean: faces end within
// their field, assignments name one of the four choices, flags are 0 or 1.
void KeepWithinRange() {
    prefs.menuFont.face[sizeof prefs.menuFont.face - 1] = 0;
    prefs.filerFont.face[sizeof prefs.filerFont.face - 1] = 0;
    for (BYTE* assignment : {&prefs.LBAssign, &prefs.MBAssign, &prefs.RBAssign})
        if (*assignment > 3) *assignment = 0;
    // A flag missing from this list would keep any byte the file holds; ApplyDesktopIcon compares
    // fShowIcon with a BOOL and needs 0 or 1.
    for (BYTE* flag :
         {&prefs.fDesktopClick, &prefs.fClickCtrl, &prefs.fClickAlt, &prefs.fClickShift,
          &prefs.fMenuHotKeys, &prefs.fMenuIcons, &prefs.fCaptionIcon, &prefs.fUpdateGroups,
          &prefs.f3DIcon, &prefs.fShowIcon, &prefs.fShowClock, &prefs.fFilerIcons,
          &prefs.fFilerMinimize, &prefs.fEnableHotKeys})
        *flag = *flag != 0;
}

}  // namespace

Preferences& Prefs() {
    return prefs;
}

BOOL PreferencesChanged() {
    return fChanged;
}

void MarkPreferencesChanged() {
    fChanged = 1;
    Broadcast(CHANGE_PREFS, 0);
}

int FontPointSize(const TEXTMETRIC& tm) {
    int dpi = GetDeviceCaps(DR.hdcMem, LOGPIXELSY);
    // Computes twice the points and halves after adding 1, which rounds to the nearest point. At
    // 96 dpi, height 16 with leading 3 gives 13 * 144 / 96 = 19, then 20 / 2 = 10.
    return (int)(((long)(tm.tmHeight - tm.tmInternalLeading) * 2 * 72 / dpi + 1) / 2);
}
// The handle is good until ApplyFonts or FreePreferenceFonts deletes the font, so fetch it again
// after a CHANGE_PREFS broadcast.
HFONT MenuFont() {
    return hfMenu;
}
HFONT FilerFont() {
    return hfFiler;
}

// Records the face and size the device really selected. The old font goes back into the shared
// context, since a font still selected there cannot be deleted properly.
void SpecFromFont(HFONT font, FontSpec* spec) {
    HFONT old = (HFONT)SelectObject(DR.hdcMem, font);
    TEXTMETRIC tm;
    GetTextMetrics(DR.hdcMem, &tm);
    GetTextFace(DR.hdcMem, sizeof spec->face, spec->face);
    SelectObject(DR.hdcMem, old);
    spec->pointSize = (BYTE)FontPointSize(tm);
}

BOOL MakeFontFromSpec(HFONT* handle, const FontSpec* spec) {
    FontMatch m{spec, {}, FALSE};
    EnumFonts(DR.hdcMem, spec->face, FindFontOfSize, (LPARAM)&m);
    if (!m.matched) {
        m.found = LOGFONT{};
        int dpi = GetDeviceCaps(DR.hdcMem, LOGPIXELSY);
        // The reverse of FontPointSize: 10 points at 96 dpi give 1920 / 72 = 26, then 27 / 2 = 13.
        // The minus sign asks for a character height without internal leading.
        m.found.lfHeight = -((spec->pointSize * 2 * dpi / 72 + 1) / 2);
        lstrcpyn(m.found.lfFaceName, spec->face, sizeof m.found.lfFaceName);
    }
    HFONT font = CreateFontIndirect(&m.found);
    if (font == 0) return FALSE;
    // The old font goes only once the new one exists, so a failure leaves the caller's handle
    // usable.
    if (*handle) DeleteObject(*handle);
    *handle = font;
    return TRUE;
}

void SetDefaultPreferences() {
    // Clears everything first, so fields not set below are 0; a hot key of 0 shows as "None".
    prefs = Preferences{};
    prefs.LBAssign = 1;
    prefs.MBAssign = 2;
    prefs.RBAssign = 3;
    prefs.fDesktopClick = 1;
    prefs.fClickAlt = 1;
    SpecFromFont((HFONT)GetStockObject(SYSTEM_FONT), &prefs.menuFont);
    SpecFromFont(S.hfDialog, &prefs.filerFont);
    prefs.fMenuIcons = 1;
    prefs.fCaptionIcon = 1;
    prefs.fUpdateGroups = 1;
    prefs.fShowIcon = 1;
    prefs.fShowClock = 1;
    prefs.fFilerIcons = 1;
    prefs.hotKeys[HK_ASSOCIATION] = CtrlAlt('A');
    prefs.hotKeys[HK_CONFIGURATION] = CtrlAlt('C');
    prefs.hotKeys[HK_DATESTAMP] = CtrlAlt('D');
    prefs.hotKeys[HK_QUICKFILER] = CtrlAlt('Q');
    prefs.hotKeys[HK_RUN] = CtrlAlt('R');
    prefs.hotKeys[HK_VANTRELLMENU] = CtrlAlt('S');
    prefs.hotKeys[HK_TASKSMENU] = CtrlAlt('T');
    prefs.fEnableHotKeys = 1;
    fChanged = 0;
}

void LoadPreferences(HWND owner) {
    HCURSOR old = SetCursor(S.hcWait);
    SetDefaultPreferences();
    char path[80];
    OFSTRUCT of;
    HFILE f = PrefsPath(path) ? OpenFile(path, &of, OF_READ) : HFILE_ERROR;
    if (f == HFILE_ERROR) {
        // No file yet: the defaults, silently. One that is there but cannot be opened now may
        // open later: it is not overwritten.
        if (of.nErrCode != 2) ShowExclamation(owner, 8);
        SetCursor(old);
        return;
    }
    BYTE header[5];
    BOOL ok = _lread(f, header, 5) == 5 && header[0] == 'K' && header[1] == 'W' &&
              header[2] == PRF_VERSION;
    WORD length = ok ? (WORD)(header[3] | (header[4] << 8)) : 0;
    // A length below the record's size is accepted: the fields behind it keep the defaults set
    // above. A greater one is refused before it could write past the record.
    ok = ok && length <= sizeof prefs && _lread(f, &prefs, length) == length;
    _lclose(f);
    if (ok) {
        KeepWithinRange();
    } else {
        // The failed read may already have overwritten part of the record, so the defaults are set
        // again before they are saved over the file.
        SetDefaultPreferences();
        ShowExclamation(owner, 8);
        SavePreferences(owner);
    }
    SetCursor(old);
}

BOOL SavePreferences(HWND owner) {
    HCURSOR old = SetCursor(S.hcWait);
    char path[80];
    HFILE f = PrefsPath(path) ? OpenReplacement(path) : HFILE_ERROR;
    BOOL ok = f != HFILE_ERROR;
    if (ok) {
        // The length is written as one byte with a zero high byte, so the record must not grow
        // beyond 255 bytes.
        const BYTE header[5] = {'K', 'W', PRF_VERSION, (BYTE)sizeof prefs, 0};
        ok = _lwrite(f, header, 5) == 5 && _lwrite(f, &prefs, sizeof prefs) == sizeof prefs;
        // An opened replacement ends in either a commit or an abandon. The commit's own result
        // counts too: if it fails, fChanged stays as it was and the message appears.
        ok = ok ? CommitReplacement(f) : (AbandonReplacement(f), FALSE);
    }
    if (ok)
        fChanged = 0;
    else
        ShowExclamation(owner, 6);
    NoticeFileChange(1, path);
    SetCursor(old);
    return ok;
}

void ApplyCaptionFlags() {
    HOOK.DLL_SETCAPTIONFLAGS(prefs.fCaptionIcon, prefs.fShowClock, prefs.f3DIcon);
}

void ApplyDesktopIcon() {
    // Does nothing before the main window exists or when its visibility already matches the flag.
    if (S.hWndMain == 0 || (BOOL)prefs.fShowIcon == (BOOL)IsWindowVisible(S.hWndMain)) return;
    if (prefs.fShowIcon) {
        ShowWindow(S.hWndMain, SW_SHOWMINNOACTIVE);
        UpdateWindow(S.hWndMain);
    } else {
        ShowWindow(S.hWndMain, SW_HIDE);
    }
}

void ApplyDesktopButtons() {
    // The same qualifier bits as in hot-key codes; the default, Alt alone, gives 0x4000.
    WORD qualifiers = (prefs.fClickCtrl ? 0x8000 : 0) | (prefs.fClickAlt ? 0x4000 : 0) |
                      (prefs.fClickShift ? 0x2000 : 0);
    HOOK.DLL_SETBUTTONS(prefs.LBAssign, prefs.MBAssign, prefs.RBAssign, prefs.fDesktopClick,
                        qualifiers);
}

void ApplyHotKeysEnabled() {
    HOOK.DLL_SETHOTKEYSENABLE(prefs.fEnableHotKeys);
}

// Both fonts from their fields; a field whose font cannot be made takes the system font's,
// and that font is made in its place.
void ApplyFonts() {
    HFONT system = (HFONT)GetStockObject(SYSTEM_FONT);
    if (!MakeFontFromSpec(&hfMenu, &prefs.menuFont)) {
        SpecFromFont(system, &prefs.menuFont);
        MakeFontFromSpec(&hfMenu, &prefs.menuFont);
        // The record now names another font than the file does, so it counts as changed.
        fChanged = 1;
    }
    if (!MakeFontFromSpec(&hfFiler, &prefs.filerFont)) {
        SpecFromFont(system, &prefs.filerFont);
        MakeFontFromSpec(&hfFiler, &prefs.filerFont);
        fChanged = 1;
    }
}

void ApplyPreferences() {
    ApplyCaptionFlags();
    ApplyDesktopIcon();
    ApplyDesktopButtons();
    ApplyHotKeysEnabled();
    RebuildHotKeyTable();
    ApplyFonts();
    // Comes last, so that whoever reacts to it finds the new fonts and hot-key table in place.
    Broadcast(CHANGE_PREFS, 0);
}

void FreePreferenceFonts() {
    if (hfMenu) DeleteObject(hfMenu);
    if (hfFiler) DeleteObject(hfFiler);
    // Zeroed handles make a second call harmless and keep MakeFontFromSpec from deleting the fonts
    // again.
    hfMenu = hfFiler = 0;
}
