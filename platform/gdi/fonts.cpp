// Font mapping and glyph loading. Raster faces take their metrics from the font table and
// their glyphs from the X11 bitmap fonts, packed at build time; TrueType faces are scaled by
// FreeType and rendered mono, without antialiasing, as Windows 3.1 drew them.
#include "gdi/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

#include "gdi/builtin_font.h"

namespace session::gdi {

namespace {

// Turns a LOGFONT into a RealFont and supplies its glyphs. realize_font chooses a face by name,
// precision and family; realize_raster or realize_truetype then finds or builds the font in a
// shared cache. Glyphs are loaded one by one on first use, from packed data, a FreeType face or
// the built-in font. Each FontObject remembers its RealFont by pointer, so text calls go through
// the mapping only once.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

// Opens a face; a missing or unreadable file is reported once and answers nullptr.
FT_Face open_face(const std::string& path) {
    // Lives as long as the process, so a path is reported once however many sizes ask for it.
    static std::set<std::string> reported;
    FT_Face face = nullptr;
    // When FreeType could not start, each file takes the failure path below and counts as missing.
    if (library() && FT_New_Face(library(), path.c_str(), 0, &face) == 0) return face;
    if (reported.insert(path).second)
        std::fprintf(stderr, "vantrell: font file %s is missing; using the built-in font\n",
                     path.c_str());
    return nullptr;
}

// These must match the glyphs RealFont::load makes from the built-in font, or layout and drawing
// would disagree.
void use_builtin_metrics(RealFont& f) {
    f.height = kBuiltinHeight;
    f.ascent = kBuiltinAscent;
    f.internal_leading = 0;
    f.ave_width = f.max_width = kBuiltinWidth;
}

bool is_bold(int weight) {
    return weight >= FW_SEMIBOLD;
}

// The character height of a TrueType request with height 0.
constexpr int kDefaultEm = 12;

// How far a raster size is from the request (lower is better), ties going to the smaller.
int size_distance(const RasterEntry& e, int height) {
    // A negative height asks for the character height, without internal leading; a positive one
    // asks for the whole cell.
    int have = height < 0 ? e.height - e.internal_leading : e.height;
    int want = height < 0 ? -height : height;
    // Doubling leaves room for the tie-break: for a request of 14, a 13 scores 2 and a 15 scores
    // 3, so the smaller wins.
    int d = std::abs(have - want) * 2;
    return have > want ? d + 1 : d;
}

const char* fallback_raster_face(const LOGFONT& lf) {
    int family = lf.lfPitchAndFamily & 0xF0, pitch = lf.lfPitchAndFamily & 0x03;
    // Pitch is tested ahead of the other families, so a fixed pitch request gets Courier even when
    // it names FF_ROMAN or FF_SWISS.
    if (pitch == FIXED_PITCH || family == FF_MODERN) return "Courier";
    if (family == FF_ROMAN) return "Tms Rmn";
    if (family == FF_SWISS || lf.lfHeight != 0) return "Helv";
    return "System";
}

const TrueTypeFace* find_truetype(const char* name) {
    for (const TrueTypeFace& t : truetype_faces())
        if (strcasecmp(t.face, name) == 0) return &t;
    return nullptr;
}

bool has_raster_face(const char* name) {
    for (const RasterEntry& e : raster_fonts())
        if (strcasecmp(e.face, name) == 0) return true;
    return false;
}

// Depends on the table's order: entry 2 serves fixed pitch, entry 1 roman, entry 0 the rest.
// Reordering the table changes the fallbacks.
const TrueTypeFace& fallback_truetype(const LOGFONT& lf) {
    auto faces = truetype_faces();
    int family = lf.lfPitchAndFamily & 0xF0, pitch = lf.lfPitchAndFamily & 0x03;
    if (pitch == FIXED_PITCH || family == FF_MODERN) return faces[2];
    if (family == FF_ROMAN) return faces[1];
    return faces[0];
}

// The face must be in the raster table, since best is dereferenced at the end; realize_font makes
// sure with has_raster_face or passes a fallback name.
const RasterEntry& pick_raster(const char* face, const LOGFONT& lf) {
    const RasterEntry* best = nullptr;
    std::tuple<int, int, int> best_score{};
    for (const RasterEntry& e : raster_fonts()) {
        if (strcasecmp(e.face, face) != 0) continue;
        // With height 0 the size itself is the score, so the smallest size in the wanted style
        // wins.
        int size = lf.lfHeight == 0 ? e.height : size_distance(e, lf.lfHeight);
        // Style first: every face has all four styles, so a size never costs the weight.
        std::tuple<int, int, int> score{is_bold(e.weight) != is_bold(lf.lfWeight),
                                        (e.italic != 0) != (lf.lfItalic != 0), size};
        // Tuples compare from left to right, so size decides only between equal styles; the strict
        // test keeps the earlier entry on a full tie.
        if (!best || score < best_score) best = &e, best_score = score;
    }
    return *best;
}

// The key starts with 0 for raster fonts and 1 plus the face index for TrueType, so the two kinds
// cannot collide. Entries are not removed here, because FontObject::realized keeps plain pointers
// to them.
struct Cache {
    std::map<std::tuple<int, int, int>, std::unique_ptr<RealFont>> fonts;
};

Cache& cache() {
    static Cache c;
    return c;
}

RealFont& realize_raster(const RasterEntry& e) {
    // The index comes from the entry's address, so e must refer into the table itself, not to a
    // copy.
    auto key = std::make_tuple(0, int(&e - raster_fonts().data()), 0);
    auto& slot = cache().fonts[key];
    if (slot) return *slot;
    slot = std::make_unique<RealFont>();
    RealFont& f = *slot;
    f.face = e.face;
    f.weight = e.weight;
    f.italic = e.italic != 0;
    f.pitch_family = e.pitch_family;
    f.height = e.height;
    f.ascent = e.ascent;
    f.internal_leading = e.internal_leading;
    f.ave_width = e.ave_width;
    f.max_width = e.max_width;
    if (e.file) {
        f.packed = packed_raster_face(std::size_t(&e - raster_fonts().data()));
        if (f.packed) return f;
        FT_Face face = open_face(std::string(kRasterFontDir) + e.file);
        if (face && face->num_fixed_sizes > 0) FT_Select_Size(face, 0);
        f.ft_face = face;
        // Without packed glyphs or a file, the built-in font is drawn, so the table's metrics give
        // way to its own.
        if (!face) use_builtin_metrics(f);
    }
    return f;
}

RealFont& realize_truetype(const TrueTypeFace& t, const LOGFONT& lf) {
    // Indexes files[]: 0 regular, 1 bold, 2 italic, 3 both.
    int style = (is_bold(lf.lfWeight) ? 1 : 0) + (lf.lfItalic ? 2 : 0);
    int face_index = int(&t - truetype_faces().data());
    // Height 0 becomes -12 before the key is made, so it shares a cache entry with an explicit
    // -12.
    int height = lf.lfHeight == 0 ? -kDefaultEm : lf.lfHeight;
    auto key = std::make_tuple(1 + face_index, style, height);
    auto& slot = cache().fonts[key];
    if (slot) return *slot;
    slot = std::make_unique<RealFont>();
    RealFont& f = *slot;
    f.face = t.face;
    f.weight = is_bold(lf.lfWeight) ? FW_BOLD : FW_NORMAL;
    f.italic = lf.lfItalic != 0;
    f.pitch_family = t.pitch_family;
    f.truetype = true;
    FT_Face face = open_face(std::string(kTrueTypeDir) + t.files[style]);
    f.ft_face = face;
    if (!face) {
        use_builtin_metrics(f);
        return f;
    }
    double span = double(face->ascender - face->descender);
    // A positive height is a cell height and is scaled down to the em. With 1000 units per em,
    // ascender 900 and descender -300, height 24 gives em 20, ascent 18, descent 6 and internal
    // leading 4.
    int em =
        height < 0 ? -height : std::max(1, int(std::lround(height * face->units_per_EM / span)));
    // Must come before the widths are measured, since advance() loads glyphs at the current size.
    // Every RealFont opens its own face, so sizes do not disturb each other.
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(em));
    f.ascent = int(std::lround(face->ascender * em / double(face->units_per_EM)));
    int descent = int(std::lround(-face->descender * em / double(face->units_per_EM)));
    f.height = f.ascent + descent;
    f.internal_leading = std::max(0, f.height - em);
    int sum = 0;
    for (int c = 'a'; c <= 'z'; ++c) sum += f.advance(BYTE(c));
    f.ave_width = int(std::lround(sum / 26.0));
    for (int c = 32; c < 256; ++c) f.max_width = std::max(f.max_width, f.advance(BYTE(c)));
    return f;
}

}  // namespace

