// The line module on a window-free host with the real executors: what each list
// operation builds and answers, the command protocol (prompt, operation, shown code),
// the mouse deletions, the vector sum's new point and the dialogs it opens.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ModuleRig.h"
#include "engine/commands/LineCommands.h"
#include "engine/model/Lookups.h"
#include "support/ScriptedMessages.h"

namespace {

using namespace kv;

// Lets a test choose one point that other objects need, which answers 134, and whether the mouse
// may delete. With needed at -1 no real point is held back.
struct TLineHostDouble : kvtest::TModuleRig<TLineHost> {
    int16_t PointNeeded(int point) override { return point == needed ? int16_t{134} : int16_t{0}; }
    bool MouseDeleteAllowed() override { return mouseDelete; }
    void ShowNewPoint(int16_t point) override { newPoints.push_back(point); }
    int needed = -1;
    bool mouseDelete = false;
    std::vector<int16_t> newPoints;
};

// A (0,0), B (4,0), C (4,3), D (0,3), E (2,-2).
struct TLineModuleFixture : ::testing::Test {
    // Messages scripted by an earlier test are dropped first. A, B, C and D are the corners of a 4
    // by 3 rectangle, so its sides and diagonals give round numbers; E lies below it.
    TLineModuleFixture() {
        kvtest::Script().Clear();
        host.fig.AddPoints({{0, 0}, {4, 0}, {4, 3}, {0, 3}, {2, -2}});
    }
    int16_t P(const char* label) { return host.fig.Point(label); }
    // The index of a line joining the two points, whichever command drew it; the checks below take
    // 0 or more as found.
    int16_t LineOf(const char* a, const char* b) { return FindLineThrough(host.fig.model, P(a), P(b)); }

