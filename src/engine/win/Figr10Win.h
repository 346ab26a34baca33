#pragma once
// TFigr10Win: replay, painting and the modeless children of a construction window.
// The whole-figure replay (with its listing and slow motion), the life cycle of a
// construction window, painting through the three layers, fill regions, the
// temporary trace, the menu state, animation and sliders, traces and the engine's
// part of the document body. The sections below are implemented in their own files:
// Figr10Win.cpp (replay), Figr10Paint.cpp, Figr10Menu.cpp, Figr10Traces.cpp,
// Figr10Document.cpp.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dialogs/DoUndoDlg.h"
#include "engine/dialogs/SlideDlg.h"
#include "engine/dialogs/TraceDlg.h"
#include "engine/exec/Replay.h"
#include "engine/exec/StepTransaction.h"
#include "engine/model/Animation.h"
#include "engine/model/DataSamples.h"
#include "engine/win/Figr09Win.h"

namespace kv {

class TToolDlg;
class TSlideDlg;
class TTextWin;

// Fill modes: the raster operation of fill regions.
inline constexpr int16_t FillModeOpaque = 901;
inline constexpr int16_t FillModeNotXor = 902;
inline constexpr int16_t FillModeXor = 903;

// A mark of the temporary trace.
struct TTraceMark {
    int32_t x = 0, y = 0; // pixel position when recorded
    TVec2 world;
};

// The five list windows.
enum class TListWindow { Data = 0, History = 1, Points = 2, Lines = 3, Circles = 4 };

// The state the commands of a construction window share.
struct TCommandState {
    int16_t fillMode = FillModeOpaque;
    bool positiveAngles = true;    // "Ângulos &negativos" is off while set
    bool counterClockwise = false; // "Ân&gulos CCL"
    bool dataCollection = false;   // "&Coletar"
    bool slowMotion = false;       // only while the slow replay runs
    bool newPointLabel = true;     // copied into the label-shown byte of new points
    int16_t columnWidth = 20;      // characters per column of the data table
    bool allowMouseDelete = false; // "&Permitir que se apague ao redesenhar"
    bool copyAttributes = false;   // "Atribuir à &cópia"
    bool fillCopy = true;          // "&Preencher a cópia": on in a new window
    bool monitorTraces = false;    // "&Monitorar traços"
};

class TFigr10Win : public TFigr09Win {
public:
    TFigr10Win(TWindow* owner, std::string title, const TFigureCapacities& capacities = TFigureCapacities{},
               std::unique_ptr<TEngineModel> model = nullptr);
    ~TFigr10Win() override;

    TCommandState& CommandState() { return state_; }
    const TCommandState& CommandState() const { return state_; }
    // The temporary trace's points (the document keeps them).
    TMacroPointList& TracedPoints() { return EngineModel().tracedPoints; }
    std::vector<TTraceMark>& TraceMarks() { return traceMarks_; }
    std::vector<TDataSample>& DataSamples() { return dataSamples_; }
    // The mouse-mode toolbar (the solid windows' has buttons of their own); null
    // until first shown.
    const char* ToolbarResource() const;
    TToolDlg* Toolbar() const;
    TTextWin* ListWindow(TListWindow which) { return listWindows_[static_cast<size_t>(which)].get(); }

    // Clears the tables before the history is replayed; returns the point slots
    // cleared. Base: the figure model's reset (kinds with more tables add theirs).
    virtual int16_t ResetObjectTables();
    // Rebuilds the figure from the history. With a listing, the numbered listing of
    // the steps after the initial-history mark replaces `*listing`.
    void ReplayHistory(std::string* listing, int replayFlag) override;
    // The same for the steps up to position `lastPosition` (-1: all), so that a
    // prefix runs without cutting the list; in slow motion the figure is shown after
    // each step and a key awaited (space: on; S or Q: the rest without pause).
    // Returns how many steps ran.
    int ReplayHistoryUpTo(std::string* listing, int replayFlag, int lastPosition, bool slowMotion = false);
    // Whether the last slow replay was left early.
    bool SlowMotionFinished() const { return replayer_ && replayer_->SlowMotionFinished(); }

