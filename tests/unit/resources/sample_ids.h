// Ids shared by the sample resource script and the resource tests.
#pragma once

#define WM_USER 0x0400
#define IDD_NUMBERED 200
#define IDC_NAME (WM_USER + 1)
#define IDC_LIST 0x0402
#define IDM_OPEN 0x101
#define IDM_EXIT 0x102
#define IDS_GREETING 1
#define IDS_TABBED 2
#define IDS_LONG 17
#define IDS_EMPTY 18
#define IDB_NUMBERED 7

#ifndef RC_INVOKED
// Seen by C++ only: the compiler reads just the directives of a header.
inline int sample_ids_version() {
    return 1;
}
#endif
