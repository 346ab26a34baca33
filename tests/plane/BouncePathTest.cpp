// The bounce path: impacts and reflections against closed forms (the focal
// properties of the conics, the regular star in a circle), the start object, the
// cache, the settings dialog and the drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plane/model/BouncePath.h"
#include "plane/model/Conics.h"
#include "plane/support/PlaneStepWin.h"
#include "plane/support/PlaneTestWin.h"
#include "platform/DcRecording.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::Dist;
using kvtest::TPlaneTestWin;

namespace {

constexpr int CmBounceId = 806;
constexpr Real Tight = 1e-12L;

// Distance of p from the line through a and b.
Real OffLine(TVec2 p, TVec2 a, TVec2 b) {
    return std::fabs(Vec2Cross(b - a, p - a)) / Dist(a, b);
}

void ExpectNear(TVec2 got, TVec2 want, Real tolerance, const char* what) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
}

std::string LabelsOf(const TPlaneTestWin& w, std::initializer_list<int16_t> points) {
    std::string out;
    for (int16_t p : points)
        w.Figure().AppendLabel(out, p);
    return out;
}

// A Euclidean window with the default view (-5..5, 0.02 units a pixel).
struct TBounceWin : TPlaneTestWin {
    explicit TBounceWin(bool hyperbolic = false) : TPlaneTestWin(hyperbolic) {}
    // Shows the path from s towards d with n impacts; the command's code.
    int16_t Aim(int16_t s, int16_t d, int n) {
        return Bounce().SetBouncePath(LabelsOf(*this, {s, d}), std::to_string(n));
    }
    TPlaneConic& AddConic(int16_t kind, TVec2 a, TVec2 b, TVec2 c, Real e = 1) {
        TPlaneConic conic;
        conic.points = {Point(a.x, a.y), Point(b.x, b.y), Point(c.x, c.y)};
        conic.kind = kind;
        conic.value = e;
        PlaneModel().conics.push_back(conic);
        return PlaneModel().conics.back();
    }
    std::vector<TVec2> Path() { return Bounce().CurrentPath(); }
    Real Reach() const { return 2 * (ViewState().halfWidth + ViewState().halfHeight); }
};

// --- closed forms ---------------------------------------------------------------------------

// x^2/25 + y^2/16 = 1 with foci (+-3, 0): a ray from one focus runs through the other
// after every impact.
TEST(BouncePath, FromOneFocusOfAnEllipseThroughTheOther) {
    TBounceWin w;
    w.AddConic(ConicEllipse, {-3, 0}, {3, 0}, {0, 4});
    const int16_t s = w.Point(-3, 0), d = w.Point(-3, 1);
    ASSERT_EQ(w.Aim(s, d, 6), 0);
    const std::vector<TVec2> path = w.Path();
    ASSERT_EQ(path.size(), 8u); // the start, six impacts, half of the seventh leg
    ExpectNear(path[1], {-3, 3.2L}, Tight, "straight up from the focus: (-3, b^2/a)");
    for (size_t i = 1; i + 1 < path.size(); ++i) {
        EXPECT_NEAR(path[i].x * path[i].x / 25 + path[i].y * path[i].y / 16, 1, 1e-12L) << i;
        // Legs leave from alternate foci.
        const TVec2 focus = i % 2 == 1 ? TVec2{3, 0} : TVec2{-3, 0};
        EXPECT_LT(OffLine(focus, path[i], path[i + 1]), 1e-12L) << i;
    }
}

