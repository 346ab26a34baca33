#include "solidview/model/SolidViewModel.h"

namespace kv {

TSolidViewModel::TSolidViewModel(const TFigureCapacities& capacities) : TSolidModel(capacities) {}

std::unique_ptr<TDocumentModel> TSolidViewModel::Blank() const {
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

} // namespace kv
