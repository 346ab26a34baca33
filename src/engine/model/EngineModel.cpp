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
    blank->figure->ClearForNewDocument();
    // A document without a graph block gets the graph window of a new one: the
    // window's place and the look of the blank's own fonts and colours.
    blank->graph.placement = graph.placement;
    ResetGraphSettings(&blank->graph,
                       GraphLookOf(blank->fonts, blank->colors, graph.zoomFactor, blank->printLayout));
    return blank;
}

} // namespace kv
