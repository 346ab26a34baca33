#include "plane/model/PlaneModel.h"

namespace kv {

TPlaneModel::TPlaneModel(const TFigureCapacities& capacities) : TEngineModel(capacities) {}

std::unique_ptr<TDocumentModel> TPlaneModel::Blank() const {
    auto blank = std::make_unique<TPlaneModel>(figure->Capacities());
    blank->TakeSettings(*this);
    // Until a document sets them, the window's own values and sizes stand.
    blank->markSizes = markSizes;
    blank->reservedWord = reservedWord;
    blank->windowValues = windowValues;
    return blank;
}

} // namespace kv
