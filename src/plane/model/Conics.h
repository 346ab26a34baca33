#pragma once
// The conics a Euclidean plane window keeps beside its history: three-point conics
// (two foci and a point, or two directrix points, a focus and an eccentricity
// formula) and five-point conics. They name points by index and are computed from
// the points' current positions at every drawing, so they follow dragged points.
//
// The geometry here is window-free: frames, sampling, the five-point solve and its
// classification, the list texts and the builders of a point on a three-point conic.
// The window's lists are the conic blocks of its document values (the plane model).

#include <cstdint>
#include <string>

#include "framework/CommandIds.h"
#include "kernel/Records.h"
#include "kernel/Vec2.h"
#include "plane/model/PlaneModel.h"

namespace kv {

class TExprEngine;
class TFigureModel;

// Kinds of a three-point conic.
inline constexpr int16_t ConicEllipse = 0;
inline constexpr int16_t ConicDirectrix = 1;
inline constexpr int16_t ConicHyperbola = 2;

// Kinds of a five-point conic (Conic5KindNone, 7, is in Records.h).
inline constexpr int16_t Conic5Ellipse = 0;
inline constexpr int16_t Conic5Parabola = 1;
inline constexpr int16_t Conic5Hyperbola = 2;
inline constexpr int16_t Conic5OneLine = 3;
inline constexpr int16_t Conic5ParallelLines = 4;
inline constexpr int16_t Conic5CrossingLines = 5;
inline constexpr int16_t Conic5SinglePoint = 6;
inline constexpr int16_t Conic5NoCurve = 8;

// Words of the list texts and of the point-on-conic description.
inline constexpr int StringEllipse = 1750;   // "elipse"
inline constexpr int StringHyperbola = 1751; // "hipérbole"
inline constexpr int StringParabola = 1754;  // "parábola"
inline constexpr int StringConic = 1755;     // "cônica"

// The colour slot a new conic takes ("cônica").
inline constexpr int ConicColorSlot = 4;
// Samples of an ellipse or hyperbola (N + 1 points) and pieces of a parabola.
inline constexpr int ConicSampleCount = 150;
inline constexpr int ParabolaPieces = 300;
// Below this |e - 1| a directrix conic is drawn as a parabola; the list calls it one
// only below ParabolaTextTolerance.
inline constexpr Real ParabolaTolerance = 1e-13L;
inline constexpr Real ParabolaTextTolerance = 1e-16L;
inline constexpr size_t ConicFormulaChars = PlaneConicExpressionBytes - 1;

// The frame of an ellipse (ellipse) or hyperbola with foci f1, f2 through p: centre
// and the two semi-axis vectors. Coinciding foci fail and hand back p as u.
bool FocalConicFrame(TVec2 f1, TVec2 f2, TVec2 p, bool ellipse, TVec2* centre, TVec2* u, TVec2* v);
// The frame of the conic with directrix ab, focus f and eccentricity e (not 1):
// fails when a = b or f lies on the directrix. v points along b - a.
bool DirectrixConicFrame(TVec2 a, TVec2 b, TVec2 f, Real e, TVec2* centre, TVec2* u, TVec2* v);

// Receives the samples of a curve; Break separates pieces that must not be joined.
class TConicSink {
public:
    virtual ~TConicSink() = default;
    virtual void Sample(TVec2 p) = 0;
    virtual void Break() = 0;
};
// c + u cos t + v sin t (ellipse) or c + u / cos t + v tan t at t = 2 pi i / n,
// i = 0..n; a hyperbola breaks where cos t vanishes.
void SampleCentralConic(bool ellipse, TVec2 c, TVec2 u, TVec2 v, int n, TConicSink& sink);
// The parabola with directrix ab and focus f over the stretch of the directrix that
// the view box (centre, half sizes) throws on it. False (no sample) when a = b.
bool SampleParabola(TVec2 a, TVec2 b, TVec2 f, TVec2 viewCentre, Real halfWidth, Real halfHeight,
                    TConicSink& sink);

// The conic A x^2 + B xy + C y^2 + D x + E y + F = 0 through the five points into the
// node's coefficients; the kind becomes "no real curve". False when the points do
// not fix a single conic.
bool SolveConic5(const TVec2 points[5], TConic5Node* node);
// The kind, the shape points (in the rotated frame) and the rotation that removes
// the xy term, from the node's coefficients alone: a case that stores no shape
// leaves none (all zeros), whatever the node held before.
void ClassifyConic5(TConic5Node* node);
// Solve, classify and turn the shape into world coordinates; false when the points
// do not fix a conic.
bool ComputeConic5(const TVec2 points[5], TConic5Node* node);

// What the conics are drawn from, brought up to date with the figure and the
// variables: each directrix conic's eccentricity from its formula (`valueCurrent`
// says whether it evaluated) and each five-point conic's solve and shape. A conic
// whose points are not all defined keeps what it had. Run where the figure, the
// variables or the lists change, never by a paint; a hyperbolic figure shows no
// conics and is left alone.
void UpdateConicShapes(TPlaneModel& lists, TExprEngine& expr);

// Where a point at parameter t lies on a focal conic (a full turn per unit of t).
TVec2 PointOnFocalConic(TVec2 f1, TVec2 f2, TVec2 p, bool ellipse, Real t);
// Where a point at parameter t lies on a directrix conic: 0, or 17 when an ellipse
// has no point there (|t| > 2e / sqrt(1 - e^2)).
int16_t PointOnDirectrixConic(TVec2 a, TVec2 b, TVec2 f, Real e, Real t, TVec2* out);
// The builders: the point is added with the next free label in the group its three
// defining points share (else -1). 0, 17 (directrix ellipse out of range), 2 for an
// undefined defining point, 4 when the table or the labels are full.
int16_t AddPointOnFocalConic(TFigureModel& model, bool ellipse, int16_t f1, int16_t f2, int16_t p, Real t);
int16_t AddPointOnDirectrixConic(TFigureModel& model, int16_t a, int16_t b, int16_t f, Real e, Real t);

// Reference 0 of the point-on-conic step: the kind of the conic it places on.
inline constexpr int16_t ConicStepDirectrix = 1;
inline constexpr int16_t ConicStepEllipse = 2;
inline constexpr int16_t ConicStepHyperbola = 3;
inline constexpr int16_t ConicStepKind(int16_t conicKind) {
    return conicKind == ConicEllipse     ? ConicStepEllipse
           : conicKind == ConicHyperbola ? ConicStepHyperbola
                                         : ConicStepDirectrix;
}

// The list line of a conic, in the figure's bytes (colour name included).
void DescribeConic(const TFigureModel& model, const TPlaneConic& conic, std::string& out);
// The five labels run together.
void DescribeConic5(const TFigureModel& model, const TConic5Node& node, std::string& out);

// "Cônicas com &3 pontos  ..." and "Cônicas com &5 pontos ...".
inline constexpr int CmConic5Id = 719;

} // namespace kv
