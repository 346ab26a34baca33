#pragma once
// Small text, number and record helpers used all over the program.
// Number texts never depend on the user's locale: files, PiCTeX and formulas
// always use a decimal point.

#include <cstdint>
#include <span>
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
int32_t RoundToInt(Real value);

// Leading decimal number of the text (after blanks), 0 when there is none.
// Only plain decimal notation is taken ("inf", "nan", hexadecimal and values that
// overflow the extended range are not numbers here).
Real ParseReal(std::string_view text);
void ParseReal(std::string_view text, Real* destination);
// Leading integer of the text as the C run-time of the original platform reads it:
// blanks, a sign, digits; anything after is ignored; saturates at 32 bits.
int32_t ParseInt32(std::string_view text);

void AppendChar(std::string& buffer, char c);
void AppendStrings(std::string& buffer, std::string_view s1, std::string_view s2 = {},
                   std::string_view s3 = {}, std::string_view s4 = {}, std::string_view s5 = {},
                   std::string_view s6 = {}, std::string_view s7 = {}, std::string_view s8 = {});
// Shorter texts get fill characters in front up to `width`; longer ones are cut to `width`.
void PadLeft(int width, std::string& buffer, char fill);
void RemoveBlanks(std::string& buffer);
void RemoveBlanks(char* buffer);
void ReplaceMinusSign(std::string& buffer, char c);
void ReplaceMinusSign(char* buffer, char c);
// Splits up to six comma-terminated fields: field i gets the text up to the
// next ','; once no comma is left, the remaining fields are empty.
void SplitCommaList(std::string_view text, int count, std::span<std::string> out);
// Appends the directory separator ('/' on this system) to a non-empty path that lacks it.
void EnsureTrailingBackslash(std::string& path);
// File name and extension without the folders.
std::string FileNameWithoutDir(std::string_view path);
// "" for fewer than two arguments, else arguments 1.. joined with single blanks.
std::string JoinArguments(int argc, const char* const* argv);

struct TRealRect {
    Real xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};
struct TShort3 {
    int16_t a = 0, b = 0, c = 0;
};
// Window placement as settings files keep it: 17 bytes packed.
struct TWinPlacement {
    int32_t x = 0, y = 0, width = 0, height = 0;
    uint8_t maximized = 0;
};
inline constexpr int WinPlacementBytes = 17;

TRealRect MakeRealRect(TRealRect* r, Real xmin, Real xmax, Real ymin, Real ymax);
TShort3 MakeShort3(TShort3* r, int16_t a, int16_t b, int16_t c);
TWinPlacement MakePlacement(TWinPlacement* r, int32_t x, int32_t y, int32_t width, int32_t height,
                            uint8_t maximized);

// --- pseudo-random numbers ----------------------------------------------------
// One program-wide generator of 31-bit integers; every step stores the values it
// drew, so figures never depend on the sequence. Seeded from the clock at start-up.
void SeedRandom(uint64_t seed);
void SeedRandomFromClock();
int32_t Random31();
// a + (r mod 1000000) * ((b - a) * 1e-6): a value in [a, a + 0.999999 (b - a)].
Real RandomReal(Real a, Real b);

} // namespace kv
