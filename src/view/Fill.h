#pragma once
// Filled regions of a figure on the four targets a graphic window draws to:
// the screen (and off-screen layers), the printer, a recorded metafile and a
// PiCTeX export. The regions are polygons of world points or of point-table
// indices, hyperbolic polygons whose sides are geodesic arcs, circular sectors
// and discs, and the upper half of the drawing area. The brush and pen are
// chosen by the caller and already selected into the device context; these
// routines only make the shape.
//
// The fill level of the window owns one TFillContext and forwards to these
// functions; they need no window. The scratch vectors of the context are reused
// from call to call, so a repaint allocates nothing once they have grown.

#include <cstdint>
#include <span>
#include <vector>

#include "kernel/MessageCodes.h"
#include "kernel/NumberText.h"
#include "kernel/Records.h"
#include "kernel/SmallRecords.h"
#include "kernel/Vec2.h"
#include "kernel/Vec3.h"
#include "platform/DcTypes.h"
#include "view/Hyperbolic.h"
#include "view/Pens.h"

namespace kv {

class TDeviceContext;
class TPictexWriter;
class TWorldView;

// Where the window draws now.
enum class TDrawTarget {
    Screen,   // the screen or an off-screen layer: fills through the device's regions
    Printer,  // a printer page: plain polygons, clipped to the view first
    Metafile, // a recorded metafile: clipped polygons with winding fill, no outline
    Pictex,   // a PiCTeX export: shadings and arc commands through the writer
};

// A thicker extra pen width only blots the printout.
inline constexpr int16_t MaxPrintThickness = 100;

// Arcs are sampled with at most this many points (the fills) ...
inline constexpr int MaxArcPoints = 98;
// ... and drawn on the screen with at most this many chords: a huge radius
// passed directly would otherwise ask for millions.
inline constexpr int MaxArcChords = 4000;

// 0 for an extra printing pen width the window takes; 14 for a negative
// value, 17 above MaxPrintThickness.
int16_t CheckPrintThickness(long long value);

// The sides of hyperbolic polygons as the fills outline them, in model coordinates:
// for each side the circle it runs on and its sweep from its first end, which hold
// whatever the view. A side is known by its two point codes and found anew whenever
// its ends' coordinates (compared bit for bit) or the model are not those it was
// found from, so that any change of the figure reaches its outline; a view change
// keeps every side. Only the flattening into points follows the view.
class THypSideArcs {
public:
    struct TSide {
        TVec2 from, to;  // the ends the side was found from
        TVec2 centre, d; // its circle's centre and from - centre
        Real sweep = 0;  // signed, radians
        Real radius = 0; // |d|, 0 below Eps of its square
        // Holds every point the side's outline takes in any view, with room to spare.
        TRealRect box;
        int32_t key = -1; // the two codes, -1 for a free slot
        THypModel model = THypModel::Disk;
        bool arc = false; // false: the outline takes the first end alone
    };
    // The side from point code a at A to code b at B. The reference holds until the
    // next call finds more sides than MakeRoom made room for.
    const TSide& Side(THypModel model, int16_t a, int16_t b, TVec2 A, TVec2 B);
    // Room for this many new sides without moving the sides kept (or forgetting
    // them all, when the table is as large as it grows).
    void MakeRoom(size_t sides);
    // How often a side was found (anew or for the first time), for the tests.
    long Finds() const { return finds_; }

private:
    void Grow();
    std::vector<TSide> slots_;
    size_t used_ = 0;
    long finds_ = 0;
};

struct TFillContext {
    TFillContext() = default;
    TFillContext(const TWorldView* v, TDeviceContext* d, TDrawTarget t = TDrawTarget::Screen)
        : view(v), dc(d), target(t) {}

