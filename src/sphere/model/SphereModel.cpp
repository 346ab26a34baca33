/*
 * Builds the spherical document and keeps the values derived from its observer in step. The
 * constructor restores the standard view and then sets up the camera; after any later change of
 * observer SetupSphereCamera must run again before UpdateSphereVisibility, so that limb and flags
 * describe the same view.
 */
#include "sphere/model/SphereModel.h"

#include "solid/model/Camera.h"

namespace kv {

TSphereModel::TSphereModel() : TSolidViewModel(TFigureCapacities::Spherical()) {
    // Must precede SetupSphereCamera, which derives the camera and the limb from the observer set
    // here.
    RestoreSphereView();
    options.axisLengths = TVec3{SphereAxisLength, SphereAxisLength, SphereAxisLength};
    options.fixedAxisLengths = true;
    SetupSphereCamera(*this);
}

std::unique_ptr<TDocumentModel> TSphereModel::Blank() const {
    auto blank = std::make_unique<TSphereModel>();
    PassWindowOptions(*blank);
    blank->hitTolerance = hitTolerance;
    // The command state, the animation and the time's minimum as far as the file does
    // not store them stay the window's (what it stores, the read replaces).
    blank->windowValues.state = windowValues.state;
    blank->windowValues.anim = windowValues.anim;
    blank->windowValues.timeVar.minimum = windowValues.timeVar.minimum;
    return blank;
}

void TSphereModel::RestoreSphereView() {
    camera.sceneMin = SphereSceneMin;
    camera.sceneMax = SphereSceneMax;
    camera.viewCentre = TVec3{};
    camera.observer = DefaultSphereObserver;
    sceneTolerance = SphereSceneTolerance;
    figure->samePointTolerance = SphereFineTolerance;
}

void UpdateSphereVisibility(TSphereModel& model) {
    TFigureModel& f = *model.figure;
    if (f.points3.empty()) return;
    const TSolidViewOptions& v = model.view;
    // The dotted case is settled here because SpherePointVisible knows nothing of the label
    // option.
    const bool all = v.mode == SolidModeShown || (v.mode == SolidModeDotted && v.labelsInDotted);
    const TVec3 o = model.camera.observer;
    const int last = f.LastPoint();
    for (int i = 0; i <= last; ++i)
        f.visible[i] = all || SpherePointVisible(o, f.points3[i], v.mode) ? 1 : 0;
}

void SetupSphereCamera(TSphereModel& model) {
    TCameraState& camera = model.camera;
    camera.viewCentre = TVec3{};
    // Replaced before the next two calls, since both the camera and the limb are derived from it.
    camera.observer = SphereObserverOrDefault(camera.observer);
    SetupCamera(camera);
    model.limb = SphereLimb(camera.observer);
}

} // namespace kv
