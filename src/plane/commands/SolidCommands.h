#pragma once
// Solids on a plane base: "Pris&ma ..." (612) and "Pirâmi&de ..." (611). The SOLID
// dialog names the base polygon, the height and where the apex stands; the solid is
// handed to the solid kind, whose receiver opens a 3-D window and builds it there.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/commands/CommandHost.h"
#include "engine/commands/CommandModule.h"
#include "engine/model/HandOvers.h"
#include "kernel/Vec3.h"

namespace kv {

class TCommandTable;
class TFigureModel;

class TSolidHost : public virtual TCommandHost {
public:
    // A formula's value: the evaluator's code (above 0 for an error) and the value.
    virtual int16_t Evaluate(std::string& text, TVec3& value) = 0;
    // Whether a solid kind takes a solid on a base, and handing one to it (the
    // receiver's code; nullopt when none takes it).
    virtual bool HasSolidBuilder() const = 0;
    virtual std::optional<int16_t> HandOverSolid(const TSolidOnBase& solid) = 0;
    // The parent of the new 3-D window.
    virtual TWindow* SolidOwner() = 0;
};

class TSolidCommands {
public:
    static constexpr int CmPrismId = 612, CmPyramidId = 611;
    explicit TSolidCommands(TSolidHost& host) : host_(host) {}
    static void Register(TCommandTable& table, TModuleOf<TSolidCommands> of);

    // The SOLID dialog, its checks and the hand-over: 0, -1 cancelled, 1 fewer than 3
    // points, no solid kind or a number that does not evaluate, 17 fewer than 3 base
    // points, 2 a base or foot point that is not there, 14 a height below 1e-16, or
    // the receiver's code.
    int16_t BuildSolidFromBase(bool prism);
    // A cancelled dialog shows nothing; every refusal reads "não posso entender".
    void CmPrism();
    void CmPyramid();

private:
    TSolidHost& host_;
};

} // namespace kv