    TLineHostDouble host;
    TLineCommands lines{host};
};

TEST_F(TLineModuleFixture, ListsJoinConsecutivePointsOnceInTheStyleOfTheBox) {
    // The cases build on each other and must keep their order: "AB" is refused as already drawn
    // only because the first case drew that segment. Consecutive labels are joined, so "ABC" makes
    // AB and BC, and "CDA" makes CD and DA.
    const struct {
        int16_t type;
        const char* text;
        int16_t code;
        int newLines;
    } cases[] = {
        {111, "ABC", 0, 2},  // two segments
        {116, "AB", 137, 0}, // already joined by the segment: "já desenhado", nothing made
        {117, "CDA", 0, 2},  // rays from C and from D
        {111, "A", 1, 0},    // one label: "não posso entender"
        {116, "AA", 0, 0},   // a point with itself is passed over
    };
    for (const auto& c : cases) {
        // Counted from here for each case, since the figure keeps the lines of the earlier ones.
        const int before = host.fig.model.LastSegment();
        const int steps = host.Steps();
        EXPECT_EQ(lines.LinesFromText(c.type, c.text), c.code) << c.text;
        EXPECT_EQ(host.fig.model.LastSegment() - before, c.newLines) << c.text;
        // Every line gets a step of its own, so each can be undone separately.
        EXPECT_EQ(host.Steps() - steps, c.newLines) << c.text;
        if (c.newLines > 0) {
            EXPECT_EQ(host.Last().type, c.type);
            const TSegmentRec& made = host.fig.model.segments[host.fig.model.LastSegment()];
            EXPECT_EQ(made.pen.colour, 7) << "drawn in the style box's pen";
        }
    }
    EXPECT_GE(LineOf("A", "B"), 0);
    EXPECT_GE(LineOf("C", "D"), 0);
}

TEST_F(TLineModuleFixture, ListCommandsAskShowAPositiveCodeAndDoNothingWhenCancelled) {
    kvtest::TModuleTarget<TLineCommands> target(lines);
    TLineCommands::Register(target.table, &kvtest::TModuleTarget<TLineCommands>::Of);
    ASSERT_EQ(lines.LinesFromText(111, "AB"), 0);
    const int steps = host.Steps();

    // A null answer stands for a cancelled prompt: the command is still handled, but it adds no
    // step and shows no code.
    kvtest::AnswerPrompt(nullptr);
    EXPECT_TRUE(target.Run(772)); // extensions, cancelled
    EXPECT_EQ(host.Steps(), steps);
    EXPECT_TRUE(host.shown.empty());

    kvtest::AnswerPrompt("CD");
    EXPECT_TRUE(target.Run(772)); // no line joins C and D: 105 is shown
    EXPECT_EQ(host.shown, std::vector<int16_t>{105});

    kvtest::AnswerPrompt("AB");
    EXPECT_TRUE(target.Run(772));
    // Only the accepted list adds to the history; the cancelled and the refused one left the count
    // where it was.
    EXPECT_EQ(host.Steps(), steps + 1);
    EXPECT_EQ(host.Last().type, 112);

    // B and C are not joined yet, so the line is accepted; with "AB" it would meet the segment
    // drawn above.
    kvtest::AnswerPrompt("BC");
    EXPECT_TRUE(target.Run(779)); // "&Retas": a line
    EXPECT_EQ(host.Last().type, 116);
    // Segments and the intersection dialog belong to the window's own operations.
    EXPECT_FALSE(target.Run(771));
    EXPECT_FALSE(target.Run(780));
}

TEST_F(TLineModuleFixture, DeletingPointsKeepsTheNeededOnesAndTellsWhy) {
    // The indices are taken first, so that the checks after the deletion do not depend on finding
    // a deleted point by its label.
    const int16_t a = P("A"), b = P("B"), c = P("C");
    host.needed = b;
    // The needed point does not end the list: C comes after B and is deleted all the same, while
    // the answer keeps the 134 that B caused.
    EXPECT_EQ(lines.DeletePointsFromText("A B C"), 134);
    EXPECT_FALSE(host.fig.model.IsPointDefined(a));
    EXPECT_TRUE(host.fig.model.IsPointDefined(b)) << "B is needed and stays";
    EXPECT_FALSE(host.fig.model.IsPointDefined(c));
    EXPECT_EQ(lines.DeletePointsFromText("Z"), 9) << "nothing to delete: \"nada a fazer\"";
}

TEST_F(TLineModuleFixture, MouseDeletionsFollowTheOption) {
    const int steps = host.Steps();
    // With the option off the answer is -1, which is no message code, and E stays although nothing
    // needs it.
    EXPECT_EQ(lines.MouseDeletePoint(P("E")), -1);
    EXPECT_EQ(host.Steps(), steps);
    host.mouseDelete = true;
    // Being needed still protects a point once the option allows deletions.
    host.needed = P("D");
    EXPECT_EQ(lines.MouseDeletePoint(P("D")), 134);
    EXPECT_EQ(lines.MouseDeletePoint(P("E")), 0);
    EXPECT_EQ(host.Last().type, 141);
    // A deleted point is recorded by its label as text; the deleted line below is recorded by its
    // two points and its own index.
    EXPECT_EQ(host.Last().GetText(), "E");

    ASSERT_EQ(lines.LinesFromText(111, "AB"), 0);
    const int16_t ab = LineOf("A", "B");
    EXPECT_EQ(lines.MouseDeleteLine(P("A"), P("B"), ab), 0);
    EXPECT_EQ(host.Last().type, 142);
    EXPECT_EQ(host.Last().refs[0], P("A"));
    EXPECT_EQ(host.Last().refs[1], P("B"));
    EXPECT_EQ(host.Last().refs[2], ab);
    // The line keeps its place in the list and is only marked as not shown, so the indices of
    // other lines do not shift.
    EXPECT_EQ(host.fig.model.segments[ab].shown, 0);
}

TEST_F(TLineModuleFixture, VectorSumPlacesTheSumAtTheBasePoint) {
    // AB + AD placed at E: (4,0) + (0,3) from (2,-2) is (6,1).
    EXPECT_EQ(lines.VectorSumFromText("AB AD; E"), 0);
    const int16_t made = host.fig.model.LastPoint();
    // The window is told about the new point exactly once, and by its index.
    ASSERT_EQ(host.newPoints, std::vector<int16_t>{made});
    EXPECT_NEAR(static_cast<double>(host.fig.model.points[made].x), 6.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(host.fig.model.points[made].y), 1.0, 1e-12);

    // A missing semicolon leaves no base point and answers 2, a base point without vectors answers
    // 24, and a vector with only one label answers 6.
    const struct {
        const char* text;
        int16_t code;
    } refused[] = {{"AB AD E", 2}, {"; E", 24}, {"AB A; E", 6}};
    const int steps = host.Steps();
    for (const auto& c : refused) {
        EXPECT_EQ(lines.VectorSumFromText(c.text), c.code) << c.text;
        // A refusal must not leave a half-built step pending, where the next command would find
        // it.
        EXPECT_FALSE(host.fig.history.HasPending()) << c.text;
    }
    EXPECT_EQ(host.Steps(), steps);
}

TEST_F(TLineModuleFixture, LineIntersectionMakesThePointWhereTheLinesMeet) {
    // The two diagonals of the rectangle; they cross at its middle, (2, 1.5).
    ASSERT_EQ(lines.LinesFromText(116, "AC"), 0);
    ASSERT_EQ(lines.LinesFromText(116, "BD"), 0);
    EXPECT_EQ(lines.DoIntersection("AC", "BD"), 0);
    const int16_t made = host.fig.model.LastPoint();
    EXPECT_EQ(host.Last().type, 103);
    EXPECT_NEAR(static_cast<double>(host.fig.model.points[made].x), 2.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(host.fig.model.points[made].y), 1.5, 1e-12);
    // AC does exist, so the refusal comes from the second pair alone.
    EXPECT_EQ(lines.DoIntersection("AC", "DE"), 2) << "no line joins D and E";
}

TEST_F(TLineModuleFixture, DialogCommandsOpenTheirDialogWithTheSuggestedTexts) {
    // Two lines are drawn first, so that each dialog has lines to work with.
    ASSERT_EQ(lines.LinesFromText(111, "AB"), 0);
    ASSERT_EQ(lines.LinesFromText(111, "CD"), 0);
    lines.CmPerpendicular();
    lines.CmNewAngle();
    lines.ShowIntersectionDialog();
    // The rig lists the dialogs in the order of the three calls above, which is how the checks
    // below tell them apart.
    ASSERT_EQ(host.dialogs.size(), 3u);
    EXPECT_EQ(host.dialogs[0].resource, "PERP");
    EXPECT_EQ(host.dialogs[0].command, 3);
    EXPECT_EQ(host.dialogs[0].undoType, 115);
    EXPECT_EQ(host.dialogs[0].texts[1], "E") << "the last point";
    EXPECT_EQ(host.dialogs[1].resource, "DRANG");
    EXPECT_EQ(host.dialogs[1].texts[1], "60.0");
    EXPECT_EQ(host.dialogs[2].resource, "INTLL");
    EXPECT_EQ(host.dialogs[2].undoType, 103);
}

TEST_F(TLineModuleFixture, PerpendicularThroughAPointIsRefusedOnTheLineForAnAltitude) {
    ASSERT_EQ(lines.LinesFromText(116, "AB"), 0);
    // The last argument picks the construction: 3 is a perpendicular, 4 an altitude. C (4,3) lies
    // off AB, so there is a point to draw from.
    EXPECT_EQ(lines.DoLineThroughPoint("AB", "C", 3), 0);
    EXPECT_EQ(host.Last().type, 115);
    // One successful line asks for one fit of the view.
    EXPECT_EQ(host.fits, 1);
    EXPECT_EQ(lines.DoLineThroughPoint("AB", "A", 4), 129) << "an altitude from a point of the line";
    EXPECT_EQ(lines.DoLineThroughPoint("AB", "Q", 3), 2);
    // Two equal labels do not fix a direction, so the line is refused with 122 before any step is
    // made.
    EXPECT_EQ(lines.DoLineThroughPoint("AA", "C", 3), 122);
}

} // namespace
