/*
 * Brings a hyperbolic figure to the limit of one table, or of one line's point list, and runs a
 * construction that needs more room than is left. TNearlyFullWin supplies the same figure in both
 * models and the methods that use up the room; EndsOf records where the tables end, before and
 * after the run. The order is fixed: build, fill, record, run, record again. The second test
 * leaves just enough room for some of the same constructions, which pins down where each limit
 * lies.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kernel/Capacities.h"
#include "plane/support/HypReference.h"
#include "plane/support/PlaneTestWin.h"

using namespace kv;
using kvtest::TPlaneTestWin;

namespace {

// A, B on line 0, C off it, D free, E, F on line 1 (which never meets line 0); the
// points given in the disk and placed in the window's model.
struct TNearlyFullWin : TPlaneTestWin {
    // The order of the points matters: they take indices 0 to 5 and the labels A to F by which the
    // creators are called. FromDisk carries them into the chosen model, so one set of expectations
    // serves both.
    explicit TNearlyFullWin(bool halfPlane) : TPlaneTestWin(true, halfPlane) {
        const TVec2 disk[] = {{-0.5, 0}, {0.5, 0}, {0.1, 0.3}, {0.2, -0.4}, {-0.5, 0.5}, {0.5, 0.5}};
        for (const TVec2& d : disk) {
            const TVec2 p = kvtest::FromDisk(halfPlane, d);
            Point(p.x, p.y);
        }
        Line(0, 1);
        Line(4, 5);
    }

    // The argument is the last index to be used, not a count: MaxPoints - 1 fills the table and
    // MaxPoints - 2 leaves one slot. The added points all share one spot, which is valid in the
    // disk and in the half-plane.
    void FillPointsTo(int last) {
        while (Figure().LastPoint() < last)
            Point(0, 0.5);
    }
    void FillLines() {
        TFigureModel& f = Figure();
        f.ReserveObjects(0, f.SegmentCap() - f.LastSegment(), 0, 0, 0);
    }
    // An empty table ends at -1, so this reserves cap + 1 rows and leaves none.
    void FillHypercycles() {
        TFigureModel& f = Figure();
        f.ReserveObjects(0, 0, 0, f.HypercycleCap() - f.LastHypercycle(), 0);
    }
    void FillHorocycles() {
        TFigureModel& f = Figure();
        f.ReserveObjects(0, 0, 0, 0, f.HorocycleCap() - f.LastHorocycle());
    }
    // The line lists as many points as a line can: its own ends first and last.
    void FillLine(int line) {
        TSegmentRec& r = Figure().segments[line];
        // Both ends must be read before the count and the slots change. A list 0, 1 becomes 0, 0,
        // ..., 0, 1, so the line still runs between its own points.
        const int16_t first = r.points[0], last = r.LastPoint();
        r.count = MaxPointsOnSegment;
        for (int k = 1; k + 1 < MaxPointsOnSegment; ++k)
            r.points[k] = first;
        r.points[MaxPointsOnSegment - 1] = last;
    }
};

struct TEnds {
    int points, segments, circles, hypercycles, horocycles, onFirstLine, onSecondLine;
    bool operator==(const TEnds&) const = default;
};

// The values are matched to the fields by position and all are ints, so a changed order here or in
// TEnds would compile unnoticed.
TEnds EndsOf(const TFigureModel& f) {
    return {f.LastPoint(),     f.LastSegment(),     f.LastCircle(),     f.LastHypercycle(),
            f.LastHorocycle(), f.segments[0].count, f.segments[1].count};
}

// Gives a failed comparison readable numbers, in the field order of TEnds; gtest would show the
// plain struct as bytes.
std::string Describe(const TEnds& e) {
    return std::to_string(e.points) + "/" + std::to_string(e.segments) + "/" + std::to_string(e.circles) +
           "/" + std::to_string(e.hypercycles) + "/" + std::to_string(e.horocycles) + "/" +
           std::to_string(e.onFirstLine) + "/" + std::to_string(e.onSecondLine);
}

} // namespace

// A creator whose step fails at nearly full tables gives back exactly what its
// executor took: no object of the figure goes with it, nothing stays in a line.
TEST(PointCreatorRollBack, AFailedStepLeavesEveryTableAsItWas) {
    using Fill = std::function<void(TNearlyFullWin&)>;
    using Run = std::function<int16_t(TNearlyFullWin&)>;
    const Run parallel = [](TNearlyFullWin& w) { return w.PointCreators().DoHyperbolicParallel("AB", "C"); };
    const Run hypercycle = [](TNearlyFullWin& w) { return w.PointCreators().DoEquidistantCurve("AB", "C"); };
    const Run horocycle = [](TNearlyFullWin& w) { return w.PointCreators().DoHorocycle("AB", "B"); };
    // The two lines must not meet, or the step could be refused for its geometry instead of for
    // lack of room.
    const Run perpendicular = [](TNearlyFullWin& w) {
        return w.PointCreators().DoCommonPerpendicular("AB", "EF");
    };
    const Run polygon = [](TNearlyFullWin& w) {
        return w.PointCreators().DoPointOnPolygon("ABCD", "0.5", 2);
    };
    struct Case {
        const char* name;
        Fill fill;
        Run run;
    };
    // Parallels and the perpendicular need two points, so one free slot is enough to begin but not
    // to finish, which is where a partial result could stay behind.
    const Case cases[] = {
        {"parallels, one point free", [](TNearlyFullWin& w) { w.FillPointsTo(MaxPoints - 2); }, parallel},
        {"parallels, no point free", [](TNearlyFullWin& w) { w.FillPointsTo(MaxPoints - 1); }, parallel},
        {"parallels, full line table", [](TNearlyFullWin& w) { w.FillLines(); }, parallel},
        {"hypercycle, full table", [](TNearlyFullWin& w) { w.FillHypercycles(); }, hypercycle},
        {"horocycle, full table", [](TNearlyFullWin& w) { w.FillHorocycles(); }, horocycle},
        {"perpendicular, one point free", [](TNearlyFullWin& w) { w.FillPointsTo(MaxPoints - 2); },
         perpendicular},
        {"perpendicular, full line table", [](TNearlyFullWin& w) { w.FillLines(); }, perpendicular},
        {"perpendicular, first line full", [](TNearlyFullWin& w) { w.FillLine(0); }, perpendicular},
        {"perpendicular, second line full", [](TNearlyFullWin& w) { w.FillLine(1); }, perpendicular},
        {"polygon point, no point free", [](TNearlyFullWin& w) { w.FillPointsTo(MaxPoints - 1); }, polygon},
    };
    for (bool halfPlane : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (halfPlane ? ", half-plane" : ", disk"));
            // A new window for each case, so no fill carries over into the next.
            TNearlyFullWin w(halfPlane);
            c.fill(w);
            // Recorded after the fill, since the filled state is what the failed step must leave.
            const TEnds before = EndsOf(w.Figure());
            const int steps = w.History().Count();
            // Any refusal code will do. The check does not stop the test, so the tables are still
            // compared if the step wrongly succeeds.
            EXPECT_NE(c.run(w), 0);
            const TEnds after = EndsOf(w.Figure());
            EXPECT_EQ(after, before) << Describe(after) << " instead of " << Describe(before);
            EXPECT_EQ(w.History().Count(), steps);
            // The figure's points keep their labels.
            EXPECT_EQ(w.FindLabel("C"), 2);
            EXPECT_EQ(w.FindLabel("F"), 5);
        }
    }
}

// The same creators with room succeed, so the refusals above come from the tables.
TEST(PointCreatorRollBack, WithRoomTheSameStepsAreMade) {
    for (bool halfPlane : {false, true}) {
        SCOPED_TRACE(halfPlane ? "half-plane" : "disk");
        TNearlyFullWin w(halfPlane);
        // Leaves two slots: the parallels take both, moving the end from MaxPoints - 3 to
        // MaxPoints - 1.
        w.FillPointsTo(MaxPoints - 3);
        EXPECT_EQ(w.PointCreators().DoHyperbolicParallel("AB", "C"), 0);
        EXPECT_EQ(w.Figure().LastPoint(), MaxPoints - 1);
        TNearlyFullWin v(halfPlane);
        // Reserving cap rows in an empty table ends it at cap - 1, one row short of full. The
        // hypercycle and the horocycle each take that last row, so both tables end at their cap
        // below.
        v.Figure().ReserveObjects(0, 0, 0, v.Figure().HypercycleCap(), v.Figure().HorocycleCap());
        EXPECT_EQ(v.PointCreators().DoEquidistantCurve("AB", "C"), 0);
        EXPECT_EQ(v.PointCreators().DoHorocycle("AB", "B"), 0);
        EXPECT_EQ(v.PointCreators().DoCommonPerpendicular("AB", "EF"), 0);
        EXPECT_EQ(v.Figure().LastHypercycle(), v.Figure().HypercycleCap());
        EXPECT_EQ(v.Figure().LastHorocycle(), v.Figure().HorocycleCap());
    }
}
