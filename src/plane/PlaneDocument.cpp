#include "plane/PlaneDocument.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "engine/dialogs/SlideDlg.h"
#include "engine/dialogs/ToolDlg.h"
#include "engine/io/EngineBlocks.h"
#include "framework/WinPlacement.h"
#include "plane/ConicDlg.h"
#include "plane/FigrEWin.h"
#include "view/Hyperbolic.h"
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

// A list block's count is an int16.
bool CountFits(size_t count) {
    return count <= static_cast<size_t>(INT16_MAX);
}

// Settings the reader keeps as stored, within the values the window can use.
struct TStoredDomain {
    int index;
    int16_t low, high;
};
constexpr TStoredDomain StoredDomains[] = {
    {PsDecimals, 0, 15},          {PsMouseMode, FirstMouseMode, LastMouseMode},
    {PsPointSize, 1, 9999},       {PsLabelsOpaque, 0, 1},
    {PsDashedColor, 0, 24},       {PsLabelPlacement, 927, 928},
    {PsMacroFirst, 0, INT16_MAX}, {PsMacroLast, 0, INT16_MAX},
    {PsAxesKind, 0, 4},           {PsTickSize, 1, 2000},
    {PsGridWord, 0, 0x7F},        {PsAxisScale, 0, 7},
    {PsTickDecimalsX, 0, 9},      {PsTickDecimalsY, 0, 9},
    {PsPrintThickness, 0, 100},   {PsPictexMode, 0, 3},
};
constexpr int16_t MarkSizeMax = 1000;
// Parent codes of points on hypercycles and horocycles.
constexpr int HypercycleParentBase = 10000, HorocycleParentBase = 20000;
// Symbol characters below this are control codes: the default character stands instead.
constexpr int16_t FirstSymbolCode = 32;
constexpr std::array<int16_t, 8> DefaultSymbols{253, 227, 232, 251, 248, 246, 244, 112};
constexpr Real SpeedMin = 1e-12L, ValueMax = 1e300L;
constexpr Real FreshSpeed = 0.1L;

} // namespace

