// The PiCTeX writers: the exact lines of the header, trailer and writers, and the
// shading checked by the area it covers.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/NumberText.h"
#include "view/Pictex.h"
#include "view/ViewState.h"

namespace {

using namespace kv;

// Gives the four decimals seen in the expected lines, such as 0.8000.
std::string Fmt(Real v) {
    return FormatReal(v, 1, 4);
}

// Lines without their CR LF; fails when a line ends otherwise.
std::vector<std::string> Lines(const std::string& text) {
    // Empty text gives an empty list, which is how the cases expecting no output are compared.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The break below then ends the loop, and the unterminated rest is left
        // out of the result.
        EXPECT_NE(end, std::string::npos) << "a line without CR LF: " << text.substr(start);
        if (end == std::string::npos) break;
        std::string line = text.substr(start, end - start);
        // A bare LF would otherwise hide inside a line, since only the CR LF pair splits the text.
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        lines.push_back(line);
        start = end + 2;
    }
    return lines;
}

class Pictex : public ::testing::Test {
protected:
    void SetUp() override {
        view_.SetArea(TViewArea{0, 0, 500, 500, false});
        view_.Sync();
    }
    // Must stay declared before writer_, whose initializer uses it: members are built in the order
    // of declaration.
    TWorldView view_;
    TPictexWriter writer_{view_, Fmt};
};

TEST_F(Pictex, HeaderOfEveryModeLineByLine) {
    // Each font is defined only if its name is still undefined, so a surrounding document keeps
    // its own.
    const std::vector<std::string> fonts = {R"(\ifx\sevenrm\undefined\font\sevenrm = cmr7\fi)",
                                            R"(\ifx\tenrm\undefined\font\tenrm = cmr10\fi)"};
    // The view spans -5 to 5, so 8 cm over 10 units gives 0.8 cm per unit. The phantoms print
    // nothing but take up room at the four corners, which keeps the picture as large as the view
    // even when little is drawn.
    const std::vector<std::string> picture = {
        R"(\beginpicture)",
        R"(\setcoordinatesystem units <0.8000cm,0.8000cm>)",
        R"(\put {\phantom{.}} at -5.0000 -5.0000)",
        R"(\put {\phantom{.}} at -5.0000 5.0000)",
        R"(\put {\phantom{.}} at 5.0000 -5.0000)",
        R"(\put {\phantom{.}} at 5.0000 5.0000)",
        R"(\setlinear)",
    };
    // Modes 0 and 1 collect the picture in a box, so their trailer needs a closing brace after the
    // end of the picture; modes 2 and 3 open no box.
    struct Case {
        int mode;
        std::vector<std::string> head;
        std::vector<std::string> tail;
    } cases[] = {
        {0,
         {R"(\font\fiverm = cmr5)", fonts[0], fonts[1], R"(\input pictex)", R"(\setbox7=\vbox{)"},
         {R"(\endpicture)", "}"}},
        {1,
         {R"(\font\fiverm = cmr5)", fonts[0], fonts[1], R"(\input prepictex)", R"(\input pictex)",
          R"(\input postpictex)", R"(\setbox7=\vbox{)"},
         {R"(\endpicture)", "}"}},
        {2, {fonts[0], fonts[1], R"(\input pictex)"}, {R"(\endpicture)"}},
        // The picture alone, for a document that loads PiCTeX itself.
        {3, {fonts[0], fonts[1]}, {R"(\endpicture)"}},
    };
    for (const Case& c : cases) {
        TPictexWriter w(view_, Fmt);
        // 8 is the width in centimetres and 7 the box number, seen in the setbox line of modes 0
        // and 1. The result 0 means that nothing was wrong.
        EXPECT_EQ(w.WriteHeader(c.mode, 8, 7), 0);
        w.WriteTrailer();
        std::vector<std::string> expected = c.head;
        expected.insert(expected.end(), picture.begin(), picture.end());
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(Lines(w.Text()), expected) << "mode " << c.mode;
    }
}

