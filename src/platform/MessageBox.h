#pragma once
// Message boxes. They pass through the interaction interface (Interaction.h).

#include <string_view>

namespace kv {

class TWindow;

enum class TMsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class TMsgIcon { None, Information, Question, Warning, Error };

// Returns IdOk, IdCancel, IdYes or IdNo (CommandTable.h).
int MessageBox(TWindow* parent, std::string_view text, std::string_view caption,
               TMsgButtons buttons = TMsgButtons::Ok, TMsgIcon icon = TMsgIcon::None);

} // namespace kv
