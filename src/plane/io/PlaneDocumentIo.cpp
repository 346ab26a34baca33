#include "plane/io/PlaneDocumentIo.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/io/EngineBlocks.h"
#include "engine/io/HeadBlocks.h"
#include "framework/KindSettings.h"
#include "framework/Protection.h"
#include "kernel/MessageCodes.h"
#include "view/Hyperbolic.h"
#include "view/Labels.h"
#include "view/Pictures.h"

namespace kv {

namespace {

// Parent codes of points on hypercycles and horocycles.
constexpr int HypercycleParentBase = 10000, HorocycleParentBase = 20000;
// Bytes of one point in the three point tables: coordinates, record, definition.
constexpr size_t PointTableBytes = 20 + 17 + 20;

bool FlagOn(const TPlaneDocValues& v, int flag) {
    return v.flags[static_cast<size_t>(flag)] != 0;
}

bool IsHalfPlane(const TPlaneModel& m) {
    return m.figure->IsHyperbolic() && m.figure->hypModel == THypModel::HalfPlane;
}

// Documents keep the hyperbolic disk's coordinates whatever model the window shows.
TVec2 StoredPoint(TVec2 p, bool fromHalfPlane) {
    if (fromHalfPlane) HalfPlaneToDisk(p);
    return p;
}

void WritePointTables(TBinaryWriter& w, const TFigureModel& f, bool halfPlane) {
    for (int i = 0; i <= f.LastPoint(); ++i)
        w.Vec2(StoredPoint(f.points[i], halfPlane));
    for (int i = 0; i <= f.LastPoint(); ++i)
        WriteRecord(w, f.attrs[i]);
    for (int i = 0; i <= f.LastPoint(); ++i)
        WriteRecord(w, f.defs[i]);
}

// A definition names only objects the tables hold: a line, hypercycle or horocycle,
// a circle, and points of the figure or a polygon.
bool DefinitionWithin(const TPointDef& d, int last, const TFigureCapacities& caps) {
    const auto within = [](int v, int count) { return v >= -1 && v < count; };
    const bool parent =
        within(d.parent, caps.segments) ||
        (d.parent >= HypercycleParentBase && d.parent - HypercycleParentBase < caps.hypercycles) ||
        (d.parent >= HorocycleParentBase && d.parent - HorocycleParentBase < caps.horocycles);
    return parent && within(d.secondParent, caps.circles) &&
           within(d.polygon, std::max(last + 1, caps.faces)) && within(d.spare, last + 1);
}

bool ReadPointTables(TBinaryReader& r, int last, bool toHalfPlane, TFigureModel& f) {
    if (static_cast<size_t>(last + 1) * PointTableBytes > r.Remaining()) return false;
    for (int i = 0; i <= last; ++i)
        f.points[i] = r.Vec2();
    if (toHalfPlane) {
        HypConvertPoints(&f.points[0], last + 1, THypModel::Disk, THypModel::HalfPlane);
        // A stored place too far out for the half-plane's arithmetic is no place of it.
        for (int i = 0; i <= last; ++i)
            if (!std::isfinite(f.points[i].x) || !std::isfinite(f.points[i].y)) return false;
    }
    for (int i = 0; i <= last; ++i)
        if (!ReadRecord(r, &f.attrs[i])) return false;
    for (int i = 0; i <= last; ++i)
        if (!ReadRecord(r, &f.defs[i]) || !DefinitionWithin(f.defs[i], last, f.Capacities())) return false;
    return r.Ok();
}

} // namespace

void SetDefaultHyperbolicView(TWorldView& view, bool halfPlane) {
    if (halfPlane) {
        view.SetViewCentreHalf(HalfPlaneViewCentre.x, HalfPlaneViewCentre.y, HalfPlaneViewHalfWidth,
                               HalfPlaneViewHalfHeight, false);
    } else {
        view.SetViewCentreHalf(0, 0, DiskViewHalf, DiskViewHalf, false);
    }
}

// --- the head record ------------------------------------------------------------------------

TPlaneDocValues PlaneHeadOf(const TPlaneModel& m) {
    TPlaneDocValues v;
    const TPlaneWindowValues& k = m.windowValues;
    const TAxesGridSettings& axes = m.axes;
    PutWindowValuesHead(k, PlaneHeadingBytes, v);
    PutEngineModelHead(m, v.settings, v.flags, v.reals);
    v.settings[PsReservedWord] = m.reservedWord;
    v.settings[PsAxesKind] = axes.axesKind;
    v.settings[PsTickSize] = axes.majorTickLength;
    v.settings[PsGridWord] = axes.gridFlags;
    v.settings[PsAxisScale] = k.axisScaleWord;
    v.settings[PsTickDecimalsX] = axes.decimalsX;
    v.settings[PsTickDecimalsY] = axes.decimalsY;
    v.settings[PsFrequencyX] = axes.labelFrequencyX;
    v.settings[PsFrequencyY] = axes.labelFrequencyY;
    v.settings[PsBounceFirst] = m.bounce.first;
    v.settings[PsBounceSecond] = m.bounce.second;
    v.settings[PsBounceCount] = m.bounce.impacts;
    v.settings[PsPictexMode] = m.pictexMode;
    v.flags[PfNoGraph] = FlagByte(!m.graphStored);
    v.flags[PfNegativeHidden] = FlagByte(k.state.positiveAngles);
    v.flags[PfNoResult] = v.flags[PfNoSymbols] = v.flags[PfNoConic5] = v.flags[PfLegacyConics] = 0;
    v.flags[PfNoNotes] = FlagByte(!m.notesStored);
    v.flags[PfNoBitmap] = FlagByte(!m.pictureNamed);
    v.settings[PsHalfPlane] = IsHalfPlane(m) ? 1 : 0;
    // The half-plane's view means nothing in the disk the document is kept in: the
    // disk's own view stands for it.
    if (IsHalfPlane(m)) {
        v.reals[PrCentreX] = v.reals[PrCentreY] = 0;
        v.reals[PrHalfWidth] = DiskViewHalf;
    }
    std::fill(v.symbols.begin(), v.symbols.end(), 0);
    std::copy(k.symbols.begin(), k.symbols.end(), v.symbols.begin());
    // The axes' pi is the axes' own (their dialog changes it).
    v.symbols[7] = axes.piChar;
    v.markSizes = m.markSizes;
    v.animVars.assign(k.animVars.begin(), k.animVars.end());
    v.bitmapName = m.bitmapName.substr(0, PlaneBitmapNameBytes - 1);
    v.marks = m.marks;
    v.conics = m.conics;
    v.conics5 = m.conics5;
    return v;
}

void TakePlaneHead(const TPlaneDocValues& v, TPlaneModel& m) {
    TPlaneWindowValues& k = m.windowValues;
    TAxesGridSettings& axes = m.axes;
    TWorldView& view = m.view;
    TakeWindowValuesHead(v, k);
    TakeEngineModelHead(v.settings, v.flags, v.reals, m);
    k.axisScaleWord = v.settings[PsAxisScale];
    k.state.fillMode = v.settings[PsFillMode];
    k.state.positiveAngles = FlagOn(v, PfNegativeHidden);
    std::copy_n(v.symbols.begin(), k.symbols.size(), k.symbols.begin());
    k.anim.framesPerRange = static_cast<int32_t>(v.reals[PrSliderSteps]);
    k.anim.pageSize = static_cast<int32_t>(v.reals[PrSliderPage]);
    for (size_t i = 0; i < k.animVars.size() && i < v.animVars.size(); ++i)
        k.animVars[i] = v.animVars[i];

    axes.axesKind = v.settings[PsAxesKind];
    axes.majorTickLength = v.settings[PsTickSize];
    axes.minorTickLength = static_cast<int16_t>(v.settings[PsTickSize] * 7 / 10);
    axes.gridFlags = v.settings[PsGridWord];
    axes.decimalsX = v.settings[PsTickDecimalsX];
    axes.decimalsY = v.settings[PsTickDecimalsY];
    axes.labelFrequencyX = v.settings[PsFrequencyX];
    axes.labelFrequencyY = v.settings[PsFrequencyY];
    axes.piChar = v.symbols[7];
    if (IsHalfPlane(m)) {
        // The stored view is the disk's.
        SetDefaultHyperbolicView(view, true);
    } else {
        // The half-height follows the window's shape. No half-height is asked for: one
        // from the same shape could only widen the stored half-width by a rounding, and
        // the document saved again would differ in its last bit.
        view.SetViewCentreHalf(v.reals[PrCentreX], v.reals[PrCentreY], v.reals[PrHalfWidth], 0, false);
    }

    m.reservedWord = v.settings[PsReservedWord];
    m.pictexMode = v.settings[PsPictexMode];
    m.markSizes = v.markSizes;
    m.bounce = TPlaneBounce{};
    m.bounce.first = v.settings[PsBounceFirst];
    m.bounce.second = v.settings[PsBounceSecond];
    m.bounce.impacts = v.settings[PsBounceCount];
    m.graphStored = !FlagOn(v, PfNoGraph);
    m.notesStored = !FlagOn(v, PfNoNotes);
    m.pictureNamed = !FlagOn(v, PfNoBitmap);
    m.bitmapName = v.bitmapName;
    m.marks = v.marks;
    m.conics = v.conics;
    m.conics5 = v.conics5;
    // The replay that follows joins images as the window will with the document's view:
    // a step that reuses the points it finds in place makes what it made when saved.
    m.figure->samePointTolerance = SamePointToleranceOf(view.State().unitsPerPixelX);
}

// --- the body -------------------------------------------------------------------------------

int ReadPlaneDocument(TBinaryReader& r, TPlaneModel& m, int* skippedFunctions, bool storedModel) {
    TFigureModel& f = *m.figure;
    // A repaired graph value takes what a new document of the window holds.
    TGraphSettings graphDefaults = m.graph;
    const Real windowZoom = m.view.State().zoomFactor;
    TPlaneDocValues v;
    // A document without its own symbol characters keeps those of the window.
    std::copy(m.windowValues.symbols.begin(), m.windowValues.symbols.end(), v.symbols.begin());
    if (!ReadPlaneHead(r, MaxPoints, &v)) return CodeCannotOpen;
    const int last = v.settings[PsLastPoint];
    // The points are kept in the disk; they go to the model the document shows.
    if (storedModel && f.IsHyperbolic() && v.settings[PsHalfPlane] != 0) f.hypModel = THypModel::HalfPlane;
    if (ReadMacroPointList(r, &m.tracedPoints) != 0 || ReadMacroPointList(r, &m.macro.given) != 0)
        return CodeCannotOpen;
    if (!FlagOn(v, PfNoResult) && ReadMacroPointList(r, &m.macro.result) != 0) return CodeCannotOpen;
    if (!ReadPlaneTexts(r, &v)) return CodeCannotOpen;
    if (!ReadPointTables(r, last, IsHalfPlane(m), f)) return CodeCannotOpen;
    m.protection.mask = v.settings[PsProtection];
    m.protection.unlocked = v.settings[PsProtection] < 1 ? 1 : 0;
    if (v.settings[PsProtection] > 0 && ReadProtectionBlock(r, &m.protection) != 0) return CodeCannotOpen;
    if (ReadHistoryInto(r, m) != 0) return CodeCannotOpen;
    if (ReadLabelBlock(r, TLabelBlockKind::TextLabels, &m.labels) != 0) return CodeCannotOpen;
    if (m.traces.Read(r) != 0) return CodeCannotOpen;
    if (ReadFillRegions(r, &f.fillRegions) != 0) return CodeCannotOpen;
    // The lists may name any point slot: those past the figure's last point go after
    // the replay, with DropPointEntriesPastLastPoint.
    if (!ReadPlaneMarks(r, MaxPoints - 1, f.Capacities().segments, &v)) return CodeCannotOpen;
    if (!ReadPlaneConics(r, MaxPoints - 1, FlagOn(v, PfLegacyConics), &v)) return CodeCannotOpen;
    if (ReadLabelBlock(r, TLabelBlockKind::MeasurementTexts, &f.measures) != 0) return CodeCannotOpen;
    if (ReadUserFunctionsInto(r, m, skippedFunctions) != 0) return CodeCannotOpen;
    if (ReadPictureBlock(r, &m.pictures) != 0) return CodeCannotOpen;
    const TGraphLook look = GraphLookOf(m.fonts, m.colors, windowZoom, m.printLayout);
    if (!ReadGraphAndNotes(r, !FlagOn(v, PfNoGraph), !FlagOn(v, PfNoNotes), graphDefaults, &look, m.graph,
                           m.notes))
        return CodeCannotOpen;
    if (!FlagOn(v, PfNoConic5) && !ReadPlaneConics5(r, MaxPoints - 1, &v)) return CodeCannotOpen;
    // Bytes beyond the last block are not a document of ours.
    if (!r.Ok() || !r.AtEnd()) return CodeCannotOpen;
    TakePlaneHead(v, m);
    return 0;
}

bool WritePlaneDocument(TBinaryWriter& w, const TPlaneModel& m) {
    const TPlaneDocValues v = PlaneHeadOf(m);
    // Every block is written; one that cannot be makes the whole a failure.
    bool ok = BlockCountFits(m.labels.size()) && BlockCountFits(m.figure->measures.size());
    WritePlaneHead(w, v);
    WriteMacroPointList(w, m.tracedPoints);
    WriteMacroPointList(w, m.macro.given);
    WriteMacroPointList(w, m.macro.result);
    WritePlaneTexts(w, v);
    WritePointTables(w, *m.figure, IsHalfPlane(m));
    if (v.settings[PsProtection] != 0) WriteProtectionBlock(w, m.protection);
    ok = WriteHistoryBlock(w, std::as_const(m.history).Steps()) && ok;
    WriteLabelBlock(w, m.labels);
    ok = m.traces.Write(w) && ok;
    ok = WriteFillRegions(w, m.figure->fillRegions) && ok;
    ok = WritePlaneMarks(w, v) && ok;
    ok = WritePlaneConics(w, v) && ok;
    WriteLabelBlock(w, m.figure->measures);
    ok = WriteUserFunctionBlock(w, m.userFunctions.functions) && ok;
    WritePictureBlock(w, m.pictures);
    WriteGraphAndNotes(w, m.graphStored, m.notesStored, m.graph, m.notes);
    ok = WritePlaneConics5(w, v) && ok;
    return ok;
}

} // namespace kv
