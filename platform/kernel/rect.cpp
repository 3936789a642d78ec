// Rectangle arithmetic as USER defines it: a rectangle excludes its right and bottom edges, and
// one with right <= left or bottom <= top is empty.
#include "win16/rect.h"

#include <algorithm>

// Builds, tests and combines rectangles held by the caller, keeping no state of its own. A null
// rectangle is left alone by the functions that change one, and counts as empty, unequal or not
// containing the point in the tests. The three functions that combine two rectangles write dst
// only after reading both inputs, so dst may be the same object as a or b. They rely on
// IsRectEmpty for emptiness and answer FALSE with dst zeroed when nothing remains.
void SetRect(LPRECT r, int left, int top, int right, int bottom) {
    if (r) *r = RECT{left, top, right, bottom};
}

void SetRectEmpty(LPRECT r) {
    SetRect(r, 0, 0, 0, 0);
}

void CopyRect(LPRECT dst, LPCRECT src) {
    if (dst && src) *dst = *src;
}

BOOL IsRectEmpty(LPCRECT r) {
    return !r || r->right <= r->left || r->bottom <= r->top;
}

BOOL EqualRect(LPCRECT a, LPCRECT b) {
    // The edges are compared as stored, so two empty rectangles with different edges are not
    // equal.
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
           a->bottom == b->bottom;
}

void InflateRect(LPRECT r, int dx, int dy) {
    if (!r) return;
    // Negative amounts shrink: left 0 and right 10 with dx -6 become 6 and 4, an empty rectangle.
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
}

void OffsetRect(LPRECT r, int dx, int dy) {
    if (!r) return;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
}

BOOL PtInRect(LPCRECT r, POINT pt) {
    return r && pt.x >= r->left && pt.x < r->right && pt.y >= r->top && pt.y < r->bottom;
}

BOOL IntersectRect(LPRECT dst, LPCRECT a, LPCRECT b) {
    if (!dst || !a || !b) return FALSE;
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        SetRectEmpty(dst);
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

BOOL UnionRect(LPRECT dst, LPCRECT a, LPCRECT b) {
    if (!dst || !a || !b) return FALSE;
    bool emptyA = IsRectEmpty(a), emptyB = IsRectEmpty(b);
    if (emptyA && emptyB) {
        SetRectEmpty(dst);
        return FALSE;
    }
    // An empty input must not stretch the union: (0,0,0,0) with (10,10,20,20) gives the second,
    // not (0,0,20,20).
    if (emptyA) {
        *dst = *b;
    } else if (emptyB) {
        *dst = *a;
    } else {
        *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top),
                    std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
    }
    return TRUE;
}

// The part of a not covered by b, when that part is a rectangle; otherwise a itself.
BOOL SubtractRect(LPRECT dst, LPCRECT a, LPCRECT b) {
    if (!dst || !a || !b) return FALSE;
    RECT r = *a;
    RECT overlap;
    if (IntersectRect(&overlap, a, b)) {
        bool fullWidth = overlap.left == a->left && overlap.right == a->right;
        bool fullHeight = overlap.top == a->top && overlap.bottom == a->bottom;
        // Taking (0,0,10,4) from (0,0,10,10) leaves (0,4,10,10). When b covers a entirely, this
        // branch moves top to a's bottom and the empty test below answers FALSE.
        if (fullWidth && overlap.top == a->top)
            r.top = overlap.bottom;
        else if (fullWidth && overlap.bottom == a->bottom)
            r.bottom = overlap.top;
        else if (fullHeight && overlap.left == a->left)
            r.left = overlap.right;
        else if (fullHeight && overlap.right == a->right)
            r.right = overlap.left;
    }
    if (IsRectEmpty(&r)) {
        SetRectEmpty(dst);
        return FALSE;
    }
    *dst = r;
    return TRUE;
}
