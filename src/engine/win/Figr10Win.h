#pragma once
// TFigr10Win: replay, painting and the modeless children of a construction window.
// The level's own work is the whole-figure replay (with its listing and slow
// motion), the step transaction, the life cycle, painting through the three layers
// and the engine's part of the document body; the topics live in command modules
// (engine/commands) that the level declares in one section, over one pointer to
// their hosts.
// Files: Figr10Win.cpp (replay, the modules' hosts), Figr10Paint.cpp (life cycle and
// painting), Figr10Document.cpp (the document body).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/commands/AnimationCommands.h"
#include "engine/commands/FillCommands.h"
#include "engine/commands/MenuState.h"
#include "engine/commands/TemporaryTrace.h"
#include "engine/commands/TraceCommands.h"
#include "engine/dialogs/DoUndoDlg.h"
#include "engine/dialogs/SlideDlg.h"
#include "engine/exec/Replay.h"
#include "engine/exec/StepTransaction.h"
#include "engine/model/CommandState.h"
#include "engine/model/DataSamples.h"
#include "engine/model/FigureIndex.h"
#include "engine/model/KindDocument.h"
#include "engine/win/Figr09Win.h"

namespace kv {

class TToolDlg;
class TTextWin;

class TFigr10Win : public TFigr09Win {
public:
    TFigr10Win(TWindow* owner, std::string title, const TFigureCapacities& capacities = TFigureCapacities{},
               std::unique_ptr<TEngineModel> model = nullptr);
    ~TFigr10Win() override;

    // The open document's (its window values keep it), or the window's own when its
    // model keeps none.
    TCommandState& CommandState() {
        TWindowValues* v = EngineModel().WindowValues();
        return v ? v->state : state_;
    }
    const TCommandState& CommandState() const { return const_cast<TFigr10Win*>(this)->CommandState(); }
    // The temporary trace's points (the document keeps them).
    TMacroPointList& TracedPoints() { return EngineModel().tracedPoints; }
    std::vector<TDataSample>& DataSamples() { return dataSamples_; }
    // The mouse-mode toolbar (the solid windows' has buttons of their own); null
    // until first shown.
    const char* ToolbarResource() const;
    TToolDlg* Toolbar() const;
    TTextWin* ListWindow(TListWindow which) { return listWindows_[static_cast<size_t>(which)].get(); }

    // --- replay ---
    // Clears the tables before the history is replayed; returns the point slots
    // cleared.
    int16_t ResetObjectTables();
    // Rebuilds the figure from the history. With a listing, the numbered listing of
    // the steps after the initial-history mark replaces `*listing`.
    void ReplayHistory(std::string* listing, int replayFlag) override;
    // The same for the steps up to position `lastPosition` (-1: all), so that a
    // prefix runs without cutting the list; in slow motion the figure is shown after
    // each step and a key awaited (space: on; S or Q: the rest without pause).
    // Returns how many steps ran.
    int ReplayHistoryUpTo(std::string* listing, int replayFlag, int lastPosition, bool slowMotion = false);
    // Steps a transaction ran were given back: the figure is rebuilt from the history
    // that stays, as the kind rebuilds it (the whole replay unless it has a row).
    void RebuildGivenBackFigure();
    // Whether the last slow replay was left early.
    bool SlowMotionFinished() const { return Document().SlowMotionFinished(); }

    // --- the command protocol ---
    // Every command makes its steps through a transaction over the open document: it
    // records the tables' ends, runs the pending step and commits it under a policy,
    // or gives back everything the step left. The window hears of each commit once.
    TStepTransaction BeginSteps() { return TStepTransaction(Document()); }
    // Runs the pending step's executor directly, without a description; with
    // `firstExecution` the first-execution flag is set while it runs.
    int16_t RunPendingStep(bool firstExecution);
    // The do/undo dialogs' view of the window.
    TDoUndoHost& DoUndoHost();
    // The modeless do/undo dialog of the request's template, made on first use and
    // shown; a dialog already made keeps its texts.
    void ShowDoUndoDialog(const TDoUndoRequest& request);

