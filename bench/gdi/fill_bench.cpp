// Rectangle fills on a 640 x 480 screen: full-screen PatBlt with the solid and pattern codes,
// and many small FillRects, each against a memcpy and memset of the frame.
#include <vector>

#include "screen_fixture.h"

namespace {

using bench_gdi::kFrameHeight;
using bench_gdi::kFrameWidth;
using bench_gdi::run_against_frame;
using bench_gdi::Screen;

enum class BrushKind { Solid, GrayPattern, Hatch };

HBRUSH make_brush(BrushKind kind) {
    switch (kind) {
        case BrushKind::GrayPattern: {
            // Gray dots, the pattern of tracking frames and disabled text.
            static const WORD rows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
            HBITMAP bm = CreateBitmap(8, 8, 1, 1, rows);
            HBRUSH brush = CreatePatternBrush(bm);
            DeleteObject(bm);
            return brush;
        }
        case BrushKind::Hatch:
            return CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 128));
        default:
            return CreateSolidBrush(RGB(0, 128, 128));
    }
}

void full_screen_patblt(benchmark::State& state, BrushKind brush, DWORD rop) {
    Screen s;
    SelectObject(s.dc, make_brush(brush));
    run_against_frame(state, [&] { PatBlt(s.dc, 0, 0, kFrameWidth, kFrameHeight, rop); });
}
BENCHMARK_CAPTURE(full_screen_patblt, Whiteness, BrushKind::Solid, WHITENESS);
BENCHMARK_CAPTURE(full_screen_patblt, Blackness, BrushKind::Solid, BLACKNESS);
BENCHMARK_CAPTURE(full_screen_patblt, SolidPatCopy, BrushKind::Solid, PATCOPY);
BENCHMARK_CAPTURE(full_screen_patblt, SolidPatInvert, BrushKind::Solid, PATINVERT);
BENCHMARK_CAPTURE(full_screen_patblt, DstInvert, BrushKind::Solid, DSTINVERT);
BENCHMARK_CAPTURE(full_screen_patblt, PatternPatCopy, BrushKind::GrayPattern, PATCOPY);
BENCHMARK_CAPTURE(full_screen_patblt, PatternPatInvert, BrushKind::GrayPattern, PATINVERT);
BENCHMARK_CAPTURE(full_screen_patblt, HatchPatCopy, BrushKind::Hatch, PATCOPY);

// The frame covered by w x h FillRects: 16 x 16 as window frames and buttons fill small
// pieces, 30 x 240 as the strips that cascaded windows leave visible of each other.
void frame_in_tiles(benchmark::State& state, int w, int h) {
    Screen s;
    HBRUSH brush = CreateSolidBrush(RGB(192, 192, 192));
    std::vector<RECT> tiles;
    for (int y = 0; y < kFrameHeight; y += h)
        for (int x = 0; x < kFrameWidth; x += w) tiles.push_back(RECT{x, y, x + w, y + h});
    run_against_frame(state, [&] {
        for (const RECT& r : tiles) FillRect(s.dc, &r, brush);
    });
}
BENCHMARK_CAPTURE(frame_in_tiles, FillRect16x16, 16, 16);
BENCHMARK_CAPTURE(frame_in_tiles, FillRect30x240, 30, 240);

}  // namespace
