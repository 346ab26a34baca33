// The 3-D view level on a window: what each variant names, the menu's commands all
// handled, the regular-polygon face with its bounds, the coordinate editor of points
// made by typed coordinates (and of others, which it refuses leaving the figure as it
// was), the scene kept up after a step, and the launcher's factory building the kind.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/model/StepTypes.h"
#include "framework/WindowFactory.h"
#include "kernel/RefTable.h"
#include "platform/Resources.h"
#include "solidview/FigrRMWin.h"
#include "solidview/FigrRWin.h"
#include "solidview/SolidKinds.h"
#include "support/MenuCommands.h"
#include "support/ScriptedMessages.h"
#include "support/SolidViewTestWin.h"

using namespace kv;
using kvtest::CountMessages;
using kvtest::Script;

namespace {

TEST(SolidViewWindow, EachVariantNamesItsMenuHelpFilesAndKind) {
    struct Case {
        bool spherical;
        const char* help;
        const char* settings;
        int32_t kind;
        const char* extension;
        const char* kindName;
    };
    const Case cases[] = {{false, "KV3HELP", "korvane3.ini", 676, "kv3", "korvane3"},
                          {true, "KVSHELP", "rodezodu.ini", 14641, "kvs", "rodezodu"}};
    for (const Case& c : cases) {
        kvtest::TSolidViewTestWin w(c.spherical);
        EXPECT_EQ(w.MainHelpName(), c.help);
        EXPECT_EQ(w.SettingsName(), c.settings);
        EXPECT_EQ(w.DocumentKind(), c.kind);
        EXPECT_EQ(w.FileData()->defaultExt, c.extension);
        EXPECT_EQ(w.KindName(), c.kindName);
        EXPECT_EQ(w.MouseMode(), MouseModeText);
        EXPECT_EQ(w.Expr().Dimension(), 3);
        EXPECT_TRUE(w.AxesSettings().axisNamesShown);
        EXPECT_EQ(w.ViewOptions().haloWidth, 4);
        EXPECT_TRUE(w.ViewOptions().highlights);
        EXPECT_EQ(w.DisplayMode(), SolidModePainted);
        EXPECT_EQ(w.Figure().IsSpherical(), c.spherical);
    }
}

// Every item and key of the solid window has a handler: none stands greyed for want
// of one.
TEST(SolidViewWindow, EveryItemOfTheSolidMenuHasAHandler) {
    const TMenuTemplate* menu = FindMenuTemplate("FIG3MENU");
    ASSERT_NE(menu, nullptr);
    std::vector<kvtest::TItem> items;
    kvtest::Collect(menu->items, "", items);
    ASSERT_FALSE(items.empty());
    // The solid window itself: commands of its own level count too.
    TFigrRWin w(nullptr, "sem nome1.kv3");
    for (const kvtest::TItem& item : items)
        EXPECT_TRUE(w.HasHandler(item.id)) << item.path;
    const TAccelTemplate* keys = FindAccelTemplate("FIG3MENU");
    ASSERT_NE(keys, nullptr);
    for (const auto& key : keys->entries)
        EXPECT_TRUE(w.HasHandler(key.id)) << "accelerator " << key.id;
    EXPECT_TRUE(FindHelpText("KV3HELP").has_value());
}

// "A&nim" of the solid window: the items the rotation animation needs, its delay
// among them, each in its place; the delay is asked as whole milliseconds, a
// negative one refused with "fora dos limites" and the old delay kept.
TEST(SolidViewWindow, TheAnimMenuSetsTheRotationAnimationsDelay) {
    const TMenuTemplate* menu = FindMenuTemplate("FIG3MENU");
    ASSERT_NE(menu, nullptr);
    std::vector<kvtest::TItem> items;
    kvtest::Collect(menu->items, "", items);
    std::vector<std::pair<int, std::string>> anim;
    for (const kvtest::TItem& item : items)
        if (item.path.rfind(" > A&nim > ", 0) == 0) anim.emplace_back(item.id, item.path.substr(11));
    const std::vector<std::pair<int, std::string>> expected = {{691, "Variação de &# ..."},
                                                               {692, "Variação de &$ ..."},
                                                               {693, "Variação de &@ ..."},
                                                               {694, "Variação de && ..."},
                                                               {695, "Variação de &% ..."},
                                                               {696, "Variação de &? ..."},
                                                               {697, "&Tempo ..."},
                                                               {1169, "&Ajustar barras de rolagem ..."},
                                                               {1170, "&Link do autopiloto ..."},
                                                               {740, "Traç&os ..."},
                                                               {1133, "Traço t&emporário ..."},
                                                               {1132, "&Monitorar traços"},
                                                               {1164, "&Retraçar"},
                                                               {833, "&Unidade de rotação"},
                                                               {112, "&Atraso ..."},
                                                               {1116, "&Janela gráfica"},
                                                               {339, "Aj&uda"}};
    EXPECT_EQ(anim, expected);

    Script().Clear();
    TFigrRWin w(nullptr, "sem nome1.kv3");
    w.SetAnimationDelay(40);
    kvtest::AnswerPrompt("250");
    ASSERT_TRUE(w.Command(112));
    EXPECT_EQ(w.AnimationDelay(), 250);
    ASSERT_FALSE(Script().Records().empty());
    const TInteractionRecord& asked = Script().Records().back();
    EXPECT_EQ(asked.caption, "entrada");
    ASSERT_NE(asked.Control(231), nullptr);
    EXPECT_EQ(asked.Control(231)->text, "atraso de milisegundo");
    kvtest::AnswerPrompt("-5");
    ASSERT_TRUE(w.Command(112));
    EXPECT_EQ(w.AnimationDelay(), 250);
    EXPECT_EQ(CountMessages(17), 1);
    kvtest::AnswerPrompt(nullptr);
    ASSERT_TRUE(w.Command(112));
    EXPECT_EQ(w.AnimationDelay(), 250);
    Script().Clear();
}

TEST(SolidViewWindow, RegularPolygonBoundsAndRoom) {
    struct Case {
        const char* name;
        int sides;
        int pointsBefore; // points already in the table
        int code;
    };
    const Case cases[] = {
        {"3 sides", 3, 0, 0},
        {"24 sides", 24, 0, 0},
        {"2 sides", 2, 0, 17},
        {"25 sides", 25, 0, 17},
        {"a huge count", 2147483647, 0, 17},
        {"ends at the last label", 10, 7868, 0},
        {"one beyond the last label", 11, 7868, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::TSolidViewTestWin w;
        for (int k = 0; k < c.pointsBefore; ++k)
            w.Point(k, 0, 0);
        Script().Clear();
        const int16_t code = w.ViewCommands().RegularPolygonFace(c.sides, "1");
        EXPECT_EQ(code, c.code);
        if (c.code == 0) {
            ASSERT_EQ(w.Figure().LastFace(), 0);
            EXPECT_EQ(w.Figure().faces[0].count, c.sides);
            EXPECT_EQ(w.Figure().LastPoint(), c.pointsBefore + c.sides - 1);
            EXPECT_EQ(w.History().Count(), 1);
        } else {
            EXPECT_EQ(w.Figure().LastFace(), -1);
            EXPECT_EQ(w.Figure().LastPoint(), c.pointsBefore - 1);
            EXPECT_EQ(w.History().Count(), 0);
            EXPECT_EQ(CountMessages(c.code), 1);
        }
    }
    // A full face table.
    kvtest::TSolidViewTestWin full;
    full.Point(0, 0, 0);
    while (full.Figure().LastFace() < full.Figure().FaceCap())
        full.Face({0, 0, 0});
    EXPECT_EQ(full.ViewCommands().RegularPolygonFace(4, "1"), 2);
}

TEST(SolidViewWindow, RegularPolygonThroughItsDialog) {
    kvtest::TSolidViewTestWin w;
    Script().Clear();
    Script().AnswerDialog("REGPOLY").Type(211, "6").Type(212, "2").Press(IdOk);
    ASSERT_TRUE(w.Command(707));
    ASSERT_EQ(w.Figure().LastFace(), 0);
    EXPECT_EQ(w.Figure().faces[0].count, 6);
    // Side 2: the second vertex lies 2 from the first.
    EXPECT_TRUE(kvtest::Near(Vec3Distance(w.Figure().points3[0], w.Figure().points3[1]), 2, 1e-15L));
    const TStep& step = w.History()[0];
    EXPECT_EQ(step.type, StepTypeRegularPolygonFace);
    EXPECT_EQ(step.FieldText(0), "2");
    EXPECT_TRUE(kvtest::Near(step.reals[2], sinl(kv::Pi80 / 6), 1e-18L));
    Script().AnswerDialog("REGPOLY").Type(211, "25").Press(IdOk);
    ASSERT_TRUE(w.Command(707));
    EXPECT_EQ(CountMessages(17), 1);
    EXPECT_EQ(w.History().Count(), 1);
}

// The bytes of every defined point's position and the history's texts.
std::string FigureBytes(kvtest::TSolidViewTestWin& w) {
    std::string out;
    const TFigureModel& f = w.Figure();
    for (int i = 0; i <= f.LastPoint(); ++i) {
        out.append(reinterpret_cast<const char*>(&f.points3[i]), sizeof(Real) * 3);
        out += static_cast<char>(f.defined[i]);
    }
    for (int i = 0; i < w.History().Count(); ++i)
        for (int k = 0; k < 3; ++k)
            out += std::string(w.History()[i].FieldText(k)) + "|";
    return out;
}

TEST(SolidViewWindow, EditingCoordinatesOfTypedAndOtherPoints) {
    kvtest::TSolidViewTestWin w;
    ASSERT_EQ(w.PointXYZ("1", "2", "3"), 0);
    ASSERT_EQ(w.ViewCommands().RegularPolygonFace(3, "1"), 0);
    ASSERT_EQ(w.PointXYZ("-1", "0.5", "2*2"), 0);
    const int typed = w.Figure().LastPoint();
    Script().Clear();
    // A point of the polygon: 18, and the figure as it was.
    const std::string before = FigureBytes(w);
    EXPECT_EQ(w.EditPointXYZ(1), 18);
    EXPECT_EQ(CountMessages(18), 1);
    EXPECT_EQ(FigureBytes(w), before);
    // Cancelled: nothing changes.
    Script().AnswerDialog("XYZEDIT").Press(IdCancel);
    EXPECT_EQ(w.EditPointXYZ(typed), 0);
    EXPECT_EQ(FigureBytes(w), before);
    // A text that does not evaluate: its code, the step keeps its texts.
    Script().AnswerDialog("XYZEDIT").Type(211, "5").Type(212, "(").Press(IdOk);
    EXPECT_GT(w.EditPointXYZ(typed), 0);
    EXPECT_EQ(FigureBytes(w), before);
    // New texts: stored, the point moves, the document is modified.
    w.SetModified(false);
    Script().AnswerDialog("XYZEDIT").Type(211, "5").Type(212, "6").Type(213, "7").Press(IdOk);
    EXPECT_EQ(w.EditPointXYZ(typed), 0);
    kvtest::ExpectNear3(w.Figure().points3[typed], TVec3(5, 6, 7), 1e-18L);
    EXPECT_EQ(w.History()[2].FieldText(1), "6");
    EXPECT_TRUE(w.IsModified());
    EXPECT_EQ(w.Figure().LastPoint(), typed);
}

TEST(SolidViewWindow, TheRightButtonEditsOnlyPointsWithoutAGroup) {
    kvtest::TSolidViewTestWin w;
    ASSERT_EQ(w.PointXYZ("0", "0", "0"), 0);
    ASSERT_EQ(w.ViewCommands().RegularPolygonFace(4, "1"), 0);
    w.FitViewToFigure(true);
    TPoint typed{w.Figure().screenX[0], w.Figure().screenY[0]};
    w.SetMouseMode(MouseModeDragPoints);
    Script().Clear();
    Script().AnswerDialog("XYZEDIT").Type(211, "0.5").Press(IdOk);
    TMouseInfo click;
    click.x = typed.x, click.y = typed.y;
    w.EvRButtonDown(click);
    EXPECT_EQ(w.History()[0].FieldText(0), "0.5");
    // A point of the polygon has a group: no dialog, no message.
    Script().Clear();
    const TPoint grouped{w.Figure().screenX[2], w.Figure().screenY[2]};
    TVec2 at;
    w.PixelToWorld(grouped, &at);
    ASSERT_EQ(w.PointNear(at.x, at.y, 5 * w.ViewState().unitsPerPixelX), 2);
    click.x = grouped.x, click.y = grouped.y;
    w.EvRButtonDown(click);
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
    EXPECT_TRUE(Script().Records().empty());
}

TEST(SolidViewWindow, TheSceneFollowsTheFigureAfterAStepAndAReplay) {
    kvtest::TSolidViewTestWin w;
    TStep point(StepTypePointByCoordinates3D);
    point.SetTexts("10", "0", "0");
    ASSERT_EQ(w.RunStep(point, TCommitPolicy::Redraw), 0);
    // One point at (10, 0, 0): the box about it widened by a quarter and by the origin.
    EXPECT_TRUE(kvtest::Near(w.Camera().viewCentre.x, 5.125L, 1e-15L));
    w.History()[0].SetTexts("-10", "0", "0");
    w.ReplayHistory(nullptr, 0);
    EXPECT_TRUE(kvtest::Near(w.Camera().viewCentre.x, -5.125L, 1e-15L));
    EXPECT_GT(w.SolidModel().sceneTolerance, 0);
    EXPECT_TRUE(ObserverAcceptable(w.Camera(), w.Camera().observer));
    // The replay kept the stored positions of points it did not make again.
    w.Figure().points3[5] = TVec3(7, 7, 7);
    w.ReplayHistory(nullptr, 0);
    kvtest::ExpectNear3(w.Figure().points3[5], TVec3(7, 7, 7), 0);
}

TEST(SolidViewWindow, TheLaunchersFactoryBuildsTheSolidKind) {
    TWindowFactory factory;
    EXPECT_FALSE(factory.IsRegistered(TWindowKind::Solid));
    RegisterSolidWindowKinds(factory);
    ASSERT_TRUE(factory.IsRegistered(TWindowKind::Solid));
    TKindWindowSetup setup;
    std::unique_ptr<TWindow> window(factory.Build(TWindowKind::Solid, nullptr, "sem nome1.kv3", setup));
    auto* view = dynamic_cast<TFigrQWin*>(window.get());
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->IsSphericalVariant());
    EXPECT_EQ(view->DocumentKind(), 676);
    // The face's command is grey exactly while the kind has no executor for its step;
    // the test window's stand-in enables it.
    const TExecutorTable::TRow* row = view->Executors().Find(StepTypeRegularPolygonFace);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(view->QueryCommand(707).Enabled(), row->suppliedBy != ExecLevelBase);
    kvtest::TSolidViewTestWin w;
    EXPECT_TRUE(w.QueryCommand(707).Enabled());
    // The launcher opens the solid window with its macro window.
    EXPECT_NE(dynamic_cast<TFigrRMWin*>(window.get()), nullptr);
}

} // namespace
