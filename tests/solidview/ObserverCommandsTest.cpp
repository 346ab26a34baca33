// The 3-D view's observer and view-option commands: the tilt that comes back, the
// turn about the world's vertical, the moves nearer and farther, the isometric place,
// the rotation step and the axis lengths as typed, the option toggles with what they
// leave of the modified mark, the display modes with the highlights item, and the
// observer dialog's refusals.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/dialogs/DoUndoDlg.h"
#include "support/ScriptedMessages.h"
#include "support/SolidViewTestWin.h"

using namespace kv;
using kvtest::CountMessages;
using kvtest::Script;

namespace {

Real ObsElevation(TVec3 o) {
    return atanl(o.z / sqrtl(o.x * o.x + o.y * o.y));
}

// The check mark of a menu item; none when the menu lacks the item.
std::optional<bool> ObsChecked(kvtest::TSolidViewTestWin& w, int id) {
    w.UpdateMenu(0);
    const TMenuItem* item = w.FindMenuItem(id);
    if (!item) return std::nullopt;
    return item->checked;
}

// A unit cube with its scene box and the observer at the default place.
void ObsCubeScene(kvtest::TSolidViewTestWin& w) {
    w.UnitCube();
    w.Look(DefaultObserver, {0.5L, 0.5L, 0.5L});
    w.ComputeSceneBox();
    w.SetupCamera();
    w.SetModified(false);
}

TEST(SolidObserver, UpThenDownRestoresTheElevation) {
    const TVec3 observers[] = {{60, 80, 60}, {3, -4, 0}, {-1, 2, -7}, {0.001L, 0, 50}, {1e6L, 1e6L, 1}};
    for (const TVec3 o : observers) {
        SCOPED_TRACE(o.z);
        const Real e = ObsElevation(o);
        const auto up = ObserverTilted(o, true);
        ASSERT_TRUE(up.has_value());
        EXPECT_EQ(up->x, o.x);
        EXPECT_EQ(up->y, o.y);
        // A fortieth of the way to the zenith, from either side of the horizon.
        const Real expectedUp = e + 0.025L * (1.5707963267948966192L - fabsl(e));
        EXPECT_NEAR(static_cast<double>(ObsElevation(*up)), static_cast<double>(expectedUp), 1e-15);
        if (e >= 0) {
            const auto back = ObserverTilted(*up, false);
            ASSERT_TRUE(back.has_value());
            EXPECT_NEAR(static_cast<double>(ObsElevation(*back)), static_cast<double>(e), 1e-15);
        }
    }
    // Steps up approach the zenith and never pass it.
    TVec3 o{60, 80, 60};
    for (int i = 0; i < 2000; ++i)
        o = *ObserverTilted(o, true);
    EXPECT_GT(o.z, 0);
    EXPECT_LT(ObsElevation(o), 1.5707963267948966192L);
    // On the vertical axis there is no direction to tilt in.
    EXPECT_FALSE(ObserverTilted({0, 0, 5}, true).has_value());
    EXPECT_FALSE(ObserverTilted({1e-14L, 0, 5}, false).has_value());
}

TEST(SolidObserver, ArrowKeyCommandsThroughTheWindow) {
    kvtest::TSolidViewTestWin w;
    ObsCubeScene(w);
    const TVec3 start = w.Camera().observer;
    ASSERT_TRUE(w.Command(989)); // up
    EXPECT_TRUE(w.IsModified());
    EXPECT_GT(w.Camera().observer.z, start.z);
    ASSERT_TRUE(w.Command(990)); // down
    EXPECT_NEAR(static_cast<double>(ObsElevation(w.Camera().observer)),
                static_cast<double>(ObsElevation(start)), 1e-15);
    // Left then right comes back; a quarter turn swings the observer about the
    // world's vertical, not about the view centre.
    w.SolidViewModel().options.rotationStep = 1.5707963267948966192L;
    const TVec3 o = w.Camera().observer;
    ASSERT_TRUE(w.Command(984));
    EXPECT_NEAR(static_cast<double>(w.Camera().observer.x), static_cast<double>(-o.y), 1e-12);
    EXPECT_NEAR(static_cast<double>(w.Camera().observer.y), static_cast<double>(o.x), 1e-12);
    EXPECT_EQ(w.Camera().observer.z, o.z);
    ASSERT_TRUE(w.Command(985));
    EXPECT_NEAR(static_cast<double>(w.Camera().observer.x), static_cast<double>(o.x), 1e-12);
    EXPECT_NEAR(static_cast<double>(w.Camera().observer.y), static_cast<double>(o.y), 1e-12);
}

TEST(SolidObserver, NearerFartherFarAndIsometric) {
    kvtest::TSolidViewTestWin w;
    ObsCubeScene(w);
    const TCameraState& c = w.Camera();
    const TVec3 centre = c.viewCentre, o = c.observer;
    ASSERT_TRUE(w.Command(982));
    EXPECT_NEAR(static_cast<double>(Vec3Distance(c.observer, centre)),
                static_cast<double>(0.9L * Vec3Distance(o, centre)), 1e-12);
    EXPECT_TRUE(w.IsModified());
    ASSERT_TRUE(w.Command(983));
    EXPECT_NEAR(static_cast<double>(Vec3Distance(c.observer, centre)),
                static_cast<double>(0.99L * Vec3Distance(o, centre)), 1e-12);

    // Right over the scene "M&ais" is dropped without a word.
    w.Camera().observer = centre + TVec3{0.1L, 0.1L, 3};
    const TVec3 over = c.observer;
    w.SetModified(false);
    const int boxes = kvtest::CountMessageBoxes();
    ASSERT_TRUE(w.Command(982));
    EXPECT_EQ(c.observer, over);
    EXPECT_FALSE(w.IsModified());
    EXPECT_EQ(kvtest::CountMessageBoxes(), boxes);

    const Real size = Vec3TaxicabDistance(c.sceneMax, c.sceneMin);
    w.Camera().observer = o;
    ASSERT_TRUE(w.Command(986));
    EXPECT_NEAR(static_cast<double>(Vec3Distance(c.observer, centre) / size), 1000.0, 1e-9);

    // The diagonal whatever the view centre; the document stays as it was.
    w.Camera().viewCentre = {5, -3, 2};
    w.SetModified(false);
    ASSERT_TRUE(w.Command(994));
    EXPECT_EQ(c.observer.x, c.observer.y);
    EXPECT_EQ(c.observer.y, c.observer.z);
    EXPECT_NEAR(static_cast<double>(c.observer.x / size), 8000.0, 1e-9);
    EXPECT_FALSE(w.IsModified());
}

// "M&enos" from right over the scene corrects rather than refuses.
TEST(SolidObserver, FartherCorrectsAnObserverTooClose) {
    kvtest::TSolidViewTestWin w;
    ObsCubeScene(w);
    w.Camera().observer = w.Camera().viewCentre + TVec3{0.1L, 0.1L, 3};
    ASSERT_TRUE(w.Command(983));
    EXPECT_FALSE(w.ObserverTooClose(w.Camera().observer));
    EXPECT_FALSE(w.ObserverTooFar(w.Camera().observer));
}

TEST(SolidObserver, RotationStepAsTyped) {
    const struct {
        const char* text;
        double degrees; // the step afterwards
        int messages;   // "não posso entender"
    } cases[] = {
        {"10", 10, 0}, {"-7.5", -7.5, 0}, {"0", 0, 0}, {"2*(", 5, 1}, {"abc", 5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        kvtest::TSolidViewTestWin w;
        const int before = CountMessages(1);
        kvtest::AnswerPrompt(c.text);
        ASSERT_TRUE(w.Command(993));
        EXPECT_NEAR(static_cast<double>(w.SolidViewModel().options.rotationStep * RadToDeg), c.degrees,
                    1e-12);
        EXPECT_EQ(CountMessages(1) - before, c.messages);
    }
    // Cancelled: the step stays.
    kvtest::TSolidViewTestWin w;
    kvtest::AnswerPrompt(nullptr);
    ASSERT_TRUE(w.Command(993));
    EXPECT_EQ(w.SolidViewModel().options.rotationStep, DefaultRotationStep);
}

TEST(SolidObserver, AxisLengthsFrozenOrReleased) {
    kvtest::TSolidViewTestWin w;
    Script().AnswerDialog("AXLEN").Type(211, "2").Type(212, "3").Type(213, "1+3").Press(IdOk);
    ASSERT_TRUE(w.Command(830));
    const TSolidOptions& o = w.SolidViewModel().options;
    EXPECT_TRUE(o.fixedAxisLengths);
    EXPECT_EQ(o.axisLengths, TVec3(2, 3, 4));
    EXPECT_EQ(ObsChecked(w, 830), std::optional<bool>(true));

    // A length that does not evaluate, or no length, is refused when frozen.
    for (const char* bad : {"(", "0", "-1"}) {
        const int before = CountMessages(1);
        Script().AnswerDialog("AXLEN").Type(212, bad).Press(IdOk);
        ASSERT_TRUE(w.Command(830));
        EXPECT_EQ(CountMessages(1) - before, 1) << bad;
        EXPECT_EQ(o.axisLengths, TVec3(2, 3, 4)) << bad;
    }
    // "cancelar" lets the lengths follow the figure again.
    Script().AnswerDialog("AXLEN").Press(IdCancel);
    ASSERT_TRUE(w.Command(830));
    EXPECT_FALSE(o.fixedAxisLengths);
}

TEST(SolidObserver, OptionTogglesAndTheModifiedMark) {
    const struct {
        int command;
        bool marksModified;
    } cases[] = {{116, false}, {118, false}, {770, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        kvtest::TSolidViewTestWin w;
        w.SetModified(false);
        const std::optional<bool> before = ObsChecked(w, c.command);
        ASSERT_TRUE(w.Command(c.command));
        ASSERT_TRUE(before.has_value());
        EXPECT_NE(ObsChecked(w, c.command), before);
        EXPECT_EQ(w.IsModified(), c.marksModified);
        ASSERT_TRUE(w.Command(c.command));
        EXPECT_EQ(ObsChecked(w, c.command), before);
    }
    // The spherical window's axes have no arrows.
    kvtest::TSolidViewTestWin sphere(true);
    EXPECT_FALSE(sphere.QueryCommand(118).Enabled());
}

TEST(SolidObserver, DisplayModesAndTheHighlightsItem) {
    const struct {
        int command;
        int16_t mode;
        bool highlightsEnabled;
    } modes[] = {{816, 0, true}, {815, 1, false}, {817, 2, false}, {854, 3, true}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.command);
        kvtest::TSolidViewTestWin w;
        w.ViewOptions().mode = m.mode;
        w.SetModified(false);
        ASSERT_TRUE(w.Command(m.command));
        EXPECT_FALSE(w.IsModified()) << "the current mode again";
        EXPECT_EQ(ObsChecked(w, m.command), std::optional<bool>(true));
        EXPECT_EQ(w.QueryCommand(855).Enabled(), m.highlightsEnabled);
        for (const auto& other : modes) {
            if (other.command != m.command) {
                EXPECT_EQ(ObsChecked(w, other.command), std::optional<bool>(false)) << other.command;
            }
        }
        const auto& next = modes[(m.mode + 1) % 4];
        ASSERT_TRUE(w.Command(next.command));
        EXPECT_EQ(w.DisplayMode(), next.mode);
        EXPECT_TRUE(w.IsModified());
    }
}

TEST(SolidObserver, ObserverDialogMovesOrRefuses) {
    kvtest::TSolidViewTestWin w;
    ObsCubeScene(w);
    w.Camera().observer = {10, -20, 5};
    ASSERT_TRUE(w.Command(864));
    TObsDlg* dlg = w.ObserverDialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->GetItemText(211), w.FormatNumber(10));
    EXPECT_EQ(dlg->GetItemText(212), w.FormatNumber(-20));

    // -1: the code the evaluator gives the bad text.
    const struct {
        const char *x, *y, *z;
        int16_t code;
    } cases[] = {
        {"60", "80", "60", 0},
        {"0.5", "0.5", "4", CodeTooClose},
        {"1000000", "0", "0", CodeTooFar},
        {"-1000000", "1000000", "60", CodeTooFar},
        {"(", "80", "60", -1},
        {"60", "80", "6*/2", -1},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.x);
        if (c.code < 0) {
            std::string bad = c.x[0] == '(' ? c.x : c.z;
            TVec3 unused;
            c.code = w.Evaluate(bad, unused);
            ASSERT_GT(c.code, 0);
        }
        w.Camera().observer = {10, -20, 5};
        dlg->SetItemText(211, c.x);
        dlg->SetItemText(212, c.y);
        dlg->SetItemText(213, c.z);
        const int before = CountMessages(c.code);
        EXPECT_EQ(dlg->Apply(), c.code);
        if (c.code == 0) {
            EXPECT_EQ(w.Camera().observer, TVec3(60, 80, 60));
        } else {
            EXPECT_EQ(w.Camera().observer, TVec3(10, -20, 5));
            EXPECT_EQ(CountMessages(c.code) - before, 1);
        }
    }
    // The arrow keys keep the open dialog in step.
    w.SolidViewModel().options.rotationStep = 1.5707963267948966192L;
    w.Camera().observer = {60, 80, 60};
    ASSERT_TRUE(w.Command(984));
    EXPECT_EQ(dlg->GetItemText(211), w.FormatNumber(w.Camera().observer.x));
    EXPECT_EQ(dlg->GetItemText(212), w.FormatNumber(w.Camera().observer.y));
}

// "&Ponto > &Coordenadas (absoluta) ...": the new-point dialog, made once, starting
// at the origin and undoing its own step type; shown again it keeps what was typed.
TEST(SolidObserver, CoordinateDialogOpensOnceAtTheOrigin) {
    kvtest::TSolidViewTestWin w;
    ASSERT_TRUE(w.Command(789));
    TDoUndoDlg* dlg = w.Dialogs().Find<TDoUndoDlg>("XYZINPUT");
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->CommandType(), 31);
    EXPECT_EQ(dlg->UndoStepType(), 422);
    for (int id : {211, 212, 213})
        EXPECT_EQ(dlg->GetItemText(id), "0.0") << id;
    dlg->SetItemText(212, "2");
    dlg->Hide();
    ASSERT_TRUE(w.Command(789));
    EXPECT_EQ(w.Dialogs().Find<TDoUndoDlg>("XYZINPUT"), dlg);
    EXPECT_EQ(dlg->GetItemText(212), "2");
}

} // namespace
