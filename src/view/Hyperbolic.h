#pragma once
// The hyperbolic plane kernel: distances, the two conformal models (Poincaré
// disk and upper half-plane) and the maps between them, the motions that carry
// a point to the centre of the disk and back, geodesics and the constructions
// built on them. Every routine takes the model of its arguments explicitly and
// returns points in that model; internally the work is done in the disk, where
// a motion brings any point to the centre and the lines through the centre are
// straight diameters. Two Euclidean relatives close the file: the great circle
// through two points of the sphere and the circle through two points orthogonal
// to a given circle. Nothing here allocates: these run for every hyperbolic step
// at each replay and during drags.

#include <cstdint>

#include "kernel/MessageCodes.h"
#include "kernel/Vec2.h"
#include "kernel/Vec3.h"

namespace kv {

enum class THypModel { Disk, HalfPlane };

// Modes of HypPerpendicular.
inline constexpr int HypPerpSecondPoint = 3; // P on the line: a second point of the perpendicular at P
inline constexpr int HypPerpFoot = 4;        // the foot of the perpendicular from P

// Second points of lines built through a given point sit at this model radius
// from it (after the point is moved to the centre of the disk).
inline constexpr Real HypSecondPointRadius = 0.577L;

// A geodesic as a figure of the model: it runs end[0], first point, second
// point, end[1]. The ends are ideal points (on the unit circle, on the real
// axis, or (x, FarAway) for the top of a vertical half-plane line); centre is
// the Euclidean centre of the carrying circle, (FarAway, FarAway) for a diameter
// of the disk and the foot (x, 0) for a vertical half-plane line.
struct TGeodesic {
    TVec2 end[2];
    TVec2 centre;
    bool straight = false;
};

// --- distance, models and motions ---------------------------------------------

// Distance for curvature -1. Points within 1e-8 of each other are at distance
// 0; a point on the boundary is capped at HypBoundaryDistance from an inner
// point; FarAway when the pair has no finite distance (a boundary point and itself).
Real HypDistance(THypModel model, TVec2 P, TVec2 Q);
// ln((2 - EpsFine) / EpsFine), about 30.6: the distance to a boundary point.
extern const Real HypBoundaryDistance;
// Model radius at the centre of the disk <-> distance from the centre; the
// radius is capped as in HypDistance, so a boundary radius gives a finite distance,
// and any distance, however large, gives a radius of at most 1.
Real HypRadiusToDistance(Real r);
Real HypDistanceToRadius(Real d);
// The Euclidean distance in a plane window, the hyperbolic one in a hyperbolic window.
Real PlaneDistance(bool hyperbolic, THypModel model, TVec2 P, TVec2 Q);

// Cayley maps: the disk centre goes to i = (0, 1), the unit circle to the real
// axis, 1 and -1 stay. A point at the disk's i goes to (0, about 1e16).
void DiskToHalfPlane(TVec2& p);
void HalfPlaneToDisk(TVec2& p);
// Converts points[0 .. count-1] from one model to the other (the model command
// of the hyperbolic window converts its whole point table).
void HypConvertPoints(TVec2* points, int32_t count, THypModel from, THypModel to);

// p (a model point) becomes the disk image of p under the motion that carries
// a to the centre of the disk: 1; 0 when the motion degenerates (1 - conj(a) p
// vanishes), p then keeps its disk coordinates.
int MoveToOrigin(THypModel model, TVec2 a, TVec2& p);
// p (a disk point) becomes the model image of p under the inverse motion (the
// centre goes to a): 1; 0 and p unchanged when it degenerates.
int MoveFromOrigin(THypModel model, TVec2 a, TVec2& p);

// Signed angle at V from the ray V->P to the ray V->Q, in (-pi, pi]; 0 when P
// or Q lies at V.
Real HypAngle(THypModel model, TVec2 P, TVec2 V, TVec2 Q);

// 0, or CodeCoincident.
int16_t HypGeodesicDisk(TVec2 P, TVec2 Q, TGeodesic& g);
int16_t HypGeodesicHalfPlane(TVec2 P, TVec2 Q, TGeodesic& g);
int16_t HypGeodesic(THypModel model, TVec2 P, TVec2 Q, TGeodesic& g);

// Feet F1 on line AB and F2 on line CD of their common perpendicular: 1; 0
// when there is none (the lines meet or are asymptotically parallel).
int HypCommonPerpendicular(THypModel model, TVec2 A, TVec2 B, TVec2 C, TVec2 D, TVec2& F1, TVec2& F2);

// --- constructions ---------------------------------------------------------------

// M = the Euclidean centre of the model figure of the circle about C through P
// (its Euclidean radius is |M - P|): 1; 0 and M = C when the radius is below EpsFine.
int HypCircleToModel(THypModel model, TVec2 C, TVec2 P, TVec2& M);
// Meeting point X of lines AB and CD: 0; CodeCoincident when C and D
// coincide; CodeNoIntersection when the lines do not meet inside the model.
// Two lines through A give X = A.
int16_t HypIntersectLines(THypModel model, TVec2 A, TVec2 B, TVec2 C, TVec2 D, TVec2& X);
// X at the fraction t of the distance from A towards B (0.5: the midpoint).
void HypPointOnSegment(THypModel model, TVec2 A, TVec2 B, Real t, TVec2& X);
// HypPerpFoot: X = foot of the perpendicular from P on line AB (X = A and
// CodeCoincident when P or B lies at A). HypPerpSecondPoint: X = a second
// point of the perpendicular to AB at its point P, on the left of A->B
// (CodeCoincident when A and B coincide). Otherwise 0.
int16_t HypPerpendicular(THypModel model, TVec2 A, TVec2 B, TVec2 P, TVec2& X, int mode);
// 1 and the circumcentre; 0 when the perpendicular bisectors do not meet.
int HypCircumcenter(THypModel model, TVec2 A, TVec2 B, TVec2 C, TVec2& X);
// out[0] = incentre; with touch also out[1..3] = its feet on T0T1, T1T2, T2T0.
bool HypIncenter(THypModel model, const TVec2 T[3], TVec2 out[4], bool touch);
// 1 and T[0] = the orthocentre; 0 when the altitudes do not meet.
int HypOrthocenter(THypModel model, TVec2 T[3]);
// Meeting point of the medians from A and from C.
void HypCentroid(THypModel model, TVec2 A, TVec2 B, TVec2 C, TVec2& X);
void HypRotateAbout(THypModel model, TVec2 C, TVec2 P, Real angle, TVec2& X);
// Vertices points[0 .. last]; points needs room for last + 3 entries (the
// closing copies of the first two). out.x = area, out.y = perimeter. Simple
// polygons of either orientation, reflex vertices included.
void HypPolygonAreaPerimeter(THypModel model, TVec2* points, int32_t last, TVec2& out);
// Touch points of the two tangents from P to the circle about C through Q: 0;
// CodeCoincident when the circle has no size; CodeInconsistent when P is
// not outside it.
int16_t HypTangentsFromPoint(THypModel model, TVec2 C, TVec2 Q, TVec2 P, TVec2 out[2]);
// Touch points of the outer (inner) common tangents of two circles, out1[k]
// and out2[k] on tangent k: 0; CodeNotFound when there is no such pair; the
// code of HypTangentsFromPoint when one circle is a point.
int16_t HypCommonTangents(THypModel model, TVec2 C1, TVec2 Q1, TVec2 C2, TVec2 Q2, bool inner, TVec2 out1[2],
                          TVec2 out2[2]);
// The position code of Vec2IntersectLineCircle for line AB and the circle about
// C through Q; PosNone (out unspecified) when they do not meet.
int16_t HypIntersectLineCircle(THypModel model, TVec2 A, TVec2 B, TVec2 C, TVec2 Q, TVec2 out[2]);
// A point on the ray from V at the angle from the ray V->P.
void HypTurnRay(THypModel model, TVec2 V, TVec2 P, Real angle, TVec2& X);
// P turned about C and its distance from C multiplied by factor.
void HypRotateDilate(THypModel model, TVec2 C, TVec2 P, Real angle, Real factor, TVec2& X);
// p turned about A by the angle whose cosine and sine are given.
void HypRotateAboutPoint(THypModel model, TVec2 A, Real cosA, Real sinA, TVec2& p);
// X = P under the translation along line AB that carries A to B: 1; 0 when a motion degenerates.
int HypTransport(THypModel model, TVec2 A, TVec2 B, TVec2 P, TVec2& X);
// Fills points[2 .. count-1] from the first side points[0] -> points[1]: every
// vertex gets the interior angle, and the vertices run counter-clockwise. 0;
// CodeNotFound when a vertex reaches the boundary (a motion degenerates).
int16_t HypRegularPolygon(THypModel model, TVec2* points, int32_t count, Real interiorAngle);
// A point X of the bisector of the angle PVQ; false when P or Q lies at V.
bool HypBisector(THypModel model, TVec2 P, TVec2 V, TVec2 Q, TVec2& X);
// B becomes the point at distance d from A towards B; false (B unchanged) when B lies at A.
bool HypPointAtDistance(THypModel model, TVec2 A, TVec2& B, Real d);
// The angle of parallelism for the distance AP, in degrees (90 at P = A).
Real HypParallelismAngle(THypModel model, TVec2 A, TVec2 P);

// --- Euclidean relatives -----------------------------------------------------------

// The great circle through unit vectors P and Q as P cos t + frame[1] sin t,
// frame = (P, direction of travel at P towards Q, P x Q normalised), with Q at
// t = angle: 0, or CodeCollinear when P, Q and the centre are collinear.
int16_t SphGreatCircle(TVec3 P, TVec3 Q, TVec3 frame[3], Real& angle);
// The circle through P and Q orthogonal to the circle about O through R, as a
// geodesic record whose ends are its meeting points with the reference circle
// (straight when P, Q and O are collinear): 0, or CodeCoincident.
int16_t Vec2OrthogonalCircle(TVec2 O, TVec2 R, TVec2 P, TVec2 Q, TGeodesic& g);

} // namespace kv
