/*
 * Equips the 3-D window with its construction steps and answers the steps' geometric questions.
 * The queries forward to window-free routines of the same names, adding the window's figure,
 * camera or number format where one is needed. RegisterSteps fills a kind with the solid rows,
 * shapes and hooks, and the constructor installs such a kind. The altitude commands reach back
 * into the window through THosts.
 */
#include "solid/FigrPSWin.h"

#include <utility>

#include "engine/win/WindowCommandHost.h"
#include "solid/exec/LibraryPolyhedron.h"
#include "solid/exec/SolidExec.h"
#include "solid/exec/SurfaceSteps.h"
#include "solid/model/Camera.h"
#include "solid/model/Faces.h"
#include "solid/model/SightTests.h"

namespace kv {

// What the altitude command reaches the window through.
class TFigrPSWin::THosts final : public TWindowCommandHost<TFigrPSWin, TAltitudeHost> {
public:
    using TWindowCommandHost::TWindowCommandHost;
    void RefreshLinearDialog() override { w_.RefreshLinearDialog(); }
};

// hosts_ is declared before altitudes_ and so is built first; altitudes_ keeps a reference to it.
// The base constructor has already set its own kind, which the SetKind below replaces.
TFigrPSWin::TFigrPSWin(TWindow* owner, std::string title, std::unique_ptr<TSolidModel> model)
    : TFigrPWin(owner, std::move(title), std::move(model)), hosts_(std::make_unique<THosts>(*this)),
      altitudes_(*hosts_) {
    // A window of this level (the tests' solid window) runs the solid's steps, with the
    // rule of the kinds in space for a point an object needs.
    static const TConstructionKind kind = [] {
        // Runs once, when the first window of this level is built; later windows share the result.
        // It must therefore capture nothing of a particular window.
        TConstructionKind k;
        TFigr11Win::RegisterDialogs(k.dialogs);
        TFigrPSWin::RegisterSteps(k);
        k.pointNeeded = &TFigrPWin::PointNeededInSpace;
        return k;
    }();
    SetKind(kind);
}

// Defined here, where THosts is complete, since unique_ptr needs the whole type to delete it.
TFigrPSWin::~TFigrPSWin() = default;

void TFigrPSWin::RegisterSteps(TConstructionKind& kind) {
    kind.executorRows = SolidExecutorRows();
    kind.stepShapes = SolidStepShapes();
    kind.stepHooks = [](TCommandTarget& t) -> TConstructionKind::TStepHooks {
        // The window comes from the call, not from the kind, so one kind can serve many windows.
        // The unchecked cast requires a target that really is a TFigrPSWin. Its one hooks object
        // fills both fields of the result.
        THooks& hooks = static_cast<TFigrPSWin&>(t).hooks_;
        return {hooks, hooks};
    };
}

TVec3 TFigrPSWin::PlaceNewSolid(TVec3 lo, TVec3 hi) const {
    // The kv:: prefix is needed: the plain name would find this member function and not the free
    // routine. The second argument is true while the figure has no points.
    return kv::PlaceNewSolid(Camera(), Figure().LastPoint() < 0, lo, hi);
}

bool TFigrPSWin::IntersectSegmentDisk(int disc, TVec3 a, TVec3 b, TVec3* at) const {
    return kv::IntersectSegmentDisk(Figure(), disc, a, b, at);
}

bool TFigrPSWin::IntersectLineCone(int object, TVec3 a, TVec3 b, int16_t* mask, TVec3* points,
                                   Real* shading) const {
    return kv::IntersectLineCone(Figure(), object, a, b, mask, points, shading);
}

bool TFigrPSWin::IntersectSegmentSphere(int object, TVec3 a, TVec3 b, int16_t* mask, TVec3* points) const {
    return kv::IntersectSegmentSphere(Figure(), object, a, b, mask, points);
}

TVec3 TFigrPSWin::FaceCentroid(const TFaceRec& face) const {
    return kv::FaceCentroid(Figure(), face);
}

int16_t TFigrPSWin::ComputeDandelinSphere(TVec3 (&q)[5], Real& radius, Real& circleRadius,
                                          bool beyond) const {
    return kv::ComputeDandelinSphere(q, radius, circleRadius, beyond);
}

void TFigrPSWin::DescribeSurface(int i, std::string& text, int limit) const {
    kv::DescribeSurface(Figure(), i, text, limit, TStepNumberFormat{FieldWidth(), Decimals()});
}

} // namespace kv
