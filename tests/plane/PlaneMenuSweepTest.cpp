// Every item of both plane menus, run on a small figure of each geometry: first with
// every dialog cancelled, then with every dialog accepted as it opens. Whatever a
// command does, it leaves a history whose steps all succeed when the figure is
// rebuilt, and tables that hold exactly what those steps build: no failed step was
// committed and no reserved object was left behind. The figure is made by steps, and
// again read from a saved file: there the points a command makes are marked and
// labelled as in the figure made by steps. An item enabled on the figure does
// something a user can notice (support/ItemEffect.h), unless it is listed below with
// the reason.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "plane/support/PlaneTestWin.h"
#include "platform/Clipboard.h"
#include "platform/Resources.h"
#include "support/ItemEffect.h"
#include "support/MenuCommands.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::Collect;
using kvtest::Script;
using kvtest::TItem;
using kvtest::TPlaneTestWin;

namespace {

enum class TSweepGeometry { Euclidean, Disk, HalfPlane };

std::unique_ptr<TPlaneTestWin> MakeWindow(TSweepGeometry g) {
    return std::make_unique<TPlaneTestWin>(g != TSweepGeometry::Euclidean, g == TSweepGeometry::HalfPlane);
}

// A free point made by its step: the coordinates wait in the point's slot.
int16_t FreePoint(TPlaneTestWin& w, Real x, Real y) {
    TFigureModel& f = w.Figure();
    f.points[f.LastPoint() + 1] = {x, y};
    EXPECT_EQ(w.RunStep(121, {w.FreeLabelCode()}), 0);
    return f.LastPoint();
}

// A triangle ABC with its sides, a circle about D through E and a free point F,
// inside the model of each geometry, all made by steps.
void SampleFigure(TPlaneTestWin& w, TSweepGeometry g) {
    const Real s = g == TSweepGeometry::Euclidean ? 2 : 0.3L;
    const Real dy = g == TSweepGeometry::HalfPlane ? 1.5L : 0;
    const int16_t a = FreePoint(w, -s, -s + dy), b = FreePoint(w, s, -s + dy), c = FreePoint(w, 0, s + dy);
    const int16_t d = FreePoint(w, s, s + dy), e = FreePoint(w, s * 1.4L, s * 1.2L + dy);
    FreePoint(w, -s, s * 0.5L + dy);
    EXPECT_EQ(w.RunStep(111, {a, b, 0, 0, 0, 0}), 0);
    EXPECT_EQ(w.RunStep(111, {b, c, 0, 0, 0, 0}), 0);
    EXPECT_EQ(w.RunStep(111, {c, a, 0, 0, 0, 0}), 0);
    EXPECT_EQ(w.RunStep(91, {d, e}), 0);
    w.SetModified(false);
}

struct TCounts {
    int16_t points, segments, circles, hypercycles, horocycles;
    bool operator==(const TCounts&) const = default;
};

TCounts CountsOf(TPlaneTestWin& w) {
    const TFigureModel& f = w.Figure();
    return {f.LastPoint(), f.LastSegment(), f.LastCircle(), f.LastHypercycle(), f.LastHorocycle()};
}

std::string DescribeCounts(const TCounts& c) {
    char text[96];
    std::snprintf(text, sizeof text, "points %d segments %d circles %d hypercycles %d horocycles %d",
                  c.points, c.segments, c.circles, c.hypercycles, c.horocycles);
    return text;
}

// Commands left out of the sweep: they end the program or the window, or start
// something that runs until a key or a timer ends it (their own tests drive them).
const std::set<int> Skipped = {
    7778, // the coasters: until a key
};

// Enabled items that rightly change nothing a user sees on the sample figure, each
// with the reason.
const std::map<int, const char*> PlaneIdleItems = {
    {120, "the mouse mode the window starts in: choosing it again keeps it"},
    {901, "the mixed fill mode the window starts in"},
    {843, "the sample has no point on a line or circle to move"},
    {1114, "the top-level window opens the macro window; the test window is the level below it"},
    {1163, "the slow replay shows each step until a key and ends on the figure it began with"},
};

// Where the sample figure comes from.
enum class TSource { Steps, File };

struct TSweepCase {
    TSweepGeometry geometry;
    TSource source;
};

class PlaneMenuSweep : public ::testing::TestWithParam<TSweepCase> {
protected:
    void TearDown() override {
        Script().Clear();
        Clipboard::Empty();
    }

    // The sample figure in a new window, made by steps or read from its saved file.
    std::unique_ptr<TPlaneTestWin> SampleWindow(TSource source) {
        const TSweepGeometry g = GetParam().geometry;
        auto w = MakeWindow(g);
        if (source == TSource::Steps) {
            SampleFigure(*w, g);
            return w;
        }
        if (saved_.empty()) {
            auto writer = MakeWindow(g);
            SampleFigure(*writer, g);
            saved_ =
                dir_.filePath(g == TSweepGeometry::Euclidean ? "amostra.kv2" : "amostra.kvh").toStdString();
            writer->SetFileName(saved_);
            EXPECT_TRUE(writer->WriteBody());
        }
        w->SetFileName(saved_);
        EXPECT_EQ(w->ReadDocument(), 0);
        w->DiscardFile();
        EXPECT_FALSE(w->IsModified());
        return w;
    }

