// Macros on two engine rigs: a macro figure and a target figure. A recorded
// construction applied to other points gives the closed-form result and the same
// tables as typing it there; the reference table of the remapping against its
// transcription; the faults of hostile macro documents; undo of an application; and
// the point lists against the golden images of tools/golden_macro.py.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "StepMix.h"
#include "engine/exec/Macro.h"
#include "engine/model/Lookups.h"
#include "kernel/BinaryIO.h"
#include "kernel/LabelCode.h"
#include "support/Files.h"

using namespace kv;
using kvtest::TEngineRig;
using kvtest::TextStep;

namespace {

// A figure with its fill regions and the view an application takes of it.
struct TFigureWithFills {
    explicit TFigureWithFills(uint64_t seed, const TFigureCapacities& caps = TFigureCapacities{})
        : rig(seed, caps) {}
    TMacroFigure View() {
        TMacroFigure view{rig.model, rig.history, rig.replayer};
        view.table = &rig.table;
        view.environment = &rig.env;
        view.afterTransformation = afterTransformation;
        return view;
    }
    void Command(const TStep& step) { ASSERT_EQ(rig.Command(step), 0) << "type " << step.type; }

    TEngineRig rig;
    TFillRegionList& fills = rig.model.fillRegions;
    std::function<void(const TStep&)> afterTransformation;
};

TStep Triangle(const char* a, const char* b, const char* c) {
    return TextStep(53, {-1, -1, -1, 2, 0, -1}, a, b, c);
}

// Everything a replay and the fill list hold, as bytes: equal bytes are equal tables.
std::vector<uint8_t> Snapshot(const TFigureWithFills& f) {
    const TFigureModel& m = f.rig.model;
    TBinaryWriter w;
    w.I16(m.LastPoint());
    w.I16(m.LastSegment());
    w.I16(m.LastCircle());
    w.I16(m.GroupCounter());
    for (int i = 0; i <= m.LastPoint(); ++i) {
        w.U8(m.defined[i]);
        w.Vec2(m.points[i]);
        WriteRecord(w, m.attrs[i]);
        WriteRecord(w, m.defs[i]);
    }
    for (int i = 0; i <= m.LastSegment(); ++i)
        WriteRecord(w, m.segments[i]);
    for (int i = 0; i <= m.LastCircle(); ++i)
        WriteRecord(w, m.circles[i]);
    w.I16(static_cast<int16_t>(f.rig.history.Count()));
    for (const TStep& s : f.rig.history.Steps())
        WriteRecord(w, s);
    WriteFillRegions(w, f.fills);
    return w.Data();
}

// The recorded construction: from A, B, C the midpoint M of AB, the centroid G on
// MC, the circle about G through A and the point X a quarter turn from A on it.
struct TCentroidMacro {
    TCentroidMacro() : figure(7) {
        const TFigureModel& m = figure.rig.model;
        figure.Command(Triangle("3", "4", "5"));                        // 0: A, B, C
        figure.Command(TStep(111, {0, 1, 0, 0, 0}));                    // 1: segment AB
        figure.Command(TextStep(101, {0, 1, m.LastSegment()}, "1/2"));  // 2: M = 3
        figure.Command(TStep(111, {3, 2, 0, 0, 0}));                    // 3: segment MC
        figure.Command(TextStep(101, {3, 2, m.LastSegment()}, "1/3"));  // 4: G = 4
        figure.Command(TStep(91, {4, 0, -1, 0, 0, 0}));                 // 5: circle about G through A
        figure.Command(TextStep(102, {4, 0, m.LastCircle()}, "45+45")); // 6: X = 5
        def.first = 1;
        def.last = 6;
        const int16_t given[] = {0, 1, 2}, result[] = {3, 4, 5};
        EXPECT_TRUE(SetMacroPointList(def.given, given));
        EXPECT_TRUE(SetMacroPointList(def.result, result));
    }
    TFigureWithFills figure;
    TMacroDefinition def;
};

// A target with a triangle, a segment and a circle of its own, then the triangle
// P, Q, R the macro is applied to (its last three points).
void BuildTarget(TFigureWithFills& t) {
    t.Command(Triangle("2", "2", "3"));
    t.Command(TStep(116, {0, 2, 1, 0, 0}));
    t.Command(TStep(91, {1, 2, -1, 0, 0, 0}));
    t.Command(Triangle("5", "6", "7"));
}

void ExpectPointNear(TVec2 a, TVec2 b) {
    const Real tol = 1e-15L * (1 + std::fabs(b.x) + std::fabs(b.y));
    EXPECT_NEAR(static_cast<double>(a.x), static_cast<double>(b.x), static_cast<double>(tol));
    EXPECT_NEAR(static_cast<double>(a.y), static_cast<double>(b.y), static_cast<double>(tol));
}

TVec2 Turn90(TVec2 centre, TVec2 p) {
    return TVec2(centre.x - (p.y - centre.y), centre.y + (p.x - centre.x));
}

class MacroApplyTest : public ::testing::Test {
protected:
    MacroApplyTest() : target(11) { BuildTarget(target); }

    int16_t Apply(bool reapply = false) {
        TMacroFigure m = macro.figure.View(), t = target.View();
        std::vector<int16_t> points = state.DefaultTargetPoints(macro.def, target.rig.model);
        int16_t code =
            state.MapGivenPoints(macro.def, macro.figure.rig.history, target.rig.model, points, reapply);
        if (code) return code;
        return state.ApplyMacro(macro.def, m, t);
    }