    // Draws the figure's lines and curves. Base: nothing (the painting level fills it).
    virtual void DrawFigureLayer(TDeviceContext& dc);

    // Commits the pending step and fits the view to the figure; false when refused.
    bool CommitAndFitView();
    // Commits a step built by the mouse or a dialog and repaints at once.
    virtual bool CommitAndRedraw();

    // --- the command protocol ---
    // Every command makes its steps through a transaction over this window: it
    // records the tables' ends, runs the pending step and commits it under a policy,
    // or gives back everything the step left.
    TStepTransaction BeginSteps() { return TStepTransaction(stepSite_); }
    TStepSite& StepSite() { return stepSite_; }
    // Runs the pending step's executor directly, without a description; with
    // `firstExecution` the first-execution flag is set while it runs.
    int16_t RunPendingStep(bool firstExecution);

protected:
    // What a committed step's policy asks of the window: the figure layer is
    // redrawn (only the top layer for a step that repaints at once), and the view
    // fitted to the figure when asked.
    virtual void ShowCommittedStep(TCommitPolicy policy);

private:
    class TWindowStepSite : public TStepSite {
    public:
        explicit TWindowStepSite(TFigr10Win& window) : window_(window) {}
        TFigureModel& Figure() override { return window_.Figure(); }
        THistory& History() override { return window_.History(); }
        bool Modified() const override { return window_.IsModified(); }
        void SetModified(bool on) override { window_.SetModified(on); }
        int16_t Execute(TStep& step, bool first) override;
        int16_t CommitPending() override { return window_.CommitStep(); }
        void Committed(TCommitPolicy policy) override { window_.ShowCommittedStep(policy); }
        void ShowCode(int16_t code) override { window_.ShowCode(code); }
        void Rebuild() override { window_.ReplayHistory(nullptr, 0); }

    private:
        TFigr10Win& window_;
    };
    TWindowStepSite stepSite_{*this};

    // What the engine's mouse tools reach this window through (Figr10Tools.cpp).
    class TWindowFigureToolHost : public TFigureToolHost {
    public:
        explicit TWindowFigureToolHost(TFigr10Win& window) : window_(window) {}
        TVec2 WorldAt(TPoint pixel) const override;
        TPoint PixelAt(TVec2 at) const override;
        int16_t PointUnder(TVec2 at) const override;
        TFigureModel& Figure() override { return window_.Figure(); }
        THistory& History() override { return window_.History(); }
        TStepTransaction BeginSteps() override { return window_.BeginSteps(); }
        void InvalidateLayer(int layer) override;
        void ShowCode(int16_t code) override { window_.ShowCode(code); }
        bool Modified() const override { return window_.IsModified(); }
        void SetModified(bool on) override { window_.SetModified(on); }
        TLabelHit TextLabelAt(TPoint pixel) const override { return window_.HitTestLabels(pixel); }
        int16_t PointLabelAt(TPoint pixel) const override { return window_.LabelAtPixel(pixel); }
        int MeasureAt(TPoint pixel) const override { return window_.MeasureAtPixel(pixel); }
        int32_t PictureAt(TPoint pixel, TPoint* offset, TSize* size) const override;
        int16_t PointNearPixel(TPoint pixel) const override { return PointUnder(WorldAt(pixel)); }
        bool InDrawingArea(TPoint pixel) const override { return window_.IsPixelInArea(pixel.x, pixel.y); }
        bool LabelBoxLands(TPoint topLeft) const override { return window_.DragBoxLands(topLeft); }
        TLabelList& Measures() override { return window_.Figure().measures; }
        const TTextLabel& TextLabel(int index) const override {
            return window_.Labels()[static_cast<size_t>(index)];
        }
        void MoveTextLabel(int index, TPoint topLeft) override {
            window_.MoveLabelTo(static_cast<size_t>(index), topLeft);
        }
        void MoveMeasure(int index, TPoint topLeft) override { window_.MoveMeasureAt(index, topLeft); }
        void MovePicture(int32_t sequenceId, TPoint topLeft) override {
            window_.MovePictureTo(sequenceId, topLeft);
        }
        void EditPicture(TPoint pixel) override { window_.EditPicture(pixel); }
        void DrawPointCoordinates(TDeviceContext& dc, int16_t point, TPoint pixel) override {
            window_.DrawCoordsAtMouse(dc, point, pixel);
        }

