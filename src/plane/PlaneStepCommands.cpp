// The plane commands that build one step from a modal dialog.

#include "plane/Figr2Win.h"

namespace kv {

void TFigrEWin::SetupStepDialogCommands(TCommandTable& table) {
    (void)table;
}

} // namespace kv
