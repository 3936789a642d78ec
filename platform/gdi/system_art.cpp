// System cursors and icons. Cursors are drawn as white shapes with a black outline (or from a
// small character picture); icons from circles, triangles and glyphs of the built-in font.
#include "gdi/system_art.h"

#include <cmath>
#include <functional>

#include "gdi/builtin_font.h"

namespace session::gdi {

namespace {

// Each picture is built in an Art whose pixels start out clear: AND mask 1 and XOR colour 0 leave
// the screen as it is. The drawing helpers turn single pixels solid, or make them invert the
// screen, and later strokes overwrite earlier ones, so the order of calls is the stacking order.
// Cursors come from character pictures or from geometric shapes that get an outline, icons from
// discs, an octagon, filled rows and font glyphs. The two lookup functions at the end reset the
// caller's Art, pick the drawing by id and, for cursors, set the hot spot.
constexpr std::uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000, kYellow = 0xFFFF00,
                        kBlue = 0x0000FF, kNavy = 0x000080, kGray = 0xC0C0C0, kDarkGray = 0x808080;

// Clearing the AND mask removes the screen pixel, so the XOR colour shows unchanged. Points
// outside the art are dropped, which lets callers draw shapes that run over the edge.
void opaque(Art& a, int x, int y, std::uint32_t color) {
    if (x < 0 || y < 0 || x >= a.width || y >= a.height) return;
    a.and_mask[std::size_t(y * a.width + x)] = 0;
    a.xor_pixels[std::size_t(y * a.width + x)] = color;
}

// A character picture: 'X' black, 'O' white, '~' inverts the screen, anything else is clear.
void picture(Art& a, std::initializer_list<const char*> rows) {
    int y = 0;
    for (const char* row : rows) {
        for (int x = 0; row[x]; ++x) {
            if (row[x] == 'X') opaque(a, x, y, kBlack);
            if (row[x] == 'O') opaque(a, x, y, kWhite);
            // Keeping the AND mask at 1 while XORing with white is what inverts the screen. This
            // write has no bounds check, unlike opaque(), so a '~' must lie within the art's width
            // and height.
            if (row[x] == '~') a.xor_pixels[std::size_t(y * a.width + x)] = kWhite;
        }
        ++y;
    }
}

using Shape = std::function<bool(double x, double y)>;

// A white shape with a one-pixel black outline around it.
void outlined(Art& a, const Shape& inside) {
    // Shapes are tested at pixel centres: pixel 10 is sampled at 10.5. A shape centred on a whole
    // number such as 11 is therefore symmetric about the line between pixels 10 and 11.
    auto in = [&](int x, int y) { return inside(x + 0.5, y + 0.5); };
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (in(x, y)) {
                opaque(a, x, y, kWhite);
                continue;
            }
            // An outside pixel turns black if one of its eight neighbours is inside, so the
            // outline also closes around diagonal corners. Neighbours may lie outside the art, so
            // a shape must accept coordinates such as -0.5.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (in(x + dx, y + dy)) opaque(a, x, y, kBlack);
        }
}

// A double-headed arrow through (cx, cy) along the unit direction (ux, uy).
Shape double_arrow(double cx, double cy, double ux, double uy, double half, double head) {
    return [=](double x, double y) {
        // Turns the point into arrow coordinates: u runs along the shaft from the centre, v across
        // it. This keeps distances in pixels only because (ux, uy) has length 1.
        double u = (x - cx) * ux + (y - cy) * uy, v = -(x - cx) * uy + (y - cy) * ux;
        double from_tip = half - std::abs(u);
        if (from_tip < 0) return false;
        // The head widens by one pixel to each side per pixel from the tip. With half 10 and head
        // 4, a horizontal arrow's pixel centres at u = 7.5 are 2.5 from the tip and allow |v| up
        // to 3, six pixels across; at u = 5.5 the shaft rule applies and leaves two.
        if (from_tip <= head) return std::abs(v) <= from_tip + 0.5;
        return std::abs(v) <= 0.5;
    };
}

void disc(Art& a, double cx, double cy, double r, std::uint32_t fill, std::uint32_t edge) {
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            // The centre is given in pixel-edge coordinates, so 16 is the middle of a 32-pixel
            // art. The outermost pixel of the radius takes the edge colour.
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d <= r - 1)
                opaque(a, x, y, fill);
            else if (d <= r)
                opaque(a, x, y, edge);
        }
}

