// The unit figures and the point editing on a host double: the grid's counts and
// the room for its points and lines are checked before a step is built, the random
// quadrilaterals refuse a full table, a point moves to typed coordinates alone or
// with its group, and the disk's centre vertex keeps the figure's shape.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/model/FigureModel.h"
#include "plane/commands/UnitFigureCommands.h"
#include "plane/support/CommandHostRig.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::Script;
using kvtest::TCommandRig;

namespace {

class TUnitHostDouble : public kvtest::TStepHostDouble<TUnitFigureHost> {
public:
    explicit TUnitHostDouble(bool hyperbolicWindow = false, bool halfPlaneWindow = false)
        : TStepHostDouble(hyperbolicWindow), hyperbolic(hyperbolicWindow), halfPlane(halfPlaneWindow) {}
    TPenAttr StyleBoxPen() override { return {5, 2, 0}; }
    bool IsHyperbolic() const override { return hyperbolic; }
    bool IsHalfPlane() const override { return halfPlane; }
    void UpdateMenu(int) override { calls.push_back("menu"); }
    // Numbers only; "P" stands for a formula that gives a point.
    int16_t Evaluate(std::string& text, TVec3& value) override {
        if (text == "P") return -4;
        char* end = nullptr;
        const long double v = std::strtold(text.c_str(), &end);
        if (text.empty() || *end != '\0') return 1;
        value = {v, 0, 0};
        return 0;
    }
    // A field eight wide, as the window pads it.
    std::string FormatNumber(Real value) const override {
        char text[64];
        std::snprintf(text, sizeof text, "%8.2Lf", value);
        return text;
    }
    void Replay() override { calls.push_back("replay"); }
    void PointMoved() override { calls.push_back("moved"); }
    void FigureMoved() override { calls.push_back("figure moved"); }
    void EditCoordinatesOnAxes() override { calls.push_back("grid edit"); }

