#pragma once
// A graphic window on the fill level for the end-to-end checks of fills: a menu
// with the level's items and a fixed figure on the figure layer.
//
// The plane figure, in world coordinates: the upper half of the area in yellow,
// a red disc, a green sector of -90 degrees, a blue band that leaves the view on
// the left (the fill regions) and a black vertical segment (the line).
// The disk figure (hyperbolic flag set, view [-1.2, 1.2] wide): the unit circle
// in black and, filled in blue, the hyperbolic triangle of the table's points
// 0, 1, 2 at model radius 0.8 around the centre.

#include <cmath>
#include <string>
#include <vector>

#include "kernel/NumberText.h"
#include "platform/DeviceContext.h"
#include "platform/Resources.h"
#include "view/FillWin.h"

namespace kvtest {

inline std::vector<kv::TMenuItem> FillTestMenu() {
    using kv::TMenuItem;
    constexpr TMenuItem::Kind Popup = TMenuItem::Kind::Popup;
    return {
        TMenuItem{.kind = Popup,
                  .text = "&Ver",
                  .items = {TMenuItem{.id = kv::CmHideLinesId, .text = "Esconder &retas", .items = {}},
                            TMenuItem{.id = kv::CmHideColorsId, .text = "Esconder &cor", .items = {}}}},
        TMenuItem{.kind = Popup,
                  .text = "&Outros",
                  .items = {TMenuItem{
                      .id = kv::CmPrintThicknessId, .text = "&Espessura de impressão ...", .items = {}}}}};
}

class TFillTestWin : public kv::TFillWin {
public:
    static constexpr kv::TColorRef Yellow = kv::Rgb(255, 255, 0), Red = kv::Rgb(255, 0, 0),
                                   Green = kv::Rgb(0, 160, 0), Blue = kv::Rgb(0, 0, 255),
                                   Black = kv::Rgb(0, 0, 0), White = kv::Rgb(255, 255, 255);
    // The plane figure.
    static constexpr kv::TVec2 DiscCentre{-2.5L, 2}, DiscStart{-1.5L, 2};
    static constexpr kv::TVec2 SectorCentre{2, 1.5L}, SectorStart{3.5L, 1.5L};
    static constexpr kv::Real SectorDegrees = -90;
    static constexpr kv::TVec2 Band[4] = {{-9, -3}, {-1, -3}, {-1, -1}, {-9, -1}};
    static constexpr kv::Real SegmentX = 0.5L;
    // The disk figure.
    static constexpr kv::Real TriangleRadius = 0.8L;

    explicit TFillTestWin(bool hyperbolic = false) : TFillWin(nullptr, "preenchimento de teste") {
        SetMenu(FillTestMenu());
        SetInvalidateLevel(1);
        if (!hyperbolic) return;
        SetHyperbolic(true);
        auto points = PlanePoints();
        auto defined = DefinedMap();
        for (int i = 0; i < 3; ++i) {
            kv::Real a = (90 + 120 * i) * kv::DegToRad;
            points[i] = {TriangleRadius * std::cos(a), TriangleRadius * std::sin(a)};
            defined[i] = 1;
        }
    }

    void DrawLayer(int level, kv::TDeviceContext& dc) override {
        TFillWin::DrawLayer(level, dc);
        if (level == 1) DrawFigure(dc);
    }

    bool RenderForPrint(kv::TDeviceContext* dc) override {
        if (!dc) return false;
        SyncView();
        printedView = View();
        DrawLayer(1, *dc);
        return true;
    }

    kv::TDeviceContext& DrawToMetafile(kv::TDeviceContext& dc) override {
        DrawFigure(dc);
        return dc;
    }

    bool FillSphericalPolygon(kv::TDeviceContext&, std::span<const int16_t>, int) override {
        ++sphericalFills;
        return true;
    }

    void DrawFigure(kv::TDeviceContext& dc) {
        kv::TPen oldPen = dc.SelectPen(kv::TPen{kv::TPenStyle::Null, 0, 0});
        kv::TBrush oldBrush = dc.SelectBrush(kv::TBrush::Solid(Yellow));
        if (!HideColors()) {
            if (IsHyperbolic()) {
                dc.SelectBrush(kv::TBrush::Solid(Blue));
                const int16_t triangle[] = {0, 1, 2, -1};
                FillPolygonByCodes(dc, triangle, 6);
            } else {
                FillUpperHalfPlane(dc);
                dc.SelectBrush(kv::TBrush::Solid(Red));
                FillArcRegion(dc, DiscCentre, DiscStart, 360, 4);
                dc.SelectBrush(kv::TBrush::Solid(Green));
                FillArcRegion(dc, SectorCentre, SectorStart, SectorDegrees, 2);
                dc.SelectBrush(kv::TBrush::Solid(Blue));
                FillPolygon(dc, Band, 4, 6, true);
            }
        }
        dc.SelectBrush(kv::TBrush{kv::TBrushStyle::Null, 0});
        dc.SelectPen(CreatePenRGB(Black, 1));
        if (IsHyperbolic())
            DrawArcClipped(dc, {0, 0}, {1, 0}, 2 * kv::PiDouble, 1);
        else if (!HideLines())
            DrawSegment(dc, {SegmentX, -3}, {SegmentX, 3}, true);
        dc.SelectBrush(oldBrush);
        dc.SelectPen(oldPen);
    }

    kv::TWorldView printedView;
    int sphericalFills = 0;
};

} // namespace kvtest
