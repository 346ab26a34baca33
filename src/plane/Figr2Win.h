#pragma once
// TFigr2Win: the plane window the launcher opens (Euclidean or hyperbolic, never a
// macro window).

#include <string>

#include "plane/FigrEWin.h"

namespace kv {

class TFigr2Win : public TFigrEWin {
public:
    TFigr2Win(TWindow* owner, std::string title, bool hyperbolic);
    ~TFigr2Win() override;
};

} // namespace kv
