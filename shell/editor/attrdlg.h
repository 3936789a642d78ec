// The item attribute dialogs "Program Attributes", "Document Attributes", "Directory
// Attributes", "Group Attributes" and "Project Attributes": one item's record shown and, on
// OK, a new record built from the fields. They never change the tree themselves.
#pragma once

#include "shell/menu/menuitem.h"

// The kind's dialog, modal over the owner, on the item copy (which stays the caller's): the
// new record, or none after Cancel.
LPITEMCOPY RunAttributeDialog(HWND hwndOwner, BYTE kind, LPITEMCOPY lpCopy);

BOOL PGMATTRDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DOCATTRDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DIRATTRDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
BOOL GRPATTRDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PRJATTRDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
