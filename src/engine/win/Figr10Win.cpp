/*
 * Connects a construction window to its command modules, mouse tools and do/undo dialogs, and
 * rebuilds its figure by replaying the step history. A set of small host objects forwards the
 * modules' calls to the window; the constructor makes the hosts before the modules, because each
 * module is built over its own host. Replays go through ReplayHistoryUpTo, which clears the object
 * tables, hands the stored steps to the document's replayer and puts the replay flag back.
 * Committed steps arrive as a policy that decides which cached layer is drawn again. Where window
 * kinds differ, a function is looked up in Kind(), with a fallback here when that row is empty.
 */
#include "engine/win/Figr10Win.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <span>
#include <thread>
#include <utility>

#include "engine/dialogs/SlideDlg.h"
#include "engine/dialogs/ToolDlg.h"
#include "engine/exec/Transform.h"
#include "engine/win/WindowCommandHost.h"
#include "framework/TextWin.h"
#include "kernel/Capacities.h"
#include "kernel/StringIds.h"
#include "platform/Bitmap.h"
#include "platform/Clipboard.h"
#include "platform/KeyPoll.h"
#include "platform/PaintDc.h"
#include "platform/Resources.h"
#include "view/ViewState.h"

namespace kv {

namespace {

// A position in the window's colour slots, not a colour: the slot holds a palette index, which
// DeviceColor still has to turn into a device colour.
constexpr int TraceMarkColourSlot = 6;

} // namespace

// The window as its modules, the engine's mouse tools and the do/undo dialogs see it.
struct TFigr10Win::THosts {
    // Fixes the window type once, so a host below names only the interface it implements. The
    // window is reached as w_.
    template <class Host> using TBase = TWindowCommandHost<TFigr10Win, Host>;

    class TFills : public TBase<TFillCommandsHost> {
        // How many entries ahead the loops prefetch. With 20 regions, entry 7 still asks for entry
        // 19, while entry 8 asks for nothing, so no address past the list is formed.
        static constexpr size_t RegionsAhead = 12;

