// Size texts, show modes and scaling.
#include "numtext.h"

// Turns byte sizes into truncated Kb or Mb texts, show commands into mode words and proportions
// into 16-bit values, with no state shared between calls.
void SizeText(LPSTR lpBuf, DWORD cbSize) {
    if (cbSize < 2048000UL) {
        wsprintf(lpBuf, "%ldKb", (LONG)(cbSize / 1024));
        return;
    }
    DWORD mb = cbSize / 1048576UL;
    if (mb < 100) {
        // 2048000 bytes are 2000 Kb: 2000 % 1024 = 976, and 9760 / 1024 truncates to 9, giving
        // "1.9Mb".
        DWORD tenths = ((cbSize / 1024) % 1024) * 10 / 1024;
        wsprintf(lpBuf, "%ld.%ldMb", (LONG)mb, (LONG)tenths);
    } else {
        wsprintf(lpBuf, "%ldMb", (LONG)mb);
    }
}

WORD ShowModeOf(int nCmdShow) {
    switch (nCmdShow) {
        case 2:
        case 6:
        case 7:
            return 0x1002;
        case 3:
            return 0x1003;
        default:
            return 0x1001;
    }
}

WORD Scale(WORD p, WORD q, WORD r) {
    if (r == 0) return 0;
    return (WORD)((DWORD)p * q / r);
}
