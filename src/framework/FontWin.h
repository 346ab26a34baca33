#pragma once
// TFontWin: the level of every document window that owns the ten font slots
// (face, size, colour) and lets the user change one with the font dialog.

#include <memory>
#include <string>

#include "framework/FileMsgWin.h"
#include "framework/StyleSlots.h"

namespace kv {

class TFontWin : public TFileMsgWin {
public:
    TFontWin(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model = nullptr);

    TFontSlots& Fonts() { return Model().fonts; }
    const TFontSlots& Fonts() const { return Model().fonts; }
    void SetFontSlotTitle(int slot, std::string title);
    void SetAllowFontColor(int slot, bool on);

    // Called after a slot changed (construction windows redraw).
    virtual void FontChanged(int slot);
    // The font dialog for slot i; false (nothing changed) when cancelled or i is not a slot.
    virtual bool ChooseFontSlot(int slot);

    // Commands 60..69: font slot id - 60.
    void CmFontSlot(int id) { ChooseFontSlot(id - FontCommandBase); }

protected:
    void SetupCommands(TCommandTable& table) override;
    void SetupWindow() override;
};

} // namespace kv
