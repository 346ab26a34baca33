// The plane commands that open a do/undo dialog: what each opens with, what its
// "do" builds, when it opens nothing; attaching copies along sides and the point by
// coordinates with its zoom-out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/dialogs/DoUndoDlg.h"
#include "framework/CommandIds.h"
#include "plane/support/PlaneTestWin.h"
#include "support/ScriptedMessages.h"
#include "view/ViewState.h"

using namespace kv;
using kvtest::CountMessageBoxes;
using kvtest::CountMessages;
using kvtest::Script;
using kvtest::TPlaneTestWin;

namespace {

// A test window that empties the shared message script when it is made and when it goes, so
// CountMessageBoxes() and CountMessages() start from zero in each round of a case loop that makes
// a new window. A test that needs fresh counts therefore makes a new TModelessWin instead of
// reusing one.
class TModelessWin : public TPlaneTestWin {
public:
    explicit TModelessWin(bool hyperbolic = false) : TPlaneTestWin(hyperbolic) { Script().Clear(); }
    ~TModelessWin() override { Script().Clear(); }
    // The cast gives null for an empty slot and also for a dialog of another class, so one
    // ASSERT_NE against nullptr covers both.
    TDoUndoDlg* Dlg(TPlaneDialog which) const { return dynamic_cast<TDoUndoDlg*>(PlaneDialog(which)); }
    // Walks the whole range of slots rather than the one a command should use, so a dialog that
    // opened in the wrong slot is noticed too.
    bool AnyDialog() const {
        for (int i = 0; i < PlaneDialogCount; ++i)
            if (PlaneDialog(static_cast<TPlaneDialog>(i))) return true;
        return false;
    }
    // A (0, 0), B (4, 0), C (4, 3), D (0, 3) with the lines AB and CD; in the disk two
    // lines that never meet, AB below the centre and CD above.
    void Square() {
        if (IsHyperbolic()) {
            // The first element alone names std::pair; the braces after it take their type from
            // it, so that name has to stay on whichever element comes first. The order of the
            // points matters as well: they get indices 0 to 3, which Line(0, 1) and Line(2, 3)
            // below and the expected labels "AB", "CD" and "BCD" rely on.
            for (auto [x, y] : {std::pair{-0.5L, -0.3L}, {0.5L, -0.3L}, {-0.5L, 0.3L}, {0.5L, 0.3L}})
                Point(x, y);
        } else {
            for (auto [x, y] : {std::pair{0.0L, 0.0L}, {4.0L, 0.0L}, {4.0L, 3.0L}, {0.0L, 3.0L}})
                Point(x, y);
        }
        Line(0, 1);
        Line(2, 3);
    }
    // back() needs at least one step in the history, so check the count, or that the call which
    // adds the step succeeded, before using this.
    const TStep& LastStep() { return History().Steps().back(); }
};

constexpr int CmXY = CmCoordinatesId;
constexpr int CmPara = TFigrEWin::CmParallelsId;
constexpr int CmCommPerp = TFigrEWin::CmCommonPerpendicularId;
constexpr int CmGlue = TFigrEWin::CmAttachFigureId;
constexpr int CmPolyPt = TFigrEWin::CmPointOnPolygonId;
constexpr int CmEquidist = TFigrEWin::CmHypercycleId;
constexpr int CmHorocyc = TFigrEWin::CmHorocycleId;

} // namespace

// --- the dialogs ---------------------------------------------------------------------------

