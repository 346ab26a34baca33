#pragma once
// The geometry of the sphere: the solid model's hooks (its 3-D point table, the
// image copy, the camera) with the sphere's own image stages. The copies are the
// points' 3-D positions, the motions are rotations (with a dilation of the
// great-circle distance) about a point and reflections in a great circle, and an
// image is a 3-D point that reuses only a defined point. The spherical window's
// hooks derive from these; window-free runs use them as they stand.

#include <cstdint>

#include "solid/exec/SolidHooks.h"

namespace kv {

class TSphereHooks : public TSolidHooks {
public:
    explicit TSphereHooks(TSolidModel& model) : TSolidHooks(model) {}

    // Every sphere step appends its points here: the point as given (callers pass
    // unit vectors), then, with a view, its pixel. -1 at a full table or without a
    // free label; callers test for room first.
    int16_t AddPoint3D(TExecContext& ctx, Real x, Real y, Real z, int16_t group, int16_t code) override;
    // Copies the 3-D positions of points 0..last, and the plane positions, so that
    // callers of either copy find the points; returns how many.
    int CopyPointsForImages(TExecContext& ctx) override;
    // Turns the selected copies by `radians` about the axis through point `centre`
    // and, unless the factor is 1, multiplies their great-circle distance from it.
    void RotateDilateImages(TExecContext& ctx, int16_t centre, Real factor, Real radians) override;
    // Mirrors the selected copies in the plane of the great circle through points a
    // and b; nothing moves when a and b are equal or opposite.
    void ReflectImages(TExecContext& ctx, int16_t a, int16_t b) override;

    // --- the metric and the placements of the engine's steps (SpherePlacement.h) ---
    // The great-circle distance: image circles take their radius from it.
    Real Distance(const TFigureModel& model, int16_t a, int16_t b) override;
    // Triangles, and the quadrilaterals from two sides and the angle between them with
    // the fourth vertex that completes them, new ones drawn about the observer's
    // direction.
    int16_t PlaceQuadrilateral(TExecContext& ctx, int16_t type) override;
    int16_t PlaceTriangleAAA(TExecContext& ctx) override;
    int16_t PlaceTriangleSAS(TExecContext& ctx) override;
    int16_t PlaceTriangleSSS(TExecContext& ctx) override;
    int16_t PlacePointOnSegment(TExecContext& ctx, int16_t a, int16_t b, int16_t segment, Real t) override;
    int16_t PlacePointOnCircle(TExecContext& ctx, int16_t centre, int16_t point, int16_t circle,
                               Real radians) override;
    // The regular polygon on a side (PlaceSpherePolygonOnSide).
    int16_t PlaceRegularPolygonOnSide(TExecContext& ctx, int16_t a, int16_t b, int n,
                                      TVec3* vertices) override;
    // The Soddy circles of three circles of the sphere.
    int16_t GatherSoddyCircles(TExecContext& ctx, TSoddyWork& work) override;
    int16_t SolveSoddyCircles(TExecContext& ctx, TSoddyWork& work) override;
    int16_t FindSoddyCircle(const TFigureModel& model, const TSoddyCircle& solution) override;
    bool IsSoddyCircle(const TFigureModel& model, int n, const TSoddyCircle& solution) override;
    // Touch points 1, 2, 3 lie on the circles about the first, third and second centre.
    std::array<int, 3> SoddyTouchedCircles() const override { return {7, 9, 8}; }
    // A point of the sphere at the unit vector; 116 when the labels run out.
    int16_t AddPointAt(TExecContext& ctx, const TVec3& at, int16_t group) override;
    int16_t PointRefusalCode() const override { return CodeOutOfLabels; }
    int16_t AddFullCircle(TExecContext& ctx, int styleRef, int16_t centre, int16_t p1, int16_t p2,
                          int16_t p3) override;
    // The chain of circles on the sphere: 1 to 50 circles open, 2 to 6 in a ring, 6 for
    // any other kind or count, no style in its description.
    TCircleChainRules CircleChainRules() const override;
    int16_t MakeCircleChain(TExecContext& ctx, const TCircleChain& chain) override;
    // A circle in the lists: its radius in space, the chord from the centre (a point of
    // the sphere) to its first listed point, as the lists have always given it (none
    // without both); no equation.
    bool ListedRadius(const TFigureModel& model, int circle, Real& radius) const override;
    bool ListsCircleEquation() const override { return false; }

protected:
    // Hooks that answer Model() themselves (a window's).
    TSphereHooks() = default;

    // The image reuses the first defined point within the figure's same-point
    // tolerance of the copy (unlike the solid's, an undefined point is never taken: its
    // position is stale). The copy of a subfigure is type 90, as in the plane.
    int16_t FindImagePoint(const TFigureModel& model, int16_t source) override;
    int16_t CopySubfigureType() const override { return StepTypeCopySubfigure; }

private:
    // The pixel and picture-plane place of the point just added, seen in the view; out
    // of line, so that a replay without a view adds its points on the short path.
    [[gnu::noinline]] void ProjectLastPoint(TFigureModel& m, const TWorldView& view);
    // The unit direction of the observer, about which new figures are drawn.
    TVec3 ObserverDirection() const;
    // The pixels of the placed vertices after the last point.
    void ProjectPlaced(TFigureModel& m, int count) const;
    // A placement's result with its vertices' pixels.
    int16_t Placed(TExecContext& ctx, int16_t code, int count) const;
};

} // namespace kv
