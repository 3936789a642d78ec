// The file dialog the peer programs share (Open, Save As, Browse): a file name field over the
// file list, the directory tree of the current directory, the file types and the drives.
#pragma once

#include "apps/shared/dos_path.h"

namespace peer {

// Open and Browse take an existing file; Save As a new name, or an old one the user agrees to
// replace.
enum class FileDialogKind { Open, SaveAs };

// One entry of "List Files of Type": its label and its patterns ("*.EXE;*.COM").
struct FileType {
    LPCSTR label;
    LPCSTR patterns;
};

struct FileDialogSpec {
    FileDialogKind kind;
    LPCSTR title;  // the caption, also that of the dialog's messages
    const FileType* types;
    int type_count;
    LPCSTR default_extension;  // added to a name typed without one (".TXT"), or nullptr
};

// Shows the dialog over `owner`, from the FILEDIALOG template of `instance`'s resources.
// `path` holds the current file (or is empty) and, on TRUE, receives the chosen file's full
// path in upper case (DOS_PATH bytes).
BOOL ChooseFile(HINSTANCE instance, HWND owner, const FileDialogSpec& spec, LPSTR path);

}  // namespace peer