TEST(PlaneModelessCommands, EachCommandOpensItsDialogWithItsDefaultsAndDoBuildsItsStep) {
    // One row per command and geometry. text1 and text2 are what the edits 211 and 212 must hold
    // straight after opening. undoType is used twice: as the dialog's UndoStepType() and as the
    // type of the step that "do" leaves in the history; commandType is a separate number that the
    // dialog reports.
    struct TCase {
        bool hyperbolic;
        int command;
        TPlaneDialog slot;
        const char* caption;
        int16_t commandType, undoType;
        const char *text1, *text2;
    };
    // The parallels command uses the same slot and caption in both geometries but other types: 2
    // and 115 in the plane, 19 and 119 in the disk. The default labels depend on the points and
    // lines that Square() makes, so a change there changes this table.
    const TCase cases[] = {
        {false, CmXY, TPlaneDialog::PointByCoordinates, "ponto por coordenadas", 13, 122, "0.0", "0.0"},
        {false, CmPara, TPlaneDialog::Parallels, "desenhar paralela", 2, 115, "AB", "C"},
        {false, CmGlue, TPlaneDialog::AttachFigure, "anexar figura", 15, 155, "AB", "CD"},
        {false, CmPolyPt, TPlaneDialog::PointOnPolygon, "ponto sobre o polígono", 18, 204, "BCD", "1.75"},
        {true, CmXY, TPlaneDialog::PointByCoordinates, "ponto por coordenadas", 13, 122, "0.0", "0.0"},
        {true, CmPara, TPlaneDialog::Parallels, "desenhar paralela", 19, 119, "AB", "C"},
        {true, CmCommPerp, TPlaneDialog::CommonPerpendicular, "perpendicular comum", 22, 139, "AB", "CD"},
        {true, CmEquidist, TPlaneDialog::Hypercycle, "curva equidistante", 20, 130, "AB", "C"},
        {true, CmHorocyc, TPlaneDialog::Horocycle, "horociclo", 21, 138, "AB", "B"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + (c.hyperbolic ? " (H)" : ""));
        TModelessWin w(c.hyperbolic);
        w.Square();
        ASSERT_TRUE(w.Command(c.command));
        TDoUndoDlg* d = w.Dlg(c.slot);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->IsCreated());
        EXPECT_FALSE(d->IsModal());
        EXPECT_EQ(d->Caption(), c.caption);
        EXPECT_EQ(d->CommandType(), c.commandType);
        EXPECT_EQ(d->UndoStepType(), c.undoType);
        EXPECT_EQ(d->GetItemText(211), c.text1);
        EXPECT_EQ(d->GetItemText(212), c.text2);
        EXPECT_TRUE(d->HasEdit(0) && d->HasEdit(1));

        // Nothing is typed before the click: the suggested texts must be usable as they stand and
        // give exactly one step without a message.
        d->UserClick(DoUndoDoId);
        EXPECT_EQ(CountMessageBoxes(), 0);
        ASSERT_EQ(w.History().Count(), 1);
        EXPECT_EQ(w.LastStep().type, c.undoType);
        // "fechar" hides it; a later use only shows the same dialog again.
        d->UserClick(IdCancel);
        EXPECT_TRUE(d->IsHidden());
        ASSERT_TRUE(w.Command(c.command));
        // Comparing the pointers shows that the window kept the hidden dialog and did not build a
        // second one. It is also why d may still be used after "fechar".
        EXPECT_EQ(w.Dlg(c.slot), d);
        EXPECT_FALSE(d->IsHidden());
    }
}