    private:
        TFigr10Win& window_;
    };
    TWindowFigureToolHost figureToolHost_{*this};

protected:
    TFigureToolHost& FigureToolHost() override { return figureToolHost_; }

public:
    // The do/undo dialogs' view of the window.
    TDoUndoHost& DoUndoHost() { return doUndoHost_; }

    // ===== painting, life cycle, fills and the temporary trace (Figr10Paint.cpp) =====
    // The cached layers: background (with the traces), figure, composed picture.
    static constexpr int LayerBackground = 0, LayerFigure = 1, LayerTop = 2;

    // What lies over the figure layer; `point` is the point being dragged (drawn
    // again, highlighted) or -1. Base: the temporary-trace marks.
    virtual void DrawTopLayer(TDeviceContext& dc, int point);
    // The sector or disc of a circle region with the brush and pen already selected.
    virtual void FillCircleRegion(TDeviceContext& dc, const TFillRegion& region);
    // Redraws the stale layers from the lowest one up and copies the picture to dc.
    // The background is stale on every paint of a hyperbolic or spherical window and
    // after a view change; the figure layer after an axes change. Never replays.
    void PaintFigure(TDeviceContext& dc, int point) override;
    // The paint handler's work: a new client size resynchronises the view (stack
    // cleared, points projected, labels rescaled, layers rebuilt), then PaintFigure
    // and the menu.
    void PaintWindowContents(TDeviceContext& dc);
    // The text labels keep their place at the next size change (once).
    void SuppressLabelRescale() { suppressRescale_ = true; }
    // The point the top layer highlights, -1 for none; the top layer follows.
    void SetDraggedPoint(int point);
    int DraggedPoint() const { return draggedPoint_; }
    // The composed picture into dc with the top layer drawn over it again.
    bool RenderToBitmap(TDeviceContext* dc) override;
    // An animation frame: background (traces only while they are monitored), figure
    // and top layer drawn into the layers at once, then shown.
    void RenderFrame() override;

    // Fill regions in list order with the fill mode's raster operation; nothing while
    // colours are hidden.
    void DrawFillRegions(TDeviceContext& dc);
    // One region: solid or hatched brush and a solid outline in its colour (grey on a
    // black-and-white printer).
    void DrawFillRegion(TDeviceContext& dc, const TFillRegion& region);
    // Hatch 0..6 of a region to its brush (an unknown hatch fills solid).
    static TBrush FillBrush(int hatch, TColorRef colour);
    // Fill mode 901..903 to its raster operation (anything else copies).
    static TRop2 FillRasterOp(int16_t mode);
    // Commands 901..903: a new mode marks the document modified and redraws the
    // regions; the current one changes nothing.
    void SetFillMode(int mode);

    // The temporary trace: a mark for each traced point that is defined and in view.
    void RecordTraceMarks() override;
    void ClearTraceMarks() override;
    // Filled circles in the trace colour slot at the marks' positions.
    void DrawTraceMarks(TDeviceContext& dc);
    // "A&nim > &Retraçar": the background and the traces are drawn again.
    void CmRetrace();

    // Everything a new document starts without.
    void ClearDocument() override;
    void Paint(TDeviceContext& dc) override;
    // Layer 0: background and traces; 1: DrawFigureLayer; 2: DrawTopLayer.
    void DrawLayer(int level, TDeviceContext& dc) override;

protected:
    // The list windows (hidden) and the graph settings' defaults.
    void SetupWindow() override;
    // The modeless children go with the window.
    void CleanupWindow() override;

private:
    int draggedPoint_ = -1;
    bool suppressRescale_ = false;
    // The client size and the view's half sizes at the last paint.
    int32_t paintedWidth_ = -1, paintedHeight_ = -1;
    Real paintedHalfWidth_ = 0, paintedHalfHeight_ = 0;

public:
    // ===== end painting =====

