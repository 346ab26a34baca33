#pragma once
// For the property tests of the construction kinds: random edits of a window's figure
// (steps run as commands, undo, redo) with entries put in the lists kept beside the
// history, and what a document saved after them must show when it is opened again.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "engine/io/EngineBlocks.h"
#include "engine/model/EngineModel.h"
#include "engine/win/Figr10Win.h"
#include "kernel/BinaryIO.h"

namespace kvtest {

inline int RandomBelow(std::mt19937& rng, int n) {
    return n <= 0 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(n));
}

// A point of the figure, -1 when it has none.
inline int16_t AnyPoint(const kv::TFigureModel& f, std::mt19937& rng) {
    return f.LastPoint() < 0 ? int16_t{-1} : static_cast<int16_t>(RandomBelow(rng, f.LastPoint() + 1));
}

// A step run as a command runs it: committed, or everything given back. Its code.
inline int16_t RunAsCommand(kv::TFigr10Win& w, const kv::TStep& step) {
    kv::TStepTransaction txn = w.BeginSteps();
    w.History().BeginStep(step);
    txn.Run(true);
    return txn.Commit(kv::TCommitPolicy::Quiet) ? int16_t{0} : txn.Code();
}

// Undo (kind 0) or redo (-1) as the menu runs them; nothing to undo or redo is no error.
inline void UndoOrRedo(kv::TFigr10Win& w, std::mt19937& rng) {
    w.UndoRedo(RandomBelow(rng, 3) == 0 ? -1 : 0);
}

// One to three points of the figure into the macro's given or result list, or the
// temporary trace where the kind keeps one.
inline void RandomEngineListEntry(kv::TEngineModel& m, std::mt19937& rng, bool withTrace) {
    const kv::TFigureModel& f = *m.figure;
    if (f.LastPoint() < 0) return;
    std::vector<int16_t> points(static_cast<size_t>(1 + RandomBelow(rng, 3)));
    for (int16_t& p : points)
        p = AnyPoint(f, rng);
    kv::TMacroPointList* lists[] = {&m.macro.given, &m.macro.result, &m.tracedPoints};
    ASSERT_TRUE(kv::SetMacroPointList(*lists[RandomBelow(rng, withTrace ? 3 : 2)], points));
}

// No entry of the engine's lists names a point past the figure's last.
inline ::testing::AssertionResult EngineListsWithinTable(const kv::TEngineModel& m) {
    const int last = m.figure->LastPoint();
    for (const kv::TMacroPointList* list : {&m.tracedPoints, &m.macro.given, &m.macro.result})
        for (int16_t p : *list)
            if (p > last) return ::testing::AssertionFailure() << "point " << p << " past " << last;
    return ::testing::AssertionSuccess();
}

// The history as the document stores it.
inline std::vector<uint8_t> HistoryBytes(kv::TFigr10Win& w) {
    kv::TBinaryWriter out;
    kv::WriteHistoryBlock(out, std::as_const(w.History()).Steps());
    return out.Data();
}

// The same history and the same points, defined or not, to the last bit.
inline void ExpectSameHistoryAndPoints(kv::TFigr10Win& saved, kv::TFigr10Win& opened) {
    EXPECT_EQ(HistoryBytes(opened), HistoryBytes(saved));
    const kv::TFigureModel &a = saved.Figure(), &b = opened.Figure();
    ASSERT_EQ(b.LastPoint(), a.LastPoint());
    const bool space = a.IsThreeDimensional();
    for (int i = 0; i <= a.LastPoint(); ++i) {
        EXPECT_EQ(b.defined[i], a.defined[i]) << "point " << i;
        if (!a.defined[i]) continue;
        if (space) {
            EXPECT_TRUE(a.points3[i] == b.points3[i]) << "point " << i;
        } else {
            EXPECT_TRUE(a.points[i] == b.points[i]) << "point " << i;
        }
    }
}

} // namespace kvtest
