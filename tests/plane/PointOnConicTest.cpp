// The point on a three-point conic: the step places its point where the conic's
// textbook form says (focal sums and differences, |QF| = e * distance to the
// directrix, the coordinate along the directrix), refuses what it cannot place with
// one slot kept, follows its conic on replay, and the three-point dialog's "marcar
// ponto na coordenada" builds it end to end.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/model/StepTypes.h"
#include "plane/dialogs/ConicDlg.h"
#include "plane/model/Conics.h"
#include "plane/support/PlaneStepWin.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::CountMessages;
using kvtest::Dist;
using kvtest::MakeStep;
using kvtest::Script;
using kvtest::TPlaneStepWin;

namespace {

// A free point made by a step, so that replays keep it (where it was moved to).
int16_t FreePointByStep(TPlaneStepWin& w, Real x, Real y) {
    TFigureModel& f = w.Figure();
    const int16_t i = static_cast<int16_t>(f.LastPoint() + 1);
    f.points[i] = {x, y};
    EXPECT_EQ(w.RunStep(121, {-1}), 0);
    return i;
}

// A = (0, 0), B = (4, 0), C = (2, 3) for the focal conics; D = (0, 0), E = (1, 0) a
// directrix along the x axis with its focus F = (0, 2) (p = 2).
struct TConicWin : TPlaneStepWin {
    TConicWin() {
        for (TVec2 p : {TVec2(0, 0), TVec2(4, 0), TVec2(2, 3), TVec2(0, 0), TVec2(1, 0), TVec2(0, 2)})
            FreePointByStep(*this, p.x, p.y);
    }
    int16_t Place(int16_t kind, std::initializer_list<int16_t> points, const char* t, const char* e = "1.0",
                  std::string* description = nullptr) {
        TStep step(StepTypePointOnConic);
        step.refs[0] = kind;
        int k = 1;
        for (int16_t p : points)
            step.refs[k++] = p;
        step.SetTexts(t, e, {});
        return Run(step, description);
    }
    TVec2 Newest() const { return Figure().points[Figure().LastPoint()]; }
};

} // namespace

// Ellipse with foci A, B through C: centre (2, 0), a = sqrt 13, b = 3, the point at
// angle 2 pi t. Hyperbola with foci A, B through (4, 3): a = 1, b = sqrt 3, the point
// (2 + 1/cos, sqrt 3 tan). Both keep their focal sum or difference.
TEST(PointOnConicStep, FocalConicsPlaceThePointAtItsAngle) {
    const long double a = std::sqrt(13.0L);
    for (long double t : {0.0L, 0.125L, 0.3L, 0.5L, 0.9L, -0.2L, 1.25L}) {
        SCOPED_TRACE(static_cast<double>(t));
        TConicWin w;
        ASSERT_EQ(w.Place(ConicStepEllipse, {0, 1, 2}, std::to_string(static_cast<double>(t)).c_str()), 0);
        const TVec2 q = w.Newest();
        const long double th = 2 * Pi80 * static_cast<long double>(static_cast<double>(t));
        EXPECT_NEAR(q.x, 2 + a * std::cos(th), 1e-12L);
        EXPECT_NEAR(q.y, 3 * std::sin(th), 1e-12L);
        EXPECT_NEAR(Dist(q, {0, 0}) + Dist(q, {4, 0}), 2 * a, 1e-12L);
    }
    for (long double t : {0.0L, 0.1L, 0.2L, 0.45L, 0.6L, 0.8L}) {
        SCOPED_TRACE(static_cast<double>(t));
        TConicWin w;
        const int16_t p = w.Point(4, 3);
        ASSERT_EQ(w.Place(ConicStepHyperbola, {0, 1, p}, std::to_string(static_cast<double>(t)).c_str()), 0);
        const TVec2 q = w.Newest();
        const long double th = 2 * Pi80 * static_cast<long double>(static_cast<double>(t));
        EXPECT_NEAR(q.x, 2 + 1 / std::cos(th), 1e-11L);
        EXPECT_NEAR(q.y, std::sqrt(3.0L) * std::tan(th), 1e-11L);
        EXPECT_NEAR(std::fabs(Dist(q, {0, 0}) - Dist(q, {4, 0})), 2, 1e-11L);
    }
}

