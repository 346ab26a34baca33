// The spherical tilings window: the groups "&Tess" accepts and the refusals that leave
// the figure as it was, the fills of each group covering half the sphere (areas by the
// Van Oosterom-Strackee formula, one cross-checked by Girard's theorem in mpmath), the
// fill colour of slot 5, a vertex dragged with the mouse turning the whole tiling as
// one body, and every menu item on a (2,3,5) tiling.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/dialogs/FillDlg.h"
#include "engine/model/History.h"
#include "engine/model/StepTypes.h"
#include "kernel/Sphere.h"
#include "platform/Clipboard.h"
#include "special/support/TilingTestWin.h"
#include "sphere/exec/SphereTess.h"
#include "sphere/support/SphereGirard.h"
#include "support/MenuCommands.h"
#include "support/ScriptedMessages.h"

using namespace kv;

namespace {

// Drives the spherical tilings window by calling its commands and mouse handlers directly, without
// a launcher or a native event queue. Tests build a group, then read the figure, the history and
// the group back, comparing them with counts and areas worked out independently. Replaying the
// history is the recurring check that the recorded steps alone give the figure again. Refusals are
// judged by the code returned, the message shown and the figure left unchanged.
class TSphTilingWin : public kvtest::TSphTilingTestWin {
public:
    TPoint PixelOfPoint(int i) const {
        int32_t x = 0, y = 0;
        ProjectToPixel(Figure().points3[i], x, y);
        return {x, y};
    }
    // Sends a press, `steps` moves and a release straight to the handlers. Each move is computed
    // from the start, so rounding does not add up: 25 pixels in 8 steps give 3, 6, 9, 12, 15, 18,
    // 21 and 25.
    void DragLeft(TPoint from, TPoint to, int steps) {
        TMouseInfo m;
        m.x = from.x;
        m.y = from.y;
        m.button = TMouseButton::Left;
        m.leftDown = true;
        EvLButtonDown(m);
        for (int i = 1; i <= steps; ++i) {
            TMouseInfo move;
            move.x = from.x + (to.x - from.x) * i / steps;
            move.y = from.y + (to.y - from.y) * i / steps;
            move.leftDown = true;
            EvMouseMove(move);
        }
        TMouseInfo up;
        up.x = to.x;
        up.y = to.y;
        up.button = TMouseButton::Left;
        EvLButtonUp(up);
    }
};

// `kind` and `n` are what the build is called with, the rest is what it must give. For the group
// (2,2,n) the figure has 2n + 2 points (two poles and 2n on the equator), n + 1 lines and 2n
// fills: 102, 51 and 100 for n = 50.
struct TSphTilingCase {
    int kind, n;
    int16_t p, q, r;
    int points, lines, fills;
};

// The counts are those of the independent check of the step (tools/check_sphere_tess.py).
constexpr TSphTilingCase SphTilingCases[] = {
    {0, 3, 2, 2, 3, 8, 4, 6},   {0, 50, 2, 2, 50, 102, 51, 100}, {1, 0, 2, 3, 3, 14, 6, 12},
    {2, 0, 2, 3, 4, 26, 9, 24}, {3, 0, 2, 3, 5, 62, 15, 60},
};

// Written without spaces because the step's text and the file name are compared with it character
// by character.
std::string SphTilingName(int p, int q, int r) {
    return "(" + std::to_string(p) + "," + std::to_string(q) + "," + std::to_string(r) + ")";
}

// The area of the spherical triangle abc (Van Oosterom and Strackee).
long double SphTilingTriangleArea(TVec3 a, TVec3 b, TVec3 c) {
    // The corners must be unit vectors; the absolute value makes their order round the triangle
    // irrelevant. For the three coordinate axes num and den are both 1, so the area is 2 atan(1) =
    // pi/2, an eighth of the sphere.
    const long double num = std::fabs(Vec3Dot(a, Vec3Cross(b, c)));
    const long double den = 1 + Vec3Dot(a, b) + Vec3Dot(b, c) + Vec3Dot(c, a);
    return 2 * std::atan2(num, den);
}

// The pairs come in a fixed order, so the same index before and after a drag means the same two
// points.
std::vector<Real> SphTilingGram(const TFigureModel& f) {
    std::vector<Real> g;
    for (int i = 0; i <= f.LastPoint(); ++i)
        for (int j = i; j <= f.LastPoint(); ++j)
            g.push_back(Vec3Dot(f.points3[i], f.points3[j]));
    return g;
}

} // namespace

