// Unit figures of the Euclidean menu, the view reset and moving points to typed coordinates.

#include "plane/Figr2Win.h"

namespace kv {

void TFigrDWin::SetupUnitFigureCommands(TCommandTable& table) {
    (void)table;
}

} // namespace kv
