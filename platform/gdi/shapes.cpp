// Lines and shapes: MoveTo/LineTo, Polyline, Polygon, Rectangle, RoundRect and Ellipse, drawn
// with the selected pen (binary raster code) and brush.
#include <algorithm>
#include <cmath>
#include <vector>

#include "gdi/draw.h"

using namespace session::gdi;

namespace {

// On/off run lengths of the styled pens, starting with "on".
struct Dashes {
    int runs[6];
    int count;
};

constexpr Dashes kDashes[] = {
    {{1}, 0},                 // PS_SOLID
    {{18, 6}, 2},             // PS_DASH
    {{3, 3}, 2},              // PS_DOT
    {{9, 6, 3, 6}, 4},        // PS_DASHDOT
    {{9, 3, 3, 3, 3, 3}, 6},  // PS_DASHDOTDOT
};

// Draws pen pixels in surface coordinates. Wide pens mark a square per point in a mask first,
// so that raster codes like XOR touch each pixel once.
class PenPainter {
  public:
    explicit PenPainter(DCObject& dc)
        : dc_(dc), canvas_(canvas_of(dc)), clip_(effective_clip(dc)), pen_(current_pen(dc)) {
        color_ = pixel_of(pen_.lopnColor, canvas_.mono);
        gap_ = pixel_of(dc.state.bk_color, canvas_.mono);
        width_ = std::max(1, pen_.lopnWidth.x);
        styled_ = width_ == 1 && pen_.lopnStyle >= PS_DASH && pen_.lopnStyle <= PS_DASHDOTDOT;
    }
    bool visible() const { return pen_.lopnStyle != PS_NULL; }
    int width() const { return width_; }

    // From a to b, leaving out b itself.
    void line(POINT a, POINT b) {
        int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
        int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
        int err = dx + dy;
        POINT p = a;
        while (p.x != b.x || p.y != b.y) {
            plot(p);
            int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                p.x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                p.y += sy;
            }
        }
    }

    // One pixel of an outline whose thickness the caller lays out itself.
    void pixel(POINT p) {
        if (width_ > 1)
            wide_.push_back(p);
        else
            plot(p);
    }

    // One point of a line: a square of the pen's width for wide pens.
    void plot(POINT p) {
        if (width_ > 1) {
            int half = width_ / 2;
            for (int y = p.y - half; y < p.y - half + width_; ++y)
                for (int x = p.x - half; x < p.x - half + width_; ++x) wide_.push_back({x, y});
            return;
        }
        if (!styled_) {
            raster_pixel(canvas_, clip_, p.x, p.y, color_, dc_.state.rop2);
            return;
        }
        const Dashes& d = kDashes[pen_.lopnStyle];
        int period = 0;
        for (int i = 0; i < d.count; ++i) period += d.runs[i];
        int at = step_++ % period, run = 0;
        while (at >= d.runs[run]) at -= d.runs[run++];
        if (run % 2 == 0)
            raster_pixel(canvas_, clip_, p.x, p.y, color_, dc_.state.rop2);
        else if (dc_.state.bk_mode == OPAQUE)
            raster_pixel(canvas_, clip_, p.x, p.y, gap_, dc_.state.rop2);
    }

