#pragma once
// TGraphWin: the graph window of a construction window — measurement values
// plotted against each other while the figure is varied.

#include <memory>
#include <string>

#include "engine/win/Figr10Win.h"

namespace kv {

class TGraphWin : public TFigr10Win {
public:
    using TFigr10Win::TFigr10Win;
};

} // namespace kv