// y = x^2/4 (directrix y = -1, focus (0, 1)): a ray parallel to the axis meets the
// curve once, reflects through the focus to the other end of the focal chord and
// leaves parallel to the axis again.
TEST(BouncePath, ParallelToAParabolasAxisThroughItsFocus) {
    TBounceWin w;
    w.AddConic(ConicDirectrix, {-1, -1}, {1, -1}, {0, 1}, 1);
    const int16_t s = w.Point(2, 5), d = w.Point(2, 4);
    ASSERT_EQ(w.Aim(s, d, 5), 0);
    const std::vector<TVec2> path = w.Path();
    ASSERT_EQ(path.size(), 4u);
    ExpectNear(path[1], {2, 1}, Tight, "first impact");
    ExpectNear(path[2], {-2, 1}, Tight, "through the focus to the chord's other end");
    ExpectNear(path[3], {-2, 1 + w.Reach()}, 1e-10L, "away parallel to the axis");

    // And back: from the focus the ray leaves parallel to the axis.
    const int16_t f = w.Point(0, 1), q = w.Point(1, 0);
    ASSERT_EQ(w.Aim(f, q, 5), 0);
    const std::vector<TVec2> out = w.Path();
    ASSERT_EQ(out.size(), 3u);
    // The ray (0,1) + t(1,-1) meets x^2/4 = 1 - t at t = 2(sqrt 2 - 1).
    const Real t = 2 * (std::sqrt(2.0L) - 1);
    ExpectNear(out[1], {t, 1 - t}, Tight, "impact");
    EXPECT_NEAR(out[2].x, t, Tight) << "leaves parallel to the axis";
    EXPECT_GT(out[2].y, out[1].y);
}

// x^2/9 - y^2/16 = 1, foci (+-5, 0): a ray from F1 reflected off the near branch
// runs on as if it came from F2.
TEST(BouncePath, AHyperbolaReflectsAsIfFromItsOtherFocus) {
    TBounceWin w;
    w.AddConic(ConicHyperbola, {-5, 0}, {5, 0}, {3, 0});
    const int16_t s = w.Point(-5, 0), d = w.Point(-5, 1);
    ASSERT_EQ(w.Aim(s, d, 3), 0);
    const std::vector<TVec2> path = w.Path();
    ASSERT_GE(path.size(), 3u);
    ExpectNear(path[1], {-5, 16.0L / 3}, Tight, "x = -5 gives y = 16/3");
    EXPECT_LT(OffLine({5, 0}, path[1], path[2]), 1e-12L);
    const TVec2 away = path[2] - path[1], fromF2 = path[1] - TVec2{5, 0};
    EXPECT_GT(Vec2Dot(&away, &fromF2), 0);
}

// A ray inside the unit circle from (1, 0) through the midpoint of the chord to the
// point at 144 degrees draws the regular pentagram: equal chords, every impact on
// the circle, back at the start after five.
TEST(BouncePath, EqualChordsInACircle) {
    TBounceWin w;
    const int16_t o = w.Point(0, 0), s = w.Point(1, 0);
    w.Circle(o, s);
    const Real a = 144 * Pi80 / 180;
    const int16_t d = w.Point((1 + std::cos(a)) / 2, std::sin(a) / 2);
    ASSERT_EQ(w.Aim(s, d, 10), 0);
    EXPECT_EQ(w.Bounce().StartKind(), TBounceKind::Circle);
    const std::vector<TVec2> path = w.Path();
    ASSERT_EQ(path.size(), 12u);
    const Real chord = 2 * std::sin(72 * Pi80 / 180);
    for (size_t i = 1; i <= 10; ++i) {
        EXPECT_NEAR(Dist(path[i - 1], path[i]), chord, 1e-12L) << i;
        EXPECT_NEAR(Dist(path[i], {0, 0}), 1, 1e-12L) << i;
        ExpectNear(path[i], {std::cos(a * i), std::sin(a * i)}, 1e-11L, "the star's vertex");
    }
    ExpectNear(path[11], Vec2Midpoint(&path[10], &path[1]), 1e-11L, "half-way to the next impact");
}

