/*
 * Writes and reads the engine's document blocks: history, user functions, graph settings and the
 * graph-and-notes tail. Counted blocks hold a 16-bit count and then fixed-size records, and a
 * reader checks that count against the bytes left before it reserves storage. Readers work on
 * locals and move the result to the caller at the end, so a refusal leaves the caller's data
 * alone. The graph block differs in that a bad value is mostly swapped for its default and
 * counted, while the bytes are still consumed so that the following fields stay aligned.
 */
#include "engine/io/EngineBlocks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "engine/ExprEngine.h"
#include "engine/model/EngineModel.h"
#include "framework/KindSettings.h"
#include "framework/PlacementIo.h"
#include "kernel/MessageCodes.h"
#include "view/AxesGrid.h"
#include "view/Labels.h"
#include "view/ViewState.h"

namespace kv {

namespace {

// The writer fills these runs with zeros and the reader skips them by the same constants; changing
// one moves the fields that follow.
constexpr size_t GraphZeroWords = 6;
constexpr size_t GraphZeroReals = 8;
constexpr size_t PrintLayoutReals = 4;
// Smallest half-size, corner span and aspect a view may divide by.
constexpr Real MinViewSize = 1 / ViewLimit;

// The count of a block and whether `recordBytes` times it is present; a count of 0 or
// less reads nothing.
bool ReadCount(TBinaryReader& r, size_t recordBytes, size_t* count) {
    int16_t n = r.I16();
    if (!r.Ok()) return false;
    *count = n > 0 ? static_cast<size_t>(n) : 0;
    // Dividing avoids a product that could overflow, and rounding down leaves out a partial
    // record: 100 bytes at 41 a record allow 2, so a count of 3 is refused.
    return *count <= r.Remaining() / recordBytes;
}

template <typename Record> bool WriteCountedBlock(TBinaryWriter& w, std::span<const Record> records) {
    // Tested before the count goes out, so a refusal writes nothing and the cast below cannot turn
    // negative.
    if (records.size() > MaxBlockCount) return false;
    w.I16(static_cast<int16_t>(records.size()));
    for (const Record& record : records)
        WriteRecord(w, record);
    return true;
}

// A real of the graph block: nullopt unless it is a number within the view's limits.
// The bytes are read whatever they hold, so the block keeps its length.
std::optional<Real> ReadViewReal(TBinaryReader& r) {
    uint8_t b[ExtendedBytes];
    if (!r.Bytes(b, ExtendedBytes)) return std::nullopt;
    // The value is decoded by a reader of its own, so one it rejects does not put r into a failed
    // state and the fields after it can still be read.
    TBinaryReader one(b, ExtendedBytes);
    Real v = one.RealFinite();
    if (!one.Ok() || std::fabs(v) > ViewLimit) return std::nullopt;
    return v;
}

bool IsPaletteIndex(int16_t v) {
    return v >= 0 && v < PaletteColorCount;
}

// Counts the fields a read had to put back to their defaults.
struct TRepairs {
    // One Take is one repair whatever the size of the field, so a whole placement or print layout
    // counts once.
    int count = 0;
    template <typename T> void Take(T* field, const T& fallback) {
        *field = fallback;
        ++count;
    }
};

} // namespace

// --- history ---------------------------------------------------------------------------

bool WriteHistoryBlock(TBinaryWriter& w, std::span<const TStep> steps) {
    if (steps.size() > MaxBlockCount) return false;
    w.I16(static_cast<int16_t>(steps.size()));
    for (size_t i = 0; i < steps.size(); ++i) {
        // The record's offset is taken before it is appended, because the number is patched in the
        // buffer and the caller's steps stay const. The low byte goes first: place 300 (0x012c)
        // becomes 2c 01.
        size_t at = w.Size();
        WriteRecord(w, steps[i]);
        // The number is the step's place in the list (first field of the record).
        w.Data()[at] = static_cast<uint8_t>(i & 0xff);
        w.Data()[at + 1] = static_cast<uint8_t>(i >> 8);
    }
    return true;
}

uint16_t ReadHistoryBlock(TBinaryReader& r, std::vector<TStep>* steps) {
    size_t count = 0;
    if (!ReadCount(r, StepBytes, &count)) return CodeCannotOpen;
    // The allocation is bounded by the bytes present, since ReadCount has already compared the
    // two. A count of 0 succeeds and empties *steps.
    std::vector<TStep> read(count);
    for (size_t i = 0; i < count; ++i) {
        if (!ReadRecord(r, &read[i])) return CodeCannotOpen;
        read[i].number = static_cast<int16_t>(i);
    }
    *steps = std::move(read);
    return 0;
}

// --- user functions ----------------------------------------------------------------------

bool WriteUserFunctionBlock(TBinaryWriter& w, std::span<const TUserFunc> functions) {
    return WriteCountedBlock(w, functions);
}

uint16_t ReadUserFunctionBlock(TBinaryReader& r, std::vector<TUserFunc>* functions, int* skipped) {
    size_t count = 0;
    if (!ReadCount(r, UserFuncBytes, &count)) return CodeCannotOpen;
    std::vector<TUserFunc> read;
    read.reserve(count);
    int left = 0;
    for (size_t i = 0; i < count; ++i) {
        TUserFunc f;
        if (!ReadRecord(r, &f)) return CodeCannotOpen;
        // The whole body is checked, and an empty one passes; the name is what must not be empty.
        bool bodyOk = true;
        for (char c : f.Body())
            bodyOk = bodyOk && IsUserFunctionBodyByte(static_cast<unsigned char>(c));
        if (!bodyOk || !IsValidUserFunctionName(f.Name())) {
            ++left;
            continue;
        }
        read.push_back(f);
    }
    *functions = std::move(read);
    // Assigned, not added, and only on success; ReadUserFunctionsInto does the adding.
    if (skipped) *skipped = left;
    return 0;
}

uint16_t ReadUserFunctionsInto(TBinaryReader& r, TEngineModel& m, int* skipped) {
    std::vector<TUserFunc> functions;
    int left = 0;
    if (ReadUserFunctionBlock(r, &functions, &left) != 0) return CodeCannotOpen;
    m.userFunctions.functions = std::move(functions);
    // Adds to the caller's total, which must therefore be initialised before the first call.
    if (skipped) *skipped += left;
    return 0;
}

// --- graph settings ------------------------------------------------------------------

void WriteGraphSettingsBlock(TBinaryWriter& w, const TGraphSettings& s) {
    // The order and widths here are the file layout, and ReadGraphSettingsBlock repeats them field
    // by field; a change to one needs the same change in the other.
    w.I16(s.gridFlags);
    w.I16(s.tickLabelFlags);
    w.I16(s.gridColour);
    w.I16(s.markerMode);
    w.Zeros(2 * GraphZeroWords);
    // An interval of 1 is stored as 0 and one of 0.5 as -0.5; the reader adds the 1 back.
    w.Real10(s.tickIntervalX - 1);
    w.Real10(s.tickIntervalY - 1);
    w.Zeros(ExtendedBytes * GraphZeroReals);
    WritePlacement(w, s.placement);
    w.U8(s.resetMark);
    w.U8(s.cornerMode);
    w.I16(s.horizontalChoice);
    w.I16(s.verticalChoice);
    w.Real10(s.xmin);
    w.Real10(s.xmax);
    w.Real10(s.ymin);
    w.Real10(s.ymax);
    w.Vec2(s.centre);
    w.Real10(s.halfWidth);
    w.Real10(s.halfHeight);
    w.Real10(s.aspect);
    WriteRecord(w, s.font);
    w.I32(s.fontPointSize);
    w.I16(s.backgroundColour);
    w.Real10(s.zoomFactor);
    const TPrintLayout& p = s.printLayout;
    for (Real v : {p.width, p.left, p.top, p.scale})
        w.Real10(v);
    w.U8(p.frame);
    w.U8(p.colorPrinter);
    w.U8(s.traceStored);
    WriteRecord(w, s.trace);
    w.U8(s.measurementsStored);
    // A list longer than a count can say keeps its first 32767 texts.
    std::span<const TTextLabel> labels(s.measurements);
    WriteLabelBlock(w, TLabelList(labels.begin(), labels.begin() + std::min(labels.size(), MaxBlockCount)));
}

uint16_t ReadGraphSettingsBlock(TBinaryReader& r, const TGraphSettings& defaults, TGraphSettings* settings,
                                int* repaired) {
    // One length test covers the fixed part, so the reads below are not checked singly; r.Ok() is
    // asked once more before the texts.
    if (r.Remaining() < GraphSettingsFixedBytes) return CodeCannotOpen;
    TGraphSettings s = defaults;
    TRepairs fix;

    s.gridFlags = r.I16();
    s.tickLabelFlags = r.I16();
    s.gridColour = r.I16();
    if (!IsPaletteIndex(s.gridColour)) fix.Take(&s.gridColour, defaults.gridColour);
    s.markerMode = r.I16();
    if (s.markerMode < GraphMarkerModeMin || s.markerMode > GraphMarkerModeMax)
        fix.Take(&s.markerMode, defaults.markerMode);
    r.Skip(2 * GraphZeroWords);

    // Stored minus 1. An interval of 0 or less would never end the tick loop.
    for (auto [tick, fallback] : {std::pair{&s.tickIntervalX, defaults.tickIntervalX},
                                  std::pair{&s.tickIntervalY, defaults.tickIntervalY}}) {
        std::optional<Real> v = ReadViewReal(r);
        // The range is tested after adding 1: a stored -1 would be an interval of 0 and is
        // refused, and a stored value equal to ViewLimit passes ReadViewReal but is too large
        // here.
        if (v && *v + 1 > 0 && *v + 1 <= ViewLimit)
            *tick = *v + 1;
        else
            fix.Take(tick, fallback);
    }
    r.Skip(ExtendedBytes * GraphZeroReals);

    s.placement = ReadPlacement(r);
    if (!IsUsablePlacement(s.placement) || s.placement.width <= 0 || s.placement.height <= 0)
        fix.Take(&s.placement, defaults.placement);
    s.resetMark = r.U8();
    s.cornerMode = r.U8();
    if (s.cornerMode > 1) fix.Take(&s.cornerMode, defaults.cornerMode);
    // Kept unchecked for now, because their range depends on the number of texts at the end of the
    // block.
    s.horizontalChoice = r.I16();
    s.verticalChoice = r.I16();

    // The four reals are read before any is judged, so a bad first corner does not leave the other
    // three unread.
    std::optional<Real> corners[4];
    for (auto& c : corners)
        c = ReadViewReal(r);
    if (corners[0] && corners[1] && corners[2] && corners[3] && *corners[1] - *corners[0] >= MinViewSize &&
        *corners[3] - *corners[2] >= MinViewSize) {
        s.xmin = *corners[0];
        s.xmax = *corners[1];
        s.ymin = *corners[2];
        s.ymax = *corners[3];
    } else {
        // The corners are replaced together and count as one repair; a stored minimum beside a
        // default maximum could give a reversed or empty span.
        s.xmin = defaults.xmin, s.xmax = defaults.xmax, s.ymin = defaults.ymin, s.ymax = defaults.ymax;
        ++fix.count;
    }
    // Declarators are initialised from left to right, so x is read before y, as stored.
    std::optional<Real> cx = ReadViewReal(r), cy = ReadViewReal(r);
    if (cx && cy)
        s.centre = TVec2{*cx, *cy};
    else
        fix.Take(&s.centre, defaults.centre);
    // The scales divide by the half-sizes and the aspect.
    for (auto [field, fallback] :
         {std::pair{&s.halfWidth, defaults.halfWidth}, std::pair{&s.halfHeight, defaults.halfHeight},
          std::pair{&s.aspect, defaults.aspect}}) {
        std::optional<Real> v = ReadViewReal(r);
        // The lower bound refuses zero and negative sizes and keeps the reciprocal within
        // ViewLimit.
        if (v && *v >= MinViewSize)
            *field = *v;
        else
            fix.Take(field, fallback);
    }

    if (!ReadRecord(r, &s.font)) return CodeCannotOpen; // a face name without its zero
    s.fontPointSize = r.I32();
    s.backgroundColour = r.I16();
    if (!IsPaletteIndex(s.backgroundColour)) fix.Take(&s.backgroundColour, defaults.backgroundColour);
    // A factor of 1 or less would zoom the wrong way or not at all.
    std::optional<Real> zoom = ReadViewReal(r);
    if (zoom && *zoom > 1)
        s.zoomFactor = *zoom;
    else
        fix.Take(&s.zoomFactor, defaults.zoomFactor);

    std::optional<Real> layout[PrintLayoutReals];
    for (auto& v : layout)
        v = ReadViewReal(r);
    s.printLayout.frame = r.U8();
    s.printLayout.colorPrinter = r.U8();
    // Exactly one of width and scale is in use (negative marks the other).
    if (layout[0] && layout[1] && layout[2] && layout[3] && (*layout[0] < 0) != (*layout[3] < 0) &&
        *layout[0] != 0 && *layout[3] != 0 && *layout[1] >= 0 && *layout[2] >= 0) {
        s.printLayout.width = *layout[0];
        s.printLayout.left = *layout[1];
        s.printLayout.top = *layout[2];
        s.printLayout.scale = *layout[3];
    } else {
        // A width of 5 with a scale of 2 ends up here, as do two negatives, while -1 with 2 is
        // kept. The whole layout is replaced, including the frame and colorPrinter bytes just
        // read.
        fix.Take(&s.printLayout, defaults.printLayout);
    }

    // The trace is checked on its own: one that points nowhere is dropped, not the file.
    s.traceStored = r.U8();
    // The trace is copied out first so that a failed record fails only traceReader, and r already
    // stands at the next field.
    uint8_t traceBytes[TraceBytes];
    r.Bytes(traceBytes, TraceBytes);
    TBinaryReader traceReader(traceBytes, TraceBytes);
    if (!ReadRecord(traceReader, &s.trace)) {
        s.trace = defaults.trace;
        // A bad trace counts as a repair only if it was marked stored. The flag is cleared, not
        // set to its default, and uint8_t{0} gives Take the same type for both arguments.
        if (s.traceStored) fix.Take(&s.traceStored, uint8_t{0});
    }
    s.measurementsStored = r.U8();
    if (!r.Ok()) return CodeCannotOpen;

    TLabelList labels;
    if (ReadLabelBlock(r, TLabelBlockKind::TextLabels, &labels) != 0) return CodeCannotOpen;
    s.measurements = std::move(labels);

    // A graph needs two texts: a shorter list is replaced when the window is seeded,
    // so only a list of two or more bounds the pair here.
    size_t bound = s.measurements.size() >= 2 ? s.measurements.size() : SIZE_MAX;
    // With three texts the choices may be 0 to 2, so a pair of 1 and 3 is replaced as a whole. The
    // sign is tested separately because a negative choice turns into a huge size_t, and -2 would
    // still be below SIZE_MAX.
    bool pairInRange = s.horizontalChoice >= 0 && s.verticalChoice >= 0 &&
                       static_cast<size_t>(s.horizontalChoice) < bound &&
                       static_cast<size_t>(s.verticalChoice) < bound;
    if (!pairInRange) {
        s.horizontalChoice = defaults.horizontalChoice;
        s.verticalChoice = defaults.verticalChoice;
        ++fix.count;
    }

    *settings = std::move(s);
    if (repaired) *repaired = fix.count;
    return 0;
}

bool ReadGraphAndNotes(TBinaryReader& r, bool graphStored, bool notesStored, TGraphSettings graphBase,
                       const TGraphLook* freshLook, TGraphSettings& graph, std::string& notes) {
    TGraphSettings read;
    if (graphStored) {
        // graphBase is a copy, so resetting it does not touch the caller's settings. It comes
        // before the read because repaired fields take their values from it.
        if (freshLook) ResetGraphSettings(&graphBase, *freshLook);
        if (ReadGraphSettingsBlock(r, graphBase, &read) != 0) return false;
    }
    std::string readNotes;
    if (notesStored && ReadNotesBlock(r, &readNotes) != 0) return false;
    // Nothing is handed over until both blocks have been read, so refused notes also leave the
    // graph as it was.
    if (graphStored)
        graph = std::move(read);
    else if (freshLook)
        ResetGraphSettings(&graph, *freshLook);
    if (notesStored) notes = std::move(readNotes);
    return true;
}

void WriteGraphAndNotes(TBinaryWriter& w, bool graphStored, bool notesStored, const TGraphSettings& graph,
                        std::string_view notes) {
    // The two flags are not written here; the reader must be given the same values to know which
    // blocks follow.
    if (graphStored) WriteGraphSettingsBlock(w, graph);
    if (notesStored) WriteNotesBlock(w, notes);
}

uint16_t ReadHistoryInto(TBinaryReader& r, TEngineModel& m) {
    std::vector<TStep> steps;
    if (ReadHistoryBlock(r, &steps) != 0) return CodeCannotOpen;
    THistory history;
    if (history.Assign(std::move(steps)) != 0) return CodeCannotOpen;
    // The option is copied before the move, which would otherwise replace it with the new
    // history's own. A value set by TakeEngineModelHead thus survives reading the history.
    history.saveLabels = m.history.saveLabels;
    m.history = std::move(history);
    return 0;
}

} // namespace kv
