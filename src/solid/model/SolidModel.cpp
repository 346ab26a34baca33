#include "solid/model/SolidModel.h"

namespace kv {

TSolidModel::TSolidModel(const TFigureCapacities& capacities)
    : TEngineModel(capacities), facePlanes(figure->Capacities().faces),
      faceBoxes(figure->Capacities().faces) {}

std::unique_ptr<TDocumentModel> TSolidModel::Blank() const {
    auto blank = std::make_unique<TSolidModel>(figure->Capacities());
    blank->TakeSettings(*this);
    // Until a document sets them, the window's own options stand; the camera and
    // the planes start as a new window's.
    blank->options = options;
    blank->planeTolerance = planeTolerance;
    return blank;
}

} // namespace kv
