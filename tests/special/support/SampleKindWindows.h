/*
 * Builds a table of named makers, so that one loop can put the same check to many sorts of window.
 * Each entry's maker constructs a new window, draws its figure and hands over ownership; the
 * window to look at is then asked for through the entry, since it may be another one that the made
 * window holds. Some makers only wrap a class whose constructor does all the drawing, while others
 * run steps on a rig from another test folder. A build step that fails its check is reported
 * through gtest and the window is still returned.
 */
#pragma once
// One window of each kind the launcher opens, and the graph window, each with a small
// figure of its own drawn in the usual ways, without a screen and without settings
// files: what the tests that go over every kind (a print, a paint) run on.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/exec/StepTransaction.h"
#include "engine/win/GraphWin.h"
#include "plane/support/PlaneTestWin.h"
#include "solidview/support/SolidWinRig.h"
#include "special/FigrGWin.h"
#include "special/FigrVWin.h"
#include "special/PenrWin.h"
#include "special/RGBWin.h"
#include "special/support/SpecialTestWin.h"
#include "special/support/TilingTestWin.h"
#include "sphere/support/SphereTestWin.h"

namespace kvtest {

// Runs one step in a transaction of its own. The transaction is opened before the step enters the
// history, so the new entry falls within it. Gives 0 when the quiet commit succeeds, otherwise the
// transaction's code.
inline int16_t SampleKindStep(kv::TFigr10Win& w, const kv::TStep& step) {
    kv::TStepTransaction txn = w.BeginSteps();
    w.History().BeginStep(step);
    txn.Run(true);
    return txn.Commit(kv::TCommitPolicy::Quiet) ? int16_t{0} : txn.Code();
}

// Five sites put by right clicks.
class TSampleVoronoiWin : public kv::TFigrVWin {
public:
    TSampleVoronoiWin() : TFigrVWin(nullptr, "sem nome1.vor") {
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 500, 500});
        SyncView();
        // The sites are in world coordinates but a click carries pixels, so the window needs its
        // size and a synced view before this loop.
        for (kv::TVec2 p :
             {kv::TVec2{-2, -1}, kv::TVec2{1, -2}, kv::TVec2{2, 2}, kv::TVec2{-1, 2}, kv::TVec2{0, 0}}) {
            kv::TPoint q;
            WorldToPixel(p, &q);
            EvRButtonDown(TPlaneTestWin::Info(q, kv::TMouseButton::Right, false, true));
        }
    }
};

// The tiling the window starts with.
class TSamplePenroseWin : public kv::TPenrWin {
public:
    explicit TSamplePenroseWin(kv::TPenroseKind kind)
        : TPenrWin(nullptr, kind == kv::TPenroseKind::Kites ? "sem nome1.kit" : "sem nome1.rho", kind) {
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 600, 500});
        EXPECT_TRUE(Create());
        // Creating the window moves it to the placement in its settings, which were not read here,
        // so the size is set again before the view is synced to it.
        MoveWindow({0, 0, 600, 500});
        SyncView();
    }
    // Pairs with the constructor's Create, and runs while the base window is still whole.
    ~TSamplePenroseWin() override { Destroy(); }
};

class TSampleGuessWin : public kv::TFigrGWin {
public:
    TSampleGuessWin() : TFigrGWin(nullptr, "guess") {
        // The seed has to be set before the example is made, so that each run gets the same one.
        PrepareSpecialWin(*this, 17);
        GuessNewExample();
    }
};

class TSampleRgbWin : public kv::TRGBWin {
public:
    TSampleRgbWin() : TRGBWin(nullptr, "RVA demo") {
        PrepareSpecialWin(*this, 3);
        BuildFigure();
    }
};

// A plane window with two measurement texts and its graph window.
class TSampleGraphSource : public TPlaneTestWin {
public:
    TSampleGraphSource() {
        // Size, creation and both texts come before the graph window is opened, which must give 0.
        MoveWindow({20, 20, 500, 400});
        EXPECT_TRUE(Create());
        AddMeasure("1/3", 0, true);
        AddMeasure("2/3", 0, true);
        EXPECT_EQ(OpenGraphWindow(), 0);
    }
    ~TSampleGraphSource() override { Destroy(); }
};

