#pragma once
// Message boxes. They pass through the interaction interface (Interaction.h).

#include <string_view>

#include "platform/Interaction.h"

namespace kv {

class TWindow;

// Returns IdOk, IdCancel, IdYes or IdNo (CommandTable.h).
int MessageBox(TWindow* parent, std::string_view text, std::string_view caption,
               TMsgButtons buttons = TMsgButtons::Ok, TMsgIcon icon = TMsgIcon::None);

} // namespace kv
