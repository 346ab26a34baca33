// The triangle-centre and tangent-circle steps on a real plane window: Euclidean
// values against tools/ref_triangle_centres.py and closed forms, hyperbolic values
// against distances computed here on the hyperboloid (acosh, not the kernel's), the
// failures with the slots they keep, and the replay of stored counts.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/exec/BasicSteps.h"
#include "engine/exec/ModelStepText.h"
#include "plane/PlaneKinds.h"
#include "plane/exec/PlaneExec.h"
#include "plane/support/HypReference.h"
#include "plane/support/PlaneStepWin.h"
#include "plane/support/PlaneTestWin.h"
#include "support/TestKind.h"

using namespace kv;
using kvtest::Dist;

namespace {

// A plane window whose free points are history steps (the step takes the
// coordinates the table already holds at the next slot), so replays keep them.
class TCentresWin : public kvtest::TPlaneTestWin {
public:
    explicit TCentresWin(bool hyperbolic = false, bool halfPlane = false)
        : TPlaneTestWin(hyperbolic, halfPlane) {
        SetKind(testKind_);
    }

    int16_t Free(Real x, Real y) {
        TFigureModel& f = Figure();
        f.points[f.LastPoint() + 1] = {x, y};
        EXPECT_EQ(RunStep(121, {-1}), 0);
        return f.LastPoint();
    }
    int16_t Free(TVec2 p) { return Free(p.x, p.y); }
    // A shown segment made by a step (so replays keep it); its index.
    int16_t Side(int16_t a, int16_t b) {
        EXPECT_EQ(RunStep(111, {a, b, 0, 0, 0}), 0);
        return Figure().LastSegment();
    }
    // Runs a fully built step as a first execution and commits it.
    int16_t Run(const TStep& step) {
        History().BeginStep(step);
        const int16_t code = RunPendingStep(true);
        if (code != 0) {
            History().DropPending();
            return code;
        }
        return CommitStep();
    }
    std::string Listing() {
        std::string listing;
        ReplayHistory(&listing, 0);
        return listing;
    }
    void Replay() { ReplayHistory(nullptr, 0); }
    std::string Label(int i) const {
        std::string s;
        Figure().LabelOf(i, s);
        return s;
    }
    TVec2 P(int i) const { return Figure().points[i]; }

private:
    // The test's rows, in the window's value (testKind_).
    static std::span<const TExecutorRow> TestRows() {
        static const std::vector<TExecutorRow> rows = [] {
            std::vector<TExecutorRow> all(PlaneExecutorRows().begin(), PlaneExecutorRows().end());
            all.push_back({121, ExecLevelFigrC2Win, &FreePointStep});
            return all;
        }();
        return rows;
    }

    static int16_t FreePointStep(TExecContext& ctx, std::string*) {
        const TVec2 at = ctx.model.points[ctx.model.LastPoint() + 1];
        return ctx.model.AddPoint(at.x, at.y, 0, ctx.Ref(0)) < 0 ? 4 : 0;
    }

