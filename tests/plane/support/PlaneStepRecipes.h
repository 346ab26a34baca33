/*
 * Drives a plane window through its own commands, mouse handlers and dialogs so that each table
 * entry adds a given step type to the history. RecipeFigure lays down the points, sides and circle
 * by running steps directly; the entries then name these by index, label or list position, so they
 * count on that order of creation. The menu, modal and modeless helpers share one global script of
 * dialog answers, which they clear before queuing or running anything. PlaneRecipesFor filters the
 * table by window kind and hands out pointers into it. A recipe returns nothing, so whether it
 * made its step has to be read from the window.
 */
#pragma once
// Every step type the plane windows' menus, mouse tools and dialogs make, each with a
// recipe that makes it through the window's own command path on a small fixed figure:
// free points A (-s,-s), B (s,-s), C (0,s), D (s,s), E (1.4s,1.2s), F (-s,s/2), the
// sides AB, BC, CA of triangle ABC and the circle about D through E (s = 2 in the
// Euclidean plane, 0.3 in the hyperbolic disk). Prompts and dialogs are answered by
// the scripted interaction, as a user would.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <random>
#include <span>
#include <vector>

#include "engine/commands/OptionIds.h"
#include "engine/model/Lookups.h"
#include "framework/DialogTable.h"
#include "framework/Dialogs.h"
#include "plane/FigrEWin.h"
#include "platform/DcRecording.h"
#include "support/ScriptedMessages.h"
#include "view/MouseModes.h"

