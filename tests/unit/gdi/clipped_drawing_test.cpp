// Icons, text and fills under clips: a drawing made with a clip must equal the same drawing
// made without one, inside the clip, and leave every pixel outside it as it was.
#include <cstdint>
#include <functional>
#include <string>

#include "gdi/dc.h"
#include "gdi/icons.h"
#include "gdi_fixture.h"

namespace {

// Clip shapes and drawing positions below are chosen against this size. The screen targets use the
// fixture's 64 x 48 screen instead, so an icon cut by the bitmap's right edge at 40 is drawn whole
// there.
constexpr int kWidth = 40, kHeight = 24;

// The sequence depends only on the seed, so equal seeds give equal pixels and a failure repeats
// from run to run.
std::vector<std::uint32_t> noise(int n, std::uint32_t seed) {
    std::vector<std::uint32_t> out(std::size_t(n), 0);
    for (auto& p : out) {
        seed = seed * 1103515245u + 12345u;
        // Drops the low eight bits, which have short periods in a generator that wraps at a power
        // of two, and keeps 24 bits of colour with a zero top byte.
        p = (seed >> 8) & 0xFFFFFFu;
    }
    return out;
}

// Folds the rectangles one by one into a region that starts empty, so the first one is taken whole
// under RGN_OR and RGN_XOR alike. The caller owns the result and deletes it.
HRGN region_of(std::initializer_list<RECT> rects, int mode = RGN_OR) {
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    for (const RECT& r : rects) {
        HRGN part = CreateRectRgnIndirect(&r);
        CombineRgn(rgn, rgn, part, mode);
        DeleteObject(part);
    }
    return rgn;
}

HRGN checkerboard(int cell) {
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    // Odd rows of cells start one cell further right. With cell 3, the rows at y = 0 and 6 start
    // at x = 0 and the row at y = 3 starts at x = 3.
    for (int y = 0; y < kHeight; y += cell)
        for (int x = (y / cell) % 2 * cell; x < kWidth; x += 2 * cell) {
            HRGN square = CreateRectRgn(x, y, x + cell, y + cell);
            CombineRgn(rgn, rgn, square, RGN_OR);
            DeleteObject(square);
        }
    return rgn;
}

// Holds a maker rather than a handle, because this table is built before SetUp resets the object
// table, which would drop a region made here. Whoever calls it deletes the region.
struct Clip {
    const char* name;
    std::function<HRGN()> make;
};

// The last two differ from having no clip: an empty region is still a valid handle and lets
// nothing through, while handle 0 removes the clip.
const Clip kClips[] = {
    {"rectangle", [] { return CreateRectRgn(5, 3, 31, 17); }},
    {"ring",
     [] {
         // The inner box lies wholly within the outer one, so XOR cuts it out and leaves a frame.
         return region_of({{2, 2, 36, 20}, {9, 6, 25, 14}}, RGN_XOR);
     }},
    {"staircase",
     [] {
         // The box tops at 0, 4 and 9 make the allowed span grow down the rows: up to x = 12, then
         // 24, then 40.
         return region_of({{0, 0, 12, 24}, {12, 4, 24, 24}, {24, 9, 40, 24}});
     }},
    {"checkerboard", [] { return checkerboard(3); }},
    {"single pixel", [] { return CreateRectRgn(7, 5, 8, 6); }},
    {"outside", [] { return CreateRectRgn(0, 0, 2, 2); }},
    {"empty", [] { return CreateRectRgn(0, 0, 0, 0); }},
};

// A drawing must change some pixel on each target, or check stops at it. It must also select its
// own objects out again before deleting them, since the bitmap DC is reused for the next run.
struct Drawing {
    const char* name;
    std::function<void(HDC)> draw;
};

// Bitmaps take the clip as a clip region; the screen as a DC's visible region or as a clip
// region under a visible region of the whole screen.
enum class Target { ColourBitmap, MonoBitmap, ScreenVisibleRegion, ScreenClipRegion };
constexpr Target kTargets[] = {Target::ColourBitmap, Target::MonoBitmap,
                               Target::ScreenVisibleRegion, Target::ScreenClipRegion};

// The check rests on three pictures of equal size: the noise before drawing, the drawing without a
// clip and the drawing with one. Each clipped pixel must match the first or the second, depending
// on which side of the clip it lies.
class ClippedDrawing : public GdiTest {
  protected:
    // Each drawing on a noisy target, with each clip, against the same drawing unclipped.
    void check(Target target, const std::vector<Drawing>& drawings) {
        bool mono = target == Target::MonoBitmap;
        bool on_screen =
            target == Target::ScreenVisibleRegion || target == Target::ScreenClipRegion;
        session::gdi::Surface& screen = session::gdi::screen();
        int width = on_screen ? screen.width : kWidth, height = on_screen ? screen.height : kHeight;
        std::vector<std::uint32_t> start = noise(width * height, mono ? 5 : 6);
        // Reduces the noise to pure black and white by its lowest bit. Without this nearly all
        // pixels would be non-black and the monochrome bitmap would come out almost entirely
        // white.
        if (mono)
            for (auto& p : start) p = (p & 1) ? 0xFFFFFFu : 0u;
        HDC bitmap_dc = CreateCompatibleDC(0);
        // The same noise again before each drawing.
        auto reset = [&] {
            if (on_screen) {
                // Writes the surface directly, not through a DC, so pixels outside a clip or
                // visible region are put back as well.
                screen.pixels = start;
                return;
            }
            HBITMAP fresh =
                session::gdi::create_bitmap_from_pixels(kWidth, kHeight, start.data(), mono);
            // SelectObject answers the bitmap it replaces, so the one from the previous run is
            // already out of the DC when it is deleted.
            DeleteObject(SelectObject(bitmap_dc, fresh));
        };
        // Reads both kinds of target as COLORREF, row by row, so that pixel x, y is at y * width +
        // x in each picture.
        auto pixels = [&] {
            std::vector<COLORREF> out;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    out.push_back(on_screen ? session::gdi::color_of(
                                                  screen.pixels[std::size_t(y * width + x)])
                                            : GetPixel(bitmap_dc, x, y));
            return out;
        };
        auto draw = [&](const Drawing& d, HRGN rgn) {
            reset();
            if (!on_screen) {
                SelectClipRgn(bitmap_dc, rgn);
                d.draw(bitmap_dc);
                // The clip has to go before the pixels are read, because GetPixel fails for points
                // outside the clip region.
                SelectClipRgn(bitmap_dc, 0);
                return pixels();
            }
            session::gdi::Region visible(RECT{0, 0, width, height});
            // Here the clip's shape replaces the whole-screen visible region, and no clip region
            // is selected. With rgn 0 the whole screen stays visible, which gives the unclipped
            // reference.
            if (rgn && target == Target::ScreenVisibleRegion)
                visible = session::gdi::lookup<session::gdi::RegionObject>(rgn)->region;
            HDC dc = session::gdi::create_screen_dc(POINT{0, 0}, visible.get());
            if (target == Target::ScreenClipRegion) SelectClipRgn(dc, rgn);
            d.draw(dc);
            session::gdi::delete_screen_dc(dc);
            return pixels();
        };
        reset();
        const std::vector<COLORREF> before = pixels();
        for (const Drawing& d : drawings) {
            const std::vector<COLORREF> unclipped = draw(d, 0);
            // Leaves check for this target at once. If a drawing had no effect, the clipped and
            // unclipped pictures would both equal the noise and the comparison would pass for
            // nothing.
            ASSERT_NE(unclipped, before) << d.name << " draws nothing: the check would be empty";
            for (const Clip& c : kClips) {
                HRGN rgn = c.make();
                const std::vector<COLORREF> clipped = draw(d, rgn);
                int wrong = 0;
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x) {
                        std::size_t i = std::size_t(y * width + x);
                        // Region edges on the right and bottom are exclusive. For the single pixel
                        // clip only x = 7, y = 5 takes the unclipped colour, at index 5 * 40 + 7 =
                        // 207 on a bitmap; the other pixels must still be noise.
                        COLORREF want = PtInRegion(rgn, x, y) ? unclipped[i] : before[i];
                        // Reports at most three pixels per drawing and clip, so one broken path
                        // does not flood the log.
                        if (clipped[i] != want && ++wrong <= 3)
                            ADD_FAILURE() << d.name << ", " << c.name << ": pixel " << x << "," << y
                                          << " of target " << int(target);
                    }
                // PtInRegion reads the region in the loop above, so it can be deleted only now.
                DeleteObject(rgn);
            }
        }
        DeleteDC(bitmap_dc);
    }
};

