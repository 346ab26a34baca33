#pragma once
// Text functions of the expression language over zero-terminated byte texts
// (Windows-1252, as figures and files hold them).

#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

// Removes one pair of parentheses when the text starts with '(' and ends with the
// ')' that matches it; tells whether it did.
bool StripOuterParens(char* text);
// Replaces every occurrence of `keyword` by "(" and one byte holding `code`. The
// keyword is at least two characters long, so the text never grows.
void ReplaceKeyword(char* text, std::string_view keyword, int code);
// The measurement functions ("[X](" and the like) become "(" and their code byte,
// then "<<" and "->" their single code bytes.
void PreTokenize(char* text);

// Renaming a point label inside a stored formula. Only whole labels outside square
// brackets are matched, as the evaluator reads them (A1 is A_1; A_1, A' and A" are
// other labels than A). A result longer than `maxLength` leaves the text as it was.
enum class TRenameResult { Unchanged, Renamed, TooLong };
inline constexpr size_t MeasureTextLength = 60;
TRenameResult RenameLabelInFormula(std::string& formula, int oldCode, int newCode,
                                   size_t maxLength = MeasureTextLength);
// Exchanges two labels in one pass (what a swap of two point names needs).
TRenameResult SwapLabelsInFormula(std::string& formula, int codeA, int codeB,
                                  size_t maxLength = MeasureTextLength);

// Formulas keep four symbols in bytes above 127 (pi, phi, square root, square) and
// other text as Windows-1252. For showing a formula in the interface and reading one
// typed there: the symbols become and come from their Unicode characters.
std::string FormulaToUtf8(std::string_view formula);
std::string Utf8ToFormula(std::string_view utf8);
// A measurement text as shown: the formula with its symbols and the value text with
// the window's degree byte as their characters, appended to `out` as UTF-8.
void AppendMeasureUtf8(std::string_view formula, std::string_view value, unsigned char degree,
                       std::string& out);
// The same for plain Windows-1252 lists: the square and the degree sign as their
// Windows-1252 characters, pi, square root and phi as the words "pi", "raiz", "phi".
void AppendMeasureCp1252(std::string_view formula, std::string_view value, unsigned char degree,
                         std::string& out);
// The same as TeX math for a picture: symbols as control words written after `prefix`
// (the exporter's backslash), TeX's special characters escaped. Without the dollars.
void AppendMeasureTex(std::string_view formula, std::string_view value, unsigned char degree,
                      std::string_view prefix, std::string& out);

} // namespace kv
