// The solid levels through a window: a step that fails after appending a face and a
// curved object leaves the tables as they were, a replay keeps the stored positions
// and the scene box, points needed by faces and objects, the window's projection, and
// hooks that follow a document model the window takes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/model/StepTypes.h"
#include "kernel/Capacities.h"
#include "kernel/Codepage.h"
#include "solid/model/Camera.h"
#include "solid/model/LibraryTables.h"
#include "support/ScriptedMessages.h"
#include "support/SolidTestWin.h"

namespace {

using namespace kv;

class SolidWindow : public ::testing::TestWithParam<kvtest::TSolidWindowKind> {
protected:
    void SetUp() override {
        kvtest::Script().Clear();
        w = GetParam().make();
    }
    // A step run as a command through the window's transaction.
    int16_t Command(const TStep& step) {
        TStepTransaction txn = w->BeginSteps();
        w->History().BeginStep(step);
        txn.Run(true);
        return txn.Commit(TCommitPolicy::Quiet) ? int16_t{0} : txn.Code();
    }
    int16_t Point(Real x, Real y, Real z) {
        return Command(TStep(kv::StepTypePointByCoordinates3D, {}, {x, y, z, 1}));
    }
    std::unique_ptr<TFigrPSWin> w;
};

INSTANTIATE_TEST_SUITE_P(Kinds, SolidWindow, ::testing::ValuesIn(kvtest::SolidTestKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(SolidWindow, AStepFailingAfterAFaceAndAnObjectLeavesNeither) {
    for (int k = 0; k < 3; ++k)
        ASSERT_EQ(Point(k, k * 2, 1), 0);
    TFigureModel& m = w->Figure();
    const int points = m.LastPoint(), faces = m.LastFace(), surfaces = m.LastSurface();
    const int steps = w->History().Count();
    EXPECT_EQ(Command(TStep(kvtest::TestFailingStepType)), 129);
    EXPECT_EQ(m.LastPoint(), points);
    EXPECT_EQ(m.LastFace(), faces);
    EXPECT_EQ(m.LastSurface(), surfaces);
    EXPECT_EQ(w->History().Count(), steps);
}

TEST_P(SolidWindow, CurvedObjectsAreDescribedInTheWindowsNumberFormat) {
    ASSERT_EQ(Point(0, 0, 0), 0);
    ASSERT_EQ(Point(0, 0, 2), 0);
    TStep disc(360, {0, 1, 1});
    disc.SetTexts("1.5", "", "");
    ASSERT_EQ(Command(disc), 0);
    w->SetDecimals(2);
    w->SetFieldWidth(4);
    std::string text = "> ";
    w->DescribeSurface(0, text, 0);
    EXPECT_EQ(text, Utf8ToCp1252("> disco (centro = A, raio = 1.50, perpendicular à AB)"));
    // A meridian refused by its command leaves the tables as they were: the point it
    // reserved goes back with it.
    const int points = w->Figure().LastPoint();
    TStep meridian(358, {0, 1, 1});
    meridian.SetTexts("200", "", "");
    EXPECT_EQ(Command(meridian), 17);
    EXPECT_EQ(w->Figure().LastPoint(), points);
    EXPECT_EQ(w->Figure().LastSurface(), 0);
}

TEST_P(SolidWindow, AReplayKeepsPositionsAndTheSceneBox) {
    ASSERT_EQ(Point(1, 2, 3), 0);
    ASSERT_EQ(Point(-1, 0, 5), 0);
    ASSERT_EQ(Command(TStep(kv::StepTypePointByCoordinates3D)), 0); // drawn from the generator
    TFigureModel& m = w->Figure();
    const TVec3 drawn = m.points3[2];
    w->ReplayHistory(nullptr, 0);
    ASSERT_EQ(m.LastPoint(), 2);
    EXPECT_EQ(m.points3[2], drawn);
    const TCameraState& c = w->Camera();
    TVec3 lo(-1, 0, 3), hi(1, 2, 5);
    Vec3ExtendBounds(lo, drawn, hi);
    const TVec3 pad = static_cast<Real>(0.01) * (hi - lo);
    kvtest::ExpectNear3(c.sceneMin, lo - pad, 1e-18L);
    kvtest::ExpectNear3(c.sceneMax, hi + pad, 1e-18L);
    kvtest::ExpectNear3(c.viewCentre, Vec3Midpoint(lo, hi), 1e-18L);
    EXPECT_TRUE(kvtest::Near(m.samePointTolerance, 1e-8L * Vec3Distance(lo, hi), 1e-17L));
    EXPECT_TRUE(ObserverAcceptable(c, c.observer));
    // The window projects through its own view.
    for (int i = 0; i <= m.LastPoint(); ++i) {
        int32_t px = 0, py = 0;
        w->ProjectToPixel(m.points3[i], px, py);
        EXPECT_EQ(m.screenX[i], px);
        EXPECT_EQ(m.screenY[i], py);
    }
}

TEST_P(SolidWindow, PointsNeededByObjectsAndFaces) {
    for (int k = 0; k < 5; ++k)
        ASSERT_EQ(Point(k, 0, k), 0);
    TFigureModel& m = w->Figure();
    TFaceRec f;
    const int16_t v[3] = {0, 1, 2};
    f.SetVertices(3, v);
    m.AddFace(f);
    const int16_t hidden[3] = {2, 3, 4};
    f.SetVertices(3, hidden);
    f.shown = 0;
    m.AddFace(f);
    m.AddSurface(TSurfaceRec(3, 0, 4, -1, -1, 1, -1, 0, 0));
    EXPECT_EQ(w->PointNeeded(0), 134); // a sphere's centre, also a vertex
    EXPECT_EQ(w->PointNeeded(1), 133);
    EXPECT_EQ(w->PointNeeded(3), 0); // only on a hidden face
    EXPECT_EQ(w->PointNeeded(4), 134);
    m.surfaces[0].inUse = 0;
    EXPECT_EQ(w->PointNeeded(4), 0);
    EXPECT_EQ(w->PointNeeded(0), 133);
}

TEST_P(SolidWindow, TheHooksFollowADocumentModelTheWindowTakes) {
    ASSERT_EQ(Point(1, 1, 1), 0);
    std::unique_ptr<TSolidModel> fresh = GetParam().model();
    TSolidModel* taken = fresh.get();
    w->ReplaceModel(std::move(fresh));
    TStep step(kv::StepTypePointByCoordinates3D);
    TExecContext ctx{w->Figure(), step, true, w->Environment()};
    TSolidHooks* hooks = SolidHooksOf(ctx);
    ASSERT_NE(hooks, nullptr);
    EXPECT_EQ(&hooks->Model(), taken);
}

// A library step runs through the window's rows to this level's builder: the solid is
// there after the command, and every replay builds it again about its first vertex
// (the step hands the builder its edge text, colour option and flag on each run).
TEST_P(SolidWindow, ALibrarySolidIsBuiltByItsStepAndOnEveryReplay) {
    TStep snub(PolyLibCodes[9]); // the snub cube, mirrored, every face "rubro"
    snub.SetTexts("2", "", "");
    snub.variant = 1;
    snub.reals[5] = 5;
    ASSERT_EQ(Command(snub), 0);
    TFigureModel& m = w->Figure();
    ASSERT_EQ(m.LastPoint(), 23);
    ASSERT_EQ(m.LastFace(), 37);
    std::vector<TVec3> built(m.points3.begin(), m.points3.begin() + 24);
    const TVec3 shift(0.5L, -1, 2);
    m.points3[0] = m.points3[0] + shift;
    w->ReplayHistory(nullptr, 0);
    ASSERT_EQ(m.LastPoint(), 23);
    ASSERT_EQ(m.LastFace(), 37);
    for (int k = 0; k < 24; ++k) {
        EXPECT_TRUE(m.IsPointDefined(k)) << k;
        kvtest::ExpectNear3(m.points3[k], built[k] + shift, 1e-16L);
    }
    for (int f = 0; f <= m.LastFace(); ++f)
        EXPECT_EQ(m.faces[f].colour, 4) << f;
    // Edge 2: the first face's first side.
    const TFaceRec& face = m.faces[0];
    EXPECT_NEAR(Vec3Distance(m.points3[face.vertices[0]], m.points3[face.vertices[1]]), 2, 1e-17L);
}

// The altitude dialogs' command: one foot step per group of the list, in list order;
// a group naming a point twice stops it with 122 (the steps before stay), a group with
// a label that names no point is skipped, and a list without any group gives 1.
TEST_P(SolidWindow, AltitudesMakeOneFootStepPerGroup) {
    const struct {
        int kind;
        const char* labels;
        int16_t code;
        std::vector<std::vector<int16_t>> steps; // the new steps' references
    } cases[] = {
        {1, "AB/CD", 0, {{0, 1, 5}, {2, 3, 5}}},
        {2, "ABC/BCD", 0, {{0, 1, 2, 5}, {1, 2, 3, 5}}},
        {1, "AA", 122, {}},
        {2, "ABA", 122, {}},
        {1, "AB/CC/DE", 122, {{0, 1, 5}}},
        {1, "AZ/CD", 0, {{2, 3, 5}}}, // Z names no point
        {1, "Q/ZY", 1, {}},
        {2, "", 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.labels);
        SetUp();
        for (int k = 0; k < 6; ++k) // A..F, none three on a line
            ASSERT_EQ(Point(k, k * k, k % 2), 0);
        const int steps = w->History().Count();
        EXPECT_EQ(w->Altitudes().DoAltitude3D(c.kind, c.labels, "F"), c.code);
        ASSERT_EQ(w->History().Count(), steps + static_cast<int>(c.steps.size()));
        TFigureModel& m = w->Figure();
        EXPECT_EQ(m.LastPoint(), 5 + static_cast<int>(c.steps.size()));
        for (size_t k = 0; k < c.steps.size(); ++k) {
            const TStep& step = w->History().Steps()[steps + k];
            EXPECT_EQ(step.type, c.kind == 1 ? 402 : 403);
            for (size_t r = 0; r < c.steps[k].size(); ++r)
                EXPECT_EQ(step.refs[r], c.steps[k][r]) << k;
            EXPECT_TRUE(m.IsPointDefined(6 + static_cast<int>(k)));
            EXPECT_EQ(m.attrs[6 + k].labelShown, 1);
        }
    }
    // The foot on the line AB of F lies on AB, with FP perpendicular to it.
    SetUp();
    ASSERT_EQ(Point(0, 0, 0), 0);
    ASSERT_EQ(Point(2, 0, 0), 0);
    ASSERT_EQ(Point(1, 3, 4), 0);
    ASSERT_EQ(w->Altitudes().DoAltitude3D(1, "AB", "C"), 0);
    kvtest::ExpectNear3(w->Figure().points3[3], TVec3(1, 0, 0), 1e-17L);
}

// A point copied from the slider dialog in a 3-D figure is a free point at the
// source's position in space, which keeps it on replay; with the point table full
// the copy shows 116 and makes no step.
TEST_P(SolidWindow, CopiedPointsKeepTheirPositionInSpace) {
    ASSERT_EQ(Point(1.5L, -2, 3.25L), 0);
    ASSERT_EQ(Point(0, 0, 0), 0);
    const int steps = w->History().Count();
    ASSERT_TRUE(w->CopyPointAt("A"));
    TFigureModel& m = w->Figure();
    ASSERT_EQ(w->History().Count(), steps + 1);
    EXPECT_EQ(w->History().Steps()[steps].type, 121);
    ASSERT_EQ(m.LastPoint(), 2);
    EXPECT_EQ(m.points3[2], TVec3(1.5L, -2, 3.25L));
    EXPECT_EQ(m.LabelCodeOf(2), 2); // C, the next free label
    w->ReplayHistory(nullptr, 0);
    ASSERT_EQ(m.LastPoint(), 2);
    EXPECT_EQ(m.points3[2], TVec3(1.5L, -2, 3.25L));
    EXPECT_FALSE(w->CopyPointAt("Q")); // names no point

    kvtest::Script().Clear();
    m.ReserveObjects(MaxPoints - 1 - m.LastPoint(), 0, 0, 0, 0);
    ASSERT_EQ(m.LastPoint(), MaxPoints - 1);
    const int before = w->History().Count();
    EXPECT_TRUE(w->CopyPointAt("A"));
    EXPECT_EQ(w->History().Count(), before);
    EXPECT_EQ(m.LastPoint(), MaxPoints - 1);
    EXPECT_EQ(kvtest::CountMessages(116), 1);
}

} // namespace
