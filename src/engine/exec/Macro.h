#pragma once
// Macros without a window: a macro is a range of steps of one figure (the macro
// figure) with the points it starts from (given points) and those it produces
// (result points). Applying it copies the range into another figure's history (the
// target), every point reference replaced through a point map: given points by the
// target points the user names, points the range creates by those the copies create.
// Lines, circles and curves named by the steps are looked up again in the target.
//
// Everything a macro document holds is untrusted: counts inside steps, the range and
// the point lists are checked before use, and a failed application leaves the target
// as it was (steps, fill regions and tables).

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/exec/StepChecks.h"
#include "engine/model/FigureModel.h"
#include "engine/model/FillRegions.h"
#include "engine/model/MacroDefinition.h"
#include "kernel/BinaryIO.h"
#include "kernel/MessageCodes.h"
#include "kernel/Records.h"

namespace kv {

class THistory;
class TReplayer;
class TExecutorTable;
class TExprEngine;
struct TExecEnvironment;
class TUndoRedoHost;

// --- the figures an application works over -------------------------------------------

struct TMacroFigure {
    TMacroFigure(TFigureModel& figure, THistory& steps, TReplayer& replay)
        : model(figure), history(steps), replayer(replay), fills(&figure.fillRegions) {}

    TFigureModel& model;
    THistory& history;
    TReplayer& replayer;
    TFillRegionList* fills; // the figure's
    // What steps execute with (the target's; the macro figure only replays).
    const TExecutorTable* table = nullptr;
    // What the kind's own steps hold (the stored-step checks).
    std::span<const TStepShape> stepShapes;
    TExecEnvironment* environment = nullptr;
    // Target only: runs after each copied transformation step (types 145 to 150) is
    // committed, so that the window copies the fills of the originals to the images.
    std::function<void(const TStep&)> afterTransformation;
};

struct TMacroApplyOptions {
    // The macro document's history is not protected, or was unlocked.
    bool macroUnlocked = true;
    // The macro figure's fill regions are copied ("on unless switched off").
    bool copyFills = true;
};

// One application mark: the target's last step number and its fill-region count.
struct TMacroMark {
    int16_t step = -1;
    int32_t fills = 0;
};

// What a step of the macro becomes in the target.
class TMacroState {
public:
    TMacroState();
    TMacroState(const TMacroState&) = delete;
    TMacroState& operator=(const TMacroState&) = delete;

    // Macro point -> target point, -1 when unmapped; an entry may pass 7877 (a point
    // the target has no room for), which a step using it refuses with 4.
    const TFixedTable<int16_t>& PointMap() const { return map_; }
    void ClearMap();
    void SetMapped(int macroPoint, int16_t targetPoint);
    // The entry of a point index, -1 for an index outside the table.
    int16_t Mapped(int macroPoint) const;

    int16_t PointOffset() const { return pointOffset_; }
    int16_t FirstObjectOffset() const { return firstOffset_; }
    int16_t SecondObjectOffset() const { return secondOffset_; }
    void SetOffsets(int16_t points, int16_t firstObjects, int16_t secondObjects);

    // --- marks ---
    const std::vector<TMacroMark>& Marks() const { return marks_; }
    bool HasMark() const { return !marks_.empty(); }
    // n >= 0 pushes a mark with the target's last step number and fill count, n < 0
    // pops the top one.
    void PushApplyMark(int n, const THistory& target, const TFillRegionList* fills);

    // --- choosing the target points ---
    // An application is marked and every given point's result partner is mapped.
    bool CanReapply(const TMacroDefinition& def) const;
    // The previous application's images of the result points when CanReapply, else
    // the target's last g points in order (fewer when it has fewer).
    std::vector<int16_t> DefaultTargetPoints(const TMacroDefinition& def, const TFigureModel& target) const;
    // 132 (undefined macro), 6 (reapply without CanReapply, a target point missing or
    // not defined), 136 (the target has fewer points than given points) or 0 with
    // the map cleared and given point i mapped to targetPoints[i]. Reapplying takes
    // the default points and ignores targetPoints.
    int16_t MapGivenPoints(const TMacroDefinition& def, const THistory& macroHistory,
                           const TFigureModel& target, std::span<const int16_t> targetPoints, bool reapply);

    // --- remapping ---
    // Rewrites one formula of a macro step for the target: blanks removed, upper
    // case, user functions expanded, keywords back as "[NAME]", every label as the
    // label of the mapped target point. 0; 1 for an unknown bracketed name or a label
    // without a mapped point; 123 for unbalanced parentheses; 4 for a point beyond the
    // target's table; 17 when the text would pass `limit` characters (text unchanged).
    int16_t RemapStepText(std::string& text, const TFigureModel& macro, const TFigureModel& target,
                          TExprEngine* evaluator, size_t limit = StepTextFieldChars) const;
    // The step's texts, saved counts and references for the target; `macro` holds
    // the tables as they stood before the step. 0 or a code (the step is then
    // partly rewritten and must be dropped).
    int16_t RemapStep(TStep& step, const TFigureModel& macro, const TFigureModel& target,
                      TExprEngine* evaluator) const;

    // Appends the macro's fill regions whose points (and circle) all map; returns how
    // many were appended.
    int CopyFillRegions(const TFillRegionList& macroFills, const TFigureModel& macro,
                        const TFigureModel& target, TFillRegionList& targetFills) const;

    // --- applying and taking back ---
    // After MapGivenPoints: executes the remapped range in the target and commits it,
    // copies the fill regions, replays both figures and marks the application. On an
    // error the target's added steps and fill regions go, it is replayed and the code
    // returned (27 when the macro's history is protected, 132 for a bad range, 6 when
    // the target has no executor table or is the macro figure itself).
    int16_t ApplyMacro(const TMacroDefinition& def, TMacroFigure& macro, TMacroFigure& target,
                       const TMacroApplyOptions& options = {});
    // Takes the last application back: 9 without marks, 106 when the target changed
    // since (or a step cannot be undone), 27 when its history is locked, or the code
    // of a measurement text that cannot follow; in all these cases nothing changed.
    // Otherwise its steps are undone, its fill regions dropped, the target replayed
    // once and the two marks popped.
    int16_t UndoApply(TMacroFigure& target, TUndoRedoHost& host);

    // Step field capacity of the texts.
    static constexpr size_t StepTextFieldChars = StepTextFieldBytes - 1;

private:
    TFixedTable<int16_t> map_;
    int16_t pointOffset_ = 0, firstOffset_ = 0, secondOffset_ = 0;
    std::vector<TMacroMark> marks_;
};

} // namespace kv
