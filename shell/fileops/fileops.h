// The Quick Filer's file operations on the selection of a file list: copy, move, delete,
// rename and new directory. Each reports its own failures and announces what it changed.
#pragma once

#include "shell/files/browser.h"
#include "win16/windows.h"

// Copy or move the source list's selection: into lpOtherDir when given (two-pane form),
// else to where the Copy/Move dialog asks.
void CopyOrMoveSelection(HWND hOwner, BrowserState* source, BOOL move, LPCSTR lpOtherDir);
void DeleteSelection(HWND hOwner, BrowserState* source);
void RenameSelection(HWND hOwner, BrowserState* source);
BOOL NewDirectory(HWND hOwner, BrowserState* list);  // TRUE when one was made
