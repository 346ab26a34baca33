#pragma once
// The geometry and placements of the plane kinds: where the triangle and
// quadrilateral steps put their vertices, points on segments and circles registered
// on their object, and the image stages in the Euclidean and hyperbolic planes.
// The plane window's hooks start from these, and so do window-free runs of plane
// steps (tests, benchmarks).

#include <cstdint>

#include "engine/exec/ExecContext.h"
#include "plane/exec/PlanePointGrid.h"

namespace kv {

// The mirror image of p in the line through a with unit normal n.
void ReflectPointInLine(TVec2 a, TVec2 n, TVec2* p);

class TPlaneHooks : public TGeometryHooks, public TPlacementHooks {
public:
    // The window answers from its view and its options; window-free runs set them.
    void SetViewBox(const TViewBox& box) { box_ = box; }
    TViewBox ViewBox() const override { return box_; }
    void SetUnitsPerPixel(Real units) { box_.unitsPerPixel = units; }
    void SetAutoExtend(bool on) { autoExtend_ = on; }
    bool AutoExtend() const override { return autoExtend_; }

    // The four vertices after the last point from reals 0 (first side), 1 (angle,
    // radians) and 2 (second side). The first execution puts the first vertex at a
    // random offset (reals 3 and 4) below and left of the view's centre; a replay
    // keeps the first vertex and the direction of the first side where they are. In
    // the hyperbolic plane the sides and the angle with the fourth vertex that
    // completes them, whatever the type.
    int16_t PlaceQuadrilateral(TExecContext& ctx, int16_t type) override;
    // Three angles fix a triangle of the hyperbolic plane only.
    int16_t PlaceTriangleAAA(TExecContext& ctx) override;
    // Angles reals 0 and 2 (radians) at the ends of the side real 1. Reference 20
    // 16, 17 or 18 places a degenerate triangle on a line (sides in reals 3 and 5)
    // and becomes -1. 0, or 1 when an angle is below 1e-16.
    int16_t PlaceTriangleASA(TExecContext& ctx) override;
    // In the hyperbolic plane its own construction; in the Euclidean plane the third
    // side, then PlaceTriangleSSS.
    int16_t PlaceTriangleSAS(TExecContext& ctx) override;
    // Sides reals 0, 1, 2: keeps the first and last in reals 3 and 5, turns them into
    // the angles and places the triangle by PlaceTriangleASA (in the hyperbolic plane,
    // its own construction).
    int16_t PlaceTriangleSSS(TExecContext& ctx) override;
    // A + t (B - A), inserted into the line: 0; 2 for an undefined point or no line;
    // 9 when the line is full; 4 when no point slot or label is left. In the hyperbolic
    // plane at the hyperbolic parameter on the geodesic segment.
    int16_t PlacePointOnSegment(TExecContext& ctx, int16_t a, int16_t b, int16_t segment, Real t) override;
    // The point turned about the centre, appended to the circle: 0; 2; 14 when the
    // circle is full; 4. In the hyperbolic plane turned about the circle's own centre.
    int16_t PlacePointOnCircle(TExecContext& ctx, int16_t centre, int16_t point, int16_t circle,
                               Real radians) override;

    // Images: the moved copies of the selected points. A rotation turns by `radians`
    // and scales by `factor` about the centre (one complex product); a reflection in
    // two coincident points moves nothing.
    // In hyperbolic windows the rotation is the hyperbolic one, the dilation scales
    // the hyperbolic distance from the centre, and the reflection is in the geodesic
    // through a and b (nothing moves when they coincide), in the window's model.
    void RotateDilateImages(TExecContext& ctx, int16_t centre, Real factor, Real radians) override;
    void ReflectImages(TExecContext& ctx, int16_t a, int16_t b) override;
    // The regular polygon on a side, in the window's geometry (PlacePlanePolygonOnSide).
    int16_t PlaceRegularPolygonOnSide(TExecContext& ctx, int16_t a, int16_t b, int n,
                                      TVec3* vertices) override;
    // Without a window the hypercycle's point is placed without its pixel checks.
    int16_t PlacePointOnHypercycle(TExecContext& ctx, int16_t n, Real t) override;
    int16_t PlacePointOnHorocycle(TExecContext& ctx, int16_t n, Real t) override;

    // The Soddy circles: the given circles as the model draws them; in the hyperbolic
    // plane a solution is valid when its touch points have a hyperbolic circumcentre.
    int16_t GatherSoddyCircles(TExecContext& ctx, TSoddyWork& work) override;
    int16_t SolveSoddyCircles(TExecContext& ctx, TSoddyWork& work) override;
    int16_t FindSoddyCircle(const TFigureModel& model, const TSoddyCircle& solution) override;
    bool IsSoddyCircle(const TFigureModel& model, int n, const TSoddyCircle& solution) override;
    // Neither solution matching, the second is left out when the first is valid.
    int UnmatchedSoddyCircle(const TSoddyWork& work) override;
    // Touch points 1, 2, 3 lie on the circles about the second, first and third centre.
    std::array<int, 3> SoddyTouchedCircles() const override { return {8, 7, 9}; }
    // A point of the plane at (x, y); 4 when the labels run out.
    int16_t AddPointAt(TExecContext& ctx, const TVec3& at, int16_t group) override;
    int16_t AddFullCircle(TExecContext& ctx, int styleRef, int16_t centre, int16_t p1, int16_t p2,
                          int16_t p3) override;

    // Between these two calls the reuse lookups of the images are answered from an
    // index of the points (the same point as the scan finds), built here.
    void BeginImagePoints(const TFigureModel& model) override;
    void EndImagePoints() override { gridActive_ = false; }

protected:
    // The image: the lowest defined point within the figure's same-point tolerance of
    // the copy in x and in y, else a new point.
    int16_t FindImagePoint(const TFigureModel& model, int16_t source) override;
    int16_t AddImagePointAt(TExecContext& ctx, int16_t source, int slot, int16_t group,
                            int16_t code) override;

private:
    TViewBox box_;
    bool autoExtend_ = false;
    TPlanePointGrid grid_;
    bool gridActive_ = false;
};

} // namespace kv
