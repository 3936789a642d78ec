// The raster faces packed at build time: every glyph of every face is the one FreeType reads
// from the font file at run time, and a face is packed wherever its file exists.
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <string>

#include "gdi/font_table.h"
#include "gdi/packed_fonts.h"

namespace {

using namespace session::gdi;

TEST(PackedFonts, EveryGlyphIsTheOneTheFontFileHolds) {
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    int faces = 0;
    for (std::size_t i = 0; i < raster_fonts().size(); ++i) {
        const RasterEntry& e = raster_fonts()[i];
        const PackedFace* packed = packed_raster_face(i);
        if (!e.file) {
            EXPECT_EQ(packed, nullptr) << e.face;
            continue;
        }
        const std::string path = std::string(kRasterFontDir) + e.file;
        if (!std::filesystem::exists(path)) continue;  // then it is read (and missed) at run time
        ASSERT_NE(packed, nullptr) << e.file;
        EXPECT_STREQ(packed->file, e.file);
        FT_Face face = nullptr;
        ASSERT_EQ(FT_New_Face(library, path.c_str(), 0, &face), 0) << path;
        if (face->num_fixed_sizes > 0) FT_Select_Size(face, 0);
        for (int ch = 0; ch < 256; ++ch) {
            Glyph want = load_ft_glyph(face, BYTE(ch)), got = unpack_glyph(*packed, BYTE(ch));
            ASSERT_EQ(got.advance, want.advance) << e.file << " character " << ch;
            ASSERT_EQ(got.left, want.left) << e.file << " character " << ch;
            ASSERT_EQ(got.top, want.top) << e.file << " character " << ch;
            ASSERT_EQ(got.width, want.width) << e.file << " character " << ch;
            ASSERT_EQ(got.rows, want.rows) << e.file << " character " << ch;
            ASSERT_EQ(got.bits, want.bits) << e.file << " character " << ch;
        }
        FT_Done_Face(face);
        ++faces;
    }
    FT_Done_FreeType(library);
    EXPECT_GT(faces, 0) << "no raster font file is installed";
}

}  // namespace