    TCentroidMacro macro;
    TFigureWithFills target;
    TMacroState state;
};

TEST_F(MacroApplyTest, CentroidOfOtherPointsInClosedForm) {
    const TFigureModel& m = target.rig.model;
    const int16_t P = 3, Q = 4, R = 5;
    const int steps = target.rig.history.Count();
    const int16_t circles = m.LastCircle();
    ASSERT_EQ(Apply(), 0);
    EXPECT_EQ(target.rig.history.Count(), steps + 6);
    ASSERT_EQ(m.LastPoint(), 8);
    const TVec2 p = m.points[P], q = m.points[Q], r = m.points[R];
    const TVec2 mid = 0.5L * (p + q), g = (1.0L / 3) * (p + q + r);
    ExpectPointNear(m.points[6], mid);
    ExpectPointNear(m.points[7], g);
    ExpectPointNear(m.points[8], Turn90(g, p));
    // The circle is the target's own new one, about G through P.
    ASSERT_EQ(m.LastCircle(), circles + 1);
    EXPECT_EQ(m.circles[m.LastCircle()].centre, 7);
    EXPECT_EQ(m.circles[m.LastCircle()].points[0], P);
    // Points the copies made follow the target's last point; the map says so.
    EXPECT_EQ(state.PointOffset(), 3);
    EXPECT_EQ(state.Mapped(3), 6);
    EXPECT_EQ(state.Mapped(0), P);
    EXPECT_EQ(state.Marks().size(), 2u);
}

TEST_F(MacroApplyTest, SameTablesAsTypingTheConstruction) {
    ASSERT_EQ(Apply(), 0);
    TFigureWithFills typed(11);
    BuildTarget(typed);
    const TFigureModel& m = typed.rig.model;
    // Points on a line go on the first line through its two points, as the copies
    // find it: for PQ the triangle's side.
    typed.Command(TStep(111, {3, 4, 0, 0, 0}));
    typed.Command(TextStep(101, {3, 4, FindLineThrough(m, 3, 4)}, "1/2"));
    typed.Command(TStep(111, {6, 5, 0, 0, 0}));
    typed.Command(TextStep(101, {6, 5, FindLineThrough(m, 6, 5)}, "1/3"));
    typed.Command(TStep(91, {7, 3, -1, 0, 0, 0}));
    typed.Command(TextStep(102, {7, 3, m.LastCircle()}, "45+45"));
    // The copies hold the saved counts the first execution left; the rest is equal.
    for (int i = 0; i < typed.rig.history.Count(); ++i) {
        TStep& a = target.rig.history[i];
        const TStep& b = typed.rig.history[i];
        a.lastPoint = b.lastPoint;
        a.lastSegment = b.lastSegment;
        a.lastCircle = b.lastCircle;
    }
    const std::vector<uint8_t> applied = Snapshot(target), direct = Snapshot(typed);
    EXPECT_EQ(applied.size(), direct.size());
    EXPECT_EQ(kvtest::FirstDifference(applied, direct), applied.size());
}

TEST_F(MacroApplyTest, ReapplyTakesThePreviousResultsWithoutAsking) {
    ASSERT_EQ(Apply(), 0);
    ASSERT_TRUE(state.CanReapply(macro.def));
    const TFigureModel& m = target.rig.model;
    const TVec2 p = m.points[6], q = m.points[7], r = m.points[8];
    ASSERT_EQ(Apply(true), 0);
    ASSERT_EQ(m.LastPoint(), 11);
    const TVec2 g = (1.0L / 3) * (p + q + r);
    ExpectPointNear(m.points[9], 0.5L * (p + q));
    ExpectPointNear(m.points[10], g);
    ExpectPointNear(m.points[11], Turn90(g, p));
    EXPECT_EQ(state.Marks().size(), 4u);
}

TEST_F(MacroApplyTest, UndoRestoresTheTargetBitForBit) {
    // The macro's fill regions come along: the polygon ABC and the disc about G.
    TFillRegion triangle, disc;
    triangle.points[0] = 0, triangle.points[1] = 1, triangle.points[2] = 2, triangle.points[3] = -1;
    triangle.colour = 4;
    disc.circle = 0;
    disc.points[0] = -1;
    disc.hatch = 3;
    macro.figure.fills.regions = {triangle, disc};
    TFillRegion own;
    own.points[0] = 0, own.points[1] = 1, own.points[2] = 2, own.points[3] = -1;
    target.fills.regions = {own};

    const std::vector<uint8_t> before = Snapshot(target);
    ASSERT_EQ(Apply(), 0);
    ASSERT_EQ(target.fills.Count(), 3);
    EXPECT_EQ(target.fills.regions[1].points[2], 5);
    EXPECT_EQ(target.fills.regions[2].circle, target.rig.model.LastCircle());
    EXPECT_EQ(target.fills.regions[2].number, 2);

    struct THost : TUndoRedoHost {
        void RebuildAfterUndoRedo() override { ++rebuilds; }
        int rebuilds = 0;
    } host;
    TMacroFigure t = target.View();
    ASSERT_EQ(state.UndoApply(t, host), 0);
    EXPECT_EQ(host.rebuilds, 0); // one replay of our own, not one per step
    EXPECT_EQ(Snapshot(target), before);
    EXPECT_FALSE(state.HasMark());
    EXPECT_EQ(state.UndoApply(t, host), CodeNothingToDo);
}

TEST_F(MacroApplyTest, UndoRefusesBeforeChangingAnything) {
    ASSERT_EQ(Apply(), 0);
    struct THost : TUndoRedoHost {
        bool HistoryUnlocked() override { return unlocked; }
        void RebuildAfterUndoRedo() override {}
        bool unlocked = false;
    } host;
    TMacroFigure t = target.View();
    auto expectRefused = [&](int16_t code) {
        const std::vector<uint8_t> now = Snapshot(target);
        EXPECT_EQ(state.UndoApply(t, host), code);
        EXPECT_EQ(Snapshot(target), now);
        EXPECT_EQ(state.Marks().size(), 2u);
    };
    // A protected target.
    expectRefused(CodeNotAuthorized);
    host.unlocked = true;
    // Steps up to the initial mark are never undone: not even part of an application.
    target.rig.history.initialMark = 6;
    expectRefused(CodeCannotUndo);
    target.rig.history.initialMark = -1;
    // A step built after the application: it cannot be taken back as one.
    target.Command(TStep(111, {0, 1, 0, 0, 0}));
    expectRefused(CodeCannotUndo);
}

TEST_F(MacroApplyTest, CaptionNamesGivenAndResultPoints) {
    const TFigureModel& m = macro.figure.rig.model;
    EXPECT_EQ(BuildMacroCaption(macro.def, m), "macro(A,B,C)-->(D,E,F)");
    const int16_t two[] = {3, 4};
    ASSERT_TRUE(SetMacroPointList(macro.def.result, two));
    EXPECT_EQ(BuildMacroCaption(macro.def, m), "macro(A,B,C)");
    macro.def.given = EmptyMacroPointList();
    EXPECT_EQ(BuildMacroCaption(macro.def, m), "macro indefinido");
}

// --- faults of the application, each leaving the target as it was -----------------------

TEST_F(MacroApplyTest, RefusedApplicationsChangeNothing) {
    const std::vector<uint8_t> before = Snapshot(target), macroBefore = Snapshot(macro.figure);
    TMacroFigure m = macro.figure.View(), t = target.View();
    ASSERT_EQ(state.MapGivenPoints(macro.def, macro.figure.rig.history, target.rig.model,
                                   state.DefaultTargetPoints(macro.def, target.rig.model), false),
              0);
    // A protected macro document lends no steps.
    TMacroApplyOptions locked;
    locked.macroUnlocked = false;
    EXPECT_EQ(state.ApplyMacro(macro.def, m, t, locked), CodeNotAuthorized);
    EXPECT_EQ(Snapshot(target), before);
    // A figure is no macro of itself.
    EXPECT_EQ(state.ApplyMacro(macro.def, m, m), CodeInconsistent);
    EXPECT_EQ(Snapshot(macro.figure), macroBefore);
    EXPECT_FALSE(state.HasMark());
}

// A step no figure of the target's kind could hold refuses the whole application
// before anything of the target changes.
TEST_F(MacroApplyTest, StepsTheTargetKindCannotTakeAreInconsistent) {
    struct TCase {
        const char* what;
        void (*spoil)(TStep&);
    } cases[] = {
        {"unknown type", [](TStep& s) { s.type = 9999; }},
        {"negative type", [](TStep& s) { s.type = -3; }},
        {"type without executor", [](TStep& s) { s.type = 23; }},
        {"point past the table", [](TStep& s) { s.refs[0] = 30000; }},
        {"line past the table", [](TStep& s) { s.refs[2] = 9001; }},
        {"recorded last point past the table", [](TStep& s) { s.lastPoint = 7878; }},
        {"recorded last circle past the table", [](TStep& s) { s.lastCircle = 1001; }},
    };
    const std::vector<uint8_t> before = Snapshot(target);
    const TStep original = macro.figure.rig.history[2]; // 101: M on AB
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        macro.figure.rig.history[2].CopyFrom(original);
        c.spoil(macro.figure.rig.history[2]);
        EXPECT_EQ(Apply(), CodeInconsistent);
        EXPECT_EQ(Snapshot(target), before);
        EXPECT_FALSE(state.HasMark());
    }
    macro.figure.rig.history[2].CopyFrom(original);
    EXPECT_EQ(Apply(), 0);
}

