#include "engine/win/Figr10Win.h"

#include <chrono>
#include <thread>
#include <utility>

#include "engine/dialogs/SlideDlg.h"
#include "engine/dialogs/ToolDlg.h"
#include "engine/exec/Transform.h"
#include "framework/TextWin.h"
#include "platform/Bitmap.h"
#include "platform/Clipboard.h"
#include "platform/KeyPoll.h"
#include "platform/PaintDc.h"

namespace kv {

namespace {

constexpr int TraceMarkColourSlot = 6;

} // namespace

TFigr10Win::TFigr10Win(TWindow* owner, std::string title, const TFigureCapacities& capacities,
                       std::unique_ptr<TEngineModel> model)
    : TFigr09Win(owner, std::move(title), capacities, std::move(model)) {}

TFigr10Win::~TFigr10Win() {
    // The dialogs hold this level's hosts.
    Dialogs().Clear();
}

int16_t TFigr10Win::ResetObjectTables() {
    return Figure().ResetObjectTables();
}

TReplayer& TFigr10Win::Replayer() {
    // The replayer holds the figure it rebuilds: a document that replaced the model
    // brings a new figure.
    if (!replayer_ || replayerFigure_ != &Figure()) {
        replayer_ = std::make_unique<TReplayer>(Figure(), Executors(), Environment());
        replayerFigure_ = &Figure();
    }
    return *replayer_;
}

void TFigr10Win::ReplayHistory(std::string* listing, int replayFlag) {
    ReplayHistoryUpTo(listing, replayFlag, -1);
}

int TFigr10Win::ReplayHistoryUpTo(std::string* listing, int replayFlag, int lastPosition, bool slowMotion) {
    TReplayer& replayer = Replayer();
    if (lastPosition < 0) ++documentCounts_.replays;
    const int oldFlag = ReplayFlag();
    SetReplayFlag(replayFlag);
    ResetObjectTables();
    TReplayRequest request;
    if (listing) {
        listing->clear();
        listing_.text = listing;
        request.listing = &listing_;
    }
    request.firstExecution = FirstExecution();
    request.initialMark = History().initialMark;
    request.lastPosition = lastPosition;
    request.slowMotion = slowMotion ? &slowMotion_ : nullptr;
    request.resetTables = false;
    const int count = replayer.Replay(History().Steps(), request);
    listing_.text = nullptr;
    SetReplayFlag(oldFlag);
    // The whole history ran: the table ends where the document's figure does (a part
    // replayed to look at leaves the lists as they are).
    if (lastPosition < 0) DropPointEntriesPastLastPoint(EngineModel());
    return count;
}

void TFigr10Win::DrawFigureLayer(TDeviceContext&) {}

void TFigr10Win::ShowReplayStep(int) {
    // The figure as it stands goes on the top layer; the poll lets the paint run.
    InvalidateBuffer(2, true);
    if (TBitmap* layer = Layer(2)) {
        if (std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(*layer)) {
            PaintBackground(*dc);
            DrawFigureLayer(*dc);
            DrawPointsAndLabels(*dc, -1, Colors().indices[PointColorSlot]);
            SetLayerValid(2, true);
        }
    }
    Invalidate();
}

int TFigr10Win::WaitReplayKey() {
    for (;;) {
        if (const int key = PollKey()) return key;
        // A window that is gone cannot be answered: the rest runs without pause.
        if (!IsCreated()) return 'S';
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

int16_t TFigr10Win::TWindowStepSite::Execute(TStep& step, bool first) {
    const bool old = window_.FirstExecution();
    if (first) window_.SetFirstExecution(true);
    const int16_t code = window_.ExecuteStepOf(step, nullptr);
    window_.SetFirstExecution(old);
    return code;
}

int16_t TFigr10Win::RunPendingStep(bool firstExecution) {
    if (!History().HasPending()) return 0;
    return stepSite_.Execute(History().Pending(), firstExecution);
}

void TFigr10Win::ShowCommittedStep(TCommitPolicy policy) {
    switch (policy) {
    case TCommitPolicy::Quiet:
        return;
    case TCommitPolicy::RedrawAtOnce:
        // Only the top layer is stale: the figure layer is rebuilt by the paint only
        // when the step changed it (its executor invalidates it).
        InvalidateBuffer(LayerTop);
        break;
    default:
        InvalidateBuffer(LayerFigure);
        break;
    }
    Invalidate();
    if (policy == TCommitPolicy::FitView) FitViewToFigure(true);
}

bool TFigr10Win::CommitAndFitView() {
    return BeginSteps().Commit(TCommitPolicy::FitView);
}

bool TFigr10Win::CommitAndRedraw() {
    return BeginSteps().Commit(TCommitPolicy::RedrawAtOnce);
}

} // namespace kv

namespace kv {

void TFigr10Win::SetupCommands(TCommandTable& table) {
    TFigr09Win::SetupCommands(table);
    TFillCommands::Register(
        table, [](TCommandTarget& t) -> TFillCommands& { return static_cast<TFigr10Win&>(t).fills_; });
    TMenuState::Register(
        table, [](TCommandTarget& t) -> TMenuState& { return static_cast<TFigr10Win&>(t).menuState_; });
    TTraceCommands::Register(table, [](TCommandTarget& t) -> TTraceCommands& {
        return static_cast<TFigr10Win&>(t).traceCommands_;
    });
}

bool TFigr10Win::TWindowDoUndoHost::ExecDialogCommand(int16_t commandType, const TDoUndoTexts& texts,
                                                      int option) {
    TDialogArgs args;
    args.texts = texts;
    args.option = option;
    return window_.ExecDialogCommand(commandType, args);
}

void TFigr10Win::TWindowDoUndoHost::UndoStep(int16_t stepType) {
    window_.UndoRedo(stepType);
}

void TFigr10Win::TWindowDoUndoHost::ShowError(int16_t code) {
    window_.ShowCode(code);
}

int16_t TFigr10Win::PointNeeded(int) {
    return 0;
}

bool TFigr10Win::DescribeCircle(int, std::string&, bool, bool, bool) {
    return true;
}

void TFigr10Win::CopyFillToImages() {}
void TFigr10Win::PlayCoasters() {}

int16_t TFigr10Win::ConstructSoddyCircles(int, int, int) {
    return 0;
}

// --- the engine's mouse tools -----------------------------------------------------------------

TVec2 TFigr10Win::TWindowFigureToolHost::WorldAt(TPoint pixel) const {
    TVec2 at;
    window_.PixelToWorld(pixel, &at);
    return at;
}

TPoint TFigr10Win::TWindowFigureToolHost::PixelAt(TVec2 at) const {
    TPoint pixel;
    window_.WorldToPixel(at, &pixel);
    return pixel;
}

int16_t TFigr10Win::TWindowFigureToolHost::PointUnder(TVec2 at) const {
    return window_.PointNear(at.x, at.y, CoordsAtMousePixels * window_.ViewState().unitsPerPixelX);
}

void TFigr10Win::TWindowFigureToolHost::InvalidateLayer(int layer) {
    window_.InvalidateBuffer(layer);
    window_.Invalidate();
}

int32_t TFigr10Win::TWindowFigureToolHost::PictureAt(TPoint pixel, TPoint* offset, TSize* size) const {
    const int hit = window_.HitTestPictures(pixel, offset, size);
    return hit < 0 ? -1 : window_.Pictures()[static_cast<size_t>(hit)].sequenceId;
}

// --- fills and the temporary trace ------------------------------------------------------------

int TFigr10Win::TWindowFillHost::OutlineWidth() const {
    const auto& metafile = w_.MetafileOptions();
    return metafile.recording ? std::max<int>(1, metafile.highResolutionFactor) : 1;
}

void TFigr10Win::TWindowFillHost::RepaintFigureLayer() {
    w_.InvalidateBuffer(LayerFigure);
    w_.Invalidate();
}

TPoint TFigr10Win::TWindowTemporaryTraceHost::PixelOf(TVec2 at) const {
    TPoint pixel;
    w_.WorldToPixel(at, &pixel);
    return pixel;
}

TColorRef TFigr10Win::TWindowTemporaryTraceHost::MarkColor() const {
    return w_.DeviceColor(w_.Colors().indices[TraceMarkColourSlot], true);
}

// --- the menu state -----------------------------------------------------------------------------

void TFigr10Win::UpdateMenu(int redraw) {
    menuState_.PutChecks();
    if (TToolDlg* toolbar = Toolbar(); toolbar && toolbar->IsVisible()) toolbar->ShowMode();
    TFigr09Win::UpdateMenu(redraw);
}

const char* TFigr10Win::ToolbarResource() const {
    return Figure().Geometry() == TFigureGeometry::Space ? "TOOLS3" : "TOOLS2";
}

TToolDlg* TFigr10Win::Toolbar() const {
    return Dialogs().Find<TToolDlg>(ToolbarResource());
}

bool TFigr10Win::TWindowMenuStateHost::ClipboardHasText() const {
    return Clipboard::Text().has_value();
}

bool TFigr10Win::TWindowMenuStateHost::ToolbarVisible() const {
    const TToolDlg* toolbar = w_.Toolbar();
    return toolbar && toolbar->IsVisible();
}

// --- animation ------------------------------------------------------------------------------------

void TFigr10Win::TWindowAnimationHost::RepaintFigure() {
    w_.InvalidateBuffer(0);
    w_.Invalidate();
}

void TFigr10Win::TWindowAnimationHost::BeginAnimationLoop(int titleString) {
    title_ = w_.Caption();
    w_.SetFocus();
    w_.SetAnimationRunning(true);
    w_.Figure().busy = true;
    w_.SetStatusTitle(titleString - StatusTitleStrings, 0, 0);
}

void TFigr10Win::TWindowAnimationHost::EndAnimationLoop() {
    w_.SetAnimationRunning(false);
    w_.Figure().busy = false;
    w_.InvalidateBuffer(0);
    w_.Invalidate();
    w_.SetCaption(title_);
    w_.UpdateMenu(0);
}

// --- the traces -------------------------------------------------------------------------------------

void TFigr10Win::EvTimer(int id) {
    if (id == TraceUpdateTimer)
        traceCommands_.UpdateTimerFired();
    else
        TFigr09Win::EvTimer(id);
}

void TFigr10Win::TWindowTraceCommandsHost::RebuildFigure() {
    w_.ReplayHistory(nullptr, 1);
    if (w_.Figure().IsThreeDimensional()) w_.ProjectPoints(-1);
}

TPen TFigr10Win::TWindowTraceCommandsHost::TracePen(uint8_t colour, int16_t width) {
    return TPen{TPenStyle::Solid, width, w_.DeviceColor(colour, true)};
}

void TFigr10Win::TWindowTraceCommandsHost::DrawPointsAndLabels(TDeviceContext& dc) {
    w_.DrawPointsAndLabels(dc, -1, w_.Colors().indices[PointColorSlot]);
}

bool TFigr10Win::TWindowTraceCommandsHost::KeysPolledElsewhere() const {
    return IsCollectingPolledKeys();
}

void TFigr10Win::TWindowTraceCommandsHost::BeginTraceDrawing() {
    if (w_.IsCreated()) w_.SetFocus();
    title_ = w_.Caption();
    w_.SetStatusTitle(1, 0, 0); // "pressione S para sair"
}

void TFigr10Win::TWindowTraceCommandsHost::RepaintBackground() {
    w_.InvalidateBuffer(LayerBackground);
    w_.Invalidate();
}

void TFigr10Win::TWindowTraceCommandsHost::RunTraceDialog(TTraceDialogHost& host) {
    TTraceDlg dlg(&w_, host);
    dlg.Execute();
}

int16_t TFigr10Win::TWindowTraceCommandsHost::ColorSlot(int slot) const {
    if (slot < 0 || slot >= ColorSlotCount) return 0;
    return w_.Colors().indices[static_cast<size_t>(slot)];
}

void TFigr10Win::TWindowTraceCommandsHost::SetColorSlot(int slot, int16_t paletteIndex) {
    if (slot < 0 || slot >= ColorSlotCount) return;
    w_.Colors().indices[static_cast<size_t>(slot)] = paletteIndex;
}

void TFigr10Win::TWindowTraceCommandsHost::ClearMarks() {
    w_.ClearTraceMarks();
    w_.ClearGraphMarks();
}

} // namespace kv
