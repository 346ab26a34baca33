/*
 * Does the arithmetic of a game that shows a red triangle and its blue image and asks for the
 * transformation between them. GuessNewExample places both triangles from one set of angles, and
 * the kind it draws decides how the blue angles follow from the red. GuessHintOf goes the other
 * way, from matching vertices to an arrow, a line or a centre. Nothing is kept between calls: the
 * random source, the view and the points all come in as arguments.
 */
#include "special/guess/GuessModel.h"

#include <algorithm>
#include <cmath>

#include "kernel/PlaneConstruct.h"

namespace kv {

namespace {

constexpr Real GuessDegree = Pi80 / 180;
// 'G' .. 'Z' as label codes: 6 + (random mod 20).
constexpr int32_t FirstBlueLetter = 6;
constexpr int32_t BlueLetters = 20;
// The tenths of the glide's translation the arrow may be moved back by, at most; past
// this no view is reached that the first tenths did not reach already.
constexpr int64_t GuessMaxGlideSteps = 1000000000;

int32_t Draw(TRandom& random, int32_t n) {
    return random.Next31() % n;
}

TVec2 Rotated(TVec2 v, Real degrees) {
    Vec2Rotate(&v, degrees * GuessDegree);
    return v;
}

TVec2 Mid(TVec2 a, TVec2 b) {
    return Vec2Midpoint(&a, &b);
}

Real Dist(TVec2 a, TVec2 b) {
    return Vec2Distance(&a, &b);
}

} // namespace

// The factors for 0 to 8 are all below 1, so the blue triangle stays inside its circle; any other
// index leaves the size alone.
Real GuessScale(int index) {
    switch (index) {
    case 0:
        return static_cast<Real>(1) / 2;
    case 1:
        return static_cast<Real>(1) / 3;
    case 2:
        return static_cast<Real>(3) / 4;
    case 3:
        return static_cast<Real>(2) / 5;
    case 4:
        return static_cast<Real>(3) / 5;
    case 5:
        return static_cast<Real>(4) / 5;
    case 6:
        return static_cast<Real>(2) / 3;
    case 7:
        return std::sqrt(static_cast<Real>(1) / 2);
    case 8:
        return std::sqrt(static_cast<Real>(3) / 4);
    default:
        return 1;
    }
}

bool GuessNewExample(TRandom& random, const TGuessKinds& enabled, const TGuessView& view,
                     TGuessExample& out) {
    // With no kind enabled, the loop that redraws the kind would never end.
    if (std::none_of(enabled.begin(), enabled.end(), [](uint8_t on) { return on != 0; })) return false;
    const Real hw = view.halfWidth, hh = view.halfHeight;
    // Two equal circles in the top-left and bottom-right corners, each touching two
    // edges and the other.
    const Real r = hw + hh - std::sqrt(2 * hw * hh);
    const TVec2 V(hw - r, r - hh);
    out.r = r;
    out.redCentre = view.centre - V;
    out.blueCentre = view.centre + V;
    TVec2 half = V;
    Vec2SetLength(&half, r / 2);

    Real a[3];
    a[0] = 70 + Draw(random, 50);
    // Two times in three, vertices 1 and 2 end a diameter, which puts a right angle at vertex 0.
    // Otherwise the arcs are 90, 120 and 150 degrees and the angles 45, 60 and 75. Neither
    // triangle has two equal sides, so its vertices can be matched in one way only.
    if (Draw(random, 3) != 0) {
        a[1] = a[0] + 60 + 2 * Draw(random, 10);
        a[2] = a[1] + 180;
    } else {
        a[1] = a[0] + 90;
        a[2] = a[0] + 210;
    }
    const Real u = 30 + Draw(random, 120);
    Real k = 1;
    int32_t kind = Draw(random, GuessKindCount);
    while (!enabled[kind])
        kind = Draw(random, GuessKindCount);

    Real b[3];
    for (int i = 0; i < 3; ++i) {
        switch (static_cast<TGuessKind>(kind)) {
        case TGuessKind::Translation:
            b[i] = a[i];
            break;
        case TGuessKind::Reflection:
            // With the centres 2V apart, this is a mirror line through the view's centre, at right
            // angles to V. The added u of the glide turns that line by u / 2, so part of the shift
            // then runs along it.
            b[i] = 180 - a[i];
            break;
        case TGuessKind::Rotation:
            b[i] = a[i] + u;
            break;
        case TGuessKind::Glide:
            b[i] = u + 180 - a[i];
            break;
        case TGuessKind::Dilation:
            b[i] = a[i];
            break;
        case TGuessKind::SpiralSimilarity:
            b[i] = a[i] + u;
            break;
        }
    }
    if (kind == static_cast<int32_t>(TGuessKind::Dilation) ||
        kind == static_cast<int32_t>(TGuessKind::SpiralSimilarity))
        k = GuessScale(Draw(random, GuessScaleCount));

    out.kind = static_cast<TGuessKind>(kind);
    out.scale = k;
    out.degrees = u;
    for (int i = 0; i < 3; ++i) {
        out.red[i] = out.redCentre + Rotated(half, a[i]);
        out.blue[i] = out.blueCentre + k * Rotated(half, b[i]);
    }
    for (int i = 0; i < 3; ++i) {
        int16_t code = 0;
        bool taken = true;
        // Twenty letters for three vertices leave a free one each time, so the redrawing comes to
        // an end.
        while (taken) {
            code = static_cast<int16_t>(FirstBlueLetter + Draw(random, BlueLetters));
            taken = false;
            for (int j = 0; j < i; ++j)
                taken = taken || out.blueLabels[j] == code;
        }
        out.blueLabels[i] = code;
    }
    return true;
}

bool IsGuessSolved(const int16_t* imageOf, int count) {
    if (!imageOf || count < 3) return false;
    // The order counts: 3, 4, 5 solves it, while 4, 3, 5 does not.
    return imageOf[0] == 3 && imageOf[1] == 4 && imageOf[2] == 5;
}

std::string GuessTitle(std::string_view task, std::string_view tryWord, std::string_view success,
                       int attempts, bool solved) {
    std::string title(task);
    // A solved title drops the count. With the word "tentativa", 1 attempt adds " (1 tentativa)"
    // and 3 add " (3 tentativas)".
    if (solved) {
        title += " : ";
        title += success;
    } else if (attempts > 0) {
        title += " (" + std::to_string(attempts) + " ";
        title += tryWord;
        if (attempts > 1) title += "s";
        title += ")";
    }
    return title;
}

bool TGuessViewRect::Holds(TVec2 p) const {
    return xmin <= p.x && p.x <= xmax && ymin <= p.y && p.y <= ymax;
}

namespace {

// The smallest k >= 0 for which head - k t / 10 lies in the view, -1 when none does.
int64_t GlideStepsIntoView(TVec2 head, TVec2 t, const TGuessViewRect& view) {
    if (view.Holds(head)) return 0;
    // The positions head - s t, s >= 0, inside the view form one interval [lo, hi].
    Real lo = 0, hi = static_cast<Real>(GuessMaxGlideSteps) / 10;
    const Real from[2] = {head.x, head.y}, step[2] = {-t.x, -t.y};
    const Real low[2] = {view.xmin, view.ymin}, high[2] = {view.xmax, view.ymax};
    for (int c = 0; c < 2; ++c) {
        if (step[c] == 0) {
            if (from[c] < low[c] || from[c] > high[c]) return -1;
            continue;
        }
        // On one axis, head 12, t 4 and limits -10 to 10 give s from 0.5 to 5.5, so the answer is
        // 5 tenths: 12 - 2 = 10, just on the edge.
        Real s1 = (low[c] - from[c]) / step[c], s2 = (high[c] - from[c]) / step[c];
        if (s1 > s2) std::swap(s1, s2);
        lo = std::max(lo, s1);
        hi = std::min(hi, s2);
    }
    if (!(lo <= hi)) return -1;
    // Rounding may put the first whole tenth a hair outside: try the next ones too.
    const int64_t first = static_cast<int64_t>(std::ceil(lo * 10));
    for (int64_t k = std::max<int64_t>(0, first - 1); k <= first + 2 && k <= GuessMaxGlideSteps; ++k)
        if (view.Holds(head - (static_cast<Real>(k) / 10) * t)) return k;
    return -1;
}

} // namespace

TGuessHint GuessHintOf(TGuessKind kind, const TVec2 P[3], const TVec2 Q[3], const TGuessViewRect& view) {
    TGuessHint hint;
    hint.kind = kind;
    Real t1 = 0, s1 = 0;
    switch (kind) {
    case TGuessKind::Translation: {
        const TVec2 G = static_cast<Real>(1) / 3 * (P[0] + P[1] + P[2]);
        hint.arrow = true;
        hint.tail = G;
        hint.head = G + (Q[0] - P[0]);
        break;
    }
    case TGuessKind::Reflection: {
        // The midpoint between a vertex and its mirror image lies on the mirror, so two different
        // midpoints give the line.
        const TVec2 M1 = Mid(P[0], Q[0]), M2 = Mid(P[1], Q[1]);
        const TVec2 d = 1000 * (M2 - M1);
        hint.line = true;
        hint.lineFrom = M1 - d;
        hint.lineTo = M2 + d;
        break;
    }
    case TGuessKind::Rotation: {
        const TVec2 v0 = Q[0] - P[0], v1 = Q[1] - P[1];
        // The centre is equally far from a vertex and its image, so it lies where two
        // perpendicular bisectors meet; (-y, x) is the vector turned by 90 degrees.
        const TVec2 M0 = Mid(P[0], Q[0]), M1 = Mid(P[1], Q[1]);
        hint.hasCentre = true;
        hint.centreFound = Vec2IntersectLines(M0, M0 + TVec2(-v0.y, v0.x), M1, M1 + TVec2(-v1.y, v1.x), t1,
                                              s1, hint.centre) == 0;
        break;
    }
    case TGuessKind::Glide: {
        const TVec2 M1 = Mid(P[0], Q[0]);
        // An edge plus its image points along the glide axis, and projecting d on it leaves the
        // translation. Edge 0-1 would not do: with red angles 80 and 170 and u = 70 the blue ones
        // are 170 and 80, and the two edges cancel. Edge 0-2 cannot cancel for the angles drawn
        // above.
        const TVec2 w = (P[2] - P[0]) + (Q[2] - Q[0]);
        const TVec2 d = Q[0] - P[0];
        const Real ww = Vec2Dot(&w, &w);
        const TVec2 t = ww > 0 ? (Vec2Dot(&w, &d) / ww) * w : TVec2(0, 0);
        const int64_t k = GlideStepsIntoView(M1 + t, t, view);
        if (k >= 0) {
            // Tail and head move back together, so the arrow keeps its length and direction.
            const TVec2 back = (static_cast<Real>(k) / 10) * t;
            hint.arrow = true;
            hint.tail = M1 - back;
            hint.head = M1 + t - back;
        }
        break;
    }
    case TGuessKind::Dilation:
        hint.hasCentre = true;
        hint.centreFound = Vec2IntersectLines(P[0], Q[0], P[1], Q[1], t1, s1, hint.centre) == 0;
        break;
    case TGuessKind::SpiralSimilarity: {
        hint.hasCentre = true;
        const Real q01 = Dist(Q[0], Q[1]);
        if (q01 == 0) break;
        // Source over image, the inverse of the example's scale: 2 when blue is half the size. The
        // centre's distances to a vertex and to its image have this same ratio, so it lies on the
        // Apollonius circles of both pairs.
        const Real k = Dist(P[0], P[1]) / q01;
        TVec2 c0, a0, b0, c1, a1, b1;
        Real r0 = 0, r1 = 0;
        Vec2ApolloniusCircle(P[0], Q[0], k, c0, a0, b0, r0);
        Vec2ApolloniusCircle(P[1], Q[1], k, c1, a1, b1, r1);
        TVec2 X[2];
        const int16_t code = Vec2IntersectCircles(c0, a0, c1, a1, X);
        if (code == CirclesNone) break;
        // The circles can meet twice, and the third pair tells which point is the centre; when
        // X[0] fails the test, X[1] is taken without one.
        const Real q2 = Dist(Q[2], X[0]);
        hint.centre =
            q2 != 0 && std::fabs(Dist(P[2], X[0]) / q2 - k) < static_cast<Real>(0.0001) ? X[0] : X[1];
        hint.centreFound = true;
        break;
    }
    }
    return hint;
}

bool GuessArrowStrokes(TVec2 A, TVec2 B, Real length, TVec2& h1, TVec2& h2) {
    TVec2 u = B - A;
    if (!Vec2SetLength(&u, length)) return false;
    const Real c = static_cast<Real>(0.866), s = static_cast<Real>(0.5);
    // Both strokes are offsets, not points: u reversed and turned 30 degrees to either side. For u
    // = (10, 0) they are (-8.66, -5) and (-8.66, 5).
    h1 = TVec2(-c * u.x + s * u.y, -s * u.x - c * u.y);
    h2 = TVec2(-c * u.x - s * u.y, s * u.x - c * u.y);
    return true;
}

int32_t GuessDiscRadius(int32_t horizontalResolution, int32_t pointSize) {
    const int32_t size = std::max<int32_t>(1, pointSize);
    // Whole-number division throughout: resolution 1920 and size 10 give 2070 / 125 = 16. Sizes
    // above 1250 make the inner quotient 0, which is raised to 1 before dividing.
    return (horizontalResolution + 150) / std::max<int32_t>(1, 1250 / size);
}

} // namespace kv
