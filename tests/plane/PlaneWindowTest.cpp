/*
 * Builds plane windows through the factory and directly, then runs figure steps in a test window;
 * no test here calls Create or Show. The factory tests register the kinds first, because Build is
 * asked only for a kind that IsRegistered has confirmed. The step test goes on from there: each
 * RunStep changes the figure and the history, and the finder is then asked what lies at a spot on
 * the new segments.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/WindowKinds.h"
#include "plane/PlaneKinds.h"
#include "plane/support/PlaneTestWin.h"
#include "platform/Resources.h"

using namespace kv;
using kvtest::TPlaneTestWin;

TEST(PlaneWindow, TheLauncherBuildsBothKindsWithTheirResources) {
    TWindowFactory factory;
    RegisterPlaneWindowKinds(factory);
    struct Case {
        TWindowKind kind;
        bool hyperbolic;
        int32_t documentKind;
        const char* settings;
        const char* help;
        const char* extension;
        const char* filter;
    };
    const Case cases[] = {
        {TWindowKind::Plane, false, 625, "korvane2.ini", "KV2HELP", "kv2", "Arquivos Figr2D (*.KV2)|*.kv2"},
        {TWindowKind::Hyperbolic, true, 441, "razaravu.ini", "KVHHELP", "kvh",
         "Arquivos FigrH (*.KVH)|*.kvh"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(factory.IsRegistered(c.kind));
        // Both kinds get the same setup, so the hyperbolic window must also report figura.kv2,
        // although its own extension is kvh: the start-up name is handed on as given, not adapted
        // to the kind.
        TKindWindowSetup setup;
        setup.hasNotepad = true;
        setup.openLast = true;
        setup.readSettings = false;
        setup.startupFile = "figura.kv2";
        // The unique_ptr owns the window and ends it with each pass; the cast pointer below only
        // borrows it.
        std::unique_ptr<TWindow> window(factory.Build(c.kind, nullptr, "sem nome1", setup));
        auto* plane = dynamic_cast<TFigr2Win*>(window.get());
        ASSERT_NE(plane, nullptr);
        EXPECT_EQ(plane->IsHyperbolic(), c.hyperbolic);
        EXPECT_FALSE(plane->IsHalfPlane());
        EXPECT_FALSE(plane->IsMacroWindow());
        EXPECT_EQ(plane->DocumentKind(), c.documentKind);
        EXPECT_EQ(plane->SettingsName(), c.settings);
        EXPECT_EQ(plane->MainHelpName(), c.help);
        ASSERT_NE(plane->FileData(), nullptr);
        EXPECT_EQ(plane->FileData()->defaultExt, c.extension);
        EXPECT_EQ(plane->FileData()->filter, c.filter);
        EXPECT_EQ(plane->FileData()->fileName, "sem nome1");
        EXPECT_TRUE(plane->HasNotepad());
        EXPECT_TRUE(plane->OpenLast());
        EXPECT_FALSE(plane->ReadSettingsOn());
        EXPECT_EQ(plane->StartupDocumentName(), "figura.kv2");
        EXPECT_EQ(plane->PrintFormatVariant(), 2);
    }
    // Registering the plane kinds must not bring in other kinds.
    EXPECT_FALSE(factory.IsRegistered(TWindowKind::Solid));
}

TEST(PlaneWindow, TheBuiltInKindsIncludeThePlane) {
    TWindowFactory factory;
    RegisterBuiltInWindowKinds(factory);
    EXPECT_TRUE(factory.IsRegistered(TWindowKind::Plane));
    EXPECT_TRUE(factory.IsRegistered(TWindowKind::Hyperbolic));
}

TEST(PlaneWindow, AMacroWindowNeverWritesItsSettings) {
    TFigrEWin macro(nullptr, "macro", true, true, true);
    EXPECT_TRUE(macro.IsMacroWindow());
    EXPECT_TRUE(macro.IsHalfPlane());
    EXPECT_EQ(macro.Figure().hypModel, THypModel::HalfPlane);
    // Nothing has switched writing off since the constructor ran, so the constructor itself must
    // leave it off.
    EXPECT_FALSE(macro.WriteSettingsOn());
}

TEST(PlaneWindow, TheExecutorTableHoldsTheEngineRows) {
    TPlaneTestWin w;
    // The engine's segment step runs in the plane window.
    const TExecutorTable::TRow* row = w.Executors().Find(111);
    ASSERT_NE(row, nullptr);
    EXPECT_NE(row->name, nullptr);
}

// The headless fixture runs steps through the engine in either geometry.
TEST(PlaneWindow, StepsRunThroughTheEngineAndTheFindersSeeTheirObjects) {
    TPlaneTestWin w;
    ASSERT_EQ(w.RunStep(53, {-1, -1, -1, 0, 0, -1}, "3", "4", "5"), 0);
    // A reference, so the checks below see what later steps add.
    const TFigureModel& f = w.Figure();
    ASSERT_EQ(f.LastPoint(), 2);
    // The index of the last side, kept so that the next step can be shown to add exactly one
    // segment.
    const int16_t sides = f.LastSegment();
    // A second segment over the first side: the finder meets the first one first.
    ASSERT_EQ(w.RunStep(111, {0, 1, 0, 0, 0}), 0);
    ASSERT_EQ(f.LastSegment(), sides + 1);
    EXPECT_EQ(w.History().Count(), 2);
    // The middle of points 0 and 1 lies on both the side and the segment laid over it, so both
    // hits must be filled.
    const TVec2 mid = (f.points[0] + f.points[1]) * 0.5L;
    w.SetViewByCentre(mid.x, mid.y, 5);
    const TObjectHits hits = w.LinesAt(mid.x, mid.y);
    EXPECT_GE(hits.first, 0);
    EXPECT_GE(hits.second, 0);
    EXPECT_EQ(w.PointNeeded(0), 133);

    TPlaneTestWin h(true);
    h.Point(0, 0);
    h.Point(0.5L, 0.2L);
    ASSERT_EQ(h.RunStep(111, {0, 1, 0, 0, 0}), 0);
    ASSERT_EQ(h.Figure().LastSegment(), 0);
    // A hyperbolic segment from the disk's centre is straight, so the plain average of (0, 0) and
    // (0.5, 0.2), which is (0.25, 0.1), lies on it.
    EXPECT_EQ(h.LinesAt(0.25L, 0.1L).first, 0);
}
