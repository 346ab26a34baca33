// The whole-figure replay: random histories give the same tables after their first
// execution and after a replay, undo equals a fresh replay of the shorter history,
// the listing's numbers, mark and cap, slow motion with scripted keys, and replays
// that allocate nothing.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "SameTables.h"
#include "StepMix.h"
#include "engine/exec/ModelStepText.h"
#include "engine/exec/Replay.h"
#include "kernel/Codepage.h"
#include "kernel/StringIds.h"

using namespace kv;
using kvtest::TEngineRig;
using kvtest::TextStep;

namespace {

using kvtest::CopyPointTables;
using kvtest::ExpectSameTables;

TEST(Replay, RandomHistoriesReplayToTheTablesOfTheirFirstExecution) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        TEngineRig rig(seed);
        kvtest::TStepMix mix(rig, seed * 77);
        mix.Add(150);
        ASSERT_EQ(rig.history.Count(), 150);
        // The tables as the commands left them, rebuilt by a fresh model from them.
        TEngineRig copy(seed);
        // The copy is taken before rig is replayed, so it starts from what the commands left.
        // Segments and circles are not copied and have to come from the copy's own replay.
        CopyPointTables(rig.model, copy.model);
        for (const TStep& s : rig.history.Steps())
            copy.history.AppendRead(s);
        rig.Replay();
        copy.Replay();
        ExpectSameTables(rig.model, copy.model);
        // And a second replay changes nothing.
        rig.Replay();
        // The copy has not run since the last comparison, so it still serves as the reference for
        // a replay that starts from already replayed tables.
        ExpectSameTables(rig.model, copy.model);
    }
}

TEST(Replay, FirstExecutionAndReplayBuildTheSameTables) {
    for (uint64_t seed : {11u, 12u, 13u}) {
        SCOPED_TRACE(seed);
        TEngineRig rig(seed);
        kvtest::TStepMix mix(rig, seed);
        mix.Add(120);
        // Compare against the tables the commands built, not a replay of them.
        TFigureModel& committed = rig.model;
        // committed is a reference, not a snapshot: it holds the command-built tables only because
        // rig is never replayed in this test.
        TEngineRig replayed(seed);
        CopyPointTables(committed, replayed.model);
        for (const TStep& s : rig.history.Steps())
            replayed.history.AppendRead(s);
        replayed.Replay();
        ExpectSameTables(committed, replayed.model);
    }
}

// Passed to UndoRedo so that the rebuild after a history change is a full replay of the rig. It
// keeps a reference, so the rig must outlive it.
struct TRebuildHost : TUndoRedoHost {
    explicit TRebuildHost(TEngineRig& r) : rig(r) {}
    void RebuildAfterUndoRedo() override { rig.Replay(); }
    TEngineRig& rig;
};

TEST(Replay, UndoGivesTheTablesOfAFreshReplayOfTheShorterHistory) {
    TEngineRig rig(21);
    kvtest::TStepMix mix(rig, 21);
    mix.Add(80);
    TRebuildHost host(rig);
    for (int undo = 0; undo < 5; ++undo) {
        ASSERT_EQ(rig.history.UndoRedo(0, rig.model, host), 0);
        TEngineRig fresh(21);
        // Copied anew after each undo, so the fresh model starts from the point data that undo
        // left behind.
        CopyPointTables(rig.model, fresh.model);
        for (const TStep& s : rig.history.Steps())
            fresh.history.AppendRead(s);
        fresh.Replay();
        ExpectSameTables(rig.model, fresh.model);
    }
    // Argument 0 took one step off per call and -1 puts one back: 80 - 5 + 1 = 76.
    ASSERT_EQ(rig.history.UndoRedo(-1, rig.model, host), 0);
    EXPECT_EQ(rig.history.Count(), 76);
}

// --- the listing --------------------------------------------------------------------

