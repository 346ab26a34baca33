#pragma once
// The marks of the Euclidean plane window: "&Marcas ..." (971, the ACCENTS dialog)
// and the four size prompts (846..849). The marks themselves live in the document;
// the window draws them (Marks.h).

#include <array>
#include <cstdint>

#include "engine/commands/CommandHost.h"
#include "engine/commands/CommandModule.h"
#include "kernel/LogFont.h"

namespace kv {

class TCommandTable;
struct TPlaneModel;

class TMarkHost : public virtual TCommandHost {
public:
    // The document: its figure, its marks and their sizes.
    virtual TPlaneModel& Model() = 0;
    virtual bool IsHyperbolic() const = 0;
    // The font of the point labels (the dialog's list and points field).
    virtual TLogFont LabelFont() = 0;
    // The marks changed: the figure layer is drawn again and the document marked.
    virtual void MarksChanged() = 0;
    // The colour picker a mark dialog may have left open.
    virtual void HideColourPicker() = 0;
};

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
