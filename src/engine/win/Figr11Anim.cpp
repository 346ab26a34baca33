/*
 * Ties a figure window to its measurement dialog and to a second window that plots one measurement
 * against another. The plot's settings live in the document as EngineModel().graph:
 * SeedGraphWindow copies them into the graph window, and StoreGraphWindowSettings copies them
 * back. The flag graphReseed_ links the two sides: replacing the model or closing the graph sets
 * it, and the next OpenGraphWindow seeds again and clears it. The short hooks at the end pass
 * changes in the figure on to the graph and do nothing while it is missing or hidden.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/dialogs/ConstructionDlgHost.h"
#include "engine/dialogs/MeasDlg.h"
#include "engine/dialogs/SlideDlg.h"
#include "engine/dialogs/TraceDlg.h"
#include "engine/io/EngineBlocks.h"
#include "engine/win/Figr11Win.h"
#include "engine/win/GraphWin.h"
#include "framework/CommandIds.h"
#include "framework/Dialogs.h"
#include "kernel/LabelCode.h"
#include "kernel/MessageCodes.h"
#include "kernel/Paths.h"
#include "platform/Resources.h"
#include "view/AxesGrid.h"
#include "view/ViewState.h"

namespace kv {

namespace {

// Commands of this section.
constexpr int CmMeasurementsId = 760;
constexpr int CmGraphWindowId = 1116;

// Strings.
constexpr int GraphsString = 119; // "gráficos"
constexpr int ByString = 94;      // "por"

} // namespace

// The measurement dialog's view of the window.
class TFigr11Win::TMeasureHost : public TConstructionDlgHost {
public:
    // Keeps a plain reference, so the host must not outlive the window. ShowMeasurementsDialog
    // makes it on the stack for one run of the dialog.
    explicit TMeasureHost(TFigr11Win& window) : window_(window) {}
    TFigureModel& Figure() override { return window_.Figure(); }
    bool DescribeCircle(int circle, std::string& out, bool firstPointOnly, bool withMeasures,
                        bool withEquation) override {
        return window_.DescribeCircle(circle, out, firstPointOnly, withMeasures, withEquation);
    }
    void CircleName(int circle, std::string& out) override { window_.CircleName(circle, out); }
    TLogFont LabelFont() override { return window_.Fonts().logFonts[PointLabelFontSlot]; }
    int16_t LastStepType() override {
        const THistory& h = window_.History();
        // With one step or none in the history the answer is -1, so the first step is never
        // reported as the last one.
        return h.Steps().size() > 1 ? h.Steps().back().type : int16_t{-1};
    }
    void UndoStep(int16_t stepType) override { window_.UndoRedo(stepType); }
    void MarkModified() override { window_.SetModified(true); }
    void ShowError(int16_t code) override { window_.ShowCode(code); }
    void OpenColourPicker(int slot) override { window_.EditColorSlot(slot); }
    void HideColourPicker() override { window_.HideColorWindow(); }
    // at() checks the slot: a negative number turns into a huge size_t and throws
    // std::out_of_range, just as one past the end does.
    int16_t SlotColour(int slot) override { return window_.Colors().indices.at(static_cast<size_t>(slot)); }
    // The construction commands are not the measurement dialog's.
    int16_t ApplyPenAttributes(TPenTarget, std::string_view, std::span<const int16_t>, int16_t, int16_t,
                               int16_t) override {
        return 0;
    }
    int16_t CopySubfigure(std::string_view points, std::string_view factor, bool rotate) override {
        // Unlike the stubs around it, which answer 0 without touching the figure, this command and
        // ConstructSoddyCircles are carried out by the window.
        return window_.CopySubfigure(points, factor, rotate);
    }
    int16_t DoCircleRing(std::string_view, std::string_view, int, int) override { return 0; }
    int16_t DeleteCircle(int) override { return 0; }
    int16_t ConstructSoddyCircles(int a, int b, int c) override {
        return window_.ConstructSoddyCircles(a, b, c);
    }
    int16_t IntersectLineCircle(std::string_view, int) override { return 0; }
    int16_t IntersectCircles(int, int) override { return 0; }
    int16_t CommonTangents(int, int, bool) override { return 0; }
    int16_t TangentsFromPoint(int, std::string_view) override { return 0; }
    int16_t MakeCircleOrArc(int, const TArcTexts&, bool) override { return 0; }
    TExprEngine& ExprEngine() override { return window_.Expr(); }
    void AddMeasure(std::string_view formula, int16_t kind) override {
        window_.AddMeasure(formula, kind, true);
    }
    void RepaintFigure() override {
        window_.InvalidateBuffer(0);
        window_.Invalidate();
    }
    void ShowMeasureHelp() override { window_.ShowHelpText(window_.MeasureHelpName()); }

private:
    TFigr11Win& window_;
};

void TFigr11Win::AfterParameterStep() {
    // The order of the test matters: TakeParameterChange is called only while dataCollection is
    // on, so a change made with it off is not taken here.
    if (CommandState().dataCollection && TakeParameterChange()) CollectDataSample();
}

// The two Register calls are given functions that find the command object from the target at the
// time of the call. Their static_cast is unchecked, so the table must be used only with targets
// that really are TFigr11Win.
void TFigr11Win::SetupAnimCommands(TCommandTable& table) {
    TAnimationCommands::Register(table, [](TCommandTarget& t) -> TAnimationCommands& {
        return static_cast<TFigr11Win&>(t).Animation();
    });
    table.On(CmMeasurementsId, &TFigr11Win::CmMeasurements);
    table.On(CmResetMeasuresId, &TFigr11Win::CmResetMeasurePositions);
    TReplayCommands::Register(table, [](TCommandTarget& t) -> TReplayCommands& {
        return static_cast<TFigr11Win&>(t).replayCommands_;
    });
    table.On(CmGraphWindowId, &TFigr11Win::CmGraphWindow);
    table.On(CmCoastersId, &TFigr11Win::CmCoasters);
}

void TFigr11Win::SetupWindow() {
    TFigr10Win::SetupWindow();
    // A window made with a document read from a file keeps the document's settings.
    if (Model().sourceFile.empty()) SetGraphSettingsDefaults(true);
}

void TFigr11Win::ClearDocument() {
    TFigr10Win::ClearDocument();
    // False means that no default placement is worked out from the screen; the settings are reset
    // from the current look alone.
    SetGraphSettingsDefaults(false);
}

void TFigr11Win::ModelReplaced() {
    TFigr10Win::ModelReplaced();
    // Numbers are written as wide as the document's decimals ask.
    SetFieldWidth(static_cast<int16_t>(Decimals() + 2));
    // A graph window that is already open is not refilled here; the flag takes effect at the next
    // OpenGraphWindow.
    graphReseed_ = true;
}

// --- measurements and replay -----------------------------------------------------------------

void TFigr11Win::EditMeasurements() {
    // A window kind may supply its own editor; an empty entry falls back to the standard dialog.
    if (const auto row = Kind().editMeasurements)
        row(*this);
    else
        ShowMeasurementsDialog();
}

void TFigr11Win::ShowMeasurementsDialog() {
    // The graph plots from copies of the measurement texts, which editing can make stale. Closing
    // it first sets graphReseed_, so reopening takes fresh copies.
    CloseGraphWindow();
    TMeasureHost host(*this);
    TMeasDlg dialog(this, host);
    // Where the dialog opens is the document's (x < 0: its default place); where the
    // user leaves it goes to the document open when it closes.
    TDlgPos place{DocumentValues().measureDialogX, DocumentValues().measureDialogY};
    dialog.SetRememberedPos(&place);
    dialog.Execute();
    DocumentValues().measureDialogX = place.x;
    DocumentValues().measureDialogY = place.y;
}

// --- the graph window ---------------------------------------------------------------------------

void TFigr11Win::SetGraphSettingsDefaults(bool placement) {
    // The look is gathered from this window's own fonts, colours, zoom and print layout, so these
    // must already be set when the defaults are made.
    const TGraphLook look = GraphLookOf(Fonts(), Colors(), ViewState().zoomFactor, PrintLayout());
    TGraphSettings& s = EngineModel().graph;
    if (placement) {
        TScreenInfo screen;
        screen.width = Screen().width;
        screen.height = Screen().height;
        screen.captionMenuHeight = Screen().captionMenuHeight;
        s = MakeGraphSettings(look, DefaultGraphPlacement(screen));
        return;
    }
    ResetGraphSettings(&s, look);
}

// Returns 0 once the graph is shown. With fewer than two measurements there is no pair to plot, so
// the message code is both shown and returned, and no window is made.
int16_t TFigr11Win::OpenGraphWindow() {
    if (Measures().size() < 2) {
        ShowCode(CodeNeedTwoMeasures);
        return CodeNeedTwoMeasures;
    }
    if (!graph_) graph_ = std::make_unique<TGraphWin>(*this);
    // Closed from its title bar, the window was destroyed: made again, it is seeded
    // again too.
    if (!graph_->IsCreated()) {
        graph_->Create();
        graphReseed_ = true;
    }
    // Seeding overwrites the graph window's view, fonts, colours and traces with the document's
    // settings. Changes made in that window survive it only if StoreGraphWindowSettings has saved
    // them first.
    if (graphReseed_) SeedGraphWindow();
    // The figure may have moved while the graph was away.
    graph_->UpdateCurrentPoint();
    graph_->InvalidateBuffer(0);
    graph_->UpdateMenu(0);
    graph_->Show();
    graph_->SetHiddenFlag(false);
    graphReseed_ = false;
    return 0;
}

void TFigr11Win::CmGraphWindow() {
    OpenGraphWindow();
}

void TFigr11Win::SeedGraphWindow() {
    if (!graph_) return;
    TGraphWin& g = *graph_;
    TGraphSettings& s = EngineModel().graph;
    const std::string title =
        LoadString(GraphsString) + " " + LoadString(ByString) + " " + FileNameWithoutDir(FileName());
    g.SetCaption(title);
    g.SetDocumentName(title);

    TWorldView& view = g.MutableView();
    // In corner mode the limits are turned into a centre and half sizes: xmin = -2 and xmax = 6
    // give centre 2 and half width 4. Otherwise the stored centre and half sizes are used as they
    // are.
    if (s.cornerMode)
        view.SetViewCentreHalf((s.xmin + s.xmax) / 2, (s.ymin + s.ymax) / 2, (s.xmax - s.xmin) / 2,
                               (s.ymax - s.ymin) / 2, true);
    else
        view.SetViewCentreHalf(s.centre.x, s.centre.y, s.halfWidth, s.halfHeight, false);
    view.SetTickIntervals(s.tickIntervalX, s.tickIntervalY);
    view.SetZoomFactor(s.zoomFactor);
    g.Fonts().logFonts[0] = s.font;
    g.Fonts().pointSizes[0] = s.fontPointSize;
    g.Fonts().colors[0] = s.fontColour;
    g.Colors().indices[0] = s.backgroundColour;
    g.Colors().indices[GridColorSlot] = s.gridColour;
    g.SetPrintLayout(s.printLayout);
    // The settings are copied, changed and set back, so the fields not stored in the document keep
    // their present values.
    TAxesGridSettings axes = g.AxesSettings();
    axes.gridFlags = s.gridFlags;
    axes.tickLabelFlags = s.tickLabelFlags;
    g.SetAxesSettings(axes);

    TTraceSet& traces = g.EngineModel().traces;
    // Old traces go first, so after seeding the set holds the one stored trace or none.
    traces.FreeTraces();
    if (s.traceStored) traces.Append(s.trace);
    // The stored list holds the graph window's text labels.
    if (s.measurementsStored) g.Labels() = s.measurements;
    const TWinPlacement& p = s.placement;
    g.MoveWindow({p.x, p.y, p.width, p.height});

    // The axis texts are copies of this window's measurement texts; a pair that
    // does not name two of them plots the first two.
    g.Measures() = Measures();
    // Takes the settings by pointer and may correct the pair in the document itself. It must run
    // before SetChoices, which reads the two choices from there.
    FitPlottedPair(&s, Measures().size());
    g.SetChoices(s.horizontalChoice, s.verticalChoice);
    g.ClearTraceMarks();
    // The ranges are taken after the measurements and choices are in place; SyncView and
    // LayoutAxisLabels then follow in the same order as in UpdateGraphRange.
    g.TakeAxisRanges(GraphAllVariables);
    g.SyncView();
    g.LayoutAxisLabels();
}

void TFigr11Win::CloseGraphWindow() {
    if (!graph_) return;
    graph_->CloseViewDialog();
    graph_->Hide();
    // The window is hidden but graph_ is kept, so the next opening can use the same object again.
    graph_->SetHiddenFlag(true);
    graphReseed_ = true;
}

// The reverse of SeedGraphWindow. If no graph window was ever made, the document's settings stay
// as they are.
void TFigr11Win::StoreGraphWindowSettings() {
    if (!graph_) return;
    TGraphWin& g = *graph_;
    TGraphSettings& s = EngineModel().graph;
    s.placement = g.Placement();
    const TViewState& v = g.ViewState();
    // Limits and centre with half sizes are both saved whatever the mode; this flag tells
    // SeedGraphWindow which of them to use.
    s.cornerMode = v.cornerMode ? 1 : 0;
    s.xmin = v.xmin;
    s.xmax = v.xmax;
    s.ymin = v.ymin;
    s.ymax = v.ymax;
    s.centre = v.centre;
    s.halfWidth = v.halfWidth;
    s.halfHeight = v.halfHeight;
    s.tickIntervalX = v.tickIntervalX;
    s.tickIntervalY = v.tickIntervalY;
    s.horizontalChoice = g.HorizontalChoice();
    s.verticalChoice = g.VerticalChoice();
    s.aspect = v.aspect;
    s.font = g.Fonts().logFonts[0];
    s.fontPointSize = g.Fonts().pointSizes[0];
    s.fontColour = g.Fonts().colors[0];
    s.backgroundColour = g.Colors().indices[0];
    s.zoomFactor = v.zoomFactor;
    s.printLayout = g.PrintLayout();
    s.gridFlags = g.AxesSettings().gridFlags;
    s.tickLabelFlags = g.AxesSettings().tickLabelFlags;
    s.gridColour = g.Colors().indices[GridColorSlot];
    // Only the first trace is kept in the document. The flag is set before traces[0] is read, so
    // an empty set is not indexed.
    s.traceStored = g.HasTrace() ? 1 : 0;
    if (s.traceStored) s.trace = g.EngineModel().traces[0];
    // Cleared first, so that a graph without labels does not leave an earlier list behind in the
    // settings.
    s.measurements.clear();
    s.measurementsStored = g.Labels().empty() ? 0 : 1;
    if (s.measurementsStored) s.measurements = g.Labels();
}

// --- the graph hooks ------------------------------------------------------------------------------

void TFigr11Win::RedrawGraph() {
    if (graph_ && !graph_->IsHidden()) graph_->Redraw();
}

void TFigr11Win::UpdateGraphRange(int variable) {
    // A change missed while the graph is closed is not lost: CloseGraphWindow asks for a new
    // seeding, which takes the ranges of all variables.
    if (!graph_ || graph_->IsHidden()) return;
    TGraphWin& g = *graph_;
    g.TakeAxisRanges(variable);
    g.SyncView();
    g.LayoutAxisLabels();
    g.ClearTraceMarks();
    g.InvalidateBuffer(0);
    g.Invalidate();
}

void TFigr11Win::RecordGraphMark() {
    // Marks are recorded only while MarkerMode is negative; at zero or above the call leaves the
    // traces alone.
    if (graph_ && !graph_->IsHidden() && graph_->MarkerMode() < 0) graph_->RecordTraceMarks();
}

void TFigr11Win::ClearGraphMarks() {
    if (graph_ && !graph_->IsHidden()) graph_->ClearTraceMarks();
}

} // namespace kv
