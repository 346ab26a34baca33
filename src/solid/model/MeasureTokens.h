#pragma once
// The 3-D windows' measurements inside formulas: after the evaluator has read its
// tokens, every group of point labels that measures something of the figure in
// space becomes one number token with the value and its kind. It runs for every
// formula of every replay and drag, so it works in place on the token array and a
// fixed point list and allocates nothing.

#include <array>
#include <cstddef>
#include <cstdint>

#include "kernel/Vec3.h"

namespace kv {

class TExprEngine;
class TFigureModel;
struct TExprToken;

// The value kind of a volume ([SVOL], [CVOL]).
inline constexpr int16_t VolumeKind = 6;
// A measurement takes at most this many points.
inline constexpr int SolidMeasurePointLimit = 100;

// The points one measurement of the 3-D or spherical windows names, in the order they
// are listed, at most `limit` (up to SolidMeasurePointLimit) of them, with room for the
// two closing copies that the polygon and corner measures write.
class TSpacePoints {
public:
    TSpacePoints(const TFigureModel& figure, int limit);

    int Count() const { return count_; }
    TVec3* Data() { return points_.data(); }
    TVec3 operator[](int i) const { return points_[static_cast<size_t>(i)]; }

    // The point of a label: 17 past the limit. A label without a defined point still
    // takes its place in the list, so that the list's length is the measurement's (its
    // error is 54 rather than a wrong number of points).
    int16_t Add(int code);
    // The labels strictly between `from` and `to` in label-code order, downwards when
    // `to` is the lower code, as the plane windows run them. Every label is examined;
    // the last error is answered.
    int16_t AddBetween(int from, int to);

private:
    const TFigureModel& figure_;
    int limit_;
    int count_ = 0;
    std::array<TVec3, SolidMeasurePointLimit + 2> points_;
};

// Collects the run of labels and label ranges ("A->D") of tokens first..last into the
// list; each error met replaces `error` (6 a range without both ends, and those of the
// list). With `dihedralBars` a bar ("|") belongs to the run: after exactly three points
// of a bare run it sets `dihedral`, otherwise it is an error (1 after a measurement
// function, else 6); without, a bar ends the run. Returns the index of the first token
// after the run.
int CollectSpacePoints(const TExprToken* t, int first, int last, TSpacePoints& points, bool function,
                       bool dihedralBars, int16_t& error, bool& dihedral);

// What one window measures in space: the 3-D windows and the sphere read their
// formulas' labels alike and differ in these answers.
class TSpaceMeasures {
public:
    virtual ~TSpaceMeasures() = default;
    // The most points one measurement takes (up to SolidMeasurePointLimit).
    virtual int PointLimit() const = 0;
    // Whether a bar inside a run of labels makes a dihedral angle; without, a bar
    // ends the run and one outside a run is left to IsForeign.
    virtual bool DihedralBars() const = 0;
    virtual bool IsFunction(int code) const = 0;
    // Another window's measurement: the tree would silently read it as 0.
    virtual bool IsForeign(int code) const = 0;
    // Whether the function also takes a bare number, its radius ("[PIE](2").
    virtual bool TakesRadius(int function) const {
        (void)function;
        return false;
    }
    // The value of a measurement by its radius r >= 0.
    virtual void MeasureRadius(int function, Real r, TExprToken& value) const {
        (void)function, (void)r, (void)value;
    }
    // The value of a measurement whose points fit it: 0, or its error.
    virtual int16_t Measure(int function, bool dihedral, TSpacePoints& points, TExprToken& value) const = 0;
};

// Replaces the measurements `m` knows in the evaluator's tokens: 0, or the last error
// met (later measurements are still collected and removed). Allocates nothing.
int16_t EvalSpaceMeasureTokens(TExprEngine& engine, const TFigureModel& figure, const TSpaceMeasures& m);

// Replaces the measurements of the figure's 3-D points in the evaluator's tokens:
// coordinates, distances, polygon areas and perimeters, angles, dihedral angles
// ("ABC|DEF"), solid angles ("<<"), the volumes of a sphere and a cone, circles,
// discs and arcs. 0, or the last error met: 1 a wrong number of points, a bar after
// a measurement function, collinear points of a dihedral angle or a measurement the
// 3-D windows have not; 6 a misplaced bar or label range; 17 more than 100 points;
// 54 an undefined point.
int16_t EvalSolidMeasureTokens(TExprEngine& engine, const TFigureModel& figure);

} // namespace kv
