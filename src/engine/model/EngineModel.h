#pragma once
// The document model of a construction window: the picture level's document with
// the figure (point and object tables, measurement texts), the history and the
// engine's lists. Reading a document fills a blank one of the same capacities;
// the window takes it whole.

#include <memory>
#include <vector>

#include "engine/UserFunctions.h"
#include "engine/model/FigureModel.h"
#include "engine/model/FillRegions.h"
#include "engine/model/GraphSettings.h"
#include "engine/model/History.h"
#include "engine/model/MacroDefinition.h"
#include "engine/model/Traces.h"
#include "engine/model/WindowValues.h"
#include "kernel/Records.h"
#include "view/ViewModel.h"

namespace kv {

struct TEngineModel : TPictureModel {
    explicit TEngineModel(const TFigureCapacities& capacities = TFigureCapacities{});
    std::unique_ptr<TDocumentModel> Blank() const override;

    // The window values the kind's document keeps (each kind's own struct derives
    // from the engine's); null in a model of no construction kind.
    virtual TWindowValues* WindowValues() { return nullptr; }
    const TWindowValues* WindowValues() const { return const_cast<TEngineModel*>(this)->WindowValues(); }
    // The window values' number format, print thickness and mouse mode.
    TKeptNumbers KeptNumbers() override;
    // Whether the document carries graph-window settings and notes: each kind keeps
    // the two flags where its file puts them. Null in a model of no construction kind.
    struct TStoredBlocks {
        bool* graph = nullptr;
        bool* notes = nullptr;
    };
    virtual TStoredBlocks StoredBlocks() { return {}; }
    // The figure's point tables.
    TPointTables PointTables() override;

    // Never null; its tables keep the capacities of the window kind.
    std::unique_ptr<TFigureModel> figure;
    THistory history;
    TUserFunctionList userFunctions;
    // The document's traces, with the cache of their drawings.
    TTraceSet traces;
    // The graph window's placement, view, texts, trace and display values.
    TGraphSettings graph;
    // The temporary trace: up to 20 point indices ended by -1.
    TMacroPointList tracedPoints = EmptyMacroPointList();
    // The macro kept by the document: step range, given and result points.
    TMacroDefinition macro;

    // The kind's own lists that name points by index drop their entries naming a
    // point past `lastPoint` (see DropPointEntriesPastLastPoint).
    virtual void DropKindPointEntriesPast(int lastPoint);

protected:
    // The window's settings of the levels below, and a new document's figure and
    // graph window: what a document read into a blank does not bring stays so.
    void TakeSettings(const TEngineModel& from);
};

// The lists kept beside the history name points by index: the temporary trace, the
// macro's given and result points and the kind's own lists. They never change what
// the steps make, so they follow the point table: whatever names a point past the
// figure's last one goes. Run after every replay of the whole history (an undo, or
// any other change that can leave fewer points) and after a read document's replay
// (files written before the lists followed the table may hold such entries).
void DropPointEntriesPastLastPoint(TEngineModel& m);

} // namespace kv
