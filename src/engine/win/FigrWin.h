#pragma once
// TFigrWin: points and labels of a construction window, its history and step dispatch.
//
// The figure (points, labels, objects, measurement texts) and the history live in
// the window's TEngineModel, which the open document (TConstructionDocument, held
// here) reaches and commits steps to; this level gives the window's operations on them:
// label lists and texts, mouse hit tests, the point and label painter with its
// PiCTeX form, the measurement texts, the dialog commands and commit, undo and redo.
// Mouse handling is event-driven: a press looks the mouse mode up in the tool rows
// and starts that mode's tool (engine/tools), moves feed it, the release ends it.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/commands/OptionIds.h"
#include "engine/doc/ConstructionDocument.h"
#include "engine/exec/LabelSteps.h"
#include "engine/kind/ConstructionKind.h"
#include "engine/tools/FigureTools.h"
#include "engine/win/FuncWin.h"
#include "framework/DialogTable.h"
#include "kernel/Random.h"
#include "view/MouseModes.h"

namespace kv {

// Codes of RenamePointAt besides the message codes.
inline constexpr int16_t RenameNoLabelThere = -1;
inline constexpr int16_t RenameUnchanged = -2;

// Pixels within which a click hits a point's position (ToggleLabelAt).
inline constexpr int ToggleLabelPixels = 3;
// Pixels within which ShowCoordsAtMouse finds a point.
inline constexpr int CoordsAtMousePixels = 5;

class TFigrWin : public TFuncWin {
public:
    TFigrWin(TWindow* owner, std::string title, const TFigureCapacities& capacities = TFigureCapacities{},
             std::unique_ptr<TEngineModel> model = nullptr);
    ~TFigrWin() override;

    // --- the window's generator: every random value of the engine ---
    TRandom& Random() { return random_; }
    // Tests seed it to draw the same figures.
    void SetRandomSeed(uint64_t seed) { random_.Seed(seed); }

    // --- the open document: the model, its history, executors and replayer ---
    TConstructionDocument& Document() { return document_; }
    const TConstructionDocument& Document() const { return document_; }

    // --- engine state kept by the window ---
    bool FirstExecution() const { return document_.FirstExecution(); }
    void SetFirstExecution(bool on) { document_.SetFirstExecution(on); }
    int ReplayFlag() const { return replayFlag_; }
    void SetReplayFlag(int flag) { replayFlag_ = flag; }
    // The figure's description, in documents' encoding like every text of the figure.
    // The open document's (its window values keep it), or the window's own when its
    // model keeps none.
    const std::string& FigureDescription() const {
        const TWindowValues* v = EngineModel().WindowValues();
        return v ? v->heading : description_;
    }
    void SetFigureDescription(std::string text);
    // The description of a new figure ("sem título").
    static std::string UntitledDescription();
    // The pixel line height of the measurement texts.
    int16_t MeasureLineHeightPixels() const { return measureLineHeight_; }

    // --- label lists (forwarders to the figure) ---
    int16_t FreeLabelCode() { return Figure().FreeLabelCode(); }
    int16_t ParseLabelList(std::string_view text, int16_t* out, int capacity) {
        return Figure().ParseLabelList(text, out, capacity);
    }
    int ParseDefinedLabels(std::string_view text, int16_t* out, int n) {
        return Figure().ParseDefinedLabels(text, out, n);
    }
    int16_t FindLabel(std::string_view text) { return Figure().FindLabel(text); }
    bool IsPointDefined(int i) const { return Figure().IsPointDefined(i); }
    bool AllPointsDefined(int n, const int16_t* list) const { return Figure().AllPointsDefined(n, list); }
    int FirstUndefinedPoint(int n, const int16_t* list) const {
        return Figure().FirstUndefinedPoint(n, list);
    }
    int SelectLabels(std::string_view text) { return Figure().SelectLabels(text); }

    // --- label texts ---
    int LabelOf(int i, std::string& out) const { return Figure().LabelOf(i, out); }
    void AppendLabel(std::string& out, int i) const { Figure().AppendLabel(out, i); }
    int LabelsText(const int16_t* list, std::string& out) const { return Figure().LabelsText(list, out); }
    int CommaLabelsText(const int16_t* list, std::string& out) const {
        return Figure().CommaLabelsText(list, out);
    }
    void LastLabelsText(std::string& out, int n, int m) const { Figure().LastLabelsText(out, n, m); }
    void FaceLabelsText(std::string& out, int face, int cut) const {
        Figure().FaceLabelsText(out, face, cut);
    }
    bool DefinedLabelsText(std::string& out, int n) const { return Figure().DefinedLabelsText(out, n); }
    int DefinedLabelRange(std::string& out) const { return Figure().DefinedLabelRange(out); }
    // Coordinates in the window's number format: "(x,y)" or "(x,y,z)" when
    // bracketed, else separated by blanks; 3-D windows give three unless force2D;
    // atLabel moves the point by the label's pixel offset. Appends.
    void PointCoordsText(int i, std::string& out, bool bracketed, bool atLabel, bool force2D) const;

