#pragma once
// TFigrCWin: the plane level of options and services. The ordered-point mode and
// the automatic extension of lines, the reservation of table entries, the greying of
// menus by position, and the hit tests and small builders (PlaneHitTests.cpp): the
// finders of lines, circles, hypercycles and horocycles under the mouse, the
// single-object tests they use, the point-deletion guard, a ray at an angle and a
// point on a polygon.

#include <cstdint>
#include <string>

#include "kernel/MessageCodes.h"
#include "plane/FigrBWin.h"

namespace kv {

inline constexpr int CmOrderedPointModeId = 727;
inline constexpr int CmAutoExtendId = 1156;

// The finders' reach in pixels, taken in world units from the view's x scale.
inline constexpr int HitPixels = 5;

// Positions in the menu bar and in the line menu that follow the tables.
inline constexpr int LineMenuPosition = 2;
inline constexpr int TransformMenuPosition = 5;
inline constexpr int EditMenuPosition = 6;
inline constexpr int AnimMenuPosition = 10;

// What a finder found: up to two objects and the parameter of the last hit.
struct TObjectHits {
    int16_t first = -1;
    int16_t second = -1;
    Real parameter = 0;
};

class TFigrCWin : public TFigrBWin {
public:
    TFigrCWin(TWindow* owner, std::string title, bool hyperbolic);
    ~TFigrCWin() override;

    // --- options ---
    // The document keeps it with its window values.
    bool AutoExtend() const { return PlaneModel().windowValues.autoExtend; }
    void SetAutoExtend(bool on) { PlaneModel().windowValues.autoExtend = on; }
    bool OrderedPointMode() const { return orderedPointMode_; }
    // "&Modo do ponto ordenado": on, the free points go to integer coordinates and
    // the figure is rebuilt; off, nothing moves.
    void CmOrderedPointMode();
    void CmAutoExtend();
    // Point i, or every point when i < 0, of group 0 to integer coordinates.
    void RoundPoints(int i);

    // --- tables ---
    // Claims or releases entries as ReserveObjects does (a claim never touches an
    // existing entry), reporting whether every claimed entry was got.
    bool ReserveAll(int points, int segments, int circles, int hypercycles, int horocycles);
    // Whether the tables and the labels have room for so many new entries.
    bool HasRoomFor(int points, int segments, int circles, int hypercycles = 0, int horocycles = 0) const;

    // --- menus ---
    // Greys the line submenus and the top-level menus that need objects, by position.
    void UpdateMenuEnables() override;
    void UpdateMenu(int redraw) override;

    // --- hit tests (PlaneHitTests.cpp) ---
    Real HitTolerance() const;
    // Each walks its table from 0 and stops after two hits; the second is looked for
    // from the point snapped onto the first. A finder that hits nothing leaves the
    // parameter unchanged, except FindCirclesAt, which answers 0.5.
    void FindLinesAt(TVec2 point, TObjectHits& hits) const;
    void FindCirclesAt(TVec2 point, TObjectHits& hits) const;
    void FindHypercyclesAt(TVec2 point, TObjectHits& hits) const;
    void FindHorocyclesAt(TVec2 point, TObjectHits& hits) const;

    // The foot of the perpendicular from *p on line ab within the tolerance in x and
    // in y (a box): *p snaps to it and t is its parameter; beyond a or b it counts
    // only when the line is extended there.
    static bool HitLineEuclidean(TVec2 a, TVec2 b, TVec2* p, Real* t, Real tolerance, bool extendedA,
                                 bool extendedB);
    // The hyperbolic foot within the taxicab tolerance and inside the drawn extent.
    bool HitLineHyperbolic(int line, TVec2* p, Real tolerance, Real* parameter) const;
    // *arc holds the arc angle in degrees on entry and the fraction of the arc from s
    // on return (-1 for an arc of no angle).
    static bool HitCircleEuclidean(TVec2 c, TVec2 s, Real* arc, Real tolerance, TVec2* p);
    bool HitCircleHyperbolic(TVec2 c, TVec2 s, Real* arc, Real tolerance, TVec2* p) const;
    // -1 before the first drawn end, 1 beyond the last, 0 on the drawn part.
    int16_t HypLinePosition(int line, TVec2 x) const;
    // The signed hyperbolic distance from a to x in units of the distance a-b.
    Real HypLineParameter(int line, TVec2 x, int a, int b) const;

    // --- painting (PlanePaint.cpp; the plane kind's painters are in PlanePainters.h) ---
    // A straight object a-b with its own pen, extended beyond a and b as asked: in
    // the Euclidean plane to the edges of the view, in the hyperbolic plane along its
    // model curve to the boundary.
    void DrawLineItem(TDeviceContext& dc, TVec2 a, TVec2 b, bool extendedA, bool extendedB, TPenAttr pen,
                      const TModelCurve* curve);
    // Drawn on the top layer between the trace marks and the points: nothing here;
    // the window with a bounce path overrides it.
    virtual void DrawBouncePath(TDeviceContext&) {}

    // --- guard, measures and builders ---
    // The "point needed" row of the plane kinds: 134 when a shown circle has the point
    // as its centre or only point, 133 when a shown segment ends at it, else 0.
    static int16_t PointNeededInPlane(TCommandTarget& window, int point);
    // The hyperbolic angle at v from p to q as a fraction of a full turn.
    Real HypAngleFraction(TVec2 v, TVec2 p, TVec2 q) const;
    // A new point and a ray from v through it, turned by `angle` from v->b: 0, 2 for
    // an undefined point, 4 when no point fits, 117 when no line fits (then nothing
    // is added).
    int16_t AddRayAtAngle(int16_t v, int16_t b, Real angle, int16_t group);
    int16_t AddHypRayAtAngle(int16_t v, int16_t b, Real angle, int16_t group);
    // A new point at the fractional part of `parameter` along the polygon's
    // perimeter: 0, 2 for a polygon that is not there, 4 when no point fits.
    int16_t AddPointOnPolygon(int polygon, int16_t group, Real parameter);

protected:
    void SetupCommands(TCommandTable& table) override;

private:
    int16_t AddRayTo(int16_t v, TVec2 end, int16_t group, bool hyperbolic);

    bool orderedPointMode_ = false;
};

} // namespace kv
