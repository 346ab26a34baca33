/*
 * Appends PiCTeX commands to one string, text_, which the owner collects with TakeText.
 * WriteHeader comes first, because it stores the mode and the width on which the trailer, the
 * centimetre scales and the test for large arcs depend. Polylines gather apart in plot_ until
 * EndPlot accepts or drops them. Shade likewise builds its strips in a local string and appends
 * them only once the whole polygon has been swept.
 */
#include "view/Pictex.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "view/Clip.h"
#include "view/ViewState.h"

namespace kv {

namespace {

constexpr const char* CrLf = "\r\n";
// The baseline distance of TeX's 10-point type, in centimetres.
constexpr Real TexLineCm = 12 / 72.27L * 2.54L;
// Two x values no further apart than this count as equal, so an edge between them is vertical to
// the shading code.
constexpr Real ShadeTolerance = 1e-13L;
// Two written x of one shading closer than this make PiCTeX divide by almost zero.
constexpr Real ShadeMinStep = 0.0001L;

// Darkness rank of the palette colours 2 to 24, by (colour - 2) mod 23.
constexpr int ShadeRank[23] = {5, 1,  7,  8,  14, 17, 11, 9,  19, 4,  6, 18,
                               3, 11, 12, 22, 2,  13, 15, 20, 21, 23, 16};

std::string ShadeNumber(Real v) {
    return FormatReal(v, 8, 6);
}

} // namespace

// Each rank takes 0.04 points off the span, so higher ranks shade more densely. Colour 0 has rank
// 24 and gives 1.00; colour 2 has index 0, rank 5 and gives 1.76.
Real PictexShadeSpan(int colour) {
    int rank = 24;
    if (colour != 0) {
        int index = (colour - 2) % 23;
        // The remainder of a negative number is negative in C++: colour 1 gives -1, which becomes
        // 22 here and stays inside the table.
        if (index < 0) index += 23;
        rank = ShadeRank[index];
    }
    return 1.96L - 0.04L * rank;
}

TPictexWriter::TPictexWriter(const TWorldView& view, TFormat format)
    : view_(view), format_(std::move(format)) {}

// The swap leaves text_ empty, so a second call returns only what was written since. Mode, width,
// prefix and any open plot are kept.
std::string TPictexWriter::TakeText() {
    std::string text;
    text.swap(text_);
    return text;
}

void TPictexWriter::Line(std::string_view line, bool command) {
    if (command) text_ += prefix_;
    text_ += line;
    text_ += CrLf;
}

void TPictexWriter::Coordinates(std::string& out, TVec2 p) const {
    out += X(p.x);
    out += ' ';
    out += X(p.y);
}

// --- header and trailer -----------------------------------------------------------------

int16_t TPictexWriter::WriteHeader(int mode, Real width, int boxNumber) {
    // Stored before anything else because CmPerUnitX and CmPerUnitY below read width_, and
    // WriteTrailer later needs mode_ to know whether a box is open.
    mode_ = mode;
    width_ = width;
    const std::string& p = prefix_;
    const bool boxed = mode == PictexTexOnly || mode == PictexLatexOnly;
    if (boxed) Line("font" + p + "fiverm = cmr5");
    // Thick plot symbols use \sevenrm and \tenrm, which LaTeX does not define;
    // where they exist these lines change nothing.
    Line("ifx" + p + "sevenrm" + p + "undefined" + p + "font" + p + "sevenrm = cmr7" + p + "fi");
    Line("ifx" + p + "tenrm" + p + "undefined" + p + "font" + p + "tenrm = cmr10" + p + "fi");
    if (mode == PictexLatexOnly) Line("input prepictex");
    if (mode != PictexTexInsertable) Line("input pictex");
    if (mode == PictexLatexOnly) Line("input postpictex");
    // The brace opened here stays open over the whole picture until WriteTrailer closes it.
    if (boxed) Line("setbox" + std::to_string(boxNumber) + "=" + p + "vbox{");
    Line("beginpicture");

    const TViewState& s = view_.State();
    int16_t code = 0;
    Real ux = CmPerUnitX();
    std::string uxText = X(ux);
    // The formatted text is read back because TeX sees only those digits. With width 8 and
    // halfWidth 5 the unit is 0.8 cm; if the format shows "0.8" the ratio is 1, but if it rounds
    // to "1" the ratio is 1.25 and the code is set. The negated comparison also catches a NaN.
    Real shown = ParseReal(uxText);
    if (!(std::fabs(shown * 2 * s.halfWidth / width - 1) <= 0.1L)) code = CodeInconsistent;
    Line("setcoordinatesystem units <" + uxText + "cm," + X(CmPerUnitY()) + "cm>");

    // An invisible dot in each corner makes PiCTeX give the picture the full size of the view,
    // even when the drawing fills only part of it.
    const TVec2 corners[4] = {{s.xmin, s.ymin}, {s.xmin, s.ymax}, {s.xmax, s.ymin}, {s.xmax, s.ymax}};
    for (const TVec2& c : corners) {
        std::string line = "put {" + p + "phantom{.}} at ";
        Coordinates(line, c);
        Line(line);
    }
    Line("setlinear");
    return code;
}

Real TPictexWriter::CmPerUnitX() const {
    return width_ * 0.5L / view_.State().halfWidth;
}

// The paper height follows the proportions of the window area, and half of it is shared among
// halfHeight units. Width 8, an area of 400 by 300 and halfHeight 3 give 4 * 300 / (400 * 3) = 1
// cm per unit.
Real TPictexWriter::CmPerUnitY() const {
    const TViewArea& area = view_.Area();
    return width_ * 0.5L * area.height / (static_cast<Real>(area.width) * view_.State().halfHeight);
}

TVec2 TPictexWriter::LinePlace(TVec2 lines) const {
    const TViewState& s = view_.State();
    const Real ux = CmPerUnitX(), uy = CmPerUnitY();
    // Written as a negated test so that a NaN scale also ends here, at the top-left corner,
    // instead of reaching the divisions below.
    if (!(ux > 0 && uy > 0 && std::isfinite(ux) && std::isfinite(uy))) return {s.xmin, s.ymax};
    const Real x = s.xmin + std::max(lines.x, Real(0)) * TexLineCm / ux;
    const Real y = s.ymax - std::max(lines.y, Real(0)) * TexLineCm / uy;
    // y stops one line above the bottom edge, so that a line of text still fits beneath the
    // returned place.
    return {std::min(x, s.xmax), std::max(y, s.ymin + TexLineCm / uy)};
}

void TPictexWriter::WriteTrailer() {
    Line("endpicture");
    // The brace goes out without the prefix: with a backslash TeX would take it for a printed
    // brace and leave the box open.
    if (mode_ == PictexTexOnly || mode_ == PictexLatexOnly) Line("}", false);
}

// The result is a root of squared pixels turned into world units by the last factor. An "M" of 13
// by 9 pixels gives sqrt(0.4 * 250) = 10 pixels, times the proportion.
Real TPictexWriter::EndGapFor(int mWidth, int mHeight, Real proportion, Real unitsPerPixelX) {
    Real w = mWidth, h = mHeight;
    return std::sqrt(0.4L * (w * w + h * h)) * proportion * unitsPerPixelX;
}

// --- lines --------------------------------------------------------------------------------

void TPictexWriter::Rule(TVec2 p, TVec2 q) {
    if (!view_.IsInView(p) || !view_.IsInView(q)) return;
    std::string line = "putrule from ";
    Coordinates(line, p);
    line += " to ";
    Coordinates(line, q);
    Line(line);
}

void TPictexWriter::Segment(TVec2 p, TVec2 q, int dotSize) {
    // Length is measured as the sum of the x and y distances, which needs no root; both are
    // compared with the x size of a pixel.
    if (5 * (std::fabs(p.x - q.x) + std::fabs(p.y - q.y)) < view_.State().unitsPerPixelX) return;
    if (dotSize > 0) Line("setdots <" + std::to_string(dotSize) + "pt>");
    if (std::fabs(q.x - p.x) < Eps || std::fabs(q.y - p.y) < Eps) {
        Rule(p, q);
    } else {
        std::string line = "plot ";
        Coordinates(line, p);
        line += ' ';
        Coordinates(line, q);
        line += " /";
        Line(line);
    }
    // The dot setting would otherwise stay in force for the following lines. The style after a
    // dotted segment is therefore solid, whatever LineStyle had chosen before.
    if (dotSize > 0) Line("setsolid");
}

// Clipping comes before shortening, so the gap also appears where the edge of the view cuts the
// segment. With a gap of 1, a visible piece from (0,0) to (10,0) has f = 0.1 and is drawn from
// (1,0) to (9,0).
void TPictexWriter::SegmentInset(TVec2 p, TVec2 q) {
    if (!view_.IsInView(p) || !view_.IsInView(q)) {
        const TViewState& s = view_.State();
        TRealRect rect{s.xmin, s.xmax, s.ymin, s.ymax};
        if (!ClipSegmentToRect(rect, p, q, false)) return;
    }
    TVec2 d{q.x - p.x, q.y - p.y};
    Real square = d.x * d.x + d.y * d.y;
    Real length = square < Eps ? 0 : std::sqrt(square);
    // A piece without length has no direction, and the division below would fail.
    if (length < Eps) return;
    Real f = endGap_ / length;
    p = TVec2{p.x + f * d.x, p.y + f * d.y};
    q = TVec2{q.x - f * d.x, q.y - f * d.y};
    Segment(p, q, 0);
}

// --- polylines and arcs -------------------------------------------------------------------

void TPictexWriter::BeginPlot() {
    plot_ = prefix_ + "plot " + CrLf;
    plotCount_ = 0;
}

void TPictexWriter::PlotPoint(TVec2 p) {
    // A caller may leave out BeginPlot: an empty plot_ means that no polyline is open.
    if (plot_.empty()) BeginPlot();
    Coordinates(plot_, p);
    plot_ += CrLf;
    ++plotCount_;
}

void TPictexWriter::EndPlot() {
    // The command was held back in plot_ because the number of points is known only now. The slash
    // ends PiCTeX's point list.
    if (plotCount_ > 1) {
        text_ += plot_;
        text_ += "/";
        text_ += CrLf;
    }
    plot_.clear();
    plotCount_ = 0;
}

// ArcAsPlot both decides and, for a large arc, writes; the arc command follows only when it
// returns false.
void TPictexWriter::Arc(TVec2 start, TVec2 centre, Real degrees) {
    if (ArcAsPlot(centre, start, degrees)) return;
    std::string line = "circulararc " + X(degrees) + " degrees from ";
    Coordinates(line, start);
    line += " center at ";
    Coordinates(line, centre);
    Line(line);
}

bool TPictexWriter::ArcAsPlot(TVec2 centre, TVec2 start, Real degrees) {
    Real r = Vec2Distance(&centre, &start);
    // PiCTeX's arc command fails for radii of 512 points and more on paper.
    if (r * 14.18L * width_ / view_.State().halfWidth < 512) return false;
    TVec2 v{start.x - centre.x, start.y - centre.y};
    // A twentieth of the angle in radians: degrees * pi / 180 / 20. An arc of 90 degrees is turned
    // by 4.5 degrees per step.
    Real step = degrees * PiDouble / 3600;
    BeginPlot();
    PlotPoint(start);
    for (int i = 0; i < 20; ++i) {
        Vec2Rotate(&v, step);
        PlotPoint(TVec2{centre.x + v.x, centre.y + v.y});
    }
    EndPlot();
    return true;
}

// --- points and texts ---------------------------------------------------------------------

std::string TPictexWriter::MarkerHead(int size, bool open) const {
    std::string head = prefix_ + "put {";
    if (size <= 0) return head + prefix_ + "fiverm .} at ";
    head += '$';
    // Sizes 1 and 2 take the smallest math style, 3 and 4 the next, and from 5 on the marker has
    // normal size. The dollar opened above is closed together with the symbol.
    if (size < 3)
        head += prefix_ + "scriptscriptstyle";
    else if (size < 5)
        head += prefix_ + "scriptstyle";
    head += prefix_ + (open ? "circ$} at " : "bullet$} at ");
    return head;
}

void TPictexWriter::Point(TVec2 p, int size, bool open) {
    std::string line = MarkerHead(size, open);
    Coordinates(line, p);
    // MarkerHead already starts with the prefix, so the text is appended directly; Line with its
    // default would put a second one before it.
    text_ += line;
    text_ += CrLf;
}

// The text is inserted unchanged, so characters special to TeX keep their effect and braces in it
// must balance.
void TPictexWriter::Put(std::string_view text, std::string_view orientation, TVec2 p, bool dollar) {
    std::string line = "put {";
    if (dollar) line += '$';
    line += text;
    if (dollar) line += '$';
    line += "} ";
    line += orientation;
    line += " at ";
    Coordinates(line, p);
    Line(line);
}

void TPictexWriter::LineStyle(int style, bool forceSolid) {
    // Nothing is written here, so the line pattern set last stays in force.
    if (style <= 0) return;
    const char* word = "setsolid";
    if (!forceSolid) {
        switch (style) {
        case 1:
            word = "setdots<2pt>";
            break;
        case 2:
            word = "setdashes";
            break;
        case 3:
            word = "setdashpattern<10pt,2pt,3pt,2pt>";
            break;
        case 4:
            word = "setdashpattern<10pt,2pt,3pt,2pt,3pt,2pt>";
            break;
        default:
            break;
        }
    }
    Line(word);
}

// --- shading ------------------------------------------------------------------------------

void TPictexWriter::ShadeSymbol() {
    Line("setshadesymbol <z,z,z,z> ({" + prefix_ + "fiverm .})");
}

bool TPictexWriter::ShadeGrid(int colour) {
    if (colour == 1) return false;
    Line("setshadegrid span <" + FormatReal(PictexShadeSpan(colour), 9, 7) + "pt>");
    return true;
}

// Sweeps the polygon from its smallest to its largest x. The outline is split into a lower and an
// upper chain, both running left to right, and at every vertex of either chain one triple "x low
// high" is written, the other chain being interpolated there. The square (0,0), (1,0), (1,1),
// (0,1) gives the triples 0 0 1 and 1 0 1. Since the text is built in out, a failure halfway
// leaves no partial strip command in text_.
bool TPictexWriter::Shade(const TVec2* points, int n, bool vertical, int colour) {
    if (n <= 2) return false;
    // The strips run along x; for horizontal ones x and y trade places.
    std::vector<TVec2> pts(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        pts[k] = vertical ? points[k] : TVec2{points[k].y, points[k].x};
    // Wraps an index in either direction, because the chains run past n and one of them goes
    // backward: with n = 5, index 6 is point 1 and -1 is point 4.
    auto at = [&](int k) -> const TVec2& { return pts[static_cast<size_t>(((k % n) + n) % n)]; };

    Real smallest = FarAway, largest = -FarAway;
    int m = 0;
    for (int k = 0; k < n; ++k) {
        if (pts[k].x < smallest) {
            smallest = pts[k].x;
            m = k;
        }
        if (pts[k].x > largest) largest = pts[k].x;
    }
    // A polygon without extent in x has no strips.
    if (largest < smallest + ShadeTolerance) return false;
    auto atSmallest = [&](int k) { return std::fabs(at(k).x - smallest) <= ShadeTolerance; };
    auto atLargest = [&](int k) { return std::fabs(at(k).x - largest) <= ShadeTolerance; };

    // The ends of the left edge: i going forward from m, o going backward from m + n.
    int i = m;
    // Both walks end at the two corners of a vertical left edge. In the unit square starting at
    // (0,0), m = 0, i stays 0 and o goes from 4 to 3, the point (0,1). The bounds stop the walks
    // from circling the polygon.
    while (i + 1 < m + n && atSmallest(i + 1))
        ++i;
    int o = m + n;
    while (o - 1 > i && atSmallest(o - 1))
        --o;

    // x-monotone: x turns round exactly twice going once about the polygon.
    int changes = 0, direction = 1;
    // The bound is inclusive so that the first edge is seen again at the end, which counts the
    // turn at the left. The square changes direction at its right side and again at k = i + n,
    // making 2. Vertical edges count for neither direction.
    for (int k = i; k <= i + n; ++k) {
        Real dx = at(k + 1).x - at(k).x;
        if (dx < -ShadeTolerance && direction > 0) {
            ++changes;
            direction = -1;
        } else if (dx > ShadeTolerance && direction < 0) {
            ++changes;
            direction = 1;
        }
    }

    // Which chain runs below (smaller y, or smaller x once exchanged).
    int lowerStart = i, lowerStep = 1, upperStart = o, upperStep = -1;
    // The neighbours of the two left corners decide. In the square, point 1 has y 0 and point 2
    // has y 1, so the chain going forward from i is the lower one.
    if (!(at(i + 1).y < at(o - 1).y)) std::swap(lowerStart, upperStart), std::swap(lowerStep, upperStep);
    auto chainLength = [&](int start, int step) {
        int steps = 0;
        // The limit n ends the search if no point of the right edge is met. A chain stops at its
        // first such point, so a vertical right edge is never walked.
        while (steps < n && !atLargest(start + steps * step))
            ++steps;
        return steps;
    };
    int lowerSteps = chainLength(lowerStart, lowerStep);
    int upperSteps = chainLength(upperStart, upperStep);
    // Tested before ShadeGrid, so a polygon refused here has written nothing at all.
    if (lowerSteps < 1 || upperSteps < 1 || changes != 2) return false;
    if (!ShadeGrid(colour)) return false;

    const std::string word = prefix_ + (vertical ? "vshade" : "hshade");
    std::string out;
    out.reserve(static_cast<size_t>(n) * 50 + 1000);
    int li = 0, ui = 0; // steps taken along each chain
    auto lower = [&](int k) { return at(lowerStart + k * lowerStep); };
    auto upper = [&](int k) { return at(upperStart + k * upperStep); };
    // y of a chain at x on its current step (the step's start y for a short step).
    auto yOn = [](const TVec2& a, const TVec2& b, Real x) {
        Real dx = b.x - a.x;
        // A nearly vertical step would divide by almost zero. Otherwise this interpolates: from
        // (0,0) to (4,2), x = 1 gives 0.5.
        if (std::fabs(dx) < Eps) return a.y;
        return a.y + (x - a.x) * (b.y - a.y) / dx;
    };
    Real x = lower(0).x;
    Real ylow = lower(0).y, yhigh = upper(0).y;
    if (ylow > yhigh) return false;
    out += word + " " + ShadeNumber(x) + " " + ShadeNumber(ylow) + " " + ShadeNumber(yhigh) + CrLf;
    Real lastX = x;
    while (li < lowerSteps || ui < upperSteps) {
        // Vertical edges end the command; the next one starts where they lead.
        bool jumped = false;
        // A vertical edge moves a chain on without changing x, so a second triple at the same x
        // would follow. Such edges are skipped first, and the command is restarted at this x with
        // the new heights.
        while (li < lowerSteps && std::fabs(lower(li + 1).x - lower(li).x) <= ShadeTolerance) {
            ++li;
            jumped = true;
        }
        while (ui < upperSteps && std::fabs(upper(ui + 1).x - upper(ui).x) <= ShadeTolerance) {
            ++ui;
            jumped = true;
        }
        if (jumped) {
            ylow = li < lowerSteps ? yOn(lower(li), lower(li + 1), x) : lower(lowerSteps).y;
            yhigh = ui < upperSteps ? yOn(upper(ui), upper(ui + 1), x) : upper(upperSteps).y;
            if (ylow > yhigh) return false;
            out += " /";
            out += CrLf;
            out += word + " " + ShadeNumber(x) + " " + ShadeNumber(ylow) + " " + ShadeNumber(yhigh) + CrLf;
            // Both chains are finished and only the closing slash after the loop is left to write.
            if (li >= lowerSteps && ui >= upperSteps) break;
            continue;
        }
        if (li >= lowerSteps || ui >= upperSteps) {
            // One chain is at the right end: the other must be too (within the tolerance).
            if (li < lowerSteps) ++li;
            if (ui < upperSteps) ++ui;
            x = std::max(lower(li).x, upper(ui).x);
            ylow = lower(li).y;
            yhigh = upper(ui).y;
        } else {
            // The chain whose next vertex comes first advances, and the other one is interpolated
            // at that x. With next vertices at 3 below and 5 above, the triple is written at 3 and
            // the upper chain stays on its step.
            Real xl = lower(li + 1).x, xu = upper(ui + 1).x;
            if (std::fabs(xl - xu) <= ShadeTolerance) {
                ++li;
                ++ui;
                x = xl;
                ylow = lower(li).y;
                yhigh = upper(ui).y;
            } else if (xl < xu) {
                ++li;
                x = xl;
                ylow = lower(li).y;
                yhigh = yOn(upper(ui), upper(ui + 1), x);
            } else {
                ++ui;
                x = xu;
                yhigh = upper(ui).y;
                ylow = yOn(lower(li), lower(li + 1), x);
            }
        }
        // Crossed chains or steps too narrow for PiCTeX give up the whole shading, not just this
        // strip.
        if (ylow > yhigh || std::fabs(x - lastX) < ShadeMinStep) return false;
        out += " " + ShadeNumber(x) + " " + ShadeNumber(ylow) + " " + ShadeNumber(yhigh) + CrLf;
        lastX = x;
    }
    out += " /";
    out += CrLf;
    text_ += out;
    return true;
}

} // namespace kv
