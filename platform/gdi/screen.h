// The contract between the window manager (user/) and GDI: the one framebuffer and the device
// contexts the window manager hands out for windows.
#pragma once

#include <pixman.h>

#include <cstdint>
#include <vector>

#include "win16/types.h"

namespace session::gdi {

// The screen: 32-bit pixels 0x00RRGGBB, row-major, no compositing; windows draw straight onto it.
struct Surface {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Creates (or re-creates at a new size) the screen surface. Called once per session boot.
void init_screen(int width, int height);
Surface& screen();
// Drops every GDI object and DC; the next boot starts from the stock objects.
void reset_gdi();

// A DC drawing onto the screen with its origin at `origin` (screen coordinates) and clipped to
// `visible` (screen coordinates; copied). The user layer gives one to GetDC/BeginPaint/
// GetWindowDC and updates it when the window's visible region changes.
HDC create_screen_dc(POINT origin, const pixman_region32_t* visible);
void set_screen_dc_geometry(HDC dc, POINT origin, const pixman_region32_t* visible);
// Frees a DC made by create_screen_dc (ReleaseDC and EndPaint end here).
void delete_screen_dc(HDC dc);
// The DC's visible region in screen coordinates; nullptr for an invalid DC.
const pixman_region32_t* screen_dc_visible(HDC dc);

// Copies a rectangle of the screen to another place on the screen (ScrollWindow, window moves
// that keep their bits). Source and destination may overlap; only pixels inside `clip` change.
void screen_copy(const RECT& src, POINT dest, const pixman_region32_t* clip);

}  // namespace session::gdi
