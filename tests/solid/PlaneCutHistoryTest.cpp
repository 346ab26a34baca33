// The plane cut steps in histories: room checked before a cut, the recorded points a
// step leaves, the discarding steps, section faces, hidden labels, replays that give
// the same tables, and SLICE in the solid window's formulas.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/exec/Replay.h"
#include "engine/exec/StepChecks.h"
#include "engine/model/StepTypes.h"
#include "kernel/Codepage.h"
#include "solid/exec/PlaneCut.h"
#include "solid/exec/SurfaceSteps.h"
#include "support/CutRig.h"
#include "support/ScriptedMessages.h"
#include "support/SolidRig.h"
#include "support/SolidTestWin.h"
#include "support/SurfaceRig.h"

using namespace kv;
using kvtest::TSolidRig;

namespace {

// --- room before the cut ------------------------------------------------------------------

TEST(PlaneCutRoom, RefusedWithFourAndOnlyTheRecordedPoints) {
    enum class TFull { Points, Faces, Recorded, Half };
    struct TCase {
        const char* name;
        TFull full;
    } cases[] = {
        {"points", TFull::Points},
        {"faces", TFull::Faces},
        {"recorded count short", TFull::Recorded},
        {"a half past 24 vertices", TFull::Half},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.name);
        TSolidRig rig;
        TFigureModel& m = rig.Fig();
        TStep cut;
        if (k.full == TFull::Half) {
            // A 24-gon cut so that one half keeps 23 vertices and gets two new ones.
            std::vector<int16_t> v;
            for (int i = 0; i < 24; ++i)
                v.push_back(rig.Point(cosl(2 * kv::Pi80 * i / 24), sinl(2 * kv::Pi80 * i / 24), 0));
            TFaceRec face;
            face.SetVertices(24, v.data());
            m.AddFace(face);
            cut = kvtest::CutByEquationText(rig, "1,0,0,0.99,", "A-X");
        } else {
            kvtest::CutCube(rig);
            cut = kvtest::CutByEquationText(rig, "0,0,1,0.5,", "A-H");
            if (k.full == TFull::Points) {
                m.ReserveObjects(MaxPoints - 1 - 7 - m.LastPoint(), 0, 0, 0, 0);
                cut.lastPoint = MaxPoints - 1;
            }
            if (k.full == TFull::Faces)
                while (m.AddFace(m.faces[0]) >= 0) {
                }
            if (k.full == TFull::Recorded) --cut.lastPoint;
        }
        const int faces = m.LastFace();
        std::vector<TFaceRec> before(m.faces.begin(), m.faces.begin() + faces + 1);
        const int16_t start = m.LastPoint();
        TExecContext ctx = rig.Context(cut, true);
        EXPECT_EQ(rig.table.Execute(cut.type, ctx, nullptr), CodeNoRoom);
        EXPECT_EQ(m.LastPoint(), cut.lastPoint);
        EXPECT_EQ(m.LastFace(), faces);
        for (int f = 0; f <= faces; ++f)
            EXPECT_EQ(std::vector<int16_t>(m.faces[f].vertices, m.faces[f].vertices + FaceSlots),
                      std::vector<int16_t>(before[f].vertices, before[f].vertices + FaceSlots));
        for (int i = start + 1; i <= m.LastPoint(); ++i)
            EXPECT_FALSE(m.defined[i]);
    }
}

// A step's recorded count never takes the table below the step's start.
TEST(PlaneCutRoom, ARecordedCountBelowTheStartReleasesNothing) {
    TSolidRig rig;
    kvtest::CutCube(rig);
    TStep cut(448);
    cut.SetText("0,0,0,1,");
    SetSurfaceStepText(cut, 2, "A-H");
    cut.lastPoint = 2;
    TExecContext ctx = rig.Context(cut, false);
    EXPECT_EQ(rig.table.Execute(448, ctx, nullptr), CodeInconsistent);
    EXPECT_EQ(rig.Fig().LastPoint(), 7);
}

// --- the discarding steps -------------------------------------------------------------------

