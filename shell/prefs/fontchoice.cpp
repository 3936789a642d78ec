// The Preferences dialog's face and size lists.
#include "shell/prefs/fontchoice.h"

#include "shell/common/layout.h"
#include "shell/core/drawing.h"

namespace {

// Offers font faces and sizes in two lists and writes the user's choice into the FontSpec the
// chooser points to. SizesOfFace enumerates one face on DR.hdcMem, letting CollectSize gather the
// sizes, and sorts them. FillFontChooser has to run first: it fills both lists, and its AddFace
// callback calls SizesOfFace to leave out faces without sizes. TakeChosenFace and TakeChosenSize
// then read the selections back, and a new face refills the size list.
struct SizeList {
    int count;
    BYTE sizes[10];
};

// Returning 0 ends the enumeration, 1 asks for the next font. A TrueType font replaces whatever
// was gathered with the five fixed sizes; a vector font ends it and adds nothing.
int CollectSize(const LOGFONT*, const TEXTMETRIC* tm, int, LPARAM data) {
    SizeList* list = (SizeList*)data;
    if (tm->tmPitchAndFamily & TMPF_TRUETYPE) {
        static const BYTE kScalable[] = {8, 9, 10, 12, 14};
        list->count = 5;
        for (int i = 0; i < 5; i++) list->sizes[i] = kScalable[i];
        return 0;
    }
    if (tm->tmPitchAndFamily & TMPF_VECTOR) return 0;
    int points = FontPointSize(*tm);
    // Fonts under 6 pixels high or over 14 points are passed over, and a size already gathered is
    // not added twice.
    if (tm->tmHeight >= 6 && points <= 14 && list->count < 10) {
        for (int i = 0; i < list->count; i++)
            if (list->sizes[i] == points) return 1;
        list->sizes[list->count++] = (BYTE)points;
    }
    return 1;
}

int AddFace(const LOGFONT* lf, const TEXTMETRIC*, int, LPARAM data) {
    HWND hFaces = (HWND)data;
    BYTE sizes[10];
    if (SizesOfFace(lf->lfFaceName, sizes) == 0) return 1;
    if (SendMessage(hFaces, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)lf->lfFaceName) == CB_ERR)
        SendMessage(hFaces, CB_ADDSTRING, 0, (LPARAM)lf->lfFaceName);
    return 1;
}

// The size list of the field's face; the field's size snaps to the largest listed size not
// above it (the smallest when all are above).
void FillSizes(FontChooser* fc) {
    SendMessage(fc->hSizes, CB_RESETCONTENT, 0, 0);
    fc->sizeCount = SizesOfFace(fc->spec->face, fc->sizes);
    if (fc->sizeCount == 0) return;
    int chosen = 0;
    // Rows are added in array order, and TakeChosenSize needs row i to be sizes[i]. With 8, 10 and
    // 12 listed, a field of 11 ends on index 1 and becomes 10.
    for (int i = 0; i < fc->sizeCount; i++) {
        char text[8];
        wsprintf(text, "%d", fc->sizes[i]);
        SendMessage(fc->hSizes, CB_ADDSTRING, 0, (LPARAM)(LPSTR)text);
        if (fc->sizes[i] <= fc->spec->pointSize) chosen = i;
    }
    SizeDropDown(fc->hSizes, fc->sizeCount < 10 ? fc->sizeCount : 10, 0);
    fc->spec->pointSize = fc->sizes[chosen];
    SendMessage(fc->hSizes, CB_SETCURSEL, chosen, 0);
}

}  // namespace

int SizesOfFace(LPCSTR face, BYTE sizes[10]) {
    SizeList list{};
    EnumFonts(DR.hdcMem, face, CollectSize, (LPARAM)&list);
    // Ascending, by insertion: the list is short.
    for (int i = 1; i < list.count; i++)
        for (int j = i; j > 0 && list.sizes[j - 1] > list.sizes[j]; j--) {
            BYTE t = list.sizes[j];
            list.sizes[j] = list.sizes[j - 1];
            list.sizes[j - 1] = t;
        }
    for (int i = 0; i < list.count; i++) sizes[i] = list.sizes[i];
    return list.count;
}

void FillFontChooser(FontChooser* fc) {
    SendMessage(fc->hFaces, CB_RESETCONTENT, 0, 0);
    EnumFonts(DR.hdcMem, nullptr, AddFace, (LPARAM)fc->hFaces);
    SizeDropDown(fc->hFaces, 8, 0);
    SendMessage(fc->hFaces, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPSTR)fc->spec->face);
    FillSizes(fc);
}

BOOL TakeChosenFace(FontChooser* fc) {
    int index = (int)SendMessage(fc->hFaces, CB_GETCURSEL, 0, 0);
    // The names were added from lfFaceName, so LF_FACESIZE bytes hold them.
    char face[LF_FACESIZE];
    if (index < 0 || SendMessage(fc->hFaces, CB_GETLBTEXT, index, (LPARAM)(LPSTR)face) == CB_ERR)
        return FALSE;
    if (lstrcmpi(face, fc->spec->face) == 0) return FALSE;
    lstrcpyn(fc->spec->face, face, sizeof fc->spec->face);
    FillSizes(fc);
    return TRUE;
}

BOOL TakeChosenSize(FontChooser* fc) {
    int index = (int)SendMessage(fc->hSizes, CB_GETCURSEL, 0, 0);
    if (index < 0 || index >= fc->sizeCount || fc->sizes[index] == fc->spec->pointSize)
        return FALSE;
    fc->spec->pointSize = fc->sizes[index];
    return TRUE;
}
