// The greying of the plane menus by what the figure holds, AutoExtend switched off,
// the model switch's menu item, the refresh of the open circle and fill dialogs, and
// the prism and pyramid commands with a stand-in for the 3-D window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/dialogs/CircDlg.h"
#include "engine/dialogs/FillDlg.h"
#include "framework/WindowFactory.h"
#include "plane/support/PlaneTestWin.h"
#include "platform/Resources.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::CountMessageBoxes;
using kvtest::CountMessages;
using kvtest::Script;
using kvtest::TPlaneTestWin;

namespace {

// Every command the plane menus grey by the figure.
const std::vector<int> TableCommands = {806, 832, 831, 756, 665, 889, 779, 792, 732, 725, 1168, 719, 809, 775,
                                        835, 836, 759, 765, 766, 753, 752, 751, 612, 611, 891,  730, 731};

// A factory with a solid kind whose receiver of solids on a base is `builder`: what
// the launcher hands its windows once the solid window registers.
TWindow* NoWindow(TWindow*, const std::string&, const TKindWindowSetup&) {
    // Makes no window. Registering a function, rather than nullptr, is what marks a kind as
    // present, and these tests hand solids over instead of opening a solid window.
    return nullptr;
}
// Holds the factory by value and exposes it so that a window can be given its address. The scope
// must therefore outlive each window that was passed the factory.
class TBuilderScope {
public:
    explicit TBuilderScope(std::function<int16_t(const TSolidOnBase&)> builder) {
        // Both registrations are needed before commands 612 and 611 can be enabled. A factory with
        // just one of the two leaves them grey, as PlaneSolidsWithoutWindow checks.
        factory.Register(TWindowKind::Solid, NoWindow);
        factory.RegisterHandOver<TSolidOnBase>(TWindowKind::Solid, std::move(builder));
    }
    TWindowFactory factory;
};

// One row of the table: `build` draws a figure in a fresh window, and `enabled` lists the commands
// that must then be allowed. An id of TableCommands that is missing from `enabled` must be
// refused, so a row pins down both directions.
struct TEnablerCase {
    const char* name;
    // Passed with halfPlane to the window's constructor. Both false gives the Euclidean plane,
    // hyperbolic alone the disk, and both together the half-plane.
    bool hyperbolic = false;
    bool halfPlane = false;
    std::function<void(TPlaneTestWin&)> build;
    std::set<int> enabled;
    // False unless a row says otherwise, so rows that leave it out expect the solid commands 612
    // and 611 to stay grey whatever the figure holds.
    bool withBuilder = false;
};

// Draws the first n of five fixed points, so n must not exceed 5. The first three are not on one
// line, and the farthest lies 0.4 from the origin, so the same points also fit inside the unit
// disk of the hyperbolic rows.
void Points(TPlaneTestWin& w, int n) {
    static const TVec2 at[] = {{0, 0}, {0.4L, 0}, {0, 0.3L}, {0.2L, 0.1L}, {-0.3L, 0.2L}};
    for (int i = 0; i < n; ++i)
        w.Point(at[i].x, at[i].y);
}

// Builds the rows from two base sets, the commands that two points enable and those that three
// enable, so that a row states just what its figure adds or takes away.
std::vector<TEnablerCase> EnablerCases() {
    const std::set<int> two = {759, 779, 792, 752, 751};
    std::set<int> three = two;
    three.insert({756, 732, 725, 1168, 765, 766, 753, 891});
    // The base set is taken by value, so a row extends its own copy and `two` and `three` stay as
    // they are for the rows that follow.
    const auto with = [](std::set<int> base, std::initializer_list<int> more) {
        base.insert(more);
        return base;
    };
    // The counterpart for the hyperbolic rows, which lose commands that the same points enable in
    // the Euclidean plane.
    const auto without = [](std::set<int> base, std::initializer_list<int> less) {
        for (int id : less)
            base.erase(id);
        return base;
    };
    return {
        {"empty", false, false, [](TPlaneTestWin&) {}, {759}},
        {"two points", false, false, [](TPlaneTestWin& w) { Points(w, 2); }, two},
        {"three points", false, false, [](TPlaneTestWin& w) { Points(w, 3); }, three},
        {"five points", false, false, [](TPlaneTestWin& w) { Points(w, 5); }, with(three, {719})},
        // A line with every point on it: no point off it for the parallels.
        {"a segment through both points", false, false,
         [](TPlaneTestWin& w) {
             // With no third point, 836 is allowed but 806, 775 and 835 are not. The later row
             // with a point off the segment enables all four.
             Points(w, 2);
             w.Line(0, 1);
         },
         with(two, {730, 836})},
        // A hidden line suggests nothing but still counts.
        {"a hidden segment", false, false,
         [](TPlaneTestWin& w) {
             Points(w, 3);
             // Line returns the index of the new segment, which is used here to hide it. The
             // hidden segment still enables 806 and 730, while 775, 835 and 836, which a visible
             // one would bring with these points, stay grey.
             w.Figure().segments[w.Line(0, 1)].shown = 0;
         },
         with(three, {806, 730})},
        {"a segment and a point off it", false, false,
         [](TPlaneTestWin& w) {
             Points(w, 3);
             w.Line(0, 1);
         },
         with(three, {806, 730, 775, 835, 836})},
        {"a triangle without a 3-D window", false, false,
         [](TPlaneTestWin& w) {
             // The closed triangle adds 665 and 809 to what a single segment gives. Commands 612
             // and 611 are missing because this window gets no factory.
             Points(w, 3);
             w.Line(0, 1);
             w.Line(1, 2);
             w.Line(2, 0);
         },
         with(three, {806, 730, 775, 835, 836, 665, 809})},
        {"a triangle with a 3-D window", false, false,
         [](TPlaneTestWin& w) {
             // The same triangle as in the row before. The only difference is the trailing `true`,
             // so 612 and 611 can be traced to the factory and not to the figure.
             Points(w, 3);
             w.Line(0, 1);
             w.Line(1, 2);
             w.Line(2, 0);
         },
         with(three, {806, 730, 775, 835, 836, 665, 809, 612, 611}), true},
        {"a circle", false, false,
         [](TPlaneTestWin& w) {
             Points(w, 2);
             w.Circle(0, 1);
         },
         with(two, {731, 889})},
        {"a circle and a third point", false, false,
         [](TPlaneTestWin& w) {
             Points(w, 3);
             w.Circle(0, 1);
         },
         with(three, {731, 889, 806})},
        {"a conic only", false, false,
         [](TPlaneTestWin& w) {
             Points(w, 3);
             // An empty record is enough, because the rule asks whether a conic exists and not
             // what it looks like. It goes straight into the model without a step, and of the
             // commands in the table it adds just 806.
             w.PlaneModel().conics.emplace_back();
         },
         with(three, {806})},
        {"a five-point conic only", false, false,
         [](TPlaneTestWin& w) {
             Points(w, 3);
             // Five-point conics sit in a table of their own, so this row checks that the rule for
             // 806 looks there as well.
             w.PlaneModel().conics5.emplace_back();
         },
         with(three, {806})},
        {"the axes shown",
         false,
         false,
         [](TPlaneTestWin& w) { w.MutableAxesSettings().axesShown = true; },
         {759, 831, 832}},
        {"a full circle table", false, false,
         [](TPlaneTestWin& w) {
             Points(w, 2);
             // The cap is compared with the index of the last circle, not with a count, so the
             // loop stops when LastCircle equals CircleCap. At that point 889 goes grey, but 731,
             // which needs an existing circle, stays on.
             while (w.Figure().LastCircle() < w.Figure().CircleCap())
                 w.Circle(0, 1);
         },
         with(two, {731})},
        {"one circle short of the cap", false, false,
         [](TPlaneTestWin& w) {
             Points(w, 2);
             // The other side of the boundary: with the last index at cap - 1 there is room for
             // one more circle, so 889 must still be allowed.
             while (w.Figure().LastCircle() < w.Figure().CircleCap() - 1)
                 w.Circle(0, 1);
         },
         with(two, {731, 889})},
        {"the disk", true, false, [](TPlaneTestWin& w) { Points(w, 3); }, without(three, {1168})},
        {"the disk with two lines", true, false,
         [](TPlaneTestWin& w) {
             // The two segments share no endpoint. Five points are present, yet 719 is not
             // expected, although the same five points enable it in the Euclidean row.
             Points(w, 5);
             w.Line(0, 1);
             w.Line(2, 3);
         },
         with(without(three, {1168}), {806, 730, 665, 775, 809, 835, 836})},
        {"the half-plane", true, true,
         [](TPlaneTestWin& w) {
             // The points need y > 0 to lie in the upper half-plane, so the helper's points, some
             // of which have y = 0, cannot be used. Besides 1168, this model also loses 759.
             w.Point(0, 1);
             w.Point(0.5L, 1);
             w.Point(0, 2);
         },
         without(three, {1168, 759})},
    };
}

// Runs each row in a new window and asks twice: first the rule itself, then the window's enabler,
// which also needs a handler for the command.
TEST(PlaneEnablers, TheTableGreysEachCommandByTheFigure) {
    for (const TEnablerCase& c : EnablerCases()) {
        SCOPED_TRACE(c.name);
        // Declared before the window so that it is destroyed after it, since the window is given a
        // pointer to the factory inside. It stays empty for rows without a builder.
        std::optional<TBuilderScope> builder;
        if (c.withBuilder) builder.emplace([](const TFigrEWin::TSolidOnBase&) { return int16_t{0}; });
        TPlaneTestWin w(c.hyperbolic, c.halfPlane);
        if (builder) w.SetKindFactory(&builder->factory);
        c.build(w);
        for (int id : TableCommands) {
            const std::optional<bool> allowed = w.Rules().Allowed(id);
            // An empty optional would mean that the table does not know the command. The assertion
            // has to come before the dereferences below, and its failure ends the whole test, not
            // just this row.
            ASSERT_TRUE(allowed.has_value()) << id;
            EXPECT_EQ(*allowed, c.enabled.count(id) == 1) << id;
            // Through the window's enablers: a command with a handler follows the
            // table, one without stays grey.
            EXPECT_EQ(w.QueryCommand(id).Enabled(), *allowed && w.HasHandler(id)) << id;
        }
    }
}

// For a command outside the table the answer is an empty optional, which is not the same as a
// refusal: the table has no opinion on it.
TEST(PlaneEnablers, OtherCommandsAreNotInTheTable) {
    TPlaneTestWin w;
    EXPECT_FALSE(w.Rules().Allowed(111).has_value());
    EXPECT_FALSE(w.Rules().Allowed(1156).has_value());
}

// Menu items keep their state until UpdateMenuEnables copies the rules into them, so the test
// calls it after each change. Two points are enough for 752 but not for 753, which needs a third.
TEST(PlaneEnablers, TheMenuFollowsTheFigure) {
    TPlaneTestWin w;
    w.Point(0, 0);
    w.Point(1, 0);
    w.UpdateMenuEnables();
    ASSERT_NE(w.FindMenuItem(752), nullptr);
    EXPECT_EQ(w.FindMenuItem(752)->text, "&Rotacionar ...");
    EXPECT_TRUE(w.FindMenuItem(752)->enabled);
    EXPECT_EQ(w.FindMenuItem(753)->text, "&Espelho ...");
    EXPECT_FALSE(w.FindMenuItem(753)->enabled);

    EXPECT_EQ(w.FindMenuItem(831)->text, "&Equação ...");
    EXPECT_FALSE(w.FindMenuItem(831)->enabled);
    // Changes the setting alone. The items 831 and 832 pick it up at the next update.
    w.MutableAxesSettings().axesShown = true;
    w.UpdateMenuEnables();
    EXPECT_TRUE(w.FindMenuItem(831)->enabled);
    EXPECT_TRUE(w.FindMenuItem(832)->enabled);
}

// --- AutoExtend ---------------------------------------------------------------------------

// Points made by steps, so that a replay keeps them.
class TMovablePointWin : public TPlaneTestWin {
public:
    using TPlaneTestWin::TPlaneTestWin;
    // A free point: the step takes what the table holds at the next slot.
    int16_t FreePoint(Real x, Real y) {
        Figure().points[Figure().LastPoint() + 1] = {x, y};
        // Returns the index of the new point, or -1 if the step fails. LastPoint is read after the
        // step has run, so it already names the new point.
        return RunStep(121, {-1}) == 0 ? Figure().LastPoint() : int16_t{-1};
    }
    // A movable point on segment s of a-b at parameter t.
    int16_t PointAt(int16_t a, int16_t b, int16_t s, Real t) {
        // The parameter must be in the next free slot before step 201 runs. Unlike FreePoint, this
        // returns the step's code, where 0 is success, and not an index.
        Figure().defs[Figure().LastPoint() + 1].parameter = t;
        return RunStep(201, {a, b, s});
    }
};

// The segment runs from (0, 0) to (2, 0), so a point with parameter t stands at x = 2t. Parameters
// 1.3 and -0.2 lie beyond the ends and must be reset, while 0.7 lies between them and must be
// kept.
TEST(PlaneAutoExtend, SwitchingItOffBringsStrayPointsBackToTheMiddle) {
    TMovablePointWin w;
    const int16_t a = w.FreePoint(0, 0), b = w.FreePoint(2, 0);
    ASSERT_EQ(b, 1);
    ASSERT_EQ(w.RunStep(111, {a, b, 0, 0, 0}), 0);
    const int16_t s = 0;
    // Switched on before the points are made, so that 1.3 is kept as given and puts point 2 at x =
    // 2.6, beyond the segment's end.
    w.SetAutoExtend(true);
    const Real params[] = {1.3L, 0.7L, -0.2L};
    for (Real t : params)
        ASSERT_EQ(w.PointAt(a, b, s, t), 0) << t;
    TFigureModel& f = w.Figure();
    ASSERT_EQ(f.LastPoint(), 4);
    EXPECT_NEAR(f.points[2].x, 2.6L, 1e-15L);

    ASSERT_TRUE(w.Command(CmAutoExtendId));
    EXPECT_FALSE(w.AutoExtend());
    EXPECT_FALSE(w.FindMenuItem(CmAutoExtendId)->checked);
    // Back to 0.5, and the replay moved them there.
    EXPECT_EQ(f.defs[2].parameter, 0.5L);
    EXPECT_NEAR(f.points[2].x, 1, 1e-15L);
    EXPECT_EQ(f.defs[3].parameter, 0.7L);
    EXPECT_NEAR(f.points[3].x, 1.4L, 1e-15L);
    EXPECT_EQ(f.defs[4].parameter, 0.5L);
    EXPECT_NEAR(f.points[4].x, 1, 1e-15L);
    // Free points have no object to go back to.
    EXPECT_EQ(f.points[1].x, 2);

    // On again, nothing moves.
    f.defs[3].parameter = 0.9L;
    // The parameter was changed by hand without moving the point. Its new place, 2 * 0.9 = 1.8,
    // shows that switching on replays the steps too, while point 2 keeps the 0.5 it was reset to.
    ASSERT_TRUE(w.Command(CmAutoExtendId));
    EXPECT_TRUE(w.AutoExtend());
    EXPECT_TRUE(w.FindMenuItem(CmAutoExtendId)->checked);
    EXPECT_EQ(f.defs[2].parameter, 0.5L);
    EXPECT_NEAR(f.points[3].x, 1.8L, 1e-15L) << "replayed";
}

// --- the model switch ---------------------------------------------------------------------

TEST(PlaneModelSwitchMenu, TheViewMenuItemOffersTheOtherModel) {
    TMovablePointWin w(true);
    ASSERT_EQ(w.FreePoint(0.2L, 0.3L), 0);
    ASSERT_EQ(w.FreePoint(-0.5L, 0.1L), 1);
    // Copies, because the two switches below act on the figure's own points.
    const TVec2 before[] = {w.Figure().points[0], w.Figure().points[1]};
    // Looks the item up afresh at each call, so the checks after a switch see the menu as it is
    // then and not a reference from before.
    const auto item = [&w]() -> const TMenuItem& {
        // The item at position 5 of the view menu, the tenth on the bar.
        const TMenuItem* view = w.BarPopup(9);
        // EXPECT and not ASSERT, because googletest's fatal assertions return without a value and
        // cannot be used in a lambda that returns a reference.
        EXPECT_NE(view, nullptr);
        EXPECT_EQ(view->text, "&Ver");
        return view->items.at(5);
    };
    EXPECT_EQ(item().id, CmHalfPlaneId);
    EXPECT_EQ(item().text, "&Semi-plano superior");
    EXPECT_EQ(w.Rules().Allowed(759), true);

    // The command keeps its id in both models, and just the text changes: it names the model that
    // the next use would lead to.
    ASSERT_TRUE(w.Command(CmHalfPlaneId));
    EXPECT_TRUE(w.IsHalfPlane());
    EXPECT_EQ(item().text, "Di&sco interior");
    EXPECT_EQ(item().id, CmHalfPlaneId);
    EXPECT_EQ(w.Rules().Allowed(759), false);

    ASSERT_TRUE(w.Command(CmHalfPlaneId));
    EXPECT_FALSE(w.IsHalfPlane());
    EXPECT_EQ(item().text, "&Semi-plano superior");
    // Two switches lead back to the disk, where the points must agree with their old places to
    // within 1e-15.
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(w.Figure().points[i].x, before[i].x, 1e-15L) << i;
        EXPECT_NEAR(w.Figure().points[i].y, before[i].y, 1e-15L) << i;
    }
}

