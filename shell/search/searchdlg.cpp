// The "Search" dialog: the name patterns in a filter control, the contained text, the size and
// date ranges, the locations; every change is kept at once for the next search.
#include "shell/search/searchdlg.h"

#include "shell/common/dialogs.h"
#include "shell/common/glyphbtn.h"
#include "shell/common/layout.h"
#include "shell/common/messages.h"
#include "shell/core/drivescan.h"
#include "shell/core/msgroute.h"
#include "shell/core/ownerlist.h"
#include "shell/core/pathutil.h"
#include "shell/core/state.h"
#include "shell/core/textkeep.h"
#include "shell/core/today.h"
#include "shell/files/dirlisting.h"
#include "shell/files/filectl.h"
#include "shell/search/criteria.h"

namespace {

#define IDC_SEARCH_NAMES 100
#define IDC_SEARCH_SIZE 102
#define IDC_SEARCH_SIZEFROM 103
#define IDC_SEARCH_SIZETO 104
#define IDC_SEARCH_DATE 105
#define IDC_SEARCH_DATEFROM 106
#define IDC_SEARCH_DATETO 107
#define IDC_SEARCH_TEXT 108
#define IDC_SEARCH_TEXTFIELD 109
#define IDC_SEARCH_CASE 110
#define IDC_SEARCH_MERGE 112
#define IDC_SEARCH_LOCATIONS 113
#define IDC_SEARCH_PATTERNS 114

#define MSG_BADDATE 83
#define MSG_BADSIZE 84

#define GLYPH_SEARCH 21
#define GLYPH_CANCEL 1

// The location list's item data: a drive number 1..26 or the bit of the start path.
#define LOC_CURRENT 27
#define LOC_SUBDIRS 28

// One dialog's working state, cleared by RunSearchDialog each time; what must outlast the dialog
// goes into Criteria().
struct SearchDialog {
    HWND hDlg;
    HACCEL hAccel;
    HWND hPatterns;
    OwnerList list;
    BOOL haveResults, haveStartPath;
    BOOL filling;  // the dialog itself is setting the fields
};
thread_local SearchDialog sd;

// The check box of each switch, and the edit fields that tick it.
struct SwitchBox {
    int id;
    BYTE flag;
};
const SwitchBox kSwitches[] = {{IDC_SEARCH_NAMES, CRIT_NAMES}, {IDC_SEARCH_SIZE, CRIT_SIZE},
                               {IDC_SEARCH_DATE, CRIT_DATE},   {IDC_SEARCH_TEXT, CRIT_TEXT},
                               {IDC_SEARCH_CASE, CRIT_CASE},   {IDC_SEARCH_MERGE, CRIT_MERGE}};
struct Field {
    int id;
    int slot;
    // Characters without the terminating NUL, hence the limit + 1 wherever a text is copied.
    int limit;
    int ticks;  // the check box that typing into it ticks
};
const Field kFields[] = {{IDC_SEARCH_SIZEFROM, SF_SIZEFROM, SIZE_FIELD_MAX, IDC_SEARCH_SIZE},
                         {IDC_SEARCH_SIZETO, SF_SIZETO, SIZE_FIELD_MAX, IDC_SEARCH_SIZE},
                         {IDC_SEARCH_DATEFROM, SF_DATEFROM, DATE_FIELD_MAX, IDC_SEARCH_DATE},
                         {IDC_SEARCH_DATETO, SF_DATETO, DATE_FIELD_MAX, IDC_SEARCH_DATE},
                         {IDC_SEARCH_TEXTFIELD, SF_TEXT, SEARCH_TEXT_MAX, IDC_SEARCH_TEXT}};

// Heeding case and merging only modify a search, so neither is enough to enable the Search button.
#define ANY_CRITERION (CRIT_NAMES | CRIT_SIZE | CRIT_DATE | CRIT_TEXT)

HWND Item(int id) {
    return GetDlgItem(sd.hDlg, id);
}

// Copies all check boxes into the kept switches at once, so a change survives even when the dialog
// is then cancelled.
void StoreSwitches() {
    SearchCriteria& c = Criteria();
    for (const SwitchBox& s : kSwitches) {
        if (IsDlgButtonChecked(sd.hDlg, s.id))
            c.switches |= s.flag;
        else
            c.switches &= (BYTE)~s.flag;
    }
}

// Reads the kept switches, not the check boxes, so StoreSwitches has to run first after a change.
// The comparison with 0 also treats a list box error, which is negative, as no selection.
void UpdateSearchButton() {
    BOOL located = SendMessage(Item(IDC_SEARCH_LOCATIONS), LB_GETSELCOUNT, 0, 0) > 0;
    EnableWindow(Item(IDOK), located && (Criteria().switches & ANY_CRITERION) != 0);
}

// Typing into a field turns its criterion on, but emptying the field does not turn it off.
// CheckDlgButton sends no BN_CLICKED, so the switches and the button are brought up to date here.
void Tick(int id) {
    if (sd.filling || IsDlgButtonChecked(sd.hDlg, id)) return;
    CheckDlgButton(sd.hDlg, id, 1);
    StoreSwitches();
    UpdateSearchButton();
}

void AddLocation(HWND hList, int code) {
    SendMessage(hList, LB_ADDSTRING, 0, (LPARAM)code);
}

// The selection starts afresh each time on the first entry: the current directory if there is a
// start path, otherwise the first drive found. The kept locations are not restored.
void FillLocations() {
    HWND hList = Item(IDC_SEARCH_LOCATIONS);
    if (sd.haveStartPath) {
        AddLocation(hList, LOC_CURRENT);
        AddLocation(hList, LOC_SUBDIRS);
    }
    RefreshDriveTable();
    for (int d = 1; d <= 26; d++)
        if (DriveTable[d - 1] != DRIVETYPE_NONE) AddLocation(hList, d);
    // Index 0 is the first entry added above.
    SendMessage(hList, LB_SETSEL, TRUE, 0);
}

void LocationText(int code, LPSTR text) {
    if (code == LOC_CURRENT)
        lstrcpy(text, "Current directory");
    else if (code == LOC_SUBDIRS)
        lstrcpy(text, "Current directory & subdirs");
    else
        wsprintf(text, "Drive %c:", 'A' + code - 1);
}

void DrawLocation(const DRAWITEMSTRUCT* dis) {
    if (sd.list.font == 0) SetupOwnerList(&sd.list, FontOf(sd.hDlg), OL_ICONS);
    // An empty list asks for its focus to be drawn with item -1, whose data means nothing; code 0
    // then leaves out icon and text.
    int code = (short)dis->itemID >= 0 ? (int)dis->itemData : 0;
    char text[40] = "";
    if (code) LocationText(code, text);
    int icon = code >= LOC_CURRENT ? ICON_DIRECTORY : code ? DriveTable[code - 1] : 0;
    if (BeginOwnerItem(&sd.list, dis)) {
        if (code) DrawOwnerIconText(&sd.list, icon, text);
    }
    EndOwnerItem(&sd.list);
}

// Each item's data is the number of its bit in the SL_ mask, so no table is needed: the current
// directory (27) and drive C: (3) selected together give 0x08000008.
DWORD SelectedLocations() {
    HWND hList = Item(IDC_SEARCH_LOCATIONS);
    DWORD mask = 0;
    int count = (int)SendMessage(hList, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; i++)
        if (SendMessage(hList, LB_GETSEL, i, 0) > 0)
            mask |= 1UL << (int)SendMessage(hList, LB_GETITEMDATA, i, 0);
    return mask;
}

void RestoreFields() {
    SearchCriteria& c = Criteria();
    // Merging has to be chosen anew for every search; otherwise the old results are replaced.
    c.switches &= (BYTE)~CRIT_MERGE;
    // Setting the texts below sends EN_CHANGE, which would tick the boxes of criteria the user had
    // left off; Tick does nothing while this is set.
    sd.filling = TRUE;
    for (const SwitchBox& s : kSwitches) CheckDlgButton(sd.hDlg, s.id, (c.switches & s.flag) != 0);
    for (const Field& f : kFields) {
        char text[PATH_LEN];
        CopyOutText(c.fields[f.slot], text, f.limit + 1);
        SendDlgItemMessage(sd.hDlg, f.id, EM_LIMITTEXT, f.limit, 0);
        SetDlgItemText(sd.hDlg, f.id, text);
    }
    char patterns[PATH_LEN];
    CopyOutText(c.hPatterns, patterns, sizeof patterns);
    SetFilter(sd.hPatterns, patterns[0] ? patterns : "*.*");
    sd.filling = FALSE;
    EnableWindow(Item(IDC_SEARCH_MERGE), sd.haveResults);
}

// The pattern control must exist before RestoreFields fills it, and the list and switches must be
// set before UpdateSearchButton looks at them. FALSE makes the dialog procedure close the dialog
// with -1, which counts as no search.
BOOL InitDialog(HWND hDlg) {
    sd.hDlg = hDlg;
    sd.list = OwnerList{};
    CenterOnScreen(hDlg);
    sd.hAccel = LoadAccelerators(S.hInst, "SEARCH");
    AddHelpItem(hDlg);
    static const BYTE kButtons[] = {IDOK, GLYPH_SEARCH, 0, IDCANCEL, GLYPH_CANCEL, 0, 0};
    MakeGlyphButtons(hDlg, kButtons);
    sd.hPatterns = CreateFilterControl(hDlg, IDC_SEARCH_PATTERNS, 0);
    if (sd.hPatterns == 0) return FALSE;
    FillLocations();
    RestoreFields();
    SetFocus(sd.hPatterns);
    UpdateSearchButton();
    return TRUE;
}

// Keeps everything the dialog shows; FALSE (after the message) when a range cannot be read.
BOOL Accept() {
    // The user can accept with the focus still in the pattern control, so its pending edit is
    // committed before GetFilter reads it.
    if (FocusInside(sd.hPatterns)) CommitFilter(sd.hPatterns);
    SearchCriteria& c = Criteria();
    StoreSwitches();
    c.locations = SelectedLocations();
    char patterns[PATH_LEN];
    GetFilter(sd.hPatterns, patterns);
    KeepText(&c.hPatterns, patterns);
    char texts[SF_COUNT][PATH_LEN];
    for (const Field& f : kFields) {
        GetDlgItemText(sd.hDlg, f.id, texts[f.slot], f.limit + 1);
        // Kept before the ranges are checked, so a mistyped date or size is still there the next
        // time the dialog opens.
        KeepText(&c.fields[f.slot], texts[f.slot]);
    }
    // An empty text is no criterion, so the switch and its box are turned off together.
    if (texts[SF_TEXT][0] == 0) {
        c.switches &= (BYTE)~CRIT_TEXT;
        CheckDlgButton(sd.hDlg, IDC_SEARCH_TEXT, 0);
    }
    // Only a ticked range is read; an unticked one may hold nonsense, as the walk ignores its
    // bounds. With both ranges wrong, the date is reported first.
    if ((c.switches & CRIT_DATE) &&
        !ReadDateRange(texts[SF_DATEFROM], texts[SF_DATETO], Today(), &c.dateFrom, &c.dateTo)) {
        ShowExclamation(sd.hDlg, MSG_BADDATE);
        return FALSE;
    }
    // For example, "10K" with an empty upper field gives 10240 to 0xFFFFFFFF.
    if ((c.switches & CRIT_SIZE) &&
        !ReadSizeRange(texts[SF_SIZEFROM], texts[SF_SIZETO], &c.sizeFrom, &c.sizeTo)) {
        ShowExclamation(sd.hDlg, MSG_BADSIZE);
        return FALSE;
    }
    return TRUE;
}

void OnCommand(WPARAM id, LPARAM lParam) {
    // In the 16-bit message layout wParam is the control's id alone and the notification code is
    // the high word of lParam.
    WORD code = HIWORD(lParam);
    for (const Field& f : kFields)
        if ((int)id == f.id && code == EN_CHANGE) Tick(f.ticks);
    for (const SwitchBox& s : kSwitches)
        if ((int)id == s.id && code == BN_CLICKED) StoreSwitches();
    switch (id) {
        case IDOK:
            // The command can also come from the keyboard, so the button's state is checked here
            // too. If Accept fails, the dialog stays open for correction.
            if (IsWindowEnabled(Item(IDOK)) && Accept()) EndDialog(sd.hDlg, IDOK);
            break;
        case IDCANCEL:
            EndDialog(sd.hDlg, IDCANCEL);
            break;
        case IDM_DLGHELP:
            ShowHelp();
            break;
    }
    // Runs after every command, which also covers a changed selection in the location list.
    UpdateSearchButton();
}

}  // namespace

