// Images of 3-D objects: the rotation matrix, the moves of the copies, the labels and
// reuse of image points, images of faces and curved objects, the count a step keeps
// from replay to replay, the grid lookup against the scan it replaces, and a full
// table refused without a write past it.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/exec/BasicSteps.h"
#include "kernel/LabelCode.h"
#include "kernel/Random.h"
#include "solid/exec/SolidImages.h"
#include "solid/model/Frames.h"
#include "solid/model/PointGrid.h"
#include "support/SolidRig.h"

using namespace kv;
using kvtest::TSolidRig;

namespace {

Real Det(const std::array<TVec3, 3>& m) {
    return Vec3Triple(m[0], m[1], m[2]);
}

TEST(SolidRotationMatrix, OrthonormalWithDeterminantOneAndTheRightTurn) {
    TSolidModel model;
    const TVec3 axes[] = {{0, 0, 1}, {1, 0, 0}, {1, 2, 2}, {-0.3L, 0.4L, 1.2L}, {5, -1, 0.25L}};
    for (TVec3 u : axes) {
        Vec3Normalize(u);
        for (Real theta : {0.0L, 0.3L, Pi80 / 2, 2.0L, -1.1L, Pi80, 7.0L}) {
            SetRotationMatrix(model, u, theta);
            const auto& M = model.rotation;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    // Rows orthonormal.
                    EXPECT_NEAR(static_cast<double>(Vec3Dot(M[i], M[j])), i == j ? 1.0 : 0.0, 1e-18);
                }
            EXPECT_NEAR(static_cast<double>(Det(M)), 1.0, 1e-18);
            // The axis stays; a vector across it turns by theta, counter-clockwise
            // seen from the axis' tip.
            TVec3 fixed = u;
            RotateVector(model, fixed);
            kvtest::ExpectNear3(fixed, u, 1e-18L);
            TVec3 across, other;
            Vec3OrthoBasis(u, across, other, false);
            Vec3Normalize(across);
            TVec3 turned = across;
            RotateVector(model, turned);
            EXPECT_NEAR(static_cast<double>(Vec3Dot(turned, across)), static_cast<double>(cosl(theta)),
                        1e-18);
            EXPECT_NEAR(static_cast<double>(Vec3Dot(Vec3Cross(across, turned), u)),
                        static_cast<double>(sinl(theta)), 1e-18);
        }
    }
}

TEST(SolidImageMoves, RotationAndReflectionOfSelectedCopiesOnly) {
    TSolidRig rig;
    rig.Point(1, 0, 0);
    rig.Point(1, 2, 3);
    rig.Point(4, 4, 4);
    TStep step;
    TExecContext ctx = rig.Context(step, true);
    rig.hooks.CopyPointsForImages(ctx);
    TImageWork& work = rig.hooks.Images3D();
    rig.Fig().selected[0] = rig.Fig().selected[1] = 1;
    RotateImages(rig.model, work, TVec3(0, 0, 0), TVec3(0, 0, 1), Pi80 / 2);
    kvtest::ExpectNear3(work.copy3[0], TVec3(0, 1, 0), 1e-18L);
    ReflectImages(rig.Fig(), work, TVec3(0, 0, 0), TVec3(0, 0, 1));
    // (1, 2, 3) was turned too: (-2, 1, 3), then mirrored.
    kvtest::ExpectNear3(work.copy3[1], TVec3(-2, 1, -3), 1e-18L);
    EXPECT_EQ(work.copy3[2], TVec3(4, 4, 4));
}

// A step that moves the copies of the selection (text 1) and makes their images
// with reuse unless reference 39 says otherwise, as the transformation steps do.
struct TMove {
    enum { Translate, Dilate, Rotate, Reflect } kind = Translate;
    TVec3 v{}, centre{}, axis{0, 0, 1};
    Real k = 1;
};

int16_t RunImageStep(TExecContext& ctx, const TMove& move) {
    TSolidHooks* hooks = SolidHooksOf(ctx);
    if (!hooks) return CodeInconsistent;
    TFigureModel& m = ctx.model;
    m.SelectLabels(ctx.step.FieldText(0));
    hooks->CopyPointsForImages(ctx);
    TImageWork& work = hooks->Images3D();
    switch (move.kind) {
    case TMove::Translate:
        TranslateImages(m, work, move.v);
        break;
    case TMove::Dilate:
        DilateImages(m, work, move.centre, move.k);
        break;
    case TMove::Rotate:
        RotateImages(hooks->Model(), work, move.centre, move.axis, move.k);
        break;
    case TMove::Reflect:
        ReflectImages(m, work, move.centre, move.axis);
        break;
    }
    TImageStart start;
    const int16_t code = CreateImagesOfSelection(ctx, ctx.step.type, ctx.step.refs[39] < 0, -1, -1, &start);
    ReserveStepPoints(ctx, start);
    return code;
}