struct TLines : TListingSink {
    void Line(std::string_view text) override {
        lines.emplace_back(Cp1252ToUtf8(text));
        // Counts the bytes before conversion, because an accented letter is one byte in the code
        // page but two in UTF-8, which would skew the comparison with the cap.
        chars += text.size();
    }
    std::vector<std::string> lines;
    size_t chars = 0;
};

// A triangle and then segments AB over and over.
void SegmentHistory(TEngineRig& rig, int steps) {
    // The triangle counts as the first of the steps and makes segments 0 to 2; each later step
    // adds one, so the last segment is 2 + (steps - 1). A failed ASSERT here leaves only this
    // helper, not the calling test.
    ASSERT_EQ(rig.Command(TextStep(53, {-1, -1, -1, 0, 0, -1}, "3", "4", "5")), 0);
    for (int i = 1; i < steps; ++i)
        ASSERT_EQ(rig.Command(TStep(111, {0, 1, -1, 0, 0, -1})), 0);
}

TEST(ReplayListing, NumbersAreZeroPaddedToTheWidthOfTheLastNumber) {
    struct Case {
        int steps;
        const char *first, *last;
    } cases[] = {
        {9, "00: ", "08: "}, {100, "00: ", "99: "}, {101, "000: ", "100: "}, {120, "000: ", "119: "}};
    // Numbers start at 0, so 100 steps end at 99 and fit two digits, while 101 steps end at 100
    // and widen every number to three. Nine steps still get two digits, the minimum.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        TEngineRig rig;
        SegmentHistory(rig, c.steps);
        TLines lines;
        rig.Replay({&lines});
        ASSERT_EQ(lines.lines.size(), static_cast<size_t>(c.steps));
        // rfind with position 0 can match only at the start, which makes it a prefix test.
        EXPECT_EQ(lines.lines.front().rfind(c.first, 0), 0u) << lines.lines.front();
        EXPECT_EQ(lines.lines.back().rfind(c.last, 0), 0u) << lines.lines.back();
        const std::string colour = Cp1252ToUtf8(ExecStrings().Get(StringColourNameFirst + 1));
        EXPECT_EQ(lines.lines[1].substr(std::strlen(c.first)),
                  "segmento AB (cor " + colour + ", espessura 1, estilo sólido)\r\n");
    }
    EXPECT_EQ(ListingNumberWidth(99), 2);
    EXPECT_EQ(ListingNumberWidth(100), 3);
    EXPECT_EQ(ListingNumberWidth(999), 3);
    EXPECT_EQ(ListingNumberWidth(1000), 4);
}

TEST(ReplayListing, FailingStepsReadImpossibleAndTheMarkHidesTheFirstSteps) {
    TEngineRig rig;
    SegmentHistory(rig, 4);
    // A step that now fails: its point is gone.
    TStep broken(111, {0, 60, 0, 0, -1});
    // The step goes straight into the history without being run as a command, so its number is set
    // by hand to follow steps 0 to 3.
    broken.number = 4;
    rig.history.AppendRead(broken);
    TLines lines;
    TReplayRequest request{&lines};
    request.initialMark = 1;
    rig.Replay(request);
    ASSERT_EQ(lines.lines.size(), 3u);
    EXPECT_EQ(lines.lines[0].substr(0, 4), "02: ");
    EXPECT_EQ(lines.lines[2], "04: passo impossível\r\n");
    EXPECT_EQ(rig.model.LastSegment(), 6); // the failed segment is reserved, hidden
    EXPECT_FALSE(rig.model.segments[6].shown);
}

TEST(ReplayListing, TheListingStopsAtItsCapWhileTheReplayRunsOn) {
    TEngineRig rig;
    SegmentHistory(rig, 1500);
    TLines lines;
    ASSERT_EQ(rig.Replay({&lines}), 1500);
    EXPECT_GE(lines.chars, ListingCapChars);
    // Without its last line the listing is still under the cap, so the line that crosses it is
    // written whole and nothing follows.
    EXPECT_LT(lines.chars - lines.lines.back().size(), ListingCapChars);
    EXPECT_LT(lines.lines.size(), 1500u);
    EXPECT_EQ(rig.model.LastSegment(), 3 + 1499 - 1);
}

