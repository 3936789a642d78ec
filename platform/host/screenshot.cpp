// Screenshots and reference comparisons.
#include "host/screenshot.h"

#include <filesystem>

#include "host/png_file.h"

namespace host {

bool write_screenshot(const std::string& path, std::string& error) {
    return write_png(path, session::gdi::screen(), error);
}

std::optional<std::uint32_t> screen_pixel(int x, int y) {
    const auto& s = session::gdi::screen();
    // The right and bottom edges are exclusive: on a screen 640 wide, x = 639 is the last column.
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) return std::nullopt;
    // Pixels lie row by row, so (3, 2) on a screen 640 wide is index 2 * 640 + 3 = 1283. The mask
    // clears the top byte, which is not part of the colour.
    return s.pixels[static_cast<std::size_t>(y) * s.width + x] & 0x00FFFFFF;
}

namespace {

// The reference dimmed to a third of its brightness, with every differing pixel in bright red,
// so a change shows at a glance where it is.
session::gdi::Surface difference_image(const session::gdi::Surface& actual,
                                       const session::gdi::Surface& expected) {
    // Both images must have the same size, as the loop uses one index for the two; the caller
    // checks this first.
    session::gdi::Surface image = expected;
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const std::uint32_t p = expected.pixels[i];
        // The top byte does not count as a difference. A matching pixel has each channel divided
        // by three, so 0xFF becomes 0x55 and no dimmed pixel can be as bright as the red marks.
        if ((actual.pixels[i] & 0x00FFFFFF) != (p & 0x00FFFFFF))
            image.pixels[i] = 0x00FF0000;
        else
            image.pixels[i] =
                ((p >> 16 & 0xFF) / 3) << 16 | ((p >> 8 & 0xFF) / 3) << 8 | (p & 0xFF) / 3;
    }
    return image;
}

}  // namespace

ComparisonResult compare_with_reference(const session::gdi::Surface& surface,
                                        const std::string& reference) {
    std::string error;
    const std::filesystem::path ref(reference);
    if (!std::filesystem::exists(ref)) {
        // A folder that cannot be made is not reported here, because write_png then fails and
        // gives the reason.
        std::error_code ignored;
        if (ref.has_parent_path()) std::filesystem::create_directories(ref.parent_path(), ignored);
        if (!write_png(reference, surface, error)) return {Comparison::Failed, error};
        return {Comparison::ReferenceWritten, "wrote the missing reference " + reference};
    }
    const auto expected = read_png(reference, error);
    if (!expected) return {Comparison::Failed, "cannot read " + reference + ": " + error};
    std::string difference;
    if (expected->width != surface.width || expected->height != surface.height) {
        difference = "size " + std::to_string(surface.width) + "x" +
                     std::to_string(surface.height) + ", reference " +
                     std::to_string(expected->width) + "x" + std::to_string(expected->height);
    } else {
        std::size_t count = 0, first = 0;
        for (std::size_t i = 0; i < surface.pixels.size(); ++i) {
            // Only the surface's pixel needs the mask, since read_png leaves the top byte at zero.
            if ((surface.pixels[i] & 0x00FFFFFF) == expected->pixels[i]) continue;
            // The test sees the count before it is raised, so `first` is set once, at the first
            // difference.
            if (count++ == 0) first = i;
        }
        // Returns before any file is written, so a match leaves -ACTUAL and -DIFF files of an
        // earlier run in place.
        if (count == 0) return {Comparison::Same, ""};
        // The index is turned back into a position: with a width of 640, 1283 gives column 3, row
        // 2.
        difference = std::to_string(count) + " pixels differ, the first at (" +
                     std::to_string(first % surface.width) + "," +
                     std::to_string(first / surface.width) + ")";
    }
    // The extra files go beside the reference and keep its extension: shots/a.png leads to
    // shots/a-ACTUAL.png.
    const std::filesystem::path actual =
        ref.parent_path() / (ref.stem().string() + "-ACTUAL" + ref.extension().string());
    // A failed write only adds its reason to the message; the result stays Different.
    if (!write_png(actual.string(), surface, error))
        difference += "; " + error;
    else
        difference += "; actual image in " + actual.string();
    // Images of different sizes have no pixel-by-pixel match, so difference_image is skipped for
    // them.
    if (expected->width == surface.width && expected->height == surface.height) {
        const std::filesystem::path diff =
            ref.parent_path() / (ref.stem().string() + "-DIFF" + ref.extension().string());
        // When this write fails, the message simply does not mention a difference image.
        if (write_png(diff.string(), difference_image(surface, *expected), error))
            difference += ", differences in " + diff.string();
    }
    return {Comparison::Different, difference};
}

}  // namespace host
