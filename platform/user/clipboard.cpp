// The clipboard: OpenClipboard ... CloseClipboard over global memory blocks, one per format.
#include "user/clipboard.h"

#include <cstring>
#include <map>

#include "win16/windows.h"

namespace session::clipboard {
namespace {

// Holds one handle per format, together with the window that has the clipboard open and the window
// that last emptied it. The API functions at the end enforce the order: open, then empty, set or
// get, then close. A handle given to SetClipboardData belongs to the board from then on and is
// freed when it is replaced or the board is emptied. text and set_text wrap this for callers that
// want plain strings; text reads the map directly and needs no open clipboard.
struct Clipboard {
    HWND opened_by = 0;
    bool open = false;
    HWND owner = 0;
    std::map<UINT, HANDLE> formats;
};

Clipboard& board() {
    static Clipboard c;
    return c;
}

void free_all() {
    for (auto& [format, handle] : board().formats) GlobalFree(handle);
    board().formats.clear();
}

}  // namespace

std::string text() {
    auto it = board().formats.find(CF_TEXT);
    if (it == board().formats.end()) return {};
    const char* p = static_cast<const char*>(GlobalLock(it->second));
    if (p == nullptr) return {};
    // The block may be larger than its text or lack a terminating zero, so the length stops at the
    // first zero or at the block's size.
    std::string s(p, strnlen(p, GlobalSize(it->second)));
    GlobalUnlock(it->second);
    return s;
}

bool set_text(HWND owner, const std::string& text) {
    // Fails while anyone has the clipboard open, even the same window, and then leaves the
    // contents alone.
    if (!OpenClipboard(owner)) return false;
    EmptyClipboard();
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(text.size() + 1));
    char* p = h != 0 ? static_cast<char*>(GlobalLock(h)) : nullptr;
    if (p != nullptr) {
        // The size + 1 bytes include the terminating zero.
        std::memcpy(p, text.c_str(), text.size() + 1);
        GlobalUnlock(h);
        SetClipboardData(CF_TEXT, h);
    }
    CloseClipboard();
    return p != nullptr;
}

void reset() {
    // The handles must be freed first, as the assignment below would merely forget them.
    free_all();
    board() = Clipboard{};
}

}  // namespace session::clipboard

using session::clipboard::board;

BOOL OpenClipboard(HWND hwnd) {
    if (board().open) return FALSE;
    board().open = true;
    board().opened_by = hwnd;
    return TRUE;
}

BOOL CloseClipboard() {
    if (!board().open) return FALSE;
    board().open = false;
    board().opened_by = 0;
    return TRUE;
}

BOOL EmptyClipboard() {
    if (!board().open) return FALSE;
    HWND previous = board().owner;
    // The former owner is told before its blocks are freed. A window that empties its own
    // clipboard, or one that no longer exists, gets no message.
    if (previous != 0 && previous != board().opened_by && IsWindow(previous)) {
        SendMessage(previous, WM_DESTROYCLIPBOARD, 0, 0);
    }
    session::clipboard::free_all();
    board().owner = board().opened_by;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE hMem) {
    if (!board().open || hMem == 0) return 0;
    auto it = board().formats.find(format);
    // Setting the same handle again must not free it, or the map would keep a dead block.
    if (it != board().formats.end() && it->second != hMem) GlobalFree(it->second);
    board().formats[format] = hMem;
    return hMem;
}

HANDLE GetClipboardData(UINT format) {
    if (!board().open) return 0;
    auto it = board().formats.find(format);
    return it == board().formats.end() ? 0 : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    return board().formats.count(format) != 0;
}

HWND GetClipboardOwner() {
    return board().owner;
}

int CountClipboardFormats() {
    return int(board().formats.size());
}
