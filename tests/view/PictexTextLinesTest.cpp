// Texts laid out in lines in a PiCTeX picture: a line of the picture's 10-point
// type is 12 points whatever the picture's size, and a line stays inside it.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/NumberText.h"
#include "view/Pictex.h"
#include "view/ViewState.h"

using namespace kv;

namespace {

constexpr double PointCm = 2.54 / 72.27;

std::string SixDecimals(Real v) {
    return FormatReal(v, 10, 6);
}

TEST(PictexTextLines, LinesAreTwelvePointsApartOnPaperAndStayInside) {
    struct TCase {
        int areaWidth, areaHeight;
        Real halfWidth;
        Real widthCm;
    } cases[] = {{500, 500, 5, 8}, {1000, 600, 1.1L, 12}, {400, 800, 20, 5}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.widthCm);
        TWorldView view;
        view.SetArea(TViewArea{0, 0, c.areaWidth, c.areaHeight, false});
        view.SetViewCentreHalf(0.25L, -0.5L, c.halfWidth, c.halfWidth * c.areaHeight / c.areaWidth, false);
        view.Sync();
        TPictexWriter w(view, SixDecimals);
        w.WriteHeader(PictexTexOnly, c.widthCm, 1);
        const TViewState& s = view.State();
        // Centimetres on paper from the picture's top-left corner.
        auto cm = [&](TVec2 p) {
            return std::pair<double, double>{static_cast<double>((p.x - s.xmin) * w.CmPerUnitX()),
                                             static_cast<double>((s.ymax - p.y) * w.CmPerUnitY())};
        };
        EXPECT_NEAR(static_cast<double>(w.CmPerUnitX() * 2 * s.halfWidth), static_cast<double>(c.widthCm),
                    1e-12);
        const auto first = cm(w.LinePlace({0.25L, 0.25L}));
        const auto second = cm(w.LinePlace({0.25L, 1.25L}));
        EXPECT_NEAR(first.first, 3 * PointCm, 1e-12);
        EXPECT_NEAR(first.second, 3 * PointCm, 1e-12);
        EXPECT_NEAR(second.second - first.second, 12 * PointCm, 1e-12);
        // A line far below the picture's height stands on its bottom edge, inside.
        const double heightCm = static_cast<double>((s.ymax - s.ymin) * w.CmPerUnitY());
        const auto low = cm(w.LinePlace({0, 1000}));
        EXPECT_NEAR(low.second, heightCm - 12 * PointCm, 1e-9);
        const auto right = cm(w.LinePlace({1000, 0}));
        EXPECT_LE(right.first, static_cast<double>(c.widthCm) + 1e-9);
    }
}

} // namespace