TEST_F(Pictex, UnitsFollowTheAreaAndAUnitTheFormatCannotShowIsReported) {
    // A 400 × 200 area: half-height 2.5, the same scale both ways.
    view_.SetArea(TViewArea{0, 0, 400, 200, false});
    view_.Sync();
    TPictexWriter w(view_, Fmt);
    // The width still shows 10 units, so 8 cm again gives 0.8 cm per unit; the halved height must
    // not change the vertical unit.
    EXPECT_EQ(w.WriteHeader(3, 8, 1), 0);
    EXPECT_NE(w.Text().find("units <0.8000cm,0.8000cm>"), std::string::npos) << w.Text();

    // Without decimals the unit 0.8 shows as "1": 25 % off, told but written.
    TPictexWriter coarse(view_, [](Real v) { return FormatReal(v, 1, 0); });
    EXPECT_EQ(coarse.WriteHeader(3, 8, 1), CodeInconsistent);
    EXPECT_NE(coarse.Text().find("units <1cm,1cm>"), std::string::npos) << coarse.Text();
    // The header must run to its last line in spite of the error code, so the caller still gets a
    // usable text.
    EXPECT_NE(coarse.Text().find(R"(\setlinear)"), std::string::npos);
}

TEST_F(Pictex, WritersLineByLine) {
    writer_.WriteHeader(3, 8, 1);
    std::string header = writer_.TakeText();
    struct Case {
        const char* what;
        std::function<void(TPictexWriter&)> write;
        std::vector<std::string> expected;
    } cases[] = {
        {"rule",
         [](TPictexWriter& w) {
             w.Rule({0, 0}, {1, 0});
         },
         {R"(\putrule from 0.0000 0.0000 to 1.0000 0.0000)"}},
        {"rule leaving the view",
         [](TPictexWriter& w) {
             // x = 6 lies beyond the right edge at 5. The rule is dropped whole, not cut at the
             // edge as SegmentInset does.
             w.Rule({0, 0}, {6, 0});
         },
         {}},
        {"slanted segment",
         [](TPictexWriter& w) {
             w.Segment({0, 0}, {1, 2}, 0);
         },
         {R"(\plot 0.0000 0.0000 1.0000 2.0000 /)"}},
        {"vertical segment as a rule",
         [](TPictexWriter& w) {
             // Both ends have x = 1, so the segment becomes a rule instead of a plot.
             w.Segment({1, -1}, {1, 2}, 0);
         },
         {R"(\putrule from 1.0000 -1.0000 to 1.0000 2.0000)"}},
        {"dotted segment",
         [](TPictexWriter& w) {
             // The dotted style is set just for this segment: setsolid follows at once, so later
             // lines are not dotted.
             w.Segment({0, 0}, {1, 2}, 3);
         },
         {R"(\setdots <3pt>)", R"(\plot 0.0000 0.0000 1.0000 2.0000 /)", R"(\setsolid)"}},
        // A fifth of a pixel is 0.004 world units here.
        {"segment under a fifth of a pixel",
         [](TPictexWriter& w) {
             // The ends are about 0.0007 units apart, well below 0.004. Not even the line style
             // commands may appear.
             w.Segment({0, 0}, {0.0005L, 0.0005L}, 2);
         },
         {}},
        {"filled marker of size 4",
         [](TPictexWriter& w) {
             w.Point({1, 2}, 4, false);
         },
         {R"(\put {$\scriptstyle\bullet$} at 1.0000 2.0000)"}},
        {"open marker of size 2",
         [](TPictexWriter& w) {
             w.Point({1, 2}, 2, true);
         },
         {R"(\put {$\scriptscriptstyle\circ$} at 1.0000 2.0000)"}},
        {"marker of size 5",
         [](TPictexWriter& w) {
             w.Point({1, 2}, 5, false);
         },
         {R"(\put {$\bullet$} at 1.0000 2.0000)"}},
        {"marker of size 0",
         [](TPictexWriter& w) {
             // The smallest marker is a plain dot, even though an open one is asked for.
             w.Point({1, 2}, 0, true);
         },
         {R"(\put {\fiverm .} at 1.0000 2.0000)"}},
        {"text on top",
         [](TPictexWriter& w) {
             // The last argument puts the text in math mode, between dollar signs.
             w.Put("x^2", "[t]", {1, 2}, true);
         },
         {R"(\put {$x^2$} [t] at 1.0000 2.0000)"}},
        {"plain text",
         [](TPictexWriter& w) {
             // An empty position leaves two blanks before "at", because the blanks around it are
             // written regardless.
             w.Put("A", "", {1, 2}, false);
         },
         {R"(\put {A}  at 1.0000 2.0000)"}},
        {"line styles",
         [](TPictexWriter& w) {
             // Styles -1 and 0 write nothing, 1 to 4 one pattern each, and 5 falls back to solid.
             for (int style : {-1, 0, 1, 2, 3, 4, 5})
                 w.LineStyle(style, false);
             // The same style 2 that gave dashes above becomes solid when the second argument is
             // true.
             w.LineStyle(2, true);
         },
         {R"(\setdots<2pt>)", R"(\setdashes)", R"(\setdashpattern<10pt,2pt,3pt,2pt>)",
          R"(\setdashpattern<10pt,2pt,3pt,2pt,3pt,2pt>)", R"(\setsolid)", R"(\setsolid)"}},
        {"shade symbol",
         [](TPictexWriter& w) { w.ShadeSymbol(); },
         {R"(\setshadesymbol <z,z,z,z> ({\fiverm .}))"}},
        {"one-point polyline",
         [](TPictexWriter& w) {
             // A single point makes no line, so the plot command itself must not be left in the
             // text either.
             w.BeginPlot();
             w.PlotPoint({1, 1});
             w.EndPlot();
         },
         {}},
        {"two-point polyline",
         [](TPictexWriter& w) {
             w.BeginPlot();
             w.PlotPoint({1, 1});
             w.PlotPoint({2, 3});
             w.EndPlot();
         },
         {R"(\plot )", "1.0000 1.0000", "2.0000 3.0000", "/"}},
        // Radius 20 is 16 cm on paper, about 454 points: the arc command.
        {"arc below 512 points",
         [](TPictexWriter& w) {
             // The start point comes first, then the centre, then the angle in degrees. The arc
             // lies outside the view and is still written, unlike the rule above.
             w.Arc({20, 0}, {0, 0}, 90);
         },
         {R"(\circulararc 90.0000 degrees from 20.0000 0.0000 center at 0.0000 0.0000)"}},
    };
    for (const Case& c : cases) {
        // A new writer for each case keeps a line style or an open plot from reaching the next
        // one.
        TPictexWriter w(view_, Fmt);
        w.WriteHeader(3, 8, 1);
        // Drops the header, so that only the lines of the case are compared.
        w.TakeText();
        c.write(w);
        EXPECT_EQ(Lines(w.Text()), c.expected) << c.what;
    }
}

