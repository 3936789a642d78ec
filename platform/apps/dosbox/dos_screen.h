// The DOS window's text screen: 80 columns by 25 rows of OEM characters with a cursor, written
// to as a teletype (new lines scroll the screen up).
#pragma once

#include "win16/windows.h"

namespace dosbox {

#define SCREEN_COLS 80
#define SCREEN_ROWS 25

struct Screen {
    char cells[SCREEN_ROWS][SCREEN_COLS];
    int row;
    int col;
};

void ClearScreen(Screen& screen);
// Writes text at the cursor: '\n' starts a new line, '\t' moves to the next multiple of 8,
// '\b' steps back one column; a line that runs past the last column continues on the next.
void Write(Screen& screen, LPCSTR text);
void WriteLine(Screen& screen, LPCSTR text);
// The text of a row without its trailing blanks (SCREEN_COLS + 1 bytes).
void RowText(const Screen& screen, int row, LPSTR out);

}  // namespace dosbox
