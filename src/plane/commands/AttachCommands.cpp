#include "plane/commands/AttachCommands.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/dialogs/DoUndoDlg.h"
#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "engine/model/Lookups.h"
#include "engine/model/StepTypes.h"
#include "kernel/Capacities.h"
#include "kernel/LabelCode.h"
#include "kernel/MessageCodes.h"
#include "plane/exec/PlaneExec.h"
#include "view/ViewState.h"

namespace kv {

namespace {

// Entries of a typed list of sides or of a selection.
constexpr int AttachListEntries = 99;
// Characters a step's text field holds.
constexpr size_t StepFieldChars = StepTextFieldBytes - 1;

// The number of point entries of a parsed list (the separators between lists are none).
int PointEntries(const int16_t* list, int last) {
    int n = 0;
    for (int i = 0; i <= last; ++i)
        n += list[i] != LabelListMark;
    return n;
}

bool Finite(TVec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

// --- attach a copy along sides ------------------------------------------------------------------

int16_t TAttachCommands::Attach(const std::string& selection, const std::string& sides) {
    TFigureModel& f = host_.Figure();
    std::array<int16_t, AttachListEntries + 1> chosen{};
    std::array<int16_t, AttachListEntries + 1> targets{};
    const int lastChosen = f.ParseLabelList(selection, chosen.data(), AttachListEntries);
    const int lastTarget = f.ParseLabelList(sides, targets.data(), AttachListEntries);
    if (PointEntries(chosen.data(), lastChosen) < 2 || PointEntries(targets.data(), lastTarget) < 2)
        return CodeCannotUnderstand;
    // Every replay selects from the step's text: a longer one would copy fewer points.
    const std::string text = UpperCaseCp1252(selection);
    if (text.size() > StepFieldChars) return CodeCannotUnderstand;
    int16_t ab[2];
    for (int i = 0, n = 0; n < 2; ++i)
        if (chosen[i] != LabelListMark) ab[n++] = chosen[i];
    const int16_t carriedLine = FindLineThrough(f, ab[0], ab[1]);

    int16_t code = CodeNotFound;
    bool attached = false;
    // The separator is no point, so pairs form within each list.
    for (int i = 0; i < lastTarget; ++i) {
        const int16_t c = targets[i], d = targets[i + 1];
        if (!f.IsPointDefined(c) || !f.IsPointDefined(d)) continue;
        // A side that already has its line gets no copy of the carried one.
        const int16_t skipped = FindLineThrough(f, c, d) >= 0 ? carriedLine : int16_t{-1};
        TStep& step = host_.History().BeginStep(StepTypeAttachFigure, {ab[0], ab[1], c, d, skipped});
        step.SetTexts(text, {}, {});
        if (!host_.History().saveLabels) step.refs[39] = 1;
        // A copy keeps the counts of its first execution at every replay: it must
        // run as one to record them.
        TStepTransaction txn = host_.BeginSteps();
        txn.Run(true);
        const bool kept = txn.Commit(TCommitPolicy::Quiet);
        code = txn.Code();
        if (!kept) continue;
        attached = true;
    }
    if (!attached) return CodeNotFound;
    host_.FitViewToFigure();
    host_.RedrawTopLayer();
    return code;
}

// --- point by coordinates -----------------------------------------------------------------------

int16_t TAttachCommands::PointByXY(const std::string& x, const std::string& y) {
    TFigureModel& f = host_.Figure();
    if (f.LastPoint() >= MaxPoints - 1) return CodeOutOfLabels;
    // Cut to the step's fields, a text would give another number.
    if (x.size() > StepFieldChars || y.size() > StepFieldChars) return CodeCannotUnderstand;
    const int before = f.LastPoint();
    TStep& step = host_.History().BeginStep(StepTypePointByCoordinates);
    step.SetTexts(x, y, {});
    // Typed against the axes of the model shown now: the step keeps which one.
    if (f.IsHyperbolic()) RecordTypedModel(step, f.hypModel);
    TStepTransaction txn = host_.BeginSteps();
    const int16_t code = txn.Run(false);
    // Only a finite point may be kept: the zoom-out below could never show another.
    if (code == 0 && (f.LastPoint() != before + 1 || !Finite(f.points[f.LastPoint()])))
        txn.SetCode(CodeCannotUnderstand);
    if (!txn.Commit(TCommitPolicy::Quiet)) return txn.Code();

    // Zoom out by doubling until the point shows, but never past the largest view.
    const TVec2 p = f.points[f.LastPoint()];
    const TVec2 centre = host_.ViewCentre(), half = host_.ViewHalfSizes();
    const Real cx = centre.x, cy = centre.y;
    Real hx = half.x, hy = half.y;
    bool doubled = false;
    while ((fabsl(p.x - cx) > hx || fabsl(p.y - cy) > hy) && hx > 0 && hy > 0 && 2 * hx <= ViewLimit &&
           2 * hy <= ViewLimit) {
        hx *= 2;
        hy *= 2;
        doubled = true;
    }
    if (doubled) {
        // Both half-sizes, so that a view with unequal scales keeps them and the
        // point shows vertically too; the old view goes on the stack.
        host_.WidenView(centre, {hx, hy});
    } else {
        host_.RedrawTopLayer();
    }
    return 0;
}

void TAttachCommands::RegisterDialogs(TDialogCommandTable& table, TModuleOf<TAttachCommands> of) {
    TModuleDialogs<TAttachCommands> d(table, of);
    // clang-format off
    d.On(DialogPointByXY, [](TAttachCommands& m, const TDialogArgs& a) { return m.PointByXY(a.texts[0], a.texts[1]); });
    // The plane attaches along the sides; the space dialog's third text and choice are not its.
    for (int type : {int{DialogAttachFigure}, 34})
        d.On(type, [](TAttachCommands& m, const TDialogArgs& a) { return m.Attach(a.texts[0], a.texts[1]); });
    // clang-format on
}

} // namespace kv
