#pragma once
// The box of a solid figure, which the 3-D view keeps: the view centre at its middle,
// the scene's length tolerances from its size, and an observer that sees it. The 3-D
// view and the solid test window call it after replays and changes of the figure.

#include "solid/model/SolidModel.h"

namespace kv {

// Widens the box (lo, hi) by the eight corners of the parallelepiped about curved
// object i (its frame scaled by its sizes); nothing for an object out of the table
// or without a defining point.
void ExtendBoxBySurface(const TFigureModel& model, int i, TVec3& lo, TVec3& hi);

// The box of the defined points, of the curved objects in use and of the fixed axis
// lengths, widened by 0.25 about the origin when it is (nearly) a point or the figure
// is empty, then padded by 1 % of its extent on each side. Sets the view centre to
// the middle of the unpadded box, the scene tolerance to 1e-4 and the figure's
// same-point tolerance to 1e-8 times its diagonal, and moves the observer when it
// does not see the scene (AdjustObserver).
void ComputeSceneBox(TSolidModel& model);
// The scene tolerance ComputeSceneBox sets, for the figure as it stands.
Real SceneToleranceOf(const TSolidModel& model);
// The observer ComputeSceneBox leaves, for the figure as it stands, when it sees the
// scene; else the model's own. The model is not changed.
TVec3 SceneObserverOf(const TSolidModel& model);

} // namespace kv
