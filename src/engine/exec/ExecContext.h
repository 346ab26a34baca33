#pragma once
// What a step executor works on: the figure model, the step, whether this is its
// first execution, the expression evaluator, the window's generator, the geometry
// of the window kind and an optional listing sink. Executors are plain functions
// over this context, so the engine runs without a window.
//
// A step's references come from documents and macros unchecked: executors read
// them through the accessors below, which never index outside the 40 references
// or outside a table.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/exec/Dispatch.h"
#include "engine/exec/ImageWork.h"
#include "engine/model/FigureModel.h"
#include "engine/model/StepTypes.h"
#include "kernel/MessageCodes.h"
#include "kernel/Records.h"

namespace kv {

class TExprEngine;
class TRandom;

// Receives the lines of a history listing.
class TListingSink {
public:
    virtual ~TListingSink() = default;
    virtual void Line(std::string_view text) = 0;
};

// The part of the plane a window shows: its centre and half sizes in world units,
// and the world units of one pixel in x, which the steps' coincidence tolerances
// scale with.
struct TViewBox {
    TVec2 centre{0, 0};
    Real halfWidth = 1;
    Real halfHeight = 1;
    Real unitsPerPixel = static_cast<Real>(0.02);
};

struct TFillRegionList;
struct TSoddyCircle;
struct TSoddyWork;
struct TCircleChain;
struct TCircleChainRules;

// What every geometry (Euclidean plane, hyperbolic plane, sphere, space) offers the
// executors: the view, the metric, the 3-D table, the image stages of the
// transformation steps, the fill regions and the library polyhedra. One operation per
// role: each geometry answers it in its own sense, and an executor never asks which
// geometry it runs in to pick one. The defaults do nothing and return 0, except where
// noted. A kind whose executors need more of their geometry (the space kinds' camera,
// faces and curved objects) reaches its own hooks type from these (SolidHooksOf).
class TGeometryHooks : public TPolyhedronBuilder {
public:
    TGeometryHooks() = default;
    // Where random figures are put; the default is the unit box about the origin.
    virtual TViewBox ViewBox() const { return {}; }
    // Distance of two points in the window's metric; the default is the Euclidean
    // distance of their plane coordinates.
    virtual Real Distance(const TFigureModel& model, int16_t a, int16_t b);
    // A point of the 3-D table; the default adds it to the model (the spherical
    // window also computes its screen position). The code or -1.
    virtual int16_t AddPoint3D(TExecContext& ctx, Real x, Real y, Real z, int16_t group, int16_t code);

    // --- images of the transformation steps ---------------------------------------------
    // The window's image copy, map and line index (allocated on first use).
    TImageWork& Images() {
        images_.Prepare();
        return images_;
    }
    // Copies points 0..last into the image copy; returns how many. The default copies
    // the plane coordinates.
    virtual int CopyPointsForImages(TExecContext& ctx);
    // Moves the copies of the selected points: rotation by `radians` and dilation by
    // `factor` about point `centre`; reflection in the line through points a and b (a
    // straight line, a geodesic of the hyperbolic model, a great circle). The defaults
    // move nothing.
    virtual void RotateDilateImages(TExecContext& ctx, int16_t centre, Real factor, Real radians);
    virtual void ReflectImages(TExecContext& ctx, int16_t a, int16_t b);
    // Makes (or, with reuse, finds) the image of point `source` at its copy, with the
    // group and label code, records it in the map and returns its index; -1 when no
    // point slot or label is left. A replayed copy of a subfigure puts a new image
    // where its slot's point stands, so that copies the user moved stay there. The
    // geometry finds and adds the points (the hooks below); by default it makes none.
    int16_t AddImagePoint(TExecContext& ctx, int16_t source, int16_t group, int16_t code, int16_t type,
                          bool reuse);
    // Around the AddImagePoint calls of one transformation: a geometry whose reuse
    // lookup keeps an index of the points builds it here. Nothing by default.
    virtual void BeginImagePoints(const TFigureModel&) {}
    virtual void EndImagePoints() {}

