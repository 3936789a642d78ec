// Full-screen blits from a frame-sized bitmap onto a 640 x 480 screen with the codes the
// programs use, each against a memcpy and memset of the frame.
#include "screen_fixture.h"

namespace {

using bench_gdi::kFrameHeight;
using bench_gdi::kFrameWidth;
using bench_gdi::run_against_frame;
using bench_gdi::Screen;

enum class SourceKind { Colour, Mono };
enum class BrushKind { Solid, Hatch };

void full_screen_bitblt(benchmark::State& state, SourceKind source, BrushKind brush, DWORD rop) {
    Screen s;
    HDC mem = bench_gdi::frame_bitmap_dc(source == SourceKind::Mono);
    SelectObject(s.dc, brush == BrushKind::Hatch ? CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 128))
                                                 : CreateSolidBrush(RGB(192, 192, 192)));
    SetTextColor(s.dc, RGB(0, 0, 128));
    SetBkColor(s.dc, RGB(255, 255, 0));
    run_against_frame(state,
                      [&] { BitBlt(s.dc, 0, 0, kFrameWidth, kFrameHeight, mem, 0, 0, rop); });
    DeleteDC(mem);
}
BENCHMARK_CAPTURE(full_screen_bitblt, SrcCopy, SourceKind::Colour, BrushKind::Solid, SRCCOPY);
BENCHMARK_CAPTURE(full_screen_bitblt, MonoSrcCopy, SourceKind::Mono, BrushKind::Solid, SRCCOPY);
BENCHMARK_CAPTURE(full_screen_bitblt, NotSrcCopy, SourceKind::Colour, BrushKind::Solid, NOTSRCCOPY);
BENCHMARK_CAPTURE(full_screen_bitblt, SrcAnd, SourceKind::Colour, BrushKind::Solid, SRCAND);
BENCHMARK_CAPTURE(full_screen_bitblt, SrcPaint, SourceKind::Colour, BrushKind::Solid, SRCPAINT);
BENCHMARK_CAPTURE(full_screen_bitblt, SrcInvert, SourceKind::Colour, BrushKind::Solid, SRCINVERT);
// PSDPxax: the glyph buttons' face where a monochrome mask is set.
BENCHMARK_CAPTURE(full_screen_bitblt, MaskedSolidBrush, SourceKind::Mono, BrushKind::Solid,
                  0x00B8074AL);
BENCHMARK_CAPTURE(full_screen_bitblt, MaskedHatchBrush, SourceKind::Colour, BrushKind::Hatch,
                  0x00B8074AL);

}  // namespace

namespace {

// Scrolling the whole screen by ten rows, as ScrollWindow and window moves copy screen bits.
void BM_ScreenCopy640x470(benchmark::State& state) {
    Screen s;
    run_against_frame(state, [] {
        session::gdi::screen_copy(RECT{0, 0, kFrameWidth, kFrameHeight - 10}, POINT{0, 10},
                                  nullptr);
    });
}
BENCHMARK(BM_ScreenCopy640x470);

}  // namespace