TEST_F(MacroApplyTest, TransformationsTellTheTarget) {
    // A transformation step in the range (its executor is the plane window's; here the
    // base one that does nothing).
    TStep& step = macro.figure.rig.history[6];
    step.type = 145;
    // The target's kind knows the type (its executor here does nothing).
    const TExecutorRow translate[] = {{145, ExecLevelFigrC2Win, BaseExecutor}};
    ASSERT_TRUE(target.rig.table.Overlay(translate));
    std::vector<int16_t> told;
    target.afterTransformation = [&](const TStep& s) { told.push_back(s.number); };
    ASSERT_EQ(Apply(), 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(target.rig.history[told[0]].type, 145);
    EXPECT_EQ(target.rig.history[told[0]].refs[0], 7); // G's image
}

TEST_F(MacroApplyTest, RangeFromTheDocumentIsChecked) {
    struct TCase {
        int16_t first, last;
    } const cases[] = {{-1, 3}, {4, 3}, {1, 7}, {0, 0}, {2, 0}, {1, 32000}};
    const std::vector<uint8_t> before = Snapshot(target);
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
        macro.def.first = c.first;
        macro.def.last = c.last;
        EXPECT_EQ(CheckMacroDefinition(macro.def, macro.figure.rig.history), CodeMacroUndefined);
        EXPECT_EQ(Apply(), CodeMacroUndefined);
        TMacroFigure m = macro.figure.View(), t = target.View();
        EXPECT_EQ(state.ApplyMacro(macro.def, m, t), CodeMacroUndefined);
        EXPECT_EQ(Snapshot(target), before);
    }
    macro.def.first = 0;
    macro.def.last = 6;
    EXPECT_EQ(CheckMacroDefinition(macro.def, macro.figure.rig.history), 0);
}

TEST_F(MacroApplyTest, GivenPointsNeedTargetPoints) {
    // Reapplying before any application.
    std::vector<int16_t> none;
    EXPECT_EQ(state.MapGivenPoints(macro.def, macro.figure.rig.history, target.rig.model, none, true),
              CodeInconsistent);
    // Fewer chosen points than given points, or an undefined one.
    const int16_t two[] = {3, 4};
    EXPECT_EQ(state.MapGivenPoints(macro.def, macro.figure.rig.history, target.rig.model, two, false),
              CodeInconsistent);
    const int16_t beyond[] = {3, 4, 40};
    EXPECT_EQ(state.MapGivenPoints(macro.def, macro.figure.rig.history, target.rig.model, beyond, false),
              CodeInconsistent);
    // A target with fewer points than given points.
    TFigureWithFills empty(3);
    EXPECT_EQ(state.MapGivenPoints(macro.def, macro.figure.rig.history, empty.rig.model, none, false),
              CodeTooFewVertices);
}

