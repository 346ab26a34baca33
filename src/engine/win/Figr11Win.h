#pragma once
// TFigr11Win: the common construction commands. Its command modules (lines,
// circles, options, lists and data, unit figures) live in src/engine/commands/;
// Figr11Win.cpp holds the life cycle and the window's side of the modules' hosts,
// Figr11Anim.cpp the animation, graph-window, measurement and replay commands.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/commands/CircleCommands.h"
#include "engine/commands/LineCommands.h"
#include "engine/commands/ListCommands.h"
#include "engine/commands/OptionCommands.h"
#include "engine/commands/ReplayCommands.h"
#include "engine/commands/UnitCommands.h"
#include "engine/dialogs/FuncDlg.h"
#include "engine/dialogs/ToolDlg.h"
#include "engine/model/WindowValues.h"
#include "engine/win/Figr10Win.h"

namespace kv {

class TGraphWin;
class TCircDlg;
class TTanDlg;
class TCircCircDlg;
class TDelCircDlg;
class TFillDlg;
class TLCIntDlg;
class TCopyDlg;
class TFuncDlg;
class TRingDlg;
class TSoddyDlg;
class TArcDlg;
class TConstructionDlgHost;

// The measurements' place in a construction window's list of help sections (after
// those of its menus).
inline constexpr int MeasureHelpSection = 11;

class TFigr11Win : public TFigr10Win {
public:
    TFigr11Win(TWindow* owner, std::string title, const TFigureCapacities& capacities = TFigureCapacities{},
               std::unique_ptr<TEngineModel> model = nullptr);
    ~TFigr11Win() override;

    // The first execution stores the last point, segment and circle indices in the
    // step; a replay reserves or gives back slots until the tables reach them.
    void SyncStepCounts(TStep& step);

    TGraphWin* GraphWindow() { return graph_.get(); }
    void UpdateMenu(int redraw) override; // adds the check of "&Monitorar traços"

    // Asks when the document is modified, with or without points (notes, texts and
    // pictures are work too); the open graph window's changes count as this window's.
    bool QuerySave() override;
    // The save question; then, when the window has points or changes, the graph
    // window closes and the document is cleared under the window's default name.
    void NewDocument() override;

    // ===== the command modules and the overrides of this level =====
    // Each topic's commands, state and registration live in a module of
    // src/engine/commands/ that reaches the window through its own host (the window's
    // side of the hosts is in Figr11Win.cpp). The operations that keep their names on
    // this level forward to their module.
    TLineCommands& LineCommands() { return lines_; }
    TCircleCommands& CircleCommands() { return circles_; }
    TOptionCommands& OptionCommands() { return options_; }
    TListCommands& ListCommands() { return lists_; }
    TUnitCommands& UnitCommands() { return units_; }
    // The dialog commands of this level's modules over the base's: the rows every
    // kind's table starts with (engine/kind/ConstructionKind.h).
    static void RegisterDialogs(TDialogCommandTable& table);

    // Lines.
    void ConstructLinesFromLabels(int16_t type) { lines_.ConstructLinesFromLabels(type); }
    int16_t MouseDeletePoint(int point) { return lines_.MouseDeletePoint(point); }
    int16_t MouseDeleteLine(int a, int b, int line) { return lines_.MouseDeleteLine(a, b, line); }
    bool MouseDeleteAllowed() const { return CommandState().allowMouseDelete; }
    void SetMouseDeleteAllowed(bool on) { CommandState().allowMouseDelete = on; }

