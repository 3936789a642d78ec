// Text and icons on a 640 x 480 screen, unclipped, under a clip of many boxes and wholly
// clipped out, each against a memcpy and memset of the frame.
#include <string>
#include <vector>

#include "gdi/icons.h"
#include "screen_fixture.h"

namespace {

using bench_gdi::checkerboard;
using bench_gdi::kFrameHeight;
using bench_gdi::kFrameWidth;
using bench_gdi::run_against_frame;
using bench_gdi::Screen;
using session::gdi::Region;

// Ten lines of 100 characters of the dialog font.
void ten_lines(benchmark::State& state, const Region& visible) {
    Screen s(visible);
    SelectObject(s.dc, CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Helv"));
    SetBkMode(s.dc, TRANSPARENT);
    std::string line(100, ' ');
    for (std::size_t i = 0; i < line.size(); ++i) line[i] = char('A' + i % 58);
    run_against_frame(state, [&] {
        for (int k = 0; k < 10; ++k) TextOut(s.dc, 0, k * 14, line.data(), int(line.size()));
    });
    state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_TextOut1000Chars(benchmark::State& state) {
    ten_lines(state, Region(RECT{0, 0, kFrameWidth, kFrameHeight}));
}
BENCHMARK(BM_TextOut1000Chars);

void BM_TextOut1000Chars_Checkerboard8(benchmark::State& state) {
    ten_lines(state, checkerboard(8));
}
BENCHMARK(BM_TextOut1000Chars_Checkerboard8);

// Visible only below the text: every glyph is clipped out.
void BM_TextOut1000Chars_ClippedOut(benchmark::State& state) {
    ten_lines(state, Region(RECT{0, 200, kFrameWidth, kFrameHeight}));
}
BENCHMARK(BM_TextOut1000Chars_ClippedOut);

// A 32 x 32 icon with a transparent border, as program icons are.
HICON test_icon() {
    std::vector<std::uint32_t> image = bench_gdi::noise(32, 32);
    std::vector<BYTE> mask(32 * 32, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (x < 4 || x >= 28 || y < 4 || y >= 28) {
                mask[std::size_t(y * 32 + x)] = 1;
                image[std::size_t(y * 32 + x)] = 0;
            }
    return session::gdi::create_icon_from_pixels(32, 32, image.data(), mask.data());
}

// 300 icons in rows across the frame (20 per row, 15 rows).
void icon_grid(benchmark::State& state, const Region& visible) {
    Screen s(visible);
    HICON icon = test_icon();
    run_against_frame(state, [&] {
        for (int y = 0; y < kFrameHeight; y += 32)
            for (int x = 0; x < kFrameWidth; x += 32) DrawIcon(s.dc, x, y, icon);
    });
    state.SetItemsProcessed(state.iterations() * 300);
}

void BM_DrawIcon300(benchmark::State& state) {
    icon_grid(state, Region(RECT{0, 0, kFrameWidth, kFrameHeight}));
}
BENCHMARK(BM_DrawIcon300);

void BM_DrawIcon300_Checkerboard8(benchmark::State& state) {
    icon_grid(state, checkerboard(8));
}
BENCHMARK(BM_DrawIcon300_Checkerboard8);

// A 1 x 1 visible corner: all but one icon are clipped out.
void BM_DrawIcon300_ClippedOut(benchmark::State& state) {
    icon_grid(state, Region(RECT{0, 0, 1, 1}));
}
BENCHMARK(BM_DrawIcon300_ClippedOut);

}  // namespace
