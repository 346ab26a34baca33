/*
 * Writes the equation of a line through two points, dealing with vertical lines before any slope
 * is computed.
 */
#include "engine/model/Listings.h"

#include <cmath>

#include "engine/ExprArith.h"

namespace kv {

std::string LineEquationText(TVec2 a, TVec2 b, const std::function<std::string(Real)>& format) {
    if (std::fabs(b.x - a.x) < ListingTinyValue) return "x = " + format(a.x);
    Real slope = 0, intercept = 0;
    LineSlopeIntercept(a.x, a.y, b.x, b.y, slope, intercept);
    // Keeps a tiny negative slope from choosing "y + ". Points (0,1) and (1,3) have slope 2 and
    // intercept 1: "y - 2x = 1".
    if (std::fabs(slope) < ListingTinyValue) slope = 0;
    std::string text = slope >= 0 ? "y - " : "y + ";
    if (std::fabs(std::fabs(slope) - 1) >= ListingTinyValue) text += format(std::fabs(slope));
    text += "x = " + format(intercept);
    return text;
}

} // namespace kv
