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

// The Details columns of an entry drawn through an OwnerList: the name, then size, date and
// time right-aligned behind a name column of the given width.
void DrawDetailsColumns(OwnerList* ol, const DirEntry* e, int textLeft, int nameWidth) {
    char text[24];
    DisplayText(e, text);
    DrawOwnerText(ol, text, textLeft);
    HFONT font = ol->font;
    int gap = TextWidth(font, "  ");
    int x = ol->rcItem.left + nameWidth + SizeColumn(font);
    if (e->flags & DE_FILE) {
        wsprintf(text, "%lu", e->size);
        DrawRight(ol, text, x);
    }
    x += gap + DateColumn(font);
    if (e->date) {
        DrawRight(ol, DateText(e->date, FALSE), x);
        x += gap + TimeColumn(font);
        char clock[16], suffix[12];
        SplitTime(e->time, clock, suffix);
        DrawRight(ol, clock, x);
        if (suffix[0])
            TextOut(ol->hdc, x, ol->rcItem.top + ol->textOffset, suffix, lstrlen(suffix));
    }
}

void DrawDetails(BrowserState* b, const DRAWITEMSTRUCT* dis) {
    DrawEntry(b, dis,
              [&](const DirEntry* e) { DrawDetailsColumns(&b->ol, e, TextLeft(b), b->widest); });
}

// The node's full path, shortened from the left to the room beside the icon.
void DrawPathText(OwnerList* ol, LPCSTR path, int textLeft) {
    char shown[PATH_LEN];
    int room = ol->rcItem.right - ol->rcItem.left - textLeft - 2;
    AbbreviatePath(path, ol->font, room, shown);
    DrawOwnerText(ol, shown, textLeft);
}

void DrawPaths(BrowserState* b, const DRAWITEMSTRUCT* dis) {
    char path[PATH_LEN];
    if ((short)dis->itemID >= 0) ItemFullPath(b, (int)dis->itemData, path);
    DrawEntry(b, dis, [&](const DirEntry*) { DrawPathText(&b->ol, path, TextLeft(b)); });
}

void FillNames(BrowserState* b) {
    FillFromSource(b);
    int width = b->widest > GetSystemMetrics(SM_CXICON) ? b->widest : GetSystemMetrics(SM_CXICON);
    SendMessage(b->hList, LB_SETCOLUMNWIDTH, width, 0);
}

}  // namespace

void DrawBrowserStatus(BrowserState* b, const DRAWITEMSTRUCT* dis, OwnerList* ol) {
    DRAWITEMSTRUCT d = *dis;
    d.itemAction = ODA_DRAWENTIRE;
    d.itemState = 0;
    BeginOwnerItem(ol, &d);
    DirEntry entry{};
    BOOL single = b->selection.items == 1 && b->firstItem;
    if (single) {
        DirEntry* e = BrowserEntry(b, b->firstItem);
        if (e) {
            entry = *e;
            ReleaseEntry(b);
        }
        single = e != nullptr;
    }
    BOOL searchPath = b->kind == KIND_SEARCH && b->viewMode != VIEW_PATHS;
    if (single && (searchPath || b->viewMode != VIEW_DETAILS)) {
        DrawOwnerIcon(ol, entry.typeCode);
        if (searchPath) {
            char path[PATH_LEN];
            ItemFullPath(b, b->firstItem, path);
            DrawPathText(ol, path, ICON_ROOM);
        } else {
            char text[16];
            DisplayText(&entry, text);
            DrawDetailsColumns(ol, &entry, ICON_ROOM, TextWidth(ol->font, text) + ICON_ROOM + 4);
        }
    } else {
        char text[PATH_LEN];
        BrowserStatus(b, text);
        DrawOwnerText(ol, text, TEXT_LEFT_PLAIN);
    }
    ol->focused = FALSE;
    EndOwnerItem(ol);
}

const BrowserView NamesView = {DrawNames, FillNames, AddMeasured};
const BrowserView DetailsView = {DrawDetails, FillFromSource, AddMeasured};
const BrowserView PathsView = {DrawPaths, FillFromSource, AddCounted};
