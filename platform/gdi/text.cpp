// Fonts and text: CreateFont, metrics and extents, TextOut, ExtTextOut, TabbedTextOut and
// EnumFonts.
#include "gdi/text.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "gdi/draw.h"

namespace session::gdi {

namespace {

// Where a run's glyphs put ink: the union of their image boxes (surface coordinates).
RECT ink_bounds(DCObject& dc, RealFont& font, int pen, int baseline, const char* text, int count,
                const int* dx) {
    // Starts as an empty rectangle at the pen, so a run of blank glyphs yields an empty box and
    // draw_run() then inks nothing. With pen 10 and baseline 20, a glyph with left 1, width 5, top
    // 9 and 9 rows gives left 10, top 11, right 16, bottom 20.
    RECT r{pen, baseline, pen, baseline};
    for (int i = 0; i < count; ++i) {
        const Glyph& g = font.glyph(BYTE(text[i]));
        if (g.width > 0 && g.rows > 0) {
            r.left = std::min(r.left, pen + g.left);
            r.right = std::max(r.right, pen + g.left + g.width);
            r.top = std::min(r.top, baseline - g.top);
            r.bottom = std::max(r.bottom, baseline - g.top + g.rows);
        }
        // This step must match the one in draw_run(), or glyphs would be cut off by a box computed
        // for other positions. Given dx values replace both the advance and the extra spacing.
        pen += dx ? dx[i] : g.advance + dc.state.char_extra;
    }
    return r;
}

// Inks one glyph whose image starts at (x, y), box by box of `area`.
void ink_glyph(Canvas& canvas, const Glyph& g, int x, int y, const Region& area,
               std::uint32_t ink) {
    for_each_box(area, RECT{x, y, x + g.width, y + g.rows}, [&](const RECT& box) {
        for (int sy = box.top; sy < box.bottom; ++sy) {
            // The glyph image holds one byte per pixel in rows of g.width. Each box lies inside
            // both the image and `area`, so the offsets from (x, y) stay within the bitmap.
            const BYTE* bits = &g.bits[std::size_t((sy - y) * g.width + (box.left - x))];
            std::uint32_t* d = &canvas.at(box.left, sy);
            // Zero bytes leave the pixel alone, so the background shows between strokes. Pixels
            // are written directly, without the DC's raster code, and `area` must already be cut
            // to the canvas.
            for (int i = 0; i < box.right - box.left; ++i)
                if (bits[i]) d[i] = ink;
        }
    });
}

}  // namespace

void fill_solid(DCObject& dc, const RECT& surface_rect, COLORREF color, const Region& clip) {
    Canvas canvas = canvas_of(dc);
    Pattern solid = solid_pattern(pixel_of(color, canvas.mono));
    // The fixed pattern-copy code keeps the DC's ROP2 out of it: backgrounds, underlines and
    // strikeouts replace what was there.
    raster_rect(canvas, clip, surface_rect, kPatCopy, &solid, nullptr);
}

// Measures the run as draw_run() steps through it: the dx entries when given, otherwise each
// advance plus the DC's extra spacing. With a count of 0 the text is not read, so it may be null.
int text_width(DCObject& dc, RealFont& font, const char* text, int count, const int* dx) {
    int w = 0;
    for (int i = 0; i < count; ++i)
        w += dx ? dx[i] : font.advance(BYTE(text[i])) + dc.state.char_extra;
    return w;
}

int draw_run(DCObject& dc, RealFont& font, int x, int top, const char* text, int count,
             const int* dx, bool opaque, const Region& clip) {
    Canvas canvas = canvas_of(dc);
    if (!canvas.pixels) return 0;
    POINT origin = to_surface(dc, x, top);
    int width = text_width(dc, font, text, count, dx);
    // The background has to go down before the glyphs, or it would cover them. It spans the full
    // advance width and the font's height, not just the inked part.
    if (opaque)
        fill_solid(dc, RECT{origin.x, origin.y, origin.x + width, origin.y + font.height},
                   dc.state.bk_color, clip);
    std::uint32_t ink = pixel_of(dc.state.text_color, canvas.mono);
    int pen = origin.x, baseline = origin.y + font.ascent;
    // The clip inside the run's ink (and the canvas) once; each glyph then visits only the
    // boxes it touches.
    RECT ink_box = ink_bounds(dc, font, pen, baseline, text, count, dx);
    // Limiting the region to the canvas here is what keeps the direct pixel writes in ink_glyph()
    // within bounds. If nothing remains, the glyph loop is skipped.
    Region area = clip.clipped(RECT{std::max(ink_box.left, 0), std::max(ink_box.top, 0),
                                    std::min(ink_box.right, canvas.width),
                                    std::min(ink_box.bottom, canvas.height)});
    for (int i = 0; i < count && !area.empty(); ++i) {
        const Glyph& g = font.glyph(BYTE(text[i]));
        ink_glyph(canvas, g, pen + g.left, baseline - g.top, area, ink);
        pen += dx ? dx[i] : g.advance + dc.state.char_extra;
    }
    const LOGFONT& lf = dc_logfont(dc);
    if (lf.lfUnderline) underline_chars(dc, font, x, top, text, 0, count, clip);
    if (lf.lfStrikeOut) {
        // The line sits a third of the way up the ascent without its internal leading: ascent 13
        // and leading 3 put it 10 / 3 = 3 rows above the baseline.
        int y = baseline - (font.ascent - font.internal_leading) / 3;
        fill_solid(dc, RECT{origin.x, y, origin.x + width, y + 1}, dc.state.text_color, clip);
    }
    return width;
}

void underline_chars(DCObject& dc, RealFont& font, int x, int top, const char* text, int from,
                     int count, const Region& clip) {
    POINT origin = to_surface(dc, x, top);
    // The `from` characters ahead of the underlined part are measured only to find where the line
    // starts.
    int start = origin.x + text_width(dc, font, text, from);
    int width = text_width(dc, font, text + from, count);
    int descent = font.height - font.ascent;
    // Row origin.y + ascent is the first one below the baseline. With a descent of 2 or more, one
    // row is left blank above the line; with a descent of 1 the line takes that single row and
    // stays inside the cell.
    int y = origin.y + font.ascent + (descent >= 2 ? 1 : 0);
    fill_solid(dc, RECT{start, y, start + width, y + 1}, dc.state.text_color, clip);
}

}  // namespace session::gdi

