// The solid window's "&Outros" commands that read or rebuild the whole figure: the
// lists, condensing, the Euler counts, the colours of all faces, and the measurements
// dialog over the scene with every label shown.

#include <algorithm>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "kernel/Codepage.h"
#include "kernel/Paths.h"
#include "platform/CommandTable.h"
#include "solidview/FigrRWin.h"
#include "solidview/model/Condense.h"

namespace kv {

namespace {

constexpr int CmCondenseId = 853;
// The protection mask of the history features.
constexpr int CondenseHistoryFeature = 2;
constexpr int16_t CondenseNotAllowed = 12;

} // namespace

void TFigrRWin::SetupListCommands(TCommandTable& table) {
    TSolidListCommands::Register(table, [](TCommandTarget& t) -> TSolidListCommands& {
        return static_cast<TFigrRWin&>(t).solidLists_;
    });
    table.On(CmCondenseId, [](TCommandTarget& t, int) { static_cast<TFigrRWin&>(t).CmCondense(); });
    table.Enabler(CmCondenseId, [](TCommandTarget&, TCommandEnabler& ce) { ce.Enable(true); });
}

int16_t TFigrRWin::CmCondense() {
    if (!QuerySave() || !CheckProtection(CondenseHistoryFeature)) return CondenseNotAllowed;
    // The new history is made whole in a model of its own: a step that fails there
    // leaves this document exactly as it was.
    std::unique_ptr<TDocumentModel> blank = Model().Blank();
    auto& made = static_cast<TSolidDocModel&>(*blank);
    const int16_t code = BuildCondensedHistory(
        Figure(), made, Executors(), [](int16_t colour) { return Utf8ToCp1252(ColorName(colour)); });
    if (code != 0) {
        ShowCode(code);
        return code;
    }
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
    RefreshLinearDialog();
    RefreshObjectDialogs();
    FitViewToFigure(true);
    UpdateMenu(1);
    return 0;
}

void TFigrRWin::EditMeasurements() {
    CloseGraphWindow();
    TFigureModel& f = Figure();
    const int last = f.LastPoint();
    std::vector<TPointAttr> kept(static_cast<size_t>(last + 1));
    for (int i = 0; i <= last; ++i)
        kept[static_cast<size_t>(i)] = f.attrs[i];
    ShowAllLabels(1);
    RedrawScene(false);
    TFigrQWin::EditMeasurements();
    // The dialog may have made points no more; those there before get their labels back.
    const int now = std::min(last, static_cast<int>(Figure().LastPoint()));
    for (int i = 0; i <= now; ++i)
        Figure().attrs[i] = kept[static_cast<size_t>(i)];
    InvalidateBuffer(LayerTop);
    Invalidate();
}

} // namespace kv
