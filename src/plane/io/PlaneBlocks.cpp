/*
 * Converts a plane figure's document values to and from the binary blocks of its file, and links a
 * document to its background picture. Writers and readers mirror each other field by field, so a
 * change to one side's layout needs the same change on the other. Readers check counts and point
 * references, build their result in local values and move it into the document only after their
 * checks pass. The head carries flags that decide the layout of later data, and reading it
 * replaces the whole value object, so it comes before texts, marks and conics. Picture names are
 * resolved as text, apart from one file type test.
 */
#include "plane/io/PlaneBlocks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

// The mouse-mode and fill-mode ranges and the picture's file name follow the windows'.
#include "engine/io/HeadBlocks.h"
#include "engine/win/Figr10Win.h"
#include "framework/PreWin.h"

namespace kv {

namespace {

// Each mark and conic record ends with this many bytes, written as zeros and skipped on reading.
constexpr size_t LinkSlotBytes = 4;
constexpr int16_t LegacyConicExtra = 0;
// A stored zoom below this is replaced by FreshZoom when the head is read.
constexpr Real SmallestZoom = 1e-13L;
constexpr Real FreshZoom = 1.01L;
constexpr Real FreshSliderSteps = 100, FreshSliderPage = 10;

// A fixed text field that must hold its terminating zero.
// A count of list records; false for a negative count or one the file cannot hold.
bool ReadCount(TBinaryReader& r, size_t recordBytes, int16_t* count) {
    *count = r.I16();
    // The check against the remaining bytes comes before the callers size their vectors, so a
    // damaged count cannot cause a huge allocation. A count of 1000 with 14-byte records needs
    // 14000 bytes still unread.
    if (!r.Ok() || *count < 0) return false;
    return static_cast<size_t>(*count) * recordBytes <= r.Remaining();
}

// With highestPoint at -1, a figure without points, no reference passes.
bool IsPointRef(int16_t v, int highestPoint) {
    return v >= 0 && v <= highestPoint;
}

// Settings the reader keeps as stored, within the values the window can use.
struct TStoredDomain {
    // Position in the settings array; low and high below are both inclusive.
    int index;
    int16_t low, high;
};
// Out-of-range values move to the nearest bound instead of failing the read: a stored PsDecimals
// of 20 becomes 15, and -3 becomes 0.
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
// Symbol characters below this are control codes: the default character stands instead.
constexpr int16_t FirstSymbolCode = 32;
// ValueMax limits the speed, both grid steps and the zoom.
constexpr Real SpeedMin = 1e-12L, ValueMax = 1e300L;
constexpr Real FreshSpeed = 0.1L;

} // namespace

TPlaneDocValues::TPlaneDocValues() : animVars(PlaneAnimationWritten) {
    settings[PsDecimals] = 5;
    // Kept at decimals plus 2, here 5 + 2; the reader derives it again in the same way.
    settings[PsNumberWidth] = 7;
    settings[PsLastPoint] = -1;
    settings[PsBounceCount] = BounceImpactsDefault;
    settings[PsFrequencyX] = settings[PsFrequencyY] = 1;
    settings[PsFillMode] = FillModeOpaque;
    // Holds the number of animation variables beyond three, so it must agree with the size given
    // to animVars; the reader adds the 3 back.
    settings[PsAnimationExtra] = PlaneAnimationWritten - 3;
    flags[PfNoGraph] = flags[PfNoNotes] = flags[PfNoBitmap] = 1;
    // These two flags stay at 1: ClampStoredValues sets them again whatever the file held.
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
    WriteHeadBlocks(w, v.settings, v.flags, v.reals);
    // The symbol block is left out entirely when the flag is set. The reader tests the same flag,
    // otherwise all following fields would shift.
    if (!v.flags[PfNoSymbols])
        for (int16_t s : v.symbols)
            w.I16(s);
    w.I32(v.dialogX);
    w.I32(v.dialogY);
    for (int16_t s : v.markSizes)
        w.I16(s);
    // Holds the place of eight bytes that ReadPlaneHead skips.
    w.Zeros(8);
    WriteAnimVars(w, v.animVars);
}

void WritePlaneTexts(TBinaryWriter& w, const TPlaneDocValues& v) {
    w.FixedText(v.heading, PlaneHeadingBytes);
    w.FixedText(v.bitmapName, PlaneBitmapNameBytes);
}

bool WritePlaneMarks(TBinaryWriter& w, const TPlaneDocValues& v) {
    // Tested before anything is written, because the count is stored in 16 bits; on false the
    // stream has gained nothing from this block.
    if (!BlockCountFits(v.marks.size())) return false;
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
    if (!BlockCountFits(v.conics.size())) return false;
    w.I16(static_cast<int16_t>(v.conics.size()));
    for (const TPlaneConic& c : v.conics) {
        for (int16_t x : c.points)
            w.I16(x);
        w.I16(c.colour);
        w.I16(c.kind);
        // The legacy record stops after the kind and the link slot, so expression and value are
        // not stored. ReadPlaneConics must then be called with legacy set.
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
    if (!BlockCountFits(v.conics5.size())) return false;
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
    // Must follow the loop above, so that the width comes from the clamped decimals.
    v->settings[PsNumberWidth] = static_cast<int16_t>(v->settings[PsDecimals] + 2);
    for (uint8_t& f : v->flags)
        f = f ? 1 : 0;
    v->flags[28] = v->flags[29] = 1;
    for (int16_t& m : v->markSizes)
        m = std::clamp<int16_t>(m, 1, MarkSizeMax);
    // Symbols must be printable one-byte codes, 32 to 255; each bad one falls back to the default
    // at its own position. Slots beyond the defaults are cleared below.
    for (size_t i = 0; i < DefaultSymbols.size(); ++i)
        if (v->symbols[i] < FirstSymbolCode || v->symbols[i] > 255) v->symbols[i] = DefaultSymbols[i];
    for (size_t i = DefaultSymbols.size(); i < v->symbols.size(); ++i)
        v->symbols[i] = 0;
    Real& speed = v->reals[PrSpeed];
    // Written as a negated range so that a NaN, which fails each comparison, also gets the fresh
    // speed.
    if (!(speed >= SpeedMin && speed <= ValueMax)) speed = FreshSpeed;
    for (int i : {PrGridX, PrGridY}) {
        Real& step = v->reals[static_cast<size_t>(i)];
        if (!(step > 0 && step <= ValueMax)) step = 1;
    }
    v->reals[PrZoom] = std::min(v->reals[PrZoom], ValueMax);
}

} // namespace

// Structural errors such as a bad point count return false and leave *out untouched, while odd
// settings are repaired. On success *out is replaced as a whole, including texts, marks and
// conics, so this read has to precede theirs.
bool ReadPlaneHead(TBinaryReader& r, int maxPoints, TPlaneDocValues* out) {
    TPlaneDocValues v;
    ReadHeadBlocks(r, v.settings, v.flags, v.reals);
    if (!r.Ok()) return false;
    const int16_t last = v.settings[PsLastPoint];
    // -1 means no points; otherwise this is the index of the last point and must lie below
    // maxPoints.
    if (last < -1 || last >= maxPoints) return false;
    // A stored 3 means six variables. The range check must precede the vector sizing below.
    const int animations = v.settings[PsAnimationExtra] + 3;
    if (animations < 3 || animations > PlaneAnimationMax) return false;
    if (v.settings[PsProtection] < 0) return false;
    // A view of no width cannot be shown.
    if (!(v.reals[PrHalfWidth] > 0)) return false;
    // A bounce point names a point slot (0 also stands for none).
    for (int i : {PsBounceFirst, PsBounceSecond})
        if (v.settings[i] < -1 || v.settings[i] >= maxPoints) return false;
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
    // Sized to the file's own count so that the read consumes all stored variables. The later
    // resize drops those past six or fills up with default ones.
    v.animVars.assign(static_cast<size_t>(animations), TAnimVar{});
    ReadAnimVars(r, v.animVars);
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
    // Only the value the writer gives the half-plane names it.
    v.settings[PsHalfPlane] = v.settings[PsHalfPlane] == 1 ? 1 : 0;
    // Brought in line with the resized animVars, so that a later write states the right count.
    v.settings[PsAnimationExtra] = PlaneAnimationWritten - 3;
    if (v.reals[PrZoom] < SmallestZoom) v.reals[PrZoom] = FreshZoom;
    // Slider scale numbers become integers only within an int's range.
    const Real steps = v.reals[PrSliderSteps], page = v.reals[PrSliderPage];
    // One bad number resets both, since they form a pair. The upper limit of 1e9 fits a 32-bit
    // int, and a NaN fails the test too.
    if (!(steps >= 3 && steps <= 1e9L) || !(page >= 2 && page <= 1e9L)) {
        v.reals[PrSliderSteps] = FreshSliderSteps;
        v.reals[PrSliderPage] = FreshSliderPage;
    } else {
        v.reals[PrSliderSteps] = std::trunc(steps);
        v.reals[PrSliderPage] = std::trunc(page);
    }
    for (int i = 11; i < PlaneRealCount; ++i)
        v.reals[static_cast<size_t>(i)] = 0;
    // Runs last, on the values already repaired above.
    ClampStoredValues(&v);
    *out = std::move(v);
    return true;
}

// Sets x to -1 when any part of the 200 by 100 dialog would leave the screen; y is not changed. On
// a screen 1920 wide, x = 1720 still fits and 1721 does not.
void PlaceMeasureDialog(int32_t* x, int32_t y, int screenWidth, int screenHeight) {
    constexpr int64_t DialogWidth = 200, DialogHeight = 100;
    // 64-bit sums keep a stored coordinate near the int32 limit from overflowing when the dialog
    // size is added.
    const int64_t left = *x, top = y;
    if (left < 0 || left + DialogWidth > screenWidth || top < 0 || top + DialogHeight > screenHeight) *x = -1;
}

void PlaceMeasureDialog(TPlaneDocValues* v, int screenWidth, int screenHeight) {
    PlaceMeasureDialog(&v->dialogX, v->dialogY, screenWidth, screenHeight);
}

bool ReadPlaneTexts(TBinaryReader& r, TPlaneDocValues* v) {
    std::string heading, name;
    // Both texts are read before either is assigned, so a failure in the second leaves the old
    // heading in place.
    if (!r.ZeroText(PlaneHeadingBytes, &heading) || !r.ZeroText(PlaneBitmapNameBytes, &name)) return false;
    v->heading = std::move(heading);
    v->bitmapName = std::move(name);
    return true;
}

bool ReadPlaneMarks(TBinaryReader& r, int highestPoint, int maxSegments, TPlaneDocValues* v) {
    int16_t count = 0;
    // 14 bytes per mark: three references, code and count at two bytes each, then the four-byte
    // link slot.
    if (!ReadCount(r, 14, &count)) return false;
    std::vector<TPlaneMark> marks(static_cast<size_t>(count));
    for (TPlaneMark& m : marks) {
        for (int16_t& x : m.refs)
            x = r.I16();
        m.code = r.I16();
        m.count = r.I16();
        r.Skip(LinkSlotBytes);
        // The third place may name a segment instead of a point, or no segment (-1).
        if (!IsPointRef(m.refs[0], highestPoint) || !IsPointRef(m.refs[1], highestPoint) || m.refs[2] < -1 ||
            m.refs[2] > std::max(highestPoint, maxSegments - 1) || m.count < 0)
            return false;
    }
    if (!r.Ok()) return false;
    v->marks = std::move(marks);
    return true;
}

bool ReadPlaneConics(TBinaryReader& r, int highestPoint, bool legacy, TPlaneDocValues* v) {
    int16_t count = 0;
    // The record size must match the layout chosen by legacy: 14 bytes without expression and
    // value, 65 with them.
    if (!ReadCount(r, legacy ? 14 : 65, &count)) return false;
    std::vector<TPlaneConic> conics(static_cast<size_t>(count));
    for (TPlaneConic& c : conics) {
        for (int16_t& x : c.points)
            x = r.I16();
        c.colour = r.I16();
        c.kind = r.I16();
        if (!legacy) {
            if (!r.ZeroText(PlaneConicExpressionBytes, &c.expression)) return false;
            c.value = r.RealFinite();
        }
        r.Skip(LinkSlotBytes);
        for (int16_t x : c.points)
            if (!IsPointRef(x, highestPoint)) return false;
    }
    if (!r.Ok()) return false;
    v->conics = std::move(conics);
    return true;
}

bool ReadPlaneConics5(TBinaryReader& r, int highestPoint, TPlaneDocValues* v) {
    int16_t count = 0;
    if (!ReadCount(r, 270, &count)) return false;
    std::vector<TConic5Node> nodes(static_cast<size_t>(count));
    for (TConic5Node& n : nodes) {
        // Each node gets its initial state before the record is read over it.
        InitConic5Node(&n);
        if (!ReadRecord(r, &n)) return false;
        for (int16_t x : n.points)
            if (!IsPointRef(x, highestPoint)) return false;
    }
    v->conics5 = std::move(nodes);
    return true;
}

// --- the background picture ----------------------------------------------------------------

namespace {

// Folder and file name; names written on other systems may use backslashes.
size_t NameStart(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    // Returns 0 for a bare name, which BackgroundFileFor uses to tell names from paths.
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// Compares whole path parts, so "a/../b" is caught while "a..b" passes.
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

// Returns an empty string when the stored name is not accepted. For the document "d/fig.x", the
// stored name "pic.bmp" gives "d/pic.bmp"; the folder part of a stored path is never used.
std::string BackgroundFileFor(std::string_view documentPath, std::string_view storedName) {
    if (storedName.empty() || documentPath.empty() || HasParentStep(storedName)) return {};
    const std::string_view folder = documentPath.substr(0, NameStart(documentPath));
    const std::string_view name = storedName.substr(NameStart(storedName));
    // The name is empty when the stored path ends in a separator.
    if (name.empty() || name == ".") return {};
    const bool bare = NameStart(storedName) == 0;
    if (!bare) {
        // A path is followed only to the document's own picture, and only beside it.
        const std::string sibling = TPreWin::BitmapNameFor(documentPath);
        // Compares file names only, so a document moved together with its picture still finds it
        // although the stored folder is out of date.
        if (name != std::string_view(sibling).substr(NameStart(sibling))) return {};
    }
    return std::string(folder) + std::string(name);
}

// Drops the folder when it matches the document's character for character; the same folder spelled
// differently keeps the full path.
std::string StoredBackgroundName(std::string_view documentPath, std::string_view pictureFile) {
    const size_t start = NameStart(pictureFile);
    if (start > 0 && pictureFile.substr(0, start) == documentPath.substr(0, NameStart(documentPath)))
        return std::string(pictureFile.substr(start));
    return std::string(pictureFile);
}

bool IsPlainFile(const std::string& path) {
    std::error_code error;
    // symlink_status does not follow links, so a link to a regular file gives false. A missing
    // file also gives false, without an exception, because the error goes into the local code.
    return std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::regular;
}

} // namespace kv
