// Rectangle fills on a 640 x 480 screen: full-screen PatBlt with the solid and pattern codes,
// and many small FillRects, each against a memcpy and memset of the frame.
#include <vector>

#include "screen_fixture.h"

namespace {

using bench_gdi::kFrameHeight;
using bench_gdi::kFrameWidth;
using bench_gdi::run_against_frame;
using bench_gdi::Screen;

// Gray dots, the pattern of tracking frames and disabled text.
HBRUSH gray_pattern_brush() {
    static const WORD rows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    HBITMAP bm = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH brush = CreatePatternBrush(bm);
    DeleteObject(bm);
    return brush;
}

void full_screen_patblt(benchmark::State& state, HBRUSH brush, DWORD rop) {
    Screen s;
    SelectObject(s.dc, brush ? brush : CreateSolidBrush(RGB(0, 128, 128)));
    run_against_frame(state, [&] { PatBlt(s.dc, 0, 0, kFrameWidth, kFrameHeight, rop); });
}

void BM_PatBlt640x480_Whiteness(benchmark::State& state) {
    full_screen_patblt(state, 0, WHITENESS);
}
BENCHMARK(BM_PatBlt640x480_Whiteness);

void BM_PatBlt640x480_Blackness(benchmark::State& state) {
    full_screen_patblt(state, 0, BLACKNESS);
}
BENCHMARK(BM_PatBlt640x480_Blackness);

void BM_PatBlt640x480_SolidPatCopy(benchmark::State& state) {
    full_screen_patblt(state, 0, PATCOPY);
}
BENCHMARK(BM_PatBlt640x480_SolidPatCopy);

void BM_PatBlt640x480_SolidPatInvert(benchmark::State& state) {
    full_screen_patblt(state, 0, PATINVERT);
}
BENCHMARK(BM_PatBlt640x480_SolidPatInvert);

void BM_PatBlt640x480_DstInvert(benchmark::State& state) {
    full_screen_patblt(state, 0, DSTINVERT);
}
BENCHMARK(BM_PatBlt640x480_DstInvert);

void BM_PatBlt640x480_PatternPatCopy(benchmark::State& state) {
    full_screen_patblt(state, gray_pattern_brush(), PATCOPY);
}
BENCHMARK(BM_PatBlt640x480_PatternPatCopy);

void BM_PatBlt640x480_PatternPatInvert(benchmark::State& state) {
    full_screen_patblt(state, gray_pattern_brush(), PATINVERT);
}
BENCHMARK(BM_PatBlt640x480_PatternPatInvert);

void BM_PatBlt640x480_HatchPatCopy(benchmark::State& state) {
    full_screen_patblt(state, CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 128)), PATCOPY);
}
BENCHMARK(BM_PatBlt640x480_HatchPatCopy);

// The frame covered by 16 x 16 FillRects, as window frames and buttons fill small pieces.
void BM_FillRect16x16Tiles(benchmark::State& state) {
    Screen s;
    HBRUSH brush = CreateSolidBrush(RGB(192, 192, 192));
    std::vector<RECT> tiles;
    for (int y = 0; y < kFrameHeight; y += 16)
        for (int x = 0; x < kFrameWidth; x += 16) tiles.push_back(RECT{x, y, x + 16, y + 16});
    run_against_frame(state, [&] {
        for (const RECT& r : tiles) FillRect(s.dc, &r, brush);
    });
}
BENCHMARK(BM_FillRect16x16Tiles);

}  // namespace
