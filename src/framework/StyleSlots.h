#pragma once
// The ten font slots and fifteen colour slots every document window owns. Font slot
// i is edited by command 60 + i, colour slot i by command 200 + i; colour slot 0 is
// the background.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "framework/Palette.h"
#include "kernel/Records.h" // TLogFont

namespace kv {

inline constexpr int FontSlotCount = 10;
inline constexpr int ColorSlotCount = 15;
inline constexpr size_t SlotTitleMaxChars = 40;
inline constexpr int DefaultTextFontSlot = 4;
// The window's table font ("fonte da tabela"): the lists and fields of the plane's
// conic, equation and circle-selection dialogs are shown in it.
inline constexpr int TableFontSlot = 6;
inline constexpr int16_t DefaultColorSlotIndex = 19;
inline constexpr int FontCommandBase = 60;
inline constexpr int ColorCommandBase = 200;

inline constexpr int FontSlotTitleString = 63;      // "fonte da janela de texto"
inline constexpr int BackgroundSlotTitleString = 0; // "cor de fundo"

struct TFontSlots {
    std::array<TLogFont, FontSlotCount> logFonts{};
    // The screen fonts kept aside while fonts are scaled for a printer.
    std::optional<std::array<TLogFont, FontSlotCount>> savedLogFonts;
    std::array<int32_t, FontSlotCount> pointSizes{};
    int32_t defaultTextSlot = DefaultTextFontSlot;
    std::array<uint8_t, FontSlotCount> allowColor{}; // font dialog also offers colour and effects
    std::array<TColorRef, FontSlotCount> colors{};   // black
    std::array<std::string, FontSlotCount> titles;   // font dialog titles, at most 40 characters
    uint8_t fontsBelongToDocument = 1;               // a font change marks the document modified

    TFontSlots();
};

struct TColorSlots {
    std::array<int16_t, ColorSlotCount> indices{}; // palette indices, slot 0 = background
    std::array<int32_t, ColorSlotCount> callbackCodes{};
    std::array<std::string, ColorSlotCount> titles; // at most 40 characters
    TColorRef paintedBackground = 0;                // as read back from the screen

    TColorSlots();
};

// The standard fonts for a device of the given vertical pixels per inch:
// Courier New 12, Symbol 10, Courier New 10 and 8, Times New Roman 12 and 10, then
// Courier New 10; heights are -points * ppi / 72 rounded; black, no colour choice.
void SetDefaultFonts(TFontSlots* slots, int pixelsPerInch);
// -points * ppi / 72, rounded to nearest (halves away from zero).
int32_t FontHeightForPoints(int32_t points, int32_t pixelsPerInch);

} // namespace kv
