#pragma once
// The sphere and the figure on it: the outline (the limb as a line, or in the painted
// mode the near side as a disc), the segment records as great-circle arcs or whole
// great circles and the circle records as small circles or arcs, each through the
// 3-D view's sampled arcs with their hidden-line handling. The painters read the
// figure (with its great-circle records and circle frames) and the limb; they
// change nothing.

#include <cstdint>
#include <vector>

#include "engine/model/FigureModel.h"
#include "solidview/paint/Primitives.h"
#include "solidview/paint/ViewContext.h"
#include "sphere/model/Limb.h"

namespace kv {

class TDeviceContext;

// A record of this line style is never drawn ("invisível").
inline constexpr int16_t SphereInvisibleStyle = 5;
// Samples of the limb and of a whole great circle.
inline constexpr int SphereFullCircleSamples = 101;
// No arc or circle takes fewer samples.
inline constexpr int SphereMinArcSamples = 20;

// The strokes of the figure's arcs and circles as the window last drew them, by
// record, and the camera, view and mode they were drawn with: a drag moves a few of
// them and draws the rest again as they were.
struct TSphereKeptStrokes {
    TKeptView view;
    std::vector<TKeptArc> segments, circles;

    static TKeptArc& At(std::vector<TKeptArc>& list, int i) {
        if (static_cast<size_t>(i) >= list.size()) list.resize(static_cast<size_t>(i) + 1);
        return list[static_cast<size_t>(i)];
    }
};

struct TSpherePaint {
    // Made by the window for the target: its mode, pens and PiCTeX writer.
    TSolidViewContext view;
    const TSphereLimb* limb = nullptr;
    // Palette indices of the limb, the sphere's near side and the background.
    int16_t limbColour = 1;
    int16_t sphereColour = 1;
    int16_t backgroundColour = 1;
    // "Esconder retas": no segment record is drawn.
    bool linesHidden = false;
    // The window's kept strokes, when it keeps them.
    TSphereKeptStrokes* kept = nullptr;

    const TFigureModel& Figure() const { return *view.figure; }
};

// Samples of a great-circle sweep (radians): 101 per turn, truncated, at least 20;
// a whole great circle takes 101.
int SphereArcSamples(Real sweep, bool wholeCircle);
// Samples of a circle of angular radius rho through `degrees` of arc (either sign):
// rho x |degrees| x 101 / 360, truncated, at least 20.
int SphereCircleSamples(Real rho, Real degrees);

// The limb with the limb pen, filled with the sphere's colour in the painted mode.
// While a PiCTeX file is written, a full circle through the projected limb instead,
// left out when its colour is the sphere's or the background's.
void DrawSphereOutline(const TSpherePaint& p, TDeviceContext& dc);
// Segment record i from its first listed point: the arc of its great-circle record,
// the whole great circle when extended at both ends (beyond its last point round to
// the first when extended at one end only). Nothing for a record without a curve.
void DrawSphereArc(const TSpherePaint& p, TDeviceContext& dc, int i);
// Every shown segment record whose style is not invisible, unless lines are hidden.
void DrawSphereArcs(const TSpherePaint& p, TDeviceContext& dc);
// Circle record i from its frame (as the circle's step last made it) through its arc
// angle from the first listed point; a negative angle turns the other way.
void DrawSphereCircle(const TSpherePaint& p, TDeviceContext& dc, int i);
// Every shown circle record whose style is not invisible.
void DrawSphereCircles(const TSpherePaint& p, TDeviceContext& dc);

} // namespace kv
