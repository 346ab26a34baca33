// The spherical window's level: a new window's view, point visibility by display
// mode, "Restaurar" and the hooks following the document.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "framework/ColWin.h"
#include "solid/exec/SolidHooks.h"
#include "sphere/support/SphereTestWin.h"

using namespace kv;

namespace {

TEST(SphereWindow, NewWindowStartsFromTheSphereDefaults) {
    kvtest::TSphereTestWin w;
    EXPECT_TRUE(w.IsSphericalVariant());
    EXPECT_TRUE(w.Figure().IsSpherical());
    EXPECT_EQ(w.MouseMode(), 120);
    EXPECT_EQ(w.Camera().observer, (TVec3{6, 8, 5}));
    EXPECT_EQ(w.Camera().viewCentre, (TVec3{0, 0, 0}));
    EXPECT_EQ(w.SphereModel().rotationCentre, (TVec3{0, 0, 0}));
    // The limb's plane lies 1/sqrt 125 from the centre; its radius is sqrt(1 - 1/125).
    const TSphereLimb& limb = w.Limb();
    EXPECT_NEAR(static_cast<double>(sqrtl(Vec3Dot(limb.centre, limb.centre))), 1 / std::sqrt(125.0), 1e-16);
    EXPECT_NEAR(static_cast<double>(sqrtl(Vec3Dot(limb.u, limb.u))), std::sqrt(1 - 1 / 125.0), 1e-15);
}

// (0.6, 0.8, 0): O.p = 8.4; its antipode is behind; (0, 0, 1): O.p = 5; (0, 0, -1) behind.
TEST(SphereWindow, PointVisibilityFollowsTheDisplayMode) {
    struct TCase {
        int16_t mode;
        bool labelsInDotted;
        bool one, all; // IsPointVisible of the hidden point, and the flags of the update
    } cases[] = {
        {SolidModePainted, false, false, false},
        {SolidModePainted, true, false, false},
        {SolidModeDotted, false, false, false},
        {SolidModeDotted, true, false, true}, // the labels only: IsPointVisible stays strict
        {SolidModeShown, false, true, true},
    };
    for (const TCase& c : cases) {
        kvtest::TSphereTestWin w;
        const int16_t near = w.Point(0.6L, 0.8L, 0);
        const int16_t far = w.Point(-0.6L, -0.8L, 0);
        const int16_t top = w.Point(0, 0, 1);
        const int16_t bottom = w.Point(0, 0, -1);
        w.Figure().defined[bottom] = 0; // evaluated from the position it holds
        w.ViewOptions().mode = c.mode;
        w.ViewOptions().labelsInDotted = c.labelsInDotted;
        EXPECT_TRUE(w.IsPointVisible(static_cast<int>(near))) << c.mode;
        EXPECT_TRUE(w.IsPointVisible(static_cast<int>(top))) << c.mode;
        EXPECT_EQ(w.IsPointVisible(static_cast<int>(far)), c.one) << c.mode;
        EXPECT_FALSE(w.IsPointVisible(-1));
        w.UpdateAllPointVisibility();
        const TFigureModel& f = w.Figure();
        EXPECT_TRUE(f.visible[near] && f.visible[top]) << c.mode;
        EXPECT_EQ(f.visible[far] != 0, c.all) << c.mode << c.labelsInDotted;
        EXPECT_EQ(f.visible[bottom] != 0, c.all) << c.mode << c.labelsInDotted;
    }
}

TEST(SphereWindow, RestoreBringsBackTheDefaultObserver) {
    kvtest::TSphereTestWin w;
    w.ViewOptions().mode = SolidModeDotted;
    w.Camera().observer = TVec3{0, 3, 4};
    w.SetupCamera();
    EXPECT_NEAR(static_cast<double>(Vec3Dot(w.Camera().observer, w.Limb().point)), 1, 1e-15);
    w.RestoreFigureView();
    EXPECT_EQ(w.Camera().observer, (TVec3{6, 8, 5}));
    EXPECT_NEAR(static_cast<double>(Vec3Dot(w.Camera().observer, w.Limb().point)), 1, 1e-15);
    EXPECT_EQ(w.DisplayMode(), SolidModeDotted);
}

// The steps reach the document through the window's hooks, also after a new
// document replaced the first.
TEST(SphereWindow, HooksWorkOnTheWindowsDocument) {
    kvtest::TSphereTestWin w;
    auto* hooks = dynamic_cast<TSphereHooks*>(&w.GeometryHooks());
    ASSERT_NE(hooks, nullptr);
    EXPECT_EQ(&hooks->Model(), &w.SphereModel());
    EXPECT_NE(hooks->View(), nullptr);
    const std::unique_ptr<TDocumentModel> old = w.ReplaceModel(w.Model().Blank());
    ASSERT_NE(old.get(), &w.Model());
    EXPECT_EQ(&hooks->Model(), &w.SphereModel());
}

} // namespace

