// The session's view of its two character sets, Windows ANSI (code page 1252) and the OEM set of
// the DOS layer (code page 437): conversions, case and the collation weights behind lstrcmp.
#pragma once

#include "win16/types.h"

namespace session {

BYTE ansi_to_oem(BYTE ansi);
BYTE oem_to_ansi(BYTE oem);
BYTE ansi_upper(BYTE ansi);
BYTE ansi_lower(BYTE ansi);
bool ansi_is_upper(BYTE ansi);
bool ansi_is_lower(BYTE ansi);
bool ansi_is_alpha(BYTE ansi);
// The Unicode character of an ANSI byte; the five unassigned bytes 0x81, 0x8D, 0x8F, 0x90 and
// 0x9D map to themselves, as the system's own conversion does.
char32_t ansi_to_unicode(BYTE ansi);

// Where a character sorts: by primary weight (the base letter, digit or symbol), then by accent,
// then by case (lower case first). Primary weight 0: a character the word sort passes over
// (the hyphen and the apostrophe), compared only when all else is equal.
struct Collation {
    WORD primary;
    BYTE accent;
    BYTE upper;
};
Collation collation_of(BYTE ansi);

}  // namespace session
