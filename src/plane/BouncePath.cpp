// The bounce path: a ray reflected off the figure's segments, circles and conics.

#include "plane/Figr2Win.h"

namespace kv {

void TFigrEWin::SetupBounceCommands(TCommandTable& table) {
    (void)table;
}

} // namespace kv
