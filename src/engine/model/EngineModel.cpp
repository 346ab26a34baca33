#include "engine/model/EngineModel.h"

namespace kv {

TEngineModel::TEngineModel(const TFigureCapacities& capacities)
    : figure(std::make_unique<TFigureModel>(capacities)) {}

std::unique_ptr<TDocumentModel> TEngineModel::Blank() const {
    auto blank = std::make_unique<TEngineModel>(figure->Capacities());
    blank->TakeSettings(*this);
    // What the window set up rather than read: the tolerance and the model stay.
    blank->figure->samePointTolerance = figure->samePointTolerance;
    blank->figure->hypModel = figure->hypModel;
    blank->history.saveLabels = history.saveLabels;
    return blank;
}

} // namespace kv
