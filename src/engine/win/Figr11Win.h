#pragma once
// TFigr11Win: the common construction commands. The sections below are implemented
// in their own files: Figr11Win.cpp (life cycle, step counts), Figr11Lines.cpp,
// Figr11Circles.cpp, Figr11Options.cpp, Figr11Units.cpp, Figr11Anim.cpp.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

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
    bool MouseDeleteAllowed() const { return mouseDeleteAllowed_; }
    void SetMouseDeleteAllowed(bool on) { mouseDeleteAllowed_ = on; }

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
    void ShowLineDialog(std::unique_ptr<TDoUndoDlg>& slot, const char* resource, int16_t command,
                        int16_t undoType, const std::string& text1, const std::string& text2);
    // Asks for a list in the one-line prompt and runs the operation on it; a
    // positive code is shown. Cancelling does nothing.
    void AskList(int caption, int prompt, int size, int16_t (TFigr11Win::*operation)(std::string_view),
                 std::string text = {});
    // Whether the point table is full.
    bool PointTableFull() const;

    bool mouseDeleteAllowed_ = false;

public:
    // ===== end line commands =====

    // ===== triangle, point and circle commands (Figr11Circles.cpp) =====
    // ===== end triangle, point and circle commands =====

    // ===== mouse modes, options, labels, lists and data (Figr11Options.cpp) =====
    // ===== end options =====

    // ===== unit figures and transformations (Figr11Units.cpp) =====
    virtual void TransformationDone();
    virtual void RestoreFigureView();
    virtual void ShowMirrorDialog();
    virtual void NewRegularPolygon();
    virtual void AddFillPointAt(TPoint pixel);
    // The copy dialog's "do": copies the listed points' subfigure, rotated or dilated.
    int16_t CopySubfigure(std::string_view points, std::string_view factor, bool rotate);
    // ===== end unit figures =====

    // ===== animation, graph-window, measurement and replay commands (Figr11Anim.cpp) =====
    virtual void EditMeasurements();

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

    // "Ajustar barras de rolagem": N and the medium step m as typed; 17 unless
    // 2 <= N <= 2147483647 and 1 <= m <= N (nothing changes then).
    int16_t SetScrollSteps(std::string_view shortSteps, std::string_view mediumSteps);
    // "Link do autopiloto": each variable is linked exactly when its name occurs.
    void SetLinkedVariables(std::string_view names);
    std::string LinkedVariableNames();
    // "Traço temporário": the valid point indices of the list, at most 20, ended by -1.
    void SetTracedPoints(std::string_view labels);
    // "Repetir em câmera lenta": the protection check, then the slow replay; 27
    // when the history is protected, 0 otherwise.
    int16_t SlowReplay();

    // The commands.
    void CmVariableSlider(int command);
    void CmScrollSteps();
    void CmLinkVariables();
    void CmTracedPoints();
    void CmTraces();
    void CmMeasurements() { EditMeasurements(); }
    void CmResetMeasurePositions() { ResetMeasurePositions(); }
    void CmSlowReplay() { SlowReplay(); }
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
    class TTraceListHost;

public:
    // ===== end animation commands =====

protected:
    void SetupCommands(TCommandTable& table) override;
    void SetupLineCommands(TCommandTable& table);
    void SetupCircleCommands(TCommandTable& table);
    void SetupOptionCommands(TCommandTable& table);
    void SetupUnitCommands(TCommandTable& table);
    void SetupAnimCommands(TCommandTable& table);

    // The modeless dialogs of this level, made on first use.
    std::unique_ptr<TDoUndoDlg> mirrorDlg_;          // MIRRA
    std::unique_ptr<TDoUndoDlg> attachDlg_;          // GLUEREG
    std::unique_ptr<TCircDlg> circleDlg_;            // CENRAD
    std::unique_ptr<TTanDlg> tangentDlg_;            // TANBOX
    std::unique_ptr<TCircCircDlg> commonTangentDlg_; // TANCC
    std::unique_ptr<TDelCircDlg> deleteCircleDlg_;   // DELCIRC
    std::unique_ptr<TFillDlg> fillDlg_;              // FILLDLG
    std::unique_ptr<TLCIntDlg> lineCircleDlg_;       // INTLC
    std::unique_ptr<TCircCircDlg> circleCircleDlg_;  // INTCC
    std::unique_ptr<TCopyDlg> copyDlg_;              // COPY
    std::unique_ptr<TFuncDlg> functionDlg_;          // FNLIB
    std::unique_ptr<TRingDlg> ringDlg_;              // CIRRING
    std::unique_ptr<TSoddyDlg> soddyDlg_;            // SODDY
    std::unique_ptr<TGraphWin> graph_;
    std::string rotationText_ = "180.0";
    std::string dilationText_ = "0.5";
    bool graphReseed_ = true;
    bool alwaysNextLabel_ = false; // image points always take the next free label
    int32_t measureSelection_ = -1;
};

} // namespace kv
