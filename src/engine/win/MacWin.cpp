/*
 * Runs a macro, a recorded construction, from its own window into a second construction window,
 * the target. A window becomes a macro window by attaching to a target, and the two then point at
 * each other: the macro window through target_, the target through its macroWindows_ list.
 * Applying goes from the command through the protection check and the mapping of given points to
 * macro_, which replays the steps into the target, after which both windows repaint. Dialogs may
 * let the target go, so target_ is tested again after them. Detaching, closing or clearing a
 * document also drops the recorded applications.
 */
#include "engine/win/MacWin.h"

#include <algorithm>
#include <utility>

#include "engine/dialogs/FillDlg.h"
#include "framework/Dialogs.h"
#include "framework/Protection.h"
#include "kernel/Random.h"
#include "platform/Resources.h"

namespace kv {

namespace {

constexpr int FigureLayer = 1;

// Undo of an application asks the target's protection; the application replays once
// itself. A target that went while its password was asked for is not used.
class TTargetUndoHost : public TUndoRedoHost {
public:
    explicit TTargetUndoHost(TMacWin& macroWindow) : macroWindow_(macroWindow) {}
    bool HistoryUnlocked() override {
        TMacWin* target = macroWindow_.Target();
        if (!target) return false;
        const bool unlocked = target->CheckProtection(ProtectHistory);
        return unlocked && macroWindow_.Target() == target;
    }
    // Nothing to do here: CmUndoApply repaints both windows itself once the undo has succeeded.
    void RebuildAfterUndoRedo() override {}

private:
    TMacWin& macroWindow_;
};

} // namespace

TMacWin::TMacWin(TWindow* owner, std::string title, const TFigureCapacities& capacities,
                 std::unique_ptr<TEngineModel> model)
    : TFigr11Win(owner, std::move(title), capacities, std::move(model)) {
    // The window kinds name their own menus.
    AssignMenu("MACMENU");
    AssignAccelerators("MACMENU");
}

// Both directions are untied: this window leaves its target's list, and windows that target it
// lose their pointer, so neither side keeps the address of a destroyed window.
TMacWin::~TMacWin() {
    DetachFromTarget();
    ReleaseMacroWindows();
}

void TMacWin::SetupCommands(TCommandTable& table) {
    TFigr11Win::SetupCommands(table);
    table.On(CmOpenMacroId, &TMacWin::CmOpenMacro);
    table.Enabler(CmOpenMacroId, &TMacWin::CeOpenMacro);
    table.On(CmApplyMacroId, &TMacWin::CmApply);
    table.Enabler(CmApplyMacroId, &TMacWin::CeApply);
    table.On(CmReapplyMacroId, &TMacWin::CmReapply);
    table.Enabler(CmReapplyMacroId, &TMacWin::CeReapply);
    table.On(CmUndoApplyMacroId, &TMacWin::CmUndoApply);
    table.Enabler(CmUndoApplyMacroId, &TMacWin::CeUndoApply);
}

void TMacWin::OpenMacroWindow() {
    if (Kind().openMacroWindow) Kind().openMacroWindow(*this);
}

// --- target and macro windows -------------------------------------------------------------------

void TMacWin::BecomeMacroWindowOf(TMacWin& target) {
    if (&target == this) return;
    // Leaving the former target first keeps the window in one list at most, and drops applications
    // recorded against that target.
    DetachFromTarget();
    target_ = &target;
    macroWindow_ = true;
    target.macroWindows_.push_back(this);
    SetWriteSettings(false);
    SetReadSettings(!target.MacroWindowsUseDefaults());
    SetOpenLast(false);
    SetHasNotepad(true);
}

// Only target_ is cleared; macroWindow_ stays true. A detached macro window therefore exists, and
// the commands have to test both.
void TMacWin::DetachFromTarget() {
    if (!target_) return;
    std::vector<TMacWin*>& list = target_->macroWindows_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    target_ = nullptr;
    ForgetMacroApplications();
}

void TMacWin::ReleaseMacroWindows() {
    // Closing may ask to save and re-enter this list: work on a copy.
    std::vector<TMacWin*> windows = std::move(macroWindows_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before any
    // closing window can look at it.
    macroWindows_.clear();
    for (TMacWin* w : windows) {
        // Cleared before CloseWindow, so that a DetachFromTarget during closing returns at once
        // and leaves this window's list alone.
        w->target_ = nullptr;
        w->ForgetMacroApplications();
        w->CloseWindow();
    }
}

void TMacWin::ForgetMacroApplications() {
    // The loop ends only when HasMark() turns false, so it relies on each call with -1 using up a
    // mark instead of adding one.
    while (macro_.HasMark())
        macro_.PushApplyMark(-1, History(), nullptr);
    macro_.ClearMap();
}

void TMacWin::CleanupWindow() {
    // Comes before the base class cleanup, while this window is still whole. The destructor's
    // later call then finds an empty list.
    ReleaseMacroWindows();
    TFigr11Win::CleanupWindow();
}

std::string TMacWin::MacroCaption() const {
    return BuildMacroCaption(EngineModel().macro, Figure());
}

// --- applying -------------------------------------------------------------------------------

TMacroFigure TMacWin::FigureOf(TMacWin& window) {
    TMacroFigure view{window.Figure(), window.History(), window.Replayer()};
    view.table = &window.Executors();
    view.stepShapes = window.Kind().stepShapes;
    view.environment = &window.Environment();
    // The lambda holds the window by reference and the view holds pointers into it, so a view must
    // not outlive its window.
    view.afterTransformation = [&window](const TStep&) { window.CopyFillToImages(); };
    return view;
}

bool TMacWin::CanReapply() const {
    return macro_.CanReapply(EngineModel().macro);
}

bool TMacWin::AskTargetPoints(std::string& text) {
    TInpDlg dialog(this, LoadString(ApplyMacroCaptionString) + " " + MacroCaption(),
                   LoadString(ApplyMacroPromptString), &text, ApplyMacroInputChars);
    return dialog.Execute() == IdOk;
}

// Returns 0 when the mapping is ready for ApplyMacro, a positive code to show, or -1 when the user
// cancelled or the target went, which ApplyCommand passes over silently. A reapplication skips the
// dialog and uses the default points.
int16_t TMacWin::MapGivenPoints(bool reapply) {
    if (!target_) return CodeInconsistent;
    const TMacroDefinition& def = EngineModel().macro;
    if (const int16_t code = CheckMacroDefinition(def, History())) return code;
    if (reapply && !CanReapply()) return CodeInconsistent;
    // LastPoint() is an index from 0: a last point of 2 means three points, enough for three
    // givens but not for four.
    if (target_->Figure().LastPoint() + 1 < def.GivenCount()) return CodeTooFewVertices;
    std::vector<int16_t> points = macro_.DefaultTargetPoints(def, target_->Figure());
    if (!reapply) {
        std::vector<int16_t> list = points;
        // LabelsText reads up to the -1 terminator. It goes on a copy because `points` must hold
        // point indices only.
        list.push_back(-1);
        std::string text;
        target_->Figure().LabelsText(list.data(), text);
        if (!AskTargetPoints(text)) return -1;
        // The target may have gone while the dialog was open.
        if (!target_) return -1;
        int16_t parsed[MacroListEntries];
        const int n = target_->ParseDefinedLabels(text, parsed, MacroListMaxPoints);
        if (n <= 0) return CodeInconsistent;
        points.assign(parsed, parsed + n);
    }
    return macro_.MapGivenPoints(def, History(), target_->Figure(), points, reapply);
}

int16_t TMacWin::ApplyMacro() {
    if (!target_ || !macroWindow_) return CodeInconsistent;
    TMacroFigure macro = FigureOf(*this), target = FigureOf(*target_);
    // The command asked the protection check before.
    TMacroApplyOptions options;
    options.macroUnlocked = true;
    const int16_t code = macro_.ApplyMacro(EngineModel().macro, macro, target, options);
    // Runs before the code is tested, so both windows are redrawn after a failed application too.
    RepaintAfterMacro();
    if (code != 0) return code;
    target_->SetModified(true);
    if (TFillDlg* fill = target_->FillDialog()) fill->Refresh();
    SetFocus();
    UpdateMenu(1);
    return 0;
}

// Requires a target: callers test target_ first. The target's points are projected before its
// buffer is invalidated, so the redraw uses current positions.
void TMacWin::RepaintAfterMacro() {
    TMacWin& t = *target_;
    t.ProjectPoints(-1);
    t.EngineModel().traces.Invalidate(TTraceChange::Figure);
    t.InvalidateBuffer(FigureLayer);
    t.Invalidate();
    t.RefreshObjectDialogs();
    t.UpdateMenu(1);
    InvalidateBuffer(FigureLayer);
    Invalidate();
}

void TMacWin::ApplyCommand(bool reapply) {
    if (!macroWindow_ || !target_) return;
    // A protected macro document lends no steps: the target's listing would show them.
    if (!CheckProtection(ProtectHistory) || !target_) return;
    int16_t code = MapGivenPoints(reapply);
    if (code == 0) code = ApplyMacro();
    if (code > 0) ShowCode(code);
}

void TMacWin::CmUndoApply() {
    if (!macroWindow_) return;
    if (!target_) {
        ShowCode(CodeNothingToDo);
        return;
    }
    TMacroFigure target = FigureOf(*target_);
    TTargetUndoHost host(*this);
    const int16_t code = macro_.UndoApply(target, host);
    // A refused password was answered by the protection check itself.
    if (code == CodeNotAuthorized) return;
    if (code != 0) {
        ShowCode(code);
        return;
    }
    // The application's points are gone: so are the target's list entries naming them.
    DropPointEntriesPastLastPoint(target_->EngineModel());
    target_->SetModified(true);
    RepaintAfterMacro();
    UpdateMenu(1);
}

void TMacWin::CeOpenMacro(TCommandEnabler& ce) {
    ce.Enable(!macroWindow_ && History().Count() > 0);
}

void TMacWin::CeApply(TCommandEnabler& ce) {
    ce.Enable(macroWindow_ && target_ && History().Count() > 0 && target_->History().Count() > 0);
}

void TMacWin::CeReapply(TCommandEnabler& ce) {
    ce.Enable(macroWindow_ && target_ && CanReapply());
}

void TMacWin::CeUndoApply(TCommandEnabler& ce) {
    ce.Enable(macroWindow_ && target_ && macro_.HasMark());
}

// --- document and set-up ------------------------------------------------------------------

void TMacWin::Open() {
    TFigr11Win::Open();
    if (macroWindow_) SetCaption(MacroCaption());
}

bool TMacWin::Save() {
    const bool saved = TFigr11Win::Save();
    // The macro caption is put back whether or not the save succeeded.
    if (macroWindow_) SetCaption(MacroCaption());
    return saved;
}

void TMacWin::SetTitle(bool saving, std::string_view suffix) {
    // The base class keeps the title of ordinary windows, and of macro windows while saving or
    // showing a status title.
    if (!macroWindow_ || saving || StatusTitleShown()) {
        TFigr11Win::SetTitle(saving, suffix);
        return;
    }
    SetCaption(MacroCaption());
}

void TMacWin::ShowCommittedStep(TCommitPolicy policy) {
    TFigr11Win::ShowCommittedStep(policy);
    SetTitle();
}

void TMacWin::ClearDocument() {
    FreeHistory();
    History().initialMark = -1;
    History().transformationFlag = false;
    Figure().ResetObjectTables();
    Figure().measures.clear();
    TFigr11Win::ClearDocument();
    EngineModel().macro.Clear();
    ForgetMacroApplications();
    // Windows that target this one stay attached, but the applications they recorded belong to the
    // history just freed.
    for (TMacWin* w : macroWindows_)
        w->ForgetMacroApplications();
}

void TMacWin::SetupWindow() {
    TFigr11Win::SetupWindow();
    if (!macroWindow_) return;
    // Beside the target, a little lower each time so that several can be told apart.
    const TScreenMetrics& screen = Screen();
    // Multiplying first matters in integer arithmetic, where 3 / 8 alone is 0: a width of 1024
    // gives a side of 384.
    const int32_t side = screen.width * 3 / 8;
    // The remainder 0 to 4 lowers the window by 0 to 80 pixels in steps of 20. The draw is random,
    // so two windows can still land on the same place.
    const int32_t y = screen.captionMenuHeight + 20 * (ProgramRandom().Next31() % 5);
    MoveWindow({screen.halfWidth, y, side, side});
    SetCaption(MacroCaption());
    SetMainHelpName("KV2MACRH");
}

} // namespace kv