    // Triangles, points and circles.
    void ConstructTriangleCentres(int16_t stepType, int captionString, int variant) {
        circles_.ConstructTriangleCentres(stepType, captionString, variant);
    }
    void PastePoints() { circles_.PastePoints(); }
    int16_t MakeCircleOrArc(int kind, const TArcTexts& texts, bool option) {
        return circles_.MakeCircleOrArc(kind, texts, option);
    }
    int16_t ConstructSoddyCircles(int a, int b, int c) override {
        return circles_.ConstructSoddyCircles(a, b, c);
    }
    int16_t IntersectLineCircle(std::string_view line, int circle) {
        return circles_.IntersectLineCircle(line, circle);
    }
    int16_t IntersectCircles(int a, int b) { return circles_.IntersectCircles(a, b); }
    int16_t IntersectLineHypercycle(int line, int n) {
        return circles_.IntersectHyperbolicCurves(171, line, n);
    }
    int16_t IntersectCircleHypercycle(int circle, int n) {
        return circles_.IntersectHyperbolicCurves(172, circle, n);
    }
    int16_t IntersectHypercycles(int a, int b) { return circles_.IntersectHyperbolicCurves(173, a, b); }
    int16_t IntersectHorocycles(int a, int b) { return circles_.IntersectHyperbolicCurves(174, a, b); }
    int16_t IntersectLineHorocycle(int line, int n) {
        return circles_.IntersectHyperbolicCurves(175, line, n);
    }
    int16_t IntersectCircleHorocycle(int circle, int n) {
        return circles_.IntersectHyperbolicCurves(176, circle, n);
    }
    int16_t IntersectHypercycleHorocycle(int a, int b) {
        return circles_.IntersectHyperbolicCurves(177, b, a);
    }
    int16_t TangentsFromPoint(int circle, std::string_view point) {
        return circles_.TangentsFromPoint(circle, point);
    }
    int16_t CommonTangents(int a, int b, bool inner) { return circles_.CommonTangents(a, b, inner); }
    int16_t ConnectInPoincareDisk(int circle, std::string_view labels) {
        return circles_.ConnectInPoincareDisk(circle, labels);
    }
    int16_t DeleteCircle(int circle) { return circles_.DeleteCircle(circle); }
    int16_t ApplyPenAttributes(TPenTarget target, std::string_view text, std::span<const int16_t> objects,
                               int16_t width, int16_t style, int16_t colour) {
        return circles_.ApplyPenAttributes(target, text, objects, width, style, colour);
    }
    // The window as the construction dialogs see it.
    TConstructionDlgHost& ConstructionDlgHost();
    // The dialogs of the circle commands, null until first opened.
    TDoUndoDlg* DivideDialog() const;
    TDoUndoDlg* RelativeDialog(int k) const;
    TDoUndoDlg* AttachDialog() const;
    TArcDlg* ArcDialog() const;
    TCircCircDlg* CommonTangentDialog() const;
    TCircCircDlg* CircleCircleDialog() const;
    TLCIntDlg* LineCircleDialog() const;
    TTanDlg* TangentDialog() const;
    TDelCircDlg* DeleteCircleDialog() const;
    TSoddyDlg* SoddyDialog() const;
    TRingDlg* RingDialog() const;

    // Mouse modes, options, lists and data.
    // The coordinate mode's right button: the view's centre moves to the world point
    // under the pixel (the old view is pushed on the stack).
    void RecentreViewAt(TPoint pixel);
    // "&Botões > &Barra de ferramentas": made on first use, then shown.
    void ShowToolbar();
    // The settings every construction kind keeps in the same slots of its settings file
    // (engine/model/KindSettingSlots.h): the mouse mode, opaque labels, the point size,
    // coloured dashed lines, the decimals, units and the toolbar. Read from the window
    // into the kind's record, and set from a record that was read; the kind's set-up
    // shows the toolbar when it was open (ToolbarWanted).
    template <class TSettings> void StoreCommonSettings(TSettings& s) {
        s.mouseMode = MouseMode();
        s.labelsOpaque = AxesSettings().opaqueLabels;
        s.pointSize = ViewState().pointSize;
        s.colorDashed = DashedLines().colorize;
        s.decimals = Decimals();
        s.showUnits = Expr().ShowUnits();
        s.toolbarOpen = Toolbar() != nullptr && Toolbar()->IsVisible();
    }
    template <class TSettings> void TakeCommonSettings(const TSettings& s) {
        SetMouseMode(s.mouseMode);
        MutableAxesSettings().opaqueLabels = s.labelsOpaque;
        MutableView().SetPointSize(s.pointSize);
        SetColorizeDashedLines(s.colorDashed);
        SetDecimals(s.decimals);
        NumberFormatState().fieldWidth = static_cast<int16_t>(s.decimals + 2);
        Expr().SetShowUnits(s.showUnits);
        toolbarWanted_ = s.toolbarOpen;
    }
    // Whether the settings that were read asked for the mouse-mode toolbar.
    bool ToolbarWanted() const { return toolbarWanted_; }
    int CollectDataSample() { return lists_.CollectDataSample(); }
    // A parameter moved by a slider or a typed value leaves one data sample, taken
    // here once the figure follows it while data are collected (it waits otherwise).
    void AfterParameterStep() override;
    // Puts a text (Windows-1252) into one of the list windows with its title and file
    // name and shows it; the window is made when the set-up has not made it.
    void ShowListWindow(TListWindow which, std::string_view text, const std::string& title,
                        const std::string& fileName);

