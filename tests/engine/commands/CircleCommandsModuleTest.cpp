// The circle module on a window-free host with the real executors: circles and arcs
// from typed labels, circle intersections, relative coordinates, pen attributes cut
// into steps, pasted points and the dialogs the commands open.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ModuleRig.h"
#include "engine/commands/CircleCommands.h"
#include "engine/dialogs/ConstructionDlgHost.h"
#include "engine/exec/BasicSteps.h"
#include "engine/model/Lookups.h"
#include "support/ScriptedMessages.h"

namespace {

using namespace kv;

// Stands in for the window: each request is written to a list instead of opening a dialog or
// making a point, while the steps themselves run for real in the rig.
struct TCircleHostDouble : kvtest::TModuleRig<TCircleHost> {
    TRandom& Random() override { return fig.random; }
    std::optional<std::string> ClipboardText() override { return clipboard; }
    // Makes no point; it only answers typedCode, where 0 means accepted and any other value makes
    // the module see a refusal.
    int16_t PointByXY(const std::string& x, const std::string& y) override {
        typed.push_back(x + "," + y);
        return typedCode;
    }
    int16_t PointByXYZ(const std::string& x, const std::string& y, const std::string& z) override {
        typed.push_back(x + "," + y + "," + z);
        return typedCode;
    }
    void ProjectPoints(int from) override { projected.push_back(from); }
    void ShowCircleDialog(TCircleDialog which) override { circleDialogs.push_back(which); }
    void RunPenDialog(TPenDialog which) override { penDialogs.push_back(which); }

    // No value means that the clipboard holds no text at all, which is different from an empty
    // string.
    std::optional<std::string> clipboard;
    int16_t typedCode = 0;
    std::vector<std::string> typed;
    std::vector<int> projected;
    std::vector<TCircleDialog> circleDialogs;
    std::vector<TPenDialog> penDialogs;
};

// A (0,0), B (3,4), C (6,0), D (-3,4).
struct TCircleModuleFixture : ::testing::Test {
    TCircleModuleFixture() {
        kvtest::Script().Clear();
        // Labels follow the order of the list, so A to D are points 0 to 3. B and D both lie at
        // distance 5 from A, which lets an arc about A end at either.
        host.fig.AddPoints({{0, 0}, {3, 4}, {6, 0}, {-3, 4}});
    }
    const TVec2& At(int point) { return host.fig.model.points[point]; }
    Real Distance(int a, int b) { return hypotl(At(a).x - At(b).x, At(a).y - At(b).y); }

