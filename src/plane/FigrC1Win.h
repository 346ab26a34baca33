#pragma once
// TFigrC1Win: a plane level without data of its own; the construction steps that
// belong to it are rows of the plane executor table (PlaneKinds.h).

#include <string>

#include "plane/FigrCWin.h"

namespace kv {

class TFigrC1Win : public TFigrCWin {
public:
    TFigrC1Win(TWindow* owner, std::string title, bool hyperbolic);
    ~TFigrC1Win() override;
};

} // namespace kv
