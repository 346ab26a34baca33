/*
 * Finds, extends and names figure objects in the model's tables. The searches scan from index 0,
 * so the lowest matching index wins, and answer -1 when nothing fits. InsertPointInLine chooses
 * the new point's list position by geometry, with a different measure for spherical, hyperbolic
 * and straight lines, while hypercycles and horocycles simply append. The dialog helpers read the
 * same tables to turn points into label texts, and may leave part of their output filled when they
 * report failure.
 */
#include "engine/model/Lookups.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/model/FigureModel.h"
#include "kernel/StringIds.h"
#include "platform/Resources.h"
#include "view/Hyperbolic.h"

namespace kv {

namespace {

bool Lists(const TSegmentRec& s, int point) {
    return s.IndexOf(static_cast<int16_t>(point)) >= 0;
}

bool Lists(const TCircleRec& c, int point) {
    return c.IndexOf(static_cast<int16_t>(point)) >= 0;
}

int Sign(Real v) {
    return (v > 0) - (v < 0);
}

// Positive when the turn from a to b goes the way from the x axis to the y axis: (1,0) and (0,1)
// give 1.
Real Cross(TVec2 a, TVec2 b) {
    return a.x * b.y - a.y * b.x;
}

Real Dot(TVec2 a, TVec2 b) {
    return a.x * b.x + a.y * b.y;
}

bool FaceHolds(const TFaceRec& face, int vertex) {
    return face.IndexOf(static_cast<int16_t>(vertex)) >= 0;
}

// The angle of x from `first` about the pole, in [0, 2 pi): the place along a great
// circle, wherever the point lies on it.
Real TurnFrom(TVec3 first, TVec3 pole, TVec3 x) {
    // `ahead` is a quarter turn on from `first`. With the pole on z and `first` on x it is the y
    // axis; a point at -y gives -pi/2, which becomes 3 pi/2.
    const TVec3 ahead = Vec3Cross(pole, first);
    const Real t = atan2l(Vec3Dot(ahead, x), Vec3Dot(first, x));
    return t < 0 ? t + TwoPi : t;
}

// On the sphere the listed points keep their order along the arc from the first
// point (the turn about the line's pole); the first and last listed points are the
// arc's ends and keep their places, so a new point goes between them.
int SphereLinePosition(const TFigureModel& model, int16_t point, int line) {
    const TSegmentRec& s = model.segments[line];
    const int n = s.count;
    // Position 1, just after the first point, is the answer whenever the turn cannot be measured.
    if (model.points3.empty() || line >= model.segmentGreatCircles.size()) return 1;
    const TVec3 pole = model.segmentGreatCircles[line].pole;
    // A recorded pole of unit length gives 1 here and an unfilled zero one gives 0, so 0.5
    // separates them despite rounding.
    if (Vec3Dot(pole, pole) < static_cast<Real>(0.5)) return 1; // no record yet
    const auto valid = [](int i) { return i >= 0 && i < MaxPoints; };
    if (!valid(s.points[0])) return 1;
    const TVec3 first = model.points3[s.points[0]];
    const Real at = TurnFrom(first, pole, model.points3[point]);
    // The ends are left out of the loop. With turns 0, 0.5, 1.5 and 2, a point at 1 goes to
    // position 2, and one at 1.8 to position 3, still before the last. A point at an equal turn
    // goes after the one already listed.
    for (int i = 1; i < n - 1; ++i)
        if (valid(s.points[i]) && TurnFrom(first, pole, model.points3[s.points[i]]) > at) return i;
    return n - 1;
}

// The listed position a point takes along a line.
int LinePosition(const TFigureModel& model, int16_t point, int line) {
    const TSegmentRec& s = model.segments[line];
    const int n = s.count;
    if (model.IsSpherical() && n >= 2) return SphereLinePosition(model, point, line);
    // No order is worked out here: the point goes right after the first one, or to 0 in an empty
    // list.
    if (model.IsThreeDimensional()) return std::min(1, n);
    // Needed before the reads below, which take the first and last entries of the list.
    if (n <= 0) return 0;
    const TVec2 c = model.points[point];
    const TVec2 first = model.points[s.points[0]];
    const TVec2 last = model.points[s.points[n - 1]];
    if (model.IsHyperbolic() && line < model.segmentCurves.size() && model.segmentCurves[line].kind == 0) {
        // An arc of the model: order by the turn about the carrying circle's centre.
        const TVec2 q = model.segmentCurves[line].points[2];
        // The sense of the turn from the first point to the last. The new point goes before the
        // first listed point that lies further on in that sense: with listed points at 0, 60 and
        // 80 degrees, one at 40 takes position 1.
        const int along = Sign(Cross(first - q, last - q));
        for (int i = 0; i < n; ++i)
            if (Sign(Cross(c - q, model.points[s.points[i]] - q)) == along) return i;
        return n;
    }
    // Projections on the line's direction are only compared, so u need not have unit length. For
    // listed x of 0, 1 and 4 and a new x of 2, the products 0, 4 and 16 against 8 give position 2.
    // A point outside the ends becomes the new end, and with a single listed point u is zero and
    // the new one is appended.
    const TVec2 u = last - first;
    const Real at = Dot(u, c);
    for (int i = 0; i < n; ++i)
        if (Dot(u, model.points[s.points[i]]) > at) return i;
    return n;
}

int AppendToCurve(TObjectTable<TSegmentRec>& table, int last, int16_t point, int n) {
    // `last` bounds the rows in use and size() the table itself; an index has to pass both.
    if (n < 0 || n > last || n >= table.size()) return 0;
    TSegmentRec& s = table[n];
    if (!s.shown) return 0;
    return s.InsertPoint(point, s.count) >= 0 ? 1 : 0;
}

} // namespace

// --- searches -------------------------------------------------------------------------------

int16_t FindLineThrough(const TFigureModel& model, int a, int b) {
    // With a equal to b, any line listing that point would match.
    if (!model.IsPointIndex(a) || !model.IsPointIndex(b) || a == b) return -1;
    for (int i = 0; i <= model.LastSegment(); ++i) {
        const TSegmentRec& s = model.segments[i];
        if (s.shown && Lists(s, a) && Lists(s, b)) return static_cast<int16_t>(i);
    }
    return -1;
}

int16_t FindCircleThrough(const TFigureModel& model, int centre, int point) {
    for (int i = 0; i <= model.LastCircle(); ++i) {
        const TCircleRec& c = model.circles[i];
        if (c.shown && c.centre == centre && Lists(c, point)) return static_cast<int16_t>(i);
    }
    return -1;
}

// Compares places and sizes instead of indices, so a circle around a different point at the same
// spot also matches.
int16_t FindCircleByCentreRadius(const TFigureModel& model, TVec2 centre, TVec2 onCircle) {
    const bool hyperbolic = model.IsHyperbolic();
    // Measured with the model's own metric, so that it can be compared with the stored radii.
    const Real radius = PlaneDistance(hyperbolic, model.hypModel, centre, onCircle);
    for (int i = 0; i <= model.LastCircle(); ++i) {
        const TCircleRec& c = model.circles[i];
        if (!c.shown || !model.IsPointIndex(c.centre)) continue;
        if (PlaneDistance(hyperbolic, model.hypModel, model.points[c.centre], centre) >= CircleMatchTolerance)
            continue;
        if (std::fabs(model.circleSizes[i].radius - radius) < CircleMatchTolerance)
            return static_cast<int16_t>(i);
    }
    return -1;
}

int16_t FindHypercycle(const TFigureModel& model, int line, int point) {
    if (line < 0 || line > model.LastSegment() || !model.IsPointIndex(point)) return -1;
    // The curve table runs parallel to the hypercycles and may be shorter; the smaller bound keeps
    // refs[0] readable.
    const int last = std::min<int>(model.LastHypercycle(), model.hypercycleCurves.size() - 1);
    for (int i = 0; i <= last; ++i) {
        const TSegmentRec& h = model.hypercycles[i];
        if (h.shown && model.hypercycleCurves[i].refs[0] == line && Lists(h, point))
            return static_cast<int16_t>(i);
    }
    return -1;
}

int16_t FindHorocycle(const TFigureModel& model, int reference, int point) {
    // The first reference of a horocycle is a point: it is checked as one.
    if (!model.IsPointIndex(reference) || !model.IsPointIndex(point)) return -1;
    const int last = std::min<int>(model.LastHorocycle(), model.horocycleCurves.size() - 1);
    for (int i = 0; i <= last; ++i) {
        const TSegmentRec& h = model.horocycles[i];
        if (h.shown && model.horocycleCurves[i].refs[0] == reference && Lists(h, point))
            return static_cast<int16_t>(i);
    }
    return -1;
}

int16_t FindSphere(const TFigureModel& model, int centre, int point) {
    // points[0] is the centre itself, so the search below would accept any sphere around it if
    // point were the same.
    if (!model.IsPointIndex(centre) || !model.IsPointIndex(point) || centre == point) return -1;
    for (int i = 0; i <= model.LastSurface(); ++i) {
        const TSurfaceRec& s = model.surfaces[i];
        if (!s.shown || s.kind != 3 || s.points[0] != centre) continue;
        if (std::find(std::begin(s.points), std::end(s.points), point) != std::end(s.points))
            return static_cast<int16_t>(i);
    }
    return -1;
}

int16_t FindDisk(const TFigureModel& model, int a, int b, int c) {
    if (!model.IsPointIndex(a) || !model.IsPointIndex(b) || !model.IsPointIndex(c)) return -1;
    for (int i = 0; i <= model.LastSurface(); ++i) {
        const TSurfaceRec& s = model.surfaces[i];
        // Compared place by place: the same three points in another order are another disk.
        if (s.shown && s.kind == 6 && s.points[0] == a && s.points[1] == b && s.points[2] == c)
            return static_cast<int16_t>(i);
    }
    return -1;
}

int16_t FindFaceByVertices(const TFigureModel& model, const int16_t* vertices, int n) {
    // A count of 0 or less asks for a face holding the first three vertices, so the array must
    // have three entries even then. Vertices 2, 5, 7 with n = 0 match a face 1-2-5-7; with n = 3
    // they do not, as that face has four.
    if (n == 1 || n > MaxFaceVertices || !vertices) return -1;
    for (int i = 0; i <= model.LastFace(); ++i) {
        const TFaceRec& f = model.faces[i];
        bool match;
        if (n <= 0) {
            match = f.count >= 3 && FaceHolds(f, vertices[0]) && FaceHolds(f, vertices[1]) &&
                    FaceHolds(f, vertices[2]);
        } else {
            match = f.count == n;
            for (int k = 0; match && k < n; ++k)
                match = FaceHolds(f, vertices[k]);
        }
        if (match) return static_cast<int16_t>(i);
    }
    return -1;
}

int16_t FindEqualFace(const TFigureModel& model, const TFaceRec& face, int lastPoint, int lastFace) {
    // Both bounds protect the reads of the vertex array and turn away faces naming points past
    // lastPoint.
    if (face.count < 0 || face.count > MaxFaceVertices) return -1;
    for (int k = 0; k < face.count; ++k)
        if (face.vertices[k] < 0 || face.vertices[k] > lastPoint) return -1;
    // Equal counts and every vertex of the given face among the table face's: the
    // vertex-set test, without a map of all points to clear for each face.
    lastFace = std::min(lastFace, model.faces.size() - 1);
    for (int i = 0; i <= lastFace; ++i) {
        const TFaceRec& f = model.faces[i];
        if (!f.shown || f.count != face.count) continue;
        bool same = true;
        // Order does not matter: 1-2-3 equals 3-1-2. The test stands for equality of sets as long
        // as the given face repeats no vertex.
        for (int k = 0; same && k < face.count; ++k)
            same = FaceHolds(f, face.vertices[k]);
        if (same) return static_cast<int16_t>(i);
    }
    return -1;
}

// --- point lists -------------------------------------------------------------------------------

int InsertPointInLine(TFigureModel& model, int16_t point, int line) {
    if (!model.IsSegmentIndex(line) || !model.IsPointIndex(point)) return 0;
    TSegmentRec& s = model.segments[line];
    if (!s.shown || s.count >= MaxPointsOnSegment) return 0;
    // LinePosition reads the list before the insertion changes it; a negative answer from
    // InsertPoint becomes 0.
    return s.InsertPoint(point, LinePosition(model, point, line)) >= 0 ? 1 : 0;
}

int AddPointToCircle(TFigureModel& model, int16_t point, int circle) {
    if (!model.IsCircleIndex(circle)) return 0;
    TCircleRec& c = model.circles[circle];
    if (!c.shown) return 0;
    // The circle record chooses the place and the answer; no position is worked out here as it is
    // for lines.
    return c.AddPoint(point);
}

int AddPointToHypercycle(TFigureModel& model, int16_t point, int hypercycle) {
    return AppendToCurve(model.hypercycles, model.LastHypercycle(), point, hypercycle);
}

int AddPointToHorocycle(TFigureModel& model, int16_t point, int horocycle) {
    return AppendToCurve(model.horocycles, model.LastHorocycle(), point, horocycle);
}

// --- dialog texts ------------------------------------------------------------------------------

int16_t GetStepTriangle(const TFigureModel& model, const TStep& step, int16_t triangle[3], std::string& text,
                        int16_t& group) {
    text.clear();
    for (int k = 0; k < 3; ++k) {
        // Points and text are filled before any check, so the caller has them even with an error
        // code.
        triangle[k] = step.refs[k];
        model.AppendLabel(text, triangle[k]);
    }
    group = -1;
    // Comes before the reads of defs below, which need valid points.
    for (int k = 0; k < 3; ++k)
        if (!model.IsPointDefined(triangle[k])) return CodeNotFound;
    if (triangle[0] == triangle[1] || triangle[1] == triangle[2] || triangle[0] == triangle[2])
        return CodeDuplicateLabel;
    // Groups 4, 4, 4 give 4; 4, 4, 0 or 0, 0, 0 leave -1.
    const int16_t g = model.defs[triangle[0]].group;
    if (g > 0 && model.defs[triangle[1]].group == g && model.defs[triangle[2]].group == g) group = g;
    return 0;
}

int16_t GetStepTriangleLabels(const TFigureModel& model, TStep& step, int16_t triangle[3], int16_t& group) {
    // Kept between calls so its storage can be reused; GetStepTriangle clears it first.
    thread_local std::string labels;
    const int16_t code = GetStepTriangle(model, step, triangle, labels, group);
    char* field = step.textArea;
    // The whole field is zeroed and one byte held back from the copy, so the text stays terminated
    // even when cut short. This happens with an error code too.
    std::memset(field, 0, StepTextFieldBytes);
    std::memcpy(field, labels.data(), std::min(labels.size(), static_cast<size_t>(StepTextFieldBytes - 1)));
    return code;
}

bool SuggestLineLabels(const TFigureModel& model, std::string& text, int kind, std::string& second) {
    text.clear();
    second.clear();
    const int needed = kind == SuggestTwoLines ? 2 : 1;
    int found = 0;
    int first = -1;
    for (int i = 0; i <= model.LastSegment() && found < needed; ++i) {
        const TSegmentRec& s = model.segments[i];
        if (!s.shown || s.count < 2 || !model.IsPointDefined(s.points[0]) ||
            !model.IsPointDefined(s.points[1]))
            continue;
        std::string& out = found == 0 ? text : second;
        model.AppendLabel(out, s.points[0]);
        // The line is named by its two ends: listed points A, C, B give "AB", and
        // SuggestLineSecondPoint then offers C.
        model.AppendLabel(out, s.LastPoint());
        if (found == 0) first = i;
        ++found;
    }
    if (found < needed) return false;
    const TSegmentRec& s = model.segments[first];
    if (kind == SuggestLineSecondPoint) model.AppendLabel(second, s.points[1]);
    if (kind == SuggestLineAndPoint) {
        // The first defined point off the line serves. When there is none the answer is false,
        // with the line's name still in `text`.
        for (int p = 0; p <= model.LastPoint(); ++p)
            if (model.defined[p] && !Lists(s, p)) {
                model.AppendLabel(second, p);
                return true;
            }
        return false;
    }
    return true;
}

bool SuggestCircleLabels(const TFigureModel& model, std::string& text, int kind, std::string& second) {
    text.clear();
    second.clear();
    // Kind 2 and above want two circles; kind 1 wants one circle and a point outside it; lower
    // kinds want one circle alone.
    const int needed = kind >= 2 ? 2 : 1;
    int found = 0;
    int first = -1;
    for (int i = 0; i <= model.LastCircle() && found < needed; ++i) {
        const TCircleRec& c = model.circles[i];
        if (!c.shown || c.count < 1 || !model.IsPointDefined(c.centre) || !model.IsPointDefined(c.points[0]))
            continue;
        std::string& out = found == 0 ? text : second;
        model.AppendLabel(out, c.centre);
        model.AppendLabel(out, c.points[0]);
        if (found == 0) first = i;
        ++found;
    }
    if (found < needed) return false;
    if (kind != 1) return true;
    const TCircleRec& c = model.circles[first];
    const TVec2 centre = model.points[c.centre];
    const TVec2 start = model.points[c.points[0]];
    // The radius as drawn, from the centre to the first listed point. With centre (0,0) and point
    // (3,4) it is 5, so (6,0) is outside and (5,0) is not.
    const Real reach = Vec2Distance(&centre, &start);
    for (int p = 0; p <= model.LastPoint(); ++p) {
        // Points listed on the circle are skipped by index, as rounding could put one slightly
        // beyond `reach`.
        if (!model.defined[p] || Lists(c, p)) continue;
        const TVec2 q = model.points[p];
        if (Vec2Distance(&centre, &q) > reach) {
            model.AppendLabel(second, p);
            return true;
        }
    }
    return false;
}

// Gives one line per table row, unused rows included, so a line's place in the list is its
// circle's index. The result tells whether the table has rows, not whether one of them is in use.
bool ListCircles(const TFigureModel& model, const TDescribeCircle& describe,
                 std::vector<std::string>& lines) {
    lines.clear();
    for (int i = 0; i <= model.LastCircle(); ++i) {
        std::string line;
        // Without a describer the row counts as in use and its line stays empty.
        const bool inUse = describe ? describe(i, line, true, false, false) : true;
        if (!inUse) {
            line += " [";
            line += LoadString(StringNotInUse);
            line += ']';
        }
        lines.push_back(std::move(line));
    }
    return model.LastCircle() >= 0;
}

} // namespace kv