    ~PenPainter() {
        std::sort(wide_.begin(), wide_.end(),
                  [](POINT a, POINT b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        auto same = [](POINT a, POINT b) { return a.x == b.x && a.y == b.y; };
        wide_.erase(std::unique(wide_.begin(), wide_.end(), same), wide_.end());
        for (POINT p : wide_) raster_pixel(canvas_, clip_, p.x, p.y, color_, dc_.state.rop2);
    }

  private:
    DCObject& dc_;
    Canvas canvas_;
    Region clip_;
    LOGPEN pen_;
    std::uint32_t color_ = 0, gap_ = 0;
    int width_ = 1;
    bool styled_ = false;
    int step_ = 0;
    std::vector<POINT> wide_;
};

void fill_spans(DCObject& dc, const std::vector<RECT>& spans) {
    Pattern brush = realize_brush(dc, current_brush(dc), canvas_of(dc).mono);
    BYTE code = rop2_as_rop3(dc.state.rop2);
    for (const RECT& s : spans) fill_surface(dc, s, brush, code);
}

// A shape given as an inside mask over its bounding box (surface coordinates): the border
// pixels (inside, next to outside) take the pen, the rest the brush.
void paint_mask(DCObject& dc, const RECT& box, const std::vector<bool>& inside) {
    int w = box.right - box.left, h = box.bottom - box.top;
    auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && inside[std::size_t(y * w + x)];
    };
    PenPainter pen(dc);
    int thick = pen.visible() ? pen.width() : 0;
    std::vector<RECT> spans;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!in(x, y)) continue;
            bool border = false;
            for (int k = 1; k <= thick && !border; ++k)
                border = !in(x - k, y) || !in(x + k, y) || !in(x, y - k) || !in(x, y + k);
            if (border) {
                pen.pixel(POINT{box.left + x, box.top + y});
                continue;
            }
            int x0 = x;
            while (x + 1 < w && in(x + 1, y)) {
                bool next_border = false;
                for (int k = 1; k <= thick && !next_border; ++k)
                    next_border = !in(x + 1 + k, y) || !in(x + 1, y - k) || !in(x + 1, y + k);
                if (next_border) break;
                ++x;
            }
            spans.push_back(RECT{box.left + x0, box.top + y, box.left + x + 1, box.top + y + 1});
        }
    fill_spans(dc, spans);
}

// Inside test of an ellipse inscribed in a w x h box, at pixel centres.
bool in_ellipse(double x, double y, double w, double h) {
    double a = w / 2, b = h / 2;
    double dx = (x + 0.5 - a) / a, dy = (y + 0.5 - b) / b;
    return dx * dx + dy * dy <= 1.0;
}

void paint_rounded(DCObject& dc, const RECT& logical, int corner_w, int corner_h) {
    RECT box = to_surface(dc, logical);
    int w = box.right - box.left, h = box.bottom - box.top;
    if (w <= 0 || h <= 0) return;
    corner_w = std::min(corner_w, w);
    corner_h = std::min(corner_h, h);
    std::vector<bool> inside(std::size_t(w) * std::size_t(h), true);
    if (corner_w > 0 && corner_h > 0)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Fold into the top-left corner and test against its quarter ellipse.
                int fx = x < w / 2 ? x : w - 1 - x, fy = y < h / 2 ? y : h - 1 - y;
                if (fx < corner_w / 2 && fy < corner_h / 2)
                    inside[std::size_t(y * w + x)] = in_ellipse(fx, fy, corner_w, corner_h);
            }
    paint_mask(dc, box, inside);
}

// Scan-converts a polygon with the DC's fill mode. Pixels are sampled at their own coordinates,
// where the pen's outline runs through the vertices too, so an outlined polygon has no gaps
// between fill and outline; left edges are in, right edges out.
std::vector<RECT> polygon_spans(const std::vector<POINT>& pts, int fill_mode) {
    std::vector<RECT> spans;
    if (pts.size() < 3) return spans;
    int top = pts[0].y, bottom = pts[0].y;
    for (POINT p : pts) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    struct Cross {
        double x;
        int dir;
    };
    for (int y = top; y < bottom; ++y) {
        double cy = y;
        std::vector<Cross> xs;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            POINT a = pts[i], b = pts[(i + 1) % pts.size()];
            if ((a.y <= cy) == (b.y <= cy)) continue;
            double t = (cy - a.y) / double(b.y - a.y);
            xs.push_back({a.x + t * (b.x - a.x), b.y > a.y ? 1 : -1});
        }
        std::sort(xs.begin(), xs.end(), [](const Cross& l, const Cross& r) { return l.x < r.x; });
        int winding = 0;
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            winding += xs[i].dir;
            bool fill = fill_mode == WINDING ? winding != 0 : i % 2 == 0;
            if (!fill) continue;
            int x0 = int(std::ceil(xs[i].x)), x1 = int(std::ceil(xs[i + 1].x));
            if (x1 > x0) spans.push_back(RECT{x0, y, x1, y + 1});
        }
    }
    return spans;
}

}  // namespace