// The text must already fit the model when the window is made, without a switch having run first.
TEST(PlaneModelSwitchMenu, AWindowOpenedInTheHalfPlaneOffersTheDisk) {
    TPlaneTestWin w(true, true);
    EXPECT_EQ(w.FindMenuItem(CmHalfPlaneId)->text, "Di&sco interior");
    ASSERT_TRUE(w.Command(CmHalfPlaneId));
    EXPECT_EQ(w.FindMenuItem(CmHalfPlaneId)->text, "&Semi-plano superior");
}

// --- the open dialogs ---------------------------------------------------------------------

TEST(PlaneObjectDialogs, TheCircleListsAndTheShownFillDialogFollowTheFigure) {
    TPlaneTestWin w;
    const int16_t a = w.Point(0, 0), b = w.Point(1, 0), c = w.Point(0, 2);
    w.Circle(a, b);
    // The Poincaré slot holds a circle dialog of whatever kind.
    TDlg* slot = w.ShowPlaneDialog(TPlaneDialog::PoincareCircle, [&w] {
        return std::make_unique<TCircDlg>(&w, w.ConstructionDlgHost(), "DELCIRC", 1);
    });
    ASSERT_NE(slot, nullptr);
    // The slot hands back a plain TDlg, so the cast proves that it holds the circle dialog just
    // made before its list is counted.
    auto* poincare = dynamic_cast<TCircDlg*>(slot);
    ASSERT_NE(poincare, nullptr);
    ASSERT_TRUE(w.Command(758)); // the engine's delete-circle dialog
    ASSERT_TRUE(w.Command(788)); // the fill dialog
    TFillDlg* fill = w.FillDialog();
    ASSERT_NE(fill, nullptr);
    ASSERT_EQ(poincare->ItemCount(CdlgFirstListId), 1);
    ASSERT_EQ(fill->ItemCount(FillCircleListId), 1);

    w.Circle(a, c);
    w.RefreshObjectDialogs();
    EXPECT_EQ(poincare->ItemCount(CdlgFirstListId), 2);
    EXPECT_EQ(fill->ItemCount(FillCircleListId), 2);

    // A hidden fill dialog is brought up to date when it is shown again.
    fill->Hide();
    w.Circle(b, c);
    w.RefreshObjectDialogs();
    EXPECT_EQ(poincare->ItemCount(CdlgFirstListId), 3);
    EXPECT_EQ(fill->ItemCount(FillCircleListId), 2);

    // Nothing while a point is dragged.
    w.SetDragging(true);
    // The fourth circle is drawn during the drag, so the list must stay at three. The refresh
    // after the drag then catches up and shows four, counting (a, c) and (c, a) as separate
    // circles.
    w.Circle(c, a);
    w.RefreshObjectDialogs();
    EXPECT_EQ(poincare->ItemCount(CdlgFirstListId), 3);
    w.SetDragging(false);
    w.RefreshObjectDialogs();
    EXPECT_EQ(poincare->ItemCount(CdlgFirstListId), 4);
}

