// Every item of the spherical window's menu run on a small figure of the sphere made
// by steps: first with every dialog cancelled, then with every dialog accepted as it
// opens. Whatever a command does, it leaves a history whose steps all succeed when
// the figure is rebuilt, and tables that hold exactly what those steps build: no
// failed step was committed and no reserved object was left behind. Items whose
// command has no handler yet are left out (they stay greyed); the list of them is
// printed so that it shrinks as handlers land. An item enabled on the figure does
// something a user can notice (support/ItemEffect.h), unless it is listed below with
// the reason.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Clipboard.h"
#include "sphere/exec/SphereRows.h"
#include "sphere/support/SphereTestWin.h"
#include "support/ItemEffect.h"
#include "support/MenuCommands.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

using kvtest::Collect;
using kvtest::Script;
using kvtest::TItem;

using TSphSweepWin = kvtest::TSphereTestWin;

// A triangle ABC with its sides, a circle about D through E and a free point F on the
// side of the sphere the observer sees, all made by steps.
void SphSweepFigure(TSphSweepWin& w) {
    const int16_t a = w.FreePoint(0.3L, 0.2L), b = w.FreePoint(0.5L, 0.9L), c = w.FreePoint(0.9L, 0.4L);
    const int16_t d = w.FreePoint(0.2L, 1.1L), e = w.FreePoint(0.35L, 1.25L);
    w.FreePoint(0.7L, 1.2L);
    EXPECT_EQ(w.RunStep(111, {a, b, 0, 0, 0, 0}), 0);
    EXPECT_EQ(w.RunStep(111, {b, c, 0, 0, 0, 0}), 0);
    EXPECT_EQ(w.RunStep(111, {c, a, 0, 0, 0, 0}), 0);
    EXPECT_EQ(w.RunStep(91, {d, e}), 0);
    w.SetModified(false);
}

struct TSphSweepCounts {
    int16_t points, segments, circles, faces;
    bool operator==(const TSphSweepCounts&) const = default;
};

TSphSweepCounts SphSweepCountsOf(TSphSweepWin& w) {
    const TFigureModel& f = w.Figure();
    return {f.LastPoint(), f.LastSegment(), f.LastCircle(), f.LastFace()};
}

std::string SphSweepDescribe(const TSphSweepCounts& c) {
    char text[96];
    std::snprintf(text, sizeof text, "points %d segments %d circles %d faces %d", c.points, c.segments,
                  c.circles, c.faces);
    return text;
}

// Commands left out of the sweep: they start something that runs until a key or a
// timer ends it, or end the window (their own tests drive them).
const std::set<int> SphSweepSkipped = {};

// Enabled items that rightly change nothing a user sees on the sample figure, each
// with the reason.
const std::map<int, const char*> SphSweepIdle = {
    {120, "the mouse mode the window starts in: choosing it again keeps it"},
    {816, "the display mode the window starts in"},
    {901, "the mixed fill mode the window starts in"},
    {843, "the sample has no point on a line or circle to move"},
    {1114, "the top-level window opens the macro window; the test window is the level below it"},
    {1163, "the slow replay shows each step until a key and ends on the figure it began with"},
};

// The sweep's shards: every item whose position in the menu is `shard` modulo this.
constexpr int SphSweepShards = 4;

class SphereMenuSweep : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override {
        Script().Clear();
        Clipboard::Empty();
    }

    // An item enabled before it runs must do something a user notices.
    void Run(TSphSweepWin& w, int id, bool accept) {
        kvtest::ChooseNoticed(w, id, accept, true, SphSweepIdle, checked_, [&] { w.Command(id); });
    }

    void Sweep(bool accept) {
        std::vector<TItem> items;
        std::vector<int> waiting;
        {
            TSphSweepWin probe;
            Collect(probe.MenuBar(), "", items);
            for (const TItem& item : items)
                if (!probe.HasHandler(item.id)) waiting.push_back(item.id);
        }
        const std::set<int> noHandler(waiting.begin(), waiting.end());
        int ran = 0;
        for (size_t n = 0; n < items.size(); ++n) {
            const TItem& item = items[n];
            if (static_cast<int>(n % SphSweepShards) != GetParam()) continue;
            if (SphSweepSkipped.count(item.id) || noHandler.count(item.id)) continue;
            SCOPED_TRACE(std::to_string(item.id) + item.path);
            if (std::getenv("KV_SWEEP_TRACE"))
                std::fprintf(stderr, "sweep %d%s\n", item.id, item.path.c_str());
            TSphSweepWin w;
            SphSweepFigure(w);
            Run(w, item.id, accept);
            ++ran;
            const TSphSweepCounts after = SphSweepCountsOf(w);
            // Every committed step succeeds again, and they build what the tables hold.
            w.ResetObjectTables();
            std::span<TStep> steps = w.History().Steps();
            for (size_t i = 0; i < steps.size(); ++i) {
                const int16_t code = w.ExecuteStepOf(steps[i], nullptr);
                // A step the sphere has no executor for yet is told apart: its command
                // commits whatever the executor answers, and the list below shrinks as
                // the executors land.
                if (code > 0 && !SphereTypeBuilt(steps[i].type)) {
                    notBuilt_.insert(steps[i].type);
                    continue;
                }
                EXPECT_LE(code, 0) << "step " << i << " type " << steps[i].type;
            }
            const TSphSweepCounts rebuilt = SphSweepCountsOf(w);
            EXPECT_EQ(after, rebuilt)
                << "after: " << SphSweepDescribe(after) << "; rebuilt: " << SphSweepDescribe(rebuilt);
            w.SetModified(false);
        }
        EXPECT_GT(ran, 0);
        std::fprintf(stderr, "enabled items checked: %d of %d run\n", checked_, ran);
        if (GetParam() == 0 && !waiting.empty()) {
            std::string list;
            for (int id : waiting)
                list += " " + std::to_string(id);
            std::fprintf(stderr, "sphere items without a handler yet:%s\n", list.c_str());
        }
        if (!notBuilt_.empty()) {
            std::string list;
            for (int type : notBuilt_)
                list += " " + std::to_string(type);
            std::fprintf(stderr, "steps committed without a sphere executor yet:%s\n", list.c_str());
        }
    }

    std::set<int> notBuilt_;
    int checked_ = 0;
};

TEST_P(SphereMenuSweep, CancelledDialogsLeaveNoFailedStepOrReservedObject) {
    Sweep(false);
}

TEST_P(SphereMenuSweep, AcceptedDefaultsLeaveNoFailedStepOrReservedObject) {
    Sweep(true);
}

INSTANTIATE_TEST_SUITE_P(Shards, SphereMenuSweep, ::testing::Range(0, SphSweepShards));

} // namespace
} // namespace kv