TStep SelectionStep(const char* selection, bool reuse = true) {
    TStep s(445);
    s.SetTexts(selection, "", "");
    s.refs[39] = reuse ? -1 : 1;
    return s;
}

TEST(SolidImages, IsometriesKeepEdgesDilationsScaleThemReflectionsTurnTheVolume) {
    const TMove moves[] = {
        {TMove::Translate, {1.5L, -2, 0.25L}},
        {TMove::Rotate, {}, {0.5L, 1, -1}, {0.6L, 0, 0.8L}, 1.2L},
        {TMove::Reflect, {}, {1, 1, 1}, {0, 0.6L, 0.8L}},
        {TMove::Dilate, {}, {0.5L, 0.5L, 0.5L}, {0, 0, 1}, -2.5L},
        {TMove::Dilate, {}, {-1, 0, 2}, {0, 0, 1}, 0.4L},
    };
    for (const TMove& move : moves) {
        TSolidRig rig;
        const int16_t A = rig.Point(0, 0, 0), B = rig.Point(2, 0.5L, 0), C = rig.Point(0.25L, 1.5L, 0.5L),
                      D = rig.Point(0.3L, 0.4L, 1.7L);
        rig.executor = [&move](TExecContext& ctx) { return RunImageStep(ctx, move); };
        ASSERT_EQ(rig.Command(SelectionStep("ABCD")), 0);
        const TFigureModel& m = rig.Fig();
        ASSERT_EQ(m.LastPoint(), 7);
        const int16_t src[4] = {A, B, C, D};
        const Real scale = move.kind == TMove::Dilate ? fabsl(move.k) : 1;
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j)
                EXPECT_NEAR(static_cast<double>(Vec3Distance(m.points3[4 + i], m.points3[4 + j])),
                            static_cast<double>(scale * Vec3Distance(m.points3[src[i]], m.points3[src[j]])),
                            1e-17)
                    << static_cast<int>(move.kind);
        auto volume = [&m](int a, int b, int c, int d) {
            return Vec3Triple(m.points3[b] - m.points3[a], m.points3[c] - m.points3[a],
                              m.points3[d] - m.points3[a]);
        };
        const Real sign = move.kind == TMove::Reflect ? -1 : 1;
        const Real k3 = move.kind == TMove::Dilate ? move.k * move.k * move.k : 1;
        EXPECT_NEAR(static_cast<double>(volume(4, 5, 6, 7)),
                    static_cast<double>(sign * k3 * volume(0, 1, 2, 3)), 1e-16);
        for (int i = 4; i < 8; ++i)
            EXPECT_EQ(m.imageFlags[i], 1);
    }
}

TEST(SolidImages, ImageLabelsPrimeThenSubscriptThenTheFirstFree) {
    TSolidRig rig;
    TFigureModel& m = rig.Fig();
    const int16_t A = 0, B = 1, C = 2, Asecond = 2 * LabelPrimeStride;
    m.AddPoint3D(0, 0, 0, -1, A);
    m.AddPoint3D(1, 0, 0, -1, B);
    m.AddPoint3D(2, 0, 0, -1, C);
    m.AddPoint3D(3, 0, 0, -1, Asecond);              // A''
    m.AddPoint3D(4, 0, 0, -1, B + LabelPrimeStride); // B'
    m.AddPoint3D(5, 0, 0, -1, C + LabelPrimeStride); // C'
    m.AddPoint3D(6, 0, 0, -1, C + LabelLetters);     // C_0
    rig.executor = [](TExecContext& ctx) { return RunImageStep(ctx, {TMove::Translate, {0, 0, 10}}); };
    ASSERT_EQ(rig.Command(SelectionStep("A B C A\"")), 0);
    ASSERT_EQ(m.LastPoint(), 10);
    EXPECT_EQ(m.LabelCodeOf(7), A + LabelPrimeStride); // A'
    EXPECT_EQ(m.LabelCodeOf(8), B + LabelLetters);     // B_0
    const int16_t cImage = m.LabelCodeOf(9);           // the first free label: D
    EXPECT_EQ(cImage, 3);
    // A'' never gets a third prime: its next subscript, A''_0.
    EXPECT_EQ(m.LabelCodeOf(10), Asecond + LabelLetters);
}

