#pragma once
// Lists of consecutive numbers in dialog list and combo boxes.

namespace kv {

class TDialog;

// Empties the list, adds "first" .. "first + count - 1" and selects entry `selected`.
void FillNumberList(TDialog& dialog, int listId, int first, int count, int selected);

} // namespace kv
