#pragma once
// The document's copy of the graph window's state, its defaults and what it borrows
// from its construction window. The block that stores it is engine/io/EngineBlocks.h.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/DocHeader.h"
#include "framework/StyleSlots.h"
#include "framework/WinPlacement.h"
#include "kernel/LogFont.h"
#include "kernel/Records.h"
#include "kernel/Vec2.h"
#include "platform/DcTypes.h"

namespace kv {

inline constexpr size_t GraphSettingsFixedBytes = 390; // before the measurement texts
inline constexpr int16_t GraphMarkerModeMin = -1;
inline constexpr int16_t GraphMarkerModeMax = 5;

// The document's copy of the graph window's state. Member defaults are the constant
// ones; the placement and the values the graph window borrows from its construction
// window come from DefaultGraphPlacement and TGraphLook.
struct TGraphSettings {
    int16_t gridFlags = 15; // all four quadrants
    int16_t tickLabelFlags = 0;
    int16_t gridColour = 0; // colour slot 10, a palette index
    int16_t markerMode = 0; // -1..5
    Real tickIntervalX = 1, tickIntervalY = 1;
    TWinPlacement placement;
    uint8_t resetMark = 1; // set by every reset; carried by documents, read by nobody
    uint8_t cornerMode = 1;
    // The plotted pair: indices of the horizontal and the vertical measurement text.
    int16_t horizontalChoice = 0, verticalChoice = 1;
    Real xmin = -5, xmax = 5, ymin = -5, ymax = 5;
    TVec2 centre{0, 0};
    Real halfWidth = 5, halfHeight = 5;
    Real aspect = 1;
    TLogFont font;
    int32_t fontPointSize = 0;
    TColorRef fontColour = 0;     // not part of the block: the window's own after a read
    int16_t backgroundColour = 0; // colour slot 0, a palette index
    Real zoomFactor = 1.01L;
    TPrintLayout printLayout;
    uint8_t traceStored = 0;
    TTrace trace;
    uint8_t measurementsStored = 0;
    std::vector<TTextLabel> measurements;
};

// What the graph settings borrow from their construction window.
struct TGraphLook {
    int16_t gridColour = 0;       // its colour slot 10
    int16_t backgroundColour = 0; // its colour slot 0
    TLogFont font;                // its first font record
    int32_t fontPointSize = 0;
    TColorRef fontColour = 0;
    Real zoomFactor = 1.01L;
    TPrintLayout printLayout;
};
TGraphLook GraphLookOf(const TFontSlots& fonts, const TColorSlots& colors, Real zoomFactor,
                       const TPrintLayout& printLayout);

// x half the screen width, y the caption-and-menu height + 160, width and height three
// quarters of half the screen width, not maximised.
TWinPlacement DefaultGraphPlacement(const TScreenInfo& screen);
// The defaults of a cleared document: every field but the placement, which only the
// window's set-up computes; the measurement texts are dropped.
void ResetGraphSettings(TGraphSettings* settings, const TGraphLook& look);
// The settings of a new window: ResetGraphSettings and the placement.
TGraphSettings MakeGraphSettings(const TGraphLook& look, const TWinPlacement& placement);

// Puts the plotted pair back to 0 and 1 when either index is outside a list of
// `count` measurement texts (what the graph window is seeded with); true when it did.
bool FitPlottedPair(TGraphSettings* settings, size_t count);

} // namespace kv
