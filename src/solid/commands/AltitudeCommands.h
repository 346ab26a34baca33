#pragma once
// The altitude dialogs' command of the 3-D kinds: the feet of perpendiculars from a
// point on lines ("ALTI") or on planes ("ALTIFACE"), each group of the label list one
// step through its own transaction. It answers 0 or the code, which the dialog shows.

#include <cstdint>
#include <string>

#include "engine/commands/CommandHost.h"
#include "engine/commands/CommandModule.h"
#include "engine/commands/DialogCommands.h"

namespace kv {

// The dialog types of the altitude dialogs.
inline constexpr int16_t DialogAltitudeOnLine = 32;
inline constexpr int16_t DialogAltitudeOnPlane = 33;

class TAltitudeHost : public virtual TCommandHost {
public:
    // The open linear dialog lists the new foot.
    virtual void RefreshLinearDialog() = 0;
};

class TAltitudeCommands {
public:
    explicit TAltitudeCommands(TAltitudeHost& host) : host_(host) {}

    // The dialog commands it answers, as rows of its kind's table.
    static void RegisterDialogs(TDialogCommandTable& table, TModuleOf<TAltitudeCommands> of);

    // Kind 1 on lines, kind 2 on planes; each new foot shows its label beside it.
    int16_t DoAltitude3D(int kind, const std::string& labels, const std::string& point);

private:
    TAltitudeHost& host_;
};

} // namespace kv
