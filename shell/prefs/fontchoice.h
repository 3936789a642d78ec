// The font choosers of the Preferences dialog: a face list of the faces that have sizes to
// offer, and the size list of the chosen face, kept in step with a font field of the record.
#pragma once

#include "shell/prefs/preferences.h"

struct FontChooser {
    HWND hFaces, hSizes;
    FontSpec* spec;
    int sizeCount;
    BYTE sizes[10];
};

// Fills the face list (each face once) and selects the field's face, then the size list.
void FillFontChooser(FontChooser* fc);
// The face or size chosen in the lists goes into the field; FALSE when nothing changed.
BOOL TakeChosenFace(FontChooser* fc);
BOOL TakeChosenSize(FontChooser* fc);
// The sizes a face offers: TrueType 8, 9, 10, 12, 14; vector faces none; raster faces their own
// sizes up to 14 points, ascending, at most 10. Answers the count.
int SizesOfFace(LPCSTR face, BYTE sizes[10]);