    const TWorldView* view = nullptr;
    TDeviceContext* dc = nullptr;
    TDrawTarget target = TDrawTarget::Screen;
    // Set while the target is TDrawTarget::Pictex.
    TPictexWriter* pictex = nullptr;
    // The pens of the window; pens.printThickness is the print thickness.
    TPenContext pens;
    // "Esconder retas": the window draws no segments and lines of the figure.
    bool hideLines = false;
    // "Esconder cor": the window draws no fill regions.
    bool hideColors = false;
    // The geometry of the point table (FillPolygonByCodes).
    bool hyperbolic = false;
    THypModel model = THypModel::Disk;

    int16_t PrintThickness() const { return pens.printThickness; }
    // The code of CheckPrintThickness; the value is kept on a refusal.
    int16_t SetPrintThickness(long long value);

    // Scratch space, reused by every call.
    std::vector<TVec2> vertices, outline, clipped, clipWork;
    std::vector<TPoint> pixels;
    // The hyperbolic polygons' sides (FillHypPolygon), kept from layer to layer.
    THypSideArcs hypSides;

    // While a layer is drawn (TPointSidesScope): the PointSide flags of the first
    // pointSides.size() points of the table at pointSidesOf, for the view.
    std::vector<uint8_t> pointSides;
    const TVec2* pointSidesOf = nullptr;
    // With those flags: a point strictly beyond a side of this box has that side's far
    // flag (PointFarLeft for x < xmin, ...), so that anything lying wholly beyond one
    // side of it is refused as the flags would refuse it.
    TRealRect farSides;
    // The flags are those of pointSidesOnly's points alone (the others 0).
    bool pointSidesListed = false;
    std::span<const int32_t> pointSidesOnly;
    // Scratch of TPointSidesScope: two short keys a point (see there).
    std::vector<int32_t> pointKeys;
    // Scratch of PolygonsCodesPaintNothing: per flagged point its PointBeside flags,
    // or CodeUndefined for a point not defined.
    std::vector<uint8_t> codeSides;
};

// Where a point lies against the view: strictly beyond one of its sides (as the
// screen fills compare), or so far beyond a side of the view shrunk by a pixel that
// every segment between two such points is refused by ClippedSegmentBesideView.
enum TPointSide : uint8_t {
    PointLeft = 1,
    PointRight = 2,
    PointBelow = 4,
    PointAbove = 8,
    PointFarLeft = 16,
    PointFarRight = 32,
    PointFarBelow = 64,
    PointFarAbove = 128,
};
inline constexpr uint8_t PointBeside = PointLeft | PointRight | PointBelow | PointAbove;
inline constexpr uint8_t PointFarBeside = PointFarLeft | PointFarRight | PointFarBelow | PointFarAbove;

// The flags of points[0 .. count - 1] for the context's view, kept in the context
// while the scope lives: a layer of a large figure asks about each point many times
// (each fill and segment it belongs to), most of them beside a close view.
class TPointSidesScope {
public:
    TPointSidesScope(TFillContext& ctx, const TVec2* points, int32_t count);
    // The flags of the listed points alone, for a layer that knows which points its
    // drawing asks about: maxX and maxY are the largest coordinate magnitudes of the
    // whole table (LargestCoordinates), from which the far lines follow. Every other
    // point gets no flag, which refuses nothing.
    TPointSidesScope(TFillContext& ctx, const TVec2* points, int32_t count, std::span<const int32_t> listed,
                     Real maxX, Real maxY);
    ~TPointSidesScope() {
        ctx_.pointSidesOf = nullptr;
        ctx_.pointSidesListed = false;
    }
    TPointSidesScope(const TPointSidesScope&) = delete;
    TPointSidesScope& operator=(const TPointSidesScope&) = delete;

private:
    TFillContext& ctx_;
};

// The largest magnitude of the points' coordinates, NaNs passed over.
void LargestCoordinates(const TVec2* points, int32_t count, Real& maxX, Real& maxY);
// The box of TFillContext::farSides the flags of a table with these largest
// coordinate magnitudes have in the view.
TRealRect FarSidesBox(const TWorldView& view, Real maxX, Real maxY);

// The flags of points a and b of the table the scope holds both of, or 0.
inline uint8_t CommonPointSides(const TFillContext& ctx, const TVec2* points, int a, int b) {
    if (ctx.pointSidesOf != points || a < 0 || b < 0) return 0;
    const size_t n = ctx.pointSides.size();
    if (static_cast<size_t>(a) >= n || static_cast<size_t>(b) >= n) return 0;
    return ctx.pointSides[a] & ctx.pointSides[b];
}

// A window's point coordinates with their defined flags (one byte per index).
struct TPointTableRef {
    const TVec2* points = nullptr;
    const uint8_t* defined = nullptr;
    int32_t count = 0;
};

// --- polygons -------------------------------------------------------------------------------
// All return true when something was drawn; fewer than three points draw nothing.

// Screen: the polygon's region (winding) intersected with the drawing area,
// painted with the current brush. Metafile: the polygon clipped to the view,
// with winding fill and the null pen, since region fills do not survive in
// every reader of our metafiles.
bool FillPolygonScreen(TFillContext& ctx, const TVec2* points, int n);
// A corner as the screen's fills see it: its pixel, the sides of the view it lies
// beyond (the point flags' PointBeside bits) and whether it lies so far out that a
// fill through it is clipped before it becomes pixels.
struct TScreenCorner {
    TPoint pixel;
    uint8_t beside;
    bool far;
};
// out[i] = the screen form of points[i], for the count points.
void ScreenCornersOf(const TWorldView& view, const TVec2* points, int count, std::vector<TScreenCorner>& out);
// FillPolygonScreen for the polygon of points[index[0]], ..., points[index[n - 1]]
// whose corners' screen forms corners[index[i]] are known already (a layer whose tiles
// share their corners finds each once): the same pixels. Each index must lie within
// both tables; more than MaxScreenCorners corners draw nothing.
inline constexpr int MaxScreenCorners = 8;
bool FillPolygonScreenCorners(TFillContext& ctx, const TVec2* points, const TScreenCorner* corners,
                              const int16_t* index, int n);
// The pixel polygon with the current pen and brush, in the device's fill mode.
bool FillPolygonPrinter(TFillContext& ctx, const TVec2* points, int n);
// The target dispatcher: colour is the palette index the PiCTeX shading uses.
// With clip set the printer and PiCTeX targets clip to the view first.
bool FillPolygon(TFillContext& ctx, const TVec2* points, int n, int colour, bool clip);

// out = the coordinates of the listed points; false when an index is outside the
// table or its point is not defined.
bool PointsFromCodes(const TPointTableRef& table, std::span<const int16_t> list, std::vector<TVec2>& out);
// The polygon of the listed points, the list ending at its first negative entry
// (or at its end). A hyperbolic context fills the hyperbolic polygon. A spherical
// window fills its own way before it gets here.
bool FillPolygonByCodes(TFillContext& ctx, const TPointTableRef& table, std::span<const int16_t> list,
                        int colour);
// Whether FillPolygonByCodes would paint nothing on the screen for the polygon's lying
// wholly beside the view (or refusing a point), known before any brush is chosen;
// false promises no fill.
bool PolygonCodesPaintNothing(const TFillContext& ctx, const TPointTableRef& table,
                              std::span<const int16_t> list);
// PolygonCodesPaintNothing for many lists at once: nothing[i] for the list listOf(i)
// gives, its FillRegionSlots codes, or null for one that is drawn otherwise (never
// refused).
inline constexpr uint8_t CodeUndefined = 0x10 | PointBeside;
// Fills ctx.codeSides for the table the context's flags are of; false when they are
// of another table, or the screen's test does not apply.
bool PrepareCodeSides(TFillContext& ctx, const TPointTableRef& table);
template <class TListOf>
void PolygonsCodesPaintNothing(TFillContext& ctx, const TPointTableRef& table, size_t count, TListOf listOf,
                               std::span<uint8_t> nothing) {
    if (!PrepareCodeSides(ctx, table)) {
        for (size_t i = 0; i < count; ++i) {
            const int16_t* const list = listOf(i);
            nothing[i] =
                list && PolygonCodesPaintNothing(ctx, table, std::span<const int16_t>(list, FillRegionSlots));
        }
        return;
    }
    const uint8_t* const sides = ctx.codeSides.data();
    const int32_t flagged = static_cast<int32_t>(ctx.codeSides.size());
    const int32_t tableCount = table.count;
    for (size_t i = 0; i < count; ++i) {
        const int16_t* const list = listOf(i);
        if (!list) {
            nothing[i] = 0;
            continue;
        }
        // The corners' flags together: common to all of them, and whether one is
        // undefined; a code the flags do not reach takes the one-by-one test.
        uint8_t common = PointBeside, any = 0;
        bool refused = false, unflagged = false;
        const int16_t *code = list, *const end = list + FillRegionSlots;
        for (; code != end && *code >= 0; ++code) {
            if (*code >= flagged) [[unlikely]] {
                unflagged = true;
                refused = refused || *code >= tableCount;
                continue;
            }
            const uint8_t s = sides[*code];
            common &= s;
            any |= s;
        }
        if (unflagged && !refused) {
            nothing[i] =
                PolygonCodesPaintNothing(ctx, table, std::span<const int16_t>(list, FillRegionSlots));
            continue;
        }
        nothing[i] = refused || code - list < 3 || (any & CodeUndefined & ~PointBeside) != 0 || common != 0;
    }
}

// The outline of the hyperbolic polygon whose vertices are given: each side is the
// geodesic segment between its ends, arcs sampled by ArcPoints; every vertex once.
void HypPolygonOutline(const TWorldView& view, THypModel model, const TVec2* vertices, int n,
                       std::vector<TVec2>& out);
// FillPolygonByCodes in a hyperbolic context: the outline of HypPolygonOutline with
// the sides the context keeps.
bool FillHypPolygon(TFillContext& ctx, const TPointTableRef& table, std::span<const int16_t> list,
                    int colour);

// --- clipping --------------------------------------------------------------------------------

// The closed polygon cut to the rectangle (Sutherland-Hodgman): inside the
// rectangle the result has the winding number of the input everywhere, so it
// fills the same pixels under either fill rule. Empty when nothing of it is inside.
void ClipPolygonToRect(const TVec2* points, int n, const TRealRect& rect, std::vector<TVec2>& out,
                       std::vector<TVec2>& work);
// ClipPolygonToRect to the view shrunk by 1e-5 of its half-width on each side.
void ClipPolygonToView(const TWorldView& view, const TVec2* points, int n, std::vector<TVec2>& out,
                       std::vector<TVec2>& work);
// Which edges of the view p lies on, within a pixel: left, right, bottom, top.
void ViewEdgeFlags(const TWorldView& view, TVec2 p, bool flags[4]);

// --- arcs and discs --------------------------------------------------------------------------

// The points C + d turned by equal steps through the signed sweep s (radians),
// enough of them that no chord strays more than half a pixel from the arc
// (5 to MaxArcPoints; 2 below a pixel of radius). Without out the count; with
// it the points, and the count negated when one of them is outside the view.
int ArcPoints(const TWorldView& view, TVec2 C, TVec2 d, Real s, std::vector<TVec2>* out);
// The sector from P about C through `degrees` (a negative angle: the same sector
// from its other end); a full turn is the disc.
bool FillArcRegion(TFillContext& ctx, TVec2 C, TVec2 P, Real degrees, int colour);
// The part of the drawing area above the world x-axis.
bool FillUpperHalfPlane(TFillContext& ctx);

// The arc in space about O from P towards Q (same radius), sampled at 50 points
// per half turn, at least 2: the count, and the points when out is given. 1
// (nothing written) when P, O and Q are collinear.
int SphericalPolygonOutline(TVec3 O, TVec3 P, TVec3 Q, std::vector<TVec3>* out);

// The pixel of a world point (rounded, no sentinels).
TPoint PixelOfPoint(const TWorldView& view, TVec2 p);

} // namespace kv
