#pragma once
// What the 3-D view's drawing reads: the figure and solid models, the camera, the
// world view, the display mode and options, the pens of this paint and, while a
// PiCTeX file is written, its writer. A context is a plain value made once per
// paint (or per export); the routines of paint/ take it and never change the
// models, so that they run headless and on worker threads.

#include <array>
#include <cstdint>

#include "engine/model/FigureModel.h"
#include "kernel/Records.h"
#include "solid/model/SolidModel.h"
#include "solidview/model/ViewOptions.h"
#include "view/Pens.h"
#include "view/ViewState.h"

namespace kv {

class TPictexWriter;
class TVisibilityGrid;

// The eye's near plane sits this fraction of the observer's distance from the view
// centre in front of the eye: nothing nearer is projected.
inline constexpr Real NearPlaneFraction = static_cast<Real>(1e-3);
// No segment, arc or axis is cut into more samples than this.
inline constexpr int MaxCurveSamples = 4096;

// Asked between the pieces of a long drawing (the edges of the dotted mode, the rows
// of a ray trace): true stops it, and what was drawn stays.
class TDrawingStop {
public:
    virtual ~TDrawingStop() = default;
    virtual bool StopRequested() = 0;
};

// Microseconds of a steady clock, for TTimedStop.
using TMicrosecondClock = int64_t (*)();
int64_t SteadyMicroseconds();

// Asks another stop (a key poll, which runs the event queue) on the first question
// and then at most once per interval, so that a drawing of thousands of pieces pays
// for a clock reading per piece rather than for a poll.
class TTimedStop : public TDrawingStop {
public:
    // Polls of the keyboard during a long drawing: often enough to feel immediate.
    static constexpr int64_t DefaultInterval = 4000;

    explicit TTimedStop(TDrawingStop& inner, int64_t intervalMicroseconds = DefaultInterval,
                        TMicrosecondClock clock = &SteadyMicroseconds)
        : inner_(inner), interval_(intervalMicroseconds), clock_(clock) {}
    bool StopRequested() override;

private:
    TDrawingStop& inner_;
    int64_t interval_;
    TMicrosecondClock clock_;
    bool asked_ = false;
    int64_t last_ = 0;
};

// How far inside the limb (in O.p) a point of the unit sphere still counts as seen.
inline constexpr Real UnitSphereLimbTolerance = 1e-12L;

struct TSolidViewContext {
    const TFigureModel* figure = nullptr;
    const TSolidModel* model = nullptr;
    const TWorldView* view = nullptr;
    TSolidViewOptions options;
    // The solid model's option, copied so that a drawing (the axes) can switch it off.
    bool assumeConvex = true;
    TPenContext pens;
    // The device colours of the palette indices for fills (grey on a monochrome printer).
    std::array<TColorRef, PaletteColorCount> fillColors{};
    TPictexWriter* pictex = nullptr;
    // Set for a frame whose visibility questions go through a screen grid.
    const TVisibilityGrid* grid = nullptr;
    // A printer or another off-screen target: positions are projected anew rather
    // than read from the stored screen positions, and halos are white.
    bool offScreen = false;
    // A printer without colour: fills in grey, ray-traced pictures dithered.
    bool monochrome = false;
    // The background: colour slot 0's palette index and its colour; the drawing
    // colour of palette index 0.
    int16_t backgroundIndex = 1;
    TColorRef background = Rgb(255, 255, 255);
    TColorRef lineColor = Rgb(0, 0, 0);
    // Polled between the edges of the dotted mode; none while the window is busy.
    TDrawingStop* stop = nullptr;
    // The spherical window: the unit sphere hides what lies beyond its limb, and
    // nothing else hides anything (a point p is seen when O.p > 1).
    bool unitSphere = false;

    const TCameraState& Camera() const { return model->camera; }
    // Assumed convexity lets a face or an edge be judged by a few of its points only
    // where that is sound: one convex solid (a single point group) and no curved
    // object, which could hide part of an edge whose ends and midpoint it leaves seen.
    bool ConvexShortcut() const {
        return assumeConvex && figure->GroupCounter() <= 1 && figure->LastSurface() < 0;
    }
    int16_t Mode() const { return options.mode; }
    // Exporting at high resolution: widths are multiplied by the factor.
    int16_t HighResolutionFactor() const { return pens.recordingMetafile ? pens.highResolutionFactor : 1; }
};

// A context over the model and the view with the model's options, default pens and
// the palette's colours; the window fills in the rest.
TSolidViewContext MakeSolidViewContext(const TSolidModel& model, const TWorldView& view,
                                       const TSolidViewOptions& options);

} // namespace kv
