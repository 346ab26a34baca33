// A formula field left empty in the plane and hyperbolic windows' dialogs: every one
// says "campo vazio", once, and builds nothing; never the file error "não posso
// salvar arquivo", nor "não posso entender".
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/dialogs/CircDlg.h"
#include "engine/dialogs/DoUndoDlg.h"
#include "framework/CommandIds.h"
#include "kernel/MessageCodes.h"
#include "plane/support/PlaneTestWin.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::CountMessageBoxes;
using kvtest::CountMessages;
using kvtest::Script;
using kvtest::TPlaneTestWin;

namespace {

constexpr int EmptyFieldSssTriangleCommand = 704; // "&Triângulo > &LLL ..."

// Point by coordinates with one of its two fields emptied, then "fazer".
void EmptyCoordinate(TPlaneTestWin& w, int edit) {
    ASSERT_TRUE(w.Command(CmCoordinatesId));
    auto* d = dynamic_cast<TDoUndoDlg*>(w.PlaneDialog(TPlaneDialog::PointByCoordinates));
    ASSERT_NE(d, nullptr);
    d->UserTypeText(edit, "");
    d->UserClick(DoUndoDoId);
}

// "desenhar circunferência ou arco" with the field of `mode` emptied, then "desenhar".
void EmptyArcField(TPlaneTestWin& w, int mode, int edit) {
    ASSERT_TRUE(w.Command(CmRadiusCentreId));
    TDlg* d = w.Dialogs().Find("CENRAD");
    ASSERT_NE(d, nullptr);
    d->UserClick(ArcFirstModeId + mode - 1);
    d->UserTypeText(edit, "");
    d->UserClick(CdlgDoId);
}

} // namespace

TEST(EmptyFieldMessage, EveryPlaneDialogSaysCampoVazio) {
    const struct {
        const char* what;
        bool hyperbolic;
        std::function<void(TPlaneTestWin&)> act;
    } cases[] = {
        {"ponto por coordenadas, x", false, [](TPlaneTestWin& w) { EmptyCoordinate(w, 211); }},
        {"ponto por coordenadas, y", false, [](TPlaneTestWin& w) { EmptyCoordinate(w, 212); }},
        {"ponto por coordenadas, x (H)", true, [](TPlaneTestWin& w) { EmptyCoordinate(w, 211); }},
        {"ponto por coordenadas, y (H)", true, [](TPlaneTestWin& w) { EmptyCoordinate(w, 212); }},
        {"circunferência, raio", false, [](TPlaneTestWin& w) { EmptyArcField(w, 2, ArcRadiusId); }},
        {"circunferência, raio (H)", true, [](TPlaneTestWin& w) { EmptyArcField(w, 2, ArcRadiusId); }},
        {"arco, ângulo", false, [](TPlaneTestWin& w) { EmptyArcField(w, 4, ArcAngleId); }},
        {"triângulo LLL, primeiro lado", false,
         [](TPlaneTestWin& w) {
             Script().AnswerDialog("SSSDATA").Type(211, "").Press(IdOk);
             ASSERT_TRUE(w.Command(EmptyFieldSssTriangleCommand));
         }},
        {"triângulo LLL, primeiro lado (H)", true,
         [](TPlaneTestWin& w) {
             Script().AnswerDialog("SSSDATA").Type(211, "").Press(IdOk);
             ASSERT_TRUE(w.Command(EmptyFieldSssTriangleCommand));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TPlaneTestWin w(c.hyperbolic);
        w.Point(0.1L, 0.2L);
        w.Point(0.3L, -0.1L);
        Script().Clear();
        const int steps = w.History().Count();
        const int points = w.Figure().LastPoint();
        c.act(w);
        EXPECT_EQ(CountMessages(CodeEmptyField), 1);
        EXPECT_EQ(CountMessageBoxes(), 1);
        EXPECT_EQ(CountMessages(CodeCannotSave), 0);
        EXPECT_EQ(w.History().Count(), steps);
        EXPECT_EQ(w.Figure().LastPoint(), points);
        Script().Clear();
    }
}