// A 16 x 16 icon of noise with a noisy mask: kept, inverted, black and white pixels.
HICON noise_icon() {
    std::vector<std::uint32_t> image = noise(16 * 16, 11);
    std::vector<std::uint32_t> mask_noise = noise(16 * 16, 12);
    std::vector<BYTE> mask(16 * 16);
    // A mask of 1 keeps the target pixel for the XOR with the image, and 0 blacks it out first.
    // The separate seed keeps mask and image independent.
    for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = mask_noise[i] & 1;
    return session::gdi::create_icon_from_pixels(16, 16, image.data(), mask.data());
}

std::vector<Drawing> icon_drawings() {
    HICON icon = noise_icon();
    return {
        {"icon inside", [icon](HDC dc) { DrawIcon(dc, 6, 4, icon); }},
        {"icon over the left and top edges", [icon](HDC dc) { DrawIcon(dc, -5, -7, icon); }},
        {"icon over the right and bottom edges", [icon](HDC dc) { DrawIcon(dc, 30, 15, icon); }},
        {"icons side by side",
         [icon](HDC dc) {
             // The icons land at x = 0, 16 and 32, so the third one crosses the bitmap's right
             // edge at 40.
             for (int x = 0; x < kWidth; x += 16) DrawIcon(dc, x, 6, icon);
         }},
    };
}

