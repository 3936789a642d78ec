// Device contexts and objects: stock objects, SaveDC/RestoreDC, attributes, origins, object
// descriptions, device capabilities and the failure values of invalid handles.
#include "gdi_fixture.h"

namespace {

using DeviceContexts = GdiTest;

// DeleteObject must answer FALSE and leave the object in place, since stock objects are shared by
// all DCs.
TEST_F(DeviceContexts, StockObjects_ExistAndCannotBeDeleted) {
    for (int i : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH,
                  WHITE_PEN, BLACK_PEN, NULL_PEN, OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT,
                  SYSTEM_FONT, DEVICE_DEFAULT_FONT, DEFAULT_PALETTE, SYSTEM_FIXED_FONT}) {
        HGDIOBJ o = GetStockObject(i);
        EXPECT_NE(o, 0) << i;
        EXPECT_FALSE(DeleteObject(o)) << i;
    }
    // Index 9 is a gap in the stock numbering, between NULL_PEN at 8 and OEM_FIXED_FONT at 10.
    EXPECT_EQ(GetStockObject(9), 0);
    LOGBRUSH lb{};
    GetObject(GetStockObject(LTGRAY_BRUSH), sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, RGB(192, 192, 192));
}

// Two saves are nested, with changes after each, so that each restore can be told apart by the
// text colour: blue goes back to red, then red to black.
TEST_F(DeviceContexts, RestoreDC_BringsBackAttributesObjectsAndClip) {
    HDC dc = memory_dc(8, 8);
    HBRUSH red = CreateSolidBrush(kRed);
    int level = SaveDC(dc);
    EXPECT_EQ(level, 1);
    SetTextColor(dc, kRed);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old_brush = SelectObject(dc, red);
    IntersectClipRect(dc, 0, 0, 1, 1);
    EXPECT_EQ(SaveDC(dc), 2);
    SetTextColor(dc, kBlue);
    // A negative level counts back from the latest save, so -1 undoes level 2. The later call
    // names level 1 by its absolute number.
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetTextColor(dc), kRed);
    EXPECT_TRUE(RestoreDC(dc, level));
    EXPECT_EQ(GetTextColor(dc), kBlack);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    // SelectObject answers the brush it replaces, which shows that the restore put the first brush
    // back.
    EXPECT_EQ(SelectObject(dc, red), old_brush);
    EXPECT_EQ(GetPixel(dc, 5, 5), kBlack) << "the clip rectangle is gone";
    EXPECT_FALSE(RestoreDC(dc, 1)) << "nothing saved any more";
}

TEST_F(DeviceContexts, Setters_AnswerThePreviousValue) {
    HDC dc = memory_dc(1, 1);
    EXPECT_EQ(SetBkColor(dc, kRed), kWhite);
    EXPECT_EQ(GetBkColor(dc), kRed);
    EXPECT_EQ(SetROP2(dc, R2_XORPEN), R2_COPYPEN);
    EXPECT_EQ(GetROP2(dc), R2_XORPEN);
    // The raster operations run from 1 to 16 and the background modes are 1 and 2. A value outside
    // the range is refused with 0, which is no valid previous value.
    EXPECT_EQ(SetROP2(dc, 17), 0);
    EXPECT_EQ(SetBkMode(dc, 3), 0);
    EXPECT_EQ(SetTextAlign(dc, TA_RIGHT | TA_BASELINE), UINT(TA_LEFT | TA_TOP));
    EXPECT_EQ(GetTextAlign(dc), UINT(TA_RIGHT | TA_BASELINE));
    EXPECT_EQ(SetBrushOrg(dc, 3, 4), 0u);
    // Points come back packed in a DWORD with x in the low word and y in the high word, so 3, 4
    // reads 0x00040003.
    EXPECT_EQ(GetBrushOrg(dc), DWORD(MAKELONG(3, 4)));
    EXPECT_EQ(MoveTo(dc, 7, 8), 0u);
    EXPECT_EQ(GetCurrentPosition(dc), DWORD(MAKELONG(7, 8)));
}

// A device coordinate is the logical one minus the window origin plus the viewport origin: 1 - 1 +
// 4 = 4.
TEST_F(DeviceContexts, Origins_ShiftDrawingAndConvertPoints) {
    HDC dc = memory_dc(10, 10);
    SetViewportOrg(dc, 4, 4);
    SetWindowOrg(dc, 1, 1);
    SetPixel(dc, 1, 1, kRed);
    // GetPixel takes logical coordinates too, so both origins return to zero before the pixel is
    // looked for at its device position.
    SetViewportOrg(dc, 0, 0);
    SetWindowOrg(dc, 0, 0);
    EXPECT_EQ(GetPixel(dc, 4, 4), kRed);
    SetViewportOrg(dc, 4, 4);
    POINT p{0, 0};
    EXPECT_TRUE(LPtoDP(dc, &p, 1));
    EXPECT_EQ(p.x, 4);
    EXPECT_TRUE(DPtoLP(dc, &p, 1));
    EXPECT_EQ(p.x, 0);
}