    public:
        using TWindowCommandHost::TWindowCommandHost;
        TCommandState& CommandState() override { return w_.CommandState(); }
        bool ColorsHidden() const override { return w_.HideColors(); }
        TColorRef RegionColor(int16_t paletteIndex) const override {
            return w_.DeviceColor(paletteIndex, false);
        }
        int OutlineWidth() const override {
            const auto& metafile = w_.MetafileOptions();
            // A recorded metafile scales its outlines with its resolution factor: factor 4 gives
            // width 4. A factor of 0 or less still gives 1.
            return metafile.recording ? std::max<int>(1, metafile.highResolutionFactor) : 1;
        }
        void FillPolygon(TDeviceContext& dc, std::span<const int16_t> codes, int16_t colour) override {
            w_.FillPolygonByCodes(dc, codes, colour);
        }
        bool PolygonPaintsNothing(TDeviceContext& dc, std::span<const int16_t> codes) override {
            return w_.PolygonCodesPaintNothing(dc, codes);
        }
        // Answers for a whole list at once which regions would paint nothing, writing 1 for those.
        // On false `nothing` is left untouched and holds no answers; on true it is filled. It
        // needs an entry for each region, since answers are stored by region position.
        bool RegionsPaintingNothing(TDeviceContext& dc, std::span<const TFillRegion> regions,
                                    std::span<uint8_t> nothing) override {
            if (w_.IsSpherical()) return false;
            TFillContext& ctx = w_.FillContext(dc);
            const TPointTableRef table = w_.PointTable();
            const TFigureModel& f = std::as_const(w_).Figure();
            // Drawn over the flags of the figure's own points, the figure's index (brought
            // up to the figure by the layer) leaves out the regions wholly beside the
            // view, which the flags would refuse one by one; the rest are asked as before.
            TFigureIndex* const indexed = w_.FigureIndex();
            // The index speaks of positions in the figure's own region list and of the figure's
            // own points, so both the list and the point table must be those very arrays, not
            // copies. The flags must belong to the same table, the target must be the screen and
            // the index must still match the figure; if one test fails, the plain path below asks
            // about each region.
            if (indexed && !ctx.hyperbolic && ctx.target == TDrawTarget::Screen &&
                ctx.pointSidesOf == table.points && table.points == &f.points[0] &&
                regions.data() == f.fillRegions.regions.data() && indexed->Follows(f)) {
                TFigureIndex& index = *indexed;
                const TViewState& v = ctx.view->State();
                const std::span<const int32_t> near = index.RegionsNear({v.xmin, v.xmax, v.ymin, v.ymax});
                // Regions the index leaves out keep this 1, and the others are overwritten below.
                // With five regions and `near` holding 1 and 3, entries 0, 2 and 4 stay 1, while
                // entries 1 and 3 take nearNothing_[0] and nearNothing_[1].
                std::fill(nothing.begin(), nothing.end(), 1);
                nearNothing_.resize(near.size());
                const size_t count = near.size();
                kv::PolygonsCodesPaintNothing(
                    ctx, table, count,
                    [regions, near, count](size_t k) -> const int16_t* {
                        if (k + RegionsAhead < count) {
                            // The step ahead is taken in `near`, not in `regions`: the regions
                            // named there need not be neighbours in memory, so the next one cannot
                            // be guessed from the current address.
                            const auto* next =
                                reinterpret_cast<const char*>(&regions[near[k + RegionsAhead]]);
                            __builtin_prefetch(next);
                            // The start of the record and its circle field may lie in different
                            // cache lines, and both are read for each region, so each is asked
                            // for.
                            __builtin_prefetch(next + offsetof(TFillRegion, circle));
                        }
                        const TFillRegion& region = regions[near[k]];
                        return region.circle < 0 ? region.points : nullptr;
                    },
                    nearNothing_);
                // Translates answers numbered by place in `near` back to region positions.
                for (size_t k = 0; k < count; ++k)
                    nothing[near[k]] = nearNothing_[k];
                return true;
            }
            // Without the index, the number asked for is the region's own position, so the answers
            // go straight into `nothing`.
            const size_t count = regions.size();
            kv::PolygonsCodesPaintNothing(
                ctx, table, count,
                [regions, count](size_t i) -> const int16_t* {
                    // The regions are far larger than a cache line and read once a
                    // drawing: the next ones are asked for ahead.
                    if (i + RegionsAhead < count) {
                        const auto* next = reinterpret_cast<const char*>(&regions[i + RegionsAhead]);
                        __builtin_prefetch(next);
                        __builtin_prefetch(next + offsetof(TFillRegion, circle));
                    }
                    // A circle's region is drawn its own way.
                    return regions[i].circle < 0 ? regions[i].points : nullptr;
                },
                nothing);
            return true;
        }
        void FillCircleRegion(TDeviceContext& dc, const TFillRegion& region) override {
            w_.FillCircleRegion(dc, region);
        }

    private:
        // The answers for the regions the index names, reused from drawing to drawing.
        std::vector<uint8_t> nearNothing_;
    };

    class TTemporaryTraceMarks : public TBase<TTemporaryTraceHost> {
    public:
        using TWindowCommandHost::TWindowCommandHost;
        const TMacroPointList& TracedPoints() const override { return w_.EngineModel().tracedPoints; }
        bool IsInView(TVec2 at) const override { return w_.IsInView(at); }
        TPoint PixelOf(TVec2 at) const override {
            TPoint pixel;
            w_.WorldToPixel(at, &pixel);
            return pixel;
        }
        TColorRef MarkColor() const override {
            // The colour is looked up at each call, so a changed slot shows the next time the
            // marks are drawn.
            return w_.DeviceColor(w_.Colors().indices[TraceMarkColourSlot], true);
        }
        int PointSize() const override { return w_.ViewState().pointSize; }
        bool PlaceMarksAnew() const override { return w_.IsPrinting() || w_.CommandState().monitorTraces; }
    };

