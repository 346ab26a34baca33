#pragma once
// TMacWin: macros of a construction window. Here: the document reset of the engine
// and the macro-window virtual the window kinds override.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/win/Figr11Win.h"

namespace kv {

class TMacWin : public TFigr11Win {
public:
    TMacWin(TWindow* owner, std::string title, const TFigureCapacities& capacities = TFigureCapacities{},
            std::unique_ptr<TEngineModel> model = nullptr);
    ~TMacWin() override;

    // "A&brir macro". Base: nothing.
    virtual void OpenMacroWindow();
    // Empties the history, the figure's tables and measurement texts, then the base.
    void ClearDocument() override;
};

} // namespace kv
