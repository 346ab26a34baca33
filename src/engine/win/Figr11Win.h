#pragma once
// TFigr11Win: the common construction commands. The sections below are implemented
// in their own files: Figr11Win.cpp (life cycle, step counts), Figr11Lines.cpp,
// Figr11Circles.cpp, Figr11Options.cpp, Figr11Units.cpp, Figr11Anim.cpp.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/commands/ReplayCommands.h"
#include "engine/dialogs/FuncDlg.h"
#include "engine/dialogs/LabDlg.h"
#include "engine/dialogs/MacDlg.h"
#include "engine/dialogs/ToolDlg.h"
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
struct TArcTexts;
enum class TPenTarget : int16_t;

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

    // A window without points needs no saving; the open graph window's changes count
    // as this window's.
    bool QuerySave() override;
    // The save question; then, when the window has points, the graph window closes
    // and the document is cleared under the window's default name.
    void NewDocument() override;

    // ===== line commands and the command protocol (Figr11Lines.cpp) =====
    // Each list command asks for its text and hands it to the operation below it,
    // which builds, runs and finishes the steps and returns the code to show (the
    // last one of a loop; 0 when nothing is to be shown).
    // Segments (111), lines (116) or rays (117) joining consecutive listed points.
    void ConstructLinesFromLabels(int16_t type);
    int16_t LinesFromText(int16_t type, std::string_view text);
    // Switches the extension at one end of each listed pair's line.
    int16_t ExtensionsFromText(std::string_view text);
    // Deletes the lines joining consecutive listed points, 13 to a step.
    int16_t DeleteLinesFromText(std::string_view text);
    // Deletes the listed points that nothing else needs.
    int16_t DeletePointsFromText(std::string_view text);
    // A midpoint and the perpendicular through it for each listed pair.
    int16_t PerpendicularBisectorsFromText(std::string_view text);
    // Bisects each listed angle (three labels, the vertex in the middle).
    int16_t BisectAnglesFromText(std::string_view text);
    // "AB CD; E": the sum of the vectors AB and CD placed at E.
    int16_t VectorSumFromText(std::string_view text);
    // The mouse tools' deletions. -1 when deleting by the mouse is off; the code of
    // PointNeeded when the point is needed; else 0 once the step is committed.
    int16_t MouseDeletePoint(int point);
    int16_t MouseDeleteLine(int a, int b, int line);
    // "&Permitir que se apague ao redesenhar".
    bool MouseDeleteAllowed() const { return CommandState().allowMouseDelete; }
    void SetMouseDeleteAllowed(bool on) { CommandState().allowMouseDelete = on; }

    // The "do" operations of PERP, ALTI, DRANG and INTLL.
    int16_t DoLineThroughPoint(const std::string& line, const std::string& point, int kind) override;
    int16_t DoAngle(const std::string& line, const std::string& angle) override;
    int16_t DoIntersection(const std::string& first, const std::string& second) override;

protected:
    void CmSegments();
    void CmLines();
    void CmRays();
    void CmExtensions();
    void CmDeleteLines();
    void CmDeleteAllLines();
    void CmDeletePoints();
    void CmPerpendicularBisectors();
    void CmPerpendicular();
    void CmAltitude();
    void CmNewAngle();
    void CmLineIntersection();
    void CmBisectAngles();
    void CmVectorSum();

private:
    // Opens (first use) or shows one of the line dialogs.
    void ShowLineDialog(const char* resource, int16_t command, int16_t undoType, const std::string& text1,
                        const std::string& text2);
    // Asks for a list in the one-line prompt and runs the operation on it; a
    // positive code is shown. Cancelling does nothing.
    void AskList(int caption, int prompt, int size, int16_t (TFigr11Win::*operation)(std::string_view),
                 std::string text = {});
    // Whether the point table is full.
    bool PointTableFull() const;

