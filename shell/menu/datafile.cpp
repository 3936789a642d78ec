// Reading and writing the data-file header and the NodeBlock image behind it.
#include "datafile.h"

#include <cstring>

#include "shell/core/nodeblock.h"

namespace {

// A block of cb bytes filled by the reader; kept only when the image passes the check.
template <class Fill>
HGLOBAL ReadImage(WORD cb, DATAIMAGECHECK check, Fill fill) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, cb);
    LPBYTE p = h ? (LPBYTE)GlobalLock(h) : nullptr;
    if (p == nullptr) {
        if (h) GlobalFree(h);
        return 0;
    }
    BOOL ok = fill(p) && NodeImageIsSound(p, cb);
    GlobalUnlock(h);
    if (!ok || !check(h)) {
        GlobalFree(h);
        return 0;
    }
    return h;
}

}  // namespace

WORD DataHeaderLength(const BYTE* lpHeader, BYTE version) {
    if (lpHeader[0] != 'K' || lpHeader[1] != 'W' || lpHeader[2] != version) return 0;
    return (WORD)(lpHeader[3] | (lpHeader[4] << 8));
}

HGLOBAL ReadDataFile(HFILE hf, BYTE version, DATAIMAGECHECK check) {
    BYTE header[DATAFILE_HEADERSIZE];
    if (_lread(hf, header, sizeof header) != sizeof header) return 0;
    WORD cb = DataHeaderLength(header, version);
    if (cb == 0) return 0;
    return ReadImage(cb, check, [&](LPBYTE p) { return _lread(hf, p, cb) == cb; });
}

HGLOBAL DataImageFromBytes(const BYTE* lpFile, DWORD cbFile, BYTE version, DATAIMAGECHECK check) {
    if (cbFile < DATAFILE_HEADERSIZE) return 0;
    WORD cb = DataHeaderLength(lpFile, version);
    if (cb == 0 || cbFile - DATAFILE_HEADERSIZE < cb) return 0;
    return ReadImage(cb, check, [&](LPBYTE p) {
        std::memcpy(p, lpFile + DATAFILE_HEADERSIZE, cb);
        return TRUE;
    });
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