TEST(PlaneCutDiscard, RemovesOnlyListedVerticesOnTheVertexSide) {
    for (const int16_t type : {449, 451}) {
        SCOPED_TRACE(type);
        TSolidRig rig;
        kvtest::CutCube(rig);
        kvtest::CutCube(rig, TVec3(3, 0, 0)); // not listed
        TFigureModel& m = rig.Fig();
        const int16_t A = rig.Point(0, 0, 0.5L), B = rig.Point(1, 0, 0.5L), C = rig.Point(0, 1, 0.5L);
        const int16_t D = rig.Point(0, 0, 0), E = rig.Point(1, 0, 0);
        const int16_t top = 4; // the cube's point (0, 0, 1)
        TStep cut(type == 449 ? 448 : 450, {A, B, C, D, E});
        cut.variant = 1;
        SetSurfaceStepText(cut, 2, "A-H");
        cut.lastPoint = static_cast<int16_t>(m.LastPoint() + CutRoomCount(rig.model, "A-H"));
        if (type == 451) {
            // Through A parallel to BC... and DE: the plane z = 0.5 again.
            cut.refs[1] = A, cut.refs[2] = B, cut.refs[3] = A, cut.refs[4] = C;
        }
        ASSERT_EQ(rig.Command(cut), 0);
        const int facesAfterCut = m.LastFace();
        TStep discard = cut;
        discard.type = type;
        discard.lastPoint = m.LastPoint();
        // 449 names the vertex in reference 3, 451 in reference 5 (3 and 4 are D and E).
        discard.refs[type == 449 ? 3 : 5] = top;
        if (type == 449) discard.refs[4] = -1;
        std::string text;
        TExecContext ctx = rig.Context(discard, true);
        ASSERT_EQ(rig.table.Execute(type, ctx, &text), 0);
        EXPECT_EQ(Cp1252ToUtf8(text), "remover vértices de A-H on same side of plane as E");
        // The listed cube's upper vertices are gone; the other cube's stay.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(m.defined[i] != 0, m.points3[i].z < 0.5L) << i;
        for (int i = 8; i < 16; ++i)
            EXPECT_TRUE(m.defined[i]) << i;
        EXPECT_EQ(m.PointOfLabel(m.LabelCodeOf(top)), -1);
        // Faces with a vertex above the plane are hidden, the lower halves stay.
        for (int f = 0; f <= facesAfterCut; ++f) {
            bool above = false;
            for (int k = 0; k < m.faces[f].count; ++k)
                above = above || (m.faces[f].vertices[k] < 8 && m.points3[m.faces[f].vertices[k]].z > 0.5L);
            EXPECT_EQ(m.faces[f].shown == 0, above) << f;
        }
    }
}

// V, E and F of the shown faces (E from their edges, F those of three vertices or more).
std::string CutCapEulerCounts(const TFigureModel& m) {
    std::vector<uint8_t> used(static_cast<size_t>(m.LastPoint()) + 1, 0);
    int F = 0;
    for (int f = 0; f <= m.LastFace(); ++f) {
        if (!m.faces[f].shown) continue;
        F += m.faces[f].count > 2;
        for (int k = 0; k < m.faces[f].count; ++k)
            used[static_cast<size_t>(m.faces[f].vertices[k])] = 1;
    }
    int V = 0;
    for (int i = 0; i <= m.LastPoint(); ++i)
        V += used[static_cast<size_t>(i)] && m.defined[i];
    TEdgeList edges;
    BuildEdgeList(m, edges);
    return std::to_string(V) + " " + std::to_string(edges.Count()) + " " + std::to_string(F);
}