TEST(SphTilingGroups, EachGroupIsBuiltWithItsTitleCountsAndFillsOfHalfTheSphere) {
    for (const TSphTilingCase& c : SphTilingCases) {
        const std::string name = SphTilingName(c.p, c.q, c.r);
        SCOPED_TRACE(name);
        TSphTilingWin w;
        ASSERT_EQ(w.BuildSphericalTiling(c.kind, c.n), 0);
        EXPECT_EQ(w.Group()[0], c.p);
        EXPECT_EQ(w.Group()[1], c.q);
        EXPECT_EQ(w.Group()[2], c.r);
        ASSERT_EQ(w.History().Count(), 1);
        const TStep& step = w.History().Steps()[0];
        EXPECT_EQ(step.type, StepTypeSphericalTess);
        EXPECT_EQ(step.refs[0], c.kind);
        // The step keeps the accented letter as the single byte E9, while the file name has it as
        // the source file writes it, hence the two spellings of one title.
        EXPECT_EQ(std::string(step.FieldText(0)), "mosaico esf\xe9rico" + name);
        EXPECT_EQ(w.FileName(), "mosaico esférico" + name);
        const TFigureModel& f = w.Figure();
        EXPECT_EQ(f.LastPoint() + 1, c.points);
        EXPECT_EQ(f.LastSegment() + 1, c.lines);
        ASSERT_EQ(f.fillRegions.Count(), c.fills);
        long double total = 0;
        const int16_t colour = w.Colors().indices[FillColourSlot];
        for (const TFillRegion& region : f.fillRegions.regions) {
            // A -1 in the fourth place marks a region of three corners; the area below reads only
            // the first three.
            ASSERT_EQ(region.points[3], -1);
            EXPECT_EQ(region.colour, colour);
            const long double area = SphTilingTriangleArea(
                f.points3[region.points[0]], f.points3[region.points[1]], f.points3[region.points[2]]);
            // Each triangle has the angles pi/p, pi/q, pi/r.
            EXPECT_NEAR(static_cast<double>(area),
                        static_cast<double>(kv::Pi80 * (1.0L / c.p + 1.0L / c.q + 1.0L / c.r - 1)), 1e-15);
            total += area;
        }
        // For (2,3,5) each fill has the area pi/30 and 60 of them make 2 pi, half of the sphere's
        // 4 pi. The tolerance is wider than for one triangle because up to 100 rounded areas are
        // added.
        EXPECT_NEAR(static_cast<double>(total), static_cast<double>(2 * kv::Pi80), 1e-13);
        EXPECT_TRUE(w.ReplaysCleanly());
    }
}

TEST(SphTilingGroups, OneFillAgreesWithGirardsTheorem) {
    TSphTilingWin w;
    ASSERT_EQ(w.BuildSphericalTiling(TessKind235, 0), 0);
    const TFillRegion& region = w.Figure().fillRegions.regions[0];
    const long double girard =
        kvtest::SphereGirardArea(w.Figure(), region.points[0], region.points[1], region.points[2]);
    // NaN stands for a missing interpreter and has to be caught here, since a comparison with NaN
    // fails.
    if (std::isnan(girard)) GTEST_SKIP() << "python3 with mpmath is not available";
    EXPECT_NEAR(static_cast<double>(girard), static_cast<double>(kv::Pi80 / 30), 1e-15);
}

TEST(SphTilingGroups, OutOfRangeDihedralGroupsLeaveTheTiling) {
    TSphTilingWin w;
    ASSERT_EQ(w.BuildSphericalTiling(TessKind235, 0), 0);
    const int points = w.Figure().LastPoint();
    // 2 and 51 lie just outside the range, whose ends 3 and 50 are built in the table of cases.
    // Clearing the script in each round makes the count of messages belong to one call.
    for (int n : {51, 2, 0, -3}) {
        SCOPED_TRACE(n);
        kvtest::Script().Clear();
        EXPECT_EQ(w.BuildSphericalTiling(TessKindDihedral, n), 17);
        EXPECT_EQ(kvtest::CountMessages(17), 1);
    }
    EXPECT_EQ(w.Figure().LastPoint(), points);
    EXPECT_EQ(w.History().Count(), 1);
    // Still the 5 of (2,3,5): a refused n must not reach the group.
    EXPECT_EQ(w.Group()[2], 5);
}

