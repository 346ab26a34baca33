/*
 * Changes point labels in two layers. The lower layer applies a stored step to the figure, working
 * from the step's references. The upper layer turns a command into such a step: it makes its
 * checks while nothing has changed yet, runs the step in a quiet transaction and rewrites the
 * measurement texts last. A step that fails therefore leaves the texts alone, and the label codes
 * needed to rewrite them must be read before the step runs.
 */
#include "engine/exec/LabelSteps.h"

#include "engine/exec/StepTransaction.h"
#include "engine/model/History.h"
#include "engine/model/StepTypes.h"
#include "platform/Resources.h"

namespace kv {

namespace {

void AppendLabelText(std::string& out, int code) {
    char text[LabelTextBytes];
    LabelText(code, text);
    out += text;
}

} // namespace

namespace {

// The bodies of the two executors: they read nothing but the figure and the step.
int16_t RenameStep(TFigureModel& model, TStep& step, std::string* description) {
    const int16_t oldCode = step.refs[0],
                  point = model.IsPointIndex(step.refs[1]) ? step.refs[1] : int16_t{-1};
    const int16_t newCode = step.refs[2];
    // The text is written before the checks below, so a step that then fails still has its
    // description.
    if (description) {
        *description = LoadString(136);
        *description += ' ';
        AppendLabelText(*description, oldCode);
        *description += ' ';
        *description += LoadString(137);
        *description += ' ';
        AppendLabelText(*description, newCode);
    }
    if (point < 0 || !IsValidLabelCode(newCode)) return CodeNotFound;
    int16_t carrier = model.PointOfLabel(newCode);
    // Finding the point itself as the carrier is no conflict, so a step that gives a point the
    // label it already has succeeds.
    if (carrier >= 0 && carrier != point) return CodeLabelInUse;
    model.RelabelPoint(point, newCode);
    return 0;
}

int16_t SwapStep(TFigureModel& model, TStep& step, std::string* description) {
    // An index that is no point becomes -1 here, so one sign test below covers both references.
    const auto point = [&](int k) { return model.IsPointIndex(step.refs[k]) ? step.refs[k] : int16_t{-1}; };
    const int16_t a = point(0), b = point(1);
    if (description) {
        *description = LoadString(139);
        *description += ' ';
        model.AppendLabel(*description, a);
        *description += ' ';
        *description += LoadString(140);
        *description += ' ';
        model.AppendLabel(*description, b);
    }
    if (a < 0 || b < 0) return CodeNotFound;
    model.SwapPointLabels(a, b);
    return 0;
}

} // namespace

int16_t ExecRenameStep(TExecContext& ctx, std::string* description) {
    return RenameStep(ctx.model, ctx.step, description);
}

int16_t ExecSwapStep(TExecContext& ctx, std::string* description) {
    return SwapStep(ctx.model, ctx.step, description);
}

int16_t RenamePoint(TStepSite& site, int16_t point, int16_t newCode) {
    TFigureModel& model = site.Figure();
    if (!model.IsPointIndex(point)) return CodeNotFound;
    if (!IsValidLabelCode(newCode)) return 1;
    const int16_t oldCode = model.LabelCodeOf(point);
    // This test must come before the search for a carrier, which would otherwise find the point
    // itself and report the label as in use.
    if (newCode == oldCode) return -2;
    if (model.PointOfLabel(newCode) >= 0) return CodeLabelInUse;
    if (!model.MeasuresAcceptRename(oldCode, newCode)) return CodeCalculationsTooLong;
    // The transaction gives back what a step added, not a label it changed: the
    // history is asked first.
    if (!site.History().CanCommit()) return CodeNoRoom;
    TStepTransaction steps(site);
    site.History().BeginStep(StepTypeRename, {oldCode, point, newCode});
    if (const int16_t code = steps.RunAndCommit(TCommitPolicy::Quiet)) return code;
    // The point no longer carries oldCode here; the value read before the step ran is the one the
    // texts still contain.
    model.RenameInMeasures(oldCode, newCode);
    return 0;
}

int16_t SwapLabels(TStepSite& site, std::string_view textA, std::string_view textB) {
    TFigureModel& model = site.Figure();
    const int16_t a = model.FindLabel(textA), b = model.FindLabel(textB);
    if (a < 0 || b < 0) return CodeNotFound;
    // Each field names one point: "A B" in one of them is not read as A.
    if (model.FindOnlyLabel(textA) < 0 || model.FindOnlyLabel(textB) < 0) return CodeCannotUnderstand;
    // A label swapped with itself changes nothing, and says so.
    if (a == b) return CodeNothingToDo;
    // Read before the step, because afterwards a carries codeB and b carries codeA while the texts
    // still use the old assignment.
    const int16_t codeA = model.LabelCodeOf(a), codeB = model.LabelCodeOf(b);
    if (!model.MeasuresAcceptSwap(codeA, codeB)) return CodeCalculationsTooLong;
    if (!site.History().CanCommit()) return CodeNoRoom;
    TStepTransaction steps(site);
    site.History().BeginStep(StepTypeSwap, {a, b});
    if (const int16_t code = steps.RunAndCommit(TCommitPolicy::Quiet)) return code;
    model.SwapInMeasures(codeA, codeB);
    return 0;
}

} // namespace kv