TEST(MacroApply, TextTooLongAfterRenamingRollsBack) {
    // The target's points carry labels of three characters; a macro text naming A
    // many times no longer fits its field once A is rewritten.
    TCentroidMacro macro;
    TFigureWithFills target(13);
    for (int i = 0; i < 12; ++i)
        target.Command(Triangle("3", "4", "5"));
    const TFigureModel& tm = target.rig.model;
    ASSERT_EQ(LabelText(tm.LabelCodeOf(tm.LastPoint() - 2)).size(), 3u);
    TStep& step = macro.figure.rig.history[2];
    const char* text = "1/2+0*(A+A+A+A+A+A+A+A+A+A+A)"; // 29 characters
    step.SetTexts(text, "", "");
    const std::vector<uint8_t> before = Snapshot(target);
    TMacroState state;
    ASSERT_EQ(state.MapGivenPoints(macro.def, macro.figure.rig.history, tm,
                                   state.DefaultTargetPoints(macro.def, tm), false),
              0);
    TMacroFigure m = macro.figure.View(), t = target.View();
    EXPECT_EQ(state.ApplyMacro(macro.def, m, t), CodeOutOfRange);
    EXPECT_EQ(Snapshot(target), before);
    EXPECT_FALSE(state.HasMark());
    EXPECT_EQ(std::string(step.FieldText(0)), text);
}

TEST_F(MacroApplyTest, MeasurementNameInAMacroTextFails) {
    macro.figure.rig.history[4].SetTexts("[X](A)", "", "");
    const std::vector<uint8_t> before = Snapshot(target);
    EXPECT_EQ(Apply(), CodeCannotUnderstand);
    EXPECT_EQ(Snapshot(target), before);
}

TEST(MacroApply, PointsBeyondTheTableRollBack) {
    TCentroidMacro macro;
    TFigureWithFills target(5);
    // 2626 triangles fill the 7878 point slots: the macro's first new point would be 7878.
    for (int i = 0; i < MaxPoints / 3; ++i)
        ASSERT_EQ(target.rig.Command(Triangle("3", "4", "5")), 0);
    ASSERT_EQ(target.rig.model.LastPoint(), MaxPoints - 1);
    const std::vector<uint8_t> before = Snapshot(target);
    TMacroState state;
    ASSERT_EQ(state.MapGivenPoints(macro.def, macro.figure.rig.history, target.rig.model,
                                   state.DefaultTargetPoints(macro.def, target.rig.model), false),
              0);
    TMacroFigure m = macro.figure.View(), t = target.View();
    EXPECT_EQ(state.ApplyMacro(macro.def, m, t), CodeNoRoom);
    EXPECT_GE(state.Mapped(3), MaxPoints);
    EXPECT_EQ(Snapshot(target), before);
    EXPECT_FALSE(state.HasMark());
}

// Damaged macro steps (types, references, counts, texts, flags, saved counts): every
// application either succeeds and is taken back to the same bytes, or fails and
// leaves the same bytes.
TEST(MacroApply, DamagedMacroStepsApplyWholeOrNotAtAll) {
    static const int16_t types[] = {91,  92,  101, 102, 103, 105, 111, 112, 115, 116, 130, 132,
                                    141, 142, 143, 149, 160, 171, 174, 201, 203, 208, 380, 401};
    static const int16_t values[] = {-32768, -2, -1, 0,  1,  2,  3,    4,    5,
                                     6,      7,  8,  36, 39, 40, 7877, 7878, 32767};
    static const char* texts[] = {
        "A+B", "[X](A)", "((1)", "1/3", "[PI]/4", "AB", "A+A+A+A+A+A+A+A+A+A+A+A+A"};
    std::mt19937 rng(2024);
    TCentroidMacro macro;
    TFigureWithFills target(11);
    BuildTarget(target);
    const std::vector<TStep> original(macro.figure.rig.history.Steps().begin(),
                                      macro.figure.rig.history.Steps().end());
    const std::vector<uint8_t> before = Snapshot(target);
    int applied = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        std::vector<TStep> steps = original;
        for (int e = 1 + static_cast<int>(rng() % 3); e > 0; --e) {
            TStep& s = steps[1 + rng() % 6];
            switch (rng() % 6) {
            case 0:
                s.type = types[rng() % std::size(types)];
                break;
            case 1:
                s.refs[rng() % StepRefCount] = values[rng() % std::size(values)];
                break;
            case 2:
                s.SetTexts(texts[rng() % std::size(texts)], "", "");
                break;
            case 3:
                s.variant = static_cast<uint8_t>(rng() % 2);
                break;
            case 4:
                s.lastPoint = values[rng() % std::size(values)];
                break;
            default:
                s.refs[0] = values[rng() % std::size(values)];
                break;
            }
        }
        ASSERT_EQ(macro.figure.rig.history.Assign(std::vector<TStep>(steps)), 0);
        TMacroState state;
        TMacroFigure m = macro.figure.View(), t = target.View();
        ASSERT_EQ(state.MapGivenPoints(macro.def, macro.figure.rig.history, target.rig.model,
                                       state.DefaultTargetPoints(macro.def, target.rig.model), false),
                  0);
        const int16_t code = state.ApplyMacro(macro.def, m, t);
        if (code == 0) {
            ++applied;
            struct THost : TUndoRedoHost {
                void RebuildAfterUndoRedo() override {}
            } host;
            ASSERT_EQ(state.UndoApply(t, host), 0);
            target.rig.history.FreeRedoStack();
        }
        ASSERT_EQ(Snapshot(target), before) << "code " << code;
        EXPECT_FALSE(state.HasMark());
    }
    EXPECT_GT(applied, 0);
}

