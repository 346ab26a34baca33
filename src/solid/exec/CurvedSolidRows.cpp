// Curved solids and spheres: cylinder, frustum and cone, spheres in a cone and
// Dandelin spheres, circles of latitude, meridians and great circles, discs, spheres
// by centre, through four points and inside a tetrahedron, the hemisphere and the
// spherical segment, stacks of touching spheres and the point by latitude and
// longitude (types 351-370).

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/exec/BasicSteps.h"
#include "engine/model/DescriptionCodes.h"
#include "kernel/StringIds.h"
#include "kernel/Vec3.h"
#include "solid/exec/SolidExec.h"
#include "solid/exec/SolidHooks.h"
#include "solid/exec/SurfaceSteps.h"
#include "solid/model/SightTests.h"

namespace kv {

namespace {

// Steps take angles in degrees, while sinl and cosl need radians; 180 degrees gives Pi80 exactly
// as the ratio is formed.
constexpr Real CurvedDegToRad = Pi80 / 180;
// Radii, heights and fractions below these are no size.
constexpr Real MinCylinderSize = static_cast<Real>(1e-13);
// Tests against this are written !(r >= MinRadius) rather than r < MinRadius, so that a radius
// that is not a number is refused as well.
constexpr Real MinRadius = Eps;
// A cylinder's apex lies at infinity.
constexpr Real ApexAtInfinity = 2 * FarAway;

// The last three values describe how much of the ball is kept: where the cutting plane lies as a
// fraction of the radius, the height of the kept part, and 0. A whole sphere is cut at -1 and is 2
// * radius high; StepHemisphere passes 0 and r, StepSphericalSegment 1 - 2t and 2tR, so the height
// is (1 - cut) times the radius.
int16_t AddSphereObject(TFigureModel& m, int16_t centre, int16_t point, Real radius) {
    return AddFramedSurface(m, TSurfaceRec(KindSphere, centre, point, -1, -1, radius, -1, 2 * radius, 0));
}

// The first of the two vectors across n, given length `length`.
TVec3 AcrossAxis(TVec3 n, Real length) {
    TVec3 e1, e2;
    Vec3OrthoBasis(n, e1, e2, false);
    // The length is set here, so callers may pass an axis of whatever non-zero length and still
    // get a rim offset of exactly the radius they ask for.
    Vec3SetLength(e1, length);
    return e1;
}

// A unit solid's points: the first (in slot L+1, placed by PlaceSolidAnchor) and the
// offsets of the others from it written after it, then all added in a new group.
// Returns the index of the first.
int16_t AddUnitPoints(TExecContext& ctx, TVec3 first, std::initializer_list<TVec3> offsets) {
    TFigureModel& m = ctx.model;
    // The slot after the last point is used before the model counts it as a point. No point may
    // therefore be added between PlaceSolidAnchor and this call, or the anchor would no longer be
    // at this index.
    const int16_t index = static_cast<int16_t>(m.LastPoint() + 1);
    int k = index + 1;
    // The anchor itself is not written here; only the others follow it, so the point made from
    // offset i ends up at index + 1 + i and callers derive their indices by adding 1 or 2.
    for (TVec3 d : offsets)
        m.points3[k++] = first + d;
    // The extra 1 counts the anchor, which is in its slot already but not yet part of the model's
    // points.
    AddSolidPoints(ctx, 1 + static_cast<int>(offsets.size()));
    return index;
}

// --- cylinder, frustum and cone (351) -----------------------------------------------------

int16_t StepCylinder(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TStep& s = ctx.step;
    TSolidStepCounts counts;
    // Without valid counts it is not known how many points to reserve, so this refusal returns
    // directly instead of going through RefuseSolidStep.
    if (!SolidStepCounts(s, counts)) return CodeOutOfRange;
    const int reserve = counts.points;
    const int16_t v = s.refs[0];
    // The solid is free-standing only if neither axis point is named. With just one named, unit is
    // false and the lookup below answers CodeNotFound.
    const bool unit = s.refs[1] < 0 && s.refs[2] < 0;
    int16_t a = -1, b = -1;
    int16_t code = 0;
    if (!unit) {
        a = ctx.DefinedPointRef(1), b = ctx.DefinedPointRef(2);
        if (a < 0 || b < 0) code = CodeNotFound;
    }
    Real r1 = 0, h = 0, r2 = 0;
    // Each check runs only while code is still 0, so the first failure is the one reported. Text 0
    // is the base radius; text 1 is read only for a free-standing solid and text 2 only for a
    // frustum.
    if (!code) code = EvalSolidText(ctx, 0, TTextRule::Number, r1);
    if (!code && unit) code = EvalSolidText(ctx, 1, TTextRule::Number, h);
    if (!code && v == KindFrustum) code = EvalSolidText(ctx, 2, TTextRule::Number, r2);
    if (!code) {
        // Between two given points the height is their distance. In the free-standing case it is
        // the typed number, which may be negative to build the solid downwards.
        if (!unit) h = Vec3Distance(m.points3[a], m.points3[b]);
        if (v == KindCylinder) r2 = r1;
        if (v == KindCone) r2 = 0;
        // The height is tested by its absolute value because a negative one is allowed. The second
        // radius may be 0, which is what a cone has.
        if (r1 < MinCylinderSize || r2 < 0 || fabsl(h) < MinCylinderSize) code = CodePositiveValue;
    }
    // A slant height shorter than the radii's difference makes no solid.
    const bool slant = unit && s.variant != 0 && v != KindCylinder;
    if (!code && slant && fabsl(h) < fabsl(r1 - r2) + MinCylinderSize) code = CodeInconsistent;
    TSolidHooks* hooks = SolidHooksOf(ctx);
    if (!code && unit && !hooks) code = CodeInconsistent;
    if (!code && !SolidRoomFor(m, counts)) code = CodeNoRoom;
    // Every refusal happens before the first point or surface is written, so a refused step leaves
    // nothing half built and only its points are reserved.
    if (code) return RefuseSolidStep(m, code, reserve);

    // For a free-standing solid the axis runs along z, so the x direction already lies across it;
    // otherwise the direction is replaced by one perpendicular to the given axis.
    TVec3 e(1, 0, 0);
    if (unit) {
        // Turns a slant height into the height along the axis by Pythagoras and keeps its sign:
        // with radii 5 and 2, a typed 5 becomes sqrt(25 - 9) = 4 and a typed -5 becomes -4. The
        // check above keeps the root's argument positive.
        if (slant) h = copysignl(sqrtl(h * h - (r1 - r2) * (r1 - r2)), h);
        const Real R = std::max(r1, r2);
        // The box reaches from 0 to h on whichever side h lies, so a solid built downwards is
        // placed by its true extent. The wider of the two radii sets its width.
        const TVec3 A = PlaceSolidAnchor(ctx, *hooks, TVec3(-R, -R, std::min<Real>(0, h)),
                                         TVec3(R, R, std::max<Real>(0, h)));
        // The signed h puts the second axis point above or below the first.
        a = AddUnitPoints(ctx, A, {TVec3(0, 0, h)});
        b = static_cast<int16_t>(a + 1);
    } else {
        TVec3 e2;
        Vec3OrthoBasis(m.points3[b] - m.points3[a], e, e2, false);
    }
    // From here on the direction is given by the points a and b, so the surface record takes the
    // bare height.
    h = fabsl(h);
    // Distance from a, towards b, at which the radius shrinks to 0. Radii 3 and 1 with height 4
    // give 4 * 3 / 2 = 6; a cone gives h itself; radii 1 and 3 give -2, an apex behind the base.
    // Nearly equal radii would divide by almost 0 and get the far value instead, also for a
    // frustum.
    const Real apex = fabsl(r1 - r2) <= MinCylinderSize ? ApexAtInfinity : h * r1 / (r1 - r2);
    AddFramedSurface(m, TSurfaceRec(v, a, b, -1, -1, r1, r2, h, apex));
    const int16_t ab[] = {a, b};
    const int16_t g = GroupRule(m, ab, 2);
    TVec3 rim = e;
    Vec3SetLength(rim, r1);
    // The base disc needs a point on its edge, found by going r1 from a across the axis.
    const int16_t baseRim = AddSurfacePoint(ctx, m.points3[a] + rim, g);
    AddFramedSurface(m, TSurfaceRec(KindDisc, a, b, baseRim, -1, r1, 1, 0, 0));
    // A cone ends in its apex and has no second disc. The top disc names its axis points in the
    // opposite order, b then a, so that its own centre comes first.
    if (v != KindCone) {
        rim = e;
        Vec3SetLength(rim, r2);
        const int16_t topRim = AddSurfacePoint(ctx, m.points3[b] + rim, g);
        AddFramedSurface(m, TSurfaceRec(KindDisc, b, a, topRim, -1, r2, 1, 0, 0));
    }
    if (description) {
        // AB = tronco eixo; raio T1; altura T2; raio T3
        const int16_t word = v == KindCylinder ? StringCylinder : v == KindCone ? StringCone : StringFrustum;
        // The codes 6 and 5 are followed by a point index and a string number; 32, 61 and 59 are
        // the characters space, equals sign and semicolon; 1, 2 and 3 stand for the step's texts.
        // The fixed start fills 18 entries and each of the two optional parts adds 6, so at most
        // 30 of the 40 are used.
        int16_t d[40] = {6,  a, 6, b, 32, 61, 32, 5, word, 32, 5, StringAxis, 59, 32, 5, StringRadiusWord,
                         32, 1};
        int n = 18;
        // Only a free-standing solid has a typed height, so T2 is left out when the axis comes
        // from two points.
        if (unit)
            for (int c : {59, 32, 5, int{StringHeight}, 32, 2})
                d[n++] = static_cast<int16_t>(c);
        if (v == KindFrustum)
            for (int c : {59, 32, 5, int{StringRadiusWord}, 32, 3})
                d[n++] = static_cast<int16_t>(c);
        DescribeStep(ctx, description, std::span<const int16_t>(d, static_cast<size_t>(n)));
    }
    return 0;
}

// --- spheres in a cone (352, 353) --------------------------------------------------------------

int16_t StepSphereInCone(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const TSolidStepCounts counts = SurfaceStepCounts(ctx.step);
    const int reserve = counts.points;
    const int16_t a = ctx.DefinedPointRef(0), b = ctx.DefinedPointRef(1);
    int16_t code = a < 0 || b < 0 ? CodeNotFound : int16_t{0};
    Real r = 0;
    if (!code) code = EvalSolidText(ctx, 0, TTextRule::Number, r);
    // Written as a negated comparison so that a value that is not a number fails too.
    if (!code && !(r >= MinRadius)) code = CodePositiveValue;
    // A cone of no height has no inscribed sphere: every size below divides by it.
    if (!code && !(Vec3Distance(m.points3[a], m.points3[b]) >= Eps)) code = CodeCoincident;
    if (!code && !SolidRoomFor(m, counts)) code = CodeNoRoom;
    if (code) return RefuseSolidStep(m, code, reserve);

    const TVec3 A = m.points3[a], B = m.points3[b];
    const Real H = Vec3Distance(A, B), slant = sqrtl(H * H + r * r);
    // Radius of the circle inscribed in the cone's axial section, a triangle with base 2r and two
    // sides of length slant. For r = 3 and H = 4 the slant is 5 and rho = 12 / 8 = 1.5.
    const Real rho = r * H / (slant + r);
    const int16_t ab[] = {a, b};
    const int16_t g = GroupRule(m, ab, 2);
    // The centre lies rho above the base centre a on the axis, so the sphere touches the base
    // exactly at a, and a can serve as its point on the surface.
    const int16_t c = AddSurfacePoint(ctx, A + (rho / H) * (B - A), g);
    AddFramedSurface(m, TSurfaceRec(KindSphere, c, a, -1, -1, rho, -1, 0, 0));
    // Centre of the circle along which sphere and cone touch. Tangents from the base edge are
    // equally long, so the touching point lies r along the slant: with r = 3, H = 4 it is 3/5 of
    // the way up, at height 2.4.
    const TVec3 P = A + (r / slant) * (B - A);
    // Radius of that circle: 1.5 * (5 - 3) / (4 - 1.5) = 1.2 in the same example, which is also
    // the cone's own radius at height 2.4.
    const Real touch = rho * (slant - r) / (H - rho);
    const int16_t p = AddSurfacePoint(ctx, P, g);
    const int16_t q = AddSurfacePoint(ctx, P + AcrossAxis(B - A, touch), g);
    AddFramedSurface(m, TSurfaceRec(KindDisc, p, b, q, -1, touch, 1, -1, -1));
    // esferaCA inscrito no cone AB
    const int16_t d[] = {DescString, StringSphere,          DescLabel, c,         DescLabel, a,         ' ',
                         DescString, StringInscribedInCone, ' ',       DescLabel, a,         DescLabel, b};
    DescribeStep(ctx, description, d);
    return 0;
}

// Builds a sphere of given radius and its circle of contact from five points, the first two being
// the cone's axis. The geometry is left to ComputeDandelinSphere; this step checks, adds the
// results and describes them.
int16_t StepDandelinSphere(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const TSolidStepCounts counts = SurfaceStepCounts(ctx.step);
    const int reserve = counts.points;
    Real r = 0;
    int16_t code = EvalSolidText(ctx, 0, TTextRule::Number, r);
    if (!code && !(r >= MinRadius)) code = CodePositiveValue;
    int16_t refs[5];
    if (!code) code = ctx.DefinedPointRefs(0, 5, refs);
    TVec3 Q[5];
    Real circle = 0;
    if (!code) {
        for (int k = 0; k < 5; ++k)
            Q[k] = m.points3[refs[k]];
        // The array goes in holding the five given points, and its first four entries are read
        // back below as the points to create, so the originals must be taken from refs afterwards.
        // The circle's radius comes back separately.
        code = ComputeDandelinSphere(Q, r, circle, ctx.step.variant != 0);
    }
    if (!code && !SolidRoomFor(m, counts)) code = CodeNoRoom;
    if (code) return RefuseSolidStep(m, code, reserve);

    // Only the two axis points decide the group, although five points were used.
    const int16_t g = GroupRule(m, refs, 2);
    int16_t made[4];
    for (int k = 0; k < 4; ++k)
        made[k] = AddSurfacePoint(ctx, Q[k], g);
    AddFramedSurface(m, TSurfaceRec(KindSphere, made[0], made[1], -1, -1, r, -1, 0, 0));
    // Entries 2 and 3 are the circle's centre and a point on its edge; the cone's second axis
    // point gives the disc its direction.
    AddFramedSurface(m, TSurfaceRec(KindDisc, made[2], refs[1], made[3], -1, circle, 1, -1, -1));
    // esferaSF inscrito no cone AB: the sphere by its two defining points, as its
    // description names it, the cone by its axis.
    const int16_t d[] = {
        DescString, StringSphere,          DescLabel, made[0],   DescLabel, made[1],   ' ',
        DescString, StringInscribedInCone, ' ',       DescLabel, refs[0],   DescLabel, refs[1]};
    DescribeStep(ctx, description, d);
    return 0;
}

// --- circles and points on a sphere (357-359, 370) -----------------------------------------

void DescribeLastSurface(const TExecContext& ctx, std::string* description) {
    // The caller may want no text. This must run after the step's surface is added, since it
    // describes whichever surface is last in the model.
    if (!description) return;
    description->clear();
    DescribeSurface(ctx.model, ctx.model.LastSurface(), *description);
}

int16_t StepLatitudeCircle(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const TSolidStepCounts counts = SurfaceStepCounts(ctx.step);
    const int reserve = counts.points;
    const int16_t o = ctx.DefinedPointRef(0), n = ctx.DefinedPointRef(1);
    int16_t code = o < 0 || n < 0 ? CodeNotFound : int16_t{0};
    Real degrees = 0;
    if (!code) code = EvalSolidText(ctx, 0, TTextRule::Number, degrees);
    if (!code && !SolidRoomFor(m, counts)) code = CodeNoRoom;
    if (code) return RefuseSolidStep(m, code, reserve);

    const TVec3 O = m.points3[o], N = m.points3[n];
    const Real phi = degrees * CurvedDegToRad;
    const int16_t on[] = {o, n};
    // N - O is as long as the sphere's radius, so its multiple by sin(phi) reaches the plane of
    // the circle: latitude 30 lies halfway to the pole, latitude -30 as far on the other side,
    // latitude 0 at O.
    const int16_t c = AddSurfacePoint(ctx, O + sinl(phi) * (N - O), GroupRule(m, on, 2));
    // The circle's radius is R * cos(phi), about 0.866 R at 30 degrees. The latitude is stored in
    // degrees as entered, not in radians.
    AddFramedSurface(m,
                     TSurfaceRec(KindLatitude, c, n, -1, o, Vec3Distance(O, N) * cosl(phi), 1, degrees, -1));
    DescribeLastSurface(ctx, description);
    return 0;
}

// The unit vectors u (longitude 0) and w (longitude 90 degrees) of the equator of the
// sphere about O with pole N, longitude 0 towards Z.
void EquatorFrame(TVec3 O, TVec3 Z, TVec3 N, TVec3& u, TVec3& w) {
    // The cross product is perpendicular to both the axis and Z, which makes it the 90 degree
    // direction. Z need not be on the equator, only off the line ON, because otherwise there is no
    // direction to take.
    w = Vec3Cross(N - O, Z - O);
    // Crossing back with the axis gives the part of Z - O that lies in the equator's plane. With N
    // on the z axis and Z on the x axis, w points along y and u along x, so longitudes grow
    // counterclockwise seen from N.
    u = Vec3Cross(w, N - O);
    Vec3Normalize(w);
    Vec3Normalize(u);
}

int16_t StepMeridian(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    // The meridian's equator point: reserved on failure like every other step's
    // points, so that later points keep their indices.
    const TSolidStepCounts counts = SurfaceStepCounts(ctx.step);
    const int reserve = counts.points;
    int16_t refs[3];
    int16_t code = ctx.DefinedPointRefs(0, 3, refs);
    Real degrees = 0;
    if (!code) code = EvalSolidText(ctx, 0, TTextRule::Number, degrees);
    // Both -180 and 180 are accepted and lead to the same half circle.
    if (!code && fabsl(degrees) > 180) code = CodeOutOfRange;
    if (!code && !SolidRoomFor(m, counts)) code = CodeNoRoom;
    if (code) return RefuseSolidStep(m, code, reserve);

    // The middle reference is the point that fixes longitude 0; it serves only for the frame and
    // does not enter the surface record.
    const int16_t o = refs[0], n = refs[2];
    const TVec3 O = m.points3[o], N = m.points3[n];
    const Real R = Vec3Distance(N, O);
    TVec3 u, w;
    EquatorFrame(O, m.points3[refs[1]], N, u, w);
    const Real lambda = degrees * CurvedDegToRad;
    const int16_t on[] = {o, n};
    // Longitude 0 gives O + R * u, longitude 90 gives O + R * w. Together with the pole this point
    // fixes the meridian's plane and side.
    const int16_t x =
        AddSurfacePoint(ctx, O + (R * cosl(lambda)) * u + (R * sinl(lambda)) * w, GroupRule(m, on, 2));
    // The 0.5L stands where the latitude circle has 1, as a meridian is half a great circle.
    AddFramedSurface(m, TSurfaceRec(KindMeridian, o, n, x, -1, R, 0.5L, degrees, -1));
    DescribeLastSurface(ctx, description);
    return 0;
}

// Draws the great circle, or one of its two arcs, through two points about a centre. It creates no
// points, which is why a failure returns the plain code and reserves nothing.
int16_t StepGreatCircle(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    int16_t refs[3];
    int16_t code = ctx.DefinedPointRefs(0, 3, refs);
    if (!code && !SolidRoomFor(m, SurfaceStepCounts(ctx.step))) code = CodeNoRoom;
    if (code) return code;
    // The fourth reference is a choice and not a point: 0 gives KindMajorGreatArc, 1 the kind
    // numbered after it, and everything else the whole circle. GreatCircleFits restricts it to -1,
    // 0 and 1.
    const int16_t arc = ctx.Ref(3);
    const int16_t kind = arc >= 0 && arc <= 1 ? static_cast<int16_t>(arc + KindMajorGreatArc) : KindGreatArc;
    AddFramedSurface(m, TSurfaceRec(kind, refs[0], -1, refs[1], refs[2], 0, 1, -1, -1));
    DescribeLastSurface(ctx, description);
    return 0;
}

// Adds a single point and no surface. It shares EquatorFrame with StepMeridian, so a point of a
// given longitude lies on the meridian of that longitude.
int16_t StepLatLongPoint(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const TSolidStepCounts counts = SurfaceStepCounts(ctx.step);
    const int reserve = counts.points;
    int16_t refs[3];
    int16_t code = ctx.DefinedPointRefs(0, 3, refs);
    Real latitude = 0, longitude = 0;
    if (!code) code = EvalSolidText(ctx, 0, TTextRule::Number, latitude);
    if (!code) code = EvalSolidText(ctx, 1, TTextRule::Number, longitude);
    if (!code && !SolidRoomFor(m, counts)) code = CodeNoRoom;
    if (code) return RefuseSolidStep(m, code, reserve);

    const TVec3 O = m.points3[refs[0]], N = m.points3[refs[2]];
    TVec3 u, w;
    EquatorFrame(O, m.points3[refs[1]], N, u, w);
    const Real phi = latitude * CurvedDegToRad, lambda = longitude * CurvedDegToRad;
    const TVec3 along = cosl(lambda) * u + sinl(lambda) * w;
    // Only the equatorial part is multiplied by the radius, because N - O already has that length
    // while the direction along the equator is a unit vector. Latitude 90 gives N, and latitude 0
    // with longitude 0 gives the equator point towards Z.
    const TVec3 P = O + (cosl(phi) * Vec3Distance(N, O)) * along + sinl(phi) * (N - O);
    const int16_t on[] = {refs[0], refs[2]};
    AddSurfacePoint(ctx, P, GroupRule(m, on, 2));
    // P para latitude T1; longitude T2; esfera ON(Z)
    const int16_t d[] = {DescNewest,
                         ' ',
                         DescString,
                         StringFor,
                         ' ',
                         DescString,
                         StringLatitude,
                         ' ',
                         DescText1,
                         ';',
                         ' ',
                         DescString,
                         StringLongitude,
                         ' ',
                         DescText2,
                         ';',
                         ' ',
                         DescString,
                         StringSphere,
                         ' ',
                         DescRef0,
                         DescRef2,
                         '(',
                         DescRef1,
                         ')'};
    DescribeStep(ctx, description, d);
    return 0;
}

// --- discs and spheres (360, 361, 363-366) ----------------------------------------------------

int16_t StepDisc(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TStep& s = ctx.step;
    // Free-standing only when neither centre nor axis point is named; if one of them is missing
    // the step answers CodeNotFound.
    const bool unit = s.refs[0] < 0 && s.refs[1] < 0;
    const TSolidStepCounts counts = SurfaceStepCounts(s);
    const int reserve = counts.points;
    Real r = 0;
    // The radius is evaluated before the points are looked up, so a bad text is reported ahead of
    // a missing point.
    int16_t code = EvalSolidText(ctx, 0, TTextRule::Number, r);
    int16_t c = -1, n = -1;
    if (!code && !unit) {
        c = ctx.DefinedPointRef(0), n = ctx.DefinedPointRef(1);
        if (c < 0 || n < 0) code = CodeNotFound;
    }
    if (!code && !(r >= MinRadius)) code = CodePositiveValue;
    TSolidHooks* hooks = SolidHooksOf(ctx);
    if (!code && unit && !hooks) code = CodeInconsistent;
    if (!code && !SolidRoomFor(m, counts)) code = CodeNoRoom;
    if (code) return RefuseSolidStep(m, code, reserve);

    TVec3 e(r, 0, 0);
    if (unit) {
        // A flat disc has no height of its own, so the box is given a small one of 0.1.
        const TVec3 C = PlaceSolidAnchor(ctx, *hooks, TVec3(-r, -r, 0), TVec3(r, r, 0.1L));
        // The second point sits 1 above the centre whatever the radius; it only gives the disc's
        // axis, here z, which is why the rim offset can start out as (r, 0, 0).
        c = AddUnitPoints(ctx, C, {TVec3(0, 0, 1)});
        n = static_cast<int16_t>(c + 1);
    } else {
        e = AcrossAxis(m.points3[n] - m.points3[c], r);
    }
    const int16_t cn[] = {c, n};
    const int16_t rim = AddSurfacePoint(ctx, m.points3[c] + e, GroupRule(m, cn, 2));
    AddFramedSurface(m, TSurfaceRec(KindDisc, c, n, rim, -1, r, 1, -1, -1));
    DescribeLastSurface(ctx, description);
    return 0;
}

int16_t StepSphere(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TStep& s = ctx.step;
    TSolidStepCounts counts;
    if (!SolidStepCounts(s, counts)) return CodeOutOfRange;
    // Mode 0 takes centre and surface point, mode 1 centre and radius, mode 2 the radius alone.
    const int16_t mode = s.refs[2];
    const int reserve = counts.points;
    int16_t code = 0;
    int16_t c = -1, p = -1;
    // A named point must be there; the mode says which are named.
    if (ctx.Ref(0) >= 0 && (c = ctx.DefinedPointRef(0)) < 0) code = CodeNotFound;
    if (ctx.Ref(1) >= 0 && (p = ctx.DefinedPointRef(1)) < 0) code = CodeNotFound;
    // The two lines above catch named points that are undefined; this one catches points the mode
    // needs but the step does not name. Mode 2 needs neither.
    if (!code && ((mode < 2 && c < 0) || (mode == 0 && p < 0))) code = CodeNotFound;
    Real r = 0;
    if (!code && mode > 0) {
        code = EvalSolidText(ctx, 0, TTextRule::AnyValue, r);
        if (!code && !(r >= MinRadius)) code = CodePositiveValue;
    }
    TSolidHooks* hooks = SolidHooksOf(ctx);
    if (!code && mode == 2 && !hooks) code = CodeInconsistent;
    if (!code && !SolidRoomFor(m, counts)) code = CodeNoRoom;
    if (code) return RefuseSolidStep(m, code, reserve);

    if (mode == 2) {
        const TVec3 C = PlaceSolidAnchor(ctx, *hooks, TVec3(-r, -r, -r), TVec3(r, r, r));
        // The surface point goes straight above the centre, so its distance from it is the radius.
        c = AddUnitPoints(ctx, C, {TVec3(0, 0, r)});
        p = static_cast<int16_t>(c + 1);
    } else if (mode == 1) {
        // Here only the radius is known, so a point on the sphere is created above the given
        // centre and then used like the named one in mode 0.
        p = AddSurfacePoint(ctx, m.points3[c] + TVec3(0, 0, r), GroupRule(m, &c, 1));
    } else {
        // No text is read in mode 0, so the radius is still 0 at this point and has to be
        // measured.
        r = Vec3Distance(m.points3[c], m.points3[p]);
    }
    AddSphereObject(m, c, p, r);
    // CP = esfera; raio T1
    const int16_t d[] = {
        DescLabel, c,          DescLabel,        p,   ' ',      '=', ' ', DescString, StringSphere, ';',
        ' ',       DescString, StringRadiusWord, ' ', DescText1};
    // The first nine codes end after the word for the sphere. Mode 0 stops there because it has no
    // radius text to show.
    DescribeStep(ctx, description, std::span<const int16_t>(d, mode == 0 ? size_t{9} : std::size(d)));
    return 0;
}

// Finds the point equally far from four given points and adds it with the sphere about it.
int16_t StepCircumsphere(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const TSolidStepCounts counts = SurfaceStepCounts(ctx.step);
    const int reserve = counts.points;
    int16_t refs[4];
    int16_t code = ctx.DefinedPointRefs(0, 4, refs);
    TVec3 O;
    // Four points may have no such centre; the kernel's code then becomes the step's refusal.
    if (!code)
        code = Vec3Circumsphere(m.points3[refs[0]], m.points3[refs[1]], m.points3[refs[2]],
                                m.points3[refs[3]], O);
    if (!code && !SolidRoomFor(m, counts)) code = CodeNoRoom;
    if (code) return RefuseSolidStep(m, code, reserve);

    const int16_t o = AddSurfacePoint(ctx, O, GroupRule(m, refs, 4));
    // Each of the four points is at the same distance from the centre, so the first serves for the
    // radius and as the sphere's surface point.
    AddSphereObject(m, o, refs[0], Vec3Distance(O, m.points3[refs[0]]));
    // O = circuncentro de ABCD
    const int16_t d[] = {DescNewest, ' ',      '=', ' ',      DescString, StringCircumcentre, ' ',
                         DescString, StringOf, ' ', DescRef0, DescRef1,   DescRef2,           DescRef3};
    DescribeStep(ctx, description, d);
    return 0;
}

// A hemisphere is always free-standing: it names no points and cannot be built without the hooks
// that place it.
int16_t StepHemisphere(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const TSolidStepCounts counts = SurfaceStepCounts(ctx.step);
    const int reserve = counts.points;
    Real r = 0;
    int16_t code = EvalSolidText(ctx, 0, TTextRule::Number, r);
    if (!code && !(r >= MinRadius)) code = CodePositiveValue;
    TSolidHooks* hooks = SolidHooksOf(ctx);
    if (!code && !hooks) code = CodeInconsistent;
    if (!code && !SolidRoomFor(m, counts)) code = CodeNoRoom;
    if (code) return RefuseSolidStep(m, code, reserve);

    const TVec3 O = PlaceSolidAnchor(ctx, *hooks, TVec3(-r, -r, 0), TVec3(r, r, r));
    // Creates the centre, the pole r above it and a point on the edge, in that order; the two
    // indices below depend on it.
    const int16_t o = AddUnitPoints(ctx, O, {TVec3(0, 0, r), TVec3(r, 0, 0)});
    const int16_t p = static_cast<int16_t>(o + 1), q = static_cast<int16_t>(o + 2);
    // Cut at 0 with height r, so the half towards the pole is kept. The disc that follows closes
    // it with the same centre and axis.
    AddFramedSurface(m, TSurfaceRec(KindSphere, o, p, -1, -1, r, 0, r, 0));
    AddFramedSurface(m, TSurfaceRec(KindDisc, o, p, q, -1, r, 1, 0, 0));
    // OQ = hemisfério; raio T1
    const int16_t d[] = {
        DescLabel, o,          DescLabel,        q,   ' ',      '=', ' ', DescString, StringHemisphere, ';',
        ' ',       DescString, StringRadiusWord, ' ', DescText1};
    DescribeStep(ctx, description, d);
    return 0;
}

// Cuts a sphere across its diameter from n at the fraction t of the diameter and closes the cut
// with a disc.
int16_t StepSphericalSegment(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const TSolidStepCounts counts = SurfaceStepCounts(ctx.step);
    const int reserve = counts.points;
    const int16_t o = ctx.DefinedPointRef(0), n = ctx.DefinedPointRef(1);
    int16_t code = o < 0 || n < 0 ? CodeNotFound : int16_t{0};
    Real t = 0;
    if (!code) code = EvalSolidText(ctx, 0, TTextRule::PlainNumber, t);
    // Both ends are excluded by Eps, since at t = 0 or t = 1 the cutting circle shrinks to a
    // point. This also keeps t * (1 - t) positive for the root below.
    if (!code && !(t >= Eps && t + Eps <= 1)) code = CodePositiveValue;
    if (!code && !SolidRoomFor(m, counts)) code = CodeNoRoom;
    if (code) return RefuseSolidStep(m, code, reserve);

    const TVec3 O = m.points3[o], N = m.points3[n];
    const Real R = Vec3Distance(O, N);
    const int16_t on[] = {o, n};
    const int16_t g = GroupRule(m, on, 2);
    // The factor 2 turns a fraction of the diameter into one of the radius: t = 0.25 is halfway
    // from N to O, t = 0.5 is O itself, and larger values pass beyond O.
    const TVec3 H = N + (2 * t) * (O - N);
    const int16_t h = AddSurfacePoint(ctx, H, g);
    AddFramedSurface(m, TSurfaceRec(KindSphere, o, n, -1, -1, R, 1 - 2 * t, 2 * t * R, 0));
    // Radius of the cut, from cap² = R² - (R - 2tR)². For R = 4 and t = 0.25 the plane is 2 from
    // the centre, and 8 * sqrt(0.1875) is about 3.46, the root of 16 - 4.
    const Real cap = 2 * R * sqrtl(t * (1 - t));
    const int16_t rim = AddSurfacePoint(ctx, H + AcrossAxis(O - N, cap), g);
    AddFramedSurface(m, TSurfaceRec(KindDisc, h, n, rim, -1, cap, 1, -1, -1));
    DescribeLastSurface(ctx, description);
    return 0;
}

// Adds five points, the centre and then the four points of contact, and the sphere through them.
int16_t StepInsphere(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const TSolidStepCounts counts = SurfaceStepCounts(ctx.step);
    const int reserve = counts.points;
    int16_t refs[4];
    int16_t code = ctx.DefinedPointRefs(0, 4, refs);
    TVec3 I, touch[4];
    if (!code) {
        const TVec3 B = m.points3[refs[1]];
        Vec3Insphere(m.points3[refs[0]], B, m.points3[refs[2]], m.points3[refs[3]], I, touch[0], touch[1],
                     touch[2], touch[3]);
        // A flat tetrahedron has no inscribed sphere: the kernel then answers its
        // second vertex for everything.
        if (I == B && touch[0] == B) code = CodeCoplanar;
    }
    if (!code && !SolidRoomFor(m, counts)) code = CodeNoRoom;
    if (code) return RefuseSolidStep(m, code, reserve);

    const int16_t g = GroupRule(m, refs, 4);
    const int16_t i = AddSurfacePoint(ctx, I, g);
    int16_t t[4];
    for (int k = 0; k < 4; ++k)
        t[k] = AddSurfacePoint(ctx, touch[k], g);
    // The first point of contact gives the radius; the other three are as far from the centre.
    AddSphereObject(m, i, t[0], Vec3Distance(I, touch[0]));
    // I = incentro de ABCD; tangência  para T3T2T1T4
    const int16_t d[] = {DescLabel,
                         i,
                         ' ',
                         '=',
                         ' ',
                         DescString,
                         StringIncentre,
                         ' ',
                         DescString,
                         StringOf,
                         ' ',
                         DescRef0,
                         DescRef1,
                         DescRef2,
                         DescRef3,
                         ';',
                         ' ',
                         DescString,
                         StringTouching,
                         ' ',
                         DescString,
                         StringFor,
                         ' ',
                         DescLabel,
                         t[2],
                         DescLabel,
                         t[1],
                         DescLabel,
                         t[0],
                         DescLabel,
                         t[3]};
    DescribeStep(ctx, description, d);
    return 0;
}

// --- stacks of touching spheres (367-369) ---------------------------------------------------

// The centres of the stack in creation order, relative to the first; f(offset) is
// called for each.
template <class F> void ForEachStackCentre(int16_t type, int n, Real r, F f) {
    // The callback's calls must number exactly the spheres counted for the step, because the
    // caller stores one centre per call and places further points directly behind them.
    const Real s2 = sqrtl(2), s3 = sqrtl(3), s6 = sqrtl(6);
    if (type == 367) {
        // Square layers: layer i has (n - i)² spheres, so n = 3 gives 9 + 4 + 1 = 14. Each layer
        // is shifted by r in x and y and raised by √2 r, which puts its spheres in the hollows
        // below at distance sqrt(1 + 1 + 2) r = 2r.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n - i; ++j)
                for (int k = 0; k < n - i; ++k)
                    f(TVec3((i + 2 * k) * r, (i + 2 * j) * r, i * s2 * r));
    } else if (type == 368) {
        // Triangular layers: row j has j + 1 spheres and rows are √3 r apart, so n = 3 gives 6 + 3
        // + 1 = 10. The next layer moves 2√3/3 r in x and 2√6/3 r up; the squares 4/3 and 8/3 add
        // up to 4, again a distance of 2r.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n - i; ++j)
                for (int k = 0; k <= j; ++k)
                    f(TVec3(i * (2 * s3 / 3) * r + j * s3 * r, (2 * k - j) * r, i * (2 * s6 / 3) * r));
    } else {
        // A cube of n³ spheres on a grid with spacing 2r, the distance at which neighbours touch.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                for (int k = 0; k < n; ++k)
                    f(TVec3(2 * r * i, 2 * r * k, 2 * r * j));
    }
}

// The box about the stack's first centre that PlaceNewSolid is given.
void StackBox(int16_t type, int n, Real r, TVec3& lo, TVec3& hi) {
    const Real s2 = sqrtl(2), s3 = sqrtl(3), s6 = sqrtl(6);
    if (type == 367) {
        // The first centre is at a corner of the bottom layer, so the box goes only r beyond it on
        // the low side.
        lo = TVec3(-r, -r, -r);
        hi = TVec3((2 * n - 1) * r, (2 * n - 1) * r, (n - 1) * s2 * r + r);
    } else if (type == 368) {
        // The first centre is the tip of the triangle, and rows spread evenly to both sides of it.
        // The last row reaches (n - 1) r either way, plus r for the sphere itself.
        lo = TVec3(-r, -n * r, -r);
        hi = TVec3(((n - 1) * s3 + 1) * r, n * r, (n - 1) * (2 * s6 / 3) * r + r);
    } else {
        lo = TVec3(-r, -r, -r);
        hi = TVec3(2 * n * r, 2 * n * r, 2 * n * r);
    }
}

int16_t StepSphereStack(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TStep& s = ctx.step;
    const int16_t type = s.type;
    // The counts the command stored must be those of the layers.
    TSolidStepCounts counts;
    if (!SolidStepCounts(s, counts)) return CodeOutOfRange;
    const int reserve = counts.points;
    const int16_t n = s.refs[0];
    // One surface per sphere, so this is also the number of centres.
    const int count = counts.surfaces;
    Real r = 0;
    int16_t code = EvalSolidText(ctx, 0, TTextRule::AnyValue, r);
    if (!code && !(r >= MinRadius)) code = CodePositiveValue;
    TSolidHooks* hooks = SolidHooksOf(ctx);
    if (!code && !hooks) code = CodeInconsistent;
    if (!code && !SolidRoomFor(m, counts)) code = CodeNoRoom;
    if (code) return RefuseSolidStep(m, code, reserve);

    TVec3 lo, hi;
    StackBox(type, n, r, lo, hi);
    const TVec3 O = PlaceSolidAnchor(ctx, *hooks, lo, hi);
    // Centres fill count slots from here and the points on the spheres the next count slots, so
    // sphere b uses first + b and first + count + b.
    const int first = m.LastPoint() + 1;
    int k = first;
    // The first offset is zero, so the anchor's slot is written again with the same position.
    ForEachStackCentre(type, n, r, [&](TVec3 offset) { m.points3[k++] = O + offset; });
    // Each sphere gets its surface point r above its centre; this reads the centres written just
    // before.
    for (int b = 0; b < count; ++b)
        m.points3[first + count + b] = m.points3[first + b] + TVec3(0, 0, r);
    // The stack's many labels stay hidden unless the user shows them.
    m.AddPoints(2 * count, m.NextGroup(), ctx.firstExecution, 0, PointMarkNone);
    // The points are part of the model by now, which has to precede the surfaces that refer to
    // them.
    for (int b = 0; b < count; ++b)
        AddSphereObject(m, static_cast<int16_t>(first + b), static_cast<int16_t>(first + count + b), r);
    if (description) {
        // L = name; raio T1, L every label of a small stack, else the first two, "..."
        // and the last two.
        int16_t d[24];
        int len = 0;
        // A stack of five spheres has 10 labels and lists them in full, while a cube of eight has
        // 16 and gets the short form.
        if (2 * count < 13) {
            for (int c : {4, 2 * count})
                d[len++] = static_cast<int16_t>(c);
        } else {
            for (int c : {25, 2 * count, 2, 8, 9})
                d[len++] = static_cast<int16_t>(c);
        }
        // The three names are consecutive string numbers in the order of types 367, 368 and 369.
        const int name = StringSquareStack + (type - 367);
        for (int c : {32, 61, 32, 5, name, 59, 32, 5, int{StringRadiusWord}, 32, 1})
            d[len++] = static_cast<int16_t>(c);
        DescribeStep(ctx, description, std::span<const int16_t>(d, static_cast<size_t>(len)));
    }
    return 0;
}

// Pairs each step type with its executor. The three stacks share one function, which reads the
// type from the step to choose the arrangement.
constexpr TExecutorRow CurvedRows[] = {
    {351, ExecLevelFigrPSWin, &StepCylinder},
    {352, ExecLevelFigrPSWin, &StepSphereInCone},
    {353, ExecLevelFigrPSWin, &StepDandelinSphere},
    {357, ExecLevelFigrPSWin, &StepLatitudeCircle},
    {358, ExecLevelFigrPSWin, &StepMeridian},
    {359, ExecLevelFigrPSWin, &StepGreatCircle},
    {360, ExecLevelFigrPSWin, &StepDisc},
    {361, ExecLevelFigrPSWin, &StepSphere},
    {363, ExecLevelFigrPSWin, &StepCircumsphere},
    {364, ExecLevelFigrPSWin, &StepHemisphere},
    {365, ExecLevelFigrPSWin, &StepSphericalSegment},
    {366, ExecLevelFigrPSWin, &StepInsphere},
    {367, ExecLevelFigrPSWin, &StepSphereStack},
    {368, ExecLevelFigrPSWin, &StepSphereStack},
    {369, ExecLevelFigrPSWin, &StepSphereStack},
    {370, ExecLevelFigrPSWin, &StepLatLongPoint},
};

// --- static checks ------------------------------------------------------------------------------

bool CylinderFits(const TStep& s, const TStepLimits&) {
    TSolidStepCounts counts;
    // The step stores its own point count in the fourth reference, and it must equal the computed
    // one.
    return SolidStepCounts(s, counts) && s.refs[3] == counts.points;
}
// -1 means the whole circle, 0 and 1 the two arcs, matching how StepGreatCircle reads this
// reference.
bool GreatCircleFits(const TStep& s, const TStepLimits&) {
    return s.refs[3] >= -1 && s.refs[3] <= 1;
}
// The third reference holds the stored number of points, which differs between a free-standing
// disc and one on given points.
bool DiscFits(const TStep& s, const TStepLimits&) {
    return s.refs[2] == SurfaceStepCounts(s).points;
}
// The counts of the one table lie within their bounds (and repeat the layers' for a
// stack, which must fit this figure's curved objects).
bool CountsFit(const TStep& s, const TStepLimits& limits) {
    TSolidStepCounts counts;
    // The order matters: counts is filled by the call on the left and may be compared only if that
    // call succeeded.
    return SolidStepCounts(s, counts) && counts.surfaces <= limits.room.surfaces;
}

// The letters follow the step's references in order, p marking a point. The cylinder's first is a
// dot because it holds the kind of solid, and a stack has none because its first reference is the
// size n. Checks that go beyond this are named as the third entry.
constexpr TStepShape CurvedShapes[] = {
    {351, ".pp", CylinderFits},
    {352, "pp"},
    {353, "ppppp"},
    {357, "pp"},
    {358, "ppp"},
    {359, "ppp", GreatCircleFits},
    {360, "pp", DiscFits},
    {361, "pp", CountsFit},
    {363, "pppp"},
    {364, ""},
    {365, "pp"},
    {366, "pppp"},
    {367, "", CountsFit},
    {368, "", CountsFit},
    {369, "", CountsFit},
    {370, "ppp"},
};

} // namespace

// The span refers to a table with static storage, so it stays valid for the whole run and callers
// need no copy.
std::span<const TExecutorRow> CurvedSolidRows() {
    return CurvedRows;
}

// Like the rows, this table lives as long as the program. A type added to one table belongs in the
// other as well.
std::span<const TStepShape> CurvedSolidShapes() {
    return CurvedShapes;
}

} // namespace kv
