#pragma once
// The world view of a graphic window: the rectangle of the plane shown in the
// drawing area, the conversions between world points and pixels, the clipping of
// world segments to the view, the stack of earlier views, zoom and pan, and the
// plane of space a window keeps for the solid levels.
//
// TWorldView owns no window. The window level keeps one, tells it the drawing
// area, forwards its view operations to it and adds what a window does after a
// change (its own sync hook, invalidating, marking the document modified).
//
// World y grows upward and pixel y downward.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/MessageCodes.h"
#include "kernel/NumberText.h"
#include "kernel/SmallRecords.h"
#include "kernel/Vec2.h"
#include "kernel/Vec3.h"
#include "platform/DcTypes.h"
#include "view/Clip.h"

namespace kv {

class TDeviceContext;

// No centre or half-size of a view, and no typed number, may go beyond this.
inline constexpr Real ViewLimit = 1e300L;

struct TViewState {
    TVec2 centre{0, 0};
    Real halfWidth = 5, halfHeight = 5;
    Real unitsPerPixelX = 0.02L, unitsPerPixelY = 0.02L;
    Real pixelsPerUnitX = 50, pixelsPerUnitY = 50;
    // Tick, grid and polar-ring step of the axes layer.
    Real tickIntervalX = 1, tickIntervalY = 1;
    // Origin of tick and grid counting; never changed.
    TVec2 gridOrigin{0, 0};
    Real xmin = -5, xmax = 5, ymin = -5, ymax = 5;
    // Units per pixel y / units per pixel x.
    Real aspect = 1;
    Real zoomFactor = 1.01L;
    // Fraction of the view's width or height moved by one pan step.
    Real panStep = 0.01L;
    // Valid only once planeSet is true.
    TPlane plane;
    bool planeSet = false;
    // True: the corners are the master values and the aspect follows the area;
    // false: centre and half-width are, and the aspect is kept.
    bool cornerMode = false;
    int16_t pointSize = 4;
    // Set by the painter after a full paint; every view change clears it.
    bool viewUnchanged = false;
    // Set when an axis or grid setting changed; the axes layer clears it.
    bool axesChanged = false;
};

// One saved view: the corners in corner mode, else centre x, centre y,
// half-width and half-height.
struct TViewNode {
    Real values[4] = {0, 0, 0, 0};
    bool cornerMode = false;
    Real aspect = 1;
};

// The pixels the view is drawn into; while printing or exporting the area has
// offsets and another size.
struct TViewArea {
    int16_t left = 0, top = 0;
    // The size the default scales of TViewState belong to.
    int32_t width = 500, height = 500;
    bool printing = false;
};

// A view change that zoom and pan ask for: SetViewBox(centre, halfWidth,
// halfHeight, corner flag set) when box is set (corner mode), else
// SetViewByCentre(centre, halfWidth).
struct TViewRequest {
    bool box = false;
    TVec2 centre;
    Real halfWidth = 0, halfHeight = 0;
};

// The plain number of a typed text (the base form of the view's EvalNumber):
// 0 and the value, or 17 (value untouched) when it is not finite or beyond 1e300.
// The decimal point does not depend on the user's locale; a decimal comma is
// taken as the point.
int16_t EvalPlainNumber(std::string_view text, Real* value);

class TWorldView {
public:
    const TViewState& State() const { return state_; }
    const TViewArea& Area() const { return area_; }

    // --- drawing area ---
    // The area the transforms use; the scales follow it (the area-changed hook).
    void SetArea(const TViewArea& area);

    // --- transforms ---
    Real WorldToPixelX(Real x) const { return (x - state_.xmin) * state_.pixelsPerUnitX + area_.left; }
    Real WorldToPixelY(Real y) const { return (state_.ymax - y) * state_.pixelsPerUnitY + area_.top; }
    // Nearest pixel plus the area offset; beyond the right (bottom) side width + 1
    // (height + 1), before the left (top) side -1, both without the offset.
    int32_t PixelOfX(Real x) const;
    int32_t PixelOfY(Real y) const;
    // As above but the sentinels get the offset too; true when inside the area.
    // (Inline, as the two below: a repaint asks them for every sample it draws.)
    bool PixelOfXChecked(Real x, int32_t* pixel) const {
        return PixelOfChecked((x - state_.xmin) * state_.pixelsPerUnitX, area_.width, area_.left, pixel);
    }
    bool PixelOfYChecked(Real y, int32_t* pixel) const {
        return PixelOfChecked((state_.ymax - y) * state_.pixelsPerUnitY, area_.height, area_.top, pixel);
    }
    // Both coordinates as the checked forms; 1 when the point lies in the area.
    int WorldToPixel(TVec2 point, TPoint* pixel) const {
        const bool inX = PixelOfXChecked(point.x, &pixel->x);
        const bool inY = PixelOfYChecked(point.y, &pixel->y);
        return inX && inY ? 1 : 0;
    }
    bool IsPixelInArea(int32_t px, int32_t py) const;
    Real PixelToWorldX(Real px) const;
    Real PixelToWorldY(Real py) const;
    void PixelToWorld(TPoint pixel, TVec2* point) const;
    // The pixels of a world rectangle, cut to the drawing area.
    TRect WorldRectToPixels(Real xLeft, Real xRight, Real yBottom, Real yTop) const;
    TRealRect PixelRectToWorld(const TRect& pixels) const;
    bool IsInView(TVec2 point) const {
        return state_.xmin <= point.x && point.x <= state_.xmax && state_.ymin <= point.y &&
               point.y <= state_.ymax;
    }

