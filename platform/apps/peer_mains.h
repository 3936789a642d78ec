// The entry points of the peer programs, as their module images and factories call them.
#pragma once

#include "win16/windows.h"

int ProgmanMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
int NotepadMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
// lpCmdLine: the program's path, a blank and its description as the loader read it from its
// NE header.
int GenericMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
// lpCmdLine: the DOS program's full path and its arguments.
int DosWindowMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
