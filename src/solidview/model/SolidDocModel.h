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
#include "kernel/Records.h"
#include "solidview/model/SolidViewModel.h"

namespace kv {

// Label positions of "&Ver > &Legendas": "&Em cima" and "&Do lado".
inline constexpr int16_t SolidLabelsOnTop = 927;
inline constexpr int16_t SolidLabelsBeside = 928;
// Animation variables a solid document keeps (# $ @ & % ?).
inline constexpr int SolidAnimationVariables = 6;

struct TSolidWindowValues {
    int16_t decimals = 5;
    int16_t mouseMode = 123;
    int16_t labelPosition = SolidLabelsOnTop;
    // Kept as the document brought it (a 32-bit value in the window, 16 bits stored).
    int32_t pictexMode = 0;
    bool showUnits = false;
    bool copyAttributes = false;
    bool fillCopy = true;
    // Slider dialogs of # $ @ and of & % ? open, the mouse-mode toolbar open.
    std::array<bool, 3> slidersOpen{};
    std::array<bool, 3> lateSlidersOpen{};
    bool toolbarOpen = false;
    Real speed = 0.1L;
    int32_t framesPerRange = 100, pageSize = 10;
    std::array<TAnimVar, SolidAnimationVariables> animVars{};
    // The measurements dialog's place; x = -1 for its default place.
    int32_t measureDialogX = -1, measureDialogY = 0;
    // The figure's heading ("&Editar > C&abeçalho ...").
    std::string heading;
};

struct TSolidDocModel : TSolidViewModel {
    explicit TSolidDocModel(const TFigureCapacities& capacities = TFigureCapacities::Solid());
    std::unique_ptr<TDocumentModel> Blank() const override;

    TSolidWindowValues windowValues;
    // Whether the document carries graph-window settings and notes.
    bool graphStored = false;
    bool notesStored = false;
};

} // namespace kv
