/*
 * Turns conics given by points into semi-axis frames, curve samples, single placed points and list
 * lines. A three-point conic goes through a frame (centre plus two semi-axis vectors) or, for a
 * parabola, through a construction on the directrix, and its samples go out to a TConicSink. A
 * five-point conic runs in a fixed order on one node: SolveConic5 writes the coefficients,
 * ClassifyConic5 reads them and stores a shape in the rotated frame, and RotateFourPoints then
 * turns that shape. UpdateConicShapes does this for the lists of a model, while the AddPoint
 * functions compute a position first and touch the figure only once it is known.
 */
#include "plane/model/Conics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/ExprEngine.h"
#include "engine/model/FigureModel.h"
#include "framework/Palette.h"
#include "kernel/Codepage.h"
#include "kernel/MessageCodes.h"
#include "kernel/PlaneConstruct.h"
#include "platform/Resources.h"

namespace kv {

namespace {

// An absolute threshold for the coefficients and the squared semi-axes in ClassifyConic5; it is
// not scaled to the size of the figure.
constexpr Real ConicEps = 1e-13L;
// Times ConicEps this gives 1e-10, the difference of squared semi-axes below which an ellipse is
// made a circle.
constexpr Real AxisMergeFactor = 1000;

// Words of the list texts.
constexpr int StringFoci = 1752;
constexpr int StringPointOnConic = 1753;
constexpr int StringDirectrix = 1756;
constexpr int StringConicFocus = 1757;
constexpr int StringEccentricity = 1758;

// A quarter turn counter-clockwise that keeps the length: (1, 0) becomes (0, 1).
TVec2 Perpendicular(TVec2 v) {
    return TVec2(-v.y, v.x);
}

Real Length(TVec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

} // namespace

// --- frames --------------------------------------------------------------------------------

bool FocalConicFrame(TVec2 f1, TVec2 f2, TVec2 p, bool ellipse, TVec2* centre, TVec2* u, TVec2* v) {
    // With foci (-3, 0) and (3, 0) and p = (0, 4), both distances are 5, so a = 5, focal = 3 and b
    // = 4, which gives u = (5, 0) and v = (0, 4).
    const TVec2 c = Vec2Midpoint(&f1, &f2);
    const TVec2 half = f2 - c;
    const Real focal = Length(half);
    const Real d1 = Vec2Distance(&f1, &p), d2 = Vec2Distance(&f2, &p);
    const Real a = ellipse ? (d1 + d2) / 2 : std::fabs(d1 - d2) / 2;
    *centre = c;
    // Both axes are scaled by 1 / focal below, so coinciding foci must leave here; v is not
    // written in that case.
    if (focal < Eps) {
        *u = p;
        return false;
    }
    // a² - focal² is positive for an ellipse and negative for a hyperbola; the absolute value lets
    // one formula serve both.
    const Real b = std::sqrt(std::fabs(a * a - focal * focal));
    *u = half * (a / focal);
    *v = Perpendicular(half) * (b / focal);
    return true;
}

// Finds the two vertices on the perpendicular from the focus to the directrix, at p / (1 + e) and
// p / (1 - e) from its foot, and takes their midpoint as centre. With p = 3 and e = 0.5 they lie
// at 2 and 6, so the centre is at 4 and the semi-axis is 2. For e > 1 the second distance is
// negative and that vertex falls beyond the directrix. The caller must keep e = 1 out, as it
// divides by zero.
bool DirectrixConicFrame(TVec2 a, TVec2 b, TVec2 f, Real e, TVec2* centre, TVec2* u, TVec2* v) {
    TVec2 foot;
    Real t = 0;
    if (!Vec2ProjectOnLine(f, a, b, &foot, &t)) return false;
    TVec2 w = f - foot;
    const Real p = Length(w);
    if (p < Eps) return false;
    w = w * (1 / p);
    const TVec2 v1 = foot + w * (p / (1 + e));
    const TVec2 v2 = foot + w * (p / (1 - e));
    *centre = Vec2Midpoint(&v1, &v2);
    *u = v1 - *centre;
    *v = Perpendicular(*u) * std::sqrt(std::fabs(1 - e * e));
    const TVec2 along = b - a;
    // Perpendicular(u) is parallel to the directrix but may run either way; the flip ties the
    // sense of v to the order of a and b.
    if (Vec2Dot(v, &along) < 0) *v = *v * -1;
    return true;
}

// --- sampling ------------------------------------------------------------------------------

void SampleCentralConic(bool ellipse, TVec2 c, TVec2 u, TVec2 v, int n, TConicSink& sink) {
    // Also keeps the division by n below from meeting zero.
    if (n < 1) return;
    const Real step = TwoPi / n;
    const Real stepCos = std::cos(step), stepSin = std::sin(step);
    Real co = 1, si = 0;
    // The walk starts at t = 0, where the cosine is 1. Over the full turn a hyperbola gives part
    // of one branch, the whole other branch, then the rest of the first.
    bool rightBranch = true;
    for (int i = 0; i <= n; ++i) {
        if (ellipse) {
            sink.Sample(c + u * co + v * si);
        } else if (std::fabs(co) < Eps) {
            sink.Break();
        } else {
            // No sample falls on cos t = 0 unless n is a multiple of 4: the branch
            // changes with the sign of the cosine, and the two are never joined.
            if ((co > 0) != rightBranch) {
                // With n = 150 a step is 2.4 degrees, so the first change falls between samples 37
                // (88.8 degrees) and 38 (91.2 degrees). When a sample does hit cos t = 0, this
                // break follows the one above, so a sink can get two in a row.
                sink.Break();
                rightBranch = co > 0;
            }
            sink.Sample(c + u * (1 / co) + v * (si / co));
        }
        // The cosine and sine advance by the rotation through one step.
        const Real nextCos = co * stepCos - si * stepSin;
        // Needs the cosine of the current step, which is why the new one waits in nextCos until
        // after this line.
        si = si * stepCos + co * stepSin;
        co = nextCos;
    }
}

// Walks points d along the directrix and finds the curve point above each: it lies on the
// perpendicular to the directrix at d and on the perpendicular bisector of d and f, hence equally
// far from both. With directrix y = 0, f = (0, 2) and d = (2, 0), that is (2, 2), at distance 2
// from each.
bool SampleParabola(TVec2 a, TVec2 b, TVec2 f, TVec2 viewCentre, Real halfWidth, Real halfHeight,
                    TConicSink& sink) {
    TVec2 middle, corner1, corner2;
    Real t = 0;
    if (!Vec2ProjectOnLine(viewCentre, a, b, &middle, &t)) return false;
    // Two corners are enough: the opposite ones project to the mirror images about the centre's
    // foot, at the same distances.
    Vec2ProjectOnLine(viewCentre + TVec2(halfWidth, halfHeight), a, b, &corner1, &t);
    Vec2ProjectOnLine(TVec2(viewCentre.x + halfWidth, viewCentre.y - halfHeight), a, b, &corner2, &t);
    // The stretch of the directrix under the view, symmetric about the centre's foot.
    const TVec2 e1 = Vec2Distance(&corner1, &middle) >= Vec2Distance(&corner2, &middle) ? corner1 : corner2;
    const TVec2 e2 = middle * 2 - e1;
    const TVec2 normal = Perpendicular(b - a);
    for (int i = 0; i <= ParabolaPieces; ++i) {
        const TVec2 d = e1 + (e2 - e1) * (static_cast<Real>(i) / ParabolaPieces);
        const TVec2 mid = Vec2Midpoint(&d, &f);
        Real s = 0, r = 0;
        TVec2 x;
        // Without a single intersection there is no point for this d, and the pieces on either
        // side must not be joined.
        if (Vec2IntersectLines(d, d + normal, mid, mid + Perpendicular(f - d), s, r, x) != 0) {
            sink.Break();
            continue;
        }
        sink.Sample(x);
    }
    return true;
}

// --- five points ---------------------------------------------------------------------------

bool SolveConic5(const TVec2 points[5], TConic5Node* node) {
    node->kind = Conic5KindNone;
    Real m[5][6];
    for (int r = 0; r < 5; ++r) {
        const Real x = points[r].x, y = points[r].y;
        const Real row[6] = {x * x, x * y, y * y, x, y, 1};
        std::copy(row, row + 6, m[r]);
    }
    int pivotRow[6];
    std::fill(pivotRow, pivotRow + 6, -1);
    int pivots = 0;
    int freeColumn = -1;
    for (int col = 0; col < 6 && pivots < 5; ++col) {
        int r = pivots;
        // Takes the first usable row, not the one with the largest entry; entries up to Eps count
        // as zero.
        while (r < 5 && std::fabs(m[r][col]) <= Eps)
            ++r;
        if (r == 5) {
            // A later column can still supply the missing pivot, so the search goes on. A second
            // column without a pivot leaves at most four, which the test after the loop rejects.
            freeColumn = col;
            continue;
        }
        if (r != pivots) std::swap(m[r], m[pivots]);
        const Real scale = m[pivots][col];
        for (int j = 0; j < 6; ++j)
            m[pivots][j] /= scale;
        for (int k = 0; k < 5; ++k) {
            if (k == pivots || m[k][col] == 0) continue;
            const Real factor = m[k][col];
            for (int j = 0; j < 6; ++j)
                m[k][j] -= factor * m[pivots][j];
        }
        pivotRow[col] = pivots++;
    }
    if (pivots < 5) return false;
    // Five pivots leave exactly one column without: the free one (the last column
    // when the elimination stopped before reaching it).
    if (freeColumn < 0)
        for (int col = 0; col < 6; ++col)
            if (pivotRow[col] < 0) freeColumn = col;
    // Choosing the free column instead of fixing F = 1 also handles curves through the origin,
    // where F is 0. For five points of the unit circle the free column is F, giving A = C = -1, F
    // = 1 and the rest 0; the overall sign therefore carries no meaning.
    for (int col = 0; col < 6; ++col)
        node->coefficients[col] = col == freeColumn ? 1 : -m[pivotRow[col]][freeColumn];
    return true;
}

// Rotates the axes by phi to remove the xy term, then decides by which of the squared terms A1 and
// C1 remain: both for a conic with a centre, one for a parabola or parallel lines. For xy = 1, A
// and C are equal, so phi is 45 degrees, A1 = 1/2 and C1 = -1/2, a hyperbola.
void ClassifyConic5(TConic5Node* node) {
    const Real* k = node->coefficients;
    const Real A = k[0], B = k[1], C = k[2], D = k[3], E = k[4], F = k[5];
    Real phi = 0;
    // tan 2phi = B / (A - C); with A = C the quotient does not exist and the angle is 45 degrees,
    // or 0 when there is no xy term either.
    if (std::fabs(A - C) > ConicEps)
        phi = std::atan(B / (A - C)) / 2;
    else if (std::fabs(B) >= ConicEps)
        phi = PiDouble / 4;
    const Real c = std::cos(phi), s = std::sin(phi);
    const Real A1 = c * c * A + c * s * B + s * s * C;
    const Real C1 = c * c * C + s * s * A - c * s * B;
    const Real D1 = c * D + s * E;
    const Real E1 = c * E - s * D;
    Real shape[8] = {};
    // A case below that stores nothing leaves no shape: one an earlier solve left
    // would be turned again by the rotation at every computation.
    SetConic5Shape(node, Conic5KindNone, shape);
    node->computed = 0;
    node->circle = 0;
    // Only this hands the local shape to the node, so values put without a store never reach it.
    auto store = [&](int16_t kind) {
        SetConic5Shape(node, kind, shape);
        node->circle = 0;
    };
    auto put = [&](int i, Real x, Real y) {
        shape[2 * i] = x;
        shape[2 * i + 1] = y;
    };
    if (std::fabs(A1) > ConicEps && std::fabs(C1) > ConicEps) {
        const Real h = -D1 / (2 * A1), kk = -E1 / (2 * C1);
        // Completing the squares gives A1 (x - h)² + C1 (y - kk)² = G, so a2 and b2 are signed
        // squared semi-axes. For 4x² + 9y² - 36 = 0, G is 36, a2 = 9 and b2 = 4.
        const Real G = A1 * h * h + C1 * kk * kk - F;
        const Real a2 = G / A1, b2 = G / C1;
        put(0, h, kk);
        if (std::fabs(a2) > ConicEps && std::fabs(b2) > ConicEps) {
            const Real ra = std::sqrt(std::fabs(a2));
            Real rb = std::sqrt(std::fabs(b2));
            if (a2 > 0 && b2 > 0) {
                // Makes the axes exactly equal when rounding alone may part them, so that the
                // circle test below succeeds.
                if (std::fabs(a2 - b2) < AxisMergeFactor * ConicEps) rb = ra;
                // Slot 0 is the centre; slots 1 and 2 are axis vectors from it, not points, with
                // the longer one first.
                if (ra >= rb) {
                    put(1, ra, 0);
                    put(2, 0, rb);
                } else {
                    put(1, 0, rb);
                    put(2, ra, 0);
                }
                store(Conic5Ellipse);
                // Has to come after store, which resets the flag.
                node->circle = std::fabs(ra - rb) < ConicEps ? 1 : 0;
            } else if (a2 < 0 && b2 > 0) {
                // For a hyperbola slot 1 holds the axis that meets the curve, whichever is longer;
                // here that is the y axis of the rotated frame.
                put(1, 0, rb);
                put(2, ra, 0);
                store(Conic5Hyperbola);
            } else if (b2 < 0 && a2 > 0) {
                put(1, ra, 0);
                put(2, 0, rb);
                store(Conic5Hyperbola);
            } else {
                node->kind = Conic5KindNone;
            }
        } else if (std::fabs(G) < ConicEps) {
            // With G zero, opposite signs factor into two lines of slope m and -m through the
            // centre, and equal signs leave only the centre. Slots 1 and 2 are here points, one on
            // each line.
            if (A1 * C1 <= 0) {
                const Real m = std::sqrt(-A1 / C1);
                put(1, h + 1, kk + m);
                put(2, h + 1, kk - m);
                store(Conic5CrossingLines);
            } else {
                store(Conic5SinglePoint);
            }
        }
    } else if (std::fabs(A1) > ConicEps) {
        // Only x² remains: A1 x² + D1 x + E1 y + F = 0. Without the y term this is a quadratic in
        // x whose discriminant delta tells two lines, one double line or none.
        const Real delta = D1 * D1 - 4 * A1 * F, h = -D1 / (2 * A1);
        if (std::fabs(E1) < ConicEps) {
            if (delta >= ConicEps) {
                // For x² - 5x + 6 = 0, delta = 1, h = 2.5 and r = 0.5, giving the lines x = 3 and
                // x = 2, each stored as two points.
                const Real r = std::sqrt(delta) / (2 * A1);
                put(0, h + r, 0);
                put(1, h + r, 1);
                put(2, h - r, 0);
                put(3, h - r, 1);
                store(Conic5ParallelLines);
            } else if (delta <= -ConicEps) {
                node->kind = Conic5KindNone;
            } else {
                put(0, h, 0);
                put(1, h, 1);
                store(Conic5OneLine);
            }
        } else {
            // eta is the height of the vertex and q the signed distance from it to the directrix.
            // Slot 0 becomes the focus, slots 1 and 2 two points of the directrix: x² - 4y = 0
            // gives q = -1, focus (0, 1) and directrix y = -1.
            const Real eta = delta / (4 * A1 * E1), q = E1 / (4 * A1);
            put(0, h, eta - q);
            put(1, h, eta + q);
            put(2, h + 1, eta + q);
            store(Conic5Parabola);
        }
    } else if (std::fabs(C1) > ConicEps) {
        // The same cases as above with x and y exchanged: lines y = constant, or a parabola
        // opening along x.
        const Real delta = E1 * E1 - 4 * C1 * F, kk = -E1 / (2 * C1);
        if (std::fabs(D1) < ConicEps) {
            if (delta >= ConicEps) {
                const Real r = std::sqrt(delta) / (2 * C1);
                put(0, 0, kk + r);
                put(1, 1, kk + r);
                put(2, 0, kk - r);
                put(3, 1, kk - r);
                store(Conic5ParallelLines);
            } else if (delta <= -ConicEps) {
                node->kind = Conic5KindNone;
            } else {
                put(0, 0, kk);
                put(1, 1, kk);
                store(Conic5OneLine);
            }
        } else {
            const Real mu = delta / (4 * C1 * D1), q = D1 / (4 * C1);
            put(0, mu - q, kk);
            put(1, mu + q, kk);
            put(2, mu + q, kk + 1);
            store(Conic5Parabola);
        }
    }
    node->rotation = phi;
}

namespace {

bool Conic5Finite(const TConic5Node& node) {
    bool finite = std::isfinite(node.rotation);
    for (const Real v : node.coefficients)
        finite = finite && std::isfinite(v);
    for (const TVec2& v : node.shape)
        finite = finite && std::isfinite(v.x) && std::isfinite(v.y);
    return finite;
}

} // namespace

// True means the points fixed one equation, not that it has a real curve: the kind can still be
// Conic5KindNone. When the solve itself fails, only the kind is reset and the other fields stay as
// they were.
bool ComputeConic5(const TVec2 points[5], TConic5Node* node) {
    if (!SolveConic5(points, node)) return false;
    ClassifyConic5(node);
    RotateFourPoints(node);
    if (Conic5Finite(*node)) return true;
    // Points too far out for the arithmetic give no curve: nothing of it is kept.
    std::fill(std::begin(node->coefficients), std::end(node->coefficients), Real{0});
    std::fill(std::begin(node->shape), std::end(node->shape), TVec2{});
    node->rotation = 0;
    node->kind = Conic5KindNone;
    node->computed = 0;
    node->circle = 0;
    return false;
}

void UpdateConicShapes(TPlaneModel& lists, TExprEngine& expr) {
    const TFigureModel& f = *lists.figure;
    if (f.IsHyperbolic()) return;
    for (TPlaneConic& conic : lists.conics) {
        if (conic.kind != ConicDirectrix || !f.AllPointsDefined(3, conic.points.data())) continue;
        // The evaluator may write into the text it reads.
        char text[PlaneConicExpressionBytes + 1] = {};
        // Leaves at least one of the zero bytes after the copy, so the text stays terminated even
        // when the formula is cut.
        const size_t n = std::min(conic.expression.size(), ConicFormulaChars);
        std::memcpy(text, conic.expression.data(), n);
        TVec3 value;
        // A positive result counts as failure; the conic then keeps its last value, and only
        // valueCurrent tells that it is out of date.
        conic.valueCurrent = expr.Evaluate(text, value) <= 0;
        if (conic.valueCurrent) conic.value = value.x;
    }
    for (TConic5Node& node : lists.conics5) {
        // Must come before the positions are read, since the stored indices are used directly on
        // the figure's points.
        if (!f.AllPointsDefined(5, node.points)) continue;
        TVec2 points[5];
        for (int i = 0; i < 5; ++i)
            points[i] = f.points[node.points[i]];
        // The result can be dropped here because the node's kind records the outcome.
        ComputeConic5(points, &node);
    }
}

// --- points on three-point conics -----------------------------------------------------------

TVec2 PointOnFocalConic(TVec2 f1, TVec2 f2, TVec2 p, bool ellipse, Real t) {
    // With foci (-3, 0) and (3, 0) and p = (0, 4), t = 0 gives (5, 0) and t = 0.25 gives (0, 4).
    // Coinciding foci give p itself.
    TVec2 c, u, v;
    if (!FocalConicFrame(f1, f2, p, ellipse, &c, &u, &v)) return p;
    const Real theta = TwoPi * t;
    const Real co = std::cos(theta), si = std::sin(theta);
    if (ellipse) return c + u * co + v * si;
    // Here the secant and tangent have no finite value; the point returned is finite and lies on
    // an asymptote.
    if (std::fabs(co) < Eps) return c + u + v;
    return c + u * (1 / co) + v * (si / co);
}

// Measures in units of the distance from focus to directrix: t / 2 is the offset along the
// directrix from the focus's foot, s / 2 the height above it. Setting the distance to the focus
// equal to e times the height gives (1 - e²) s² - 4s + 4 + t² = 0, solved for s.
int16_t PointOnDirectrixConic(TVec2 a, TVec2 b, TVec2 f, Real e, Real t, TVec2* out) {
    const Real e2 = e * e;
    const bool parabola = std::fabs(1 - e) < ParabolaTolerance;
    // Beyond this bound the quadratic has no real root; out is not written then.
    if (!parabola && e < 1 && std::fabs(t) > 2 * e / std::sqrt(1 - e2)) return CodeOutOfRange;
    TVec2 foot;
    Real param = 0;
    if (!Vec2ProjectOnLine(f, a, b, &foot, &param)) {
        *out = a;
        return 0;
    }
    const TVec2 w = foot - f;
    Real s = 0;
    if (parabola) {
        s = 1 + t * t / 4;
    } else {
        const Real radicand = e2 * (t * t + 4) - t * t;
        // Takes the smaller root, so on an ellipse only the half nearer the directrix is reached.
        // With e = 0.5 and t = 0 the radicand is 1 and s = 4/3, two thirds of the way to the
        // focus. At the ends of the range rounding can push the radicand below zero, so the double
        // root 2 / (1 - e²) is used there.
        s = radicand < ParabolaTolerance ? 2 / (1 - e2) : (std::sqrt(radicand) - 2) / (e2 - 1);
    }
    *out = foot + Perpendicular(w) * (t / 2) - w * (s / 2);
    return 0;
}

namespace {

// Adds the point in the group the three defining points share.
int16_t AddConicPoint(TFigureModel& model, const int16_t refs[3], TVec2 at) {
    const int16_t group = GroupRule(model, refs, 3);
    return model.AddPoint(at.x, at.y, group, -1) < 0 ? CodeNoRoom : 0;
}

} // namespace

int16_t AddPointOnFocalConic(TFigureModel& model, bool ellipse, int16_t f1, int16_t f2, int16_t p, Real t) {
    const int16_t refs[3] = {f1, f2, p};
    if (!model.AllPointsDefined(3, refs)) return CodeNotFound;
    const TVec2 at = PointOnFocalConic(model.points[f1], model.points[f2], model.points[p], ellipse, t);
    return AddConicPoint(model, refs, at);
}

int16_t AddPointOnDirectrixConic(TFigureModel& model, int16_t a, int16_t b, int16_t f, Real e, Real t) {
    const int16_t refs[3] = {a, b, f};
    if (!model.AllPointsDefined(3, refs)) return CodeNotFound;
    TVec2 at;
    const int16_t code = PointOnDirectrixConic(model.points[a], model.points[b], model.points[f], e, t, &at);
    // An out-of-range parameter ends here, before the figure is changed.
    if (code != 0) return code;
    return AddConicPoint(model, refs, at);
}

// --- list texts ----------------------------------------------------------------------------

void DescribeConic(const TFigureModel& model, const TPlaneConic& conic, std::string& out) {
    auto word = [&](int id) { out += Utf8ToCp1252(LoadString(id)); };
    std::string pair;
    model.AppendLabel(pair, conic.points[0]);
    model.AppendLabel(pair, conic.points[1]);
    // The separator belongs to the pair because both forms below go on with another word after it.
    pair += ", ";
    std::string third;
    model.AppendLabel(third, conic.points[2]);
    if (conic.kind == ConicDirectrix) {
        // Far stricter than the drawing tolerance: with e = 1 + 1e-14 the curve is placed as a
        // parabola but listed as a conic with its eccentricity.
        const bool parabola = std::fabs(1 - conic.value) < ParabolaTextTolerance;
        word(parabola ? StringParabola : StringConic);
        out += ' ';
        word(StringDirectrix);
        out += " = ";
        out += pair;
        word(StringConicFocus);
        out += " = ";
        out += third;
        if (!parabola) {
            out += ", ";
            word(StringEccentricity);
            out += " = ";
            // Shows the formula as entered, not the evaluated number.
            out += conic.expression;
        }
    } else {
        word(conic.kind == ConicHyperbola ? StringHyperbola : StringEllipse);
        out += ' ';
        word(StringFoci);
        out += " = ";
        out += pair;
        word(StringPointOnConic);
        out += ' ';
        out += third;
    }
    out += " [";
    out += Utf8ToCp1252(PaletteColorName(conic.colour));
    out += "]";
}

void DescribeConic5(const TFigureModel& model, const TConic5Node& node, std::string& out) {
    for (int16_t p : node.points)
        model.AppendLabel(out, p);
}

} // namespace kv
