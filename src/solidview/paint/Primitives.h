#pragma once
// The pieces of a 3-D picture with hidden-line handling: segments, circles and arcs
// in space, polylines of samples and filled projected polygons. Hidden parts are
// left out, dotted or drawn with a second pen by the display mode; while a PiCTeX
// file is written segments go to it instead of the device context. Everything is
// cut at the eye's near plane before it is projected, and no curve takes more than
// MaxCurveSamples samples, so a segment through the eye costs no more than one
// across the view.

#include <cstdint>
#include <vector>

#include "kernel/PenAttr.h"
#include "platform/DcTypes.h"
#include "solidview/paint/ViewContext.h"

namespace kv {

class TDeviceContext;

// Sample flags: seen, hidden, and on the eye's side of the near plane (never drawn).
inline constexpr uint8_t SampleHidden = 0;
inline constexpr uint8_t SampleVisible = 1;
inline constexpr uint8_t SampleBehindEye = 2;

// The plane segment between two projected points with the selected pen, clipped to
// the view; a PiCTeX segment while exporting.
void DrawSegment2D(const TSolidViewContext& ctx, TDeviceContext& dc, TVec2 a, TVec2 b);
// The same with the given pen. While exporting, a hidden piece (hidden >= 1) is left
// out in mode 0 and written dotted and shortened at both ends otherwise.
void DrawSegmentWithPen(const TSolidViewContext& ctx, TDeviceContext& dc, TVec2 a, TVec2 b, const TPen& pen,
                        int hidden);
// The space segment's part beyond the near plane, projected, with the given pen.
void DrawProjectedSegment(const TSolidViewContext& ctx, TDeviceContext& dc, TVec3 a, TVec3 b, const TPen& pen,
                          int hidden);
// The space segment with hidden-line handling: by its ends and midpoint where the
// context's convexity shortcut holds, otherwise sampled (80 samples per view width) into visible runs with
// the visible pen and, in mode 1, hidden runs with the hidden pen.
void DrawSegment3D(const TSolidViewContext& ctx, TDeviceContext& dc, TVec3 a, TVec3 b, const TPen& visible,
                   const TPen& hidden);

// The number of samples of a segment whose projection runs from a to b: 80 per view
// width, at least 2, at most MaxCurveSamples.
int SegmentSampleCount(const TSolidViewContext& ctx, TVec2 a, TVec2 b);

// Samples the arc C + cos t u + sin t v from t0 to t1 in |n| steps (from t1 back to t0
// for a negative n) into |n| + 1 projected points and their flags; the angle advances
// by a rotation. True when a sample lies outside the view or behind the eye. Without
// `testVisibility` (samples that only make a fill) every sample in front of the eye is
// flagged visible without asking.
bool SampleArc3D(const TSolidViewContext& ctx, TVec3 centre, TVec3 u, TVec3 v, Real t0, Real t1, int n,
                 TVec2* points, uint8_t* flags, bool testVisibility = true);
// The n pieces between samples 0..n: a piece whose samples are both visible is drawn;
// in mode 1 a hidden stretch shows its pieces 1, 3, 5, ... (dashed). A piece that
// touches a sample behind the eye is never drawn.
void DrawSampledPolyline(const TSolidViewContext& ctx, TDeviceContext& dc, const TVec2* points,
                         const uint8_t* flags, int n);
// A polygon of projected points filled in a palette colour and outlined with the
// selected pen, cut to the view first when asked; shading while exporting.
void FillProjectedPolygon(const TSolidViewContext& ctx, TDeviceContext& dc, const TVec2* points, int count,
                          int16_t colour, bool clip);
// The shaft from a to b cut to the view and a filled arrowhead of length `head` at b
// (when b is in view), with the selected pen and brush; two strokes while exporting.
void DrawProjectedArrow(const TSolidViewContext& ctx, TDeviceContext& dc, TVec2 a, TVec2 b, Real head);
// A circle or arc in space: a full circle is filled in mode 0 unless told not to;
// otherwise its samples are drawn as a polyline. Nothing for n < 1 or in mode 3 with
// the highlights option off; n above MaxCurveSamples takes MaxCurveSamples.
void DrawArc3D(const TSolidViewContext& ctx, TDeviceContext& dc, TVec3 centre, TVec3 u, TVec3 v, Real t0,
               Real t1, int n, TPenAttr pen, int16_t fillColour, bool noFill);

// The pieces a sampled curve draws, in device pixels, gathered into runs: within a
// run each piece starts where the one before it ended, and a run ends where the
// curve leaves the view or a piece is left out.
struct TCurveStrokes {
    std::vector<TPoint> points;   // the runs' points one run after another
    std::vector<int32_t> runEnds; // one past each run's last point; every run has two or more

    void Clear() {
        points.clear();
        runEnds.clear();
    }
};

// The strokes with the selected pen: a run as one polyline where that sets the same
// pixels as its pieces one by one (a thin solid pen), runs of a single piece in a row
// as one call of segments; otherwise piece by piece.
void DrawCurveStrokes(TDeviceContext& dc, const TCurveStrokes& strokes);

// What every kept arc of one picture is drawn with: the camera, the view and the
// mode. Arcs kept under another generation are worked out again.
struct TKeptView {
    struct TKey {
        int16_t mode = 0;
        TVec3 observer, view, right, up;
        Real d = 0;
        Real xmin = 0, xmax = 0, ymin = 0, ymax = 0;
        Real pixelsPerUnitX = 0, pixelsPerUnitY = 0, unitsPerPixelX = 0, unitsPerPixelY = 0;
        int32_t left = 0, top = 0, width = 0, height = 0;
        bool operator==(const TKey&) const = default;
    };
    TKey key;
    uint64_t generation = 0; // 0: nothing drawn yet
};

// Takes the context's camera, view and mode into `kept`, starting a new generation
// when any of them differs. Once per picture, before its kept arcs are drawn.
void UpdateKeptView(const TSolidViewContext& ctx, TKeptView& kept);

// An arc of a figure drawn at every repaint, and its strokes as they were last drawn
// with what they were drawn from: the curve, and the generation of the camera, view
// and mode.
struct TKeptArc {
    struct TKey {
        TVec3 centre, u, v;
        Real t0 = 0, t1 = 0;
        int n = 0;
        bool operator==(const TKey&) const = default;
    };
    TKey key;
    uint64_t generation = 0;
    TCurveStrokes strokes;
};

// DrawArc3D of an arc that is never filled, seen on the unit sphere (whose limb alone
// hides anything): while the arc is the one `kept` was drawn from under the view's
// present generation (UpdateKeptView for this context), its strokes are drawn again
// without sampling the arc; otherwise they are worked out and kept. The same pixels
// either way, and as DrawArc3D sets them; runs go to the device as single polylines
// where the pen allows. Anything else (another visibility, PiCTeX) is drawn by
// DrawArc3D and nothing is kept.
void DrawKeptArc3D(const TSolidViewContext& ctx, TDeviceContext& dc, const TKeptView& view, TKeptArc& kept,
                   TVec3 centre, TVec3 u, TVec3 v, Real t0, Real t1, int n, TPenAttr pen);

} // namespace kv
