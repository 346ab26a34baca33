/*
 * Creates blank 3-D view documents that carry over the window's options, and removes highlights
 * whose points are gone.
 */
#include "solidview/model/SolidViewModel.h"

#include <vector>

namespace kv {

TSolidViewModel::TSolidViewModel(const TFigureCapacities& capacities) : TSolidModel(capacities) {}

std::unique_ptr<TDocumentModel> TSolidViewModel::Blank() const {
    // The new figure gets this one's capacities, not its contents.
    auto blank = std::make_unique<TSolidViewModel>(figure->Capacities());
    PassWindowOptions(*blank);
    return blank;
}

void TSolidViewModel::PassWindowOptions(TSolidViewModel& blank) const {
    blank.TakeSettings(*this);
    blank.options = options;
    blank.planeTolerance = planeTolerance;
    blank.view = view;
}

void TSolidViewModel::DropKindPointEntriesPast(int lastPoint) {
    // With lastPoint = 4 a segment 2-5 goes and 2-4 stays.
    std::erase_if(highlights,
                  [lastPoint](const THighlightNode& n) { return n.a > lastPoint || n.b > lastPoint; });
}

} // namespace kv