// --- prism and pyramid --------------------------------------------------------------------

class PlaneSolids : public ::testing::Test {
protected:
    void SetUp() override {
        // The script is shared by the tests, so answers and records left by an earlier one must go
        // before this one starts. TearDown does the same for the next.
        Script().Clear();
        w.SetKindFactory(&builder.factory);
        // A, B, C with their sides, and D.
        w.Point(0, 0);
        // A right triangle with D = (1, 1) inside it. D belongs to no side, which leaves it free
        // to serve as the foot of the apex.
        w.Point(4, 0);
        w.Point(0, 3);
        w.Point(1, 1);
        w.Line(0, 1);
        w.Line(1, 2);
        w.Line(2, 0);
    }
    void TearDown() override { Script().Clear(); }

    // The builder the application would set: records what it got.
    TBuilderScope builder{[this](const TFigrEWin::TSolidOnBase& s) {
        ++calls;
        got = s;
        // Points and labels are copied during the call, so later checks do not depend on what the
        // fields of `got` refer to once it has returned. The figure must hold at least four
        // points, which SetUp provides.
        points = std::vector<TVec2>(s.points.begin(), s.points.begin() + 4);
        labels.clear();
        for (int16_t p : s.base)
            labels.push_back(s.attrs[static_cast<size_t>(p)].labelCode);
        // Becomes the code that BuildSolidFromBase returns: 0 for success, or whatever a test has
        // put into `answer`.
        return answer;
    }};
    // Declared after the builder, so it is destroyed first and its factory pointer stays valid to
    // the end. The builder's lambda writes to members declared further down, which is fine because
    // it runs only when a solid is handed over.
    TPlaneTestWin w;
    int calls = 0;
    int16_t answer = 0;
    TFigrEWin::TSolidOnBase got;
    std::vector<TVec2> points;
    std::vector<int16_t> labels;
};