    // --- points ---
    int AddPoints(int n, int16_t group, bool setLabel, uint8_t shown, int16_t mark) {
        return Figure().AddPoints(n, group, setLabel, shown, mark);
    }
    int16_t PointNear(Real x, Real y, Real tol) const { return Figure().PointNear(x, y, tol); }
    int16_t PointNear3D(TVec3 p, Real tol) const { return Figure().PointNear3D(p, tol); }
    // The point drawn at a pixel: the first defined, visible point whose pixel
    // position lies within `pixels` in x and in y; -1 when none.
    int16_t PointAtPixel(TPoint pixel, int pixels) const;
    // The first shown point label whose box holds the pixel; -1 when none.
    int16_t LabelAtPixel(TPoint pixel) const;

    // --- labels and the mouse ---
    // 1 shows every label, -1 hides them, 0 gives all the opposite of the last point's.
    void ShowAllLabels(int mode);
    // The mouse of mode 123: a text label, a point label or a measurement text
    // starts a drag (in that order); mode 124 a picture (elsewhere it pastes). True
    // when the mode's tool holds the mouse.
    bool TextModeClick(TPoint pixel);
    // While the left button is held: the coordinates of the point within 5 pixels
    // beside the mouse, drawn over the figure until the release.
    void ShowCoordsAtMouse(TPoint pixel);
    // Renames / swaps through a step, with the measurement texts following.
    int16_t SwapLabels(std::string_view textA, std::string_view textB);
    // The label drag and the coordinates shown, if any.
    int16_t DraggedLabelPoint() const { return static_cast<int16_t>(HeldBy(TToolSubject::PointLabel)); }
    int DraggedMeasure() const { return HeldBy(TToolSubject::Measure); }
    int16_t CoordsShownPoint() const { return static_cast<int16_t>(HeldBy(TToolSubject::Coordinates)); }

    // --- the mouse tool ---
    TMouseTool* CurrentMouseTool() const { return mouseTool_.get(); }
    // The mode's row among the kind's tool rows, else among the engine's: its tool
    // takes the press. True when the tool holds the mouse until the release.
    bool StartMouseTool(int16_t mode, TPoint pixel);
    // The right press goes to the mode's tool, looked up as the left press's is,
    // unless a tool holds the mouse; the tool acts at once and holds nothing.
    void PressRightTool(int16_t mode, TPoint pixel);
    // The release: the tool finishes (the tool is let go first, so that what it
    // does at the release starts nothing new).
    void EndMouseTool(TPoint pixel);
    // The tool stops and leaves everything as it was at the press.
    void CancelMouseTool();
    // The current tool's preview, box or text over the top layer.
    void DrawMouseToolOverlay(TDeviceContext& dc);
    // The index of what the current tool holds when it holds that kind of thing, -1.
    int HeldBy(TToolSubject subject) const {
        return mouseTool_ && mouseTool_->Subject() == subject ? mouseTool_->Held() : -1;
    }

    // --- painting ---
    // Every defined, visible point from `from` (-1: all; else that point only):
    // its mark and its label, in palette colour `colour`; PiCTeX while exporting.
    void DrawPointsAndLabels(TDeviceContext& dc, int from, int colour);
    // A mark's half-size in pixels on a device `deviceWidth` pixels wide.
    static int MarkHalfSize(int deviceWidth, int pointSize);
    // The shown measurement texts with their values, in palette colour `colour`.
    void DrawMeasures(TDeviceContext& dc, int colour);
    // The coordinates of the point beside the pixel (ShowCoordsAtMouse).
    void DrawCoordsAtMouse(TDeviceContext& dc, int16_t point, TPoint pixel);
    // The segment clipped to the view shrunk by a pixel on each side, with the
    // caller's pen; an inset PiCTeX segment while exporting.
    void DrawClippedSegment(TDeviceContext& dc, TVec2 a, TVec2 b);
    // A segment with an arrowhead at b (barbs of `head` world units at 150 degrees),
    // clipped when asked, without the shaft when asked; the head only when b is in view.
    void DrawArrow(TDeviceContext& dc, TVec2 a, TVec2 b, bool clip, bool shaft, Real head);

