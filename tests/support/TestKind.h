#pragma once
// A test window's own kind value: the value of the level it is built on, with the
// test's executor rows (and hooks, when it has its own) laid over it. The window holds
// it and hands it to the engine in its constructor, as a kind's level does its kind's.

#include <span>

#include "engine/kind/ConstructionKind.h"

namespace kvtest {

using TStepHooksOf = kv::TConstructionKind::TStepHooks (*)(kv::TCommandTarget&);

inline kv::TConstructionKind TestKindOf(const kv::TConstructionKind& level,
                                        std::span<const kv::TExecutorRow> rows,
                                        TStepHooksOf hooks = nullptr) {
    kv::TConstructionKind kind = level;
    kind.executorRows = rows;
    if (hooks) kind.stepHooks = hooks;
    return kind;
}

} // namespace kvtest
