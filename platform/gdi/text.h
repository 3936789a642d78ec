// Text output shared by TextOut, ExtTextOut, TabbedTextOut and DrawText: measuring runs of
// characters and drawing them at a position.
#pragma once

#include "gdi/fonts.h"

namespace session::gdi {

// Width of `count` characters in the DC's font, with its character extra, or the sum of the
// advances `dx` when given.
int text_width(DCObject& dc, RealFont& font, const char* text, int count, const int* dx = nullptr);

// Draws a run whose cell's top-left is (x, top) in logical coordinates; `dx` (optional)
// gives each character's advance. Fills the cell with the background colour when
// `opaque`. Only pixels inside `clip` (surface coordinates) change. Answers the run's width.
int draw_run(DCObject& dc, RealFont& font, int x, int top, const char* text, int count,
             const int* dx, bool opaque, const Region& clip);

// Fills a rectangle (surface coordinates) with one colour.
void fill_solid(DCObject& dc, const RECT& surface_rect, COLORREF color, const Region& clip);

// A 1-pixel line under the characters [from, from + count) of a run drawn at (x, top).
void underline_chars(DCObject& dc, RealFont& font, int x, int top, const char* text, int from,
                     int count, const Region& clip);

}  // namespace session::gdi
