#include "engine/win/Figr10Win.h"

namespace kv {

void TFigr10Win::SetupPaintCommands(TCommandTable&) {}

void TFigr10Win::DrawTopLayer(TDeviceContext&) {}
void TFigr10Win::FillCircleRegion(TDeviceContext&, const TFillRegion&) {}

} // namespace kv
