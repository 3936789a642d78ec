// The fast raster paths against the generic loop: the same drawing done both ways must leave
// the same pixels, over every ternary code, solid and patterned brushes, colour and monochrome
// bitmaps (with the text and background colour conversions), overlapping blits and clips.
#include <cstdint>
#include <cstring>
#include <string>

#include "gdi/raster.h"
#include "gdi_fixture.h"

namespace {

using session::gdi::RasterPaths;
using session::gdi::set_raster_paths;

// The width is no multiple of 8 or 16, so monochrome rows end inside a byte and paths that work on
// whole bytes or words have to handle a partial end.
constexpr int kWidth = 29, kHeight = 13;

// Colours that repeat, so that a colour source meets its background colour often.
constexpr COLORREF kPalette[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 128, 128),
                                 RGB(200, 30, 90), RGB(255, 255, 0)};

// Advances the caller's state, so successive calls continue one sequence. The low eight bits are
// dropped because they repeat soonest.
std::uint32_t next_random(std::uint32_t& state) {
    state = state * 1103515245u + 12345u;
    return state >> 8;
}

// A bitmap's bits as GetBitmapBits gives them, filled with noise.
std::vector<BYTE> noise_bits(int width, int height, bool mono, std::uint32_t seed) {
    std::vector<BYTE> bits;
    if (mono) {
        // Monochrome rows are padded to 16 bits: 29 pixels take (29 + 15) / 16 * 2 = 4 bytes, and
        // 13 rows take 52.
        bits.resize(std::size_t((width + 15) / 16 * 2 * height));
        for (BYTE& b : bits) b = BYTE(next_random(seed));
        return bits;
    }
    bits.resize(std::size_t(width * height * 4));
    for (int i = 0; i < width * height; ++i) {
        std::uint32_t r = next_random(seed);
        // About two pixels in three come from the palette, so exact colour matches are frequent.
        // The rest are mixed from the random bits.
        COLORREF c = r % 3 ? kPalette[r % 5] : RGB(r & 0xFF, (r >> 8) & 0xFF, (r >> 4) & 0xFF);
        // Moves red from the low byte of a COLORREF to bits 16 to 23, where a 32-bit pixel keeps
        // it.
        std::uint32_t pixel = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        std::memcpy(&bits[std::size_t(i) * 4], &pixel, 4);
    }
    return bits;
}

// What a drawing lands on: a memory bitmap or the screen under a visible region of several
// boxes; it can be put back to the same noise before each drawing and read whole.
class Target {
  public:
    virtual ~Target() = default;
    virtual void reset() = 0;
    virtual std::vector<BYTE> pixels() = 0;
    // Set by the derived constructors. It is also used as the source when a canvas is copied onto
    // itself.
    HDC dc = 0;
};

class BitmapTarget : public Target {
  public:
    BitmapTarget(bool mono, std::uint32_t seed)
        : bitmap_(CreateBitmap(kWidth, kHeight, 1, mono ? 1 : 32, nullptr)),
          bits_(noise_bits(kWidth, kHeight, mono, seed)) {
        dc = CreateCompatibleDC(0);
        SelectObject(dc, bitmap_);
        reset();
    }
    // Writes the bitmap's bits directly, so the clip still selected in the DC does not hold back
    // part of the noise.
    void reset() override { SetBitmapBits(bitmap_, DWORD(bits_.size()), bits_.data()); }
    std::vector<BYTE> pixels() override {
        std::vector<BYTE> out(bits_.size());
        GetBitmapBits(bitmap_, LONG(out.size()), out.data());
        return out;
    }

  private:
    HBITMAP bitmap_;
    std::vector<BYTE> bits_;
};

