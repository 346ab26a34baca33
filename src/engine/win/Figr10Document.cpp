#include "engine/win/Figr10Win.h"

namespace kv {

} // namespace kv
