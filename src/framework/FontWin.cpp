#include "framework/FontWin.h"

#include <cstdint>

#include "platform/DcTypes.h"
#include "platform/FontDialog.h"

namespace kv {

TFontWin::TFontWin(TWindow* owner, std::string title) : TFileMsgWin(owner, std::move(title)) {
    SetDefaultFonts(&fonts_, ScreenDescription().logPixelsY);
}

void TFontWin::SetupCommands(TCommandTable& t) {
    TFileMsgWin::SetupCommands(t);
    t.OnRange(FontCommandBase, FontCommandBase + FontSlotCount - 1, &TFontWin::CmFontSlot);
}

void TFontWin::SetupWindow() {
    TFileMsgWin::SetupWindow();
    // The screen may differ from the one the constructor saw (tests install one).
    SetDefaultFonts(&fonts_, ScreenDescription().logPixelsY);
}

void TFontWin::SetFontSlotTitle(int slot, std::string title) {
    if (slot < 0 || slot >= FontSlotCount) return;
    if (title.size() > SlotTitleMaxChars) title.resize(SlotTitleMaxChars);
    fonts_.titles[slot] = std::move(title);
}

void TFontWin::SetAllowFontColor(int slot, bool on) {
    if (slot >= 0 && slot < FontSlotCount) fonts_.allowColor[slot] = on ? 1 : 0;
}

void TFontWin::FontChanged(int) {}

bool TFontWin::ChooseFontSlot(int slot) {
    if (slot < 0 || slot >= FontSlotCount) return false;
    TFontChoice choice;
    choice.font = fonts_.logFonts[slot];
    // A document's stored size may be anything; one the dialog cannot show is left out.
    int64_t tenths = int64_t(fonts_.pointSizes[slot]) * 10;
    choice.pointSizeTenths = tenths > 0 && tenths <= INT32_MAX ? static_cast<int>(tenths) : 0;
    choice.color = fonts_.colors[slot];
    choice.allowEffects = fonts_.allowColor[slot] != 0;
    choice.title = fonts_.titles[slot];
    if (!RunFontDialog(this, choice)) return false;
    fonts_.logFonts[slot] = choice.font;
    fonts_.pointSizes[slot] = choice.pointSizeTenths / 10;
    fonts_.colors[slot] = choice.color;
    if (fonts_.fontsBelongToDocument) SetModified(true);
    FontChanged(slot);
    return true;
}

} // namespace kv
