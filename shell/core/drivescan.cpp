// The drive scan over the CD-ROM extension's drive check, the Windows drive types and the
// volume label that marks a RAM drive.
#include "drivescan.h"

#include "broadcast.h"
#include "pathutil.h"

namespace {

BOOL IsRamDrive(int index) {
    char pattern[8];
    wsprintf(pattern, "%c:\\*.*", 'a' + index);
    struct find_t found;
    if (_dos_findfirst(pattern, _A_VOLID, &found) != 0) return FALSE;
    return lstrcmpi(found.name, "MS-RAMDR.IVE") == 0;
}

BYTE DriveTypeCode(int index) {
    if (IsCDRomDrive(index)) return DRIVETYPE_CDROM;
    switch (GetDriveType(index)) {
        case DRIVE_REMOVABLE:
            return DRIVETYPE_REMOVABLE;
        case DRIVE_FIXED:
            return IsRamDrive(index) ? DRIVETYPE_RAMDRIVE : DRIVETYPE_FIXED;
        case DRIVE_REMOTE:
            return DRIVETYPE_NETWORK;
        default:
            return DRIVETYPE_NONE;
    }
}

}  // namespace

BOOL RefreshDriveTable(void) {
    BOOL changed = FALSE;
    for (int index = 0; index < 26; index++) {
        BYTE code = DriveTypeCode(index);
        if (DriveTable[index] != code) changed = TRUE;
        DriveTable[index] = code;
    }
    if (changed) Broadcast(CHANGE_DRIVES, 0);
    return changed;
}