// Between the walls y = 1 and y = -1 from (0, 0) towards (1, 1).
TEST(BouncePath, OneImpactEndsHalfWayOnTheSecondLeg) {
    TBounceWin w;
    w.Line(w.Point(-10, 1), w.Point(10, 1));
    w.Line(w.Point(-10, -1), w.Point(10, -1));
    const int16_t s = w.Point(0, 0), d = w.Point(1, 1);
    struct TCase {
        int n;
        std::vector<TVec2> want;
    } cases[] = {
        {1, {{0, 0}, {1, 1}, {2, 0}}},
        {2, {{0, 0}, {1, 1}, {3, -1}, {4, 0}}},
        {3, {{0, 0}, {1, 1}, {3, -1}, {5, 1}, {6, 0}}},
    };
    for (const TCase& c : cases) {
        ASSERT_EQ(w.Aim(s, d, c.n), 0);
        const std::vector<TVec2> path = w.Path();
        ASSERT_EQ(path.size(), c.want.size()) << c.n;
        for (size_t i = 0; i < path.size(); ++i)
            ExpectNear(path[i], c.want[i], Tight, "wall path");
    }
}

// Two segments meet at the origin; the ray (2, 1) -> (0, 0) hits both at once and
// reflects in the one of the lower record, then passes the other at its corner.
TEST(BouncePath, ACornerKeepsTheLowerRecord) {
    struct TCase {
        bool horizontalFirst;
        TVec2 leaving;
    } cases[] = {{true, {-2, 1}}, {false, {2, -1}}};
    for (const TCase& c : cases) {
        TBounceWin w;
        const int16_t o = w.Point(0, 0), h = w.Point(4, 0), v = w.Point(0, 4);
        if (c.horizontalFirst) {
            w.Line(o, h);
            w.Line(o, v);
        } else {
            w.Line(o, v);
            w.Line(o, h);
        }
        ASSERT_EQ(w.Aim(w.Point(2, 1), o, 5), 0);
        const std::vector<TVec2> path = w.Path();
        ASSERT_EQ(path.size(), 3u) << c.horizontalFirst;
        ExpectNear(path[1], {0, 0}, 0, "the corner");
        TVec2 want = c.leaving;
        Vec2SetLength(&want, w.Reach());
        ExpectNear(path[2], want, 1e-10L, "reflected in the lower record");
    }
}

// A conic by directrix and focus with e != 1 is the foci form's curve and reflects
// as it does: the same path point for point.
TEST(BouncePath, ADirectrixConicReflectsAsItsFociForm) {
    struct TCase {
        const char* what;
        Real e;
        TVec2 f1, f2, p; // foci form
        TVec2 q1, q2, f; // directrix form
        TVec2 start, toward;
    } cases[] = {
        // x^2/25 + y^2/16 = 1: e = 3/5, directrix x = 25/3 for the focus (3, 0).
        {"ellipse",
         0.6L,
         {-3, 0},
         {3, 0},
         {5, 0},
         {25.0L / 3, 0},
         {25.0L / 3, 1},
         {3, 0},
         {-1, 0.5L},
         {0, 1}},
        // x^2/9 - y^2/16 = 1: e = 5/3, directrix x = 9/5 for the focus (5, 0).
        {"hyperbola", 5.0L / 3, {-5, 0}, {5, 0}, {3, 0}, {1.8L, 0}, {1.8L, 1}, {5, 0}, {7, 1}, {6, 1.2L}},
    };
    for (const TCase& c : cases) {
        std::vector<TVec2> paths[2];
        for (int form = 0; form < 2; ++form) {
            TBounceWin w;
            w.SetViewByCentre(0, 0, 12);
            if (form == 0) {
                w.AddConic(c.e < 1 ? ConicEllipse : ConicHyperbola, c.f1, c.f2, c.p);
            } else {
                w.AddConic(ConicDirectrix, c.q1, c.q2, c.f, c.e);
            }
            ASSERT_EQ(w.Aim(w.Point(c.start.x, c.start.y), w.Point(c.toward.x, c.toward.y), 8), 0);
            paths[form] = w.Path();
        }
        ASSERT_EQ(paths[0].size(), paths[1].size()) << c.what;
        ASSERT_GE(paths[0].size(), 3u) << c.what;
        for (size_t i = 0; i < paths[0].size(); ++i)
            ExpectNear(paths[1][i], paths[0][i], 1e-9L, c.what);
    }
}