DWORD MoveTo(HDC hdc, int x, int y) {
    DCObject* dc = find_dc(hdc);
    if (!dc) return 0;
    POINT old = dc->state.position;
    dc->state.position = POINT{x, y};
    return pack_point(old);
}

DWORD GetCurrentPosition(HDC hdc) {
    DCObject* dc = find_dc(hdc);
    return dc ? pack_point(dc->state.position) : 0;
}

BOOL LineTo(HDC hdc, int x, int y) {
    DCObject* dc = find_dc(hdc);
    if (!dc) return FALSE;
    POINT from = dc->state.position;
    dc->state.position = POINT{x, y};
    PenPainter pen(*dc);
    if (pen.visible()) pen.line(to_surface(*dc, from.x, from.y), to_surface(*dc, x, y));
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
    DCObject* dc = find_dc(hdc);
    if (!dc || !points || count < 2) return FALSE;
    PenPainter pen(*dc);
    if (!pen.visible()) return TRUE;
    for (int i = 0; i + 1 < count; ++i)
        pen.line(to_surface(*dc, points[i].x, points[i].y),
                 to_surface(*dc, points[i + 1].x, points[i + 1].y));
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    DCObject* dc = find_dc(hdc);
    if (!dc || !points || count < 2) return FALSE;
    std::vector<POINT> pts;
    for (int i = 0; i < count; ++i) pts.push_back(to_surface(*dc, points[i].x, points[i].y));
    fill_spans(*dc, polygon_spans(pts, dc->state.poly_fill_mode));
    PenPainter pen(*dc);
    if (!pen.visible()) return TRUE;
    for (std::size_t i = 0; i < pts.size(); ++i) pen.line(pts[i], pts[(i + 1) % pts.size()]);
    return TRUE;
}

// The outline lies inside the rectangle; without a pen the filled area is one pixel smaller
// on the right and bottom, as on Windows.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DCObject* dc = find_dc(hdc);
    if (!dc) return FALSE;
    RECT r = to_surface(*dc, ordered_rect(left, top, right, bottom));
    PenPainter pen(*dc);
    if (!pen.visible()) {
        fill_spans(*dc, {RECT{r.left, r.top, r.right - 1, r.bottom - 1}});
        return TRUE;
    }
    int t = pen.width();
    fill_spans(*dc, {RECT{r.left + t, r.top + t, r.right - t, r.bottom - t}});
    if (r.right - r.left < 1 || r.bottom - r.top < 1) return TRUE;
    for (int k = 0; k < t; ++k) {
        RECT e{r.left + k, r.top + k, r.right - 1 - k, r.bottom - 1 - k};
        if (e.right < e.left || e.bottom < e.top) break;
        for (int x = e.left; x <= e.right; ++x) {
            pen.pixel(POINT{x, e.top});
            if (e.bottom != e.top) pen.pixel(POINT{x, e.bottom});
        }
        for (int y = e.top + 1; y < e.bottom; ++y) {
            pen.pixel(POINT{e.left, y});
            if (e.right != e.left) pen.pixel(POINT{e.right, y});
        }
    }
    return TRUE;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
    DCObject* dc = find_dc(hdc);
    if (!dc) return FALSE;
    paint_rounded(*dc, ordered_rect(left, top, right, bottom), std::abs(width), std::abs(height));
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    DCObject* dc = find_dc(hdc);
    if (!dc) return FALSE;
    RECT r = ordered_rect(left, top, right, bottom);
    paint_rounded(*dc, r, r.right - r.left, r.bottom - r.top);
    return TRUE;
}
