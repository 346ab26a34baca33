#pragma once
// TFillWin: filled regions and arcs of the figure on the window's current target
// (screen, printer, recorded metafile, PiCTeX export), the hide-lines and
// hide-colours options and the print-thickness prompt.
//
// The drawing members forward to view/Fill.h and view/Arc.h with the window's
// fill context, which each call brings up to date (view, device, target, pens,
// geometry). The brush and pen are the caller's, already selected into dc.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "view/Arc.h"
#include "view/Fill.h"
#include "view/PreFigrWin.h"

namespace kv {

class TPictexWriter;

// Commands of this level.
inline constexpr int CmHideLinesId = 877;
inline constexpr int CmHideColorsId = 878;
inline constexpr int CmPrintThicknessId = 829;

// Prompt of the print thickness ("espessura extra").
inline constexpr int PrintThicknessPromptString = 331;

class TFillWin : public TPreFigrWin {
public:
    TFillWin(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model = nullptr,
             int32_t tableSize = PlaneTableSize);
    ~TFillWin() override;

    // --- options ---
    // "Esconder retas": the figure's segments and lines are not drawn.
    bool HideLines() const { return ctx_.hideLines; }
    void SetHideLines(bool on) { ctx_.hideLines = on; }
    // "Esconder cor": the figure's fill regions are not drawn.
    bool HideColors() const { return ctx_.hideColors; }
    void SetHideColors(bool on) { ctx_.hideColors = on; }

    // --- target ---
    TDrawTarget DrawTarget() const;
    // The fill context made current for drawing on dc.
    TFillContext& FillContext(TDeviceContext& dc);
    // Room in the fill context's scratch for polygons of up to `corners` corners, also
    // once clipped to the view: a window whose polygons have a bounded number of corners
    // fills them without allocating, from its first drawing on.
    void ReserveFillScratch(size_t corners);

    // --- polygons (true when something was drawn) ---
    bool FillPolygonScreen(TDeviceContext& dc, const TVec2* points, int n) {
        return kv::FillPolygonScreen(FillContext(dc), points, n);
    }
    bool FillPolygonPrinter(TDeviceContext& dc, const TVec2* points, int n) {
        return kv::FillPolygonPrinter(FillContext(dc), points, n);
    }
    bool FillPolygon(TDeviceContext& dc, const TVec2* points, int n, int colour, bool clip) {
        return kv::FillPolygon(FillContext(dc), points, n, colour, clip);
    }
    bool PointsFromCodes(std::span<const int16_t> list, std::vector<TVec2>& out) const {
        return kv::PointsFromCodes(PointTable(), list, out);
    }
    // The list ends at its first negative entry. A spherical window fills through
    // FillSphericalPolygon, a hyperbolic one with geodesic sides.
    bool FillPolygonByCodes(TDeviceContext& dc, std::span<const int16_t> list, int colour);
    // Whether FillPolygonByCodes would paint nothing for the polygon's lying beside the
    // screen's view: a large tiling's layer passes over thousands of fills before any
    // brush is chosen for them. False promises no fill.
    bool PolygonCodesPaintNothing(TDeviceContext& dc, std::span<const int16_t> list);
    bool FillHypPolygon(TDeviceContext& dc, std::span<const int16_t> list, int colour) {
        return kv::FillHypPolygon(FillContext(dc), PointTable(), list, colour);
    }
    void ClipPolygonToView(const TVec2* points, int n, std::vector<TVec2>& out) {
        kv::ClipPolygonToView(View(), points, n, out, ctx_.clipWork);
    }
    void ViewEdgeFlags(TVec2 p, bool flags[4]) const { kv::ViewEdgeFlags(View(), p, flags); }

    // --- arcs, sectors, discs ---
    int ArcPoints(TVec2 C, TVec2 d, Real s, std::vector<TVec2>* out) const {
        return kv::ArcPoints(View(), C, d, s, out);
    }
    bool FillArcRegion(TDeviceContext& dc, TVec2 C, TVec2 P, Real degrees, int colour) {
        return kv::FillArcRegion(FillContext(dc), C, P, degrees, colour);
    }
    bool FillUpperHalfPlane(TDeviceContext& dc) { return kv::FillUpperHalfPlane(FillContext(dc)); }
    static int SphericalPolygonOutline(TVec3 O, TVec3 P, TVec3 Q, std::vector<TVec3>* out) {
        return kv::SphericalPolygonOutline(O, P, Q, out);
    }
    void DrawArc(TDeviceContext& dc, TVec2 C, TVec2 P, TVec2 Q, Real s, int penWidth) {
        kv::DrawArc(FillContext(dc), C, P, Q, s, penWidth);
    }
    // Nothing outside a PiCTeX export.
    void PictexArcWithPen(TVec2 C, TVec2 P, Real degrees, int penWidth);
    void DrawArcClipped(TDeviceContext& dc, TVec2 C, TVec2 P, Real s, int penWidth) {
        kv::DrawArcClipped(FillContext(dc), C, P, s, penWidth);
    }
    void DrawArcBetween(TDeviceContext& dc, TVec2 C, TVec2 P, TVec2 Q) {
        kv::DrawArcBetween(FillContext(dc), C, P, Q);
    }
    void DrawArcOrdered(TDeviceContext& dc, TVec2 C, TVec2 P, TVec2 Q) {
        kv::DrawArcOrdered(FillContext(dc), C, P, Q);
    }

    // --- virtual operations ---
    // A space point on the view plane; the solid level gives it its work.
    virtual void ProjectPoint(TVec3 p, TVec2* out) const;
    // The spherical window fills its polygons itself; false here.
    virtual bool FillSphericalPolygon(TDeviceContext& dc, std::span<const int16_t> list, int colour);

    void UpdateMenu(int redraw) override;

    // --- commands ---
    void CmHideLines();
    void CmHideColors();
    void CmPrintThickness();
    void CeHideLines(TCommandEnabler& ce) { ce.SetCheck(ctx_.hideLines); }
    void CeHideColors(TCommandEnabler& ce) { ce.SetCheck(ctx_.hideColors); }

protected:
    void SetupCommands(TCommandTable& table) override;

private:
    // After an option changed: the check marks and the figure again.
    void FigureOptionChanged();

    TFillContext ctx_;
};

} // namespace kv