    // Unit figures and transformations. The operations a window kind changes.
    // After a transformation and on restoring the figure: the kind's rows, if any.
    void TransformationDone();
    void RestoreFigureView();
    // The fill dialog's mouse mode, as the window's kind finds the point.
    void AddFillPointAt(TPoint pixel);
    void CopyFillToImages() { units_.CopyFillToImages(); }
    bool OfferClickToFillDialog(TPoint pixel) { return units_.OfferClickToFillDialog(pixel); }
    // The left button of the drawing kinds first ends a tool still held (its release
    // was lost) and offers the click to an open fill dialog: true when the dialog took
    // it, false when the mode's tool is to have it.
    bool LeftClickTakenFirst(TPoint pixel) {
        if (CurrentMouseTool()) EndMouseTool(pixel);
        return OfferClickToFillDialog(pixel);
    }
    int16_t CopySubfigure(std::string_view points, std::string_view factor, bool rotate) {
        return units_.CopySubfigure(points, factor, rotate);
    }
    int RemoveDuplicateFillRegions(int from) { return units_.RemoveDuplicateFillRegions(from); }
    int CopyPointsForImages() { return units_.CopyPointsForImages(); }
    void RotateDilateImages(int16_t centre, Real factor, Real radians) {
        units_.RotateDilateImages(centre, factor, radians);
    }
    // The three reflections by their level's names: the window's geometry reflects in
    // its own sense, whichever is asked.
    void ReflectImagesEuclidean(int16_t a, int16_t b) { units_.ReflectImages(a, b); }
    void ReflectImagesHyperbolic(int16_t a, int16_t b) { units_.ReflectImages(a, b); }
    void ReflectImagesSpherical(int16_t a, int16_t b) { units_.ReflectImages(a, b); }
    int16_t AddImagePoint(int16_t source, int16_t group, int16_t code, int16_t type, bool reuse) {
        return units_.AddImagePoint(source, group, code, type, reuse);
    }
    int16_t CreateImages(int16_t type, bool reuse, int excludedLine) {
        return units_.CreateImages(type, reuse, excludedLine);
    }
    void SetAlwaysNextLabel(bool on) { units_.SetAlwaysNextLabel(on); }
    bool AlwaysNextLabel() const { return units_.AlwaysNextLabel(); }
    TFillDlg* FillDialog() const;
    TCopyDlg* CopyDialog() const;
    TDoUndoDlg* MirrorDialog() const;

protected:
    // The window kind's help on measurements: its help section of the measurements.
    const std::string& MeasureHelpName() const { return HelpSectionName(MeasureHelpSection); }

private:
    // The window as its modules and the construction dialogs see it (Figr11Win.cpp).
    struct THosts;
    std::unique_ptr<THosts> hosts_;
    TLineCommands lines_;
    TCircleCommands circles_;
    TOptionCommands options_;
    TListCommands lists_;
    TUnitCommands units_;

public:
    // ===== end command modules =====

    // ===== animation, graph-window, measurement and replay commands (Figr11Anim.cpp) =====
    // The measurements dialog: the kind's, or the engine's own.
    void EditMeasurements();
    // The open document's window values (those of the window itself when its model
    // keeps none): the levels read and change them here, a save writes them.
    TWindowValues& DocumentValues() {
        TWindowValues* v = EngineModel().WindowValues();
        return v ? *v : ownValues_;
    }

