#include "engine/win/Figr11Win.h"

namespace kv {

void TFigr11Win::SetupLineCommands(TCommandTable&) {}

} // namespace kv