// --- the reference table -------------------------------------------------------------------

// Reference roles transcribed from the macro reference table: 'p' a mapped point,
// 'l' the line through the points of the two references named, 'c' the circle with
// the first as centre through the second, '.' unchanged; checked references refuse
// with 1 when they come out negative.
struct TRoleRow {
    std::vector<int16_t> types;
    const char* roles; // one character per reference from 0
    const char* checked;
    // The two references an object role is found from, in role order.
    std::vector<std::pair<int, int>> objects;
};

const std::vector<TRoleRow>& RoleTable() {
    static const std::vector<TRoleRow> rows = {
        {{92, 146}, "p", "", {}},
        {{91, 94, 111, 114, 116, 117, 123, 129, 139, 145, 147, 148, 150, 352, 357, 360, 361, 365, 445},
         "pp",
         "01",
         {}},
        {{93, 107, 113, 124, 125, 126, 128, 131, 133, 358, 359, 370, 402, 442, 443, 447}, "ppp", "012", {}},
        {{138, 155, 363, 366, 403}, "pppp", "0123", {}},
        {{106}, ".ppp", "123", {}},
        {{373}, "ppppp", "01234", {}},
        {{137}, "pppppp", "012345", {}},
        {{81, 101, 201}, "ppl", "012", {{0, 1}}},
        {{82, 102, 136, 202}, "ppc", "012", {{0, 1}}},
        {{103}, "ppppllp", "012345", {{0, 1}, {2, 3}}},
        {{104}, "pppplcp", "012345", {{0, 1}, {2, 3}}},
        {{105}, "ppppccp", "012345", {{0, 1}, {2, 3}}},
        {{115}, "pppl", "0123", {{1, 2}}},
        {{135}, "pppc", "0123", {{0, 1}}},
        {{132, 134}, "ppplll", "012345", {{0, 1}, {1, 2}, {2, 0}}},
        {{149}, ".ppl", "012", {{1, 2}}},
        {{203}, ".ppp", "", {}},
        {{351}, ".pp", "12", {}},
        {{401, 446}, ".pp", "12", {}},
        {{50, 56, 120, 121, 144, 169, 300, 592}, "", "", {}},
    };
    return rows;
}

// Macro point k maps to target point 100 + k; the target holds the lines and circles
// the table asks for.
class MacroRemapTest : public ::testing::Test {
protected:
    MacroRemapTest() {
        for (int i = 0; i < 10; ++i)
            macro.AddPoint(i, 0, 0, -1);
        for (int i = 0; i < 120; ++i)
            target.AddPoint(i, i * i % 7, 0, -1);
        state.ClearMap();
        for (int k = 0; k < 10; ++k)
            state.SetMapped(k, static_cast<int16_t>(100 + k));
    }
    TFigureModel macro, target;
    TMacroState state;
};

TEST_F(MacroRemapTest, ReferenceTableAsTranscribed) {
    for (const TRoleRow& row : RoleTable()) {
        for (int16_t type : row.types) {
            SCOPED_TRACE(type);
            // Fresh target objects for this row's roles.
            const std::string roles = row.roles;
            std::vector<int16_t> expected(StepRefCount);
            TStep step(type);
            for (int k = 0; k < StepRefCount; ++k)
                step.refs[k] = static_cast<int16_t>(k % 10);
            size_t object = 0;
            for (int k = 0; k < StepRefCount; ++k) {
                const char role = k < static_cast<int>(roles.size()) ? roles[static_cast<size_t>(k)] : '.';
                expected[static_cast<size_t>(k)] = step.refs[k];
                if (role == 'p') expected[static_cast<size_t>(k)] = static_cast<int16_t>(100 + k % 10);
                if (role == 'l' || role == 'c') {
                    const auto [a, b] = row.objects[object++];
                    const int16_t pa = static_cast<int16_t>(100 + a), pb = static_cast<int16_t>(100 + b);
                    int16_t found =
                        role == 'l' ? FindLineThrough(target, pa, pb) : FindCircleThrough(target, pa, pb);
                    if (found < 0)
                        found = role == 'l' ? target.AddSegment(pa, pb) : target.AddCircle(pa, pb, 360);
                    expected[static_cast<size_t>(k)] = found;
                }
            }
            ASSERT_EQ(state.RemapStep(step, macro, target, nullptr), 0);
            for (int k = 0; k < StepRefCount; ++k)
                EXPECT_EQ(step.refs[k], expected[static_cast<size_t>(k)]) << "reference " << k;

            // Each checked reference refuses once its point is unmapped (or its object
            // is missing); unchecked ones pass.
            for (int k = 0; k < static_cast<int>(roles.size()); ++k) {
                if (roles[static_cast<size_t>(k)] != 'p') continue;
                TStep probe(type);
                for (int j = 0; j < StepRefCount; ++j)
                    probe.refs[j] = static_cast<int16_t>(j % 10);
                probe.refs[k] = 50; // no mapping
                const bool checked =
                    std::string(row.checked).find(static_cast<char>('0' + k)) != std::string::npos;
                const int16_t code = state.RemapStep(probe, macro, target, nullptr);
                if (checked) {
                    EXPECT_EQ(code, CodeCannotUnderstand) << "reference " << k;
                } else if (row.objects.empty()) {
                    EXPECT_EQ(code, 0) << "reference " << k;
                }
            }
        }
    }
}

TEST_F(MacroRemapTest, CountsOfTheStepAreShiftedByTheOffsets) {
    state.SetOffsets(5, 7, -2);
    TStep step(203, {0, 1, 2, 3});
    step.lastPoint = 9;
    step.lastSegment = 3;
    step.lastCircle = 4;
    ASSERT_EQ(state.RemapStep(step, macro, target, nullptr), 0);
    EXPECT_EQ(step.lastPoint, 14);
    EXPECT_EQ(step.lastSegment, 10);
    EXPECT_EQ(step.lastCircle, 2);
    step.lastPoint = MaxPoints - 3;
    EXPECT_EQ(state.RemapStep(step, macro, target, nullptr), CodeNoRoom);
}