    // --- fill regions -------------------------------------------------------------------
    // The window's fill regions, for a step that lays down filled tiles: the list, the
    // palette colour of new regions and "&Preencher a cópia". No list by default.
    struct TFillTarget {
        TFillRegionList* regions = nullptr;
        int16_t colour = 0;
        bool fillCopies = false;
    };
    virtual TFillTarget FillTarget() { return {}; }
    // Told by such a step once its regions are in the list: an open list of them
    // shows the new ones.
    virtual void FillRegionsChanged() {}

    // Which kind's own hooks type these are, for the executors of a kind that reach it
    // (SolidHooksOf): the address its hooks give, null for the others. Steps ask it at
    // every run, so it is a compare rather than a cast through the hierarchy.
    const void* KindTag() const { return kindTag_; }

    // --- a circle in the lists ------------------------------------------------------------
    // The radius a circle's one-line description gives, false for none. The default:
    // the radius its step recorded, in the geometry's metric.
    virtual bool ListedRadius(const TFigureModel& model, int circle, Real& radius) const;
    // Whether the description may end with the circle's equation in plane coordinates
    // (the plane's models draw circles as circles of the plane). Yes by default.
    virtual bool ListsCircleEquation() const { return true; }

protected:
    // The hooks of a kind whose executors reach them by KindTag.
    explicit TGeometryHooks(const void* kindTag) : kindTag_(kindTag) {}

    // --- the geometry's side of AddImagePoint ---------------------------------------------
    // An existing point standing at the copy of `source` that may serve as its image,
    // -1 when none (the default).
    virtual int16_t FindImagePoint(const TFigureModel& model, int16_t source);
    // A new point with the group and label code at the copy of `source`, or, with
    // slot >= 0, where the point of that slot stands: its index, -1 when none can be
    // added (the default).
    virtual int16_t AddImagePointAt(TExecContext& ctx, int16_t source, int slot, int16_t group, int16_t code);
    // The step type of the copy of a subfigure, whose replay keeps its images where
    // they stand.
    virtual int16_t CopySubfigureType() const { return StepTypeCopySubfigure; }

private:
    TImageWork images_;
    const void* kindTag_ = nullptr;
};

// Where the engine's triangle, quadrilateral and point-on-object steps put their
// points: each geometry places them its own way, one operation per kind of figure.
// The defaults place nothing and return 0, except where noted.
class TPlacementHooks {
public:
    virtual ~TPlacementHooks() = default;
    // The four vertices of a parallelogram (56), kite (58) or isosceles trapezium (63)
    // after the last point, from the step's reals (the angle in radians): in the
    // Euclidean plane by the type, elsewhere from two sides and the angle between them
    // with the fourth vertex that completes them. 0 or a code.
    virtual int16_t PlaceQuadrilateral(TExecContext& ctx, int16_t type);
    // The three new vertices of the step from its reals (angles in radians); 0 or a code.
    // Three angles: by default (the Euclidean plane) they fix no triangle, 6.
    virtual int16_t PlaceTriangleAAA(TExecContext& ctx);
    virtual int16_t PlaceTriangleASA(TExecContext& ctx);
    // Two sides and the angle between them. By default (the Euclidean plane) the third
    // side by the law of cosines, a degenerate triangle noted in reference 20 (16, 17,
    // 18 as for PlaceTriangleSSS), then PlaceTriangleSSS.
    virtual int16_t PlaceTriangleSAS(TExecContext& ctx);
    virtual int16_t PlaceTriangleSSS(TExecContext& ctx);
    // One point on an object, registered in the object's point list: 0, or 9
    // (segment) or 14 (circle, hypercycle, horocycle) when that list is full. On a
    // circle at `radians` from `point` about `centre` (the hyperbolic plane turns about
    // the circle's own centre).
    virtual int16_t PlacePointOnSegment(TExecContext& ctx, int16_t a, int16_t b, int16_t segment, Real t);
    virtual int16_t PlacePointOnCircle(TExecContext& ctx, int16_t centre, int16_t point, int16_t circle,
                                       Real radians);
    // Hypercycles and horocycles live in the hyperbolic plane alone.
    virtual int16_t PlacePointOnHypercycle(TExecContext& ctx, int16_t n, Real t);
    virtual int16_t PlacePointOnHorocycle(TExecContext& ctx, int16_t n, Real t);
    // "Aut&oestender": an intersection beyond the drawn ends of a segment or ray
    // still counts, and the line grows to reach it. Off by default.
    virtual bool AutoExtend() const { return false; }