    // --- measurement texts ---
    TTextLabel& AddMeasure(std::string_view formula, int16_t kind, bool shown);
    // Measurement text `index` moves to the pixel (one attached to the frame becomes
    // fixed in the figure); false when there is none. The document is not marked: the
    // drag that moves it commits the change at its release.
    bool MoveMeasureAt(int index, TPoint pixel);
    // What a measurement text's position is relative to: the view's centre for the
    // frame (-2), the point of the label code it keeps, or the origin.
    TVec2 MeasureAnchor(int16_t attachment) const;
    // The index of the first shown measurement text whose box holds the pixel, -1.
    int MeasureAtPixel(TPoint pixel) const;
    // Height of "M" in the measurement font + 1.
    void MeasureLineHeight();
    // Texts attached to the frame keep their distance in pixels from the drawing
    // area's top-left corner whatever changed the view (a zoom, a resize, the other
    // hyperbolic model): what a screen paint last showed. After a document was
    // read, the first screen paint takes their places as they stand.
    void KeepMeasuresInPlace();
    // The texts fixed in the figure keep their place on the screen, and those
    // attached to points their offset in pixels, when the world under the view
    // changed its meaning (the other hyperbolic model): `before` is the view then.
    void CarryFigureMeasures(const TViewState& before);
    // Measurement texts that came with a document: placed by the next screen paint.
    void ForgetMeasurePlaces() {
        measurePlace_.reset();
        measuresFromDocument_ = true;
    }

    // --- the modeless dialogs ---
    // One table, keyed by resource name, for every modeless dialog of the window's
    // levels; the levels that make dialogs delete theirs before their own members go.
    TDialogTable& Dialogs() { return dialogs_; }
    const TDialogTable& Dialogs() const { return dialogs_; }

    // --- dialog commands ---
    // The kind the window is: the engine calls its rows where a kind's answer differs.
    const TConstructionKind& Kind() const { return *kind_; }
    // Runs the window kind's row of the dialog type: 0 or its code; a type without a
    // row does nothing and gives 0.
    int16_t DialogCommand(int type, const TDialogArgs& args);
    // Calls the operation of the dialog type; a positive code is shown, a negative
    // one fails silently; true only for 0. Unknown types do nothing and succeed.
    bool ExecDialogCommand(int type, const TDialogArgs& args);
    // This level's row (the swap of two labels), which every kind's table starts with.
    static void RegisterDialogs(TDialogCommandTable& table);

    // --- history ---
    // The pending step into the document: 0, or 4 when the history is full (the step
    // stays pending).
    int16_t CommitStep() { return document_.CommitPending(); }
    // Runs the pending step's executor through the document (0 without a pending step).
    int16_t ExecuteStep(std::string* description);
    // 0 undo, -1 redo, a type: undo only a step of that type. True when done.
    bool UndoRedo(int kind);
    // Takes committed step `index` out of the history and rebuilds the figure
    // (THistory::RemoveStep). True when done.
    bool RemoveHistoryStep(int index);
    void FreeRedoStack() { History().FreeRedoStack(); }
    void FreeHistory() { History().FreeHistory(); }

    // The text mode's right press over a measurement text: the point it is attached
    // to is asked for; false when no measurement text is there.
    bool AttachMeasureAt(TPoint pixel);

    // --- virtual operations ---
    virtual void RenderFrame();
    virtual void DrawTrace(TDeviceContext& dc, int trace);
    virtual void RedrawGraph();
    // After a step: the walk over the dialog table, or the kind's row.
    void RefreshObjectDialogs();
    // The kind's list of linear objects, when it has one.
    void RefreshLinearDialog();
    virtual void RecordTraceMarks();
    virtual void ClearTraceMarks();
    virtual void RecordGraphMark();
    virtual void ClearGraphMarks();
    virtual void AfterParameterStep();
    virtual void UpdateGraphRange(int variable);
    // The kind's fit of its view to the figure, if it has one.
    void FitViewToFigure(bool extend);
    // The view after an undo or redo: the 3-D kinds project again, the plane kinds
    // widen the view to the figure (a kind's row may keep it instead).
    void ViewAfterUndoRedo();
    // Shows a hidden label (its mark moves on to the next of 0..4) or hides a shown
    // one, for the point within 3 pixels in x and y. False when none is there.
    bool ToggleLabelAt(TPoint pixel);
    // The point whose label is under the pixel renamed (the text mode's right press):
    // -1 when no label is under the mouse; -2 cancelled or unchanged; 1 unreadable;
    // 118 label in use (shown); 142 shown when a measurement text is too long.
    int16_t RenamePointAt(TPoint pixel);
    virtual void ResetMeasurePositions();
    virtual void DrawTraces(TDeviceContext& dc);