TEST(SphTilingGroups, TheDihedralPromptReadsLeadingDigits) {
    TSphTilingWin w;
    // The group at first is (2, 3, 4): the prompt offers its r.
    kvtest::AnswerPrompt("50x");
    ASSERT_TRUE(w.Command(CmSphericalTessFirstId));
    EXPECT_EQ(w.Group()[2], 50);
    EXPECT_EQ(w.Figure().LastPoint() + 1, 102);
    kvtest::AnswerPrompt("51");
    // Command returns true for the refused 51 as well, so the outcome is read from the message and
    // the group.
    ASSERT_TRUE(w.Command(CmSphericalTessFirstId));
    EXPECT_EQ(kvtest::CountMessages(17), 1);
    EXPECT_EQ(w.Group()[2], 50);
    kvtest::AnswerPrompt(nullptr);
    ASSERT_TRUE(w.Command(CmSphericalTessFirstId));
    EXPECT_EQ(w.History().Count(), 1);
    // The other items build without asking.
    ASSERT_TRUE(w.Command(CmSphericalTessFirstId + 1));
    EXPECT_EQ(w.Group()[2], 3);
    EXPECT_EQ(w.Figure().LastPoint() + 1, 14);
}

TEST(SphTilingWindow, TheFillColourRecoloursEveryFill) {
    TSphTilingWin w;
    ASSERT_EQ(w.BuildSphericalTiling(TessKind234, 0), 0);
    // One fill is given a colour of its own first, so that the change has to reach a region that
    // no longer matches the slot.
    w.Figure().fillRegions.regions[3].colour = 2;
    // Picks a colour that differs from the present one: 9 becomes 10, anything else becomes 9.
    const int16_t colour = w.Colors().indices[FillColourSlot] == 9 ? 10 : 9;
    w.Colors().indices[FillColourSlot] = colour;
    // ColorChanged takes the slot's callback code, not its index.
    w.ColorChanged(w.Colors().callbackCodes[FillColourSlot]);
    for (const TFillRegion& region : w.Figure().fillRegions.regions)
        EXPECT_EQ(region.colour, colour);
}

TEST(SphTilingWindow, ItsSetUp) {
    TSphTilingWin w;
    EXPECT_EQ(w.MouseMode(), MouseModeDragPoints);
    EXPECT_TRUE(w.HideLines());
    EXPECT_EQ(w.Group()[1], 3);
    EXPECT_EQ(w.Group()[2], 4);
    EXPECT_EQ(w.Colors().callbackCodes[FillColourSlot], 8);
    EXPECT_GE(w.Colors().indices[FillColourSlot], 4);
    EXPECT_LE(w.Colors().indices[FillColourSlot], 10);
    EXPECT_TRUE(w.CanClose());
}

TEST(SphTilingWindow, ADraggedVertexTurnsTheWholeTilingRigidly) {
    TSphTilingWin w;
    ASSERT_EQ(w.BuildSphericalTiling(TessKind235, 0), 0);
    // The view must be fitted before the pixel of the vertex is worked out, or the press would
    // miss it.
    w.FitViewToScene();
    const TFigureModel& f = w.Figure();
    // A visible vertex near the middle of the disc.
    int vertex = -1;
    for (int i = 0; i <= f.LastPoint() && vertex < 0; ++i)
        if (f.points3[i].z > 0.5L && w.IsPointVisible(i)) vertex = i;
    if (vertex < 0)
        for (int i = 0; i <= f.LastPoint() && vertex < 0; ++i)
            if (w.IsPointVisible(i)) vertex = i;
    ASSERT_GE(vertex, 0);
    const std::vector<Real> before = SphTilingGram(f);
    const TVec3 start = f.points3[vertex];
    const TPoint from = w.PixelOfPoint(vertex);
    w.DragLeft(from, {from.x + 40, from.y + 25}, 8);
    // Shows that the drag took hold; an untouched tiling would pass the rigidity check below.
    EXPECT_GT(Vec3TaxicabDistance(f.points3[vertex], start), 0.05L);
    const std::vector<Real> after = SphTilingGram(f);
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i)
        ASSERT_NEAR(static_cast<double>(after[i]), static_cast<double>(before[i]), 1e-15) << i;
    // Every mirror followed its points.
    for (int s = 0; s <= f.LastSegment(); ++s)
        for (int k = 0; k < f.segments[s].count; ++k)
            EXPECT_NEAR(static_cast<double>(
                            Vec3Dot(f.segmentGreatCircles[s].pole, f.points3[f.segments[s].points[k]])),
                        0, 1e-15)
                << "line " << s;
    EXPECT_TRUE(w.ReplaysCleanly());
}