std::vector<Drawing> text_drawings() {
    // Wraps a drawing so that it runs with its own font and colours. The font is made at each call
    // and deleted after the old one is back in the DC.
    auto with_font = [](std::function<void(HDC)> draw) {
        return [draw](HDC dc) {
            HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Helv");
            HGDIOBJ old = SelectObject(dc, font);
            SetTextColor(dc, RGB(0, 0, 128));
            SetBkColor(dc, RGB(255, 255, 0));
            draw(dc);
            SelectObject(dc, old);
            DeleteObject(font);
        };
    };
    return {
        {"transparent text", with_font([](HDC dc) {
             SetBkMode(dc, TRANSPARENT);
             TextOut(dc, 1, 2, "Wg|jAW", 6);
         })},
        {"opaque text", with_font([](HDC dc) {
             SetBkMode(dc, OPAQUE);
             TextOut(dc, -3, 9, "Quick jig", 9);
         })},
        {"clipped opaque rectangle", with_font([](HDC dc) {
             RECT r{4, 4, 30, 15};
             // The text starts up and left of the rectangle, so ETO_CLIPPED cuts it there and the
             // DC's clip has to combine with that second limit.
             ExtTextOut(dc, 2, 3, ETO_OPAQUE | ETO_CLIPPED, &r, "Mjq_W", 5, nullptr);
         })},
        {"tabbed text", with_font([](HDC dc) {
             SetBkMode(dc, OPAQUE);
             int tab = 14;
             // A single tab width repeats, so the stops are at multiples of 14 pixels from the
             // origin 0.
             TabbedTextOut(dc, 0, 12, "a\tWy\tq", 6, 1, &tab, 0);
         })},
        {"underlined text",
         [](HDC dc) {
             // The two ones turn on underline and strikeout, lines that must obey the clip as the
             // glyphs do.
             HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 1, 1, 0, 0, 0, 0, 0, "Helv");
             HGDIOBJ old = SelectObject(dc, font);
             SetBkMode(dc, TRANSPARENT);
             TextOut(dc, 3, 5, "Under", 5);
             SelectObject(dc, old);
             DeleteObject(font);
         }},
    };
}

std::vector<Drawing> fill_drawings() {
    return {
        {"solid fill",
         [](HDC dc) {
             HBRUSH brush = CreateSolidBrush(RGB(10, 200, 30));
             RECT r{-4, 3, 35, 30};
             FillRect(dc, &r, brush);
             DeleteObject(brush);
         }},
        {"hatch inversion",
         [](HDC dc) {
             HGDIOBJ old = SelectObject(dc, CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 128)));
             // An XOR fill depends on what lies beneath, and a pixel painted twice returns to its
             // old value. Overlapping pieces of a split-up clip would therefore show as errors.
             PatBlt(dc, 2, -2, 30, 20, PATINVERT);
             DeleteObject(SelectObject(dc, old));
         }},
    };
}

TEST_F(ClippedDrawing, Icons_ChangeOnlyWhatTheClipLetsThrough) {
    // The drawings are made anew for each target, after SetUp, so the icon handle they capture
    // belongs to the current object table.
    for (Target t : kTargets) check(t, icon_drawings());
}

TEST_F(ClippedDrawing, Text_ChangesOnlyWhatTheClipLetsThrough) {
    for (Target t : kTargets) check(t, text_drawings());
}

TEST_F(ClippedDrawing, Fills_ChangeOnlyWhatTheClipLetsThrough) {
    for (Target t : kTargets) check(t, fill_drawings());
}

}  // namespace