TEST_F(Pictex, ArcsFromRadius512PointsBecomeTwentyOnePointPolylines) {
    writer_.WriteHeader(3, 8, 1);
    writer_.TakeText();
    // Radius 25 is 20 cm, about 567 points.
    writer_.Arc({25, 0}, {0, 0}, 90);
    std::vector<std::string> lines = Lines(writer_.Text());
    // The plot command, 21 points and the closing slash. The points stand 90 / 20 = 4.5 degrees
    // apart, so the point with index 10, at lines[11], is the middle one.
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(lines.front(), R"(\plot )");
    EXPECT_EQ(lines[1], "25.0000 0.0000");
    EXPECT_EQ(lines[11], "17.6777 17.6777"); // half-way: 45°
    EXPECT_EQ(lines[21], "0.0000 25.0000");
    EXPECT_EQ(lines.back(), "/");
}

TEST_F(Pictex, LongPolylinesAreWrittenWhole) {
    // No header is needed for this, and the coordinates go far outside the view without being
    // clipped.
    writer_.BeginPlot();
    for (int i = 0; i < 100000; ++i)
        writer_.PlotPoint({i * 1e6L, -i * 1e6L});
    writer_.EndPlot();
    std::vector<std::string> lines = Lines(writer_.Text());
    // 100000 points plus the plot command and the closing slash; the last point, i = 99999, is
    // therefore lines[100000].
    ASSERT_EQ(lines.size(), 100002u);
    EXPECT_EQ(lines[100000], FormatReal(99999e6L, 1, 4) + " " + FormatReal(-99999e6L, 1, 4));
    EXPECT_EQ(lines.back(), "/");
}