// What a discarding step keeps is closed by the section through the cut's new points,
// once, also where the cut already made that face; a step without the cap reference
// (older documents, whose later face steps name faces by index) stays open.
TEST(PlaneCutDiscard, TheCapClosesWhatIsKept) {
    struct TCase {
        const char* name;
        const char* plane;
        bool octahedron;
        int16_t dropped; // the vertex whose side goes
        bool cap;
        const char* euler;
    } cases[] = {
        {"cube by z = 0.5", "0,0,1,0.5,", false, 4, true, "8 12 6"},
        {"cube by x + y = 1 through four vertices", "1,1,0,1,", false, 0, true, "6 9 5"},
        // The cut chains the octahedron's equator into a face and splits the cube: the
        // cap adds the cube's section only.
        {"octahedron by its equator beside a cube", "0,0,1,0,", true, 5, true, "13 20 11"},
        {"cube by z = 0.5 without the cap reference", "0,0,1,0.5,", false, 4, false, "8 12 5"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TSolidRig rig;
        TFigureModel& m = rig.Fig();
        if (c.octahedron) {
            // +x, -x, +y, -y, -z, +z: points 0-5, eight outward triangles.
            for (const TVec3 p : {TVec3(1, 0, 0), TVec3(-1, 0, 0), TVec3(0, 1, 0), TVec3(0, -1, 0),
                                  TVec3(0, 0, -1), TVec3(0, 0, 1)})
                rig.Point(p.x, p.y, p.z);
            for (const int16_t z : {int16_t{4}, int16_t{5}})
                for (const auto& e : {std::pair<int16_t, int16_t>{0, 2}, {2, 1}, {1, 3}, {3, 0}})
                    rig.Face({e.first, e.second, z});
            kvtest::CutCube(rig, TVec3(3, 0, -0.5L));
        } else {
            kvtest::CutCube(rig);
        }
        const std::string solids = c.octahedron ? "A-N" : "A-H";
        const TStep cut = kvtest::CutByEquationText(rig, c.plane, solids);
        ASSERT_EQ(rig.Command(cut), 0);
        TStep discard = cut;
        discard.type = 449;
        discard.refs[3] = c.dropped;
        discard.refs[CutCapKeptSideRef] = c.cap ? 1 : -1;
        discard.lastPoint = m.LastPoint();
        ASSERT_EQ(rig.Command(discard), 0);
        EXPECT_EQ(CutCapEulerCounts(m), c.euler);
        // Every point of a cap lies on the plane.
        const int last = m.LastFace();
        if (c.cap && !c.octahedron)
            for (int k = 0; k < m.faces[last].count; ++k) {
                const TVec3 p = m.points3[m.faces[last].vertices[k]];
                EXPECT_NEAR(static_cast<double>(c.plane[0] == '0' ? p.z : p.x + p.y),
                            c.plane[0] == '0' ? 0.5 : 1, 1e-15);
            }
    }
}

// The cap's faces must fit before anything is hidden: a full face table gives 4 and
// leaves the figure as the cut left it.
TEST(PlaneCutDiscard, ACapWithoutRoomHidesNothing) {
    TSolidRig rig;
    TFigureModel& m = rig.Fig();
    kvtest::CutCube(rig);
    const TStep cut = kvtest::CutByEquationText(rig, "0,0,1,0.5,", "A-H");
    ASSERT_EQ(rig.Command(cut), 0);
    TFaceRec spare;
    const int16_t v[] = {0, 1, 2};
    spare.SetVertices(3, v);
    spare.shown = 0;
    while (m.LastFace() < m.FaceCap())
        ASSERT_GE(m.AddFace(spare), 0);
    TStep discard = cut;
    discard.type = 449;
    discard.refs[3] = 4;
    discard.refs[CutCapKeptSideRef] = 1;
    discard.lastPoint = m.LastPoint();
    const std::string before = CutCapEulerCounts(m);
    TExecContext ctx = rig.Context(discard, true);
    EXPECT_EQ(rig.table.Execute(449, ctx, nullptr), CodeNoRoom);
    EXPECT_EQ(CutCapEulerCounts(m), before);
    EXPECT_TRUE(m.defined[4]);
}

TEST(PlaneCutDiscard, Codes) {
    TSolidRig rig;
    kvtest::CutCube(rig);
    const int16_t onPlane = rig.Point(5, 5, 0.5L);
    TStep s(449);
    s.SetText("0,0,1,0.5,");
    SetSurfaceStepText(s, 2, "A-H");
    s.refs[3] = onPlane;
    TExecContext ctx = rig.Context(s, true);
    EXPECT_EQ(rig.table.Execute(449, ctx, nullptr), CodeCoplanar);
    s.refs[3] = 7000;
    EXPECT_EQ(rig.table.Execute(449, ctx, nullptr), CodeNotFound);
    // 451 (through the point perpendicular to the line of points 0 and 4: z = 0.5)
    // reads its vertex from reference 5, not from 3.
    TStep t(451, {onPlane, 0, 4, 7, -1, onPlane});
    SetSurfaceStepText(t, 2, "A-H");
    TExecContext tctx = rig.Context(t, true);
    EXPECT_EQ(rig.table.Execute(451, tctx, nullptr), CodeCoplanar);
    t.refs[5] = 7;
    t.refs[3] = onPlane;
    EXPECT_EQ(rig.table.Execute(451, tctx, nullptr), 0);
    EXPECT_FALSE(rig.Fig().defined[7]);
}

// --- section faces, labels, kinds without cut points ---------------------------------------

// The cut's section faces chain on-plane points of solids that are not listed too.
TEST(PlaneCutSections, OnPlanePointsOfOtherSolidsChain) {
    TSolidRig rig;
    kvtest::CutCube(rig);
    TFigureModel& m = rig.Fig();
    const int16_t a = rig.Point(3, 0, 0.5L), b = rig.Point(4, 0, 0.5L), c = rig.Point(4, 1, 0.5L);
    rig.Face({a, b, c});
    const TStep cut = kvtest::CutByEquationText(rig, "0,0,1,0.5,", "A-H");
    ASSERT_EQ(rig.Command(cut), 0);
    // The four side faces' halves, then the triangle's points as a section face.
    ASSERT_EQ(m.LastFace(), 6 + 1 + 4);
    EXPECT_EQ(m.faces[11].count, 3);
    EXPECT_EQ(std::vector<int16_t>(m.faces[11].vertices, m.faces[11].vertices + 4),
              (std::vector<int16_t>{a, b, c, a}));
}

TEST(PlaneCutSections, HiddenNewLabelsAndSavedLabels) {
    for (const bool hide : {false, true}) {
        TSolidRig rig;
        kvtest::CutCube(rig);
        TStep cut = kvtest::CutByEquationText(rig, "0,0,1,0.5,", "A-H");
        if (hide) cut.refs[StepRefCount - 2] = 1;
        ASSERT_EQ(rig.Command(cut), 0);
        const TFigureModel& m = rig.Fig();
        for (int i = 8; i <= m.LastPoint(); ++i)
            if (m.defined[i]) {
                EXPECT_EQ(m.attrs[i].labelShown, hide ? 0 : 1) << i;
            }
    }
}

// A sphere-plane circle gets no cut points; a sphere three, a cylinder four.
TEST(PlaneCutSections, CutRoomCountByKind) {
    struct TCase {
        int16_t kind;
        int points;
    } cases[] = {{KindCylinder, 4},
                 {KindCone, 4},
                 {KindSphere, 3},
                 {KindDisc, 2},
                 {KindEllipse, 2},
                 {KindParabola, 2},
                 {KindSpherePlaneCircle, 0},
                 {KindLatitude, 0}};
    for (const TCase& k : cases) {
        TSolidRig rig;
        const int16_t a = rig.Point(0, 0, 0), b = rig.Point(0, 0, 1), c = rig.Point(1, 0, 0),
                      d = rig.Point(0, 1, 0);
        AddFramedSurface(rig.Fig(), TSurfaceRec(k.kind, a, b, c, d, 1, 1, 1, 1));
        EXPECT_EQ(CutRoomCount(rig.model, "A-D"), k.points) << k.kind;
    }
}

// --- replays -----------------------------------------------------------------------------------

// A history of cuts: a cube cut by equation and then discarded, a prism cut by an
// oriented plane, a sphere and a cylinder cut by three points.
void BuildCutHistory(TSolidRig& rig) {
    kvtest::AddSurfacePointRow(rig);
    auto point = [&rig](Real x, Real y, Real z) { return kvtest::AppendSurfacePoint(rig, x, y, z); };
    for (int z = 0; z < 2; ++z)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                point(x, y, z);
    for (const auto& f : std::vector<std::vector<int16_t>>{
             {0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}}) {
        TStep face(380, {f[0], f[1], f[2], f[3]});
        face.variant = 1;
        face.refs[StepRefCount - 1] = 4;
        ASSERT_EQ(kvtest::AppendSurfaceStep(rig, face), 0);
    }
    const int16_t o = point(5, 0, 0), n = point(5, 0, 2);
    TStep sphere(361, {o, n, 0});
    ASSERT_EQ(kvtest::AppendSurfaceStep(rig, sphere), 0);
    TStep cylinder(351, {0, o, n, 0});
    cylinder.SetTexts("0.5", "", "");
    ASSERT_EQ(kvtest::AppendSurfaceStep(rig, cylinder), 0);
    const int16_t A = point(0, 0, 0.3L), B = point(1, 0, 0.4L), C = point(0, 1, 0.5L);
    auto run = [&rig](TStep s) {
        s.lastPoint = static_cast<int16_t>(rig.Fig().LastPoint() + CutRoomCount(rig.model, s.FieldText(2)));
        ASSERT_EQ(kvtest::AppendSurfaceStep(rig, s), 0) << s.type;
    };
    TStep byEquation(448);
    byEquation.SetText("1,1,1,1.5,");
    SetSurfaceStepText(byEquation, 2, "A-H");
    run(byEquation);
    TStep discard(449);
    discard.SetText("1,1,1,1.5,");
    SetSurfaceStepText(discard, 2, "A-H");
    discard.refs[3] = 7;
    run(discard);
    TStep curved(448, {A, B, C});
    curved.variant = 1;
    SetSurfaceStepText(curved, 2, "I-Z");
    run(curved);
    TStep oriented(450, {A, 0, 4});
    SetSurfaceStepText(oriented, 2, "A-Z");
    run(oriented);
}

TEST(PlaneCutReplay, FirstExecutionAndReplaysGiveTheSameTables) {
    TSolidRig rig;
    BuildCutHistory(rig);
    ASSERT_FALSE(HasFatalFailure());
    const kvtest::TSurfaceTables first = kvtest::SurfaceTablesOf(rig.Fig());
    EXPECT_GT(rig.Fig().LastSurface(), 2);
    TReplayer replayer(rig.Fig(), rig.table, rig.env);
    for (int pass = 0; pass < 2; ++pass) {
        replayer.Replay(rig.history.Steps());
        EXPECT_EQ(kvtest::SurfaceTablesOf(rig.Fig()), first) << pass;
    }
    kvtest::StartCountingAllocations();
    replayer.Replay(rig.history.Steps());
    EXPECT_EQ(kvtest::StopCountingAllocations(), 0);
}

// Damaged copies of the history that pass the static checks replay without a fault
// and without passing a table.
TEST(PlaneCutReplay, MutatedHistoriesReplayWithinTheTables) {
    TSolidRig rig;
    BuildCutHistory(rig);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<TStep> valid(rig.history.Steps().begin(), rig.history.Steps().end());
    EXPECT_GT(kvtest::ReplayMutatedSolidHistory(rig, valid, 55, 300), 0);
}

// The static checks of stored cut steps: the plane's points, the vertex and the
// recorded last point index within the tables.
TEST(PlaneCutReplay, StoredStepsOutsideTheTablesAreRefused) {
    TSolidRig rig;
    struct TCase {
        int16_t type;
        int ref;
        int16_t value;
        bool fits;
    } cases[] = {
        {448, 0, 7877, true},  {448, 2, 7878, false}, {449, 3, 7878, false}, {449, 3, -1, true},
        {450, 4, 7878, false}, {451, 5, 7878, false}, {451, 5, 12, true},    {450, 0, -2, false},
    };
    for (const TCase& k : cases) {
        TStep s(k.type);
        s.refs[k.ref] = k.value;
        EXPECT_EQ(StoredStepFits(s, rig.table, SolidStepShapes(), rig.Fig().Capacities()), k.fits)
            << k.type << " ref " << k.ref << " = " << k.value;
    }
    for (const int16_t last : {int16_t{-2}, int16_t{7878}}) {
        TStep s(448);
        s.lastPoint = last;
        EXPECT_FALSE(StoredStepFits(s, rig.table, SolidStepShapes(), rig.Fig().Capacities())) << last;
    }
}

// --- SLICE in the solid window's formulas ------------------------------------------------------

class PlaneCutSlice : public ::testing::Test {
protected:
    void SetUp() override {
        kvtest::Script().Clear();
        w = std::make_unique<kvtest::TSolidTestWin>();
    }
    int16_t Point(Real x, Real y, Real z) {
        return w->Command(TStep(kv::StepTypePointByCoordinates3D, {}, {x, y, z, 1}));
    }
    void Face(std::initializer_list<int16_t> v) {
        TFaceRec f;
        std::vector<int16_t> list(v);
        f.SetVertices(static_cast<int>(list.size()), list.data());
        w->Figure().AddFace(f);
    }
    // The unit cube A-H, then I, J, K on the plane z = 0.5 beside it.
    void CubeAndPlane() {
        for (int z = 0; z < 2; ++z)
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 2; ++x)
                    Point(x, y, z);
        Face({0, 2, 3, 1});
        Face({4, 5, 7, 6});
        Face({0, 1, 5, 4});
        Face({2, 6, 7, 3});
        Face({0, 4, 6, 2});
        Face({1, 3, 7, 5});
        // Off the cube's edges: no crossing of the cut coincides with them.
        Point(5, 5, 0.5L), Point(6, 5, 0.5L), Point(5, 6, 0.5L);
    }
    int16_t Eval(const std::string& formula, Real& value) {
        std::string text = formula;
        TVec3 v;
        const int16_t code = w->Evaluate(text, v);
        value = v.x;
        return code;
    }
    std::unique_ptr<kvtest::TSolidTestWin> w;
};