// GetObject answers the number of bytes it stored. The objects made inside the calls are dropped
// by the next reset of the object table.
TEST_F(DeviceContexts, GetObject_DescribesPensBrushesAndFonts) {
    LOGPEN lp{};
    EXPECT_EQ(GetObject(CreatePen(PS_DOT, 1, kRed), sizeof lp, &lp), int(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, PS_DOT);
    EXPECT_EQ(lp.lopnColor, kRed);
    LOGBRUSH lb{};
    GetObject(CreateHatchBrush(HS_CROSS, kBlue), sizeof lb, &lb);
    EXPECT_EQ(lb.lbStyle, BS_HATCHED);
    EXPECT_EQ(lb.lbHatch, HS_CROSS);
    LOGFONT lf{};
    GetObject(CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Helv"), sizeof lf, &lf);
    EXPECT_EQ(lf.lfHeight, -11);
    EXPECT_STREQ(lf.lfFaceName, "Helv");
    // With a null buffer the call stores nothing and answers the size the caller has to provide.
    EXPECT_EQ(GetObject(CreatePen(PS_SOLID, 1, 0), 0, nullptr), int(sizeof(LOGPEN)));
}

TEST_F(DeviceContexts, DeviceCaps_DescribeA96DpiDisplay) {
    HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    // These are the dimensions the fixture passes to init_screen, so the two must change together.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 64);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 48);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
    EXPECT_TRUE(GetDeviceCaps(dc, RASTERCAPS) & RC_BITBLT);
    // A new memory DC starts with a monochrome bitmap selected, hence one bit per pixel until
    // another is chosen.
    EXPECT_EQ(GetDeviceCaps(CreateCompatibleDC(0), BITSPIXEL), 1);
    EXPECT_EQ(CreateDC("PRINTER", nullptr, nullptr, nullptr), 0);
}

TEST_F(DeviceContexts, InvalidHandles_FailWithWindowsFailureValues) {
    // Handles are plain integers here, so the compiler accepts an unknown number or a handle of
    // the wrong kind, and the calls themselves have to detect both.
    const HDC bad = 0x7777;
    HBRUSH brush = CreateSolidBrush(kRed);
    HDC dc = memory_dc(2, 2);
    RECT r{0, 0, 1, 1};
    EXPECT_EQ(SelectObject(bad, brush), 0);
    EXPECT_EQ(SelectObject(dc, bad), 0);
    EXPECT_EQ(SelectObject(brush, brush), 0) << "a brush is not a DC";
    EXPECT_FALSE(DeleteObject(bad));
    EXPECT_FALSE(DeleteObject(dc)) << "DCs go with DeleteDC";
    EXPECT_FALSE(DeleteDC(brush));
    EXPECT_EQ(GetObject(bad, 4, &r), 0);
    EXPECT_EQ(FillRect(bad, &r, brush), 0);
    EXPECT_EQ(FillRect(dc, &r, bad), 0);
    EXPECT_FALSE(PatBlt(bad, 0, 0, 1, 1, PATCOPY));
    EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, bad, 0, 0, SRCCOPY));
    // Colour functions fail with 0xFFFFFFFF because 0 would be a valid black.
    EXPECT_EQ(GetPixel(bad, 0, 0), kInvalid);
    EXPECT_EQ(SetPixel(bad, 0, 0, kRed), kInvalid);
    EXPECT_EQ(GetTextExtent(bad, "a", 1), 0u);
    EXPECT_FALSE(TextOut(bad, 0, 0, "a", 1));
    EXPECT_EQ(DrawText(bad, "a", 1, &r, 0), 0);
    EXPECT_EQ(SaveDC(bad), 0);
    EXPECT_EQ(GetDeviceCaps(bad, LOGPIXELSX), 0);
    EXPECT_EQ(CreatePatternBrush(bad), 0);
    EXPECT_EQ(CreateCompatibleBitmap(bad, 1, 1), 0);
    // ERROR differs from NULLREGION, the answer for a valid but empty clip.
    EXPECT_EQ(SelectClipRgn(dc, brush), ERROR);
    EXPECT_FALSE(DrawIcon(dc, 0, 0, brush));
    // Stays at the end, since the checks above need a live DC to show that the other argument is
    // what fails.
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc)) << "already gone";
}

TEST_F(DeviceContexts, ResetGdi_DropsObjectsAndKeepsStockOnes) {
    HBRUSH brush = CreateSolidBrush(kRed);
    session::gdi::reset_gdi();
    LOGBRUSH lb{};
    // The old handle must no longer resolve, so no bytes are stored. The stock brush is fetched
    // again rather than compared with an earlier handle.
    EXPECT_EQ(GetObject(brush, sizeof lb, &lb), 0);
    EXPECT_NE(GetStockObject(WHITE_BRUSH), 0);
}

}  // namespace
