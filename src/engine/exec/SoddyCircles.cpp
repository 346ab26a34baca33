/*
 * Builds up to two circles tangent to three mutually tangent ones, and keeps object numbering
 * steady between first execution and replay. The placement hooks gather the circles and solve for
 * two solutions, which pass through a shared work record. A first execution then looks for
 * solutions already in the figure and records the outcome in references 10 to 12, while a replay
 * reads that outcome back. What remains is checked for room before any point is added.
 */
#include "engine/exec/SoddyCircles.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/exec/TriangleText.h"
#include "engine/model/Lookups.h"
#include "kernel/Capacities.h"
#include "kernel/Vec2.h"

namespace kv {

// Both distances compared with r[i] run from centre i. With r = {3, 1, 2} and d = {3, 1, 2}, only
// circle 0 reaches past both other centres, so r becomes {-3, 1, 2} and the sums 2, 3 and 1 match
// their distances in size. The radii are changed in place, even when the result is
// CodeInconsistent.
int16_t SignTouchingRadii(Real r[3], const Real d[3], Real tolerance) {
    int enclosing = 0;
    for (int i = 0; i < 3; ++i) {
        if (d[(i + 1) % 3] < r[i] + tolerance && d[(i + 2) % 3] < r[i] + tolerance) {
            r[i] = -r[i];
            ++enclosing;
        }
    }
    if (enclosing > 1) return CodeInconsistent;
    for (int i = 0; i < 3; ++i)
        if (fabsl(fabsl(r[i] + r[(i + 1) % 3]) - d[(i + 2) % 3]) > tolerance) return CodeInconsistent;
    return 0;
}

TSoddyCounts StoredSoddyCounts(const TExecContext& ctx) {
    TSoddyCounts c;
    c.circles = std::clamp<int>(ctx.Ref(10), 0, 2);
    c.points = std::clamp<int>(ctx.Ref(11), 0, 8);
    c.existing = ctx.CircleRef(12);
    return c;
}

namespace {

// One solution's centre and touch points with the group, each touch point listed on the
// given circle it touches, then the circle through them in the style of references 4..6.
// A point that cannot be added claims the rest of the solution's slots.
int16_t AddSoddyCircle(TExecContext& ctx, TPlacementHooks& geometry, const TSoddyCircle& solution,
                       int16_t group, int16_t& centre) {
    TFigureModel& m = ctx.model;
    centre = -1;
    for (int i = 0; i < 4; ++i) {
        if (geometry.AddPointAt(ctx, solution.p[i], group) < 0) {
            // Points added before the refusal keep their slots, so a refusal at i = 2 claims the
            // two points left and the circle.
            m.ReserveObjects(4 - i, 0, 1, 0, 0);
            return geometry.PointRefusalCode();
        }
    }
    const auto first = static_cast<int16_t>(m.LastPoint() - 3);
    const std::array<int, 3> touched = geometry.SoddyTouchedCircles();
    for (int k = 0; k < 3; ++k)
        AddPointToCircle(m, static_cast<int16_t>(first + 1 + k), ctx.Ref(touched[k]));
    geometry.AddFullCircle(ctx, 4, first, first + 1, first + 2, first + 3);
    centre = first;
    return 0;
}

} // namespace

int16_t RunSoddyCircles(TExecContext& ctx, int16_t created[2]) {
    TFigureModel& m = ctx.model;
    TPlacementHooks& geometry = ctx.Placements();
    created[0] = created[1] = -1;
    // Read before anything can fail, since the fail lambda needs the recorded counts.
    const TSoddyCounts stored = StoredSoddyCounts(ctx);
    const auto fail = [&](int16_t code) {
        if (!ctx.firstExecution) m.ReserveObjects(stored.points, 0, stored.circles, 0, 0);
        return code;
    };
    TSoddyWork work;
    if (const int16_t code = geometry.GatherSoddyCircles(ctx, work)) return fail(code);
    // Centres that came together later still replay: the kernel answers for them.
    if (ctx.firstExecution && std::min({work.distances[0], work.distances[1], work.distances[2]}) < Eps)
        return fail(CodeCoincident);
    if (const int16_t code = geometry.SolveSoddyCircles(ctx, work)) return fail(code);
    const TSoddyCircle* sol = work.solutions;

    int count = stored.circles;
    int16_t existing = stored.existing;
    if (ctx.firstExecution) {
        if (!sol[0].valid || !sol[1].valid) return fail(CodeTooFewCircles);
        // The first solution's circle is the one remembered when both exist.
        count = 2;
        existing = -1;
        // Counting down lets solution 0 write last, so its match wins. One match leaves count 1,
        // recorded as one circle and four points.
        for (int k = 1; k >= 0; --k) {
            const int16_t found = geometry.FindSoddyCircle(m, sol[k]);
            if (found >= 0) {
                --count;
                existing = found;
            }
        }
        ctx.step.refs[10] = static_cast<int16_t>(count);
        ctx.step.refs[11] = static_cast<int16_t>(4 * count);
        ctx.step.refs[12] = existing;
        if (count == 0) return CodeNothingToDo;
    }
    bool skip[2] = {false, false};
    if (count <= 0) {
        skip[0] = skip[1] = true;
    } else if (count == 1) {
        // The remembered circle tells which solution to leave out; when it matches neither, the
        // hook picks one.
        if (geometry.IsSoddyCircle(m, existing, sol[0]))
            skip[0] = true;
        else if (geometry.IsSoddyCircle(m, existing, sol[1]))
            skip[1] = true;
        else
            skip[geometry.UnmatchedSoddyCircle(work) == 0 ? 0 : 1] = true;
    }
    const int toMake = !skip[0] + !skip[1];
    if (m.LastPoint() + 4 * toMake > MaxPoints - 1 || m.LastCircle() + toMake > m.CircleCap())
        return fail(CodeNoRoom);
    const int16_t centres[3] = {ctx.Ref(0), ctx.Ref(1), ctx.Ref(2)};
    // Taken once, before points are added, so both solutions share the same group.
    const int16_t group = GroupRule(m, centres, 3);
    for (int k = 0; k < 2; ++k) {
        if (skip[k]) continue;
        // Reached only on replay, as a first execution demands two valid solutions. Claiming the
        // slots keeps later objects at their indices.
        if (!sol[k].valid) {
            m.ReserveObjects(4, 0, 1, 0, 0);
            continue;
        }
        if (const int16_t code = AddSoddyCircle(ctx, geometry, sol[k], group, created[k])) return code;
    }
    return 0;
}

int16_t StepSoddyCircles(TExecContext& ctx, std::string* description) {
    int16_t created[2];
    const int16_t code = RunSoddyCircles(ctx, created);
    if (code) return code;
    DescribeSoddyCircles(ctx, description, created);
    return 0;
}

} // namespace kv
