// Today's date and the time of day as MS-DOS reports them.
#include "shell/core/today.h"

WORD Today() {
    struct dosdate_t d;
    _dos_getdate(&d);
    return (WORD)(((d.year - 1980) << 9) | (d.month << 5) | d.day);
}

WORD Now() {
    struct dostime_t t;
    _dos_gettime(&t);
    return (WORD)((t.hour << 11) | (t.minute << 5) | (t.second / 2));
}