// Directrix y = 0, focus (0, 2): the point lies t * p / 2 = t along the directrix and
// e times as far from the focus as from the directrix, on the focus's side.
TEST(PointOnConicStep, DirectrixConicsKeepTheirEccentricity) {
    struct Case {
        const char* e;
        long double value;
    };
    const Case cases[] = {{"0.5", 0.5L}, {"2*0.25", 0.5L}, {"1", 1}, {"0.999999999999999", 1},
                          {"2", 2},      {"0", 0}};
    for (const Case& c : cases)
        for (long double t : {0.0L, 0.5L, -1.0L, 1.1L, 3.0L}) {
            if (c.value < 1 && std::fabs(t) > 2 * c.value / std::sqrt(1 - c.value * c.value)) continue;
            SCOPED_TRACE(std::string(c.e) + " t " + std::to_string(static_cast<double>(t)));
            TConicWin w;
            ASSERT_EQ(
                w.Place(ConicStepDirectrix, {3, 4, 5}, std::to_string(static_cast<double>(t)).c_str(), c.e),
                0);
            const TVec2 q = w.Newest();
            EXPECT_NEAR(q.x, t, 1e-12L);
            EXPECT_GE(q.y, 0);
            EXPECT_NEAR(Dist(q, {0, 2}), c.value * q.y, 1e-9L);
        }
}

