// The hyperbolic tilings window: the groups the dialog accepts and the depth it gives,
// the tiling against an independent build (tools/ref_hyperbolic_tiling.py, mpmath:
// counts, the fundamental triangle's sides and area), the refusals that leave the
// figure as it was, the fill colour of slot 5, the window's set-up and its figure
// layer's drawing, which allocates nothing once it has drawn.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "engine/dialogs/FillDlg.h"
#include "engine/model/History.h"
#include "engine/model/StepTypes.h"
#include "plane/FigrEWin.h"
#include "platform/Bitmap.h"
#include "platform/PaintDc.h"
#include "special/support/TilingTestWin.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::THypTilingTestWin;

namespace {

struct TGroupCase {
    int p, q, r;
    int16_t code, depth;
};

// Accepted groups with their depth, and the refusals: not hyperbolic (6), out of 2..9
// or too large (17).
constexpr TGroupCase GroupCases[] = {
    {5, 4, 3, 0, 3},  {2, 3, 7, 0, 4},  {2, 4, 4, 6, 0},   {3, 3, 3, 6, 0},
    {8, 8, 5, 17, 0}, {1, 4, 5, 17, 0}, {10, 3, 3, 17, 0}, {4, 4, 10, 17, 0},
    {7, 7, 7, 17, 0}, {2, 3, 6, 6, 0},  {3, 3, 4, 0, 4},   {6, 4, 4, 0, 2},
};

struct TReference {
    int p, q, r, depth, points, lines, fills;
    long double coshSides[3]; // opposite pi/p, pi/q, pi/r
    long double area;
};

// tools/ref_hyperbolic_tiling.py 5 4 3 3 2 3 7 4
constexpr TReference References[] = {
    {5,
     4,
     3,
     3,
     551,
     625,
     355,
     {1.898469488828765636636979L, 2.183761425457460003600992L, 2.579383830486264885519205L},
     0.6806784082777885350002394L},
    {2,
     3,
     7,
     4,
     221,
     110,
     176,
     {1.19888018728905615235504L, 1.152382435481243252620575L, 1.040349236829868117316194L},
     0.07479982508547126758244389L},
};

} // namespace

TEST(HypTilingGroups, TheDialogsTableOfAcceptedGroupsAndDepths) {
    for (const TGroupCase& c : GroupCases) {
        SCOPED_TRACE(std::to_string(c.p) + "," + std::to_string(c.q) + "," + std::to_string(c.r));
        const THyperbolicGroupCheck check = CheckHyperbolicGroup(c.p, c.q, c.r);
        EXPECT_EQ(check.code, c.code);
        if (c.code == 0) {
            EXPECT_EQ(check.depth, c.depth);
        }
    }
}

TEST(HypTilingGroups, ARefusalLeavesTheTilingAndTheGroup) {
    THypTilingTestWin w;
    ASSERT_EQ(w.BuildHyperbolicTiling(5, 4, 3), 0);
    const int points = w.Figure().LastPoint();
    for (const TGroupCase& c : GroupCases) {
        if (c.code == 0) continue;
        kvtest::Script().Clear();
        EXPECT_EQ(w.BuildHyperbolicTiling(c.p, c.q, c.r), c.code);
        EXPECT_EQ(kvtest::CountMessages(c.code), 1);
    }
    EXPECT_EQ(w.Figure().LastPoint(), points);
    EXPECT_EQ(w.History().Count(), 1);
    EXPECT_EQ(w.Group()[0], 5);
}

