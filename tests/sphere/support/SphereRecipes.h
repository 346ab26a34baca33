#pragma once
// Every step type the spherical window's menus, dialogs and mouse can make, each
// made once the way a user makes it: a menu command with its dialog answered (the
// modal ones through the scripted interaction, the modeless ones by typing into
// their controls and clicking), or the mouse pressed, dragged and released on the
// window. The recipes work on a small fixed figure (TSphRecipeWin::Build): three
// points A B C with the sides of their triangle, two circles about D and F through
// E, all on the side of the sphere the observer sees.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/dialogs/DoUndoDlg.h"
#include "kernel/Vec3.h"
#include "platform/Clipboard.h"
#include "platform/Dialog.h"
#include "sphere/support/SphereTestWin.h"
#include "support/ScriptedMessages.h"
#include "view/MouseModes.h"

namespace kvtest {

class TSphRecipeWin : public TSphereTestWin {
public:
    TSphRecipeWin() { FitViewToScene(); }

    // The fixed figure: A B C and the sides AB BC CA (segments 0..2), D E F, the
    // circles about D through E (circle 0) and about F through E (circle 1).
    void Build() {
        const int16_t a = FreePoint(0.3L, 0.2L), b = FreePoint(0.5L, 0.9L), c = FreePoint(0.9L, 0.4L);
        const int16_t d = FreePoint(0.2L, 1.1L), e = FreePoint(0.35L, 1.25L), f = FreePoint(0.7L, 1.2L);
        EXPECT_EQ(RunStep(111, {a, b, 0, 0, 0, 0}), 0);
        EXPECT_EQ(RunStep(111, {b, c, 0, 0, 0, 0}), 0);
        EXPECT_EQ(RunStep(111, {c, a, 0, 0, 0, 0}), 0);
        EXPECT_EQ(RunStep(91, {d, e}), 0);
        EXPECT_EQ(RunStep(91, {f, e}), 0);
        SetModified(false);
    }

    // --- the menus ---
    // A command whose modal one-line prompt is answered with `text`.
    void Prompt(int command, const char* text) {
        AnswerPrompt(text);
        Command(command);
    }
    // A command whose modal dialog gets the texts typed, then "ok".
    void Modal(int command, const char* resource, std::initializer_list<std::pair<int, const char*>> texts) {
        kv::TDialogScript& script = Script().AnswerDialog(resource);
        for (const auto& [id, text] : texts)
            script.Type(id, text);
        script.Press(kv::IdOk);
        Command(command);
    }
    // The modeless dialog a command opens (null when it opened none).
    kv::TDialog* Modeless(int command, const char* resource) {
        Command(command);
        kv::TDlg* dlg = Dialogs().Find(resource);
        return dlg && dlg->IsCreated() ? dlg : nullptr;
    }
    // A do/undo dialog with its texts typed (null leaves a text as the command put it),
    // then "do".
    void DoUndo(int command, const char* resource, std::initializer_list<const char*> texts) {
        kv::TDialog* dlg = Modeless(command, resource);
        if (!dlg) return;
        int id = kv::DoUndoFirstEditId;
        for (const char* text : texts) {
            if (text) dlg->UserTypeText(id, text);
            ++id;
        }
        dlg->UserClick(kv::DoUndoDoId);
    }
    // A circle dialog with the entries of its lists chosen (one per list, from list
    // 293 on), then its button.
    void CircleLists(int command, const char* resource, std::initializer_list<int> entries, int button = 91) {
        kv::TDialog* dlg = Modeless(command, resource);
        if (!dlg) return;
        int id = 293;
        for (int entry : entries)
            dlg->SetSelIndex(id++, entry);
        dlg->UserClick(button);
    }

