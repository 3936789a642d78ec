// GDI speed: text output and full-screen blits on a 640 x 480 screen.
#include <benchmark/benchmark.h>

#include <string>

#include "gdi/region_value.h"
#include "gdi/screen.h"
#include "win16/gdi.h"

namespace {

// Sets up the screen, then resets GDI, and only then creates the DC, whose visible region is the
// whole 640 x 480 area. The destructor deletes the DC.
struct Screen {
    Screen() {
        session::gdi::init_screen(640, 480);
        session::gdi::reset_gdi();
        session::gdi::Region all(RECT{0, 0, 640, 480});
        dc = session::gdi::create_screen_dc(POINT{0, 0}, all.get());
    }
    ~Screen() { session::gdi::delete_screen_dc(dc); }
    HDC dc = 0;
};

void BM_TextOut1000Chars(benchmark::State& state) {
    Screen s;
    SelectObject(s.dc, CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Helv"));
    std::string line(100, ' ');
    // The characters run from 'A' (65) to 'z' (65 + 57 = 122) and start again at index 58; index
    // 99 gives 'j'.
    for (std::size_t i = 0; i < line.size(); ++i) line[i] = char('A' + i % 58);
    for (auto _ : state)
        for (int k = 0; k < 10; ++k) TextOut(s.dc, 0, k * 14, line.data(), int(line.size()));
    // Ten lines of 100 characters make 1,000 items, so the rate is in characters.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TextOut1000Chars);

// A memory bitmap of screen size blitted onto the screen with `rop`.
void blit_full_screen(benchmark::State& state, DWORD rop) {
    Screen s;
    HDC mem = CreateCompatibleDC(s.dc);
    // The bitmap is made from the screen DC because a new memory DC still holds a monochrome one.
    SelectObject(mem, CreateCompatibleBitmap(s.dc, 640, 480));
    PatBlt(mem, 0, 0, 640, 480, WHITENESS);
    // SRCCOPY ignores the brush; only the pattern operation reads it.
    SelectObject(s.dc, CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 128)));
    for (auto _ : state) BitBlt(s.dc, 0, 0, 640, 480, mem, 0, 0, rop);
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}

void BM_BitBlt640x480_SrcCopy(benchmark::State& state) {
    blit_full_screen(state, SRCCOPY);
}
BENCHMARK(BM_BitBlt640x480_SrcCopy);

void BM_BitBlt640x480_PatternRop(benchmark::State& state) {
    blit_full_screen(state, 0x00B8074AL);  // PSDPxax: pattern where the source is set
}
BENCHMARK(BM_BitBlt640x480_PatternRop);

}  // namespace