    // --- painting (Figr10Paint.cpp) ---
    // The cached layers: background (with the traces), figure, composed picture.
    static constexpr int LayerBackground = 0, LayerFigure = 1, LayerTop = 2;
    // The window kind's painters (engine/kind/KindPainters.h), one call per drawing.
    // The figure's lines and curves.
    void DrawFigureLayer(TDeviceContext& dc) { Kind().paint.figureLayer(*this, dc); }
    // What lies over the figure layer; `point` is the point being dragged (drawn
    // again, highlighted) or -1.
    void DrawTopLayer(TDeviceContext& dc, int point) { Kind().paint.topLayer(*this, dc, point); }
    // The whole figure for a printout, a metafile or a PiCTeX file.
    void DrawFigure(TDeviceContext& dc) { Kind().paint.figure(*this, dc); }
    // The figure's shapes, as a trace of the whole figure draws them.
    void DrawShapes(TDeviceContext& dc) { Kind().paint.shapes(*this, dc); }
    // The sector or disc of a circle region with the brush and pen already selected.
    void FillCircleRegion(TDeviceContext& dc, const TFillRegion& region) {
        Kind().paint.fillCircle(*this, dc, region);
    }
    // Whether the point is seen from where the figure is looked at.
    bool IsPointVisible(int point) const { return Kind().paint.pointVisible(*this, point); }
    // The paint handler's work: PaintFigure for the figure as it stands (a new client
    // size was taken at its size event), then the menu.
    void PaintWindowContents(TDeviceContext& dc);
    // A new client size, and the first show, bring the view to the area (see TakeClientSize).
    void EvSize(int width, int height) override;
    void EvFirstShown() override;
    // Whether the window has shown on the screen (its sizes since are the user's).
    bool ShownOnce() const { return !FirstPaint(); }
    // The point the top layer highlights, -1 for none; the top layer follows.
    void SetDraggedPoint(int point);
    int DraggedPoint() const { return draggedPoint_; }

    // ===== modules and overrides =====
    // Fill regions (engine/commands/FillCommands): the fill modes 901..903.
    void DrawFillRegions(TDeviceContext& dc) { fills_.DrawRegions(dc); }
    void DrawFillRegion(TDeviceContext& dc, const TFillRegion& region) { fills_.DrawRegion(dc, region); }
    static TBrush FillBrush(int hatch, TColorRef colour) { return TFillCommands::Brush(hatch, colour); }
    static TRop2 FillRasterOp(int16_t mode) { return TFillCommands::RasterOp(mode); }
    void SetFillMode(int mode) { fills_.SetFillMode(mode); }

    // The temporary trace (engine/commands/TemporaryTrace).
    std::vector<TTraceMark>& TraceMarks() { return temporaryTrace_.Marks(); }
    void RecordTraceMarks() override { temporaryTrace_.Record(); }
    void ClearTraceMarks() override { temporaryTrace_.Clear(); }
    void DrawTraceMarks(TDeviceContext& dc) { temporaryTrace_.Draw(dc); }

    // The enablers and check marks (engine/commands/MenuState).
    TMenuState& MenuState() { return menuState_; }

    // Animation and sliders (engine/commands/AnimationCommands; the commands are the
    // next level's).
    TAnimationCommands& Animation() { return animation_; }
    TAnimSettings& AnimSettings() { return animation_.Settings(); }
    const TAnimSettings& AnimSettings() const { return animation_.Settings(); }
    TAnimator& Animator() { return animation_.Animator(); }
    TAnimEnd Animate(int variable, bool bounce) { return animation_.Animate(variable, bounce); }
    bool TakeParameterChange() { return animation_.TakeParameterChange(); }
    // The slider of variable 0..6, made on first use and shown (the kind's row may
    // show one of its own instead).
    void ShowVariableSlider(int variable);
    TSlideDlg* VariableSlider(int variable) { return animation_.Slider(variable); }
    bool CopyPointAt(std::string_view label) { return animation_.CopyPointAt(label); }

