// PNG screenshots: what is written reads back pixel for pixel.
#include "host/png_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "harness/harness.h"

namespace {

// GoogleTest builds a new fixture object for each test, so dir_ is initialised anew for each one
// and files from one test are not passed on to the next through it.
class PngFile : public ::testing::Test {
  protected:
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code doesn't throw, so a directory that can't be removed
        // doesn't fail the test.
        std::filesystem::remove_all(dir_, ec);
    }
    std::string path(const char* name) { return (dir_ / name).string(); }

    std::filesystem::path dir_ = harness::make_temporary_directory("vantrell-png");
};

TEST_F(PngFile, WrittenImageReadsBackExactly) {
    session::gdi::Surface surface;
    // Unequal sides, with an odd width, make swapped dimensions or padded rows show up in the
    // comparison.
    surface.width = 7;
    surface.height = 3;
    for (int i = 0; i < surface.width * surface.height; ++i)
        surface.pixels.push_back(static_cast<std::uint32_t>(i * 0x0A1B2C) & 0x00FFFFFF);
    surface.pixels[0] = 0x00C0C0C0;
    // Index 20 is the last of the 7 * 3 = 21 pixels.
    surface.pixels[20] = 0x00FFFFFF;
    std::string error;
    ASSERT_TRUE(host::write_png(path("round.png"), surface, error)) << error;
    const auto back = host::read_png(path("round.png"), error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(back->width, 7);
    EXPECT_EQ(back->height, 3);
    // All 32 bits are compared, so the unused top byte must come back as zero.
    EXPECT_EQ(back->pixels, surface.pixels);
}

TEST_F(PngFile, UnwritableOrEmptyImagesFail) {
    session::gdi::Surface surface{2, 2, {0, 0, 0, 0}};
    std::string error;
    EXPECT_FALSE(host::write_png(path("no/such/dir/x.png"), surface, error));
    EXPECT_FALSE(error.empty());
    session::gdi::Surface empty;
    EXPECT_FALSE(host::write_png(path("empty.png"), empty, error));
    // A surface needs width times height pixels: 4 x 4 calls for 16, and only 3 are given.
    session::gdi::Surface short_pixels{4, 4, {1, 2, 3}};
    EXPECT_FALSE(host::write_png(path("short.png"), short_pixels, error));
}

TEST_F(PngFile, MissingOrDamagedFilesDoNotRead) {
    std::string error;
    EXPECT_FALSE(host::read_png(path("missing.png"), error).has_value());
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // read_png opens it.
    std::ofstream(path("junk.png")) << "not a png at all";
    EXPECT_FALSE(host::read_png(path("junk.png"), error).has_value());
}

}  // namespace
