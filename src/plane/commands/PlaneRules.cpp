#include "plane/commands/PlaneRules.h"

#include <cstdint>
#include <string>

#include "engine/model/FigureModel.h"
#include "engine/model/Lookups.h"
#include "platform/CommandTable.h"

namespace kv {

namespace {

// What a command of the plane menus needs of the figure.
enum class TPlaneNeed : uint8_t {
    Points2,
    Points3,
    Segments1,
    Segments2,
    Circles1,
    // The bounce path: three points and something to bounce on.
    BounceTargets,
    AxesShown,
    // A circle to choose and room for the new one.
    CircleWithRoom,
    // Conics are drawn in the Euclidean plane only.
    EuclideanPoints3,
    EuclideanPoints5,
    SuggestedLineAndPoint,
    SuggestedTwoLines,
    SuggestedLineSecondPoint,
    NotHalfPlane,
    // Solids need a polygon and somewhere to build them.
    SolidBase,
};

struct TPlaneRule {
    int command;
    TPlaneNeed need;
};

using N = TPlaneNeed;
constexpr TPlaneRule PlaneRuleTable[] = {
    {806, N::BounceTargets},            // bounce path
    {832, N::AxesShown},                // circle by equation
    {831, N::AxesShown},                // line by equation
    {756, N::Points3},                  // glide reflection
    {665, N::Segments2},                // common perpendicular
    {889, N::CircleWithRoom},           // Poincaré connection
    {779, N::Points2},                  // lines
    {792, N::Points2},                  // rays
    {732, N::Points3},                  // Brocard point
    {725, N::Points3},                  // Fermat point
    {1168, N::EuclideanPoints3},        // three-point conics
    {719, N::EuclideanPoints5},         // five-point conics
    {809, N::SuggestedTwoLines},        // attach a figure
    {775, N::SuggestedLineAndPoint},    // parallels
    {835, N::SuggestedLineAndPoint},    // hypercycle
    {836, N::SuggestedLineSecondPoint}, // horocycle
    {759, N::NotHalfPlane},             // coordinates / centre vertex
    {765, N::Points3},                  // centroid of a polygon
    {766, N::Points3},                  // centroid of vertices
    {753, N::Points3},                  // mirror
    {752, N::Points2},                  // rotate
    {751, N::Points2},                  // translate
    {612, N::SolidBase},                // prism
    {611, N::SolidBase},                // pyramid
    {891, N::Points3},                  // point on a polygon
    {730, N::Segments1},                // random point on a segment
    {731, N::Circles1},                 // random point on a circle
};

bool Suggested(const TFigureModel& f, int kind) {
    std::string first, second;
    return SuggestLineLabels(f, first, kind, second);
}

} // namespace

void TPlaneRules::Register(TCommandTable& table, TModuleOf<TPlaneRules> of) {
    for (const TPlaneRule& rule : PlaneRuleTable)
        table.Enabler(rule.command,
                      [of](TCommandTarget& t, TCommandEnabler& ce) { of(t).CePlaneCommand(ce); });
}

std::optional<bool> TPlaneRules::Allowed(int id) const {
    const TPlaneRule* rule = nullptr;
    for (const TPlaneRule& r : PlaneRuleTable)
        if (r.command == id) rule = &r;
    if (!rule) return std::nullopt;
    const TFigureModel& f = host_.Figure();
    const int points = f.LastPoint() + 1, segments = f.LastSegment() + 1, circles = f.LastCircle() + 1;
    switch (rule->need) {
    case N::Points2:
        return points >= 2;
    case N::Points3:
        return points >= 3;
    case N::Segments1:
        return segments >= 1;
    case N::Segments2:
        return segments >= 2;
    case N::Circles1:
        return circles >= 1;
    case N::BounceTargets:
        return points >= 3 && (host_.ConicCount() > 0 || segments > 0 || circles > 0);
    case N::AxesShown:
        return host_.AxesShown();
    case N::CircleWithRoom:
        return circles >= 1 && f.LastCircle() < f.CircleCap();
    case N::EuclideanPoints3:
        return !host_.IsHyperbolic() && points >= 3;
    case N::EuclideanPoints5:
        return !host_.IsHyperbolic() && points >= 5;
    case N::SuggestedLineAndPoint:
        return Suggested(f, SuggestLineAndPoint);
    case N::SuggestedTwoLines:
        return Suggested(f, SuggestTwoLines);
    case N::SuggestedLineSecondPoint:
        return Suggested(f, SuggestLineSecondPoint);
    case N::NotHalfPlane:
        return !host_.IsHalfPlane();
    case N::SolidBase:
        return segments >= 3 && host_.HasSolidBuilder();
    }
    return false;
}

void TPlaneRules::CePlaneCommand(TCommandEnabler& ce) const {
    // A command without a handler stays greyed.
    if (!ce.Enabled()) return;
    ce.Enable(Allowed(ce.Id()).value_or(true));
}

} // namespace kv