    class TMenu : public TBase<TMenuStateHost> {
    public:
        using TWindowCommandHost::TWindowCommandHost;
        int TraceCount() const override { return w_.EngineModel().traces.Count(); }
        int SampleCount() const override { return static_cast<int>(w_.dataSamples_.size()); }
        bool ClipboardHasText() const override { return Clipboard::Text().has_value(); }
        const TCommandState& CommandState() const override { return w_.CommandState(); }
        const TAnimSettings& AnimSettings() const override { return w_.AnimSettings(); }
        bool ToolbarVisible() const override {
            const TToolDlg* toolbar = w_.Toolbar();
            // The toolbar is looked up among the dialogs and is null until first made, so a
            // toolbar never opened and a hidden one both answer false.
            return toolbar && toolbar->IsVisible();
        }
        // The first entry alone decides: a negative one stands for an empty list.
        bool TemporaryTraceOn() const override { return w_.EngineModel().tracedPoints[0] >= 0; }
        void CheckMenu(int command, bool on) override { w_.CheckMenu(command, on); }
    };

    class TAnimation : public TBase<TAnimationHost> {
    public:
        using TWindowCommandHost::TWindowCommandHost;
        TExprEngine& Expr() override { return w_.Expr(); }
        TMacroPointList& TracedPoints() override { return w_.TracedPoints(); }
        TAnimSettings* DocumentAnimSettings() override {
            // Null when the model keeps no window values, so the caller must be ready to do
            // without document settings.
            TWindowValues* v = w_.EngineModel().WindowValues();
            return v ? &v->anim : nullptr;
        }
        void ReplayHistory() override { w_.ReplayHistory(nullptr, 0); }
        void ProjectPoints() override { w_.ProjectPoints(-1); }
        void RenderFrame() override { w_.RenderFrame(); }
        int PollKey() override { return w_.PollKey(); }
        bool OnScreen() const override { return w_.IsCreated(); }
        bool AnimationRunning() const override { return w_.AnimationRunning(); }
        // Must be paired with EndAnimationLoop. The caption is saved before the status title
        // replaces it; a second begin without an end would save the status title and lose the
        // window's own caption.
        void BeginAnimationLoop(int titleString) override {
            title_ = w_.Caption();
            w_.SetFocus();
            w_.SetAnimationRunning(true);
            w_.Figure().busy = true;
            // The module passes a full string id while SetStatusTitle counts from
            // StatusTitleStrings, so the base is taken off: StatusTitleStrings + 1 becomes 1.
            w_.SetStatusTitle(titleString - StatusTitleStrings, 0, 0);
        }
        // Both flags go down first, so that the redraw and the menu update that follow find the
        // window no longer animating.
        void EndAnimationLoop() override {
            w_.SetAnimationRunning(false);
            w_.Figure().busy = false;
            w_.InvalidateBuffer(LayerBackground);
            w_.Invalidate();
            w_.SetCaption(title_);
            w_.UpdateMenu(0);
        }
        void ClearTraceMarks() override { w_.ClearTraceMarks(); }
        void RecordTraceMarks() override { w_.RecordTraceMarks(); }
        void ClearGraphMarks() override { w_.ClearGraphMarks(); }
        void RecordGraphMark() override { w_.RecordGraphMark(); }
        void RedrawGraph() override { w_.RedrawGraph(); }
        void UpdateGraphRange(int variable) override { w_.UpdateGraphRange(variable); }
        void AfterParameterStep() override { w_.AfterParameterStep(); }
        void ShowVariableSlider(int variable) override { w_.ShowVariableSlider(variable); }
        void UndoStep(int16_t stepType) override { w_.UndoRedo(stepType); }
        int Decimals() const override { return w_.NumberFormat().decimals; }
        TDialogTable& Dialogs() override { return w_.Dialogs(); }

    private:
        std::string title_;
    };