TEST_F(PlaneSolids, TheDefaultsBuildAPrismOverTheFirstVertex) {
    // The answer has to be queued before the command runs, because the dialog is answered while
    // the command is still executing.
    Script().AnswerDialog("SOLID").Press(IdOk);
    ASSERT_TRUE(w.QueryCommand(612).Enabled());
    ASSERT_TRUE(w.CommandIfEnabled(612));
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(CountMessageBoxes(), 0);
    const TInteractionRecord& r = Script().Records().back();
    EXPECT_EQ(r.caption, "construir sólido na base 2D ");
    const std::pair<int, const char*> defaults[] = {
        {211, "ABC"}, {212, "2.72"}, {213, "D"}, {214, "0.00"}, {215, "0.00"}};
    for (auto [id, text] : defaults) {
        ASSERT_NE(r.Control(id), nullptr) << id;
        EXPECT_EQ(r.Control(id)->text, text) << id;
    }
    // Control 252 is chosen, so the typed offsets count and the foot point "D" is merely a
    // suggestion. Offsets of 0 put the apex straight above A at (0, 0, 2.72).
    EXPECT_FALSE(r.Control(251)->checked);
    EXPECT_TRUE(r.Control(252)->checked);

    EXPECT_TRUE(got.prism);
    EXPECT_EQ(got.title, "prisma.kv3");
    EXPECT_EQ(got.owner, w.Parent());
    EXPECT_EQ(got.base, (std::vector<int16_t>{0, 1, 2}));
    EXPECT_EQ(labels, (std::vector<int16_t>{w.Figure().LabelCodeOf(0), w.Figure().LabelCodeOf(1),
                                            w.Figure().LabelCodeOf(2)}));
    EXPECT_EQ(points[1].x, 4);
    EXPECT_EQ(points[2].y, 3);
    EXPECT_EQ(got.apexOffset.x, 0);
    EXPECT_EQ(got.apexOffset.y, 0);
    EXPECT_NEAR(got.apexOffset.z, 2.72L, 1e-18L);
}

