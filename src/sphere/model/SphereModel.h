#pragma once
// The spherical window's document as a value: the 3-D view's model with a figure of
// the sphere's capacities, the sphere's view (the scene box around the unit sphere,
// the view centre at its centre, an observer outside it), the centre of the rotation
// mouse mode, the hit tolerance and the limb, which follows the observer and no
// document stores.

#include <memory>

#include "engine/model/WindowValues.h"
#include "solidview/model/SolidViewModel.h"
#include "sphere/model/Limb.h"

namespace kv {

inline constexpr TVec3 SphereSceneMin{-0.7L, -0.7L, -0.7L};
inline constexpr TVec3 SphereSceneMax{0.7L, 0.7L, 0.7L};
inline constexpr Real SphereSceneTolerance = static_cast<Real>(0.0002);
// Two sphere points closer than this (taxicab) are the same point.
inline constexpr Real SphereFineTolerance = SphereSceneTolerance * static_cast<Real>(0.0001);
// Taxicab distance within which a sphere point hits a point, line or circle.
inline constexpr Real SphereHitTolerance = static_cast<Real>(0.05);
inline constexpr Real SphereAxisLength = 1.35L;

// What a sphere document keeps of the window's values besides the engine's: the
// window reads and changes them here.
struct TSphereWindowValues : TWindowValues {
    TSphereWindowValues() : TWindowValues(0.2L) {}

    int16_t pictexMode = 0;
    bool angleFold = false;
    // Whether the document carries graph-window settings and notes.
    bool graphStored = false;
    bool notesStored = false;
};
struct TSphereModel : TSolidViewModel {
    TSphereModel();
    // A new document keeps the window's options; the view, the rotation centre and
    // the camera start as a new window's.
    std::unique_ptr<TDocumentModel> Blank() const override;
    TWindowValues* WindowValues() override { return &windowValues; }
    TStoredBlocks StoredBlocks() override { return {&windowValues.graphStored, &windowValues.notesStored}; }

    // The view of a new window and of "Restaurar": scene box, view centre,
    // tolerances and observer (the camera is not set up here).
    void RestoreSphereView();

    TVec3 rotationCentre{};
    Real hitTolerance = SphereHitTolerance;
    // Derived from the observer by SetupSphereCamera.
    TSphereLimb limb;
    // What the document keeps of the window's state (read and written with it).
    TSphereWindowValues windowValues;
};

// The visible flag of every point, undefined ones too (from whatever position they
// hold): all visible with every hidden line shown, or dotted with the labels kept
// visible there; otherwise those nearer than the limb.
void UpdateSphereVisibility(TSphereModel& model);

// Replaces an observer that is not finite and outside the sphere by the default one,
// then derives the camera and the limb from it.
void SetupSphereCamera(TSphereModel& model);

} // namespace kv
