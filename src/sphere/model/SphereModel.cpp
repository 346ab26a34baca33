#include "sphere/model/SphereModel.h"

#include "solid/model/Camera.h"

namespace kv {

TSphereModel::TSphereModel() : TSolidViewModel(TFigureCapacities::Spherical()) {
    RestoreSphereView();
    options.axisLengths = TVec3{SphereAxisLength, SphereAxisLength, SphereAxisLength};
    options.fixedAxisLengths = true;
    SetupSphereCamera(*this);
}

std::unique_ptr<TDocumentModel> TSphereModel::Blank() const {
    auto blank = std::make_unique<TSphereModel>();
    PassWindowOptions(*blank);
    blank->hitTolerance = hitTolerance;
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

void SetupSphereCamera(TSphereModel& model) {
    TCameraState& camera = model.camera;
    camera.viewCentre = TVec3{};
    camera.observer = SphereObserverOrDefault(camera.observer);
    SetupCamera(camera);
    model.limb = SphereLimb(camera.observer);
}

} // namespace kv
