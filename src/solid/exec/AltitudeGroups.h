#pragma once
// The altitude commands of the 3-D windows (feet on lines and on planes) take a label
// list such as "AB/CD" and a point: each group names a line (two points) or a plane
// (three points), and each becomes one foot step, 402 or 403, in list order. This is
// the window-free part: splitting the parsed list into groups and making each step.

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/model/FigureModel.h"
#include "kernel/MessageCodes.h"
#include "kernel/Records.h"

namespace kv {

inline constexpr int AltitudeMaxEntries = 95; // entries the label list is parsed into
inline constexpr int AltitudeOnLine = 1, AltitudeOnPlane = 2;

struct TAltitudeGroup {
    int16_t points[3] = {-1, -1, -1};
};

// Splits the parsed list entries 0..last at its group end marks (LabelListMark) into
// groups of kind + 1 points. A group with another number of points (a mistyped label
// was dropped by the parser) or with a point that is not defined is skipped, and so
// are the entries past `capacity` groups; an end mark is never taken for a point.
// Returns the number of groups written.
int AltitudeGroups(const TFigureModel& m, const int16_t* list, int last, int kind, TAltitudeGroup* out,
                   int capacity);

// The foot step of one group and the point: 402 with references (line point, line
// point, point) or 403 with (plane point x 3, point). 0, or 122 when the group names a
// point twice (the step is then untouched).
int16_t AltitudeStep(const TAltitudeGroup& group, int kind, int16_t point, TStep& step);

// The altitude command: parses the label list (at most AltitudeMaxEntries entries) and
// the point (its first label, -1 when it names none), and hands each group's foot step
// in order to `run`, which executes it as a command (committed, or everything given
// back) and answers its code. Stops at the first nonzero code, a group naming a point
// twice (122) included; the steps before it stay. Returns the last code: 0 when every
// group gave its step, 1 when the list gives no usable group.
int16_t RunAltitudeCommand(TFigureModel& m, int kind, std::string_view labels, std::string_view point,
                           const std::function<int16_t(const TStep&)>& run);

} // namespace kv
