#pragma once
// Values the plane and the spherical documents both store of state the engine's
// window levels keep (number format, options, animation, signs, sliders, dialogs):
// a window takes them with its document and gives its own back before a save. Each
// kind's values add what only its document stores.

#include <array>
#include <cstdint>
#include <string>

#include "engine/ExprEngine.h"
#include "engine/ExprTokens.h"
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
    explicit TWindowValues(Real defaultSpeed) : speed(defaultSpeed) {}

    int16_t decimals = 5;
    int16_t mouseMode = MouseModeSegments;
    int16_t labelPlacement = 927;
    int16_t fillMode = 901;
    int16_t printThickness = 0;
    bool showUnits = false;
    bool rightButtonDeletes = true;
    bool copyAttributes = false;
    bool fillCopy = false;
    bool monitorTraces = false;
    bool counterClockwise = true;
    // An intersection beyond a segment's end is taken, the segment growing to it.
    bool autoExtend = false;
    // The sliders of # $ @ open, those of & % ? open, the mouse-mode toolbar open.
    std::array<bool, 3> slidersOpen{};
    std::array<bool, 3> lateSlidersOpen{};
    bool toolbarOpen = false;
    // The special signs' codes: those of DocumentDisplayChars, then the axes' pi.
    std::array<int16_t, 8> symbols = DocumentSymbolDefaults;
    Real speed;
    int32_t framesPerRange = 100, pageSize = 10;
    std::array<TAnimVar, WindowAnimationWritten> animVars{};
    // The time variable's value and maximum.
    Real time = 0, timeMax = 1;
    // The measurements dialog's place; x = -1 for its default place.
    int32_t measureDialogX = -1, measureDialogY = 0;
    // The figure's description (the document's heading, "Cabeçalho").
    std::string heading;
};

} // namespace kv