Glyph RealFont::load(BYTE ch) const {
    if (packed) return unpack_glyph(*packed, ch);
    auto* face = static_cast<FT_Face>(ft_face);
    if (face) return load_ft_glyph(face, ch);
    Glyph g;
    auto rows = builtin_glyph(ch);
    g.advance = g.width = kBuiltinWidth;
    g.rows = kBuiltinHeight;
    g.top = kBuiltinAscent;
    g.bits.resize(std::size_t(g.width * g.rows));
    // Spreads each row byte into one element per pixel, bit 7 first: a row of 0x81 sets x = 0 and
    // x = 7.
    for (int y = 0; y < g.rows; ++y)
        for (int x = 0; x < g.width; ++x)
            g.bits[std::size_t(y * g.width + x)] = (rows[std::size_t(y)] >> (7 - x)) & 1;
    return g;
}

const Glyph& RealFont::glyph(BYTE ch) {
    auto& slot = cache_[ch];
    // Keeps the loaded glyph for the life of the font, so the returned reference stays valid as
    // long as the RealFont does.
    if (!slot) slot = load(ch);
    return *slot;
}

void RealFont::fill_metrics(TEXTMETRIC& tm) const {
    tm = TEXTMETRIC{};
    tm.tmHeight = height;
    tm.tmAscent = ascent;
    tm.tmDescent = height - ascent;
    tm.tmInternalLeading = internal_leading;
    tm.tmExternalLeading = 0;
    tm.tmAveCharWidth = ave_width;
    tm.tmMaxCharWidth = max_width;
    tm.tmWeight = weight;
    tm.tmItalic = italic ? 1 : 0;
    tm.tmFirstChar = 32;
    tm.tmLastChar = 255;
    // Held as an offset from tmFirstChar, as is the break character: '?' is 63, so 31 is stored,
    // and the space gives 0.
    tm.tmDefaultChar = '?' - 32;
    tm.tmBreakChar = ' ' - 32;
    // Set for variable pitch, as Windows reports it.
    BYTE pitch = (pitch_family & 0x03) == FIXED_PITCH ? 0 : TMPF_FIXED_PITCH;
    tm.tmPitchAndFamily = BYTE((pitch_family & 0xF0) | pitch | (truetype ? TMPF_TRUETYPE : 0));
    tm.tmCharSet = face == "Terminal" ? OEM_CHARSET : ANSI_CHARSET;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
}