// Every item of the menu on a (2,3,5) tiling, dialogs cancelled, then accepted.
TEST(SphTilingMenuSweep, EveryItemLeavesAHistoryThatReplays) {
    std::vector<kvtest::TItem> items;
    {
        TSphTilingWin probe;
        kvtest::Collect(probe.MenuBar(), "", items);
    }
    // Guards the sweep against an empty list, with which the loops would run no checks and pass.
    ASSERT_GT(items.size(), 40u);
    for (bool accept : {false, true})
        for (const kvtest::TItem& item : items) {
            SCOPED_TRACE(std::to_string(item.id) + item.path + (accept ? " accepted" : " cancelled"));
            auto w = std::make_unique<TSphTilingWin>();
            ASSERT_EQ(w->BuildSphericalTiling(TessKind235, 0), 0);
            w->SetModified(false);
            kvtest::Script().Clear();
            // Four answers serve an item that opens several dialogs in turn; those left over are
            // dropped by the clearing after the command.
            if (accept)
                for (int i = 0; i < 4; ++i)
                    kvtest::Script().AnswerDialog().Press(IdOk);
            w->Command(item.id);
            kvtest::Script().Clear();
            // The ends of the tables are noted after the command and before the reset, because the
            // replay from empty tables has to arrive at these same ends.
            const TFigureModel::TTableEnds ends = w->Figure().TableEnds();
            EXPECT_FALSE(w->History().HasPending());
            w->ResetObjectTables();
            std::span<TStep> steps = w->History().Steps();
            // The steps run in their recorded order, since later ones may refer to objects made by
            // earlier ones. A positive result is an error code, so zero and below pass.
            for (size_t i = 0; i < steps.size(); ++i)
                EXPECT_LE(w->ExecuteStepOf(steps[i], nullptr), 0)
                    << "step " << i << " type " << steps[i].type;
            EXPECT_TRUE(w->Figure().TableEnds() == ends) << "the rebuilt tables end elsewhere";
            w->SetModified(false);
            // The clipboard outlives the window, so what a copying item left there would otherwise
            // be found by the next item that pastes.
            Clipboard::Empty();
        }
}

// A tiling step that fails is not committed: with the document left as it was (the
// clearing skipped here), the step finds the figure not empty and refuses with 6;
// what it made is given back and the earlier tiling stays whole.
TEST(SphTilingWindow, AFailingStepIsShownAndGivenBack) {
    class TNoClearWin : public TSphTilingWin {
    public:
        // True for the first build, which needs a cleared document; switched off before the
        // second, so that its step meets the (2,3,4) tiling.
        bool clear = true;
        void ClearDocument() override {
            if (clear) TSphTilingWin::ClearDocument();
        }
    } w;
    ASSERT_EQ(w.BuildSphericalTiling(TessKind234, 0), 0);
    // Copies taken before the failing build, as the figure itself is what that build works on.
    const auto ends = w.Figure().TableEnds();
    const int fills = w.Figure().fillRegions.Count();
    w.clear = false;
    kvtest::Script().Clear();
    EXPECT_EQ(w.BuildSphericalTiling(TessKind235, 0), 6);
    EXPECT_EQ(kvtest::CountMessages(6), 1);
    EXPECT_FALSE(w.History().HasPending());
    EXPECT_EQ(w.History().Count(), 1);
    EXPECT_TRUE(w.Figure().TableEnds() == ends);
    EXPECT_EQ(w.Figure().fillRegions.Count(), fills);
    EXPECT_TRUE(w.ReplaysCleanly());
}
