/*
 * Refills a list with consecutive numbers and selects by position, not value: first 1 and selected
 * 5 choose "6".
 */
#include "engine/dialogs/NumberList.h"

#include <string>

#include "platform/Dialog.h"

namespace kv {

void FillNumberList(TDialog& dialog, int listId, int first, int count, int selected) {
    dialog.ClearList(listId);
    for (int i = 0; i < count; ++i)
        dialog.AddString(listId, std::to_string(first + i));
    dialog.SetSelIndex(listId, selected);
}

} // namespace kv
