// The plane commands that open a modeless dialog, and what their dialogs run.

#include "plane/Figr2Win.h"

namespace kv {

void TFigrEWin::SetupModelessCommands(TCommandTable& table) {
    (void)table;
}

} // namespace kv