TPlaneDocValues::TPlaneDocValues() : animVars(PlaneAnimationWritten) {
    settings[PsDecimals] = 5;
    settings[PsNumberWidth] = 7;
    settings[PsLastPoint] = -1;
    settings[PsBounceCount] = BounceImpactsDefault;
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
    std::copy(DefaultSymbols.begin(), DefaultSymbols.end(), symbols.begin());
    settings[PsLabelsOpaque] = 1;
    settings[PsDashedColor] = 20;
    settings[PsMouseMode] = FirstMouseMode;
    settings[PsPointSize] = 4;
    settings[PsReservedWord] = 4;
    settings[PsLabelPlacement] = 927;
    settings[PsAxesKind] = 3;
    settings[PsTickSize] = 10;
    settings[PsGridWord] = 0x0F;
    settings[PsTickDecimalsX] = settings[PsTickDecimalsY] = 1;
    flags[PfTickMarks] = 1;
    flags[PfSliderClosed] = flags[PfSliderClosed + 1] = flags[PfSliderClosed + 2] = 1;
    reals[PrSpeed] = FreshSpeed;
    reals[PrGridX] = reals[PrGridY] = 1;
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

bool WritePlaneMarks(TBinaryWriter& w, const TPlaneDocValues& v) {
    if (!CountFits(v.marks.size())) return false;
    w.I16(static_cast<int16_t>(v.marks.size()));
    for (const TPlaneMark& m : v.marks) {
        for (int16_t x : m.refs)
            w.I16(x);
        w.I16(m.code);
        w.I16(m.count);
        w.Zeros(LinkSlotBytes);
    }
    return true;
}

bool WritePlaneConics(TBinaryWriter& w, const TPlaneDocValues& v) {
    if (!CountFits(v.conics.size())) return false;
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
    return true;
}

bool WritePlaneConics5(TBinaryWriter& w, const TPlaneDocValues& v) {
    if (!CountFits(v.conics5.size())) return false;
    w.I16(static_cast<int16_t>(v.conics5.size()));
    for (const TConic5Node& n : v.conics5)
        WriteRecord(w, n);
    return true;
}

// --- readers -----------------------------------------------------------------------------

namespace {

// Values kept "as stored" brought into the domains the window works with.
void ClampStoredValues(TPlaneDocValues* v) {
    for (const TStoredDomain& d : StoredDomains) {
        int16_t& s = v->settings[static_cast<size_t>(d.index)];
        // Any non-zero opacity means on.
        if (d.index == PsLabelsOpaque && s != 0) s = 1;
        s = std::clamp(s, d.low, d.high);
    }
    v->settings[PsNumberWidth] = static_cast<int16_t>(v->settings[PsDecimals] + 2);
    for (uint8_t& f : v->flags)
        f = f ? 1 : 0;
    v->flags[28] = v->flags[29] = 1;
    for (int16_t& m : v->markSizes)
        m = std::clamp<int16_t>(m, 1, MarkSizeMax);
    for (size_t i = 0; i < DefaultSymbols.size(); ++i)
        if (v->symbols[i] < FirstSymbolCode || v->symbols[i] > 255) v->symbols[i] = DefaultSymbols[i];
    for (size_t i = DefaultSymbols.size(); i < v->symbols.size(); ++i)
        v->symbols[i] = 0;
    Real& speed = v->reals[PrSpeed];
    if (!(speed >= SpeedMin && speed <= ValueMax)) speed = FreshSpeed;
    for (int i : {PrGridX, PrGridY}) {
        Real& step = v->reals[static_cast<size_t>(i)];
        if (!(step > 0 && step <= ValueMax)) step = 1;
    }
    v->reals[PrZoom] = std::min(v->reals[PrZoom], ValueMax);
}

} // namespace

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
    ClampStoredValues(&v);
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
        // The third place may name a segment instead of a point, or no segment (-1).
        if (!IsPointRef(m.refs[0], lastPoint) || !IsPointRef(m.refs[1], lastPoint) || m.refs[2] < -1 ||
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

// --- the background picture ----------------------------------------------------------------

namespace {

// Folder and file name; names written on other systems may use backslashes.
size_t NameStart(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? 0 : slash + 1;
}

bool HasParentStep(std::string_view path) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

} // namespace

std::string BackgroundFileFor(std::string_view documentPath, std::string_view storedName) {
    if (storedName.empty() || documentPath.empty() || HasParentStep(storedName)) return {};
    const std::string_view folder = documentPath.substr(0, NameStart(documentPath));
    const std::string_view name = storedName.substr(NameStart(storedName));
    if (name.empty() || name == ".") return {};
    const bool bare = NameStart(storedName) == 0;
    if (!bare) {
        // A path is followed only to the document's own picture, and only beside it.
        const std::string sibling = TPreWin::BitmapNameFor(documentPath);
        if (name != std::string_view(sibling).substr(NameStart(sibling))) return {};
    }
    return std::string(folder) + std::string(name);
}

std::string StoredBackgroundName(std::string_view documentPath, std::string_view pictureFile) {
    const size_t start = NameStart(pictureFile);
    if (start > 0 && pictureFile.substr(0, start) == documentPath.substr(0, NameStart(documentPath)))
        return std::string(pictureFile.substr(start));
    return std::string(pictureFile);
}

bool IsPlainFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::regular;
}

// --- the window's body -------------------------------------------------------------------

namespace {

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
    if (static_cast<size_t>(last + 1) * (20 + 17 + 20) > r.Remaining()) return false;
    for (int i = 0; i <= last; ++i)
        f.points[i] = r.Vec2();
    if (toHalfPlane) HypConvertPoints(&f.points[0], last + 1, THypModel::Disk, THypModel::HalfPlane);
    for (int i = 0; i <= last; ++i)
        if (!ReadRecord(r, &f.attrs[i])) return false;
    for (int i = 0; i <= last; ++i)
        if (!ReadRecord(r, &f.defs[i]) || !DefinitionWithin(f.defs[i], last, f.Capacities())) return false;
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

bool FlagOn(const TPlaneDocValues& v, int flag) {
    return v.flags[static_cast<size_t>(flag)] != 0;
}

} // namespace

void TFigrEWin::RefreshPlaneValues() {
    TPlaneDocValues& v = planeValues_;
    const TEngineModel& m = EngineModel();
    const TPlaneSettings kept = CurrentPlaneSettings();
    v.settings[PsDecimals] = Decimals();
    v.settings[PsMouseMode] = kept.mouseMode;
    v.dialogX = MeasureDialogPos().x;
    v.dialogY = MeasureDialogPos().y;
    v.settings[PsLastPoint] = Figure().LastPoint();
    v.settings[PsReservedWord] = ReservedWord();
    v.settings[PsMacroFirst] = m.macro.first;
    v.settings[PsMacroLast] = m.macro.last;
    v.settings[PsNumberWidth] = static_cast<int16_t>(Decimals() + 2);
    v.settings[PsProtection] = m.protection.mask;
    v.settings[PsPrintThickness] = PrintLineThickness();
    v.settings[PsPointSize] = ViewState().pointSize;
    const TAxesGridSettings& axes = AxesSettings();
    v.settings[PsLabelsOpaque] = axes.opaqueLabels ? 1 : 0;
    v.settings[PsDashedColor] = DashedLines().color;
    v.settings[PsLabelPlacement] = kept.labelPlacement;
    v.settings[PsAxesKind] = axes.axesKind;
    v.settings[PsTickSize] = axes.majorTickLength;
    v.settings[PsGridWord] = axes.gridFlags;
    v.settings[PsAxisScale] = kept.axisScaleWord;
    v.settings[PsTickDecimalsX] = axes.decimalsX;
    v.settings[PsTickDecimalsY] = axes.decimalsY;
    v.settings[PsFrequencyX] = axes.labelFrequencyX;
    v.settings[PsFrequencyY] = axes.labelFrequencyY;
    const TCommandState& state = CommandState();
    v.settings[PsFillMode] = state.fillMode;
    v.flags[PfShowUnits] = Expr().ShowUnits() ? 1 : 0;
    v.flags[PfAutoExtend] = AutoExtend() ? 1 : 0;
    v.flags[PfSaveLabels] = History().saveLabels ? 1 : 0;
    v.flags[PfAxisPoints] = axes.gridPoints ? 1 : 0;
    v.flags[PfAxesShown] = axes.axesShown ? 1 : 0;
    v.flags[PfTickMarks] = axes.tickMarks ? 1 : 0;
    v.flags[PfArrows] = axes.arrows ? 1 : 0;
    v.flags[PfColorDashed] = DashedLines().colorize ? 1 : 0;
    v.flags[PfNegativeHidden] = state.positiveAngles ? 1 : 0;
    for (int i = 0; i < 3; ++i) {
        v.flags[static_cast<size_t>(PfSliderOpen + i)] = SliderShown(i) ? 1 : 0;
        v.flags[static_cast<size_t>(PfSliderClosed + i)] = SliderShown(3 + i) ? 0 : 1;
    }
    v.flags[PfToolbarOpen] = toolbar_ && toolbar_->IsVisible() ? 1 : 0;
    v.flags[PfCopyAttributes] = state.copyAttributes ? 1 : 0;
    v.flags[PfFillCopy] = state.fillCopy ? 1 : 0;
    v.flags[PfMonitorTraces] = state.monitorTraces ? 1 : 0;
    v.flags[PfNoRightDelete] = MouseDeleteAllowed() ? 0 : 1;
    v.flags[PfClockwise] = state.counterClockwise ? 0 : 1;
    // Graph settings a document brought along stay with it, graph window or not.
    if (GraphWindow()) v.flags[PfNoGraph] = 0;
    v.flags[PfNoResult] = 0;
    v.flags[PfNoSymbols] = 0;
    v.flags[PfNoNotes] = HasNotepad() ? 0 : 1;
    v.flags[PfNoConic5] = 0;
    v.flags[PfLegacyConics] = 0;
    const TViewState& view = ViewState();
    // The half-plane's view means nothing in the disk the document is kept in: the
    // disk's own view stands for it.
    const bool halfPlane = IsHalfPlane();
    v.reals[PrCentreX] = halfPlane ? 0 : view.centre.x;
    v.reals[PrCentreY] = halfPlane ? 0 : view.centre.y;
    v.reals[PrHalfWidth] = halfPlane ? DiskViewHalf : view.halfWidth;
    v.reals[PrSpeed] = AnimSettings().speed;
    v.reals[PrGridX] = view.tickIntervalX;
    v.reals[PrGridY] = view.tickIntervalY;
    v.reals[PrZoom] = view.zoomFactor;
    const TAnimVar& time = Expr().AnimVar(TExprEngine::TimeVar);
    v.reals[PrTime] = time.value;
    v.reals[PrTimeMax] = time.maximum - 1;
    v.reals[PrSliderSteps] = AnimSettings().framesPerRange;
    v.reals[PrSliderPage] = AnimSettings().pageSize;
    v.symbols = CurrentSymbols();
    v.markSizes = MarkSizes();
    v.animVars.resize(PlaneAnimationWritten);
    for (int i = 0; i < PlaneAnimationWritten; ++i)
        v.animVars[static_cast<size_t>(i)] = Expr().AnimVar(i);
    v.heading = FigureDescription().substr(0, PlaneHeadingBytes - 1);
    // A picture is named as it will be found again; without one the name read stays.
    v.flags[PfNoBitmap] = BackgroundPicture() ? 0 : 1;
    if (BackgroundPicture()) {
        const std::string picture =
            PictureFromFile() && PictureFileData() ? PictureFileData()->fileName : BitmapNameFor(FileName());
        v.bitmapName = StoredBackgroundName(FileName(), picture).substr(0, PlaneBitmapNameBytes - 1);
    }
}

std::array<int16_t, PlaneSymbolCount> TFigrEWin::CurrentSymbols() {
    const TPlaneSettings kept = CurrentPlaneSettings();
    std::array<int16_t, PlaneSymbolCount> s{};
    s[0] = kept.squareChar;
    s[1] = kept.piChar;
    s[2] = kept.goldenChar;
    s[3] = kept.radicalChar;
    s[4] = kept.degreeChar;
    s[5] = kept.divideChar;
    s[6] = kept.integralChar;
    s[7] = kept.axisPiChar;
    return s;
}

bool TFigrEWin::SliderShown(int variable) {
    const TSlideDlg* slider = VariableSlider(variable);
    return slider && slider->IsVisible() && !slider->IsHidden();
}

bool TFigrEWin::WriteBody() {
    if (!OpenDocumentForWrite(FileName())) return false;
    TBinaryWriter& w = *OutFile();
    RefreshPlaneValues();
    const TPlaneDocValues& v = planeValues_;
    using B = TPointListBlock;
    // Every block is written; one that cannot be leaves the old file as it was.
    bool ok = CountFits(Labels().size()) && CountFits(Measures().size());
    WritePlaneHead(w, v);
    ok = WritePointList(B::TracedPoints) && ok;
    ok = WritePointList(B::MacroGiven) && ok;
    if (!v.flags[PfNoResult]) ok = WritePointList(B::MacroResult) && ok;
    WritePlaneTexts(w, v);
    WritePointTables(w, Figure(), IsHalfPlane());
    if (v.settings[PsProtection] != 0) WriteProtectionBlock(w, EngineModel().protection);
    ok = WriteHistory() && ok;
    WriteLabels(Labels());
    ok = WriteTraces() && ok;
    ok = WriteFillRegions() && ok;
    ok = WritePlaneMarks(w, v) && ok;
    ok = WritePlaneConics(w, v) && ok;
    ok = WriteMeasurementTexts() && ok;
    ok = WriteUserFunctions() && ok;
    ok = WritePictures() && ok;
    if (!v.flags[PfNoGraph]) {
        StoreGraphWindowSettings();
        ok = WriteGraphSettings() && ok;
    }
    if (!v.flags[PfNoNotes]) ok = WriteNotes() && ok;
    if (!v.flags[PfNoConic5]) ok = WritePlaneConics5(w, v) && ok;
    if (!ok) {
        DiscardFile();
        return false;
    }
    return CloseFile();
}

int TFigrEWin::ReadPlaneBody(TDocumentModel& into, TPlaneDocValues* out) {
    auto& m = static_cast<TEngineModel&>(into);
    // Nothing of a later format is read.
    const int32_t version = OpenDocumentForRead(into);
    if (version <= 0 || version > FormatVersion()) return CannotOpen;
    TBinaryReader& r = *InFile();
    using B = TPointListBlock;
    TPlaneDocValues v;
    v.symbols = CurrentSymbols();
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
    if (!ReadPointTables(r, last, IsHalfPlane(), f)) return CannotOpen;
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
    *out = std::move(v);
    return 0;
}

int TFigrEWin::ReadBody(TDocumentModel& into) {
    pendingValues_.reset();
    TPlaneDocValues v;
    const int code = ReadPlaneBody(into, &v);
    if (code == 0) pendingValues_ = std::move(v);
    return code;
}

int TFigrEWin::CheckDocumentFile() {
    if (const int code = TFigrDWin::CheckDocumentFile(); code != 0) return code;
    // The whole body is read into scratch objects: a file refused later would
    // already have cleared the window.
    std::unique_ptr<TDocumentModel> scratch = Model().Blank();
    scratch->sourceFile = FileName();
    TPlaneDocValues v;
    int code = ReadPlaneBody(*scratch, &v);
    DiscardFile();
    if (code == 0) code = CompleteModel(*scratch);
    return code > 0 ? CannotOpen : 0;
}

void TFigrEWin::ClearDocument() {
    TFigrDWin::ClearDocument();
    TPlaneDocValues& v = planeValues_;
    v.marks.clear();
    v.conics.clear();
    v.conics5.clear();
    v.heading.clear();
    v.bitmapName.clear();
    v.dialogX = -1;
    v.dialogY = 0;
    MeasureDialogPos() = {v.dialogX, v.dialogY};
    v.flags[PfNoGraph] = 1;
    RefreshConicDialogs(*this);
    ClearBouncePath();
}

void TFigrEWin::EngineDocumentTaken() {
    // The graph window showed the figure just replaced.
    CloseGraphWindow();
    if (pendingValues_) {
        planeValues_ = std::move(*pendingValues_);
        pendingValues_.reset();
        ApplyPlaneValues();
        RefreshConicDialogs(*this);
    }
    TFigrDWin::EngineDocumentTaken();
    ReopenDocumentDialogs();
    if (!FlagOn(planeValues_, PfNoBitmap)) LoadDocumentBackground();
}

void TFigrEWin::LoadDocumentBackground() {
    TOpenSaveData* data = PictureFileData();
    if (!data) return;
    const std::string path = BackgroundFileFor(FileName(), planeValues_.bitmapName);
    // Only a plain file beside the document: never a link, a device or a pipe.
    if (path.empty() || !IsPlainFile(path)) return;
    const std::string previous = data->fileName;
    data->fileName = path;
    // A picture that cannot be read leaves the document without one.
    if (LoadBackgroundBitmap() != 0) data->fileName = previous;
}

void TFigrEWin::ReopenDocumentDialogs() {
    // A document read while the window is set up: its dialogs wait for the window
    // to be on the screen, to stand beside it and above it.
    documentDialogsPending_ = IsCreated() && !IsVisible();
    if (documentDialogsPending_) return;
    const TPlaneDocValues& v = planeValues_;
    for (int i = 0; i < 3; ++i) {
        if (FlagOn(v, PfSliderOpen + i)) ShowVariableSlider(i);
        if (!FlagOn(v, PfSliderClosed + i)) ShowVariableSlider(3 + i);
    }
    if (FlagOn(v, PfToolbarOpen)) ShowToolbar();
}

void TFigrEWin::ApplyPlaneValues() {
    const TPlaneDocValues& v = planeValues_;
    MeasureDialogPos() = {v.dialogX, v.dialogY};
    SetDecimals(v.settings[PsDecimals]);
    NumberFormatState().fieldWidth = static_cast<int16_t>(v.settings[PsDecimals] + 2);
    SetMouseMode(v.settings[PsMouseMode]);
    SetReservedWord(v.settings[PsReservedWord]);
    SetPrintLineThickness(v.settings[PsPrintThickness]);
    SetMarkSizes(v.markSizes);
    MutableView().SetPointSize(v.settings[PsPointSize]);
    TAxesGridSettings& axes = MutableAxesSettings();
    axes.opaqueLabels = v.settings[PsLabelsOpaque] != 0;
    SetDashedLineColor(v.settings[PsDashedColor]);
    SetColorizeDashedLines(FlagOn(v, PfColorDashed));
    axes.axesKind = v.settings[PsAxesKind];
    axes.majorTickLength = v.settings[PsTickSize];
    axes.minorTickLength = static_cast<int16_t>(v.settings[PsTickSize] * 7 / 10);
    axes.gridFlags = v.settings[PsGridWord];
    axes.decimalsX = v.settings[PsTickDecimalsX];
    axes.decimalsY = v.settings[PsTickDecimalsY];
    axes.labelFrequencyX = v.settings[PsFrequencyX];
    axes.labelFrequencyY = v.settings[PsFrequencyY];
    axes.gridPoints = FlagOn(v, PfAxisPoints);
    axes.axesShown = FlagOn(v, PfAxesShown);
    axes.tickMarks = FlagOn(v, PfTickMarks);
    axes.arrows = FlagOn(v, PfArrows);
    axes.piChar = v.symbols[7];
    kept_.labelPlacement = v.settings[PsLabelPlacement];
    kept_.axisScaleWord = v.settings[PsAxisScale];
    kept_.squareChar = v.symbols[0];
    kept_.piChar = v.symbols[1];
    kept_.goldenChar = v.symbols[2];
    kept_.radicalChar = v.symbols[3];
    kept_.degreeChar = v.symbols[4];
    kept_.divideChar = v.symbols[5];
    kept_.integralChar = v.symbols[6];
    kept_.axisPiChar = v.symbols[7];
    TExprEngine& expr = Expr();
    expr.SetDisplayCharCode(TExprEngine::SquareChar, v.symbols[0]);
    expr.SetDisplayCharCode(TExprEngine::PiChar, v.symbols[1]);
    expr.SetDisplayCharCode(TExprEngine::PhiChar, v.symbols[2]);
    expr.SetDisplayCharCode(TExprEngine::SqrtChar, v.symbols[3]);
    expr.SetDisplayCharCode(TExprEngine::DegreeChar, v.symbols[4]);
    expr.SetDisplayCharCode(TExprEngine::SpareChar1, v.symbols[5]);
    expr.SetDisplayCharCode(TExprEngine::SpareChar2, v.symbols[6]);
    expr.SetShowUnits(FlagOn(v, PfShowUnits));
    History().saveLabels = FlagOn(v, PfSaveLabels);
    SetMouseDeleteAllowed(!FlagOn(v, PfNoRightDelete));
    TCommandState& state = CommandState();
    state.fillMode = v.settings[PsFillMode];
    SetAutoExtend(FlagOn(v, PfAutoExtend));
    state.positiveAngles = FlagOn(v, PfNegativeHidden);
    state.copyAttributes = FlagOn(v, PfCopyAttributes);
    state.fillCopy = FlagOn(v, PfFillCopy);
    state.monitorTraces = FlagOn(v, PfMonitorTraces);
    state.counterClockwise = !FlagOn(v, PfClockwise);
    MutableView().SetZoomFactor(v.reals[PrZoom]);
    MutableView().SetTickIntervals(v.reals[PrGridX], v.reals[PrGridY]);
    TAnimSettings& anim = AnimSettings();
    anim.speed = v.reals[PrSpeed];
    anim.framesPerRange = static_cast<int32_t>(v.reals[PrSliderSteps]);
    anim.pageSize = static_cast<int32_t>(v.reals[PrSliderPage]);
    for (int i = 0; i < PlaneAnimationWritten; ++i)
        Expr().AnimVar(i) = v.animVars[static_cast<size_t>(i)];
    TAnimVar& time = Expr().AnimVar(TExprEngine::TimeVar);
    time.value = v.reals[PrTime];
    time.maximum = v.reals[PrTimeMax] + 1;
    SetFigureDescription(v.heading);
    if (IsHalfPlane()) {
        // The stored view is the disk's.
        SetDefaultHyperbolicView();
        return;
    }
    // The half-height follows the window's shape.
    const TViewState& view = ViewState();
    const Real ratio = view.halfWidth > 0 ? view.halfHeight / view.halfWidth : 1;
    SetViewBox(v.reals[PrCentreX], v.reals[PrCentreY], v.reals[PrHalfWidth], v.reals[PrHalfWidth] * ratio,
               false);
}

} // namespace kv