TEST_F(MacroRemapTest, MappedIndexBeyondTheTableIsNoRoom) {
    state.SetMapped(3, static_cast<int16_t>(MaxPoints + 4));
    for (int16_t type : {91, 141, 203, 92}) {
        SCOPED_TRACE(type);
        TStep step(type, {3, 3, 3, 3});
        EXPECT_EQ(state.RemapStep(step, macro, target, nullptr), CodeNoRoom);
    }
}

TEST_F(MacroRemapTest, LinesOfTheMacroFoundThroughTheirEnds) {
    // Macro line 0 lists 2, 5, 3; the target's line lists the images in reverse.
    const int16_t ml = macro.AddSegment(2, 5);
    ASSERT_EQ(InsertPointInLine(macro, 3, ml), 1);
    ASSERT_EQ(macro.segments[ml].points[1], 3);
    const int16_t tl = target.AddSegment(105, 102);
    TStep retract(112, {1, ml});
    ASSERT_EQ(state.RemapStep(retract, macro, target, nullptr), 0);
    EXPECT_EQ(retract.refs[1], tl);
    EXPECT_EQ(retract.refs[0], -1); // the ends are the other way round in the target

    TStep onLine(130, {ml, 4});
    ASSERT_EQ(state.RemapStep(onLine, macro, target, nullptr), 0);
    EXPECT_EQ(onLine.refs[0], tl);
    EXPECT_EQ(onLine.refs[1], 104);

    TStep missing(130, {static_cast<int16_t>(ml + 1), 4});
    EXPECT_EQ(state.RemapStep(missing, macro, target, nullptr), CodeCannotUnderstand);
}

TEST_F(MacroRemapTest, PenAttributesNameTheTargetObjects) {
    const int16_t ml0 = macro.AddSegment(0, 1), ml1 = macro.AddSegment(2, 4);
    target.AddSegment(101, 102); // a decoy
    const int16_t tl1 = target.AddSegment(102, 104), tl0 = target.AddSegment(100, 101);
    TStep lines(160, {2, 3, 1, 2, ml0, ml1});
    lines.variant = 1;
    ASSERT_EQ(state.RemapStep(lines, macro, target, nullptr), 0);
    EXPECT_EQ(lines.refs[4], tl0);
    EXPECT_EQ(lines.refs[5], tl1);
    EXPECT_EQ(lines.refs[1], 3); // the pen itself is kept

    const int16_t mc = macro.AddCircle(6, 7, 360);
    const int16_t tc = target.AddCircle(106, 107, 360);
    TStep circles(160, {1, 3, 1, 2, mc});
    ASSERT_EQ(state.RemapStep(circles, macro, target, nullptr), 0);
    EXPECT_EQ(circles.refs[4], tc);

    // A macro circle without its image in the target.
    const int16_t other = macro.AddCircle(8, 9, 360);
    TStep unmatched(160, {1, 3, 1, 2, other});
    EXPECT_EQ(state.RemapStep(unmatched, macro, target, nullptr), CodeCannotUnderstand);
}

TEST_F(MacroRemapTest, CountsFromTheDocumentStayWithinTheReferences) {
    struct TCase {
        const char* what;
        int16_t type;
        int16_t count; // the value put in the count's reference
        int countRef;
        int16_t expected;
    } const cases[] = {
        {"pen objects beyond 36", 160, 37, 0, CodeInconsistent},
        {"negative pen count", 160, -1, 0, CodeInconsistent},
        {"point pairs beyond the references", 208, 20, 0, CodeInconsistent},
        {"negative point pairs", 208, -3, 0, CodeInconsistent},
        {"face references beyond 39", 380, 40, 39, CodeInconsistent},
        {"negative face references", 380, -2, 39, CodeInconsistent},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TStep step(c.type);
        for (int k = 0; k < StepRefCount; ++k)
            step.refs[k] = static_cast<int16_t>(k % 10);
        step.refs[c.countRef] = c.count;
        step.variant = 1;
        EXPECT_EQ(state.RemapStep(step, macro, target, nullptr), c.expected);
    }
    // Lists without their end: the walk stops at the 40th reference.
    TStep list(141);
    for (int k = 0; k < StepRefCount; ++k)
        list.refs[k] = static_cast<int16_t>(k % 10);
    ASSERT_EQ(state.RemapStep(list, macro, target, nullptr), 0);
    EXPECT_EQ(list.refs[StepRefCount - 1], 109);
    TStep triples(142);
    for (int k = 0; k < StepRefCount; ++k)
        triples.refs[k] = static_cast<int16_t>(k % 3 == 2 ? 0 : 1 + k % 3);
    target.AddSegment(101, 102);
    ASSERT_EQ(state.RemapStep(triples, macro, target, nullptr), 0);
    EXPECT_EQ(triples.refs[36], 101);
    EXPECT_EQ(triples.refs[38], 0);
    EXPECT_EQ(triples.refs[39], 1); // the leftover reference is no triple
}