namespace kvtest {

// The windows a recipe applies to.
inline constexpr uint8_t RecipeEuclidean = 1;
// The kinds are separate bits, so one entry can serve both windows: RecipeBoth is 1 | 2 = 3, and
// PlaneRecipesFor tests a single bit of it.
inline constexpr uint8_t RecipeHyperbolic = 2;
inline constexpr uint8_t RecipeBoth = RecipeEuclidean | RecipeHyperbolic;

struct TPlaneRecipe {
    // The step the recipe ends with. Some recipes add setup steps of other types first: the one
    // for 104 draws the segment DF before it intersects it with the circle, so a caller should not
    // expect exactly one new step. Types 55 and 160 each have two entries.
    int16_t type;
    uint8_t kinds;
    const char* how; // for the failure messages
    // A plain function pointer, so the lambdas in the table cannot capture; whatever a recipe
    // needs must come from the window or from constants.
    void (*make)(kv::TFigrEWin&);
};

// The scale of the fixed figure.
inline kv::Real RecipeScale(const kv::TFigrEWin& w) {
    // In the disk the farthest point of the figure is E = (0.42, 0.36), about 0.55 from the
    // centre, so with 0.3 the whole figure stays well inside the unit circle.
    return w.IsHyperbolic() ? 0.3L : 2;
}

// A free point made by its step: the coordinates wait in the point's slot.
inline int16_t RecipeFreePoint(kv::TFigrEWin& w, kv::Real x, kv::Real y) {
    // Holds the figure by reference, so the LastPoint() returned at the end is read after the step
    // has run and is the index of the new point.
    kv::TFigureModel& f = w.Figure();
    // The step carries only a label code, so the coordinates must be in the slot after the last
    // point before the step runs; written later, they would not be there when it does.
    f.points[f.LastPoint() + 1] = {x, y};
    // The order matters: the transaction is opened first, the step is put into the history inside
    // it, then it is run and finally committed.
    kv::TStepTransaction txn = w.BeginSteps();
    w.History().BeginStep(kv::TStep(121, {w.FreeLabelCode()}));
    txn.Run(true);
    txn.Commit(kv::TCommitPolicy::Redraw);
    return f.LastPoint();
}

// Expects an empty figure. The steps below name points by the indices 0 to 5, and the recipes type
// the labels A to F, so earlier points would shift both.
inline void RecipeFigure(kv::TFigrEWin& w) {
    const kv::Real s = RecipeScale(w);
    // With s = 2 this gives A (-2,-2), B (2,-2), C (0,2), D (2,2), E (2.8,2.4) and F (-2,1), at
    // indices 0 to 5 in that order.
    const kv::TVec2 at[] = {{-s, -s}, {s, -s}, {0, s}, {s, s}, {s * 1.4L, s * 1.2L}, {-s, s * 0.5L}};
    for (const kv::TVec2& p : at)
        RecipeFreePoint(w, p.x, p.y);
    // Runs one step in a transaction of its own, so each step is committed before the next one
    // names its results.
    const auto run = [&w](kv::TStep step) {
        kv::TStepTransaction txn = w.BeginSteps();
        w.History().BeginStep(step);
        txn.Run(true);
        txn.Commit(kv::TCommitPolicy::Redraw);
    };
    run(kv::TStep(111, {0, 1, 0, 0, 0, 0}));
    run(kv::TStep(111, {1, 2, 0, 0, 0, 0}));
    run(kv::TStep(111, {2, 0, 0, 0, 0, 0}));
    // Centre first, then the point it passes through: D is 3 and E is 4. As the first circle of
    // the figure it is the one the recipes select as entry 0 of the circle lists.
    run(kv::TStep(91, {3, 4}));
    // Clears the mark left by building the figure, so that a modified flag seen afterwards comes
    // from what the test did next.
    w.SetModified(false);
}

// A menu command whose dialogs are answered in turn: a text typed in the one-line
// prompt's field (211) and ok, or only ok (null).
inline void RecipeMenu(kv::TFigrEWin& w, int command, std::initializer_list<const char*> answers) {
    // Drops answers left by an earlier recipe. The new ones have to be queued before the command,
    // because its dialogs open and end inside the call to Command. They are used in order, one for
    // each dialog: {nullptr, nullptr} accepts two dialogs in turn with the values they propose.
    Script().Clear();
    for (const char* text : answers) {
        if (text)
            Script().AnswerDialog().Type(211, text).Press(kv::IdOk);
        else
            Script().AnswerDialog().Press(kv::IdOk);
    }
    w.Command(command);
    Script().Clear();
}

// --- the mouse, over world places ---

inline kv::TMouseInfo RecipeMouse(kv::TFigrEWin& w, kv::TVec2 p, kv::TMouseButton button, bool left,
                                  bool right) {
    // The place is rounded to a pixel here, so the window works back from the pixel and may see a
    // slightly different world point than p. `button` is the button that caused the event, while
    // `left` and `right` say what is held down: a release is Left with left = false, a move is
    // None with left = true.
    kv::TPoint q;
    w.WorldToPixel(p, &q);
    kv::TMouseInfo m;
    m.x = q.x;
    m.y = q.y;
    m.button = button;
    m.leftDown = left;
    m.rightDown = right;
    return m;
}
inline void RecipeDrag(kv::TFigrEWin& w, int16_t mode, kv::TVec2 from, kv::TVec2 to) {
    // The mode has to be set before the press, since it decides what the window does with the
    // drag.
    w.OptionCommands().CmMouseMode(mode);
    w.EvLButtonDown(RecipeMouse(w, from, kv::TMouseButton::Left, true, false));
    // Moves at a quarter, half, three quarters and the full way, so the last one is already at
    // `to` before the button goes up. From x = 0 to x = 4 the moves fall at 1, 2, 3 and 4.
    for (int i = 1; i <= 4; ++i)
        w.EvMouseMove(RecipeMouse(w, from + (to - from) * (static_cast<kv::Real>(i) / 4),
                                  kv::TMouseButton::None, true, false));
    w.EvLButtonUp(RecipeMouse(w, to, kv::TMouseButton::Left, false, false));
}
// Sends the press alone, with no release; the recipes that use it get their step from the press.
inline void RecipeRightClick(kv::TFigrEWin& w, int16_t mode, kv::TVec2 at) {
    w.OptionCommands().CmMouseMode(mode);
    w.EvRButtonDown(RecipeMouse(w, at, kv::TMouseButton::Right, false, true));
}
// Returns a copy, so the place stays as it was even if the window moves or adds points while the
// recipe goes on.
inline kv::TVec2 RecipeAt(kv::TFigrEWin& w, int point) {
    return w.Figure().points[point];
}

// What the user does in a modeless dialog a command opened.
struct TDlgAct {
    // Type reads `text` and Select reads `value`; Click needs the id alone. The text is a borrowed
    // pointer and must live until the actions have run, which string literals do.
    enum class Kind { Type, Select, Click } kind;
    int id;
    const char* text = nullptr;
    int value = 0;
};
inline TDlgAct Type(int id, const char* text) {
    return {TDlgAct::Kind::Type, id, text};
}
inline TDlgAct Select(int id, int index) {
    return {TDlgAct::Kind::Select, id, nullptr, index};
}
inline TDlgAct Click(int id) {
    return {TDlgAct::Kind::Click, id};
}

// Runs the command, then the actions in the modeless dialog it opened (the one on the
// screen), then closes it.
inline void RecipeModeless(kv::TFigrEWin& w, int command, std::initializer_list<TDlgAct> actions) {
    // Nothing is queued here: a modeless dialog leaves Command at once and is then worked
    // directly, unlike in RecipeModal.
    Script().Clear();
    w.Command(command);
    kv::TDlg* dialog = nullptr;
    // Closed dialogs may still be in the list, hence the test for shown and created. If several
    // match, the last one wins, so the helper relies on no other dialog being open; cancelling at
    // the end keeps that true for the next recipe.
    for (kv::TDlg* d : w.Dialogs().All())
        if (!d->IsHidden() && d->IsCreated()) dialog = d;
    // None on the screen: the command refused (the recipe then makes no step).
    if (!dialog) return;
    for (const TDlgAct& a : actions) {
        switch (a.kind) {
        case TDlgAct::Kind::Type:
            dialog->UserTypeText(a.id, a.text);
            break;
        case TDlgAct::Kind::Select:
            dialog->UserSelect(a.id, a.value);
            break;
        case TDlgAct::Kind::Click:
            dialog->UserClick(a.id);
            break;
        }
    }
    // An action may itself have closed the dialog, in which case there is nothing left to cancel.
    // The dialog object has to outlast its closing, as it is still asked here.
    if (dialog->IsCreated() && !dialog->IsHidden()) dialog->UserClick(kv::IdCancel);
    Script().Clear();
}

// The command's modal dialog runs the actions, then is cancelled unless they ended it.
inline void RecipeModal(kv::TFigrEWin& w, int command, std::initializer_list<TDlgAct> actions) {
    // The actions must be scripted in advance: Command does not return until the modal dialog has
    // ended, so there is no moment afterwards to work it as RecipeModeless does.
    Script().Clear();
    kv::TDialogScript& script = Script().AnswerDialog();
    for (const TDlgAct& a : actions) {
        switch (a.kind) {
        case TDlgAct::Kind::Type:
            script.Type(a.id, a.text);
            break;
        case TDlgAct::Kind::Select:
            script.Select(a.id, a.value);
            break;
        case TDlgAct::Kind::Click:
            script.Click(a.id);
            break;
        }
    }
    w.Command(command);
    Script().Clear();
}

// The objects the window finds under a place.
struct TRecipeHits {
    // The last two are filled in hyperbolic windows alone, so a test that reads them belongs in a
    // hyperbolic recipe.
    kv::TObjectHits lines, circles, hypercycles, horocycles;
};

// A right click in the segments mode where `wanted` holds for the objects found
// there, away from every point: of the places of a grid over the window, the one
// nearest the middle. A hyperbolic window is first zoomed to its disk.
inline void RecipeRightClickWhere(kv::TFigrEWin& w, bool (*wanted)(const TRecipeHits&)) {
    // Half a width of 1.05 shows the whole unit disk with a small margin. The zoom must come
    // before the pixel places of the points are taken, since it changes them.
    if (w.IsHyperbolic()) w.SetViewByCentre(0, 0, 1.05L);
    const kv::TFigureModel& f = w.Figure();
    std::vector<kv::TPoint> points;
    for (int i = 0; i <= f.LastPoint(); ++i) {
        kv::TPoint q;
        // Points that are undefined, or for which WorldToPixel reports a negative result, take no
        // part in the distance check.
        if (f.IsPointDefined(i) && w.WorldToPixel(f.points[i], &q) >= 0) points.push_back(q);
    }
    bool found = false;
    kv::TVec2 best;
    // Every second pixel from 2 to 498 both ways, that is 249 x 249 places. Curves are thin, but
    // the hit search allows some distance, and the step of two keeps the scan affordable.
    for (int y = 2; y < 500; y += 2)
        for (int x = 2; x < 500; x += 2) {
            bool nearPoint = false;
            // A square of 6 pixels each way, edges included: a point at (100, 100) rules out x and
            // y from 94 to 106. Without it the click could pick up the point instead of the
            // curves.
            for (const kv::TPoint& q : points)
                nearPoint = nearPoint || (std::abs(q.x - x) <= 6 && std::abs(q.y - y) <= 6);
            if (nearPoint) continue;
            kv::TVec2 at;
            w.PixelToWorld({x, y}, &at);
            // The distance is measured from the world origin and compared squared. It is checked
            // before the hit searches, so these run only for places that would beat the best so
            // far. On a tie the earlier place stays, scanning row by row from the top. `best` has
            // no meaning until `found` is set.
            if (found && at.x * at.x + at.y * at.y >= best.x * best.x + best.y * best.y) continue;
            TRecipeHits h;
            w.FindLinesAt(at, h.lines);
            w.FindCirclesAt(at, h.circles);
            if (w.IsHyperbolic()) {
                w.FindHypercyclesAt(at, h.hypercycles);
                w.FindHorocyclesAt(at, h.horocycles);
            }
            if (!wanted(h)) continue;
            found = true;
            best = at;
        }
    // Nowhere: no click, and the recipe makes no step.
    if (!found) return;
    RecipeRightClick(w, kv::MouseModeSegments, best);
}

// A negative index marks an empty slot, so the sum runs from 0 to 2: first = 4 with second = -1
// gives 1. A result of 1 means the choice of object at that place is unambiguous.
inline int RecipeCount(const kv::TObjectHits& h) {
    return (h.first >= 0) + (h.second >= 0);
}

// The hyperbolic curves of the fixed figure: the hypercycle of AB through C, the
// horocycle of AB through B, and a second of each (of CA through B, of AB through A).
inline void RecipeHypercycle(kv::TFigrEWin& w, const char* line, const char* through) {
    // Both arguments are point labels typed into the dialog, so the curve is found only while
    // those points keep their names. The dialog is closed again before the right click that
    // usually follows.
    RecipeModeless(w, 835, {Type(211, line), Type(212, through), Click(91)});
}
inline void RecipeHorocycle(kv::TFigrEWin& w, const char* line, const char* through) {
    RecipeModeless(w, 836, {Type(211, line), Type(212, through), Click(91)});
}

// The labels shown and laid out as a paint lays them; a right click in the text mode
// on A's label and a new name typed.
inline void RecipeRename(kv::TFigrEWin& w) {
    RecipeMenu(w, 823, {});
    kv::TRecordingDc dc;
    // Laying out the labels fills the box fields of the point attributes that are read next;
    // drawing into a recording does this without waiting for a real repaint.
    w.DrawPointsAndLabels(dc, -1, 4);
    const kv::TPointAttr& a = w.Figure().attrs[0];
    kv::TPoint at;
    w.WorldToPixel(w.Figure().points[0], &at);
    kv::TVec2 label;
    // The box is stored relative to the pixel of the point, and the click goes to its middle. For
    // a point at (100, 100) with left 5, width 10, top -20 and height 12 that is (110, 86).
    w.PixelToWorld({at.x + a.boxLeft + a.boxWidth / 2, at.y + a.boxTop + a.boxHeight / 2}, &label);
    Script().Clear();
    // The name must be queued before the click, as the prompt opens while the click is being
    // handled.
    AnswerPrompt("Z");
    RecipeRightClick(w, kv::MouseModeText, label);
    Script().Clear();
}

// The do button of the do/undo dialogs, and of the dialogs that mark or draw.
inline constexpr int RecipeDo = 91;

// Interpolates straight in model coordinates, with t = 0 at a and t = 1 at b: for A (-2,-2), B
// (2,-2) and t = 0.3 the result is (-0.8,-2). In the disk a geodesic is straight only through the
// centre, so there the result is near the segment rather than exactly on it.
inline kv::TVec2 RecipeMid(kv::TFigrEWin& w, int a, int b, kv::Real t = 0.5L) {
    return RecipeAt(w, a) + (RecipeAt(w, b) - RecipeAt(w, a)) * t;
}

// A second circle, about E through D: it meets the first at two places.
inline void RecipeSecondCircle(kv::TFigrEWin& w) {
    // The two radii are equal and the centres lie one radius apart, which is less than the sum of
    // the radii, so the circles cross in either geometry. It is added after the circle of the
    // figure and so is entry 1 in the lists.
    RecipeDrag(w, kv::MouseModeCircles, RecipeAt(w, 4), RecipeAt(w, 3));
}

// The entries are written for the figure of RecipeFigure. On another figure a label or list entry
// may be missing, and the recipe may then make no step.
inline std::span<const TPlaneRecipe> PlaneStepRecipes() {
    using W = kv::TFigrEWin;
    // Static, so the table is built once and lives to the end of the program; the span returned
    // here and the pointers from PlaneRecipesFor depend on that.
    static const TPlaneRecipe recipes[] = {
        {50, RecipeHyperbolic, "AAA triangle", [](W& w) { RecipeMenu(w, 700, {nullptr}); }},
        {51, RecipeEuclidean, "ASA triangle", [](W& w) { RecipeMenu(w, 702, {nullptr}); }},
        {52, RecipeBoth, "SAS triangle", [](W& w) { RecipeMenu(w, 703, {nullptr}); }},
        {53, RecipeBoth, "SSS triangle", [](W& w) { RecipeMenu(w, 704, {nullptr}); }},
        {54, RecipeBoth, "random circle", [](W& w) { RecipeMenu(w, 706, {}); }},
        {55, RecipeEuclidean, "regular polygon", [](W& w) { RecipeMenu(w, 707, {nullptr}); }},
        {55, RecipeHyperbolic, "regular polygon", [](W& w) { RecipeMenu(w, 876, {nullptr}); }},
        {56, RecipeBoth, "parallelogram", [](W& w) { RecipeMenu(w, 708, {nullptr}); }},
        {57, RecipeEuclidean, "random trapezium", [](W& w) { RecipeMenu(w, 709, {}); }},
        {58, RecipeBoth, "kite", [](W& w) { RecipeMenu(w, 710, {nullptr}); }},
        {59, RecipeEuclidean, "random parallelogram", [](W& w) { RecipeMenu(w, 721, {}); }},
        {60, RecipeBoth, "random triangle", [](W& w) { RecipeMenu(w, 712, {}); }},
        {61, RecipeBoth, "random right triangle", [](W& w) { RecipeMenu(w, 713, {}); }},
        {62, RecipeBoth, "random inscribed polygon", [](W& w) { RecipeMenu(w, 714, {nullptr}); }},
        {63, RecipeBoth, "isosceles trapezium", [](W& w) { RecipeMenu(w, 883, {nullptr}); }},
        {64, RecipeEuclidean, "segment by length", [](W& w) { RecipeMenu(w, 705, {nullptr, nullptr}); }},
        {65, RecipeBoth, "random kite", [](W& w) { RecipeMenu(w, 722, {}); }},
        {66, RecipeEuclidean, "grid", [](W& w) { RecipeMenu(w, 716, {nullptr}); }},
        {67, RecipeBoth, "hypotenuse-leg triangle", [](W& w) { RecipeMenu(w, 798, {nullptr}); }},
        {71, RecipeEuclidean, "random isosceles trapezium", [](W& w) { RecipeMenu(w, 871, {}); }},
        {72, RecipeEuclidean, "random rectangle", [](W& w) { RecipeMenu(w, 872, {}); }},
        {73, RecipeBoth, "random isosceles triangle", [](W& w) { RecipeMenu(w, 873, {}); }},
        {75, RecipeBoth, "random rhombus", [](W& w) { RecipeMenu(w, 875, {}); }},
        {81, RecipeBoth, "random point on a segment", [](W& w) { RecipeMenu(w, 730, {nullptr}); }},
        {82, RecipeBoth, "random point on a circle", [](W& w) { RecipeMenu(w, 731, {nullptr}); }},
        {90, RecipeEuclidean, "duplicate", [](W& w) { RecipeModeless(w, 95, {Click(RecipeDo)}); }},
        {91, RecipeBoth, "circle by the mouse",
         [](W& w) { RecipeDrag(w, kv::MouseModeCircles, RecipeAt(w, 5), RecipeAt(w, 0)); }},
        {92, RecipeBoth, "circle by centre and radius", [](W& w) { RecipeModeless(w, 763, {Click(RecipeDo)}); }},
        {94, RecipeBoth, "arc by its angle", [](W& w) { RecipeModeless(w, 763, {Click(254), Click(RecipeDo)}); }},
        {93, RecipeBoth, "arc to a point",
         [](W& w) { RecipeModeless(w, 763, {Type(211, "C"), Type(214, "A"), Click(253), Type(215, "B"), Click(RecipeDo)}); }},
        {118, RecipeBoth, "Poincaré arc",
         [](W& w) {
             // The circle about C through A becomes entry 1. It has to be large enough to hold D
             // and F: with s = 2 its radius is about 4.47, while they lie 2 and about 2.24 from C.
             RecipeDrag(w, kv::MouseModeCircles, RecipeAt(w, 2), RecipeAt(w, 0));
             RecipeModeless(w, 889, {Type(211, "DF"), Select(293, 1), Click(RecipeDo)});
         }},
        {120, RecipeBoth, "rename a point by its label", [](W& w) { RecipeRename(w); }},
        {127, RecipeBoth, "Soddy circles",
         [](W& w) {
             // Makes the tangent circles the next dialog needs. They follow the circle of the
             // figure, which is entry 0, and are therefore picked as entries 1, 2 and 3.
             RecipeMenu(w, 1134, {nullptr});
             RecipeModeless(w, 1135, {Select(293, 1), Select(293, 2), Select(293, 3), Click(RecipeDo)});
         }},
        {160, RecipeBoth, "circle attributes", [](W& w) { RecipeModal(w, 786, {Select(293, 0), Click(RecipeDo)}); }},
        {160, RecipeBoth, "line attributes", [](W& w) { RecipeModal(w, 784, {Select(293, 0), Click(RecipeDo)}); }},
        {169, RecipeHyperbolic, "circle chain",
         [](W& w) { RecipeModeless(w, 667, {Type(211, "0.2"), Type(212, "0.5"), Click(RecipeDo)}); }},
        {171, RecipeHyperbolic, "right click where a line meets a hypercycle",
         [](W& w) {
             // Through F the hypercycle passes x = 0 at a height of about 0.2, below C at 0.3, so
             // it must cross the sides CA and BC.
             RecipeHypercycle(w, "AB", "F");
             // Exactly one line and one hypercycle, with no circle, leaves the click a single pair
             // to intersect; another object at the same place could lead to a different step type.
             RecipeRightClickWhere(w, [](const TRecipeHits& h) {
                 return RecipeCount(h.lines) == 1 && RecipeCount(h.hypercycles) == 1 && RecipeCount(h.circles) == 0;
             });
         }},
        {172, RecipeHyperbolic, "right click where a circle meets a hypercycle",
         [](W& w) {
             // The curve runs through D, the centre of the figure's circle, and on to the edge of
             // the disk, so it is bound to cross that circle.
             RecipeHypercycle(w, "AB", "D");
             RecipeRightClickWhere(w, [](const TRecipeHits& h) {
                 return RecipeCount(h.lines) == 0 && RecipeCount(h.hypercycles) == 1 && RecipeCount(h.circles) == 1;
             });
         }},
        {173, RecipeHyperbolic, "right click where two hypercycles meet",
         [](W& w) {
             RecipeHypercycle(w, "AB", "C");
             RecipeHypercycle(w, "CA", "B");
             RecipeRightClickWhere(w, [](const TRecipeHits& h) {
                 return RecipeCount(h.lines) == 0 && RecipeCount(h.hypercycles) == 2 && RecipeCount(h.circles) == 0;
             });
         }},
        {174, RecipeHyperbolic, "right click where two horocycles meet",
         [](W& w) {
             RecipeHorocycle(w, "AB", "B");
             RecipeHorocycle(w, "CA", "C");
             RecipeRightClickWhere(w, [](const TRecipeHits& h) {
                 return RecipeCount(h.lines) == 0 && RecipeCount(h.horocycles) == 2 && RecipeCount(h.circles) == 0;
             });
         }},
        {175, RecipeHyperbolic, "right click where a line meets a horocycle",
         [](W& w) {
             RecipeHorocycle(w, "AB", "B");
             RecipeRightClickWhere(w, [](const TRecipeHits& h) {
                 return RecipeCount(h.lines) == 1 && RecipeCount(h.horocycles) == 1 && RecipeCount(h.circles) == 0;
             });
         }},
        {176, RecipeHyperbolic, "right click where a circle meets a horocycle",
         [](W& w) {
             RecipeHorocycle(w, "AB", "B");
             // A circle about B, a point the horocycle passes through, is certain to be crossed by
             // it.
             RecipeDrag(w, kv::MouseModeCircles, RecipeAt(w, 1), RecipeAt(w, 0));
             RecipeRightClickWhere(w, [](const TRecipeHits& h) {
                 return RecipeCount(h.lines) == 0 && RecipeCount(h.horocycles) == 1 && RecipeCount(h.circles) == 1;
             });
         }},
        {177, RecipeHyperbolic, "right click where a horocycle meets a hypercycle",
         [](W& w) {
             RecipeHypercycle(w, "AB", "C");
             RecipeHorocycle(w, "CA", "C");
             RecipeRightClickWhere(w, [](const TRecipeHits& h) {
                 return RecipeCount(h.lines) == 0 && RecipeCount(h.horocycles) == 1 &&
                        RecipeCount(h.hypercycles) == 1 && RecipeCount(h.circles) == 0;
             });
         }},
        {203, RecipeEuclidean, "point on a conic",
         [](W& w) { RecipeModeless(w, 1168, {Click(771), Select(293, 0), Click(RecipeDo)}); }},
        {207, RecipeHyperbolic, "right click on a hypercycle",
         [](W& w) {
             RecipeHypercycle(w, "AB", "C");
             // With the hypercycle alone under the pointer the click puts a point on the curve; a
             // line or circle there as well would make it one of the intersections above.
             RecipeRightClickWhere(w, [](const TRecipeHits& h) {
                 return RecipeCount(h.lines) == 0 && RecipeCount(h.hypercycles) == 1 && RecipeCount(h.circles) == 0;
             });
         }},
        {209, RecipeHyperbolic, "right click on a horocycle",
         [](W& w) {
             RecipeHorocycle(w, "AB", "B");
             RecipeRightClickWhere(w, [](const TRecipeHits& h) {
                 return RecipeCount(h.lines) == 0 && RecipeCount(h.horocycles) == 1 && RecipeCount(h.circles) == 0;
             });
         }},
        {101, RecipeBoth, "point on a segment", [](W& w) { RecipeModeless(w, 794, {Type(211, "AB"), Click(RecipeDo)}); }},
        {102, RecipeBoth, "point on a circle", [](W& w) { RecipeModeless(w, 778, {Click(RecipeDo)}); }},
        {103, RecipeBoth, "lines' intersection",
         [](W& w) { RecipeModeless(w, 780, {Type(211, "AB"), Type(212, "CA"), Click(RecipeDo)}); }},
        {104, RecipeBoth, "line and circle intersection",
         [](W& w) {
             // DF starts at the centre of the circle and F lies outside it, so the segment must
             // cross it. None of the triangle's sides would do: with s = 2 the nearest, BC, is
             // about 1.79 from D and the radius is about 0.89.
             RecipeMenu(w, 771, {"DF"});
             RecipeModeless(w, 781, {Type(211, "DF"), Select(293, 0), Click(RecipeDo)});
         }},
        {105, RecipeBoth, "circles' intersection",
         [](W& w) {
             RecipeSecondCircle(w);
             // The dialog has a list for each circle: 293 takes the one of the figure, 294 the one
             // just drawn.
             RecipeModeless(w, 782, {Select(293, 0), Select(294, 1), Click(RecipeDo)});
         }},
        {106, RecipeBoth, "point in a triangle", [](W& w) { RecipeModeless(w, 795, {Click(RecipeDo)}); }},
        {107, RecipeBoth, "incentre", [](W& w) { RecipeMenu(w, 717, {nullptr}); }},
        {108, RecipeBoth, "vertex centroid", [](W& w) { RecipeMenu(w, 766, {nullptr}); }},
        {111, RecipeBoth, "segments", [](W& w) { RecipeMenu(w, 771, {"DE"}); }},
        {112, RecipeBoth, "extensions", [](W& w) { RecipeMenu(w, 772, {"AB"}); }},
        {113, RecipeBoth, "angle bisectors", [](W& w) { RecipeMenu(w, 773, {"ABC"}); }},
        {114, RecipeBoth, "new angle", [](W& w) { RecipeModeless(w, 774, {Click(RecipeDo)}); }},
        {115, RecipeBoth, "perpendicular", [](W& w) { RecipeModeless(w, 776, {Click(RecipeDo)}); }},
        {116, RecipeBoth, "lines", [](W& w) { RecipeMenu(w, 779, {"DE"}); }},
        {117, RecipeBoth, "rays", [](W& w) { RecipeMenu(w, 792, {"DE"}); }},
        {119, RecipeHyperbolic, "hyperbolic parallels", [](W& w) { RecipeModeless(w, 775, {Click(RecipeDo)}); }},
        {121, RecipeBoth, "right click on empty ground",
         [](W& w) { RecipeRightClick(w, kv::MouseModeSegments, {0, -RecipeScale(w) * 0.5L}); }},
        {122, RecipeBoth, "point by coordinates", [](W& w) { RecipeModeless(w, 789, {Click(RecipeDo)}); }},
        {123, RecipeBoth, "swap labels", [](W& w) { RecipeModeless(w, 1112, {Click(RecipeDo)}); }},
        {124, RecipeBoth, "circumcentre", [](W& w) { RecipeMenu(w, 767, {nullptr}); }},
        {125, RecipeEuclidean, "Fermat point", [](W& w) { RecipeMenu(w, 725, {nullptr}); }},
        {126, RecipeEuclidean, "Brocard point", [](W& w) { RecipeMenu(w, 732, {nullptr}); }},
        {128, RecipeBoth, "orthocentre", [](W& w) { RecipeMenu(w, 723, {nullptr}); }},
        {129, RecipeEuclidean, "Apollonius circle", [](W& w) { RecipeMenu(w, 768, {nullptr}); }},
        {130, RecipeHyperbolic, "hypercycle", [](W& w) { RecipeModeless(w, 835, {Click(RecipeDo)}); }},
        {131, RecipeBoth, "circumcircle", [](W& w) { RecipeMenu(w, 761, {nullptr}); }},
        {132, RecipeBoth, "incircle", [](W& w) { RecipeMenu(w, 762, {nullptr}); }},
        {133, RecipeBoth, "tangent circles", [](W& w) { RecipeMenu(w, 1134, {nullptr}); }},
        {134, RecipeEuclidean, "excircle", [](W& w) { RecipeMenu(w, 769, {nullptr}); }},
        {135, RecipeBoth, "tangents from a point",
         [](W& w) { RecipeModeless(w, 803, {Type(211, "F"), Select(293, 0), Click(RecipeDo)}); }},
        {136, RecipeBoth, "tangent at a point",
         [](W& w) { RecipeModeless(w, 803, {Type(211, "E"), Select(293, 0), Click(RecipeDo)}); }},
        {137, RecipeBoth, "common tangents",
         [](W& w) {
             RecipeSecondCircle(w);
             RecipeModeless(w, 797, {Select(293, 0), Select(294, 1), Click(RecipeDo)});
         }},
        {138, RecipeHyperbolic, "horocycle", [](W& w) { RecipeModeless(w, 836, {Click(RecipeDo)}); }},
        {139, RecipeHyperbolic, "common perpendicular",
         [](W& w) {
             // Two hyperbolic lines have a common perpendicular only if they neither meet nor
             // share an ideal end. The sides of the triangle meet at its corners, so DE is drawn
             // to give a line that stays clear of the line AB.
             RecipeMenu(w, 771, {"DE"});
             RecipeModeless(w, 665, {Type(211, "AB"), Type(212, "DE"), Click(RecipeDo)});
         }},
        {141, RecipeBoth, "delete a point", [](W& w) { RecipeMenu(w, 741, {"F"}); }},
        {142, RecipeBoth, "delete a line", [](W& w) { RecipeMenu(w, 742, {"AB"}); }},
        {143, RecipeBoth, "delete a circle", [](W& w) { RecipeModeless(w, 758, {Select(293, 0), Click(52)}); }},
        {144, RecipeBoth, "delete every line", [](W& w) { RecipeMenu(w, 1160, {}); }},
        {145, RecipeBoth, "translate", [](W& w) { RecipeMenu(w, 751, {nullptr}); }},
        {146, RecipeBoth, "rotate", [](W& w) { RecipeMenu(w, 752, {nullptr}); }},
        {147, RecipeBoth, "reflect", [](W& w) { RecipeModeless(w, 753, {Click(RecipeDo)}); }},
        {148, RecipeEuclidean, "invert", [](W& w) { RecipeMenu(w, 802, {nullptr}); }},
        {149, RecipeBoth, "attach a regular polygon", [](W& w) { RecipeModeless(w, 808, {Click(RecipeDo)}); }},
        {150, RecipeBoth, "glide reflection", [](W& w) { RecipeMenu(w, 756, {nullptr}); }},
        {155, RecipeEuclidean, "attach a figure", [](W& w) { RecipeModeless(w, 809, {Click(RecipeDo)}); }},
        {167, RecipeEuclidean, "rectangular circle array", [](W& w) { RecipeMenu(w, 663, {nullptr}); }},
        {168, RecipeEuclidean, "triangular circle array", [](W& w) { RecipeMenu(w, 664, {nullptr}); }},
        {201, RecipeBoth, "right click on a segment",
         [](W& w) { RecipeRightClick(w, kv::MouseModeSegments, RecipeMid(w, 0, 1, 0.3L)); }},
        {202, RecipeBoth, "right click on a circle",
         [](W& w) {
             // E turned by a quarter about D, which keeps the distance: with D (2,2) and E
             // (2.8,2.4) the click is at (1.6,2.8), on the circle and away from the point E.
             const kv::TVec2 d = RecipeAt(w, 3), e = RecipeAt(w, 4);
             RecipeRightClick(w, kv::MouseModeCircles, {d.x - (e.y - d.y), d.y + (e.x - d.x)});
         }},
        {204, RecipeBoth, "point on a polygon", [](W& w) { RecipeModeless(w, 891, {Click(RecipeDo)}); }},
        {205, RecipeEuclidean, "line by its equation", [](W& w) { RecipeModeless(w, 831, {Click(RecipeDo)}); }},
        {206, RecipeEuclidean, "circle by its equation", [](W& w) { RecipeModeless(w, 832, {Click(RecipeDo)}); }},
        {208, RecipeBoth, "vector sum", [](W& w) { RecipeMenu(w, 673, {nullptr}); }},
    };
    return recipes;
}

// The recipes of one kind of window.
inline std::vector<const TPlaneRecipe*> PlaneRecipesFor(bool hyperbolic) {
    // The order of the table is kept, so a seeded random draw from the list picks the same recipe
    // on each run.
    std::vector<const TPlaneRecipe*> out;
    // Bound by reference so that &r is the address of the table entry itself; a copy would leave
    // the pointer dangling. Of the two entries for type 55 each window kind gets its own, with
    // command 707 or 876.
    for (const TPlaneRecipe& r : PlaneStepRecipes())
        if (r.kinds & (hyperbolic ? RecipeHyperbolic : RecipeEuclidean)) out.push_back(&r);
    return out;
}

} // namespace kvtest