    TConstructionKind testKind_ = kvtest::TestKindOf(Kind(), TestRows());
};

// A step with every reference given (the rest -1) and a variant.
TStep StepWithVariant(int16_t type, std::initializer_list<int16_t> refs, uint8_t variant = 0) {
    TStep s(type);
    int i = 0;
    for (int16_t r : refs)
        s.refs[i++] = r;
    s.variant = variant;
    return s;
}

// --- the reference table --------------------------------------------------------------

struct TRefTriangle {
    std::string section; // "triangle" or "half_plane_soddy"
    TVec2 v[3];
    std::map<std::string, std::vector<Real>> values;
};

std::map<std::string, TRefTriangle> ReadCentresReference() {
    std::map<std::string, TRefTriangle> out;
    std::ifstream in(std::string(KORVANE_TEST_DATA) + "/triangle_centres.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, '\t'))
            cells.push_back(cell);
        TRefTriangle& t = out[cells[1]];
        t.section = cells[0];
        for (int k = 0; k < 3; ++k)
            t.v[k] = {std::strtold(cells[2 + 2 * k].c_str(), nullptr),
                      std::strtold(cells[3 + 2 * k].c_str(), nullptr)};
        std::vector<Real>& values = t.values[cells[9]];
        for (size_t i = 10; i < cells.size(); ++i)
            values.push_back(std::strtold(cells[i].c_str(), nullptr));
    }
    return out;
}

const std::map<std::string, TRefTriangle>& Reference() {
    static const auto table = ReadCentresReference();
    return table;
}

// Agreement within 1e-15 relative to the figure's size.
void ExpectPoint(TVec2 got, const std::vector<Real>& ref, size_t at, Real scale, const char* what) {
    ASSERT_GE(ref.size(), at + 2) << what;
    EXPECT_NEAR(got.x, ref[at], 1e-15L * scale) << what;
    EXPECT_NEAR(got.y, ref[at + 1], 1e-15L * scale) << what;
}

// --- hyperbolic closed forms: distances from the shared reference, perpendicularity
// and medians on the hyperboloid t^2 - x^2 - y^2 = 1 -----------------------------------

struct THyp {
    Real t, x, y;
};

THyp Hyperboloid(THypModel model, TVec2 p) {
    const TVec2 w = kvtest::ToDisk(model == THypModel::HalfPlane, p);
    const Real r2 = w.x * w.x + w.y * w.y;
    return {(1 + r2) / (1 - r2), 2 * w.x / (1 - r2), 2 * w.y / (1 - r2)};
}

Real Lorentz(THyp a, THyp b) {
    return a.t * b.t - a.x * b.x - a.y * b.y;
}

Real HDist(THypModel model, TVec2 p, TVec2 q) {
    return kvtest::HypDistanceRef(model == THypModel::HalfPlane, p, q);
}

// Lorentz-orthogonal to a and b.
THyp Normal(THyp a, THyp b) {
    return {a.x * b.y - a.y * b.x, -(a.y * b.t - a.t * b.y), -(a.t * b.x - a.x * b.t)};
}

// Unit normal of the plane through the origin that cuts the geodesic through p, q.
THyp LineNormal(THypModel model, TVec2 p, TVec2 q) {
    const THyp n = Normal(Hyperboloid(model, p), Hyperboloid(model, q));
    // A spacelike normal: its square is negative in this signature.
    const Real len = std::sqrt(-Lorentz(n, n));
    return {n.t / len, n.x / len, n.y / len};
}

// Distance from x to the geodesic through p and q.
Real GeodesicDist(THypModel model, TVec2 x, TVec2 p, TVec2 q) {
    return std::fabs(kvtest::DistanceToGeodesic(model == THypModel::HalfPlane, p, q, x));
}

// --- Euclidean table ------------------------------------------------------------------------

// Every step of the table on one triangle of the reference, in a Euclidean window.
void CheckEuclideanTriangle(const std::string& name) {
    SCOPED_TRACE(name);
    const TRefTriangle& ref = Reference().at(name);
    TCentresWin w;
    const TFigureModel& f = w.Figure();
    const int16_t a = w.Free(ref.v[0]), b = w.Free(ref.v[1]), c = w.Free(ref.v[2]);
    const int16_t ab = w.Side(a, b), bc = w.Side(b, c), ca = w.Side(c, a);
    Real scale = 0;
    for (const TVec2& v : ref.v)
        scale = std::max({scale, std::fabs(v.x), std::fabs(v.y)});
    const auto& R = ref.values;

    ASSERT_EQ(w.RunStep(124, {a, b, c}), 0);
    ExpectPoint(w.P(f.LastPoint()), R.at("circumcentre"), 0, scale, "circumcentre");
    ASSERT_EQ(w.RunStep(107, {a, b, c}), 0);
    ExpectPoint(w.P(f.LastPoint()), R.at("incentre"), 0, scale, "incentre");
    ASSERT_EQ(w.RunStep(128, {a, b, c}), 0);
    ExpectPoint(w.P(f.LastPoint()), R.at("orthocentre"), 0, scale, "orthocentre");
    ASSERT_EQ(w.RunStep(125, {a, b, c}), 0);
    ExpectPoint(w.P(f.LastPoint()), R.at("fermat"), 0, scale, "Fermat point");
    ASSERT_EQ(w.RunStep(126, {a, b, c}), 0);
    ExpectPoint(w.P(f.LastPoint()), R.at("brocard"), 0, scale, "Brocard point");
    ASSERT_EQ(w.RunStep(108, {0}, "", w.Label(a) + w.Label(b) + w.Label(c)), 0);
    ExpectPoint(w.P(f.LastPoint()), R.at("centroid"), 0, scale, "centroid");

    ASSERT_EQ(w.RunStep(131, {a, b, c, 0, 0, 0}), 0);
    {
        const TCircleRec& circle = f.circles[f.LastCircle()];
        EXPECT_EQ(circle.centre, f.LastPoint());
        ASSERT_EQ(circle.count, 3);
        EXPECT_EQ(circle.points[0], a);
        EXPECT_EQ(circle.points[1], b);
        EXPECT_EQ(circle.points[2], c);
        EXPECT_TRUE(circle.full && circle.shown && circle.curved);
        ExpectPoint(w.P(circle.centre), R.at("circumcentre"), 0, scale, "circumcircle centre");
        EXPECT_NEAR(f.circleSizes[f.LastCircle()].radius, R.at("circumcentre")[2], 1e-15L * scale);
    }

    // Inscribed and escribed circles: centre, touch points on AB, BC, CA, radius entry.
    for (int16_t type : {132, 134}) {
        SCOPED_TRACE(type);
        ASSERT_EQ(w.Run(StepWithVariant(type, {a, b, c, ab, bc, ca, 0, 0, 0})), 0);
        const auto& r = R.at(type == 132 ? "incentre" : "excentre");
        const int16_t centre = static_cast<int16_t>(f.LastPoint() - 3);
        for (int k = 0; k < 4; ++k)
            ExpectPoint(w.P(centre + k), r, 2 * k, scale, k ? "touch point" : "centre");
        const TCircleRec& circle = f.circles[f.LastCircle()];
        EXPECT_EQ(circle.centre, centre);
        ASSERT_EQ(circle.count, 3);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(circle.points[k], centre + 1 + k);
        EXPECT_TRUE(circle.curved);
        EXPECT_NEAR(f.circleSizes[f.LastCircle()].radius, r[8], 1e-15L * scale) << "radius entry";
        // Each touch point is registered on its side line.
        EXPECT_GE(f.segments[ab].IndexOf(static_cast<int16_t>(centre + 1)), 0);
        EXPECT_GE(f.segments[bc].IndexOf(static_cast<int16_t>(centre + 2)), 0);
        EXPECT_GE(f.segments[ca].IndexOf(static_cast<int16_t>(centre + 3)), 0);
    }
    // The escribed circle touches AB beyond B and CA beyond C: both lines grow there.
    EXPECT_TRUE(f.segments[ab].extendedLast);
    EXPECT_FALSE(f.segments[ab].extendedFirst);
    EXPECT_TRUE(f.segments[ca].extendedFirst);
    EXPECT_FALSE(f.segments[ca].extendedLast);

    // Circles about the vertices touching each other, with both Soddy circles.
    const int16_t firstCircle = static_cast<int16_t>(f.LastCircle() + 1);
    ASSERT_EQ(w.RunStep(133, {a, b, c, 1, 0, 0}), 0);
    const TStep& step = w.History()[w.History().Count() - 1];
    const auto& radii = R.at("vertex_radii");
    const auto& touch = R.at("vertex_touch");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(step.refs[7 + i], firstCircle + i);
        const TCircleRec& circle = f.circles[firstCircle + i];
        EXPECT_EQ(circle.centre, i == 0 ? a : i == 1 ? b : c);
        EXPECT_NEAR(f.circleSizes[firstCircle + i].radius, radii[i], 1e-15L * scale);
        ExpectPoint(w.P(circle.points[0]), touch, 2 * i, scale, "touch point of the vertex circles");
    }
    EXPECT_EQ(step.refs[10], 2);
    EXPECT_EQ(step.refs[11], 8);
    const char* names[2] = {"soddy_inner", "soddy_outer"};
    for (int k = 0; k < 2; ++k) {
        const int circle = firstCircle + 3 + k;
        ExpectPoint(w.P(f.circles[circle].centre), R.at(names[k]), 0, scale, names[k]);
        EXPECT_NEAR(f.circleSizes[circle].radius, R.at(names[k])[2], 1e-15L * scale) << names[k];
    }
    EXPECT_EQ(f.LastCircle(), firstCircle + 4);
}

TEST(TriangleCentres, EuclideanStepsAgreeWithTheReference) {
    int triangles = 0;
    for (const auto& [name, t] : Reference()) {
        if (t.section != "triangle") continue;
        CheckEuclideanTriangle(name);
        ++triangles;
    }
    EXPECT_EQ(triangles, 3) << "run tools/ref_triangle_centres.py";
}

// The Euler line of the 6-9-13 triangle: O, G, H collinear with OH = 3 OG.
TEST(TriangleCentres, EulerLine) {
    const TRefTriangle& ref = Reference().at("six_nine_thirteen");
    TCentresWin w;
    const int16_t a = w.Free(ref.v[0]), b = w.Free(ref.v[1]), c = w.Free(ref.v[2]);
    ASSERT_EQ(w.RunStep(124, {a, b, c}), 0);
    const TVec2 O = w.P(w.Figure().LastPoint());
    ASSERT_EQ(w.RunStep(108, {0}, "", w.Label(a) + " " + w.Label(b) + "," + w.Label(c)), 0);
    const TVec2 G = w.P(w.Figure().LastPoint());
    ASSERT_EQ(w.RunStep(128, {a, b, c}), 0);
    const TVec2 H = w.P(w.Figure().LastPoint());
    EXPECT_NEAR(Vec2Cross(G - O, H - O), 0, 1e-14);
    EXPECT_NEAR(Dist(O, H), 3 * Dist(O, G), 1e-14);
}

