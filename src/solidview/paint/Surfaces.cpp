/*
 * Draws curved objects: the lateral surfaces of cylinders, frustums and cones, balls and their
 * segments, the curve where a sphere meets such a lateral surface, and plain arcs. DrawSurface
 * picks the renderer by the record's kind. ConeOutline and SphereOutline work out from the
 * observer's position which lines and arcs bound the picture; the draw functions sample these arcs
 * and join them into filled polygons in the painted mode or stroke them in the other modes. The
 * intersection curve gets its ranges of angle from SphereConeSweeps and is then followed sample by
 * sample along two branches.
 */
#include "solidview/paint/Surfaces.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "kernel/LineConic.h"
#include "kernel/SafeMath.h"
#include "platform/DeviceContext.h"
#include "solid/model/Camera.h"
#include "solid/model/SpaceInline.h"
#include "solidview/paint/Primitives.h"
#include "solidview/paint/Visibility.h"

namespace kv {

namespace {

constexpr int RimPoints = SurfaceSampleCount + 1;
// Two arcs of samples, or one and a projected apex.
constexpr int OutlinePoints = 2 * RimPoints;
// Line style of the hidden parts of the tangent generators: dash-dot.
constexpr int16_t GeneratorHiddenStyle = 3;

const TPen RimNullPen{TPenStyle::Null, 0, 0};

// One sampled arc with its flags and what the sampler said of it.
struct TArcSamples {
    std::array<TVec2, RimPoints> points;
    std::array<uint8_t, RimPoints> flags;
    bool outside = false;
    bool behind = false;

    // The callers' angles count from u towards v, so a start at -HalfPi lies opposite v. The
    // visibility test is asked for only where the arc itself will be stroked.
    void Sample(const TSolidViewContext& ctx, TVec3 centre, TVec3 u, TVec3 v, Real t0, Real t1, int n,
                bool test) {
        outside = SampleArc3D(ctx, centre, u, v, t0, t1, n, points.data(), flags.data(), test);
        behind = std::find(flags.begin(), flags.end(), SampleBehindEye) != flags.end();
    }
};

// An outline polygon put together from arcs and single points.
struct TOutline {
    // Two whole rims take 2 * RimPoints places. Neither Add checks the room left, so a caller must
    // not put in more than two arcs.
    std::array<TVec2, OutlinePoints + 1> points;
    int count = 0;
    bool behind = false;

