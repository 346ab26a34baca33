#pragma once
// The codes of a step description's template (see StepText.h). Operands follow their
// code; a code of 0 or below ends the template. Characters stand for themselves: a
// template writes ' ', '(', '=' and the like as character literals.

#include <cstdint>

namespace kv {

inline constexpr int16_t DescEnd = 0;
inline constexpr int16_t DescText1 = 1; // the step's text 1, 2 or 3
inline constexpr int16_t DescText2 = 2;
inline constexpr int16_t DescText3 = 3;
inline constexpr int16_t DescLastLabels = 4;   // n: the labels of the last n points
inline constexpr int16_t DescString = 5;       // id: a string-table text
inline constexpr int16_t DescLabel = 6;        // i: the label of point i
inline constexpr int16_t DescThirdNewest = 7;  // the label of point last-2
inline constexpr int16_t DescSecondNewest = 8; // the label of point last-1
inline constexpr int16_t DescNewest = 9;       // the label of the newest point
inline constexpr int16_t DescRef0 = 10;        // the label of the point in reference 0 .. 5
inline constexpr int16_t DescRef1 = 11;
inline constexpr int16_t DescRef2 = 12;
inline constexpr int16_t DescRef3 = 13;
inline constexpr int16_t DescRef4 = 14;
inline constexpr int16_t DescRef5 = 15;
inline constexpr int16_t DescFourthNewest = 16;   // the label of point last-3
inline constexpr int16_t DescNewLine = 17;        // CR LF
inline constexpr int16_t DescColourName = 21;     // n: the name of palette colour n
inline constexpr int16_t DescLineStyle = 22;      // k: line-style name k
inline constexpr int16_t DescNumber = 23;         // n: n in decimal
inline constexpr int16_t DescParameter = 24;      // the newest point's parameter
inline constexpr int16_t DescLastLabelsUpTo = 25; // n m: the last n labels, at most m, then "..."
inline constexpr int16_t DescLabelRange = 26;     // lowest-highest label of the defined points
inline constexpr int16_t DescCoordinates = 27;    // the newest point's coordinates, bracketed
inline constexpr int16_t DescPlaneEquation = 28;  // a x + b y + c z = d from the step text
inline constexpr int16_t DescWholeText = 29;      // the whole step text
inline constexpr int16_t DescStyleNote = 30;      // k: the style note of references k..k+2
inline constexpr int16_t DescReal = 31;           // k: real k of the caller's record

} // namespace kv