TEST(HypTilingGroups, TheDialogReadsLeadingDigits) {
    THypTilingTestWin w;
    kvtest::Script().AnswerDialog("HTESS").Type(211, "2").Type(212, "3x").Type(213, " 7").Press(IdOk);
    ASSERT_TRUE(w.Command(CmHyperbolicTessId));
    EXPECT_EQ(w.Group()[0], 2);
    EXPECT_EQ(w.Group()[1], 3);
    EXPECT_EQ(w.Group()[2], 7);
    ASSERT_EQ(w.History().Count(), 1);
    EXPECT_EQ(w.Figure().LastPoint() + 1, 221); // depth 4
    // Letters read as 0: out of range, the figure stays.
    kvtest::Script().AnswerDialog("HTESS").Type(211, "x").Press(IdOk);
    ASSERT_TRUE(w.Command(CmHyperbolicTessId));
    EXPECT_EQ(kvtest::CountMessages(17), 1);
    EXPECT_EQ(w.Group()[0], 2);
    // Cancelled: nothing.
    kvtest::Script().AnswerDialog("HTESS").Press(IdCancel);
    ASSERT_TRUE(w.Command(CmHyperbolicTessId));
    EXPECT_EQ(w.History().Count(), 1);
}

TEST(HypTilingFigure, CountsTrianglesAndAreaAgreeWithTheReference) {
    for (const TReference& ref : References) {
        SCOPED_TRACE(std::to_string(ref.p) + "," + std::to_string(ref.q) + "," + std::to_string(ref.r));
        THypTilingTestWin w;
        ASSERT_EQ(w.BuildHyperbolicTiling(ref.p, ref.q, ref.r), 0);
        const TFigureModel& f = w.Figure();
        const TStep& step = w.History().Steps()[0];
        EXPECT_EQ(step.type, StepTypeHyperbolicTess);
        EXPECT_EQ(step.refs[0], ref.p);
        EXPECT_EQ(std::string(step.FieldText(0)), "mosaico hiperb\xf3lico(" + std::to_string(ref.p) + "," +
                                                      std::to_string(ref.q) + "," + std::to_string(ref.r) +
                                                      ")");
        EXPECT_EQ(w.FileName(), "mosaico hiperbólico(" + std::to_string(ref.p) + "," + std::to_string(ref.q) +
                                    "," + std::to_string(ref.r) + ")");
        EXPECT_EQ(f.LastPoint() + 1, ref.points);
        EXPECT_EQ(f.LastSegment() + 1, ref.lines);
        EXPECT_EQ(f.fillRegions.Count(), ref.fills);
        EXPECT_TRUE(w.ReplaysCleanly());
        // The fundamental triangle: the p-vertex at the centre, then the q- and r-vertex.
        const TVec2 P = f.points[0], Q = f.points[1], R = f.points[2];
        EXPECT_NEAR(std::fabs(static_cast<double>(w.HypAngle(Q, P, R))),
                    static_cast<double>(kv::Pi80 / ref.p), 1e-15);
        EXPECT_NEAR(std::fabs(static_cast<double>(w.HypAngle(P, Q, R))),
                    static_cast<double>(kv::Pi80 / ref.q), 1e-15);
        EXPECT_NEAR(std::fabs(static_cast<double>(w.HypAngle(P, R, Q))),
                    static_cast<double>(kv::Pi80 / ref.r), 1e-15);
        EXPECT_NEAR(static_cast<double>(std::cosh(w.HypDistance(Q, R))),
                    static_cast<double>(ref.coshSides[0]), 1e-15);
        EXPECT_NEAR(static_cast<double>(std::cosh(w.HypDistance(P, R))),
                    static_cast<double>(ref.coshSides[1]), 1e-15);
        EXPECT_NEAR(static_cast<double>(std::cosh(w.HypDistance(P, Q))),
                    static_cast<double>(ref.coshSides[2]), 1e-15);
        // The area through the window's measurement language (angles in degrees): the
        // angle defect.
        std::string formula = "180-<BAC-<ABC-<ACB";
        TVec3 value;
        ASSERT_LE(w.Evaluate(formula, value), 0);
        EXPECT_NEAR(static_cast<double>(value.x * kv::Pi80 / 180), static_cast<double>(ref.area), 1e-14);
    }
}