    // ===== menu state, animation and sliders (Figr10Menu.cpp) =====
    static constexpr int CmMonitorTracesId = 1132;

    // Check marks of the window's options (the toolbar's mode buttons follow), then
    // the base's menu state.
    void UpdateMenu(int redraw) override;

    // What the enablers read of the window. Point, line and circle counts include
    // entries that are not defined.
    struct TMenuFacts {
        int steps = 0, redoSteps = 0;
        int points = 0, lines = 0, circles = 0;
        int measures = 0, traces = 0, samples = 0;
        bool transformation = false, randomSteps = false, clipboardText = false;
    };
    enum class TMenuNeed : uint8_t {
        Samples,
        Steps,
        TwoSteps,
        RedoSteps,
        Transformation,
        RandomSteps,
        ClipboardText,
        Points1,
        Points2,
        Points3,
        Points4,
        Lines1,
        Lines2,
        Lines3,
        Circles1,
        Circles2,
        Circles3,
        Points3AndLines3,
        LinesAndCircles,
        Lines3OrCircles,
        Measures,
        Traces,
    };
    // A command is enabled while it has a handler and its need is met.
    struct TMenuRule {
        int command;
        TMenuNeed need;
    };
    static std::span<const TMenuRule> MenuRules();
    static bool MenuNeedMet(TMenuNeed need, const TMenuFacts& facts);
    // The clipboard is asked only when wanted.
    TMenuFacts MenuFacts(bool withClipboard) const;
    // A command checked while its option holds.
    struct TMenuCheck {
        int command;
        bool (*checked)(const TFigr10Win&);
    };
    static std::span<const TMenuCheck> MenuChecks();

    // --- animation ---
    TAnimSettings& AnimSettings() { return animSettings_; }
    const TAnimSettings& AnimSettings() const { return animSettings_; }
    // Real time and pacing read its clock; tests give a fake one and turn pacing off.
    TAnimator& Animator() { return animator_; }
    // Moves the variable (and those linked with it) frame by frame until S, an
    // accelerator or the window's closing. Refused (Stopped at once) for a variable
    // outside 0..6 or while an animation runs.
    TAnimEnd Animate(int variable, bool bounce);
    // The parameter-changed flag, set by sliders and typed values: true once per
    // change (the collector of data samples takes it).
    bool TakeParameterChange();

    // --- sliders ---
    // The key of variable 0..6's slider in the dialog table: the six variables share
    // one resource.
    static std::string SliderKey(int variable);
    // The slider of variable 0..6, made on first use and shown.
    virtual void ShowVariableSlider(int variable);
    TSlideDlg* VariableSlider(int variable);
    // "vértice em": a new point (step 121) where the labelled point stands; false
    // when no point has that label.
    bool CopyPointAt(std::string_view label);

private:
    class TWindowAnimHost : public TAnimHost {
    public:
        explicit TWindowAnimHost(TFigr10Win& window) : window_(window) {}
        void BeginAnimation(int titleString) override;
        void RedrawGraph() override { window_.RedrawGraph(); }
        void ReplayHistory() override { window_.ReplayHistory(nullptr, 0); }
        void ProjectPoints() override { window_.ProjectPoints(-1); }
        void RenderFrame() override { window_.RenderFrame(); }
        int PollKey() override { return window_.PollKey(); }
        bool WindowClosing() override { return created_ && !window_.IsCreated(); }
        void MarkModified() override { window_.SetModified(true); }
        void EndAnimation() override;
        void UpdateGraphRange(int variable) override { window_.UpdateGraphRange(variable); }

