// Full-screen blits from a frame-sized bitmap onto a 640 x 480 screen with the codes the
// programs use, each against a memcpy and memset of the frame.
#include "screen_fixture.h"

namespace {

using bench_gdi::kFrameHeight;
using bench_gdi::kFrameWidth;
using bench_gdi::run_against_frame;
using bench_gdi::Screen;

void blit_full_screen(benchmark::State& state, DWORD rop, bool mono_source, HBRUSH brush) {
    Screen s;
    HDC mem = bench_gdi::frame_bitmap_dc(mono_source);
    SelectObject(s.dc, brush ? brush : CreateSolidBrush(RGB(192, 192, 192)));
    SetTextColor(s.dc, RGB(0, 0, 128));
    SetBkColor(s.dc, RGB(255, 255, 0));
    run_against_frame(state,
                      [&] { BitBlt(s.dc, 0, 0, kFrameWidth, kFrameHeight, mem, 0, 0, rop); });
    DeleteDC(mem);
}

void BM_BitBlt640x480_SrcCopy(benchmark::State& state) {
    blit_full_screen(state, SRCCOPY, false, 0);
}
BENCHMARK(BM_BitBlt640x480_SrcCopy);

void BM_BitBlt640x480_MonoSrcCopy(benchmark::State& state) {
    blit_full_screen(state, SRCCOPY, true, 0);
}
BENCHMARK(BM_BitBlt640x480_MonoSrcCopy);

void BM_BitBlt640x480_NotSrcCopy(benchmark::State& state) {
    blit_full_screen(state, NOTSRCCOPY, false, 0);
}
BENCHMARK(BM_BitBlt640x480_NotSrcCopy);

void BM_BitBlt640x480_SrcAnd(benchmark::State& state) {
    blit_full_screen(state, SRCAND, false, 0);
}
BENCHMARK(BM_BitBlt640x480_SrcAnd);

void BM_BitBlt640x480_SrcPaint(benchmark::State& state) {
    blit_full_screen(state, SRCPAINT, false, 0);
}
BENCHMARK(BM_BitBlt640x480_SrcPaint);

void BM_BitBlt640x480_SrcInvert(benchmark::State& state) {
    blit_full_screen(state, SRCINVERT, false, 0);
}
BENCHMARK(BM_BitBlt640x480_SrcInvert);

// PSDPxax with a solid brush: the glyph buttons' masked face.
void BM_BitBlt640x480_MaskedSolidBrush(benchmark::State& state) {
    blit_full_screen(state, 0x00B8074AL, true, 0);
}
BENCHMARK(BM_BitBlt640x480_MaskedSolidBrush);

void BM_BitBlt640x480_PatternRop(benchmark::State& state) {
    blit_full_screen(state, 0x00B8074AL, false, CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 128)));
}
BENCHMARK(BM_BitBlt640x480_PatternRop);

}  // namespace
