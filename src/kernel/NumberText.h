#pragma once
// Numbers as texts and back. Number texts never depend on the user's locale: files,
// PiCTeX and formulas always use a decimal point.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "kernel/Vec2.h"

namespace kv {

// printf-style "%<w>.<p>Lf".
std::string FormatReal(Real value, int width, int decimals);
// "%<p+3>.<p>LE"; with rewrite set, "1.50E+03" becomes "1.50*10^+03".
std::string FormatScientific(Real value, int decimals, bool rewrite);
// The one rounding used for pixels and for inch values stored x100:
// a fraction of exactly .5 rounds towards zero; saturates at +-2147483647.
// Inline: a layer rounds every point of every outline it draws.
inline int32_t RoundToInt(Real value) {
    int s = value >= 0 ? 1 : -1;
    Real a = std::fabs(value);
    if (!(a <= 2147483647.0L)) return s * 2147483647; // also NaN
        // Nearest integer with halves going towards zero. lrintl rounds in the current
        // mode (to nearest, halves to even) without switching the x87 control word
        // twice as truncl does; this runs for every pixel a drawing computes, so on x87
        // its one instruction is used directly rather than through a call into libm.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    long long n;
    __asm__("fistpll %0" : "=m"(n) : "t"(a) : "st");
#else
    long n = std::lrint(a);
#endif
    if (static_cast<Real>(n) - a == 0.5L) --n;
    return s * static_cast<int32_t>(n);
}

// Leading decimal number of the text (after blanks), 0 when there is none.
// Only plain decimal notation is taken ("inf", "nan", hexadecimal and values that
// overflow the extended range are not numbers here).
Real ParseReal(std::string_view text);
void ParseReal(std::string_view text, Real* destination);
// True when the text's leading number lies beyond the extended range ("1e99999"),
// which ParseReal refuses: for prompts that say "out of range" rather than "no number".
bool NumberTextOverflows(std::string_view text);
// A number typed by a Brazilian user: the text with its decimal comma as a point,
// when it holds exactly one comma and no point ("2,5" gives "2.5"); otherwise the
// text as it is. Only for fields that take nothing but a number: in formulas the
// comma separates arguments.
std::string DecimalCommaAsPoint(std::string_view text);
// Leading integer of the text as the C run-time of the original platform reads it:
// blanks, a sign, digits; anything after is ignored; saturates at 32 bits.
int32_t ParseInt32(std::string_view text);

} // namespace kv
