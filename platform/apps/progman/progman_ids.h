// Command and control numbers shared by Program Manager's resources and its code.
#pragma once

// File menu.
#define IDM_NEW 100
#define IDM_OPEN 101
#define IDM_MOVE 102
#define IDM_COPY 103
#define IDM_DELETE 104
#define IDM_PROPERTIES 105
#define IDM_RUN 106
#define IDM_EXIT 107
// Options menu.
#define IDM_AUTOARRANGE 120
#define IDM_MINONRUN 121
#define IDM_SAVESETTINGS 122
// Window menu; the groups follow from IDM_GROUP_FIRST.
#define IDM_CASCADE 130
#define IDM_TILE 131
#define IDM_ARRANGE 132
#define IDM_NEXTGROUP 133
#define IDM_MORE_WINDOWS 134
#define IDM_GROUP_FIRST 200
// Help menu: only About is built, the rest wait for a help engine.
#define IDM_HELPCONTENTS 140
#define IDM_HELPSEARCH 141
#define IDM_HELPHELP 142
#define IDM_TUTORIAL 143
#define IDM_ABOUT 144

// The New dialog.
#define IDC_NEW_GROUP 300
#define IDC_NEW_ITEM 301
// Program Group Properties.
#define IDC_GROUP_NAME 310
#define IDC_GROUP_FILE 311
// Program Item Properties.
#define IDC_ITEM_NAME 320
#define IDC_ITEM_COMMAND 321
#define IDC_ITEM_DIRECTORY 322
#define IDC_ITEM_HOTKEY 323
#define IDC_ITEM_MINIMIZED 324
#define IDC_ITEM_CHANGE_ICON 325
#define IDC_ITEM_ICON 326
#define IDC_ITEM_BROWSE 327
#define IDC_ITEM_HELP 328
// Change Icon.
#define IDC_ICON_FILE 330
#define IDC_ICON_LIST 331
// Move and Copy.
#define IDC_MOVE_ITEM 340
#define IDC_MOVE_FROM 341
#define IDC_MOVE_TO 342
// Select Window.
#define IDC_SELECT_LIST 360
// Run.
#define IDC_RUN_COMMAND 350
#define IDC_RUN_MINIMIZED 351
// About Program Manager.
