/*
 * Plots one measurement of a source construction window against another, with axes, a marker and
 * traced curves. The two choices index the graph's own measurement texts, but their formulas are
 * evaluated in the source, which also keeps the marker mode. Drawing is split into three layers,
 * so a moved marker redraws the top one without running the traces of the base again. After new
 * choices the axis ranges must be taken before the labels are laid out, because label places
 * depend on the view.
 */
#include "engine/win/GraphWin.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/ExprText.h"
#include "engine/dialogs/TraceDlg.h"
#include "engine/model/Traces.h"
#include "framework/CommandIds.h"
#include "framework/Palette.h"
#include "kernel/Codepage.h"
#include "kernel/NumberText.h"
#include "platform/Bitmap.h"
#include "platform/CommonDialogs.h"
#include "platform/MessageBox.h"
#include "platform/PaintDc.h"
#include "platform/Resources.h"
#include "view/AxesGrid.h"
#include "view/GridDialogs.h"
#include "view/Pictex.h"

namespace kv {

namespace {

constexpr int BaseLayer = 0;
constexpr int TopLayer = 2;
// The kinds of a graph trace the editor offers: only the control and its range.
constexpr int HiddenTraceControls[] = {TraceOnPointId, TraceTracedPointId, TraceWholeFigureId,
                                       TraceWithLabelsId};

// The editor of "GRTRACE": the controls of a path are not for the graph.
class TGraphTraceDlg : public TTrEditDlg {
public:
    TGraphTraceDlg(TWindow* parent, TTraceEditHost& host, TTrace& trace)
        : TTrEditDlg(parent, host, trace, "GRTRACE") {}

protected:
    void SetupWindow() override {
        TTrEditDlg::SetupWindow();
        for (int id : HiddenTraceControls)
            ShowItem(id, false);
    }
};

// --- the graph's painters ---

void GraphFigureLayer(TFigr10Win& w, TDeviceContext& dc) {
    // The downcast relies on GraphKind being set only by TGraphWin's constructor; another window
    // given this kind would be treated as a graph it is not.
    static_cast<TGraphWin&>(w).DrawAxesAndGrid(dc);
}

void GraphTopLayer(TFigr10Win& w, TDeviceContext& dc, int) {
    TGraphWin& g = static_cast<TGraphWin&>(w);
    g.DrawAxisTexts(dc);
    g.DrawLabels(dc, 0);
    g.DrawGraphMarks(dc);
    g.DrawMarker(dc);
    g.DrawMouseToolOverlay(dc);
}

void GraphFigure(TFigr10Win& w, TDeviceContext& dc) {
    for (int level = 0; level <= TopLayer; ++level)
        static_cast<TGraphWin&>(w).DrawLayer(level, dc);
}

// The graph window is no construction kind: the base window's rows and its own painters.
const TConstructionKind& GraphKind() {
    static const TConstructionKind kind = [] {
        TConstructionKind k;
        TFigrWin::RegisterDialogs(k.dialogs);
        k.paint.figureLayer = &GraphFigureLayer;
        k.paint.topLayer = &GraphTopLayer;
        k.paint.figure = &GraphFigure;
        return k;
    }();
    return kind;
}

} // namespace

TTrace DefaultGraphTrace() {
    return TTrace(TraceKindFigure, true, 0, 0, 0, 1, 100, 4, 0);
}

// Only a formula that is nothing but a variable's one-character name counts. A longer one, such as
// x+1 with its three characters, gives -1, and its axis then takes no range from a variable.
int GraphVariableOf(std::string_view formula) {
    if (formula.size() != 1) return -1;
    for (int i = 0; i < TraceVariableCount; ++i)
        if (formula == TExprEngine::AnimVarName(i)) return i;
    return -1;
}

std::string GraphCaption(std::string_view horizontal, std::string_view vertical) {
    return FormulaToUtf8(vertical) + " vs " + FormulaToUtf8(horizontal);
}

// --- the axis dialog ------------------------------------------------------------------------

TVblDlg::TVblDlg(TWindow* parent, std::vector<std::string> formulas, const TLogFont& font,
                 int16_t* horizontal, int16_t* vertical)
    : TDlg(parent, "GRVBLS"), formulas_(std::move(formulas)), font_(font), horizontalOut_(horizontal),
      verticalOut_(vertical), horizontal_(*horizontal), vertical_(*vertical) {}

// Take uses the selected list position as an index into formulas_, so the list has to keep the
// strings in the order they are added; a sorting list would pick the wrong formula.
void TVblDlg::SetupWindow() {
    SetItemFont(ListId, font_);
    SetItemFont(HorizontalTextId, font_);
    SetItemFont(VerticalTextId, font_);
    ClearList(ListId);
    for (const std::string& f : formulas_)
        AddString(ListId, f);
    ShowChoices();
    TDlg::SetupWindow();
}

void TVblDlg::SetupCommands(TCommandTable& table) {
    TDlg::SetupCommands(table);
    table.On(HorizontalId, &TVblDlg::CmHorizontal);
    table.On(VerticalId, &TVblDlg::CmVertical);
}

// A choice changes only on a valid selection; without one the user gets a message and the earlier
// choice stays. The change goes to the dialog's working copy, not yet to the caller's variable.
void TVblDlg::Take(int16_t& choice) {
    const int selected = GetSelIndex(ListId);
    if (selected < 0 || static_cast<size_t>(selected) >= formulas_.size()) {
        MessageBox(this, MessageText(CodeMakeSelection), "hmm...");
        return;
    }
    choice = static_cast<int16_t>(selected);
    ShowChoices();
}

void TVblDlg::ShowChoices() {
    auto text = [this](int16_t i) {
        return i >= 0 && static_cast<size_t>(i) < formulas_.size() ? formulas_[static_cast<size_t>(i)]
                                                                   : std::string();
    };
    SetItemText(HorizontalTextId, text(horizontal_));
    SetItemText(VerticalTextId, text(vertical_));
}

// The working copies reach the caller's variables here and nowhere else, so a dialog left without
// this call changes nothing.
bool TVblDlg::CanClose() {
    *horizontalOut_ = horizontal_;
    *verticalOut_ = vertical_;
    return true;
}

// --- the window -------------------------------------------------------------------------------

TGraphWin::TGraphWin(TFigr10Win& source)
    : TFigr10Win(&source, "", TFigureCapacities{0, 0, 0, 0, 0, 0}), source_(source) {
    SetDocumentKind(DocKindGraph, FormatVersion());
    SetSettingsName(GraphSettingsFileName);
    SetReadSettings(false);
    // No command opens or saves a graph; the data is there for the file dialogs' sake.
    SetFileTypes("Figr Files (*.KVG)|*.kvg", "kvg");
    AssignMenu("GRAFMENU");
    AssignAccelerators("GRAFMENU");
    SetMainHelpName("KV2HELP");
    SetKind(GraphKind());
}

TGraphWin::~TGraphWin() = default;

void TGraphWin::SetupWindow() {
    TFigr10Win::SetupWindow();
    ClearDocument();
    TAxesGridSettings axes = AxesSettings();
    axes.axesShown = true;
    SetAxesSettings(axes);
    SetMouseMode(MouseModeText);
}

void TGraphWin::SetupCommands(TCommandTable& table) {
    TFigr10Win::SetupCommands(table);
    table.On(CmGraphVariablesId, &TGraphWin::CmVariables);
    table.On(CmTracesId, &TGraphWin::CmGraphTrace);
    table.On(CmGraphEraseId, &TGraphWin::CmErase);
    table.On(CmGraphMarkerId, &TGraphWin::CmMarker);
    table.On(CmResetMeasuresId, &TGraphWin::CmResetMeasures);
}

// --- the plotted pair ---------------------------------------------------------------------------

bool TGraphWin::SetChoices(int16_t horizontal, int16_t vertical) {
    // Both indices are checked before anything changes, so a refused pair leaves the graph as it
    // was. The same index may serve both axes. Axis ranges and label places are not touched here;
    // CmVariables sets them afterwards.
    std::vector<TTextLabel>& texts = Measures();
    auto fits = [&texts](int16_t i) { return i >= 0 && static_cast<size_t>(i) < texts.size(); };
    if (!fits(horizontal) || !fits(vertical)) return false;
    horizontal_ = horizontal;
    vertical_ = vertical;
    for (size_t i = 0; i < texts.size(); ++i) {
        TTextLabel& t = texts[i];
        const bool chosen = i == static_cast<size_t>(horizontal) || i == static_cast<size_t>(vertical);
        t.shown = chosen ? 1 : 0;
        if (chosen) t.attachment = AttachViewFrame;
    }
    SetCaption(GraphCaption(HorizontalFormula(), VerticalFormula()));
    UpdateCurrentPoint();
    return true;
}

std::string_view TGraphWin::HorizontalFormula() const {
    const std::vector<TTextLabel>& texts = Measures();
    return horizontal_ >= 0 && static_cast<size_t>(horizontal_) < texts.size()
               ? texts[static_cast<size_t>(horizontal_)].Text()
               : std::string_view();
}

std::string_view TGraphWin::VerticalFormula() const {
    const std::vector<TTextLabel>& texts = Measures();
    return vertical_ >= 0 && static_cast<size_t>(vertical_) < texts.size()
               ? texts[static_cast<size_t>(vertical_)].Text()
               : std::string_view();
}

// Evaluate gives 0 or a negative value kind on success and a positive code on failure. Success
// becomes plain 0 here, so callers can compare with 0: -2 returns 0, while 3 returns 3 and leaves
// value untouched.
int16_t TGraphWin::EvaluateInSource(std::string_view formula, Real* value) {
    if (formula.empty()) return CodeCannotUnderstand;
    // The buffer keeps its capacity: evaluating while a trace runs allocates nothing.
    formulaBuffer_.assign(formula);
    TVec3 v{0, 0, 0};
    const int16_t code = source_.Evaluate(formulaBuffer_, v);
    if (code > 0) return code;
    *value = v.x;
    return 0;
}

// When either formula fails, current_ gets twice the view's upper limits, (20, 10) for limits of
// 10 and 5. A real point may have the same coordinates, so only currentFound_ tells the two cases
// apart.
void TGraphWin::UpdateCurrentPoint() {
    Real x = 0, y = 0;
    currentFound_ =
        EvaluateInSource(HorizontalFormula(), &x) == 0 && EvaluateInSource(VerticalFormula(), &y) == 0;
    if (currentFound_) {
        current_ = {x, y};
        return;
    }
    current_ = {2 * ViewState().xmax, 2 * ViewState().ymax};
}

// --- axes -----------------------------------------------------------------------------------------

bool TGraphWin::TakeAxisRanges(int variable) {
    const int hv = GraphVariableOf(HorizontalFormula());
    const int vv = GraphVariableOf(VerticalFormula());
    const TViewState& v = ViewState();
    Real x0 = v.xmin, x1 = v.xmax, y0 = v.ymin, y1 = v.ymax;
    // Widens the variable's range at both ends: with a margin m, 0 to 10 becomes -10m to 10 + 10m.
    // The limits stay as they are when the axis shows no variable or a different one from that
    // asked for.
    auto range = [this, variable](int var, Real* low, Real* high) {
        if (var < 0 || (variable != GraphAllVariables && variable != var)) return false;
        const TAnimVar& a = source_.Expr().AnimVar(var);
        const Real r = a.maximum - a.minimum;
        *low = a.minimum - GraphRangeMargin * r;
        *high = a.maximum + GraphRangeMargin * r;
        return true;
    };
    bool set = range(hv, &x0, &x1);
    // range is called before set is tested, because the other order would skip the vertical axis
    // once the horizontal one had been set.
    set = range(vv, &y0, &y1) || set;
    // An axis that follows a variable keeps the view in corner mode, also when
    // another variable changed; only new choices give up a box the user chose.
    if (hv >= 0 || vv >= 0) {
        // The box is passed as centre and half sizes: -1 to 11 becomes centre 5 and half width 6.
        // This goes straight to the view, past SetViewBox, so the caller must lay out the labels
        // and clear the marks itself.
        if (set)
            MutableView().SetViewCentreHalf((x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2, true);
    } else if (v.cornerMode && variable == GraphAllVariables) {
        MutableView().SetViewCentreHalf(v.centre.x, v.centre.y, v.halfWidth, v.halfWidth, false);
    }
    SyncView();
    return set;
}

// Measures with the context of a one-pixel bitmap, so it needs no paint in progress. The font slot
// must be the one DrawAxisTexts uses, or the stored boxes would not match the drawn texts.
TSize TGraphWin::AxisTextExtent(const TTextLabel& label) {
    TBitmap probe(1, 1);
    std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(probe);
    if (!dc) return {0, 0};
    dc->SelectFont(Fonts().logFonts[MeasureFontSlot]);
    return dc->GetTextExtent(label.Text());
}

// Places are worked out in pixels and stored in world units relative to the view's centre. They
// hold for one view and one area size, so a change of either needs a new call.
void TGraphWin::LayoutAxisLabels() {
    std::vector<TTextLabel>& texts = Measures();
    const TViewState& v = ViewState();
    const int32_t width = AreaWidth(), height = AreaHeight();
    auto place = [this, &v](TTextLabel& t, int32_t left, int32_t top, TSize extent) {
        t.attachment = AttachViewFrame;
        t.xLeft = PixelToWorldX(left) - v.centre.x;
        t.yTop = PixelToWorldY(top) - v.centre.y;
        t.xRight = PixelToWorldX(left + extent.cx) - v.centre.x;
        t.yBottom = PixelToWorldY(top + extent.cy) - v.centre.y;
    };
    if (horizontal_ >= 0 && static_cast<size_t>(horizontal_) < texts.size()) {
        TTextLabel& t = texts[static_cast<size_t>(horizontal_)];
        const TSize e = AxisTextExtent(t);
        const int32_t left = width - GraphLabelEdgeGap - e.cx;
        // Half its height above the x axis, at least one height and 2 pixels above
        // the bottom edge and two rows below the top.
        int32_t top = PixelOfY(0) - e.cy / 2 - e.cy;
        // With the x axis at row 300, a text 16 high and an area 300 high, top starts at 300 - 8 -
        // 16 = 276 and is cut to 300 - 16 - 2 - 16 = 266. The limit of 2 comes last, so it wins
        // when the area is too low for both.
        top = std::min(top, height - e.cy - 2 - e.cy);
        top = std::max(top, 2);
        place(t, left, top, e);
    }
    if (vertical_ >= 0 && static_cast<size_t>(vertical_) < texts.size() && vertical_ != horizontal_) {
        TTextLabel& t = texts[static_cast<size_t>(vertical_)];
        const TSize e = AxisTextExtent(t);
        int32_t left = PixelOfX(0) - e.cx / 2;
        left = std::min(left, width - e.cx - 2);
        left = std::max(left, 2);
        place(t, left, GraphLabelEdgeGap, e);
    }
}

// --- the marker ----------------------------------------------------------------------------------

int16_t TGraphWin::MarkerMode() {
    return source_.EngineModel().graph.markerMode;
}

// Steps through the modes in a cycle: a negative mode goes to 0, the others go up by one, and the
// largest returns to GraphMarkerModeMin.
void TGraphWin::NextMarkerMode() {
    int16_t& m = source_.EngineModel().graph.markerMode;
    m = m >= GraphMarkerModeMax ? GraphMarkerModeMin : m < 0 ? int16_t{0} : static_cast<int16_t>(m + 1);
}

// The mode selects parts: 0 draws a cross, an odd mode a dot, 2 and above dashed lines to both
// axes, 4 and above also the coordinates. So 3 gives lines and dot, and 4 lines and numbers
// without the dot. A negative mode draws nothing.
void TGraphWin::DrawMarker(TDeviceContext& dc) {
    const int16_t m = MarkerMode();
    // A point not found stays away whatever the view (a larger one may hold it).
    if (m < 0 || !currentFound_ || !IsInView(current_)) return;
    const TVec2 p = current_;
    const TColorRef colour = DeviceColor(Colors().indices[GraphMarkerColorSlot], true);
    TPictexWriter* pictex = Pictex();
    TPoint px;
    WorldToPixel(p, &px);
    if (m == 0) {
        if (pictex) {
            const Real dx = GraphMarkerHalfSize * ViewState().unitsPerPixelX;
            const Real dy = GraphMarkerHalfSize * ViewState().unitsPerPixelY;
            pictex->Rule({p.x - dx, p.y}, {p.x + dx, p.y});
            pictex->Rule({p.x, p.y - dy}, {p.x, p.y + dy});
        } else {
            const TPen old = dc.SelectPen(CreatePenRGB(colour, 1));
            dc.MoveTo(px.x - GraphMarkerHalfSize, px.y);
            // LineTo leaves out its end point, so the extra pixel makes the right half as long as
            // the left.
            dc.LineTo(px.x + GraphMarkerHalfSize + 1, px.y);
            dc.MoveTo(px.x, px.y - GraphMarkerHalfSize);
            dc.LineTo(px.x, px.y + GraphMarkerHalfSize + 1);
            dc.SelectPen(old);
        }
    }
    if (m >= 2) {
        if (pictex) {
            pictex->Rule(p, {p.x, 0});
            pictex->Rule(p, {0, p.y});
        } else {
            const TPen old = dc.SelectPen(CreatePenRGB(colour, 1, TPenStyle::Dash));
            DrawSegment(dc, p, {p.x, 0}, true);
            DrawSegment(dc, p, {0, p.y}, true);
            dc.SelectPen(old);
        }
    }
    if (m % 2 == 1) {
        // Sized by screen width in whole numbers: 1920 gives 2070 / 320 = 6, and 640 gives 2. A
        // width below 170 gives 0, which the lower limit raises to 1.
        int radius = (Screen().width + 150) / 320;
        if (IsPrinting()) radius *= std::max<int>(1, PrintLineThickness());
        radius = std::max(radius, 1);
        if (pictex) {
            pictex->Point(p, radius, false);
        } else {
            const TPen oldPen = dc.SelectPen(CreatePenRGB(colour, 1));
            const TBrush oldBrush = dc.SelectBrush(TBrush::Solid(colour));
            dc.Ellipse(px.x - radius, px.y - radius, px.x + radius + 1, px.y + radius + 1);
            dc.SelectBrush(oldBrush);
            dc.SelectPen(oldPen);
        }
    }
    if (m >= 4) {
        const int d = source_.NumberFormat().decimals;
        const std::string xText = FormatReal(p.x, d + 2, d), yText = FormatReal(p.y, d + 2, d);
        if (pictex) {
            pictex->Put(xText, "[t]", {p.x, 0}, false);
            pictex->Put(yText, "[r]", {0, p.y}, false);
        } else {
            const TLogFont oldFont = dc.SelectFont(Fonts().logFonts[PointLabelFontSlot]);
            const TColorRef oldColour = dc.SetTextColor(colour);
            const TBkMode oldMode = dc.SetBkMode(TBkMode::Transparent);
            const uint32_t oldAlign = dc.SetTextAlign(TaCenter | TaTop);
            dc.TextOut(px.x, PixelOfY(0) + 2, xText);
            dc.SetTextAlign(TaRight | TaBaseline);
            dc.TextOut(PixelOfX(0) - 2, px.y, yText);
            dc.SetTextAlign(oldAlign);
            dc.SetBkMode(oldMode);
            dc.SetTextColor(oldColour);
            dc.SelectFont(oldFont);
        }
    }
}

// Marks are drawn from their world coordinates, not from the pixels stored with them, so they
// still land in the right place when the view or the output area differs from the one at
// recording.
void TGraphWin::DrawGraphMarks(TDeviceContext& dc) {
    if (TraceMarks().empty()) return;
    const TColorRef colour = DeviceColor(Colors().indices[GraphMarkerColorSlot], true);
    if (TPictexWriter* pictex = Pictex()) {
        for (const TTraceMark& mark : TraceMarks())
            if (IsInView(mark.world)) pictex->Point(mark.world, 1, false);
        return;
    }
    for (const TTraceMark& mark : TraceMarks()) {
        TPoint px;
        if (WorldToPixel(mark.world, &px)) dc.SetPixel(px.x, px.y, colour);
    }
}

void TGraphWin::RecordTraceMarks() {
    UpdateCurrentPoint();
    TTraceMark mark;
    TPoint px;
    WorldToPixel(current_, &px);
    mark.x = px.x;
    mark.y = px.y;
    mark.world = current_;
    TraceMarks().push_back(mark);
}

// --- the graph trace --------------------------------------------------------------------------

void TGraphWin::DrawTrace(TDeviceContext& dc, int index) {
    // The key poll lets events through: a paint meanwhile must not start another run.
    if (tracing_) return;
    // Reset only behind the guard, so a nested call leaves the flag of the running trace alone.
    traceStopped_ = false;
    const TTraceSet& traces = EngineModel().traces;
    if (index < 0 || index >= traces.Count()) return;
    const TTrace& t = traces[index];
    TFigureModel& figure = source_.Figure();
    Real* slot = nullptr;
    // A trace sweeps either an animation variable or the parameter of a point, both in the source
    // window. An index out of range returns here, before anything has been changed that would need
    // restoring.
    if (t.controlIsVariable) {
        if (t.control < 0 || t.control >= TraceVariableCount) return;
        slot = &source_.Expr().AnimVar(t.control).value;
    } else {
        if (!figure.IsPointIndex(t.control)) return;
        slot = &figure.defs[t.control].parameter;
    }
    // The sweep overwrites the source's own value. It is kept here and put back after the loop,
    // also after a stop by key, and a last replay brings the figure back to it.
    const Real saved = *slot;
    tracing_ = true;
    TPictexWriter* pictex = Pictex();
    const TPen oldPen = dc.SelectPen(CreateItemPenFrom(t.Colour(), TracePenWidth(t), 0));
    // A record read from a document may hold 0 steps: then only the start is drawn.
    const int steps = std::max<int>(t.steps, 0);
    // Start and end are both visited, which makes steps + 1 points: from 0 to 1 in 4 steps, d is
    // 0.25 and the values are 0, 0.25, 0.5, 0.75 and 1. Values are computed from the start, so
    // rounding errors do not add up.
    const Real d = steps > 0 ? (t.end - t.start) / steps : 0;
    bool havePrevious = false, plotting = false, broken = false;
    TVec2 previous;
    traceVertices_.clear();
    traceBreaks_.clear();
    for (int i = 0; i <= steps; ++i) {
        *slot = t.start + static_cast<Real>(i) * d;
        source_.ReplayHistory(nullptr, 1);
        Real x = 0, y = 0;
        const bool ok = EvaluateInSource(HorizontalFormula(), &x) == 0 &&
                        EvaluateInSource(VerticalFormula(), &y) == 0 && IsInView({x, y});
        if (ok) {
            traceVertices_.push_back({x, y});
            // One flag per vertex, set to 1 on the first vertex after a gap. Good, failed, good,
            // good gives three vertices with the flags 0, 1, 0.
            traceBreaks_.push_back(broken ? 1 : 0);
            broken = false;
        }
        if (!ok) {
            // The curve breaks here.
            broken = true;
            havePrevious = false;
            if (plotting) pictex->EndPlot();
            plotting = false;
        } else if (pictex) {
            if (!plotting) pictex->BeginPlot();
            plotting = true;
            pictex->PlotPoint({x, y});
        } else {
            if (havePrevious) DrawSegment(dc, previous, {x, y}, false);
            previous = {x, y};
            havePrevious = true;
        }
        // The key is polled after each point, and a stop leaves only the loop, so the restoring
        // below still runs.
        if (PollKey() == TraceStopKey) {
            traceStopped_ = true;
            break;
        }
    }
    if (plotting) pictex->EndPlot();
    dc.SelectPen(oldPen);
    *slot = saved;
    source_.ReplayHistory(nullptr, 1);
    tracing_ = false;
}

void TGraphWin::ClearTraceMarks() {
    TraceMarks().clear();
    InvalidateBuffer(TopLayer);
}

// The traces are freed before UpdateMenu, which asks HasTrace whether to enable the erase command.
// The marks lie on the top layer and the curves on the base layer, so both buffers are
// invalidated.
void TGraphWin::Erase() {
    ClearTraceMarks();
    EngineModel().traces.FreeTraces();
    UpdateMenu(0);
    InvalidateBuffer(BaseLayer);
    Invalidate();
    source_.SetModified(true);
}

// --- painting -------------------------------------------------------------------------------------

void TGraphWin::DrawLayer(int level, TDeviceContext& dc) {
    // The pen context and, on the base layer, the background.
    TOLMWing::DrawLayer(level, dc);
    // Drawing the base layer runs the traces again with all their replays, so invalidate it only
    // when the curves have to change.
    switch (level) {
    case BaseLayer:
        for (int i = 0; i < EngineModel().traces.Count(); ++i)
            DrawTrace(dc, i);
        break;
    case 1:
        DrawFigureLayer(dc);
        break;
    case TopLayer:
        DrawTopLayer(dc, -1);
        break;
    default:
        break;
    }
}

void TGraphWin::DrawAxisTexts(TDeviceContext& dc) {
    const std::vector<TTextLabel>& texts = Measures();
    if (texts.empty()) return;
    const TLogFont oldFont = dc.SelectFont(Fonts().logFonts[MeasureFontSlot]);
    const TColorRef oldText = dc.SetTextColor(DeviceColor(Colors().indices[MeasureColorSlot], true));
    const uint32_t oldAlign = dc.SetTextAlign(TaLeft | TaTop);
    const TBkMode oldMode = dc.SetBkMode(TBkMode::Transparent);
    TPictexWriter* pictex = Pictex();
    for (const TTextLabel& t : texts) {
        if (!t.shown) continue;
        // A stored offset counts from the anchor of the label's attachment and gives the left top
        // corner, which is why the alignment above and the [lt] of PicTeX both use that corner.
        const TVec2 o = MeasureAnchor(t.attachment);
        if (pictex) {
            pictex->Put(t.Text(), "[lt]", {o.x + t.xLeft, o.y + t.yTop}, false);
            continue;
        }
        dc.TextOut(PixelOfX(o.x + t.xLeft), PixelOfY(o.y + t.yTop), t.Text());
    }
    dc.SetBkMode(oldMode);
    dc.SetTextAlign(oldAlign);
    dc.SetTextColor(oldText);
    dc.SelectFont(oldFont);
}

TDeviceContext& TGraphWin::DrawToMetafile(TDeviceContext& dc) {
    // The area is already the metafile's: the scales follow it.
    SyncView();
    DrawFigure(dc);
    return dc;
}

bool TGraphWin::RenderForPrint(TDeviceContext* dc) {
    // The graph as the screen shows it, in the printer's frame.
    return RenderClippedForPrint(dc, [this](TDeviceContext& d) { DrawFigure(d); });
}

void TGraphWin::Paint(TDeviceContext& dc) {
    // While a trace runs the layers are being drawn; the next paint shows them.
    if (tracing_) return;
    TFigr10Win::Paint(dc);
}

void TGraphWin::EvSize(int width, int height) {
    // The engine's level rescales the labels held in the frame, these two among them.
    TFigr10Win::EvSize(width, height);
    // An unchanged area returns early, because invalidating the base layer would run the traces
    // again for the same picture.
    if (AreaWidth() == lastWidth_ && AreaHeight() == lastHeight_) return;
    lastWidth_ = AreaWidth();
    lastHeight_ = AreaHeight();
    // The axis texts sit by the axes of the new picture, the curve is drawn for it.
    LayoutAxisLabels();
    InvalidateBuffer(BaseLayer);
}

void TGraphWin::SyncView() {
    TFigr10Win::SyncView();
    // Off the picture the point sits beyond the view's corner.
    UpdateCurrentPoint();
}

void TGraphWin::CloseViewDialog() {
    if (TViewDlg* dialog = ViewDialog(); dialog && !dialog->IsHidden()) dialog->Hide();
}

void TGraphWin::Redraw() {
    UpdateCurrentPoint();
    InvalidateBuffer(TopLayer);
    Invalidate();
}

// --- view changes ----------------------------------------------------------------------------------

int16_t TGraphWin::SetViewByCentre(Real cx, Real cy, Real halfWidth) {
    // Label offsets are in world units around the old centre, so the new view needs them worked
    // out again. The recorded marks are dropped with the old view. This happens whatever code the
    // base call returns.
    const int16_t code = TFigr10Win::SetViewByCentre(cx, cy, halfWidth);
    LayoutAxisLabels();
    ClearTraceMarks();
    UpdateCurrentPoint();
    return code;
}

int16_t TGraphWin::SetViewBox(Real cx, Real cy, Real halfWidth, Real halfHeight, bool cornerFlag) {
    const int16_t code = TFigr10Win::SetViewBox(cx, cy, halfWidth, halfHeight, cornerFlag);
    LayoutAxisLabels();
    ClearTraceMarks();
    UpdateCurrentPoint();
    return code;
}

void TGraphWin::ResetMeasurePositions() {
    LayoutAxisLabels();
    InvalidateBuffer(TopLayer);
    Invalidate();
}

void TGraphWin::UpdateMenu(int redraw) {
    CheckMenu(CmGraphMarkerId, MarkerMode() != 0);
    EnableMenuItem(CmGraphEraseId, HasTrace());
    TFigr10Win::UpdateMenu(redraw);
}

// --- commands -----------------------------------------------------------------------------------------

void TGraphWin::CmVariables() {
    std::vector<std::string> formulas;
    for (const TTextLabel& t : Measures())
        formulas.push_back(FormulaToUtf8(t.Text()));
    int16_t h = horizontal_, v = vertical_;
    TVblDlg dialog(this, std::move(formulas), Fonts().logFonts[PointLabelFontSlot], &h, &v);
    if (dialog.Execute() != IdOk) return;
    // The same choices again leave the graph as it is.
    if (h == horizontal_ && v == vertical_) return;
    // The order matters from here: TakeAxisRanges reads the new formulas, and LayoutAxisLabels
    // needs the new view. The old traces are freed because they belong to the former pair.
    if (!SetChoices(h, v)) return;
    EngineModel().traces.FreeTraces();
    ClearTraceMarks();
    TakeAxisRanges(GraphAllVariables);
    LayoutAxisLabels();
    InvalidateBuffer(BaseLayer);
    Invalidate();
    source_.SetModified(true);
}

bool TGraphWin::EditTrace(TTrace& trace) {
    // The editor evaluates in the source and picks colours in the graph window.
    TWindowTraceEditHost<TTraceEditHost> host(source_, *this);
    TGraphTraceDlg dialog(this, host, trace);
    return dialog.Execute() == IdOk;
}

void TGraphWin::CmGraphTrace() {
    TTraceSet& traces = EngineModel().traces;
    const bool isNew = traces.Empty();
    // The dialog edits a copy, so cancelling leaves the stored trace as it was. Only trace 0 is
    // edited; a new one is added just when the set is empty.
    TTrace trace = isNew ? DefaultGraphTrace() : traces[0];
    if (EditTrace(trace)) {
        if (isNew)
            traces.Append(trace);
        else
            traces.Replace(0, trace);
        UpdateMenu(0);
        InvalidateBuffer(BaseLayer);
        Invalidate();
    }
    source_.SetModified(true);
}

void TGraphWin::CmErase() {
    Erase();
}

void TGraphWin::CmMarker() {
    NextMarkerMode();
    UpdateCurrentPoint();
    UpdateMenu(0);
    InvalidateBuffer(TopLayer);
    Invalidate();
}

// --- mouse -------------------------------------------------------------------------------------------

void TGraphWin::EvRButtonDown(const TMouseInfo& mouse) {
    TFigr10Win::EvRButtonDown(mouse);
    EditLabel({mouse.x, mouse.y});
    // The labels are drawn on the top layer, so an edited one shows only after that buffer is
    // renewed.
    InvalidateBuffer(TopLayer);
    Invalidate();
}

} // namespace kv