TEST_F(MacroRemapTest, FacesFoundByTheirMappedVertices) {
    TFaceRec face;
    const int16_t mv[] = {1, 2, 3, 4}, tv[] = {102, 103, 104, 101}, decoy[] = {101, 102, 103};
    ASSERT_TRUE(face.SetVertices(4, mv));
    const int16_t mf = macro.AddFace(face);
    ASSERT_TRUE(face.SetVertices(3, decoy));
    target.AddFace(face);
    ASSERT_TRUE(face.SetVertices(4, tv));
    const int16_t tf = target.AddFace(face);
    for (int16_t type : {380, 381, 384, 387}) {
        SCOPED_TRACE(type);
        TStep step(type, {mf, 5, 6});
        ASSERT_EQ(state.RemapStep(step, macro, target, nullptr), 0);
        EXPECT_EQ(step.refs[0], tf);
        EXPECT_EQ(step.refs[1], -1);
        EXPECT_EQ(step.refs[2], 6);
    }
    // With the flag set 380 maps its first references (their count in the last one);
    // 384 keeps them.
    TStep listed(380, {1, 2, 3});
    listed.variant = 1;
    listed.refs[StepRefCount - 1] = 2;
    ASSERT_EQ(state.RemapStep(listed, macro, target, nullptr), 0);
    EXPECT_EQ(listed.refs[0], 101);
    EXPECT_EQ(listed.refs[1], 102);
    EXPECT_EQ(listed.refs[2], 3);
    TStep kept(384, {1, 2, 3});
    kept.variant = 1;
    ASSERT_EQ(state.RemapStep(kept, macro, target, nullptr), 0);
    EXPECT_EQ(kept.refs[0], 1);
    // A face whose image is missing.
    TStep missing(381, {static_cast<int16_t>(mf + 1)});
    EXPECT_EQ(state.RemapStep(missing, macro, target, nullptr), CodeCannotUnderstand);
}

TEST_F(MacroRemapTest, PointInTriangleKeepsItsModeAndMapsItsVertices) {
    // The command stores mode 2 before the three vertices; a mapped mode would name
    // a target point instead.
    TStep step(106, {2, 0, 1, 4});
    ASSERT_EQ(state.RemapStep(step, macro, target, nullptr), 0);
    EXPECT_EQ(step.refs[0], 2);
    EXPECT_EQ(step.refs[1], 100);
    EXPECT_EQ(step.refs[2], 101);
    EXPECT_EQ(step.refs[3], 104);
    // A vertex without its image refuses; the mode is never looked up.
    TStep unmapped(106, {2, 0, 50, 4});
    EXPECT_EQ(state.RemapStep(unmapped, macro, target, nullptr), CodeCannotUnderstand);
    TStep negativeMode(106, {-1, 0, 1, 4});
    EXPECT_EQ(state.RemapStep(negativeMode, macro, target, nullptr), 0);
}

TEST_F(MacroRemapTest, TangentAtPointNamesTheTargetCircle) {
    // Macro circle 1 about 3 through 5; the target holds two decoys, one about the
    // same centre through another point, then the image about 103 through 105.
    macro.AddCircle(1, 2, 360);
    const int16_t mc = macro.AddCircle(3, 5, 360);
    target.AddCircle(100, 101, 360);
    target.AddCircle(103, 104, 360);
    const int16_t tc = target.AddCircle(103, 105, 360);
    TStep step(136, {3, 5, mc, 0, 0, -1});
    ASSERT_EQ(state.RemapStep(step, macro, target, nullptr), 0);
    EXPECT_EQ(step.refs[0], 103);
    EXPECT_EQ(step.refs[1], 105);
    EXPECT_EQ(step.refs[2], tc);
    EXPECT_EQ(step.refs[3], 0); // the style is kept
    // Without the circle in the target the step cannot be applied.
    TStep missing(136, {3, 6, mc, 0, 0, -1});
    EXPECT_EQ(state.RemapStep(missing, macro, target, nullptr), CodeCannotUnderstand);
}

TEST_F(MacroRemapTest, PointPairTextIsRebuiltFromTheTargetLabels) {
    TStep step(208, {2, 0, 1, 2, 3, 4});
    step.SetTexts("AB,CD;E", "", "");
    ASSERT_EQ(state.RemapStep(step, macro, target, nullptr), 0);
    const std::string l = LabelText(target.LabelCodeOf(100)) + LabelText(target.LabelCodeOf(101)) + "," +
                          LabelText(target.LabelCodeOf(102)) + LabelText(target.LabelCodeOf(103)) + ";" +
                          LabelText(target.LabelCodeOf(104));
    EXPECT_EQ(std::string(step.FieldText(0)), l);
    EXPECT_EQ(step.refs[5], 104);
}

TEST(MacroRemapCurves, HypercyclesAndHorocyclesByTheirDefiningPoints) {
    TFigureModel macro(TFigureCapacities::Plane(true)), target(TFigureCapacities::Plane(true));
    for (int i = 0; i < 10; ++i)
        macro.AddPoint(0.01L * i, 0.02L * i, 0, -1);
    for (int i = 0; i < 120; ++i)
        target.AddPoint(0.005L * i, -0.003L * i, 0, -1);
    TMacroState state;
    for (int k = 0; k < 10; ++k)
        state.SetMapped(k, static_cast<int16_t>(100 + k));

    // Macro: line 0 through 0 and 1, equidistant curve 0 over it through 2, horocycles
    // 0 (3, 4, 5) and 1 (3, 4, 6). Target: the same with decoys first.
    const int16_t ml = macro.AddSegment(0, 1);
    macro.ReserveObjects(0, 0, 0, 1, 2);
    macro.hypercycles[0].shown = 1;
    macro.HypercycleCurve(0, ml, 2);
    for (int h = 0; h < 2; ++h) {
        macro.horocycles[h].shown = 1;
        macro.HorocycleCurve(h, 3, 4, static_cast<int16_t>(5 + h));
    }
    target.AddSegment(100, 105);
    const int16_t tl = target.AddSegment(100, 101);
    target.ReserveObjects(0, 0, 0, 2, 3);
    for (int h = 0; h < 2; ++h) {
        target.hypercycles[h].shown = 1;
        target.hypercycles[h].count = 1;
        target.hypercycles[h].points[0] = 102;
    }
    target.HypercycleCurve(0, 0, 102); // over the decoy line
    target.HypercycleCurve(1, tl, 102);
    const int16_t horo[3][3] = {{103, 104, 106}, {103, 104, 105}, {103, 104, 106}};
    for (int h = 0; h < 3; ++h) {
        target.horocycles[h].shown = h != 0; // the first is not in use
        target.HorocycleCurve(h, horo[h][0], horo[h][1], horo[h][2]);
    }

    struct TCase {
        TStep step;
        int16_t first, second, point;
    } const cases[] = {
        {TStep(174, {0, 1, 7}), 1, 2, 107},   // two horocycles
        {TStep(175, {ml, 1, 8}), tl, 2, 108}, // line, horocycle
        {TStep(177, {0, 0, 8}), 1, 1, 108},   // equidistant curve, horocycle
        {TStep(171, {ml, 0, 9}), tl, 1, 109}, // line, equidistant curve
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.step.type);
        TStep step = c.step;
        ASSERT_EQ(state.RemapStep(step, macro, target, nullptr), 0);
        EXPECT_EQ(step.refs[0], c.first);
        EXPECT_EQ(step.refs[1], c.second);
        EXPECT_EQ(step.refs[2], c.point);
    }

    // A horocycle whose image is not in the target.
    state.SetMapped(5, 110);
    TStep noMatch(174, {0, 1, 7});
    EXPECT_EQ(state.RemapStep(noMatch, macro, target, nullptr), CodeCannotUnderstand);
}

