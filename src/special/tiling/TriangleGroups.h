#pragma once
// What the hyperbolic and spherical tilings windows share around their one tiling
// step: a group number as their dialogs read it and the step's title.

#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

// Colour slot 5 ("Preencher") of both windows reports this code when it was edited.
inline constexpr int32_t FillColourChangedCode = 8;

// The leading digits of a text as a number, blanks before them skipped; anything else
// reads as 0, and a number far out of every range stops growing past 1000.
int GroupLeadingNumber(std::string_view text);
// String `word` (at most 40 bytes in the documents' code page) directly followed by
// "(p,q,r)": the step's first text; the window's title is its UTF-8 form.
std::string TessStepTitle(int word, int p, int q, int r);

} // namespace kv
