/*
 * Tests the steps that make points (free points, points from coordinate texts, meeting points of
 * lines and circles) and the drawn-extent tests for lines and arcs, in Euclidean, disk and
 * half-plane windows. A typical test builds its inputs through TPointsWin, calls Run, then checks
 * the code, the slots after the last input, the lists of the lines and circles, and the
 * description. Expected places are worked out by hand or come from a table that TMotion moves
 * together with the inputs. Inputs must be made before the step, since results are found by
 * counting slots from the last point.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/model/StepTypes.h"
#include "kernel/Capacities.h"
#include "plane/exec/PlaneExec.h"
#include "plane/support/HypReference.h"
#include "plane/support/PlaneStepWin.h"
#include "plane/support/PlaneTestWin.h"
#include "view/Hyperbolic.h"

using namespace kv;
using kvtest::Dist;
using kvtest::TPlaneTestWin;

namespace {

using kvtest::Cx;

// The window's three geometries.
struct TGeometry {
    const char* name;
    // halfPlane is set only together with hyperbolic. Tests convert their disk coordinates on
    // halfPlane alone, so a geometry with halfPlane but not hyperbolic would put half-plane
    // coordinates into a Euclidean window.
    bool hyperbolic, halfPlane;
};
constexpr TGeometry Euclidean{"Euclidean", false, false};
constexpr TGeometry Disk{"disk", true, false};
constexpr TGeometry HalfPlane{"half-plane", true, true};

// A test window whose steps are run the way the commands run them: the executor
// once with a description, the step committed on 0 and below, dropped otherwise
// (its reserved slots stay, as in a replay).
class TPointsWin : public TPlaneTestWin {
public:
    explicit TPointsWin(const TGeometry& g = Euclidean) : TPlaneTestWin(g.hyperbolic, g.halfPlane) {}

    // Runs one step and returns the executor's code unchanged. The two texts go into the step's
    // first two text fields. After a positive code the step is gone from the history, but the
    // points it made or reserved can still be inspected, which the failure tests depend on.
    int16_t Run(int16_t type, std::initializer_list<int16_t> refs, std::string_view text1 = {},
                std::string_view text2 = {}) {
        TStep& step = History().BeginStep(type, refs);
        // BeginStep takes references 0-5 only.
        int k = 0;
        // The whole list is written again so that an entry at index 6 arrives too: the line-circle
        // step names an existing point there, as in {a, e, o, q, line, circle, e}. The list must
        // not be longer than the step's refs array.
        for (const int16_t r : refs)
            step.refs[k++] = r;
        // One non-empty text is enough to set both, so the case "1" with an empty second text
        // reaches the evaluator as it stands. With neither text given, as for a free point, the
        // step's texts are left as BeginStep made them.
        if (!text1.empty() || !text2.empty()) step.SetTexts(text1, text2, {});
        // Emptied before the run so that a test cannot read text left over from an earlier step.
        description.clear();
        const int16_t code = ExecuteStepOf(History().Pending(), &description);
        // The comparison is with > 0 and not != 0: -1 (the point lies outside the view) and -2
        // (hyperbolic segments were grown to the point) are successes and must be committed.
        if (code > 0) {
            History().DropPending();
            return code;
        }
        EXPECT_EQ(CommitStep(), 0);
        return code;
    }

    // A free point through its step: the coordinates stand in its slot first.
    int16_t Free(Real x, Real y) {
        // The index is taken before the step runs and is the one the step will append at. The
        // coordinates have to be in the table by then, because the step has no other argument for
        // them. The returned slot is right only as long as the step appends exactly one point.
        const int16_t slot = static_cast<int16_t>(Figure().LastPoint() + 1);
        Figure().points[slot] = {x, y};
        EXPECT_EQ(Run(StepTypeFreePoint, {-1}), 0);
        return slot;
    }
    int16_t Free(TVec2 p) { return Free(p.x, p.y); }
    // Lines and circles through the engine's own steps (run without a description,
    // so that hyperbolic model curves are made).
    int16_t Segment(int16_t a, int16_t b, int16_t type = StepTypeSegment) {
        // The new record is found as the last one in the table, so the index has to be read
        // straight after the step. The default type makes a bounded segment; tests pass
        // StepTypeLine or the ray type 117 when the drawn part must reach further.
        EXPECT_EQ(RunStep(type, {a, b, -1, 0, -1}), 0);
        return Figure().LastSegment();
    }
    int16_t CircleStep(int16_t centre, int16_t point) {
        // Makes a full circle about centre through point. Tests that need an arc change the
        // record's full and arcAngle afterwards.
        EXPECT_EQ(RunStep(StepTypeCircleCentrePoint, {centre, point, -1, -1, 0, -1}), 0);
        return Figure().LastCircle();
    }

    std::string Label(int i) const {
        std::string s;
        Figure().LabelOf(i, s);
        return s;
    }
    TVec2 At(int i) const { return Figure().points[i]; }
    bool Defined(int i) const { return Figure().IsPointDefined(i); }
    // Index 0 counts as listed here, because a new point can become the first one of its line: a
    // segment grown backwards ends up as {p, c, d}.
    bool SegmentLists(int s, int16_t p) const { return Figure().segments[s].IndexOf(p) >= 0; }
    // Unlike on a line, a match at index 0 of a circle's list does not count as being listed.
    bool CircleLists(int c, int16_t p) const { return Figure().circles[c].IndexOf(p) > 0; }
    // Copies the used part of the list, so that one comparison checks the members, their order and
    // their number.
    std::vector<int16_t> SegmentPoints(int s) const {
        const TSegmentRec& r = Figure().segments[s];
        return {r.points, r.points + r.count};
    }

    // The text of the latest Run. Segment and CircleStep leave it alone, so inputs have to be made
    // before the Run whose text is checked, or through Free, which overwrites it.
    std::string description;
};

using kvtest::FromCx;
using kvtest::OffGeodesic;
using kvtest::ToCx;

Real HypDist(bool halfPlane, TVec2 p, TVec2 q) {
    return kvtest::HypDistanceRef(halfPlane, p, q);
}

// Motions of the models: a turn and a shift of the disk, a real Moebius map of the
// upper half-plane.
struct TMotion {
    Real turn;
    Cx shift;
    Real a, b, c, d; // half-plane: (a z + b) / (c z + d), a d - b c = 1
    // Both maps keep hyperbolic distances, geodesics and orientation, so the meeting point of
    // moved inputs is the moved meeting point. That lets one table row serve for several figures.
    // The half-plane branch uses a to d and ignores turn and shift; the disk branch does the
    // opposite.
    TVec2 operator()(bool halfPlane, TVec2 p) const {
        const Cx z = ToCx(p);
        if (halfPlane) return FromCx((a * z + b) / (c * z + d));
        // The shift must lie inside the unit disk. The point z = shift goes to the centre, the
        // disk is mapped onto itself, and the turn then rotates about the centre.
        return FromCx(std::polar<Real>(1, turn) * (z - shift) / (1.0L - std::conj(shift) * z));
    }
};
// The first motion changes nothing, so the table's own numbers are tested too. Half-plane entries
// must keep a d - b c = 1, for example 1 * 1.2 - 0.5 * 0.4 = 1 in the last one; with a negative
// value points would leave the upper half-plane.
const TMotion Motions[] = {
    {0, {0, 0}, 1, 0, 0, 1},                      // none
    {0.7L, {0.3L, -0.2L}, 2, 1, 0, 0.5L},         // turn and shift; scale and shift
    {-2.1L, {-0.25L, 0.4L}, 1, 0.5L, 0.4L, 1.2L}, // a general one of each
};

// --- the reference table -------------------------------------------------------------------

struct TRefRow {
    // One line of the table: a section, a name used in failure messages, the input points, and the
    // points expected from them.
    std::string section, name;
    std::vector<TVec2> in, out;
};

// Parses tab-separated lines of the form section, name, input numbers, a lone "|", expected
// numbers. Empty lines and lines starting with # are skipped. The file check is an EXPECT because
// a function that returns a value cannot use ASSERT; without the file the result is empty, and the
// row count in Section fails as well.
std::vector<TRefRow> ReadReference() {
    std::ifstream file(std::string(KORVANE_TEST_DATA) + "/plane_points.tsv");
    EXPECT_TRUE(file) << "tests/plane/data/plane_points.tsv (tools/ref_plane_points.py)";
    std::vector<TRefRow> rows;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        TRefRow row;
        std::getline(fields, row.section, '\t');
        std::getline(fields, row.name, '\t');
        // Points at the list that takes the next number. It starts at the inputs and is switched
        // to the outputs by the "|" field, so a row without that field has no expected points.
        std::vector<Real>* into = nullptr;
        std::vector<Real> in, out;
        into = &in;
        std::string f;
        while (std::getline(fields, f, '\t')) {
            if (f == "|") {
                into = &out;
                continue;
            }
            // strtold keeps long double precision. It returns 0 for text that is no number, so a
            // damaged field would become a coordinate of 0 and not an error.
            into->push_back(std::strtold(f.c_str(), nullptr));
        }
        // Pairs the numbers up as x, y. Writing the bound as k + 1 < size avoids the unsigned wrap
        // that size - 1 would give for an empty list, and a number left without a partner is
        // dropped: five numbers give two points.
        for (size_t k = 0; k + 1 < in.size(); k += 2)
            row.in.push_back({in[k], in[k + 1]});
        for (size_t k = 0; k + 1 < out.size(); k += 2)
            row.out.push_back({out[k], out[k + 1]});
        rows.push_back(row);
    }
    return rows;
}

// The rows of a section in the window's model ("_h" for the half-plane).
std::vector<TRefRow> Section(const std::string& section, bool halfPlane) {
    std::vector<TRefRow> rows;
    // The name is compared whole, so "lines" does not pick up "line_circle" or "lines_h". The file
    // is read anew on every call.
    for (TRefRow& r : ReadReference())
        if (r.section == (halfPlane ? section + "_h" : section)) rows.push_back(r);
    // Guards the tests that loop over the rows: with a misspelt section they would otherwise pass
    // without checking anything. The number has to change when rows are added to or taken from a
    // section.
    EXPECT_EQ(rows.size(), 3u) << section;
    return rows;
}

} // namespace

// --- extent tests --------------------------------------------------------------------------

// A segment, the two rays and the line through F (0, 0) and L (2, 0); points of the
// carrier before, at and beyond the ends.
TEST(PlanePointsExtent, LineRecordsAnswerForTheirDrawnPart) {
    // x is a place on the carrier y = 0; the four flags are the expected answers for the four
    // records built on the same F and L.
    struct Case {
        const char* name;
        Real x;
        bool segment, rayBeyondLast, rayBeyondFirst, line;
    };
    const Case cases[] = {
        {"inside", 1, true, true, true, true},
        {"at F", 0, true, true, true, true},
        {"at L", 2, true, true, true, true},
        {"just before F", -1e-6L, false, false, true, true},
        {"just beyond L", 2 + 1e-6L, false, true, false, true},
        {"far before F", -50, false, false, true, true},
        {"far beyond L", 50, false, true, false, true},
    };
    for (const Case& c : cases) {
        TPointsWin w;
        // A new window for each case, because AutoExtend is switched on at the end of the loop
        // body and would otherwise make the next case answer true throughout.
        const int16_t f = w.Point(0, 0), l = w.Point(2, 0);
        // The last two arguments say whether the record goes on beyond its first and beyond its
        // last point. So (false, true) is the ray from F through L, which has x = 50 but not x =
        // -50, and (true, false) is the ray the other way.
        const int16_t seg = w.Line(f, l), rayLast = w.Line(f, l, false, true),
                      rayFirst = w.Line(f, l, true, false), line = w.Line(f, l, true, true);
        const TVec2 x{c.x, 0};
        EXPECT_EQ(w.PointWithinLine(seg, x), c.segment) << c.name;
        EXPECT_EQ(w.PointWithinLine(rayLast, x), c.rayBeyondLast) << c.name;
        EXPECT_EQ(w.PointWithinLine(rayFirst, x), c.rayBeyondFirst) << c.name;
        EXPECT_EQ(w.PointWithinLine(line, x), c.line) << c.name;
        // AutoExtend lets every record reach the point.
        w.SetAutoExtend(true);
        for (int16_t s : {seg, rayLast, rayFirst, line})
            EXPECT_TRUE(w.PointWithinLine(s, x)) << c.name;
    }
}

// The tolerance is on |dx| + |dy| from the start. For the first ray -4e-14 in both coordinates
// sums to 8e-14, below 1e-13, and is accepted; -1e-12 sums to 2e-12 and is not. The second ray
// starts at L and runs through F, so there the same offsets are taken beyond (2, 2).
TEST(PlanePointsExtent, ARayKeepsItsStartWithinRoundingOfIt) {
    TPointsWin w;
    const int16_t f = w.Point(0, 0), l = w.Point(2, 2);
    const int16_t ray = w.Line(f, l, false, true);
    // Slightly behind F but within 1e-13 of it (sum of the coordinate differences).
    EXPECT_TRUE(w.PointWithinLine(ray, {-4e-14L, -4e-14L}));
    EXPECT_FALSE(w.PointWithinLine(ray, {-1e-12L, -1e-12L}));
    const int16_t back = w.Line(f, l, true, false);
    EXPECT_TRUE(w.PointWithinLine(back, {2 + 4e-14L, 2 + 4e-14L}));
    EXPECT_FALSE(w.PointWithinLine(back, {2 + 1e-12L, 2 + 1e-12L}));
}

// Hyperbolic segments as arcs of their model circles and as straight diameters: the
// points are put on the geodesic through F and L by the kernel's own segment points.
TEST(PlanePointsExtent, HyperbolicLineRecordsAnswerForTheirDrawnPart) {
    for (const TGeometry& g : {Disk, HalfPlane}) {
        for (bool straight : {false, true}) {
            TPointsWin w(g);
            // With straight set, both points lie on the horizontal diameter of the disk; otherwise
            // they lie off any common diameter and their geodesic is an arc.
            TVec2 f{-0.3L, straight ? 0 : 0.4L}, l{0.4L, straight ? 0 : 0.3L};
            if (g.halfPlane) {
                DiskToHalfPlane(f);
                DiskToHalfPlane(l);
            }
            // In the half-plane a straight segment is a vertical one.
            if (g.halfPlane && straight) f = {0.5L, 0.5L}, l = {0.5L, 2};
            const int16_t fi = w.Point(f.x, f.y), li = w.Point(l.x, l.y);
            const int16_t seg = w.Line(fi, li), rayLast = w.Line(fi, li, false, true),
                          rayFirst = w.Line(fi, li, true, false);
            // Stops the test if the window made the other kind of curve, since the checks below
            // would then run twice on one kind and never on the other.
            ASSERT_EQ(w.Figure().segmentCurves[seg].kind, straight ? 1 : 0) << g.name;
            struct Case {
                Real t;
                bool segment, rayLast, rayFirst;
            };
            // t runs from F at 0 to L at 1. So 0.5 is between them, 1.6 and 4 are beyond L, where
            // only the ray through L reaches, and -0.7 is before F, where only the ray through F
            // reaches.
            for (const Case c : {Case{0.5L, true, true, true}, Case{1.6L, false, true, false},
                                 Case{-0.7L, false, false, true}, Case{4, false, true, false}}) {
                TVec2 x;
                HypPointOnSegment(w.Figure().hypModel, f, l, c.t, x);
                const std::string what = std::string(g.name) + (straight ? " straight" : " arc") + " t " +
                                         std::to_string(static_cast<double>(c.t));
                EXPECT_EQ(w.PointWithinLine(seg, x), c.segment) << what;
                EXPECT_EQ(w.PointWithinLine(rayLast, x), c.rayLast) << what;
                EXPECT_EQ(w.PointWithinLine(rayFirst, x), c.rayFirst) << what;
            }
        }
    }
}

// Arcs of 90 degrees from (5, 0), counter-clockwise and clockwise, and a full circle.
TEST(PlanePointsExtent, CircleRecordsAnswerForTheirArc) {
    struct Case {
        Real degrees;
        bool ccw, cw;
    };
    const Case cases[] = {{45, true, false}, {-45, false, true}, {135, false, false}, {-135, false, false},
                          {89, true, false}, {-89, false, true}, {180, false, false}};
    for (const Case& c : cases) {
        TPointsWin w;
        const int16_t centre = w.Point(0, 0), first = w.Point(5, 0);
        // The sign of the angle gives the direction in which the arc leaves its first point. The
        // +90 arc covers 0 to 90 degrees and the -90 arc 0 to -90, so the point at 45 belongs to
        // the first alone and the point at -45 to the second alone.
        const int16_t ccw = w.Circle(centre, first, 90), cw = w.Circle(centre, first, -90);
        const int16_t full = w.Circle(centre, first, 360);
        // The flag marks the record as a whole circle, and every angle of the table must then be
        // within it, also 180, which neither quarter arc holds.
        w.Figure().circles[full].full = 1;
        const Real a = c.degrees * 3.141592653589793238L / 180;
        const TVec2 x{5 * std::cos(a), 5 * std::sin(a)};
        EXPECT_EQ(w.PointWithinArc(ccw, x), c.ccw) << c.degrees;
        EXPECT_EQ(w.PointWithinArc(cw, x), c.cw) << c.degrees;
        EXPECT_TRUE(w.PointWithinArc(full, x)) << c.degrees;
    }
}

// In hyperbolic windows the angle is measured at the hyperbolic centre: a point
// turned by 60 degrees about it lies on a 90-degree arc, one turned by 120 not.
TEST(PlanePointsExtent, HyperbolicArcsMeasureTheAngleAtTheHyperbolicCentre) {
    for (const TGeometry& g : {Disk, HalfPlane}) {
        TPointsWin w(g);
        TVec2 c{0.5L, 0.2L}, p{0.2L, 0.5L};
        if (g.halfPlane) {
            DiskToHalfPlane(c);
            DiskToHalfPlane(p);
        }
        const int16_t ci = w.Point(c.x, c.y), pi = w.Point(p.x, p.y);
        const int16_t arc = w.Circle(ci, pi, 90);
        const THypModel m = w.Figure().hypModel;
        // The angle is counted from the arc's first point p. -30 is the case behind the start: it
        // is closer to p than 60 is, but on the side the arc does not cover.
        for (const auto& [degrees, within] : {std::pair<Real, bool>{60, true}, {120, false}, {-30, false}}) {
            TVec2 x;
            HypRotateAbout(m, c, p, degrees * 3.141592653589793238L / 180, x);
            EXPECT_EQ(w.PointWithinArc(arc, x), within) << g.name << " " << static_cast<double>(degrees);
        }
    }
}

// A new window has no lines and no circles, so index 0 is already past the end of both tables, and
// -1 is before their start.
TEST(PlanePointsExtent, RecordsOutsideTheTablesAreNeverWithin) {
    TPointsWin w;
    EXPECT_FALSE(w.PointWithinLine(0, {0, 0}));
    EXPECT_FALSE(w.PointWithinLine(-1, {0, 0}));
    EXPECT_FALSE(w.PointWithinArc(0, {0, 0}));
    EXPECT_FALSE(w.PointWithinArc(-1, {0, 0}));
}

TEST(PlanePointsConventions, GroupRuleTakesOnlyACommonPositiveGroup) {
    TFigureModel m;
    const int16_t g3a = 0, g3b = 1, g4 = 2, free = 3, fixed = 4;
    m.AddPoint(0, 0, 3, -1);
    m.AddPoint(1, 0, 3, -1);
    m.AddPoint(2, 0, 4, -1);
    m.AddPoint(3, 0, 0, -1);
    m.AddPoint(4, 0, -1, -1);
    struct Case {
        std::vector<int16_t> points;
        int16_t group;
    };
    // A common group is not enough: two points of group 0 or two of group -1 also give -1. So does
    // a list with an index outside the table, here 99 or -1, even next to a valid point of group
    // 3, and so does an empty list.
    const Case cases[] = {
        {{g3a, g3b}, 3},      {{g3a, g3b, g3a, g3b}, 3}, {{g3a, g4}, -1}, {{free, free}, -1},
        {{fixed, fixed}, -1}, {{g3a, 99}, -1},           {{g3a, -1}, -1}, {{}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GroupRule(m, c.points.data(), static_cast<int>(c.points.size())), c.group)
            << c.points.size();
}

TEST(PlanePointsConventions, TheViewBoxHoldsItsCorners) {
    // The box is given as centre and half sizes: x runs from 1 - 3 = -2 to 4 and y from 2 - 4 = -2
    // to 6. The two corners on the diagonal count as inside; 0.001 further out does not.
    const TViewBox box{{1, 2}, 3, 4};
    EXPECT_TRUE(IsInViewBox(box, {4, 6}));
    EXPECT_TRUE(IsInViewBox(box, {-2, -2}));
    EXPECT_FALSE(IsInViewBox(box, {4.001L, 2}));
    EXPECT_FALSE(IsInViewBox(box, {1, -2.001L}));
}

// --- free point and point by coordinates ---------------------------------------------------

TEST(PlanePointsFree, TakesTheCoordinatesOfItsSlotAndTheLabelOfItsStep) {
    TPointsWin w;
    // The table is empty, so slot 0 is where the step will append. The coordinates are put there
    // before it runs, as a command would do, and reference 0 carries the label code asked for.
    w.Figure().points[0] = {1.5L, -2};
    ASSERT_EQ(w.Run(StepTypeFreePoint, {7}), 0);
    EXPECT_EQ(w.Figure().LastPoint(), 0);
    EXPECT_EQ(w.At(0).x, 1.5L);
    EXPECT_EQ(w.At(0).y, -2);
    EXPECT_EQ(w.Figure().LabelCodeOf(0), 7);
    EXPECT_EQ(w.Figure().defs[0].group, PointGroupFree);
    // Descriptions are byte strings in Latin-1, where F3 is an accented o. The coordinates are
    // written with five decimals, so 1.5 reads 1.50000.
    EXPECT_EQ(w.description, "m\xF3vel " + w.Label(0) + " = (1.50000,-2.00000)");
    // The coordinates travelled in text 3, which is empty again.
    EXPECT_TRUE(w.History().Steps().back().FieldText(2).empty());
    // A taken label code gives the next free one.
    w.Figure().points[1] = {3, 3};
    ASSERT_EQ(w.Run(StepTypeFreePoint, {7}), 0);
    EXPECT_NE(w.Figure().LabelCodeOf(1), 7);
}

TEST(PlanePointsFree, HyperbolicDescriptionsNameThePointOnly) {
    for (const TGeometry& g : {Disk, HalfPlane}) {
        TPointsWin w(g);
        // The place is valid in both models: 0.04 + 0.49 = 0.53 is inside the unit disk, and y =
        // 0.7 is above the half-plane's border.
        w.Free(0.2L, 0.7L);
        EXPECT_EQ(w.description, "m\xF3vel " + w.Label(0)) << g.name;
    }
}

// A dragged free point is where the replay, and undo and redo of a later step, put it.
TEST(PlanePointsFree, KeepsItsDraggedPositionThroughReplayUndoAndRedo) {
    for (const TGeometry& g : {Euclidean, Disk}) {
        TPointsWin w(g);
        const int16_t a = w.Free(0.1L, 0.2L);
        w.Free(0.3L, -0.2L);
        w.Figure().points[a] = {-0.4L, 0.25L}; // the drag
        // The replay must take the position from the table and not the 0.1, 0.2 the step was first
        // run with.
        w.ReplayHistory(nullptr, 0);
        EXPECT_EQ(w.At(a).x, -0.4L) << g.name;
        EXPECT_EQ(w.At(a).y, 0.25L) << g.name;
        // The argument 0 takes the last step back, which leaves a as the last point; -1 brings it
        // in again. Both go through the dragged point, whose place must not fall back to the old
        // one.
        ASSERT_TRUE(w.UndoRedo(0)) << g.name;
        EXPECT_EQ(w.Figure().LastPoint(), a) << g.name;
        ASSERT_TRUE(w.UndoRedo(-1)) << g.name;
        EXPECT_EQ(w.Figure().LastPoint(), a + 1) << g.name;
        EXPECT_EQ(w.At(a).x, -0.4L) << g.name;
        EXPECT_EQ(w.At(a).y, 0.25L) << g.name;
    }
}

// A dragged free point, and the meeting point that follows it, come back from a
// saved document where they were.
TEST(PlanePointsFree, KeepsItsDraggedPositionThroughADocument) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const TGeometry& g : {Euclidean, Disk}) {
        const std::string path = dir.filePath(g.hyperbolic ? "h.kvh" : "e.kv2").toStdString();
        TPointsWin w(g);
        const int16_t a = w.Free(-0.5L, 0), b = w.Free(0.5L, 0.1L), c = w.Free(0.1L, -0.5L),
                      d = w.Free(0, 0.5L);
        const int16_t s1 = w.Segment(a, b, StepTypeLine), s2 = w.Segment(c, d, StepTypeLine);
        ASSERT_EQ(w.Run(StepTypeIntersectLines, {a, b, c, d, s1, s2}), 0);
        w.Figure().points[d] = {0.3L, 0.45L}; // the drag
        w.ReplayHistory(nullptr, 0);
        // Taken after the replay, so it belongs to the dragged position of d. The meeting point
        // has slot d + 1, because the step ran right after the four free points.
        const TVec2 x = w.At(d + 1);
        w.SetFileName(path);
        ASSERT_TRUE(w.WriteBody()) << g.name;
        w.DiscardFile();

        // A second window reads the file, so nothing can survive in memory from the first. The
        // coordinates are compared for exact equality: any rounding on the way through the file
        // would show.
        TPointsWin r(g);
        r.SetFileName(path);
        ASSERT_EQ(r.ReadDocument(), 0) << g.name;
        r.DiscardFile();
        EXPECT_EQ(r.At(d).x, 0.3L) << g.name;
        EXPECT_EQ(r.At(d).y, 0.45L) << g.name;
        EXPECT_EQ(r.At(d + 1).x, x.x) << g.name;
        EXPECT_EQ(r.At(d + 1).y, x.y) << g.name;
    }
}

TEST(PlanePointsFree, AFullPointTableRefusesWithNoRoom) {
    TPointsWin w;
    for (int i = 0; i < MaxPoints; ++i)
        ASSERT_GE(w.Figure().AddPoint(i, 0, 0, -1), 0);
    // Here no slot is reserved, unlike for steps that fail on their inputs: the table has none
    // left, and its last index stays where it was.
    EXPECT_EQ(w.Run(StepTypeFreePoint, {-1}), 4);
    EXPECT_EQ(w.Figure().LastPoint(), MaxPoints - 1);
}

TEST(PlanePointsByCoordinates, EvaluatesItsTextsAndDescribesThem) {
    TPointsWin w;
    ASSERT_EQ(w.Run(StepTypePointByCoordinates, {}, "2*3", "1/4"), 0);
    EXPECT_EQ(w.At(0).x, 6);
    EXPECT_EQ(w.At(0).y, 0.25L);
    EXPECT_EQ(w.Figure().defs[0].group, PointGroupFixed);
    // The description quotes the texts as they were typed, not their values 6 and 0.25. The
    // point's group is the fixed one, which tells it from a free point that can be dragged.
    EXPECT_EQ(w.description, w.Label(0) + " = (2*3,1/4)");
}

// A failing text reserves the point's slot; the code is the evaluator's, that of
// text 2 when both fail.
TEST(PlanePointsByCoordinates, AFailingTextReservesItsSlot) {
    struct Case {
        const char* x;
        const char* y;
    };
    // The rows have a failing x, a failing y, both failing, an empty y, and a text that parses but
    // cannot be computed.
    const Case cases[] = {{"1+", "2"}, {"1", "2*"}, {"(", "1+"}, {"1", ""}, {"1/0", "1"}};
    for (const Case& c : cases) {
        TPointsWin w;
        w.Free(0, 0);
        std::string x = c.x, y = c.y;
        TVec3 v;
        // The expected code comes from the window's own evaluator, so the test does not fix the
        // numbers of its errors. Negative results are raised to 0 because the step does not count
        // them as failures.
        const int16_t codeX = std::max<int16_t>(w.Expr().Evaluate(x, v), 0);
        const int16_t codeY = std::max<int16_t>(w.Expr().Evaluate(y, v), 0);
        // Makes sure that the row really has a failing text; otherwise the expected code would be
        // 0 and the checks for an undefined slot would mean nothing.
        ASSERT_TRUE(codeX > 0 || codeY > 0) << c.x << " " << c.y;
        EXPECT_EQ(w.Run(StepTypePointByCoordinates, {}, c.x, c.y), codeY > 0 ? codeY : codeX)
            << c.x << " " << c.y;
        EXPECT_EQ(w.Figure().LastPoint(), 1) << c.x;
        EXPECT_FALSE(w.Defined(1)) << c.x;
    }
}

// A hyperbolic point on or beyond the model's boundary has no distances: refused.
TEST(PlanePointsByCoordinates, HyperbolicPointsMustLieInsideTheModel) {
    struct Case {
        const TGeometry* g;
        const char* x;
        const char* y;
        int16_t code;
    };
    // The border itself is refused: 0.6 and 0.79 give 0.36 + 0.6241 = 0.9841, inside the disk,
    // while 0.6 and 0.8 give 1, on its edge, and code 17. In the half-plane y must be above 0. The
    // Euclidean row shows that the rule does not apply there.
    const Case cases[] = {{&Disk, "0.6", "0.79", 0},  {&Disk, "0.6", "0.8", 17},
                          {&Disk, "2", "0", 17},      {&HalfPlane, "-3", "0.01", 0},
                          {&HalfPlane, "1", "0", 17}, {&HalfPlane, "1", "-2", 17},
                          {&Euclidean, "2", "-9", 0}};
    for (const Case& c : cases) {
        TPointsWin w(*c.g);
        EXPECT_EQ(w.Run(StepTypePointByCoordinates, {}, c.x, c.y), c.code)
            << c.g->name << " " << c.x << " " << c.y;
        // Accepted or refused, the step takes one slot; whether that slot is defined tells the two
        // apart.
        EXPECT_EQ(w.Figure().LastPoint(), 0);
        EXPECT_EQ(w.Defined(0), c.code == 0);
    }
}

TEST(PlanePointsByCoordinates, FollowsAnAnimationVariableAtEveryReplay) {
    TPointsWin w;
    // The # in the text stands for this variable. The step keeps its text, so 2 * 0.25 = 0.5 at
    // first becomes 2 * 0.75 = 1.5 when the replay evaluates it again.
    w.Expr().AnimVar(0).value = 0.25L;
    ASSERT_EQ(w.Run(StepTypePointByCoordinates, {}, "2*#", "1"), 0);
    EXPECT_EQ(w.At(0).x, 0.5L);
    w.Expr().AnimVar(0).value = 0.75L;
    w.ReplayHistory(nullptr, 0);
    EXPECT_EQ(w.At(0).x, 1.5L);
}

// --- two lines -------------------------------------------------------------------------------

TEST(PlanePointsLines, EuclideanSegmentsMeetWhereTheyCross) {
    TPointsWin w;
    const int16_t a = w.Free(0, 0), b = w.Free(4, 0), c = w.Free(1, -1), d = w.Free(1, 3);
    const int16_t s1 = w.Segment(a, b), s2 = w.Segment(c, d);
    ASSERT_EQ(w.Run(StepTypeIntersectLines, {a, b, c, d, s1, s2}), 0);
    const int16_t p = w.Figure().LastPoint();
    EXPECT_NEAR(w.At(p).x, 1, 1e-18);
    EXPECT_NEAR(w.At(p).y, 0, 1e-18);
    // The meeting point (1, 0) lies between the ends of both segments and must be inserted there,
    // not appended, since the lists follow the order along the line.
    EXPECT_EQ(w.SegmentPoints(s1), (std::vector<int16_t>{a, p, b}));
    EXPECT_EQ(w.SegmentPoints(s2), (std::vector<int16_t>{c, p, d}));
    EXPECT_EQ(w.Figure().defs[p].group, -1);
    EXPECT_EQ(w.description,
              w.Label(p) + " = " + w.Label(a) + w.Label(b) + " interceptar " + w.Label(c) + w.Label(d));
}

// The outcomes of one line-line step over segments, rays and lines: the code, and
// where a point was made.
TEST(PlanePointsLines, EuclideanOutcomes) {
    struct Case {
        const char* name;
        TVec2 a, b, c, d;
        int16_t type1, type2;
        bool autoExtend;
        int16_t code;
        TVec2 p;
    };
    // 138 means that the drawn parts have no common point, also when their carriers do. Type 117
    // is the ray from A through B: from (0, 0) through (1, 0) it reaches x = 3 but not x = -3. The
    // point at x = 8 is made and defined, and -1 just reports that it is outside the view.
    const Case cases[] = {
        {"parallel lines", {0, 0}, {4, 0}, {0, 1}, {4, 1}, StepTypeLine, StepTypeLine, false, 138, {}},
        {"the same line twice", {0, 0}, {4, 0}, {1, 0}, {2, 0}, StepTypeLine, StepTypeLine, false, 138, {}},
        {"segments apart", {0, 0}, {1, 0}, {3, -1}, {3, 1}, StepTypeSegment, StepTypeSegment, false, 138, {}},
        {"segments apart, AutoExtend",
         {0, 0},
         {1, 0},
         {3, -1},
         {3, 1},
         StepTypeSegment,
         StepTypeSegment,
         true,
         0,
         {3, 0}},
        {"a ray reaches it", {0, 0}, {1, 0}, {3, -1}, {3, 1}, 117, StepTypeSegment, false, 0, {3, 0}},
        {"behind the ray", {0, 0}, {1, 0}, {-3, -1}, {-3, 1}, 117, StepTypeSegment, false, 138, {}},
        {"lines beyond the view",
         {0, 0},
         {1, 0},
         {8, -1},
         {8, 1},
         StepTypeLine,
         StepTypeLine,
         false,
         -1,
         {8, 0}},
        {"touching at an end",
         {0, 0},
         {2, 0},
         {2, 0},
         {2, 3},
         StepTypeSegment,
         StepTypeSegment,
         false,
         0,
         {2, 0}},
    };
    for (const Case& c : cases) {
        TPointsWin w;
        w.SetAutoExtend(c.autoExtend);
        const int16_t a = w.Free(c.a), b = w.Free(c.b), cc = w.Free(c.c), d = w.Free(c.d);
        const int16_t s1 = w.Segment(a, b, c.type1), s2 = w.Segment(cc, d, c.type2);
        const int16_t last = w.Figure().LastPoint();
        EXPECT_EQ(w.Run(StepTypeIntersectLines, {a, b, cc, d, s1, s2}), c.code) << c.name;
        // One slot either way.
        ASSERT_EQ(w.Figure().LastPoint(), last + 1) << c.name;
        const int16_t p = static_cast<int16_t>(last + 1);
        EXPECT_EQ(w.Defined(p), c.code <= 0) << c.name;
        if (c.code > 0) continue;
        EXPECT_NEAR(w.At(p).x, c.p.x, 1e-15) << c.name;
        EXPECT_NEAR(w.At(p).y, c.p.y, 1e-15) << c.name;
        EXPECT_TRUE(w.SegmentLists(s1, p) && w.SegmentLists(s2, p)) << c.name;
        // Committed: the step is in the history.
        EXPECT_EQ(w.History().Steps().back().type, StepTypeIntersectLines) << c.name;
    }
}

TEST(PlanePointsLines, WithAutoExtendBothSegmentsGrowToTheMeetingPoint) {
    TPointsWin w;
    w.SetAutoExtend(true);
    const int16_t a = w.Free(0, 0), b = w.Free(1, 0), c = w.Free(3, 1), d = w.Free(3, 2);
    const int16_t s1 = w.Segment(a, b), s2 = w.Segment(c, d);
    ASSERT_EQ(w.Run(StepTypeIntersectLines, {a, b, c, d, s1, s2}), 0);
    const int16_t p = w.Figure().LastPoint();
    // The carriers meet at (3, 0). That is beyond b on the first segment, so p comes last there,
    // and before c on the second, which starts at (3, 1), so p comes first there.
    EXPECT_EQ(w.SegmentPoints(s1), (std::vector<int16_t>{a, b, p}));
    EXPECT_EQ(w.SegmentPoints(s2), (std::vector<int16_t>{p, c, d}));
}

TEST(PlanePointsLines, MissingInputsGiveNoSuchSegment) {
    for (int variant = 0; variant < 4; ++variant) {
        TPointsWin w;
        const int16_t a = w.Free(0, 0), b = w.Free(4, 0), c = w.Free(1, -1), d = w.Free(1, 3);
        const int16_t s1 = w.Segment(a, b), s2 = w.Segment(c, d);
        // The references are copied into an array so that a variant can spoil one of them.
        // Variants 0 and 1 leave the references valid and spoil the objects instead: a hidden
        // segment and an undefined end point. All four must give the same code and one undefined
        // slot.
        int16_t refs[6] = {a, b, c, d, s1, s2};
        if (variant == 0) w.Figure().segments[s2].shown = 0;
        if (variant == 1) w.Figure().defined[c] = 0;
        if (variant == 2) refs[4] = 57;
        if (variant == 3) refs[1] = -1;
        EXPECT_EQ(w.Run(StepTypeIntersectLines, {refs[0], refs[1], refs[2], refs[3], refs[4], refs[5]}), 135)
            << variant;
        EXPECT_EQ(w.Figure().LastPoint(), d + 1) << variant;
        EXPECT_FALSE(w.Defined(d + 1)) << variant;
    }
}

// A line that already lists 50 points refuses the new one: the step fails with 4,
// even when the point lies beyond the view (which alone would be -1, a success).
TEST(PlanePointsLines, ARefusedInsertionStaysAFailure) {
    for (bool outside : {false, true}) {
        TPointsWin w;
        const int16_t a = w.Free(0, 0), b = w.Free(1, 0);
        const int16_t c = w.Free(outside ? 8 : 0.5L, -1), d = w.Free(outside ? 8 : 0.5L, 1);
        const int16_t s1 = w.Segment(a, b, StepTypeLine), s2 = w.Segment(c, d, StepTypeLine);
        TSegmentRec& full = w.Figure().segments[s1];
        // Fills the list up to its limit by inserting the same point again and again. Whether the
        // points are distinct does not matter to the test, only that there is no room for one
        // more.
        while (full.count < MaxPointsOnSegment)
            full.InsertPoint(a, 1);
        EXPECT_EQ(w.Run(StepTypeIntersectLines, {a, b, c, d, s1, s2}), 4) << outside;
        // The point was made and registered on the other line.
        EXPECT_TRUE(w.Defined(d + 1)) << outside;
        EXPECT_TRUE(w.SegmentLists(s2, d + 1)) << outside;
    }
}

// Hyperbolic lines through the reference inputs meet at the reference point, which
// lies on both geodesics, in both models and after motions of all inputs.
TEST(PlanePointsLines, HyperbolicLinesMeetAtTheReferencePoint) {
    for (const TGeometry& g : {Disk, HalfPlane}) {
        for (const TRefRow& row : Section("lines", g.halfPlane)) {
            for (const TMotion& move : Motions) {
                TPointsWin w(g);
                int16_t p[4];
                // A row gives two points of the first line and two of the second, in the order the
                // step's references have. They are moved before they become free points, so the
                // lines are built through the moved places.
                for (int k = 0; k < 4; ++k)
                    p[k] = w.Free(move(g.halfPlane, row.in[static_cast<size_t>(k)]));
                const int16_t s1 = w.Segment(p[0], p[1], StepTypeLine),
                              s2 = w.Segment(p[2], p[3], StepTypeLine);
                // Moved far enough, the point may leave the view (-1), still a success.
                const int16_t code = w.Run(StepTypeIntersectLines, {p[0], p[1], p[2], p[3], s1, s2});
                ASSERT_TRUE(code == 0 || code == -1) << row.name << " " << code;
                const int16_t x = w.Figure().LastPoint();
                const TVec2 expected = move(g.halfPlane, row.out[0]);
                const std::string what = std::string(g.name) + " " + row.name;
                EXPECT_NEAR(w.At(x).x, expected.x, 1e-14) << what;
                EXPECT_NEAR(w.At(x).y, expected.y, 1e-14) << what;
                // This check does not use the expected point: it measures how far the result is
                // from the geodesic through the inputs as they stand in the window. An error in
                // the table and one in the step can thus be told apart.
                EXPECT_LT(OffGeodesic(g.halfPlane, w.At(p[0]), w.At(p[1]), w.At(x)), 1e-14) << what;
                EXPECT_LT(OffGeodesic(g.halfPlane, w.At(p[2]), w.At(p[3]), w.At(x)), 1e-14) << what;
                EXPECT_TRUE(w.SegmentLists(s1, x) && w.SegmentLists(s2, x)) << what;
            }
        }
    }
}

namespace {

// Two hyperbolic segments A B and C D whose geodesics meet beyond B and beyond D.
std::pair<int16_t, int16_t> ShortSegments(TPointsWin& w, const TGeometry& g, int16_t p[4]) {
    // A and B lie on the horizontal diameter, left of the centre; the geodesic through C and D
    // crosses that diameter to the right, above D. The coordinates are those of the disk, and
    // converting them for the half-plane keeps which points lie beyond which. The caller gets the
    // point indices in p and the segments as the result.
    TVec2 pts[4] = {{-0.6L, 0}, {-0.2L, 0}, {0.3L, -0.4L}, {0.35L, -0.1L}};
    for (int k = 0; k < 4; ++k) {
        if (g.halfPlane) DiskToHalfPlane(pts[k]);
        p[k] = w.Free(pts[k]);
    }
    return {w.Segment(p[0], p[1]), w.Segment(p[2], p[3])};
}

} // namespace

// Hyperbolic segments that stop short of their meeting point: 138, or with AutoExtend
// the point, -2, and the segments grown to it.
TEST(PlanePointsLines, HyperbolicSegmentsShortOfTheMeetingPoint) {
    for (const TGeometry& g : {Disk, HalfPlane}) {
        for (bool autoExtend : {false, true}) {
            TPointsWin w(g);
            w.SetAutoExtend(autoExtend);
            int16_t p[4];
            const auto [s1, s2] = ShortSegments(w, g, p);
            const int16_t code = w.Run(StepTypeIntersectLines, {p[0], p[1], p[2], p[3], s1, s2});
            const int16_t x = static_cast<int16_t>(p[3] + 1);
            ASSERT_EQ(w.Figure().LastPoint(), x) << g.name;
            if (!autoExtend) {
                EXPECT_EQ(code, 138) << g.name;
                EXPECT_FALSE(w.Defined(x)) << g.name;
                // Without AutoExtend there is no point, so the lists need no check. The slot was
                // still reserved, as the assertion above shows.
                continue;
            }
            EXPECT_EQ(code, -2) << g.name;
            EXPECT_EQ(w.SegmentPoints(s1), (std::vector<int16_t>{p[0], p[1], x})) << g.name;
            EXPECT_EQ(w.SegmentPoints(s2), (std::vector<int16_t>{p[2], p[3], x})) << g.name;
            EXPECT_EQ(w.History().Steps().back().type, StepTypeIntersectLines) << g.name;
        }
    }
}

// With AutoExtend a hyperbolic segment grows to the point (-2); a line that cannot
// take the point any more makes the step fail with 4 instead.
TEST(PlanePointsLines, HyperbolicGrowthIntoAFullLineStaysAFailure) {
    for (const TGeometry& g : {Disk, HalfPlane}) {
        TPointsWin w(g);
        w.SetAutoExtend(true);
        int16_t p[4];
        const auto [s1, s2] = ShortSegments(w, g, p);
        // The second segment is the full one. The first still takes the point, so the code 4
        // reports an insertion that failed after the point had been made, and it must win over the
        // -2 that the growth alone would give.
        TSegmentRec& full = w.Figure().segments[s2];
        while (full.count < MaxPointsOnSegment)
            full.InsertPoint(p[2], 1);
        EXPECT_EQ(w.Run(StepTypeIntersectLines, {p[0], p[1], p[2], p[3], s1, s2}), 4) << g.name;
        EXPECT_TRUE(w.Defined(p[3] + 1)) << g.name;
        EXPECT_TRUE(w.SegmentLists(s1, p[3] + 1)) << g.name;
    }
}

TEST(PlanePointsLines, HyperbolicLinesThatDoNotMeet) {
    for (const TGeometry& g : {Disk, HalfPlane}) {
        TPointsWin w(g);
        // Two chords on either side of the centre, far apart: ultraparallel.
        TVec2 pts[4] = {{-0.5L, 0.6L}, {0.5L, 0.6L}, {-0.5L, -0.6L}, {0.5L, -0.6L}};
        int16_t p[4];
        for (int k = 0; k < 4; ++k) {
            if (g.halfPlane) DiskToHalfPlane(pts[k]);
            p[k] = w.Free(pts[k]);
        }
        const int16_t s1 = w.Segment(p[0], p[1], StepTypeLine), s2 = w.Segment(p[2], p[3], StepTypeLine);
        // Full lines are used, so the code cannot come from parts that stop short: the geodesics
        // themselves have no common point.
        EXPECT_EQ(w.Run(StepTypeIntersectLines, {p[0], p[1], p[2], p[3], s1, s2}), 138) << g.name;
        EXPECT_EQ(w.Figure().LastPoint(), p[3] + 1) << g.name;
    }
}

// --- a line and a circle ------------------------------------------------------------------------

// Circle about the origin through (5, 0); lines across it at height 3.
TEST(PlanePointsLineCircle, EuclideanOutcomes) {
    struct Case {
        const char* name;
        TVec2 a, b;
        int16_t lineType;
        Real arc;                   // degrees; 360 the full circle
        std::vector<TVec2> counted; // P1 (farther along A->B) first, then P2
        std::vector<bool> made;     // which slots hold a point
        int16_t code;
    };
    // At height 3 a circle of radius 5 is cut at x = 4 and x = -4, since 25 - 9 = 16. Seen from
    // the centre, (4, 3) is at about 37 degrees and (-4, 3) at 143. The 90-degree arc has just the
    // first. The -300 arc runs clockwise from 0 and has the second, at -217, but not the first, at
    // -323.
    const std::vector<Case> cases = {
        {"across", {-6, 3}, {6, 3}, StepTypeSegment, 360, {{4, 3}, {-4, 3}}, {true, true}, 0},
        {"across, reversed", {6, 3}, {-6, 3}, StepTypeSegment, 360, {{-4, 3}, {4, 3}}, {true, true}, 0},
        {"half a segment", {0, 3}, {6, 3}, StepTypeSegment, 360, {{4, 3}}, {true, false}, 0},
        {"other half", {-6, 3}, {0, 3}, StepTypeSegment, 360, {{-4, 3}}, {false, true}, 0},
        {"short segment inside", {-1, 3}, {1, 3}, StepTypeSegment, 360, {}, {false, false}, 2},
        {"a quarter arc", {-6, 3}, {6, 3}, StepTypeSegment, 90, {{4, 3}}, {true, false}, 0},
        {"an arc backwards", {-6, 3}, {6, 3}, StepTypeSegment, -300, {{-4, 3}}, {false, true}, 0},
        {"tangent", {-6, 5}, {6, 5}, StepTypeSegment, 360, {{0, 5}, {0, 5}}, {true, true}, 0},
        {"missing", {-6, 6}, {6, 6}, StepTypeLine, 360, {}, {false, false}, 2},
    };
    for (const Case& c : cases) {
        TPointsWin w;
        const int16_t o = w.Free(0, 0), q = w.Free(5, 0);
        const int16_t circle = w.CircleStep(o, q);
        // CircleStep makes a whole circle, so an arc is made by changing the record: without
        // clearing full, the angle would not limit anything.
        if (c.arc != 360) {
            w.Figure().circles[circle].full = 0;
            w.Figure().circles[circle].arcAngle = c.arc;
        }
        const int16_t a = w.Free(c.a), b = w.Free(c.b);
        const int16_t line = w.Segment(a, b, c.lineType);
        EXPECT_EQ(w.Run(StepTypeIntersectLineCircle, {a, b, o, q, line, circle, -1}), c.code) << c.name;
        // Two slots are taken whatever the outcome. P1 belongs to the first and P2 to the second,
        // so a missing P1 leaves a gap and P2 does not move up.
        ASSERT_EQ(w.Figure().LastPoint(), b + 2) << c.name;
        size_t next = 0;
        std::string labels;
        for (int k = 0; k < 2; ++k) {
            const int16_t p = static_cast<int16_t>(b + 1 + k);
            ASSERT_EQ(w.Defined(p), static_cast<bool>(c.made[static_cast<size_t>(k)]))
                << c.name << " slot " << k;
            if (!w.Defined(p)) continue;
            // next moves on only for a slot that holds a point, so counted lists just the points
            // that exist. The comparison with its size after the loop catches points that were
            // expected but not made.
            const TVec2 e = c.counted[next++];
            EXPECT_NEAR(w.At(p).x, e.x, 1e-15) << c.name << " slot " << k;
            EXPECT_NEAR(w.At(p).y, e.y, 1e-15) << c.name << " slot " << k;
            EXPECT_NEAR(Dist(w.At(p), {0, 0}), 5, 1e-15) << c.name;
            EXPECT_TRUE(w.SegmentLists(line, p)) << c.name;
            EXPECT_TRUE(w.CircleLists(circle, p)) << c.name;
            labels += w.Label(p);
        }
        EXPECT_EQ(next, c.counted.size()) << c.name;
        if (c.code == 0) {
            EXPECT_EQ(w.description, labels + " = " + w.Label(a) + w.Label(b) + " interceptar c\xEDrculo " +
                                         w.Label(o) + w.Label(q))
                << c.name;
        }
    }
}

// Points are registered in their order along the line.
TEST(PlanePointsLineCircle, PointsJoinTheLineInOrder) {
    TPointsWin w;
    const int16_t o = w.Free(0, 0), q = w.Free(5, 0);
    const int16_t circle = w.CircleStep(o, q);
    const int16_t a = w.Free(-6, 3), b = w.Free(6, 3);
    const int16_t line = w.Segment(a, b);
    ASSERT_EQ(w.Run(StepTypeIntersectLineCircle, {a, b, o, q, line, circle, -1}), 0);
    // P1 at (4, 3) has slot b + 1 but is farther from a than P2 at (-4, 3) in slot b + 2. The line
    // must list them by place and not by index.
    EXPECT_EQ(w.SegmentPoints(line),
              (std::vector<int16_t>{a, static_cast<int16_t>(b + 2), static_cast<int16_t>(b + 1), b}));
}

// A line through a point of the circle, with reference 6 naming that point: only
// the other meeting point is made; the description names both.
TEST(PlanePointsLineCircle, AnExistingPointStandsForItsIntersection) {
    // The second offset is 0.0004 pixel at 0.02 units a pixel, 8e-6 units, and so below the
    // tolerance of 0.001 pixel or 2e-5 units. The point is slightly off the circle but must still
    // be taken for the intersection.
    for (Real offset : {0.0L, 0.0004L * 0.02L}) {
        TPointsWin w;
        const int16_t o = w.Free(0, 0), q = w.Free(5, 0);
        const int16_t circle = w.CircleStep(o, q);
        const int16_t e = w.Free(4 + offset, 3);
        const int16_t a = w.Free(-6, 3);
        const int16_t line = w.Segment(a, e, StepTypeLine);
        ASSERT_EQ(w.Run(StepTypeIntersectLineCircle, {a, e, o, q, line, circle, e}), 0) << offset;
        ASSERT_EQ(w.Figure().LastPoint(), a + 2);
        EXPECT_FALSE(w.Defined(a + 1)) << offset; // P1 is E: its slot stays reserved
        ASSERT_TRUE(w.Defined(a + 2)) << offset;
        EXPECT_NEAR(w.At(a + 2).x, -4, 1e-15);
        EXPECT_EQ(w.description, w.Label(e) + w.Label(a + 2) + " = " + w.Label(a) + w.Label(e) +
                                     " interceptar c\xEDrculo " + w.Label(o) + w.Label(q));
    }
    // Beyond the tolerance (0.001 pixel) the existing point does not stand for it.
    TPointsWin w;
    const int16_t o = w.Free(0, 0), q = w.Free(5, 0);
    const int16_t circle = w.CircleStep(o, q);
    // 0.002 pixel is 4e-5 units, twice the tolerance. Reference 6 names the point all the same,
    // and both meeting points must now be made.
    const int16_t e = w.Free(4, 3.0L + 0.002L * 0.02L);
    const int16_t a = w.Free(-6, 3);
    const int16_t line = w.Segment(a, w.Free(6, 3), StepTypeLine);
    // The line's second point was made inside the call to Segment and so has index a + 1, which
    // puts the two results at a + 2 and a + 3.
    ASSERT_EQ(w.Run(StepTypeIntersectLineCircle, {a, static_cast<int16_t>(a + 1), o, q, line, circle, e}), 0);
    EXPECT_TRUE(w.Defined(a + 2));
    EXPECT_TRUE(w.Defined(a + 3));
}

TEST(PlanePointsLineCircle, ATangentLineThroughAnExistingPointNamesItTwice) {
    TPointsWin w;
    const int16_t o = w.Free(0, 0), q = w.Free(5, 0);
    const int16_t circle = w.CircleStep(o, q);
    const int16_t t = w.Free(0, 5), a = w.Free(-6, 5);
    const int16_t line = w.Segment(a, t, StepTypeLine);
    ASSERT_EQ(w.Run(StepTypeIntersectLineCircle, {a, t, o, q, line, circle, t}), 0);
    EXPECT_EQ(w.Figure().LastPoint(), a + 2);
    // Both intersections fall on the named point, so no point is made and both slots stay
    // reserved. The code is still 0, and the description has the point's label once for each of
    // the two.
    EXPECT_FALSE(w.Defined(a + 1));
    EXPECT_FALSE(w.Defined(a + 2));
    EXPECT_EQ(w.description.substr(0, 2 * w.Label(t).size()), w.Label(t) + w.Label(t));
}

TEST(PlanePointsLineCircle, MissingInputsGiveNotFoundAndTwoSlots) {
    for (int variant = 0; variant < 4; ++variant) {
        TPointsWin w;
        const int16_t o = w.Free(0, 0), q = w.Free(5, 0);
        const int16_t circle = w.CircleStep(o, q);
        const int16_t a = w.Free(-6, 3), b = w.Free(6, 3);
        const int16_t line = w.Segment(a, b);
        // A hidden line, a hidden circle, an undefined point on the circle and a circle index
        // outside the table must all end the same way: code 2 and two undefined slots.
        if (variant == 0) w.Figure().segments[line].shown = 0;
        if (variant == 1) w.Figure().circles[circle].shown = 0;
        if (variant == 2) w.Figure().defined[q] = 0;
        const int16_t circleRef = variant == 3 ? int16_t{9} : circle;
        EXPECT_EQ(w.Run(StepTypeIntersectLineCircle, {a, b, o, q, line, circleRef, -1}), 2) << variant;
        EXPECT_EQ(w.Figure().LastPoint(), b + 2) << variant;
        EXPECT_FALSE(w.Defined(b + 1) || w.Defined(b + 2)) << variant;
    }
}

// A circle listing 50 points refuses the new one: 14, the step goes on and makes
// the other point.
TEST(PlanePointsLineCircle, ARefusedRegistrationGivesValuePositive) {
    TPointsWin w;
    const int16_t o = w.Free(0, 0), q = w.Free(5, 0);
    const int16_t circle = w.CircleStep(o, q);
    const int16_t a = w.Free(-6, 3), b = w.Free(6, 3);
    const int16_t line = w.Segment(a, b);
    TCircleRec& full = w.Figure().circles[circle];
    // The same point is added until the list is full, which leaves no room for either meeting
    // point.
    while (full.count < MaxPointsOnCircle)
        full.AddPoint(q);
    // 14 is positive, so Run drops the step, yet the points it made stay in the table and on the
    // line. Only their entry in the circle's list is missing.
    EXPECT_EQ(w.Run(StepTypeIntersectLineCircle, {a, b, o, q, line, circle, -1}), 14);
    EXPECT_TRUE(w.Defined(b + 1) && w.Defined(b + 2));
    EXPECT_TRUE(w.SegmentLists(line, b + 1) && w.SegmentLists(line, b + 2));
}

// Hyperbolic line-circle meeting points: the reference pair (in either order), on the
// geodesic and at the circle's radius, in both models and after motions of all inputs.
TEST(PlanePointsLineCircle, HyperbolicMeetingPointsMatchTheReference) {
    for (const TGeometry& g : {Disk, HalfPlane}) {
        for (const TRefRow& row : Section("line_circle", g.halfPlane)) {
            for (const TMotion& move : Motions) {
                TPointsWin w(g);
                int16_t p[4];
                for (int k = 0; k < 4; ++k)
                    p[k] = w.Free(move(g.halfPlane, row.in[static_cast<size_t>(k)]));
                const int16_t circle = w.CircleStep(p[2], p[3]);
                // A bounded segment, so a row of this section must have both meeting points
                // between its first two inputs; otherwise one slot would stay undefined.
                const int16_t line = w.Segment(p[0], p[1]);
                const std::string what = std::string(g.name) + " " + row.name;
                ASSERT_EQ(w.Run(StepTypeIntersectLineCircle, {p[0], p[1], p[2], p[3], line, circle, -1}), 0)
                    << what;
                const int16_t x1 = static_cast<int16_t>(p[3] + 1), x2 = static_cast<int16_t>(p[3] + 2);
                ASSERT_TRUE(w.Defined(x1) && w.Defined(x2)) << what;
                TVec2 e1 = move(g.halfPlane, row.out[0]), e2 = move(g.halfPlane, row.out[1]);
                // The table does not say which of its two points is P1, so they are paired by
                // distance first. The circles' test does without this, because the order is fixed
                // there.
                if (Dist(w.At(x1), e1) > Dist(w.At(x1), e2)) std::swap(e1, e2);
                const Real radius = HypDist(g.halfPlane, w.At(p[2]), w.At(p[3]));
                for (const auto& [x, e] : {std::pair{x1, e1}, std::pair{x2, e2}}) {
                    EXPECT_NEAR(w.At(x).x, e.x, 1e-14) << what;
                    EXPECT_NEAR(w.At(x).y, e.y, 1e-14) << what;
                    EXPECT_NEAR(HypDist(g.halfPlane, w.At(p[2]), w.At(x)), radius, 1e-13) << what;
                    EXPECT_LT(OffGeodesic(g.halfPlane, w.At(p[0]), w.At(p[1]), w.At(x)), 1e-14) << what;
                    EXPECT_TRUE(w.SegmentLists(line, x) && w.CircleLists(circle, x)) << what;
                }
            }
        }
    }
}

// --- two circles --------------------------------------------------------------------------------

// Circles about (0, 0) through (5, 0) and about (6, 0) through (11, 0) meet at
// (3, 4) and (3, -4); P1 is the one on the counter-clockwise side of the ray from
// centre 1 to centre 2.
TEST(PlanePointsCircles, EuclideanCirclesMeetWithP1OnTheCounterClockwiseSide) {
    for (bool swapped : {false, true}) {
        TPointsWin w;
        const int16_t c1 = w.Free(0, 0), q1 = w.Free(5, 0), c2 = w.Free(6, 0), q2 = w.Free(11, 0);
        const int16_t k1 = w.CircleStep(c1, q1), k2 = w.CircleStep(c2, q2);
        // Both radii are 5 and the centres 6 apart, so the points have x = 3 and y = 4 or -4.
        // Looking from (0, 0) to (6, 0), the counter-clockwise side is the upper one; with the
        // circles swapped the view turns round and P1 becomes the lower point.
        const int16_t r = swapped ? w.Run(StepTypeIntersectCircles, {c2, q2, c1, q1, k2, k1})
                                  : w.Run(StepTypeIntersectCircles, {c1, q1, c2, q2, k1, k2});
        ASSERT_EQ(r, 0);
        const int16_t p1 = static_cast<int16_t>(q2 + 1), p2 = static_cast<int16_t>(q2 + 2);
        EXPECT_NEAR(w.At(p1).x, 3, 1e-15);
        EXPECT_NEAR(w.At(p1).y, swapped ? -4 : 4, 1e-15) << swapped;
        EXPECT_NEAR(w.At(p2).y, swapped ? 4 : -4, 1e-15) << swapped;
        for (int16_t p : {p1, p2}) {
            EXPECT_TRUE(w.CircleLists(k1, p) && w.CircleLists(k2, p));
            EXPECT_NEAR(Dist(w.At(p), {0, 0}), 5, 1e-15);
            EXPECT_NEAR(Dist(w.At(p), {6, 0}), 5, 1e-15);
        }
        // The description names the circles in the order of the step's references, so it has to
        // swap with them.
        const std::string cA = swapped ? w.Label(c2) + w.Label(q2) : w.Label(c1) + w.Label(q1);
        const std::string cB = swapped ? w.Label(c1) + w.Label(q1) : w.Label(c2) + w.Label(q2);
        EXPECT_EQ(w.description,
                  w.Label(p1) + w.Label(p2) + " = c\xEDrculo " + cA + " interceptar c\xEDrculo " + cB);
    }
}

// Circles that already list one common point at one of their meeting points reuse
// it for that point and make only the other.
TEST(PlanePointsCircles, ASharedListedPointIsReused) {
    TPointsWin w;
    const int16_t e = w.Free(3, -4);
    const int16_t c1 = w.Free(0, 0), c2 = w.Free(6, 0);
    const int16_t k1 = w.CircleStep(c1, e), k2 = w.CircleStep(c2, e);
    ASSERT_EQ(w.Run(StepTypeIntersectCircles, {c1, e, c2, e, k1, k2}), 0);
    // The common point was made first, so the last input is c2 and the new slots follow it.
    const int16_t p1 = static_cast<int16_t>(c2 + 1), p2 = static_cast<int16_t>(c2 + 2);
    ASSERT_EQ(w.Figure().LastPoint(), p2);
    EXPECT_TRUE(w.Defined(p1));
    EXPECT_NEAR(w.At(p1).y, 4, 1e-15);
    EXPECT_FALSE(w.Defined(p2)); // P2 is E
    EXPECT_EQ(w.description.substr(0, w.Label(p1).size() + w.Label(e).size()), w.Label(p1) + w.Label(e));
}

// Without a common listed point, a point standing at an intersection is not reused.
TEST(PlanePointsCircles, APointNotListedOnBothIsNotReused) {
    TPointsWin w;
    const int16_t c1 = w.Free(0, 0), q1 = w.Free(5, 0), c2 = w.Free(6, 0), q2 = w.Free(11, 0);
    w.Free(3, 4);
    const int16_t k1 = w.CircleStep(c1, q1), k2 = w.CircleStep(c2, q2);
    ASSERT_EQ(w.Run(StepTypeIntersectCircles, {c1, q1, c2, q2, k1, k2}), 0);
    // Slots are counted back from the end here. Both are defined, so a second point now stands at
    // (3, 4): the free point there was on neither circle's list.
    EXPECT_TRUE(w.Defined(w.Figure().LastPoint() - 1) && w.Defined(w.Figure().LastPoint()));
}

TEST(PlanePointsCircles, CirclesSharingTwoListedPointsGiveNotFound) {
    TPointsWin w;
    const int16_t e = w.Free(3, -4), f = w.Free(3, 4);
    const int16_t c1 = w.Free(0, 0), c2 = w.Free(6, 0);
    const int16_t k1 = w.CircleStep(c1, e), k2 = w.CircleStep(c2, e);
    // CircleStep puts just its own point on the circle, so the second common point is added to
    // both lists by hand. With both meeting points already listed there is nothing left to make.
    w.Figure().circles[k1].AddPoint(f);
    w.Figure().circles[k2].AddPoint(f);
    EXPECT_EQ(w.Run(StepTypeIntersectCircles, {c1, e, c2, e, k1, k2}), 2);
    EXPECT_EQ(w.Figure().LastPoint(), c2 + 2);
    EXPECT_FALSE(w.Defined(c2 + 1) || w.Defined(c2 + 2));
}

// Touching circles, outside and inside each other: one point and one reserved slot.
TEST(PlanePointsCircles, TouchingCirclesMakeOnePointAndReserveTheOther) {
    struct Case {
        const char* name;
        TVec2 c2, q2, touch;
    };
    // Circle 1 has radius 5. The three circles have radii 3, 3 and 8 with centres 8, 2 and 3 away,
    // so 5 + 3 = 8, 5 - 3 = 2 and 8 - 5 = 3: touching from outside, inside circle 1, and around
    // it.
    const Case cases[] = {{"outside", {8, 0}, {11, 0}, {5, 0}},
                          {"inside", {2, 0}, {-1, 0}, {5, 0}},
                          {"inside the other", {-3, 0}, {-11, 0}, {5, 0}}};
    for (const Case& c : cases) {
        TPointsWin w;
        // The first circle goes through (0, 5) and not (5, 0), so that no point already stands at
        // the place of contact and a new one has to be made.
        const int16_t c1 = w.Free(0, 0), q1 = w.Free(0, 5), c2 = w.Free(c.c2), q2 = w.Free(c.q2);
        const int16_t k1 = w.CircleStep(c1, q1), k2 = w.CircleStep(c2, q2);
        ASSERT_EQ(w.Run(StepTypeIntersectCircles, {c1, q1, c2, q2, k1, k2}), 0) << c.name;
        const int16_t p = static_cast<int16_t>(q2 + 1);
        ASSERT_EQ(w.Figure().LastPoint(), p + 1) << c.name;
        EXPECT_TRUE(w.Defined(p)) << c.name;
        EXPECT_FALSE(w.Defined(p + 1)) << c.name;
        EXPECT_NEAR(w.At(p).x, c.touch.x, 1e-15) << c.name;
        EXPECT_NEAR(w.At(p).y, c.touch.y, 1e-15) << c.name;
        EXPECT_EQ(w.description, w.Label(p) + " = c\xEDrculo " + w.Label(c1) + w.Label(q1) +
                                     " interceptar c\xEDrculo " + w.Label(c2) + w.Label(q2))
            << c.name;
    }
}

// Hyperbolic circles about (-0.4, 0) and (0.4, 0) of the disk through the centre
// touch there: the listed common point stands for the touching point and the other
// slot stays reserved.
TEST(PlanePointsCircles, TouchingHyperbolicCirclesReuseTheirCommonPoint) {
    for (const TGeometry& g : {Disk, HalfPlane}) {
        TPointsWin w(g);
        TVec2 pts[3] = {{0, 0}, {-0.4L, 0}, {0.4L, 0}};
        if (g.halfPlane)
            for (TVec2& v : pts)
                DiskToHalfPlane(v);
        const int16_t o = w.Free(pts[0]), c1 = w.Free(pts[1]), c2 = w.Free(pts[2]);
        const int16_t k1 = w.CircleStep(c1, o), k2 = w.CircleStep(c2, o);
        // The same point is the second input of both circles, which puts it on both lists. It is
        // named once in the description, unlike the existing point of a tangent line, which is
        // named twice.
        ASSERT_EQ(w.Run(StepTypeIntersectCircles, {c1, o, c2, o, k1, k2}), 0) << g.name;
        EXPECT_EQ(w.Figure().LastPoint(), c2 + 2) << g.name;
        EXPECT_FALSE(w.Defined(c2 + 1) || w.Defined(c2 + 2)) << g.name;
        EXPECT_EQ(w.description, w.Label(o) + " = c\xEDrculo " + w.Label(c1) + w.Label(o) +
                                     " interceptar c\xEDrculo " + w.Label(c2) + w.Label(o))
            << g.name;
    }
}

TEST(PlanePointsCircles, CirclesThatDoNotMeetGiveNotFound) {
    struct Case {
        const char* name;
        TVec2 c2, q2;
    };
    // Against radius 5 about the origin: radius 1 at distance 20 is too far off, radius 1 at
    // distance 1 lies wholly inside, and radius 3 at distance 0 has the same centre, so there is
    // no direction between the centres to work with.
    const Case cases[] = {
        {"apart", {20, 0}, {21, 0}}, {"inside", {1, 0}, {2, 0}}, {"concentric", {0, 0}, {0, 3}}};
    for (const Case& c : cases) {
        TPointsWin w;
        const int16_t c1 = w.Free(0, 0), q1 = w.Free(5, 0), c2 = w.Free(c.c2), q2 = w.Free(c.q2);
        const int16_t k1 = w.CircleStep(c1, q1), k2 = w.CircleStep(c2, q2);
        EXPECT_EQ(w.Run(StepTypeIntersectCircles, {c1, q1, c2, q2, k1, k2}), 2) << c.name;
        EXPECT_EQ(w.Figure().LastPoint(), q2 + 2) << c.name;
    }
    TPointsWin w;
    const int16_t c1 = w.Free(0, 0), q1 = w.Free(5, 0), c2 = w.Free(6, 0), q2 = w.Free(11, 0);
    const int16_t k1 = w.CircleStep(c1, q1), k2 = w.CircleStep(c2, q2);
    // These circles would meet, as an earlier test shows; hiding one of them is enough to give the
    // code and the two slots of circles that do not.
    w.Figure().circles[k2].shown = 0;
    EXPECT_EQ(w.Run(StepTypeIntersectCircles, {c1, q1, c2, q2, k1, k2}), 2);
    EXPECT_EQ(w.Figure().LastPoint(), q2 + 2);
}

// Hyperbolic circles meet at the reference points, P1 on the counter-clockwise side,
// at both radii, in both models and after motions of all inputs (the motions keep
// the orientation, so P1 stays P1).
TEST(PlanePointsCircles, HyperbolicCirclesMeetAtTheReferencePoints) {
    for (const TGeometry& g : {Disk, HalfPlane}) {
        for (const TRefRow& row : Section("circles", g.halfPlane)) {
            for (const TMotion& move : Motions) {
                TPointsWin w(g);
                int16_t p[4];
                for (int k = 0; k < 4; ++k)
                    p[k] = w.Free(move(g.halfPlane, row.in[static_cast<size_t>(k)]));
                const int16_t k1 = w.CircleStep(p[0], p[1]), k2 = w.CircleStep(p[2], p[3]);
                const std::string what = std::string(g.name) + " " + row.name;
                ASSERT_EQ(w.Run(StepTypeIntersectCircles, {p[0], p[1], p[2], p[3], k1, k2}), 0) << what;
                const Real r1 = HypDist(g.halfPlane, w.At(p[0]), w.At(p[1]));
                const Real r2 = HypDist(g.halfPlane, w.At(p[2]), w.At(p[3]));
                for (int k = 0; k < 2; ++k) {
                    const int16_t x = static_cast<int16_t>(p[3] + 1 + k);
                    // Taken by index without looking for the nearer one: the first expected point
                    // of a row has to be P1, so a step that returned the two in the wrong order
                    // would fail here.
                    const TVec2 e = move(g.halfPlane, row.out[static_cast<size_t>(k)]);
                    EXPECT_NEAR(w.At(x).x, e.x, 1e-14) << what << " P" << k + 1;
                    EXPECT_NEAR(w.At(x).y, e.y, 1e-14) << what << " P" << k + 1;
                    EXPECT_NEAR(HypDist(g.halfPlane, w.At(p[0]), w.At(x)), r1, 1e-13) << what;
                    EXPECT_NEAR(HypDist(g.halfPlane, w.At(p[2]), w.At(x)), r2, 1e-13) << what;
                    EXPECT_TRUE(w.CircleLists(k1, x) && w.CircleLists(k2, x)) << what;
                }
            }
        }
    }
}

// --- every meeting point lies on both objects ----------------------------------------------

// Seeded random lines and circles in every geometry: each point a meeting step makes
// lies on both of its objects (Euclidean: on the line, at the radius; hyperbolic: on
// the geodesic, at the hyperbolic radius).
TEST(PlanePointsOnBothObjects, RandomFiguresInEveryGeometry) {
    // The fixed seed repeats the same figures from run to run with a given standard library. The
    // distribution's exact values are left open by the C++ standard, so another library may draw
    // other figures.
    std::mt19937 rng(30);
    std::uniform_real_distribution<double> unit(-0.8, 0.8);
    for (const TGeometry& g : {Euclidean, Disk, HalfPlane}) {
        // Counts the points checked. A round can give up to 1 + 2 + 2 = 5 of them, 200 in all, and
        // the bound at the end keeps the test from passing because hardly anything met.
        int made = 0;
        for (int round = 0; round < 40; ++round) {
            TPointsWin w(g);
            TVec2 in[6];
            for (TVec2& v : in) {
                // Draws again until the point has a squared distance of at most 0.8 from the
                // centre. This keeps the points clear of the edge of the disk, where hyperbolic
                // distances grow without limit. Euclidean windows use the same points.
                do
                    v = {unit(rng), unit(rng)};
                while (v.x * v.x + v.y * v.y > 0.8);
                if (g.halfPlane) DiskToHalfPlane(v);
            }
            int16_t p[6];
            for (int k = 0; k < 6; ++k)
                p[k] = w.Free(in[k]);
            // Points 2 and 3 serve twice, as the second line and as centre and rim of the first
            // circle, so six points are enough for two lines and two circles.
            const int16_t l1 = w.Segment(p[0], p[1], StepTypeLine), l2 = w.Segment(p[2], p[3], StepTypeLine);
            const int16_t k1 = w.CircleStep(p[2], p[3]), k2 = w.CircleStep(p[4], p[5]);
            const Real r1 = g.hyperbolic ? HypDist(g.halfPlane, in[2], in[3]) : Dist(in[2], in[3]);
            const Real r2 = g.hyperbolic ? HypDist(g.halfPlane, in[4], in[5]) : Dist(in[4], in[5]);
            auto onLine = [&](int16_t a, int16_t b, TVec2 x) {
                if (g.hyperbolic) return OffGeodesic(g.halfPlane, w.At(a), w.At(b), x);
                const TVec2 d = w.At(b) - w.At(a), u = x - w.At(a);
                // The distance from the line: the cross product of the direction and the vector to
                // x, divided by the length of the direction. The two inputs must be distinct.
                return std::fabs(d.x * u.y - d.y * u.x) / std::hypot(d.x, d.y);
            };
            auto radiusOff = [&](int16_t c, Real r, TVec2 x) {
                return std::fabs((g.hyperbolic ? HypDist(g.halfPlane, w.At(c), x) : Dist(w.At(c), x)) - r);
            };
            const std::string what = std::string(g.name) + " round " + std::to_string(round);
            // Read again before each step, because a step adds one or two slots also when it
            // fails, and the results are counted from here.
            int16_t before = w.Figure().LastPoint();
            if (w.Run(StepTypeIntersectLines, {p[0], p[1], p[2], p[3], l1, l2}) <= 0) {
                const TVec2 x = w.At(before + 1);
                EXPECT_LT(onLine(p[0], p[1], x), 1e-13) << what;
                EXPECT_LT(onLine(p[2], p[3], x), 1e-13) << what;
                ++made;
            }
            before = w.Figure().LastPoint();
            if (w.Run(StepTypeIntersectLineCircle, {p[0], p[1], p[4], p[5], l1, k2, -1}) <= 0) {
                for (int k = 1; k <= 2; ++k) {
                    // A line-circle step with a success code may have made one of its two points
                    // only, so the slot is tested before its place is used.
                    if (!w.Defined(before + k)) continue;
                    const TVec2 x = w.At(before + k);
                    EXPECT_LT(onLine(p[0], p[1], x), 1e-13) << what;
                    EXPECT_LT(radiusOff(p[4], r2, x), 1e-11) << what;
                    ++made;
                }
            }
            before = w.Figure().LastPoint();
            if (w.Run(StepTypeIntersectCircles, {p[2], p[3], p[4], p[5], k1, k2}) <= 0) {
                for (int k = 1; k <= 2; ++k) {
                    if (!w.Defined(before + k)) continue;
                    const TVec2 x = w.At(before + k);
                    EXPECT_LT(radiusOff(p[2], r1, x), 1e-11) << what;
                    EXPECT_LT(radiusOff(p[4], r2, x), 1e-11) << what;
                    ++made;
                }
            }
        }
        // The figures are varied enough to make many points.
        EXPECT_GT(made, 60) << g.name;
    }
}

// --- stable slots ------------------------------------------------------------------------------

// A figure whose intersection step fails after a point moved: at the replay the step
// keeps exactly its slots, undefined, and the later point and segment keep their
// indices and labels.
TEST(PlanePointsSlots, AFailingIntersectionKeepsTheLaterIndices) {
    struct Case {
        const char* name;
        int16_t type;
        // The number of slots the step takes whether or not its objects meet.
        int slotCount;
    };
    const Case cases[] = {{"two lines", StepTypeIntersectLines, 1},
                          {"a line and a circle", StepTypeIntersectLineCircle, 2},
                          {"two circles", StepTypeIntersectCircles, 2}};
    for (const TGeometry& g : {Euclidean, Disk, HalfPlane}) {
        for (const Case& c : cases) {
            TPointsWin w(g);
            // Disk coordinates of A, B, C, D, E and of C and D moved so that the objects
            // no longer meet.
            TVec2 in[5] = {{-0.5L, 0}, {0.5L, 0}, {0.1L, -0.5L}, {0.1L, 0.3L}, {-0.3L, 0.6L}};
            // For two segments in the Euclidean window: C D first crosses A B at y = 0 near x =
            // 0.1; once moved it crosses that height at x = 0.7625, beyond B at 0.5.
            TVec2 moved[2] = {{0.7L, -0.5L}, {0.8L, 0.3L}};
            if (c.type == StepTypeIntersectLineCircle) {
                // The radius is 0.6 with the centre 0.5 below the line, so they meet. Moving D to
                // y = -0.2 makes the radius 0.3, too short to reach it.
                in[3] = {0.1L, 0.1L}; // the circle about C through D crosses the line AB
                moved[0] = in[2], moved[1] = {0.1L, -0.2L};
            }
            if (c.type == StepTypeIntersectCircles) {
                // Radii 0.5 and 0.4 with centres 0.8 apart meet, since 0.5 + 0.4 = 0.9. Moving D
                // to 0.28 shrinks the second radius to 0.02, and 0.52 is less than 0.8. The
                // numbers are Euclidean; the hyperbolic windows use the same places.
                in[1] = {0, 0}, in[2] = {0.3L, 0}, in[3] = {-0.1L, 0};
                moved[0] = in[2], moved[1] = {0.28L, 0};
            }
            if (g.halfPlane)
                for (TVec2* v : {&in[0], &in[1], &in[2], &in[3], &in[4], &moved[0], &moved[1]})
                    DiskToHalfPlane(*v);
            int16_t p[5];
            for (int k = 0; k < 4; ++k)
                p[k] = w.Free(in[k]);
            int16_t o1, o2;
            if (c.type == StepTypeIntersectLines) {
                // Bounded segments, because full lines would still meet after the move and the
                // step would not fail.
                o1 = w.Segment(p[0], p[1]);
                o2 = w.Segment(p[2], p[3]);
            } else if (c.type == StepTypeIntersectLineCircle) {
                o1 = w.Segment(p[0], p[1], StepTypeLine);
                o2 = w.CircleStep(p[2], p[3]);
            } else {
                o1 = w.CircleStep(p[0], p[1]);
                o2 = w.CircleStep(p[2], p[3]);
            }
            const std::string what = std::string(g.name) + " " + c.name;
            // The last reference says that no existing point is named. It matters to the
            // line-circle step and is passed to all three so that one call will do.
            ASSERT_LE(w.Run(c.type, {p[0], p[1], p[2], p[3], o1, o2, -1}), 0) << what;
            ASSERT_EQ(w.Figure().LastPoint(), p[3] + c.slotCount) << what;
            // Made after the intersection, so its index depends on the number of slots the step
            // takes. If a failing step gave a slot back, the replay would move this point and the
            // segment to it would refer to the wrong one.
            p[4] = w.Free(in[4]);
            const int16_t later = w.Segment(p[0], p[4]);
            const int16_t laterCode = w.Figure().LabelCodeOf(p[4]);
            const int16_t lastSegment = w.Figure().LastSegment(), lastCircle = w.Figure().LastCircle();
            // Written into the table like a drag; the intersection does not notice until the
            // replay runs it again with the new places.
            w.Figure().points[p[2]] = moved[0];
            w.Figure().points[p[3]] = moved[1];
            w.ReplayHistory(nullptr, 0);
            for (int k = 1; k <= c.slotCount; ++k)
                EXPECT_FALSE(w.Defined(p[3] + k)) << what << " slot " << k;
            EXPECT_EQ(w.Figure().LastPoint(), p[4]) << what;
            EXPECT_TRUE(w.Defined(p[4])) << what;
            EXPECT_EQ(w.Figure().LabelCodeOf(p[4]), laterCode) << what;
            EXPECT_EQ(w.Figure().LastSegment(), lastSegment) << what;
            EXPECT_EQ(w.Figure().LastCircle(), lastCircle) << what;
            EXPECT_TRUE(w.SegmentLists(later, p[4])) << what;
            // Moved back, the intersection returns in its slots.
            w.Figure().points[p[2]] = in[2];
            w.Figure().points[p[3]] = in[3];
            w.ReplayHistory(nullptr, 0);
            EXPECT_TRUE(w.Defined(p[3] + 1)) << what;
            EXPECT_EQ(w.Figure().LastPoint(), p[4]) << what;
        }
    }
}