// What the ray passes: a segment parallel to it, the segment it starts on, the
// missing part of an arc.
TEST(BouncePath, WhatTheRayPasses) {
    {
        TBounceWin w;
        w.Line(w.Point(0, -1), w.Point(4, 1)); // parallel to the first leg
        const int16_t s = w.Point(0, 0);
        w.Line(s, w.Point(0, 5));              // the ray starts on it
        w.Line(w.Point(4, -3), w.Point(4, 3)); // the wall ahead
        ASSERT_EQ(w.Aim(s, w.Point(2, 1), 2), 0);
        EXPECT_EQ(w.Bounce().StartKind(), TBounceKind::Line);
        EXPECT_EQ(w.Bounce().StartIndex(), 1);
        const std::vector<TVec2> path = w.Path();
        ASSERT_EQ(path.size(), 4u);
        ExpectNear(path[1], {4, 2}, Tight, "the wall, past the parallel segment");
        ExpectNear(path[2], {0, 4}, Tight, "the start segment, met on the way back");
        TVec2 last{2, 1};
        Vec2SetLength(&last, w.Reach());
        ExpectNear(path[3], path[2] + last, 1e-10L, "over the wall's end");
    }
    // The upper half of the unit circle: a ray up the y axis passes the missing lower
    // half, meets the arc at the top and goes back down through the gap.
    for (const Real degrees : {360.0L, 180.0L}) {
        TBounceWin w;
        w.Circle(w.Point(0, 0), w.Point(1, 0), degrees);
        ASSERT_EQ(w.Aim(w.Point(0, -2), w.Point(0, -1.5L), 4), 0);
        const std::vector<TVec2> path = w.Path();
        if (degrees == 360) {
            ASSERT_EQ(path.size(), 3u);
            ExpectNear(path[1], {0, -1}, Tight, "whole circle: the bottom");
            ExpectNear(path[2], {0, -1 - w.Reach()}, 1e-10L, "and back");
        } else {
            ASSERT_EQ(path.size(), 3u);
            ExpectNear(path[1], {0, 1}, Tight, "arc: the top");
            ExpectNear(path[2], {0, 1 - w.Reach()}, 1e-10L, "and out through the gap");
        }
    }
}

// Rays that strike a convex curve from outside leave it after one impact: the curve
// just left is not met again where the ray leaves it, however the rounding falls.
TEST(BouncePath, ARayOffTheOutsideOfACurveLeavesIt) {
    for (int curve = 0; curve < 2; ++curve) {
        TBounceWin w;
        if (curve == 0) {
            w.Circle(w.Point(0.1L, 0.2L), w.Point(1.1L, 0.3L));
        } else {
            w.AddConic(ConicEllipse, {-0.7L, 0.1L}, {0.6L, 0.3L}, {0.1L, 1.3L});
        }
        int left = 0;
        for (int k = 0; k < 64; ++k) {
            const Real angle = 2 * Pi80 * k / 64 + 0.013L;
            const int16_t s = w.Point(3 * std::cos(angle), 3 * std::sin(angle));
            const int16_t d = w.Point(0.3L * std::cos(3 * angle), 0.3L * std::sin(5 * angle));
            ASSERT_EQ(w.Aim(s, d, 4), 0);
            const std::vector<TVec2> path = w.Path();
            ASSERT_GE(path.size(), 3u) << curve << " " << k;
            left += path.size() == 3 && Dist(path[1], path[2]) > w.Reach() - 1e-9L;
        }
        EXPECT_EQ(left, 64) << (curve == 0 ? "circle" : "ellipse");
    }
}

// The path is Euclidean in a hyperbolic window too: a line record is the straight
// chord through its first and last points, not the arc the window draws.
TEST(BouncePath, InAHyperbolicWindowALineIsItsChord) {
    TBounceWin w(true);
    w.Line(w.Point(-0.5L, 0.3L), w.Point(0.5L, 0.3L));
    ASSERT_EQ(w.Aim(w.Point(0, 0), w.Point(0.1L, 0.1L), 3), 0);
    const std::vector<TVec2> path = w.Path();
    ASSERT_EQ(path.size(), 3u);
    ExpectNear(path[1], {0.3L, 0.3L}, Tight, "on the chord y = 0.3");
    EXPECT_LT(path[2].y, 0.3L) << "reflected back down";
}