// "fazer" pressed again with the same texts makes nothing and says "nada a fazer",
// whatever another dialog built in between: a hypercycle after a horocycle (and the
// other way round) is not made twice.
TEST(PlaneModelessCommands, TheSameCurveIsNotMadeTwiceAfterAnotherDialogsCurve) {
    // The steps are the same for each row up to the last click: build the first curve, build the
    // second, then press "fazer" once more in one of the two dialogs. The slots are given beside
    // the commands because the dialogs are fetched by slot.
    const struct {
        const char* what;
        int first, second;
        TPlaneDialog firstSlot, secondSlot;
    } cases[] = {
        {"hypercycle, horocycle, hypercycle again", CmEquidist, CmHorocyc, TPlaneDialog::Hypercycle,
         TPlaneDialog::Horocycle},
        {"horocycle, hypercycle, horocycle again", CmHorocyc, CmEquidist, TPlaneDialog::Horocycle,
         TPlaneDialog::Hypercycle},
        {"horocycle, then a hypercycle twice", CmHorocyc, CmEquidist, TPlaneDialog::Horocycle,
         TPlaneDialog::Hypercycle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TModelessWin w(true);
        w.Square();
        ASSERT_TRUE(w.Command(c.first));
        TDoUndoDlg* first = w.Dlg(c.firstSlot);
        ASSERT_NE(first, nullptr);
        first->UserClick(DoUndoDoId);
        ASSERT_TRUE(w.Command(c.second));
        TDoUndoDlg* second = w.Dlg(c.secondSlot);
        ASSERT_NE(second, nullptr);
        second->UserClick(DoUndoDoId);
        ASSERT_EQ(w.History().Count(), 2);
        EXPECT_EQ(CountMessageBoxes(), 0);
        // The row's name steers the test here. With "twice" in it the second dialog is pressed
        // again, otherwise the first one, so rewording a name can change what is tested. In the
        // third row the horocycle is made, then the hypercycle, and the hypercycle's dialog gets
        // the extra click.
        const bool twice = std::string(c.what).find("twice") != std::string::npos;
        TDoUndoDlg* again = twice ? second : first;
        // The menu item shows the dialog again; "fazer" with its texts as they were.
        ASSERT_TRUE(w.Command(twice ? c.second : c.first));
        again->UserClick(DoUndoDoId);
        // Two steps before the extra click and two after it, with one "nothing to do" message. The
        // Last...() calls give the highest index in use, so 0 for both kinds means one hypercycle
        // and one horocycle.
        EXPECT_EQ(w.History().Count(), 2) << "made twice";
        EXPECT_EQ(CountMessages(CodeNothingToDo), 1);
        EXPECT_EQ(w.Figure().LastHypercycle(), 0);
        EXPECT_EQ(w.Figure().LastHorocycle(), 0);
    }
}

TEST(PlaneModelessCommands, PointOnPolygonTakesTheTypedParameterWithItsOption) {
    TModelessWin w;
    w.Square();
    ASSERT_TRUE(w.Command(CmPolyPt));
    TDoUndoDlg* d = w.Dlg(TPlaneDialog::PointOnPolygon);
    ASSERT_NE(d, nullptr);
    // Control 252 chooses the option that the step stores as variant 1. The parameter stays the
    // suggested 1.75; the whole turn in it drops out, which leaves the 0.75 used below.
    d->UserClick(252);
    d->UserClick(DoUndoDoId);
    ASSERT_EQ(w.History().Count(), 1);
    EXPECT_EQ(w.LastStep().variant, 1);
    // B (4, 0), C (4, 3), D (0, 3): perimeter 12; 0.75 of it is 9 along, 2 past D.
    const TVec2 p = w.Figure().points[w.Figure().LastPoint()];
    // The sides are BC = 3, CD = 4 and DB = 5, so D lies 7 along. The remaining 2 go from D
    // towards B: (0, 3) + 2/5 * (4, -3) = (1.6, 1.8).
    EXPECT_NEAR(p.x, 1.6L, 1e-15L);
    EXPECT_NEAR(p.y, 1.8L, 1e-15L);
}

TEST(PlaneModelessCommands, UndoTakesBackOnlyTheDialogsStep) {
    TModelessWin w;
    ASSERT_TRUE(w.Command(CmXY));
    TDoUndoDlg* d = w.Dlg(TPlaneDialog::PointByCoordinates);
    ASSERT_NE(d, nullptr);
    // The history's first step is never undone: two points.
    d->UserClick(DoUndoDoId);
    // Only x is changed, so the second point is (1, 0) in slot 1 and the first stays at (0, 0) in
    // slot 0.
    d->UserTypeText(211, "1");
    d->UserClick(DoUndoDoId);
    ASSERT_EQ(w.History().Count(), 2);
    // The same texts again are "nada a fazer" until undone.
    d->UserClick(DoUndoDoId);
    EXPECT_EQ(CountMessages(9), 1);
    // Undo removes the second step and its point, leaving index 0 as the last. It also lifts the
    // "nada a fazer" refusal, so the unchanged texts build the point again, once more in slot 1.
    d->UserClick(DoUndoUndoId);
    EXPECT_EQ(w.History().Count(), 1);
    EXPECT_EQ(w.Figure().LastPoint(), 0);
    d->UserClick(DoUndoDoId);
    EXPECT_EQ(w.History().Count(), 2);
    EXPECT_EQ(w.Figure().points[1].x, 1);
}

// Each row prepares a figure in which the command has nothing to suggest, has no room for its
// objects or belongs to the other geometry. The refusal has to be silent: no dialog in any slot,
// no message box, no step and unchanged point and line tables.
TEST(PlaneModelessCommands, WithoutSuggestionOrRoomNothingOpensAndNothingIsShown) {
    struct TCase {
        const char* name;
        bool hyperbolic;
        int command;
        // A plain function pointer, so the lambdas in the table must not capture anything; they
        // get the window as their argument.
        void (*prepare)(TModelessWin&);
    };
    const TCase cases[] = {
        {"parallels without a line", false, CmPara,
         [](TModelessWin& w) {
             w.Point(0, 0);
             w.Point(1, 1);
         }},
        {"parallels, every point on the line", false, CmPara,
         [](TModelessWin& w) {
             w.Point(0, 0);
             w.Point(1, 0);
             w.Line(0, 1);
         }},
        {"parallels, point table at 7877", false, CmPara,
         [](TModelessWin& w) {
             w.Square();
             // After Square() the last point is 3, so this reserves MaxPoints - 4 more and the
             // last index becomes MaxPoints - 1, the end of the table. The first argument counts
             // points, the second lines, the fourth hypercycles and the fifth horocycles.
             w.ReserveObjects(MaxPoints - 1 - w.Figure().LastPoint(), 0, 0, 0, 0);
         }},
        {"parallels, lines at 9000", false, CmPara,
         [](TModelessWin& w) {
             w.Square();
             w.ReserveObjects(0, MaxSegments - 1 - w.Figure().LastSegment(), 0, 0, 0);
         }},
        {"hyperbolic parallels, point table at 7876", true, CmPara,
         [](TModelessWin& w) {
             w.Square();
             // Leaves one free slot, at index MaxPoints - 1. That would do for the Euclidean
             // parallel, but the hyperbolic one needs two points and two lines, so the command
             // must still refuse.
             w.ReserveObjects(MaxPoints - 2 - w.Figure().LastPoint(), 0, 0, 0, 0);
         }},
        {"hyperbolic parallels, lines at 8999", true, CmPara,
         [](TModelessWin& w) {
             w.Square();
             w.ReserveObjects(0, MaxSegments - 2 - w.Figure().LastSegment(), 0, 0, 0);
         }},
        {"attach with one line", false, CmGlue,
         [](TModelessWin& w) {
             w.Point(0, 0);
             w.Point(1, 0);
             w.Line(0, 1);
         }},
        {"attach in the disk", true, CmGlue, [](TModelessWin& w) { w.Square(); }},
        {"polygon point with two points", false, CmPolyPt,
         [](TModelessWin& w) {
             w.Point(0, 0);
             w.Point(1, 0);
         }},
        {"common perpendicular with one line", true, CmCommPerp,
         [](TModelessWin& w) {
             w.Point(0, 0);
             w.Point(0.5L, 0);
             w.Line(0, 1);
         }},
        {"common perpendicular in the Euclidean plane", false, CmCommPerp,
         [](TModelessWin& w) { w.Square(); }},
        {"hypercycle table full", true, CmEquidist,
         [](TModelessWin& w) {
             w.Square();
             w.ReserveObjects(0, 0, 0, MaxHypercycles, 0);
         }},
        {"hypercycle without a point off the line", true, CmEquidist,
         [](TModelessWin& w) {
             w.Point(0, 0);
             w.Point(0.5L, 0);
             w.Line(0, 1);
         }},
        {"horocycle table full", true, CmHorocyc,
         [](TModelessWin& w) {
             w.Square();
             w.ReserveObjects(0, 0, 0, 0, MaxHorocycles);
         }},
        {"horocycle without a line", true, CmHorocyc, [](TModelessWin& w) { w.Point(0, 0); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TModelessWin w(c.hyperbolic);
        c.prepare(w);
        // Taken after prepare() has run, so the objects it drew or reserved are part of the
        // starting count and a difference below can come only from the command.
        const int points = w.Figure().LastPoint(), lines = w.Figure().LastSegment();
        w.Command(c.command);
        EXPECT_FALSE(w.AnyDialog());
        EXPECT_EQ(CountMessageBoxes(), 0);
        EXPECT_EQ(w.History().Count(), 0);
        EXPECT_EQ(w.Figure().LastPoint(), points);
        EXPECT_EQ(w.Figure().LastSegment(), lines);
    }
}

// The counterpart of the full-table rows above: with just enough free slots the dialog must open.
// Together the two tests fix the limit from both sides.
TEST(PlaneModelessCommands, ParallelsOpenWithRoomForExactlyTheirPoints) {
    // One point short of the ends of the tables: the Euclidean step still fits.
    for (const bool hyperbolic : {false, true}) {
        SCOPED_TRACE(hyperbolic ? "disk" : "plane");
        TModelessWin w(hyperbolic);
        w.Square();
        // The free slots left in both tables: one for the Euclidean step and two for the
        // hyperbolic one. In the disk the last point ends up at MaxPoints - 3, which leaves the
        // indices MaxPoints - 2 and MaxPoints - 1.
        const int room = hyperbolic ? 2 : 1;
        w.ReserveObjects(MaxPoints - 1 - room - w.Figure().LastPoint(),
                         MaxSegments - 1 - room - w.Figure().LastSegment(), 0, 0, 0);
        w.Command(CmPara);
        EXPECT_NE(w.Dlg(TPlaneDialog::Parallels), nullptr);
    }
}

TEST(PlaneModelessCommands, TheFirstPointByCoordinatesShowsTheAxesOnce) {
    TModelessWin w;
    ASSERT_FALSE(w.AxesSettings().axesShown);
    w.SetModified(false);
    ASSERT_TRUE(w.Command(CmXY));
    // The axes come on as the dialog opens, before "fazer" is pressed and while the figure is
    // still empty.
    EXPECT_TRUE(w.AxesSettings().axesShown);
    TDoUndoDlg* d = w.Dlg(TPlaneDialog::PointByCoordinates);
    ASSERT_NE(d, nullptr);
    d->UserTypeText(211, "2");
    d->UserTypeText(212, "-1.5");
    d->UserClick(DoUndoDoId);
    ASSERT_EQ(w.Figure().LastPoint(), 0);
    EXPECT_EQ(w.Figure().points[0].x, 2);
    // An exact comparison is possible because 2 and -1.5 have exact binary values; a text such as
    // "0.1" would need a tolerance.
    EXPECT_EQ(w.Figure().points[0].y, -1.5L);
    // Hidden again by the user, they stay hidden when the dialog is only shown again.
    w.MutableAxesSettings().axesShown = false;
    ASSERT_TRUE(w.Command(CmXY));
    EXPECT_FALSE(w.AxesSettings().axesShown);
}

// --- attach copies along sides -------------------------------------------------------------

TEST(PlaneAttach, CopiesGoOnConsecutiveDefinedPairsOfEachList) {
    // What one copy's step must hold: c and d are the ends of the side it sits on (refs[2] and
    // refs[3]) and skipped is refs[4]. That last value is 0 for the side CD, the one target side
    // with a line of its own, and -1 for the others.
    struct TPair {
        int16_t c, d, skipped;
    };
    struct TCase {
        // code is the return value of Attach and copies are the steps left in the history. The two
        // are independent: "CDD" returns 122 and still keeps one copy.
        const char* sides;
        int16_t code;
        std::vector<TPair> copies;
    };
    // A B carried; C D E F G sides, with a line through C and D only; H, I undefined.
    constexpr int16_t C = 2, D = 3, E = 4, F = 5, G = 6;
    // Neighbouring letters form the sides, and a slash begins a new list, so no side spans it:
    // "CDE" gives CD and DE, while "CD/EF" gives CD and EF without DE. Spaces do not count. "HI"
    // and "CHI" hold no pair with both points defined and return 2; a single letter forms no pair
    // and returns 1.
    const TCase cases[] = {
        {"CDE", 0, {{C, D, 0}, {D, E, -1}}},
        {"CD/EF", 0, {{C, D, 0}, {E, F, -1}}},
        {"CD / EFG", 0, {{C, D, 0}, {E, F, -1}, {F, G, -1}}},
        // The second copy fails (a side of one point): the first stays.
        {"CDD", 122, {{C, D, 0}}},
        {"HI", 2, {}},
        {"CHI", 2, {}},
        {"C", 1, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.sides);
        TModelessWin w;
        for (auto [x, y] : {std::pair{0.0L, 0.0L},
                            {1.0L, 0.0L},
                            {3.0L, 0.0L},
                            {3.0L, 1.0L},
                            {2.0L, 2.0L},
                            {1.0L, 2.0L},
                            {0.0L, 3.0L}})
            w.Point(x, y);
        w.Line(0, 1);
        w.Line(C, D);
        w.ReserveObjects(2, 0, 0, 0, 0);
        // New points for every copy, none reused.
        w.History().saveLabels = false;
        const size_t before = w.View().StackSize();
        EXPECT_EQ(w.Attachments().Attach("AB", c.sides), c.code);
        ASSERT_EQ(w.History().Count(), static_cast<int>(c.copies.size()));
        // Checked for the failing rows too: a copy that fails must not leave a half-made step
        // waiting.
        EXPECT_FALSE(w.History().HasPending());
        for (size_t k = 0; k < c.copies.size(); ++k) {
            const TStep& s = w.History().Steps()[k];
            EXPECT_EQ(s.type, 155);
            EXPECT_EQ(s.refs[0], 0);
            EXPECT_EQ(s.refs[1], 1);
            EXPECT_EQ(s.refs[2], c.copies[k].c) << k;
            EXPECT_EQ(s.refs[3], c.copies[k].d) << k;
            EXPECT_EQ(s.refs[4], c.copies[k].skipped) << k;
            EXPECT_EQ(s.FieldText(0), "AB");
        }
        // Two new points a copy; the view is fitted after any copy.
        EXPECT_EQ(w.Figure().LastPoint(), 8 + 2 * static_cast<int>(c.copies.size()));
        // One view is pushed for the whole call, not one for each copy: "CD / EFG" makes three
        // copies and the stack still grows by one.
        EXPECT_EQ(w.View().StackSize(), before + (c.copies.empty() ? 0 : 1));
    }
}

TEST(PlaneAttach, TheCopyFollowsTheSideAndTheLabelOption) {
    TModelessWin w;
    for (auto [x, y] : {std::pair{0.0L, 0.0L}, {1.0L, 0.0L}, {0.5L, 1.0L}, {3.0L, 0.0L}, {3.0L, 2.0L}})
        w.Point(x, y);
    w.Line(0, 1);
    // Attaches the same triangle twice, with label saving off and then on. The option is recorded
    // in refs[39] as 1 when off and -1 when on. The positions checked below belong to the copy of
    // the first round.
    for (const bool save : {false, true}) {
        w.History().saveLabels = save;
        ASSERT_EQ(w.Attachments().Attach("ABC", "DE"), 0);
        EXPECT_EQ(w.LastStep().refs[39], save ? -1 : 1);
        EXPECT_EQ(w.LastStep().FieldText(0), "ABC");
    }
    // A lands on D, B on E: the copy of C is turned by 90 degrees and doubled.
    const TFigureModel& f = w.Figure();
    // Five points were made by hand, so the first copy has the indices 5, 6 and 7 for A, B and C.
    // AB has length 1 and DE length 2 at a right angle to it, so (x, y) goes to (3 - 2y, 2x): C
    // (0.5, 1) lands on (1, 1).
    const int first = 5;
    EXPECT_NEAR(f.points[first].x, 3, 1e-15L);
    EXPECT_NEAR(f.points[first].y, 0, 1e-15L);
    EXPECT_NEAR(f.points[first + 1].x, 3, 1e-15L);
    EXPECT_NEAR(f.points[first + 1].y, 2, 1e-15L);
    EXPECT_NEAR(f.points[first + 2].x, 1, 1e-15L);
    EXPECT_NEAR(f.points[first + 2].y, 1, 1e-15L);
}

TEST(PlaneAttach, TheDialogShowsTheFailureAfterTheFirstCopy) {
    TModelessWin w;
    w.Square();
    ASSERT_TRUE(w.Command(CmGlue));
    TDoUndoDlg* d = w.Dlg(TPlaneDialog::AttachFigure);
    ASSERT_NE(d, nullptr);
    // The labels are typed in lower case and still read as C, D, D. The side CD gets its copy; the
    // side DD has no length, so the second copy fails with 122. The dialog shows that code and the
    // first copy stays.
    d->UserTypeText(212, "cdd");
    d->UserClick(DoUndoDoId);
    EXPECT_EQ(w.History().Count(), 1);
    EXPECT_EQ(CountMessages(122), 1);
}

// --- point by coordinates ------------------------------------------------------------------

namespace {

// A view of centre (0, 0) and half-sizes 4 x 3 on a 400 x 300 area.
void FourByThree(TModelessWin& w) {
    // The area gets its size before the view is set because the half-height follows from its
    // proportions: 4 * 300 / 400 = 3. A failing ASSERT in this helper leaves the helper alone, not
    // the test that called it.
    w.MoveWindow({0, 0, 400, 300});
    w.SyncView();
    ASSERT_EQ(w.SetViewByCentre(0, 0, 4), 0);
    ASSERT_EQ(w.ViewState().halfWidth, 4);
    ASSERT_EQ(w.ViewState().halfHeight, 3);
}

} // namespace

TEST(PlanePointByCoordinates, TheViewDoublesUntilThePointShows) {
    struct TCase {
        const char *x, *y;
        Real halfWidth, halfHeight;
        bool pushed;
    };
    // Both half-sizes double together until the point fits: for x = 10 the width goes 4, 8, 16 and
    // the height 3, 6, 12. A point exactly on the edge, such as (-4, 3), already counts as shown.
    // y = 3.01 is just past the upper edge and costs one doubling.
    const TCase cases[] = {
        {"10", "0", 16, 12, true},
        {"3", "0", 4, 3, false},
        {"-4", "3", 4, 3, false},
        {"0", "3.01", 8, 6, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.x) + ", " + c.y);
        TModelessWin w;
        FourByThree(w);
        const size_t before = w.View().StackSize();
        EXPECT_EQ(w.Attachments().PointByXY(c.x, c.y), 0);
        ASSERT_EQ(w.History().Count(), 1);
        EXPECT_EQ(w.LastStep().type, 122);
        EXPECT_EQ(w.ViewState().halfWidth, c.halfWidth);
        EXPECT_EQ(w.ViewState().halfHeight, c.halfHeight);
        EXPECT_EQ(w.ViewState().centre.x, 0);
        EXPECT_EQ(w.ViewState().centre.y, 0);
        // Two doublings still push a single view, so one PreviousView() returns straight to 4 x 3.
        EXPECT_EQ(w.View().StackSize(), before + (c.pushed ? 1 : 0));
        if (c.pushed) {
            // The previous-view command takes the zoom-out back.
            ASSERT_TRUE(w.PreviousView());
            EXPECT_EQ(w.ViewState().halfWidth, 4);
            EXPECT_EQ(w.ViewState().halfHeight, 3);
        }
    }
}

TEST(PlanePointByCoordinates, AViewWithUnequalScalesKeepsThemAndShowsThePoint) {
    TModelessWin w;
    w.MoveWindow({0, 0, 400, 300});
    w.SyncView();
    // Corners -4..4 by -12..12: four times as many units upwards.
    ASSERT_EQ(w.SetViewBox(0, 0, 4, 12, true), 0);
    // The height decides here: 12, 24, 48 is the first to reach 40. The width takes the same two
    // doublings, 4, 8, 16, so the ratio of 1 to 3 between the half-sizes is kept.
    EXPECT_EQ(w.Attachments().PointByXY("0", "40"), 0);
    EXPECT_EQ(w.ViewState().halfWidth, 16);
    EXPECT_EQ(w.ViewState().halfHeight, 48);
}

TEST(PlanePointByCoordinates, AFarPointStopsTheZoomAtTheLargestView) {
    TModelessWin w;
    FourByThree(w);
    const size_t before = w.View().StackSize();
    // The value is far too large for any view, yet it evaluates and the point is kept with code 0.
    // The doubling ends where another step would pass ViewLimit, which puts the half-width above
    // half the limit and not over it.
    EXPECT_EQ(w.Attachments().PointByXY("10^400", "0"), 0);
    EXPECT_EQ(w.History().Count(), 1);
    EXPECT_LE(w.ViewState().halfWidth, ViewLimit);
    EXPECT_GT(w.ViewState().halfWidth, ViewLimit / 2);
    EXPECT_EQ(w.View().StackSize(), before + 1);
}

TEST(PlanePointByCoordinates, AFailingCoordinateLeavesNothing) {
    struct TCase {
        const char *x, *y;
    };
    // As many characters as the step's text field has bytes, which is already too long. It is
    // declared before the table because the table keeps just the c_str() pointer, which must stay
    // valid through the loop.
    const std::string tooLong(StepTextFieldBytes, '1');
    const TCase cases[] = {
        {"1/0", "0"}, {"0", "10^5000"}, {"ln(0)", "1"}, {"A", "1"}, {"(", "1"}, {tooLong.c_str(), "1"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.x) + ", " + c.y);
        TModelessWin w;
        w.Point(1, 1);
        FourByThree(w);
        const size_t views = w.View().StackSize();
        // Which positive code comes back is left open; what matters is that nothing remains. The
        // point table still ends at the one made by hand, no step is stored or pending, and the
        // view and its stack are as before.
        EXPECT_GT(w.Attachments().PointByXY(c.x, c.y), 0);
        EXPECT_EQ(w.Figure().LastPoint(), 0);
        EXPECT_EQ(w.History().Count(), 0);
        EXPECT_FALSE(w.History().HasPending());
        EXPECT_EQ(w.View().StackSize(), views);
        EXPECT_EQ(w.ViewState().halfWidth, 4);
    }
}

TEST(PlanePointByCoordinates, AFullPointTableGives116) {
    TModelessWin w;
    w.Point(1, 1);
    // Asks for more slots than are left after the first point; as the next line checks, the table
    // then ends at its last index, MaxPoints - 1.
    w.ReserveObjects(MaxPoints, 0, 0, 0, 0);
    ASSERT_EQ(w.Figure().LastPoint(), MaxPoints - 1);
    EXPECT_EQ(w.Attachments().PointByXY("0", "0"), 116);
    EXPECT_EQ(w.History().Count(), 0);
    EXPECT_EQ(w.Figure().LastPoint(), MaxPoints - 1);
    // Through the dialog the message is shown.
    ASSERT_TRUE(w.Command(CmXY));
    w.Dlg(TPlaneDialog::PointByCoordinates)->UserClick(DoUndoDoId);
    EXPECT_EQ(CountMessages(116), 1);
}
