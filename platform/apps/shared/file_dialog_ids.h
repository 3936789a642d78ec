// The controls of the shared file dialog, for its code and the resource script of each program
// that shows it.
#pragma once

#define IDC_FILENAME 1152
#define IDC_FILES 1120
#define IDC_DIRS 1121
#define IDC_DIRLABEL 1088
#define IDC_TYPES 1136
#define IDC_DRIVES 1137
