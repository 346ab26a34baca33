#pragma once
// The document of a 3-D view window as a value: the solid model with what the view
// level keeps besides, the display mode with the view options and the highlighted
// segments. A blank document keeps the window's mode and options and starts with no
// highlighted segment.

#include <memory>

#include "solid/model/SolidModel.h"
#include "solidview/model/HighlightList.h"
#include "solidview/model/ViewOptions.h"

namespace kv {

struct TSolidViewModel : TSolidModel {
    explicit TSolidViewModel(const TFigureCapacities& capacities = TFigureCapacities::Solid());
    std::unique_ptr<TDocumentModel> Blank() const override;
    // What a blank document of a derived kind keeps of this one: the settings, the
    // window's options and the view options.
    void PassWindowOptions(TSolidViewModel& blank) const;

    TSolidViewOptions view;
    THighlightList highlights;

    // A highlighted segment goes with either of its points.
    void DropKindPointEntriesPast(int lastPoint) override;
};

} // namespace kv