    private:
        TFigr10Win& window_;
        std::string title_;
        bool created_ = false;
    };
    class TWindowSlideHost : public TSlideHost {
    public:
        explicit TWindowSlideHost(TFigr10Win& window) : window_(window) {}
        TAnimVar& AnimVar(int variable) override;
        TAnimSettings& AnimSettings() override { return window_.animSettings_; }
        int Decimals() override;
        int16_t Evaluate(std::string& text, Real& value) override;
        void ClearTraceMarks() override { window_.ClearTraceMarks(); }
        void ClearGraphMarks() override { window_.ClearGraphMarks(); }
        void ReplayHistory() override { window_.ReplayHistory(nullptr, 0); }
        void RedrawGraph() override { window_.RedrawGraph(); }
        void ProjectPoints() override { window_.ProjectPoints(-1); }
        void RecordTraceMarks() override { window_.RecordTraceMarks(); }
        void RecordGraphMark() override { window_.RecordGraphMark(); }
        void AfterParameterStep() override { window_.AfterParameterStep(); }
        void RepaintFigure() override;
        void MarkModified() override { window_.SetModified(true); }
        void UpdateGraphRange(int variable) override { window_.UpdateGraphRange(variable); }
        void Animate(int variable, bool bounce) override { window_.Animate(variable, bounce); }
        bool CopyPoint(std::string_view label) override { return window_.CopyPointAt(label); }
        void UndoStep(int16_t stepType) override { window_.UndoRedo(stepType); }
        void ShowError(int16_t code) override { window_.ShowCode(code); }

    private:
        TFigr10Win& window_;
    };

    void CeMenuRule(TCommandEnabler& ce);
    void CeMenuCheck(TCommandEnabler& ce);

    TAnimSettings animSettings_;
    TAnimator animator_;
    TWindowAnimHost animHost_{*this};
    TWindowSlideHost slideHost_{*this};

public:
    // ===== end menu state =====

    // ===== traces (Figr10Traces.cpp) =====
    TTraceSet& Traces() { return EngineModel().traces; }
    // Painting draws what the traces' cache holds; it never computes a trace.
    void DrawTraces(TDeviceContext& dc) override;
    // One trace straight into dc, without the cache (steps + 1 rebuilds).
    void DrawTrace(TDeviceContext& dc, int trace) override;
    // Brings the cache up to date after what changed since it was computed (history,
    // point parameters, animation variables, the list, the view), polling the keys:
    // S stops the current and the later traces. The background layer follows. True
    // when stopped. Never called from painting.
    bool UpdateTraces();
    // Whether the cache lags behind the figure, the list or the view.
    bool TracesStale();
    // For callers that know what changed; the cache is brought up to date after the
    // current event.
    void TracesChanged(TTraceChange change);
    // "A&nim > Traç&os ...": the trace list.
    void CmTraces();
    TTraceHost& TraceHost() { return traceHost_; }
    TTraceDialogHost& TraceDialogHost() { return traceDialogHost_; }

protected:
    // The key the trace computation polls between steps.
    virtual int PollTraceKey() { return PollKey(); }
    void EvTimer(int id) override;

private:
    class TWindowTraceHost : public TTraceHost {
    public:
        explicit TWindowTraceHost(TFigr10Win& window) : window_(window) {}
        TFigureModel& Figure() override { return window_.Figure(); }
        TExprEngine& Evaluator() override { return window_.Expr(); }
        const TWorldView& View() const override { return window_.View(); }
        void RebuildFigure() override;
        TPen TracePen(uint8_t colour, int16_t width) override;
        void DrawShapes(TDeviceContext& dc) override { window_.DrawShapes(dc); }
        void DrawPointsAndLabels(TDeviceContext& dc) override;
        bool AnimationRunning() const override { return window_.AnimationRunning(); }
        int PollKey() override { return window_.PollTraceKey(); }
        void BeginTraceDrawing() override;
        void EndTraceDrawing() override;

