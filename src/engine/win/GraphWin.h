#pragma once
// TGraphWin: the graph window of a construction window — one measurement of the
// construction (its source) plotted against another. The horizontal axis shows the
// value of one measurement text, the vertical axis the value of another, both
// evaluated in the source; the current point follows the source's parameters and a
// graph trace steps a control of the source and draws the resulting curve.
//
// The window keeps no document: its measurement texts are copies of the source's,
// its settings file is written when it closes and never read.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dialogs/TraceDlg.h"
#include "engine/win/Figr10Win.h"
#include "framework/CommandIds.h"
#include "framework/Dialogs.h"

namespace kv {

struct TGraphSettings;

// The settings file of the graph window and its document kind.
inline constexpr int32_t DocKindGraph = 289;
inline constexpr const char* GraphSettingsFileName = "kvgraf.ini";

// Commands of the graph window.
inline constexpr int CmGraphVariablesId = 1122; // "&Gráfico > &Variáveis ..."
inline constexpr int CmGraphEraseId = 744;      // "&Gráfico > &Apagar"
inline constexpr int CmGraphMarkerId = 1118;    // "&Ver > &Marcador"

// The marker: a cross of 7 pixels each way, in colour slot 12.
inline constexpr int GraphMarkerHalfSize = 7;
inline constexpr int GraphMarkerColorSlot = 12;
// Pixels between the horizontal axis label and the right edge, and between the
// vertical one and the top edge.
inline constexpr int GraphLabelEdgeGap = 4;
// The part of a variable's range added on each side of an axis.
inline constexpr Real GraphRangeMargin = 0.04L;
// UpdateGraphRange's argument for "every variable".
inline constexpr int GraphAllVariables = -2;

// A trace editor's host whose expressions and colours come from windows: the
// formulas are evaluated in `evaluator`, the colour slots are `colours`'.
template <class THostBase> class TWindowTraceEditHost : public THostBase {
public:
    TWindowTraceEditHost(TFigr10Win& evaluator, TFigr10Win& colours)
        : evaluator_(evaluator), colours_(colours) {}
    TFigureModel& Figure() override { return evaluator_.Figure(); }
    TExprEngine& ExprEngine() override { return evaluator_.Expr(); }
    void ShowError(int16_t code) override { colours_.ShowCode(code); }
    int16_t ColorSlot(int slot) const override {
        return colours_.Colors().indices.at(static_cast<size_t>(slot));
    }
    void SetColorSlot(int slot, int16_t index) override {
        colours_.Colors().indices.at(static_cast<size_t>(slot)) = index;
    }
    void EditColorSlot(int slot) override { colours_.EditColorSlot(slot); }
    void HideColorWindow() override { colours_.HideColorWindow(); }

private:
    TFigr10Win& evaluator_;
    TFigr10Win& colours_;
};

// The new graph trace: whole figure, control #, 0 to 1 in 100 steps, colour 4.
TTrace DefaultGraphTrace();
// The animation variable a formula names when it is exactly "#", "$", "@", "&",
// "%" or "?" (0..5); -1 otherwise.
int GraphVariableOf(std::string_view formula);
// The caption: the vertical formula, " vs ", the horizontal formula (UTF-8).
std::string GraphCaption(std::string_view horizontal, std::string_view vertical);

// "GRVBLS" ("legendas dos eixos"): which measurement texts the axes show. The
// list holds the formulas; "hori" and "vert" take the selected one. On OK the
// choices are in *horizontal and *vertical.
class TVblDlg : public TDlg {
public:
    static constexpr int ListId = 293, HorizontalId = 881, VerticalId = 882;
    static constexpr int HorizontalTextId = 231, VerticalTextId = 232;

    // formulas: UTF-8; font: the list's font.
    TVblDlg(TWindow* parent, std::vector<std::string> formulas, const TLogFont& font, int16_t* horizontal,
            int16_t* vertical);

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    bool CanClose() override;

private:
    void CmHorizontal() { Take(horizontal_); }
    void CmVertical() { Take(vertical_); }
    void Take(int16_t& choice);
    void ShowChoices();

    std::vector<std::string> formulas_;
    TLogFont font_;
    int16_t* horizontalOut_;
    int16_t* verticalOut_;
    int16_t horizontal_, vertical_;
};

class TGraphWin : public TFigr10Win {
public:
    // A child of its source, with an empty title; its settings file is only written.
    explicit TGraphWin(TFigr10Win& source);
    ~TGraphWin() override;

    TFigr10Win& Source() { return source_; }