    // Traces (engine/commands/TraceCommands).
    TTraceSet& Traces() { return EngineModel().traces; }
    void DrawTraces(TDeviceContext& dc) override { traceCommands_.DrawTraces(dc); }
    void DrawTrace(TDeviceContext& dc, int trace) override { traceCommands_.DrawTrace(dc, trace); }
    // Brings the cache up to date, polling the keys (S stops); true when stopped.
    // Never called from painting.
    bool UpdateTraces() { return traceCommands_.Update(); }
    bool TracesStale() { return traceCommands_.Stale(); }
    // For callers that know what changed; the cache follows after the current event.
    void TracesChanged(TTraceChange change) { traceCommands_.Changed(change); }
    void CmTraces() { traceCommands_.CmTraces(); }
    void CmRetrace() { traceCommands_.CmRetrace(); }
    TTraceHost& TraceHost() { return traceCommands_.TraceHost(); }
    TTraceDialogHost& TraceDialogHost() { return traceCommands_.DialogHost(); }

    // Overrides.
    // Check marks of the window's options (the toolbar's mode buttons follow), then
    // the base's menu state.
    void UpdateMenu(int redraw) override;
    // Redraws the stale layers from the lowest one up and copies the picture to dc.
    // The background is stale on every paint of a hyperbolic or spherical window and
    // after a view change; the figure layer after an axes change. Never replays.
    void PaintFigure(TDeviceContext& dc, int point);
    // The composed picture into dc with the top layer drawn over it again.
    bool RenderToBitmap(TDeviceContext* dc) override;
    // An animation frame: background (traces only while they are monitored), figure
    // and top layer drawn into the layers at once, then shown.
    void RenderFrame() override;
    // Everything a new document starts without.
    void ClearDocument() override;
    void Paint(TDeviceContext& dc) override;
    // Layer 0: background and traces; 1: DrawFigureLayer; 2: DrawTopLayer.
    void DrawLayer(int level, TDeviceContext& dc) override;
    // The framework's reader (a refused body changes nothing), then EngineDocumentTaken.
    int ReadDocument() override;

    // ===== the document's life cycle, the same for every construction kind =====
    // Reads the body through the kind's reader into the fresh model, then checks
    // every stored step and redo step against the kind's executors and capacities:
    // 0, or 11 with the model to be dropped.
    int ReadBody(TDocumentModel& into) final;
    // Replays the model read, once and without a window, so that it can be taken or
    // printed as it stands; the steps that could not be made again are told when the
    // window takes the document.
    int CompleteModel(TDocumentModel& model) final;
    // Writes the model through the kind's writer, after the window's values are
    // stored in it; a body that cannot be written whole, or that the reader would
    // refuse, leaves the old file as it was.
    bool WriteBody() override;
    // What opening `bytes` (header, style block and body) would answer, without a
    // window and without changing one: the reader's checks and the replay on a fresh
    // model. 0, or the code the open command would show.
    int CheckWrittenDocument(const std::vector<uint8_t>& bytes);
    // A construction document prints with its own number format and thickness.
    std::optional<TDocumentPrintValues> DocumentPrintValues(const TDocumentModel& model) const override;
    // Bodies read and figures rebuilt whole (by a document's replay or the window's
    // own) since the window was made.
    using TDocumentCounts = TConstructionDocument::TCounts;
    const TDocumentCounts& DocumentCounts() const { return Document().Counts(); }
    // The steps the last document's replay could not make again.
    const std::vector<TReplayFailure>& ReplayFailures() const { return replayFailures_; }

    // ===== the question before losing changes, decided from the content =====
    // What Salvar would write now (header, style block and body), but for the window's
    // place on the screen, which is no change of the document.
    std::vector<uint8_t> SavedContent();
    // Turns the rule on: the window is modified exactly when SavedContent differs from
    // what the last open or save left, or from what it held when ClearModified last ran
    // (a starting document); whatever path a change took (a drag, a preset, undo, redo,
    // an option), and nothing that leaves the content as it was.
    void DecideModifiedBySavedContent();
    // The rule applied now (nothing unless it is on): the save question calls it
    // first, so that the graph and the notes still add their changes.
    void SyncModifiedWithSavedContent();
    // Runs a change the window makes to itself while it settles (the view that follows
    // the area before the first paint): content that was as it started stays so.
    void SettleKeepingSavedContent(const std::function<void()>& settle);
    // Also remembers the content under the rule.
    void ClearModified() override;