TEST_F(PlaneCutSlice, BeforeAndAfterTheCut) {
    CubeAndPlane();
    Real area = 0;
    EXPECT_EQ(Eval("[SLICE](IJK,ABCDEFGH)", area), CodeNotFound);
    TStep cut(448, {8, 9, 10});
    cut.variant = 1;
    SetSurfaceStepText(cut, 2, "A-H");
    cut.lastPoint = static_cast<int16_t>(w->Figure().LastPoint() + CutRoomCount(w->SolidModel(), "A-H"));
    ASSERT_EQ(w->Command(cut), 0);
    // The cut's points are L-W; the listed undefined ones take no part.
    // An area (kind 2), also inside a longer formula.
    EXPECT_EQ(Eval("[SLICE](IJK,ABCDEFGHLMNOPQRSTUVW)", area), -2);
    EXPECT_NEAR(static_cast<double>(area), 1, 1e-15);
    EXPECT_LE(Eval("2*[SLICE](IJK,ABCDEFGHLMNOPQRSTUVW)+1", area), 0);
    EXPECT_NEAR(static_cast<double>(area), 3, 1e-15);

    // The formula leaves the selection, the cut's side marks, the planes and the edge
    // list as they were, and needs no edge list built by the view.
    TFigureModel& m = w->Figure();
    TSolidModel& model = w->SolidModel();
    TCutWork& cutWork = dynamic_cast<TSolidHooks&>(w->GeometryHooks()).CutWork();
    for (int i = 0; i < MaxPoints; ++i)
        m.selected[i] = static_cast<uint8_t>(i % 3 == 0), cutWork.side[i] = static_cast<int16_t>(i % 5);
    model.currentPlane = TPlaneRec{1, 2, 3, 4};
    model.cuttingPlane = TPlaneRec{5, 6, 7, 8};
    model.edges.Clear();
    EXPECT_EQ(Eval("[SLICE](IJK,ABCDEFGHLMNOPQRSTUVW)", area), -2);
    EXPECT_NEAR(static_cast<double>(area), 1, 1e-15);
    for (int i = 0; i < MaxPoints; ++i) {
        ASSERT_EQ(m.selected[i], i % 3 == 0) << i;
        ASSERT_EQ(cutWork.side[i], i % 5) << i;
    }
    EXPECT_EQ(model.currentPlane.d, 4);
    EXPECT_EQ(model.cuttingPlane.d, 8);
    EXPECT_EQ(model.edges.Count(), 0);
}

