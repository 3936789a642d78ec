// The sample dialog program: a main window with a menu bar, accelerators and a popup menu on
// the right button, and a "Controls" dialog holding every kind of control. Its title reports
// the last thing done, so that scripts can check it. The host starts it by name ("demodlg").
#pragma once

#include "win16/windows.h"

#define DEMODLG_CLASS "DemoDialogWindow"
#define DEMODLG_TITLE "Dialog Demo"

// Binds the program's compiled resources to an instance (the loader's part), then runs it.
void RegisterDemoDialogResources(HINSTANCE hInstance);
int DemoDialogMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
