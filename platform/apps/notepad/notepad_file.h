// Notepad's document: the title, reading a file into the edit control, writing it back, and
// the questions before unsaved changes would be lost.
#pragma once

#include "win16/windows.h"

namespace notepad {

// The largest text Notepad's edit control takes, in bytes.
#define NOTEPAD_MAX_TEXT 65535

enum class LoadResult { Loaded, NotFound, TooLarge };

LPCSTR FileNameOf(LPCSTR path);
// "Notepad - NAME.EXT", or "Notepad - (Untitled)".
void SetTitle();
// Reads the file into the edit control and makes it the document. A file the edit control
// cannot hold is not read (the caller tells the user).
LoadResult LoadDocument(LPCSTR path);
// "The file NAME is too large for Notepad...".
void ReportTooLarge(LPCSTR path);
// Empties the document (File New).
void NewDocument();
// Save: writes the document, or asks for a name first when it has none. FALSE when nothing
// was written (a failure was reported, or the user cancelled).
BOOL SaveDocument();
BOOL SaveDocumentAs();
// File Open: asks for a file and reads it; the current text stays when that fails.
void OpenDocument();
// TRUE when the current text may go: unchanged, saved, or the user let it go.
BOOL QuerySave();

}  // namespace notepad
