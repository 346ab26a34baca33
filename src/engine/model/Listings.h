#pragma once
// Texts of the figure lists ("&Outros > &Listas").

#include <functional>
#include <string>

#include "kernel/Vec2.h"

namespace kv {

// Slopes and x differences below this count as zero.
inline constexpr Real ListingTinyValue = 1e-16L;

// The equation of the line through a and b as the line list shows it, numbers in
// the given format: "x = c" for a vertical line, else "y - mx = b" ("y + |m|x = b"
// for a negative slope; the factor is left out when |m| is 1).
std::string LineEquationText(TVec2 a, TVec2 b, const std::function<std::string(Real)>& format);

} // namespace kv