    // --- the plotted pair ---
    int16_t HorizontalChoice() const { return horizontal_; }
    int16_t VerticalChoice() const { return vertical_; }
    // Marks the pair: those two texts are shown and attached to the view frame,
    // the others hidden; the caption follows. False (nothing changes) when either
    // index is outside the measurement list.
    bool SetChoices(int16_t horizontal, int16_t vertical);
    // The chosen formulas ("" when the choice is outside the list).
    std::string_view HorizontalFormula() const;
    std::string_view VerticalFormula() const;

    // --- the current point ---
    // Both formulas evaluated in the source; when either fails the point goes to
    // twice the view's maximum x and y, outside the picture, and no marker shows. It
    // follows the source's values, the formulas and the view, never a drawing.
    void UpdateCurrentPoint();
    TVec2 CurrentPoint() const { return current_; }
    // A formula's value in the source: 0, or the evaluator's positive code.
    int16_t EvaluateInSource(std::string_view formula, Real* value);

    // --- axes ---
    // Each axis whose formula is the name of an animation variable gets that
    // variable's range widened by 4 % on both sides, when `variable` is that
    // variable or GraphAllVariables. The view works with independent corners when
    // an axis follows a variable; with GraphAllVariables (new choices) and no axis
    // on a variable, with a centre and equal scales. True when a range was set.
    bool TakeAxisRanges(int variable);
    // The two axis labels placed by the axes, inside the view frame.
    void LayoutAxisLabels();

    // --- the marker: -1 .. 5, kept by the source ---
    int16_t MarkerMode();
    // 0, 1, 2, 3, 4, 5, -1 and back to 0.
    void NextMarkerMode();
    void DrawMarker(TDeviceContext& dc);
    // The temporary-trace marks of the graph (marker mode -1).
    void DrawGraphMarks(TDeviceContext& dc);
    // The axis texts with only their formulas.
    void DrawAxisTexts(TDeviceContext& dc);

    // --- the graph trace ---
    bool HasTrace() const { return !EngineModel().traces.Empty(); }
    // Whether the last DrawTrace was stopped by S.
    bool TraceStopped() const { return traceStopped_; }
    // The points of the curve DrawTrace drew last, and for each whether the curve
    // broke before it.
    const std::vector<TVec2>& TraceVertices() const { return traceVertices_; }
    const std::vector<uint8_t>& TraceBreaks() const { return traceBreaks_; }
    // Drops the trace and the marks (the source is marked modified).
    void Erase();

    // Paints the window at once.
    void Redraw();
    // The window's place as a document header records it.
    TWinPlacement Placement() const { return CurrentPlacement(); }
    // Hides the modeless view dialog when it is open.
    void CloseViewDialog();

    // --- overrides ---
    bool CanClose() override { return true; }
    int16_t SetViewByCentre(Real cx, Real cy, Real halfWidth) override;
    int16_t SetViewBox(Real cx, Real cy, Real halfWidth, Real halfHeight, bool cornerFlag) override;
    TDeviceContext& DrawToMetafile(TDeviceContext& dc) override;
    bool RenderForPrint(TDeviceContext* dc) override;
    void DrawTrace(TDeviceContext& dc, int trace) override;
    void RecordTraceMarks() override;
    void ClearTraceMarks() override;
    void ResetMeasurePositions() override;
    void DrawLayer(int level, TDeviceContext& dc) override;
    void Paint(TDeviceContext& dc) override;
    // A new size lays the axis texts out again; a synced view places the current point.
    void EvSize(int width, int height) override;
    void SyncView() override;
    void UpdateMenu(int redraw) override;
    void EvRButtonDown(const TMouseInfo& mouse) override;

    // --- commands ---
    void CmVariables();
    void CmGraphTrace();
    void CmErase();
    void CmMarker();
    void CmResetMeasures() { ResetMeasurePositions(); }

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    // The graph trace's editor; tests replace it. True on OK.
    virtual bool EditTrace(TTrace& trace);

private:
    // The chosen text's box in pixels at the given place (label font of the texts).
    TSize AxisTextExtent(const TTextLabel& label);

    TFigr10Win& source_;
    int16_t horizontal_ = 0, vertical_ = 1;
    TVec2 current_{0, 0};
    bool currentFound_ = false;
    std::string formulaBuffer_;
    bool traceStopped_ = false;
    bool tracing_ = false;
    std::vector<TVec2> traceVertices_;
    std::vector<uint8_t> traceBreaks_;
    // The area the axis texts were last laid out for by a size event.
    int32_t lastWidth_ = -1, lastHeight_ = -1;
};

} // namespace kv
