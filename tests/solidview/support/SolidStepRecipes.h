/*
 * Drives a solid window the way a user would, to commit steps of chosen types, and compares two
 * windows' figures field by field. The recipes go through a few drivers: answers for modal dialogs
 * are queued before the command is sent, while a modeless dialog is opened by the command and then
 * worked through its controls. The drivers share one global script of answers, so it has to be
 * emptied before new answers are queued. For the comparison the object tables become lines of
 * text, so that a mismatch names the record and shows its fields.
 */
#pragma once
// One way to make each step type the solid window makes, through the window's own
// commands: a menu item with its modal dialogs answered, a modeless dialog filled in
// and its button pressed, the colour picker, the slider's copy button, the right
// button of the text mode, the library dialog's list and the plane window's hand-over.
// Each recipe starts from the sample figure (SolidSampleFigure: A, B, C, D free, the
// cube E..L with faces EFGH, EIJF, FJKG, GKLH, EHLI, ILKJ, a cylinder on AB with its two
// discs and a sphere about C through O) and commits at least one step of its type.
// On another figure a recipe may find its command greyed or its labels missing: it
// then does what the window does, which may be nothing (the random edits use them so).
// Beside them, what a figure saved and opened again must match: the history, the
// points, every field of every record of the object tables, and the lists.

#include <algorithm>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/dialogs/SlideDlg.h"
#include "engine/support/ListsFollowTable.h"
#include "framework/ColWin.h"
#include "solid/model/LibraryTables.h"
#include "solidview/dialogs/FaceDlg.h"
#include "solidview/dialogs/PolyLibDlg.h"
#include "solidview/dialogs/SliceDlg.h"
#include "solidview/paint/Highlights.h"
#include "solidview/support/SolidWinRig.h"
#include "support/ScriptedMessages.h"

