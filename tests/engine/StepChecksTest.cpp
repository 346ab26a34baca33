// Stored steps checked before a history is taken: each value at the last index of
// its table passes and one past it does not; a kind's own shapes come first; every
// shape names a type its kind executes.

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "StepMix.h"
#include "engine/exec/BasicSteps.h"
#include "engine/exec/CommonRows.h"
#include "engine/exec/Replay.h"
#include "engine/exec/StepChecks.h"
#include "plane/PlaneKinds.h"

using namespace kv;

namespace {

// Checks two separate guards on stored steps. The first compares a step's references with the
// capacities of the tables and needs no figure; the second asks whether the objects a step names
// exist in a given model, and the replayer applies it before each step when the request says so.
// Both read a step through the shapes of its type, which tell what each reference means, so the
// last test holds the shapes against the executor tables. In the first test each TCase edits a
// fresh segment step and states the expected answer.
struct TCase {
    const char* what;
    std::function<void(TStep&)> set;
    bool fits;
};

// The common starting point of the capacity rows: a segment from point 0 to point 1. Its own row
// shows that it passes unchanged, so where another row is refused, that row's edit is the reason.
TStep SegmentStep() {
    return TStep(111, {0, 1, 0, 0, -1});
}

// The step with references first, first + 1, ... set to the values.
TStep SlotsFrom(TStep step, int first, std::initializer_list<int16_t> values) {
    // The step came in by value, so the caller's copy stays as it was. The values have to end
    // within the step's references; nothing here checks that.
    for (int16_t v : values)
        step.refs[first++] = v;
    return step;
}

TEST(StepChecks, EachIndexUpToTheLastOfItsTable) {
    const TExecutorTable table(EngineCommonRows(), PlaneExecutorRows());
    const TFigureCapacities caps;
    // Most rows sit on either side of a limit. With the default capacities the last indices are
    // 7877 for points, 9000 for lines and 1000 for circles. A reference of -1 stands for no object
    // and passes, while -2 does not. A type has to have an executor in this table, whatever its
    // references hold.
    const TCase cases[] = {
        {"segment as made", [](TStep&) {}, true},
        {"point 7877", [](TStep& s) { s.refs[1] = 7877; }, true},
        {"point 7878", [](TStep& s) { s.refs[1] = 7878; }, false},
        {"point -1", [](TStep& s) { s.refs[0] = -1; }, true},
        {"point -2", [](TStep& s) { s.refs[0] = -2; }, false},
        {"style references are no indices", [](TStep& s) { s.refs[2] = 30000; }, true},
        {"unknown type", [](TStep& s) { s.type = 9999; }, false},
        {"negative type", [](TStep& s) { s.type = -3; }, false},
        {"type without executor", [](TStep& s) { s.type = 23; }, false},
        {"a solid's type", [](TStep& s) { s.type = 301; }, false},
        {"last point 7877", [](TStep& s) { s.lastPoint = 7877; }, true},
        {"last point 7878", [](TStep& s) { s.lastPoint = 7878; }, false},
        {"last point -2", [](TStep& s) { s.lastPoint = -2; }, false},
        {"last line 9000", [](TStep& s) { s.lastSegment = 9000; }, true},
        {"last line 9001", [](TStep& s) { s.lastSegment = 9001; }, false},
        {"last circle 1000", [](TStep& s) { s.lastCircle = 1000; }, true},
        {"last circle 1001", [](TStep& s) { s.lastCircle = 1001; }, false},
        {"point on line 9000",
         [](TStep& s) {
             // The type decides which table a reference is held against: reference 2 is a line for
             // type 101 and a circle for type 102, so 1001 would pass here and fails there.
             s = TStep(101, {0, 1, 9000});
         },
         true},
        {"point on line 9001",
         [](TStep& s) {
             s = TStep(101, {0, 1, 9001});
         },
         false},
        {"point on circle 1001",
         [](TStep& s) {
             s = TStep(102, {0, 1, 1001});
         },
         false},
        {"hypercycle 25", [](TStep& s) { s = TStep(207, {25}); }, true},
        {"hypercycle 26", [](TStep& s) { s = TStep(207, {26}); }, false},
        {"horocycle 26", [](TStep& s) { s = TStep(209, {26}); }, false},
        {"pen count 36",
         [](TStep& s) {
             // Reference 0 is the number of objects and may go up to PenObjectsPerStep; the
             // objects themselves start at reference 4.
             s = TStep(160, {PenObjectsPerStep, 1, 0, 1});
         },
         true},
        {"pen count 37",
         [](TStep& s) {
             s = TStep(160, {PenObjectsPerStep + 1, 1, 0, 1});
         },
         false},
        {"pen circle 1001",
         [](TStep& s) {
             s = TStep(160, {1, 1, 0, 1});
             s.refs[4] = 1001;
         },
         false},
        {"pen line 1001",
         [](TStep& s) {
             // The same number as in the row before, refused there as a circle. Variant 1 makes
             // the objects lines, whose last index is 9000, so 1001 fits.
             s = TStep(160, {1, 1, 0, 1});
             s.refs[4] = 1001;
             s.variant = 1;
         },
         true},
        {"deleted line 9001",
         [](TStep& s) {
             s = TStep(142, {0, 1, 9001});
         },
         false},
        {"deletions end at the first negative point",
         [](TStep& s) {
             // The list is read in threes: two points and a line. The first three are (0, 1, 5);
             // the next start with -1, which ends the list, so both 30000s are left unread.
             s = TStep(142, {0, 1, 5, -1, 30000, 30000});
         },
         true},
        {"chain of 51 circles",
         [](TStep& s) {
             s = TStep(169, {ChainMaxCircles + 1, 0});
         },
         false},
        {"plane: deleted point 7878",
         [](TStep& s) {
             s = TStep(141, {0, 7878});
         },
         false},
        {"plane: deleted points end at -1",
         [](TStep& s) {
             // Here the list holds points alone, and the 7878 behind the end mark is not looked
             // at.
             s = TStep(141, {0, -1, 7878});
         },
         true},
        {"plane: tangent circle 1001",
         [](TStep& s) {
             s = TStep(136, {0, 1, 1001});
         },
         false},
        {"plane: grid of 50",
         [](TStep& s) {
             // Both counts are bounded by 50 separately; the next row exceeds it in the second one
             // only.
             s = TStep(66, {50, 50});
         },
         true},
        {"plane: grid of 51",
         [](TStep& s) {
             s = TStep(66, {50, 51});
         },
         false},
        {"plane: tangent circles made into slot 1000",
         [](TStep& s) {
             // Reference 9 receives a circle the step makes. It is still an index into the circle
             // table, so a stored value is bounded like any other.
             s = TStep(133, {0, 1, 2});
             s.refs[9] = 1000;
         },
         true},
        {"plane: tangent circles made into slot 1001",
         [](TStep& s) {
             s = TStep(133, {0, 1, 2});
             s.refs[9] = 1001;
         },
         false},
        {"plane: vector sum of 19 pairs", [](TStep& s) { s = TStep(208, {19}); }, true},
        {"plane: vector sum of 20 pairs", [](TStep& s) { s = TStep(208, {20}); }, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new step for every row, so that no edit carries over to the next.
        TStep s = SegmentStep();
        c.set(s);
        EXPECT_EQ(StoredStepFits(s, table, PlaneStepShapes(), caps), c.fits);
    }
    // A table of smaller curve capacities bounds the same references lower.
    TFigureCapacities small;
    // The capacity is a count, not a last index: with 10 circles, index 9 fits and 10 does not.
    small.circles = 10;
    EXPECT_FALSE(StoredStepFits(TStep(102, {0, 1, 10}), table, PlaneStepShapes(), small));
    EXPECT_TRUE(StoredStepFits(TStep(102, {0, 1, 9}), table, PlaneStepShapes(), small));
}

TEST(StepChecks, FirstUnfitStepOfAHistory) {
    const TExecutorTable table(EngineCommonRows(), PlaneExecutorRows());
    std::vector<TStep> steps = {SegmentStep(), SegmentStep(), SegmentStep()};
    EXPECT_EQ(FirstUnfitStep(steps, table, PlaneStepShapes(), {}), -1);
    // Two steps are spoiled in different ways, one by a point index and one by its type. The
    // answer is the index of the earlier one, 1; a history without a bad step gives -1.
    steps[1].refs[0] = 30000;
    steps[2].type = 9999;
    EXPECT_EQ(FirstUnfitStep(steps, table, PlaneStepShapes(), {}), 1);
}

// As a read history is replayed, a step may name only the objects that exist before
// it: points 0..2, line 0 and circle 0 here. Label codes, styles and counts are no
// such names.
TEST(StepChecks, ReplayedStepsNameOnlyObjectsThatExistBeforeThem) {
    TFigureModel m;
    for (int i = 0; i < 3; ++i)
        m.AddPoint(i, 0, 0, -1);
    m.AddSegment(0, 1);
    m.AddCircle(0, 2, 360);
    // Variant 1 makes reference 4 a line, so 0 names the existing line, and the copy below,
    // changed to 1, names one that is absent.
    TStep penLine(160, {1, 1, 0, 1, 0});
    penLine.variant = 1;
    TStep penLine1 = penLine;
    penLine1.refs[4] = 1;
    // The numbers are small enough for any table, so a refusal here comes from the model's
    // contents. Type 141 with {0, 2, -1, 3} passes because point 3 stands behind the end mark, and
    // 7000 passes in type 121 because it is a label code. Hypercycle 0 is refused because the
    // model holds none.
    const struct {
        const char* what;
        TStep step;
        bool fits;
    } cases[] = {
        {"segment of points 0 and 2", TStep(111, {0, 2, 0, 0, -1}), true},
        {"segment to point 3", TStep(111, {0, 3, 0, 0, -1}), false},
        {"point on line 0", TStep(101, {0, 1, 0}), true},
        {"point on line 1", TStep(101, {0, 1, 1}), false},
        {"point on circle 1", TStep(102, {0, 2, 1}), false},
        {"intersection of lines 0 and 1", TStep(103, {0, 1, 0, 2, 0, 1}), false},
        {"tangent at a point of circle 0", TStep(136, {0, 2, 0}), true},
        {"tangent to circle 1", TStep(136, {0, 2, 1}), false},
        {"deleted points up to the end mark", TStep(141, {0, 2, -1, 3}), true},
        {"deleted point 3", TStep(141, {0, 3}), false},
        {"deleted circle 0", TStep(143, {0, 2, 0}), true},
        {"deleted line 1", TStep(142, {0, 1, 1}), false},
        {"pens on line 0", penLine, true},
        {"pens on line 1", penLine1, false},
        {"vector sum ending at point 3", TStep(208, {1, 0, 1, 3}), false},
        {"point on hypercycle 0 of no hyperbolic figure", TStep(207, {0}), false},
        {"free point with label code 7000", TStep(121, {7000}), true},
        {"renamed label of point 2", TStep(120, {5, 2, 7000}), true},
        {"style references are no names", TStep(111, {0, 1, 30000, 30000, 30000}), true},
        {"a grid of 50 makes its own points", TStep(66, {50, 50}), true},
        {"a step without fixed roles", TStep(53, {-1, -1, -1, 0, 0, -1}), true},
        // The tangent circles keep the three circles they make in references 7..9:
        // results, not names; the Soddy circles read the given circles there.
        {"tangent circles making circles 1..3", SlotsFrom(TStep(133, {0, 1, 2}), 7, {1, 2, 3}), true},
        {"Soddy circles of circles 1..3", SlotsFrom(TStep(127, {0, 1, 2}), 7, {1, 2, 3}), false},
        {"Soddy circles of circle 0", SlotsFrom(TStep(127, {0, 1, 2}), 7, {0, 0, 0}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StepNamesExistingObjects(c.step, PlaneStepShapes(), m), c.fits);
    }
    // On an empty figure the first step names nothing that exists.
    TFigureModel empty;
    // Points 0 and 1 do not exist yet. The 0 of the free point below is a label code, so that step
    // can open a history.
    EXPECT_FALSE(StepNamesExistingObjects(TStep(111, {0, 1, 0, 0, -1}), PlaneStepShapes(), empty));
    EXPECT_TRUE(StepNamesExistingObjects(TStep(121, {0}), PlaneStepShapes(), empty));
}

// The replay of a read history stops before the first step naming an object the
// figure does not hold yet, and says which; other replays run every step.
TEST(StepChecks, ReplayStopsBeforeAStepNamingAnAbsentObject) {
    kvtest::TEngineRig rig;
    // Each run of this step makes three points and three sides, so the first one provides points
    // 0..2 and the second one 3..5.
    const TStep triangle = kvtest::TextStep(53, {-1, -1, -1, 0, 0, -1}, "3", "4", "5");
    std::vector<TStep> steps = {triangle, TStep(111, {0, 3, 0, 0, -1}), triangle,
                                TStep(111, {0, 3, 0, 0, -1})};
    TReplayRequest request;
    request.refuseAbsentObjects = true;
    // The result is the number of steps run. The triangle ran, and the step at index 1 was refused
    // because point 3 is missing, so the count and the refused index are both 1 and the figure
    // keeps the triangle.
    EXPECT_EQ(rig.replayer.Replay(steps, request), 1);
    EXPECT_EQ(rig.replayer.RefusedStep(), 1);
    EXPECT_EQ(rig.model.LastPoint(), 2);
    // The segment moved after the triangle that makes point 3 is taken.
    std::swap(steps[1], steps[2]);
    // The same replayer starts again from an empty figure and forgets the earlier refusal. Two
    // triangles and two segments give 3 + 3 + 2 = 8 lines, the last with index 7.
    EXPECT_EQ(rig.replayer.Replay(steps, request), 4);
    EXPECT_EQ(rig.replayer.RefusedStep(), -1);
    EXPECT_EQ(rig.model.LastSegment(), 7); // three sides each, then the two segments
    // Without the request every step runs (the misplaced one fails on its own).
    std::swap(steps[1], steps[2]);
    EXPECT_EQ(rig.replayer.Replay(steps), 4);
    EXPECT_EQ(rig.replayer.RefusedStep(), -1);
}

TEST(StepChecks, EveryShapeNamesATypeItsKindExecutes) {
    const TExecutorTable plane(EngineCommonRows(), PlaneExecutorRows());
    // The engine's own shapes are held against the common rows without any plane rows, so a shape
    // that depends on a plane executor fails here.
    const TExecutorTable common(EngineCommonRows(), {});
    // Finding a row is not enough. A virtual row still supplied by the base level does not count
    // as an executor; it counts once a kind supplies it.
    auto executes = [](const TExecutorTable& t, int type) {
        const TExecutorTable::TRow* row = t.Find(type);
        return row && !(row->isVirtual && row->suppliedBy == ExecLevelBase);
    };
    for (const TStepShape& s : EngineStepShapes())
        EXPECT_TRUE(executes(common, s.type)) << s.type;
    for (const TStepShape& s : PlaneStepShapes()) {
        EXPECT_TRUE(executes(plane, s.type)) << s.type;
        // The shape holds one character for each reference, so a longer string would describe
        // references a step does not have.
        EXPECT_LE(std::char_traits<char>::length(s.refs), size_t(StepRefCount)) << s.type;
    }
}

} // namespace
