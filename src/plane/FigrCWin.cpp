/*
 * Holds the plane window's ordered-point and auto-extend options, its checks for room in the
 * object tables and the state of its menus. Both option commands flip their flag and then replay
 * the history, so that dependent objects are rebuilt from the changed points or parameters. The
 * constructor installs a basic kind, which routes view fitting to FitPlaneView. Menu greying
 * follows from whether the figure has points and segments.
 */
#include "plane/FigrCWin.h"

#include <utility>

#include "kernel/NumberText.h"

namespace kv {

namespace {
// A window on the plane levels that is no kind yet: the common rows and the rule of
// points in the plane.
const TConstructionKind& PlaneLevelKind() {
    // Built on the first call and then shared by the windows of this level, so it must hold
    // nothing that belongs to one window.
    static const TConstructionKind kind = [] {
        TConstructionKind k;
        TFigr11Win::RegisterDialogs(k.dialogs);
        k.pointNeeded = &TFigrCWin::PointNeededInPlane;
        k.fitViewToFigure = [](TCommandTarget& t, bool extend) {
            static_cast<TFigrBWin&>(t).FitPlaneView(extend);
        };
        return k;
    }();
    return kind;
}
} // namespace

TFigrCWin::TFigrCWin(TWindow* owner, std::string title, bool hyperbolic)
    : TFigrBWin(owner, std::move(title), hyperbolic) {
    SetKind(PlaneLevelKind());
}

TFigrCWin::~TFigrCWin() = default;

void TFigrCWin::SetupCommands(TCommandTable& table) {
    TFigrBWin::SetupCommands(table);
    table.On(CmOrderedPointModeId, &TFigrCWin::CmOrderedPointMode);
    table.On(CmAutoExtendId, &TFigrCWin::CmAutoExtend);
}

// --- options ---------------------------------------------------------------------------

void TFigrCWin::CmOrderedPointMode() {
    orderedPointMode_ = !orderedPointMode_;
    UpdateMenu(1);
    // Switching the mode off leaves the rounded points where they are, so there is nothing to
    // replay.
    if (!orderedPointMode_) return;
    RoundPoints(-1);
    ReplayHistory(nullptr, 0);
    Invalidate();
}

void TFigrCWin::CmAutoExtend() {
    SetAutoExtend(!AutoExtend());
    if (!AutoExtend()) {
        // Points that had left their object's drawn extent go back to its middle.
        TFigureModel& f = Figure();
        for (int k = 0; k <= f.LastPoint(); ++k) {
            TPointDef& def = f.defs[k];
            // Only points with a parent are touched: a parameter of 0, 1 or 1.2 becomes 0.5, while
            // 0.3 stays. This must come before the replay, which places the points anew.
            if (def.parent >= 0 && (def.parameter < Eps || def.parameter > 1 - Eps)) def.parameter = 0.5L;
        }
    }
    ReplayHistory(nullptr, 0);
    UpdateMenu(1);
    InvalidateBuffer(LayerFigure);
    Invalidate();
}

void TFigrCWin::RoundPoints(int i) {
    TFigureModel& f = Figure();
    const int first = i < 0 ? 0 : i;
    const int last = i < 0 ? f.LastPoint() : i;
    for (int k = first; k <= last; ++k) {
        // Points of other groups keep their coordinates here; a free point at (2.6, -1.2) goes to
        // (3, -1).
        if (!f.IsPointIndex(k) || f.defs[k].group != PointGroupFree) continue;
        f.points[k] = {static_cast<Real>(RoundToInt(f.points[k].x)),
                       static_cast<Real>(RoundToInt(f.points[k].y))};
    }
    InvalidateBuffer(1);
}

// --- tables ----------------------------------------------------------------------------

bool TFigrCWin::ReserveAll(int points, int segments, int circles, int hypercycles, int horocycles) {
    return Figure().ReserveObjects(points, segments, circles, hypercycles, horocycles);
}

bool TFigrCWin::HasRoomFor(int points, int segments, int circles, int hypercycles, int horocycles) const {
    const TFigureModel& f = Figure();
    // LastPoint is an index, so the sum is the index the last new point would get, and MaxPoints -
    // 1 is the highest one allowed.
    if (f.LastPoint() + points > MaxPoints - 1) return false;
    if (f.LastSegment() + segments > f.SegmentCap()) return false;
    if (f.LastCircle() + circles > f.CircleCap()) return false;
    if (f.LastHypercycle() + hypercycles > f.HypercycleCap()) return false;
    return f.LastHorocycle() + horocycles <= f.HorocycleCap();
}

// --- menus -----------------------------------------------------------------------------

namespace {

// Sets an item's greying; true when it changed.
bool SetEnabled(TMenuItem* item, bool on) {
    // A missing item counts as unchanged, so callers can pass the result of a failed look-up
    // straight in.
    if (!item || item->enabled == on) return false;
    item->enabled = on;
    return true;
}

// The pointer refers into the popup's own item list, so it must not be kept across changes to that
// list.
TMenuItem* ItemAt(TMenuItem* popup, int position) {
    if (!popup || position < 0 || position >= static_cast<int>(popup->items.size())) return nullptr;
    return &popup->items[static_cast<size_t>(position)];
}

} // namespace

void TFigrCWin::UpdateMenuEnables() {
    // The enablers first: they open every submenu that has an enabled command, and
    // the greying by position must stand over them.
    TFigrBWin::UpdateMenuEnables();
    const bool lines = Figure().LastSegment() >= 0;
    const bool points = Figure().LastPoint() >= 0;
    TMenuItem* lineMenu = BarPopup(LineMenuPosition);
    // The two neighbouring items that need lines sit at positions 3 and 4 in a hyperbolic window,
    // and at 4 and 5 in a Euclidean one.
    const int firstNeedingLines = IsHyperbolic() ? 3 : 4;
    bool changed = SetEnabled(ItemAt(lineMenu, firstNeedingLines), lines);
    changed = SetEnabled(ItemAt(lineMenu, firstNeedingLines + 1), lines) || changed;
    for (int position : {TransformMenuPosition, EditMenuPosition, AnimMenuPosition})
        changed = SetEnabled(BarPopup(position), points) || changed;
    // The menu is reported as changed only when some item really switched, which spares a needless
    // update.
    if (changed) MenuChanged();
}

void TFigrCWin::UpdateMenu(int redraw) {
    CheckMenu(CmAutoExtendId, AutoExtend());
    CheckMenu(CmOrderedPointModeId, orderedPointMode_);
    TFigrBWin::UpdateMenu(redraw);
}

} // namespace kv
