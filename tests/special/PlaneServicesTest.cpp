// What the windows built on the plane window (Voronoi, guessing game, tilings, colour
// demo) take from it, one row per promise, on a plane test window: picking or adding a
// point under the mouse, the coordinates editor's refusal, the replayed free point and
// random figures that keep the coordinates already in the table, the point drag that
// asks the window's domain, and the deletion of a point by the mouse.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "plane/support/PlaneTestWin.h"
#include "support/ScriptedMessages.h"

using namespace kv;

namespace {

// A Euclidean plane window whose domain a derived window may narrow, as the colour
// demo narrows it to its triangle.
class TServicesWin : public kvtest::TPlaneTestWin {
public:
    // A predicate set in `outside` replaces the plane window's own answer and is not combined with
    // it; while the function is empty the base class decides. The test is needed because calling
    // an empty std::function throws.
    bool IsOutsideDomain(TVec2 p) const override {
        return outside ? outside(p) : TPlaneTestWin::IsOutsideDomain(p);
    }
    // True for a position the window refuses. It starts empty, and the runner builds a new window
    // for each row, so a predicate set in one row does not reach the next.
    std::function<bool(TVec2)> outside;

    // The world position goes through PixelOf, so a handler sees a pixel. `button` is the one that
    // changed and `left` tells whether the left one is held, which is why a move in a drag passes
    // None with true.
    TMouseInfo At(TVec2 p, TMouseButton button, bool left) const { return Info(PixelOf(p), button, left); }
    // Runs the pending step as a replay would (first execution off) and commits it.
    int16_t RunAsReplay(int16_t type) {
        // The step has to be pending before RunPendingStep can work on it. When the run fails, the
        // pending step is dropped and its code returned, so the history is left without a
        // half-made step; otherwise the answer is that of the commit.
        History().BeginStep(type, {});
        const int16_t code = RunPendingStep(false);
        if (code != 0) {
            History().DropPending();
            return code;
        }
        return CommitStep();
    }
};

// Compares squared lengths, so 1e-20 allows a distance of 1e-10. A match gives the empty string
// and a miss gives the position found, so a row can return this result directly. A NaN coordinate
// fails the comparison and is reported as a miss.
std::string Near(TVec2 got, TVec2 want) {
    const TVec2 d = got - want;
    if (d.x * d.x + d.y * d.y < 1e-20L) return "";
    return "at " + std::to_string(static_cast<double>(got.x)) + "," +
           std::to_string(static_cast<double>(got.y));
}

struct TServiceRow {
    const char* promise;
    std::function<std::string(TServicesWin&)> check; // "" when the promise holds
};

const TServiceRow ServiceRows[] = {
    {"PickOrAddPoint in empty space commits a free point (step 121) there and answers 0",
     [](TServicesWin& w) -> std::string {
         const int16_t code = w.PickOrAddPoint({1, 2});
         if (code != 0) return "code " + std::to_string(code);
         // The count is tested first, so Last() is dereferenced only when there is exactly one
         // step.
         if (w.History().Count() != 1 || w.History().Last()->type != 121) return "no committed step 121";
         return Near(w.Figure().points[0], {1, 2});
     }},
    {"PickOrAddPoint within 4 pixels in x and y answers 1000 + the point's index and makes nothing",
     [](TServicesWin& w) -> std::string {
         w.PickOrAddPoint({1, 2});
         // 0.02 units a pixel: 3.5 pixels each way, then 4.5 pixels in x only.
         const int16_t hit = w.PickOrAddPoint({1.07L, 2.07L});
         // The first point has index 0, hence 1000 + 0. At 3.5 pixels on both axes the mouse is
         // about 4.95 pixels away in a straight line, so this hit would fail if the reach were a
         // circle of radius 4.
         if (hit != 1000) return "hit " + std::to_string(hit);
         if (w.Figure().LastPoint() != 0) return "a point was made on the hit";
         // Leaving the reach on one axis is enough to miss, even with y equal. The new point takes
         // slot 1.
         if (w.PickOrAddPoint({1.09L, 2}) != 0 || w.Figure().LastPoint() != 1)
             return "no new point beyond reach";
         return "";
     }},
    {"PickOrAddPoint on a full point table answers 4 and makes nothing",
     [](TServicesWin& w) -> std::string {
         // Reserving the slots fills the table without running a step, so the history is still
         // empty and its count can show below that the refused point committed nothing.
         w.Figure().ReserveObjects(MaxPoints, 0, 0, 0, 0);
         const int16_t code = w.PickOrAddPoint({1, 2});
         if (code != 4) return "code " + std::to_string(code);
         return w.History().Count() == 0 ? "" : "a step was committed";
     }},
    {"EditPointCoordinates of a point not made by coordinates answers 18",
     [](TServicesWin& w) -> std::string {
         w.PickOrAddPoint({1, 2});
         const int16_t code = w.EditPointCoordinates(0);
         return code == 18 ? "" : "code " + std::to_string(code);
     }},
    {"a replayed free point (121) stands where the table says, as a dragged site does",
     [](TServicesWin& w) -> std::string {
         w.PickOrAddPoint({1, 2});
         // Writes the table directly, with no step for the move. The replay must leave the point
         // here and not bring it back to {1, 2}, where it was first made.
         w.Figure().points[0] = {-3, 0.5L};
         w.ReplayHistory(nullptr, 0);
         if (!w.Figure().IsPointDefined(0)) return "not defined";
         return Near(w.Figure().points[0], {-3, 0.5L});
     }},
    {"a random triangle (60) run as a replay keeps the three written vertices, group 0, three sides",
     [](TServicesWin& w) -> std::string {
         const TVec2 v[3] = {{0, 0}, {2, 0}, {0, 1.5L}};
         // The vertices go into slots 0 to 2 of an empty figure, the ones the step will use for
         // its points, and must be there before it runs.
         for (int i = 0; i < 3; ++i)
             w.Figure().points[i] = v[i];
         if (const int16_t code = w.RunAsReplay(60)) return "code " + std::to_string(code);
         // LastPoint is an index, so 2 means three points; the messages add 1 to give a count.
         if (w.Figure().LastPoint() != 2) return "points " + std::to_string(w.Figure().LastPoint() + 1);
         for (int i = 0; i < 3; ++i) {
             if (std::string s = Near(w.Figure().points[i], v[i]); !s.empty()) return s;
             if (w.Figure().defs[i].group != 0) return "group " + std::to_string(w.Figure().defs[i].group);
         }
         return w.Figure().LastSegment() == 2 ? "" : "sides " + std::to_string(w.Figure().LastSegment() + 1);
     }},
    {"a random rectangle (72) run as a replay keeps the four written vertices in a new group, four sides",
     [](TServicesWin& w) -> std::string {
         const TVec2 v[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
         for (int i = 0; i < 4; ++i)
             w.Figure().points[i] = v[i];
         // Read before the step runs, because making the group moves the counter on; the figure's
         // next group is the counter plus one.
         const int16_t group = static_cast<int16_t>(w.Figure().GroupCounter() + 1);
         if (const int16_t code = w.RunAsReplay(72)) return "code " + std::to_string(code);
         if (w.Figure().LastPoint() != 3) return "points " + std::to_string(w.Figure().LastPoint() + 1);
         for (int i = 0; i < 4; ++i) {
             if (std::string s = Near(w.Figure().points[i], v[i]); !s.empty()) return s;
             // The second test keeps 0, the value the triangle's free vertices carry, from passing
             // as a new group.
             if (w.Figure().defs[i].group != group || group < 1)
                 return "group " + std::to_string(w.Figure().defs[i].group);
         }
         return w.Figure().LastSegment() == 3 ? "" : "sides " + std::to_string(w.Figure().LastSegment() + 1);
     }},
    {"the point drag asks the window's IsOutsideDomain and ignores the positions it refuses",
     [](TServicesWin& w) -> std::string {
         // Refuses what lies right of x = 1: the move to {2, 1} must be ignored, while the one to
         // {0.5, 0.5} must be followed in the same drag.
         w.outside = [](TVec2 p) { return p.x > 1; };
         w.PickOrAddPoint({0, 0});
         w.OptionCommands().CmMouseMode(MouseModeDragPoints);
         w.EvLButtonDown(w.At({0, 0}, TMouseButton::Left, true));
         w.EvMouseMove(w.At({2, 1}, TMouseButton::None, true));
         // Both positions are read while the button is still down, so they show what the moves did
         // and not what the release does.
         const TVec2 refused = w.Figure().points[0];
         w.EvMouseMove(w.At({0.5L, 0.5L}, TMouseButton::None, true));
         const TVec2 taken = w.Figure().points[0];
         w.EvLButtonUp(w.At({0.5L, 0.5L}, TMouseButton::Left, false));
         if (!Near(refused, {0, 0}).empty()) return "moved outside: " + Near(refused, {0, 0});
         // At 0.02 units a pixel, 0.5 is exactly 25 pixels, so the trip through pixels loses
         // nothing and the tight tolerance of Near can be used.
         return Near(taken, {0.5L, 0.5L});
     }},
    {"MouseDeletePoint commits a step 141: the point is undefined, its label free, its slot kept",
     [](TServicesWin& w) -> std::string {
         w.PickOrAddPoint({0, 0});
         w.PickOrAddPoint({1, 1});
         // Taken while the point still exists, to be compared at the end with the code the figure
         // offers as free.
         const int16_t label = w.Figure().LabelCodeOf(0);
         w.SetMouseDeleteAllowed(true);
         const int16_t code = w.MouseDeletePoint(0);
         // Only a positive code counts as a failure here; zero and negative answers pass.
         if (code > 0) return "code " + std::to_string(code);
         if (w.History().Last()->type != 141) return "last step " + std::to_string(w.History().Last()->type);
         if (w.Figure().IsPointDefined(0)) return "still defined";
         // Two slots must remain, so the point at {1, 1} keeps index 1.
         if (w.Figure().LastPoint() != 1) return "slots " + std::to_string(w.Figure().LastPoint() + 1);
         // The replay goes through the creation of point 0 again as well as its deletion, and must
         // end with the point undefined.
         w.ReplayHistory(nullptr, 0);
         if (w.Figure().IsPointDefined(0)) return "defined again by the replay";
         return w.Figure().FreeLabelCode() == label ? "" : "label not free";
     }},
};

// The message script is shared, so it is cleared around each row. EXPECT_EQ lets the remaining
// rows run after a failure, and the trace names the promise that broke.
TEST(PlaneServices, EveryPromiseTheSpecialWindowsRelyOnHolds) {
    for (const TServiceRow& row : ServiceRows) {
        SCOPED_TRACE(row.promise);
        kvtest::Script().Clear();
        TServicesWin w;
        EXPECT_EQ(row.check(w), "");
        kvtest::Script().Clear();
    }
}

} // namespace