    // --- the regular polygon on a side (PolygonOnSide.h) -------------------------------
    // Its vertices after the ends a and b, turning left, into vertices[2 .. n - 1] (n in
    // 3 .. MaxPoints - 1; plane: x and y; sphere: unit vectors); vertices[0] and [1] are
    // the geometry's to use. 0, or the geometry's code for a side that bears no such
    // polygon; the default places none (2).
    virtual int16_t PlaceRegularPolygonOnSide(TExecContext& ctx, int16_t a, int16_t b, int n,
                                              TVec3* vertices);

    // --- the Soddy circles (SoddyCircles.h) -------------------------------------------
    // The three tangent circles of the step: centres of references 0..2; with the
    // variant flag the shown circles of references 7..9, else the circles about the
    // centres that touch at the touch points of their incircle. 0, 2 or 6; the default
    // has none (2).
    virtual int16_t GatherSoddyCircles(TExecContext& ctx, TSoddyWork& work);
    // Their two Soddy circles, each marked valid or not: 0, or 129 when the kernel
    // finds the data degenerate (the default).
    virtual int16_t SolveSoddyCircles(TExecContext& ctx, TSoddyWork& work);
    // The first shown circle with the solution's centre and radius, -1 when none.
    virtual int16_t FindSoddyCircle(const TFigureModel& model, const TSoddyCircle& solution);
    // Whether circle n (in use or not; -1 none) has the solution's centre and radius.
    virtual bool IsSoddyCircle(const TFigureModel& model, int n, const TSoddyCircle& solution);
    // Which solution (0 or 1) a replay leaves out when its step made one circle and the
    // existing circle it avoided matches neither. The default: the first.
    virtual int UnmatchedSoddyCircle(const TSoddyWork& work);
    // The reference (7..9) of the given circle that touch point 1, 2, 3 of a Soddy
    // circle lies on. The default: 7, 8, 9.
    virtual std::array<int, 3> SoddyTouchedCircles() const { return {7, 8, 9}; }

    // --- points and circles the shared constructions make ------------------------------
    // A point at `at` (plane: x and y; sphere: a unit vector) with the group and the
    // next free label: its index, or -1 when none can be added (the default adds none).
    virtual int16_t AddPointAt(TExecContext& ctx, const TVec3& at, int16_t group);
    // What a construction answers when AddPointAt adds no point. The default: 4.
    virtual int16_t PointRefusalCode() const { return CodeNoRoom; }
    // A full shown circle about `centre` in the style of references styleRef..styleRef + 2
    // listing p1 and, when not -1, p2 and p3, its radius the distance to p1 in the
    // geometry's metric: its index, or -1 (the default adds none).
    virtual int16_t AddFullCircle(TExecContext& ctx, int styleRef, int16_t centre, int16_t p1, int16_t p2,
                                  int16_t p3);

    // --- the chain of circles (StepCircleChain, BasicSteps.h) ----------------------------
    // Which chains the geometry makes: the counts an open chain and a ring may have, the
    // code for any other kind or count, whether an open chain's description notes its
    // style. By default the plane's.
    virtual TCircleChainRules CircleChainRules() const;
    // A chain whose kind and counts the step has checked: its radii from the step's
    // texts, the room for it, its points (a first execution draws the centre and the
    // direction from the window's generator; a replay leaves the points it finds where
    // they stand), then its points and circles through AddCircleChain. 0, or a code with
    // nothing added. By default the plane's chain, Euclidean or hyperbolic by the figure.
    virtual int16_t MakeCircleChain(TExecContext& ctx, const TCircleChain& chain);
};

// What executors run with besides the figure: the window's evaluator, its seeded
// generator and its geometry. Always a whole one: a test or a window-free run builds
// its own, so that no executor draws from hidden state.
struct TExecEnvironment {
    TExprEngine& evaluator;
    TRandom& random;
    TGeometryHooks& geometry;
    TPlacementHooks& placements;
};

struct TExecContext {
    TFigureModel& model;
    TStep& step;
    bool firstExecution;
    TExecEnvironment& env;
    TListingSink* listing = nullptr;

