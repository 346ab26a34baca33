#pragma once
// TFigr10Win: replay, painting and the modeless children of a construction window.
// Here: the table reset the replay starts with and the commit forwarders of the
// commands; the rest comes with the replay and command levels.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/win/Figr09Win.h"

namespace kv {

class TFigr10Win : public TFigr09Win {
public:
    TFigr10Win(TWindow* owner, std::string title, const TFigureCapacities& capacities = TFigureCapacities{},
               std::unique_ptr<TEngineModel> model = nullptr);
    ~TFigr10Win() override;

    // Clears the tables before the history is replayed; returns the point slots
    // cleared. Base: nothing, 0 (the window kinds give it its work).
    virtual int16_t ResetObjectTables();
    // Commits the pending step and fits the view to the figure; false when refused.
    bool CommitAndFitView();
    // Commits a step built by the mouse or a dialog and repaints at once.
    virtual bool CommitAndRedraw();
};

} // namespace kv