    bool hyperbolic, halfPlane;
    std::vector<std::string> calls;
};

struct TUnitFigureFixture : ::testing::Test {
    void SetUp() override { Script().Clear(); }
    void TearDown() override {
        EXPECT_EQ(Script().PendingAnswers(), 0u);
        Script().Clear();
    }
    TUnitHostDouble host;
    TUnitFigureCommands units{host};
    kvtest::TModuleTarget<TUnitFigureCommands> window{units};
};

TEST_F(TUnitFigureFixture, TheGridsDefaultsBuildOneStep) {
    Script().AnswerDialog("GRIDSPX").Press(IdOk);
    ASSERT_TRUE(window.Run(716));
    ASSERT_EQ(host.rig.Steps(), 1);
    const TStep& step = host.rig.LastStep();
    EXPECT_EQ(step.type, 66);
    EXPECT_EQ(step.refs[0], 7);
    EXPECT_EQ(step.refs[1], 5);
    EXPECT_EQ(step.variant, 1);
    EXPECT_EQ(std::string(step.FieldText(0)), "7.0");
    EXPECT_EQ(std::string(step.FieldText(1)), "5.0");
    EXPECT_EQ(std::string(step.FieldText(2)), "0.0");
    EXPECT_EQ(host.rig.committed, std::vector<TCommitPolicy>{TCommitPolicy::FitView});
    EXPECT_EQ(host.calls, std::vector<std::string>{"menu"});
    // A remark (a negative code) still commits.
    host.rig.executor = [](TStep&, bool) { return int16_t{-1}; };
    Script().AnswerDialog("GRIDSPX").Press(IdOk);
    units.CmGrid();
    EXPECT_EQ(host.rig.Steps(), 2);
    EXPECT_TRUE(host.rig.shown.empty());
}

TEST_F(TUnitFigureFixture, GridRefusalsComeBeforeAnyStep) {
    const struct {
        const char* columns;
        const char* rows;
        int points, segments; // claimed beforehand
        int16_t code;
    } cases[] = {
        {"1", "5", 0, 0, 17},   {"51", "5", 0, 0, 17}, {"7", "99999999999", 0, 0, 17},
        {"-7", "5", 0, 0, 17},  {"x", "5", 0, 0, 17},  {"7", "5", MaxPoints - 34, 0, 2},
        {"7", "5", 0, -1, 117},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(std::string(t.columns) + " x " + t.rows);
        TUnitHostDouble h;
        TFigureModel& f = h.rig.Figure();
        f.ReserveObjects(t.points, t.segments < 0 ? f.SegmentCap() - 10 : 0, 0, 0, 0);
        const TFigureModel::TTableEnds ends = f.TableEnds();
        Script().AnswerDialog("GRIDSPX").Type(214, t.columns).Type(215, t.rows).Press(IdOk);
        TUnitFigureCommands(h).CmGrid();
        EXPECT_EQ(h.rig.shown, std::vector<int16_t>{t.code});
        EXPECT_EQ(f.TableEnds(), ends);
        EXPECT_EQ(h.rig.Steps(), 0);
        EXPECT_TRUE(h.rig.firstRuns.empty()) << "no step ran";
    }
    // One point fewer claimed: the grid just fits.
    TUnitHostDouble fits;
    fits.rig.Figure().ReserveObjects(MaxPoints - 35, 0, 0, 0, 0);
    Script().AnswerDialog("GRIDSPX").Press(IdOk);
    TUnitFigureCommands(fits).CmGrid();
    EXPECT_EQ(fits.rig.Steps(), 1);
    EXPECT_TRUE(fits.rig.shown.empty());
}

TEST_F(TUnitFigureFixture, RandomQuadrilateralsNeedRoomForFourPointsAndFourLines) {
    const std::pair<int, int16_t> commands[] = {{709, 57}, {721, 59}, {871, 71}, {872, 72}};
    for (auto [id, type] : commands) {
        ASSERT_TRUE(window.Run(id));
        EXPECT_EQ(host.rig.LastStep().type, type);
        const TPenAttr style = host.rig.LastStep().GetStyle(3);
        EXPECT_EQ(style.colour, 5);
        EXPECT_EQ(style.width, 2);
    }
    EXPECT_EQ(host.rig.committed.size(), 4u);
    const struct {
        int points, segments;
        int16_t code;
    } full[] = {{MaxPoints - 3, 0, 116}, {0, -3, 117}};
    for (const auto& t : full) {
        TUnitHostDouble h;
        TFigureModel& f = h.rig.Figure();
        f.ReserveObjects(t.points, t.segments < 0 ? f.SegmentCap() + t.segments + 1 : 0, 0, 0, 0);
        TUnitFigureCommands(h).CmRandomRectangle();
        EXPECT_EQ(h.rig.shown, std::vector<int16_t>{t.code});
        EXPECT_TRUE(h.rig.firstRuns.empty());
    }
    // A failing executor: its code, nothing kept.
    host.rig.executor = [this](TStep&, bool) {
        host.rig.Figure().ReserveObjects(4, 4, 0, 0, 0);
        return int16_t{6};
    };
    const TFigureModel::TTableEnds ends = host.rig.Figure().TableEnds();
    units.CmRandomTrapezium();
    EXPECT_EQ(host.rig.Figure().TableEnds(), ends);
    EXPECT_EQ(host.rig.shown, std::vector<int16_t>{6});
}

TEST_F(TUnitFigureFixture, APointMovesToTypedCoordinatesAloneOrWithItsGroup) {
    TFigureModel& f = host.rig.Figure();
    const int16_t a = host.rig.Point(1, 1);
    const int16_t b = f.PointOfLabel(f.AddPoint(2, 0, 3, -1)), c = f.PointOfLabel(f.AddPoint(3, 1, 3, -1));
    const int16_t fixed = f.PointOfLabel(f.AddPoint(0, 5, -2, -1));
    std::string x = "4", y = "-1.5";
    ASSERT_EQ(units.MovePointTo(x, y, "A"), 0);
    EXPECT_EQ(f.points[a], TVec2(4, -1.5L));
    EXPECT_EQ(x, "4.00");
    EXPECT_EQ(y, "-1.50");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"replay", "moved"}));
    // B's group moves with it and keeps its shape.
    x = "2";
    y = "2";
    ASSERT_EQ(units.MovePointTo(x, y, "B"), 0);
    EXPECT_EQ(f.points[b], TVec2(2, 2));
    EXPECT_EQ(f.points[c], TVec2(3, 3));
    // Refusals change nothing.
    const struct {
        const char* x;
        const char* y;
        const char* label;
        int16_t code;
    } refused[] = {
        {"1", "1", "D", 104}, {"1", "q", "A", 1},   {"P", "1", "A", 1},
        {"1", "1", "Z", 2},   {"inf", "1", "A", 1},
    };
    for (const auto& t : refused) {
        SCOPED_TRACE(t.label);
        host.calls.clear();
        std::string tx = t.x, ty = t.y;
        EXPECT_EQ(units.MovePointTo(tx, ty, t.label), t.code);
        EXPECT_EQ(tx, t.x);
        EXPECT_TRUE(host.calls.empty());
    }
    EXPECT_EQ(f.points[fixed], TVec2(0, 5));
    // The point text: its label as the figure writes it and the numbers unpadded.
    std::string px, py, label = "c";
    ASSERT_TRUE(units.GetPointText(px, py, label));
    EXPECT_EQ(label, "C");
    EXPECT_EQ(px, "3.00");
    EXPECT_EQ(py, "3.00");
    label = "Z";
    EXPECT_FALSE(units.GetPointText(px, py, label));
    EXPECT_EQ(label, "Z");
}

