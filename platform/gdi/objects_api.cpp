// Object calls: stock objects, pens and brushes, SelectObject, DeleteObject, GetObject.
#include <algorithm>
#include <cstring>

#include "gdi/dc.h"

using namespace session::gdi;

namespace {

// Creates pens and brushes, selects objects into device contexts, and describes or deletes them,
// all through handles of the shared table. The simple creation calls fill a LOGPEN or LOGBRUSH and
// pass it to the Indirect call, which checks it and stores its own copy. Selecting a pen, brush,
// font or bitmap swaps a handle in the DC's state and answers the old one. Bitmaps also record the
// DC that holds them, and deletion relies on that. GetObject answers the needed size for a null
// buffer and otherwise copies at most `size` bytes.
template <class T>
int copy_out(const T& value, int size, void* buffer) {
    if (!buffer) return int(sizeof(T));
    int n = std::min(size, int(sizeof(T)));
    if (n <= 0) return 0;
    std::memcpy(buffer, &value, std::size_t(n));
    return n;
}

HGDIOBJ select_bitmap(HDC hdc, DCObject& dc, HBITMAP hbm, BitmapObject& bm) {
    if (dc.dc_kind != DCKind::Memory) return 0;
    // Has to come before the selected_in test, which would refuse a bitmap that this same DC
    // already holds.
    if (hbm == dc.state.bitmap) return hbm;
    // A bitmap can be in one DC at a time. Stock bitmaps are exempt and never marked, since each
    // new memory DC starts with the same one.
    if (!bm.stock && bm.selected_in != 0) return 0;
    HBITMAP old = dc.state.bitmap;
    if (BitmapObject* old_bm = lookup<BitmapObject>(old); old_bm && !old_bm->stock)
        old_bm->selected_in = 0;
    if (!bm.stock) bm.selected_in = hdc;
    dc.state.bitmap = hbm;
    return old;
}

}  // namespace

HGDIOBJ GetStockObject(int object) {
    return stock_object(object);
}

HPEN CreatePen(int style, int width, COLORREF color) {
    // A negative style turns into a large unsigned value here and so fails the PS_INSIDEFRAME test
    // in CreatePenIndirect.
    LOGPEN lp{UINT(style), POINT{width, 0}, color};
    return CreatePenIndirect(&lp);
}

HPEN CreatePenIndirect(const LOGPEN* logpen) {
    if (!logpen || logpen->lopnStyle > PS_INSIDEFRAME) return 0;
    auto pen = std::make_unique<PenObject>();
    pen->log = *logpen;
    pen->log.lopnColor &= 0x00FFFFFFu;
    // A negative width counts by its size, so -3 gives a pen 3 wide.
    if (pen->log.lopnWidth.x < 0) pen->log.lopnWidth.x = -pen->log.lopnWidth.x;
    return add_object(std::move(pen));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    LOGBRUSH lb{BS_SOLID, color, 0};
    return CreateBrushIndirect(&lb);
}

