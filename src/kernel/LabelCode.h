#pragma once
// Point labels and typed label lists.
//
// A label is a 16-bit code 0..7877: letter (0..25 for A..Z) + 26 * s + 2626 * primes,
// where s is 0 without a subscript or 1 + the subscript (0..99) and primes is 0..2.
// Codes run A..Z, A_0..Z_0, ..., A_99..Z_99, then the same with one prime, then with
// two; ranges and "the next free label" follow that order.
//
// Typed lists ("A B C", "ABC", "P_1-P_9", "A'_3/B_12") become code lists in which the
// codes of each token are followed by LabelListMark. Everything here works in fixed
// buffers: step executors parse their label lists again at every replay.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

using TLabelCode = int16_t;

inline constexpr int LabelCodeCount = 7878;
inline constexpr int LabelLetters = 26;
inline constexpr int LabelSubscriptGroups = 101;                             // none, then 0..99
inline constexpr int LabelPrimeStride = LabelLetters * LabelSubscriptGroups; // 2626

// Written after the codes of each token of a parsed list.
inline constexpr int16_t LabelListMark = 10000;
// Stands between the two ends of a range inside the token parser.
inline constexpr int16_t LabelRangeMark = 20000;

// Results of ParseLabelToken besides "index of the last code written".
inline constexpr int16_t LabelTokenEmpty = -2;
inline constexpr int16_t LabelTokenBadSyntax = -3;

// Room for any display or TeX text of a label with its zero ("Z\"_{99}").
inline constexpr size_t LabelTextBytes = 8;
// Tokens longer than this (after subscript marks) are refused as bad syntax.
inline constexpr size_t MaxLabelTokenLength = 8190;

inline constexpr bool IsValidLabelCode(int code) {
    return code >= 0 && code < LabelCodeCount;
}

// The letter alone, the letter with its primes, and the subscript digits ("" when
// there is none). False for an invalid code, with all three emptied.
// Buffers: letter 2, letterAndPrimes 3, subscript 3 bytes.
bool LabelParts(int code, char* letter, char* letterAndPrimes, char* subscript);

// Display text (A, B', A'_12, Z"_99) into a buffer of LabelTextBytes; 0 and the empty
// text for an invalid code, else 1.
int LabelText(int code, char* out);
std::string LabelText(int code);
// TeX text: A'_{12}. Empty for an invalid code.
void LabelTeXText(int code, char* out);
std::string LabelTeXText(int code);

// A-Z, a-z, 0-9, the two quote characters, '-', '_'.
bool IsLabelListChar(char c);
// A-Z, 0-9, the two quote characters, '_' (labels inside formulas).
bool IsLabelChar(char c);

// Inserts '_' before every digit that directly follows a letter or a quote mark,
// except inside square brackets (a text that begins with '[' starts inside them).
void InsertSubscriptMarks(std::string& text);
// The same in a zero-terminated buffer of `capacity` bytes; false (text unchanged)
// when the result would not fit.
bool InsertSubscriptMarks(char* text, size_t capacity);

// Rewrites a list so that every token is followed by '/' and the separators vanish:
// "A B,C" becomes "A/B/C/"; an empty text stays empty.
void SplitLabelSublists(std::string& text);
// In a zero-terminated buffer; the text grows by at most one character. False (text
// unchanged) when that does not fit in `capacity` bytes.
bool SplitLabelSublists(char* text, size_t capacity);

// Moves primes written after a subscript in front of it (A_3' -> A'_3) and turns two
// apostrophes into one double-quote character, in place in a zero-terminated token.
// False when a quote mark stands where no prime can (the token is then unusable).
bool NormaliseLabelToken(char* token);
// The syntax of a normalised, upper-cased token (letters, primes, '_' with one or two
// digits, '-' between two labels).
bool CheckLabelSyntax(const char* token);

// The codes of one token into out[0..capacity-1]; returns the index of the last code
// written, LabelTokenBadSyntax or LabelTokenEmpty. Ranges X-Y expand in either
// direction; writing stops at the capacity.
int16_t ParseLabelToken(std::string_view token, int16_t* out, int capacity);

// Parses a list rewritten by SplitLabelSublists: for every token that ends with '/',
// its codes followed by LabelListMark; a failing token adds nothing. Returns the index
// of the last entry written (marks included), -1 when nothing was written. Never writes
// more than `capacity` entries.
int16_t ParseLabelCodes(std::string_view text, int16_t* out, int capacity);

} // namespace kv