    TCircleHostDouble host;
    TCircleCommands circles{host};
};

TEST_F(TCircleModuleFixture, CirclesAndArcsFromTypedLabels) {
    const struct {
        int kind;
        // In order: centre, point on the circle, radius, start of the arc, end of the arc, angle
        // in degrees. Each kind reads the ones it needs.
        TArcTexts texts;
        int16_t code;
        // The type of the step expected, or -1 when no step may be made. Code 2 answers an unknown
        // label, while an unknown kind answers 0 and still does nothing.
        int16_t type;
    } cases[] = {
        {1, {"A", "B", "", "", "", ""}, 0, 91},   // through B: radius 5
        {2, {"C", "", "2", "", "", ""}, 0, 92},   // radius 2
        {3, {"A", "", "", "B", "D", ""}, 0, 93},  // arc from B to D, both 5 from A
        {4, {"C", "", "", "D", "", "90"}, 0, 94}, // arc by an angle
        {1, {"Q", "B", "", "", "", ""}, 2, -1},   // no centre
        {3, {"A", "", "", "C", "Q", ""}, 2, -1},  // no end
        {5, {"A", "B", "", "", "", ""}, 0, -1},   // no such kind: nothing
    };
    for (const auto& c : cases) {
        // The cases share one figure and its history grows, so each case counts from its own
        // start.
        const int steps = host.Steps();
        EXPECT_EQ(circles.MakeCircleOrArc(c.kind, c.texts, false), c.code) << c.kind;
        EXPECT_EQ(host.Steps() - steps, c.type > 0 ? 1 : 0) << c.kind;
        // Without a new step, Last would still show the step of an earlier case.
        if (c.type > 0) {
            EXPECT_EQ(host.Last().type, c.type);
        }
    }
    EXPECT_EQ(host.objectRefreshes, 4) << "each new circle refills the circle dialogs";
    const TCircleRec& first = host.fig.model.circles[0];
    EXPECT_EQ(first.centre, 0);
    // The radius is measured from the centre to the first point kept on the circle. For the circle
    // with a typed radius this shows that a point was placed at distance 2.
    EXPECT_NEAR(static_cast<double>(Distance(first.centre, first.points[0])), 5.0, 1e-12);
    const TCircleRec& second = host.fig.model.circles[1];
    EXPECT_NEAR(static_cast<double>(Distance(second.centre, second.points[0])), 2.0, 1e-12);
}

TEST_F(TCircleModuleFixture, TwoCirclesMeetInTwoPoints) {
    // Radius 5 about A and about C (6,0): they meet at (3, 4) and (3, -4); B is one of them.
    ASSERT_EQ(circles.MakeCircleOrArc(2, {"A", "", "5", "", "", ""}, false), 0);
    ASSERT_EQ(circles.MakeCircleOrArc(2, {"C", "", "5", "", "", ""}, false), 0);
    const int before = host.fig.model.LastPoint();
    EXPECT_EQ(circles.IntersectCircles(0, 1), 0);
    EXPECT_EQ(host.Last().type, 105);
    // Two new points are made although B already stands at (3, 4): B is not a point of either
    // circle.
    ASSERT_EQ(host.fig.model.LastPoint(), before + 2);
    std::vector<std::pair<double, double>> made;
    for (int p = before + 1; p <= before + 2; ++p)
        made.emplace_back(static_cast<double>(At(p).x), static_cast<double>(At(p).y));
    // Puts the pairs in a fixed order, so the test does not depend on which intersection is made
    // first. With equal x the smaller y leads, here -4.
    std::sort(made.begin(), made.end());
    EXPECT_NEAR(made[0].first, 3.0, 1e-12);
    EXPECT_NEAR(made[0].second, -4.0, 1e-12);
    EXPECT_NEAR(made[1].second, 4.0, 1e-12);
    // The first call put both new points on both circles, so a repeat finds nothing to add and
    // answers 102 instead of doubling them.
    EXPECT_EQ(circles.IntersectCircles(0, 1), 102) << "they already share two points";
    EXPECT_EQ(circles.IntersectCircles(0, 7), 2);
}

TEST_F(TCircleModuleFixture, RelativeCoordinatesMakeTheMidpoint) {
    // The segment AC must exist for a point on it.
    TStep segment(111, {0, 2});
    // The step is only pending after this; the transaction below executes it, and the commit keeps
    // it in the history.
    host.fig.history.BeginStep(segment);
    TStepTransaction txn = host.BeginSteps();
    txn.Run(true);
    ASSERT_TRUE(txn.Commit(TCommitPolicy::Quiet));
    EXPECT_EQ(circles.DoRelativeCoords(1, "AC", "1/2", "", ""), 0);
    const int16_t made = host.fig.model.LastPoint();
    // Half of the way from A (0,0) to C (6,0) is (3,0).
    EXPECT_NEAR(static_cast<double>(At(made).x), 3.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(At(made).y), 0.0, 1e-12);
    EXPECT_EQ(circles.DoRelativeCoords(1, "AB", "1/2", "", ""), 135) << "no segment joins A and B";
    // The same point named twice gives no direction to measure along, and has a code of its own.
    EXPECT_EQ(circles.DoRelativeCoords(1, "AA", "1/2", "", ""), 122);
}

TEST_F(TCircleModuleFixture, PenAttributesGoInStepsOfAtMost36Objects) {
    std::vector<int16_t> objects;
    for (int i = 0; i < 40; ++i) {
        // The result of AddPoint serves only as a sign of success; the index is read back from
        // LastPoint. Each point (i, 1) gets its own segment from A, which makes 40 different
        // objects.
        const int16_t a = host.fig.model.AddPoint(i, 1, 0, -1) >= 0 ? host.fig.model.LastPoint() : -1;
        ASSERT_GE(a, 0);
        objects.push_back(host.fig.model.AddSegment(0, a));
    }
    const int steps = host.Steps();
    EXPECT_EQ(circles.ApplyPenAttributes(TPenTarget::Lines, "linhas", objects, 3, 2, 5), 0);
    // 40 objects do not fit into one step of 36, so one call adds two steps.
    ASSERT_EQ(host.Steps(), steps + 2);
    const TStep& last = host.Last();
    EXPECT_EQ(last.type, 160);
    EXPECT_EQ(last.refs[0], 4) << "36 in the first step, the other 4 in the second";
    EXPECT_EQ(last.refs[2], 0) << "a broken line wider than one pixel is drawn solid";
    // An empty selection answers 9 and does not make an empty step.
    EXPECT_EQ(circles.ApplyPenAttributes(TPenTarget::Lines, "", {}, 1, 0, 0), 9);
}

TEST_F(TCircleModuleFixture, PastedNumbersBecomePointsUntilTheFirstRefusal) {
    host.clipboard = std::nullopt;
    circles.PastePoints();
    EXPECT_EQ(host.shown, std::vector<int16_t>{9});

    host.shown.clear();
    // Two lines of two numbers each. The pieces reach the host as text, and the line break at the
    // end does not start a third point.
    host.clipboard = "1 2\r\n3.5 -4\r\n";
    circles.PastePoints();
    EXPECT_EQ(host.typed, (std::vector<std::string>{"1,2", "3.5,-4"}));
    EXPECT_TRUE(host.shown.empty());

    host.typed.clear();
    // The clipboard still holds both lines, so a second attempt would show up in the typed list.
    host.typedCode = 5;
    circles.PastePoints();
    EXPECT_EQ(host.typed.size(), 1u) << "the first refused point ends the paste";
    // The message is the paste's own 9, not the 5 with which the host refused the point.
    EXPECT_EQ(host.shown, std::vector<int16_t>{9});
}

TEST_F(TCircleModuleFixture, CommandsOpenTheirDialogs) {
    kvtest::TModuleTarget<TCircleCommands> target(circles);
    TCircleCommands::Register(target.table, &kvtest::TModuleTarget<TCircleCommands>::Of);
    const std::pair<int, TCircleDialog> table[] = {
        {1135, TCircleDialog::Soddy},         {667, TCircleDialog::Ring},
        {797, TCircleDialog::CommonTangents}, {803, TCircleDialog::Tangents},
        {781, TCircleDialog::LineCircle},     {782, TCircleDialog::CircleCircle},
        {758, TCircleDialog::DeleteCircle},   {763, TCircleDialog::CircleOrArc},
    };
    for (const auto& [id, dialog] : table) {
        // Emptied for each command, so that a dialog from the one before cannot satisfy the check.
        host.circleDialogs.clear();
        EXPECT_TRUE(target.Run(id)) << id;
        EXPECT_EQ(host.circleDialogs, std::vector<TCircleDialog>{dialog}) << id;
    }
    // Without circles the pen dialog is not opened: "nada a fazer".
    EXPECT_TRUE(target.Run(786));
    // The command still counts as handled; only the dialog is held back.
    EXPECT_TRUE(host.penDialogs.empty());
    EXPECT_EQ(host.shown, std::vector<int16_t>{9});
    EXPECT_TRUE(target.Run(795)); // relative coordinates, k = 2
    ASSERT_EQ(host.dialogs.size(), 1u);
    EXPECT_EQ(host.dialogs[0].resource, "RELCOO2");
    EXPECT_EQ(host.dialogs[0].command, 6);
    EXPECT_EQ(host.dialogs[0].undoType, 106);
    // The suggestion takes the newest points in the order they were made, out of A, B, C and D.
    EXPECT_EQ(host.dialogs[0].texts[0], "BCD") << "the last three points";
    EXPECT_EQ(host.dialogs[0].texts[1], "1/3");
}

} // namespace
