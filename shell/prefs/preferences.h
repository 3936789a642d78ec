// The user's settings: the 135-byte Preferences record, its defaults, VANTSHEL.PRF, and pushing
// the settings into the hook library, the main window and the fonts.
#pragma once

#include "win16/windows.h"

#pragma pack(push, 1)
struct FontSpec {
    BYTE pointSize;
    char face[32];
};

struct Preferences {
    BYTE LBAssign, MBAssign, RBAssign;
    BYTE fDesktopClick;
    BYTE fClickCtrl, fClickAlt, fClickShift;
    FontSpec menuFont;
    FontSpec filerFont;
    BYTE fMenuHotKeys;
    BYTE fMenuIcons;
    BYTE fCaptionIcon;
    BYTE fUpdateGroups;
    BYTE f3DIcon;
    BYTE fShowIcon;
    BYTE fShowClock;
    BYTE fFilerIcons;
    BYTE fFilerMinimize;
    DWORD hotKeys[13];
    BYTE fEnableHotKeys;
};
#pragma pack(pop)
static_assert(sizeof(Preferences) == 135);

// Built-in hot-key functions, in the order of their slots.
enum {
    HK_ASSOCIATION,
    HK_CONFIGURATION,
    HK_DATESTAMP,
    HK_EXITVANTRELL,
    HK_EXITWINDOWS,
    HK_OPTIONSMENU,
    HK_PREFERENCES,
    HK_QUICKFILER,
    HK_RESTARTWINDOWS,
    HK_RUN,
    HK_VANTRELLMENU,
    HK_TASKSMENU,
    HK_TIMESTAMP,
    HK_SLOTS
};

Preferences& Prefs();
// The record differs from the file; marking it so tells the program (change bit 2).
BOOL PreferencesChanged();
void MarkPreferencesChanged();
// The point size of a font of these metrics at the screen's resolution.
int FontPointSize(const TEXTMETRIC& tm);
// The fonts made from the two font fields.
HFONT MenuFont();
HFONT FilerFont();

void SetDefaultPreferences();
void LoadPreferences(HWND owner);
BOOL SavePreferences(HWND owner);
void ApplyPreferences();
// The single steps of applying, for the dialog's controls that change one thing at a time.
void ApplyCaptionFlags();
void ApplyDesktopIcon();
void ApplyDesktopButtons();
void ApplyHotKeysEnabled();
void ApplyFonts();
void FreePreferenceFonts();
BOOL MakeFontFromSpec(HFONT* handle, const FontSpec* spec);
void SpecFromFont(HFONT font, FontSpec* spec);
