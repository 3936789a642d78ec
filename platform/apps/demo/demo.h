// The demo program: two overlapping top-level windows of class "DemoWindow", each painting a
// line of text and a small bitmap. The host starts it by name ("demo").
#pragma once

#include "win16/windows.h"

#define DEMO_CLASS "DemoWindow"
#define DEMO_FIRST_TITLE "Demo - First Window"
#define DEMO_SECOND_TITLE "Demo - Second Window"

int DemoMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
