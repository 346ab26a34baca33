/*
 * Maps between a rectangle of world coordinates and the pixels of a drawing area, and changes that
 * rectangle by box, zoom, pan and undo. The transforms read corners and scales, which are partly
 * derived values, so a state has to be synced after its master values change. The setters build a
 * candidate copy, sync it with the area and hand it to Commit, which checks it, saves the current
 * view if asked and only then replaces the state. Reset and the return to a saved view write the
 * state directly.
 */
#include "view/ViewState.h"

#include <algorithm>
#include <cmath>

#include "kernel/NumberText.h"
#include "kernel/Vec3.h"
#include "platform/DeviceContext.h"

namespace kv {

namespace {

bool InLimit(Real v) {
    return std::isfinite(v) && fabsl(v) <= ViewLimit;
}

bool PositiveFinite(Real v) {
    return std::isfinite(v) && v > 0;
}

void UpdateStateScales(TViewState& s, const TViewArea& area) {
    // Half-width 5 over 500 pixels gives 10 / 500 = 0.02 units per pixel, hence 50 pixels per
    // unit. A zero width gives no finite scale, which IsSound then refuses.
    s.unitsPerPixelX = 2 * s.halfWidth / area.width;
    s.unitsPerPixelY = 2 * s.halfHeight / area.height;
    s.pixelsPerUnitX = 1 / s.unitsPerPixelX;
    s.pixelsPerUnitY = 1 / s.unitsPerPixelY;
}

void SyncState(TViewState& s, const TViewArea& area) {
    Real width = area.width, height = area.height;
    if (s.cornerMode) {
        // The half-sizes follow the corners here and the aspect is a result: corners 4 wide and 1
        // high in 400 x 200 pixels give 400 * 1 / (4 * 200) = 0.5.
        s.aspect = width * (s.ymax - s.ymin) / ((s.xmax - s.xmin) * height);
        s.centre = {(s.xmin + s.xmax) / 2, (s.ymin + s.ymax) / 2};
        s.halfWidth = (s.xmax - s.xmin) / 2;
        s.halfHeight = (s.ymax - s.ymin) / 2;
    } else {
        // The half-height must come before the corners, which use it. Half-width 5 with aspect 1
        // in 600 x 300 pixels gives 300 * 1 * 5 / 600 = 2.5.
        s.halfHeight = height * s.aspect * s.halfWidth / width;
        s.xmin = s.centre.x - s.halfWidth;
        s.xmax = s.centre.x + s.halfWidth;
        s.ymin = s.centre.y - s.halfHeight;
        s.ymax = s.centre.y + s.halfHeight;
    }
    UpdateStateScales(s, area);
}

bool IsSound(const TViewState& s) {
    // Collapsed corners (xmax <= xmin in long double) leave no finite scale; a
    // view beyond 1e300 would make the axes' tick loop endless.
    return InLimit(s.centre.x) && InLimit(s.centre.y) && InLimit(s.halfWidth) && InLimit(s.halfHeight) &&
           s.xmin < s.xmax && s.ymin < s.ymax && PositiveFinite(s.aspect) &&
           PositiveFinite(s.unitsPerPixelX) && PositiveFinite(s.unitsPerPixelY) &&
           PositiveFinite(s.pixelsPerUnitX) && PositiveFinite(s.pixelsPerUnitY);
}

} // namespace

int16_t EvalPlainNumber(std::string_view typed, Real* value) {
    const std::string text = DecimalCommaAsPoint(typed);
    // An overflowing text ("1e5000") is out of range, not a missing number.
    if (NumberTextOverflows(text)) return CodeOutOfRange;
    Real v = ParseReal(text);
    if (!InLimit(v)) return CodeOutOfRange;
    *value = v;
    return 0;
}

// --- drawing area and transforms --------------------------------------------------------

void TWorldView::SetArea(const TViewArea& area) {
    area_ = area;
    // Only the scales change; centre, half-sizes and corners stay until the state is next synced.
    UpdateScales();
}

int32_t TWorldView::PixelOf(Real a, int32_t size, int16_t offset) const {
    // A value equal to size still counts as inside. With size 500 and offset 20, 500 gives 520,
    // while 500.4 gives the bare sentinel 501.
    if (a > size) return size + 1;
    if (!(a >= 0)) return -1; // also a point that is not a number
    return RoundToInt(a) + offset;
}

int32_t TWorldView::PixelOfX(Real x) const {
    return PixelOf((x - state_.xmin) * state_.pixelsPerUnitX, area_.width, area_.left);
}

int32_t TWorldView::PixelOfY(Real y) const {
    return PixelOf((state_.ymax - y) * state_.pixelsPerUnitY, area_.height, area_.top);
}

bool TWorldView::IsPixelInArea(int32_t px, int32_t py) const {
    // The area offset is taken off only while printing; otherwise the pixel is compared with 0 to
    // width and 0 to height as it stands.
    if (area_.printing) px -= area_.left, py -= area_.top;
    return 0 <= px && px <= area_.width && 0 <= py && py <= area_.height;
}

Real TWorldView::PixelToWorldX(Real px) const {
    return (px - area_.left) * state_.unitsPerPixelX + state_.xmin;
}

Real TWorldView::PixelToWorldY(Real py) const {
    // The top pixel row belongs to ymax: in the default view py = 100 gives 5 - 100 * 0.02 = 3.
    return state_.ymax - (py - area_.top) * state_.unitsPerPixelY;
}

void TWorldView::PixelToWorld(TPoint pixel, TVec2* point) const {
    *point = {PixelToWorldX(pixel.x), PixelToWorldY(pixel.y)};
}

TRect TWorldView::WorldRectToPixels(Real xLeft, Real xRight, Real yBottom, Real yTop) const {
    // The checked forms add the offset to the sentinels as well: with print
    // margins a picture running past the right or bottom side is then cut at the
    // area's edge, not a margin's width short of it.
    int32_t left, right, top, bottom;
    PixelOfXChecked(xLeft, &left);
    PixelOfXChecked(xRight, &right);
    PixelOfYChecked(yTop, &top);
    PixelOfYChecked(yBottom, &bottom);
    TRect r;
    // These cuts also bring the sentinels back to the area's edge. A rectangle wholly outside
    // comes back inverted: to the right of a 500 pixel area, left is offset + 501 and right is
    // offset + 500.
    r.left = std::max<int32_t>(left, area_.left);
    r.right = std::min<int32_t>(right, area_.left + area_.width);
    r.top = std::max<int32_t>(top, area_.top);
    r.bottom = std::min<int32_t>(bottom, area_.top + area_.height);
    return r;
}

TRealRect TWorldView::PixelRectToWorld(const TRect& pixels) const {
    TRealRect r;
    r.xmin = PixelToWorldX(pixels.left);
    r.xmax = PixelToWorldX(pixels.right);
    r.ymin = PixelToWorldY(pixels.bottom);
    r.ymax = PixelToWorldY(pixels.top);
    return r;
}

// --- drawing ------------------------------------------------------------------------------

int TWorldView::ClipToView(TVec2& p, TVec2& q) const {
    if (IsInView(p) && IsInView(q)) return 1;
    // One pixel in from the sides, so that a clipped end never rounds onto a sentinel.
    const TViewState& s = state_;
    return ClipSegment(s.xmin + s.unitsPerPixelX, s.xmax - s.unitsPerPixelX, s.ymin + s.unitsPerPixelY,
                       s.ymax - s.unitsPerPixelY, p, q, false);
}

int TWorldView::DrawSegment(TDeviceContext& dc, TVec2 p, TVec2 q, bool clip) const {
    // p and q are copies, so clipping leaves the caller's points alone.
    if (clip && !ClipToView(p, q)) return 0;
    TPoint a, b;
    // The results can be ignored, because WorldToPixel fills the pixel for outside points too.
    WorldToPixel(p, &a);
    WorldToPixel(q, &b);
    dc.MoveTo(a.x, a.y);
    dc.LineTo(b.x, b.y);
    return 1;
}

// --- view changes -------------------------------------------------------------------------

int16_t TWorldView::Commit(const TViewState& next, bool push) {
    // Checked before the push, so a refused view leaves no entry on the stack.
    if (!IsSound(next)) return CodeOutOfRange;
    // Push reads state_, so it has to run before the assignment.
    if (push) Push();
    state_ = next;
    state_.viewUnchanged = false;
    return 0;
}

void TWorldView::Sync() {
    SyncState(state_, area_);
}

void TWorldView::UpdateScales() {
    UpdateStateScales(state_, area_);
}

namespace {

// The view SetViewCentreHalf makes, not yet checked.
TViewState CentreHalfCandidate(const TViewState& from, const TViewArea& area, Real cx, Real cy, Real hw,
                               Real hh, bool corner) {
    // Starting from a copy carries zoom factor, pan step, plane and tick intervals through Commit.
    TViewState next = from;
    next.cornerMode = corner;
    if (corner) {
        next.xmin = cx - hw, next.xmax = cx + hw;
        next.ymin = cy - hh, next.ymax = cy + hh;
        SyncState(next, area);
        return next;
    }
    next.centre = {cx, cy};
    next.halfWidth = hw;
    SyncState(next, area);
    // The first sync has shown what height the aspect gives. Half-sizes 2 and 4 in a square area
    // with aspect 1 first give height 2, so the width grows to 4 * 2 / 2 = 4 and the second sync
    // makes the height 4. A smaller hh changes nothing.
    if (hh > next.halfHeight) {
        // Widen until at least hh shows vertically.
        next.halfWidth = hh * next.halfWidth / next.halfHeight;
        SyncState(next, area);
    }
    return next;
}

} // namespace

int16_t TWorldView::SetViewCentreHalf(Real cx, Real cy, Real halfWidth, Real halfHeight, bool cornerFlag) {
    // Nothing is pushed, so PreviousView cannot return to the view replaced here.
    return Commit(CentreHalfCandidate(state_, area_, cx, cy, halfWidth, halfHeight, cornerFlag), false);
}

int16_t TWorldView::SetViewBox(Real cx, Real cy, Real halfWidth, Real halfHeight, bool cornerFlag) {
    return Commit(CentreHalfCandidate(state_, area_, cx, cy, halfWidth, halfHeight, cornerFlag), true);
}

int16_t TWorldView::SetViewByCentre(Real cx, Real cy, Real halfWidth) {
    TViewState next = state_;
    next.centre = {cx, cy};
    next.halfWidth = halfWidth;
    next.cornerMode = false;
    next.aspect = 1;
    SyncState(next, area_);
    return Commit(next, true);
}

bool TWorldView::PreviousView() {
    if (stack_.empty()) return false;
    ViewHistory(-1);
    // Restore does not touch this flag.
    state_.viewUnchanged = false;
    return true;
}

void TWorldView::ResetView() {
    stack_.clear();
    TViewState& s = state_;
    s.centre = {0, 0};
    // Sync recomputes the half-height from the area, so 5 remains only in a square one; 600 x 300
    // pixels give 2.5.
    s.halfWidth = 5, s.halfHeight = 5;
    s.aspect = 1;
    s.cornerMode = false;
    Sync();
    s.tickIntervalX = 1, s.tickIntervalY = 1;
    s.viewUnchanged = false;
}

TViewRequest TWorldView::ZoomRequest(bool out) const {
    const TViewState& s = state_;
    // With factor 2 and half-width 5, out gives 10 and in gives 2.5. The division is sound because
    // SetZoomFactor refuses values below Eps.
    Real f = out ? s.zoomFactor : 1 / s.zoomFactor;
    return {s.cornerMode, s.centre, s.halfWidth * f, s.halfHeight * f};
}

TViewRequest TWorldView::PanRequest(Real dx, Real dy) const {
    const TViewState& s = state_;
    // Doubled because the step is a fraction of the full width: half-width 5 and dx 0.1 move the
    // centre by 1. Positive dy moves it up.
    TVec2 centre{s.centre.x + s.halfWidth * dx * 2, s.centre.y + s.halfHeight * dy * 2};
    return {s.cornerMode, centre, s.halfWidth, s.halfHeight};
}

int16_t TWorldView::Apply(const TViewRequest& r) {
    if (r.box) return SetViewBox(r.centre.x, r.centre.y, r.halfWidth, r.halfHeight, true);
    // The requested half-height is dropped here, as centre mode derives it with aspect 1.
    return SetViewByCentre(r.centre.x, r.centre.y, r.halfWidth);
}

// --- view stack ---------------------------------------------------------------------------

void TWorldView::Push() {
    const TViewState& s = state_;
    TViewNode node;
    // Saves the master values of the current mode; Restore derives the others for the area in
    // force at that time.
    if (s.cornerMode) {
        node.values[0] = s.xmin, node.values[1] = s.xmax, node.values[2] = s.ymin, node.values[3] = s.ymax;
    } else {
        node.values[0] = s.centre.x, node.values[1] = s.centre.y;
        node.values[2] = s.halfWidth, node.values[3] = s.halfHeight;
    }
    node.cornerMode = s.cornerMode;
    node.aspect = s.aspect;
    stack_.push_back(node);
}

void TWorldView::Restore(const TViewNode& node) {
    TViewState& s = state_;
    s.cornerMode = node.cornerMode;
    s.aspect = node.aspect;
    if (node.cornerMode) {
        s.xmin = node.values[0], s.xmax = node.values[1], s.ymin = node.values[2], s.ymax = node.values[3];
    } else {
        s.centre = {node.values[0], node.values[1]};
        s.halfWidth = node.values[2], s.halfHeight = node.values[3];
    }
    // Needed since the node holds no scales; in centre mode it also replaces the restored
    // half-height by the one the aspect and area give.
    Sync();
}

void TWorldView::ViewHistory(int operation) {
    if (operation == 1) {
        Push();
    } else if (operation == -1) {
        if (stack_.empty()) return;
        // Copied, not referenced, because pop_back destroys the element before Restore reads it.
        TViewNode node = stack_.back();
        stack_.pop_back();
        Restore(node);
    } else if (operation == 0) {
        stack_.clear();
    }
}

// --- zoom and pan settings ------------------------------------------------------------------

namespace {

int16_t CheckPositive(Real v) {
    // Has to come first: a NaN compares false with Eps and would pass the next test.
    if (!InLimit(v)) return CodeOutOfRange;
    if (v < Eps) return CodePositiveValue;
    return 0;
}

} // namespace

int16_t TWorldView::SetZoomFactor(Real factor) {
    int16_t code = CheckPositive(factor);
    if (code == 0) state_.zoomFactor = factor;
    return code;
}

int16_t TWorldView::SetPanPercent(Real percent) {
    int16_t code = CheckPositive(percent);
    // 5 percent is stored as 0.05; the check applies to the percentage, not to the stored
    // fraction.
    if (code == 0) state_.panStep = percent * 0.01L;
    return code;
}

int16_t TWorldView::SetPanStep(Real fraction) {
    int16_t code = CheckPositive(fraction);
    if (code == 0) state_.panStep = fraction;
    return code;
}

std::string TWorldView::PanPercentText() const {
    return FormatReal(state_.panStep * 100, 4, 2);
}

void TWorldView::SetTickIntervals(Real x, Real y) {
    state_.tickIntervalX = x, state_.tickIntervalY = y;
}

// --- stored plane ---------------------------------------------------------------------------

int TWorldView::SetPlaneFrom3Points(TVec3 p0, TVec3 p1, TVec3 p2) {
    TVec3 n;
    if (!Vec3PlaneNormal(p0, p1, p2, n, true)) return 0;
    // The fourth value is the plane's signed distance from the origin along n: normal (0, 0, 1)
    // through (1, 2, 3) gives 3.
    state_.plane = {n.x, n.y, n.z, Vec3Dot(p0, n)};
    state_.planeSet = true;
    return 1;
}

int TWorldView::SetPlane(TPlane& plane) {
    Real length = sqrtl(plane.a * plane.a + plane.b * plane.b + plane.c * plane.c);
    // The negated comparison also catches a NaN length, and isfinite an infinite one.
    if (!(length >= Eps) || !std::isfinite(length)) return 0;
    // d is divided as well, so the plane stays the same: (0, 0, 2, 6) becomes (0, 0, 1, 3).
    plane.a /= length, plane.b /= length, plane.c /= length, plane.d /= length;
    state_.plane = plane;
    state_.planeSet = true;
    return 1;
}

Real TWorldView::ViewPlaneValue(TVec3 point) const {
    return PlaneValue(state_.plane, point);
}

Real TWorldView::PrintWidth(Real layoutWidth, Real layoutScale) const {
    // Without a layout width, half-width 5 at scale 0.5 prints 2 * 5 * 0.5 = 5 wide.
    return layoutWidth > 0 ? layoutWidth : 2 * state_.halfWidth * layoutScale;
}

} // namespace kv