    // --- the mouse ---
    kv::TPoint PixelOf(kv::TVec3 p) const {
        int32_t x = 0, y = 0;
        ProjectToPixel(p, x, y);
        return {x, y};
    }
    kv::TPoint PixelOfPoint(int i) const { return PixelOf(Figure().points3[i]); }
    // The pixel of the sphere point a share `t` of the way from point a to point b.
    kv::TPoint PixelBetween(int a, int b, kv::Real t) const {
        kv::TVec3 p = (1 - t) * Figure().points3[a] + t * Figure().points3[b];
        kv::Vec3Normalize(p);
        return PixelOf(p);
    }
    void Mouse(kv::TPoint at, kv::TMouseButton button, bool down) {
        kv::TMouseInfo m;
        m.x = at.x;
        m.y = at.y;
        m.button = button;
        if (button == kv::TMouseButton::Left) {
            m.leftDown = down;
            down ? EvLButtonDown(m) : EvLButtonUp(m);
        } else {
            m.rightDown = down;
            EvRButtonDown(m);
        }
    }
    // A left drag in the mouse mode, in a few steps.
    void Drag(int16_t mode, kv::TPoint from, kv::TPoint to) {
        SetMouseMode(mode);
        Mouse(from, kv::TMouseButton::Left, true);
        constexpr int steps = 5;
        for (int i = 1; i <= steps; ++i) {
            kv::TMouseInfo m;
            m.x = from.x + (to.x - from.x) * i / steps;
            m.y = from.y + (to.y - from.y) * i / steps;
            m.leftDown = true;
            EvMouseMove(m);
        }
        Mouse(to, kv::TMouseButton::Left, false);
    }
    // A right click in the segments mode.
    void RightClick(kv::TPoint at) {
        SetMouseMode(kv::MouseModeSegments);
        Mouse(at, kv::TMouseButton::Right, true);
    }
};

// The figure's labels: A..F are points 0..5. A recipe whose command finds nothing
// to work on (a figure changed by other edits) makes nothing and says so as the
// command does.
struct TSphRecipe {
    int16_t type;
    const char* how;
    void (*make)(TSphRecipeWin& w);
};

inline const TSphRecipe SphRecipes[] = {
    // "&Ponto"
    {101, "Ponto > sobre o Segmento: AB at 1/3",
     [](TSphRecipeWin& w) {
         w.DoUndo(794, "RELCOO1", {"AB", "1/3"});
     }},
    {102, "Ponto > sobre a Circunferência: FE at 60", [](TSphRecipeWin& w) { w.DoUndo(778, "CDIVIS", {}); }},
    {422, "Ponto > Coordenadas: (0.6, 0.8, 0)",
     [](TSphRecipeWin& w) {
         w.DoUndo(789, "XYZINPUT", {"0.6", "0.8", "0"});
     }},
    {422, "Ponto > Colar: 0 0.6 0.8",
     [](TSphRecipeWin& w) {
         kv::Clipboard::SetText("0 0.6 0.8");
         w.Command(734);
     }},
    {103, "Ponto > Interseção > Reta-reta: AB CE",
     [](TSphRecipeWin& w) {
         w.Prompt(771, "CE");
         w.DoUndo(780, "INTLL", {"AB", "CE"});
     }},
    {104, "Ponto > Interseção > Misto: DF with circle 0 about D",
     [](TSphRecipeWin& w) {
         w.Prompt(771, "DF");
         kv::TDialog* dlg = w.Modeless(781, "INTLC");
         if (!dlg) return;
         dlg->UserTypeText(211, "DF");
         dlg->SetSelIndex(293, 0);
         dlg->UserClick(91);
     }},
    {105, "Ponto > Interseção > Circ-circ: circles 0 and 1",
     [](TSphRecipeWin& w) {
         w.CircleLists(782, "INTCC", {0, 1});
     }},
    {124, "Ponto > Especial > Circuncentro: ABC", [](TSphRecipeWin& w) { w.Prompt(767, "ABC"); }},
    {107, "Ponto > Especial > Incentro: ABC", [](TSphRecipeWin& w) { w.Prompt(717, "ABC"); }},
    {128, "Ponto > Especial > Ortocentro: ABC", [](TSphRecipeWin& w) { w.Prompt(723, "ABC"); }},
    // "&Reta"
    {111, "Reta > Segmentos: DF", [](TSphRecipeWin& w) { w.Prompt(771, "DF"); }},
    {116, "Reta > Retas: DF", [](TSphRecipeWin& w) { w.Prompt(779, "DF"); }},
    {114, "Reta > Ângulos > Novos ângulos: AB at 60", [](TSphRecipeWin& w) { w.DoUndo(774, "DRANG", {}); }},
    {113, "Reta > Ângulos > Bissecionar existentes: ABC", [](TSphRecipeWin& w) { w.Prompt(773, "ABC"); }},
    {115, "Reta > Perpendiculares > Altitudes: AB from F",
     [](TSphRecipeWin& w) { w.DoUndo(670, "ALTI", {}); }},
    {115, "Reta > Perpendiculares > Mediatriz: AB", [](TSphRecipeWin& w) { w.Prompt(736, "AB"); }},
    {115, "Reta > Perpendiculares > Geral: AB through F",
     [](TSphRecipeWin& w) { w.DoUndo(776, "PERP", {}); }},
    {135, "Reta > Tangentes > Ponto-circ: from A to circle 0",
     [](TSphRecipeWin& w) {
         kv::TDialog* dlg = w.Modeless(803, "TANBOX");
         if (!dlg) return;
         dlg->UserTypeText(211, "A");
         dlg->SetSelIndex(293, 0);
         dlg->UserClick(91);
     }},
    {136, "Reta > Tangentes > Ponto-circ: at E on circle 0",
     [](TSphRecipeWin& w) {
         kv::TDialog* dlg = w.Modeless(803, "TANBOX");
         if (!dlg) return;
         dlg->UserTypeText(211, "E");
         dlg->SetSelIndex(293, 0);
         dlg->UserClick(91);
     }},
    {137, "Reta > Tangentes > Circ-circ: circles 0 and 1",
     [](TSphRecipeWin& w) {
         w.CircleLists(797, "TANCC", {0, 1});
     }},
    {170, "Reta > Triângulo polar: ABC", [](TSphRecipeWin& w) { w.Prompt(837, "ABC"); }},
    {112, "Reta > Extensões: AB", [](TSphRecipeWin& w) { w.Prompt(772, "AB"); }},
    // "&Circunferência"
    {131, "Circunferência > Circ circunscrita: ABC", [](TSphRecipeWin& w) { w.Prompt(761, "ABC"); }},
    {132, "Circunferência > Circ inscrita: ABC", [](TSphRecipeWin& w) { w.Prompt(762, "ABC"); }},
    {134, "Circunferência > Circ ex-inscrita: ABC", [](TSphRecipeWin& w) { w.Prompt(769, "ABC"); }},
    {91, "Circunferência > Raio-centro: about A through B",
     [](TSphRecipeWin& w) {
         kv::TDialog* dlg = w.Modeless(763, "CENRAD");
         if (!dlg) return;
         dlg->UserTypeText(211, "A");
         dlg->UserClick(251);
         dlg->UserTypeText(212, "B");
         dlg->UserClick(91);
     }},
    {92, "Circunferência > Raio-centro: about A, radius 0.2",
     [](TSphRecipeWin& w) {
         kv::TDialog* dlg = w.Modeless(763, "CENRAD");
         if (!dlg) return;
         dlg->UserTypeText(211, "A");
         dlg->UserClick(252);
         dlg->UserTypeText(213, "0.2");
         dlg->UserClick(91);
     }},
    {93, "Circunferência > Raio-centro: about F from E to G, G made on circle 1",
     [](TSphRecipeWin& w) {
         w.DoUndo(778, "CDIVIS", {});
         kv::TDialog* dlg = w.Modeless(763, "CENRAD");
         if (!dlg) return;
         dlg->UserTypeText(211, "F");
         dlg->UserClick(253);
         dlg->UserTypeText(214, "E");
         dlg->UserTypeText(215, "G");
         dlg->UserClick(91);
     }},
    {94, "Circunferência > Raio-centro: about A from B by 120",
     [](TSphRecipeWin& w) {
         kv::TDialog* dlg = w.Modeless(763, "CENRAD");
         if (!dlg) return;
         dlg->UserTypeText(211, "A");
         dlg->UserClick(254);
         dlg->UserTypeText(214, "B");
         dlg->UserTypeText(216, "120");
         dlg->UserClick(91);
     }},
    {133, "Circunferência > Circ tangentes: ABC", [](TSphRecipeWin& w) { w.Prompt(1134, "ABC"); }},
    {127, "Circunferência > Circ de Soddy: the tangent circles of ABC",
     [](TSphRecipeWin& w) {
         w.Prompt(1134, "ABC");
         kv::TDialog* dlg = w.Modeless(1135, "SODDY");
         if (!dlg) return;
         for (int entry : {2, 3, 4})
             dlg->UserSelect(293, entry);
         dlg->UserClick(91);
     }},
    // "&Unidades"
    {64, "Unidades > Segmento: 1.0", [](TSphRecipeWin& w) { w.Prompt(705, "1.0"); }},
    {50, "Unidades > Triângulo > AAA", [](TSphRecipeWin& w) { w.Modal(700, "AAADATA", {}); }},
    {52, "Unidades > Triângulo > LAL", [](TSphRecipeWin& w) { w.Modal(703, "SASDATA", {}); }},
    {53, "Unidades > Triângulo > LLL", [](TSphRecipeWin& w) { w.Modal(704, "SSSDATA", {}); }},
    {67, "Unidades > Triângulo > HC", [](TSphRecipeWin& w) { w.Modal(798, "HLDATA", {}); }},
    // The angle is given: its default follows a process-wide random draw, and one of
    // them (108) leaves a pentagon flat, which the sphere refuses.
    {55, "Unidades > Polígono > Regular: 5 sides, angles of 120",
     [](TSphRecipeWin& w) {
         w.Modal(876, "HREGPOLY", {{211, "5"}, {213, "120"}});
     }},
    {149, "Unidades > Anexar regular: a square on AB",
     [](TSphRecipeWin& w) { w.DoUndo(808, "GLUEREG", {}); }},
    {60, "Unidades > Aleatório > Triângulo", [](TSphRecipeWin& w) { w.Command(712); }},
    {61, "Unidades > Aleatório > Triângulo retângulo", [](TSphRecipeWin& w) { w.Command(713); }},
    {73, "Unidades > Aleatório > Triângulo isósceles", [](TSphRecipeWin& w) { w.Command(873); }},
    {65, "Unidades > Aleatório > Pipa", [](TSphRecipeWin& w) { w.Command(722); }},
    {75, "Unidades > Aleatório > Losango", [](TSphRecipeWin& w) { w.Command(875); }},
    {54, "Unidades > Aleatório > Circunferência", [](TSphRecipeWin& w) { w.Command(706); }},
    {62, "Unidades > Aleatório > Polígono inscrito: 5", [](TSphRecipeWin& w) { w.Prompt(714, "5"); }},
    {62, "Unidades > Aleatório > Polígono convexo: 5", [](TSphRecipeWin& w) { w.Prompt(715, "5"); }},
    {169, "Unidades > Cadeia de circunferências: 6 about 0.4",
     [](TSphRecipeWin& w) {
         kv::TDialog* dlg = w.Modeless(667, "CIRRING");
         if (!dlg) return;
         dlg->UserTypeText(211, "0.4");
         dlg->UserClick(91);
     }},
    // "&Transf"
    {147, "Transf > Espelho: A-F in AB", [](TSphRecipeWin& w) { w.DoUndo(753, "MIRRA", {}); }},
    {146, "Transf > Rotacionar: A-F about F by 180", [](TSphRecipeWin& w) { w.Modal(752, "ROTDIL", {}); }},
    {146, "Transf > Dilatar: A-F from F by 0.5", [](TSphRecipeWin& w) { w.Modal(754, "ROTDIL", {}); }},
    // "&Editar"
    {123, "Editar > Legendas > Trocar: A and F", [](TSphRecipeWin& w) { w.DoUndo(1112, "SWAPBOX", {}); }},
    {160, "Editar > Realces > Atributos da reta: AB width 3",
     [](TSphRecipeWin& w) {
         Script().AnswerDialog("LINEATT").Type(212, "AB").Type(211, "3").Press(91).Press(2);
         w.Command(784);
     }},
    {160, "Editar > Realces > Atributos do círculo: circle 0 width 3",
     [](TSphRecipeWin& w) {
         Script().AnswerDialog("CIRCATT").Select(293, 0).Type(211, "3").Press(91).Press(2);
         w.Command(786);
     }},
    {141, "Editar > Apagar > Ponto: F", [](TSphRecipeWin& w) { w.Prompt(741, "F"); }},
    {142, "Editar > Apagar > Reta: AB", [](TSphRecipeWin& w) { w.Prompt(742, "AB"); }},
    {143, "Editar > Apagar > Circunferência: circle 1",
     [](TSphRecipeWin& w) { w.CircleLists(758, "DELCIRC", {1}, 52); }},
    {144, "Editar > Apagar > Todas as retas", [](TSphRecipeWin& w) { w.Command(1160); }},
    // The mouse.
    {111, "mouse: segments mode, drag D to F",
     [](TSphRecipeWin& w) { w.Drag(kv::MouseModeSegments, w.PixelOfPoint(3), w.PixelOfPoint(5)); }},
    {116, "mouse: lines mode, drag D to F",
     [](TSphRecipeWin& w) { w.Drag(kv::MouseModeLines, w.PixelOfPoint(3), w.PixelOfPoint(5)); }},
    {91, "mouse: circles mode, drag B to C",
     [](TSphRecipeWin& w) { w.Drag(kv::MouseModeCircles, w.PixelOfPoint(1), w.PixelOfPoint(2)); }},
    {121, "mouse: right click on an empty place",
     [](TSphRecipeWin& w) { w.RightClick(w.PixelBetween(1, 3, 0.5L)); }},
    {201, "mouse: right click on side AB",
     [](TSphRecipeWin& w) { w.RightClick(w.PixelBetween(0, 1, 0.4L)); }},
    {202, "mouse: right click on circle 1",
     [](TSphRecipeWin& w) {
         // The point of circle 1 opposite E across its centre F.
         const kv::TVec3 f = w.Figure().points3[5], e = w.Figure().points3[4];
         kv::TVec3 across = 2 * kv::Vec3Dot(f, e) * f - e;
         kv::Vec3Normalize(across);
         w.RightClick(w.PixelOf(across));
     }},
};

} // namespace kvtest