TEST_F(PlaneCutSlice, FormsAndCodes) {
    CubeAndPlane();
    // A square in the plane z = 0.5 beside the cube, with its own edges: L-O.
    const int16_t L = static_cast<int16_t>(w->Figure().LastPoint() + 1);
    Point(3, 0, 0.5L), Point(5, 0, 0.5L), Point(5, 2, 0.5L), Point(3, 2, 0.5L);
    Face({L, static_cast<int16_t>(L + 1), static_cast<int16_t>(L + 2), static_cast<int16_t>(L + 3)});
    std::string sixtyOne = "[SLICE](IJK,";
    for (int k = 0; k < 15; ++k)
        sixtyOne += "LMNO";
    std::string sixty = sixtyOne + ")";
    sixtyOne += "L)";
    struct TCase {
        std::string formula;
        int16_t code;
        Real area;
    } cases[] = {
        {"[SLICE](IJK,LMNO)", -2, 4},
        // Only listed points take part: the cube's points are on neither side.
        {"[SLICE](IJK,LMNOA)", -2, 4},
        {"[SLICE](IJK,LMN)", CodeCannotUnderstand, 0},
        {"[SLICE](IJ,LMNO)", CodeCannotUnderstand, 0},
        {"[SLICE](IJK,LMNO+1)", CodeNotFound, 0},
        {"[SLICE](IJZ,LMNO)", CodeNotFound, 0},
        {"[SLICE](IJK,LMNOZ)", CodeNotFound, 0},
        {"[SLICE](IJK,ABCDEFGH)", CodeNotFound, 0},
        {sixty, -2, 4},
        {sixtyOne, CodeOutOfRange, 0},
        {"[SLICE](IJK,LMNO)+[SLICE](IJK,LMNO)", -2, 8},
    };
    for (const TCase& k : cases) {
        Real area = 0;
        EXPECT_EQ(Eval(k.formula, area), k.code) << k.formula;
        if (k.code < 0) {
            EXPECT_NEAR(static_cast<double>(area), static_cast<double>(k.area), 1e-15) << k.formula;
        }
    }
}

