/*
 * Converts numbers to and from text, edits strings, fills small records and draws pseudo-random
 * numbers. Formatting and the parsing of reals run under a scoped switch to the "C" locale, so
 * their result does not hang on the thread's current one. The parsers read a leading number and
 * ignore what follows it, giving 0 when there is none. The random functions share one state word
 * in this file, so every draw shifts what later callers get.
 */
#include "kernel/Utilities.h"

#include <cctype>
#include <chrono>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace kv {

namespace {

// A per-thread switch to the "C" locale for the duration of one conversion, so
// that a Brazilian user's locale can never put a decimal comma into a file.
class CNumericLocale {
public:
    CNumericLocale() {
        // The locale object is made once, on first use, and stays for the life of the program,
        // because any thread may have it installed at any moment.
        static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
        // uselocale acts on the calling thread alone and returns the locale it replaces; the
        // destructor puts that one back, on an early return too.
        old_ = uselocale(c);
    }
    ~CNumericLocale() { uselocale(old_); }

private:
    locale_t old_;
};

std::string FormatWith(const char* fmt, int width, int decimals, Real value) {
    CNumericLocale c;
    char small[128];
    // snprintf returns the length the full text needs, even when it did not fit. Large values in
    // fixed notation can exceed 128 characters, and then a second pass writes into a string of
    // exactly that size plus one for the closing zero.
    int n = std::snprintf(small, sizeof small, fmt, width, decimals, value);
    if (n < 0) return {};
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), fmt, width, decimals, value);
    big.resize(static_cast<size_t>(n));
    return big;
}

uint64_t rngState = 0x853c49e6748fea9bULL;

} // namespace

std::string FormatReal(Real value, int width, int decimals) {
    return FormatWith("%*.*Lf", width, decimals < 0 ? 0 : decimals, value);
}

std::string FormatScientific(Real value, int decimals, bool rewrite) {
    if (decimals < 0) decimals = 0;
    std::string s = FormatWith("%*.*LE", decimals + 3, decimals, value);
    if (rewrite) {
        size_t e = s.find('E');
        // "INF" and "NAN" contain no 'E', so they pass through unchanged.
        if (e != std::string::npos) s = s.substr(0, e) + "*10^" + s.substr(e + 1);
    }
    return s;
}

// Works on the absolute value and puts the sign back at the end, which makes rounding symmetric:
// 2.5 gives 2, -2.5 gives -2 and 2.51 gives 3.
int32_t RoundToInt(Real value) {
    int s = value >= 0 ? 1 : -1;
    Real a = fabsl(value);
    // Written as a negated <= so that NaN fails it as well. NaN also fails value >= 0 above, so it
    // comes out as -2147483647.
    if (!(a <= 2147483647.0L)) return s * 2147483647; // also NaN
    Real n = truncl(a);
    Real f = a - n;
    if (f > 0.5L) n += 1;
    return s * static_cast<int32_t>(truncl(n + 0.01L));
}

// Scans the number by hand and passes just the accepted characters to strtold, which keeps out the
// other forms strtold would take. "0x10" therefore reads as 0, and "1,5" as 1.
Real ParseReal(std::string_view text) {
    size_t i = 0, n = text.size();
    while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    size_t start = i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        // The exponent counts only if a digit follows it, so "2e" and "2e+" are read as 2. Until
        // then j looks ahead and i stays at the end of the mantissa.
        size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < n && std::isdigit(static_cast<unsigned char>(text[j]))) {
            while (j < n && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
            i = j;
        }
    }
    std::string number(text.substr(start, i - start));
    // strtold expects the decimal point of the current locale; without the switch, a comma locale
    // would make it stop at the point and read "1.5" as 1.
    CNumericLocale c;
    Real v = strtold(number.c_str(), nullptr);
    // A value beyond the extended range is no number, like "inf".
    return std::isinf(v) ? 0 : v;
}

void ParseReal(std::string_view text, Real* destination) { *destination = ParseReal(text); }

int32_t ParseInt32(std::string_view text) {
    size_t i = 0, n = text.size();
    while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t v = 0;
    bool saturated = false;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) {
        if (!saturated) {
            v = v * 10 + (text[i] - '0');
            // Accumulation stops once the magnitude passes 2^31, so v cannot overflow 64 bits
            // however many digits follow. The value 2147483648 itself must still get through,
            // since with a minus sign it is INT32_MIN.
            if (v > 2147483648LL) saturated = true;
        }
        ++i;
    }
    if (negative) {
        if (saturated || v > 2147483648LL) return INT32_MIN;
        return static_cast<int32_t>(-v);
    }
    if (saturated || v > INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(v);
}

