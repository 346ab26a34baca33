#include "solidview/model/SolidDocModel.h"

namespace kv {

TSolidDocModel::TSolidDocModel(const TFigureCapacities& capacities) : TSolidViewModel(capacities) {}

std::unique_ptr<TDocumentModel> TSolidDocModel::Blank() const {
    auto blank = std::make_unique<TSolidDocModel>(figure->Capacities());
    blank->TakeSettings(*this);
    blank->options = options;
    blank->planeTolerance = planeTolerance;
    blank->view = view;
    // The window's values stand until the document's replace them.
    blank->windowValues = windowValues;
    blank->notesStored = notesStored;
    return blank;
}

} // namespace kv
