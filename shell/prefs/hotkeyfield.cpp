// The hot-key field: a subclassed edit control whose state hangs on it as property "HK", the
// names of hot keys made from the keyboard driver's key names, and the notices to its dialog.
#include "shell/prefs/hotkeyfield.h"

#include "shell/core/hooklib.h"
#include "shell/core/state.h"
#include "shell/menu/hotkeys.h"

namespace {

constexpr WORD kCtrl = 0x8000, kAlt = 0x4000, kShift = 0x2000;
constexpr WORD kQualifiers = kCtrl | kAlt | kShift;
constexpr char kProperty[] = "HK";

struct HotKeyField {
    FARPROC oldProc;
    HWND hwnd;
    HWND parent;
    DWORD code;
};

// The qualifier names ("Ctrl+", "Alt+", "Shift+"), made once.
struct KeyNamePrefix {
    WORD bit;
    WORD vk;
};
constexpr KeyNamePrefix kPrefixes[] = {{kCtrl, VK_CONTROL}, {kAlt, VK_MENU}, {kShift, VK_SHIFT}};
thread_local char prefixText[3][12];
thread_local BYTE prefixesMade;
thread_local char nameBuffer[40];
// The number of the "HK" message, asked for by every attach.
thread_local UINT hotKeyMessage;

void MakeKeyNamePrefixes() {
    for (int i = 0; i < 3; i++) {
        LONG data = ((LONG)MapVirtualKey(kPrefixes[i].vk, 0) << 16) | (1L << 25) | 1;
        int length = GetKeyNameText(data, prefixText[i], 10);
        if (length < 0) length = 0;
        prefixText[i][length] = '+';
        prefixText[i][length + 1] = 0;
    }
    prefixesMade = 1;
}

HotKeyField* FieldOf(HWND hWnd) {
    HLOCAL h = (HLOCAL)GetProp(hWnd, kProperty);
    return h ? (HotKeyField*)LocalLock(h) : nullptr;
}

// The code's name in the field, the caret after it. The code is settled before the text
// changes, because the dialog reads it on the edit control's EN_CHANGE.
void ShowCode(HotKeyField* f) {
    LPCSTR name = HotKeyName(&f->code);
    SetWindowText(f->hwnd, name);
    SendMessage(f->hwnd, EM_SETSEL, 0, MAKELPARAM(0x7FFF, 0x7FFF));
}

// A key pressed in the field. Letters and digits alone or with Shift become Ctrl+Alt hot keys;
// with Alt alone they stay the dialog's mnemonics.
LRESULT OnKeyDown(HotKeyField* f, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (wParam) {
        case VK_SHIFT:
        case VK_CONTROL:
        case VK_MENU:
        case VK_CAPITAL:
            return 0;
    }
    DWORD code = HOOK.DLL_MAKEHOTKEYCODE(wParam, lParam);
    WORD qualifiers = LOWORD(code) & kQualifiers;
    if (LOWORD(code) == VK_BACK || LOWORD(code) == VK_DELETE) {
        code = 0;
    } else if (wParam >= '0' && wParam <= 'Z') {
        if (qualifiers == kAlt) return CallWindowProc(f->oldProc, f->hwnd, message, wParam, lParam);
        if (qualifiers == 0 || qualifiers == kShift) code |= kCtrl | kAlt;
    }
    f->code = code;
    ShowCode(f);
    SendMessage(f->parent, UM_HOTKEYNOTIFY, HKN_CHANGED, (LPARAM)f->code);
    return 0;
}

void Detach(HotKeyField* f) {
    SetWindowLong(f->hwnd, GWL_WNDPROC, (LONG)f->oldProc);
    LocalFree(RemoveProp(f->hwnd, kProperty));
}

}  // namespace

LPCSTR HotKeyName(DWORD* code) {
    if (!prefixesMade) MakeKeyNamePrefixes();
    nameBuffer[0] = 0;
    if ((*code & 0xFF) != 0) {
        for (int i = 0; i < 3; i++)
            if (LOWORD(*code) & kPrefixes[i].bit) lstrcat(nameBuffer, prefixText[i]);
        int used = lstrlen(nameBuffer);
        if (GetKeyNameText((LONG)*code, nameBuffer + used, (int)sizeof nameBuffer - used) > 0)
            return nameBuffer;
    }
    *code = 0;
    lstrcpy(nameBuffer, "None");
    return nameBuffer;
}

LRESULT HOTKEYWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    HotKeyField* f = FieldOf(hWnd);
    if (f == nullptr) return DefWindowProc(hWnd, message, wParam, lParam);
    if (message == hotKeyMessage) {
        if (wParam == 0) return (LRESULT)f->code;
        f->code = (DWORD)lParam;
        ShowCode(f);
        return 0;
    }
    switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            return OnKeyDown(f, message, wParam, lParam);
        case WM_CHAR:
            return 0;
        case WM_DESTROY: {
            FARPROC oldProc = f->oldProc;
            Detach(f);
            return CallWindowProc(oldProc, hWnd, message, wParam, lParam);
        }
    }
    LRESULT result = CallWindowProc(f->oldProc, hWnd, message, wParam, lParam);
    if (message == WM_SETFOCUS || message == WM_KILLFOCUS)
        SendMessage(f->parent, UM_HOTKEYNOTIFY, HKN_FOCUS, message == WM_SETFOCUS);
    return result;
}

BOOL AttachHotKeyField(HWND hDlg, int id) {
    HWND hField = GetDlgItem(hDlg, id);
    hotKeyMessage = RegisterWindowMessage(kProperty);
    HLOCAL h = LocalAlloc(LPTR, sizeof(HotKeyField));
    if (hField == 0 || h == 0) {
        if (h) LocalFree(h);
        return FALSE;
    }
    HotKeyField* f = (HotKeyField*)LocalLock(h);
    f->oldProc = (FARPROC)GetWindowLong(hField, GWL_WNDPROC);
    f->hwnd = hField;
    f->parent = hDlg;
    if (!SetProp(hField, kProperty, (HANDLE)h)) {
        LocalFree(h);
        return FALSE;
    }
    SetWindowLong(hField, GWL_WNDPROC, (LONG)MakeProcInstance(HOTKEYWNDPROC, S.hInst));
    ShowCode(f);
    return TRUE;
}

void SetHotKeyField(HWND hField, DWORD code) {
    SendMessage(hField, hotKeyMessage, 1, (LPARAM)code);
}

DWORD HotKeyFieldCode(HWND hField) {
    return (DWORD)SendMessage(hField, hotKeyMessage, 0, 0);
}

void HotKeyNotify(HWND hDlg, WPARAM kind, WORD value, WORD oldCode) {
    if (kind == HKN_CHANGED)
        CheckHotKey(hDlg, value, oldCode);
    else if (kind == HKN_FOCUS)
        HOOK.DLL_SETEDITHOTKEY(value);
}
