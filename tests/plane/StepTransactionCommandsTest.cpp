// Every way a plane window makes steps — menu commands, dialogs, mouse tools — run
// with each of the figure's tables full in turn: a command either commits its step
// or leaves every table, the history and the modified marks exactly as they were.
// Each command is refused by at least one full table, so none passes untried.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/dialogs/ConstructionDlgHost.h"
#include "engine/model/History.h"
#include "engine/support/FigureSnapshot.h"
#include "plane/support/PlaneTestWin.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::Script;
using TTable = TFigureModel::TTable;

namespace {

// A, B, C a triangle with its three sides; the circle about A through D.
class TTransactionSampleWin : public kvtest::TPlaneTestWin {
public:
    // The hyperbolic sample is the same figure scaled by 1/8, so it fits inside the unit disk: B
    // moves from (4, 0) to (0.5, 0) and C from (1, 3) to (0.125, 0.375).
    explicit TTransactionSampleWin(bool hyperbolic) : TPlaneTestWin(hyperbolic) {
        const Real s = hyperbolic ? 0.125L : 1;
        a = Point(0, 0);
        b = Point(4 * s, 0);
        c = Point(1 * s, 3 * s);
        const int16_t d = Point(0, -2 * s);
        Line(a, b);
        Line(b, c);
        Line(c, a);
        Circle(a, d);
        // Building the sample must not count as a change: a refused command that wrongly set the
        // mark would otherwise look the same before and after.
        SetModified(false);
    }

    // Joins figure, history and modified mark into one list of lines, so a single comparison
    // covers everything a refused command must leave alone.
    std::vector<std::string> State() const {
        std::vector<std::string> lines = kvtest::FigureLines(Figure());
        for (std::string& line : kvtest::HistoryLines(History(), IsModified()))
            lines.push_back(std::move(line));
        return lines;
    }

    // Plays a whole drag through the window's own mouse handlers, with positions given in figure
    // coordinates and converted to pixels.
    void Drag(TVec2 from, TVec2 to) {
        EvLButtonDown(Info(PixelOf(from), TMouseButton::Left, true));
        // Steps at 1/4, 2/4, 3/4 and 4/4 of the way: from (-3, 2) to (-2, 4) the first move is at
        // (-2.75, 2.5), and the last is already at the end point where the button is released.
        for (int i = 1; i <= 4; ++i)
            EvMouseMove(
                Info(PixelOf(from + (to - from) * (static_cast<Real>(i) / 4)), TMouseButton::None, true));
        EvLButtonUp(Info(PixelOf(to), TMouseButton::Left, false));
    }
    void RightClick(TVec2 p) { EvRButtonDown(Info(PixelOf(p), TMouseButton::Right, false, true)); }

