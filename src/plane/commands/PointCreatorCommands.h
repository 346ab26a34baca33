#pragma once
// The typed-input creators of the hyperbolic constructions (parallels, hypercycle,
// horocycle, common perpendicular) and of the point on a polygon: the dialog commands
// of their do/undo dialogs. Each builds its step, runs it and commits it, or drops it
// and gives back what its executor reserved; each answers 0 or the code, which the
// dialog shows.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/commands/CommandHost.h"
#include "engine/commands/CommandModule.h"
#include "engine/commands/DialogCommands.h"

namespace kv {

class TRandom;

// The dialog types of its do/undo dialogs.
inline constexpr int16_t DialogPointOnPolygon = 18;
inline constexpr int16_t DialogHypParallels = 19;
inline constexpr int16_t DialogHypercycle = 20;
inline constexpr int16_t DialogHorocycle = 21;
inline constexpr int16_t DialogCommonPerpendicular = 22;

class TPointCreatorHost : public virtual TCommandHost {
public:
    // The window's seeded generator (the point on a polygon draws its place once).
    virtual TRandom& Random() = 0;
};

class TPointCreatorCommands {
public:
    explicit TPointCreatorCommands(TPointCreatorHost& host) : host_(host) {}

    // The dialog commands it answers, as rows of its kind's table.
    static void RegisterDialogs(TDialogCommandTable& table, TModuleOf<TPointCreatorCommands> of);

    int16_t DoHyperbolicParallel(const std::string& pair, const std::string& point);
    int16_t DoEquidistantCurve(const std::string& pair, const std::string& point);
    int16_t DoHorocycle(const std::string& pair, const std::string& point);
    int16_t DoCommonPerpendicular(const std::string& first, const std::string& second);
    int16_t DoPointOnPolygon(const std::string& list, const std::string& parameter, int mode);

private:
    // The two points of a typed pair and the line through them: 0, 2 (fewer than two
    // labels), 122 (the same point twice) or 135 (no line through them).
    int16_t PairLine(std::string_view pair, int16_t& a, int16_t& b, int16_t& line);
    // A creator of one point and a hyperbolic curve or parallels: `type` 119, 130, 138.
    int16_t MakePairPointStep(int16_t type, const std::string& pair, const std::string& point);

    TPointCreatorHost& host_;
};

} // namespace kv