TEST_F(Pictex, InsetSegmentsLoseTheEndGapAtBothEnds) {
    writer_.SetEndGap(0.5L);
    // The gap comes off each end: -2 + 0.5 = -1.5 and 2 - 0.5 = 1.5. For the next segment,
    // clipping to -5 and 5 has to come first, or the gap would be lost outside the view instead of
    // giving -4.5 and 4.5.
    writer_.SegmentInset({-2, 0}, {2, 0});
    // From outside the view: clipped to it first.
    writer_.SegmentInset({-20, 1}, {20, 1});
    // Shorter than twice the gap: the ends cross over, as drawn.
    writer_.SegmentInset({0, 3}, {0.5L, 3});
    writer_.SegmentInset({7, 7}, {8, 8}); // wholly outside
    EXPECT_EQ(Lines(writer_.Text()),
              (std::vector<std::string>{R"(\putrule from -1.5000 0.0000 to 1.5000 0.0000)",
                                        R"(\putrule from -4.5000 1.0000 to 4.5000 1.0000)",
                                        R"(\putrule from 0.5000 3.0000 to 0.0000 3.0000)"}));
}

TEST(PictexShadeSpan, DarknessOfThePalette) {
    // The span is the distance between shade symbols in points, so a larger one looks lighter;
    // colour 0 has the tightest here.
    struct {
        int colour;
        Real span;
    } cases[] = {{0, 1.00L}, {3, 1.92L}, {23, 1.04L}, {2, 1.76L}, {24, 1.32L}, {17, 1.08L}};
    for (const auto& c : cases)
        EXPECT_NEAR(static_cast<double>(PictexShadeSpan(c.colour)), static_cast<double>(c.span), 1e-15)
            << c.colour;
}

// --- shading ----------------------------------------------------------------------------

struct TTrapezoids {
    Real area = 0;
    int commands = 0;
    // Turns false on any line that does not fit the command format, and stays false.
    bool ok = true;
};

// Sums the strips of every shade command: x, low and high on each line, the first
// after the command word, the command ending with "/". With `exchanged` the
// strips are horizontal and their coordinates swapped, which keeps the area.
TTrapezoids ShadedArea(const std::string& text, const std::string& word) {
    TTrapezoids t;
    bool open = false;
    Real px = 0, pl = 0, ph = 0;
    bool have = false;
    for (const std::string& line : Lines(text)) {
        std::istringstream in(line);
        std::string first;
        in >> first;
        // The grid line sets only the density and holds no strip.
        if (first == R"(\setshadegrid)") continue;
        if (first == word) {
            open = true;
            // Forgets the previous line, so no strip is counted between the end of one command and
            // the start of the next.
            have = false;
            ++t.commands;
        } else if (first == "/") {
            open = false;
            continue;
        } else {
            // The word just read was already the x coordinate, so the line is read again from its
            // start. After a command word the stream is left where it is, at the first number.
            in.seekg(0);
        }
        if (!open) {
            t.ok = false;
            continue;
        }
        long double x, lo, hi;
        if (!(in >> x >> lo >> hi)) {
            t.ok = false;
            continue;
        }
        // The coordinates have six decimals, so where the two edges meet rounding may put low just
        // above high.
        if (lo > hi + 1e-6) t.ok = false;
        // The trapezoid between two neighbouring lines: width times the mean of both heights. For
        // the unit square this is 1 * ((1 + 1) - (0 + 0)) / 2 = 1.
        if (have) t.area += (x - px) * ((ph + hi) - (pl + lo)) / 2;
        px = x;
        pl = lo;
        ph = hi;
        have = true;
    }
    // The last command was never closed with a slash.
    if (open) t.ok = false;
    return t;
}

