/*
 * Keeps a window's font slots and lets the user edit one through the font dialog. Default fonts
 * are set for the screen's vertical resolution at construction and again at window setup. A choice
 * is edited as a copy, written back on acceptance and then announced through FontChanged.
 */
#include "framework/FontWin.h"

#include <cstdint>

#include "platform/DcTypes.h"
#include "platform/FontDialog.h"

namespace kv {

TFontWin::TFontWin(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model)
    : TFileMsgWin(owner, std::move(title), std::move(model)) {
    SetDefaultFonts(&Fonts(), ScreenDescription().logPixelsY);
}

void TFontWin::SetupCommands(TCommandTable& t) {
    TFileMsgWin::SetupCommands(t);
    // The range includes its last id, hence the minus one.
    t.OnRange(FontCommandBase, FontCommandBase + FontSlotCount - 1, &TFontWin::CmFontSlot);
}

void TFontWin::SetupWindow() {
    TFileMsgWin::SetupWindow();
    // The screen may differ from the one the constructor saw (tests install one).
    SetDefaultFonts(&Fonts(), ScreenDescription().logPixelsY);
}

void TFontWin::SetFontSlotTitle(int slot, std::string title) {
    if (slot < 0 || slot >= FontSlotCount) return;
    if (title.size() > SlotTitleMaxChars) title.resize(SlotTitleMaxChars);
    Fonts().titles[slot] = std::move(title);
}

void TFontWin::SetAllowFontColor(int slot, bool on) {
    if (slot >= 0 && slot < FontSlotCount) Fonts().allowColor[slot] = on ? 1 : 0;
}

void TFontWin::FontChanged(int) {}

bool TFontWin::ChooseFontSlot(int slot) {
    if (slot < 0 || slot >= FontSlotCount) return false;
    TFontSlots& fonts = Fonts();
    TFontChoice choice;
    choice.font = fonts.logFonts[slot];
    // A document's stored size may be anything; one the dialog cannot show is left out.
    int64_t tenths = int64_t(fonts.pointSizes[slot]) * 10;
    // Multiplying in 64 bits keeps a large size from wrapping before this test: 12 points gives
    // 120, while -3 gives 0.
    choice.pointSizeTenths = tenths > 0 && tenths <= INT32_MAX ? static_cast<int>(tenths) : 0;
    choice.color = fonts.colors[slot];
    choice.allowEffects = fonts.allowColor[slot] != 0;
    choice.title = fonts.titles[slot];
    // A false result leaves the slot and the modified mark untouched.
    if (!RunFontDialog(this, choice)) return false;
    fonts.logFonts[slot] = choice.font;
    // Whole points are stored, so 105 tenths becomes 10.
    fonts.pointSizes[slot] = choice.pointSizeTenths / 10;
    fonts.colors[slot] = choice.color;
    if (fonts.fontsBelongToDocument) SetModified(true);
    FontChanged(slot);
    return true;
}

} // namespace kv