// Nothing is built until the maker is called, and each call gives a separate window.
struct TSampleKind {
    const char* name;
    // The window with its figure.
    std::function<std::unique_ptr<kv::TOLMWin>()> make;
    // The window the case is about, when not the one made: the graph's source holds
    // the graph window.
    std::function<kv::TOLMWin&(kv::TOLMWin&)> shown;
};

inline kv::TOLMWin& SampleKindWindow(const TSampleKind& kind, kv::TOLMWin& made) {
    // An empty function tests false, so entries with a null last member give back the made window
    // itself. The reference is good only while the made window lives, and the window must come
    // from the same entry, because the graph's function casts it to its own source class without a
    // check.
    return kind.shown ? kind.shown(made) : made;
}

inline std::vector<TSampleKind> SampleKinds() {
    auto plane = [](bool hyperbolic) {
        // The flag is captured by value because the maker runs long after the outer call has
        // returned.
        return [hyperbolic]() -> std::unique_ptr<kv::TOLMWin> {
            auto w = std::make_unique<TPlaneTestWin>(hyperbolic);
            // The hyperbolic lengths are the euclidean ones times 0.3: 1, 1.3 and 1.6 become 0.3,
            // 0.39 and 0.48.
            const std::string unit = hyperbolic ? "0.3" : "1";
            EXPECT_EQ(w->RunStep(53, {-1, -1, -1, 0, 0, -1}, unit, hyperbolic ? "0.39" : "1.3",
                                 hyperbolic ? "0.48" : "1.6"),
                      0);
            EXPECT_EQ(w->RunStep(91, {0, 2, -1, 2, 0, 0}), 0);
            return w;
        };
    };
    return {
        {"euclidean", plane(false), nullptr},
        {"hyperbolic", plane(true), nullptr},
        {"solid",
         [] {
             auto w = std::make_unique<TSolidRigWin>();
             w->Cleared();
             SolidSampleFigure(*w);
             return std::unique_ptr<kv::TOLMWin>(std::move(w));
         },
         nullptr},
        {"sphere",
         [] {
             auto w = std::make_unique<TSphereTestWin>();
             kv::TStep triangle(50, {});
             triangle.SetTexts("80", "80", "80");
             // The order matters: the two later steps run on the figure this one leaves.
             EXPECT_EQ(SampleKindStep(*w, triangle), 0);
             EXPECT_EQ(SampleKindStep(*w, kv::TStep(91, {0, 1})), 0);
             EXPECT_EQ(SampleKindStep(*w, kv::TStep(111, {1, 2})), 0);
             return std::unique_ptr<kv::TOLMWin>(std::move(w));
         },
         nullptr},
        {"voronoi", [] { return std::make_unique<TSampleVoronoiWin>(); }, nullptr},
        {"kites", [] { return std::make_unique<TSamplePenroseWin>(kv::TPenroseKind::Kites); }, nullptr},
        {"rhombs", [] { return std::make_unique<TSamplePenroseWin>(kv::TPenroseKind::Rhombs); }, nullptr},
        {"guess", [] { return std::make_unique<TSampleGuessWin>(); }, nullptr},
        {"tiling",
         [] {
             // Constructing or destroying a tiling window clears the shared message script, so
             // answers queued before this call are lost.
             auto w = std::make_unique<TTilingTestWin>();
             EXPECT_TRUE(w->Command(640));
             return std::unique_ptr<kv::TOLMWin>(std::move(w));
         },
         nullptr},
        {"hyperbolic tiling",
         [] {
             auto w = std::make_unique<THypTilingTestWin>();
             EXPECT_EQ(w->BuildHyperbolicTiling(5, 4, 3), 0);
             return std::unique_ptr<kv::TOLMWin>(std::move(w));
         },
         nullptr},
        {"spherical tiling",
         [] {
             auto w = std::make_unique<TSphTilingTestWin>();
             EXPECT_EQ(w->BuildSphericalTiling(1, 0), 0);
             return std::unique_ptr<kv::TOLMWin>(std::move(w));
         },
         nullptr},
        {"colour demo", [] { return std::make_unique<TSampleRgbWin>(); }, nullptr},
        {"graph", [] { return std::make_unique<TSampleGraphSource>(); },
         [](kv::TOLMWin& w) -> kv::TOLMWin& { return *static_cast<TSampleGraphSource&>(w).GraphWindow(); }},
    };
}

} // namespace kvtest
