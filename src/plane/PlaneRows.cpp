// The plane kinds' executor rows. Kept apart from the registration, which needs the
// launcher's factory: the window levels link this without the launcher.

#include "plane/PlaneKinds.h"

namespace kv {

std::span<const TExecutorRow> PlaneExecutorRows() {
    // The plane steps' executors join this table as they are written.
    return {};
}

} // namespace kv