    class TTraces : public TBase<TTraceCommandsHost> {
    public:
        using TWindowCommandHost::TWindowCommandHost;
        TExprEngine& Expr() override { return w_.Expr(); }
        TTraceSet& Traces() override { return w_.Traces(); }
        const TWorldView& View() const override { return w_.View(); }
        void RebuildFigure() override {
            w_.ReplayHistory(nullptr, 1);
            // Projection comes after the replay because it works from the points the replay has
            // just rebuilt; a flat figure has no such step.
            if (w_.Figure().IsThreeDimensional()) w_.ProjectPoints(-1);
        }
        TPen TracePen(uint8_t colour, int16_t width) override {
            return TPen{TPenStyle::Solid, width, w_.DeviceColor(colour, true)};
        }
        void DrawShapes(TDeviceContext& dc) override { w_.DrawShapes(dc); }
        void DrawPointsAndLabels(TDeviceContext& dc) override {
            w_.DrawPointsAndLabels(dc, -1, w_.Colors().indices[PointColorSlot]);
        }
        bool AnimationRunning() const override { return w_.AnimationRunning(); }
        // This asks the platform's key poll, not this window, so a loop that polls on behalf of
        // something else counts too.
        bool KeysPolledElsewhere() const override { return IsCollectingPolledKeys(); }
        // Goes through the virtual PollTraceKey rather than PollKey, so a derived window can
        // choose the keys that a trace computation sees.
        int PollKey() override { return w_.PollTraceKey(); }
        // Pairs with EndTraceDrawing, which puts back the caption saved here; the saving must come
        // before the status title is set. Focus is taken only by a window that exists, since
        // traces may also be computed without one on screen.
        void BeginTraceDrawing() override {
            if (w_.IsCreated()) w_.SetFocus();
            title_ = w_.Caption();
            w_.SetStatusTitle(1, 0, 0); // "pressione S para sair"
        }
        void EndTraceDrawing() override { w_.SetCaption(title_); }
        bool OnScreen() const override { return w_.IsCreated(); }
        // The running timer is itself the record that an update is waiting; no separate flag has
        // to be kept in step with it. EvTimer passes the tick back to the trace module.
        bool UpdateScheduled() const override { return w_.HasTimer(TraceUpdateTimer); }
        void ScheduleUpdate(int milliseconds) override { w_.SetTimer(TraceUpdateTimer, milliseconds); }
        void CancelUpdate() override { w_.KillTimer(TraceUpdateTimer); }
        void RunTraceDialog(TTraceDialogHost& host) override {
            TTraceDlg dlg(&w_, host);
            dlg.Execute();
        }
        int16_t ColorSlot(int slot) const override {
            // Slots outside the table read as 0 here and are ignored by SetColorSlot, so a dialog
            // may ask with a slot number it has not checked.
            if (slot < 0 || slot >= ColorSlotCount) return 0;
            return w_.Colors().indices[static_cast<size_t>(slot)];
        }
        void SetColorSlot(int slot, int16_t paletteIndex) override {
            if (slot < 0 || slot >= ColorSlotCount) return;
            w_.Colors().indices[static_cast<size_t>(slot)] = paletteIndex;
        }
        void EditColorSlot(int slot) override { w_.EditColorSlot(slot); }
        void HideColorWindow() override { w_.HideColorWindow(); }
        void ClearMarks() override {
            w_.ClearTraceMarks();
            w_.ClearGraphMarks();
        }

    private:
        std::string title_;
    };

