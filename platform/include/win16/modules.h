// Modules and programs: loading libraries, binding their exports, starting programs, as in the
// Windows 3.1 SDK.
#pragma once

#include "win16/types.h"

// Values below 32 are errors: 0 out of memory, 2 file not found, 3 path not found, 11 not an
// executable (invalid format), ... (the codes of WinExec and LoadModule).
HINSTANCE LoadLibrary(LPCSTR lpszLibFileName);
void FreeLibrary(HINSTANCE hinst);
// The module of a name ("VANTHOOK") or of a file name ("VANTHOOK.DLL", "C:\\X\\VANTHOOK.DLL").
HMODULE GetModuleHandle(LPCSTR lpszModuleName);
int GetModuleUsage(HINSTANCE hinst);
int GetModuleFileName(HINSTANCE hinst, LPSTR lpszFileName, int cbFileName);
// An export by ordinal (MAKEINTRESOURCE(n)) or by name; a procedure value of kind Export.
FARPROC GetProcAddress(HINSTANCE hinst, LPCSTR lpszProcName);
// Copies cbData bytes of another instance's data, at the offset pbData has in the caller's own
// instance data, into pbData. The result is the count copied, 0 on failure.
int GetInstanceData(HINSTANCE hinst, BYTE* pbData, int cbData);

// WinExec results are those of LoadModule (33 or more: success).
UINT WinExec(LPCSTR lpszCmdLine, UINT fuCmdShow);

struct LOADPARMS {
    WORD segEnv;        // 0: the caller's environment
    LPSTR lpszCmdLine;  // length byte, then the text, then a carriage return
    UINT* lpShow;       // lpShow[0] = 2, lpShow[1] = the show command
    UINT* lpReserved;   // 0
};
HINSTANCE LoadModule(LPCSTR lpszModuleName, LPVOID lpvParameterBlock);
