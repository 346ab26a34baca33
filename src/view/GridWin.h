#pragma once
// TGridWin: axes, grid, the grid and view dialogs and PiCTeX export of a graphic window.

#include <memory>
#include <string>

#include "view/OLMWing.h"

namespace kv {

class TGridWin : public TOLMWing {
public:
    TGridWin(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model = nullptr);
    ~TGridWin() override;
};

} // namespace kv
