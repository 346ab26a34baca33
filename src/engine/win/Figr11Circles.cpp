#include "engine/win/Figr11Win.h"

namespace kv {

void TFigr11Win::SetupCircleCommands(TCommandTable&) {}

} // namespace kv