// Closed forms over triangles of both orientations, acute, right and obtuse.
TEST(TriangleCentres, EuclideanClosedForms) {
    const TVec2 cases[][3] = {
        {{0, 0}, {4, 0}, {1, 3}},           {{0, 0}, {1, 3}, {4, 0}},      {{0, 0}, {3, 0}, {0, 4}},
        {{-2, 1}, {5, 0.5L}, {0.5L, 2.5L}}, {{1.5L, -2}, {-3, 4}, {7, 6}},
    };
    for (const auto& v : cases) {
        TCentresWin w;
        const TFigureModel& f = w.Figure();
        const int16_t a = w.Free(v[0]), b = w.Free(v[1]), c = w.Free(v[2]);
        const int16_t ab = w.Side(a, b), bc = w.Side(b, c), ca = w.Side(c, a);
        const TVec2 A = v[0], B = v[1], C = v[2];
        const auto lineDist = [](TVec2 p, TVec2 q, TVec2 x) {
            return std::fabs(Vec2Cross(q - p, x - p)) / Dist(p, q);
        };
        const auto angle = [](TVec2 p, TVec2 at, TVec2 q) {
            const TVec2 u = p - at, s = q - at;
            return std::acos(Vec2Dot(&u, &s) / (Dist(p, at) * Dist(q, at)));
        };

        ASSERT_EQ(w.RunStep(124, {a, b, c}), 0);
        const TVec2 O = w.P(f.LastPoint());
        EXPECT_NEAR(Dist(O, A), Dist(O, B), 1e-14);
        EXPECT_NEAR(Dist(O, A), Dist(O, C), 1e-14);

        ASSERT_EQ(w.RunStep(107, {a, b, c}), 0);
        const TVec2 I = w.P(f.LastPoint());
        EXPECT_NEAR(lineDist(A, B, I), lineDist(B, C, I), 1e-14);
        EXPECT_NEAR(lineDist(A, B, I), lineDist(C, A, I), 1e-14);

        ASSERT_EQ(w.RunStep(128, {a, b, c}), 0);
        const TVec2 H = w.P(f.LastPoint());
        const TVec2 ha = H - A, bcv = C - B, hb = H - B, cav = A - C;
        EXPECT_NEAR(Vec2Dot(&ha, &bcv), 0, 1e-13) << "on the altitude from A";
        EXPECT_NEAR(Vec2Dot(&hb, &cav), 0, 1e-13) << "on the altitude from B";

        // The Fermat point sees the sides at 120 degrees, or is the vertex of an
        // angle beyond 120 degrees.
        ASSERT_EQ(w.RunStep(125, {a, b, c}), 0);
        const TVec2 F = w.P(f.LastPoint());
        const Real angles[3] = {angle(B, A, C), angle(C, B, A), angle(A, C, B)};
        const int wide = angles[0] > 2 * Pi80 / 3   ? 0
                         : angles[1] > 2 * Pi80 / 3 ? 1
                         : angles[2] > 2 * Pi80 / 3 ? 2
                                                    : -1;
        if (wide >= 0) {
            EXPECT_NEAR(Dist(F, v[wide]), 0, 1e-15);
        } else {
            EXPECT_NEAR(angle(A, F, B), 2 * Pi80 / 3, 1e-13);
            EXPECT_NEAR(angle(B, F, C), 2 * Pi80 / 3, 1e-13);
            EXPECT_NEAR(angle(C, F, A), 2 * Pi80 / 3, 1e-13);
        }

        // The first Brocard point: angle OAB = OBC = OCA = w, cot w = cot A + cot B + cot C.
        ASSERT_EQ(w.RunStep(126, {a, b, c}), 0);
        const TVec2 W = w.P(f.LastPoint());
        const Real cotSum =
            1 / std::tan(angle(B, A, C)) + 1 / std::tan(angle(C, B, A)) + 1 / std::tan(angle(A, C, B));
        const Real omega = std::atan2(Real(1), cotSum);
        EXPECT_NEAR(angle(W, A, B), omega, 1e-13);
        EXPECT_NEAR(angle(W, B, C), omega, 1e-13);
        EXPECT_NEAR(angle(W, C, A), omega, 1e-13);

        // The inscribed circle touches the three sides at its listed points.
        ASSERT_EQ(w.Run(StepWithVariant(132, {a, b, c, ab, bc, ca, 0, 0, 0})), 0);
        const TCircleRec& in = f.circles[f.LastCircle()];
        const Real r = f.circleSizes[f.LastCircle()].radius;
        EXPECT_NEAR(lineDist(A, B, w.P(in.centre)), r, 1e-14);
        EXPECT_NEAR(lineDist(B, C, w.P(in.centre)), r, 1e-14);
        EXPECT_NEAR(lineDist(C, A, w.P(in.centre)), r, 1e-14);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(Dist(w.P(in.points[k]), w.P(in.centre)), r, 1e-14);
    }
}

// Polygon and vertex centroids of a trapezium, where the two differ.
TEST(TriangleCentres, CentroidOfPointsAndOfPolygon) {
    TCentresWin w;
    const int16_t p[4] = {w.Free(0, 0), w.Free(6, 0), w.Free(4, 3), w.Free(2, 3)};
    std::string labels;
    for (int16_t i : p)
        labels += w.Label(i);
    ASSERT_EQ(w.RunStep(108, {0}, "", labels), 0);
    EXPECT_NEAR(w.P(w.Figure().LastPoint()).x, 3, 1e-15);
    EXPECT_NEAR(w.P(w.Figure().LastPoint()).y, 1.5L, 1e-15);
    // Trapezium with parallel sides 6 and 2, height 3: the area centroid lies at
    // h (a + 2b) / (3 (a + b)) = 3 * 10 / 24 above the long side.
    ASSERT_EQ(w.RunStep(108, {2}, "", labels), 0);
    EXPECT_NEAR(w.P(w.Figure().LastPoint()).x, 3, 1e-15);
    EXPECT_NEAR(w.P(w.Figure().LastPoint()).y, 1.25L, 1e-15);
    EXPECT_NE(w.Listing().find("centr\xf3ide do pol\xedgono(" + labels + ")"), std::string::npos);

    const int16_t last = w.Figure().LastPoint();
    EXPECT_EQ(w.RunStep(108, {0}, "", labels.substr(0, 2)), 9) << "two points";
    EXPECT_EQ(w.Figure().LastPoint(), last + 1) << "one slot kept";
    EXPECT_EQ(w.RunStep(108, {1}, "", labels), 9) << "no such variant";
    // A listed point that is not defined (the slot kept above) has no place to average.
    ASSERT_FALSE(w.Figure().defined[last + 1]);
    EXPECT_EQ(w.RunStep(108, {0}, "", labels + w.Label(last + 1)), 2);
}

// --- special cases ----------------------------------------------------------------------------

