// The value text that follows a measurement formula on screen.
#include "engine/ExprEngine.h"

#include <cmath>

#include "kernel/Codepage.h"
#include "platform/Resources.h"

namespace kv {

namespace {

constexpr int StrUndefined = 85;
constexpr int StrLength = 163;
constexpr int StrArea = 164;
constexpr int StrDihedral = 769;

// Resource strings arrive as UTF-8 but are joined here to the raw degree byte, so they are
// converted to single-byte text first.
std::string Text(int id) {
    return Utf8ToCp1252(LoadString(id));
}

} // namespace

int16_t TExprEngine::FormatMeasurement(std::string_view formula, std::string& out) {
    // Evaluate removes blanks from the text it is given, so it works on a copy.
    std::string copy(formula);
    TVec3 v;
    int16_t r = Evaluate(copy, v);
    std::string s = hooks_->FormatNumber(v.x);
    const std::string degree(1, static_cast<char>(DisplayCharCode(DegreeChar)));
    out.clear();
    // Errors and the vertical slope kind read the same on screen; only the returned code tells
    // them apart.
    if (r > 0 || r == -kind::VerticalSlope) {
        out = " = " + Text(StrUndefined);
        return r;
    }
    out = r == -kind::Line || r == -kind::VerticalLine ? " : " : " = ";
    auto unit = [&](int id) {
        if (ShowUnits()) out += " [" + Text(id) + "]";
    };
    // r is 0 or minus the kind here, so a plain 0 reaches the default and shows the bare number.
    switch (-r) {
    case kind::Length:
        out += s;
        unit(StrLength);
        break;
    case kind::Area:
        out += s;
        unit(StrArea);
        break;
    case kind::Angle:
        out += s + degree;
        break;
    case kind::Point:
        out += "(" + s + "," + hooks_->FormatNumber(v.y);
        if (dimension_ == 3) out += "," + hooks_->FormatNumber(v.z);
        out += ")";
        break;
    case kind::Dihedral:
        out += s + degree;
        unit(StrDihedral);
        break;
    case kind::Line:
        // v.x is the slope and v.y the intercept: (2, -3) gives "y = 2.00000x- 3.00000" in the
        // default format, and a slope within Eps drops the x term.
        if (fabsl(v.x) < Eps) {
            out += "y = " + hooks_->FormatNumber(v.y);
        } else {
            out += "y = " + s + "x";
            if (fabsl(v.y) > Eps) out += (v.y > 0 ? "+ " : "- ") + hooks_->FormatNumber(fabsl(v.y));
        }
        break;
    case kind::VerticalLine:
        out += "x = " + s;
        break;
    case kind::SolidAngle:
        out += s;
        if (ShowUnits()) out += " sr";
        break;
    default:
        out += s;
        break;
    }
    return r;
}

} // namespace kv