// What the step cannot place is refused with its code and one undefined slot kept, so
// that later steps keep their indices.
TEST(PointOnConicStep, RefusalsKeepOneSlot) {
    struct Case {
        const char* name;
        int16_t kind;
        int16_t points[3];
        const char *t, *e;
        int16_t code;
    };
    const Case cases[] = {
        {"kind 0", 0, {0, 1, 2}, "0.5", "1.0", 6},
        {"kind 4", 4, {0, 1, 2}, "0.5", "1.0", 6},
        {"kind -300", -300, {0, 1, 2}, "0.5", "1.0", 6},
        {"negative eccentricity", ConicStepDirectrix, {3, 4, 5}, "0.5", "0-0.5", 14},
        {"beyond the ellipse", ConicStepDirectrix, {3, 4, 5}, "1.2", "0.5", 17},
        {"coordinate not a number", ConicStepDirectrix, {3, 4, 5}, "(", "0.5", 1},
        {"empty coordinate", ConicStepEllipse, {0, 1, 2}, "", "1.0", CodeEmptyField},
        {"eccentricity not a number", ConicStepDirectrix, {3, 4, 5}, "0.5", "1/", 1},
        {"point beyond the table", ConicStepEllipse, {0, 1, 30000}, "0.5", "1.0", 2},
        {"negative point", ConicStepHyperbola, {-1, 1, 2}, "0.5", "1.0", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TConicWin w;
        const int last = w.Figure().LastPoint();
        EXPECT_EQ(w.Place(c.kind, {c.points[0], c.points[1], c.points[2]}, c.t, c.e), c.code);
        EXPECT_EQ(w.Figure().LastPoint(), last + 1);
        EXPECT_FALSE(w.Figure().defined[last + 1]);
    }
    // An undefined defining point.
    TConicWin w;
    w.Figure().defined[1] = 0;
    EXPECT_EQ(w.Place(ConicStepEllipse, {0, 1, 2}, "0.5"), 2);
    // Conics belong to the Euclidean plane: a hyperbolic document's step gets 1.
    TPlaneStepWin h(true);
    h.Point(0, 0), h.Point(0.4L, 0), h.Point(0.2L, 0.3L);
    TStep step(StepTypePointOnConic);
    step.refs[0] = ConicStepEllipse, step.refs[1] = 0, step.refs[2] = 1, step.refs[3] = 2;
    step.SetTexts("0.5", "1.0", {});
    EXPECT_EQ(h.Run(step), 1);
    EXPECT_EQ(h.Figure().LastPoint(), 3);
    EXPECT_FALSE(h.Figure().defined[3]);
}

// With a full table the step writes nothing, and a refused first execution gives
// back only what it made.
TEST(PointOnConicStep, AFullTableRefusesWithoutWriting) {
    TConicWin w;
    TFigureModel& f = w.Figure();
    while (f.LastPoint() < MaxPoints - 1)
        ASSERT_GE(f.AddPoint(1, 1, 0, -1), 0);
    EXPECT_EQ(w.Place(ConicStepEllipse, {0, 1, 2}, "0.5"), 4);
    EXPECT_EQ(f.LastPoint(), MaxPoints - 1);
    EXPECT_TRUE(f.defined[MaxPoints - 1]);
}

TEST(PointOnConicStep, TheDescriptionNamesTheConicAndTheCoordinate) {
    struct Case {
        int16_t kind;
        int16_t points[3];
        const char *e, *text;
    };
    const Case cases[] = {
        {ConicStepEllipse, {0, 1, 2}, "1.0", "G sobre elipse(ABC) para 0.25"},
        {ConicStepHyperbola, {0, 1, 2}, "1.0", "G sobre hipérbole(ABC) para 0.25"},
        {ConicStepDirectrix, {3, 4, 5}, "1", "G sobre parábola(DEF) para 0.25"},
        {ConicStepDirectrix, {3, 4, 5}, "0.5", "G sobre cônica(DEF) para 0.25"},
    };
    for (const Case& c : cases) {
        TConicWin w;
        std::string text;
        ASSERT_EQ(w.Place(c.kind, {c.points[0], c.points[1], c.points[2]}, "0.25", c.e, &text), 0);
        EXPECT_EQ(text, c.text);
    }
}

// The point follows its conic: a replay after the focus moved puts it on the new
// ellipse at the same angle; the stored texts are evaluated anew (the animation
// variable too).
TEST(PointOnConicStep, AReplayFollowsTheConicsPoints) {
    TConicWin w;
    ASSERT_EQ(w.Place(ConicStepEllipse, {0, 1, 2}, "0.125"), 0);
    ASSERT_EQ(w.Place(ConicStepDirectrix, {3, 4, 5}, "#", "0.5"), 0);
    TFigureModel& f = w.Figure();
    f.points[1] = TVec2(6, 0); // foci (0,0), (6,0) through (2,3): a = (sqrt 13 + 5) / 2
    f.points[5] = TVec2(0, 4); // p = 4
    w.Expr().AnimVar(0).value = 0.8L;
    w.Replay();
    const long double a = (std::sqrt(13.0L) + 5) / 2, b = std::sqrt(a * a - 9), th = Pi80 / 4;
    EXPECT_NEAR(f.points[6].x, 3 + a * std::cos(th), 1e-12L);
    EXPECT_NEAR(f.points[6].y, b * std::sin(th), 1e-12L);
    const TVec2 q = f.points[7];
    EXPECT_NEAR(q.x, 0.8L * 4 / 2, 1e-12L);
    EXPECT_NEAR(Dist(q, {0, 4}), 0.5L * q.y, 1e-12L);
}

// --- the three-point dialog ------------------------------------------------------------------

namespace {

class PointOnConicDialog : public ::testing::Test {
protected:
    void SetUp() override {
        Script().Clear();
        for (TVec2 p : {TVec2(0, 0), TVec2(4, 0), TVec2(2, 3), TVec2(4, 3)})
            FreePointByStep(w, p.x, p.y);
        base = w.History().Count();
    }
    void TearDown() override { Script().Clear(); }

    TConicDlg& Dialog() {
        EXPECT_TRUE(w.Command(CmConic3Id));
        return *ConicDialog(w);
    }
    void Add(TConicDlg& d, const char* pair, const char* third, int kindId, const char* formula = "1.0") {
        d.UserTypeText(ConicPairId, pair);
        d.UserTypeText(ConicThirdId, third);
        d.UserClick(kindId);
        d.UserTypeText(ConicFormulaId, formula);
        d.UserClick(ConicDrawId);
    }
    void Mark(TConicDlg& d, const char* coordinate) {
        d.UserTypeText(ConicCoordinateId, coordinate);
        d.UserClick(ConicMarkPointId);
    }

    TPlaneStepWin w;
    int base = 0;
};

} // namespace

TEST_F(PointOnConicDialog, MarkingBuildsTheStepOnTheChosenConic) {
    TConicDlg& d = Dialog();
    Add(d, "AB", "C", ConicEllipseId);
    Mark(d, "0.125");
    ASSERT_EQ(w.History().Count(), base + 1);
    const TStep& s = w.History()[base + 0];
    EXPECT_EQ(s.type, StepTypePointOnConic);
    EXPECT_EQ(s.refs[0], ConicStepEllipse);
    EXPECT_EQ(s.refs[1], 0);
    EXPECT_EQ(s.refs[2], 1);
    EXPECT_EQ(s.refs[3], 2);
    EXPECT_EQ(s.FieldText(0), "0.125");
    EXPECT_EQ(s.FieldText(1), "1.0");
    const TVec2 q = w.Figure().points[4];
    EXPECT_NEAR(Dist(q, {0, 0}) + Dist(q, {4, 0}), 2 * std::sqrt(13.0L), 1e-12L);

    // Two conics and no selection: "faça uma seleção", nothing built. The newest is
    // entry 0; the older ellipse is entry 1.
    Add(d, "AB", "D", ConicHyperbolaId);
    d.SetSelIndex(ConicListId, -1);
    Mark(d, "0.1");
    EXPECT_EQ(CountMessages(15), 1);
    EXPECT_EQ(w.History().Count(), base + 1);
    d.SetSelIndex(ConicListId, 1);
    Mark(d, "0.5");
    ASSERT_EQ(w.History().Count(), base + 2);
    EXPECT_EQ(w.History()[base + 1].refs[0], ConicStepEllipse);
    d.SetSelIndex(ConicListId, 0);
    Mark(d, "0.1");
    ASSERT_EQ(w.History().Count(), base + 3);
    EXPECT_EQ(w.History()[base + 2].refs[0], ConicStepHyperbola);
    EXPECT_EQ(w.History()[base + 2].refs[3], 3);
    EXPECT_NEAR(std::fabs(Dist(w.Figure().points[6], {0, 0}) - Dist(w.Figure().points[6], {4, 0})), 2,
                1e-12L);

    // "desfazer" takes the point back.
    d.UserClick(ConicUndoId);
    EXPECT_EQ(w.History().Count(), base + 2);
    EXPECT_EQ(w.Figure().LastPoint(), 5);
}

// The directrix conic keeps its eccentricity formula in the step; a coordinate out of
// its reach is shown as "fora dos limites" and leaves nothing.
TEST_F(PointOnConicDialog, ARefusedPointIsShownAndLeavesNothing) {
    TConicDlg& d = Dialog();
    Add(d, "AB", "C", ConicEccentricityId, "0.5");
    Mark(d, "2");
    EXPECT_EQ(CountMessages(17), 1);
    EXPECT_EQ(w.History().Count(), base + 0);
    EXPECT_EQ(w.Figure().LastPoint(), 3);
    Mark(d, "0.5");
    ASSERT_EQ(w.History().Count(), base + 1);
    EXPECT_EQ(w.History()[base + 0].refs[0], ConicStepDirectrix);
    EXPECT_EQ(w.History()[base + 0].FieldText(1), "0.5");
    EXPECT_EQ(w.Figure().LastPoint(), 4);
    // No conic at the position asked for.
    EXPECT_EQ(CreatePointOnConicStep(w, 1, "0.5"), 6);
    EXPECT_EQ(CreatePointOnConicStep(w, -1, "0.5"), 6);
    EXPECT_EQ(w.History().Count(), base + 1);
}

// A point far out on a hyperbola's branch is brought into the view.
TEST_F(PointOnConicDialog, TheViewIsFittedToTheNewPoint) {
    TConicDlg& d = Dialog();
    Add(d, "AB", "D", ConicHyperbolaId);
    Mark(d, "0.245");
    ASSERT_EQ(w.History().Count(), base + 1);
    const TVec2 q = w.Figure().points[4];
    ASSERT_GT(q.x, 20);
    const TViewState& v = w.ViewState();
    EXPECT_LE(std::fabs(q.x - v.centre.x), v.halfWidth);
    EXPECT_LE(std::fabs(q.y - v.centre.y), v.halfHeight);
}
