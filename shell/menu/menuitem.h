// MenuItem records of the menu tree: kinds, the byte layout of each kind, item copies and the
// constructors of new items.
#pragma once

#include "win16/windows.h"

// ItemKind codes.
#define IK_TOPMENU 1
#define IK_OPTIONS 2
#define IK_TASKS 3
#define IK_OTHER 4
#define IK_GROUP 5
#define IK_PROJECT 6
#define IK_DIRECTORY 7
#define IK_DOCUMENT 8
#define IK_DIVIDER 9
#define IK_QUICKFILER 10
#define IK_RUN 11
#define IK_PROGRAM 12
#define IK_LAST 12

// Flags byte.
#define MIF_IMPORTED 0x02  // created by the Program Manager import
#define MIF_STALE 0x08     // marked stale during an import run

// Byte offsets inside a MenuItem.
#define MI_KIND 0
#define MI_FLAGS 1
#define MI_HOTKEY 2      // 32-bit HotKeyCode, kinds 5-8 and 12
#define MI_OPTION 6      // launch at start (6), subdirectories (7), window size (8, 12)
#define MI_DEFAULTDIR 7  // program: start in the default directory
#define MI_SIZE_SHORT 2  // kinds without hot key and texts

// Window size codes.
#define WS_CODE_NORMAL 1
#define WS_CODE_MINIMIZED 2
#define WS_CODE_MAXIMIZED 3

// Texts: names at most 40 characters, command lines 127, paths 79.
#define MI_NAME_MAX 40
#define MI_CMDLINE_MAX 127
#define MI_PATH_MAX 79

// Where a kind's strings start, and how many it has (0 for kinds without texts).
WORD ItemTextOffset(BYTE kind);
int ItemStringCount(BYTE kind);
DWORD ItemHotKey(const BYTE* lpItem);
void SetItemHotKey(LPBYTE lpItem, DWORD code);
// The n-th (1-based) string of an item's texts.
LPCSTR ItemString(const BYTE* lpItem, int n);
// Whether an item of cbItem bytes has a known kind and all its strings inside it.
BOOL ItemIsSound(const BYTE* lpItem, WORD cbItem);

// Item copies: MenuItem bytes in their own allocation with the byte length in front. Whoever
// holds one frees it; every operation that consumes one frees it, whether it succeeds or not.
using LPITEMCOPY = LPBYTE;
LPITEMCOPY NewItemCopy(const void* lpItem, WORD cbItem);
WORD ItemCopyLength(LPITEMCOPY lpCopy);
void FreeItemCopy(LPITEMCOPY lpCopy);

// Constructors; each answers a new item copy, none when memory is short.
LPITEMCOPY NewProgramItem(LPCSTR lpName, LPCSTR lpCmdLine, LPCSTR lpDir, LPCSTR lpOwnExts,
                          LPCSTR lpFilter);
LPITEMCOPY NewDocumentItem(LPCSTR lpName, LPCSTR lpPath);
LPITEMCOPY NewGroupItem(LPCSTR lpName);
LPITEMCOPY NewProjectItem(LPCSTR lpName);
// Named "Drive C:" for a drive root, else "[NAME]" after the last component; filter "*.*" when
// none is given; subdirectories shown.
LPITEMCOPY NewDirectoryItem(LPCSTR lpPath, LPCSTR lpFilter);
LPITEMCOPY NewShortItem(BYTE kind);  // dividers, "Other...", and the fixed entries
