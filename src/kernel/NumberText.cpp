/*
 * Converts extended-precision reals and 32-bit integers to text and back with a decimal point,
 * whatever locale the user has. Both formatters share one helper, and the value and overflow
 * questions share one scanner, so they agree on where a number ends. The scanner picks out the
 * decimal prefix itself and hands only that to the C library, inside a temporary locale switch.
 */
#include "kernel/NumberText.h"

#include <cctype>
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
        // Built once, on first use, and shared by the threads; uselocale then applies it only to
        // the calling thread.
        static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
        old_ = uselocale(c);
    }
    ~CNumericLocale() { uselocale(old_); }

private:
    locale_t old_;
};

std::string FormatWith(const char* fmt, int width, int decimals, Real value) {
    CNumericLocale c;
    char small[128];
    // snprintf returns the full length even when it had to cut the text, so n decides whether the
    // stack buffer was enough. A result of 128 characters already takes the second pass, because
    // the ending zero needs a byte too.
    int n = std::snprintf(small, sizeof small, fmt, width, decimals, value);
    if (n < 0) return {};
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), fmt, width, decimals, value);
    big.resize(static_cast<size_t>(n));
    return big;
}

} // namespace

std::string FormatReal(Real value, int width, int decimals) {
    return FormatWith("%*.*Lf", width, decimals < 0 ? 0 : decimals, value);
}

std::string FormatScientific(Real value, int decimals, bool rewrite) {
    if (decimals < 0) decimals = 0;
    // The width never pads a finite value: with two decimals it is 5, while 1.50E+03 takes 8.
    std::string s = FormatWith("%*.*LE", decimals + 3, decimals, value);
    if (rewrite) {
        size_t e = s.find('E');
        if (e != std::string::npos) s = s.substr(0, e) + "*10^" + s.substr(e + 1);
    }
    return s;
}

namespace {

// The leading number; a value beyond the extended range gives 0 and `overflow`.
Real ParseLeadingReal(std::string_view text, bool* overflow) {
    *overflow = false;
    size_t i = 0, n = text.size();
    while (i < n && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    size_t start = i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    // Counted on both sides of the point, so "5." and ".5" are numbers while a lone sign or point
    // gives 0.
    size_t digits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        // The exponent is taken only when a digit follows, so "2em" reads as 2.
        size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < n && std::isdigit(static_cast<unsigned char>(text[j]))) {
            while (j < n && std::isdigit(static_cast<unsigned char>(text[j])))
                ++j;
            i = j;
        }
    }
    std::string number(text.substr(start, i - start));
    CNumericLocale c;
    Real v = strtold(number.c_str(), nullptr);
    // A value beyond the extended range is no number, like "inf".
    *overflow = std::isinf(v);
    return *overflow ? 0 : v;
}

} // namespace

Real ParseReal(std::string_view text) {
    bool overflow = false;
    return ParseLeadingReal(text, &overflow);
}

bool NumberTextOverflows(std::string_view text) {
    bool overflow = false;
    ParseLeadingReal(text, &overflow);
    return overflow;
}

void ParseReal(std::string_view text, Real* destination) {
    *destination = ParseReal(text);
}

std::string DecimalCommaAsPoint(std::string_view text) {
    std::string out(text);
    const size_t comma = out.find(',');
    if (comma != std::string::npos && out.find(',', comma + 1) == std::string::npos &&
        out.find('.') == std::string::npos)
        out[comma] = '.';
    return out;
}

int32_t ParseInt32(std::string_view text) {
    size_t i = 0, n = text.size();
    while (i < n && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t v = 0;
    bool saturated = false;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) {
        if (!saturated) {
            v = v * 10 + (text[i] - '0');
            // The limit lies one above INT32_MAX so that "-2147483648" is read exactly. Once it is
            // passed, v stops growing and cannot overflow however many digits follow.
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

} // namespace kv
