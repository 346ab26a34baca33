#pragma once
// The PiCTeX writer of a graphic window: the picture as TeX source for the PiCTeX
// macros. An export writes a header with the coordinate system, then the
// window's ordinary painting code calls these writers instead of the device,
// then the trailer. The text collects in memory (it grows as needed: a polyline
// or a shading has no size limit); the window writes it to the file at the end,
// so a failed write can be told apart from a finished one.
//
// Every line ends with CR LF. World coordinates go through the window's number
// format; shading coordinates through FormatReal(8, 6).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "kernel/MessageCodes.h"
#include "kernel/NumberText.h"
#include "kernel/Vec2.h"

namespace kv {

class TWorldView;

enum TPictexMode : int16_t {
    PictexTexOnly = 0,       // "somente TeX": a box of plain TeX
    PictexLatexOnly = 1,     // "somente LaTeX2e": a box for LaTeX
    PictexTexCompilable = 2, // "TeX compilável": input pictex, no box
    PictexTexInsertable = 3, // "TeX inserível": the picture alone
};

class TPictexWriter {
public:
    using TFormat = std::function<std::string(Real)>;

    // `format` is the window's number format; the view gives the corners, the
    // half-width and the area (for the units and the in-view tests).
    TPictexWriter(const TWorldView& view, TFormat format);

    // --- whole export ---
    // The header: fonts and inputs for the mode, the box (modes 0 and 1), the
    // picture, the coordinate system for a picture `width` centimetres wide, the
    // four view corners and linear interpolation. Returns 6 when the number format
    // shows the x unit more than 10 % off (the header is written all the same).
    int16_t WriteHeader(int mode, Real width, int boxNumber);
    // The end of the picture, and of the box in modes 0 and 1.
    void WriteTrailer();
    // World length by which inset segments are shortened at both ends:
    // sqrt(0.4 (w² + h²)) × proportion × units per pixel x for the extent w × h of
    // "M" in the window's first font.
    static Real EndGapFor(int mWidth, int mHeight, Real proportion, Real unitsPerPixelX);
    void SetEndGap(Real gap) { endGap_ = gap; }
    // Written before every control word; a single backslash unless changed.
    void SetCommandPrefix(std::string prefix) { prefix_ = std::move(prefix); }
    const std::string& CommandPrefix() const { return prefix_; }

    const std::string& Text() const { return text_; }
    std::string TakeText();

    // --- writers ---
    // A rule between two points, only when both are in view.
    void Rule(TVec2 p, TVec2 q);
    // A segment (axis-parallel ones as rules), dotted with `dotSize` points when
    // positive; nothing when shorter than a fifth of a pixel.
    void Segment(TVec2 p, TVec2 q, int dotSize);
    // The part of a segment in view, shortened by the end gap at both ends.
    void SegmentInset(TVec2 p, TVec2 q);
    // A polyline: written only when it holds more than one point.
    void BeginPlot();
    void PlotPoint(TVec2 p);
    void EndPlot();
    // An arc from `start` about `centre` through `degrees`; large arcs as polylines.
    void Arc(TVec2 start, TVec2 centre, Real degrees);
    // True when the arc was too large for the arc command (radius of 512 points
    // or more on paper) and was written as a 21-point polyline.
    bool ArcAsPlot(TVec2 centre, TVec2 start, Real degrees);
    // "put {" and the marker of a point of the given size (open: a circle).
    std::string MarkerHead(int size, bool open) const;
    void Point(TVec2 p, int size, bool open);
    // A text at p with orientation "[t]", "[r]" or ""; in math mode when `dollar`.
    void Put(std::string_view text, std::string_view orientation, TVec2 p, bool dollar);
    // 1 dotted, 2 dashed, 3 dash-dot, 4 dash-dot-dot, other positive solid; nothing
    // for 0 and below.
    void LineStyle(int style, bool forceSolid);
    void ShadeSymbol();
    // The shading density of a palette colour; false (nothing written) for white.
    bool ShadeGrid(int colour);
    // A filled polygon as vertical strips (horizontal when `vertical` is false);
    // false and nothing but possibly the shade-grid line written when the polygon
    // is not monotone in that direction.
    bool Shade(const TVec2* points, int n, bool vertical, int colour);
    // One line as it stands, with the command prefix before it when `command`.
    void Line(std::string_view line, bool command = true);

    int Mode() const { return mode_; }
    Real Width() const { return width_; }
    // Centimetres on paper of a world unit, across and up (after the header).
    Real CmPerUnitX() const;
    Real CmPerUnitY() const;
    // The place of a text `lines` lines of the picture's 10-point type (12-point
    // lines) right of and below the picture's top-left corner, its line kept
    // inside the picture.
    TVec2 LinePlace(TVec2 lines) const;

    // "x y" in the writer's number format, appended.
    void Coordinates(std::string& out, TVec2 p) const;

private:
    std::string X(Real x) const { return format_(x); }

    const TWorldView& view_;
    TFormat format_;
    std::string prefix_ = "\\";
    std::string text_;
    std::string plot_;
    int plotCount_ = 0;
    int mode_ = PictexTexOnly;
    Real width_ = 8;
    Real endGap_ = 0;
};

// Span in points of the shading grid of a palette colour (0 black is densest).
Real PictexShadeSpan(int colour);

} // namespace kv
