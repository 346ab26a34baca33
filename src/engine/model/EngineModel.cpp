#include "engine/model/EngineModel.h"

namespace kv {

TEngineModel::TEngineModel(const TFigureCapacities& capacities)
    : figure(std::make_unique<TFigureModel>(capacities)) {}

TPictureModel::TPointTables TEngineModel::PointTables() {
    return {figure->points.span(), figure->defined.span(), figure->points3.span()};
}

TDocumentModel::TKeptNumbers TEngineModel::KeptNumbers() {
    TWindowValues* v = WindowValues();
    if (!v) return {};
    return {&v->decimals, &v->printThickness, &v->mouseMode};
}

std::unique_ptr<TDocumentModel> TEngineModel::Blank() const {
    auto blank = std::make_unique<TEngineModel>(figure->Capacities());
    blank->TakeSettings(*this);
    return blank;
}

void TEngineModel::TakeSettings(const TEngineModel& from) {
    TPictureModel::TakeSettings(from);
    // What the window set up rather than read: the tolerance and the model stay.
    figure->samePointTolerance = from.figure->samePointTolerance;
    figure->hypModel = from.figure->hypModel;
    history.saveLabels = from.history.saveLabels;
    figure->ClearForNewDocument();
    // A document without a graph block gets the graph window of a new one: the
    // window's place and the look of the blank's own fonts, colours and view.
    graph.placement = from.graph.placement;
    ResetGraphSettings(&graph, GraphLookOf(fonts, colors, view.State().zoomFactor, printLayout));
}

void TEngineModel::DropKindPointEntriesPast(int) {}

void DropPointEntriesPastLastPoint(TEngineModel& m) {
    const int last = m.figure->LastPoint();
    DropMacroListPointsPast(m.tracedPoints, last);
    DropMacroListPointsPast(m.macro.given, last);
    DropMacroListPointsPast(m.macro.result, last);
    m.DropKindPointEntriesPast(last);
}

} // namespace kv
