// The rectangle and point helpers of USER: plain arithmetic on RECT and POINT, no windows.
#pragma once

#include "win16/types.h"

void SetRect(LPRECT lprc, int left, int top, int right, int bottom);
void SetRectEmpty(LPRECT lprc);
void CopyRect(LPRECT lprcDst, LPCRECT lprcSrc);
BOOL IsRectEmpty(LPCRECT lprc);
BOOL EqualRect(LPCRECT lprc1, LPCRECT lprc2);
void InflateRect(LPRECT lprc, int dx, int dy);
void OffsetRect(LPRECT lprc, int dx, int dy);
BOOL PtInRect(LPCRECT lprc, POINT pt);
// Both answer FALSE and an empty destination when the result is empty.
BOOL IntersectRect(LPRECT lprcDst, LPCRECT lprcSrc1, LPCRECT lprcSrc2);
BOOL UnionRect(LPRECT lprcDst, LPCRECT lprcSrc1, LPCRECT lprcSrc2);
BOOL SubtractRect(LPRECT lprcDst, LPCRECT lprcSrc1, LPCRECT lprcSrc2);
