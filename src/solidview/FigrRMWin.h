#pragma once
// TFigrRMWin: the solid window the launcher opens, with the macro window it opens
// on demand ("A&brir macro", its kind's row, SolidTopKind()): a solid window beside
// it that applies to it.

#include <string>

#include "solidview/FigrRWin.h"

namespace kv {

class TFigrRMWin : public TFigrRWin {
public:
    TFigrRMWin(TWindow* owner, std::string title);
    ~TFigrRMWin() override;
};

} // namespace kv