    // The graph window: opened by "A&nim > &Janela gráfica" (141 with fewer than two
    // measurement texts); hidden by CloseGraphWindow, which makes the next opening
    // seed it again from the document's graph settings.
    int16_t OpenGraphWindow();
    void SeedGraphWindow();
    void CloseGraphWindow();
    // Copies the open graph window's state into the document's graph settings (the
    // document writers call it before they write the block).
    void StoreGraphWindowSettings();
    // The graph settings of a cleared document; with `placement` also the window's
    // place from the screen metrics (only the set-up computes it).
    void SetGraphSettingsDefaults(bool placement);
    bool GraphReseedPending() const { return graphReseed_; }

    // The graph hooks: nothing while the graph window does not exist or is hidden.
    void RedrawGraph() override;
    void UpdateGraphRange(int variable) override;
    void RecordGraphMark() override;
    void ClearGraphMarks() override;

    // The animation module's settings commands (engine/commands/AnimationCommands).
    int16_t SetScrollSteps(std::string_view shortSteps, std::string_view mediumSteps) {
        return Animation().SetScrollSteps(shortSteps, mediumSteps);
    }
    void SetLinkedVariables(std::string_view names) { Animation().SetLinkedVariables(names); }
    std::string LinkedVariableNames() { return Animation().LinkedVariableNames(); }
    void SetTracedPoints(std::string_view labels) { Animation().SetTracedPoints(labels); }
    // "Repetir em câmera lenta" (engine/commands/ReplayCommands): the protection
    // check, then the slow replay; 27 when the history is protected, 0 otherwise.
    int16_t SlowReplay() { return replayCommands_.SlowReplay(); }

    // The commands.
    void CmMeasurements() { EditMeasurements(); }
    void CmResetMeasurePositions() { ResetMeasurePositions(); }
    void CmGraphWindow();
    void CmCoasters() { PlayCoasters(); }

    // Before a save, for every kind: the open dialogs, whether the graph settings and
    // the notes go with the document (StoreDocumentFacts), then the notes and the
    // graph window's settings themselves.
    void StoreDocumentValues() final;
    // The facts alone: the open dialogs, the two flags and what the kind's document
    // derives for its file (TKindDocument::BeforeSave).
    void StoreDocumentFacts();

    // Graph settings back to their defaults with the document.
    void ClearDocument() override;
    // A document brings its own graph settings: the next opening seeds the graph window.
    void ModelReplaced() override;

protected:
    void SetupWindow() override;
    // The engine's measurements dialog (a kind's own may show it in between).
    void ShowMeasurementsDialog();

private:
    class TMeasureHost;
    TWindowValues ownValues_{0.1L};
    TReplayCommands replayCommands_;
    bool toolbarWanted_ = false;

public:
    // ===== end animation commands =====

protected:
    void SetupCommands(TCommandTable& table) override;
    void SetupAnimCommands(TCommandTable& table);

    // What a window not created yet does with the dialogs a document left open: waits
    // for the window to be shown, leaves them, or opens them at once (each kind's own).
    enum class TUncreatedDialogs { Wait, Skip, Open };
    void SetUncreatedDialogs(TUncreatedDialogs rule) { uncreatedDialogs_ = rule; }
    // Opens the sliders and the toolbar the document left open. Dialogs stand beside
    // their window on the screen: a window created but not shown yet (a document read
    // while it is set up) waits, and its showing opens them.
    void ReopenDocumentDialogs();
    // Before a save: which sliders and whether the toolbar are open, into the document's
    // values. While the document's dialogs wait for the window to be shown, those it
    // opens count as open: a document opened and saved again keeps them.
    void RecordOpenDialogs();
    void ShowWidget() override;
    // Runs `step`, just begun with the text `title`, as the whole of a fresh figure
    // (a tiling): 0, with the window named by the title and the view set by
    // `placeView`; or the step's code, shown, what the step made given back and the
    // cleared document left as it was.
    int16_t RunFigureBuildingStep(TStep& step, const std::string& title,
                                  const std::function<void()>& placeView);
    // Every fill region takes the palette colour `colour`, repainted, with the object
    // dialogs showing it.
    void RecolourEveryFill(int16_t colour);

    std::unique_ptr<TGraphWin> graph_;
    TUncreatedDialogs uncreatedDialogs_ = TUncreatedDialogs::Open;
    bool documentDialogsPending_ = false;
    bool graphReseed_ = true;
    int32_t measureSelection_ = -1;
};

} // namespace kv