    private:
        TFigr10Win& window_;
        std::string title_;
    };
    class TWindowTraceDialogHost : public TTraceDialogHost {
    public:
        explicit TWindowTraceDialogHost(TFigr10Win& window) : window_(window) {}
        TFigureModel& Figure() override { return window_.Figure(); }
        TExprEngine& ExprEngine() override { return window_.Expr(); }
        void ShowError(int16_t code) override { window_.ShowCode(code); }
        int16_t ColorSlot(int slot) const override;
        void SetColorSlot(int slot, int16_t paletteIndex) override;
        void EditColorSlot(int slot) override { window_.EditColorSlot(slot); }
        void HideColorWindow() override { window_.HideColorWindow(); }
        TTraceSet& Traces() override { return window_.Traces(); }
        void MarkModified() override { window_.SetModified(true); }
        void ClearMarks() override;
        void AddTraceToView(const TTrace& trace) override;
        void TracesChanged() override;

    private:
        TFigr10Win& window_;
    };
    // What the traces were computed from: the history's and the redo list's
    // lengths, the animation variables and the points' parameters.
    struct TTraceBasis {
        bool taken = false;
        int steps = 0, redo = 0;
        std::array<Real, 6> variables{};
        std::vector<Real> parameters;
    };
    // Compares the figure with the basis and marks the traces that depend on what
    // moved; the basis then follows the figure.
    void FollowTraceBasis();
    void ScheduleTraceUpdate();

    static constexpr int TraceUpdateTimer = 0x4B54;

    TWindowTraceHost traceHost_{*this};
    TWindowTraceDialogHost traceDialogHost_{*this};
    TTraceBasis traceBasis_;
    bool updatingTraces_ = false;

public:
    // ===== end traces =====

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
    // The framework's reader (a refused body changes nothing), then EngineDocumentTaken.
    int ReadDocument() override;

protected:
    // A document was taken: its figure is rebuilt from its history, the traces are
    // stale, and skipped user functions are reported once.
    virtual void EngineDocumentTaken();
    // A kind's own body reader counts the user functions it left out.
    void CountSkippedUserFunctions(int n) { skippedFunctions_ += n; }

private:
    int skippedFunctions_ = 0;

public:
    // ===== end document body =====

    // ===== virtuals the command levels and window kinds implement =====
    // 134 or 133 when another object needs the point, else 0.
    virtual int16_t PointNeeded(int point);
    virtual bool DescribeCircle(int circle, std::string& out, bool firstPointOnly, bool withMeasures,
                                bool withEquation);
    virtual void CopyFillToImages();
    virtual void PlayCoasters();
    virtual void EnterSegments();
    virtual void ShowLineIntersectionDialog();
    virtual int16_t ConstructSoddyCircles(int a, int b, int c);

protected:
    void SetupCommands(TCommandTable& table) override;
    // Each section's commands and enablers.
    void SetupPaintCommands(TCommandTable& table);
    void SetupMenuCommands(TCommandTable& table);
    void SetupTraceCommands(TCommandTable& table);

    // Slow motion: shows the figure after the step at `position` — background,
    // figure layer, points and labels — on the top layer and on the screen.
    virtual void ShowReplayStep(int position);
    // Slow motion: waits for a key of this window (the key poll).
    virtual int WaitReplayKey();

private:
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

    class TWindowDoUndoHost : public TDoUndoHost {
    public:
        explicit TWindowDoUndoHost(TFigr10Win& window) : window_(window) {}
        bool ExecDialogCommand(int16_t commandType, const TDoUndoTexts& texts, int option) override;
        void UndoStep(int16_t stepType) override;
        void ShowError(int16_t code) override;

    private:
        TFigr10Win& window_;
    };

    TCommandState state_;
    TWindowDoUndoHost doUndoHost_{*this};

protected:
    // The replayer over the window's figure (made again when a document replaced it).
    TReplayer& Replayer();
    // The list windows, made at set-up (the modeless dialogs are in the dialog table).
    std::vector<TTraceMark> traceMarks_; // newest last
    std::vector<TDataSample> dataSamples_;
    std::array<std::unique_ptr<TTextWin>, 5> listWindows_;

private:
    std::unique_ptr<TReplayer> replayer_;
    const TFigureModel* replayerFigure_ = nullptr;
    TStringListing listing_;
    TWindowSlowMotion slowMotion_{*this};
};

} // namespace kv