TEST(HypTilingFigure, TheFillColourRecoloursEveryTile) {
    THypTilingTestWin w;
    const int16_t start = w.Colors().indices[FillColourSlot];
    EXPECT_GE(start, 4);
    EXPECT_LE(start, 10);
    ASSERT_EQ(w.BuildHyperbolicTiling(5, 4, 3), 0);
    for (const TFillRegion& region : w.Figure().fillRegions.regions)
        ASSERT_EQ(region.colour, start);
    w.Colors().indices[FillColourSlot] = 17;
    w.ColorChanged(FillColourChangedCode);
    for (const TFillRegion& region : w.Figure().fillRegions.regions)
        ASSERT_EQ(region.colour, 17);
    EXPECT_EQ(w.Colors().callbackCodes[FillColourSlot], FillColourChangedCode);
}

TEST(HypTilingFigure, TheWindowStartsEmptyInTheDiskWithoutLines) {
    THypTilingTestWin w;
    EXPECT_TRUE(w.IsHyperbolic());
    EXPECT_FALSE(w.IsHalfPlane());
    EXPECT_TRUE(w.HideLines());
    EXPECT_TRUE(w.AlwaysNextLabel());
    EXPECT_TRUE(w.RebuildLinesWhileDragging());
    EXPECT_EQ(w.MouseMode(), 122);
    EXPECT_EQ(w.SettingsName(), "tess.ini");
    EXPECT_EQ(w.Figure().LastPoint(), -1);
    EXPECT_TRUE(w.CanClose());
    EXPECT_EQ(w.Group()[0], 5);
    EXPECT_EQ(w.Group()[1], 4);
    EXPECT_EQ(w.Group()[2], 3);
}

// The tilings window has no way to the half-plane: a document saved there opens in its
// disk, the same points at the disk's coordinates, z = (w - i) / (1 - i w).
TEST(HypTilingFigure, ADocumentSavedInTheHalfPlaneOpensInTheDisk) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("semi.kvh").toStdString();
    {
        TFigrEWin writer(nullptr, "semi.kvh", true, true, false);
        writer.SetReadSettings(false);
        writer.SetWriteSettings(false);
        ASSERT_EQ(writer.Attachments().PointByXY("0", "1"), 0);
        ASSERT_EQ(writer.Attachments().PointByXY("0", "3"), 0);
        writer.SetFileName(path);
        ASSERT_TRUE(writer.WriteBody());
    }
    THypTilingTestWin w;
    w.SetFileName(path);
    ASSERT_EQ(w.ReadDocument(), 0);
    w.DiscardFile();
    EXPECT_FALSE(w.IsHalfPlane());
    EXPECT_EQ(w.Figure().hypModel, THypModel::Disk);
    ASSERT_EQ(w.Figure().LastPoint(), 1);
    const TVec2 expected[] = {{0, 0}, {0, 0.5L}};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(w.IsDefined(i)) << i;
        EXPECT_NEAR(double(w.Figure().points[i].x), double(expected[i].x), 1e-15) << i;
        EXPECT_NEAR(double(w.Figure().points[i].y), double(expected[i].y), 1e-15) << i;
    }
}

// The tiling's figure layer drawn in turn in two views, as zooming redraws it: once
// each view has been drawn, a drawing allocates nothing.
TEST(HypTilingFigure, TheFigureLayerInTurnInTwoViewsAllocatesNothing) {
    THypTilingTestWin w;
    ASSERT_EQ(w.BuildHyperbolicTiling(2, 3, 7), 0);
    TBitmap picture(w.AreaWidth(), w.AreaHeight());
    // One device context throughout: making one allocates.
    std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(picture);
    const auto drawIn = [&](int view) {
        const Real half = view == 0 ? 1.07L : 0.5L;
        w.MutableView().SetViewCentreHalf(0.2L * view, 0.1L * view, half, half, false);
        w.SyncView();
        w.DrawLayer(TFigr10Win::LayerFigure, *dc);
    };
    drawIn(0);
    drawIn(1);
    kvtest::StartCountingAllocations();
    for (int i = 0; i < 4; ++i)
        drawIn(i % 2);
    EXPECT_EQ(kvtest::StopCountingAllocations(), 0);
}
