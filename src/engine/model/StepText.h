#pragma once
// Step descriptions rendered from templates: constant sequences of 16-bit codes that
// mix literal characters, string-table texts, point labels, the step's texts and
// numbers. An executor copies its template, patches a few operands and renders it.
//
// Codes (operands follow their code; a code of 0 or below ends the template):
//   1, 2, 3        text 1, 2 or 3 of the current step
//   4 n            the labels of the last n points
//   5 id           string-table text id
//   6 i            the label of point i
//   7, 8, 9, 16    the label of point last-2, last-1, last, last-3
//   10 .. 15       the label of the point in reference 0 .. 5
//   17             CR LF
//   21 n           the name of palette colour n
//   22 k           line-style name k
//   23 n           n in decimal
//   24             the parameter of the newest point, in the window's number format
//   25 n m         the labels of the last n points, at most m of them, then "..." when m < n
//   26             the lowest and highest labels of the defined points joined by "-"
//   27             the coordinates of the newest point, bracketed
//   28             a plane equation from the step text: a x + b y + c z = d
//   29             the whole step text
//   30 k           the style note of the style triple at references k..k+2
//   31 k           real k of the caller's record, in the window's number format
//   32, 40-46, 48-50, 58, 59, 61, 62, 65-67, 91, 93, 120, 123-125: that character
// Every other positive code is skipped.
//
// All texts are Windows-1252 bytes. Rendering allocates nothing: it works in a fixed
// text of StepTextWorkChars characters and writes into the caller's fixed buffer or
// into a string whose capacity has grown before.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "kernel/Records.h"
#include "kernel/StringIds.h"

namespace kv {

inline constexpr int StepTextWorkChars = 2000;
// "sem mais espaço": what a description too long for its limit becomes.
inline constexpr int StringNoMoreRoom = 404;
inline constexpr int StringStyleNoteStyle = 231;
inline constexpr int LineStyleCount = 6; // 0 solid .. 4 dash-dot-dot, 5 invisible

// printf "%<fieldWidth>.<decimals>Lf".
struct TStepNumberFormat {
    int16_t fieldWidth = 7;
    int16_t decimals = 5;
};

// What a description reads from the figure. Indices passed in are always checked by
// the renderer first: point indices lie in 0..LastPointIndex(), colours in the
// palette, line styles in 0..5.
class TStepTextSource {
public:
    virtual ~TStepTextSource() = default;

    // The step being described.
    virtual const TStep& CurrentStep() const = 0;
    // Index of the newest point; -1 for an empty table.
    virtual int LastPointIndex() const = 0;
    // Label code of point i; -1 when the slot holds no labelled point.
    virtual int PointLabelCode(int i) const = 0;
    // The position parameter of point i (its TPointDef real).
    virtual Real PointParameter(int i) const = 0;
    // Coordinates of point i into xyz; returns how many: 2, 3, or 0 for none.
    virtual int PointCoordinates(int i, Real* xyz) const = 0;
    // Lowest and highest label codes of the defined points; false when none is defined.
    virtual bool DefinedLabelRange(int& lowest, int& highest) const = 0;
    virtual TStepNumberFormat NumberFormat() const = 0;
    // String-table text; empty when there is none.
    virtual std::string_view StringText(int id) const = 0;
    // The window's name of line style k.
    virtual std::string_view LineStyleName(int k) const = 0;
    // The name of palette colour n.
    virtual std::string_view ColourName(int n) const { return StringText(StringColourNameFirst + n); }
};

// Renders the template into *out; nothing when out is null. The template ends at its
// first code of 0 or below, or at the end of the span. With a positive limit, a text
// of limit characters or more becomes string 404 cut to limit - 1 characters. A text
// that does not fit in the work text becomes string 404 too (cut to the limit when
// there is one). record: the reals that code 31 reads.
void StepText(const TStepTextSource& source, std::string* out, std::span<const int16_t> codes, int limit = 0,
              std::span<const Real> record = {});
// The same into a buffer of `capacity` bytes (text and zero). The buffer bounds the
// text as a limit would: the effective limit is the smaller of limit and capacity.
void StepText(const TStepTextSource& source, char* out, size_t capacity, std::span<const int16_t> codes,
              int limit = 0, std::span<const Real> record = {});

// The style note of the triple at references k..k+2 of the current step, each stored
// minus 1: "(cor <colour>, espessura <width>, estilo <line style>)". A colour outside
// the palette or a line style outside 0..5 is named "?"; a triple outside the
// references gives an empty text. Nothing when out is null.
void StyleText(const TStepTextSource& source, std::string* out, int k);

// Windows-1252 texts of the program's string table, converted once per id and kept:
// sources answer StringText from one of these.
class TStepStrings {
public:
    std::string_view Get(int id);

private:
    std::unordered_map<int, std::string> cache_;
};

} // namespace kv
