// The replay as the construction window runs it: the window's executor table,
// evaluator, generator and plane placements rebuild the tables the commands built,
// the listing goes into the window's text, slow motion takes its keys from the key
// poll, and replays after the first allocate nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "SameTables.h"
#include "StepMix.h"
#include "engine/support/EngineDocTestWin.h"
#include "engine/support/EngineTestWin.h"
#include "kernel/Codepage.h"
#include "platform/KeyPoll.h"

using namespace kv;
using kvtest::TEngineRig;
using kvtest::TEngineTestWin;
using kvtest::TextStep;
using kvtest::WindowCommand;

namespace {

// A triangle and then segments AB over and over.
void SegmentHistory(TEngineTestWin& w, int steps) {
    // The triangle is step 0 and brings segments 0 to 2; each further step adds one segment. After
    // n steps the last segment is therefore 2 + (n - 1), for example 9 after 8 steps.
    ASSERT_EQ(WindowCommand(w, TextStep(53, {-1, -1, -1, 0, 0, -1}, "3", "4", "5")), 0);
    for (int i = 1; i < steps; ++i)
        ASSERT_EQ(WindowCommand(w, TStep(111, {0, 1, 0, 0, -1})), 0);
}

// Splits at each CR LF and leaves the pair out of the lines. After the loop the position stands
// just past the last pair, so it equals the text's size only if nothing follows without an ending.
// An empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    EXPECT_EQ(at, text.size()) << "every line ends with CR LF";
    return lines;
}

TEST(EngineWindowReplay, RandomHistoriesReplayToTheTablesTheCommandsBuilt) {
    for (uint64_t seed : {3u, 8u, 21u}) {
        SCOPED_TRACE(seed);
        // The rig runs the commands window-free with the same view box.
        TEngineRig rig(seed);
        rig.hooks.SetViewBox(TEngineTestWin::ViewBox());
        kvtest::TStepMix mix(rig, seed * 5);
        mix.Add(150);
        TEngineTestWin w;
        // The window runs none of the commands itself. It is given the rig's point tables and
        // steps, and the replay has to produce the rest.
        kvtest::CopyPointTables(rig.model, w.Figure());
        for (const TStep& s : rig.history.Steps())
            ASSERT_EQ(w.History().AppendRead(s), 0);
        w.ReplayHistory(nullptr, 1);
        kvtest::ExpectSameTables(rig.model, w.Figure());
        // The second replay starts from a figure that is already full, so it shows that a replay
        // rebuilds the tables and does not add to them.
        w.ReplayHistory(nullptr, 1);
        kvtest::ExpectSameTables(rig.model, w.Figure());
        EXPECT_EQ(w.ReplayFlag(), 0);
    }
}

TEST(EngineWindowReplay, FirstExecutionInTheWindowAndItsReplayBuildTheSameTables) {
    TEngineTestWin w;
    w.SetRandomSeed(5);
    ASSERT_EQ(WindowCommand(w, TextStep(53, {-1, -1, -1, 0, 0, -1}, "3", "4", "5")), 0);
    ASSERT_EQ(WindowCommand(w, TextStep(51, {-1, -1, -1, 3, 0, -1}, "40", "2", "65")), 0);
    ASSERT_EQ(WindowCommand(w, TextStep(56, {-1, -1, -1, 4, 0, -1}, "2", "80", "1.5")), 0);
    ASSERT_EQ(w.AddRandomPointStep(), 0);
    ASSERT_EQ(WindowCommand(w, TStep(111, {0, 9, 0, 0, -1})), 0);
    ASSERT_EQ(WindowCommand(w, TStep(91, {0, 1, -1, 2, 0, 0})), 0);
    const TFigureModel& f = w.Figure();
    // Steps 101 and 102 take their points from the segment and circle just made, so the references
    // belong to the object they name.
    const TSegmentRec& seg = f.segments[f.LastSegment()];
    ASSERT_EQ(WindowCommand(w, TextStep(101, {seg.points[0], seg.LastPoint(), f.LastSegment()}, "1/3")), 0);
    const TCircleRec& circle = f.circles[f.LastCircle()];
    ASSERT_EQ(WindowCommand(w, TextStep(102, {circle.centre, circle.points[0], f.LastCircle()}, "360/7")), 0);
    // The triangle's vertices were placed through the window's plane hooks: 3-4-5.
    EXPECT_NEAR(static_cast<double>(std::hypot(f.points[0].x - f.points[1].x, f.points[0].y - f.points[1].y)),
                3, 1e-15);

    // This window is given no seed, yet the random point must land in the same place, so the
    // replay cannot depend on how the generator of a new window happens to stand.
    TEngineTestWin replayed;
    kvtest::CopyPointTables(w.Figure(), replayed.Figure());
    for (const TStep& s : w.History().Steps())
        ASSERT_EQ(replayed.History().AppendRead(s), 0);
    replayed.ReplayHistory(nullptr, 1);
    kvtest::ExpectSameTables(w.Figure(), replayed.Figure());
}