TEST(UnitFigureModule, EditingCoordinatesDependsOnTheGeometry) {
    Script().Clear();
    TUnitHostDouble euclid;
    TUnitFigureCommands(euclid).CmEditCoordinates();
    EXPECT_EQ(euclid.calls, std::vector<std::string>{"grid edit"});
    TUnitHostDouble halfPlane(true, true);
    TUnitFigureCommands(halfPlane).CmEditCoordinates();
    EXPECT_TRUE(halfPlane.calls.empty());
    // The disk asks for the points of the centre vertex.
    TUnitHostDouble disk(true);
    disk.rig.Point(0.5L, 0);
    kvtest::AnswerPrompt("A");
    TUnitFigureCommands(disk).CmEditCoordinates();
    EXPECT_EQ(disk.calls, (std::vector<std::string>{"replay", "figure moved"}));
    EXPECT_EQ(disk.rig.Figure().points[0], TVec2(0, 0));
    EXPECT_EQ(Script().PendingAnswers(), 0u);
    Script().Clear();
}

TEST(UnitFigureModule, TheCentreVertexIsAMotionOfTheDisk) {
    TUnitHostDouble disk(true);
    TFigureModel& f = disk.rig.Figure();
    const int16_t a = disk.rig.Point(0.5L, 0), b = disk.rig.Point(0, 0), c = disk.rig.Point(0, 0.5L);
    TUnitFigureCommands units(disk);
    ASSERT_TRUE(units.CentreVertex("A B"));
    // z -> (z - 1/2) / (1 - z / 2) takes A to 0 and B to -1/2, which the turn puts at 1/2.
    EXPECT_EQ(f.points[a], TVec2(0, 0));
    EXPECT_NEAR(static_cast<double>(f.points[b].x), 0.5, 1e-15);
    EXPECT_EQ(f.points[b].y, 0);
    // C = i/2 goes to (i/2 - 1/2) / (1 - i/4) = (-10 + 6 i) / 17, turned by pi.
    EXPECT_NEAR(static_cast<double>(f.points[c].x), 10.0 / 17, 1e-15);
    EXPECT_NEAR(static_cast<double>(f.points[c].y), -6.0 / 17, 1e-15);
    // Nothing moves without a defined point, with the first at the centre, or off the disk.
    disk.calls.clear();
    EXPECT_FALSE(units.CentreVertex("Z"));
    EXPECT_FALSE(units.CentreVertex("A"));
    EXPECT_TRUE(disk.calls.empty());
    TUnitHostDouble halfPlane(true, true);
    halfPlane.rig.Point(0.5L, 1);
    EXPECT_FALSE(TUnitFigureCommands(halfPlane).CentreVertex("A"));
    TUnitHostDouble euclid;
    euclid.rig.Point(0.5L, 0);
    EXPECT_FALSE(TUnitFigureCommands(euclid).CentreVertex("A"));
}

} // namespace
