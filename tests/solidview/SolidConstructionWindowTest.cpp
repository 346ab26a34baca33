// The solid window's construction commands: their items ungreyed by the points they
// need; and a prism or pyramid handed over from a plane window: the solid kind's
// receiver opens a solid window titled as asked, with the notepad kept, and builds the
// solid on the base points at z = 0 with the plane's labels, as one step that replays.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/model/HandOvers.h"
#include "framework/WindowFactory.h"
#include "kernel/LabelCode.h"
#include "platform/Application.h"
#include "solidview/FigrRMWin.h"
#include "solidview/SolidKinds.h"
#include "support/ScriptedMessages.h"

using namespace kv;

namespace {

// A plane figure's tables: points 0..n-1 on a circle, labelled A, B, C, ...
struct TPlaneBaseTables {
    explicit TPlaneBaseTables(int n) : points(static_cast<size_t>(n)), attrs(static_cast<size_t>(n)) {
        // Five points to a row: i / 5 is an integer division giving the row, and odd indices sit
        // 0.25 higher. Points 0, 1, 2 are (0, 0), (1, 0.25), (2, 0), so even the smallest base is
        // not collinear; point 7 is (2, 1.25).
        for (int i = 0; i < n; ++i) {
            points[static_cast<size_t>(i)] = TVec2(i % 5, i / 5 + (i % 2) * 0.25L);
            // The label code equals the plane index, so a label found in the solid tells which
            // plane point it came from.
            attrs[static_cast<size_t>(i)].labelCode = static_cast<int16_t>(i);
        }
    }
    // Hands over the complete tables; base picks points from them by index, and its order is the
    // order of the solid's base.
    TSolidOnBase Solid(bool prism, std::vector<int16_t> base, TWindow* owner) const {
        TSolidOnBase s;
        s.prism = prism;
        s.owner = owner;
        s.title = prism ? "prisma.kv3" : "pirâmide.kv3";
        s.base = std::move(base);
        s.points = points;
        s.attrs = attrs;
        s.apexOffset = TVec3(0.5L, 0, 2);
        return s;
    }
    std::vector<TVec2> points;
    std::vector<TPointAttr> attrs;
};

TEST(SolidConstructionMenu, ItemsNeedTheirPoints) {
    TFigrRMWin w(nullptr, "sem nome1.kv3");
    const struct {
        int id;
        int points; // fewest points that ungrey it
    } cases[] = {{610, 0}, {613, 0}, {614, 0}, {615, 4}, {621, 4}, {624, 4}, {674, 6}, {638, 2},
                 {623, 2}, {636, 2}, {622, 2}, {620, 2}, {625, 2}, {632, 0}, {635, 0}, {631, 0},
                 {626, 0}, {633, 0}, {634, 0}, {660, 0}, {661, 0}, {662, 0}, {659, 0}};
    // The checks run before the point is added, so n is the number of points in the figure. An
    // item that needs 4 must still be grey at n = 3 and enabled at n = 4.
    for (int n = 0; n <= 6; ++n) {
        for (const auto& c : cases)
            EXPECT_EQ(w.QueryCommand(c.id).Enabled(), n >= c.points) << c.id << " with " << n << " points";
        // The points (n, n², 1) lie on a parabola, so they are distinct and no three are
        // collinear.
        w.Figure().AddPoint3D(n, n * n, 1, -1, -1);
    }
}

// The random tetrahedron is a random pyramid on three sides, drawn once: its replay
// gives the same points.
TEST(SolidConstructionMenu, RandomTetrahedronIsARandomPyramidThatReplays) {
    TFigrRMWin w(nullptr, "sem nome1.kv3");
    ASSERT_TRUE(w.QueryCommand(1207).Enabled());
    ASSERT_TRUE(w.Command(1207));
    ASSERT_EQ(w.History().Count(), 1);
    const TStep& s = w.History()[0];
    EXPECT_EQ(s.type, 307);
    EXPECT_EQ(s.variant, 1);
    EXPECT_EQ(s.refs[0], 3);
    EXPECT_EQ(s.refs[1], 1);
    const TFigureModel& f = w.Figure();
    // Three base points and the apex end at index 3; three sides and the base also make four
    // faces.
    ASSERT_EQ(f.LastPoint(), 3);
    EXPECT_EQ(f.LastFace(), 3);
    // f refers to the live figure that the replay rebuilds, so the coordinates are copied out
    // first. They are compared exactly, since a fresh random draw would differ.
    std::vector<TVec3> first;
    for (int i = 0; i <= 3; ++i)
        first.push_back(f.points3[i]);
    w.ReplayHistory(nullptr, 0);
    ASSERT_EQ(f.LastPoint(), 3);
    for (int i = 0; i <= 3; ++i) {
        EXPECT_EQ(f.points3[i].x, first[static_cast<size_t>(i)].x) << i;
        EXPECT_EQ(f.points3[i].y, first[static_cast<size_t>(i)].y) << i;
        EXPECT_EQ(f.points3[i].z, first[static_cast<size_t>(i)].z) << i;
    }
}

TEST(SolidOnPlaneBase, TheReceiverOpensAWindowWithTheSolid) {
    TWindowFactory factory;
    RegisterSolidWindowKinds(factory);
    ASSERT_TRUE(factory.TakesHandOver<TSolidOnBase>(TWindowKind::Solid));
    const TPlaneBaseTables plane(3);
    // On three base points a prism has 2 * 3 points and 3 + 2 faces, a pyramid 3 + 1 of each.
    const struct {
        bool prism;
        int points, faces;
    } cases[] = {{true, 6, 5}, {false, 4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prism);
        TWindow owner(nullptr, "dono");
        kvtest::Script().Clear();
        TFigrRWin* made = nullptr;
        // The base is deliberately not in table order: solid point 0 must be plane point 2, and
        // solid point 1 plane point 0 with label code 0.
        ASSERT_EQ(OpenSolidOnPlaneBase(plane.Solid(c.prism, {2, 0, 1}, &owner), &factory, &made), 0);
        auto* solid = dynamic_cast<TFigrRMWin*>(made);
        ASSERT_NE(solid, nullptr);
        EXPECT_EQ(solid->Owner(), &owner);
        EXPECT_EQ(solid->Caption(), c.prism ? "prisma.kv3" : "pirâmide.kv3");
        EXPECT_TRUE(solid->HasNotepad());
        EXPECT_TRUE(solid->IsCreated());
        ASSERT_EQ(solid->History().Count(), 1);
        const TStep& step = solid->History()[0];
        EXPECT_EQ(step.type, 300);
        EXPECT_EQ(step.refs[0], 3);
        EXPECT_EQ(step.refs[1], 2); // the label of plane point 2
        // Here 1 marks the prism, while the random pyramid's step 307 also stores 1; the variant
        // has to be read together with the step type.
        EXPECT_EQ(step.variant, c.prism ? 1 : 0);
        const TFigureModel& f = solid->Figure();
        EXPECT_EQ(f.LastPoint(), c.points - 1);
        EXPECT_EQ(f.LastFace(), c.faces - 1);
        EXPECT_EQ(f.points3[0].x, plane.points[2].x);
        EXPECT_EQ(f.points3[0].y, plane.points[2].y);
        EXPECT_EQ(f.points3[0].z, 0);
        EXPECT_EQ(f.LabelCodeOf(1), 0);
        EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
        // The step replays into the same solid.
        const TVec3 top = f.points3[f.LastPoint()];
        solid->ReplayHistory(nullptr, 0);
        EXPECT_EQ(f.LastPoint(), c.points - 1);
        EXPECT_EQ(f.points3[f.LastPoint()].z, top.z);
        EXPECT_EQ(f.points3[f.LastPoint()].x, top.x);
        // The flag is cleared before the explicit delete, which runs while owner, the window's
        // owner, is still alive.
        SetDeleteWhenShutDown(solid, false);
        delete solid;
    }
}

TEST(SolidOnPlaneBase, BasesOutsideThreeTo24PointsAreOutOfRange) {
    // Thirty points cover even the base of 25, so its refusal comes from the count and not from an
    // index outside the tables.
    const TPlaneBaseTables plane(30);
    // Both sides of each limit: 2 and 25 give code 17, 3 and 24 build.
    const struct {
        int n;
        int16_t code;
    } cases[] = {{2, 17}, {3, 0}, {24, 0}, {25, 17}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        kvtest::Script().Clear();
        // A fresh window for each case keeps the expected step and point counts absolute.
        TFigrRMWin w(nullptr, "prisma.kv3");
        std::vector<int16_t> base;
        for (int i = 0; i < c.n; ++i)
            base.push_back(static_cast<int16_t>(i));
        const TSolidOnBase s = plane.Solid(true, base, nullptr);
        EXPECT_EQ(w.BuildSolidOnPlaneBase(1, c.n, base.data(), s.points, s.attrs, s.apexOffset), c.code);
        EXPECT_EQ(w.History().Count(), c.code ? 0 : 1);
        // A refusal leaves the point table empty, with last index -1; a prism on 24 points has 48,
        // so its last index is 47.
        EXPECT_EQ(w.Figure().LastPoint(), c.code ? -1 : 2 * c.n - 1);
        EXPECT_EQ(kvtest::CountMessages(c.code), c.code ? 1 : 0);
    }
}

} // namespace
