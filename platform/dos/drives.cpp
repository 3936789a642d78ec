// Drive types as Windows reports them, the CD-ROM extension's drive check, temporary file
// names and the critical-error mode.
#include <cstdio>
#include <cstring>
#include <string>

#include "dos/dos_path.h"
#include "dos/drive_map.h"
#include "dos/file_handles.h"
#include "win16/dos.h"

namespace {
// Answers Windows' drive questions from the session's drive map and makes temporary file names.
// GetTempDrive searches through GetDriveType, and GetTempFileName relies on it unless the caller
// forces a drive. The error mode is just stored and handed back here.
UINT error_mode = 0;
}

using namespace session;

UINT GetDriveType(int nDrive) {
    std::optional<DriveInfo> info = drive_info(nDrive);
    if (!info) return 0;
    switch (info->type) {
        case DriveType::Removable:
            return DRIVE_REMOVABLE;
        case DriveType::Fixed:
        // A RAM drive counts as fixed, so GetTempDrive may choose it.
        case DriveType::Ram:
            return DRIVE_FIXED;
        case DriveType::Remote:
        // CD-ROM drives report as remote; IsCDRomDrive tells the two apart.
        case DriveType::CdRom:
            return DRIVE_REMOTE;
    }
    return 0;
}

BOOL IsCDRomDrive(int nDrive) {
    std::optional<DriveInfo> info = drive_info(nDrive);
    return info && info->type == DriveType::CdRom;
}

BYTE GetTempDrive(char chDriveLetter) {
    // Starts at C:, so A: and B: are passed over even if fixed.
    for (int d = 2; d < 26; ++d)
        if (GetDriveType(d) == DRIVE_FIXED) return BYTE('A' + d);
    (void)chDriveLetter;
    return BYTE('A' + current_drive());
}

int GetTempFileName(BYTE bDriveLetter, LPCSTR lpszPrefixString, UINT uUnique,
                    LPSTR lpszTempFileName) {
    if (lpszTempFileName == nullptr) return 0;
    char letter = (bDriveLetter & TF_FORCEDRIVE) ? char(bDriveLetter & ~TF_FORCEDRIVE)
                                                 : char(GetTempDrive(char(bDriveLetter)));
    if (letter >= 'a' && letter <= 'z') letter = char(letter - 'a' + 'A');
    if (letter == 0) letter = char(GetTempDrive(0));
    // Three characters plus "~" leave four of the eight in a DOS name for the hex number: "abcd"
    // with 0x1F on C: gives C:\~ABC1F.TMP.
    std::string prefix = lpszPrefixString ? std::string(lpszPrefixString).substr(0, 3) : "";
    // Ends when `n` wraps to 0, which is also the failure result.
    for (UINT n = uUnique ? uUnique : 1; n != 0; ++n) {
        char name[32];
        std::snprintf(name, sizeof(name), "%c:\\~%s%X.TMP", letter, prefix.c_str(), unsigned(n));
        for (char* c = name; *c; ++c)
            if (*c >= 'a' && *c <= 'z') *c = char(*c - 'a' + 'A');
        // A number given by the caller is used as it stands: no file is looked for or created.
        if (uUnique) {
            std::strcpy(lpszTempFileName, name);
            return int(n);
        }
        Resolved r = resolve_dos_path(name);
        if (!r.path) return 0;
        // Must come before the open, which would truncate an existing file.
        if (r.path->exists()) continue;
        OpenResult o = open_dos_file(*r.path, OF_READWRITE, Disposition::CreateAlways);
        if (o.error) return 0;
        // The empty file stays behind to reserve the name, so the next search skips it.
        _lclose(o.handle);
        std::strcpy(lpszTempFileName, name);
        return int(n);
    }
    return 0;
}

UINT SetErrorMode(UINT fuErrorMode) {
    UINT previous = error_mode;
    error_mode = fuErrorMode;
    return previous;
}