// After the first evaluation a SLICE formula allocates nothing.
TEST_F(PlaneCutSlice, EvaluationAllocatesNothing) {
    CubeAndPlane();
    const int16_t L = static_cast<int16_t>(w->Figure().LastPoint() + 1);
    Point(3, 0, 0.5L), Point(5, 0, 0.5L), Point(5, 2, 0.5L), Point(3, 2, 0.5L);
    Face({L, static_cast<int16_t>(L + 1), static_cast<int16_t>(L + 2), static_cast<int16_t>(L + 3)});
    const std::string formula = "[SLICE](IJK,LMNO)*2";
    std::string text = formula;
    TVec3 v;
    ASSERT_LE(w->Evaluate(text, v), 0);
    kvtest::StartCountingAllocations();
    for (int k = 0; k < 5; ++k) {
        text = formula;
        w->Evaluate(text, v);
    }
    EXPECT_EQ(kvtest::StopCountingAllocations(), 0);
    EXPECT_NEAR(static_cast<double>(v.x), 8, 1e-15);
}

// A section chain of 24 points is a polygon; one of 25 is dropped.
TEST(PlaneCutSliceChains, TwentyFiveVerticesAreTooMany) {
    for (const int n : {24, 25}) {
        TSolidRig rig;
        TFigureModel& m = rig.Fig();
        std::vector<int16_t> ring;
        for (int k = 0; k < n; ++k)
            ring.push_back(rig.Point(cosl(2 * kv::Pi80 * k / n), sinl(2 * kv::Pi80 * k / n), 0));
        const int16_t apex = rig.Point(0, 0, 1);
        for (int k = 0; k < n; ++k)
            rig.Face({ring[static_cast<size_t>(k)], ring[static_cast<size_t>((k + 1) % n)], apex});
        const int16_t a = rig.Point(0, 0, 0), b = rig.Point(1, 0, 0), c = rig.Point(0, 1, 0);
        std::vector<int16_t> list = ring;
        list.push_back(apex);
        TCutWork work;
        Real area = -1;
        const int16_t code = SectionArea(m, work, rig.model.planeTolerance, a, b, c, list.data(),
                                         static_cast<int>(list.size()), area);
        if (n == 24) {
            ASSERT_EQ(code, 0);
            EXPECT_NEAR(static_cast<double>(area), 12 * sin(2 * 3.14159265358979323846 / 24), 1e-14);
        } else {
            EXPECT_EQ(code, CodeNotFound);
        }
    }
}

} // namespace
