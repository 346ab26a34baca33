// The solid window's curved-objects dialog: its command, its host and the two
// restoring actions that take a step out of the history.

#include <utility>

#include "engine/model/FigureModel.h"
#include "framework/ColWin.h"
#include "platform/Resources.h"
#include "solidview/FigrRWin.h"

namespace kv {

namespace {
// The dialog's list takes this font slot of the window.
constexpr int CurvListFontSlot = 6;
} // namespace

TCurvDlg* TFigrRWin::CurvDialog() {
    return Dialogs().Find<TCurvDlg>(CurvDlgResource);
}

void TFigrRWin::CmCurvDialog() {
    const bool made = CurvDialog() != nullptr;
    Dialogs().OnRefresh(CurvDlgResource, [](TDlg& dlg) {
        auto& curves = static_cast<TCurvDlg&>(dlg);
        curves.FillList();
        curves.SelectionChanged(false);
    });
    Dialogs().Open(CurvDlgResource, [this] { return std::make_unique<TCurvDlg>(this, curvHost_); });
    // Shown again: its object highlighted again.
    if (TCurvDlg* dlg = CurvDialog(); made && dlg) {
        dlg->FillList();
        dlg->SelectionChanged();
    }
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

std::string TFigrRWin::TCurvWinHost::SurfaceText(int index, int chars) {
    std::string text;
    w_.DescribeSurface(index, text, chars);
    return text;
}

bool TFigrRWin::TCurvWinHost::ToggleSurfaceTransparency(int index) {
    const TFigureModel& f = w_.Figure();
    if (!f.IsSurfaceIndex(index) || !f.surfaces[index].inUse) return false;
    // Transparent already: the step that made it so goes, rather than a second one
    // piling up on it.
    if (f.surfaces[index].transparent) return w_.RemoveSurfaceTransparency(index);
    return w_.ToggleTransparencyStep(1, index) == 0;
}

void TFigrRWin::TCurvWinHost::ToggleAllLabels() {
    w_.ShowAllLabels(0);
    w_.Invalidate();
}

void TFigrRWin::TCurvWinHost::OpenColourPicker(int titleString, int16_t* colour, int32_t code) {
    w_.OpenColorWindow(LoadString(titleString), colour, code);
}

void TFigrRWin::TCurvWinHost::RefreshColourPicker() {
    if (!w_.IsColorWindowOpen()) return;
    w_.ColorWindow()->InvalidateBuffer(0);
    w_.ColorWindow()->Invalidate();
}

void TFigrRWin::TCurvWinHost::HighlightSurface(int index) {
    if (w_.curvHighlight_ == index) return;
    w_.curvHighlight_ = index;
    w_.Invalidate();
}

TLogFont TFigrRWin::TCurvWinHost::ListFont() {
    return w_.Fonts().logFonts[CurvListFontSlot];
}

} // namespace kv