    TExprEngine& Evaluator() const { return env.evaluator; }
    TRandom& Random() const { return env.random; }
    TGeometryHooks& Geometry() const { return env.geometry; }
    TPlacementHooks& Placements() const { return env.placements; }

    // Reference k; -1 ("undefined") for k outside the 40.
    int16_t Ref(int k) const { return k >= 0 && k < StepRefCount ? step.refs[k] : int16_t{-1}; }
    // References first .. first + n - 1 all lie within the 40: 0, else 2.
    int16_t CheckRefs(int first, int n) const {
        return first >= 0 && n >= 0 && first + n <= StepRefCount ? 0 : CodeNotFound;
    }
    // A count in reference k whose entries follow it: 0 and the count, or 6 when it
    // is negative or its entries would pass the 40 references (2 for k itself).
    int16_t RefCount(int k, int16_t& count) const;

    // The object an index reference names, -1 when it names none (outside the
    // table's used part or outside the 40 references).
    int16_t PointRef(int k) const { return model.IsPointIndex(Ref(k)) ? Ref(k) : int16_t{-1}; }
    int16_t SegmentRef(int k) const { return model.IsSegmentIndex(Ref(k)) ? Ref(k) : int16_t{-1}; }
    int16_t CircleRef(int k) const { return model.IsCircleIndex(Ref(k)) ? Ref(k) : int16_t{-1}; }
    int16_t HypercycleRef(int k) const { return model.IsHypercycleIndex(Ref(k)) ? Ref(k) : int16_t{-1}; }
    int16_t HorocycleRef(int k) const { return model.IsHorocycleIndex(Ref(k)) ? Ref(k) : int16_t{-1}; }
    int16_t FaceRef(int k) const { return model.IsFaceIndex(Ref(k)) ? Ref(k) : int16_t{-1}; }
    int16_t SurfaceRef(int k) const { return model.IsSurfaceIndex(Ref(k)) ? Ref(k) : int16_t{-1}; }
    // A defined point, -1 otherwise.
    int16_t DefinedPointRef(int k) const { return model.IsPointDefined(Ref(k)) ? Ref(k) : int16_t{-1}; }
    // References first .. first + n - 1 into out as defined points: 0, or 2 when one
    // lies outside the 40 or names no defined point (out is then partly written).
    int16_t DefinedPointRefs(int first, int n, int16_t* out) const;
};

// Inline: a geometry that adds its points its own way calls it for every point a
// replay makes.
inline int16_t TGeometryHooks::AddPoint3D(TExecContext& ctx, Real x, Real y, Real z, int16_t group,
                                          int16_t code) {
    return ctx.model.AddPoint3D(x, y, z, group, code);
}

// Renders the step's description from a template through the figure model (`step`:
// another step's, as a note of it); nothing when out is null.
void DescribeStep(const TExecContext& ctx, std::string* out, std::span<const int16_t> codes);
void DescribeStep(const TExecContext& ctx, const TStep& step, std::string* out,
                  std::span<const int16_t> codes);

// A random point of the unit sphere: (sin t cos f, sin t sin f, cos t) with t drawn
// uniformly in [0, pi] and f in [0, 2 pi].
TVec3 RandomSpherePoint(TRandom& random);

// A replay computes again what the first execution placed; rounding would move the
// figure by a few units in the last place at every replay. A recomputed position
// within this distance (relative to its size) of where the point stands leaves it.
inline constexpr Real ReplaySettleTolerance = static_cast<Real>(1e-12);
// Writes `value` into `slot` unless it lies within the tolerance of it.
void SettlePoint(TVec2& slot, TVec2 value);

// For executors whose number of new objects can differ between executions: the
// first execution stores the last point, segment and circle indices in the step;
// a replay reserves or gives back slots until the tables reach them again (within
// the tables' bounds, whatever the step holds).
void SyncStepCounts(TExecContext& ctx);

} // namespace kv