public:
    // ===== end line commands =====

    // ===== triangle, point and circle commands (Figr11Circles.cpp) =====
    // Each operation builds its step, runs the executor and finishes it; it answers
    // 0 or a code and shows nothing (the dialogs and mouse tools that call it do).

    // Triangle from typed data: kind 0 AAA, 1 ALA, 2 LAL, 3 LLL, 4 HC.
    void ConstructTriangleFromData(int kind);
    // The special point or circle of each listed triangle (steps 107, 124 .. 128,
    // 131, 132, 134, 170); the first failure is shown.
    void ConstructTriangleCentres(int16_t stepType, int captionString, int variant);
    // Points from numbers pasted as text.
    void PastePoints();
    // kind 1 circle through a point, 2 circle by radius, 3 arc to a point, 4 arc by angle.
    int16_t MakeCircleOrArc(int kind, const TArcTexts& texts, bool option);
    int16_t ConstructSoddyCircles(int a, int b, int c) override;
    int16_t IntersectLineCircle(std::string_view line, int circle);
    int16_t IntersectCircles(int a, int b);
    // Steps 171 .. 177: the intersection of two curves of the hyperbolic plane.
    int16_t IntersectHyperbolicCurves(int16_t stepType, int a, int b);
    int16_t IntersectLineHypercycle(int line, int n) { return IntersectHyperbolicCurves(171, line, n); }
    int16_t IntersectCircleHypercycle(int circle, int n) { return IntersectHyperbolicCurves(172, circle, n); }
    int16_t IntersectHypercycles(int a, int b) { return IntersectHyperbolicCurves(173, a, b); }
    int16_t IntersectHorocycles(int a, int b) { return IntersectHyperbolicCurves(174, a, b); }
    int16_t IntersectLineHorocycle(int line, int n) { return IntersectHyperbolicCurves(175, line, n); }
    int16_t IntersectCircleHorocycle(int circle, int n) { return IntersectHyperbolicCurves(176, circle, n); }
    int16_t IntersectHypercycleHorocycle(int a, int b) { return IntersectHyperbolicCurves(177, b, a); }
    int16_t TangentsFromPoint(int circle, std::string_view point);
    int16_t CommonTangents(int a, int b, bool inner);
    int16_t ConnectInPoincareDisk(int circle, std::string_view labels);
    int16_t DeleteCircle(int circle);
    // One step per at most 36 objects, each text at most 120 characters cut between labels.
    int16_t ApplyPenAttributes(TPenTarget target, std::string_view text, std::span<const int16_t> objects,
                               int16_t width, int16_t style, int16_t colour);
    int16_t DoDivideCircle(const std::string& labels, const std::string& angle) override;
    int16_t DoRelativeCoords(int count, const std::string& labels, const std::string& text1,
                             const std::string& text2, const std::string& text3) override;
    int16_t DoAttachRegularPolygon(const std::string& sides, const std::string& labels) override;
    int16_t DoCircleRing(const std::string& inner, const std::string& outer, int count, int mode) override;
    // The window as the construction dialogs see it.
    TConstructionDlgHost& ConstructionDlgHost();
    // The dialogs of this section, null until first opened.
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

protected:
    // The window kind's help on measurements.
    virtual const char* MeasureHelpName() const { return "KV2MEASH"; }