using namespace session::gdi;

namespace {

// Where a run drawn at the reference point (x, y) begins, following the DC's text alignment.
POINT aligned_origin(DCObject& dc, RealFont& font, int x, int y, int width) {
    UINT a = dc.state.text_align;
    // TA_CENTER contains the TA_RIGHT bit, and TA_BASELINE the TA_BOTTOM bit, so the wider value
    // must be compared in full first. Testing TA_RIGHT first would treat centred text as
    // right-aligned.
    if ((a & TA_CENTER) == TA_CENTER)
        x -= width / 2;
    else if (a & TA_RIGHT)
        x -= width;
    if ((a & TA_BASELINE) == TA_BASELINE)
        y -= font.ascent;
    else if (a & TA_BOTTOM)
        y -= font.height;
    return POINT{x, y};
}

// Draws text at a reference point with alignment and the current-position rule.
BOOL output_text(DCObject& dc, int x, int y, const char* text, int count, const int* dx,
                 const Region& clip) {
    RealFont& font = dc_font(dc);
    bool update_cp = (dc.state.text_align & TA_UPDATECP) != 0;
    // With TA_UPDATECP the caller's x and y are ignored and the current position is the reference
    // point.
    if (update_cp) x = dc.state.position.x, y = dc.state.position.y;
    int width = text_width(dc, font, text, count, dx);
    POINT at = aligned_origin(dc, font, x, y, width);
    draw_run(dc, font, at.x, at.y, text, count, dx, dc.state.bk_mode == OPAQUE, clip);
    if (update_cp) {
        UINT a = dc.state.text_align;
        // The position moves to the far end of the text: from 100 with width 40, left-aligned text
        // leaves it at 140 and right-aligned text at 60. Centred text leaves it alone, and y does
        // not change.
        if ((a & TA_CENTER) != TA_CENTER) dc.state.position.x += (a & TA_RIGHT) ? -width : width;
    }
    return TRUE;
}

// Expands tabs for TabbedTextOut/GetTabbedTextExtent: calls `run(start, count, x)` for each
// piece between tabs and answers the total width.
template <class Run>
int tabbed_layout(DCObject& dc, RealFont& font, const char* text, int count, int tab_count,
                  const int* tabs, int tab_origin, int x, Run run) {
    int default_step = 8 * font.ave_width;
    int pos = x;
    int i = 0;
    // `i` may equal count, so empty text or text ending in a tab still gets a last call of `run`
    // with a count of 0. The loop ends at the break once no tab is left.
    while (i <= count) {
        int j = i;
        while (j < count && text[j] != '\t') ++j;
        run(i, j - i, pos);
        pos += text_width(dc, font, text + i, j - i);
        if (j >= count) break;
        // Stops are measured from tab_origin, not from where the text starts.
        int rel = pos - tab_origin;
        int next = 0;
        if (tab_count <= 1) {
            int step = tab_count == 1 && tabs && tabs[0] > 0 ? tabs[0] : default_step;
            // A single stop repeats at its own interval, and no usable stop means the default
            // step. With step 50, rel 70 gives 100; rel 50 also gives 100, because a tab always
            // moves on from a stop already reached.
            next = (rel / step + 1) * step;
        } else {
            // Takes the first listed stop beyond rel, so the stops must be in ascending order.
            // With stops 30 and 80, rel 45 goes to 80; rel 90 is past them all and moves one pixel
            // to 91.
            next = rel + 1;
            for (int t = 0; t < tab_count; ++t)
                if (tabs[t] > rel) {
                    next = tabs[t];
                    break;
                }
        }
        pos = tab_origin + next;
        i = j + 1;
    }
    return pos - x;
}

// Text runs cut their clip to their own bounds and the canvas, so the DC's visible region
// serves them as it is.
DrawingClip whole_canvas_clip(DCObject& dc) {
    Canvas c = canvas_of(dc);
    return DrawingClip(dc, RECT{0, 0, c.width, c.height});
}

// Null text is fine for an empty run since nothing reads it. Negative counts are not caught here;
// callers with a signed count test for them separately.
bool valid_text(const char* text, int count) {
    return text || count == 0;
}

}  // namespace

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR face) {
    // The values are matched to LOGFONT's fields by position, so their order must follow the
    // struct. The empty braces zero the face name, and copying at most LF_FACESIZE - 1 characters
    // keeps its last byte as the terminator.
    LOGFONT lf{height,    width,   escapement,   orientation,   weight,  italic,         underline,
               strikeOut, charSet, outPrecision, clipPrecision, quality, pitchAndFamily, {}};
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

HFONT CreateFontIndirect(const LOGFONT* logfont) {
    if (!logfont) return 0;
    auto font = std::make_unique<FontObject>();
    font->log = *logfont;
    // The caller's face name may fill the whole array, so the copy is terminated before other code
    // reads it as a string.
    font->log.lfFaceName[LF_FACESIZE - 1] = 0;
    return add_object(std::move(font));
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics) {
    DCObject* dc = find_dc(hdc);
    if (!dc || !metrics) return FALSE;
    dc_font(*dc).fill_metrics(*metrics);
    const LOGFONT& lf = dc_logfont(*dc);
    // Set after fill_metrics() so that it can't overwrite them. Both flags come from the selected
    // LOGFONT, which is also what draw_run() goes by when it adds the lines.
    metrics->tmUnderlined = lf.lfUnderline ? 1 : 0;
    metrics->tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    return TRUE;
}

int GetTextFace(HDC hdc, int count, LPSTR face) {
    DCObject* dc = find_dc(hdc);
    if (!dc || !face || count <= 0) return 0;
    const std::string& name = dc_font(*dc).face;
    // `count` includes the terminator but the result does not: "System" with a count of 4 copies
    // "Sys" and returns 3. A count of 1 stores only the terminator.
    int n = std::min(int(name.size()), count - 1);
    std::memcpy(face, name.data(), std::size_t(n));
    face[n] = 0;
    return n;
}

DWORD GetTextExtent(HDC hdc, LPCSTR text, int count) {
    DCObject* dc = find_dc(hdc);
    if (!dc || !valid_text(text, count) || count < 0) return 0;
    RealFont& font = dc_font(*dc);
    // Width goes in the low word and font height in the high word. Each is cut to 16 bits, so a
    // width of 70000 comes back as 4464.
    return DWORD(MAKELONG(WORD(text_width(*dc, font, text, count)), WORD(font.height)));
}

BOOL GetCharWidth(HDC hdc, UINT first, UINT last, int* widths) {
    DCObject* dc = find_dc(hdc);
    if (!dc || !widths || first > last || last > 255) return FALSE;
    RealFont& font = dc_font(*dc);
    // These are the plain font advances; the DC's extra character spacing is not added, unlike in
    // GetTextExtent(). The caller's array needs last - first + 1 entries.
    for (UINT c = first; c <= last; ++c) widths[c - first] = font.advance(BYTE(c));
    return TRUE;
}

DWORD GetTabbedTextExtent(HDC hdc, LPCSTR text, int count, int tabCount, const int* tabStops) {
    DCObject* dc = find_dc(hdc);
    if (!dc || !valid_text(text, count) || count < 0) return 0;
    RealFont& font = dc_font(*dc);
    // Runs the same layout as TabbedTextOut() with a callback that draws nothing. Start and tab
    // origin are both 0, so stops count from the beginning of the text.
    int w = tabbed_layout(*dc, font, text, count, tabCount, tabStops, 0, 0, [](int, int, int) {});
    return DWORD(MAKELONG(WORD(w), WORD(font.height)));
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
    DCObject* dc = find_dc(hdc);
    if (!dc || !valid_text(text, count) || count < 0) return FALSE;
    // The temporary clip object lives until the whole expression ends, so its region is usable
    // throughout output_text().
    return output_text(*dc, x, y, text, count, nullptr, whole_canvas_clip(*dc).region());
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const int* dx) {
    DCObject* dc = find_dc(hdc);
    if (!dc || !valid_text(text, int(count))) return FALSE;
    Region clip = effective_clip(*dc);
    // This fill depends only on the option, not on the background mode, and must precede the text
    // it lies under. With a count of 0 the call just fills the rectangle.
    if (rect && (options & ETO_OPAQUE))
        fill_solid(*dc, to_surface(*dc, *rect), dc->state.bk_color, clip);
    // Narrows this call's own clip, so both the glyphs and any background drawn behind them stay
    // inside the rectangle.
    if (rect && (options & ETO_CLIPPED)) clip.intersect_rect(to_surface(*dc, *rect));
    return output_text(*dc, x, y, text, int(count), dx, clip);
}

LONG TabbedTextOut(HDC hdc, int x, int y, LPCSTR text, int count, int tabCount, const int* tabStops,
                   int tabOrigin) {
    DCObject* dc = find_dc(hdc);
    if (!dc || !valid_text(text, count) || count < 0) return 0;
    RealFont& font = dc_font(*dc);
    DrawingClip clip = whole_canvas_clip(*dc);
    bool opaque = dc->state.bk_mode == OPAQUE;
    // Passing tabOrigin apart from x lets pieces drawn by separate calls share columns. With
    // origin 10, x 30 and one stop of 50, a 15-wide piece ends at 45; that is 35 from the origin,
    // so the next piece starts at 10 + 50 = 60.
    int w = tabbed_layout(
        *dc, font, text, count, tabCount, tabStops, tabOrigin, x, [&](int start, int n, int at) {
            draw_run(*dc, font, at, y, text + start, n, nullptr, opaque, clip.region());
        });
    return MAKELONG(WORD(w), WORD(font.height));
}

int EnumFonts(HDC hdc, LPCSTR face, FONTENUMPROC proc, LPARAM data) {
    if (!find_dc(hdc) || !proc) return 0;
    // Stays 1 if no face matches; otherwise it holds the callback's latest answer, and a 0 ends
    // the enumeration at once.
    int result = 1;
    auto report = [&](const LOGFONT& lf, int type) {
        // The requested font is realized first so that the callback sees the size, weight, slant
        // and pitch actually obtained, with only the remaining fields taken from the request.
        RealFont& font = realize_font(lf);
        TEXTMETRIC tm{};
        font.fill_metrics(tm);
        LOGFONT out = lf;
        out.lfHeight = font.height;
        out.lfWidth = font.ave_width;
        out.lfWeight = font.weight;
        out.lfItalic = font.italic ? 1 : 0;
        out.lfCharSet = tm.tmCharSet;
        out.lfPitchAndFamily = BYTE(font.pitch_family);
        result = proc(&out, &tm, type, data);
        return result != 0;
    };
    auto logfont_for = [](const char* name, int height, int weight, int italic) {
        LOGFONT lf{};
        lf.lfHeight = height;
        lf.lfWeight = weight;
        lf.lfItalic = BYTE(italic);
        std::strncpy(lf.lfFaceName, name, LF_FACESIZE - 1);
        return lf;
    };
    // Raster faces: every size of the face asked for, or the first size of each face.
    const char* last_face = "";
    for (const RasterEntry& e : raster_fonts()) {
        // Heavier weights are left out except for the System face, and italic entries are left out
        // altogether.
        if (e.weight != FW_NORMAL && std::strcmp(e.face, "System") != 0) continue;
        if (e.italic) continue;
        // Without a requested face, an entry is skipped when its face equals the last one
        // reported, so entries of one face must be adjacent in raster_fonts() to be listed once.
        // With a requested face, case is ignored and every remaining size is reported.
        if (face ? strcasecmp(face, e.face) != 0 : std::strcmp(last_face, e.face) == 0) continue;
        last_face = e.face;
        if (!report(logfont_for(e.face, e.height, e.weight, 0), RASTER_FONTTYPE)) return result;
    }
    for (const TrueTypeFace& t : truetype_faces()) {
        if (face && strcasecmp(face, t.face) != 0) continue;
        // TrueType faces scale, so one sample size stands for each. The negative height asks for a
        // character height of 16 rather than a cell height.
        if (!report(logfont_for(t.face, -16, FW_NORMAL, 0), TRUETYPE_FONTTYPE)) return result;
    }
    return result;
}
