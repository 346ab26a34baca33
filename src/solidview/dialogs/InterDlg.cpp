/*
 * Lists the figure's curved objects and turns a choice among them into an intersection step made
 * by the host. The base class fills the list, keeps the types of the steps made and undoes the
 * newest; each derived dialog supplies CmDo and its table of allowed kinds. CmDo checks the choice
 * first, picks the step type from the object's kind, and records that type only when the host
 * reports success.
 */
#include "solidview/dialogs/InterDlg.h"

#include "engine/ExprText.h"
#include "engine/model/StepTypes.h"
#include "platform/CommandTable.h"
#include "platform/Controls.h"
#include "platform/Resources.h"

namespace kv {

namespace {
constexpr int StringNotApplicable = 738; // "não aplicável"
constexpr int16_t InterKindSphere = 3, InterKindDisc = 6;
} // namespace

TInterDlg::TInterDlg(TWindow* parent, TInterHost& host, const char* resource,
                     std::array<bool, InterKindCount> allowed)
    : TDlg(parent, resource), host_(host), allowed_(allowed) {}

void TInterDlg::SetupWindow() {
    FillList();
    TDlg::SetupWindow();
}

void TInterDlg::SetupCommands(TCommandTable& table) {
    TDlg::SetupCommands(table);
    // CmDo is virtual, so the one entry made here reaches the version of whichever dialog is open.
    table.On(InterDoId, [](TCommandTarget& t, int) { static_cast<TInterDlg&>(t).CmDo(); });
    table.On(InterUndoId, &TInterDlg::CmUndo);
}

void TInterDlg::CmCancel() {
    Hide();
}

// An object of a refused kind still gets an entry, which keeps list positions equal to object
// indices; both CmDo versions use the position as the index. LastSurface gives -1 when there are
// no objects, and the list stays empty.
void TInterDlg::FillList() {
    ClearList(InterListId);
    for (int i = 0; i <= host_.LastSurface(); ++i)
        AddString(InterListId, Allowed(host_.SurfaceKind(i)) ? FormulaToUtf8(host_.SurfaceText(i))
                                                             : LoadString(StringNotApplicable));
}

// Only the step's type is kept and handed to the host. The type leaves the stack whatever UndoStep
// returns.
void TInterDlg::CmUndo() {
    if (undo_.empty()) return;
    host_.UndoStep(undo_.back());
    undo_.pop_back();
}

// --- a line with a curved object ---------------------------------------------------------------

// Kinds 4 and 5 (hemisphere, spherical segment) have no step of their own: refused.
TSegIntDlg::TSegIntDlg(TWindow* parent, TInterHost& host, std::string segment)
    : TInterDlg(parent, host, SegIntDlgResource,
                {true, true, true, true, false, false, true, false, false, false, false}),
      segment_(std::move(segment)) {
    SetTextLimit(InterSegmentId, InterSegmentChars);
}

void TSegIntDlg::SetupWindow() {
    SetItemText(InterSegmentId, FormulaToUtf8(segment_));
    TInterDlg::SetupWindow();
}

// A list with one entry needs no selection: object is then 0. The checks go from empty list to
// missing selection to refused kind, so SurfaceKind is not asked about index -1.
void TSegIntDlg::CmDo() {
    const int n = ItemCount(InterListId);
    int object = n == 1 ? 0 : GetSelIndex(InterListId);
    int16_t code = 0;
    if (n == 0)
        code = CodeNothingToDo;
    else if (object < 0)
        code = CodeMakeSelection;
    else if (!Allowed(host_.SurfaceKind(object)))
        code = CodeNotCongruent;
    if (code) {
        host_.ShowCode(code);
        return;
    }
    const int16_t kind = host_.SurfaceKind(object);
    // The allowed kinds are 0 to 3 and 6, so after 3 and 6 have been picked out, kinds 0, 1 and 2
    // share the cylinder step.
    const int16_t type = kind == InterKindSphere ? StepTypeIntersectLineSphere
                         : kind == InterKindDisc ? StepTypeIntersectLineDisc
                                                 : StepTypeIntersectLineCylinder;
    // The segment is read from the edit field at each press, so the user's typing counts and
    // segment_ serves just as the starting text.
    const std::string segment = Utf8ToFormula(LimitUtf8(GetItemText(InterSegmentId), InterSegmentChars));
    if (host_.LineSurfaceStep(type, segment, object) == 0) undo_.push_back(type);
}

// --- a sphere with another curved object -----------------------------------------------------------

TSurfIntDlg::TSurfIntDlg(TWindow* parent, TInterHost& host)
    : TInterDlg(parent, host, SurfIntDlgResource,
                {true, true, true, true, false, false, true, false, false, false, false}) {}

void TSurfIntDlg::CmDo() {
    const std::vector<int> chosen = GetSelIndices(InterListId);
    if (chosen.size() != 2) {
        host_.ShowCode(CodeSelectTwo);
        return;
    }
    int a = chosen[0], b = chosen[1];
    // Puts the sphere in a, whatever the order in the list: objects 0 and 4 of kinds 0 and 3
    // become a = 4, b = 0. If neither is a sphere, the test below still fails after the swap.
    if (host_.SurfaceKind(a) != InterKindSphere) std::swap(a, b);
    int16_t code = 0;
    if (host_.SurfaceKind(a) != InterKindSphere)
        code = CodeNeedSphere;
    else if (!Allowed(host_.SurfaceKind(b)))
        code = CodeNotCongruent;
    if (code) {
        host_.ShowCode(code);
        return;
    }
    const int16_t kind = host_.SurfaceKind(b);
    bool made = false;
    int16_t type = 0;
    if (kind == InterKindSphere) {
        type = StepTypeIntersectSpheres;
        made = host_.IntersectSpheresStep(a, b);
    } else if (kind == InterKindDisc) {
        type = StepTypeIntersectSphereDisc;
        made = host_.IntersectSphereDiscStep(a, b);
    } else {
        // Here b can only be of kind 0, 1 or 2, since Allowed has refused the others. The type
        // must match the step the host makes, because CmUndo later passes it to UndoStep.
        type = StepTypeIntersectSphereCylinder;
        made = host_.IntersectSphereConeStep(a, b);
    }
    if (made) {
        undo_.push_back(type);
        host_.RefreshObjectDialogs();
    }
}

} // namespace kv
