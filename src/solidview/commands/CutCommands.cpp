#include "solidview/commands/CutCommands.h"

#include <algorithm>

#include "engine/dialogs/DoUndoDlg.h"
#include "engine/exec/StepTransaction.h"
#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "engine/model/StepTypes.h"
#include "solid/exec/PlaneCut.h"
#include "solid/exec/SurfaceSteps.h"
#include "solid/model/SolidModel.h"

namespace kv {

namespace {

// References of the cut steps: the hide-new-labels flag and "no label reuse".
constexpr int CutHideLabelsRef = StepRefCount - 2;
constexpr int CutNoLabelReuseRef = StepRefCount - 1;

// The one defined point of a label text, -1 when it names none.
int16_t OnePoint(TFigureModel& f, const std::string& text) {
    int16_t p[2] = {-1, -1};
    return f.ParseDefinedLabels(text, p, 1) == 1 ? p[0] : int16_t{-1};
}

// Exactly n defined points of a label text into out; false otherwise.
bool Points(TFigureModel& f, const std::string& text, int16_t* out, int n) {
    int16_t p[4] = {-1, -1, -1, -1};
    if (f.ParseDefinedLabels(text, p, n) != n) return false;
    std::copy(p, p + n, out);
    return true;
}

} // namespace

int16_t TCutCommands::CutByEquation(const TCutRequest& r, const std::string& a, const std::string& b,
                                    const std::string& c, const std::string& d) {
    const std::string plane = a + "," + b + "," + c + "," + d + ",";
    if (plane.size() > CutPlaneTextMax) {
        host_.ShowCode(CodeTextTooLong);
        return CodeTextTooLong;
    }
    const int16_t refs[] = {-1, -1, -1};
    return Cut(r, StepTypePlaneCut, refs, 3, 0, plane);
}

int16_t TCutCommands::CutByThreePoints(const TCutRequest& r, const std::string& points) {
    int16_t refs[3] = {-1, -1, -1};
    if (!Points(host_.Figure(), UpperCaseCp1252(points), refs, 3)) {
        host_.ShowCode(CodeNotFound);
        return CodeNotFound;
    }
    return Cut(r, StepTypePlaneCut, refs, 3, 1, "");
}

int16_t TCutCommands::CutByPointAndLines(const TCutRequest& r, const std::string& point,
                                         const std::string& line, const std::string& line2, bool parallel) {
    TFigureModel& f = host_.Figure();
    int16_t refs[5] = {-1, -1, -1, -1, -1};
    refs[0] = OnePoint(f, UpperCaseCp1252(point));
    const bool found = refs[0] >= 0 && Points(f, UpperCaseCp1252(line), refs + 1, 2) &&
                       (!parallel || Points(f, UpperCaseCp1252(line2), refs + 3, 2));
    if (!found) {
        host_.ShowCode(CodeNotFound);
        return CodeNotFound;
    }
    return Cut(r, StepTypeOrientedPlaneCut, refs, 5, parallel ? 1 : 0, "");
}

int16_t TCutCommands::Cut(const TCutRequest& r, int16_t type, const int16_t* refs, int refCount,
                          uint8_t variant, const std::string& plane) {
    TFigureModel& f = host_.Figure();
    const int16_t vertex = f.FindLabel(UpperCaseCp1252(r.vertex));
    int16_t code = r.discard && vertex < 0 ? CodeNotFound : 0;
    const std::string solids = UpperCaseCp1252(r.solids);
    // Every new point of the cut must fit before the step exists.
    const int64_t k = code ? 0 : CutRoomCount(host_.SolidModel(), solids);
    const int64_t last = int64_t{f.LastPoint()} + k;
    if (!code && last > MaxPoints - 1) code = CodeNoRoom;
    if (code) {
        host_.ShowCode(code);
        return code;
    }
    TStep step(type);
    std::copy(refs, refs + refCount, step.refs);
    if (type == StepTypePlaneCut && variant == 0) step.refs[3] = vertex;
    step.variant = variant;
    step.SetText(plane);
    SetSurfaceStepText(step, 2, solids);
    if (r.hideLabels) step.refs[CutHideLabelsRef] = 1;
    if (!host_.History().saveLabels) step.refs[CutNoLabelReuseRef] = 1;
    step.lastPoint = static_cast<int16_t>(last);
    {
        host_.History().BeginStep(step);
        // Quiet: the window shows the cut once, with its discarding step (CutShown).
        if ((code = host_.BeginSteps().RunAndCommit(TCommitPolicy::Quiet)) != 0) {
            if (code > 0) host_.ShowCode(code);
            return code;
        }
    }
    if (r.discard) {
        // The discarding step names the vertex beside the cut's own points: 449 in
        // reference 3, 451 (whose 3 and 4 hold the second line) in reference 5.
        TStep discard(type == StepTypePlaneCut ? StepTypePlaneCutDiscard : StepTypeOrientedPlaneCutDiscard);
        const int keep = type == StepTypePlaneCut ? 3 : 5;
        std::copy(step.refs, step.refs + keep, discard.refs);
        discard.refs[keep] = vertex;
        // What stays is closed by its section, as a solid cut in two should be.
        discard.refs[CutCapKeptSideRef] = 1;
        discard.variant = variant;
        discard.SetText(plane);
        SetSurfaceStepText(discard, 2, solids);
        discard.lastPoint = f.LastPoint();
        host_.History().BeginStep(discard);
        if (const int16_t refused = host_.BeginSteps().RunAndCommit(TCommitPolicy::Quiet); refused > 0)
            host_.ShowCode(refused);
    }
    host_.CutShown();
    return 0;
}

} // namespace kv
