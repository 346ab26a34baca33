#pragma once
// TFigr2Win: the plane window the launcher opens (Euclidean or hyperbolic, never a
// macro window). Its kind's value opens a macro window of its geometry and model,
// shown at once, which belongs to this window's parent (PlaneTopKind()).

#include <string>

#include "plane/FigrEWin.h"

namespace kv {

class TFigr2Win : public TFigrEWin {
public:
    TFigr2Win(TWindow* owner, std::string title, bool hyperbolic);
    ~TFigr2Win() override;
};

} // namespace kv
