#pragma once
// What the plane window's command modules share. A module groups the commands of one
// topic with the state they keep; it reaches its window only through its own narrow
// host interface, so that it runs in tests without a window.
//
// A window class's command table is built once and shared by its windows: a module
// registers entries that find the module of the window they are run on through a
// plain function the level hands over (a captureless lambda).

#include <cstdint>

#include "engine/exec/StepTransaction.h"

namespace kv {

class TCommandTarget;
class TFigureModel;
class THistory;
class TWindow;

template <class M> using TPlaneModuleOf = M& (*)(TCommandTarget&);

// The few things every plane module needs of its window.
class TPlaneCommandHost {
public:
    virtual ~TPlaneCommandHost() = default;
    // The owner of the module's modal dialogs (tests: none, the script answers them).
    virtual TWindow* DialogParent() = 0;
    // Message 400 + code in the "hmm..." box.
    virtual void ShowCode(int16_t code) = 0;
};

// What the modules that make construction steps need besides: the figure, the
// history and a step transaction over them.
class TPlaneStepHost : public virtual TPlaneCommandHost {
public:
    virtual TFigureModel& Figure() = 0;
    virtual THistory& History() = 0;
    virtual TStepTransaction BeginSteps() = 0;
};

} // namespace kv
