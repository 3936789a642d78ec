// The Open and Save As dialogs: a file name field over the file list, the directory tree of
// the current directory, the file types and the drives.
#pragma once

#include "win16/windows.h"

namespace notepad {

enum class FileDialogKind { Open, SaveAs };

// Shows the dialog over `owner`. `path` holds the current file (or is empty) and, on TRUE,
// receives the chosen file's full path in upper case (NOTEPAD_PATH bytes).
BOOL ChooseFile(HWND owner, FileDialogKind kind, LPSTR path);

}  // namespace notepad
