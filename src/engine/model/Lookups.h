#pragma once
// Small queries over a figure's object tables: the existing line, circle, curve,
// sphere, disc or face that commands, executors and mouse tools would otherwise make
// again; the ordered point lists of lines and circles; the default texts of the line
// and circle dialogs.
//
// An object is in use while its shown byte is set. Every search scans its table from
// index 0 up and answers the first match, or -1. None changes anything but the list
// or the texts it is asked to extend or fill.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/FillRegions.h"
#include "kernel/MessageCodes.h"
#include "kernel/Records.h"
#include "kernel/Vec2.h"

namespace kv {

class TFigureModel;

// Tolerance of FindCircleByCentreRadius, on the centre and on the radius.
inline constexpr Real CircleMatchTolerance = static_cast<Real>(1e-5);

// The first line, segment or ray listing both points; -1 also when a or b is no
// valid point index or a equals b.
int16_t FindLineThrough(const TFigureModel& model, int a, int b);
// The first circle with centre `centre` that lists `point`.
int16_t FindCircleThrough(const TFigureModel& model, int centre, int point);
// The first circle whose centre point lies within 1e-5 of `centre` and whose stored
// radius differs by less than 1e-5 from the distance centre-onCircle, distances in
// the figure's geometry (hyperbolic in hyperbolic figures, else Euclidean).
int16_t FindCircleByCentreRadius(const TFigureModel& model, TVec2 centre, TVec2 onCircle);
// The first hypercycle over line `line` that lists `point`; -1 also for an index out
// of its table's range.
int16_t FindHypercycle(const TFigureModel& model, int line, int point);
// The first horocycle whose first defining point is `reference` and that lists
// `point`; -1 also when either is no valid point index.
int16_t FindHorocycle(const TFigureModel& model, int reference, int point);
// The first curved object of the sphere family (kind 3) whose first defining point is
// `centre` and whose defining points include `point`; -1 also for invalid or equal points.
int16_t FindSphere(const TFigureModel& model, int centre, int point);
// The first disc (kind 6) defined by a, b, c in this order; -1 also for an invalid point.
int16_t FindDisk(const TFigureModel& model, int a, int b, int c);
// n <= 0: the first face of at least 3 vertices holding vertices[0..2]; n >= 2: the
// first face of exactly n vertices holding all n listed; n = 1 finds nothing.
int16_t FindFaceByVertices(const TFigureModel& model, const int16_t* vertices, int n);
// The first face in use among 0..lastFace with the same vertex set as `face`; a face
// with a vertex outside 0..lastPoint matches nothing.
int16_t FindEqualFace(const TFigureModel& model, const TFaceRec& face, int lastPoint, int lastFace);

// Inserts the point into line `line` at its place along the line: by the turn about
// the carrying circle's centre for hyperbolic arcs, by the projection on the line's
// direction in the plane, on the sphere by the turn about the line's pole from its
// first listed point (the first and last listed points stay the ends), directly
// after the first listed point in the solid window.
// 1 when inserted; 0 when the line is not in use, already lists 50 points, or an
// index is invalid.
int InsertPointInLine(TFigureModel& model, int16_t point, int line);
// Append the point to the object's list: 1, or 0 for an index outside the table, an
// object not in use or one that already lists 50 points.
int AddPointToCircle(TFigureModel& model, int16_t point, int circle);
int AddPointToHypercycle(TFigureModel& model, int16_t point, int hypercycle);
int AddPointToHorocycle(TFigureModel& model, int16_t point, int horocycle);

// Copies the step's references 0..2 into `triangle` and rewrites `text` as their
// labels. 2 when one of them is not a defined point, 122 when two are equal, else 0.
// `group` is the point group all three share when it is positive, else -1.
int16_t GetStepTriangle(const TFigureModel& model, const TStep& step, int16_t triangle[3], std::string& text,
                        int16_t& group);

// GetStepTriangle that also rewrites text 1 of the step with the three labels (cut
// to the field), at every execution, so that a renamed vertex shows in the next
// listing.
int16_t GetStepTriangleLabels(const TFigureModel& model, TStep& step, int16_t triangle[3], int16_t& group);

// Kinds of SuggestLineLabels.
inline constexpr int SuggestOneLine = 0;
inline constexpr int SuggestLineAndPoint = 1; // a defined point off the line
inline constexpr int SuggestTwoLines = 2;
inline constexpr int SuggestLineSecondPoint = 3;

// Default texts of the line dialogs from the lines in use whose first two points are
// defined: the first line's first and last labels into `text`, for kind 2 the second
// line's into `second`; kind 3 adds the line's second label to `second`, kind 1 the
// label of the first defined point not on the line. False when too few lines (or, for
// kind 1, no such point) were found; both texts are emptied first.
bool SuggestLineLabels(const TFigureModel& model, std::string& text, int kind, std::string& second);
// The same for circles in use whose centre and first point are defined: centre and
// first point labels; kind 2 or more two circles; kind 1 the first defined point not
// listed on the circle and farther (Euclidean) from its centre than its first point.
bool SuggestCircleLabels(const TFigureModel& model, std::string& text, int kind, std::string& second);

// One line per circle of the table, in order: its description (first point only),
// followed by " [não utilizado]" when the description reports it not in use. True
// when there is any circle.
bool ListCircles(const TFigureModel& model, const TDescribeCircle& describe, std::vector<std::string>& lines);

} // namespace kv
