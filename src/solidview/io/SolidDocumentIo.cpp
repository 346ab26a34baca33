/*
 * Converts the solid document's body between its byte stream and a TSolidDocModel. Both directions
 * pass the settings, flags and reals through TSolidDocValues: DocHeadOf fills it from a model,
 * DocTakeHead applies it to one, and DocReadHead checks it before anything depends on it. The head
 * decides which later blocks are present and how long some of them are, so reader and writer must
 * agree on its flags as well as on the block order. Reading stops at the first refusal with the
 * model partly filled, while writing runs to the end and reports failure in its result.
 */
#include "solidview/io/SolidDocumentIo.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/io/EngineBlocks.h"
#include "engine/io/HeadBlocks.h"
#include "engine/win/FigrWin.h" // the mouse modes
#include "framework/KindSettings.h"
#include "framework/Protection.h"
#include "kernel/MessageCodes.h"
#include "solid/model/SceneBox.h"
#include "solidview/io/HighlightBlock.h"
#include "view/Labels.h"
#include "view/Pictures.h"

namespace kv {

namespace {

constexpr int DocMaxDecimals = 15; // the Decimals command's limit
constexpr int DocMaxPointSize = 9999;
// Three animation variables are stored in any case and this setting counts the further ones, so
// the limit is 6 - 3 = 3.
constexpr int16_t DocMaxExtraAnimation = SolidAnimationVariables - 3;
// Stored as 1 and never read.
constexpr int DocOneFlags[] = {7, 9, 23, 24, 25, 26, 27, 28, 29};
constexpr Real DocDegreesPerRadian = 180 / Pi80;

// The head's three arrays as stored, indexed by TSolidSetting, TSolidFlag and TSolidReal. They
// start at zero, so a setting or real that DocHeadOf does not assign is written as 0.
struct TSolidDocValues {
    std::array<int16_t, SolidSettingCount> settings{};
    std::array<uint8_t, SolidFlagCount> flags{};
    std::array<Real, SolidRealCount> reals{};
};

bool FlagSet(const TSolidDocValues& v, int flag) {
    return v.flags[static_cast<size_t>(flag)] != 0;
}

// Fills `v` and refuses a head with a value out of range. The later code relies on these checks:
// the last point sizes the point loops and the extra animation count sizes a span. The two reals
// are tested with "greater than", which a NaN fails as well.
bool DocReadHead(TBinaryReader& r, TSolidDocValues* v) {
    ReadHeadBlocks(r, v->settings, v->flags, v->reals);
    if (!r.Ok()) return false;
    const auto& s = v->settings;
    // -1 stands for a figure without points, and the highest index accepted is MaxPoints - 1.
    const int16_t last = s[SsLastPoint];
    const int16_t mode = s[SsDisplayMode];
    const int16_t position = s[SsLabelPosition];
    // The values the window could never have held.
    return last >= -1 && last < MaxPoints && s[SsExtraAnimation] >= 0 &&
           s[SsExtraAnimation] <= DocMaxExtraAnimation && s[SsMouseMode] >= FirstMouseMode &&
           s[SsMouseMode] <= LastMouseMode && mode >= SolidModePainted && mode <= SolidModeRayTraced &&
           (position == SolidLabelsOnTop || position == SolidLabelsBeside) && s[SsDecimals] >= 0 &&
           s[SsDecimals] <= DocMaxDecimals && s[SsSliderRange] >= 1 && s[SsSliderPage] >= 1 &&
           v->reals[SrHalfSize] > 0 && v->reals[SrZoom] > 1;
}

// Reads the coordinates, the attribute records and the label map, three separate runs of last + 1
// entries each. With `last` at -1 the loops do nothing and the blocks are empty.
bool DocReadPointBlocks(TBinaryReader& r, int last, TFigureModel& f) {
    // Bytes one point takes over the three blocks: 30 for its coordinates, 17 for its attributes,
    // 2 for its label entry. With last = 9 at least 10 * 49 = 490 bytes must remain, or the body
    // is refused before any point is stored.
    constexpr size_t PointBytes = 30 + 17 + 2;
    if (static_cast<size_t>(last + 1) * PointBytes > r.Remaining()) return false;
    for (int i = 0; i <= last; ++i)
        f.points3[i] = r.Vec3();
    for (int i = 0; i <= last; ++i) {
        TPointAttr& a = f.attrs[i];
        if (!ReadRecord(r, &a)) return false;
        // A mark outside the known range refuses the whole document; it is not replaced by a
        // default.
        if (a.mark < PointMarkNone || a.mark > PointMarkUprightCross) return false;
    }
    // The label map is rebuilt by the replay; a stored entry must still name a point.
    for (int i = 0; i <= last; ++i) {
        // The entry is checked and then dropped; -1 is accepted as naming no point.
        const int16_t point = r.I16();
        if (point < -1 || point > last) return false;
    }
    return r.Ok();
}

// Gathers the head from the model. Each value set here has its counterpart in DocTakeHead or in
// ReadSolidDocument, apart from the constant flags, so a change of unit or sense must be made on
// both sides.
TSolidDocValues DocHeadOf(const TSolidDocModel& m) {
    TSolidDocValues v;
    const TSolidWindowValues& k = m.windowValues;
    // The qualified name is needed because TSolidViewModel has a `view` of its own, the display
    // options, which hides the 2-D view of the base.
    const TViewState& view = m.TViewModel::view.State();
    auto& s = v.settings;
    s[SsDecimals] = k.decimals;
    s[SsMouseMode] = k.mouseMode;
    s[SsPointSize] = view.pointSize;
    s[SsSliderRange] = static_cast<int16_t>(k.anim.framesPerRange);
    s[SsLabelsOpaque] = m.axes.opaqueLabels ? 1 : 0;
    s[SsDashedColor] = m.dashed.color;
    s[SsLastPoint] = m.figure->LastPoint();
    s[SsDisplayMode] = m.view.mode;
    s[SsLabelPosition] = k.labelPosition;
    s[SsMacroFirst] = m.macro.first;
    s[SsMacroLast] = m.macro.last;
    s[SsPictexMode] = static_cast<int16_t>(k.pictexMode);
    s[SsSliderPage] = static_cast<int16_t>(k.anim.pageSize);
    // Always the maximum, to match WriteAnimVars, which writes all six variables whatever their
    // values.
    s[SsExtraAnimation] = DocMaxExtraAnimation;
    s[SsProtection] = m.protection.mask;
    auto& f = v.flags;
    f[SfShowUnits] = FlagByte(k.showUnits);
    f[SfAssumeConvex] = FlagByte(m.options.assumeConvex);
    f[SfSaveLabels] = FlagByte(m.history.saveLabels);
    // Stored in the negative: the flag is 1 when the graph settings are absent. The notes flag
    // works the same way.
    f[SfNoGraph] = FlagByte(!m.graphStored);
    f[SfAxesShown] = FlagByte(m.axes.axesShown);
    f[SfFixedAxisLengths] = FlagByte(m.options.fixedAxisLengths);
    f[SfLabelsInDotted] = FlagByte(m.view.labelsInDotted);
    f[SfColorDashed] = FlagByte(m.dashed.colorize);
    // The first three sliders are stored as open and the other three as closed, hence the
    // negation. For i = 1 the flags are 11 and 18.
    for (size_t i = 0; i < 3; ++i) {
        f[SfSliderOpen + i] = FlagByte(k.slidersOpen[i]);
        f[SfSliderClosed + i] = FlagByte(!k.lateSlidersOpen[i]);
    }
    f[SfToolbarOpen] = FlagByte(k.toolbarOpen);
    f[SfCopyAttributes] = FlagByte(k.state.copyAttributes);
    f[SfFillCopy] = FlagByte(k.state.fillCopy);
    // WriteSolidDocument writes the macro result and the highlights even when they are empty, so
    // their "absent" flags must stay 0 or the reader would skip blocks that are there.
    f[SfNoResult] = 0;
    f[SfNoHighlights] = 0;
    f[SfNoNotes] = FlagByte(!m.notesStored);
    f[SfHighlightsShown] = FlagByte(m.view.highlights);
    // These are the indices TSolidFlag leaves unnamed; with them all 30 flags have been assigned.
    for (int i : DocOneFlags)
        f[static_cast<size_t>(i)] = 1;
    auto& x = v.reals;
    x[SrCentreX] = view.centre.x;
    x[SrCentreY] = view.centre.y;
    x[SrHalfSize] = view.halfWidth;
    x[SrSpeed] = k.anim.speed;
    // The model keeps radians and the document degrees: a step of Pi80 / 18 is stored as 10, and
    // DocTakeHead divides by the same factor.
    x[SrRotationStep] = m.options.rotationStep * DocDegreesPerRadian;
    x[SrSceneTolerance] = m.sceneTolerance;
    x[SrZoom] = view.zoomFactor;
    return v;
}

// Applies a checked head to the model. The last point, the extra animation count and the
// protection mask are not taken here, since ReadSolidDocument uses them while reading the blocks.
void DocTakeHead(const TSolidDocValues& v, TSolidDocModel& m) {
    TSolidWindowValues& k = m.windowValues;
    const auto& s = v.settings;
    k.decimals = s[SsDecimals];
    k.mouseMode = s[SsMouseMode];
    k.anim.framesPerRange = s[SsSliderRange];
    k.anim.pageSize = s[SsSliderPage];
    k.labelPosition = s[SsLabelPosition];
    k.pictexMode = s[SsPictexMode];
    k.showUnits = FlagSet(v, SfShowUnits);
    for (size_t i = 0; i < 3; ++i) {
        k.slidersOpen[i] = FlagSet(v, SfSliderOpen + static_cast<int>(i));
        k.lateSlidersOpen[i] = !FlagSet(v, SfSliderClosed + static_cast<int>(i));
    }
    k.toolbarOpen = FlagSet(v, SfToolbarOpen);
    k.state.copyAttributes = FlagSet(v, SfCopyAttributes);
    k.state.fillCopy = FlagSet(v, SfFillCopy);
    k.anim.speed = v.reals[SrSpeed];

    TWorldView& view = m.TViewModel::view;
    // A point size the window could not show keeps the window's.
    if (s[SsPointSize] >= 1 && s[SsPointSize] <= DocMaxPointSize) view.SetPointSize(s[SsPointSize]);
    view.SetZoomFactor(v.reals[SrZoom]);
    // The half-height follows the window's shape. Only the half-width is asked for: a
    // half-height asked for too, from the window's ratio, could round above the one the
    // shape gives and widen the view by a last bit, so a document opened and saved
    // again would not keep its bytes.
    view.SetViewCentreHalf(v.reals[SrCentreX], v.reals[SrCentreY], v.reals[SrHalfSize], 0, false);
    m.axes.opaqueLabels = s[SsLabelsOpaque] != 0;
    m.axes.axesShown = FlagSet(v, SfAxesShown);
    // A colour index outside the palette does not refuse the document; the model keeps the colour
    // it had.
    if (s[SsDashedColor] >= 0 && s[SsDashedColor] < PaletteColorCount) m.dashed.color = s[SsDashedColor];
    m.dashed.colorize = FlagSet(v, SfColorDashed);
    m.view.mode = s[SsDisplayMode];
    m.view.labelsInDotted = FlagSet(v, SfLabelsInDotted);
    m.view.highlights = FlagSet(v, SfHighlightsShown);
    m.options.assumeConvex = FlagSet(v, SfAssumeConvex);
    m.options.fixedAxisLengths = FlagSet(v, SfFixedAxisLengths);
    m.options.rotationStep = v.reals[SrRotationStep] / DocDegreesPerRadian;
    m.sceneTolerance = v.reals[SrSceneTolerance];
    m.macro.first = s[SsMacroFirst];
    m.macro.last = s[SsMacroLast];
    m.history.saveLabels = FlagSet(v, SfSaveLabels);
    m.graphStored = !FlagSet(v, SfNoGraph);
    m.notesStored = !FlagSet(v, SfNoNotes);
}

} // namespace

// Reads the blocks in stored order straight into `m`, with no rollback. The figure's history is
// only loaded here, not run; the replay is a separate step.
int ReadSolidDocument(TBinaryReader& r, TSolidDocModel& m, int* skippedFunctions) {
    TFigureModel& f = *m.figure;
    TSolidWindowValues& k = m.windowValues;
    // A copy, because m.graph is also the destination of ReadGraphAndNotes below.
    TGraphSettings graphDefaults = m.graph;
    // The zoom of the window, fetched before DocTakeHead puts the document's zoom in its place.
    const Real windowZoom = m.TViewModel::view.State().zoomFactor;
    TSolidDocValues v;
    if (!DocReadHead(r, &v)) return CodeCannotOpen;
    const int last = v.settings[SsLastPoint];
    k.measureDialogX = r.I32();
    k.measureDialogY = r.I32();
    // From 3 to 6, as DocReadHead has limited the setting: a stored 1 means four variables. Those
    // past the count keep the values the model came with.
    const int variables = 3 + v.settings[SsExtraAnimation];
    ReadAnimVars(r, std::span(k.animVars).first(static_cast<size_t>(variables)));
    m.options.axisLengths = r.Vec3();
    m.camera.observer = r.Vec3();
    // The writer fills these 8 bytes with zeros.
    r.Skip(8);
    if (!r.Ok()) return CodeCannotOpen;
    if (ReadMacroPointList(r, &m.macro.given) != 0) return CodeCannotOpen;
    // Entries past the figure's last point go after the replay (DropPointEntriesPastLastPoint).
    if (!FlagSet(v, SfNoResult) && ReadMacroPointList(r, &m.macro.result) != 0) return CodeCannotOpen;
    // The stored path is read only to get past its field; the model does not take it.
    std::string path;
    if (!r.ZeroText(SolidHeadingBytes, &k.heading) || !r.ZeroText(SolidPathBytes, &path))
        return CodeCannotOpen;
    if (!DocReadPointBlocks(r, last, f)) return CodeCannotOpen;
    const int16_t mask = v.settings[SsProtection];
    m.protection.mask = mask;
    // A mask of 0 or below starts out unlocked, but the block follows for every mask except 0. So
    // a negative mask starts unlocked and still has a block to read.
    m.protection.unlocked = mask < 1 ? 1 : 0;
    if (mask != 0 && ReadProtectionBlock(r, &m.protection) != 0) return CodeCannotOpen;
    if (ReadHistoryInto(r, m) != 0) return CodeCannotOpen;
    if (m.traces.Read(r) != 0) return CodeCannotOpen;
    if (ReadLabelBlock(r, TLabelBlockKind::TextLabels, &m.labels) != 0) return CodeCannotOpen;
    if (ReadLabelBlock(r, TLabelBlockKind::MeasurementTexts, &f.measures) != 0) return CodeCannotOpen;
    if (ReadUserFunctionsInto(r, m, skippedFunctions) != 0) return CodeCannotOpen;
    if (ReadPictureBlock(r, &m.pictures) != 0) return CodeCannotOpen;
    if (!FlagSet(v, SfNoHighlights) && ReadHighlights(r, m.highlights) != 0) return CodeCannotOpen;
    const TGraphLook look = GraphLookOf(m.fonts, m.colors, windowZoom, m.printLayout);
    if (!ReadGraphAndNotes(r, !FlagSet(v, SfNoGraph), !FlagSet(v, SfNoNotes), graphDefaults, &look, m.graph,
                           m.notes))
        return CodeCannotOpen;
    // Bytes beyond the last list are not a document of ours.
    if (!r.Ok() || !r.AtEnd()) return CodeCannotOpen;
    // Only a body accepted to its last byte gets here, so after a refusal the head's values are
    // not applied, although the blocks read before it are already in `m`.
    DocTakeHead(v, m);
    return 0;
}

bool WriteSolidDocument(TBinaryWriter& w, const TSolidDocModel& m, std::string_view path) {
    const TSolidDocValues v = DocHeadOf(m);
    const TSolidWindowValues& k = m.windowValues;
    const TFigureModel& f = *m.figure;
    // The calls that write these three lists give no result used below, so their counts are tested
    // up front. A failure does not stop the writing; the caller must look at the result.
    bool ok = BlockCountFits(m.labels.size()) && BlockCountFits(f.measures.size()) &&
              BlockCountFits(m.highlights.size());
    WriteHeadBlocks(w, v.settings, v.flags, v.reals);
    w.I32(k.measureDialogX);
    w.I32(k.measureDialogY);
    WriteAnimVars(w, k.animVars);
    w.Vec3(m.options.axisLengths);
    // The observer an open of this file takes: opening moves it from the figure's scene,
    // which a quiet commit may not have computed yet (the scene tolerance likewise comes
    // from the figure), so a document opened and saved again writes the same bytes.
    w.Vec3(SceneObserverOf(m));
    w.Zeros(8);
    WriteMacroPointList(w, m.macro.given);
    WriteMacroPointList(w, m.macro.result);
    w.FixedText(k.heading, SolidHeadingBytes);
    w.FixedText(path, SolidPathBytes);
    const int last = f.LastPoint();
    for (int i = 0; i <= last; ++i)
        w.Vec3(f.points3[i]);
    for (int i = 0; i <= last; ++i)
        WriteRecord(w, f.attrs[i]);
    // One entry for each label code from 0 to `last`, the same number as points, which is what
    // DocReadPointBlocks expects.
    for (int code = 0; code <= last; ++code)
        w.I16(f.PointOfLabel(code));
    if (m.protection.mask != 0) WriteProtectionBlock(w, m.protection);
    // The call stands to the left of `ok` so that the block is still written after an earlier
    // failure.
    ok = WriteHistoryBlock(w, std::as_const(m.history).Steps()) && ok;
    ok = m.traces.Write(w) && ok;
    WriteLabelBlock(w, m.labels);
    WriteLabelBlock(w, f.measures);
    ok = WriteUserFunctionBlock(w, m.userFunctions.functions) && ok;
    WritePictureBlock(w, m.pictures);
    WriteHighlights(w, m.highlights);
    WriteGraphAndNotes(w, m.graphStored, m.notesStored, m.graph, m.notes);
    return ok;
}

} // namespace kv