// A character of the built-in font, doubled horizontally, centred on (cx, cy).
void glyph(Art& a, char ch, int cx, int cy, std::uint32_t color) {
    auto rows = builtin_glyph(BYTE(ch));
    for (int r = 0; r < kBuiltinHeight; ++r)
        for (int c = 0; c < 8; ++c)
            if ((rows[std::size_t(r)] >> (7 - c)) & 1) {
                // Bit 7 is the leftmost column and each column becomes two pixels. The extra
                // column shift puts column 1, not column 0, at cx - 8: with cx = 17, column 0
                // starts at x = 7 and column 1 at x = 9.
                int x = cx - 8 + (c - 1) * 2, y = cy - 8 + r;
                opaque(a, x, y, color);
                opaque(a, x + 1, y, color);
            }
}

void arrow(Art& a) {
    // The hot spot stays at its default (0, 0), which is the arrow's tip in the first row.
    picture(a, {"X", "XX", "XOX", "XOOX", "XOOOX", "XOOOOX", "XOOOOOX", "XOOOOOOX", "XOOOOOOOX",
                "XOOOOOOOOX", "XOOOOOXXXXX", "XOOXOOX", "XOX XOOX", "XX  XOOX", "X    XOOX",
                "     XOOX", "      XOOX", "      XOOX", "       XX"});
}

void ibeam(Art& a) {
    picture(a, {"~~~ ~~~", "   ~", "   ~", "   ~", "   ~", "   ~", "   ~", "   ~", "   ~", "   ~",
                "   ~", "   ~", "   ~", "   ~", "   ~", "~~~ ~~~"});
    // Column 3 is the stem, and row 8 is the middle of the 16 rows.
    a.hotspot = POINT{3, 8};
}

void hourglass(Art& a) {
    picture(a, {"XXXXXXXXXXXXXXXX", "XOOOOOOOOOOOOOOX", "XXXXXXXXXXXXXXXX", " XOOOOOOOOOOOOX",
                " XOOXXXXXXXXOOX",  " XOOOXXXXXXOOOX",  "  XOOOXXXXOOOX",   "   XOOOXXOOOX",
                "    XOOOOOOX",     "     XOOOOX",      "     XOXXOX",      "    XOOXXOOX",
                "   XOOOOXOOOX",    "  XOOOOOOOOOOX",   " XOOOOOXXOOOOOX",  " XOOOOXXXXOOOOX",
                " XOOXXXXXXXXOOX",  "XXXXXXXXXXXXXXXX", "XOOOOOOOOOOOOOOX", "XXXXXXXXXXXXXXXX"});
    a.hotspot = POINT{8, 10};
}

// A red octagon with a black outline and the word STOP in white capitals of 5 x 7 pixels.
void stop_sign(Art& a) {
    constexpr double kApothem = 15.5;
    auto inside = [](double dx, double dy, double r) {
        // The sum limit is r times the square root of 2, which puts the slanted sides at the same
        // distance r from the centre as the straight ones. With r = 15.5 the sum may reach 21.9,
        // so the top row, where |dy| = 15.5, covers columns 10 to 21.
        return std::abs(dx) <= r && std::abs(dy) <= r && std::abs(dx) + std::abs(dy) <= r * 1.4142;
    };
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            double dx = x + 0.5 - 16, dy = y + 0.5 - 16;
            if (inside(dx, dy, kApothem))
                opaque(a, x, y, inside(dx, dy, kApothem - 1.0) ? kRed : kBlack);
        }
    static const char* const kLetters[4][7] = {
        {".###.", "#...#", "#....", ".###.", "....#", "#...#", ".###."},
        {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."},
        {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},
        {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."},
    };
    // Letters are 5 wide with a gap of 1, so the word covers columns 5 to 27 and rows 13 to 19. It
    // must follow the octagon, whose red would otherwise cover it.
    for (int letter = 0; letter < 4; ++letter)
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (kLetters[letter][row][col] == '#')
                    opaque(a, 5 + letter * 6 + col, 13 + row, kWhite);
}

}  // namespace