TEST(TriangleCentres, FermatPointAtTheVertexOnlyBeyond120Degrees) {
    struct Case {
        const char* name;
        TVec2 v[3];
        int vertex; // the expected point, -1: inside
    };
    const auto at = [](Real degrees, Real r) {
        return TVec2(r * std::cos(degrees * Pi80 / 180), r * std::sin(degrees * Pi80 / 180));
    };
    const Case cases[] = {
        {"exactly 120 degrees at A", {{0, 0}, {1, 0}, {-0.5L, std::sqrt(Real(3)) / 2}}, 0},
        {"130 degrees at A", {{0, 0}, {2, 0}, at(130, 2)}, 0},
        {"180 degrees at A (between B and C)", {{1, 0}, {0, 0}, {3, 0}}, 0},
        {"150 degrees at B", {{1, 0}, {0, 0}, at(150, 1.5L)}, 1},
        {"150 degrees at C, clockwise", {at(150, 1.5L), {1, 0}, {0, 0}}, 2},
        {"119 degrees at A", {{0, 0}, {1, 0}, at(119, 1)}, -1},
    };
    for (const Case& k : cases) {
        TCentresWin w;
        const int16_t a = w.Free(k.v[0]), b = w.Free(k.v[1]), c = w.Free(k.v[2]);
        ASSERT_EQ(w.RunStep(125, {a, b, c}), 0) << k.name;
        const TVec2 F = w.P(w.Figure().LastPoint());
        if (k.vertex >= 0) {
            EXPECT_NEAR(Dist(F, k.v[k.vertex]), 0, 1e-15) << k.name;
        } else {
            EXPECT_GT(Dist(F, k.v[0]), 1e-6) << k.name;
            const TVec2 u = k.v[0] - F, s = k.v[1] - F;
            EXPECT_NEAR(std::acos(Vec2Dot(&u, &s) / (Dist(F, k.v[0]) * Dist(F, k.v[1]))), 2 * Pi80 / 3, 1e-12)
                << k.name;
        }
    }
}

// Collinear points: no circumcentre, circumcircle or (Euclidean) orthocentre, each
// keeping its slots; the other points stay finite; the escribed circle degenerates.
TEST(TriangleCentres, CollinearPoints) {
    TCentresWin w;
    TFigureModel& f = w.Figure();
    const int16_t a = w.Free(1, 0), b = w.Free(0, 0), c = w.Free(3, 0);
    struct Case {
        int16_t type;
        int16_t code;
        int points, circles;
    };
    for (const Case& k : {Case{124, 129, 1, 0}, Case{131, 129, 1, 1}, Case{128, 129, 1, 0}}) {
        const int16_t lastPoint = f.LastPoint(), lastCircle = f.LastCircle();
        EXPECT_EQ(w.RunStep(k.type, {a, b, c, 0, 0, 0}), k.code) << k.type;
        EXPECT_EQ(f.LastPoint(), lastPoint + k.points) << k.type;
        EXPECT_EQ(f.LastCircle(), lastCircle + k.circles) << k.type;
        EXPECT_FALSE(f.defined[f.LastPoint()]) << k.type;
    }
    for (int16_t type : {107, 125, 126}) {
        ASSERT_EQ(w.RunStep(type, {a, b, c}), 0) << type;
        const TVec2 p = w.P(f.LastPoint());
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << type;
        EXPECT_NEAR(p.y, 0, 1e-15) << type;
    }
    // A between B and C: the escribed circle opposite A has its centre at infinity.
    const int16_t ab = w.Side(a, b), bc = w.Side(b, c), ca = w.Side(c, a);
    ASSERT_EQ(w.Run(StepWithVariant(134, {a, b, c, ab, bc, ca, 0, 0, 0})), 0);
    EXPECT_FALSE(f.circles[f.LastCircle()].curved);

    // Three points at one place: the Brocard weights all vanish; the point is that place.
    const int16_t p = w.Free(2, 2), q = w.Free(2, 2), r = w.Free(2, 2);
    ASSERT_EQ(w.RunStep(126, {p, q, r}), 0);
    EXPECT_EQ(w.P(f.LastPoint()).x, 2);
    EXPECT_EQ(w.P(f.LastPoint()).y, 2);
}

TEST(TriangleCentres, CommonStartFailures) {
    TCentresWin w;
    TFigureModel& f = w.Figure();
    const int16_t a = w.Free(0, 0), b = w.Free(4, 0), c = w.Free(1, 3);
    const int16_t ab = w.Side(a, b), bc = w.Side(b, c), ca = w.Side(c, a);
    ASSERT_EQ(w.RunStep(124, {a, b, b}), 122);
    // An undefined vertex: the kept slot of the failed step above.
    const int16_t undefined = f.LastPoint();
    ASSERT_FALSE(f.defined[undefined]);
    struct Case {
        int16_t type;
        int points, circles;
    };
    for (const Case& k : {Case{107, 1, 0}, Case{124, 1, 0}, Case{125, 1, 0}, Case{126, 1, 0}, Case{128, 1, 0},
                          Case{131, 1, 1}, Case{132, 4, 1}, Case{134, 4, 1}}) {
        for (int16_t bad : {undefined, int16_t{9000}, int16_t{-1}}) {
            const int16_t lastPoint = f.LastPoint(), lastCircle = f.LastCircle();
            EXPECT_EQ(w.Run(StepWithVariant(k.type, {a, bad, c, ab, bc, ca, 0, 0, 0})), 2) << k.type;
            EXPECT_EQ(f.LastPoint(), lastPoint + k.points) << k.type;
            EXPECT_EQ(f.LastCircle(), lastCircle + k.circles) << k.type;
        }
        EXPECT_EQ(w.Run(StepWithVariant(k.type, {c, a, c, ab, bc, ca, 0, 0, 0})), 122) << k.type;
    }
    // Inscribed and escribed circles need three shown side lines.
    for (int16_t type : {132, 134}) {
        for (const auto& refs : {std::vector<int16_t>{ab, bc, -1}, std::vector<int16_t>{ab, 400, ca}}) {
            const int16_t lastPoint = f.LastPoint(), lastCircle = f.LastCircle();
            EXPECT_EQ(w.Run(StepWithVariant(type, {a, b, c, refs[0], refs[1], refs[2], 0, 0, 0})), 35)
                << type;
            EXPECT_EQ(f.LastPoint(), lastPoint + 4);
            EXPECT_EQ(f.LastCircle(), lastCircle + 1);
        }
        f.segments[bc].shown = 0;
        EXPECT_EQ(w.Run(StepWithVariant(type, {a, b, c, ab, bc, ca, 0, 0, 0})), 35) << type;
        f.segments[bc].shown = 1;
    }
    // The message of code 35, which the string table lacked.
    EXPECT_EQ(ExecStrings().Get(435), "lado n\xe3o mostrado");
}

