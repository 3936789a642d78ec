// Associations: the Windows associations of WIN.INI [Extensions] and the own associations that
// program items list, kept together in one list, reconciled with the WIN.INI mirrors of the
// own ones, and the sorted table of associated extensions the file lists mark documents by.
#pragma once

#include "win16/windows.h"

// Creates the list and the table, and installs the table as the file icons' association test.
BOOL CreateAssociationTables(void);
void FreeAssociationTables(void);

// Rebuilds the list from WIN.INI and the program items and reconciles them (writing missing
// mirrors when asked), then rebuilds the table.
void LoadAssociations(BOOL writeMirrors);
void ReconcileAssociations(BOOL writeMirrors);
// After the menu editor removed or replaced items: the own records again, mirrors written.
void RefreshAssociationsAfterEdit(void);
// Makes the extension an own association of the program item; FALSE on failure.
BOOL AddOwnAssociation(LPCSTR lpExt, int programNode);
BOOL IsAssociatedExtension(LPCSTR lpFileName);
// WM_WININICHANGE for a section (null for all of them).
void AssociationsWinIniChanged(LPCSTR lpSection);

// The modeless "Vantrell: Association" dialog.
void OpenAssociationDialog(void);
