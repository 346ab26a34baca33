#pragma once
// TFigrSWin: the construction window on the unit sphere, the 3-D view level in its
// spherical variant. Its document is TSphereModel: every point a unit vector, seen
// from an observer outside the sphere, the near half parted from the far one by the
// limb. The geometry of its steps is TSphereHooks over the document.

#include <cstdint>
#include <span>
#include <string>

#include "engine/win/WindowToolHost.h"
#include "solidview/FigrQWin.h"
#include "sphere/exec/SphereHooks.h"
#include "sphere/exec/SphereRows.h"
#include "sphere/model/SphereModel.h"
#include "sphere/model/SphereSettings.h"
#include "sphere/paint/SphereFill.h"
#include "sphere/paint/SpherePaint.h"
#include "sphere/tools/SphereTools.h"

namespace kv {

// The colour slots of the limb ("Circu&nferência limiar ...") and of the sphere's
// disc ("&Esfera ..."), which also lies behind opaque point labels.
inline constexpr int LimbColorSlot = 11;
inline constexpr int SphereColorSlot = 14;

class TFigrSWin : public TFigrQWin {
public:
    // A macro window of the spherical family becomes one through
    // BecomeMacroWindowOf before it is created.
    TFigrSWin(TWindow* owner, std::string title);
    ~TFigrSWin() override;

    TSphereModel& SphereModel() { return static_cast<TSphereModel&>(Model()); }
    const TSphereModel& SphereModel() const { return static_cast<const TSphereModel&>(Model()); }
    const TSphereLimb& Limb() const { return SphereModel().limb; }

    // --- camera and visibility ---
    // The solid camera of a guarded observer, with the limb.
    void SetupCamera() override;
    using TFigrQWin::IsPointVisible;
    void UpdateAllPointVisibility() override;
    // "&Ver > Res&taurar": the view of a new window; display mode, colours and axes
    // stay as they are.
    void RestoreSphereView();
    // The sphere's row of FitViewToFigure: the view stays as it is; a point a command
    // made outside the steps' geometry (by coordinates) is projected so that it is
    // drawn where it lies.
    void FitSphereView(bool extend);
    // Zoom and view changes leave the temporary trace's marks behind: they would
    // stand where the old view had put them.
    int16_t SetViewByCentre(Real cx, Real cy, Real halfWidth) override;

    // --- settings file ("rodezodu.ini") ---
    // The window's values as the settings file keeps them; what the window does not
    // hold itself is kept as it was last read.
    TSphereSettings CurrentSphereSettings();
    // Puts read values in place and sets the camera up for the observer.
    void ApplySphereSettings(const TSphereSettings& s);

    // --- a document taken (rows of SphereKind()) ---
    // Before the engine shows it: the graph window of the old figure goes, the camera
    // follows the observer read; after it, the document's dialogs open.
    void BeforeDocumentTaken();
    void DocumentTaken();

    // --- the geometry of the steps ---
    // The sphere's steps in the kind's value: the 3-D level's rows with the sphere's
    // over them, the shapes of its stored steps and the window's sphere hooks.
    static void RegisterSteps(TConstructionKind& kind);

    // --- measurements, lists and placement (SphereWinMeasure.cpp) ---
    // The measurements of formulas on the sphere (EvalSphereMeasureTokens) with the
    // window's angle options.
    int16_t EvalMeasureTokens(TExprEngine& engine) override;
    // A right click on the sphere at `click` (a unit vector): the crossing of the two
    // lines or circles near it, or a movable point on the one line or circle near it.
    // The code of the step it ran (committed and drawn when 0 or below), -1 when no
    // line or circle is near.
    int16_t PlacePointAtClick(TVec3 click);
    // Set by the mouse code while a point is dragged: the object lists are not
    // refilled for every position on the way (the kind's row reads it).
    void SetPointDragging(bool dragging) { pointDragging_ = dragging; }
    bool PointDragging() const { return pointDragging_; }

    // The limb's and the sphere's slots repaint the figure layer too.
    void ColorChanged(int32_t code) override;
    // The window first on the screen fits the sphere again, to the area it really has.
    void EvFirstShown() override;

    // --- painting (SphereWinPaint.cpp) ---
    // What the sphere's painters read for a target of this window now.
    TSpherePaint PaintContext() const;
    // The background colour of the palette (no read-back), then the sphere's outline.
    void PaintBackground(TDeviceContext& dc) override;
    bool RenderForPrint(TDeviceContext* dc) override;
    TDeviceContext& DrawToMetafile(TDeviceContext& dc) override;
    void DrawSphereOutline(TDeviceContext& dc);
    void DrawArcs(TDeviceContext& dc);
    void DrawCircles(TDeviceContext& dc);
    // Fill regions, cut at the limb. The list and the record are only read.
    bool FillSphericalPolygon(TDeviceContext& dc, std::span<const int16_t> list, int colour) override;
    void FillSphericalCircle(TDeviceContext& dc, const TFillRegion& region);