Real Shoelace(const std::vector<TVec2>& p) {
    Real s = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const TVec2& a = p[i];
        const TVec2& b = p[(i + 1) % p.size()];
        s += a.x * b.y - b.x * a.y;
    }
    // The sum is negative for clockwise points, so the absolute value makes both orientations give
    // the same area.
    return std::fabs(s) / 2;
}

TEST_F(Pictex, TheUnitSquareShadedVertically) {
    const TVec2 square[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_TRUE(writer_.Shade(square, 4, true, 0));
    // Shading uses its own number format, seven decimals for the span and six for the coordinates,
    // not the four of Fmt.
    EXPECT_EQ(Lines(writer_.Text()), (std::vector<std::string>{R"(\setshadegrid span <1.0000000pt>)",
                                                               R"(\vshade 0.000000 0.000000 1.000000)",
                                                               " 1.000000 0.000000 1.000000", " /"}));
}

TEST_F(Pictex, ShadingCoversThePolygonsArea) {
    std::vector<std::vector<TVec2>> polygons;
    // Convex: regular polygons turned a little, both orientations.
    for (int n : {3, 5, 8, 17}) {
        std::vector<TVec2> p, q;
        for (int k = 0; k < n; ++k) {
            // The turn by 0.3 radians keeps every side off the vertical and the horizontal, so
            // these polygons test slanted edges only.
            Real a = 0.3L + 2 * PiDouble * k / n;
            p.push_back({2 * std::cos(a), 1.5L * std::sin(a)});
        }
        q.assign(p.rbegin(), p.rend());
        polygons.push_back(p);
        polygons.push_back(q);
    }
    // Monotone in x and in y, but not convex: a saw-toothed top.
    polygons.push_back({{0, 0}, {4, 0}, {4, 2}, {3, 1}, {2, 2.5L}, {1, 1}, {0, 2}});
    // A step: vertical edges inside the chains start new commands.
    polygons.push_back({{0, 0}, {1, 0}, {1, 0.5L}, {2, 0.5L}, {2, 2}, {0, 2}});
    for (const auto& p : polygons) {
        for (bool vertical : {true, false}) {
            TPictexWriter w(view_, Fmt);
            const char* word = vertical ? R"(\vshade)" : R"(\hshade)";
            // A refusal is accepted for horizontal strips only; every polygon here must shade
            // vertically.
            if (!w.Shade(p.data(), static_cast<int>(p.size()), vertical, 5)) {
                // Only the saw-tooth is not monotone across the strips.
                EXPECT_FALSE(vertical) << p.size() << " points";
                continue;
            }
            TTrapezoids t = ShadedArea(w.Text(), word);
            EXPECT_TRUE(t.ok) << w.Text();
            // Allows for the rounding of the coordinates to six decimals, which adds up over the
            // strips.
            EXPECT_NEAR(static_cast<double>(t.area), static_cast<double>(Shoelace(p)), 2e-5)
                << p.size() << " points, vertical " << vertical << "\n"
                << w.Text();
        }
    }
}

TEST_F(Pictex, ShapesThatCannotBeShadedWriteNothing) {
    // A C shape is not monotone in x; a segment and a sliver have no width.
    const std::vector<std::vector<TVec2>> shapes = {
        {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 2}, {3, 2}, {3, 3}, {0, 3}},
        {{0, 0}, {1, 1}},
        {{1, 0}, {1, 1}, {1, 2}},
    };
    // At x = 2 the C covers y from 0 to 1 and from 2 to 3, but a shade line can hold just one low
    // and one high value.
    for (const auto& s : shapes) {
        TPictexWriter w(view_, Fmt);
        EXPECT_FALSE(w.Shade(s.data(), static_cast<int>(s.size()), true, 5));
        // Not even the grid line may be left behind when the shape is refused.
        EXPECT_EQ(w.Text(), "");
    }
    // White is never shaded.
    const TVec2 square[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The same square is shaded with colour 0 in an earlier test, so here the colour alone causes
    // the refusal.
    EXPECT_FALSE(writer_.Shade(square, 4, true, 1));
    EXPECT_EQ(writer_.Text(), "");
}

} // namespace
