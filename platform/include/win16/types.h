// Basic types, handles, procedure values and structures shared by every part of the API.
// Widths follow the Windows 3.1 SDK where the programs rely on them (16-bit handles and WPARAM);
// LPARAM and LRESULT are 64 bits so that a host pointer fits.
#pragma once

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = std::uint16_t;
using BOOL = int;
using WPARAM = std::uint16_t;
using LPARAM = std::int64_t;
using LRESULT = std::int64_t;
using ATOM = std::uint16_t;
using COLORREF = std::uint32_t;

using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPBYTE = BYTE*;
using LPWORD = WORD*;
using LPDWORD = DWORD*;
using LPINT = int*;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif
#ifndef NULL
#define NULL 0
#endif

// Handles are 16-bit indices into session tables; 0 is none.
using HANDLE = WORD;
using HWND = WORD;
using HINSTANCE = WORD;
using HMODULE = WORD;
using HTASK = WORD;
using HDC = WORD;
using HGDIOBJ = WORD;
using HPEN = WORD;
using HBRUSH = WORD;
using HFONT = WORD;
using HBITMAP = WORD;
using HRGN = WORD;
using HPALETTE = WORD;
using HICON = WORD;
using HCURSOR = WORD;
using HMENU = WORD;
using HACCEL = WORD;
using HGLOBAL = WORD;
using HLOCAL = WORD;
using HHOOK = DWORD;
using HRSRC = WORD;

// A procedure value: a 32-bit number the session maps to a host function (see MakeProcInstance).
// GetWindowLong(GWL_WNDPROC) answers one; it fits into two 16-bit window properties.
using FARPROC = DWORD;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);
using HOOKPROC = LRESULT (*)(int, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT, DWORD);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
using GENERICPROC = LRESULT (*)(LPARAM, LPARAM, LPARAM, LPARAM);

#define LOWORD(l) ((WORD)((DWORD)(l)&0xFFFF))
#define HIWORD(l) ((WORD)(((DWORD)(l) >> 16) & 0xFFFF))
#define LOBYTE(w) ((BYTE)((w)&0xFF))
#define HIBYTE(w) ((BYTE)(((WORD)(w) >> 8) & 0xFF))
#define MAKELONG(lo, hi) ((LONG)(((WORD)(lo)) | (((DWORD)((WORD)(hi))) << 16)))
#define MAKELPARAM(lo, hi) ((LPARAM)(DWORD)MAKELONG(lo, hi))
#define MAKELRESULT(lo, hi) ((LRESULT)(DWORD)MAKELONG(lo, hi))
#define MAKEWORD(lo, hi) ((WORD)(((BYTE)(lo)) | (((WORD)((BYTE)(hi))) << 8)))
#define MAKEINTRESOURCE(i) ((LPCSTR)(std::uintptr_t)((WORD)(i)))
#define MAKEINTATOM(i) ((LPCSTR)(std::uintptr_t)((WORD)(i)))
#define IS_INTRESOURCE(p) ((((std::uintptr_t)(p)) >> 16) == 0)
#define RGB(r, g, b) \
    ((COLORREF)(((BYTE)(r)) | (((WORD)((BYTE)(g))) << 8) | (((DWORD)((BYTE)(b))) << 16)))
#define GetRValue(c) ((BYTE)(c))
#define GetGValue(c) ((BYTE)(((WORD)(c)) >> 8))
#define GetBValue(c) ((BYTE)((c) >> 16))

struct POINT {
    int x;
    int y;
};
using LPPOINT = POINT*;

struct RECT {
    int left;
    int top;
    int right;
    int bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

struct SIZE {
    int cx;
    int cy;
};

// MAKEPOINT of Windows 3.1: a point packed into the low 32 bits of an LPARAM.
inline POINT MAKEPOINT(LPARAM l) {
    return POINT{(short)LOWORD(l), (short)HIWORD(l)};
}

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;
