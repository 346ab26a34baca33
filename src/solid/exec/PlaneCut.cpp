// Plane cuts of polyhedral solids: the cutting plane, the reservation of the new
// points, the split of the crossed faces, the section faces, and the side tests of
// the discarding steps.

#include "solid/exec/PlaneCut.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/ExprEngine.h"
#include "engine/exec/BasicSteps.h"
#include "engine/model/DescriptionCodes.h"
#include "engine/model/Lookups.h"
#include "kernel/StringIds.h"
#include "kernel/Text.h"
#include "solid/exec/SolidExec.h"
#include "solid/exec/SurfaceSteps.h"
#include "solid/model/Faces.h"

namespace kv {

namespace {

// Cuts the solids marked in the figure's selection with a plane a x + b y + c z = d, and caps or
// measures plane sections. CuttingPlaneOf derives the plane; CutSolidsByPlane takes it from the
// solid model, checks the room with a dry run, reserves points, splits crossed faces and chains
// on-plane points into section faces. The side marks in the work record link these stages:
// classification writes them, the split extends them and BuildSectionFaces uses them up, so a
// chaining pass needs freshly classified marks. CapKeptSide and SectionArea run the same chaining
// over work.edges instead of the model's edge list.
constexpr int StringCut = 774; // "cortar"

// A half of a face can hold the face's vertices and one new point per side.
constexpr int HalfSlots = 2 * FaceSlots;

// (a, b, c) normalised with d; false (plane untouched) for a normal below Eps.
bool NormalisePlane(TPlane& plane) {
    const Real length = sqrtl(plane.a * plane.a + plane.b * plane.b + plane.c * plane.c);
    // Written as a negated comparison so that a NaN length is refused together with a short one.
    if (!(length >= Eps) || !std::isfinite(length)) return false;
    // d is divided too, so the plane keeps its points: (0, 0, 2, 6) becomes (0, 0, 1, 3), still z
    // = 3.
    plane.a /= length, plane.b /= length, plane.c /= length, plane.d /= length;
    return true;
}

bool PlaneFrom3Points(TVec3 p0, TVec3 p1, TVec3 p2, TPlane& plane) {
    TVec3 n;
    if (!Vec3PlaneNormal(p0, p1, p2, n, true)) return false;
    // d is the dot product of the normal with a point of the plane, the convention the other plane
    // forms here share. On failure the caller's plane keeps its old value.
    plane = TPlane{n.x, n.y, n.z, Vec3Dot(n, p0)};
    return true;
}

// The coefficients of an equation cut: the step's text split at commas, each part
// evaluated; a part without a comma after it is empty.
int16_t EquationPlane(TExecContext& ctx, TPlane& plane) {
    char text[StepTextBufferBytes];
    const int length = ctx.step.GetText(text);
    Real values[4] = {};
    int16_t code = 0;
    int at = 0;
    char part[StepTextBufferBytes];
    // Four parts are read whatever the text holds. "0,0,2,6," gives 0, 0, 2 and 6, and so the
    // plane z = 3 once normalised.
    for (Real& value : values) {
        int end = at;
        while (end < length && text[end] != ',')
            ++end;
        int n = 0;
        if (end < length) {
            // The comma lies inside the text, so a part is shorter than the text and fits the
            // equally large buffer with its terminator.
            n = end - at;
            std::memcpy(part, text + at, static_cast<size_t>(n));
            at = end + 1;
        } else {
            at = length;
        }
        part[n] = '\0';
        TVec3 v;
        const int16_t result = ctx.Evaluator().Evaluate(part, v);
        // A fault does not end the loop; when several parts fail, the code of the last one is
        // returned.
        if (result > 0) code = result;
        value = v.x;
    }
    if (code) return code;
    plane = TPlane{values[0], values[1], values[2], values[3]};
    return NormalisePlane(plane) ? int16_t{0} : CodeInconsistent;
}

// Whether a face takes part in a cut: shown, of 2 to 24 vertices, and with every vertex selected
// and numbered 0..last. One unselected vertex keeps the whole face out, so a face shared with an
// unlisted solid is not split.
bool SelectedFace(const TFigureModel& m, const TFaceRec& face, const uint8_t* selected, int last) {
    // A record of more vertices than a face holds takes no part.
    if (!face.shown || face.count < 2 || face.count > MaxFaceVertices) return false;
    for (int k = 0; k < face.count; ++k) {
        const int16_t v = face.vertices[k];
        if (v < 0 || v > last || v > m.LastPoint() || !selected[v]) return false;
    }
    return true;
}

// What a split found: whether anything was crossed, how many faces it splits, and
// whether a half would pass the 24 vertex slots.
struct TSplitResult {
    // Set by a crossing between two vertices and also by a split that runs through existing
    // vertices and needs no new point.
    bool any = false;
    // Each split appends one face, since the positive half reuses the old index; the room check
    // adds this count to the last face index.
    int splits = 0;
    bool overflow = false;
};

// The face split over the faces 0..last face at entry, the points 0..last having
// their side marks. A dry run changes nothing.
void SplitFaces(TFigureModel& m, TSolidModel& model, TCutWork& work, const TPlane& plane, Real tolerance,
                int last, bool dry, TCutFlags flags, TSplitResult& result) {
    const int16_t* side = work.side.data();
    const int lastFace = m.LastFace();
    int16_t P[HalfSlots], N[HalfSlots];
    for (int i = 0; i <= lastFace; ++i) {
        if (!SelectedFace(m, m.faces[i], m.selected.data(), last)) continue;
        const TFaceRec& face = m.faces[i];
        const int n = face.count;
        int np = 0, nn = 0, on = 0;
        // A face of two vertices has one side: walked once, so that its halves are
        // the two halves of that side.
        const int sides = n == 2 ? 1 : n;
        // The walk deals the vertices to the positive list P and the negative list N; on-plane
        // vertices and crossing points go to both. For a square 0 1 2 3 with marks + + - -, the
        // crossings J on side 1-2 and K on side 3-0 give P = 0 1 J K and N = J 2 3 K, both in the
        // order of the original outline.
        for (int k = 0; k < n; ++k) {
            const int16_t o = face.vertices[k], q = face.vertices[k + 1 < n ? k + 1 : 0];
            const int s = side[o];
            if (s >= 0) P[np++] = o;
            if (s <= 0) N[nn++] = o;
            if (s == 0) ++on;
            // Marks are -1, 0 or 1, so a difference of 2 means strictly opposite sides. A side
            // that starts or ends on the plane gets no new point, because that vertex is already
            // in both lists.
            if (k >= sides || s == 0 || std::abs(s - side[q]) < 2) continue;
            TVec3 X;
            Real t = 0;
            if (SegmentPlaneIntersection(plane, m.points3[o], m.points3[q], tolerance, &X, &t) !=
                CrossBetween)
                continue;
            result.any = true;
            const int e = model.edges.Find(o, q);
            int16_t J = dry ? o : (e >= 0 ? model.edges[e].cut : int16_t{-1});
            if (J < 0) continue;
            if (!dry) {
                m.points3[J] = X;
                work.side[J] = 0;
                // The new point joins the group of its edge when both ends agree: ends in group 3
                // give 3, ends in groups 3 and 4 give -1.
                const int16_t g = m.defs[o].group == m.defs[q].group ? m.defs[o].group : int16_t{-1};
                m.defs[J].group = g;
                // The grid was built before any point was reserved, so a hit means that an older
                // point already stands at X, never another cut point.
                const bool coincident = flags.identifyCoincident && work.grid.Find(m, X) >= 0;
                m.defined[J] = coincident ? 0 : 1;
                if (!coincident) m.attrs[J].labelShown = flags.showLabels ? 1 : 0;
            }
            P[np++] = J;
            N[nn++] = J;
        }
        // A face that merely touches the plane along a side has two vertices in one list and stays
        // whole. With three or more vertices on the plane it is treated as lying in it, although
        // both lists may then be long enough. A two-vertex face with ends + and - gives P = o J
        // and N = J q, hence the separate test for 2 and 2.
        const bool split = (np >= 3 && nn >= 3 && on < 3) || (n == 2 && np == 2 && nn == 2);
        if (!split) continue;
        // Needed for a cut along a diagonal: marks 0 + 0 - split a square into two triangles
        // without any crossing between vertices.
        result.any = true;
        ++result.splits;
        if (np > MaxFaceVertices || nn > MaxFaceVertices) result.overflow = true;
        if (dry) continue;
        // The positive part keeps the face's index and plane; the negative part is a
        // new face with the same attributes.
        const TFaceRec original = m.faces[i];
        TFaceRec half = original;
        half.SetVertices(np, P);
        // The attributes are written again after SetVertices, so both halves look like the uncut
        // face whatever that call sets.
        half.shown = original.shown, half.colour = original.colour, half.pen = original.pen;
        half.transparent = original.transparent;
        m.faces[i] = half;
        half.SetVertices(nn, N);
        half.shown = original.shown, half.colour = original.colour, half.pen = original.pen;
        half.transparent = original.transparent;
        const int16_t added = m.AddFace(half);
        if (added >= 0) ComputeFacePlane(model, added);
    }
}

// Neighbour lists of the on-plane points along the edges, ascending per point.
void BuildOnPlaneAdjacency(const TFigureModel& read, const TEdgeList& edges, TCutWork& work, int last) {
    const int16_t* side = work.side.data();
    // The lists lie end to end in adj: the neighbours of point i stand from adjStart[i] up to, but
    // not including, adjStart[i + 1]. Counts are first gathered one slot higher, so that the
    // running sum below turns them into starts; hence last + 2 entries.
    work.adjStart.assign(static_cast<size_t>(last) + 2, 0);
    auto onPlane = [&](int16_t p) { return p >= 0 && p <= last && p <= read.LastPoint() && side[p] == 0; };
    int total = 0;
    for (int e = 0; e < edges.Count(); ++e) {
        const int16_t a = edges[e].first, b = edges[e].second;
        if (a == b || !onPlane(a) || !onPlane(b)) continue;
        ++work.adjStart[static_cast<size_t>(a) + 1];
        ++work.adjStart[static_cast<size_t>(b) + 1];
        total += 2;
    }
    for (int i = 0; i <= last; ++i)
        work.adjStart[static_cast<size_t>(i) + 1] += work.adjStart[static_cast<size_t>(i)];
    if (work.adj.size() < static_cast<size_t>(total)) work.adj.resize(static_cast<size_t>(total));
    // Fill from each list's end backwards, using the next start as a cursor.
    std::vector<int32_t>& start = work.adjStart;
    // Each neighbour is written at start[p], which then moves up by one, so the lists fill
    // forwards and start[p] ends up at the end of p's list. The edges must pass the same test as
    // in the counting loop, or the lists would run into each other.
    for (int e = 0; e < edges.Count(); ++e) {
        const int16_t a = edges[e].first, b = edges[e].second;
        if (a == b || !onPlane(a) || !onPlane(b)) continue;
        work.adj[static_cast<size_t>(start[static_cast<size_t>(a)]++)] = b;
        work.adj[static_cast<size_t>(start[static_cast<size_t>(b)]++)] = a;
    }
    // Moves the advanced cursors back into starts. For two points with 2 and 3 neighbours the
    // starts 0 2 5 have become 2 5 5; shifting up by one from the top and clearing the first
    // restores 0 2 5.
    for (int i = last; i >= 0; --i)
        start[static_cast<size_t>(i) + 1] = start[static_cast<size_t>(i)];
    start[0] = 0;
    for (int i = 0; i <= last; ++i) {
        int16_t* begin = work.adj.data() + start[static_cast<size_t>(i)];
        int16_t* end = work.adj.data() + start[static_cast<size_t>(i) + 1];
        // Sorted lists make the section walk depend on point numbers and not on the order in which
        // the edges were collected.
        std::sort(begin, end);
    }
}

} // namespace

// Allocates the tables on the first call and does nothing later. They cover every possible point
// index, so a cut can mark points it adds without resizing. It must run before side or selected is
// used.
void TCutWork::Prepare() {
    if (side.empty()) {
        side = TFixedTable<int16_t>(MaxPoints);
        selected = TFixedTable<uint8_t>(MaxPoints);
        adjStart.reserve(MaxPoints + 1);
        adj.reserve(2 * MaxEdges);
    }
}

// --- the cutting plane ------------------------------------------------------------------

int PlaneCutVariant(const TStep& step) {
    // Gives 0 for an equation, 1 for a plane through three points, 2 for one through a point
    // perpendicular to a line, 3 for one through a point parallel to two lines. Step 450 with a
    // nonzero variant gives 2 + 1 = 3.
    const bool oriented = step.type == 450 || step.type == 451;
    return (oriented ? 2 : 0) + (step.variant ? 1 : 0);
}

// Writes the plane for the step's variant and returns 0 or a code. In the variants defined by
// points, the caller's plane is replaced only after the construction has succeeded.
// DescribePlaneCut switches on the same variant numbers, so the two must change together.
int16_t CuttingPlaneOf(TExecContext& ctx, TPlane& plane) {
    const int v = PlaneCutVariant(ctx.step);
    if (v == 0) return EquationPlane(ctx, plane);
    int16_t p[5];
    if (ctx.DefinedPointRefs(0, v == 3 ? 5 : 3, p)) return CodeNotFound;
    const TFigureModel& m = ctx.model;
    const TVec3 A = m.points3[p[0]], B = m.points3[p[1]], C = m.points3[p[2]];
    TPlane found;
    bool ok = false;
    if (v == 1) {
        ok = PlaneFrom3Points(A, B, C, found);
    } else if (v == 3) {
        // Both directions are moved to start at A, which makes the plane contain A and run
        // parallel to BC and to the line through the last two points. Parallel directions leave
        // three collinear points and are refused.
        ok = PlaneFrom3Points(A, A + (C - B), A + (m.points3[p[4]] - m.points3[p[3]]), found);
    } else {
        // BC itself is the normal. With A = (0, 0, 3), B = (0, 0, 0) and C = (0, 0, 2), n is (0,
        // 0, 2) and d is 6, normalised to z = 3. Coincident B and C give a zero normal, reported
        // with the same code as collinear points.
        const TVec3 n = C - B;
        found = TPlane{n.x, n.y, n.z, Vec3Dot(A, n)};
        ok = NormalisePlane(found);
    }
    if (!ok) return CodeCollinear;
    plane = found;
    return 0;
}

void DescribePlaneCut(const TExecContext& ctx, std::string* out) {
    if (!out) return;
    // cortar T3; plano <plane>
    const int16_t head[] = {DescString, StringCut, ' ', DescText3, ';', ' ', DescString, StringPlane, ' '};
    DescribeStep(ctx, out, head);
    // The plane's wording is built in its own string and appended at the end, so the head already
    // in out does not depend on how DescribeStep treats existing text.
    std::string tail;
    switch (PlaneCutVariant(ctx.step)) {
    case 0: {
        const int16_t d[] = {DescPlaneEquation};
        DescribeStep(ctx, &tail, d);
        break;
    }
    case 1: {
        const int16_t d[] = {DescRef0, DescRef1, DescRef2};
        DescribeStep(ctx, &tail, d);
        break;
    }
    case 2: {
        const int16_t d[] = {DescString, StringThroughWord,     ' ', DescRef0, ' ',
                             DescString, StringPerpendicularTo, ' ', DescRef1, DescRef2};
        DescribeStep(ctx, &tail, d);
        break;
    }
    default: {
        const int16_t d[] = {DescString, StringThroughWord, ' ',       DescRef0, ' ',
                             DescString, StringParallelTo,  ' ',       DescRef1, DescRef2,
                             ' ',        DescString,        StringAnd, ' ',      DescRef3,
                             DescRef4};
        DescribeStep(ctx, &tail, d);
        break;
    }
    }
    *out += tail;
}

// --- the cut -------------------------------------------------------------------------------

bool SurfaceSelected(const TSurfaceRec& s, const uint8_t* selected) {
    // An entry of -1 is an empty slot and does not count against the object; any other entry must
    // be a valid, selected point.
    if (!s.inUse) return false;
    for (int16_t p : s.points)
        if (p != -1 && (p < 0 || p >= MaxPoints || !selected[p])) return false;
    return true;
}

namespace {

int CutPointCountOf(const TSurfaceRec& s) {
    // CutPoints has four entries, so the stored count is clamped before it is used as a loop
    // bound.
    return std::clamp<int>(s.CutPointCount, 0, 4);
}

} // namespace

// The points a cut reserves: one per edge with both ends selected, plus the cut points of each
// selected curved object. Twelve such edges and one object with four cut points give 16. The
// reserving loops in CutSolidsByPlane must apply the same conditions, because the room check
// relies on this number.
int CutPointsFor(const TFigureModel& m, const TEdgeList& edges, const uint8_t* selected) {
    int k = 0;
    for (int e = 0; e < edges.Count(); ++e)
        k += selected[edges[e].first] && selected[edges[e].second];
    for (int c = 0; c <= m.LastSurface(); ++c)
        if (SurfaceSelected(m.surfaces[c], selected)) k += CutPointCountOf(m.surfaces[c]);
    return k;
}

// Replaces the figure's current selection with the labels in solids and rebuilds the model's edge
// list, so a caller that needs the old selection must set it again.
int CutRoomCount(TSolidModel& model, std::string_view solids) {
    TFigureModel& m = *model.figure;
    m.SelectLabels(solids);
    BuildEdgeList(m, model.edges);
    return CutPointsFor(m, model.edges, m.selected.data());
}

void ClassifyPointsByPlane(const TFigureModel& m, const TPlane& plane, Real tolerance, int last,
                           int16_t* side, const uint8_t* selected) {
    for (int i = 0; i <= last; ++i) {
        // Without a selection, all points 0..last are classified. Points left out get SideNone,
        // which keeps them out of section chains and side tests.
        if (selected && !selected[i]) {
            side[i] = SideNone;
            continue;
        }
        const Real f = PlaneValue(plane, m.points3[i]);
        // With a tolerance of 0.01, values of 0.02, 0.005 and -0.02 give the marks 1, 0 and -1.
        side[i] = f > tolerance ? int16_t{1} : f < -tolerance ? int16_t{-1} : int16_t{0};
    }
}

Real SectionPolygonArea(const TFigureModel& m, const int16_t* vertices, int n) {
    TVec3 P[FaceSlots + 1];
    // Keeps the count within the local array; fewer than three vertices enclose no area.
    n = std::clamp(n, 0, MaxFaceVertices);
    if (n < 3) return 0;
    for (int k = 0; k < n; ++k)
        P[k] = m.points3[vertices[k]];
    TVec2 out;
    Vec3PolygonAreaPerimeter(P, n - 1, out);
    return out.x;
}

// Finds section polygons by walking from each unvisited on-plane point to its lowest unvisited
// neighbour. It has three uses: with area it sums the areas, otherwise with m it appends faces,
// and with neither it just counts. The marks in work.side are changed on the way.
int BuildSectionFaces(TFigureModel* m, const TFigureModel& read, const TEdgeList& edges, TCutWork& work,
                      int last, Real* area, TSolidModel* model, bool skipShownFaces) {
    BuildOnPlaneAdjacency(read, edges, work, last);
    int16_t* side = work.side.data();
    if (area) *area = 0;
    int found = 0;
    int16_t chain[FaceSlots + 1];
    for (int scan = 0;; ++scan) {
        while (scan <= last && side[scan] != 0)
            ++scan;
        if (scan > last) break;
        int n = 0;
        chain[n++] = static_cast<int16_t>(scan);
        // A visited point goes from 0 to 1, which stops the walk from turning back. With points 2
        // 5 7 9 joined in a ring, the walk starts at 2, takes 5, 7 and 9, and ends because both
        // neighbours of 9 are marked.
        side[scan] = 1;
        bool abandoned = false;
        for (int16_t at = static_cast<int16_t>(scan);;) {
            const int32_t begin = work.adjStart[static_cast<size_t>(at)];
            const int32_t end = work.adjStart[static_cast<size_t>(at) + 1];
            int16_t next = -1;
            for (int32_t k = begin; k < end; ++k)
                if (side[work.adj[static_cast<size_t>(k)]] == 0) {
                    next = work.adj[static_cast<size_t>(k)];
                    break;
                }
            if (next < 0) break;
            side[next] = 1;
            // A chain that would need a 25th vertex fits no face and is dropped; the points walked
            // so far stay marked and are not tried again.
            if (n == MaxFaceVertices) {
                abandoned = true;
                break;
            }
            chain[n++] = next;
            at = next;
        }
        if (abandoned || n < 3) continue;
        // Lets the caller avoid a second copy of a polygon that already exists as a face. Such a
        // polygon is not counted either.
        if (skipShownFaces) {
            TFaceRec face;
            face.SetVertices(n, chain);
            if (FindEqualFace(read, face, read.LastPoint(), read.LastFace()) >= 0) continue;
        }
        // Counts polygons found, even if AddFace then refuses one.
        ++found;
        if (area) {
            *area += SectionPolygonArea(read, chain, n);
        } else if (m) {
            TFaceRec face;
            face.SetVertices(n, chain);
            const int16_t added = m->AddFace(face);
            if (added >= 0 && model) ComputeFacePlane(*model, added);
        }
    }
    return found;
}

// Expects the selection, the model's cutting plane and its tolerance to be set beforehand. Returns
// 0 when something was cut, CodeNoRoom before anything is added, or CodeNothingToDo.
int16_t CutSolidsByPlane(TExecContext& ctx, TSolidModel& model, TCutWork& work, TCutFlags flags,
                         int pointLimit) {
    TFigureModel& m = ctx.model;
    if (m.LastFace() < 0 && m.LastSurface() < 0) return CodeNothingToDo;
    work.Prepare();
    BuildEdgeList(m, model.edges);
    const uint8_t* selected = m.selected.data();
    const TPlane plane = model.cuttingPlane;
    const Real tolerance = model.planeTolerance;
    const int L0 = m.LastPoint();
    const int reserve = CutPointsFor(m, model.edges, selected);
    // Both sides are point indices, not counts: with L0 = 9 and 12 points to reserve, the last new
    // point is 21.
    if (L0 + reserve > MaxPoints - 1 || L0 + reserve > pointLimit) return CodeNoRoom;

    // Room first: a dry split and the section chains on the same marks tell how many
    // faces the cut appends; every curved object may add one face or one object.
    ClassifyPointsByPlane(m, plane, tolerance, L0, work.side.data());
    TSplitResult dry;
    SplitFaces(m, model, work, plane, tolerance, L0, true, flags, dry);
    // The dry split leaves the marks alone, so the chaining can use them directly; it turns the
    // zeros into ones, which is why the points are classified again before the real split.
    const int sections = dry.any ? BuildSectionFaces(nullptr, m, model.edges, work, L0, nullptr, nullptr) : 0;
    int objectFaces = 0, objects = 0;
    for (int c = 0; c <= m.LastSurface(); ++c) {
        const TSurfaceRec& s = m.surfaces[c];
        if (!SurfaceSelected(s, selected)) continue;
        if (s.kind <= KindSphere && s.kind >= KindCylinder)
            ++objects;
        else if (s.kind == KindDisc || (s.kind >= KindEllipse && s.kind <= KindParabola))
            ++objectFaces;
    }
    // This is the last refusal for lack of room. Nothing has been added to the figure yet, so it
    // keeps its state.
    if (dry.overflow || m.LastFace() + dry.splits + sections + objectFaces > m.FaceCap() ||
        m.LastSurface() + objects > m.SurfaceCap())
        return CodeNoRoom;

    // The points that stood before the cut, for the coincidence lookups.
    if (flags.identifyCoincident) work.grid.Build(m, m.samePointTolerance);
    // One point per edge of the listed solids, then the cut points of their curved
    // objects, whether the plane crosses them or not: later labels do not depend on
    // where the plane lies.
    for (int e = 0; e < model.edges.Count(); ++e) {
        TEdgeRec& edge = model.edges[e];
        // Edges outside the listed solids keep -1, which SplitFaces reads as no point available.
        edge.cut = -1;
        if (!selected[edge.first] || !selected[edge.second]) continue;
        m.AddPoint3D(0, 0, 0, PointGroupFixed, -1);
        edge.cut = m.LastPoint();
        // A reserved point starts undefined and without a side. SplitFaces gives it a position and
        // mark 0 if its edge is crossed; otherwise it keeps its label but takes no part.
        m.defined[edge.cut] = 0;
        work.side[edge.cut] = SideNone;
    }
    for (int c = 0; c <= m.LastSurface(); ++c) {
        TSurfaceRec& s = m.surfaces[c];
        if (!SurfaceSelected(s, selected)) continue;
        // The old cut point numbers are saved before being overwritten, so they can be put back if
        // the plane turns out to miss everything.
        if (c < MaxSurfaces) std::copy(s.CutPoints, s.CutPoints + 4, work.keptCutPoints[c].begin());
        for (int k = 0; k < CutPointCountOf(s); ++k) {
            m.AddPoint3D(0, 0, 0, PointGroupFixed, -1);
            s.CutPoints[k] = m.LastPoint();
            m.defined[m.LastPoint()] = 0;
            work.side[m.LastPoint()] = SideNone;
        }
    }
    const int L1 = m.LastPoint();

    // Only the older points are classified and searched during the split.
    ClassifyPointsByPlane(m, plane, tolerance, L0, work.side.data());
    TSplitResult split;
    SplitFaces(m, model, work, plane, tolerance, L0, false, flags, split);
    const bool curved = CutCurvedObjects(model, selected);
    if (split.any) {
        // The range goes up to L1 so that reserved points are admitted; those the split did not
        // place still carry SideNone.
        BuildSectionFaces(&m, m, model.edges, work, L1, nullptr, &model);
        return 0;
    }
    if (curved) return 0;
    // Nothing was cut, so the curved objects get their former cut point numbers back. The reserved
    // points remain in the figure, undefined.
    for (int c = 0; c <= m.LastSurface() && c < MaxSurfaces; ++c) {
        TSurfaceRec& s = m.surfaces[c];
        if (SurfaceSelected(s, selected))
            std::copy(work.keptCutPoints[c].begin(), work.keptCutPoints[c].end(), s.CutPoints);
    }
    return CodeNothingToDo;
}

// Builds the faces that close a solid after side s is discarded, and returns how many polygons it
// found; with a null m it counts without adding. Faces with a selected vertex strictly on side s
// contribute no edges.
int CapKeptSide(TFigureModel* m, const TFigureModel& read, TSolidModel* model, TCutWork& work,
                const TPlane& plane, Real tolerance, int s) {
    const int last = read.LastPoint();
    int16_t* side = work.side.data();
    ClassifyPointsByPlane(read, plane, tolerance, last, side);
    // The edges of the faces the discard keeps of the listed solids; faces of other
    // solids lying on the plane stay out of the cap.
    work.edges.Clear();
    for (int f = 0; f <= read.LastFace(); ++f) {
        if (FaceTouchesSide(read, side, f, s)) continue;
        const TFaceRec& face = read.faces[f];
        const int n = std::clamp<int>(face.count, 0, MaxFaceVertices);
        bool listed = false;
        // One selected and defined vertex is enough to count the face as part of the listed
        // solids.
        for (int k = 0; k < n && !listed; ++k) {
            const int16_t v = face.vertices[k];
            listed = read.IsPointIndex(v) && read.selected[v] && read.defined[v];
        }
        if (!listed) continue;
        for (int j = 0; j < n; ++j) {
            const int16_t a = face.vertices[j], b = face.vertices[j + 1 < n ? j + 1 : 0];
            if (read.IsPointIndex(a) && read.IsPointIndex(b)) work.edges.Add(a, b);
        }
    }
    // Points the cut reserved and left unused, and the discarded ones, take no part.
    for (int i = 0; i <= last; ++i)
        if (!read.defined[i]) side[i] = SideNone;
    // A kept face may already lie in the plane, so polygons equal to an existing face are skipped.
    return BuildSectionFaces(m, read, work.edges, work, last, nullptr, model, true);
}

// Whether the discard of side s takes this face: one selected vertex strictly on that side
// suffices, while on-plane vertices do not count. A face that is not shown also answers true, and
// an invalid index false.
bool FaceTouchesSide(const TFigureModel& m, const int16_t* side, int face, int s) {
    if (!m.IsFaceIndex(face)) return false;
    const TFaceRec& f = m.faces[face];
    if (!f.shown) return true;
    const int n = std::clamp<int>(f.count, 0, MaxFaceVertices);
    for (int k = 0; k <= n; ++k) {
        const int16_t v = f.vertices[k];
        // Mark times s is 1 when both have the same sign, so the same test serves s = 1 and s =
        // -1. SideNone is excluded by name because it is not a side.
        if (m.IsPointIndex(v) && m.selected[v] && side[v] * s >= 1 && side[v] != SideNone) return true;
    }
    return false;
}

// The counterpart of FaceTouchesSide for curved objects, judged by their defining points alone. A
// slot not in use answers true.
bool SurfaceTouchesSide(const TFigureModel& m, const int16_t* side, int object, int s) {
    if (!m.IsSurfaceIndex(object)) return false;
    const TSurfaceRec& c = m.surfaces[object];
    if (!c.inUse) return true;
    for (int16_t p : c.points)
        if (m.IsPointIndex(p) && m.selected[p] && side[p] * s >= 1 && side[p] != SideNone) return true;
    return false;
}

// --- the section measurement ---------------------------------------------------------------

int16_t SectionArea(const TFigureModel& m, TCutWork& work, Real tolerance, int16_t a, int16_t b, int16_t c,
                    const int16_t* list, int n, Real& area) {
    work.Prepare();
    if (!m.IsPointDefined(a) || !m.IsPointDefined(b) || !m.IsPointDefined(c)) return CodeNotFound;
    TPlane plane;
    if (!PlaneFrom3Points(m.points3[a], m.points3[b], m.points3[c], plane)) return CodeCollinear;
    // The listed points are marked in the work record, which leaves the figure's own selection as
    // it was.
    uint8_t* selected = work.selected.data();
    std::fill(work.selected.begin(), work.selected.end(), uint8_t{0});
    for (int k = 0; k < n; ++k)
        if (list[k] >= 0 && list[k] < 10000 && m.IsPointDefined(list[k])) selected[list[k]] = 1;
    const int last = m.LastPoint();
    ClassifyPointsByPlane(m, plane, tolerance, last, work.side.data(), selected);
    // The plane still crossing a face of the listed solid: the section is not built.
    const int16_t* side = work.side.data();
    for (int f = 0; f <= m.LastFace(); ++f) {
        if (!SelectedFace(m, m.faces[f], selected, last)) continue;
        const TFaceRec& face = m.faces[f];
        for (int k = 0; k < face.count; ++k) {
            const int16_t o = face.vertices[k], q = face.vertices[k + 1 < face.count ? k + 1 : 0];
            if (side[o] == 0 || std::abs(side[o] - side[q]) < 2) continue;
            TVec3 X;
            Real t = 0;
            // A real crossing means the solid has not been cut along this plane, so there are no
            // section edges to measure.
            if (SegmentPlaneIntersection(plane, m.points3[o], m.points3[q], tolerance, &X, &t) ==
                CrossBetween)
                return CodeNotFound;
        }
    }
    // Uses the work record's edge list, so the model's list and its cut point numbers survive a
    // measurement.
    BuildEdgeList(m, work.edges);
    // Separate polygons in the plane add up into one area; if there is none, the code is
    // CodeNotFound.
    if (BuildSectionFaces(nullptr, m, work.edges, work, last, &area, nullptr) == 0) return CodeNotFound;
    return 0;
}

namespace {

// Most points one SLICE lists.
constexpr int SliceMaxPoints = 60;

} // namespace

// Replaces each SLICE(three plane points, solid's points) in the token list by its area, so that
// the rest of the formula sees a plain number. Stops at the first fault and returns its code;
// slices before it have already been replaced.
int16_t EvalSolidSectionTokens(TExprEngine& engine, const TFigureModel& m, TCutWork& work, Real tolerance) {
    for (int s = 0; s <= engine.LastToken(); ++s) {
        TExprToken* t = engine.Tokens();
        if (t[s].code != tok::Slice) continue;
        const int last = engine.LastToken();
        // The shortest form has 11 tokens: SLICE, the opening bracket, three labels, a comma, four
        // labels and the closing bracket, which puts the last one at s + 10.
        if (last - s < 10 || t[s + 1].code != tok::Open || t[s + 5].code != tok::Comma)
            return CodeCannotUnderstand;
        auto pointOf = [&m](const TExprToken& token) -> int16_t {
            return tok::IsLabel(token.code) ? m.PointOfLabel(token.code - tok::LabelBase) : int16_t{-1};
        };
        int16_t plane[3];
        for (int k = 0; k < 3; ++k)
            if ((plane[k] = pointOf(t[s + 2 + k])) < 0) return CodeNotFound;
        int16_t list[SliceMaxPoints];
        int n = 0;
        int at = s + 6;
        for (; at <= last && t[at].code != tok::Close; ++at) {
            const int16_t p = pointOf(t[at]);
            if (p < 0) return CodeNotFound;
            if (n == SliceMaxPoints) return CodeOutOfRange;
            list[n++] = p;
        }
        // Refuses a list that never closes or has fewer than four points, the least a solid needs.
        if (at > last || n < 4) return CodeCannotUnderstand;
        Real area = 0;
        const int16_t code = SectionArea(m, work, tolerance, plane[0], plane[1], plane[2], list, n, area);
        if (code > 0) return code;
        TExprToken value{};
        value.code = tok::Number;
        value.kind = kind::Area;
        value.value[0] = area;
        // The number takes the place of SLICE and the tokens up to the closing bracket go, so 11
        // tokens shrink to one. The loop rereads the token array and its last index on each round
        // because of this.
        t[s] = value;
        engine.DeleteTokens(s + 1, at);
    }
    return 0;
}

} // namespace kv
