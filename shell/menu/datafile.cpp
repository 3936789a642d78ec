// Reading and writing the data-file header and the NodeBlock image behind it.
#include "datafile.h"

#include "shell/core/nodeblock.h"

WORD DataHeaderLength(const BYTE* lpHeader, BYTE version) {
    if (lpHeader[0] != 'K' || lpHeader[1] != 'W' || lpHeader[2] != version) return 0;
    return (WORD)(lpHeader[3] | (lpHeader[4] << 8));
}

HGLOBAL ReadDataFile(HFILE hf, BYTE version, DATAIMAGECHECK check) {
    BYTE header[DATAFILE_HEADERSIZE];
    if (_lread(hf, header, sizeof header) != sizeof header) return 0;
    WORD cb = DataHeaderLength(header, version);
    if (cb == 0) return 0;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, cb);
    LPBYTE p = h ? (LPBYTE)GlobalLock(h) : nullptr;
    if (p == nullptr) {
        if (h) GlobalFree(h);
        return 0;
    }
    // The image must be read in full and be sound before the owner looks at its content.
    BOOL ok = _lread(hf, p, cb) == cb && NodeImageIsSound(p, cb);
    GlobalUnlock(h);
    if (!ok || !check(h)) {
        GlobalFree(h);
        return 0;
    }
    return h;
}

BOOL WriteDataFile(HFILE hf, BYTE version, HGLOBAL hImage) {
    WORD cb = NodeImageSize(hImage);
    BYTE header[DATAFILE_HEADERSIZE] = {'K', 'W', version, LOBYTE(cb), HIBYTE(cb)};
    if (_lwrite(hf, header, sizeof header) != sizeof header) return FALSE;
    LPBYTE p = (LPBYTE)GlobalLock(hImage);
    if (p == nullptr) return FALSE;
    BOOL ok = _lwrite(hf, p, cb) == cb;
    GlobalUnlock(hImage);
    return ok;
}