TEST_F(PlaneSolids, TheFootPointGivesTheApexFromTheFirstBaseVertex) {
    // Base B, C, A: the apex stands over D, measured from B.
    Script()
        .AnswerDialog("SOLID")
        .Type(211, "BCA")
        .Type(212, "1+1")
        .Click(251)
        .Type(213, "D")
        .Type(214, "junk")
        .Press(IdOk);
    ASSERT_TRUE(w.Command(611));
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(CountMessageBoxes(), 0);
    EXPECT_FALSE(got.prism);
    EXPECT_EQ(got.title, "pirâmide.kv3");
    EXPECT_EQ(got.base, (std::vector<int16_t>{1, 2, 0}));
    // D - B = (1, 1) - (4, 0) = (-3, 1), and "1+1" gives the height 2. The "junk" typed as an
    // offset does no harm, because with 251 chosen that field is not evaluated.
    EXPECT_EQ(got.apexOffset.x, -3);
    EXPECT_EQ(got.apexOffset.y, 1);
    EXPECT_EQ(got.apexOffset.z, 2);
}

TEST_F(PlaneSolids, TypedOffsetsAreEvaluated) {
    Script().AnswerDialog("SOLID").Type(214, "1/2").Type(215, "-2").Press(IdOk);
    ASSERT_EQ(w.BuildSolidFromBase(true), 0);
    EXPECT_EQ(got.apexOffset.x, 0.5L);
    EXPECT_EQ(got.apexOffset.y, -2);
}