HBRUSH CreateHatchBrush(int style, COLORREF color) {
    if (style < HS_HORIZONTAL || style > HS_DIAGCROSS) return 0;
    LOGBRUSH lb{BS_HATCHED, color, style};
    return CreateBrushIndirect(&lb);
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    // The bitmap's handle travels in lbHatch, where CreateBrushIndirect looks it up.
    LOGBRUSH lb{BS_PATTERN, 0, int(bitmap)};
    return CreateBrushIndirect(&lb);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* logbrush) {
    if (!logbrush) return 0;
    auto brush = std::make_unique<BrushObject>();
    brush->log = *logbrush;
    brush->log.lbColor &= 0x00FFFFFFu;
    switch (logbrush->lbStyle) {
        case BS_SOLID:
        case BS_NULL:
            break;
        case BS_HATCHED:
            if (logbrush->lbHatch < HS_HORIZONTAL || logbrush->lbHatch > HS_DIAGCROSS) return 0;
            break;
        case BS_PATTERN: {
            BitmapObject* bm = lookup<BitmapObject>(HBITMAP(logbrush->lbHatch));
            if (!bm || bm->width <= 0 || bm->height <= 0) return 0;
            brush->pattern_mono = bm->mono();
            brush->pattern.resize(64);
            // Takes the top left 8 x 8 pixels and repeats a smaller bitmap: with a width of 4, x =
            // 6 reads column 2. Being a copy, the pattern does not need the bitmap afterwards.
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    brush->pattern[std::size_t(y * 8 + x)] =
                        bm->pixels[std::size_t((y % bm->height) * bm->width + x % bm->width)];
            break;
        }
        default:
            return 0;
    }
    return add_object(std::move(brush));
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    DCObject* dc = find_dc(hdc);
    Object* o = find_object(object);
    if (!dc || !o) return 0;
    HGDIOBJ old = 0;
    switch (o->kind) {
        case ObjectKind::Pen:
            old = dc->state.pen;
            dc->state.pen = object;
            return old;
        case ObjectKind::Brush:
            old = dc->state.brush;
            dc->state.brush = object;
            return old;
        case ObjectKind::Font:
            old = dc->state.font;
            dc->state.font = object;
            return old;
        case ObjectKind::Bitmap:
            return select_bitmap(hdc, *dc, object, *static_cast<BitmapObject*>(o));
        case ObjectKind::Region:
            // Answers the result of SelectClipRgn, not an earlier handle, so there is nothing to
            // select back later.
            return HGDIOBJ(SelectClipRgn(hdc, object));
        default:
            return 0;
    }
}

BOOL DeleteObject(HGDIOBJ object) {
    Object* o = find_object(object);
    if (!o || o->stock) return FALSE;
    switch (o->kind) {
        case ObjectKind::Pen:
        case ObjectKind::Brush:
        case ObjectKind::Font:
        case ObjectKind::Region:
        case ObjectKind::Palette:
            break;
        case ObjectKind::Bitmap:
            // The DC's state refers to the bitmap by handle, so it must stay until another one is
            // selected in its place.
            if (static_cast<BitmapObject*>(o)->selected_in != 0) return FALSE;
            break;
        // Device contexts and icons are refused here; icons and cursors go through DestroyIcon and
        // DestroyCursor.
        default:
            return FALSE;
    }
    return remove_object(object) ? TRUE : FALSE;
}

int GetObject(HGDIOBJ object, int size, void* buffer) {
    Object* o = find_object(object);
    if (!o) return 0;
    switch (o->kind) {
        case ObjectKind::Pen:
            return copy_out(static_cast<PenObject*>(o)->log, size, buffer);
        case ObjectKind::Brush:
            return copy_out(static_cast<BrushObject*>(o)->log, size, buffer);
        case ObjectKind::Font:
            return copy_out(static_cast<FontObject*>(o)->log, size, buffer);
        case ObjectKind::Bitmap: {
            auto* bm = static_cast<BitmapObject*>(o);
            // Built on request, with a null bits pointer. A mono bitmap 20 pixels wide reports (20
            // + 15) / 16 * 2 = 4 bytes a row.
            BITMAP info{
                0,      bm->width, bm->height, bitmap_width_bytes(*bm), 1, BYTE(bm->bits_pixel),
                nullptr};
            return copy_out(info, size, buffer);
        }
        case ObjectKind::Palette:
            return copy_out(WORD(20), size, buffer);
        default:
            return 0;
    }
}

// Brushes are realized against the DC's brush origin every time they are used, so there is
// nothing cached to forget; the call only checks its handle.
BOOL UnrealizeObject(HGDIOBJ object) {
    Object* o = find_object(object);
    return o && (o->kind == ObjectKind::Brush || o->kind == ObjectKind::Palette) ? TRUE : FALSE;
}
