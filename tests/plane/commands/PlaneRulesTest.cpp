// The enablers of the plane menus' own commands on a host double: each command is
// offered exactly when the figure can serve it, a command the table does not name
// is left alone, and a command without a handler stays greyed.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/model/FigureModel.h"
#include "plane/commands/PlaneRules.h"
#include "plane/support/CommandHostRig.h"

using namespace kv;
using kvtest::TCommandRig;

namespace {

// Asks TPlaneRules whether menu commands may be used while the figure and the host's flags change
// underneath it. Answers are read in two ways that must agree: directly from Allowed, and through
// the window's enabling of the command. The flags here stand for facts the figure does not hold,
// such as the number of conics, the axes or a solid builder. The rules object is created before
// the figure is filled, so it has to look at the host anew on each question.
class TRulesHostDouble : public kvtest::TStepHostDouble<TPlaneRulesHost> {
public:
    int ConicCount() const override { return conics; }
    bool AxesShown() const override { return axes; }
    bool IsHyperbolic() const override { return hyperbolic; }
    bool IsHalfPlane() const override { return halfPlane; }
    bool HasSolidBuilder() const override { return builder; }

    int conics = 0;
    bool axes = false, hyperbolic = false, halfPlane = false, builder = false;
};

// Each case: a command, a figure that just fails its rule, and the change that
// makes it pass.
struct TRuleCase {
    int id;
    const char* what;
    // Both run on the same host, short_ first, so enough adds only what is still missing. To keep
    // a row sharp, short_ should meet every other condition of the command.
    std::function<void(TRulesHostDouble&)> short_, enough;
};

void RulePoints(TRulesHostDouble& h, int n) {
    // Adds points until there are n and never removes any, so calling with 3 after 2 adds just
    // one. Point i is placed at (i, i % 2): (0, 0), (1, 1), (2, 0). The zigzag keeps neighbouring
    // points off one straight line.
    while (h.rig.Figure().LastPoint() + 1 < n)
        h.rig.Point(h.rig.Figure().LastPoint() + 1, (h.rig.Figure().LastPoint() + 1) % 2);
}

TEST(PlaneRulesModule, EachCommandIsOfferedExactlyWhenTheFigureCanServeIt) {
    const TRuleCase cases[] = {
        {779, "two points", [](auto& h) { RulePoints(h, 1); }, [](auto& h) { RulePoints(h, 2); }},
        {756, "three points", [](auto& h) { RulePoints(h, 2); }, [](auto& h) { RulePoints(h, 3); }},
        {730, "a segment", [](auto& h) { RulePoints(h, 2); }, [](auto& h) { h.rig.Line(0, 1); }},
        {665, "two segments",
         [](auto& h) {
             // Four points with one segment fall short by one; the second joins the two points
             // still unused.
             RulePoints(h, 4);
             h.rig.Line(0, 1);
         },
         [](auto& h) { h.rig.Line(2, 3); }},
        {731, "a circle", [](auto& h) { RulePoints(h, 2); }, [](auto& h) { h.rig.Circle(0, 1); }},
        {806, "something to bounce on", [](auto& h) { RulePoints(h, 3); }, [](auto& h) { h.conics = 1; }},
        {831, "the axes", [](auto&) {}, [](auto& h) { h.axes = true; }},
        {889, "room for a circle",
         [](auto& h) {
             // Fills the circle table to its cap. The step to enough then gives one circle back
             // through a negative count, which frees a single place.
             RulePoints(h, 2);
             while (h.rig.Figure().LastCircle() < h.rig.Figure().CircleCap())
                 h.rig.Circle(0, 1);
         },
         [](auto& h) { h.rig.Figure().ReserveObjects(0, 0, -1, 0, 0); }},
        {1168, "a Euclidean figure",
         [](auto& h) {
             // Three points are there already, so switching the geometry back is enough.
             RulePoints(h, 3);
             h.hyperbolic = true;
         },
         [](auto& h) { h.hyperbolic = false; }},
        {719, "five points", [](auto& h) { RulePoints(h, 4); }, [](auto& h) { RulePoints(h, 5); }},
        {775, "a line and a point it does not list",
         [](auto& h) {
             // The line lists both points of the figure, so a third one is needed before the
             // command can be offered.
             RulePoints(h, 2);
             h.rig.Line(0, 1);
         },
         [](auto& h) { RulePoints(h, 3); }},
        {759, "not the half-plane", [](auto& h) { h.halfPlane = true; },
         [](auto& h) { h.halfPlane = false; }},
        {612, "a solid kind",
         [](auto& h) {
             // A closed triangle with all three sides is ready, and only the builder is lacking.
             RulePoints(h, 3);
             h.rig.Line(0, 1);
             h.rig.Line(1, 2);
             h.rig.Line(2, 0);
         },
         [](auto& h) { h.builder = true; }},
    };
    for (const TRuleCase& t : cases) {
        SCOPED_TRACE(std::to_string(t.id) + ": " + t.what);
        TRulesHostDouble host;
        TPlaneRules rules(host);
        kvtest::TModuleTarget<TPlaneRules> window(rules);
        t.short_(host);
        // Allowed returns an optional, and an empty one does not equal false. This line therefore
        // also fails if the table does not name the command.
        EXPECT_EQ(rules.Allowed(t.id), false);
        EXPECT_EQ(window.Enabled(t.id), false);
        t.enough(host);
        // The same rules object must now answer differently, which would fail if it kept its first
        // answer.
        EXPECT_EQ(rules.Allowed(t.id), true);
        EXPECT_EQ(window.Enabled(t.id), true);
    }
}

TEST(PlaneRulesModule, OtherCommandsAreLeftAloneAndCommandsWithoutAHandlerStayGreyed) {
    TRulesHostDouble host;
    // Five points satisfy the rule of 779, which needs two, so a greyed 779 below cannot be blamed
    // on the figure.
    RulePoints(host, 5);
    TPlaneRules rules(host);
    for (int id : {111, 1156, 971, 909})
        EXPECT_FALSE(rules.Allowed(id).has_value()) << id;
    // The second argument tells the enabler that no handler exists; a rule that passes must not
    // override that.
    TCommandEnabler unhandled(779, false);
    rules.CePlaneCommand(unhandled);
    EXPECT_FALSE(unhandled.Enabled());
    // This command has a handler but no rule, so the enabler must come back as it went in.
    TCommandEnabler other(111, true);
    rules.CePlaneCommand(other);
    EXPECT_TRUE(other.Enabled());
}

} // namespace