// A failed tangent-circles step keeps the slots of its three touch points and circles;
// with the Soddy part also those the part would make: all it can make at a first
// execution, what the step recorded at a replay.
TEST(TriangleCentres, TangentCirclesFailuresKeepTheirSlots) {
    TCentresWin w;
    TFigureModel& f = w.Figure();
    const int16_t a = w.Free(0, 0), c = w.Free(1, 3);
    struct Case {
        int16_t soddy;
        int points, circles;
    };
    for (const Case& k : {Case{0, 3, 3}, Case{1, 3 + 8, 3 + 2}}) {
        const int16_t lastPoint = f.LastPoint(), lastCircle = f.LastCircle();
        EXPECT_EQ(w.Run(StepWithVariant(133, {a, 9000, c, k.soddy, 0, 0, 0})), 2) << k.soddy;
        EXPECT_EQ(f.LastPoint(), lastPoint + k.points) << k.soddy;
        EXPECT_EQ(f.LastCircle(), lastCircle + k.circles) << k.soddy;
    }
    TCentresWin r;
    TFigureModel& g = r.Figure();
    const int16_t p = r.Free(0, 0), q = r.Free(4, 0), s = r.Free(1, 3);
    const int16_t lastPoint = g.LastPoint(), lastCircle = g.LastCircle();
    ASSERT_EQ(r.RunStep(133, {p, q, s, 1, 0, 0}), 0);
    TStep& step = r.History()[r.History().Count() - 1];
    step.refs[1] = 9000;
    // One Soddy circle recorded, with its centre and three touch points.
    step.refs[10] = 1;
    step.refs[11] = 4;
    r.Replay();
    EXPECT_EQ(g.LastPoint(), lastPoint + 3 + 4);
    EXPECT_EQ(g.LastCircle(), lastCircle + 3 + 1);
}

// Descriptions, with text 1 rewritten at every execution from the current labels.
TEST(TriangleCentres, DescriptionsFollowRenamedVertices) {
    TCentresWin w;
    TFigureModel& f = w.Figure();
    const int16_t a = w.Free(0, 0), b = w.Free(4, 0), c = w.Free(1, 3);
    const int16_t ab = w.Side(a, b), bc = w.Side(b, c), ca = w.Side(c, a);
    const std::string abc = w.Label(a) + w.Label(b) + w.Label(c);
    ASSERT_EQ(w.RunStep(124, {a, b, c}), 0);
    const std::string o = w.Label(f.LastPoint());
    ASSERT_EQ(w.Run(StepWithVariant(132, {a, b, c, ab, bc, ca, 0, 0, 0})), 0);
    const int16_t i = static_cast<int16_t>(f.LastPoint() - 3);
    std::string listing = w.Listing();
    EXPECT_NE(listing.find(o + " = circuncentro(" + abc + ")"), std::string::npos) << listing;
    EXPECT_NE(listing.find(w.Label(i) + " = incentro(" + abc + "); tang\xeancia " + w.Label(i + 1) + ", " +
                           w.Label(i + 2) + ", " + w.Label(i + 3) + " ("),
              std::string::npos)
        << listing;
    // The free point A now carries another label in the document.
    w.History()[0].refs[0] = 25;
    listing = w.Listing();
    const std::string zbc = w.Label(a) + w.Label(b) + w.Label(c);
    ASSERT_NE(zbc, abc);
    EXPECT_NE(listing.find(w.Label(i - 1) + " = circuncentro(" + zbc + ")"), std::string::npos) << listing;
    EXPECT_EQ(w.History()[w.History().Count() - 1].FieldText(0), zbc);

    // The escribed circle, and the tangent circles with their Soddy circles.
    ASSERT_EQ(w.Run(StepWithVariant(134, {a, b, c, ab, bc, ca, 0, 0, 0})), 0);
    const int16_t j = static_cast<int16_t>(f.LastPoint() - 3);
    ASSERT_EQ(w.RunStep(133, {a, b, c, 1, 0, 0}), 0);
    const int16_t t = static_cast<int16_t>(j + 4), s = static_cast<int16_t>(t + 3);
    listing = w.Listing();
    EXPECT_NE(listing.find(w.Label(j) + " = ex-incentro(" + zbc + "); tang\xeancia " + w.Label(j + 1) + ", " +
                           w.Label(j + 2) + ", " + w.Label(j + 3) + " ("),
              std::string::npos)
        << listing;
    EXPECT_NE(listing.find("circunfer\xeancias tangentes " + w.Label(a) + w.Label(t) + " " + w.Label(b) +
                           w.Label(t + 1) + " " + w.Label(c) + w.Label(t + 2) + "(cor "),
              std::string::npos)
        << listing;
    EXPECT_NE(listing.find("); circunfer\xeancias tangentes, " + w.Label(s) + w.Label(s + 1) + ", " +
                           w.Label(s + 4) + w.Label(s + 5) + "(cor "),
              std::string::npos)
        << listing;
}

// A replay in which the triangle became degenerate keeps every later index.
TEST(TriangleCentres, DegenerateReplayKeepsLaterIndices) {
    TCentresWin w;
    TFigureModel& f = w.Figure();
    const int16_t a = w.Free(0, 0), b = w.Free(4, 0), c = w.Free(1, 3);
    ASSERT_EQ(w.RunStep(131, {a, b, c, 0, 0, 0}), 0);
    const int16_t o = f.LastPoint();
    ASSERT_EQ(w.RunStep(128, {a, b, c}), 0);
    const int16_t h = f.LastPoint();
    // Circles about O, H and C touching each other, with their Soddy circles.
    ASSERT_EQ(w.RunStep(133, {o, h, c, 1, 0, 0}), 0);
    const int16_t d = w.Free(5, 5);
    ASSERT_EQ(w.RunStep(111, {d, o, 0, 0, 0}), 0);
    const int16_t lastPoint = f.LastPoint(), lastSegment = f.LastSegment(), lastCircle = f.LastCircle();

    const auto moveC = [&](TVec2 to) {
        f.points[c] = to;
        w.Replay();
    };
    moveC({2, 0});
    EXPECT_FALSE(f.defined[o]);
    EXPECT_FALSE(f.defined[h]);
    EXPECT_TRUE(f.defined[d]) << "the free point after them keeps its slot";
    EXPECT_EQ(f.LastPoint(), lastPoint);
    EXPECT_EQ(f.LastSegment(), lastSegment);
    EXPECT_EQ(f.LastCircle(), lastCircle);
    EXPECT_EQ(f.points[d].x, 5);

    moveC({1, 3});
    EXPECT_TRUE(f.defined[o] && f.defined[h]);
    EXPECT_EQ(f.LastPoint(), lastPoint);
    EXPECT_EQ(f.LastCircle(), lastCircle);
    const TSegmentRec& s = f.segments[lastSegment];
    EXPECT_EQ(s.points[0], d);
    EXPECT_EQ(s.LastPoint(), o);
}

// --- Soddy circles ------------------------------------------------------------------------------

// Three given circles touching each other (about the 6-9-13 triangle).
struct TTouchingCircles {
    int16_t centres[3];
    int16_t circles[3];
};

TTouchingCircles MakeTouchingCircles(TCentresWin& w) {
    const TRefTriangle& ref = Reference().at("six_nine_thirteen");
    TTouchingCircles t;
    for (int i = 0; i < 3; ++i)
        t.centres[i] = w.Free(ref.v[i]);
    EXPECT_EQ(w.RunStep(133, {t.centres[0], t.centres[1], t.centres[2], 0, 0, 0}), 0);
    for (int i = 0; i < 3; ++i)
        t.circles[i] = w.History()[w.History().Count() - 1].refs[7 + i];
    return t;
}

TStep SoddyStep(const TTouchingCircles& t) {
    return StepWithVariant(
        127,
        {t.centres[0], t.centres[1], t.centres[2], -1, 0, 0, 0, t.circles[0], t.circles[1], t.circles[2]}, 1);
}

