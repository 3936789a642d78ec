// The program proper: entry, start-up and shut-down, the main window and the message loop.
#pragma once

#include "shell/core/state.h"

BOOL StartUp();
BOOL SetUpDrawing();
void ShutDown();
BOOL QueryExit();
int RunMessageLoop();
void DispatchHotKey(WORD code);
void RunBuiltinFunction(int slot);
void RunPendingCommand();
void ExitWindowsCommand(BOOL restart);
void OpenAboutBox();

LRESULT MAINWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT MSGFILTER(int nCode, WPARAM wParam, LPARAM lParam);