TEST(SolidImages, ReuseTakesThePointInPlaceAndFacesConnectToIt) {
    TSolidRig rig;
    TFigureModel& m = rig.Fig();
    m.samePointTolerance = 1e-9L;
    const int16_t A = rig.Point(0, 0, 0), B = rig.Point(1, 0, 0), C = rig.Point(0, 1, 0);
    const int16_t D = rig.Point(0, 0, 1 + 1e-11L); // where A's image lands, within the tolerance
    rig.Face({A, B, C});
    rig.Face({A, B, D}); // an unselected vertex: no image
    rig.executor = [](TExecContext& ctx) { return RunImageStep(ctx, {TMove::Translate, {0, 0, 1}}); };
    ASSERT_EQ(rig.Command(SelectionStep("ABC")), 0);
    EXPECT_EQ(m.LastPoint(), 5); // images of B and C only
    ASSERT_EQ(m.LastFace(), 2);
    EXPECT_EQ(m.faces[2].vertices[0], D);
    EXPECT_EQ(m.faces[2].vertices[3], D);
    EXPECT_EQ(m.imageFlags[D], 1);
    EXPECT_EQ(rig.hooks.Images3D().imageOf[A], D);
    const TPlaneRec& plane = rig.model.facePlanes[2];
    EXPECT_NEAR(static_cast<double>(fabsl(plane.c)), 1.0, 1e-9);

    // Without reuse a new point is made however close.
    TSolidRig other;
    other.Point(0, 0, 0);
    other.Point(1, 0, 0);
    other.executor = [](TExecContext& ctx) { return RunImageStep(ctx, {TMove::Translate, {1, 0, 0}}); };
    ASSERT_EQ(other.Command(SelectionStep("A", false)), 0);
    EXPECT_EQ(other.Fig().LastPoint(), 2);
}

TEST(SolidImages, ReuseMatchesUndefinedPointsToo) {
    // Stored point indices depend on it: a slot a replay left undefined where the
    // image lands is the image, as the scan by position finds it.
    TSolidRig rig;
    TFigureModel& m = rig.Fig();
    rig.Point(0, 0, 0);
    m.ReserveObjects(1, 0, 0, 0, 0);
    m.points3[1] = TVec3(0, 0, 1);
    rig.executor = [](TExecContext& ctx) { return RunImageStep(ctx, {TMove::Translate, {0, 0, 1}}); };
    ASSERT_EQ(rig.Command(SelectionStep("A")), 0);
    EXPECT_EQ(m.LastPoint(), 1);
    EXPECT_EQ(rig.hooks.Images3D().imageOf[0], 1);
}

TEST(SolidImages, AFaceWhoseImageRepeatsAFaceIsNotAddedTwice) {
    TSolidRig rig;
    // Reflecting a square in its own plane maps it onto itself with reuse.
    const int16_t A = rig.Point(-1, -1, 0), B = rig.Point(1, -1, 0), C = rig.Point(1, 1, 0),
                  D = rig.Point(-1, 1, 0);
    rig.Face({A, B, C, D});
    rig.executor = [](TExecContext& ctx) {
        return RunImageStep(ctx, {TMove::Reflect, {}, {0, 0, 0}, {1, 0, 0}});
    };
    ASSERT_EQ(rig.Command(SelectionStep("ABCD")), 0);
    EXPECT_EQ(rig.Fig().LastPoint(), 3);
    EXPECT_EQ(rig.Fig().LastFace(), 0);
}

