#pragma once
// Two dialog commands of the plane kind: attaching copies of a figure along sides
// ("GLUE2") and a point from two coordinate expressions ("XYINPUT"). Their dialogs are
// the engine's do/undo dialogs; their rows are in the plane kind's table.

#include <cstdint>
#include <string>

#include "engine/commands/CommandHost.h"
#include "engine/commands/CommandModule.h"
#include "engine/commands/DialogCommands.h"
#include "kernel/Vec2.h"

namespace kv {

// The dialog type of "GLUE2" (the point's is DialogPointByXY).
inline constexpr int16_t DialogAttachFigure = 15;

class TAttachHost : public virtual TCommandHost {
public:
    // The view: its centre and half sizes.
    virtual TVec2 ViewCentre() const = 0;
    virtual TVec2 ViewHalfSizes() const = 0;
    // A wider view box (the old one goes on the view stack; the trace marks go).
    virtual void WidenView(TVec2 centre, TVec2 halfSizes) = 0;
    virtual void RedrawTopLayer() = 0;
};

class TAttachCommands {
public:
    explicit TAttachCommands(TAttachHost& host) : host_(host) {}
    // The dialog commands it answers, as rows of its kind's table.
    static void RegisterDialogs(TDialogCommandTable& table, TModuleOf<TAttachCommands> of);

    // For each pair of consecutive defined points C, D of the sides lists ("/"
    // separates lists), a copy of the selection carried so that its first two points
    // land on C and D; each copy is its own step. The code of the last pair tried (0
    // when it succeeded), 1 when a list names fewer than two points or the selection
    // does not fit a step's text, 2 when no copy was made.
    int16_t Attach(const std::string& selection, const std::string& sides);
    // A point at the typed coordinates, committed; the view doubles its half-sizes
    // until the point shows. 116 with a full point table, 1 for a text longer than a
    // step's field or a coordinate that is no finite number, else the executor's code.
    int16_t PointByXY(const std::string& x, const std::string& y);

private:
    TAttachHost& host_;
};

} // namespace kv