void AppendChar(std::string& buffer, char c) { buffer += c; }

// The views must not point into buffer, because an append can move its storage while later views
// are still to be read.
void AppendStrings(std::string& buffer, std::string_view s1, std::string_view s2, std::string_view s3,
                   std::string_view s4, std::string_view s5, std::string_view s6, std::string_view s7,
                   std::string_view s8) {
    for (std::string_view s : {s1, s2, s3, s4, s5, s6, s7, s8}) buffer.append(s);
}

void PadLeft(int width, std::string& buffer, char fill) {
    if (width < 0) width = 0;
    size_t w = static_cast<size_t>(width);
    if (buffer.size() < w)
        buffer.insert(0, w - buffer.size(), fill);
    else
        buffer.resize(w);
}

void RemoveBlanks(std::string& buffer) { std::erase(buffer, ' '); }

// The write position never overtakes the read position, so the text can be compacted within its
// own buffer.
void RemoveBlanks(char* buffer) {
    char* out = buffer;
    for (char* p = buffer; *p; ++p)
        if (*p != ' ') *out++ = *p;
    *out = '\0';
}

void ReplaceMinusSign(std::string& buffer, char c) {
    for (char& ch : buffer)
        if (ch == '-') ch = c;
}

void ReplaceMinusSign(char* buffer, char c) {
    for (char* p = buffer; *p; ++p)
        if (*p == '-') *p = c;
}

void SplitCommaList(std::string_view text, int count, std::span<std::string> out) {
    if (count < 0) count = 0;
    size_t n = std::min<size_t>(static_cast<size_t>(count), std::min<size_t>(6, out.size()));
    size_t pos = 0;
    for (size_t i = 0; i < n; ++i) {
        size_t comma = pos < text.size() ? text.find(',', pos) : std::string_view::npos;
        if (comma == std::string_view::npos) {
            out[i].clear();
            // The position never moves past the end of the text.
            if (pos < text.size()) ++pos;
        } else {
            out[i].assign(text.substr(pos, comma - pos));
            pos = comma + 1;
        }
    }
}

// An empty path stays empty; adding the separator would turn it into the root directory.
void EnsureTrailingBackslash(std::string& path) {
    if (!path.empty() && path.back() != '/') path += '/';
}

std::string FileNameWithoutDir(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Starts at 1 to leave out the program name. Arguments that contain blanks are not quoted, so the
// result cannot always be split back into the same arguments.
std::string JoinArguments(int argc, const char* const* argv) {
    std::string out;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) out += ' ';
        out += argv[i];
    }
    return out;
}

TRealRect MakeRealRect(TRealRect* r, Real xmin, Real xmax, Real ymin, Real ymax) {
    *r = TRealRect{xmin, xmax, ymin, ymax};
    return *r;
}

TShort3 MakeShort3(TShort3* r, int16_t a, int16_t b, int16_t c) {
    *r = TShort3{a, b, c};
    return *r;
}

TWinPlacement MakePlacement(TWinPlacement* r, int32_t x, int32_t y, int32_t width, int32_t height,
                            uint8_t maximized) {
    *r = TWinPlacement{x, y, width, height, maximized};
    return *r;
}

// Takes one generator step from the seed, so equal seeds give equal sequences.
void SeedRandom(uint64_t seed) { rngState = seed * 6364136223846793005ULL + 1442695040888963407ULL; }

void SeedRandomFromClock() {
    SeedRandom(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

int32_t Random31() {
    // 64-bit LCG with the high bits taken: plenty for figure construction.
    rngState = rngState * 6364136223846793005ULL + 1442695040888963407ULL;
    // Shifting by 33 leaves the top 31 bits, so the result is never negative and RandomReal can
    // take its remainder directly. The low bits of such a generator repeat with short periods.
    return static_cast<int32_t>(rngState >> 33);
}

// With a = 2, b = 4 and a draw of 1500000, the remainder 500000 gives 2 + 500000 * 0.000002 = 3.
Real RandomReal(Real a, Real b) {
    return a + static_cast<Real>(Random31() % 1000000) * ((b - a) * 1e-6L);
}

} // namespace kv