    // ===== the engine's part of the document body (Figr10Document.cpp) =====
    // The engine's blocks on the open document file, called by the window kinds'
    // bodies in their document's order. Writers put the window's block on the open
    // file (false when nothing is open for writing or a list is too long for its
    // count). Readers fill their part of `into`, the fresh model the body is read
    // into, and return 0 or 11 with that part untouched; the window's own model
    // changes only when the whole body was read (ReadDocument swaps it in, then
    // EngineDocumentTaken rebuilds the figure).
    bool WriteHistory();
    int ReadHistory(TEngineModel& into);
    bool WriteUserFunctions();
    // Functions that cannot be used are left out and counted: once the document is
    // taken the user is told once (401).
    int ReadUserFunctions(TEngineModel& into);
    bool WriteGraphSettings();
    // Values that would hang or index outside a list take the cleared document's.
    int ReadGraphSettings(TEngineModel& into);
    bool WriteTraces();
    int ReadTraces(TEngineModel& into);
    bool WriteFillRegions();
    int ReadFillRegions(TEngineModel& into);
    bool WriteMeasurementTexts();
    int ReadMeasurementTexts(TEngineModel& into);
    // The 21-entry point lists: the temporary trace, the macro's given and result points.
    enum class TPointListBlock { TracedPoints, MacroGiven, MacroResult };
    bool WritePointList(TPointListBlock which);
    int ReadPointList(TPointListBlock which, TEngineModel& into);
    // User functions the last body read left out.
    int SkippedUserFunctions() const { return skippedFunctions_; }
    // The one-line text of a circle for the lists (UTF-8), appended, as the window's kind
    // writes it; whether the circle is in use.
    bool DescribeCircle(int circle, std::string& out, bool firstPointOnly, bool withMeasures,
                        bool withEquation);

    // ===== virtuals the command levels and window kinds implement =====
    // 134 or 133 when another object needs the point (the kind's rule), else 0.
    int16_t PointNeeded(int point);
    virtual void PlayCoasters();
    virtual int16_t ConstructSoddyCircles(int a, int b, int c);

    // What the engine's tools reach the window through (the kinds' tool hosts too).
    TFigureToolHost& FigureToolHost() override;

protected:
    void SetupCommands(TCommandTable& table) override;
    // The list windows (hidden) and the graph settings' defaults.
    void SetupWindow() override;
    // The modeless children go with the window.
    void CleanupWindow() override;
    void EvTimer(int id) override;
    // What a committed step's policy asks of the window: the figure layer is
    // redrawn (only the top layer for a step that repaints at once), and the view
    // fitted to the figure when asked.
    virtual void ShowCommittedStep(TCommitPolicy policy);
    // The key the trace computation polls between steps.
    virtual int PollTraceKey() { return PollKey(); }
    // Slow motion: shows the figure after the step at `position` — background,
    // figure layer, points and labels — on the top layer and on the screen.
    virtual void ShowReplayStep(int position);
    // Slow motion: waits for a key of this window (the key poll).
    virtual int WaitReplayKey();
    // A document was taken: its figure, rebuilt when it was read, is projected, the
    // traces are stale, and skipped user functions and steps that could not be made
    // again are reported once; the kind's rows run before and after.
    void EngineDocumentTaken();
    // The kind's reader, writer and replay environment, made from the kind's value for
    // this window; null for a window that reads no documents of its own.
    TKindDocument* KindDocument();
    // Before a save: what only the window knows of the document (its open dialogs,
    // notes, the graph window's place) into the model. Base: nothing.
    virtual void StoreDocumentValues() {}
    // The kind's writer with the model made ready for it (StoreDocumentValues): the
    // one place a save, or a comparison with the saved content, prepares the model.
    // Null for a window that writes no documents of its own.
    TKindDocument* KindDocumentForSave();
    // The window's pictures of a figure rebuilt without it (pixels, scenes): the kind's row.
    void ProjectTakenFigure();
    // The kind's body after the header (format `version`) into a fresh model, and the
    // checks of its stored steps: 0, or 11 with the model to be dropped.
    int ReadKindBody(TBinaryReader& r, TEngineModel& m, int32_t version, int* skipped);
    // The window-free replay of a model just read: 0, or a code that refuses it.
    int ReplayReadModel(TEngineModel& m, std::vector<TReplayFailure>* failures);
    // A kind's own body reader counts the user functions it left out.
    void CountSkippedUserFunctions(int n) { skippedFunctions_ += n; }
    // The document's replayer (made again when a read document replaced the model).
    TReplayer& Replayer() { return Document().Replayer(); }

public:
    // The figure's index, the paint's scratch: brought up to the figure where a layer
    // draws it, and kept through view changes. Null while it is not used: every
    // drawing then looks at every record (the tests' picture to compare with).
    TFigureIndex* FigureIndex() { return figureIndexUsed_ ? &figureIndex_ : nullptr; }
    void UseFigureIndex(bool on) { figureIndexUsed_ = on; }

protected:
    std::vector<TDataSample> dataSamples_;
    std::array<std::unique_ptr<TTextWin>, 5> listWindows_;

private:
    // What the open document tells the window: a commit refreshes the menu and shows
    // the step as its policy asks; steps given back rebuild the figure.
    class TDocumentView : public TDocumentListener {
    public:
        explicit TDocumentView(TFigr10Win& window) : window_(window) {}
        void StepCommitted(TCommitPolicy policy) override {
            window_.UpdateMenu(1);
            window_.ShowCommittedStep(policy);
        }
        void RebuildFigure() override { window_.RebuildGivenBackFigure(); }
        void ShowCode(int16_t code) override { window_.ShowCode(code); }