    // Gives the mouse tools the window in their own terms: pixels and world positions in, indices
    // and ids out. It keeps no state besides the window reference, so a tool can call in whatever
    // order it needs.
    class TFigureTools : public TFigureToolHost {
    public:
        explicit TFigureTools(TFigr10Win& window) : w_(window) {}
        TVec2 WorldAt(TPoint pixel) const override {
            TVec2 at;
            w_.PixelToWorld(pixel, &at);
            return at;
        }
        TPoint PixelAt(TVec2 at) const override {
            TPoint pixel;
            w_.WorldToPixel(at, &pixel);
            return pixel;
        }
        int16_t PointUnder(TVec2 at) const override {
            // The reach is a pixel count times the world units per horizontal pixel. Zooming in
            // shrinks the world distance, and the reach on the screen stays the same.
            return w_.PointNear(at.x, at.y, CoordsAtMousePixels * w_.ViewState().unitsPerPixelX);
        }
        // Tools make their steps on the open document itself, so the listener set in the
        // constructor tells the window of each commit.
        TStepSite& StepSite() override { return w_.Document(); }
        // Marking a layer stale only affects the next paint; the second call asks for that paint.
        void InvalidateLayer(int layer) override {
            w_.InvalidateBuffer(layer);
            w_.Invalidate();
        }
        void ShowCode(int16_t code) override { w_.ShowCode(code); }
        TLabelHit TextLabelAt(TPoint pixel) const override { return w_.HitTestLabels(pixel); }
        int16_t PointLabelAt(TPoint pixel) const override { return w_.LabelAtPixel(pixel); }
        int MeasureAt(TPoint pixel) const override { return w_.MeasureAtPixel(pixel); }
        int32_t PictureAt(TPoint pixel, TPoint* offset, TSize* size) const override {
            const int hit = w_.HitTestPictures(pixel, offset, size);
            // Turns the list position into the picture's sequence id, which is what MovePicture
            // expects back; -1 means that no picture was hit.
            return hit < 0 ? -1 : w_.Pictures()[static_cast<size_t>(hit)].sequenceId;
        }
        // Takes the same route as PointUnder after conversion to world coordinates, so both use
        // one reach.
        int16_t PointNearPixel(TPoint pixel) const override { return PointUnder(WorldAt(pixel)); }
        bool InDrawingArea(TPoint pixel) const override { return w_.IsPixelInArea(pixel.x, pixel.y); }
        bool LabelBoxLands(TPoint topLeft) const override { return w_.DragBoxLands(topLeft); }
        TLabelList& Measures() override { return w_.Figure().measures; }
        const TTextLabel& TextLabel(int index) const override {
            // The index is not checked and must name an existing label; a "none" value of -1 would
            // become a huge size_t.
            return w_.Labels()[static_cast<size_t>(index)];
        }
        bool MoveTextLabel(int index, TPoint topLeft) override {
            return w_.PlaceLabelAt(static_cast<size_t>(index), topLeft);
        }
        bool MoveMeasure(int index, TPoint topLeft) override { return w_.MoveMeasureAt(index, topLeft); }
        bool MovePicture(int32_t sequenceId, TPoint topLeft) override {
            return w_.PlacePictureAt(sequenceId, topLeft);
        }
        void EditPicture(TPoint pixel) override { w_.EditPicture(pixel); }
        void DrawPointCoordinates(TDeviceContext& dc, int16_t point, TPoint pixel) override {
            w_.DrawCoordsAtMouse(dc, point, pixel);
        }
        // True means a label was found at the pixel, not that its point got a new name: each
        // result other than RenameNoLabelThere counts.
        bool RenamePointAt(TPoint pixel) override { return w_.RenamePointAt(pixel) != RenameNoLabelThere; }
        bool AttachMeasureAt(TPoint pixel) override { return w_.AttachMeasureAt(pixel); }
        void EditTextLabel(TPoint pixel) override { w_.EditLabel(pixel); }

    private:
        TFigr10Win& w_;
    };

    class TDoUndo : public TDoUndoHost {
    public:
        explicit TDoUndo(TFigr10Win& window) : w_(window) {}
        // Packs the dialog's texts and option into the argument record that the window's command
        // runner takes.
        bool ExecDialogCommand(int16_t commandType, const TDoUndoTexts& texts, int option) override {
            TDialogArgs args;
            args.texts = texts;
            args.option = option;
            return w_.ExecDialogCommand(commandType, args);
        }
        void UndoStep(int16_t stepType) override { w_.UndoRedo(stepType); }
        void ShowError(int16_t code) override { w_.ShowCode(code); }

    private:
        TFigr10Win& w_;
    };

