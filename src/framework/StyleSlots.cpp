/*
 * Gives the font and colour slots their starting values. The constructors set titles, colour
 * indices and callback codes, while the fonts themselves come from SetDefaultFonts, which needs
 * the device's pixels per inch to turn points into heights.
 */
#include "framework/StyleSlots.h"

#include "platform/Resources.h"

#include <cstring>

namespace kv {
namespace {

// LOGFONT values of the default fonts.
constexpr int32_t NormalWeight = 400;
constexpr uint8_t OutPrecisionTrueType = 8;
constexpr uint8_t ClipPrecisionStroke = 2;
constexpr uint8_t QualityDraft = 1;
// In LOGFONT the low bits give the pitch and the high four the family: 49 is 48 (modern) plus 1
// (fixed).
constexpr uint8_t FixedPitchModern = 49;
constexpr uint8_t VariablePitch = 2;

TLogFont MakeFont(const char* face, uint8_t charSet, uint8_t pitchAndFamily) {
    TLogFont f;
    f.weight = NormalWeight;
    f.charSet = charSet;
    f.outPrecision = OutPrecisionTrueType;
    f.clipPrecision = ClipPrecisionStroke;
    f.quality = QualityDraft;
    f.pitchAndFamily = pitchAndFamily;
    f.SetFace(face);
    return f;
}

} // namespace

TFontSlots::TFontSlots() {
    titles.fill(LoadString(FontSlotTitleString));
}

// Every slot starts with the same palette index, but only the background gets a title and a
// callback code other than -1.
TColorSlots::TColorSlots() {
    indices.fill(DefaultColorSlotIndex);
    callbackCodes.fill(-1);
    callbackCodes[0] = 0;
    titles[0] = LoadString(BackgroundSlotTitleString);
}

// A negative LOGFONT height asks for character height rather than cell height. At 96 pixels per
// inch, 12 points give -16 and 10 points give -13.
int32_t FontHeightForPoints(int32_t points, int32_t pixelsPerInch) {
    return -MulDiv(points, pixelsPerInch, 72);
}

void SetDefaultFonts(TFontSlots* slots, int pixelsPerInch) {
    struct Default {
        const char* face;
        int32_t points;
        uint8_t charSet;
        uint8_t pitch;
    };
    // The position is the slot number, so the order matters: entry 4 is the default text font and
    // entry 6 the table font.
    static constexpr Default defaults[FontSlotCount] = {
        {"Courier New", 12, AnsiCharset, FixedPitchModern},
        {"Symbol", 10, SymbolCharset, FixedPitchModern},
        {"Courier New", 10, AnsiCharset, FixedPitchModern},
        {"Courier New", 8, AnsiCharset, FixedPitchModern},
        {"Times New Roman", 12, AnsiCharset, VariablePitch},
        {"Times New Roman", 10, AnsiCharset, VariablePitch},
        {"Courier New", 10, AnsiCharset, FixedPitchModern},
        {"Courier New", 10, AnsiCharset, FixedPitchModern},
        {"Courier New", 10, AnsiCharset, FixedPitchModern},
        {"Courier New", 10, AnsiCharset, FixedPitchModern},
    };
    // Titles, the fonts saved during printer scaling and the default text slot are left as they
    // are.
    for (int i = 0; i < FontSlotCount; ++i) {
        const Default& d = defaults[i];
        slots->logFonts[i] = MakeFont(d.face, d.charSet, d.pitch);
        slots->logFonts[i].height = FontHeightForPoints(d.points, pixelsPerInch);
        slots->pointSizes[i] = d.points;
        slots->colors[i] = 0;
        slots->allowColor[i] = 0;
    }
}

} // namespace kv