class ScreenTarget : public Target {
  public:
    ScreenTarget() {
        session::gdi::Surface& s = session::gdi::screen();
        std::vector<BYTE> bits = noise_bits(s.width, s.height, false, 99);
        // Needs the screen that SetUp made, so a ScreenTarget can be created only inside a test.
        initial_.resize(s.pixels.size());
        std::memcpy(initial_.data(), bits.data(), bits.size());
        // An L of two boxes with a hole punched into it, as overlapped windows leave.
        session::gdi::Region visible(RECT{0, 0, 40, 8});
        session::gdi::Region lower(RECT{0, 8, 12, 30});
        pixman_region32_union(visible.get(), visible.get(), lower.get());
        // The hole covers rows 3 to 11 and so cuts through the seam between the two boxes at row
        // 8.
        visible.subtract_rect(RECT{6, 3, 9, 12});
        // The DC's origin is away from the screen's corner, so a path that mixes up DC and screen
        // coordinates gives a different picture.
        dc = session::gdi::create_screen_dc(POINT{2, 1}, visible.get());
        reset();
    }
    ~ScreenTarget() override { session::gdi::delete_screen_dc(dc); }
    void reset() override { session::gdi::screen().pixels = initial_; }
    std::vector<BYTE> pixels() override {
        const auto& p = session::gdi::screen().pixels;
        std::vector<BYTE> out(p.size() * 4);
        std::memcpy(out.data(), p.data(), out.size());
        return out;
    }

  private:
    std::vector<std::uint32_t> initial_;
};

// The brush has to outlive its bitmap, which is deleted as soon as the brush is made. A monochrome
// pattern is painted in the target's text and background colours.
HBRUSH pattern_brush(bool mono) {
    std::vector<BYTE> bits = noise_bits(8, 8, mono, mono ? 7 : 8);
    HBITMAP bm = CreateBitmap(8, 8, 1, mono ? 1 : 32, bits.data());
    HBRUSH brush = CreatePatternBrush(bm);
    DeleteObject(bm);
    return brush;
}

// The hole lies inside the first box, so XOR cuts it out. The spur then overlaps the top right
// part and sticks out above and to the right, giving rows with different spans.
HRGN complex_clip() {
    HRGN rgn = CreateRectRgn(1, 1, 20, 11);
    HRGN hole = CreateRectRgn(5, 4, 9, 7);
    HRGN spur = CreateRectRgn(15, 0, 27, 3);
    CombineRgn(rgn, rgn, hole, RGN_XOR);
    CombineRgn(rgn, rgn, spur, RGN_OR);
    DeleteObject(hole);
    DeleteObject(spur);
    return rgn;
}

// None passes source handle 0. SameCanvas reads from the DC being drawn on, so source and
// destination overlap.
enum class Source { None, Colour, Mono, SameCanvas };
enum class Blit { Unscaled, Stretched };

struct Brush {
    const char* name;
    HBRUSH brush;
    // Decides whether the gaps of a hatch are filled with the background colour or left alone.
    int bk_mode;
};

struct Clip {
    const char* name;
    HRGN region;  // 0: none
};

// The generic loop serves as the reference. Each test builds a target, compare_all goes through
// brushes, clips and codes on it, and compare draws each combination once per path.
class FastRaster : public GdiTest {
  protected:
    // The path choice is global, so it goes back to Fast and later tests do not run on the generic
    // loop.
    void TearDown() override { set_raster_paths(RasterPaths::Fast); }

    // Draws with `code` onto `target` both ways and reports where the results differ.
    void compare(Target& target, HDC source, Blit blit, BYTE code, const std::string& label) {
        auto draw = [&](RasterPaths paths) {
            // Both runs must start from the same pixels, because most codes read the destination
            // and SameCanvas reads its source from there too.
            target.reset();
            set_raster_paths(paths);
            // The ternary code sits in bits 16 to 23 of a raster operation: SRCCOPY, 0x00CC0020,
            // has code 0xCC. The low word stays zero here.
            DWORD rop = DWORD(code) << 16;
            // The stretch shrinks 26 x 11 to 21 x 9, so neither direction is a whole ratio. The
            // plain blit moves from 1, 1 to 3, 2, and on the same canvas a careless copy order
            // would read pixels it had already overwritten.
            if (blit == Blit::Stretched)
                StretchBlt(target.dc, 2, 1, 21, 9, source, 1, 2, 26, 11, rop);
            else
                BitBlt(target.dc, 3, 2, 23, 9, source, 1, 1, rop);
            return target.pixels();
        };
        std::vector<BYTE> generic = draw(RasterPaths::GenericOnly);
        std::vector<BYTE> fast = draw(RasterPaths::Fast);
        // The counter runs on through the whole test, and only its first ten differences are
        // printed.
        if (fast != generic && ++mismatches_ <= 10)
            ADD_FAILURE() << label << " code 0x" << std::hex << int(code);
    }