    // With `watch`, an item enabled before it runs must do something a user notices.
    void Run(TPlaneTestWin& w, int id, bool accept, bool watch = false) {
        kvtest::ChooseNoticed(w, id, accept, watch, PlaneIdleItems, checked_, [&] { w.Command(id); });
    }

    // Runs every item; `accept` answers each dialog with ok as it opens.
    void Sweep(bool accept) {
        const TSource source = GetParam().source;
        std::vector<TItem> items;
        {
            auto probe = MakeWindow(GetParam().geometry);
            Collect(probe->MenuBar(), "", items);
        }
        for (const TItem& item : items) {
            if (Skipped.count(item.id)) continue;
            SCOPED_TRACE(std::to_string(item.id) + item.path);
            if (std::getenv("KV_SWEEP_TRACE"))
                std::fprintf(stderr, "sweep %d%s\n", item.id, item.path.c_str());
            auto w = SampleWindow(source);
            const int sampleLast = w->Figure().LastPoint();
            Run(*w, item.id, accept, true);
            if (source == TSource::File) {
                // New points are marked and labelled as in a new document's figure
                // made by steps.
                auto made = MakeWindow(GetParam().geometry);
                made->ClearDocument();
                SampleFigure(*made, GetParam().geometry);
                Run(*made, item.id, accept);
                const int last = std::min(w->Figure().LastPoint(), made->Figure().LastPoint());
                for (int i = sampleLast + 1; i <= last; ++i) {
                    EXPECT_EQ(w->Figure().attrs[i].labelShown, made->Figure().attrs[i].labelShown) << i;
                    EXPECT_EQ(w->Figure().attrs[i].mark, made->Figure().attrs[i].mark) << i;
                }
            }
            const TCounts after = CountsOf(*w);
            // Every committed step succeeds again, and they build what the tables hold.
            w->ResetObjectTables();
            std::span<TStep> steps = w->History().Steps();
            for (size_t i = 0; i < steps.size(); ++i)
                EXPECT_LE(w->ExecuteStepOf(steps[i], nullptr), 0)
                    << "step " << i << " type " << steps[i].type;
            const TCounts rebuilt = CountsOf(*w);
            EXPECT_EQ(after, rebuilt)
                << "after: " << DescribeCounts(after) << "; rebuilt: " << DescribeCounts(rebuilt);
            w->SetModified(false);
        }
        std::fprintf(stderr, "enabled items checked: %d of %zu\n", checked_, items.size());
    }

    QTemporaryDir dir_;
    std::string saved_;
    int checked_ = 0;
};

TEST_P(PlaneMenuSweep, CancelledDialogsLeaveNoFailedStepOrReservedObject) {
    Sweep(false);
}

TEST_P(PlaneMenuSweep, AcceptedDefaultsLeaveNoFailedStepOrReservedObject) {
    Sweep(true);
}

INSTANTIATE_TEST_SUITE_P(Geometries, PlaneMenuSweep,
                         ::testing::Values(TSweepCase{TSweepGeometry::Euclidean, TSource::Steps},
                                           TSweepCase{TSweepGeometry::Disk, TSource::Steps},
                                           TSweepCase{TSweepGeometry::HalfPlane, TSource::Steps},
                                           TSweepCase{TSweepGeometry::Euclidean, TSource::File},
                                           TSweepCase{TSweepGeometry::Disk, TSource::File},
                                           TSweepCase{TSweepGeometry::HalfPlane, TSource::File}),
                         [](const ::testing::TestParamInfo<TSweepCase>& info) {
                             std::string name;
                             switch (info.param.geometry) {
                             case TSweepGeometry::Euclidean:
                                 name = "Euclidean";
                                 break;
                             case TSweepGeometry::Disk:
                                 name = "Disk";
                                 break;
                             case TSweepGeometry::HalfPlane:
                                 name = "HalfPlane";
                                 break;
                             }
                             return name + (info.param.source == TSource::File ? "FromFile" : "");
                         });

TEST(PlaneMenus, EveryItemHasAHandlerAndOnlyTheSolidsWaitGreyed) {
    for (bool hyperbolic : {false, true}) {
        SCOPED_TRACE(hyperbolic ? "hyperbolic" : "Euclidean");
        TPlaneTestWin w(hyperbolic);
        // A figure that every plane condition accepts: the solids alone stay grey,
        // waiting for a window that builds them.
        const Real s = hyperbolic ? 0.3L : 2;
        for (int i = 0; i < 6; ++i)
            w.Point(s * static_cast<Real>(i % 3) - s, s * static_cast<Real>(i / 3) - s / 2);
        for (int i = 0; i < 3; ++i)
            w.Line(static_cast<int16_t>(i), static_cast<int16_t>((i + 1) % 3));
        w.Circle(3, 4);
        std::vector<TItem> items;
        Collect(w.MenuBar(), "", items);
        for (const TItem& item : items) {
            EXPECT_TRUE(w.HasHandler(item.id)) << item.id << item.path;
            if (item.id == 611 || item.id == 612) {
                EXPECT_FALSE(w.QueryCommand(item.id).Enabled()) << item.id;
            }
        }
    }
}

} // namespace
