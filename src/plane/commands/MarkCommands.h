#pragma once
// The marks of the Euclidean plane window: "&Marcas ..." (971, the ACCENTS dialog)
// and the four size prompts (846..849). The marks themselves live in the document;
// the window draws them (Marks.h).

#include <array>
#include <cstdint>

#include "engine/commands/CommandModule.h"
#include "plane/dialogs/MarkDlg.h"

namespace kv {

class TCommandTable;

class TMarkCommands {
public:
    explicit TMarkCommands(TMarkHost& host) : host_(host) {}
    static void Register(TCommandTable& table, TModuleOf<TMarkCommands> of);

    // The enabler of 971: a Euclidean figure with a line to mark.
    bool CanMark() const;
    // Runs the marks dialog.
    void CmMarks();
    // Prompts for size i (0..3) in per cent of the screen width; a value outside
    // 0.2..99.8, or no number, changes nothing.
    void EditMarkSize(int index);

private:
    TMarkHost& host_;
};

} // namespace kv