private:
    // The window as the dialogs see it (Figr11Circles.cpp), made on first use.
    class TWindowDlgHost;
    struct TDlgHostDeleter {
        void operator()(TWindowDlgHost* host) const;
    };

    void CmTriangleAAA() { ConstructTriangleFromData(0); }
    void CmTriangleASA() { ConstructTriangleFromData(1); }
    void CmTriangleSAS() { ConstructTriangleFromData(2); }
    void CmTriangleSSS() { ConstructTriangleFromData(3); }
    void CmTriangleHL() { ConstructTriangleFromData(4); }
    void CmCircumcentre();
    void CmIncentre();
    void CmOrthocentre();
    void CmCircumcircle();
    void CmIncircle();
    void CmExcircle();
    void CmPolarTriangle();
    void CmDivideCircle();
    void CmRelativeCoords1() { ShowRelativeDialog(1); }
    void CmRelativeCoords2() { ShowRelativeDialog(2); }
    void CmRelativeCoords3() { ShowRelativeDialog(3); }
    void CmPastePoints() { PastePoints(); }
    void CmCircleOrArc();
    void CmApollonius();
    void CmSoddy();
    void CmTangentCircles();
    void CmCircleRing();
    void CmCommonTangents();
    void CmTangents();
    void CmLineCircle();
    void CmCircleCircle();
    void CmDeleteCircle();
    void CmCircleAttributes();
    void CmLineAttributes();
    void CmAttachRegular();
    void ShowRelativeDialog(int k);
    // A point made at relative coordinates in a solid window: projected, labelled, marked.
    void ShowNewSolidPoint();
    // The circle's centre and first listed point; false for a circle not in use.
    bool CircleDefiningPoints(int circle, int16_t& centre, int16_t& first) const;

    std::unique_ptr<TWindowDlgHost, TDlgHostDeleter> constructionHost_;

public:
    // ===== end triangle, point and circle commands =====

    // ===== mouse modes, options, labels, lists and data (Figr11Options.cpp) =====
    // "&Botões": the mouse mode becomes the command's number.
    void CmMouseMode(int id);
    // The coordinate mode's right button: the view's centre moves to the world point
    // under the pixel (the old view is pushed on the stack).
    void RecentreViewAt(TPoint pixel);
    // "&Botões > &Barra de ferramentas": made on first use, then shown.
    void ShowToolbar();

    // The option toggles.
    void CmAllowMouseDelete();
    void CmNegativeAngles();
    void CmCounterClockwise();
    void CmCopyAttributes();
    void CmFillCopy();
    void CmSaveLabels();
    void CmShowUnits();
    void CmMonitorTraces();
    void CmCollectData();
    // Check marks the menu level does not give.
    void CeSaveLabels(TCommandEnabler& ce) { ce.SetCheck(History().saveLabels); }
    void CeShowUnits(TCommandEnabler& ce) { ce.SetCheck(Expr().ShowUnits()); }
    void CeMonitorTraces(TCommandEnabler& ce) { ce.SetCheck(CommandState().monitorTraces); }
    void CeMouseMode(TCommandEnabler& ce) { ce.SetCheck(MouseMode() == ce.Id()); }

    // The label commands.
    void CmLabelStyle();
    void CmPointSize();
    void CmLabelFont();
    void CmAxisLabelFont();
    void CmPointMarks();
    void CmLabelsOnOff();
    void CmLabelsOnTop();
    void CmLabelsBeside();
    void CmSwapLabels();
    // The offset new labels and the "Em cima" / "Do lado" commands give, in pixels.
    int16_t DefaultLabelOffset() const { return defaultLabelOffset_; }

    void CmHeader();
    void CmAsciiCodes();
    void CmUndo();
    void CmRedo();
    void CmFunctions();
    void CmPictex();
    void CmDefineMacro();
    // What the macro definition shows of the macro (rebuilt by it).
    const std::string& MacroCaptionText() const { return macroCaption_; }

    // The lists, each into its text window.
    void CmLineList();
    void CmCircleList();
    void CmPointList();
    void CmHistoryList();
    // The text of the history listing (Windows-1252, CR LF): description, numbered
    // steps, variables, user functions, traces and measurements.
    std::string HistoryListingText(int replayFlag);

    // Data collection: a sample of the selected measurement texts joins the list
    // unless one equal to it is there. 1 when stored, else 0.
    int CollectDataSample();
    void CmZeroData();
    void CmDataTable();
    void CmColumnWidth();
    // The column headings of the data table, one per collected value.
    std::vector<std::string> DataColumnHeadings() const;