RealFont& realize_font(const LOGFONT& lf) {
    // One byte longer than the face name and zeroed, so a name that fills its field still ends in
    // a null.
    char name[LF_FACESIZE + 1] = {};
    std::memcpy(name, lf.lfFaceName, LF_FACESIZE);
    bool tt_only = lf.lfOutPrecision == OUT_TT_ONLY_PRECIS;
    // A TrueType name wins whatever the precision. A raster name is honoured unless only TrueType
    // is allowed, and unknown names fall back by pitch and family.
    if (const TrueTypeFace* t = find_truetype(name)) return realize_truetype(*t, lf);
    if (!tt_only && has_raster_face(name)) return realize_raster(pick_raster(name, lf));
    if (tt_only || lf.lfOutPrecision == OUT_TT_PRECIS)
        return realize_truetype(fallback_truetype(lf), lf);
    return realize_raster(pick_raster(fallback_raster_face(lf), lf));
}

namespace {
FontObject& dc_font_object(DCObject& dc) {
    if (FontObject* f = lookup<FontObject>(dc.state.font)) return *f;
    return *lookup<FontObject>(stock_object(SYSTEM_FONT));
}
}  // namespace

const LOGFONT& dc_logfont(DCObject& dc) {
    return dc_font_object(dc).log;
}

// The mapping is made once per font object: text calls ask for it every time.
RealFont& dc_font(DCObject& dc) {
    FontObject& f = dc_font_object(dc);
    // Later changes to f.log would go unnoticed unless realized were cleared as well.
    if (!f.realized) f.realized = &realize_font(f.log);
    return *f.realized;
}

}  // namespace session::gdi