    // --- the mouse (SphereMouse.cpp) ---
    // The point of the sphere under the pixel on the observer's side; false when the
    // pixel lies off the sphere's disc.
    bool MouseToSphere(TPoint pixel, TVec3& out) const;
    // The first defined point within `tol` (taxicab) of p, -1.
    int16_t FindPointNear(TVec3 p, Real tol) const;
    Real HitTolerance() const { return SphereModel().hitTolerance; }
    TVec3 RotationCentre() const { return SphereModel().rotationCentre; }
    // The drawing modes' pick or add at the pixel (sphere/tools' PickOrAddPoint):
    // 1000 + the hit point; else a point on the objects there, or a free point (0);
    // 116 with no free label, 4 at a full table; 0 off the sphere.
    int16_t PointClick(TPoint pixel);
    // The point at the click: its point type advances when its label is hidden, then
    // its label is shown or hidden.
    bool ToggleLabelAt(TPoint pixel);
    // The coordinates editor of a point made with no group (by coordinates).
    void EditClickedPoint(TPoint pixel);
    // The fill dialog's mouse mode: the sphere's point under the click (the kind's
    // addFillPointAt row).
    void AddFillPointOnSphere(TPoint pixel);
    // The rotation centre: the point at the click, else the clicked sphere point; the
    // index of the point, -1.
    int16_t SetRotationCentre(TPoint pixel);
    // A whole-figure drag recomputes every great circle (the spherical tiling window).
    void SetTilingWindowFlag(bool on) { tilingWindowFlag_ = on; }
    // The left button hands the click to the fill dialog when it wants clicks;
    // otherwise the mode's tool takes it (the sphere's rows, then the engine's).
    void EvLButtonDown(const TMouseInfo& mouse) override;
    // What the sphere's tool rows (SphereKind()) reach the window through.
    TSphereToolHost& SphereTools() { return sphereToolHost_; }

protected:

    // After the lower levels' set-up (which reads the settings file when allowed):
    // an empty document, then the start-up document unless this is a macro window,
    // the colour slots kept apart, the toolbar as the settings had it, the view
    // fitted to the sphere (again at the first paint, to the real area).
    void SetupWindow() override;
    // "&Altitudes ..." is the engine's (a great circle through the point, square to
    // the line, step 115), not the 3-D view's foot on a chord: that foot lies inside
    // the sphere, and a document holding it would not open again.
    void SetupCommands(TCommandTable& table) override;
    void StoreKindSettings() override;
    void TakeKindSettings() override;

private:
    // After points moved outside a step: one replay, the layers, the marks, one
    // repaint with the points from `point` on in the moving colour, a data sample.
    void FollowMovedPoints(int point);
    // The rubber band from a to q: the arc (segments), the great circle (lines) or
    // the circle about a through q, black, as the display mode draws hidden parts.
    void DrawBandPreview(TDeviceContext& dc, int16_t mode, TVec3 a, TVec3 q);

    // What the sphere's tools reach the window through: the engine's answers, and the
    // sphere's.
    class TSphereHost : public TWindowToolHost<TFigrSWin, TSphereToolHost> {
    public:
        using TWindowToolHost::TWindowToolHost;
        bool MouseToSphere(TPoint pixel, TVec3& out) const override { return w_.MouseToSphere(pixel, out); }
        int16_t PointNear(TVec3 p) const override { return w_.FindPointNear(p, w_.HitTolerance()); }
        TVec3 RotationCentre() const override { return w_.RotationCentre(); }
        Real PixelWidth() const override;
        bool RebuildGreatCirclesWhileDragging() const override { return w_.tilingWindowFlag_; }
        void SetDragging(bool on) override { w_.SetPointDragging(on); }
        void SetDraggedPoint(int point) override;
        void FollowMovedPoints(int point) override { w_.FollowMovedPoints(point); }
        void DrawBandPreview(TDeviceContext& dc, int16_t mode, TVec3 a, TVec3 q) override {
            w_.DrawBandPreview(dc, mode, a, q);
        }
        void ToggleLabelAt(TPoint pixel) override { w_.ToggleLabelAt(pixel); }
        void EditClickedPoint(TPoint pixel) override { w_.EditClickedPoint(pixel); }
        void SetRotationCentre(TPoint pixel) override { w_.SetRotationCentre(pixel); }
        int16_t PlacePointAtClick(TVec3 at) override { return w_.PlacePointAtClick(at); }
    };

    TSphereHost sphereToolHost_{*this};
    bool tilingWindowFlag_ = false;

    // The sphere's hooks as the window answers them: pixels from its view.
    class TWindowHooks : public TSphereHooks {
    public:
        explicit TWindowHooks(TFigrSWin& window) : window_(window) {}
        TSolidModel& Model() override { return window_.SolidModel(); }
        const TWorldView* View() const override { return &window_.View(); }
        // The window's fill regions in its fill colour, for the tessellation's tiles.
        TFillTarget FillTarget() override;
        void FillRegionsChanged() override { window_.RefreshObjectDialogs(); }

    private:
        TFigrSWin& window_;
    };

    TSphereSettings kept_;
    bool fitAtFirstShow_ = false;
    bool pointDragging_ = false;
    TWindowHooks sphereHooks_;
    // Derived from the figure and the view alone, so painting may renew it.
    mutable TSphereKeptStrokes keptStrokes_;
    // The fill regions' sides, derived from the figure alone, and the fills' room.
    TSphereFillKeeper keptFills_;
};

} // namespace kv
