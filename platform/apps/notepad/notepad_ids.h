// Numbers shared by Notepad's code and its resource script: menu commands, the controls of the
// Find dialog.
#pragma once

// File menu
#define IDM_NEW 10
#define IDM_OPEN 11
#define IDM_SAVE 12
#define IDM_SAVEAS 13
#define IDM_PRINT 14
#define IDM_PAGESETUP 15
#define IDM_PRINTSETUP 16
#define IDM_EXIT 17
// Edit menu
#define IDM_UNDO 20
#define IDM_CUT 21
#define IDM_COPY 22
#define IDM_PASTE 23
#define IDM_DELETE 24
#define IDM_SELECTALL 25
#define IDM_TIMEDATE 26
#define IDM_WORDWRAP 27
// Search menu
#define IDM_FIND 30
#define IDM_FINDNEXT 31
// Help menu
#define IDM_HELPINDEX 40
#define IDM_HELPSEARCH 41
#define IDM_HELPHELP 42
#define IDM_ABOUT 43

// The Find dialog
#define IDC_FINDWHAT 1152
#define IDC_MATCHCASE 1041
#define IDC_UP 1056
#define IDC_DOWN 1057
