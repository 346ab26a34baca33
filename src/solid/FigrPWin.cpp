/*
 * Joins the 3-D window to the window-free solid routines: the methods pass on the model's figure,
 * camera, edges or face planes, and the view where pixels are involved. The constructors settle
 * the document first, then set a default kind, three-dimensional formulas and the camera. The edge
 * list and face planes live in the model, so results stored by one call are there for the next.
 */
#include "solid/FigrPWin.h"

#include <memory>
#include <utility>

#include "solid/exec/PlaneCut.h"
#include "solid/model/Camera.h"
#include "solid/model/Edges.h"
#include "solid/model/Faces.h"
#include "solid/model/Frames.h"
#include "solid/model/MeasureTokens.h"

namespace kv {

namespace {
// A window on the solid levels that is no kind yet (tests build them): the common rows
// and the rule of points in space.
const TConstructionKind& SpaceLevelKind() {
    // Built on first use and shared by the windows constructed after that, so it must hold nothing
    // that belongs to one window.
    static const TConstructionKind kind = [] {
        TConstructionKind k;
        TFigr11Win::RegisterDialogs(k.dialogs);
        k.pointNeeded = &TFigrPWin::PointNeededInSpace;
        return k;
    }();
    return kind;
}
} // namespace

// A null model gets the standard solid capacities, and the private constructor then creates the
// model with them. std::move(model) is only a cast here, as that constructor takes a reference, so
// the order in which the arguments are evaluated does not matter.
TFigrPWin::TFigrPWin(TWindow* owner, std::string title, std::unique_ptr<TSolidModel> model)
    : TFigrPWin(owner, std::move(title), model ? model->figure->Capacities() : TFigureCapacities::Solid(),
                std::move(model)) {}

// The model is taken by reference so that its capacities are read before it moves.
TFigrPWin::TFigrPWin(TWindow* owner, std::string title, const TFigureCapacities& capacities,
                     std::unique_ptr<TSolidModel>&& model)
    : TMacWin(owner, std::move(title), capacities,
              model ? std::move(model) : std::make_unique<TSolidModel>(capacities)),
      hooks_(*this) {
    // A starting kind only: a derived constructor runs later and may set its own, as TFigrPSWin
    // does.
    SetKind(SpaceLevelKind());
    // Formulas measure in space and read the bar of a dihedral angle.
    Expr().SetDimension(3);
    // Calls the free routine and not the virtual method: during construction an override in a
    // derived class could not be reached anyway.
    kv::SetupCamera(Camera());
}

TFigrPWin::~TFigrPWin() = default;

void TFigrPWin::SetupCamera() {
    kv::SetupCamera(Camera());
}

void TFigrPWin::ProjectPoint(TVec3 p, TVec2* out) const {
    // A null out is accepted and skips the projection.
    if (out) *out = kv::ProjectPoint(Camera(), p);
}

void TFigrPWin::ProjectToPixel(TVec3 p, int32_t& px, int32_t& py) const {
    kv::ProjectToPixel(Camera(), View(), p, px, py);
}

TVec3 TFigrPWin::PicturePointTo3D(Real x, Real y) const {
    return kv::PicturePointTo3D(Camera(), x, y);
}

void TFigrPWin::ProjectPoints(int index) {
    kv::ProjectPoints(SolidModel(), View(), index);
}

bool TFigrPWin::ObserverTooClose(TVec3 observer) const {
    return kv::ObserverTooClose(Camera(), observer);
}

bool TFigrPWin::ObserverTooFar(TVec3 observer) const {
    return kv::ObserverTooFar(Camera(), observer);
}

void TFigrPWin::RedrawScene(bool) {}

int16_t TFigrPWin::AddLibrarySolidStep(int16_t, const std::string&, int, bool) {
    return 0;
}

int TFigrPWin::BuildEdgeList() {
    return kv::BuildEdgeList(Figure(), SolidModel().edges);
}

int TFigrPWin::FindEdge(int16_t a, int16_t b) const {
    // Searches the edge list as it is stored in the model and does not rebuild it first;
    // BuildEdgeList is the call that fills it.
    return SolidModel().edges.Find(a, b);
}

void TFigrPWin::ComputeFacePlane(int face) {
    kv::ComputeFacePlane(SolidModel(), face);
}

void TFigrPWin::UpdateFacePlanesOfPoint(int point) {
    kv::UpdateFacePlanesOfPoint(SolidModel(), point);
}

int TFigrPWin::FaceFromLabels(std::string_view text, TFaceRec& face) {
    return kv::FaceFromLabels(Figure(), text, face);
}

void TFigrPWin::UpdateSurfaceFrames() {
    kv::UpdateSurfaceFrames(Figure());
}

// Static, so that its address can be stored in a kind's pointNeeded. The cast is unchecked: a kind
// with this rule belongs only on windows derived from TFigrPWin.
int16_t TFigrPWin::PointNeededInSpace(TCommandTarget& window, int point) {
    return SolidPointNeeded(static_cast<TFigrPWin&>(window).Figure(), point);
}

int16_t TFigrPWin::EvalSectionTokens(TExprEngine& engine) {
    // The model's plane tolerance goes along with the scratch, so the sections use the same
    // setting as the document.
    return EvalSolidSectionTokens(engine, Figure(), sectionWork_, SolidModel().planeTolerance);
}

int16_t TFigrPWin::EvalMeasureTokens(TExprEngine& engine) {
    return EvalSolidMeasureTokens(engine, Figure());
}

} // namespace kv
