/*
 * Moves the Penrose document's own blocks between a stream and a TPenroseDocValues record, and
 * turns a record into settings a model can use. ReadPenroseHead fills the record with raw values
 * and refuses only a short body or a bad move count. TakePenroseValues then brings the words and
 * flags into range, while the stored view and zoom are checked apart by SoundPenroseView and
 * SoundPenroseZoom. WritePenroseHead must keep the same block and field order as the reader.
 */
#include "special/penrose/PenroseDocument.h"

#include <algorithm>
#include <cmath>

#include "engine/io/HeadBlocks.h"
#include "kernel/MessageCodes.h"

namespace kv {

namespace {

// Views and zoom factors beyond this are not taken from a file.
constexpr Real PenroseViewLimit = 1e300L;
constexpr Real PenroseSmallestZoom = 1e-13L;

int16_t Clamp16(int16_t v, int16_t lo, int16_t hi) {
    return std::clamp(v, lo, hi);
}

} // namespace

int ReadPenroseHead(TBinaryReader& r, int capacity, TPenroseDocValues* v) {
    // The view is repaired when taken (SoundPenroseView), not refused.
    ReadHeadBlocks(r, v->words, v->flags, v->reals, true);
    if (!r.Ok()) return CodeCannotOpen;
    // The count decides how much is read: never beyond the move table, never more
    // than the file holds.
    const int last = v->words[PwLastMove];
    if (last < -1 || last > capacity - 1) return CodeCannotOpen;
    // An index of -1 means no moves and gives count 0; an index of 2 gives 3 moves, so 27 bytes
    // must remain. Testing this before the resize keeps a damaged count from allocating memory for
    // moves that are not there.
    const size_t count = static_cast<size_t>(last + 1);
    if (r.Remaining() < count * PenroseMoveBytes) return CodeCannotOpen;
    v->moves.resize(count);
    for (TPenroseMove& m : v->moves) {
        // Four 16-bit fields and one byte make up the 9 bytes of PenroseMoveBytes; a change here
        // must also change that constant and the writer.
        m.edge = r.I16();
        m.side = r.I16();
        m.kind = r.I16();
        m.colour = r.I16();
        m.endOfAction = r.U8();
    }
    return r.Ok() ? 0 : CodeCannotOpen;
}

void WritePenroseHead(TBinaryWriter& w, const TPenroseDocValues& v) {
    TPenroseDocValues out = v;
    // The stored index is derived from the move list, so whatever v holds in that slot is ignored.
    // The size becomes an int before 1 is subtracted, so an empty list gives -1.
    out.words[PwLastMove] = static_cast<int16_t>(static_cast<int>(v.moves.size()) - 1);
    WriteHeadBlocks(w, out.words, out.flags, out.reals);
    for (const TPenroseMove& m : v.moves) {
        w.I16(m.edge);
        w.I16(m.side);
        w.I16(m.kind);
        w.I16(m.colour);
        w.U8(m.endOfAction);
    }
}

void TakePenroseValues(const TPenroseDocValues& v, TPenroseOptions* o, TPenroseDocWords* words,
                       int16_t* dashedColour) {
    for (size_t f = 0; f < 5; ++f)
        o->families[f] = v.flags[f] != 0;
    o->barsDotted = v.flags[PfBarsDotted] != 0;
    o->hideTiles = v.flags[PfHideTiles] != 0;
    o->forced = v.flags[PfForced] != 0;
    o->curves = v.flags[PfCurves] != 0;
    o->compatibility = v.flags[PfCompatibility] != 0;
    o->buttonMode = Clamp16(v.words[PwButtonMode], PenroseFirstButtonMode, PenroseLastButtonMode);
    // Clamped before the button mode is checked against it: a stored colour mode of 7 becomes 2,
    // and button mode 122 then falls back to the first one.
    o->colourMode = Clamp16(v.words[PwColourMode], 0, 2);
    // Recolouring works only in full colour.
    if (o->colourMode != 0 && o->buttonMode == 122) o->buttonMode = PenroseFirstButtonMode;
    words->decimals = Clamp16(v.words[PwDecimals], 0, PenroseMaxDecimals);
    words->pictexMode = Clamp16(v.words[PwPictexMode], 0, PenroseMaxPictexMode);
    words->printThickness = Clamp16(v.words[PwPrintThickness], 0, PenroseMaxPrintThickness);
    *dashedColour = Clamp16(v.words[PwDashedColour], 0, PenroseMaxColour);
}

bool SoundPenroseView(Real cx, Real cy, Real halfWidth) {
    auto finite = [](Real x) { return std::isfinite(x) && std::fabs(x) <= PenroseViewLimit; };
    return finite(cx) && finite(cy) && finite(halfWidth) && halfWidth > 0;
}

Real SoundPenroseZoom(Real zoom) {
    // A NaN compares false with both bounds, so only the isfinite test catches it. Zero and
    // negative factors fall below the smallest zoom and also give the default.
    if (!std::isfinite(zoom) || zoom < PenroseSmallestZoom || zoom > PenroseViewLimit)
        return PenroseDefaultZoom;
    return zoom;
}

} // namespace kv
