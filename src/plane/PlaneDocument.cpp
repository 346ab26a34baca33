#include "plane/PlaneDocument.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/io/EngineBlocks.h"
#include "framework/WinPlacement.h"
#include "plane/ConicDlg.h"
#include "plane/FigrEWin.h"
#include "view/Labels.h"

namespace kv {

namespace {

constexpr int CannotOpen = 11;
constexpr size_t LinkSlotBytes = 4;
constexpr int16_t LegacyConicExtra = 0;
constexpr Real SmallestZoom = 1e-13L;
constexpr Real FreshZoom = 1.01L;
constexpr Real FreshSliderSteps = 100, FreshSliderPage = 10;

// A fixed text field that must hold its terminating zero.
bool ReadZeroText(TBinaryReader& r, size_t width, std::string* out) {
    std::vector<char> bytes(width);
    if (!r.Bytes(bytes.data(), width)) return false;
    const auto zero = std::find(bytes.begin(), bytes.end(), '\0');
    if (zero == bytes.end()) return false;
    out->assign(bytes.begin(), zero);
    return true;
}

// A count of list records; false for a negative count or one the file cannot hold.
bool ReadCount(TBinaryReader& r, size_t recordBytes, int16_t* count) {
    *count = r.I16();
    if (!r.Ok() || *count < 0) return false;
    return static_cast<size_t>(*count) * recordBytes <= r.Remaining();
}

bool IsPointRef(int16_t v, int lastPoint) {
    return v >= 0 && v <= lastPoint;
}

} // namespace

TPlaneDocValues::TPlaneDocValues() : animVars(PlaneAnimationWritten) {
    settings[PsDecimals] = 5;
    settings[PsNumberWidth] = 7;
    settings[PsLastPoint] = -1;
    settings[PsFrequencyX] = settings[PsFrequencyY] = 1;
    settings[PsFillMode] = FillModeOpaque;
    settings[PsAnimationExtra] = PlaneAnimationWritten - 3;
    flags[PfNoGraph] = flags[PfNoNotes] = flags[PfNoBitmap] = 1;
    flags[28] = flags[29] = 1;
    reals[PrHalfWidth] = 5;
    reals[PrZoom] = FreshZoom;
    reals[PrSliderSteps] = FreshSliderSteps;
    reals[PrSliderPage] = FreshSliderPage;
    markSizes = {11, 30, 10, 11};
}

// --- writers -----------------------------------------------------------------------------

void WritePlaneHead(TBinaryWriter& w, const TPlaneDocValues& v) {
    for (int16_t s : v.settings)
        w.I16(s);
    for (uint8_t f : v.flags)
        w.U8(f);
    for (Real x : v.reals)
        w.Real10(x);
    if (!v.flags[PfNoSymbols])
        for (int16_t s : v.symbols)
            w.I16(s);
    w.I32(v.dialogX);
    w.I32(v.dialogY);
    for (int16_t s : v.markSizes)
        w.I16(s);
    w.Zeros(8);
    for (const TAnimVar& a : v.animVars) {
        w.Real10(a.minimum);
        w.Real10(a.value);
        w.Real10(a.maximum);
    }
}

void WritePlaneTexts(TBinaryWriter& w, const TPlaneDocValues& v) {
    w.FixedText(v.heading, PlaneHeadingBytes);
    w.FixedText(v.bitmapName, PlaneBitmapNameBytes);
}

void WritePlaneMarks(TBinaryWriter& w, const TPlaneDocValues& v) {
    w.I16(static_cast<int16_t>(v.marks.size()));
    for (const TPlaneMark& m : v.marks) {
        for (int16_t x : m.refs)
            w.I16(x);
        w.I16(m.code);
        w.I16(m.count);
        w.Zeros(LinkSlotBytes);
    }
}

void WritePlaneConics(TBinaryWriter& w, const TPlaneDocValues& v) {
    w.I16(static_cast<int16_t>(v.conics.size()));
    for (const TPlaneConic& c : v.conics) {
        for (int16_t x : c.points)
            w.I16(x);
        w.I16(c.colour);
        w.I16(c.kind);
        if (v.flags[PfLegacyConics]) {
            w.Zeros(LinkSlotBytes + LegacyConicExtra);
            continue;
        }
        w.FixedText(c.expression, PlaneConicExpressionBytes);
        w.Real10(c.value);
        w.Zeros(LinkSlotBytes);
    }
}

void WritePlaneConics5(TBinaryWriter& w, const TPlaneDocValues& v) {
    w.I16(static_cast<int16_t>(v.conics5.size()));
    for (const TConic5Node& n : v.conics5)
        WriteRecord(w, n);
}

// --- readers -----------------------------------------------------------------------------

bool ReadPlaneHead(TBinaryReader& r, int maxPoints, TPlaneDocValues* out) {
    TPlaneDocValues v;
    for (int16_t& s : v.settings)
        s = r.I16();
    for (uint8_t& f : v.flags)
        f = r.U8();
    for (Real& x : v.reals)
        x = r.RealFinite();
    if (!r.Ok()) return false;
    const int16_t last = v.settings[PsLastPoint];
    if (last < -1 || last >= maxPoints) return false;
    const int animations = v.settings[PsAnimationExtra] + 3;
    if (animations < 3 || animations > PlaneAnimationMax) return false;
    if (v.settings[PsProtection] < 0) return false;
    // A view of no width cannot be shown.
    if (!(v.reals[PrHalfWidth] > 0)) return false;
    // A bounce point names a point of the figure (0 also stands for none).
    for (int i : {PsBounceFirst, PsBounceSecond})
        if (v.settings[i] < -1 || v.settings[i] > std::max<int>(last, 0)) return false;
    if (v.settings[PsBounceCount] < 0) return false;
    if (v.flags[PfNoSymbols]) {
        v.symbols = out->symbols; // the current characters stay
    } else {
        for (int16_t& s : v.symbols)
            s = r.I16();
    }
    v.dialogX = r.I32();
    v.dialogY = r.I32();
    for (int16_t& s : v.markSizes)
        s = r.I16();
    r.Skip(8);
    v.animVars.assign(static_cast<size_t>(animations), TAnimVar{});
    for (TAnimVar& a : v.animVars) {
        a.minimum = r.RealFinite();
        a.value = r.RealFinite();
        a.maximum = r.RealFinite();
    }
    if (!r.Ok()) return false;
    // The document form keeps six variables.
    v.animVars.resize(PlaneAnimationWritten);
    // Values that follow other values or are read back in their own way.
    v.settings[PsNumberWidth] = static_cast<int16_t>(v.settings[PsDecimals] + 2);
    v.settings[PsFrequencyX] = v.settings[PsFrequencyY] = 1;
    if (v.settings[PsFillMode] < FillModeOpaque || v.settings[PsFillMode] > FillModeXor)
        v.settings[PsFillMode] = FillModeOpaque;
    for (int i : PlaneZeroSettings)
        v.settings[i] = 0;
    v.settings[PsAnimationExtra] = PlaneAnimationWritten - 3;
    if (v.reals[PrZoom] < SmallestZoom) v.reals[PrZoom] = FreshZoom;
    // Slider scale numbers become integers only within an int's range.
    const Real steps = v.reals[PrSliderSteps], page = v.reals[PrSliderPage];
    if (!(steps >= 3 && steps <= 1e9L) || !(page >= 2 && page <= 1e9L)) {
        v.reals[PrSliderSteps] = FreshSliderSteps;
        v.reals[PrSliderPage] = FreshSliderPage;
    } else {
        v.reals[PrSliderSteps] = std::trunc(steps);
        v.reals[PrSliderPage] = std::trunc(page);
    }
    for (int i = 11; i < PlaneRealCount; ++i)
        v.reals[static_cast<size_t>(i)] = 0;
    v.flags[28] = v.flags[29] = 1;
    *out = std::move(v);
    return true;
}

void PlaceMeasureDialog(TPlaneDocValues* v, int screenWidth, int screenHeight) {
    constexpr int64_t DialogWidth = 200, DialogHeight = 100;
    const int64_t x = v->dialogX, y = v->dialogY;
    if (x < 0 || x + DialogWidth > screenWidth || y < 0 || y + DialogHeight > screenHeight) v->dialogX = -1;
}

bool ReadPlaneTexts(TBinaryReader& r, TPlaneDocValues* v) {
    std::string heading, name;
    if (!ReadZeroText(r, PlaneHeadingBytes, &heading) || !ReadZeroText(r, PlaneBitmapNameBytes, &name))
        return false;
    v->heading = std::move(heading);
    v->bitmapName = std::move(name);
    return true;
}

bool ReadPlaneMarks(TBinaryReader& r, int lastPoint, int maxSegments, TPlaneDocValues* v) {
    int16_t count = 0;
    if (!ReadCount(r, 14, &count)) return false;
    std::vector<TPlaneMark> marks(static_cast<size_t>(count));
    for (TPlaneMark& m : marks) {
        for (int16_t& x : m.refs)
            x = r.I16();
        m.code = r.I16();
        m.count = r.I16();
        r.Skip(LinkSlotBytes);
        // The third place may name a segment instead of a point.
        if (!IsPointRef(m.refs[0], lastPoint) || !IsPointRef(m.refs[1], lastPoint) || m.refs[2] < 0 ||
            m.refs[2] > std::max(lastPoint, maxSegments - 1) || m.count < 0)
            return false;
    }
    if (!r.Ok()) return false;
    v->marks = std::move(marks);
    return true;
}

bool ReadPlaneConics(TBinaryReader& r, int lastPoint, bool legacy, TPlaneDocValues* v) {
    int16_t count = 0;
    if (!ReadCount(r, legacy ? 14 : 65, &count)) return false;
    std::vector<TPlaneConic> conics(static_cast<size_t>(count));
    for (TPlaneConic& c : conics) {
        for (int16_t& x : c.points)
            x = r.I16();
        c.colour = r.I16();
        c.kind = r.I16();
        if (!legacy) {
            if (!ReadZeroText(r, PlaneConicExpressionBytes, &c.expression)) return false;
            c.value = r.RealFinite();
        }
        r.Skip(LinkSlotBytes);
        for (int16_t x : c.points)
            if (!IsPointRef(x, lastPoint)) return false;
    }
    if (!r.Ok()) return false;
    v->conics = std::move(conics);
    return true;
}

bool ReadPlaneConics5(TBinaryReader& r, int lastPoint, TPlaneDocValues* v) {
    int16_t count = 0;
    if (!ReadCount(r, 270, &count)) return false;
    std::vector<TConic5Node> nodes(static_cast<size_t>(count));
    for (TConic5Node& n : nodes) {
        InitConic5Node(&n);
        if (!ReadRecord(r, &n)) return false;
        for (int16_t x : n.points)
            if (!IsPointRef(x, lastPoint)) return false;
    }
    v->conics5 = std::move(nodes);
    return true;
}

// --- the window's body -------------------------------------------------------------------

namespace {

void WritePointTables(TBinaryWriter& w, const TFigureModel& f) {
    for (int i = 0; i <= f.LastPoint(); ++i)
        w.Vec2(f.points[i]);
    for (int i = 0; i <= f.LastPoint(); ++i)
        WriteRecord(w, f.attrs[i]);
    for (int i = 0; i <= f.LastPoint(); ++i)
        WriteRecord(w, f.defs[i]);
}

bool ReadPointTables(TBinaryReader& r, int last, TFigureModel& f) {
    if (static_cast<size_t>(last + 1) * (20 + 17 + 20) > r.Remaining()) return false;
    for (int i = 0; i <= last; ++i)
        f.points[i] = r.Vec2();
    for (int i = 0; i <= last; ++i)
        if (!ReadRecord(r, &f.attrs[i])) return false;
    for (int i = 0; i <= last; ++i)
        if (!ReadRecord(r, &f.defs[i])) return false;
    return r.Ok();
}

// Every entry before the list's end names a point of the figure.
bool PointListWithin(const TMacroPointList& list, int last) {
    for (int16_t x : list) {
        if (x < 0) return true;
        if (x > last) return false;
    }
    return true;
}

} // namespace

void TFigrEWin::RefreshPlaneValues() {
    TPlaneDocValues& v = planeValues_;
    const TEngineModel& m = EngineModel();
    v.settings[PsDecimals] = Decimals();
    v.settings[PsMouseMode] = MouseMode();
    v.settings[PsLastPoint] = Figure().LastPoint();
    v.settings[PsReservedWord] = ReservedWord();
    v.settings[PsMacroFirst] = m.macro.first;
    v.settings[PsMacroLast] = m.macro.last;
    v.settings[PsNumberWidth] = static_cast<int16_t>(Decimals() + 2);
    v.settings[PsProtection] = m.protection.mask;
    v.settings[PsPrintThickness] = PrintLineThickness();
    v.settings[PsPointSize] = ViewState().pointSize;
    const TCommandState& state = CommandState();
    v.settings[PsFillMode] = state.fillMode;
    v.flags[PfAutoExtend] = AutoExtend() ? 1 : 0;
    v.flags[PfNegativeHidden] = state.positiveAngles ? 1 : 0;
    v.flags[PfCopyAttributes] = state.copyAttributes ? 1 : 0;
    v.flags[PfFillCopy] = state.fillCopy ? 1 : 0;
    v.flags[PfMonitorTraces] = state.monitorTraces ? 1 : 0;
    v.flags[PfClockwise] = state.counterClockwise ? 0 : 1;
    v.flags[PfNoGraph] = GraphWindow() ? 0 : 1;
    v.flags[PfNoResult] = 0;
    v.flags[PfNoSymbols] = 0;
    v.flags[PfNoNotes] = HasNotepad() ? 0 : 1;
    v.flags[PfNoConic5] = 0;
    v.flags[PfLegacyConics] = 0;
    const TViewState& view = ViewState();
    v.reals[PrCentreX] = view.centre.x;
    v.reals[PrCentreY] = view.centre.y;
    v.reals[PrHalfWidth] = view.halfWidth;
    v.reals[PrZoom] = view.zoomFactor;
    v.markSizes = MarkSizes();
    v.animVars.resize(PlaneAnimationWritten);
    for (int i = 0; i < PlaneAnimationWritten; ++i)
        v.animVars[static_cast<size_t>(i)] = Expr().AnimVar(i);
}

bool TFigrEWin::WriteBody() {
    if (!OpenDocumentForWrite(FileName())) return false;
    TBinaryWriter& w = *OutFile();
    RefreshPlaneValues();
    const TPlaneDocValues& v = planeValues_;
    using B = TPointListBlock;
    bool ok = true;
    WritePlaneHead(w, v);
    ok = WritePointList(B::TracedPoints) && ok;
    ok = WritePointList(B::MacroGiven) && ok;
    if (!v.flags[PfNoResult]) ok = WritePointList(B::MacroResult) && ok;
    WritePlaneTexts(w, v);
    WritePointTables(w, Figure());
    if (v.settings[PsProtection] != 0) WriteProtectionBlock(w, EngineModel().protection);
    ok = WriteHistory() && ok;
    WriteLabels(Labels());
    ok = WriteTraces() && ok;
    ok = WriteFillRegions() && ok;
    WritePlaneMarks(w, v);
    WritePlaneConics(w, v);
    ok = WriteMeasurementTexts() && ok;
    ok = WriteUserFunctions() && ok;
    ok = WritePictures() && ok;
    if (!v.flags[PfNoGraph]) {
        StoreGraphWindowSettings();
        ok = WriteGraphSettings() && ok;
    }
    if (!v.flags[PfNoNotes]) ok = WriteNotes() && ok;
    if (!v.flags[PfNoConic5]) WritePlaneConics5(w, v);
    // A list too long for its count leaves the old file as it was.
    if (!ok) {
        DiscardFile();
        return false;
    }
    return CloseFile();
}

int TFigrEWin::ReadBody(TDocumentModel& into) {
    auto& m = static_cast<TEngineModel&>(into);
    pendingValues_.reset();
    if (OpenDocumentForRead(into) <= 0) return CannotOpen;
    TBinaryReader& r = *InFile();
    using B = TPointListBlock;
    TPlaneDocValues v;
    v.symbols = planeValues_.symbols;
    TFigureModel& f = *m.figure;
    if (!ReadPlaneHead(r, MaxPoints, &v)) return CannotOpen;
    const TScreenInfo screen = TScreenInfo::Current();
    PlaceMeasureDialog(&v, screen.width, screen.height);
    const int last = v.settings[PsLastPoint];
    m.macro.first = v.settings[PsMacroFirst];
    m.macro.last = v.settings[PsMacroLast];
    int code = ReadPointList(B::TracedPoints, m);
    if (!code) code = ReadPointList(B::MacroGiven, m);
    if (!code && !v.flags[PfNoResult]) code = ReadPointList(B::MacroResult, m);
    if (code) return CannotOpen;
    if (!PointListWithin(m.tracedPoints, last) || !PointListWithin(m.macro.given, last) ||
        !PointListWithin(m.macro.result, last))
        return CannotOpen;
    if (!ReadPlaneTexts(r, &v)) return CannotOpen;
    if (!ReadPointTables(r, last, f)) return CannotOpen;
    m.protection.mask = v.settings[PsProtection];
    m.protection.unlocked = v.settings[PsProtection] < 1 ? 1 : 0;
    if (v.settings[PsProtection] > 0 && ReadProtectionBlock(r, &m.protection) != 0) return CannotOpen;
    code = ReadHistory(m);
    if (!code) code = ReadLabels(TLabelBlockKind::TextLabels, &m.labels);
    if (!code) code = ReadTraces(m);
    if (!code) code = ReadFillRegions(m);
    if (code) return CannotOpen;
    if (!ReadPlaneMarks(r, last, f.Capacities().segments, &v)) return CannotOpen;
    if (!ReadPlaneConics(r, last, v.flags[PfLegacyConics] != 0, &v)) return CannotOpen;
    code = ReadMeasurementTexts(m);
    if (!code) code = ReadUserFunctions(m);
    if (!code) code = ReadPictures(into);
    if (!code && !v.flags[PfNoGraph]) code = ReadGraphSettings(m);
    if (!code && !v.flags[PfNoNotes]) code = ReadNotes(into);
    if (code) return CannotOpen;
    if (!v.flags[PfNoConic5] && !ReadPlaneConics5(r, last, &v)) return CannotOpen;
    // Bytes beyond the last block are not a document of ours.
    if (!r.Ok() || !r.AtEnd()) return CannotOpen;
    // What the window writes itself follows the document read.
    v.flags[PfNoResult] = v.flags[PfNoSymbols] = v.flags[PfNoConic5] = v.flags[PfLegacyConics] = 0;
    pendingValues_ = std::move(v);
    return 0;
}

void TFigrEWin::EngineDocumentTaken() {
    if (pendingValues_) {
        planeValues_ = std::move(*pendingValues_);
        pendingValues_.reset();
        ApplyPlaneValues();
        RefreshConicDialogs(*this);
    }
    TFigrDWin::EngineDocumentTaken();
}

void TFigrEWin::ApplyPlaneValues() {
    const TPlaneDocValues& v = planeValues_;
    SetDecimals(v.settings[PsDecimals]);
    if (v.settings[PsMouseMode] >= FirstMouseMode && v.settings[PsMouseMode] <= LastMouseMode)
        SetMouseMode(v.settings[PsMouseMode]);
    SetReservedWord(v.settings[PsReservedWord]);
    SetPrintLineThickness(v.settings[PsPrintThickness]);
    SetMarkSizes(v.markSizes);
    MutableView().SetPointSize(v.settings[PsPointSize]);
    TCommandState& state = CommandState();
    state.fillMode = v.settings[PsFillMode];
    SetAutoExtend(v.flags[PfAutoExtend] != 0);
    state.positiveAngles = v.flags[PfNegativeHidden] != 0;
    state.copyAttributes = v.flags[PfCopyAttributes] != 0;
    state.fillCopy = v.flags[PfFillCopy] != 0;
    state.monitorTraces = v.flags[PfMonitorTraces] != 0;
    state.counterClockwise = v.flags[PfClockwise] == 0;
    MutableView().SetZoomFactor(v.reals[PrZoom]);
    for (int i = 0; i < PlaneAnimationWritten; ++i)
        Expr().AnimVar(i) = v.animVars[static_cast<size_t>(i)];
    // The half-height follows the window's shape.
    const TViewState& view = ViewState();
    const Real ratio = view.halfWidth > 0 ? view.halfHeight / view.halfWidth : 1;
    SetViewBox(v.reals[PrCentreX], v.reals[PrCentreY], v.reals[PrHalfWidth], v.reals[PrHalfWidth] * ratio,
               false);
}

} // namespace kv