// --- settings, cache and drawing --------------------------------------------------------------

TEST(BouncePath, NothingWithoutBothPointsAndTheImpactsAreBounded) {
    TBounceWin w;
    w.Line(w.Point(-100, 1), w.Point(100, 1));
    w.Line(w.Point(-100, -1), w.Point(100, -1));
    const int16_t s = w.Point(0, 0), d = w.Point(0.01L, 1);
    ASSERT_EQ(w.Aim(s, d, 5), 0);
    EXPECT_EQ(w.Path().size(), 7u);
    TPlaneBounce& v = w.PlaneModel().bounce;
    // A document may name any point, or hold any count.
    v.impacts = 32767;
    EXPECT_EQ(w.Path().size(), static_cast<size_t>(BounceImpactsMax) + 2);
    v.impacts = 0;
    EXPECT_EQ(w.Path().size(), 3u);
    v.second = 4000;
    EXPECT_TRUE(w.Path().empty());
    v.second = d;
    w.Figure().defined[s] = 0;
    EXPECT_TRUE(w.Path().empty());
    w.Figure().defined[s] = 1;
    w.Figure().points[d] = w.Figure().points[s];
    EXPECT_TRUE(w.Path().empty());
}

TEST(BouncePath, BuiltAgainOnlyWhenTheFigureTheViewOrTheSettingsChange) {
    TBounceWin w;
    w.Circle(w.Point(0, 0), w.Point(3, 0));
    const int16_t s = w.Point(0, 0), d = w.Point(1, 0.3L);
    ASSERT_EQ(w.Aim(s, d, 40), 0);
    const std::vector<TVec2> first = w.Path();
    const long builds = w.Bounce().Builds();
    w.Path();
    w.Path();
    EXPECT_EQ(w.Bounce().Builds(), builds) << "unchanged: the cached path";
    w.Figure().points[d].y = 0.4L;
    EXPECT_NE(w.Path()[1].y, first[1].y) << "a moved point is followed";
    EXPECT_EQ(w.Bounce().Builds(), builds + 1);
    ASSERT_EQ(w.SetViewByCentre(0, 0, 7), 0);
    w.Path();
    EXPECT_EQ(w.Bounce().Builds(), builds + 2) << "a new view";
    w.PlaneModel().bounce.impacts = 3;
    EXPECT_EQ(w.Path().size(), 5u) << "new settings";
}