TEST_F(PlaneSolids, CancelShowsNothing) {
    Script().AnswerDialog("SOLID").Press(IdCancel);
    // Cancelling gives -1, which the commands below treat as a quiet end: no message appears and
    // the receiver is not called.
    EXPECT_EQ(w.BuildSolidFromBase(true), -1);
    for (int id : {612, 611}) {
        Script().AnswerDialog("SOLID").Press(IdCancel);
        ASSERT_TRUE(w.Command(id));
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(CountMessageBoxes(), 0);
}

TEST_F(PlaneSolids, EachRefusalHasItsCodeAndTheCommandSaysItIsNotUnderstood) {
    w.Point(2, 2); // E
    // E exists and has a label but is marked undefined. It must therefore be refused with 2, both
    // as a base vertex and as a foot.
    w.Figure().defined[4] = 0;
    // The codes fall into groups: 17 for a base without enough known points, 2 for an undefined or
    // unknown point, 1 for an expression that fails, and 14 for a height that is not clearly
    // positive. A height of 1e-17 is refused, 1e-6 is accepted.
    struct TCase {
        const char* base;
        const char* height;
        bool foot;
        const char* footLabel;
        const char* dx;
        int16_t code;
    };
    const TCase cases[] = {
        {"AB", "2.72", false, "D", "0", 17},
        {"ABZ", "2.72", false, "D", "0", 17}, // Z names no point
        {"", "2.72", false, "D", "0", 17},
        {"ABE", "2.72", false, "D", "0", 2}, // E is not defined
        {"ABC", "2.72", true, "Q", "0", 2},
        {"ABC", "2.72", true, "E", "0", 2},
        {"ABC", "2+", false, "D", "0", 1},
        {"ABC", "1/0", false, "D", "0", 1},
        {"ABC", "0", false, "D", "0", 14},
        {"ABC", "-1", false, "D", "0", 14},
        {"ABC", "0.00000000000000001", false, "D", "0", 14},
        {"ABC", "2.72", false, "D", "*", 1},
        {"ABC", "0.000001", false, "D", "0", 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " " + c.height + " " + c.footLabel + " " + c.dx);
        auto& script = Script().AnswerDialog("SOLID").Type(211, c.base).Type(212, c.height);
        if (c.foot) script.Click(251);
        script.Type(213, c.footLabel).Type(214, c.dx).Press(IdOk);
        // The counter runs on over the rows, so each row compares the difference: one call on
        // success and none on a refusal.
        const int before = calls;
        EXPECT_EQ(w.BuildSolidFromBase(true), c.code);
        EXPECT_EQ(calls - before, c.code == 0 ? 1 : 0);
    }
    Script().Clear();
    Script().AnswerDialog("SOLID").Type(211, "AB").Press(IdOk);
    ASSERT_TRUE(w.Command(612));
    // The command does not pass the code on: the refusal with 17 shows up as message 1, and as the
    // only box.
    EXPECT_EQ(CountMessages(1), 1);
    EXPECT_EQ(CountMessageBoxes(), 1);
}

// A base longer than a face can hold is refused, not cut to its first 24 points.
TEST_F(PlaneSolids, ABaseOfMoreThan24PointsIsOutOfRange) {
    // Adds points until 26 exist, A to Z. A to X makes 24 and is accepted, while A to Y makes 25
    // and is refused with 17.
    for (int i = w.Figure().LastPoint() + 1; i < 26; ++i)
        w.Point(i % 7, i / 7);
    const struct {
        const char* base;
        int16_t code;
        size_t points;
    } cases[] = {{"A-X", 0, 24}, {"A-Y", 17, 0}, {"A-Z", 17, 0}, {"A-X/Y", 17, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        Script().AnswerDialog("SOLID").Type(211, c.base).Press(IdOk);
        const int before = calls;
        EXPECT_EQ(w.BuildSolidFromBase(true), c.code);
        EXPECT_EQ(calls - before, c.code == 0 ? 1 : 0);
        if (c.code == 0) {
            EXPECT_EQ(got.base.size(), c.points);
        }
    }
}

TEST_F(PlaneSolids, AFailedWindowIsReportedAndTooFewPointsNeedNoDialog) {
    // A code from the receiver comes back unchanged from BuildSolidFromBase, while the command
    // turns it into message 1.
    answer = 3;
    Script().AnswerDialog("SOLID").Press(IdOk);
    EXPECT_EQ(w.BuildSolidFromBase(false), 3);
    Script().AnswerDialog("SOLID").Press(IdOk);
    ASSERT_TRUE(w.Command(611));
    EXPECT_EQ(CountMessages(1), 1);

    Script().Clear();
    TPlaneTestWin two;
    two.Point(0, 0);
    two.Point(1, 0);
    EXPECT_EQ(two.BuildSolidFromBase(true), 1);
    EXPECT_TRUE(Script().Records().empty());
}

TEST(PlaneSolidsWithoutWindow, StayGreyed) {
    // Whatever is missing of the solid kind, nothing reaches a receiver.
    int received = 0;
    const auto receiver = [&](const TSolidOnBase&) -> int16_t {
        ++received;
        return 0;
    };
    TWindowFactory unregistered; // a receiver, but no solid kind
    unregistered.RegisterHandOver<TSolidOnBase>(TWindowKind::Solid, receiver);
    TWindowFactory deaf; // a solid kind that takes no solids on a base
    deaf.Register(TWindowKind::Solid, NoWindow);
    TWindowFactory withdrawn; // the kind went away and took its receiver with it
    withdrawn.Register(TWindowKind::Solid, NoWindow);
    withdrawn.RegisterHandOver<TSolidOnBase>(TWindowKind::Solid, receiver);
    // Registering nullptr withdraws the kind together with its receiver. Registering the kind
    // again must not bring the old receiver back.
    withdrawn.Register(TWindowKind::Solid, nullptr);
    withdrawn.Register(TWindowKind::Solid, NoWindow);
    TWindowFactory otherKind; // the receiver sits with another kind
    otherKind.Register(TWindowKind::Sphere, NoWindow);
    otherKind.RegisterHandOver<TSolidOnBase>(TWindowKind::Sphere, receiver);
    const std::pair<const char*, const TWindowFactory*> cases[] = {
        {"no factory", nullptr},
        {"no solid kind", &unregistered},
        {"no receiver", &deaf},
        {"receiver withdrawn", &withdrawn},
        {"another kind's receiver", &otherKind},
    };
    for (auto [name, factory] : cases) {
        SCOPED_TRACE(name);
        TPlaneTestWin w;
        w.SetKindFactory(factory);
        for (int i = 0; i < 4; ++i)
            w.Point(i, i * i);
        // Closes the four points into a ring, the last line going from 3 back to 0, so that the
        // figure itself gives no reason to grey the commands.
        for (int i = 0; i < 4; ++i)
            w.Line(static_cast<int16_t>(i), static_cast<int16_t>((i + 1) % 4));
        // The handler exists, so the grey state below comes from the rule and not from a missing
        // handler.
        EXPECT_TRUE(w.HasHandler(612));
        EXPECT_FALSE(w.QueryCommand(612).Enabled());
        EXPECT_FALSE(w.QueryCommand(611).Enabled());
        w.UpdateMenuEnables();
        EXPECT_FALSE(w.FindMenuItem(612)->enabled);
        // Run anyway, it asks nothing and says it cannot.
        Script().Clear();
        ASSERT_TRUE(w.Command(612));
        EXPECT_EQ(CountMessages(1), 1);
        EXPECT_EQ(CountMessageBoxes(), 1);
        Script().Clear();
    }
    EXPECT_EQ(received, 0);
}

} // namespace
