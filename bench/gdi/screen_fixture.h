// The screens the GDI benchmarks draw on: a 640 x 480 screen with a DC whose visible region
// is the whole screen or a chosen region, and bitmaps to blit from.
#pragma once

#include <cstdint>
#include <vector>

#include "frame_ratio.h"
#include "gdi/region_value.h"
#include "gdi/screen.h"
#include "win16/gdi.h"

namespace bench_gdi {

class Screen {
  public:
    Screen() : Screen(session::gdi::Region(RECT{0, 0, kFrameWidth, kFrameHeight})) {}
    explicit Screen(const session::gdi::Region& visible) {
        session::gdi::init_screen(kFrameWidth, kFrameHeight);
        session::gdi::reset_gdi();
        dc = session::gdi::create_screen_dc(POINT{0, 0}, visible.get());
    }
    ~Screen() { session::gdi::delete_screen_dc(dc); }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    HDC dc = 0;
};

// A checkerboard of `cell`-pixel squares over the frame: a visible region of many boxes.
inline session::gdi::Region checkerboard(int cell) {
    session::gdi::Region r;
    for (int y = 0; y < kFrameHeight; y += cell)
        for (int x = (y / cell) % 2 * cell; x < kFrameWidth; x += 2 * cell) {
            session::gdi::Region square(RECT{x, y, x + cell, y + cell});
            pixman_region32_union(r.get(), r.get(), square.get());
        }
    return r;
}

// Pixels that are not all alike, so that no loop can skip work on a uniform picture.
inline std::vector<std::uint32_t> noise(int width, int height) {
    std::vector<std::uint32_t> out(std::size_t(width) * std::size_t(height));
    std::uint32_t v = 12345;
    for (auto& p : out) {
        v = v * 1103515245u + 12345u;
        p = (v >> 8) & 0xFFFFFFu;
    }
    return out;
}

// A memory DC holding a frame-sized bitmap of noise, colour or monochrome.
inline HDC frame_bitmap_dc(bool mono) {
    HDC mem = CreateCompatibleDC(0);
    std::vector<std::uint32_t> pixels = noise(kFrameWidth, kFrameHeight);
    if (mono)
        for (auto& p : pixels) p = (p & 1) ? 0xFFFFFFu : 0u;
    HBITMAP bm = CreateBitmap(kFrameWidth, kFrameHeight, 1, mono ? 1 : 32, nullptr);
    SelectObject(mem, bm);
    std::vector<BYTE> packed;
    if (mono) {
        int stride = (kFrameWidth + 15) / 16 * 2;
        packed.assign(std::size_t(stride) * kFrameHeight, 0);
        for (int y = 0; y < kFrameHeight; ++y)
            for (int x = 0; x < kFrameWidth; ++x)
                if (pixels[std::size_t(y * kFrameWidth + x)])
                    packed[std::size_t(y * stride + x / 8)] |= BYTE(0x80 >> (x % 8));
        SetBitmapBits(bm, DWORD(packed.size()), packed.data());
    } else {
        SetBitmapBits(bm, DWORD(pixels.size() * 4), pixels.data());
    }
    return mem;
}

}  // namespace bench_gdi