private:
    class TWindowToolHost : public TToolHost {
    public:
        explicit TWindowToolHost(TFigr11Win& window) : window_(window) {}
        int16_t MouseMode() const override { return window_.MouseMode(); }
        void SetMouseMode(int16_t mode) override { window_.CmMouseMode(mode); }
        std::span<const int> HiddenToolButtons() const override;
        void UpdateMenuChecks() override { window_.UpdateMenu(0); }

    private:
        TFigr11Win& window_;
    };
    class TWindowFuncHost : public TFuncDialogHost {
    public:
        explicit TWindowFuncHost(TFigr11Win& window) : window_(window) {}
        TUserFunctionList& UserFunctions() override { return window_.EngineModel().userFunctions; }
        TExprEngine& ExprEngine() override { return window_.Expr(); }
        void RebuildFigure() override;
        void MarkModified() override { window_.SetModified(true); }
        void ShowError(int16_t code) override { window_.ShowCode(code); }

    private:
        TFigr11Win& window_;
    };
    class TWindowMacroHost : public TMacroHost {
    public:
        explicit TWindowMacroHost(TFigr11Win& window) : window_(window) {}
        const THistory& MacroHistory() const override { return window_.History(); }
        TMacroRange MacroRange() const override;
        void SetMacroRange(TMacroRange range) override { chosen = range; }
        void ShowError(int16_t code) override { window_.ShowCode(code); }
        TMacroRange chosen;

    private:
        TFigr11Win& window_;
    };
    class TWindowLabelHost : public TLabelHost {
    public:
        explicit TWindowLabelHost(TFigr11Win& window) : window_(window) {}
        TFigureModel& LabelFigure() override { return window_.Figure(); }
        void SetModified() override { window_.SetModified(true); }
        void RedrawFigure() override;

    private:
        TFigr11Win& window_;
    };

    // The list window, made now when the window's set-up has not made it.
    TTextWin& MakeListWindow(TListWindow which);
    // Puts a text into a list window with its title and file name and shows it.
    void ShowList(TListWindow which, std::string_view text, const std::string& title,
                  const std::string& fileName);
    // Every point's label offset (and the default) becomes `offset`.
    void SetAllLabelOffsets(int16_t offset);

    TWindowToolHost toolHost_{*this};
    TWindowFuncHost funcHost_{*this};
    TWindowMacroHost macroHost_{*this};
    TWindowLabelHost labelHost_{*this};
    int16_t defaultLabelOffset_ = 10;
    std::string macroCaption_;

public:
    // ===== end options =====

    // ===== unit figures and transformations (Figr11Units.cpp) =====
    virtual void TransformationDone();
    virtual void RestoreFigureView();
    virtual void ShowMirrorDialog();
    virtual void NewRegularPolygon();
    // The fill dialog's mouse mode: the label of the point under the click goes to
    // its polygon text.
    virtual void AddFillPointAt(TPoint pixel);
    // For the mouse: hands the click to the fill dialog when it wants clicks; true
    // when it took it.
    bool OfferClickToFillDialog(TPoint pixel);
    // The copy dialog's "do": copies the listed points' subfigure, rotated or dilated.
    int16_t CopySubfigure(std::string_view points, std::string_view factor, bool rotate);
    // The mirror dialog's "do": mirror text (two labels) and selection text.
    int16_t DoReflection(const std::string& mirror, const std::string& selection) override;
    // The regions on the images of the last image pass ("&Transf > &Preencher a cópia").
    void CopyFillToImages() override;
    // Deletes repeated polygon regions from position `from` on; returns how many.
    int RemoveDuplicateFillRegions(int from);

    // The image stages of the transformation steps belong to the window kind's
    // geometry hooks, which the replay runs without the window; these run them on the
    // window's figure (over the pending step when there is one).
    int CopyPointsForImages();
    void RotateDilateImages(int16_t centre, Real factor, Real radians);
    void ReflectImagesEuclidean(int16_t a, int16_t b);
    void ReflectImagesHyperbolic(int16_t a, int16_t b);
    void ReflectImagesSpherical(int16_t a, int16_t b);
    int16_t AddImagePoint(int16_t source, int16_t group, int16_t code, int16_t type, bool reuse);
    int16_t CreateImages(int16_t type, bool reuse, int excludedLine);

    // The always-next-label flag of image points ("Atribuir à cópia" and "Preencher a
    // cópia" are options of the command state).
    void SetAlwaysNextLabel(bool on);
    bool AlwaysNextLabel() const { return alwaysNextLabel_; }
    TFillDlg* FillDialog() const;
    TCopyDlg* CopyDialog() const;
    TDoUndoDlg* MirrorDialog() const;

