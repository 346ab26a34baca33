#pragma once
// Tests follow commands on their way to a handler: while a watch is set, every
// command that a menu item, a button or a key sends through
// TCommandTarget::CommandIfEnabled is shown to it before the enabler is asked, and
// goes on only when the watch lets it.

#include <functional>

namespace kv {

class TCommandTarget;

// True: the command goes on as usual; false: it stops here.
using TCommandWatch = std::function<bool(TCommandTarget& target, int id)>;
// Sets the watch (an empty one takes it away); returns the one set before.
TCommandWatch SetCommandWatch(TCommandWatch watch);

} // namespace kv
