// Screenshots of the session's screen: writing one, and comparing one with a reference image.
#pragma once

#include <optional>
#include <string>

#include "gdi/screen.h"

namespace host {

// Writes the current screen as PNG; false and `error` when it cannot.
[[nodiscard]] bool write_screenshot(const std::string& path, std::string& error);

// The screen pixel at (x, y) as 0x00RRGGBB; nothing outside the screen.
std::optional<std::uint32_t> screen_pixel(int x, int y);

enum class Comparison { Same, ReferenceWritten, Different, Failed };
struct ComparisonResult {
    Comparison result;
    std::string message;
};
// Compares `surface` with the PNG at `reference`. A missing reference is written from the
// surface; a different one leaves the actual image beside it as NAME-ACTUAL.png and, where the
// sizes agree, the differences marked in red on the dimmed reference as NAME-DIFF.png.
ComparisonResult compare_with_reference(const session::gdi::Surface& surface,
                                        const std::string& reference);

}  // namespace host
