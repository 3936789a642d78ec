// The controls of the shared About box, for its code and the resource script of each program
// that shows it.
#pragma once

#define IDC_ABOUT_PROGRAM 369
#define IDC_ABOUT_MODE 370
#define IDC_ABOUT_MEMORY 371
#define IDC_ABOUT_RESOURCES 372