namespace kvtest {

struct TSolidRecipe {
    // The step type the recipe is there to commit. It is no unique key: 351, 380 and others have
    // several recipes, and a recipe may commit steps of other types on the way.
    int16_t type;
    std::string how; // the command's path, for the test's name and messages
    // Returns nothing, so a caller learns whether a step was committed from the window's history.
    // It keeps no window of its own and can be run on one after another.
    std::function<void(TSolidRigWin&)> make;
};

using TSolidEdits = std::initializer_list<std::pair<int, const char*>>;

// The menu item with its next modal dialogs given the edits and clicks (one entry a
// dialog; the ones after them answered ok as they stand), then ok; with `confirm` the
// question asked first is answered yes.
inline void SolidModal(TSolidRigWin& w, int id, std::initializer_list<TSolidEdits> dialogs = {},
                       std::initializer_list<int> clicks = {}, bool confirm = false) {
    // Answers left by an earlier recipe would otherwise go to this command's first dialogs.
    Script().Clear();
    // Queued before the command is sent, because the question comes up while the command runs. The
    // recipe that condenses the lists needs it.
    if (confirm) Script().AnswerMessage(kv::IdYes);
    // The same clicks go to each listed dialog, after its texts are typed. With no entry in
    // `dialogs` the loop does not run and the clicks are lost, which is why the rotation recipe
    // passes {{}} with click 251: one dialog, no edits, one click.
    for (const TSolidEdits& edits : dialogs) {
        kv::TDialogScript& s = Script().AnswerDialog();
        for (const auto& [control, text] : edits)
            s.Type(control, text);
        for (int c : clicks)
            s.Click(c);
        s.Press(kv::IdOk);
    }
    // Three spare answers accept later dialogs with their defaults, so a recipe that lists one
    // dialog can get through four. A command that opens more than that runs out of answers.
    for (int i = 0; i < 3; ++i)
        Script().AnswerDialog().Press(kv::IdOk);
    // If the command is greyed the queued answers stay unused, and the Clear after it drops them
    // along with any spare ones.
    w.CommandIfEnabled(id);
    Script().Clear();
}

// The window's visible modeless dialog of that resource, null when none.
inline kv::TDlg* SolidOpenDialog(TSolidRigWin& w, const std::string& resource) {
    // The resource name alone is not enough, since a dialog in the window's list may be out of
    // sight. The first match wins if two share a resource.
    for (kv::TDlg* d : w.Dialogs().All())
        if (d->ResourceName() == resource && d->IsVisible() && !d->IsHidden()) return d;
    return nullptr;
}

// The menu item, then its modeless dialog: the edits typed, the list entries chosen
// (list id, index), the clicks, then the button `press` (its default when 0).
inline void SolidModeless(TSolidRigWin& w, int id, const char* resource, TSolidEdits edits = {},
                          std::initializer_list<std::pair<int, int>> choices = {},
                          std::initializer_list<int> clicks = {}, int press = 0) {
    // A message raised by the command or by the button must not find an answer queued for
    // something else.
    Script().Clear();
    w.CommandIfEnabled(id);
    // Looked up after the command, since the command is what brings the dialog up. A dialog
    // already open from an earlier call is found just as well.
    kv::TDlg* dlg = SolidOpenDialog(w, resource);
    if (!dlg) return; // greyed on this figure
    // The order is fixed: texts, then list choices, then clicks, then the button. A click that
    // acts on the fields therefore finds them filled in.
    for (const auto& [control, text] : edits)
        dlg->UserTypeText(control, text);
    // The choices are made in the order given, and the same list may come twice: {293, 0} and then
    // {293, 4} selects two entries of list 293 in turn.
    for (const auto& [list, index] : choices)
        dlg->UserSelect(list, index);
    for (int c : clicks)
        dlg->UserClick(c);
    // The loop does not stop at a match, so the last control flagged as default is the one
    // pressed. A caller that names a button skips the search.
    if (press == 0)
        for (const kv::TControl& c : dlg->Controls())
            if ((c.flags & kv::CfDefault) != 0) press = c.id;
    // The dialog pointer from the start is still in use here, so none of the edits, choices or
    // clicks above may close the dialog.
    dlg->UserClick(press);
    Script().Clear();
}

// The colour picker the window has open, given palette entry `colour` as a click on
// its cell does.
inline void SolidPickColour(TSolidRigWin& w, int16_t colour) {
    kv::TColWin* picker = w.ColorWindow();
    // No picker open, or one that edits no index, leaves the figure alone. This happens when the
    // dialog before it was greyed and never opened the picker.
    if (!picker || !picker->EditedIndex()) return;
    *picker->EditedIndex() = colour;
    // Comes after the new index is written, so the window finds the new colour when it is told.
    // The picker's own callback code says which colour was being edited, and so one helper serves
    // the recipes of types 381, 382 and 385.
    w.ColorChanged(picker->CallbackCode());
}

// The library dialog ("&Clássicos ..."): the category and the list entry, built.
inline void SolidLibrarySolid(TSolidRigWin& w, int category, int position) {
    w.CommandIfEnabled(859);
    kv::TDlg* dlg = SolidOpenDialog(w, "POLYLIB");
    if (!dlg) return;
    // The category buttons have consecutive ids, so category 2 is the first id plus 2. It is
    // clicked before the list is touched, because `position` counts within that category.
    dlg->UserClick(kv::PolyLibFirstCategoryId + category);
    dlg->UserSelect(kv::PolyLibListId, position);
    dlg->UserClick(kv::PolyLibBuildId);
}

// The text mode's right button on the label of point p (its box where drawing it
// leaves it), renamed to `label`.
inline void SolidRenameByMouse(TSolidRigWin& w, int16_t p, const char* label) {
    // The point is tested first, so a missing point leaves the window's mode as it was. Command
    // 123 enters the text mode, and a refusal ends the attempt.
    if (!w.Figure().IsPointDefined(p) || !w.Command(123)) return;
    // The view is fitted and the points projected before the click is worked out, since the pixel
    // below is taken from screenX and screenY.
    w.FitViewToFigure(true);
    w.ProjectPoints(-1);
    kv::TPointAttr& a = w.Figure().attrs[p];
    a.labelShown = 1;
    // Written by hand because nothing is drawn here to set the box. Measured from the point's
    // pixel it spans 6 to 20 across and -20 to -6 down.
    a.boxLeft = 6, a.boxTop = -20, a.boxWidth = 14, a.boxHeight = 14;
    w.Figure().visible[p] = true;
    // Aims well inside that box: 12 lies between 6 and 20, and -13 between -20 and -6. A change to
    // the box needs a matching change here.
    const kv::TPoint at{w.Figure().screenX[p] + 12, w.Figure().screenY[p] - 13};
    // Another point's label may cover the same pixel on a crowded figure. Giving up is better than
    // renaming the wrong point.
    if (w.LabelAtPixel(at) != p) return;
    Script().Clear();
    // Has to follow the Clear, which would drop it, and come before the button event, which is
    // what brings up the prompt.
    AnswerPrompt(label);
    kv::TMouseInfo m;
    m.x = at.x;
    m.y = at.y;
    m.button = kv::TMouseButton::Right;
    m.rightDown = true;
    w.EvRButtonDown(m);
    Script().Clear();
}

// --- what a saved figure must be when opened again ---

// A real as its exact hexadecimal text.
inline std::string SolidTripReal(kv::Real v) {
    // Hexadecimal digits keep the whole value, so a difference in the last bit shows, as does -0
    // against 0, while two NaNs of the same text count as equal. The L modifier takes a long
    // double, so Real must stay one.
    char text[48];
    std::snprintf(text, sizeof text, "%La", v);
    return text;
}

inline std::string SolidTripPen(const kv::TPenAttr& p) {
    return " pen " + std::to_string(p.colour) + "/" + std::to_string(p.width) + "/" + std::to_string(p.style);
}

// Reads exactly `n` entries, so `n` must not exceed the array. The callers pass a fixed number of
// slots and not the record's count, so what is left in slots past the count has to match too.
template <class T> std::string SolidTripList(const T* values, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += " " + std::to_string(values[i]);
    return s;
}

// Every field of every record of the tables a solid figure builds, one line each.
inline std::vector<std::string> SolidTripTables(const kv::TFigureModel& f) {
    std::vector<std::string> out;
    // Comes first because lines are later compared by position. One extra point shifts all the
    // lines after it, and the counters then tell which table differs.
    out.push_back("last segment " + std::to_string(f.LastSegment()) + " circle " +
                  std::to_string(f.LastCircle()) + " face " + std::to_string(f.LastFace()) + " surface " +
                  std::to_string(f.LastSurface()) + " group " + std::to_string(f.GroupCounter()));
    // A point that is not defined still gets a line, with its flag, so what remains in its record
    // has to match. Coordinates are not part of the line.
    for (int i = 0; i <= f.LastPoint(); ++i) {
        const kv::TPointAttr& a = f.attrs[i];
        const kv::TPointDef& d = f.defs[i];
        out.push_back("point " + std::to_string(i) + " defined " + std::to_string(f.defined[i]) + " label " + std::to_string(a.labelCode) + " shown " +
                      std::to_string(a.labelShown) + " mark " + std::to_string(a.mark) + " group " +
                      std::to_string(d.group) + " parents " + std::to_string(d.parent) + "/" +
                      std::to_string(d.secondParent) + "/" + std::to_string(d.polygon) + "/" +
                      std::to_string(d.spare) + " parameter " + SolidTripReal(d.parameter));
    }
    for (int i = 0; i <= f.LastSegment(); ++i) {
        const kv::TSegmentRec& s = f.segments[i];
        // The two end flags are printed side by side: with the first set and the last clear, the
        // line reads "extended 10".
        out.push_back("segment " + std::to_string(i) + " shown " + std::to_string(s.shown) + " count " +
                      std::to_string(s.count) + SolidTripList(s.points, kv::MaxPointsOnSegment + 1) +
                      " extended " + std::to_string(s.extendedFirst) + std::to_string(s.extendedLast) +
                      SolidTripPen(s.pen));
    }
    for (int i = 0; i <= f.LastCircle(); ++i) {
        const kv::TCircleRec& c = f.circles[i];
        out.push_back("circle " + std::to_string(i) + " shown " + std::to_string(c.shown) + " centre " +
                      std::to_string(c.centre) + " count " + std::to_string(c.count) +
                      SolidTripList(c.points, kv::MaxPointsOnCircle) + " arc " + SolidTripReal(c.arcAngle) +
                      SolidTripPen(c.pen));
    }
    for (int i = 0; i <= f.LastFace(); ++i) {
        const kv::TFaceRec& r = f.faces[i];
        out.push_back("face " + std::to_string(i) + " shown " + std::to_string(r.shown) + " count " +
                      std::to_string(r.count) + SolidTripList(r.vertices, kv::FaceSlots) + " colour " +
                      std::to_string(r.colour) + " transparent " + std::to_string(r.transparent) +
                      SolidTripPen(r.pen));
    }
    for (int i = 0; i <= f.LastSurface(); ++i) {
        // Records not in use are printed as well, with their flag, so a gap in the table must come
        // back at the same index.
        const kv::TSurfaceRec& s = f.surfaces[i];
        std::string line = "surface " + std::to_string(i) + " kind " + std::to_string(s.kind) + " in use " +
                           std::to_string(s.inUse) + " shown " + std::to_string(s.shown) + " defining " +
                           std::to_string(s.definingCount) + " class " + std::to_string(s.classWord) +
                           SolidTripList(s.points, 4) + " fill " + std::to_string(s.fillColour) +
                           " transparent " + std::to_string(s.transparent) + SolidTripPen(s.pen) + " cut " +
                           std::to_string(s.CutOutlineFlag) + " " + std::to_string(s.CutPointCount) +
                           SolidTripList(s.CutPoints, 4) + " conic " + std::to_string(s.ConicArcMode) + " " +
                           std::to_string(s.ConicStepCount);
        // Parameters and frame vectors are written as exact text, so they must agree to the last
        // bit and not just within a tolerance.
        for (kv::Real p : s.params)
            line += " " + SolidTripReal(p);
        for (const kv::TVec3& v : s.frame)
            line += " (" + SolidTripReal(v.x) + " " + SolidTripReal(v.y) + " " + SolidTripReal(v.z) + ")";
        out.push_back(line);
    }
    return out;
}

// The two windows hold the same figure: history, points, tables and lists.
inline void ExpectSameSolidFigure(kv::TFigrRWin& made, kv::TFigrRWin& opened) {
    // `made` gives the expected values throughout and `opened` the ones under test, so swapping
    // the arguments turns the failure messages round.
    kvtest::ExpectSameHistoryAndPoints(made, opened);
    const std::vector<std::string> a = SolidTripTables(made.Figure()), b = SolidTripTables(opened.Figure());
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string none = "(none)";
        EXPECT_EQ(i < b.size() ? b[i] : none, i < a.size() ? a[i] : none);
    }
    EXPECT_EQ(opened.EngineModel().macro.given, made.EngineModel().macro.given);
    EXPECT_EQ(opened.EngineModel().macro.result, made.EngineModel().macro.result);
    // The highlights are compared as the bytes WriteHighlights produces, so the check covers just
    // what that function writes.
    kv::TBinaryWriter ha, hb;
    kv::WriteHighlights(ha, made.SolidViewModel().highlights);
    kv::WriteHighlights(hb, opened.SolidViewModel().highlights);
    EXPECT_EQ(hb.Data(), ha.Data());
}

