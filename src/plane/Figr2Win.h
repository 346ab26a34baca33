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

    // A macro window of this one's geometry and model, shown at once; it belongs to
    // this window's parent.
    void OpenMacroWindow() override;
};

} // namespace kv
