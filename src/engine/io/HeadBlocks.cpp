/*
 * Moves a document's head between the stream, three arrays (16-bit settings, flag bytes, reals)
 * and the engine model. Saving runs PutEngineModelHead and then WriteHeadBlocks; loading runs
 * ReadHeadBlocks and then TakeEngineModelHead. The HeadSlot, HeadFlag and HeadReal indices tie the
 * two sides together, and slots without such an index here keep what the caller put in them.
 */
#include "engine/io/HeadBlocks.h"

#include "engine/model/EngineModel.h"

namespace kv {

// No lengths are stored, so the reader must pass spans of the same sizes.
void WriteHeadBlocks(TBinaryWriter& w, std::span<const int16_t> settings, std::span<const uint8_t> flags,
                     std::span<const Real> reals) {
    for (int16_t s : settings)
        w.I16(s);
    w.Bytes(flags.data(), flags.size());
    for (Real x : reals)
        w.Real10(x);
}

// There is no result to test; a short stream shows only in r's own state, which the caller checks
// before using the arrays.
void ReadHeadBlocks(TBinaryReader& r, std::span<int16_t> settings, std::span<uint8_t> flags,
                    std::span<Real> reals, bool realsAsStored) {
    for (int16_t& s : settings)
        s = r.I16();
    for (uint8_t& f : flags)
        f = r.U8();
    for (Real& x : reals)
        x = realsAsStored ? r.Real10() : r.RealFinite();
}

// No count is written, and ReadAnimVars must be given as many variables.
void WriteAnimVars(TBinaryWriter& w, std::span<const TAnimVar> vars) {
    for (const TAnimVar& a : vars) {
        w.Real10(a.minimum);
        w.Real10(a.value);
        w.Real10(a.maximum);
    }
}

void ReadAnimVars(TBinaryReader& r, std::span<TAnimVar> vars) {
    // Only these three fields change, and their order (minimum, value, maximum) is not checked for
    // sense.
    for (TAnimVar& a : vars) {
        a.minimum = r.RealFinite();
        a.value = r.RealFinite();
        a.maximum = r.RealFinite();
    }
}

void PutEngineModelHead(const TEngineModel& m, std::span<int16_t> settings, std::span<uint8_t> flags,
                        std::span<Real> reals) {
    const TViewState& view = m.view.State();
    const TAxesGridSettings& axes = m.axes;
    // The spans must reach past the highest index used, since indexing a span is not checked.
    settings[HeadSlotPointSize] = view.pointSize;
    settings[HeadSlotLabelsOpaque] = axes.opaqueLabels ? 1 : 0;
    settings[HeadSlotDashedColor] = m.dashed.color;
    settings[HeadSlotLastPoint] = m.figure->LastPoint();
    settings[HeadSlotMacroFirst] = m.macro.first;
    settings[HeadSlotMacroLast] = m.macro.last;
    settings[HeadSlotProtection] = m.protection.mask;
    flags[HeadFlagSaveLabels] = FlagByte(m.history.saveLabels);
    flags[HeadFlagGridPoints] = FlagByte(axes.gridPoints);
    flags[HeadFlagAxesShown] = FlagByte(axes.axesShown);
    flags[HeadFlagTickMarks] = FlagByte(axes.tickMarks);
    flags[HeadFlagArrows] = FlagByte(axes.arrows);
    flags[HeadFlagColorDashed] = FlagByte(m.dashed.colorize);
    reals[HeadRealCentreX] = view.centre.x;
    reals[HeadRealCentreY] = view.centre.y;
    reals[HeadRealHalfWidth] = view.halfWidth;
    reals[HeadRealGridX] = view.tickIntervalX;
    reals[HeadRealGridY] = view.tickIntervalY;
    reals[HeadRealZoom] = view.zoomFactor;
}

// The last point, the protection mask, the centre and the half-width are put by PutEngineModelHead
// but not applied here; a caller that needs them takes them from the arrays.
void TakeEngineModelHead(std::span<const int16_t> settings, std::span<const uint8_t> flags,
                         std::span<const Real> reals, TEngineModel& m) {
    // Any nonzero byte counts as set.
    const auto on = [&](size_t flag) { return flags[flag] != 0; };
    TWorldView& view = m.view;
    TAxesGridSettings& axes = m.axes;
    view.SetPointSize(settings[HeadSlotPointSize]);
    axes.opaqueLabels = settings[HeadSlotLabelsOpaque] != 0;
    m.dashed.color = settings[HeadSlotDashedColor];
    m.dashed.colorize = on(HeadFlagColorDashed);
    axes.gridPoints = on(HeadFlagGridPoints);
    axes.axesShown = on(HeadFlagAxesShown);
    axes.tickMarks = on(HeadFlagTickMarks);
    axes.arrows = on(HeadFlagArrows);
    view.SetZoomFactor(reals[HeadRealZoom]);
    view.SetTickIntervals(reals[HeadRealGridX], reals[HeadRealGridY]);
    m.macro.first = settings[HeadSlotMacroFirst];
    m.macro.last = settings[HeadSlotMacroLast];
    m.history.saveLabels = on(HeadFlagSaveLabels);
}

} // namespace kv