    // --- overrides ---
    bool CanSave() override;
    void FontChanged(int slot) override;
    void ColorChanged(int32_t code) override;
    void UpdateMenu(int redraw) override;
    void RestoreScreenArea() override;
    int16_t Zoom(bool out) override;
    void ArrowsChanged() override;
    TVec2 ObjectPosition(int16_t index) const override;
    // The labels of the defined points; the index table maps list positions to points.
    void FillObjectList(TDialog& dialog, int listId, int16_t selected) override;
    // The text labels and the measurement texts on the frame follow the frame.
    void RescaleLabels(Real newHalfWidth, Real newHalfHeight, Real oldHalfWidth, Real oldHalfHeight) override;
    // A document's texts keep the places they were saved at until a screen paint shows them.
    void ModelReplaced() override;
    void EvLButtonDown(const TMouseInfo& mouse) override;
    void EvMouseMove(const TMouseInfo& mouse) override;
    void EvLButtonUp(const TMouseInfo& mouse) override;
    // Escape cancels the current mouse tool.
    bool EvKeyDown(const TKeyChord& key) override;

    // --- colour slots ---
    // Colour slot 2 follows slot 1 whenever slot 1 changed.
    void SyncSecondColor();
    // Moves colour slot n off the background colour.
    void AvoidBackgroundColor(int n);

protected:
    void SetupWindow() override;
    // The window's kind (a value that lives as long as the program); the level that
    // makes a window a kind sets it in its constructor.
    void SetKind(const TConstructionKind& kind) { kind_ = &kind; }
    // What the engine's tools reach the window through (the level with the step
    // transaction gives it).
    virtual TFigureToolHost& FigureToolHost() = 0;

public:
    // Shows message 400 + code with the "hmm..." caption.
    void ShowCode(int16_t code);

private:
    // What undo and redo need from the window.
    class TUndoHost : public TUndoRedoHost {
    public:
        explicit TUndoHost(TFigrWin& window) : window_(window) {}
        bool HistoryUnlocked() override;
        void RebuildAfterUndoRedo() override;

    private:
        TFigrWin& window_;
    };

    TMeasureFrame MeasureFrame() const;
    // The frame the texts attached to it were placed in: the offsets of the area's
    // left and top edges from the view's centre, and the pixels in a world unit.
    struct TMeasurePlace {
        Real left = 0, top = 0;
        Real pixelsPerUnitX = 1, pixelsPerUnitY = 1;
        bool operator==(const TMeasurePlace&) const = default;
    };
    TMeasurePlace CurrentMeasurePlace() const;
    // Converts the frame texts from the recorded frame to the current one; with
    // `adopt`, a missing record becomes the current frame.
    void PlaceFrameMeasures(bool adopt);
    // Where a printout or a PiCTeX picture puts a text attached to the frame: its
    // distance from the area's top-left corner on the screen, in lines of the
    // screen's measurement font (in lines of `currentLine` pixels of the current
    // view when no screen paint placed it).
    TVec2 FrameMeasureLines(const TTextLabel& m, Real currentLine) const;
    // Label texts or measurements changed: top layer and window, document modified.
    void TopLayerChanged(bool modifies);
    // `markWorldSize`: a point mark's half-size in world units.
    void DrawPointsPictex(TPictexWriter& writer, int first, int last, Real markWorldSize);
    void DrawLabelOf(TDeviceContext& dc, int i, TPoint at, bool screen, int halfSize);

    TRandom random_;
    const TConstructionKind* kind_;
    // The window's open document, put in place of the framework's plain one.
    TConstructionDocument& document_{
        InstallDocument<TConstructionDocument>([this](std::unique_ptr<TDocumentModel> model) {
            return std::make_unique<TConstructionDocument>(std::move(model), ModifiedMark());
        })};
    TUndoHost undoHost_{*this};
    int replayFlag_ = 0;
    std::string description_;
    int16_t measureLineHeight_ = 12;
    std::optional<TMeasurePlace> measurePlace_;
    bool measuresFromDocument_ = false;
    int16_t secondColorCopy_ = -1;

    std::unique_ptr<TMouseTool> mouseTool_;
    TDialogTable dialogs_;
};

} // namespace kv
