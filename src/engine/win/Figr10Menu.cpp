#include "engine/win/Figr10Win.h"

namespace kv {

void TFigr10Win::SetupMenuCommands(TCommandTable&) {}

void TFigr10Win::ShowVariableSlider(int) {}

} // namespace kv
