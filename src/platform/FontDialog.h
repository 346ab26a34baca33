#pragma once
// The font dialog: a font with its point size and, when effects are offered, its
// colour, underline and strike-out. It passes through the interaction interface
// (Interaction.h), so tests answer it from a script.

#include <string>
#include <vector>

#include "platform/DcTypes.h"
#include "platform/Font.h"

namespace kv {

class TWindow;

// The font dialog's data: a logical font with its point size and colour.
struct TFontChoice {
    TLogFont font;
    int pointSizeTenths = 120;
    TColorRef color = 0;
    bool allowEffects = false; // offer colour, underline and strike-out
    std::string title;         // the dialog's caption
};

// On OK the choice holds the new font, size and (with effects) colour; on cancel it is unchanged.
bool RunFontDialog(TWindow* parent, TFontChoice& choice);

// The sixteen colours the font dialog offers, with their names.
struct TNamedColor {
    TColorRef color;
    const char* name;
};
const std::vector<TNamedColor>& FontDialogColors();

} // namespace kv