TEST(SolidImages, CurvedObjectsFollowTheirDefiningPointsWithNewFrames) {
    TSolidRig rig;
    TFigureModel& m = rig.Fig();
    const int16_t O = rig.Point(0, 0, 0), P = rig.Point(0, 0, 2), Q = rig.Point(5, 5, 5);
    m.AddSurface(TSurfaceRec(0, O, P, -1, -1, 1, 0, 2, 2 * FarAway));
    m.AddSurface(TSurfaceRec(3, O, Q, -1, -1, 3, -1, 0, 0)); // Q is not selected
    UpdateSurfaceFrames(m);
    rig.executor = [](TExecContext& ctx) {
        return RunImageStep(ctx, {TMove::Rotate, {}, {0, 0, 0}, {1, 0, 0}, Pi80 / 2});
    };
    ASSERT_EQ(rig.Command(SelectionStep("AB")), 0);
    ASSERT_EQ(m.LastSurface(), 2);
    const TSurfaceRec& image = m.surfaces[2];
    EXPECT_EQ(image.points[0], O); // the centre is its own image (reused)
    EXPECT_EQ(image.points[1], 3);
    EXPECT_EQ(image.points[2], -1);
    kvtest::ExpectNear3(image.frame[2], TVec3(0, -1, 0), 1e-18L);
    EXPECT_EQ(image.params[2], 2);

    const int16_t pts[2] = {O, 3};
    EXPECT_EQ(FindSurface(m, 0, pts, 2), 2);
    const int16_t sphere[2] = {O, Q};
    const Real cap = -1, other = -1 + 1e-12L;
    EXPECT_EQ(FindSurface(m, 3, sphere, 2), 1);
    EXPECT_EQ(FindSurface(m, 3, sphere, 2, &cap), 1);
    EXPECT_EQ(FindSurface(m, 3, sphere, 2, &other), -1);
    EXPECT_EQ(FindSurface(m, 2, pts, 2), -1);
    m.surfaces[1].inUse = 0; // the in-use flag is not looked at
    EXPECT_EQ(FindSurface(m, 3, sphere, 2), 1);
}

TEST(SolidImages, AReplayKeepsTheStepsPointCountWhenReuseChanges) {
    TSolidRig rig;
    TFigureModel& m = rig.Fig();
    const int16_t A = rig.Point(0, 0, 0), B = rig.Point(1, 0, 0);
    // First: A's image at (2, 0, 0) is new (C), then B's image (D).
    const TMove move{TMove::Translate, {2, 0, 0}};
    TStep first = SelectionStep("A");
    TStep second = SelectionStep("B");
    TExecContext c1 = rig.Context(first, true);
    ASSERT_EQ(RunImageStep(c1, move), 0);
    TExecContext c2 = rig.Context(second, true);
    ASSERT_EQ(RunImageStep(c2, move), 0);
    ASSERT_EQ(m.LastPoint(), 3);
    EXPECT_EQ(first.lastPoint, 2);
    const int16_t bImageLabel = m.LabelCodeOf(3);

    // B moved to where A's image lands: a replay reuses B for it, yet B's image keeps
    // index 3 and its label.
    m.points3[B] = TVec3(2, 0, 0);
    m.ResetObjectTables();
    m.AddPoint3D(m.points3[A].x, m.points3[A].y, m.points3[A].z, -1, -1);
    m.AddPoint3D(2, 0, 0, -1, -1);
    TExecContext r1 = rig.Context(first, false);
    RunImageStep(r1, move);
    EXPECT_EQ(m.LastPoint(), 2);
    EXPECT_FALSE(m.IsPointDefined(2));
    TExecContext r2 = rig.Context(second, false);
    RunImageStep(r2, move);
    EXPECT_EQ(m.LastPoint(), 3);
    EXPECT_EQ(m.LabelCodeOf(3), bImageLabel);
    kvtest::ExpectNear3(m.points3[3], TVec3(4, 0, 0), 0);
}

