#pragma once
// The circles that touch a triangle's three side lines (the inscribed and escribed
// circles, steps 132 and 134), written once for every geometry: the triangle and its
// side lines, the room, the claimed slots of a failure, the centre and touch points
// put into the side lines, the circle and its description. The centre and touch
// points themselves, how lines grow for an escribed circle, adding a point and adding
// a circle are the geometry's.
//
// A geometry describes itself in a TTouchingGeometry. The three circles about a
// triangle's corners that touch each other at the incircle's touch points (step 133)
// are written once here too, over a TTangentCirclesGeometry.

#include <cstdint>
#include <string>

#include "engine/exec/ExecContext.h"
#include "engine/exec/SoddyCircles.h"
#include "engine/exec/TriangleText.h"
#include "engine/model/FigureModel.h"
#include "engine/model/Lookups.h"
#include "kernel/Capacities.h"
#include "kernel/MessageCodes.h"

namespace kv {

template <class TVec> struct TTouchingGeometry {
    // The step's triangle of references 0..2: 0 or a code.
    int16_t (*triangle)(TExecContext& ctx, int16_t tri[3], TVec v[3], int16_t& group);
    // False (the rest claimed, with the circles after them) when a point cannot be added.
    bool (*addPoints)(TExecContext& ctx, const TVec* p, int n, int16_t group, int circlesAfter);
    int16_t (*addFullCircle)(TExecContext& ctx, int styleRef, int16_t centre, int16_t p1, int16_t p2,
                             int16_t p3);
    // Missing side lines are reported before the triangle's own failure.
    bool sidesBeforeTriangle;
    // The room is checked before the centre is computed.
    bool roomBeforeCentre;
    // The code when the points run out of labels.
    int16_t noLabelsCode;
    // The side line (reference 3..5) of touch point k: reference 3 + j is the side from
    // corner j to corner j + 1.
    int sideOfTouch[3];
    // The style note of the text, or TriangleTextNoStyle.
    int descriptionStyleRef;
};

// Room for this many more points and circles.
inline bool PointsAndCirclesFit(const TFigureModel& m, int points, int circles) {
    return m.LastPoint() + points <= MaxPoints - 1 && m.LastCircle() + circles <= m.CircleCap();
}

// Room for the centre, the three touch points and the circle.
inline bool TouchingCircleFits(const TFigureModel& m) {
    return PointsAndCirclesFit(m, 4, 1);
}

// The triangle of references 0..2 (its labels go to text 1 in any case) and its three
// side lines of references 3..5, which must be in use and shown.
template <class TVec>
int16_t TouchingStart(const TTouchingGeometry<TVec>& g, TExecContext& ctx, int16_t tri[3], TVec v[3],
                      int16_t& group) {
    int16_t code = g.triangle(ctx, tri, v, group);
    bool sidesShown = true;
    for (int k = 3; k <= 5; ++k) {
        const int16_t s = ctx.SegmentRef(k);
        if (s < 0 || !ctx.model.segments[s].shown) sidesShown = false;
    }
    if (!sidesShown && (g.sidesBeforeTriangle || !code)) code = CodeSideNotShown;
    return code;
}

// Centre, then the touch points out[1..3], each put into its side line, then the
// circle through them in the style of references 6..8.
template <class TVec>
int16_t AddTouchingCircle(const TTouchingGeometry<TVec>& g, TExecContext& ctx, std::string* description,
                          const TVec out[4], int16_t group, int16_t nameId) {
    TFigureModel& m = ctx.model;
    if (!g.addPoints(ctx, out, 4, group, 1)) return g.noLabelsCode;
    const int16_t centre = static_cast<int16_t>(m.LastPoint() - 3);
    for (int k = 0; k < 3; ++k)
        InsertPointInLine(m, static_cast<int16_t>(centre + 1 + k), ctx.SegmentRef(g.sideOfTouch[k]));
    g.addFullCircle(ctx, 6, centre, static_cast<int16_t>(centre + 1), static_cast<int16_t>(centre + 2),
                    static_cast<int16_t>(centre + 3));
    DescribeTouchingCircle(ctx, description, centre, nameId, g.descriptionStyleRef);
    return 0;
}

// One touching circle: `centre(v, out)` gives the centre and touch points of the
// triangle v (0 or a code), `grow(tri)` lengthens the side lines the circle touches
// beyond the triangle (nothing for the inscribed one). A failure claims the slots of
// the four points and the circle.
template <class TVec, class TCentre, class TGrow>
int16_t RunTouchingCircle(const TTouchingGeometry<TVec>& g, TExecContext& ctx, std::string* description,
                          int16_t nameId, TCentre centre, TGrow grow) {
    TFigureModel& m = ctx.model;
    int16_t tri[3], group;
    TVec v[3], out[4];
    int16_t code = TouchingStart(g, ctx, tri, v, group);
    if (g.roomBeforeCentre && !code && !TouchingCircleFits(m)) code = CodeNoRoom;
    if (!code) code = centre(static_cast<const TVec*>(v), out);
    if (!g.roomBeforeCentre && !code && !TouchingCircleFits(m)) code = CodeNoRoom;
    if (code) {
        m.ReserveObjects(4, 0, 1, 0, 0);
        return code;
    }
    grow(static_cast<const int16_t*>(tri));
    return AddTouchingCircle(g, ctx, description, out, group, nameId);
}

template <class TVec> struct TTangentCirclesGeometry {
    // Adding points and circles, the code when the labels run out and the side each
    // incircle touch point lies on, as the touching circles have them.
    const TTouchingGeometry<TVec>* touching;
    // The incircle of the triangle of points p: out[1..3] its touch points, in the
    // order of touching->sideOfTouch. 0 or a code.
    int16_t (*incircle)(const TFigureModel& m, const int16_t p[3], TVec out[4]);
    // What a failure claims for the Soddy part before its first execution recorded it.
    TSoddyCounts firstSoddyClaim;
    // The style note of the text, or TriangleTextNoStyle.
    int descriptionStyleRef;
    // Whether the step fails with the Soddy part (the three circles stay either way).
    bool soddyCodeReported;
};

// Three circles about the corners of references 0..2, touching pairwise at the touch
// points of the corners' incircle, each point put into the side line through its two
// corners; with reference 3 positive also their Soddy circles (whose failure leaves the
// three circles standing).
template <class TVec>
int16_t RunTangentCircles(const TTangentCirclesGeometry<TVec>& g, TExecContext& ctx,
                          std::string* description) {
    TFigureModel& m = ctx.model;
    const TTouchingGeometry<TVec>& t = *g.touching;
    const bool soddy = ctx.Ref(3) > 0;
    int16_t p[3];
    TVec out[4];
    int16_t code = ctx.DefinedPointRefs(0, 3, p) ? CodeNotFound : int16_t{0};
    if (!code && !PointsAndCirclesFit(m, 3, 3)) code = CodeNoRoom;
    if (!code) code = g.incircle(m, p, out);
    if (code) {
        const TSoddyCounts claim = !soddy               ? TSoddyCounts{}
                                   : ctx.firstExecution ? g.firstSoddyClaim
                                                        : StoredSoddyCounts(ctx);
        m.ReserveObjects(3 + claim.points, 0, 3 + claim.circles, 0, 0);
        return code;
    }
    int16_t lines[3];
    for (int k = 0; k < 3; ++k) {
        const int side = t.sideOfTouch[k] - 3;
        lines[k] = FindLineThrough(m, p[side], p[(side + 1) % 3]);
    }
    const int16_t group = GroupRule(m, p, 3);
    if (!t.addPoints(ctx, out + 1, 3, group, 3)) return t.noLabelsCode;
    const int16_t first = static_cast<int16_t>(m.LastPoint() - 2);
    // The touch point on the side from corner j to corner j + 1.
    int16_t touchOn[3];
    for (int k = 0; k < 3; ++k) {
        touchOn[t.sideOfTouch[k] - 3] = static_cast<int16_t>(first + k);
        if (lines[k] >= 0) InsertPointInLine(m, static_cast<int16_t>(first + k), lines[k]);
    }
    // Circle i touches the others on the two sides through corner i.
    for (int i = 0; i < 3; ++i)
        ctx.step.refs[7 + i] = t.addFullCircle(ctx, 4, p[i], touchOn[i], touchOn[(i + 2) % 3], -1);
    int16_t created[2] = {-1, -1};
    if (soddy) {
        // The Soddy part reads the centres and the three new circles of this step.
        const uint8_t variant = ctx.step.variant;
        ctx.step.variant = 0;
        code = RunSoddyCircles(ctx, created);
        ctx.step.variant = variant;
    }
    DescribeTangentCircles(ctx, description, p, touchOn, g.descriptionStyleRef,
                           soddy && !code ? created : nullptr);
    return g.soddyCodeReported ? code : int16_t{0};
}

} // namespace kv
