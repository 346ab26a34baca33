#pragma once
// The solid window's document as a value: the 3-D view's document with every value a
// ".kv3" body stores of state the engine's window levels keep (number format, mouse
// mode, animation, options, dialogs, the figure's heading). The window takes these
// values with the document and gives its own back before a save; a model read from a
// file is complete and replayed before the window takes it.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ExprTokens.h"
#include "engine/model/WindowValues.h"
#include "kernel/Records.h"
#include "solidview/model/SolidViewModel.h"
#include "view/MouseModes.h"

namespace kv {

// Label positions of "&Ver > &Legendas": "&Em cima" and "&Do lado".
inline constexpr int16_t SolidLabelsOnTop = 927;
inline constexpr int16_t SolidLabelsBeside = 928;
// Animation variables a solid document keeps (# $ @ & % ?).
inline constexpr int SolidAnimationVariables = 6;

// The engine's window values with what only a solid document keeps: the label
// position and the PiCTeX mode word.
struct TSolidWindowValues : TWindowValues {
    TSolidWindowValues() : TWindowValues(0.1L) {
        mouseMode = MouseModeText;
        state.fillCopy = true;
    }

    int16_t labelPosition = SolidLabelsOnTop;
    // Kept as the document brought it (a 32-bit value in the window, 16 bits stored).
    int32_t pictexMode = 0;
};
static_assert(SolidAnimationVariables == WindowAnimationWritten);

struct TSolidDocModel : TSolidViewModel {
    explicit TSolidDocModel(const TFigureCapacities& capacities = TFigureCapacities::Solid());
    std::unique_ptr<TDocumentModel> Blank() const override;
    TWindowValues* WindowValues() override { return &windowValues; }
    TStoredBlocks StoredBlocks() override { return {&graphStored, &notesStored}; }

    TSolidWindowValues windowValues;
    // Whether the document carries graph-window settings and notes.
    bool graphStored = false;
    bool notesStored = false;
};

} // namespace kv
