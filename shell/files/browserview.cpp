// The views of the file list: how an entry is added (measured and counted) and drawn in the
// Names view (columns of names) and the Details view (name, size, date and time columns).
#include "browser.h"
#include "shell/common/layout.h"
#include "shell/core/drawing.h"
#include "shell/core/hooklib.h"
#include "shell/core/nodeblock.h"
#include "shell/core/strutil.h"
#include "shell/core/textmeasure.h"
#include "shell/prefs/intl.h"

namespace {

#define ICON_ROOM 20
#define TEXT_LEFT_PLAIN 2
#define DATE_SAMPLE 0x2954  // 20 October 2000
#define TIME_10AM 0x5000
#define TIME_10PM 0xB000

void DisplayText(const DirEntry* e, LPSTR out) {
    if (e->flags & DE_DIRECTORY)
        wsprintf(out, "[%s]", e->name);
    else
        lstrcpy(out, e->name);
}

// Counts the entry into the totals and adds it, selected again if it carries the mark.
void AddCounted(BrowserState* b, int node, const DirEntry* e) {
    BOOL dotDot = lstrcmp(e->name, "..") == 0;
    if (dotDot) {
        b->totals.dotDot = 1;
    } else if (e->flags & DE_DIRECTORY) {
        b->totals.directories++;
    } else {
        b->totals.files++;
        b->totals.bytes += e->size;
    }
    if (!dotDot) b->totals.items++;
    int index = (int)SendMessage(b->hList, LB_ADDSTRING, 0, node);
    if (index < 0) return;  // a full list box skips the item
    if (dotDot) b->dotDotIndex = index;
    if (e->flags & DE_MARK) {
        if (b->flags & BF_SINGLE)
            SendMessage(b->hList, LB_SETCURSEL, index, 0);
        else
            SendMessage(b->hList, LB_SETSEL, TRUE, MAKELPARAM(index, 0));
    }
}

void AddMeasured(BrowserState* b, int node, const DirEntry* e) {
    char text[16];
    DisplayText(e, text);
    int width = TextWidth(b->ol.font, text) + (b->showIcons ? (text[0] ? 24 : 20) : 6);
    if (width > b->widest) b->widest = width;
    AddCounted(b, node, e);
}

// Starts an item: the colours and icon of the entry; FALSE when only the focus changed.
BOOL BeginEntry(BrowserState* b, const DRAWITEMSTRUCT* dis, DirEntry* e, OwnerList* ol) {
    DRAWITEMSTRUCT d = *dis;
    BOOL greyed = (b->flags & BF_CHOOSER) && (e->flags & DE_FILE);
    if (greyed) d.itemState &= ~ODS_SELECTED;
    if (!BeginOwnerItem(ol, &d)) return FALSE;
    if (greyed) SetTextColor(ol->hdc, DR.colors[CLR_GRAYTEXT]);
    if (b->showIcons) {
        int icon = e->typeCode + (greyed ? 1 : 0);
        DrawSmallIcon(ol->hdc, ol->rcItem.left + 10, ol->rcItem.top + ol->iconLine, ol->variant,
                      icon);
    }
    return TRUE;
}

int TextLeft(BrowserState* b) {
    return b->showIcons ? ICON_ROOM : TEXT_LEFT_PLAIN;
}

void DrawRight(OwnerList* ol, LPCSTR text, int right) {
    int x = right - TextWidth(ol->font, text);
    TextOut(ol->hdc, x, ol->rcItem.top + ol->textOffset, text, lstrlen(text));
}

// Runs the draw of one item with the entry at hand; an empty list draws its focus item.
template <typename Body>
void DrawEntry(BrowserState* b, const DRAWITEMSTRUCT* dis, Body body) {
    if ((short)dis->itemID < 0) {
        if (dis->itemAction & ODA_FOCUS) FillRect(dis->hDC, &dis->rcItem, DR.brushes[CLR_WINDOW]);
        return;
    }
    DirEntry* e = BrowserEntry(b, (int)dis->itemData);
    if (e == nullptr) return;
    DirEntry entry = *e;
    ReleaseEntry(b);
    if (BeginEntry(b, dis, &entry, &b->ol)) body(&entry);
    EndOwnerItem(&b->ol);
}

void DrawNames(BrowserState* b, const DRAWITEMSTRUCT* dis) {
    DrawEntry(b, dis, [&](const DirEntry* e) {
        char text[16];
        DisplayText(e, text);
        DrawOwnerText(&b->ol, text, TextLeft(b));
    });
}

int SizeColumn(HFONT font) {
    return TextWidth(font, "808080808");
}
int DateColumn(HFONT font) {
    return TextWidth(font, DateText(DATE_SAMPLE, FALSE));
}

// The time without its AM/PM part, and that part.
void SplitTime(WORD time, LPSTR clock, LPSTR suffix) {
    suffix[0] = 0;
    clock[0] = 0;
    if (HOOK.DLL_MAKETIMESTR == nullptr) return;
    lstrcpyn(clock, TimeText(time, FALSE, FALSE), 16);
    for (LPSTR p = clock; *p; p++)
        if (*p == ' ') {
            lstrcpyn(suffix, p, 12);
            *p = 0;
            break;
        }
}

int TimeColumn(HFONT font) {
    char clock[16], suffix[12];
    SplitTime(TIME_10AM, clock, suffix);
    int am = TextWidth(font, clock);
    SplitTime(TIME_10PM, clock, suffix);
    int pm = TextWidth(font, clock);
    return am > pm ? am : pm;
}

void DrawDetails(BrowserState* b, const DRAWITEMSTRUCT* dis) {
    DrawEntry(b, dis, [&](const DirEntry* e) {
        char text[24];
        DisplayText(e, text);
        DrawOwnerText(&b->ol, text, TextLeft(b));
        HFONT font = b->ol.font;
        int gap = TextWidth(font, "  ");
        int x = b->ol.rcItem.left + b->widest + SizeColumn(font);
        if (e->flags & DE_FILE) {
            wsprintf(text, "%lu", e->size);
            DrawRight(&b->ol, text, x);
        }
        x += gap + DateColumn(font);
        if (e->date) {
            DrawRight(&b->ol, DateText(e->date, FALSE), x);
            x += gap + TimeColumn(font);
            char clock[16], suffix[12];
            SplitTime(e->time, clock, suffix);
            DrawRight(&b->ol, clock, x);
            if (suffix[0])
                TextOut(b->ol.hdc, x, b->ol.rcItem.top + b->ol.textOffset, suffix, lstrlen(suffix));
        }
    });
}

// The node's full path, shortened from the left to the room beside the icon.
void DrawPaths(BrowserState* b, const DRAWITEMSTRUCT* dis) {
    char path[PATH_LEN], shown[PATH_LEN];
    if ((short)dis->itemID >= 0) ItemFullPath(b, (int)dis->itemData, path);
    DrawEntry(b, dis, [&](const DirEntry*) {
        int room = b->ol.rcItem.right - b->ol.rcItem.left - TextLeft(b) - 2;
        AbbreviatePath(path, b->ol.font, room, shown);
        DrawOwnerText(&b->ol, shown, TextLeft(b));
    });
}

void FillNames(BrowserState* b) {
    FillFromSource(b);
    int width = b->widest > GetSystemMetrics(SM_CXICON) ? b->widest : GetSystemMetrics(SM_CXICON);
    SendMessage(b->hList, LB_SETCOLUMNWIDTH, width, 0);
}

}  // namespace

const BrowserView NamesView = {DrawNames, FillNames, AddMeasured};
const BrowserView DetailsView = {DrawDetails, FillFromSource, AddMeasured};
const BrowserView PathsView = {DrawPaths, FillFromSource, AddCounted};
