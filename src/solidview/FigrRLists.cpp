// The solid window's side of the "&Outros" commands that read or rebuild the whole
// figure: the document a condensed history replaces, and the measurements dialog over
// the scene with every label shown.

#include <algorithm>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "solidview/FigrRWin.h"

namespace kv {

namespace {

// The protection mask of the history features.
constexpr int HistoryFeature = 2;

} // namespace

bool TFigrRWin::MayRebuildDocument() {
    return QuerySave() && CheckProtection(HistoryFeature);
}

std::unique_ptr<TSolidModel> TFigrRWin::BlankDocument() const {
    return std::unique_ptr<TSolidModel>(static_cast<TSolidModel*>(Model().Blank().release()));
}

void TFigrRWin::TakeRebuiltDocument(TSolidModel& made) {
    const TFigureModel& kept = *made.figure;
    std::span<const TStep> madeSteps = std::as_const(made.history).Steps();
    std::vector<TStep> steps(madeSteps.begin(), madeSteps.end());
    // Everything else of the figure goes: its measurements with the graph of them too.
    CloseGraphWindow();
    // Condensing makes no new document: its protection and author card stay.
    const TProtectionBlock protection = Protection();
    ClearDocument();
    Protection() = protection;
    TFigureModel& f = Figure();
    for (int i = 0; i <= kept.LastPoint(); ++i) {
        f.points3[i] = kept.points3[i];
        f.attrs[i] = kept.attrs[i];
    }
    History().Assign(std::move(steps));
    History().modified = true;
    ReplayHistory(nullptr, 1);
    SetModified(true);
    RefreshFaceDialog();
    RefreshObjectDialogs();
    FitViewToFigure(true);
    UpdateMenu(1);
}

void TFigrRWin::EditSceneMeasurements() {
    CloseGraphWindow();
    TFigureModel& f = Figure();
    const int last = f.LastPoint();
    std::vector<TPointAttr> kept(static_cast<size_t>(last + 1));
    for (int i = 0; i <= last; ++i)
        kept[static_cast<size_t>(i)] = f.attrs[i];
    ShowAllLabels(1);
    RedrawScene(false);
    ShowMeasurementsDialog();
    // The dialog may have made points no more; those there before get their labels back.
    const int now = std::min(last, static_cast<int>(Figure().LastPoint()));
    for (int i = 0; i <= now; ++i)
        Figure().attrs[i] = kept[static_cast<size_t>(i)];
    InvalidateBuffer(LayerTop);
    Invalidate();
}

} // namespace kv
