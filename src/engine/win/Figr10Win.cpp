#include "engine/win/Figr10Win.h"

#include <chrono>
#include <thread>
#include <utility>

#include "engine/dialogs/SlideDlg.h"
#include "engine/dialogs/ToolDlg.h"
#include "engine/exec/Transform.h"
#include "framework/TextWin.h"
#include "platform/Bitmap.h"
#include "platform/PaintDc.h"

namespace kv {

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
    if (!FinishStep(0)) return false;
    FitViewToFigure(true);
    return true;
}

bool TFigr10Win::CommitAndRedraw() {
    if (CommitStep() != 0) return false;
    ShowCommittedStep(TCommitPolicy::RedrawAtOnce);
    return true;
}

} // namespace kv

namespace kv {

void TFigr10Win::SetupCommands(TCommandTable& table) {
    TFigr09Win::SetupCommands(table);
    SetupPaintCommands(table);
    SetupMenuCommands(table);
    SetupTraceCommands(table);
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

} // namespace kv