TEST(BouncePath, TheDialogChecksItsInputAndSwitchesThePath) {
    TBounceWin w;
    const int16_t a = w.Point(0, 0), b = w.Point(1, 0), c = w.Point(3, 0);
    w.Circle(c, b);           // lists b
    w.Line(b, w.Point(1, 2)); // lists b too
    const std::string ab = LabelsOf(w, {a, b}), ba = LabelsOf(w, {b, a}), aa = LabelsOf(w, {a, a});
    struct TCase {
        std::string points, impacts;
        int16_t code;
    } bad[] = {
        {LabelsOf(w, {a}), "5", 2},
        {ab.substr(0, 1) + "Z", "5", 2},
        {aa, "5", 122},
        {ab, "0", 14},
        {ab, "-3", 14},
        {ab, "dois", 14},
        {ab, "1001", 17},
    };
    for (const TCase& t : bad) {
        kvtest::Script().Clear();
        w.SetModified(false);
        kvtest::Script().AnswerDialog("BNCE").Type(211, t.points).Type(212, t.impacts).Click(252).Press(IdOk);
        ASSERT_TRUE(w.Command(CmBounceId));
        EXPECT_EQ(kvtest::CountMessages(t.code), 1) << t.points << " " << t.impacts;
        EXPECT_FALSE(w.Bounce().Shown());
        EXPECT_FALSE(w.IsModified());
    }
    kvtest::Script().Clear();
    kvtest::Script().AnswerDialog("BNCE").Type(211, ba).Type(212, "7").Click(252).Press(IdOk);
    ASSERT_TRUE(w.Command(CmBounceId));
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
    EXPECT_TRUE(w.Bounce().Shown());
    EXPECT_TRUE(w.IsModified());
    const TPlaneDocValues& v = w.PlaneValues();
    EXPECT_EQ(v.settings[PsBounceFirst], b);
    EXPECT_EQ(v.settings[PsBounceSecond], a);
    EXPECT_EQ(v.settings[PsBounceCount], 7);
    // b lies on the segment and on the circle: the circle wins.
    EXPECT_EQ(w.Bounce().StartKind(), TBounceKind::Circle);
    EXPECT_EQ(w.Bounce().StartIndex(), 0);

    // The dialog starts on "desativar" with the current points and count; ok with
    // it switches the path off.
    kvtest::Script().Clear();
    kvtest::Script().AnswerDialog("BNCE").Press(IdOk);
    ASSERT_TRUE(w.Command(CmBounceId));
    EXPECT_FALSE(w.Bounce().Shown());
    EXPECT_TRUE(w.Bounce().CurrentPath().empty());
    // Cancel changes nothing.
    ASSERT_EQ(w.Bounce().SetBouncePath(ab, "4"), 0);
    kvtest::Script().Clear();
    kvtest::Script().AnswerDialog("BNCE").Type(211, ba).Click(251).Press(IdCancel);
    ASSERT_TRUE(w.Command(CmBounceId));
    EXPECT_TRUE(w.Bounce().Shown());
    EXPECT_EQ(w.PlaneModel().bounce.first, a);
    // A new document shows no path; a new window asks for 25 impacts.
    w.ClearDocument();
    EXPECT_FALSE(w.Bounce().Shown());
    EXPECT_EQ(TPlaneDocValues().settings[PsBounceCount], BounceImpactsDefault);
}

// The top layer draws the path in the colour of slot 11 after the trace marks and
// before the points.
TEST(BouncePath, DrawnOnTheTopLayerInItsColour) {
    TBounceWin w;
    const int16_t a = w.Point(-4, 2), b = w.Point(4, 2);
    w.History().BeginStep(111, {a, b, 0, 0, 0});
    ASSERT_EQ(w.RunPendingStep(true), 0);
    ASSERT_EQ(w.CommitStep(), 0);
    const int16_t s = w.Point(0, 0), d = w.Point(1, 1);
    w.Colors().indices[BounceColorSlot] = 9;
    const TColorRef colour = w.DeviceColor(9, true);
    const auto pathLines = [&](const TRecordingDc& dc) {
        std::vector<std::vector<TVec2>> out;
        for (const TDcRecord& r : dc.Records())
            if (r.op == TDcOp::Polyline && r.state.pen.color == colour) {
                out.push_back({});
                for (TPoint p : r.points)
                    out.back().push_back({w.PixelToWorldX(p.x), w.PixelToWorldY(p.y)});
            }
        return out;
    };
    TRecordingDc off;
    w.DrawTopLayer(off, -1);
    EXPECT_TRUE(pathLines(off).empty()) << "not shown yet";
    ASSERT_EQ(w.Aim(s, d, 1), 0);
    TRecordingDc dc;
    w.DrawTopLayer(dc, -1);
    const auto lines = pathLines(dc);
    ASSERT_EQ(lines.size(), 2u);
    ExpectNear(lines[0].front(), {0, 0}, 0.03L, "from the start");
    ExpectNear(lines[0].back(), {2, 2}, 0.03L, "to the impact");
    // Nothing more to meet: the reflected leg runs out of the view.
    ExpectNear(lines[1].front(), {2, 2}, 0.03L, "from the impact");
    EXPECT_NEAR(lines[1].back().x - 2, 2 - lines[1].back().y, 0.05L);
    EXPECT_GT(lines[1].back().x, 4.9L);
}

} // namespace