BOOL RunSearchDialog(HWND hOwner, BOOL haveResults, BOOL haveStartPath) {
    // Cleared before the dialog is made, because WM_MEASUREITEM can arrive ahead of WM_INITDIALOG
    // and tests sd.list.font.
    sd = SearchDialog{};
    sd.haveResults = haveResults;
    sd.haveStartPath = haveStartPath;
    return RunModalDialog(hOwner, "SEARCH", SEARCHDLGPROC) == IDOK;
}

BOOL SEARCHDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            if (!InitDialog(hDlg)) EndDialog(hDlg, -1);
            // FALSE keeps the focus InitDialog has set; TRUE would let Windows move it to the
            // first control.
            return FALSE;
        case WM_ACTIVATE:
            RegisterModalAccelerators(hDlg, sd.hAccel, wParam != 0);
            return FALSE;
        case WM_SYSCOMMAND:
            return HelpFromSystemMenu(wParam);
        case WM_MEASUREITEM:
            // Uses hDlg because sd.hDlg may not be set yet at this point.
            if (sd.list.font == 0) SetupOwnerList(&sd.list, FontOf(hDlg), OL_ICONS);
            ((MEASUREITEMSTRUCT*)lParam)->itemHeight = sd.list.itemHeight;
            return TRUE;
        case WM_DRAWITEM:
            DrawLocation((const DRAWITEMSTRUCT*)lParam);
            return TRUE;
        case UM_FILTEREVENT:
            // A pattern edited by the user ticks the names box, just as typing does for the edit
            // fields.
            if (((const FilterEvent*)lParam)->code == FE_EDITED) Tick(IDC_SEARCH_NAMES);
            return TRUE;
        case WM_COMMAND:
            OnCommand(wParam, lParam);
            return TRUE;
        case WM_DESTROY:
            ForgetAccelerators(hDlg);
            sd.hDlg = 0;
            return FALSE;
    }
    return FALSE;
}