    // The hosts only keep the window reference here. They are made while the window is still under
    // construction, so their constructors must not call into it.
    explicit THosts(TFigr10Win& w)
        : fills(w), temporaryTrace(w), menu(w), animation(w), traces(w), figureTools(w), doUndo(w) {}

    TFills fills;
    TTemporaryTraceMarks temporaryTrace;
    TMenu menu;
    TAnimation animation;
    TTraces traces;
    TFigureTools figureTools;
    TDoUndo doUndo;
};

// The modules are initialised from references into *hosts_, which works because hosts_ is declared
// before them in the class. Moving that declaration below the modules would have them bind through
// a null pointer, and would destroy the hosts while the modules still refer to them.
TFigr10Win::TFigr10Win(TWindow* owner, std::string title, const TFigureCapacities& capacities,
                       std::unique_ptr<TEngineModel> model)
    : TFigr09Win(owner, std::move(title), capacities, std::move(model)),
      hosts_(std::make_unique<THosts>(*this)), fills_(hosts_->fills), temporaryTrace_(hosts_->temporaryTrace),
      menuState_(hosts_->menu), animation_(hosts_->animation), traceCommands_(hosts_->traces) {
    // Done last, when the modules exist: a commit reported earlier would reach UpdateMenu before
    // menuState_ was built.
    Document().SetListener(&documentView_);
}

TFigr10Win::~TFigr10Win() {
    // The dialogs hold this level's hosts.
    Dialogs().Clear();
    // The listener is a member of this level and is destroyed before the base, so the document
    // must not keep a pointer to it.
    Document().SetListener(nullptr);
}

TFigureToolHost& TFigr10Win::FigureToolHost() {
    return hosts_->figureTools;
}

TDoUndoHost& TFigr10Win::DoUndoHost() {
    return hosts_->doUndo;
}

// The request is captured by reference, so the factory may run only while Open is running and must
// not be kept for later.
void TFigr10Win::ShowDoUndoDialog(const TDoUndoRequest& r) {
    Dialogs().Open(r.resource, [&] {
        return std::make_unique<TDoUndoDlg>(this, DoUndoHost(), r.resource, r.command, r.undoType, r.texts[0],
                                            r.texts[1], r.texts[2], r.texts[3]);
    });
}

int16_t TFigr10Win::ResetObjectTables() {
    return Figure().ResetObjectTables();
}

void TFigr10Win::RebuildGivenBackFigure() {
    if (Kind().rebuildGivenBackFigure)
        Kind().rebuildGivenBackFigure(*this);
    else
        ReplayHistory(nullptr, 0);
}

void TFigr10Win::ReplayHistory(std::string* listing, int replayFlag) {
    ReplayHistoryUpTo(listing, replayFlag, -1);
}

// Runs one replay from a cleared table. The order matters: the old flag is saved, the new one set,
// the tables emptied, the steps run, and only then the flag put back for whoever was using it. A
// negative `lastPosition` means the whole history; only such a replay is counted and trims the
// point entries at the end.
int TFigr10Win::ReplayHistoryUpTo(std::string* listing, int replayFlag, int lastPosition, bool slowMotion) {
    TReplayer& replayer = Replayer();
    if (lastPosition < 0) Document().CountReplay();
    const int oldFlag = ReplayFlag();
    SetReplayFlag(replayFlag);
    ResetObjectTables();
    TReplayRequest request;
    if (listing) {
        listing->clear();
        // listing_ is a lasting adapter that borrows the caller's string for this one call. The
        // pointer is cleared after the replay, so it cannot outlast the string.
        listing_.text = listing;
        request.listing = &listing_;
    }
    request.firstExecution = FirstExecution();
    request.initialMark = History().initialMark;
    request.lastPosition = lastPosition;
    request.slowMotion = slowMotion ? &slowMotion_ : nullptr;
    // The tables were already cleared above through ResetObjectTables, so the replayer is told not
    // to do it again.
    request.resetTables = false;
    const int count = replayer.Replay(History().Steps(), request);
    listing_.text = nullptr;
    SetReplayFlag(oldFlag);
    // The whole history ran: the table ends where the document's figure does (a part
    // replayed to look at leaves the lists as they are).
    if (lastPosition < 0) DropPointEntriesPastLastPoint(EngineModel());
    return count;
}

// Draws the half-built figure into the top layer; the step's position is not needed. If the layer
// or its device context cannot be had, the layer stays stale and only the repaint is asked for.
void TFigr10Win::ShowReplayStep(int) {
    // The figure as it stands goes on the top layer; the poll lets the paint run.
    InvalidateBuffer(2, true);
    if (TBitmap* layer = Layer(2)) {
        if (std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(*layer)) {
            PaintBackground(*dc);
            DrawFigureLayer(*dc);
            DrawPointsAndLabels(*dc, -1, Colors().indices[PointColorSlot]);
            // Set only after the drawing is complete. Without it the coming paint would take the
            // layer for stale and replace this picture with the usual top layer.
            SetLayerValid(2, true);
        }
    }
    Invalidate();
}

// Blocks until a key arrives or the window is gone. The key is looked at first, so one pressed
// just before the window closed still counts.
int TFigr10Win::WaitReplayKey() {
    for (;;) {
        if (const int key = PollKey()) return key;
        // A window that is gone cannot be answered: the rest runs without pause.
        if (!IsCreated()) return 'S';
        // Polling without a pause would keep a processor core busy for as long as the user looks
        // at the step.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Runs the pending step without committing it. The answer is 0 without running anything when no
// step is pending; otherwise it is the code from Execute.
int16_t TFigr10Win::RunPendingStep(bool firstExecution) {
    if (!History().HasPending()) return 0;
    return Document().Execute(History().Pending(), firstExecution);
}

// Turns a commit policy into the least redrawing it needs. Quiet leaves before Invalidate, so not
// even a repaint is asked for; FitView takes the default branch, which makes the figure layer
// stale, and then also moves the view.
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

} // namespace kv

namespace kv {

// The functions given here capture nothing and find the module from the command's target when it
// is needed, so the registration is not tied to one window object. The cast is unchecked: a table
// filled here must serve only TFigr10Win and classes derived from it.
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

// A kind without a rule for this answers 0, meaning that nothing else needs the point.
int16_t TFigr10Win::PointNeeded(int point) {
    const auto row = Kind().pointNeeded;
    return row ? row(*this, point) : int16_t{0};
}

// The kind's row replaces the common slider rather than adding to it: exactly one of the two runs.
void TFigr10Win::ShowVariableSlider(int variable) {
    if (const auto row = Kind().showVariableSlider)
        row(*this, variable);
    else
        animation_.ShowSlider(variable);
}

// With no row for the kind, `out` stays as it was and the answer is true, so a caller cannot take
// true to mean that text was added.
bool TFigr10Win::DescribeCircle(int circle, std::string& out, bool firstPointOnly, bool withMeasures,
                                bool withEquation) {
    const auto describe = Kind().describeCircle;
    return describe ? describe(*this, circle, out, firstPointOnly, withMeasures, withEquation) : true;
}

// Appends to `out` and never clears it. An index outside the table gives false with nothing
// written, but a circle that is not shown also gives false after its text was written; a caller
// that wants only circles in use must drop the text itself.
bool DescribeCircleInGeometry(TCommandTarget& window, int i, std::string& out, bool firstPointOnly,
                              bool withMeasures, bool withEquation) {
    TFigr10Win& w = static_cast<TFigr10Win&>(window);
    const TFigureModel& f = w.Figure();
    if (!f.IsCircleIndex(i)) return false;
    const TGeometryHooks& geometry = w.GeometryHooks();
    const TCircleRec& c = f.circles[i];
    // Checked once and used again for the equation, because a circle's centre need not be a point
    // of the figure; reading its label or coordinates without the check would index outside the
    // tables.
    const bool centreKnown = f.IsPointIndex(c.centre);
    out += LoadString(StringCentre);
    out += ' ';
    if (centreKnown) {
        w.AppendLabel(out, c.centre);
        if (withMeasures) w.PointCoordsText(c.centre, out, true, false, false);
    }
    out += "; ";
    out += LoadString(StringThroughWord);
    out += ' ';
    // Holds the stored count within the array: -1 lists no points, and a count above
    // MaxPointsOnCircle stops at that limit, so the loop cannot read past c.points.
    const int listed = std::clamp<int>(c.count, 0, MaxPointsOnCircle);
    // min rather than a plain 1, so a circle with no listed points still names none.
    const int named = firstPointOnly ? std::min(listed, 1) : listed;
    for (int k = 0; k < named; ++k)
        if (f.IsPointIndex(c.points[k])) w.AppendLabel(out, c.points[k]);
    Real radius = 0;
    // The geometry decides whether a radius is listed. It is asked even without measures, because
    // the equation below uses the value too.
    const bool radiusListed = geometry.ListedRadius(f, i, radius);
    if (withMeasures && radiusListed) {
        out += "; ";
        out += LoadString(StringRadiusWord);
        out += ' ';
        out += w.FormatNumber(radius);
    }
    if (!c.full) {
        out += "; ";
        out += LoadString(StringArcWord);
        out += ' ';
        out += w.FormatNumber(c.arcAngle);
        out += ' ';
        out += LoadString(StringDegreesWord);
    }
    if (withEquation && geometry.ListsCircleEquation()) {
        const TVec2 centre = centreKnown ? f.points[c.centre] : TVec2{0, 0};
        // Expanding (x - a)² + (y - b)² = r² gives xx + yy - 2ax - 2by = r² - a² - b², so D is 2a
        // and E is 2b. Centre (2, -3) with radius 5 gives D = 4, E = -6 and a right side of 25 - 4
        // - 9 = 12, written as xx + yy - 4x + 6y = 12, with numbers in the window's format.
        const Real D = 2 * centre.x, E = 2 * centre.y;
        out += "; xx + yy";
        // D and E stand with a minus in the equation, so a positive value prints " - " and a
        // negative one " + "; fabs keeps a second sign out of the text.
        out += D >= 0 ? " - " : " + ";
        out += w.FormatNumber(std::fabs(D));
        out += E >= 0 ? "x - " : "x + ";
        out += w.FormatNumber(std::fabs(E));
        out += "y = ";
        out += w.FormatNumber(radius * radius - centre.x * centre.x - centre.y * centre.y);
    }
    return c.shown != 0;
}

// Does nothing at this level; a derived window overrides it to give the command an effect.
void TFigr10Win::PlayCoasters() {}

// The default makes no circles and answers 0 whatever the three arguments are.
int16_t TFigr10Win::ConstructSoddyCircles(int, int, int) {
    return 0;
}

// --- the menu state -----------------------------------------------------------------------------

void TFigr10Win::UpdateMenu(int redraw) {
    // The check marks are set first, then a visible toolbar follows the mode, and the base level
    // finishes the menu.
    menuState_.PutChecks();
    if (TToolDlg* toolbar = Toolbar(); toolbar && toolbar->IsVisible()) toolbar->ShowMode();
    TFigr09Win::UpdateMenu(redraw);
}

// The name is both the template to load and the key under which Toolbar finds the dialog, so
// opening and looking up must both take it from here.
const char* TFigr10Win::ToolbarResource() const {
    return Figure().Geometry() == TFigureGeometry::Space ? "TOOLS3" : "TOOLS2";
}

TToolDlg* TFigr10Win::Toolbar() const {
    // Looks only for the toolbar that suits the figure's present geometry, and gives null when
    // that one has not been made.
    return Dialogs().Find<TToolDlg>(ToolbarResource());
}

// --- the traces -------------------------------------------------------------------------------------

void TFigr10Win::EvTimer(int id) {
    // Takes only this level's own timer; other ids go to the base, whose timers would otherwise go
    // unanswered.
    if (id == TraceUpdateTimer)
        traceCommands_.UpdateTimerFired();
    else
        TFigr09Win::EvTimer(id);
}

} // namespace kv
