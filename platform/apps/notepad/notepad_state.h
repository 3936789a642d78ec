// The state of one Notepad instance: its windows, the document's file and the search. Each
// instance has its own copy, as each Notepad had its own data segment.
#pragma once

#include "win16/windows.h"

namespace notepad {

#define NOTEPAD_PATH 80
#define NOTEPAD_FIND 128

struct NotepadState {
    HINSTANCE hInst;
    HWND hWnd;
    HWND hEdit;
    char filePath[NOTEPAD_PATH];  // full path in upper case; empty while untitled
    BOOL wordWrap;
    HWND hFindDlg;  // the modeless Find dialog, or 0
    char findText[NOTEPAD_FIND];
    BOOL matchCase;
    BOOL searchUp;
};

// The calling instance's state. A function rather than a shared thread_local: the sanitizer's
// null check on another file's thread_local misreads the linker's rewritten access.
NotepadState& np();

// The edit control Notepad keeps its text in, made with or without word wrap.
HWND CreateEditControl(HWND hWnd, BOOL wordWrap);

}  // namespace notepad
