// On a real display: in a spherical window opened from the launcher, the circumcircle
// and the incircle of a triangle facing the observer, built through "&Circunferência
// > Circ &circunscrita ..." and "Circ &inscrita ...", are drawn on the sphere: their
// pen's colour lies on the projected curves. KORVANE_SHOT=<prefix> saves the picture.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/FigrFrame.h"
#include "app/LauncherCommands.h"
#include "engine/exec/StepTransaction.h"
#include "framework/Palette.h"
#include "sphere/FigrSMWin.h"
#include "sphere/SphereKinds.h"
#include "support/NativeDialog.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

using kvtest::Settle;

constexpr int CmCircumcircleMenuId = 761; // "Circ &circunscrita ..."
constexpr int CmIncircleMenuId = 762;     // "Circ &inscrita ..."

// A history step run and committed as a command does.
void CirclesShotStep(TFigrSMWin& w, const TStep& step) {
    w.History().BeginStep(step);
    TStepTransaction txn = w.BeginSteps();
    ASSERT_EQ(txn.Run(true), 0) << step.type;
    ASSERT_TRUE(txn.Commit(TCommitPolicy::Redraw)) << step.type;
}

// How many of 48 points of circle k that face the observer have the circle's pen
// colour within two pixels; `facing` receives how many face it.
int CirclesShotSeen(const TFigrSMWin& w, const QImage& image, int k, int& facing) {
    const TFigureModel& m = const_cast<TFigrSMWin&>(w).Figure();
    const TSphCircleFrame& f = m.circleFrames[k];
    const TColorRef pen = PaletteColor(m.circles[k].pen.colour);
    const TVec3 eye = w.Camera().observer;
    int seen = 0;
    facing = 0;
    for (int i = 0; i < 48; ++i) {
        const Real t = static_cast<Real>(i) * 2 * 3.14159265358979323846L / 48;
        const TVec3 p = f.centre + cosl(t) * f.radial + sinl(t) * f.binormal;
        if (Vec3Dot(p, eye) <= 1 + 1e-3L) continue;
        ++facing;
        int32_t x = 0, y = 0;
        w.ProjectToPixel(p, x, y);
        bool hit = false;
        for (int dy = -2; dy <= 2 && !hit; ++dy)
            for (int dx = -2; dx <= 2 && !hit; ++dx) {
                if (x + dx < 0 || y + dy < 0 || x + dx >= image.width() || y + dy >= image.height()) continue;
                const QColor c = image.pixelColor(x + dx, y + dy);
                hit = Rgb(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
                          static_cast<uint8_t>(c.blue())) == pen;
            }
        seen += hit;
    }
    return seen;
}

TEST(SphereOnScreenCircles, CircumcircleAndIncircleFromTheMenusAreDrawn) {
    kvtest::Script().Clear();
    TFigrFrame frame(nullptr, "Korvane");
    TWindowFactory real;
    RegisterSphereWindowKinds(real);
    TFigrSMWin* w = nullptr;
    frame.Kinds().Register(TWindowKind::Sphere,
                           [&](TWindow* parent, const std::string& title, const TKindWindowSetup& setup) {
                               TWindow* made = real.Build(TWindowKind::Sphere, parent, title, setup);
                               w = dynamic_cast<TFigrSMWin*>(made);
                               return made;
                           });
    frame.MoveWindow({10, 10, 300, 120});
    ASSERT_TRUE(frame.Create());
    frame.Show();
    Settle();
    ASSERT_TRUE(frame.ChooseMenuItem(CmIdSphere));
    Settle(400);
    ASSERT_NE(w, nullptr);

    // A triangle about the observer's direction, its sides drawn.
    TVec3 eye = w->Camera().observer;
    Vec3Normalize(eye);
    const TVec3 offsets[3] = {{0.5L, -0.4L, 0}, {-0.5L, -0.1L, 0.3L}, {0.1L, 0.3L, -0.6L}};
    for (const TVec3& o : offsets) {
        TVec3 p = eye + o;
        Vec3Normalize(p);
        w->Figure().points3[w->Figure().LastPoint() + 1] = p;
        CirclesShotStep(*w, TStep(121));
    }
    for (int i = 0; i < 3; ++i)
        CirclesShotStep(*w, TStep(111, {static_cast<int16_t>(i), static_cast<int16_t>((i + 1) % 3)}));

    for (int id : {CmCircumcircleMenuId, CmIncircleMenuId}) {
        kvtest::AnswerPrompt("ABC");
        ASSERT_TRUE(w->ChooseMenuItem(id)) << id;
        Settle(300);
    }
    const TFigureModel& m = w->Figure();
    ASSERT_EQ(m.LastCircle(), 1);
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);

    w->Invalidate();
    Settle(300);
    const QImage shot = w->ClientWidget()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    if (const char* path = std::getenv("KORVANE_SHOT")) shot.save(QString(path) + "sphere_circles.png");
    for (int k = 0; k <= 1; ++k) {
        SCOPED_TRACE(k);
        int facing = 0;
        const int seen = CirclesShotSeen(*w, shot, k, facing);
        EXPECT_GE(facing, 40);
        EXPECT_GE(seen, facing * 9 / 10);
    }

    w->SetWriteSettings(false);
    w->Destroy();
    delete w;
    Settle();
}

} // namespace
} // namespace kv
