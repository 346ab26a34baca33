#pragma once
// The regular polygon on a side (step 149), written once for every geometry that offers
// it: the count, the side's ends and the room checked, the slots a failing replay
// claims, the vertices found in place or added, the sides and the description. Where
// the vertices lie is the geometry's placement (TPlacementHooks::PlaceRegularPolygonOnSide);
// how a kind refuses, finds and adds points and draws sides is told by a traits type,
// with only static members, so that the step's loop calls them directly:
//
//   struct TTraits {
//       // A count outside 3 .. MaxPoints - 1 gives this code; with claimBadCount the
//       // slots of what the step would make (within the tables) are claimed, even at
//       // a first execution, else none.
//       static constexpr int16_t badCountCode;
//       static constexpr bool claimBadCount;
//       // The room is checked before the side's ends, else after them.
//       static constexpr bool roomBeforeEnds;
//       // The style references of the sides, noted in the description; -1 for none
//       // (the sides keep the current style).
//       static constexpr int styleRef;
//       // The point standing at a vertex (-1 none); a new vertex with the group and
//       // the next free label (its index, -1 when none can be added); a side a-b.
//       static int16_t FindVertex(const TFigureModel& m, const TVec3& at, Real tolerance);
//       static int16_t AddVertex(TExecContext& ctx, const TVec3& at, int16_t group);
//       static void AddSide(TFigureModel& m, int16_t a, int16_t b);
//   };

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/exec/ExecContext.h"
#include "engine/model/DescriptionCodes.h"
#include "engine/model/FigureModel.h"
#include "kernel/Capacities.h"
#include "kernel/MessageCodes.h"
#include "kernel/StringIds.h"

namespace kv {

// Room for the vertices of the placements: grows once to the largest polygon.
inline TVec3* PolygonOnSideVertices(int n) {
    static thread_local std::vector<TVec3> vertices;
    if (vertices.size() < static_cast<size_t>(n)) vertices.resize(static_cast<size_t>(n));
    return vertices.data();
}

// References 0: n; 1, 2: the ends A and B; 3: the line AB when it is drawn, else -1 (the
// step draws it); 39: negative when a point standing at a vertex is taken as that
// vertex. The polygon lies to the left of A -> B; its new points take the group of A and
// B. 0 or a code.
template <class TTraits> int16_t RunRegularPolygonOnSide(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const int n = ctx.Ref(0);
    const int16_t given = ctx.SegmentRef(3);
    const int points = n - 2, lines = given >= 0 ? n - 1 : n;
    // The count comes from the step: nothing is reserved for a count no table could hold.
    if (n < 3 || n > MaxPoints - 1) {
        if (TTraits::claimBadCount)
            m.ReserveObjects(std::clamp(points, 0, MaxPoints), std::clamp(lines, 0, MaxPoints), 0, 0, 0);
        return TTraits::badCountCode;
    }
    // A failing replay keeps the polygon's slots; a first execution is dropped whole.
    auto refuse = [&](int16_t code) {
        if (!ctx.firstExecution) m.ReserveObjects(points, lines, 0, 0, 0);
        return code;
    };
    const bool fits = m.LastPoint() + points <= MaxPoints - 1 && m.LastSegment() + lines <= m.SegmentCap();
    if (TTraits::roomBeforeEnds && !fits) return refuse(CodeNoRoom);
    const int16_t a = ctx.DefinedPointRef(1), b = ctx.DefinedPointRef(2);
    if (a < 0 || b < 0) return refuse(CodeNotFound);
    if (!fits) return refuse(CodeNoRoom);
    TVec3* vertices = PolygonOnSideVertices(n);
    if (const int16_t code = ctx.Placements().PlaceRegularPolygonOnSide(ctx, a, b, n, vertices))
        return refuse(code);
    if constexpr (TTraits::styleRef >= 0) m.SetCurrentStyle(ctx.step, TTraits::styleRef);
    if (given < 0) TTraits::AddSide(m, a, b);
    const int16_t ab[2] = {a, b};
    const int16_t group = GroupRule(m, ab, 2);
    const bool reuse = ctx.Ref(39) < 0;
    int16_t previous = b;
    int added = 0;
    for (int i = 2; i < n; ++i) {
        int16_t v = reuse ? TTraits::FindVertex(m, vertices[i], m.samePointTolerance) : int16_t{-1};
        if (v < 0) {
            v = TTraits::AddVertex(ctx, vertices[i], group);
            if (v < 0) return CodeOutOfLabels;
            ++added;
        }
        TTraits::AddSide(m, previous, v);
        previous = v;
    }
    TTraits::AddSide(m, previous, a);
    if (description) {
        // "<A><B><the new labels> = polígono regular (<n>)", then the style's note.
        int16_t codes[17] = {DescRef1,
                             DescRef2,
                             DescLastLabels,
                             static_cast<int16_t>(added),
                             ' ',
                             '=',
                             ' ',
                             DescString,
                             StringRegularPolygonWord,
                             ' ',
                             '(',
                             DescNumber,
                             static_cast<int16_t>(n),
                             ')'};
        size_t k = 14;
        if constexpr (TTraits::styleRef >= 0) {
            codes[k++] = ' ';
            codes[k++] = DescStyleNote;
            codes[k++] = static_cast<int16_t>(TTraits::styleRef);
        } else {
            codes[k++] = DescEnd;
        }
        DescribeStep(ctx, description, {codes, k});
    }
    // Reused vertices leave their slots claimed: the step takes as many points whatever
    // it finds in place, as when it fails.
    if (added < points) m.ReserveObjects(points - added, 0, 0, 0, 0);
    return 0;
}

} // namespace kv
