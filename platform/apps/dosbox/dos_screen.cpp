// The DOS window's text screen and its teletype output.
#include "apps/dosbox/dos_screen.h"

#include <cstring>

namespace dosbox {
namespace {

void NewLine(Screen& screen) {
    screen.col = 0;
    if (screen.row < SCREEN_ROWS - 1) {
        screen.row++;
        return;
    }
    // Rows lie back to back, so moving 24 * 80 = 1920 bytes down by one row scrolls everything at
    // once. The ranges overlap, which memcpy does not allow. The cursor stays on the last row, now
    // blanked.
    memmove(screen.cells[0], screen.cells[1], sizeof screen.cells - SCREEN_COLS);
    memset(screen.cells[SCREEN_ROWS - 1], ' ', SCREEN_COLS);
}

}  // namespace

void ClearScreen(Screen& screen) {
    memset(screen.cells, ' ', sizeof screen.cells);
    screen.row = screen.col = 0;
}

void Write(Screen& screen, LPCSTR text) {
    for (LPCSTR p = text; *p; p++) {
        switch (*p) {
            case '\n':
                NewLine(screen);
                break;
            case '\r':
                screen.col = 0;
                break;
            case '\t':
                // Writes at least one blank, so column 3 goes to 8 and column 8 to 16; the blanks
                // overwrite what was there.
                do Write(screen, " ");
                while (screen.col % 8 != 0);
                break;
            case '\b':
                if (screen.col > 0) screen.col--;
                break;
            default:
                // Wrapping waits for the next printable character, so col may rest at 80. A full
                // row followed by '\n' thus moves down one row, not two.
                if (screen.col == SCREEN_COLS) NewLine(screen);
                screen.cells[screen.row][screen.col++] = *p;
                break;
        }
    }
}

void WriteLine(Screen& screen, LPCSTR text) {
    Write(screen, text);
    NewLine(screen);
}

void RowText(const Screen& screen, int row, LPSTR out) {
    int n = SCREEN_COLS;
    while (n > 0 && screen.cells[row][n - 1] == ' ') n--;
    memcpy(out, screen.cells[row], n);
    out[n] = 0;
}

}  // namespace dosbox