TEST(TriangleCentresSoddy, GivenCirclesTwiceGivesNothingToDo) {
    TCentresWin w;
    TFigureModel& f = w.Figure();
    const TTouchingCircles t = MakeTouchingCircles(w);
    const int16_t lastCircle = f.LastCircle();
    ASSERT_EQ(w.Run(SoddyStep(t)), 0);
    EXPECT_EQ(f.LastCircle(), lastCircle + 2);
    const auto& inner = Reference().at("six_nine_thirteen").values.at("soddy_inner");
    EXPECT_NEAR(f.circleSizes[lastCircle + 1].radius, inner[2], 1e-14);
    // Touch points 1, 2, 3 went to the circles about the second, first and third centre.
    const int16_t centre = f.circles[lastCircle + 1].centre;
    EXPECT_GE(f.circles[t.circles[1]].IndexOf(static_cast<int16_t>(centre + 1)), 1);
    EXPECT_GE(f.circles[t.circles[0]].IndexOf(static_cast<int16_t>(centre + 2)), 1);
    EXPECT_GE(f.circles[t.circles[2]].IndexOf(static_cast<int16_t>(centre + 3)), 1);
    const int16_t lastPoint = f.LastPoint();
    EXPECT_EQ(w.Run(SoddyStep(t)), 9);
    EXPECT_EQ(f.LastPoint(), lastPoint) << "a first execution that fails keeps nothing";
    EXPECT_EQ(f.LastCircle(), lastCircle + 2);
}

TEST(TriangleCentresSoddy, OnlyTheMissingSolutionIsMade) {
    TCentresWin w;
    TFigureModel& f = w.Figure();
    const TTouchingCircles t = MakeTouchingCircles(w);
    // The inner Soddy circle already stands, drawn by centre and point.
    const auto& inner = Reference().at("six_nine_thirteen").values.at("soddy_inner");
    const int16_t s = w.Free(inner[0], inner[1]);
    const int16_t on = w.Free(inner[0] + inner[2], inner[1]);
    ASSERT_EQ(w.RunStep(91, {s, on, -1, 0, 0, 0}), 0);
    const int16_t existing = f.LastCircle();
    const int16_t lastPoint = f.LastPoint();
    ASSERT_EQ(w.Run(SoddyStep(t)), 0);
    const TStep& step = w.History()[w.History().Count() - 1];
    EXPECT_EQ(step.refs[10], 1);
    EXPECT_EQ(step.refs[11], 4);
    EXPECT_EQ(step.refs[12], existing);
    EXPECT_EQ(f.LastCircle(), existing + 1);
    EXPECT_EQ(f.LastPoint(), lastPoint + 4);
    const auto& outer = Reference().at("six_nine_thirteen").values.at("soddy_outer");
    EXPECT_NEAR(f.circleSizes[existing + 1].radius, outer[2], 1e-14);
    // A replay makes the same one again.
    w.Replay();
    EXPECT_EQ(f.LastCircle(), existing + 1);
    EXPECT_EQ(f.LastPoint(), lastPoint + 4);
    EXPECT_NEAR(f.circleSizes[existing + 1].radius, outer[2], 1e-14);
}

// A replay of a step that made one circle, whose avoided circle now matches neither
// solution: the plane leaves out the second and makes the first (the sphere does the
// opposite, see SphereTangentCircles).
TEST(TriangleCentresSoddy, AReplayWhoseAvoidedCircleMatchesNeitherMakesTheFirst) {
    TCentresWin w;
    TFigureModel& f = w.Figure();
    const TTouchingCircles t = MakeTouchingCircles(w);
    const int16_t lastCircle = f.LastCircle();
    ASSERT_EQ(w.Run(SoddyStep(t)), 0);
    const Real first = f.circleSizes[lastCircle + 1].radius, second = f.circleSizes[lastCircle + 2].radius;
    ASSERT_GT(std::fabs(first - second), 1e-3L);
    TStep& step = w.History()[w.History().Count() - 1];
    step.refs[10] = 1;
    step.refs[11] = 4;
    step.refs[12] = t.circles[0];
    w.Replay();
    EXPECT_EQ(f.LastCircle(), lastCircle + 1);
    EXPECT_NEAR(f.circleSizes[lastCircle + 1].radius, first, 1e-14);
}

TEST(TriangleCentresSoddy, InconsistentCircles) {
    TCentresWin w;
    TFigureModel& f = w.Figure();
    const TTouchingCircles t = MakeTouchingCircles(w);
    // Not touching: the third circle grows.
    f.circleSizes[t.circles[2]].radius += 0.01L;
    EXPECT_EQ(w.Run(SoddyStep(t)), 6);
    f.circleSizes[t.circles[2]].radius -= 0.01L;
    f.circles[t.circles[1]].shown = 0;
    EXPECT_EQ(w.Run(SoddyStep(t)), 2);
    f.circles[t.circles[1]].shown = 1;
    ASSERT_EQ(w.Run(SoddyStep(t)), 0);
}

// A circle of radius 2 holding two of radius 1 that touch at its centre: the Soddy
// circles are those of radius 2/3 about (0, 4/3) and (0, -4/3).
TEST(TriangleCentresSoddy, OneCircleEnclosesTheOthers) {
    TCentresWin w;
    TFigureModel& f = w.Figure();
    const int16_t c0 = w.Free(0, 0), c1 = w.Free(-1, 0), c2 = w.Free(1, 0);
    const int16_t on0 = w.Free(0, 2), on1 = w.Free(-1, 1), on2 = w.Free(1, -1);
    int16_t circles[3];
    const int16_t through[3][2] = {{c0, on0}, {c1, on1}, {c2, on2}};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(w.RunStep(91, {through[i][0], through[i][1], -1, 0, 0, 0}), 0);
        circles[i] = f.LastCircle();
    }
    const TTouchingCircles t{{c0, c1, c2}, {circles[0], circles[1], circles[2]}};
    ASSERT_EQ(w.Run(SoddyStep(t)), 0);
    ASSERT_EQ(f.LastCircle(), circles[2] + 2);
    Real ys[2];
    for (int k = 0; k < 2; ++k) {
        const TCircleRec& s = f.circles[circles[2] + 1 + k];
        const TVec2 centre = w.P(s.centre);
        EXPECT_NEAR(centre.x, 0, 1e-15);
        EXPECT_NEAR(std::fabs(centre.y), 4 / Real(3), 1e-15);
        EXPECT_NEAR(f.circleSizes[circles[2] + 1 + k].radius, 2 / Real(3), 1e-15);
        ys[k] = centre.y;
    }
    EXPECT_NEAR(ys[0], -ys[1], 1e-15) << "the two solutions lie on either side";
    const std::string listing = w.Listing();
    const int16_t first = f.circles[circles[2] + 1].centre, second = f.circles[circles[2] + 2].centre;
    EXPECT_NE(listing.find("circunfer\xeancias tangentes, " + w.Label(first) + w.Label(first + 1) + ", " +
                           w.Label(second) + w.Label(second + 1) + "("),
              std::string::npos)
        << listing;

    // Both of the larger circles holding the other centres: inconsistent.
    f.circleSizes[circles[1]].radius = 2;
    EXPECT_EQ(w.Run(SoddyStep(t)), 6);
}