    // Taking fewer samples than the arc holds leaves out an end point that the next arc, or the
    // arc's own start, supplies again; its flag is then not looked at either.
    void Add(const TArcSamples& arc, int n) {
        std::copy_n(arc.points.begin(), n, points.begin() + count);
        count += n;
        behind = behind || std::find(arc.flags.begin(), arc.flags.begin() + n, SampleBehindEye) !=
                               arc.flags.begin() + n;
    }
    void Add(const TSolidViewContext& ctx, TVec3 p) {
        points[static_cast<size_t>(count++)] = ProjectPoint(ctx.Camera(), p);
        behind = behind || !InFrontOfEye(ctx.Camera(), p);
    }
    // A polygon that reaches behind the eye has no projection to fill.
    void Fill(const TSolidViewContext& ctx, TDeviceContext& dc, int16_t colour, bool clip) const {
        if (!behind) FillProjectedPolygon(ctx, dc, points.data(), count, colour, clip);
    }
};

bool PointsDefined(const TFigureModel& m, const TSurfaceRec& s, int n) {
    for (int k = 0; k < n; ++k)
        if (!m.IsPointIndex(s.points[k])) return false;
    return true;
}

TVec3 Unit(TVec3 v) {
    Vec3Normalize(v);
    return v;
}

TVec3 WithLength(TVec3 v, Real length) {
    Vec3SetLength(v, length);
    return v;
}

} // namespace

// --- cylinder, frustum and cone ----------------------------------------------------------------

TConeOutline ConeOutline(const TFigureModel& m, const TSurfaceRec& s, TVec3 O) {
    // Builds a frame that turns with the observer: U points across the axis towards the eye and W
    // at right angles to both, so the near half of a rim has a positive U part. When drawn is not
    // set on return, the rest must not be used.
    TConeOutline o;
    const Real r1 = s.params[0], r2 = s.params[1], H = s.params[3];
    if (!PointsDefined(m, s, 2) || !(fabsl(H) >= EpsFine)) return o;
    o.cylinder = fabsl(r1 - r2) < EpsFine;
    o.apex2 = r2 < EpsFine;
    o.apex1 = r1 < EpsFine;
    // Both ends points: a segment, nothing to draw.
    if (o.apex1 && o.apex2) return o;
    o.drawn = true;
    const TVec3 C1 = m.points3[s.points[0]], C2 = m.points3[s.points[1]];
    o.centre[0] = C1, o.centre[1] = C2;
    const TVec3 d = O - C1, a = C2 - C1;
    TVec3 along, across;
    Vec3Decompose(d, a, along, across);
    // rho is the eye's distance from the axis and t, below, its height over C1. The root loses the
    // sign of t, so a dot product with the axis restores it.
    const Real rho = sqrtl(space::Dot(across, across));
    const TVec3 u = Unit(across), w = Unit(space::Cross(across, a));
    o.U[0] = r1 * u, o.W[0] = r1 * w;
    o.U[1] = r2 * u, o.W[1] = r2 * w;
    Real t = sqrtl(space::Dot(along, along));
    if (space::Dot(a, d) < 0) t = -t;
    // On the axis there is no contour (and nothing to divide by).
    if (rho >= Eps) {
        // c is the surface's radius at the eye's height divided by rho, and gives the U part of
        // the rim points where a plane through the eye touches the surface. With r1 = 3, H = 6, t
        // = 2 and rho = 4 it is 3 * 4 / (6 * 4) = 0.5. Beyond 1 the eye is inside the surface
        // continued past its ends, and no such plane exists.
        o.c = o.cylinder ? r1 / rho : r1 * (H - t) / (H * rho);
        o.contour = fabsl(o.c) <= 1;
    }
    o.below1 = space::Dot(a, O - C1) < 0;
    o.beyond2 = space::Dot(a, O - C2) > 0;
    // Without a contour this makes beta 3/2 pi, so the front arc goes round the whole rim. With c
    // = 0.5 alpha is pi/6 and beta 5/6 pi, the two angles with that sine.
    o.alpha = -HalfPi;
    if (o.contour) SafeArcSin(o.c, o.alpha);
    o.beta = PiDouble - o.alpha;
    // Without a contour c can exceed 1; the lower bound 0 keeps the root real, and the generators
    // are then not drawn.
    const Real sn = sqrtl(std::max<Real>(0, 1 - o.c * o.c));
    for (int g = 0; g < 2; ++g) {
        const Real side = g == 0 ? sn : -sn;
        for (int k = 0; k < 2; ++k)
            o.generator[g][k] = o.centre[k] + side * o.W[k] + o.c * o.U[k];
    }
    return o;
}

void DrawConeSurface(const TSolidViewContext& ctx, TDeviceContext& dc, int i, bool plain) {
    const TFigureModel& m = *ctx.figure;
    if (!m.IsSurfaceIndex(i)) return;
    const TSurfaceRec& s = m.surfaces[i];
    const TConeOutline o = ConeOutline(m, s, ctx.Camera().observer);
    if (!o.drawn) return;
    const int16_t mode = ctx.Mode();
    const bool highlights = ctx.options.highlights;
    // The ray caster paints it; without highlights nothing goes over the picture.
    if (mode == SolidModeRayTraced && !highlights) return;
    const bool painted = mode == SolidModePainted;
    const bool point[2] = {o.apex1, o.apex2};
    const bool both = !o.apex1 && !o.apex2;
    // Only samples of a piece that is drawn are asked whether they are seen; the
    // other arcs bound the fills of the painted mode and are sampled only there.
    const bool fullDrawn = !painted || (!o.contour && both && highlights);
    // From outside an end plane the near half of that rim lies in front of the fill and is stroked
    // over it, so its samples need the visibility test.
    const bool frontDrawn[2] = {painted && highlights && o.below1, painted && highlights && o.beyond2};
    TArcSamples full[2], front[2], back[2];
    bool clip = false;
    for (int k = 0; k < 2; ++k) {
        if (point[k]) continue;
        const TVec3 C = o.centre[k], W = o.W[k], U = o.U[k];
        const int n = SurfaceSampleCount;
        full[k].Sample(ctx, C, W, U, -HalfPi, 3 * HalfPi, n, fullDrawn);
        if (!painted) continue;
        // The opposite signs of n make the two rims run in opposite directions: front[0] ends at
        // alpha, where front[1] begins, so the joined outline follows the generators instead of
        // crossing itself.
        front[k].Sample(ctx, C, W, U, o.beta, o.alpha, k == 0 ? n : -n, frontDrawn[k]);
        back[k].Sample(ctx, C, W, U, o.alpha, TwoPi + o.beta, k == 0 ? -n : n, false);
        // The flag of full is not needed, since without a contour the front arc already covers the
        // whole rim.
        clip = clip || front[k].outside || back[k].outside;
    }
    TOutline A, B;
    if (o.contour && both) {
        A.Add(front[0], RimPoints), A.Add(front[1], RimPoints);
        B.Add(back[0], RimPoints), B.Add(back[1], RimPoints);
    } else if (o.contour && o.apex2) {
        A.Add(o.below1 ? back[0] : front[0], RimPoints);
        A.Add(ctx, o.centre[1]);
    } else if (o.contour) {
        A.Add(o.beyond2 ? back[1] : front[1], RimPoints);
        A.Add(ctx, o.centre[0]);
    } else if (both) {
        // The closing samples stay in here: each rim must close before the seam crosses to the
        // other, so that the polygon becomes a ring.
        A.Add(full[0], RimPoints), A.Add(full[1], RimPoints);
    } else {
        A.Add(full[o.apex1 ? 1 : 0], SurfaceSampleCount);
    }

    const TPen item = CreateItemPen(ctx.pens, s.pen);
    const bool nullPen = (painted || mode == SolidModeRayTraced) && !highlights;
    const TPen old = dc.SelectPen(nullPen ? RimNullPen : item);
    if (painted) {
        // B goes down first so that A covers it where they overlap.
        if (!s.transparent && o.contour && both) B.Fill(ctx, dc, s.fillColour, clip);
        if (!s.transparent) {
            // Without a contour the two rims make one polygon: its seam takes the fill's colour.
            const int colour = std::clamp<int>(s.fillColour, 0, PaletteColorCount - 1);
            const TPen seam =
                CreatePenRGB(ctx.pens, ctx.fillColors[static_cast<size_t>(colour)], s.pen.width);
            // Where no seam pen is needed the current pen is read instead, so the SelectPen after
            // the fill is right in both cases.
            const TPen before = !o.contour && both ? dc.SelectPen(seam) : dc.State().pen;
            A.Fill(ctx, dc, s.fillColour, clip);
            dc.SelectPen(before);
        }
        if (!o.contour && both && highlights) {
            // The fill was outlined with the seam pen, so the rims are stroked again in the
            // object's own pen.
            DrawSampledPolyline(ctx, dc, full[1].points.data(), full[1].flags.data(), SurfaceSampleCount);
            DrawSampledPolyline(ctx, dc, full[0].points.data(), full[0].flags.data(), SurfaceSampleCount);
        } else if (highlights) {
            if (o.beyond2 && !o.apex2)
                DrawSampledPolyline(ctx, dc, front[1].points.data(), front[1].flags.data(),
                                    SurfaceSampleCount);
            if (o.below1 && !o.apex1)
                DrawSampledPolyline(ctx, dc, front[0].points.data(), front[0].flags.data(),
                                    SurfaceSampleCount);
        }
    } else {
        for (int k = 0; k < 2; ++k)
            if (!point[k])
                DrawSampledPolyline(ctx, dc, full[k].points.data(), full[k].flags.data(), SurfaceSampleCount);
        if (o.contour) {
            TPenAttr hiddenAttr = s.pen;
            hiddenAttr.style = GeneratorHiddenStyle;
            const TPen hidden = CreateItemPen(ctx.pens, hiddenAttr);
            for (const auto& g : o.generator) {
                // With plain set one pen draws the whole generator and hidden parts are not told
                // apart.
                if (plain)
                    DrawProjectedSegment(ctx, dc, g[0], g[1], item, 0);
                else
                    DrawSegment3D(ctx, dc, g[0], g[1], item, hidden);
            }
        }
    }
    dc.SelectPen(old);
}

// --- sphere, hemisphere, spherical segment --------------------------------------------------------

TSphereOutline SphereOutline(const TFigureModel& m, const TSurfaceRec& s, TVec3 O) {
    // The limb is the circle where lines of sight touch the ball, the rim the circle where a
    // segment is cut off. Heights count from the centre towards the pole P, and the kept part runs
    // from k * R up to R. The cases below depend on where the cut lies between the limb's lowest
    // and highest points.
    TSphereOutline o;
    const Real R = s.params[0], k = s.params[1];
    if (!PointsDefined(m, s, 2) || !(R * R >= EpsFine)) return o;
    o.drawn = true;
    const TVec3 C = m.points3[s.points[0]], P = m.points3[s.points[1]];
    o.centre = C;
    const TVec3 p = P - C, d = O - C;
    const Real D = sqrtl(space::Dot(d, d));
    // psi is the eye's elevation over the ball's equator: pi/2 straight above the pole, 0 level
    // with the centre, negative below.
    o.psi = HalfPi - Vec3Angle(P, C, O);
    o.onPoleAxis = fabsl(o.psi) > HalfPi - EpsFine;
    o.cut = k > -1 + EpsFine;
    const Real sinPsi = sinl(o.psi), cosPsi = cosl(o.psi);
    if (o.cut) {
        o.rimCentre = C + k * p;
        o.rimRadius = R * sqrtl(std::max<Real>(0, 1 - k * k));
        // Seen along the pole axis d x p vanishes: any frame across the axis will do.
        if (o.onPoleAxis) {
            Vec3OrthoBasis(p, o.rimA, o.rimB, false);
        } else {
            // rimB is the part of d across the pole axis, so the half of the rim with positive
            // sine is the one towards the eye.
            o.rimA = space::Cross(d, p);
            o.rimB = space::Cross(p, o.rimA);
        }
        o.rimA = WithLength(o.rimA, o.rimRadius);
        o.rimB = WithLength(o.rimB, o.rimRadius);
        o.flatSide = space::Dot(p, O - o.rimCentre) < 0;
    }
    // An observer inside the ball (or on it) sees no limb.
    o.limb = D > R;
    if (o.limb) {
        // q is the distance of the limb's plane from the centre. For R = 3 and D = 5 it is 9 / 5 =
        // 1.8, and the limb's radius is sqrt(9 - 3.24) = 2.4, less than R.
        const Real q = R * R / D;
        o.limbRadius = sqrtl(std::max<Real>(0, R * R - q * q));
        o.limbCentre = C + (q / D) * d;
        if (o.onPoleAxis) {
            Vec3OrthoBasis(d, o.e1, o.e2, false);
        } else {
            // e2 leans towards the pole, so the limb's angles with positive sine form its upper
            // half.
            o.e1 = space::Cross(p, d);
            o.e2 = space::Cross(d, o.e1);
        }
        o.e1 = WithLength(o.e1, o.limbRadius);
        o.e2 = WithLength(o.e2, o.limbRadius);
        // The limb's highest and lowest points. With R = 3, D = 5 and psi = 30 degrees they are
        // 0.9 + 2.08 = 2.98 and 0.9 - 2.08 = -1.18, so a hemisphere's cut at height 0 crosses the
        // limb.
        const Real high = q * sinPsi + o.limbRadius * cosPsi, low = q * sinPsi - o.limbRadius * cosPsi;
        const Real cutHeight = o.cut ? k * R : -R;
        o.reaches = !o.cut || high > cutHeight;
        // On the pole axis cosPsi is practically 0 and would be a divisor below, so that case
        // never counts as crossing.
        o.crosses = o.cut && o.reaches && !o.onPoleAxis && cutHeight > low;
        if (o.crosses) {
            // a is the rim's angle where it meets the limb, b the limb's angle at the cut. In the
            // example sin a = 1.8 / 2.6 = 0.69 and sin b = -0.9 / 2.08 = -0.43; the second meeting
            // point is pi minus the angle.
            o.a = o.b = 0;
            SafeArcSin((q - k * R * sinPsi) / (o.rimRadius * cosPsi), o.a);
            SafeArcSin((k * R - q * sinPsi) / (o.limbRadius * cosPsi), o.b);
        }
    }
    return o;
}

void DrawSphereSurface(const TSolidViewContext& ctx, TDeviceContext& dc, int i) {
    const TFigureModel& m = *ctx.figure;
    if (!m.IsSurfaceIndex(i)) return;
    const TSurfaceRec& s = m.surfaces[i];
    const TSphereOutline o = SphereOutline(m, s, ctx.Camera().observer);
    if (!o.drawn) return;
    const int16_t mode = ctx.Mode();
    const bool highlights = ctx.options.highlights;
    if (mode == SolidModeRayTraced && !highlights) return;
    const bool painted = mode == SolidModePainted;
    const int n = SurfaceSampleCount;
    // Visibility is asked only of the samples of pieces that are drawn.
    const bool rimOnTop = painted && highlights && o.flatSide;
    TArcSamples limb, rim, frontRim, backRim;
    bool clip = false;
    if (o.reaches) {
        // A crossed limb keeps only its part above the cut, from b to pi - b; otherwise the full
        // circle is sampled.
        limb.Sample(ctx, o.limbCentre, o.e1, o.e2, o.crosses ? o.b : -HalfPi,
                    o.crosses ? PiDouble - o.b : 3 * HalfPi, n, !painted);
        clip = clip || limb.outside;
    }
    if (o.cut) {
        rim.Sample(ctx, o.rimCentre, o.rimA, o.rimB, 0, TwoPi, n, !painted || (rimOnTop && !o.crosses));
        clip = clip || rim.outside;
    }
    if (o.crosses && painted) {
        // The first axes of rim and limb point in opposite directions, so the limb's end at pi - b
        // is the rim's angle a. Both rim halves must start there to close the outline, which is
        // why the back half, given from pi - a to 2 pi + a, is sampled with a negative count.
        frontRim.Sample(ctx, o.rimCentre, o.rimA, o.rimB, o.a, PiDouble - o.a, n, rimOnTop);
        backRim.Sample(ctx, o.rimCentre, o.rimA, o.rimB, PiDouble - o.a, TwoPi + o.a, -n, false);
        clip = clip || frontRim.outside || backRim.outside;
    }
    TOutline outline;
    if (o.crosses) {
        outline.Add(limb, n);
        // Seen from the flat side, the far half of the rim bounds the picture and the near half
        // lies inside it; from the pole's side it is the other way round.
        outline.Add(o.flatSide ? backRim : frontRim, n);
    } else if (o.reaches) {
        outline.Add(limb, n);
    } else if (o.cut) {
        outline.Add(rim, n);
    }

    const bool nullPen = (painted || mode == SolidModeRayTraced) && !highlights;
    const TPen old = dc.SelectPen(nullPen ? RimNullPen : CreateItemPen(ctx.pens, s.pen));
    if (painted) {
        if (!s.transparent) outline.Fill(ctx, dc, s.fillColour, clip);
        if (o.flatSide && highlights) {
            // From the flat side the near half of the rim lies over the fill; when the
            // limb stays clear of the cut the whole rim shows.
            if (o.crosses)
                DrawSampledPolyline(ctx, dc, frontRim.points.data(), frontRim.flags.data(), n);
            else
                DrawSampledPolyline(ctx, dc, rim.points.data(), rim.flags.data(), n);
        }
    } else {
        if (o.reaches) DrawSampledPolyline(ctx, dc, limb.points.data(), limb.flags.data(), n);
        if (o.cut) DrawSampledPolyline(ctx, dc, rim.points.data(), rim.flags.data(), n);
    }
    dc.SelectPen(old);
}

// --- the curve of a sphere and a cylinder, frustum or cone ---------------------------------------

namespace {

// The W and U axes are already scaled to their base's radius, so a cosine and a sine are enough to
// find both ends of a generator.
struct TSphereConeFrame {
    TVec3 S, C1, C2, W1, U1, W2, U2;
    Real Rs = 0;
};

TSphereConeFrame SphereConeFrameOf(const TFigureModel& m, const TSurfaceRec& s) {
    TSphereConeFrame f;
    f.S = m.points3[s.points[0]];
    f.C1 = m.points3[s.points[2]];
    f.C2 = m.points3[s.points[3]];
    f.Rs = s.params[0];
    const Real r1 = s.params[1], r2 = s.params[2];
    f.W1 = r1 * s.frame[0], f.U1 = r1 * s.frame[1];
    f.W2 = r2 * s.frame[0], f.U2 = r2 * s.frame[1];
    return f;
}

} // namespace

// Lists the ranges of angle round the axis in which the curve is looked for, each by the cosine of
// its half width and its full width. An empty list means that nothing is drawn.
TSphereConeSweeps SphereConeSweeps(const TFigureModel& m, const TSurfaceRec& s) {
    TSphereConeSweeps out;
    if (!PointsDefined(m, s, 4)) return out;
    const Real Rs = s.params[0], r1 = s.params[1], r2 = s.params[2], h = s.params[3];
    // H is the height at which the radius would reach 0: r1 = 3, r2 = 1 and h = 4 give 3 * 4 / 2 =
    // 6. Nearly equal radii get a value beyond FarAway instead of a division by about 0, and so
    // take the cylinder branch.
    const Real H = fabsl(r1 - r2) < Eps ? 2 * FarAway : r1 * h / (r1 - r2);
    const TVec3 S = m.points3[s.points[0]], F = m.points3[s.points[1]], C1 = m.points3[s.points[2]];
    const Real dA = Vec3Distance(F, S), dZ = Vec3Distance(F, C1);
    const auto add = [&out](Real c0, Real angle, bool full) {
        out.sweep[out.count++] = TSphereConeSweep{c0, angle, full};
    };
    if (fabsl(H) > FarAway) {
        // The generator at angle phi passes the sphere's centre at squared distance dA * dA + r1 *
        // r1 - B * cos(phi), so it meets the sphere where cos(phi) >= A / B. With dA = 4, r1 = 3
        // and Rs = 4 that is 9 / 24 = 0.375, about 68 degrees to either side.
        const Real A = dA * dA + r1 * r1 - Rs * Rs, B = 2 * dA * r1;
        if (B < A + Eps) return out;
        // Here even the farthest generator meets the sphere. When dA is 0, B is 0 too, and either
        // this test or the one before it is taken, so A / B is not reached.
        if (A + B <= Eps) {
            add(1, TwoPi, true);
        } else {
            // Eps narrows the sweep slightly, so that its end generators still cut the sphere.
            const Real c0 = std::min<Real>(A / B + Eps, 1);
            add(c0, 2 * acosl(c0), false);
        }
        return out;
    }
    if (dA < EpsFine) {
        add(1, TwoPi, true);
        return out;
    }
    if (r1 < Eps) return out;
    const Real Q = (H * H + r1 * r1) * (dZ * dZ + dA * dA - Rs * Rs);
    if (Q > 0) {
        const Real root = sqrtl(fabsl(Q));
        for (Real x : {(root - dZ * H) / (dA * r1), (-dZ * H - root) / (dA * r1)})
            if (fabsl(x) < 1) add(x + EpsFine, 2 * acosl(std::min<Real>(x + EpsFine, 1)), false);
    }
    // With no partial sweep the whole turn is walked, and SphereConeCurvePoint decides at each
    // sample whether there is a point.
    if (out.count == 0) add(1, TwoPi, true);
    return out;
}

bool SphereConeCurvePoint(const TFigureModel& m, const TSurfaceRec& s, int branch, Real cosPhi, Real sinPhi,
                          TVec3& out) {
    if (!PointsDefined(m, s, 4)) return false;
    const TSphereConeFrame f = SphereConeFrameOf(m, s);
    const TVec3 Q1 = f.C1 + cosPhi * f.W1 + sinPhi * f.U1;
    const TVec3 Q2 = f.C2 + cosPhi * f.W2 + sinPhi * f.U2;
    TVec3 far, near;
    // Codes: 5 the crossing towards Q2 lies strictly between the bases, 4 the one
    // towards Q1, 6 both.
    const int16_t code = Vec3IntersectLineSphere(Q1, Q2, f.S, f.Rs, far, near);
    if (branch == 0 && (code == 4 || code == 6)) {
        out = near;
        return true;
    }
    if (branch == 1 && (code == 5 || code == 6)) {
        out = far;
        return true;
    }
    return false;
}

namespace {

// One branch of one sweep: visible pieces whole, in mode 1 hidden stretches dashed.
// The first and last samples (with whether each has a point and is seen) are kept
// for the pieces that join the branches.
struct TSweepEnds {
    // The stored positions mean something only where the matching Has flag is set.
    bool firstHas = false, firstSeen = false, lastHas = false, lastSeen = false;
    TVec2 first, last;
};

TSweepEnds DrawSweepBranch(const TSolidViewContext& ctx, TDeviceContext& dc, const TSurfaceRec& s,
                           const TSphereConeSweep& sweep, int samples, int branch) {
    TSweepEnds ends;
    const TFigureModel& m = *ctx.figure;
    const TCameraState& camera = ctx.Camera();
    const bool dotted = ctx.Mode() == SolidModeDotted;
    Real c0 = sweep.c0;
    // The margin added in SphereConeSweeps can lift c0 just above 1, where the roots below would
    // fail.
    if (1 - c0 * c0 < 0) c0 = 1;
    const Real half = sweep.full ? PiDouble : acosl(c0);
    // A partial sweep runs from -half to +half and so starts with a negative sine; a full one
    // starts at angle 0 and returns to it.
    Real c = sweep.full ? 1 : c0, sn = sweep.full ? 0 : -sqrtl(1 - c0 * c0);
    const Real step = (sweep.full ? TwoPi : 2 * half) / samples;
    const Real cs = cosl(step), ss = sinl(step);
    bool havePrev = false, prevSeen = false;
    TVec2 prev;
    int run = 0;
    for (int j = 0; j <= samples; ++j) {
        // The last angle is set afresh, so that rounding gathered by the step-by-step rotation
        // does not shift the end where the branches join.
        if (j == samples && !sweep.full) c = c0, sn = sqrtl(1 - c0 * c0);
        TVec3 x;
        const bool has = SphereConeCurvePoint(m, s, branch, c, sn, x) && InFrontOfEye(camera, x);
        bool seen = false;
        TVec2 at;
        if (has) {
            at = ProjectPoint(camera, x);
            seen = IsPointVisible(ctx, x);
            if (havePrev) {
                // run counts the hidden segments since the last seen or missing sample. The odd
                // ones are drawn, which gives stroke, gap, stroke; a segment with just one end
                // seen sets run to 0 and is not drawn.
                if (seen || prevSeen)
                    run = 0;
                else
                    ++run;
                if ((seen && prevSeen) || (dotted && run % 2 == 1)) DrawSegment2D(ctx, dc, prev, at);
            }
        }
        if (j == 0) ends.firstHas = has, ends.firstSeen = seen, ends.first = at;
        if (j == samples) ends.lastHas = has, ends.lastSeen = seen, ends.last = at;
        havePrev = has, prevSeen = seen, prev = at;
        if (!has) run = 0;
        const Real next = c * cs - sn * ss;
        sn = c * ss + sn * cs;
        c = next;
    }
    return ends;
}

} // namespace

void DrawSphereConeCurve(const TSolidViewContext& ctx, TDeviceContext& dc, int i) {
    const TFigureModel& m = *ctx.figure;
    if (!m.IsSurfaceIndex(i)) return;
    const TSurfaceRec& s = m.surfaces[i];
    const int samples = std::min<int>(s.ConicStepCount, MaxCurveSamples);
    // The sample count is a divisor in DrawSweepBranch.
    if (samples < 1) return;
    if (ctx.Mode() == SolidModeRayTraced && !ctx.options.highlights) return;
    const TSphereConeSweeps sweeps = SphereConeSweeps(m, s);
    // Thin and solid in the object's colour, whatever its own width and style.
    const TPen old = dc.SelectPen(CreateItemPenFrom(ctx.pens, s.pen.colour, 0, 0));
    for (int w = 0; w < sweeps.count; ++w) {
        const TSphereConeSweep& sweep = sweeps.sweep[w];
        const TSweepEnds b0 = DrawSweepBranch(ctx, dc, s, sweep, samples, 0);
        const TSweepEnds b1 = DrawSweepBranch(ctx, dc, s, sweep, samples, 1);
        // After a full sweep each branch has come back to its own start, so there is nothing to
        // join.
        if (sweep.full) continue;
        // The branches meet at the ends of a partial sweep.
        if (b0.firstHas && b1.firstHas && b1.firstSeen) DrawSegment2D(ctx, dc, b0.first, b1.first);
        if (b0.lastHas && b1.lastHas && b1.lastSeen) DrawSegment2D(ctx, dc, b0.last, b1.last);
    }
    dc.SelectPen(old);
}

// --- the dispatcher -------------------------------------------------------------------------

void DrawSurface(const TSolidViewContext& ctx, TDeviceContext& dc, int i, bool plain) {
    const TFigureModel& m = *ctx.figure;
    if (!m.IsSurfaceIndex(i)) return;
    const TSurfaceRec& s = m.surfaces[i];
    if (!s.inUse || s.kind < 0 || s.kind > 16) return;
    switch (s.kind) {
    case 0:
    case 1:
    case 2:
        DrawConeSurface(ctx, dc, i, plain);
        return;
    case 3:
    case 4:
    case 5:
        DrawSphereSurface(ctx, dc, i);
        return;
    case 10:
        DrawSphereConeCurve(ctx, dc, i);
        return;
    case 11:
    case 12:
    case 13:
        // The conic sections of plane cuts are drawn by their own renderer.
        return;
    default:
        break;
    }
    if (!m.IsPointIndex(s.points[0])) return;
    TPenAttr pen = s.pen;
    // params[1] is the share of a whole turn: 1 gives a closed circle, 0.25 a quarter arc that
    // starts at frame[0].
    DrawArc3D(ctx, dc, m.points3[s.points[0]], s.frame[0], s.frame[1], 0, TwoPi * s.params[1],
              SurfaceSampleCount, pen, s.fillColour, s.transparent != 0);
}

} // namespace kv
