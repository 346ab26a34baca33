#include "engine/win/Figr11Win.h"

namespace kv {

void TFigr11Win::SetupOptionCommands(TCommandTable&) {}

} // namespace kv
