/*
 * Copies the text and caption into a request, passes it to the current interaction object and
 * returns that object's answer.
 */
#include "platform/MessageBox.h"

#include <string>

#include "platform/Interaction.h"

namespace kv {

int MessageBox(TWindow* parent, std::string_view text, std::string_view caption, TMsgButtons buttons,
               TMsgIcon icon) {
    TMessageRequest request{std::string(text), std::string(caption), buttons, icon};
    return Interaction().MessageBox(parent, request);
}

} // namespace kv
