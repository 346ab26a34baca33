#include "engine/win/Figr11Win.h"

namespace kv {

void TFigr11Win::SetupUnitCommands(TCommandTable&) {}

void TFigr11Win::TransformationDone() {}
void TFigr11Win::RestoreFigureView() {}
void TFigr11Win::ShowMirrorDialog() {}
void TFigr11Win::NewRegularPolygon() {}
void TFigr11Win::AddFillPointAt(TPoint) {}

int16_t TFigr11Win::CopySubfigure(std::string_view, std::string_view, bool) {
    return 0;
}

} // namespace kv