TEST(SolidImages, SurplusPointsAreDroppedWithTheFacesThatNameThem) {
    TSolidRig rig;
    TFigureModel& m = rig.Fig();
    const int16_t A = rig.Point(0, 0, 0), B = rig.Point(1, 0, 0), C = rig.Point(0, 1, 0);
    const int16_t D = rig.Point(5, 0, 0); // A's image lands on it the first time
    rig.Face({A, B, C});
    m.AddSurface(TSurfaceRec(3, B, C, -1, -1, 1, -1, 0, 0));
    const TMove move{TMove::Translate, {5, 0, 0}};
    TStep step = SelectionStep("ABC");
    TExecContext ctx = rig.Context(step, true);
    ASSERT_EQ(RunImageStep(ctx, move), 0);
    ASSERT_EQ(m.LastPoint(), 5); // D reused; images of B and C
    ASSERT_EQ(m.LastFace(), 1);
    ASSERT_EQ(m.LastSurface(), 1);

    // D moved away: the replay makes three images, one more than the step keeps.
    m.points3[D] = TVec3(9, 9, 9);
    m.ResetObjectTables();
    for (int i = 0; i < 4; ++i)
        m.AddPoint3D(m.points3[i].x, m.points3[i].y, m.points3[i].z, -1, -1);
    rig.Face({A, B, C});
    m.AddSurface(TSurfaceRec(3, B, C, -1, -1, 1, -1, 0, 0));
    TExecContext replay = rig.Context(step, false);
    RunImageStep(replay, move);
    EXPECT_EQ(m.LastPoint(), 5);
    // The image face names the dropped point 6: hidden; the image sphere (points 5, 6)
    // is out of use. Nothing shown names a point past the table.
    EXPECT_EQ(m.faces[1].shown, 0);
    EXPECT_EQ(m.surfaces[1].inUse, 0);
    EXPECT_EQ(m.faces[0].shown, 1);
    EXPECT_EQ(m.surfaces[0].inUse, 1);
}

TEST(SolidImages, ARecordedCountStaysWithinTheStepsStartAndTheTable) {
    for (int16_t recorded : {int16_t{-5}, int16_t{-1}, int16_t{1}, int16_t{7877}, int16_t{32767}}) {
        TSolidRig rig;
        TFigureModel& m = rig.Fig();
        rig.Point(0, 0, 0);
        rig.Point(1, 0, 0);
        rig.Point(2, 0, 0);
        TStep step = SelectionStep("A", false);
        step.lastPoint = recorded;
        TExecContext ctx = rig.Context(step, false);
        RunImageStep(ctx, {TMove::Translate, {0, 1, 0}});
        const int want = recorded < 2 ? 2 : recorded > 7877 ? 7877 : recorded;
        EXPECT_EQ(m.LastPoint(), want) << recorded;
    }
}

TEST(SolidImages, FullTablesRefuseWithoutWritingPastThem) {
    TSolidRig rig;
    TFigureModel& m = rig.Fig();
    const int16_t A = rig.Point(0, 0, 0), B = rig.Point(1, 0, 0), C = rig.Point(0, 1, 0);
    while (m.LastFace() < m.FaceCap())
        rig.Face({A, B, C});
    rig.executor = [](TExecContext& ctx) { return RunImageStep(ctx, {TMove::Translate, {0, 0, 1}}); };
    EXPECT_EQ(rig.Command(SelectionStep("ABC")), CodeNoRoom);
    // Refused and given back whole.
    EXPECT_EQ(m.LastPoint(), 2);
    EXPECT_EQ(m.LastFace(), m.FaceCap());
    EXPECT_EQ(rig.history.Count(), 0);

    // A full point table: the images stop, 4, nothing past the last slot.
    TSolidRig full;
    TFigureModel& f = full.Fig();
    for (int i = 0; i < MaxPoints - 1; ++i)
        full.Point(i, 0, 0);
    TStep step = SelectionStep("A-C", false);
    TExecContext ctx = full.Context(step, true);
    EXPECT_EQ(RunImageStep(ctx, {TMove::Translate, {0, 1, 0}}), CodeNoRoom);
    EXPECT_EQ(f.LastPoint(), MaxPoints - 1);
}

TEST(SolidImages, AStepThatFailsAfterAppendingAFaceAndAnObjectLeavesNeither) {
    TSolidRig rig;
    TFigureModel& m = rig.Fig();
    kvtest::AddPrism(rig, 3);
    m.AddSurface(TSurfaceRec(3, 0, 1, -1, -1, 1, -1, 0, 0));
    const int faces = m.LastFace(), surfaces = m.LastSurface(), points = m.LastPoint();
    rig.executor = [](TExecContext& ctx) {
        ctx.model.AddPoint3D(9, 9, 9, -1, -1);
        TFaceRec f;
        const int16_t v[3] = {0, 1, 2};
        f.SetVertices(3, v);
        ctx.model.AddFace(f);
        ctx.model.AddSurface(TSurfaceRec(0, 0, 3, -1, -1, 1, 0, 1, 2 * FarAway));
        return int16_t{129};
    };
    EXPECT_EQ(rig.Command(TStep(301)), 129);
    EXPECT_EQ(m.LastFace(), faces);
    EXPECT_EQ(m.LastSurface(), surfaces);
    EXPECT_EQ(m.LastPoint(), points);
    EXPECT_EQ(rig.history.Count(), 0);
}

