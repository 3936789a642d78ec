// Routing of messages to the active modeless dialog and the registered accelerator table, and
// the yield loop that long operations call to let messages through.
#pragma once

#include "shell/core/state.h"

// Lets messages through until none is waiting or the user asked to stop; answers the stop flag.
WORD YieldLoop();

void RegisterModelessDialog(HWND hDlg, HACCEL hAccel, BOOL active);
void RegisterModalAccelerators(HWND hDlg, HACCEL hAccel, BOOL active);
void ForgetAccelerators(HWND hDlg);
