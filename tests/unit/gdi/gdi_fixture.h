// A small fixture for GDI tests: a fresh object table, a small screen and memory DCs holding
// bitmaps of a chosen size and depth.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "gdi/region_value.h"
#include "gdi/screen.h"
#include "win16/gdi.h"

class GdiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        session::gdi::init_screen(64, 48);
        session::gdi::reset_gdi();
    }

    // A memory DC drawing on a new width x height bitmap (32-bit colour or monochrome),
    // cleared to `fill`.
    HDC memory_dc(int width, int height, bool mono = false, COLORREF fill = RGB(0, 0, 0)) {
        HDC dc = CreateCompatibleDC(0);
        HBITMAP bm = CreateBitmap(width, height, 1, mono ? 1 : 32, nullptr);
        SelectObject(dc, bm);
        HBRUSH brush = CreateSolidBrush(fill);
        RECT all{0, 0, width, height};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        return dc;
    }

    static void fill(HDC dc, RECT r, COLORREF color) {
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
    }

    // Pixels of a row, for readable comparisons.
    static std::vector<COLORREF> row(HDC dc, int y, int from, int to) {
        std::vector<COLORREF> out;
        for (int x = from; x < to; ++x) out.push_back(GetPixel(dc, x, y));
        return out;
    }

    static int count_color(HDC dc, RECT r, COLORREF color) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += GetPixel(dc, x, y) == color;
        return n;
    }

    static constexpr COLORREF kBlack = RGB(0, 0, 0);
    static constexpr COLORREF kWhite = RGB(255, 255, 255);
    static constexpr COLORREF kRed = RGB(255, 0, 0);
    static constexpr COLORREF kBlue = RGB(0, 0, 255);
    static constexpr COLORREF kInvalid = 0xFFFFFFFFu;
};
