// The enablers of the plane menus, the model switch, AutoExtend and solids on a plane base.

#include "plane/Figr2Win.h"

namespace kv {

void TFigrEWin::SetupEnablerCommands(TCommandTable& table) {
    (void)table;
}

} // namespace kv