private:
    class TUnitFillHost;
    // The selection text the transformation dialogs start with.
    std::string TransformSelectionText() const;
    // The image options (pens of copies, always-next label) into the geometry hooks'
    // work tables, before every image pass a command runs.
    void SyncImageOptions();
    void CmSegmentByLength();
    void CmRegularPolygon();
    void CmHyperbolicRegularPolygon();
    void CmStarPolygon();
    // Step 55 of n sides (reference 1 `second`) after the limits of the polygon
    // dialogs; `refused` adds a dialog's own refusal (code 17).
    void RegularPolygonStep(int n, int16_t second, uint8_t variant, bool refused, std::string_view text1,
                            std::string_view text2);
    void CmQuadrilateral(int id);
    void CmRandomFigure(int id);
    void CmRandomPolygon(int id);
    void CmCopySubfigure();
    void CmRotate();
    void CmDilate();
    void RotateDilateDialog(std::string angle, std::string factor);
    void CmMirror();
    void CmRepeatLast();
    void CmRandomize();
    void CmRandomizeMovablePoints();
    void CmRestoreFigureView();
    void CmFillRegions();

    // Shared pointers: the hosts are complete only in Figr11Units.cpp.
    std::shared_ptr<TUnitFillHost> fillHost_;
    TStep imageScratch_; // the step the window's image forwarders run over without a pending one

public:
    // ===== end unit figures =====

    // ===== animation, graph-window, measurement and replay commands (Figr11Anim.cpp) =====
    virtual void EditMeasurements();
    // Where the measurements dialog opens, remembered between showings; documents
    // that store it set it (x < 0: the dialog's default place).
    TDlgPos& MeasureDialogPos() { return measureDialogPos_; }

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

    // Graph settings back to their defaults with the document.
    void ClearDocument() override;
    // A document brings its own graph settings: the next opening seeds the graph window.
    void ModelReplaced() override;

protected:
    void SetupWindow() override;

private:
    class TMeasureHost;
    class TWindowReplayHost : public TReplayCommandsHost {
    public:
        explicit TWindowReplayHost(TFigr11Win& window) : w_(window) {}
        bool HistoryEmpty() const override { return w_.History().Empty(); }
        bool HistoryUnlocked() override;
        void SetSlowMotion(bool on) override { w_.CommandState().slowMotion = on; }
        void BeginReplayTitle() override;
        void EndReplayTitle() override { w_.SetCaption(title_); }
        void ReplaySlowly() override { w_.ReplayHistoryUpTo(nullptr, 1, -1, true); }
        void RepaintFigure() override;

    private:
        TFigr11Win& w_;
        std::string title_;
    };
    TDlgPos measureDialogPos_;
    TWindowReplayHost replayHost_{*this};
    TReplayCommands replayCommands_{replayHost_};

public:
    // ===== end animation commands =====

protected:
    void SetupCommands(TCommandTable& table) override;
    void SetupLineCommands(TCommandTable& table);
    void SetupCircleCommands(TCommandTable& table);
    void SetupOptionCommands(TCommandTable& table);
    void SetupUnitCommands(TCommandTable& table);
    void SetupAnimCommands(TCommandTable& table);

    std::unique_ptr<TGraphWin> graph_;
    std::string rotationText_ = "180.0";
    std::string dilationText_ = "0.5";
    bool graphReseed_ = true;
    bool alwaysNextLabel_ = false; // image points always take the next free label
    int32_t measureSelection_ = -1;
};

} // namespace kv
