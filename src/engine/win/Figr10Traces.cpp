#include "engine/win/Figr10Win.h"

namespace kv {

void TFigr10Win::SetupTraceCommands(TCommandTable&) {}

} // namespace kv
