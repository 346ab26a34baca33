#pragma once
// TFigrBWin: the view-dependent tolerances of the plane window, fitting the view to
// the figure and the Euclidean radius of a circle record.

#include <cstdint>
#include <string>

#include "plane/FigrAWin.h"

namespace kv {

// Tolerances in units of one pixel of the view (SamePointPixels in the plane model).
inline constexpr Real NearPointPixels = 0.01L; // the bounce path's nearness
// Fitting widens a box that holds the whole figure by these factors.
inline constexpr Real FitGrowFactor = 0.6L;
inline constexpr Real FitKeepFactor = 0.5L;
inline constexpr Real FitFreshFactor = 0.65L;
inline constexpr Real FitFreshMargin = 0.1L;

class TFigrBWin : public TFigrAWin {
public:
    TFigrBWin(TWindow* owner, std::string title, bool hyperbolic);
    ~TFigrBWin() override;

    Real SamePointTolerance() const { return Figure().samePointTolerance; }
    Real NearPointTolerance() const { return nearPointTolerance_; }

    // The distance from circle i's centre to its first listed point; 0 for an index
    // outside the table or a squared distance below Eps.
    Real CircleRadius(int i) const;

    // The grid window's sync, then the tolerances from the x units per pixel.
    void SyncView() override;
    // The plane kinds' fit of the view (their row of FitViewToFigure): widens (extend)
    // or makes (not extend) the view so that every defined point and shown circle
    // fits; in the disk model only repaints.
    void FitPlaneView(bool extend);

private:
    Real nearPointTolerance_ = 0.0002L;
};

} // namespace kv
