#pragma once
// The enablers of the plane menus' own commands: each command of the table is
// offered only while the figure can serve it (two points for lines, a segment for a
// random point on it, the axes for equations, a solid kind for the solids, ...).
// The rule is asked whatever the command's handler; a command without a handler
// stays greyed.

#include <optional>

#include "engine/commands/CommandHost.h"
#include "engine/commands/CommandModule.h"

namespace kv {

class TCommandEnabler;
class TCommandTable;
class TFigureModel;

class TPlaneRulesHost : public virtual TCommandHost {
public:
    // Three-point and five-point conics of the document together.
    virtual int ConicCount() const = 0;
    virtual bool AxesShown() const = 0;
    virtual bool IsHyperbolic() const = 0;
    virtual bool IsHalfPlane() const = 0;
    // Whether a solid kind takes a solid on a plane base.
    virtual bool HasSolidBuilder() const = 0;
};

class TPlaneRules {
public:
    explicit TPlaneRules(TPlaneRulesHost& host) : host_(host) {}
    static void Register(TCommandTable& table, TModuleOf<TPlaneRules> of);

    // Whether the figure can serve the command; nullopt for a command the table
    // does not name.
    std::optional<bool> Allowed(int id) const;
    void CePlaneCommand(TCommandEnabler& ce) const;

private:
    TPlaneRulesHost& host_;
};

} // namespace kv
