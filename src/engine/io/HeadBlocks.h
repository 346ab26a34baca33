#pragma once
// The head every construction document starts its own part with: its 16-bit
// settings, its option bytes and its reals, each block as long as the kind's array;
// and the animation variables # $ @ & % ?, three reals each.

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/ExprTokens.h"
#include "engine/model/WindowValues.h"
#include "kernel/BinaryIO.h"

namespace kv {

struct TEngineModel;

void WriteHeadBlocks(TBinaryWriter& w, std::span<const int16_t> settings, std::span<const uint8_t> flags,
                     std::span<const Real> reals);
// A real that is not a number fails the read, unless the kind takes its reals as
// stored and repairs them itself (realsAsStored).
void ReadHeadBlocks(TBinaryReader& r, std::span<int16_t> settings, std::span<uint8_t> flags,
                    std::span<Real> reals, bool realsAsStored = false);

// Minimum, value and maximum of each variable.
void WriteAnimVars(TBinaryWriter& w, std::span<const TAnimVar> vars);
void ReadAnimVars(TBinaryReader& r, std::span<TAnimVar> vars);

// Where the plane's head layout (the plane and the spherical documents) keeps the
// window values every construction kind has (TWindowValues) and the engine model's
// state: settings, flags, reals.
enum : int {
    HeadSlotDecimals = 0,
    HeadSlotMouseMode = 1,
    HeadSlotPointSize = 2,
    HeadSlotLabelsOpaque = 4,
    HeadSlotDashedColor = 5,
    HeadSlotLastPoint = 6,
    HeadSlotLabelPlacement = 8,
    HeadSlotMacroFirst = 9,
    HeadSlotMacroLast = 10,
    HeadSlotNumberWidth = 13, // written as the decimals + 2, never read
    HeadSlotFillMode = 24,
    HeadSlotAnimationExtra = 26, // the animation variables stored, minus 3
    HeadSlotProtection = 27,
    HeadSlotPrintThickness = 28,
};
enum : int {
    HeadFlagShowUnits = 0,
    HeadFlagAutoExtend = 1,
    HeadFlagSaveLabels = 2,
    HeadFlagGridPoints = 3,
    HeadFlagAxesShown = 4,
    HeadFlagTickMarks = 5,
    HeadFlagArrows = 6,
    HeadFlagColorDashed = 8,
    HeadFlagSliderOpen = 10, // 10, 11, 12: the sliders of # $ @ are open
    HeadFlagToolbarOpen = 13,
    HeadFlagCopyAttributes = 14,
    HeadFlagFillCopy = 15,
    HeadFlagMonitorTraces = 16,
    HeadFlagSliderClosed = 18, // 18, 19, 20: the sliders of & % ? are closed
    HeadFlagNoRightDelete = 22,
    HeadFlagClockwise = 23,
};
enum : int {
    HeadRealCentreX = 0,
    HeadRealCentreY = 1,
    HeadRealHalfWidth = 2,
    HeadRealSpeed = 3,
    HeadRealGridX = 4,
    HeadRealGridY = 5,
    HeadRealZoom = 6,
    HeadRealTime = 7,
    HeadRealTimeMax = 8, // stored minus 1
    HeadRealSliderSteps = 9,
    HeadRealSliderPage = 10,
};

// The engine model's part of the head: the view (its centre, half-width, grid, zoom and
// point size), the axes' switches, the dashed-line option, the figure's last point, the
// macro's steps, the history's label switch and the protection mask. Each block is the
// kind's whole array.
void PutEngineModelHead(const TEngineModel& m, std::span<int16_t> settings, std::span<uint8_t> flags,
                        std::span<Real> reals);
// The reverse, as stored, but for the view's centre and half-width (the kind places its
// view) and the figure's last point and the protection mask (the body's reader takes them).
void TakeEngineModelHead(std::span<const int16_t> settings, std::span<const uint8_t> flags,
                         std::span<const Real> reals, TEngineModel& m);

// THead holds the blocks as arrays settings, flags and reals, and dialogX, dialogY
// and heading; the kind fills what is its own.
template <class THead> void PutWindowValuesHead(const TWindowValues& k, size_t headingBytes, THead& h) {
    h.settings[HeadSlotDecimals] = k.decimals;
    h.settings[HeadSlotMouseMode] = k.mouseMode;
    h.settings[HeadSlotLabelPlacement] = k.labelPlacement;
    h.settings[HeadSlotNumberWidth] = static_cast<int16_t>(k.decimals + 2);
    h.settings[HeadSlotAnimationExtra] = WindowAnimationWritten - 3;
    h.settings[HeadSlotFillMode] = k.state.fillMode;
    h.settings[HeadSlotPrintThickness] = k.printThickness;
    h.flags[HeadFlagShowUnits] = FlagByte(k.showUnits);
    h.flags[HeadFlagAutoExtend] = FlagByte(k.autoExtend);
    for (size_t i = 0; i < 3; ++i) {
        h.flags[HeadFlagSliderOpen + i] = FlagByte(k.slidersOpen[i]);
        h.flags[HeadFlagSliderClosed + i] = FlagByte(!k.lateSlidersOpen[i]);
    }
    h.flags[HeadFlagToolbarOpen] = FlagByte(k.toolbarOpen);
    h.flags[HeadFlagCopyAttributes] = FlagByte(k.state.copyAttributes);
    h.flags[HeadFlagFillCopy] = FlagByte(k.state.fillCopy);
    h.flags[HeadFlagMonitorTraces] = FlagByte(k.state.monitorTraces);
    h.flags[HeadFlagNoRightDelete] = FlagByte(!k.state.allowMouseDelete);
    h.flags[HeadFlagClockwise] = FlagByte(!k.state.counterClockwise);
    h.reals[HeadRealSpeed] = k.anim.speed;
    h.reals[HeadRealTime] = k.timeVar.value;
    h.reals[HeadRealTimeMax] = k.timeVar.maximum - 1;
    h.reals[HeadRealSliderSteps] = k.anim.framesPerRange;
    h.reals[HeadRealSliderPage] = k.anim.pageSize;
    h.dialogX = k.measureDialogX;
    h.dialogY = k.measureDialogY;
    h.heading = k.heading.substr(0, headingBytes - 1);
}

// The reverse, as stored; the slider steps and page, the fill mode, the symbols and
// the animation variables are the kind's to take (and repair).
template <class THead> void TakeWindowValuesHead(const THead& h, TWindowValues& k) {
    const auto on = [&](size_t flag) { return h.flags[flag] != 0; };
    k.decimals = h.settings[HeadSlotDecimals];
    k.mouseMode = h.settings[HeadSlotMouseMode];
    k.labelPlacement = h.settings[HeadSlotLabelPlacement];
    k.printThickness = h.settings[HeadSlotPrintThickness];
    k.showUnits = on(HeadFlagShowUnits);
    k.autoExtend = on(HeadFlagAutoExtend);
    k.state.allowMouseDelete = !on(HeadFlagNoRightDelete);
    k.state.copyAttributes = on(HeadFlagCopyAttributes);
    k.state.fillCopy = on(HeadFlagFillCopy);
    k.state.monitorTraces = on(HeadFlagMonitorTraces);
    k.state.counterClockwise = !on(HeadFlagClockwise);
    for (size_t i = 0; i < 3; ++i) {
        k.slidersOpen[i] = on(HeadFlagSliderOpen + i);
        k.lateSlidersOpen[i] = !on(HeadFlagSliderClosed + i);
    }
    k.toolbarOpen = on(HeadFlagToolbarOpen);
    k.anim.speed = h.reals[HeadRealSpeed];
    k.timeVar.value = h.reals[HeadRealTime];
    k.timeVar.maximum = h.reals[HeadRealTimeMax] + 1;
    k.measureDialogX = h.dialogX;
    k.measureDialogY = h.dialogY;
    k.heading = h.heading;
}

} // namespace kv
