// The solid window's faces and curved-objects dialogs: the faces dialog's command,
// refresh and the red outline of the face it chose; the curved objects' restoring
// actions that take a step out of the history and their highlight.

#include <utility>

#include "engine/model/FigureModel.h"
#include "framework/ColWin.h"
#include "platform/Resources.h"
#include "solidview/FigrRWin.h"
#include "solidview/ViewPainters.h"
#include "solidview/dialogs/FaceDlg.h"
#include "solidview/paint/Scene.h"

namespace kv {

namespace {
// The chosen face's outline: "rubro", two pixels, solid.
constexpr TPenAttr ChosenFacePen{4, 2, 0};
} // namespace

TCurvDlg* TFigrRWin::CurvDialog() {
    return Dialogs().Find<TCurvDlg>(CurvDlgResource);
}

bool TFigrRWin::RestoreSurface(int index) {
    const TFigureModel& f = Figure();
    if (!f.IsSurfaceIndex(index) || f.surfaces[index].inUse) return false;
    const int step = FindSurfaceDeletionStep(std::as_const(History()).Steps(), f.surfaces[index]);
    return step >= 0 && RemoveHistoryStep(step);
}

bool TFigrRWin::RemoveSurfaceTransparency(int index) {
    const TFigureModel& f = Figure();
    if (!f.IsSurfaceIndex(index) || !f.surfaces[index].transparent) return false;
    const int step = FindSurfaceTransparencyStep(std::as_const(History()).Steps(), index);
    return step >= 0 && RemoveHistoryStep(step);
}

int TFigrRWin::HighlightedSurface() const {
    const TDlg* dlg = Dialogs().Find(CurvDlgResource);
    if (!dlg || !dlg->IsCreated() || !dlg->IsVisible() || dlg->IsHidden()) return -1;
    const TFigureModel& f = Figure();
    return f.IsSurfaceIndex(curvHighlight_) && f.surfaces[curvHighlight_].inUse ? curvHighlight_ : -1;
}

void TFigrRWin::DrawCurvedHighlight(TDeviceContext& dc) {
    if (const int index = HighlightedSurface(); index >= 0) DrawSurfaceHighlight(dc, index);
}

// --- the faces dialog ---------------------------------------------------------------------------

TFaceDlg* TFigrRWin::FaceDialog() {
    return Dialogs().Find<TFaceDlg>(FaceDlgResource);
}

void TFigrRWin::RefreshFaceDialog() {
    if (TFaceDlg* dlg = FaceDialog()) {
        dlg->FillList(false);
        dlg->SelectFirst();
    }
}

void TFigrRWin::ClearDocument() {
    TFigrQWin::ClearDocument();
    RefreshFaceDialog();
}

void SolidTopLayer(TFigr10Win& window, TDeviceContext& dc, int point) {
    TFigrRWin& w = static_cast<TFigrRWin&>(window);
    const TFaceDlg* dlg = w.FaceDialog();
    // The outline goes first: the points and labels stay readable over it.
    if (w.History().Count() > 0 && dlg && dlg->IsVisible() && !dlg->IsHidden() && dlg->Selected() >= 0)
        OutlineFace(w.ViewContext(), dc, dlg->Selected(), ChosenFacePen);
    ViewTopLayer(window, dc, point);
}

} // namespace kv