// Counts read back from a stored step are bounded before they claim slots.
TEST(TriangleCentresSoddy, StoredCountsAreBounded) {
    TCentresWin w;
    TFigureModel& f = w.Figure();
    const TTouchingCircles t = MakeTouchingCircles(w);
    ASSERT_EQ(w.Run(SoddyStep(t)), 0);
    const int16_t lastPoint = f.LastPoint(), lastCircle = f.LastCircle();
    TStep& step = w.History()[w.History().Count() - 1];
    step.refs[10] = 30000;
    step.refs[11] = 30000;
    step.refs[12] = 30000;
    // A replay that fails before making anything claims at most two circles' slots.
    step.refs[7] = 999;
    w.Replay();
    EXPECT_EQ(f.LastPoint(), lastPoint);
    EXPECT_EQ(f.LastCircle(), lastCircle);
    step.refs[7] = t.circles[0];
    step.refs[10] = -7;
    step.refs[11] = -7;
    w.Replay();
    EXPECT_LE(f.LastPoint(), lastPoint);
    EXPECT_GE(f.LastPoint(), lastPoint - 8);
}

// --- hyperbolic windows -------------------------------------------------------------------------

struct THypCase {
    bool halfPlane;
    TVec2 a, b, c;
    const char* soddyRef; // the reference's row on the Soddy circles, if any
};

const THypCase HypCases[] = {
    {false, {0.1L, 0.5L}, {-0.4L, -0.2L}, {0.45L, -0.3L}, nullptr},
    {false, {-0.7L, 0.1L}, {0.2L, 0.6L}, {0.3L, -0.65L}, nullptr},
    {true, {0.2L, 1.5L}, {-0.3L, 1.0L}, {0.6L, 0.8L}, "hp1"},
    {true, {0, 2}, {-0.5L, 1.4L}, {0.4L, 1.3L}, "hp2"},
};

TEST(TriangleCentresHyperbolic, CentresAndCircles) {
    for (const THypCase& k : HypCases) {
        SCOPED_TRACE(k.halfPlane ? "half-plane" : "disk");
        TCentresWin w(true, k.halfPlane);
        const TFigureModel& f = w.Figure();
        const THypModel model = f.hypModel;
        ASSERT_EQ(model, k.halfPlane ? THypModel::HalfPlane : THypModel::Disk);
        const int16_t a = w.Free(k.a), b = w.Free(k.b), c = w.Free(k.c);
        const int16_t ab = w.Side(a, b), bc = w.Side(b, c), ca = w.Side(c, a);
        const TVec2 A = k.a, B = k.b, C = k.c;
        constexpr Real tol = 1e-11L;

        ASSERT_EQ(w.RunStep(131, {a, b, c, 0, 0, 0}), 0);
        const TVec2 O = w.P(f.LastPoint());
        const Real R = HDist(model, O, A);
        EXPECT_NEAR(HDist(model, O, B), R, tol);
        EXPECT_NEAR(HDist(model, O, C), R, tol);
        EXPECT_NEAR(f.circleSizes[f.LastCircle()].radius, R, tol);
        ASSERT_EQ(w.RunStep(124, {a, b, c}), 0);
        EXPECT_NEAR(Dist(w.P(f.LastPoint()), O), 0, 1e-15);

        ASSERT_EQ(w.RunStep(107, {a, b, c}), 0);
        const TVec2 I = w.P(f.LastPoint());
        const Real r = GeodesicDist(model, I, A, B);
        EXPECT_NEAR(GeodesicDist(model, I, B, C), r, tol);
        EXPECT_NEAR(GeodesicDist(model, I, C, A), r, tol);

        // Touch points on the sides at right angles (hyperbolic Pythagoras).
        ASSERT_EQ(w.Run(StepWithVariant(132, {a, b, c, ab, bc, ca, 0, 0, 0})), 0);
        const int16_t centre = static_cast<int16_t>(f.LastPoint() - 3);
        EXPECT_NEAR(Dist(w.P(centre), I), 0, 1e-13);
        EXPECT_NEAR(f.circleSizes[f.LastCircle()].radius, r, tol);
        const TVec2 side[3][2] = {{A, B}, {B, C}, {C, A}};
        for (int s = 0; s < 3; ++s) {
            const TVec2 T = w.P(centre + 1 + s), P = side[s][0], Q = side[s][1];
            EXPECT_NEAR(HDist(model, I, T), r, tol);
            EXPECT_NEAR(HDist(model, P, T) + HDist(model, T, Q), HDist(model, P, Q), tol)
                << "between the vertices";
            EXPECT_NEAR(std::cosh(HDist(model, I, P)), std::cosh(r) * std::cosh(HDist(model, T, P)), tol)
                << "right angle at the touch point";
        }

        // The orthocentre: lines AH and BH meet the opposite sides at right angles.
        ASSERT_EQ(w.RunStep(128, {a, b, c}), 0);
        const TVec2 H = w.P(f.LastPoint());
        EXPECT_NEAR(Lorentz(LineNormal(model, A, H), LineNormal(model, B, C)), 0, tol);
        EXPECT_NEAR(Lorentz(LineNormal(model, B, H), LineNormal(model, C, A)), 0, tol);

        // The centroid lies on the medians (midpoints taken on the hyperboloid).
        ASSERT_EQ(w.RunStep(108, {0}, "", w.Label(a) + w.Label(b) + w.Label(c)), 0);
        const THyp G = Hyperboloid(model, w.P(f.LastPoint()));
        const TVec2 vs[3] = {A, B, C};
        for (int i = 0; i < 3; ++i) {
            const THyp p = Hyperboloid(model, vs[(i + 1) % 3]), q = Hyperboloid(model, vs[(i + 2) % 3]);
            THyp m{p.t + q.t, p.x + q.x, p.y + q.y};
            const Real len = std::sqrt(Lorentz(m, m));
            m = {m.t / len, m.x / len, m.y / len};
            // The plane of the median from vertex i through m.
            const THyp n = Normal(Hyperboloid(model, vs[i]), m);
            EXPECT_NEAR(Lorentz(G, n) / std::sqrt(-Lorentz(n, n)), 0, tol) << "median " << i;
        }
        const std::string four = w.Label(a) + w.Label(b) + w.Label(c) + w.Label(centre);
        EXPECT_EQ(w.RunStep(108, {0}, "", four), 9);
        EXPECT_EQ(w.RunStep(108, {2}, "", w.Label(a) + w.Label(b) + w.Label(c)), 9);
    }
}