    // --- drawing ---
    // 1 and the points unchanged when both are in view; otherwise the segment
    // clipped to the view shrunk by one pixel on each side (0 when nothing is left).
    int ClipToView(TVec2& p, TVec2& q) const;
    // A line with the device context's current pen between the pixels of p and q,
    // clipped first when asked (0 when nothing of it is in view). Without clipping
    // far points go to the sentinel pixels.
    int DrawSegment(TDeviceContext& dc, TVec2 p, TVec2 q, bool clip) const;

    // --- view changes ---
    // Each checks the new view first: when a centre or half-size would not be
    // finite or go beyond 1e300, or the corners would collapse, nothing changes
    // and the result is 17. A change clears the view-unchanged flag.

    // Corners (corner flag set) or centre and half-width from the values; in centre
    // mode the half-width grows so that at least halfHeight shows vertically.
    int16_t SetViewCentreHalf(Real cx, Real cy, Real halfWidth, Real halfHeight, bool cornerFlag);
    // Pushes the view, then centre mode with aspect 1.
    int16_t SetViewByCentre(Real cx, Real cy, Real halfWidth);
    // Pushes the view, then SetViewCentreHalf.
    int16_t SetViewBox(Real cx, Real cy, Real halfWidth, Real halfHeight, bool cornerFlag);
    // Pops the newest saved view; false (nothing changes) when there is none.
    bool PreviousView();
    // The default view, an empty stack and tick intervals 1.
    void ResetView();
    // What one zoom step (out: by the zoom factor, in: by its inverse) or one pan
    // by fractions of the view (dx, dy) asks of SetViewByCentre or SetViewBox.
    TViewRequest ZoomRequest(bool out) const;
    TViewRequest PanRequest(Real dx, Real dy) const;
    int16_t Apply(const TViewRequest& request);
    int16_t Zoom(bool out) { return Apply(ZoomRequest(out)); }
    int16_t Pan(Real dx, Real dy) { return Apply(PanRequest(dx, dy)); }
    // Corners from centre and half-sizes or the reverse (corner mode), then the scales.
    void Sync();
    // Units per pixel and pixels per unit from the half-sizes and the area.
    void UpdateScales();

    // --- view stack (1 push, -1 pop into the view, 0 clear) ---
    void ViewHistory(int operation);
    size_t StackSize() const { return stack_.size(); }

    // --- settings of zoom, pan and the flags ---
    // 14 when below 1e-16, 17 when beyond 1e300; else stored and 0.
    int16_t SetZoomFactor(Real factor);
    // The pan step from a percentage; the same checks as the zoom factor.
    int16_t SetPanPercent(Real percent);
    // The pan step as a fraction of the view, kept exactly (settings files store it so).
    int16_t SetPanStep(Real fraction);
    // The pan step as the prompt shows it: percent, 4 digits and 2 decimals.
    std::string PanPercentText() const;
    void SetTickIntervals(Real x, Real y);
    void SetPointSize(int16_t size) { state_.pointSize = size; }
    void SetViewUnchanged(bool on) { state_.viewUnchanged = on; }
    void SetAxesChanged(bool on) { state_.axesChanged = on; }

    // --- stored plane ---
    // The unit normal (p2 - p1) x (p0 - p1) and d = p0 . n; 0 (plane unchanged)
    // when the points do not span a plane.
    int SetPlaneFrom3Points(TVec3 p0, TVec3 p1, TVec3 p2);
    // Normalises the record in place and stores it; 0 (nothing changes) when
    // |(a, b, c)| is below 1e-16 or not finite.
    int SetPlane(TPlane& plane);
    Real ViewPlaneValue(TVec3 point) const;

    // Printed width of the drawing in inches: the layout's width when set, else
    // the view's width at the layout's scale (inches per world unit).
    Real PrintWidth(Real layoutWidth, Real layoutScale) const;

private:
    void Push();
    void Restore(const TViewNode& node);
    // Takes the candidate when it is sound (after pushing the current view when asked).
    int16_t Commit(const TViewState& next, bool push);
    int32_t PixelOf(Real a, int32_t size, int16_t offset) const;
    bool PixelOfChecked(Real a, int32_t size, int16_t offset, int32_t* pixel) const {
        const bool inside = a >= 0 && a <= size;
        const int32_t p = inside ? RoundToInt(a) : a > size ? size + 1 : -1;
        *pixel = p + offset;
        return inside;
    }

    TViewState state_;
    TViewArea area_;
    std::vector<TViewNode> stack_; // newest last
};

} // namespace kv