// Every recipe; the library's solids one by one.
inline const std::vector<TSolidRecipe>& SolidStepRecipes() {
    // Built once, on the first call, and later calls return the same list. The recipes capture no
    // window, so sharing them between tests carries no state along.
    static const std::vector<TSolidRecipe> recipes = [] {
        std::vector<TSolidRecipe> r = {
            {52, "Unidades > Triangulo > LAL", [](TSolidRigWin& w) { SolidModal(w, 703); }},
            {53, "Unidades > Triangulo > LLL", [](TSolidRigWin& w) { SolidModal(w, 704); }},
            {67, "Unidades > Triangulo > HC", [](TSolidRigWin& w) { SolidModal(w, 798); }},
            {107, "Ponto > Especial > Incentro", [](TSolidRigWin& w) { SolidModal(w, 717); }},
            {120, "Botoes > Texto, right button on a label",
             [](TSolidRigWin& w) { SolidRenameByMouse(w, 3, "Q"); }},
            {121, "Anim > Variacao de #, copiar ponto",
             [](TSolidRigWin& w) {
                 // The slider is reached through VariableSlider and not by a resource name, so
                 // SolidModeless does not fit and the steps are spelled out. A null slider ends
                 // the recipe without a step.
                 w.CommandIfEnabled(691);
                 kv::TSlideDlg* s = w.VariableSlider(0);
                 if (!s) return;
                 s->UserTypeText(kv::SlideLabelId, "F");
                 s->UserClick(kv::SlideCopyPointId);
             }},
            {123, "Editar > Legendas > Trocar", [](TSolidRigWin& w) { SolidModeless(w, 1112, "SWAPBOX"); }},
            {124, "Ponto > Especial > Circuncentro", [](TSolidRigWin& w) { SolidModal(w, 767); }},
            {128, "Ponto > Especial > Ortocentro", [](TSolidRigWin& w) { SolidModal(w, 723); }},
            {141, "Editar > Apagar > Ponto",
             [](TSolidRigWin& w) {
                 // The braces nest as the list of dialogs, the edits of one dialog, and one edit
                 // made of a control id and its text.
                 SolidModal(w, 741, {{{211, "D"}}});
             }},
            {300, "a plane window's polygon handed over",
             [](TSolidRigWin& w) {
                 w.Cleared();
                 const int16_t base[] = {0, 1, 2};
                 // A right triangle with legs of 2. The base indexes, these points and the
                 // attributes run in parallel, and the count 3 in the call must match all of them.
                 const kv::TVec2 points[] = {{0, 0}, {2, 0}, {0, 2}};
                 std::vector<kv::TPointAttr> attrs(3);
                 for (int16_t i = 0; i < 3; ++i)
                     attrs[static_cast<size_t>(i)].labelCode = i;
                 w.BuildSolidOnPlaneBase(1, 3, base, points, attrs, {0, 0, 2});
             }},
            {301, "Unidades > Poliedro > Paralelepipedo", [](TSolidRigWin& w) { SolidModal(w, 610); }},
            {302, "Unidades > Poliedro > Tetraedro", [](TSolidRigWin& w) { SolidModal(w, 613); }},
            {303, "Unidades > Poliedro > Prisma", [](TSolidRigWin& w) { SolidModeless(w, 612, "PRISM"); }},
            {304, "Unidades > Poliedro > Piramide", [](TSolidRigWin& w) { SolidModeless(w, 611, "PYRAM"); }},
            {305, "Unidades > Poliedro > Tipo de vertice", [](TSolidRigWin& w) { SolidModal(w, 614); }},
            {306, "Unidades > Poliedro > Antiprisma",
             [](TSolidRigWin& w) { SolidModeless(w, 609, "ANTIP"); }},
            {307, "Unidades > Poliedro > Aleatorio > Prisma",
             [](TSolidRigWin& w) { SolidModeless(w, 1205, "RNDPRI"); }},
            {307, "Unidades > Poliedro > Aleatorio > Tetraedro",
             [](TSolidRigWin& w) { SolidModal(w, 1207); }},
            {308, "Unidades > Poligono regular", [](TSolidRigWin& w) { SolidModal(w, 707); }},
            {309, "Unidades > Poliedro > Esferico",
             [](TSolidRigWin& w) { SolidModeless(w, 639, "SPHPOLY"); }},
            {351, "Curvo > Cilindro", [](TSolidRigWin& w) { SolidModal(w, 623); }},
            {351, "Curvo > Cone", [](TSolidRigWin& w) { SolidModal(w, 622); }},
            {351, "Unidades > Superficie > Tronco", [](TSolidRigWin& w) { SolidModal(w, 635); }},
            {352, "Curvo > Esfera > Inscrita no cone", [](TSolidRigWin& w) { SolidModal(w, 638); }},
            {353, "Curvo > Esfera > Esfera de Dandelin",
             [](TSolidRigWin& w) {
                 SolidModal(w, 674, {{{211, "IJK"}, {212, "B"}, {213, "1"}, {214, "A"}}});
             }},
            {357, "Curvo > Esfera > Circulo latitudinal",
             [](TSolidRigWin& w) { SolidModeless(w, 627, "LATI"); }},
            {358, "Curvo > Esfera > Meridiano", [](TSolidRigWin& w) { SolidModeless(w, 628, "MERI"); }},
            {359, "Curvo > Esfera > Circulo maximo", [](TSolidRigWin& w) { SolidModeless(w, 630, "GREAT"); }},
            {360, "Curvo > Disco", [](TSolidRigWin& w) { SolidModal(w, 620); }},
            {361, "Curvo > Esfera > Raio-centro", [](TSolidRigWin& w) { SolidModeless(w, 763, "SPHERE"); }},
            {361, "Unidades > Superficie > Esfera", [](TSolidRigWin& w) { SolidModal(w, 633); }},
            {363, "Curvo > Esfera > Esfera circunscrita", [](TSolidRigWin& w) { SolidModal(w, 621); }},
            {364, "Unidades > Superficie > Hemisferio", [](TSolidRigWin& w) { SolidModal(w, 634); }},
            {365, "Curvo > Esfera > Segmento", [](TSolidRigWin& w) { SolidModal(w, 625); }},
            {366, "Curvo > Esfera > Inscrita no tetraedro", [](TSolidRigWin& w) { SolidModal(w, 624); }},
            {367, "Unidades > Superficie > Arranjo de esferas > Piramide quadrada",
             [](TSolidRigWin& w) { SolidModal(w, 660); }},
            {368, "Unidades > Superficie > Arranjo de esferas > Piramide triangular",
             [](TSolidRigWin& w) { SolidModal(w, 661); }},
            {369, "Unidades > Superficie > Arranjo de esferas > Cubo",
             [](TSolidRigWin& w) { SolidModal(w, 662); }},
            {370, "Ponto > Latitude-longitude", [](TSolidRigWin& w) { SolidModeless(w, 629, "LATLONG"); }},
            {371, "Unidades > Poliedro > Piramide de cubos", [](TSolidRigWin& w) { SolidModal(w, 659); }},
            {373, "Ponto > Intersecao de reta e > Plano",
             [](TSolidRigWin& w) {
                 // The plane is named by three corners of the cube's face EFGH.
                 SolidModeless(w, 780, "INTSP", {{211, "AB"}, {212, "EFG"}});
             }},
            {374, "Ponto > Intersecao de reta e > Superficie curva, the sphere",
             [](TSolidRigWin& w) {
                 // List 293 follows the surface table: on the sample figure entry 0 is the
                 // cylinder, 1 and 2 its discs and 3 the sphere. The entry chosen decides which
                 // step type is made: 374 here, 377 for a disc and 378 for the cylinder.
                 SolidModeless(w, 800, "SEGSURF", {{211, "CD"}}, {{293, 3}});
             }},
            {377, "Ponto > Intersecao de reta e > Superficie curva, a disc",
             [](TSolidRigWin& w) {
                 SolidModeless(w, 800, "SEGSURF", {{211, "DA"}}, {{293, 1}});
             }},
            {378, "Ponto > Intersecao de reta e > Superficie curva, the cylinder",
             [](TSolidRigWin& w) {
                 SolidModeless(w, 800, "SEGSURF", {{211, "DA"}}, {{293, 0}});
             }},
            {375, "Curvo > Intersecoes, two spheres",
             [](TSolidRigWin& w) {
                 // The sample has one sphere, so a second is made first, with the dialog's
                 // defaults.
                 SolidModeless(w, 763, "SPHERE");
                 // LastSurface is read when this call is made, after the new sphere was added, so
                 // it names that sphere: 4 when the sample's surfaces fill 0 to 3.
                 SolidModeless(w, 777, "SURFINT", {}, {{293, 3}, {293, w.Figure().LastSurface()}});
             }},
            {376, "Curvo > Intersecoes, a sphere and the cylinder",
             [](TSolidRigWin& w) {
                 SolidModeless(w, 763, "SPHERE");
                 // The new sphere is paired with entry 0, the cylinder, where the recipe before
                 // paired it with a sphere. That pairing alone turns type 375 into 376.
                 SolidModeless(w, 777, "SURFINT", {}, {{293, 0}, {293, w.Figure().LastSurface()}});
             }},
            {388, "Curvo > Intersecoes, a sphere and a disc",
             [](TSolidRigWin& w) {
                 // The sphere's fields are typed here, where the two recipes above take the
                 // defaults.
                 SolidModeless(w, 763, "SPHERE", {{211, "M"}, {212, "1"}});
                 SolidModeless(w, 777, "SURFINT", {}, {{293, 1}, {293, w.Figure().LastSurface()}});
             }},
            {379, "Editar > Elementos curvos, apagar",
             [](TSolidRigWin& w) {
                 // Entry 3 is the sample's sphere. Button 52 erases the selected entry, both here
                 // and in the "FACES" dialog.
                 SolidModeless(w, 888, "CURVS", {}, {{293, 3}}, {}, 52);
             }},
            {380, "Linear > Segmento ou face, three labels",
             [](TSolidRigWin& w) {
                 // Three labels ask for a face and two, as in "AD", for a segment. Both are
                 // committed as type 380, as are the erasures.
                 SolidModal(w, 771, {{{211, "ABD"}}});
             }},
            {380, "Editar > Elementos lineares, apagar",
             [](TSolidRigWin& w) {
                 SolidModeless(w, 885, "FACES", {}, {{kv::FaceListId, 1}}, {}, 52);
             }},
            {380, "Linear > Segmento ou face AD, then Editar > Elementos lineares, apagar it",
             [](TSolidRigWin& w) {
                 SolidModal(w, 771, {{{211, "AD"}}});
                 // The cube's six faces take entries 0 to 5, so the segment just added is entry 6.
                 // A sample figure with another number of faces would need another index.
                 SolidModeless(w, 885, "FACES", {}, {{kv::FaceListId, 6}}, {}, 52);
             }},
            {387, "Editar > Elementos lineares, subdivisao ponto medio",
             [](TSolidRigWin& w) {
                 SolidModeless(w, 885, "FACES", {}, {{kv::FaceListId, 0}}, {}, 866);
             }},
            {380, "Editar > Elementos lineares, adicionar AD, then apagar it",
             [](TSolidRigWin& w) {
                 // Makes AD from within the dialog, where the recipe for the menu item makes it by
                 // a modal prompt. The label text goes to the list control itself, and the add
                 // button is named so that the default one is not pressed.
                 SolidModeless(w, 885, "FACES", {{kv::FaceListId, "AD"}}, {}, {}, kv::FaceAddId);
                 SolidModeless(w, 885, "FACES", {}, {{kv::FaceListId, 6}}, {}, 52);
             }},
            {448, "Linear > Cortar plano, the cube by EGK",
             [](TSolidRigWin& w) {
                 SolidModeless(w, 851, "NEWSLICE", {{kv::SliceThreePointsId, "EGK"}});
             }},
            {380, "Editar > Elementos lineares, apagar EFGH, then Linear > Segmento ou face AD",
             [](TSolidRigWin& w) {
                 // Entry 0 is the face EFGH. Erasing it first means that AD is added to a figure
                 // whose face table has already lost a face.
                 SolidModeless(w, 885, "FACES", {}, {{kv::FaceListId, 0}}, {}, 52);
                 SolidModal(w, 771, {{{211, "AD"}}});
             }},
            {380, "Linear > Envoltorio convexo", [](TSolidRigWin& w) { SolidModal(w, 615); }},
            {381, "Editar > Elementos lineares, cor",
             [](TSolidRigWin& w) {
                 // The button just opens the picker, and the step is made once a colour is picked,
                 // so both calls are needed, in this order.
                 SolidModeless(w, 885, "FACES", {}, {{kv::FaceListId, 0}}, {}, kv::FaceColourId);
                 SolidPickColour(w, 7);
             }},
            {382, "Editar > Elementos curvos, cor de preenchimento",
             [](TSolidRigWin& w) {
                 // Button 208 opens the picker for the fill and 209 for the outline. The rest of
                 // the path is the same, yet the steps differ: 382 and 385.
                 SolidModeless(w, 888, "CURVS", {}, {{293, 3}}, {}, 208);
                 SolidPickColour(w, 7);
             }},
            {385, "Editar > Elementos curvos, cor do tracado",
             [](TSolidRigWin& w) {
                 SolidModeless(w, 888, "CURVS", {}, {{293, 3}}, {}, 209);
                 SolidPickColour(w, 9);
             }},
            {383, "Outros > Cores > Faces brancas", [](TSolidRigWin& w) { SolidModal(w, 617); }},
            {384, "Editar > Elementos lineares, transparente",
             [](TSolidRigWin& w) {
                 SolidModeless(w, 885, "FACES", {}, {{kv::FaceListId, 0}}, {}, 790);
             }},
            {384, "Editar > Elementos curvos, transparente",
             [](TSolidRigWin& w) {
                 SolidModeless(w, 888, "CURVS", {}, {{293, 3}}, {}, 790);
             }},
            {386, "Outros > Cores > Faces transparentes", [](TSolidRigWin& w) { SolidModal(w, 616); }},
            {387, "Editar > Elementos lineares, subdivisao central",
             [](TSolidRigWin& w) {
                 // Same step type as the midpoint subdivision, which presses 866 where this
                 // presses 865.
                 SolidModeless(w, 885, "FACES", {}, {{kv::FaceListId, 0}}, {}, 865);
             }},
            {401, "Ponto > 2 coordenadas relativas",
             [](TSolidRigWin& w) { SolidModeless(w, 795, "RELCOO2"); }},
            {402, "Linear > Altitudes > as Retas", [](TSolidRigWin& w) { SolidModeless(w, 670, "ALTI"); }},
            {403, "Linear > Altitudes > aos Planos",
             [](TSolidRigWin& w) { SolidModeless(w, 671, "ALTIFACE"); }},
            {422, "Ponto > Coordenadas (absoluta)",
             [](TSolidRigWin& w) { SolidModeless(w, 789, "XYZINPUT"); }},
            {423, "Outros > Listas > Condensar", [](TSolidRigWin& w) { SolidModal(w, 853, {}, {}, true); }},
            {442, "Linear > Altitudes > Normal ao plano", [](TSolidRigWin& w) { SolidModal(w, 672); }},
            {443, "Transf > Translacao perpendicular", [](TSolidRigWin& w) { SolidModal(w, 757); }},
            {444, "Transf > Dilatar", [](TSolidRigWin& w) { SolidModal(w, 754); }},
            {445, "Transf > Transladar", [](TSolidRigWin& w) { SolidModal(w, 751); }},
            {446, "Transf > Rotacionar", [](TSolidRigWin& w) { SolidModal(w, 752, {{}}, {251}); }},
            {447, "Transf > Espelho", [](TSolidRigWin& w) { SolidModeless(w, 753, "MIRRA"); }},
            {448, "Linear > Cortar plano", [](TSolidRigWin& w) { SolidModeless(w, 851, "NEWSLICE"); }},
            {449, "Linear > Cortar plano, descartar",
             [](TSolidRigWin& w) {
                 // F lies off the plane EGK, so it can tell the two sides apart. A corner on the
                 // plane, such as I, could not.
                 SolidModeless(w, 851, "NEWSLICE",
                               {{kv::SliceThreePointsId, "EGK"}, {kv::SliceVertexId, "F"}}, {},
                               {kv::SliceDiscardId});
             }},
            {450, "Linear > Cortar plano, perpendicular",
             [](TSolidRigWin& w) { SolidModeless(w, 851, "NEWSLICE", {}, {}, {kv::SlicePerpendicularId}); }},
            {451, "Linear > Cortar plano, perpendicular, descartar",
             [](TSolidRigWin& w) {
                 SolidModeless(w, 851, "NEWSLICE",
                               {{kv::SlicePointId, "F"}, {kv::SliceLineId, "IG"}, {kv::SliceVertexId, "I"}},
                               {}, {kv::SlicePerpendicularId, kv::SliceDiscardId});
             }},
            {455, "Unidades > Anexar copia", [](TSolidRigWin& w) { SolidModeless(w, 809, "GLUE3"); }},
            {456, "Linear > Angulo diedral", [](TSolidRigWin& w) { SolidModeless(w, 838, "HINGE"); }},
        };
        // The bounds come from the library's own tables, so a solid added there gets a recipe
        // without a change here.
        for (int category = 0; category < kv::PolyLibCategoryCount; ++category)
            for (int position = 0; position < kv::PolyLibCategorySize(category); ++position) {
                // Turns the pair into the solid's place in the whole library, which picks its step
                // type and names the recipe.
                const int index = kv::PolyLibIndex(category, position);
                // Category and position are captured by value, since the recipe runs long after
                // the loop variables are gone.
                r.push_back(
                    {kv::PolyLibCodes[index], "Unidades > Poliedro > Classicos > " + std::to_string(index),
                     [category, position](TSolidRigWin& w) { SolidLibrarySolid(w, category, position); }});
            }
        return r;
    }();
    return recipes;
}

} // namespace kvtest