// Three points whose plane cuts the hyperboloid in a hyperbola lie on no circle:
// no circumcentre and no circumcircle, each keeping its slots.
TEST(TriangleCentresHyperbolic, NoCircumcircle) {
    const TVec2 disk[3] = {{-0.95L, 0}, {0.95L, 0.05L}, {0, 0.3L}};
    for (bool halfPlane : {false, true}) {
        TCentresWin w(true, halfPlane);
        TFigureModel& f = w.Figure();
        int16_t p[3];
        THyp h[3];
        for (int i = 0; i < 3; ++i) {
            const TVec2 q = kvtest::FromDisk(halfPlane, disk[i]);
            p[i] = w.Free(q);
            h[i] = Hyperboloid(f.hypModel, q);
        }
        const THyp u{h[1].t - h[0].t, h[1].x - h[0].x, h[1].y - h[0].y};
        const THyp v{h[2].t - h[0].t, h[2].x - h[0].x, h[2].y - h[0].y};
        const Real nt = u.x * v.y - u.y * v.x, nx = u.y * v.t - u.t * v.y, ny = u.t * v.x - u.x * v.t;
        ASSERT_LT(nt * nt, nx * nx + ny * ny)
            << "the plane of the three points is steeper than the light cone";
        for (int16_t type : {124, 131}) {
            const int16_t lastPoint = f.LastPoint(), lastCircle = f.LastCircle();
            EXPECT_EQ(w.RunStep(type, {p[0], p[1], p[2], 0, 0, 0}), 2) << type;
            EXPECT_EQ(f.LastPoint(), lastPoint + 1);
            EXPECT_EQ(f.LastCircle(), lastCircle + (type == 131));
        }
    }
}

// Circles about three centres touching each other, and their Soddy circles.
TEST(TriangleCentresHyperbolic, TangentAndSoddyCircles) {
    for (const THypCase& k : HypCases) {
        SCOPED_TRACE(k.halfPlane ? "half-plane" : "disk");
        TCentresWin w(true, k.halfPlane);
        const TFigureModel& f = w.Figure();
        const THypModel model = f.hypModel;
        const int16_t p[3] = {w.Free(k.a), w.Free(k.b), w.Free(k.c)};
        const int16_t first = static_cast<int16_t>(f.LastCircle() + 1);
        if (k.soddyRef && Reference().at(k.soddyRef).values.at("inside")[1] == 0) {
            // The outer Soddy circle of the model leaves the half-plane: no circle.
            EXPECT_EQ(w.RunStep(133, {p[0], p[1], p[2], 1, 0, 0}), 146);
            continue;
        }
        ASSERT_EQ(w.RunStep(133, {p[0], p[1], p[2], 1, 0, 0}), 0);
        constexpr Real tol = 1e-10L;
        Real r[3];
        for (int i = 0; i < 3; ++i) {
            const TCircleRec& circle = f.circles[first + i];
            r[i] = f.circleSizes[first + i].radius;
            EXPECT_NEAR(HDist(model, w.P(p[i]), w.P(circle.points[0])), r[i], tol);
            EXPECT_NEAR(HDist(model, w.P(p[i]), w.P(circle.points[1])), r[i], tol);
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(HDist(model, w.P(p[i]), w.P(p[(i + 1) % 3])), r[i] + r[(i + 1) % 3], tol)
                << "touching";
        ASSERT_EQ(f.LastCircle(), first + 4);
        for (int s = 0; s < 2; ++s) {
            const TCircleRec& soddy = f.circles[first + 3 + s];
            const Real rs = f.circleSizes[first + 3 + s].radius;
            const TVec2 S = w.P(soddy.centre);
            // Touch points 1, 2, 3 on the circles about the second, first and third centre.
            const int order[3] = {1, 0, 2};
            for (int j = 0; j < 3; ++j) {
                const TVec2 T = w.P(soddy.points[j]);
                EXPECT_NEAR(HDist(model, S, T), rs, tol) << "solution " << s;
                EXPECT_NEAR(HDist(model, w.P(p[order[j]]), T), r[order[j]], tol) << "solution " << s;
                const Real d = HDist(model, S, w.P(p[order[j]]));
                EXPECT_TRUE(std::fabs(d - (rs + r[order[j]])) < tol ||
                            std::fabs(d - std::fabs(rs - r[order[j]])) < tol)
                    << "solution " << s << " touches circle " << order[j];
            }
        }
    }
}

// Soddy circles of three given circles, their touch points found along the
// hyperbolic segments between the centres.
TEST(TriangleCentresHyperbolic, SoddyCirclesOfGivenCircles) {
    for (const THypCase& k : HypCases) {
        if (k.soddyRef && Reference().at(k.soddyRef).values.at("inside")[1] == 0) continue;
        SCOPED_TRACE(k.halfPlane ? "half-plane" : "disk");
        TCentresWin w(true, k.halfPlane);
        const TFigureModel& f = w.Figure();
        const THypModel model = f.hypModel;
        TTouchingCircles t;
        t.centres[0] = w.Free(k.a);
        t.centres[1] = w.Free(k.b);
        t.centres[2] = w.Free(k.c);
        ASSERT_EQ(w.RunStep(133, {t.centres[0], t.centres[1], t.centres[2], 0, 0, 0}), 0);
        for (int i = 0; i < 3; ++i)
            t.circles[i] = w.History()[w.History().Count() - 1].refs[7 + i];
        ASSERT_EQ(w.Run(SoddyStep(t)), 0);
        ASSERT_EQ(f.LastCircle(), t.circles[2] + 2);
        constexpr Real tol = 1e-10L;
        for (int s = 1; s <= 2; ++s) {
            const int n = t.circles[2] + s;
            const TVec2 S = w.P(f.circles[n].centre);
            const Real rs = f.circleSizes[n].radius;
            const int order[3] = {1, 0, 2};
            for (int j = 0; j < 3; ++j) {
                const int i = order[j];
                const TVec2 T = w.P(f.circles[n].points[j]);
                EXPECT_NEAR(HDist(model, S, T), rs, tol);
                EXPECT_NEAR(HDist(model, w.P(t.centres[i]), T), f.circleSizes[t.circles[i]].radius, tol);
                EXPECT_GE(f.circles[t.circles[i]].IndexOf(f.circles[n].points[j]), 1);
            }
        }
    }
}

// The Fermat point, the Brocard point and the escribed circle use the Euclidean
// formulas on the model coordinates in hyperbolic windows too.
TEST(TriangleCentresHyperbolic, EuclideanFormulasOnModelCoordinates) {
    for (const char* name : {"small_disk", "small_half_plane"}) {
        const TRefTriangle& ref = Reference().at(name);
        const bool half = name[6] == 'h';
        TCentresWin w(true, half);
        const TFigureModel& f = w.Figure();
        const int16_t a = w.Free(ref.v[0]), b = w.Free(ref.v[1]), c = w.Free(ref.v[2]);
        const int16_t ab = w.Side(a, b), bc = w.Side(b, c), ca = w.Side(c, a);
        ASSERT_EQ(w.RunStep(125, {a, b, c}), 0);
        ExpectPoint(w.P(f.LastPoint()), ref.values.at("fermat"), 0, 1, name);
        ASSERT_EQ(w.RunStep(126, {a, b, c}), 0);
        ExpectPoint(w.P(f.LastPoint()), ref.values.at("brocard"), 0, 1, name);
        ASSERT_EQ(w.Run(StepWithVariant(134, {a, b, c, ab, bc, ca, 0, 0, 0})), 0);
        const int16_t centre = static_cast<int16_t>(f.LastPoint() - 3);
        for (int i = 0; i < 4; ++i)
            ExpectPoint(w.P(centre + i), ref.values.at("excentre"), 2 * i, 1, name);
    }
}

} // namespace
