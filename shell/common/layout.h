// Shared dialog routines: placing windows, sizing list and combo boxes, keeping the focus,
// list colours, abbreviated paths in narrow fields, and reading typed numbers.
#pragma once

#include "win16/windows.h"

void CenterOnScreen(HWND hWnd);
void ClampAndMove(HWND hWnd, int x, int y, int width, int height);
void CenterOverOwner(HWND hWnd);
struct SavedPoint {
    POINT pt;
    BYTE valid;
};
void RestorePosition(HWND hWnd, const SavedPoint* saved);
RECT ControlRect(HWND hCtl);
void ShiftAndResize(HWND hCtl, int dx, int dy, int dwidth, int dheight);
void AlignTops(HWND a, HWND b);

void SizeDropDown(HWND hCombo, int rows, int rowHeight);
void FillFromList(HWND hDlg, int comboId, int stringNumber, int selection);
int SelectedSize(HWND hDlg, int comboId);
void ShowItem(HWND hList, int index);
void SelectAndShow(HWND hList, int index);
void Freeze(HWND hList, BOOL reset);
void Thaw(HWND hList);

BOOL FocusInside(HWND hWnd);
void KeepFocus(HWND hDlg, HWND reference);
void SetTextAndSelect(HWND hEdit, LPCSTR text);
HFONT FontOf(HWND hWnd);
void TextFromHandle(HWND hWnd, HLOCAL hText);
void Repaint(HWND hWnd);

HBRUSH ListColors(HWND hDlg, HDC hdc);
void TargetFrame(HDC hdc, HWND hCtl, BOOL state);

// The path, its leading directories replaced by "...", to fit the width; result in out (80).
void AbbreviatePath(LPCSTR path, HFONT font, int width, LPSTR out);
void ShowPath(HWND hDlg, int fieldId, LPCSTR path);
BOOL FitParent(LPCSTR path, HFONT font, int width, LPSTR out);

// Reads the decimal digits at *cursor, moving past all of them; FALSE on overflow (the result
// holds the value before it).
BOOL ReadNumber(LPCSTR* cursor, WORD* result);
BOOL ReadNumber32(LPCSTR* cursor, DWORD* result);