TEST(EngineWindowReplay, ListingWidthsImpossibleStepsAndTheMarkThroughTheWindow) {
    struct Case {
        int steps;
        const char *first, *last;
    } cases[] = {{9, "00: ", "08: "}, {120, "000: ", "119: "}, {1001, "0000: ", "1000: "}};
    // The number's width grows with the history: 9 steps give two digits, 120 three and 1001 four.
    // Numbering starts at 0, so the last line of 120 steps is 119.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        TEngineTestWin w;
        SegmentHistory(w, c.steps);
        // The replay must replace this text; the check that the first line begins with its number
        // would fail if the listing were appended.
        std::string listing = "what was there before";
        w.ReplayHistory(&listing, 0);
        const std::vector<std::string> lines = Lines(listing);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front().rfind(c.first, 0), 0u) << lines.front();
        if (c.steps < 1000) { // longer listings reach the cap first
            ASSERT_EQ(lines.size(), static_cast<size_t>(c.steps));
            EXPECT_EQ(lines.back().rfind(c.last, 0), 0u) << lines.back();
        }
    }

    TEngineTestWin w;
    SegmentHistory(w, 4);
    TStep broken(111, {0, 60, 0, 0, -1}); // its point is gone
    ASSERT_EQ(w.History().AppendRead(broken), 0);
    // With the mark at 1 the listing begins after that step. The history has steps 0 to 4, so the
    // three lines are 02, 03 and 04, and the impossible step still gets a line of its own.
    w.History().initialMark = 1;
    std::string listing;
    w.ReplayHistory(&listing, 0);
    const std::vector<std::string> lines = Lines(listing);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(0, 4), "02: ");
    // The listing holds the program's own 8-bit text, as every string it renders.
    EXPECT_EQ(Cp1252ToUtf8(lines[2]), "04: passo impossível");
}

TEST(EngineWindowReplay, TheListingStopsAtItsCapAndAPrefixLeavesTheHistoryWhole) {
    TEngineTestWin w;
    SegmentHistory(w, 1500);
    std::string listing;
    w.ReplayHistory(&listing, 0);
    const std::vector<std::string> lines = Lines(listing);
    EXPECT_GE(listing.size(), ListingCapChars);
    // The cap is tested between whole lines: with the last line and its two end bytes taken off,
    // the text is still below the cap, so exactly one line crosses it.
    EXPECT_LT(listing.size() - lines.back().size() - 2, ListingCapChars);
    EXPECT_LT(lines.size(), 1500u);
    // The cap limits the text only. All 1500 steps ran, which puts the last segment at 1501.
    EXPECT_EQ(w.Figure().LastSegment(), 3 + 1499 - 1);

    // The limit is a position and is included, so 4 runs steps 0 to 4 and returns 5. The figure
    // then ends at segment 6 while the history keeps its 1500 steps.
    EXPECT_EQ(w.ReplayHistoryUpTo(nullptr, 1, 4), 5);
    EXPECT_EQ(w.Figure().LastSegment(), 2 + 4);
    EXPECT_EQ(w.History().Count(), 1500);
}

// The double with the steps slow motion showed.
class TSlowWin : public TEngineTestWin {
public:
    std::vector<int> shown, segments;

protected:
    void ShowReplayStep(int position) override {
        shown.push_back(position);
        // Recorded at the moment of showing: the values 2, 3, 4 expected below prove that a step
        // has already been carried out when it is shown.
        segments.push_back(Figure().LastSegment());
        TEngineTestWin::ShowReplayStep(position);
    }
};

TEST(EngineWindowReplay, SlowMotionTakesItsKeysFromTheKeyPoll) {
    // One stop key is upper case and the other lower case, and each is tried with and without a
    // window on screen.
    for (int stop : {int{'S'}, int{'q'}}) {
        for (bool onScreen : {false, true}) {
            SCOPED_TRACE(stop);
            SCOPED_TRACE(onScreen);
            TSlowWin w;
            if (onScreen) {
                ASSERT_TRUE(w.Create());
                w.Show();
            }
            SegmentHistory(w, 8);
            // The polled keys are shared by the whole program, so leftovers are removed before the
            // script is pushed and again at the end of each round.
            ClearPolledKeys();
            // Space, a key that does nothing, space, then the stop key after the third step.
            PushPolledKey({KeySpace, 0});
            PushPolledKey({'X', 0});
            PushPolledKey({KeySpace, 0}, &w);
            PushPolledKey({stop, 0});
            std::string listing;
            // The limit -1 means up to the end. The stop key ends only the showing: all 8 steps
            // still run and are listed, though just three were shown.
            EXPECT_EQ(w.ReplayHistoryUpTo(&listing, 0, -1, true), 8);
            EXPECT_EQ(w.shown, (std::vector<int>{0, 1, 2}));
            EXPECT_EQ(w.segments, (std::vector<int>{2, 3, 4}));
            EXPECT_TRUE(w.SlowMotionFinished());
            EXPECT_EQ(w.Figure().LastSegment(), 2 + 7);
            EXPECT_EQ(Lines(listing).size(), 8u);
            ClearPolledKeys();
            if (onScreen) w.Destroy();
        }
    }
}

TEST(EngineWindowReplay, SecondAndLaterReplaysThroughTheWindowAllocateNothing) {
    TEngineRig rig(31);
    rig.hooks.SetViewBox(TEngineTestWin::ViewBox());
    kvtest::TStepMix mix(rig, 31);
    mix.Add(300);
    TEngineTestWin w;
    kvtest::CopyPointTables(rig.model, w.Figure());
    for (const TStep& s : rig.history.Steps())
        ASSERT_EQ(w.History().AppendRead(s), 0);
    std::string listing;
    // The listing may pass its cap by part of a line, so the room is reserved beforehand;
    // otherwise growth of the caller's string would be counted as well.
    listing.reserve(2 * ListingCapChars);
    // One uncounted replay of each kind, without and with a listing, lets buffers reach their size
    // before counting starts.
    w.ReplayHistory(nullptr, 1);
    w.ReplayHistory(&listing, 0);
    for (int pass = 0; pass < 3; ++pass) {
        kvtest::StartCountingAllocations();
        w.ReplayHistory(nullptr, 1);
        w.ReplayHistory(&listing, 0);
        EXPECT_EQ(kvtest::StopCountingAllocations(), 0) << "pass " << pass;
    }
    EXPECT_FALSE(listing.empty());
}

} // namespace