    private:
        TFigr10Win& window_;
    };
    class TStringListing : public TListingSink {
    public:
        void Line(std::string_view line) override { text->append(line); }
        std::string* text = nullptr;
    };
    class TWindowSlowMotion : public TSlowMotion {
    public:
        explicit TWindowSlowMotion(TFigr10Win& window) : window_(window) {}
        void ShowStep(const TFigureModel&, int position) override { window_.ShowReplayStep(position); }
        int WaitKey() override { return window_.WaitReplayKey(); }

    private:
        TFigr10Win& window_;
    };
    static constexpr int TraceUpdateTimer = 0x4B54;

    // The command state of a window whose model keeps no window values.
    TCommandState state_;
    TDocumentView documentView_{*this};

    // The window as its modules, the engine's mouse tools and the do/undo dialogs see
    // it (Figr10Win.cpp); then the modules, each over its host.
    struct THosts;
    std::unique_ptr<THosts> hosts_;
    TFillCommands fills_;
    TTemporaryTrace temporaryTrace_;
    TMenuState menuState_;
    TAnimationCommands animation_;
    TTraceCommands traceCommands_;

    // Painting.
    TFigureIndex figureIndex_;
    bool figureIndexUsed_ = true;
    int draggedPoint_ = -1;
    // The client size the view was last brought to (-1 before the first).
    int32_t sizedWidth_ = -1, sizedHeight_ = -1;
    // The view follows the client area: the stack of views cleared, the points
    // projected, the frame's labels rescaled from the given half sizes (once the
    // window has shown), every layer to be drawn again at the new size.
    void TakeClientSize(Real oldHalfWidth, Real oldHalfHeight, bool firstShow);

    // Replay.
    TStringListing listing_;
    TWindowSlowMotion slowMotion_{*this};

    // The kind's document adapter and the kind value it was made from.
    std::unique_ptr<TKindDocument> kindDocument_;
    const TConstructionKind* kindDocumentOf_ = nullptr;

    int skippedFunctions_ = 0;
    std::vector<TReplayFailure> replayFailures_;
    bool modifiedBySavedContent_ = false;
    std::vector<uint8_t> savedContent_;
};

// A circle's one-line text as the engine writes it in every geometry: "centro A (x,y);
// através de BCD; raio r; arco a graus; xx + yy - Dx - Ey = c", the parts after the
// labels only with measures, with an arc and with the equation, the radius and the
// equation as the window's geometry lists them. The kinds that list circles give it as
// their describeCircle row. An index outside the table writes nothing and gives false.
bool DescribeCircleInGeometry(TCommandTarget& window, int circle, std::string& out, bool firstPointOnly,
                              bool withMeasures, bool withEquation);

} // namespace kv
