#pragma once
// Values the plane, solid and spherical documents store of state the engine's window
// levels show (number format, options, animation, signs, sliders, dialogs). The open
// document's values are the window's: its levels read and change them here, so a
// save writes them as they are and a read brings its own. Each kind's values add
// what only its document stores.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "engine/ExprEngine.h"
#include "engine/ExprTokens.h"
#include "engine/model/Animation.h"
#include "engine/model/CommandState.h"
#include "view/MouseModes.h"

namespace kv {

// Animation variables a document keeps (# $ @ & % ?).
inline constexpr int WindowAnimationWritten = 6;

// The expression state's sign codes in the documents' order: exponent 2, pi, golden
// ratio, radical, degree, and its two further ones (the documents' eighth sign is
// each kind's own).
inline constexpr TExprEngine::DisplayChar DocumentDisplayChars[] = {
    TExprEngine::SquareChar, TExprEngine::PiChar,     TExprEngine::PhiChar,   TExprEngine::SqrtChar,
    TExprEngine::DegreeChar, TExprEngine::SpareChar1, TExprEngine::SpareChar2};
inline constexpr std::array<int16_t, 8> DocumentSymbolDefaults{253, 227, 232, 251, 248, 246, 244, 112};

struct TWindowValues {
    // The kinds differ only in the animation speed a new document starts with.
    // A window shows the command state's and the animation's own defaults from the
    // start (TakeWindowDefaults); these are a document's that no window wrote.
    explicit TWindowValues(Real defaultSpeed) {
        state.counterClockwise = true;
        state.allowMouseDelete = true;
        state.fillCopy = false;
        anim.speed = defaultSpeed;
    }
    // A new window's values of the command state, the animation and the evaluator.
    void TakeWindowDefaults() {
        state = TCommandState{};
        anim = TAnimSettings{};
        autoExtend = false;
        showUnits = false;
        const std::array<TAnimVar, TExprEngine::AnimVarCount> vars = TExprEngine::DefaultAnimVars();
        std::copy_n(vars.begin(), animVars.size(), animVars.begin());
        timeVar = vars[TExprEngine::TimeVar];
        for (size_t i = 0; i < std::size(DocumentDisplayChars); ++i)
            symbols[i] = TExprEngine::DefaultDisplayChars[DocumentDisplayChars[i]];
    }

    int16_t decimals = 5;
    int16_t mouseMode = MouseModeSegments;
    int16_t labelPlacement = 927;
    int16_t printThickness = 0;
    bool showUnits = false;
    // The fill mode, the copies' attributes and fill, the monitored traces, the angles'
    // sense and sign, the right button's deleting; with the commands' passing state.
    TCommandState state;
    // An intersection beyond a segment's end is taken, the segment growing to it.
    bool autoExtend = false;
    // The sliders of # $ @ open, those of & % ? open, the mouse-mode toolbar open.
    std::array<bool, 3> slidersOpen{};
    std::array<bool, 3> lateSlidersOpen{};
    bool toolbarOpen = false;
    // The special signs' codes: those of DocumentDisplayChars, then the axes' pi.
    std::array<int16_t, 8> symbols = DocumentSymbolDefaults;
    // The speed, the sliders' steps and page; with the animation's passing state.
    TAnimSettings anim;
    std::array<TAnimVar, WindowAnimationWritten> animVars{};
    // The time variable (a document stores its value and maximum).
    TAnimVar timeVar{0, 0, 1};
    // The measurements dialog's place; x = -1 for its default place.
    int32_t measureDialogX = -1, measureDialogY = 0;
    // The figure's description (the document's heading, "Cabeçalho").
    std::string heading;
};

} // namespace kv