TEST(ReplayListing, ReplayCanStopAfterAGivenStep) {
    TEngineRig rig;
    SegmentHistory(rig, 10);
    TReplayRequest request;
    // The position is zero-based and inclusive: steps 0 to 4 run, which makes five. The history
    // itself keeps all ten.
    request.lastPosition = 4;
    EXPECT_EQ(rig.Replay(request), 5);
    EXPECT_EQ(rig.model.LastSegment(), 2 + 4);
    EXPECT_EQ(rig.history.Count(), 10);
}

// --- slow motion --------------------------------------------------------------------

struct TScriptedKeys : TSlowMotion {
    explicit TScriptedKeys(std::vector<int> k) : keys(std::move(k)) {}
    void ShowStep(const TFigureModel& model, int position) override {
        shown.push_back(position);
        // Recording the last segment at each stop shows that a step has already been executed when
        // it is displayed.
        segments.push_back(model.LastSegment());
    }
    // Once the script runs out, a space is returned, so the replay moves on instead of waiting
    // forever.
    int WaitKey() override { return next < keys.size() ? keys[next++] : ' '; }
    std::vector<int> keys;
    size_t next = 0;
    std::vector<int> shown, segments;
};

TEST(ReplaySlowMotion, KeysAdvanceAndSOrQFinishTheRest) {
    EXPECT_EQ(SlowMotionKeyAction(' '), TSlowMotionKey::Next);
    for (int key : {'S', 's', 'Q', 'q'})
        EXPECT_EQ(SlowMotionKeyAction(key), TSlowMotionKey::Finish);
    for (int key : {int{'x'}, int{'\r'}, 27, 0})
        EXPECT_EQ(SlowMotionKeyAction(key), TSlowMotionKey::Ignore);

    for (int stop : {'S', 'Q'}) {
        TEngineRig rig;
        SegmentHistory(rig, 8);
        // Space, an ignored key, space, then the stop key after the third step.
        TScriptedKeys keys({' ', 'x', ' ', stop});
        TReplayRequest request;
        request.slowMotion = &keys;
        EXPECT_EQ(rig.Replay(request), 8);
        // The ignored 'x' neither advances nor shows step 1 again. After the stop key, steps 3 to
        // 7 run without being shown, yet all eight are counted.
        EXPECT_EQ(keys.shown, (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(keys.segments, (std::vector<int>{2, 3, 4}));
        EXPECT_TRUE(rig.replayer.SlowMotionFinished());
        EXPECT_EQ(rig.model.LastSegment(), 2 + 7);
    }
}

// --- allocation ----------------------------------------------------------------------

struct TReservedSink : TListingSink {
    // Room is reserved up front so that appending lines does not allocate during the counted
    // passes; twice the cap leaves space for the line that crosses it.
    TReservedSink() { text.reserve(2 * ListingCapChars); }
    void Line(std::string_view line) override { text += line; }
    std::string text;
};

TEST(ReplayAllocation, SecondAndLaterReplaysAllocateNothing) {
    TEngineRig rig(31);
    kvtest::TStepMix mix(rig, 31);
    mix.Add(300);
    TReservedSink sink;
    // Both kinds of replay, with and without a listing, run once uncounted so that buffers can
    // grow to their working size first.
    rig.Replay();
    rig.Replay({&sink});
    for (int pass = 0; pass < 3; ++pass) {
        // Clearing keeps the reserved capacity in practice; without it the text would pile up over
        // the passes and could outgrow the reserve.
        sink.text.clear();
        kvtest::StartCountingAllocations();
        rig.Replay();
        rig.Replay({&sink});
        EXPECT_EQ(kvtest::StopCountingAllocations(), 0) << "pass " << pass;
    }
    // Guards against an empty pass: the counted replays must really have produced a listing.
    EXPECT_FALSE(sink.text.empty());
}

} // namespace