bool system_cursor_art(WORD id, Art& a) {
    // The reset happens before the id is checked, so an unknown id leaves the caller with a clear
    // 32 x 32 art.
    a = Art{};
    const double r2 = std::sqrt(0.5);
    switch (id) {
        case 32512:
            arrow(a);
            return true;
        case 32513:
            ibeam(a);
            return true;
        case 32514:
            hourglass(a);
            return true;
        case 32515:  // cross
            outlined(a, [](double x, double y) {
                return (std::abs(x - 11) <= 0.5 && std::abs(y - 11) <= 10) ||
                       (std::abs(y - 11) <= 0.5 && std::abs(x - 11) <= 10);
            });
            // The bars meet at 11, between pixels 10 and 11, so the hot spot is the upper left of
            // the four middle pixels.
            a.hotspot = POINT{10, 10};
            return true;
        case 32516: {  // up arrow
            Shape s = [](double x, double y) {
                if (y < 1 || y > 22) return false;
                // The head grows from two pixels in row 1 to fourteen in row 7; below it the stem
                // is six pixels wide.
                if (y <= 8) return std::abs(x - 9) <= y - 1 + 0.5;
                return std::abs(x - 9) <= 2.5;
            };
            outlined(a, s);
            a.hotspot = POINT{8, 1};
            return true;
        }
        case 32640: {  // four-way size
            Shape we = double_arrow(11, 11, 1, 0, 10, 4), ns = double_arrow(11, 11, 0, 1, 10, 4);
            // The two arrows are joined before outlining, so no black line cuts through the middle
            // where they cross.
            outlined(a, [=](double x, double y) { return we(x, y) || ns(x, y); });
            a.hotspot = POINT{10, 10};
            return true;
        }
        case 32641:  // icon being dragged: an empty box
            outlined(a, [](double x, double y) {
                bool in = x > 1 && x < 21 && y > 1 && y < 21;
                bool hole = x > 3 && x < 19 && y > 3 && y < 19;
                return in && !hole;
            });
            a.hotspot = POINT{11, 11};
            return true;
        case 32642:
            // y grows downwards, so equal signs give the arrow from upper left to lower right, and
            // the negative uy in the next case gives the other diagonal.
            outlined(a, double_arrow(11, 11, r2, r2, 10, 4));
            break;
        case 32643:
            outlined(a, double_arrow(11, 11, r2, -r2, 10, 4));
            break;
        case 32644:
            outlined(a, double_arrow(11, 11, 1, 0, 11, 4));
            break;
        case 32645:
            outlined(a, double_arrow(11, 11, 0, 1, 11, 4));
            break;
        default:
            return false;
    }
    a.hotspot = POINT{10, 10};
    return true;
}

bool system_icon_art(WORD id, Art& a) {
    a = Art{};
    // Icon ids are a separate set from cursor ids although the numbers overlap: 32512 is the arrow
    // there and the application window here.
    switch (id) {
        case 32512:  // application: a plain window
            for (int y = 4; y < 28; ++y)
                for (int x = 2; x < 30; ++x) {
                    bool edge = x == 2 || x == 29 || y == 4 || y == 27 || y == 9;
                    opaque(a, x, y, edge ? kBlack : (y < 9 ? kNavy : kWhite));
                }
            // Drawn over the finished title bar: a grey box in columns 3 to 6 with a black divider
            // at column 7.
            for (int y = 5; y < 9; ++y)
                for (int x = 3; x < 8; ++x) opaque(a, x, y, x == 7 ? kBlack : kGray);
            return true;
        case 32513:  // hand: a red stop sign, an octagon with "STOP" across it
            stop_sign(a);
            return true;
        case 32514:  // question: a white balloon with a blue question mark
            disc(a, 16, 15, 14, kWhite, kBlack);
            // The balloon's tail starts on the disc's black rim at (8, 26) and steps down and left
            // to (5, 29).
            for (int k = 0; k < 4; ++k) opaque(a, 8 - k, 26 + k, kBlack);
            glyph(a, '?', 17, 15, kBlue);
            return true;
        case 32515:  // exclamation: a yellow triangle with a black mark
            for (int y = 2; y < 30; ++y)
                for (int x = 0; x < 32; ++x) {
                    // The half width grows by 0.55 per row, from 0.5 in row 2 (two pixels) to
                    // 15.35 in row 29 (columns 1 to 30). The outer 1.2 pixels and the bottom row
                    // are black, so yellow first appears in row 5.
                    double half = (y - 2) * 0.55 + 0.5, d = std::abs(x + 0.5 - 16);
                    if (d <= half) opaque(a, x, y, d > half - 1.2 || y == 29 ? kBlack : kYellow);
                }
            glyph(a, '!', 17, 18, kBlack);
            return true;
        case 32516:  // asterisk (information): a white disc with a blue letter i
            disc(a, 16, 16, 15, kWhite, kDarkGray);
            glyph(a, 'i', 17, 16, kBlue);
            return true;
        default:
            return false;
    }
}

}  // namespace session::gdi
