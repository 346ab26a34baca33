#pragma once
// Data collection: the samples of the measurement values taken while a figure is
// varied ("&Outros > &Dados").

#include <vector>

#include "kernel/Vec2.h"

namespace kv {

// One sample: the values of the collected measurement texts.
struct TDataSample {
    std::vector<Real> values;
};

} // namespace kv