    void compare_all(Target& target, Source source_kind, Blit blit) {
        // The sources use other seeds than the targets, so source and destination do not hold the
        // same noise.
        BitmapTarget colour_source(false, 21), mono_source(true, 22);
        HDC source = source_kind == Source::Colour       ? colour_source.dc
                     : source_kind == Source::Mono       ? mono_source.dc
                     : source_kind == Source::SameCanvas ? target.dc
                                                         : 0;
        if (source) SetBkColor(source, kPalette[2]);  // colour to mono: this colour is white
        SetTextColor(target.dc, kPalette[3]);         // mono to colour: 0 takes the text colour
        SetBkColor(target.dc, kPalette[4]);
        // Shifts patterns and hatches off the canvas corner, so the fast paths have to work out
        // the brush phase rather than start at its first pixel.
        SetBrushOrg(target.dc, 3, 5);
        const Brush brushes[] = {
            {"solid", CreateSolidBrush(RGB(90, 160, 30)), OPAQUE},
            {"null", HBRUSH(GetStockObject(NULL_BRUSH)), OPAQUE},
            {"hatch", CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 128)), OPAQUE},
            {"transparent hatch", CreateHatchBrush(HS_FDIAGONAL, RGB(0, 0, 128)), TRANSPARENT},
            {"colour pattern", pattern_brush(false), OPAQUE},
            {"mono pattern", pattern_brush(true), OPAQUE},
        };
        const Clip clips[] = {{"no clip", 0},
                              {"rectangle", CreateRectRgn(4, 3, 18, 30)},
                              {"complex", complex_clip()}};
        // Six brushes, three clips and 256 codes make 4608 comparisons per call, each drawn twice.
        for (const Brush& b : brushes)
            for (const Clip& c : clips) {
                SelectObject(target.dc, b.brush);
                SetBkMode(target.dc, b.bk_mode);
                // Region 0 removes the clip left by the previous round, so "no clip" really has
                // none.
                SelectClipRgn(target.dc, c.region);
                std::string label = std::string(b.name) + ", " + c.name;
                for (int code = 0; code < 256; ++code)
                    compare(target, source, blit, BYTE(code), label);
            }
        // The target outlives this call, so its DC must let go of the clip and brush before they
        // are deleted.
        SelectClipRgn(target.dc, 0);
        SelectObject(target.dc, GetStockObject(WHITE_BRUSH));
        // The stock null brush is in this list too. DeleteObject refuses it and the answer is
        // ignored.
        for (const Brush& b : brushes) DeleteObject(b.brush);
        for (const Clip& c : clips) DeleteObject(c.region);
    }

    int mismatches_ = 0;
};

TEST_F(FastRaster, ColourBitmap_MatchesGenericLoop) {
    BitmapTarget target(false, 1);
    for (Source s : {Source::None, Source::Colour, Source::Mono, Source::SameCanvas})
        compare_all(target, s, Blit::Unscaled);
    // Stretching is compared with a source of the target's own depth, here and for the monochrome
    // bitmap.
    compare_all(target, Source::Colour, Blit::Stretched);
}

TEST_F(FastRaster, MonoBitmap_MatchesGenericLoop) {
    BitmapTarget target(true, 2);
    for (Source s : {Source::None, Source::Colour, Source::Mono, Source::SameCanvas})
        compare_all(target, s, Blit::Unscaled);
    compare_all(target, Source::Mono, Blit::Stretched);
}

// The clip regions now combine with the visible region, so the fast paths meet shapes cut by both.
TEST_F(FastRaster, ScreenUnderComplexVisibleRegion_MatchesGenericLoop) {
    ScreenTarget target;
    for (Source s : {Source::None, Source::Colour, Source::Mono, Source::SameCanvas})
        compare_all(target, s, Blit::Unscaled);
}

}  // namespace