// --- step texts ------------------------------------------------------------------------

TEST_F(MacroRemapTest, StepTextsNameTheTargetPoints) {
    // Target 100 + k carries its own labels; give point 101 a long one.
    const int16_t primed = static_cast<int16_t>(LabelPrimeStride + 1 + 5 * LabelLetters); // B'_4
    ASSERT_TRUE(target.RelabelPoint(101, primed));
    const std::string a = LabelText(target.LabelCodeOf(100)), b = LabelText(target.LabelCodeOf(101));
    struct TCase {
        const char* in;
        std::string out;
        int16_t code;
    } const cases[] = {
        {"", "", 0},
        {"  ", "", 0},
        {"2 * ab + [sin](30)", "2*" + a + b + "+[SIN](30)", 0},
        {"[pi]#/(A)", "[PI]#/(" + a + ")", 0},
        {"\xe3"
         "A",
         "[PI]" + a, 0},                      // the stored pi symbol
        {"B\xfd", b + "^2", 0},               // the square sign
        {"[SQRT](A)", "[SQR](" + a + ")", 0}, // the first name of the code
        {"[X](A)", "", CodeCannotUnderstand},
        {"[PER](ABC)", "", CodeCannotUnderstand},
        {"[FOO](2)", "", CodeCannotUnderstand},
        {"[SIN(2)", "", CodeCannotUnderstand},
        {"(A", "", 123},
        {"A)+(B", "", 123},
        {"K+1", "", CodeCannotUnderstand}, // K is point 10: unmapped
        {"A+A+A+A+A+A+A+A+A+A+B", "", CodeOutOfRange},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.in);
        std::string text = c.in;
        const int16_t code = state.RemapStepText(text, macro, target, nullptr);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(text, c.code ? std::string(c.in) : c.out);
    }
}

// --- point lists ----------------------------------------------------------------------------

constexpr const char* MacroGoldenScript = "tools/golden_macro.py";

TEST(MacroPointLists, GoldenListsReadAndWriteBack) {
    struct TCase {
        const char* file;
        std::vector<int16_t> points;
        bool sameBytes;
    } const cases[] = {
        {"list_three.bin", {3, 0, 7877}, true},
        {"list_empty.bin", {}, true},
        {"list_twenty.bin",
         {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119},
         true},
        {"list_tail.bin", {5}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.file);
        const kvtest::Bytes golden = kvtest::DataFile(std::string("macro/") + c.file, MacroGoldenScript);
        TBinaryReader r(golden);
        TMacroPointList list = EmptyMacroPointList();
        ASSERT_EQ(ReadMacroPointList(r, &list), 0);
        EXPECT_TRUE(r.AtEnd());
        ASSERT_EQ(MacroListCount(list), static_cast<int>(c.points.size()));
        for (size_t i = 0; i < c.points.size(); ++i)
            EXPECT_EQ(list[i], c.points[i]);
        for (size_t i = c.points.size(); i < list.size(); ++i)
            EXPECT_EQ(list[i], -1);
        TBinaryWriter w;
        WriteMacroPointList(w, list);
        ASSERT_EQ(w.Size(), MacroListBytes);
        if (c.sameBytes) {
            EXPECT_EQ(w.Data(), golden);
        }
    }
}

TEST(MacroPointLists, HostileListsAreRefused) {
    for (const char* file :
         {"list_unterminated.bin", "list_point_7878.bin", "list_point_negative.bin", "list_short.bin"}) {
        SCOPED_TRACE(file);
        const kvtest::Bytes golden = kvtest::DataFile(std::string("macro/") + file, MacroGoldenScript);
        TBinaryReader r(golden);
        TMacroPointList list = EmptyMacroPointList();
        list[0] = 9;
        EXPECT_EQ(ReadMacroPointList(r, &list), CodeCannotOpen);
        EXPECT_EQ(list[0], 9);
        EXPECT_EQ(MacroListCount(list), 1);
    }
}

TEST(MacroPointLists, SettingChecksCountAndIndices) {
    TMacroPointList list = EmptyMacroPointList();
    std::vector<int16_t> twentyOne(21, 1);
    EXPECT_FALSE(SetMacroPointList(list, twentyOne));
    const int16_t bad[] = {1, 7878};
    EXPECT_FALSE(SetMacroPointList(list, bad));
    EXPECT_EQ(MacroListCount(list), 0);
    // A full list is written with its -1 in the last entry.
    twentyOne.pop_back();
    ASSERT_TRUE(SetMacroPointList(list, twentyOne));
    TBinaryWriter w;
    WriteMacroPointList(w, list);
    EXPECT_EQ(w.Data()[40], 0xff);
    EXPECT_EQ(w.Data()[41], 0xff);
}

} // namespace