// --- the grid lookup ---------------------------------------------------------------------

TEST(SolidPointGrid, GivesTheScansLowestIndexEverywhere) {
    TRandom random(48);
    for (int round = 0; round < 6; ++round) {
        TFigureModel m(TFigureCapacities::Solid());
        const Real tol = round < 3 ? 1e-8L : 0.05L;
        // Clusters of coincident and nearly coincident points, undefined points, a
        // few far out and one that is no number.
        for (int i = 0; i < 3000; ++i) {
            const Real x = std::floor(random.Uniform(0, 20)) * 0.1L + random.Uniform(-1, 1) * tol;
            const Real y = std::floor(random.Uniform(0, 3)) + (random.Next31() % 4 == 0 ? tol * 0.5L : 0);
            const Real z = random.Next31() % 50 == 0 ? 1e30L : random.Uniform(-1, 1);
            m.AddPoint3D(x, y, z, -1, -1);
        }
        m.ReserveObjects(200, 0, 0, 0, 0);
        for (int i = 3000; i < 3200; ++i)
            m.points3[i] = m.points3[i - 3000];
        m.points3[17] = TVec3(std::numeric_limits<Real>::quiet_NaN(), 0, 0);
        TPointGrid grid;
        grid.Build(m, tol);
        for (int q = 0; q < 3000; ++q) {
            TVec3 p = m.points3[static_cast<int>(random.Next31() % 3200)];
            p = p + TVec3(random.Uniform(-1, 1) * tol, random.Uniform(-1, 1) * tol, 0);
            ASSERT_EQ(grid.Find(m, p), m.PointNear3D(p, tol)) << round << " " << q;
        }
        // Points appended after the build are found too, also far out.
        m.AddPoint3D(100, 100, 100, -1, -1);
        grid.Add(m, m.LastPoint());
        EXPECT_EQ(grid.Find(m, TVec3(100, 100, 100)), m.LastPoint());
        m.AddPoint3D(1e300L, 0, 0, -1, -1);
        grid.Add(m, m.LastPoint());
        EXPECT_EQ(grid.Find(m, TVec3(1e300L, 0, 0)), m.LastPoint());
        EXPECT_EQ(grid.Find(m, TVec3(100, 100, 100)), m.PointNear3D(TVec3(100, 100, 100), tol));
    }
}

// A grid built again answers for the points the table holds now, none of the build
// before; points told one by one may leave gaps; a grid never built finds nothing.
TEST(SolidPointGrid, ABuildAgainAnswersForThePointsHeldNow) {
    TFigureModel m(TFigureCapacities::Solid());
    constexpr Real tol = 0.01L;
    const TVec3 q(1, 2, 3);
    m.AddPoint3D(100, 0, 0, -1, -1);
    m.AddPoint3D(q.x, q.y, q.z, -1, -1);
    TPointGrid grid;
    EXPECT_EQ(grid.Find(m, q), -1);
    grid.Build(m, tol);
    EXPECT_EQ(grid.Find(m, q), 1);
    // Both slots now near q: the lower wins, and nothing stands where point 0 stood.
    m.points3[0] = q;
    m.points3[1] = q + TVec3(tol / 4, 0, 0);
    grid.Build(m, tol);
    EXPECT_EQ(grid.Find(m, q), 0);
    EXPECT_EQ(grid.Find(m, TVec3(100, 0, 0)), -1);
    // Point 2 is never told of; 3 is.
    m.AddPoint3D(7, 7, 7, -1, -1);
    m.AddPoint3D(8, 8, 8, -1, -1);
    grid.Add(m, 3);
    EXPECT_EQ(grid.Find(m, TVec3(7, 7, 7)), -1);
    EXPECT_EQ(grid.Find(m, TVec3(8, 8, 8)), 3);
    // Built again after the gap, over points that moved: every answer is the scan's.
    m.points3[3] = q;
    m.points3[0] = TVec3(8, 8, 8);
    grid.Build(m, tol);
    for (const TVec3& p : {q, TVec3(7, 7, 7), TVec3(8, 8, 8), TVec3(100, 0, 0)})
        EXPECT_EQ(grid.Find(m, p), m.PointNear3D(p, tol));
}

} // namespace
