#include "engine/win/Figr11Win.h"

namespace kv {

void TFigr11Win::SetupAnimCommands(TCommandTable&) {}

void TFigr11Win::EditMeasurements() {}

} // namespace kv
