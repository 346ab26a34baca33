#pragma once
// The circles that touch a triangle's three side lines (the inscribed and escribed
// circles, steps 132 and 134), written once for every geometry: the triangle and its
// side lines, the room, the claimed slots of a failure, the centre and touch points
// put into the side lines, the circle and its description. The centre and touch
// points themselves, how lines grow for an escribed circle, adding a point and adding
// a circle are the geometry's.
//
// TGeom gives
//   using TVec;                         the geometry's point (TVec2, TVec3)
//   static int16_t Triangle(TExecContext&, int16_t tri[3], TVec v[3], int16_t& group);
//                                       the step's triangle, 0 or a code
//   static bool AddPoints(TExecContext&, const TVec*, int n, int16_t group, int circlesAfter);
//                                       false (the rest claimed) when a point cannot be added
//   static int16_t AddFullCircle(TExecContext&, int styleRef, int16_t centre, int16_t p1,
//                                int16_t p2, int16_t p3);
//   static constexpr bool SidesBeforeTriangle;  missing side lines reported before the
//                                               triangle's own failure
//   static constexpr bool RoomBeforeCentre;     the room checked before the centre is computed
//   static constexpr int16_t NoLabelsCode;      when the points run out of labels
//   static constexpr int SideOfTouch[3];        the side line (reference 3..5) of touch point k
//   static constexpr int DescriptionStyleRef;   the style note of the text, or TriangleTextNoStyle

#include <cstdint>
#include <string>

#include "engine/exec/ExecContext.h"
#include "engine/exec/TriangleText.h"
#include "engine/model/FigureModel.h"
#include "engine/model/Lookups.h"
#include "kernel/Capacities.h"
#include "kernel/MessageCodes.h"

namespace kv {

// Room for the centre, the three touch points and the circle.
inline bool TouchingCircleFits(const TFigureModel& m) {
    return m.LastPoint() + 4 <= MaxPoints - 1 && m.LastCircle() + 1 <= m.CircleCap();
}

// The triangle of references 0..2 (its labels go to text 1 in any case) and its three
// side lines of references 3..5, which must be in use and shown.
template <class TGeom>
int16_t TouchingStart(TExecContext& ctx, int16_t tri[3], typename TGeom::TVec v[3], int16_t& group) {
    int16_t code = TGeom::Triangle(ctx, tri, v, group);
    bool sidesShown = true;
    for (int k = 3; k <= 5; ++k) {
        const int16_t s = ctx.SegmentRef(k);
        if (s < 0 || !ctx.model.segments[s].shown) sidesShown = false;
    }
    if (!sidesShown && (TGeom::SidesBeforeTriangle || !code)) code = CodeSideNotShown;
    return code;
}

// Centre, then the touch points out[1..3], each put into its side line, then the
// circle through them in the style of references 6..8.
template <class TGeom>
int16_t AddTouchingCircle(TExecContext& ctx, std::string* description, const typename TGeom::TVec out[4],
                          int16_t group, int16_t nameId) {
    TFigureModel& m = ctx.model;
    if (!TGeom::AddPoints(ctx, out, 4, group, 1)) return TGeom::NoLabelsCode;
    const int16_t centre = static_cast<int16_t>(m.LastPoint() - 3);
    for (int k = 0; k < 3; ++k)
        InsertPointInLine(m, static_cast<int16_t>(centre + 1 + k), ctx.SegmentRef(TGeom::SideOfTouch[k]));
    TGeom::AddFullCircle(ctx, 6, centre, static_cast<int16_t>(centre + 1), static_cast<int16_t>(centre + 2),
                         static_cast<int16_t>(centre + 3));
    DescribeTouchingCircle(ctx, description, centre, nameId, TGeom::DescriptionStyleRef);
    return 0;
}

// One touching circle: `centre(v, out)` gives the centre and touch points of the
// triangle v (0 or a code), `grow(tri)` lengthens the side lines the circle touches
// beyond the triangle (nothing for the inscribed one). A failure claims the slots of
// the four points and the circle.
template <class TGeom, class TCentre, class TGrow>
int16_t RunTouchingCircle(TExecContext& ctx, std::string* description, int16_t nameId, TCentre centre,
                          TGrow grow) {
    using TVec = typename TGeom::TVec;
    TFigureModel& m = ctx.model;
    int16_t tri[3], group;
    TVec v[3], out[4];
    int16_t code = TouchingStart<TGeom>(ctx, tri, v, group);
    if (TGeom::RoomBeforeCentre && !code && !TouchingCircleFits(m)) code = CodeNoRoom;
    if (!code) code = centre(static_cast<const TVec*>(v), out);
    if (!TGeom::RoomBeforeCentre && !code && !TouchingCircleFits(m)) code = CodeNoRoom;
    if (code) {
        m.ReserveObjects(4, 0, 1, 0, 0);
        return code;
    }
    grow(static_cast<const int16_t*>(tri));
    return AddTouchingCircle<TGeom>(ctx, description, out, group, nameId);
}

} // namespace kv