namespace {

// A point a sphere step appends gets its pixel at once; at a full table nothing is
// appended and -1 comes back.
TEST(SphereWindow, AppendedPointGetsItsPixel) {
    kvtest::TSphereTestWin w;
    w.FitViewToScene();
    TStep step(1);
    TExecContext ctx{w.Figure(), step, true, w.Environment()};
    ASSERT_GE(w.GeometryHooks().AddPoint3D(ctx, 0.6L, 0.8L, 0, -1, -1), 0);
    const int p = w.Figure().LastPoint();
    int32_t px = -1, py = -1;
    w.ProjectToPixel(TVec3{0.6L, 0.8L, 0}, px, py);
    EXPECT_EQ(w.Figure().screenX[p], px);
    EXPECT_EQ(w.Figure().screenY[p], py);
    // The sphere's centre is the view centre: (0.6, 0.8, 0) lies off it.
    int32_t cx = -1, cy = -1;
    w.ProjectToPixel(TVec3{0, 0, 0}, cx, cy);
    EXPECT_NE(std::make_pair(px, py), std::make_pair(cx, cy));

    while (w.Figure().LastPoint() < MaxPoints - 1)
        if (w.Figure().AddPoint3D(0, 0, 1, -1, -1) < 0) break;
    const int last = w.Figure().LastPoint();
    EXPECT_LT(w.GeometryHooks().AddPoint3D(ctx, 0, 0, -1, -1, -1), 0);
    EXPECT_EQ(w.Figure().LastPoint(), last);
}

} // namespace

namespace {

// Closing writes the observer, the zoom factor and the rotation step into the second
// real array and empties the byte arrays.
TEST(SphereWindowSettings, ClosingWritesTheViewIntoTheSettings) {
    kvtest::TSphereTestWin w;
    w.Camera().observer = TVec3{0, 3, 4};
    w.SolidViewModel().options.rotationStep = 0.25L;
    w.ViewOptions().mode = SolidModeShown;
    w.KindSettings().bytesA.fill(1);
    w.StoreKindSettings();
    const TKindSettings& file = w.KindSettings();
    EXPECT_EQ(file.realsB[0], 0);
    EXPECT_EQ(file.realsB[1], 3);
    EXPECT_EQ(file.realsB[2], 4);
    EXPECT_EQ(file.realsB[3], w.ViewState().zoomFactor);
    EXPECT_EQ(file.realsB[4], 0.25L);
    EXPECT_EQ(file.intsB[3], SolidModeShown);
    EXPECT_EQ(file.intsB[0], 120);
    EXPECT_EQ(file.bytesA[0], 0);
}

// A settings file whose observer the camera cannot use opens with the default one;
// the ray-traced mode becomes the painted one.
TEST(SphereWindowSettings, ReadingRefusesAnUnusableObserver) {
    const Real nan = std::numeric_limits<Real>::quiet_NaN();
    struct TCase {
        TVec3 observer;
        TVec3 expected;
    } cases[] = {{{0, 0, 0.5L}, {6, 8, 5}}, {{nan, 1, 1}, {6, 8, 5}}, {{0, 3, 4}, {0, 3, 4}}};
    for (const TCase& c : cases) {
        kvtest::TSphereTestWin writer;
        writer.ViewOptions().mode = SolidModeDotted;
        writer.StoreKindSettings();
        TKindSettings file = writer.KindSettings();
        file.realsB[0] = c.observer.x;
        file.realsB[1] = c.observer.y;
        file.realsB[2] = c.observer.z;
        file.intsB[3] = 3;
        kvtest::TSphereTestWin w;
        w.KindSettings() = file;
        w.TakeKindSettings();
        EXPECT_EQ(w.Camera().observer, c.expected);
        EXPECT_EQ(w.DisplayMode(), SolidModePainted);
        EXPECT_NEAR(static_cast<double>(Vec3Dot(w.Camera().observer, w.Limb().point)), 1, 1e-15);
    }
}

// "Circu&nferência limiar ..." and "&Esfera ..." edit the sphere's two slots, white in
// a new window; a colour picked there repaints the figure layer, where the limb and the
// disc lie, and not only the labels above it.
TEST(SphereWindow, TheLimbAndSphereSlotsAreEditedAndRepaintTheFigure) {
    struct TCase {
        int command, slot;
        const char* title;
    } cases[] = {{211, LimbColorSlot, "circunferência limitar"}, {214, SphereColorSlot, "esfera"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.title);
        kvtest::TSphereTestWin w;
        ASSERT_TRUE(w.Create());
        EXPECT_EQ(w.Colors().indices[static_cast<size_t>(c.slot)], 1);
        ASSERT_TRUE(w.ChooseMenuItem(c.command));
        TColWin* picker = w.ColorWindow();
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->EditedIndex(), &w.Colors().indices[static_cast<size_t>(c.slot)]);
        EXPECT_EQ(picker->Caption(), c.title);
        // What a click on a swatch does.
        for (int layer = 0; layer <= TFigrSWin::LayerTop; ++layer)
            w.SetLayerValid(layer, true);
        *picker->EditedIndex() = 7;
        w.ColorChanged(picker->CallbackCode());
        EXPECT_FALSE(w.IsLayerValid(TFigrSWin::LayerFigure));
        EXPECT_TRUE(w.IsLayerValid(TFigrSWin::LayerBackground));
        w.Destroy();
    }
}

// A zoom leaves no temporary-trace marks behind at the places the old view gave them.
TEST(SphereWindow, ZoomingClearsTheTemporaryTraceMarks) {
    kvtest::TSphereTestWin w;
    w.TraceMarks().push_back(TTraceMark{10, 20, {0.1L, 0.2L}});
    const Real before = w.ViewState().halfWidth;
    ASSERT_TRUE(w.Command(107)); // "&Ver > &Zoom > M&ais"
    EXPECT_LT(w.ViewState().halfWidth, before);
    EXPECT_TRUE(w.TraceMarks().empty());
}

} // namespace