    int16_t a = -1, b = -1, c = -1;
};

// Queues the answer and must therefore run before the command that opens the dialog.
void Prompt(const char* text) {
    Script().AnswerDialog().Type(211, text).Press(IdOk);
}

// Accepts the next dialog with whatever values it starts with; like Prompt, it has to come before
// the command.
void Defaults() {
    Script().AnswerDialog().Press(IdOk);
}

struct TTransactionCase {
    const char* name;
    bool hyperbolic;
    // Must queue its own dialog answers as well as start the command, since the script is cleared
    // before each run.
    std::function<void(TTransactionSampleWin&)> run;
};

const std::vector<TTransactionCase>& Cases() {
    static const std::vector<TTransactionCase> cases = {
        // --- menu commands ---
        {"random triangle", false, [](TTransactionSampleWin& w) { w.Command(712); }},
        {"parallelogram", false,
         [](TTransactionSampleWin& w) {
             Defaults();
             w.Command(708);
         }},
        {"triangle by sides", false,
         [](TTransactionSampleWin& w) {
             Defaults();
             w.Command(704);
         }},
        {"circle of Apollonius", false,
         [](TTransactionSampleWin& w) {
             Defaults();
             w.Command(768);
         }},
        {"circumcentre", false,
         [](TTransactionSampleWin& w) {
             Prompt("ABC");
             w.Command(767);
         }},
        {"angle bisector", false,
         [](TTransactionSampleWin& w) {
             Prompt("BAC");
             w.Command(773);
         }},
        {"hyperbolic regular polygon", true,
         [](TTransactionSampleWin& w) {
             Defaults();
             w.Command(876);
         }},
        // --- dialogs ---
        {"parallel through a point", false,
         [](TTransactionSampleWin& w) { w.LineCommands().DoLineThroughPoint("AB", "C", 1); }},
        {"ring of circles", false,
         [](TTransactionSampleWin& w) { w.CircleCommands().DoCircleRing("1", "2", 5, 0); }},
        {"point by coordinates", false,
         [](TTransactionSampleWin& w) { w.Attachments().PointByXY("0.5", "0.25"); }},
        {"point on a polygon", false,
         [](TTransactionSampleWin& w) { w.PointCreators().DoPointOnPolygon("ABC", "0.4", 1); }},
        {"circle by radius", false,
         [](TTransactionSampleWin& w) {
             TArcTexts texts;
             texts.centre = "B";
             texts.radius = "1";
             w.MakeCircleOrArc(2, texts, false);
         }},
        {"hyperbolic parallel", true,
         [](TTransactionSampleWin& w) { w.PointCreators().DoHyperbolicParallel("AB", "C"); }},
        {"hypercycle", true,
         [](TTransactionSampleWin& w) { w.PointCreators().DoEquidistantCurve("AB", "C"); }},
        {"horocycle", true, [](TTransactionSampleWin& w) { w.PointCreators().DoHorocycle("AB", "C"); }},
        // --- mouse tools ---
        {"segment drawn with the mouse", false,
         [](TTransactionSampleWin& w) {
             w.OptionCommands().CmMouseMode(MouseModeSegments);
             // Both ends lie clear of the triangle and of the circle, whose radius is 2, so the
             // drag starts and ends in empty space.
             w.Drag({-3, 2}, {-2, 4});
         }},
        {"circle drawn with the mouse", false,
         [](TTransactionSampleWin& w) {
             w.OptionCommands().CmMouseMode(MouseModeCircles);
             w.Drag({-3, -3}, {-2, -3.5L});
         }},
        {"point put on a line with the mouse", false,
         [](TTransactionSampleWin& w) {
             // The midpoint of side AB, which is also where that side crosses the circle about A.
             w.RightClick({2, 0});
         }},
        {"hyperbolic segment drawn with the mouse", true,
         [](TTransactionSampleWin& w) {
             w.OptionCommands().CmMouseMode(MouseModeSegments);
             // Both ends stay inside the unit disk; the farther one is about 0.45 from the centre.
             w.Drag({-0.3L, 0.2L}, {-0.2L, 0.4L});
         }},
    };
    return cases;
}

TEST(StepTransactionCommands, ACommandCommitsOrLeavesEveryTableAsItWas) {
    for (const TTransactionCase& k : Cases()) {
        SCOPED_TRACE(k.name);
        int refusals = 0;
        for (int t = 0; t < TFigureModel::TableCount; ++t) {
            const auto table = static_cast<TTable>(t);
            SCOPED_TRACE(kvtest::TableName(table));
            // Drops answers left over from the previous run, which would otherwise be given to
            // this run's dialogs.
            Script().Clear();
            // A new window for each table keeps exactly one table filled by the test and starts
            // from an empty history, which the commit check below relies on.
            TTransactionSampleWin w(k.hyperbolic);
            if (w.Figure().CapOf(table) < 0) continue; // the kind has no such table
            kvtest::FillTable(w.Figure(), table);
            // Taken after the filling, because that changes the figure too.
            const std::vector<std::string> before = w.State();
            k.run(w);
            // Any recorded step means the command succeeded despite the full table, so there is no
            // refusal to compare.
            if (w.History().Count() > 0) continue; // committed: this table was not needed
            ++refusals;
            EXPECT_TRUE(kvtest::SameLines(before, w.State()));
        }
        // Without this, a command that commits every time would pass with no comparison made.
        EXPECT_GT(refusals, 0) << "no full table stopped it";
    }
}

} // namespace
