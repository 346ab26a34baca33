#pragma once
// The menu state of a construction window as a command module: the enablers that
// grey a command until the figure has what it needs, and the check marks of the
// window's options. Both are tables, evaluated before a menu opens; the check marks
// are also put into the menu whenever the window's menu state is refreshed.

#include <cstdint>
#include <span>

#include "engine/commands/CommandHost.h"
#include "engine/commands/CommandModule.h"
#include "platform/CommandTable.h"

namespace kv {

struct TAnimSettings;
struct TCommandState;

// What the enablers read of the window. Point, line and circle counts include
// entries that are not defined.
struct TMenuFacts {
    int steps = 0, redoSteps = 0;
    int points = 0, lines = 0, circles = 0;
    int measures = 0, traces = 0, samples = 0;
    bool transformation = false, randomSteps = false, clipboardText = false;
};

enum class TMenuNeed : uint8_t {
    Samples,
    Steps,
    TwoSteps,
    RedoSteps,
    Transformation,
    RandomSteps,
    ClipboardText,
    Points1,
    Points2,
    Points3,
    Points4,
    Lines1,
    Lines2,
    Lines3,
    Circles1,
    Circles2,
    Circles3,
    Points3AndLines3,
    LinesAndCircles,
    Lines3OrCircles,
    Measures,
    Traces,
};

// A command is enabled while it has a handler and its need is met.
struct TMenuRule {
    int command;
    TMenuNeed need;
};

// What the menu state needs of its window besides the figure and the history.
class TMenuStateHost : public TCommandHost {
public:
    virtual int TraceCount() const = 0;
    virtual int SampleCount() const = 0;
    // Asked only for the commands that need it: the clipboard holds text.
    virtual bool ClipboardHasText() const = 0;
    // What the check marks show.
    virtual const TCommandState& CommandState() const = 0;
    virtual const TAnimSettings& AnimSettings() const = 0;
    virtual bool ToolbarVisible() const = 0;
    // The temporary trace follows at least one point.
    virtual bool TemporaryTraceOn() const = 0;
    // Puts a check mark on the menu item or takes it off.
    virtual void CheckMenu(int command, bool on) = 0;
};

class TMenuState {
public:
    // A command checked while its option holds.
    struct TCheck {
        int command;
        bool (*checked)(const TMenuStateHost&);
    };
    static std::span<const TMenuRule> Rules();
    static std::span<const TCheck> Checks();
    static bool NeedMet(TMenuNeed need, const TMenuFacts& facts);

    explicit TMenuState(TMenuStateHost& host) : host_(host) {}

    // Registers the enablers in a window class's table; `of` finds the module of the
    // window the table serves.
    static void Register(TCommandTable& table, TModuleOf<TMenuState> of);

    // The clipboard is asked only when wanted.
    TMenuFacts Facts(bool withClipboard) const;
    // The enabler of a ruled command: a command without a handler stays greyed.
    void Enable(TCommandEnabler& ce) const;
    // The check mark of an option's command.
    void Check(TCommandEnabler& ce) const;
    // Every option's check mark into the menu.
    void PutChecks();

private:
    TMenuStateHost& host_;
};

} // namespace kv
