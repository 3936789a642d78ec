// Control and command ids of the sample dialog program, shared by its code and resources.
#pragma once

#define IDM_CONTROLS 100
#define IDM_MESSAGE 101
#define IDM_EXIT 102
#define IDM_NOTE 103
#define IDM_WARNING 104
#define IDM_ERROR 105
#define IDM_POPUP_FIRST 110
#define IDM_POPUP_SECOND 111
#define IDM_POPUP_CHECKED 112
#define IDM_POPUP_GRAYED 113
#define IDM_POPUP_DEEP 114

#define IDC_NAME 200
#define IDC_NOTES 201
#define IDC_LIST 202
#define IDC_COMBO 203
#define IDC_DROPLIST 204
#define IDC_SIMPLE 205
#define IDC_CHECK 206
#define IDC_TRISTATE 207
#define IDC_RADIO_SMALL 208
#define IDC_RADIO_MEDIUM 209
#define IDC_RADIO_LARGE 210
#define IDC_SCROLL 211
#define IDC_SCROLL_VALUE 212
#define IDC_APPLY 213
#define IDC_OWNER_BUTTON 214
#define IDC_OWNER_LIST 215
#define IDC_PICTURE 216
#define IDC_MULTI 217
