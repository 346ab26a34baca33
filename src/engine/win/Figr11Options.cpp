/*
 * Handles the figure window's commands for mouse modes, option toggles, label looks, display
 * characters, macro definition, text lists and the data table. SetupOptionCommands binds command
 * ids to handlers, which change state held in the command state, figure, history, expression
 * engine or engine model and then refresh the menu or repaint where needed. The listings are built
 * as text and pass through ShowList, which keeps one reusable window per kind. Data collection
 * runs beside this: CollectDataSample stores values of the shown measures, and CmDataTable later
 * formats them under headings chosen by the same filter, so samples have to exist before a table
 * can appear.
 */
#include "engine/win/Figr11Win.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/ExprText.h"
#include "engine/dialogs/DoUndoDlg.h"
#include "engine/model/Listings.h"
#include "engine/win/GraphWin.h"
#include "engine/win/OptionCommands.h"
#include "framework/TextWin.h"
#include "kernel/Codepage.h"
#include "kernel/Paths.h"
#include "platform/CommandTable.h"
#include "platform/Resources.h"

namespace kv {

namespace {
constexpr int TopLayer = 2;
constexpr int FigureLayer = 1;
constexpr int BaseLayer = 0;
constexpr int AxisLabelFontSlot = 5;
// One-line inputs: characters typed, as the prompt's buffer counts them.
constexpr int PointSizeChars = 3;
constexpr int ColumnWidthChars = 3;
constexpr int DescriptionChars = 59;
constexpr int AsciiCodeChars = 4;
constexpr int16_t AsciiCodeMin = 1, AsciiCodeMax = 255;
// The radical and the square stand in the dialog in the other order than in the engine.
constexpr TExprEngine::DisplayChar AsciiOrder[AsciiCodeCount] = {
    TExprEngine::DegreeChar, TExprEngine::PiChar, TExprEngine::SqrtChar, TExprEngine::SquareChar,
    TExprEngine::PhiChar};
constexpr const char* CrLf = "\r\n";

// Resource strings arrive as UTF-8, while the listings are Windows-1252. Strings that become part
// of a listing go through here; captions and file names use LoadString directly.
std::string Cp(int id) {
    return Utf8ToCp1252(LoadString(id));
}

// The one-line prompt: true with the text on ok. Its buffer holds `chars` characters.
bool PromptText(TWindow* parent, int caption, int prompt, std::string& text, int chars, bool integer) {
    TInpDlg dialog(parent, LoadString(caption), LoadString(prompt), &text, chars + 2);
    // The integer field has to be added before Execute, which runs the dialog to its end. Callers
    // still parse the text themselves, because an empty field or a value out of range can come
    // back.
    if (integer) dialog.AddNumberField(211, TNumberKind::Integer);
    return dialog.Execute() == IdOk;
}
} // namespace

void TFigr11Win::SetupOptionCommands(TCommandTable& table) {
    // One handler serves the whole range and receives the id, so the range must hold nothing but
    // mouse modes. The enabler below covers the same range and has to be kept in step.
    table.OnRange(FirstMouseMode, LastMouseMode, &TFigr11Win::CmMouseMode);
    table.On(CmToolbarId, &TFigr11Win::ShowToolbar);
    table.On(CmAllowMouseDeleteId, &TFigr11Win::CmAllowMouseDelete);
    table.On(CmNegativeAnglesId, &TFigr11Win::CmNegativeAngles);
    table.On(CmCounterClockwiseId, &TFigr11Win::CmCounterClockwise);
    table.On(CmCopyAttributesId, &TFigr11Win::CmCopyAttributes);
    table.On(CmFillCopyId, &TFigr11Win::CmFillCopy);
    table.On(CmSaveLabelsId, &TFigr11Win::CmSaveLabels);
    table.On(CmShowUnitsId, &TFigr11Win::CmShowUnits);
    table.On(CmMonitorTracesId, &TFigr11Win::CmMonitorTraces);
    table.On(CmCollectDataId, &TFigr11Win::CmCollectData);
    table.EnablerRange(FirstMouseMode, LastMouseMode, &TFigr11Win::CeMouseMode);
    table.Enabler(CmSaveLabelsId, &TFigr11Win::CeSaveLabels);
    table.Enabler(CmShowUnitsId, &TFigr11Win::CeShowUnits);
    table.Enabler(CmMonitorTracesId, &TFigr11Win::CeMonitorTraces);

    table.On(CmLabelStyleId, &TFigr11Win::CmLabelStyle);
    table.On(CmPointSizeId, &TFigr11Win::CmPointSize);
    table.On(CmLabelFontId, &TFigr11Win::CmLabelFont);
    table.On(CmAxisLabelFontId, &TFigr11Win::CmAxisLabelFont);
    table.On(CmPointMarksId, &TFigr11Win::CmPointMarks);
    table.On(CmLabelsOnOffId, &TFigr11Win::CmLabelsOnOff);
    table.On(CmLabelsOnTopId, &TFigr11Win::CmLabelsOnTop);
    table.On(CmLabelsBesideId, &TFigr11Win::CmLabelsBeside);
    table.On(CmSwapLabelsId, &TFigr11Win::CmSwapLabels);

    table.On(CmHeaderId, &TFigr11Win::CmHeader);
    table.On(CmAsciiCodesId, &TFigr11Win::CmAsciiCodes);
    table.On(CmUndoId, &TFigr11Win::CmUndo);
    table.On(CmRedoId, &TFigr11Win::CmRedo);
    table.On(CmFunctionsId, &TFigr11Win::CmFunctions);
    table.On(CmPictexExportId, &TFigr11Win::CmPictex);
    table.On(CmDefineMacroId, &TFigr11Win::CmDefineMacro);

    table.On(CmLineListId, &TFigr11Win::CmLineList);
    table.On(CmCircleListId, &TFigr11Win::CmCircleList);
    table.On(CmPointListId, &TFigr11Win::CmPointList);
    table.On(CmHistoryListId, &TFigr11Win::CmHistoryList);
    table.On(CmZeroDataId, &TFigr11Win::CmZeroData);
    table.On(CmDataTableId, &TFigr11Win::CmDataTable);
    table.On(CmColumnWidthId, &TFigr11Win::CmColumnWidth);
}

// --- mouse modes and the toolbar ------------------------------------------------------------

void TFigr11Win::CmMouseMode(int id) {
    // The command id itself is the mode number, with no table between them.
    SetMouseMode(static_cast<int16_t>(id));
    UpdateMenu(0);
    // The toolbar may never have been made, or may be hidden; ShowToolbar brings it up to date
    // when it is next shown.
    if (TToolDlg* toolbar = Toolbar(); toolbar && toolbar->IsVisible()) toolbar->ShowMode();
}

std::span<const int> TFigr11Win::TWindowToolHost::HiddenToolButtons() const {
    return HiddenToolButtonsOf(window_.Figure().Geometry());
}

void TFigr11Win::ShowToolbar() {
    // Make hands back the dialog kept under this resource name and runs the factory only if there
    // is none, which is what makes the cast to TToolDlg valid. The window behind the object is
    // created separately below.
    auto* toolbar = static_cast<TToolDlg*>(Dialogs().Make(
        ToolbarResource(), [&] { return std::make_unique<TToolDlg>(this, toolHost_, ToolbarResource()); }));
    if (!toolbar->IsCreated() && !toolbar->Create()) return;
    toolbar->Show();
    toolbar->ClearHidden();
    toolbar->ShowMode();
    UpdateMenu(0);
}

// Moves the view so that the given pixel becomes its centre and keeps the scale. The pixel is
// converted first, while the old view still applies.
void TFigr11Win::RecentreViewAt(TPoint pixel) {
    TVec2 at;
    PixelToWorld(pixel, &at);
    // A view held by its corners gets half sizes worked out from them: xmin -2 and xmax 6 give (6
    // + 2) / 2 = 4. Otherwise the stored half sizes are passed on unchanged.
    const TViewState& s = ViewState();
    // SetViewBox pushes the old view and synchronises the new one.
    const int16_t code = s.cornerMode
                             ? SetViewBox(at.x, at.y, (s.xmax - s.xmin) / 2, (s.ymax - s.ymin) / 2, true)
                             : SetViewBox(at.x, at.y, s.halfWidth, s.halfHeight, false);
    // A refused view leaves the figure unmarked and undrawn, as nothing has changed.
    if (code != 0) return;
    // The projected positions belong to the old view, so they are computed anew before the buffers
    // are drawn from them.
    ProjectPoints(-1);
    InvalidateBuffer(BaseLayer);
    SetModified(true);
    Invalidate();
}

// --- toggles ------------------------------------------------------------------------------------

void TFigr11Win::CmAllowMouseDelete() {
    CommandState().allowMouseDelete = !CommandState().allowMouseDelete;
    UpdateMenu(0);
}

// Together with CmCounterClockwise this keeps one rule: negative angles go only with
// counter-clockwise measuring. Switching positiveAngles off forces counterClockwise on, and
// switching counterClockwise off forces positiveAngles on, so these two toggles cannot leave both
// off.
void TFigr11Win::CmNegativeAngles() {
    TCommandState& s = CommandState();
    s.positiveAngles = !s.positiveAngles;
    // Negative angles are measured counter-clockwise.
    if (!s.positiveAngles) s.counterClockwise = true;
    UpdateMenu(0);
}

void TFigr11Win::CmCounterClockwise() {
    TCommandState& s = CommandState();
    s.counterClockwise = !s.counterClockwise;
    if (!s.counterClockwise) s.positiveAngles = true;
    UpdateMenu(0);
}

void TFigr11Win::CmCopyAttributes() {
    CommandState().copyAttributes = !CommandState().copyAttributes;
    UpdateMenu(0);
}

void TFigr11Win::CmFillCopy() {
    CommandState().fillCopy = !CommandState().fillCopy;
    UpdateMenu(0);
}

void TFigr11Win::CmSaveLabels() {
    // This flag lives in the history, not in the command state like its neighbours.
    History().saveLabels = !History().saveLabels;
    UpdateMenu(0);
}

void TFigr11Win::CmShowUnits() {
    Expr().SetShowUnits(!Expr().ShowUnits());
    UpdateMenu(0);
    // The units appear in the measures, so without measures the switch is complete and a repaint
    // would show nothing new.
    if (Measures().empty()) return;
    InvalidateBuffer(TopLayer);
    Invalidate();
}

void TFigr11Win::CmMonitorTraces() {
    TCommandState& s = CommandState();
    s.monitorTraces = !s.monitorTraces;
    // The graph window, if there is one, receives the new value instead of toggling its own, so
    // the two flags agree afterwards even if they differed before.
    if (graph_) graph_->CommandState().monitorTraces = s.monitorTraces;
    UpdateMenu(0);
}

void TFigr11Win::CmCollectData() {
    TCommandState& s = CommandState();
    s.dataCollection = !s.dataCollection;
    UpdateMenu(0);
    // Switching collection on changes nothing on the display; only switching it off goes on to
    // repaint. Samples already stored stay until CmZeroData clears them.
    if (s.dataCollection) return;
    InvalidateBuffer(TopLayer);
    Invalidate();
}

// --- labels ---------------------------------------------------------------------------------------

void TFigr11Win::TWindowLabelHost::RedrawFigure() {
    window_.InvalidateBuffer(FigureLayer);
    window_.Invalidate();
}

void TFigr11Win::CmLabelStyle() {
    TLabDlg(this, labelHost_).Execute();
}

void TFigr11Win::CmPointSize() {
    std::string text = std::to_string(ViewState().pointSize);
    if (!PromptText(this, StringPointSizeCaption, StringPoints, text, PointSizeChars, true)) return;
    const std::optional<int32_t> size = ParseIntegerField(text);
    // A text that is no integer gives an empty optional, which must be tested before the value is
    // read. The upper bound protects the narrowing to 16 bits below.
    if (!size || *size <= 0 || *size > INT16_MAX) {
        ShowCode(OptionCodePositiveValue);
        return;
    }
    MutableView().SetPointSize(static_cast<int16_t>(*size));
    InvalidateBuffer(TopLayer);
    SetModified(true);
    Invalidate();
}

void TFigr11Win::CmLabelFont() {
    // A false result leaves the figure unmarked, so backing out of the choice does not make it
    // count as changed.
    if (!ChooseFontSlot(PointLabelFontSlot)) return;
    SetModified(true);
    Invalidate();
}

void TFigr11Win::CmAxisLabelFont() {
    if (!ChooseFontSlot(AxisLabelFontSlot) || !AxesSettings().axesShown) return;
    SetModified(true);
    InvalidateBuffer(FigureLayer);
    Invalidate();
}

void TFigr11Win::CmPointMarks() {
    TFigureModel& f = Figure();
    if (f.LastPoint() < 0) return;
    // The last point decides for all. If it carries mark 0 and others differ, every point ends
    // with mark 1, so a mixed figure becomes uniform at the first use. After LastPointMark the
    // cycle returns to 0.
    int mark = f.attrs[f.LastPoint()].mark + 1;
    // A mark read from a document may lie anywhere; the cycle starts again from 0.
    if (mark < 0 || mark > LastPointMark) mark = 0;
    for (int i = 0; i <= f.LastPoint(); ++i)
        f.attrs[i].mark = static_cast<int16_t>(mark);
    SetModified(true);
    InvalidateBuffer(TopLayer);
    Invalidate();
}

void TFigr11Win::CmLabelsOnOff() {
    ShowAllLabels(0);
}

void TFigr11Win::SetAllLabelOffsets(int16_t offset) {
    // The offset is kept as the window's default besides being written to the points, so the
    // setting is not lost when the figure has none.
    defaultLabelOffset_ = offset;
    TFigureModel& f = Figure();
    // Runs over the whole attribute array and not just up to LastPoint, so slots without a point
    // receive the offset as well.
    for (TPointAttr& a : f.attrs) {
        a.offsetX = offset;
        a.offsetY = offset;
    }
    SetModified(true);
    InvalidateBuffer(TopLayer);
    Invalidate();
}

void TFigr11Win::CmLabelsOnTop() {
    SetAllLabelOffsets(0);
}

void TFigr11Win::CmLabelsBeside() {
    SetAllLabelOffsets(LabelOffsetBeside);
}

void TFigr11Win::CmSwapLabels() {
    // The labels of the first and last points are read inside the factory, so they are fetched
    // only when the dialog is really built.
    Dialogs().Open("SWAPBOX", [&] {
        std::string first, last;
        LabelOf(0, first);
        LabelOf(Figure().LastPoint(), last);
        return std::make_unique<TDoUndoDlg>(this, DoUndoHost(), "SWAPBOX", SwapCommandType, SwapUndoStepType,
                                            first, last);
    });
}

// --- header, display characters, undo, functions, export, macro -------------------------------

void TFigr11Win::CmHeader() {
    // The prompt edits a copy; a cancelled prompt leaves the stored description as it was.
    std::string text = FigureDescription();
    if (!PromptText(this, StringHeaderCaption, StringDescriptionPrompt, text, DescriptionChars, false))
        return;
    SetFigureDescription(std::move(text));
    SetModified(true);
}

void TFigr11Win::CmAsciiCodes() {
    std::array<std::string, AsciiCodeCount> texts;
    for (int i = 0; i < AsciiCodeCount; ++i)
        texts[i] = std::to_string(Expr().DisplayCharCode(AsciiOrder[i]));
    // The five fields are written out one by one, so AsciiCodeCount, AsciiOrder and this call have
    // to change together. Field i belongs to AsciiOrder[i] both when the texts are filled and when
    // the codes are stored.
    TGenDlg dialog(this, "ASCII", AsciiCodeChars + 1, &texts[0], &texts[1], &texts[2], &texts[3], &texts[4]);
    if (dialog.Execute() != IdOk) return;
    // All fields are checked into this array before any code is stored. With four good values and
    // one of 256, the command reports the range and the engine keeps its old set.
    std::array<int16_t, AsciiCodeCount> codes{};
    for (int i = 0; i < AsciiCodeCount; ++i) {
        const std::optional<int32_t> code = ParseIntegerField(texts[i]);
        if (!code || *code < AsciiCodeMin || *code > AsciiCodeMax) {
            ShowCode(OptionCodeOutOfRange);
            return;
        }
        codes[i] = static_cast<int16_t>(*code);
    }
    for (int i = 0; i < AsciiCodeCount; ++i)
        Expr().SetDisplayCharCode(AsciiOrder[i], codes[i]);
    InvalidateBuffer(TopLayer);
    Invalidate();
}

void TFigr11Win::CmUndo() {
    UndoRedo(0);
}

void TFigr11Win::CmRedo() {
    // Undo and redo share one routine; the argument gives the direction, 0 for undo and -1 for
    // redo.
    UndoRedo(-1);
}

void TFigr11Win::TWindowFuncHost::RebuildFigure() {
    // A changed function can move anything built with it, so the figure is constructed again from
    // its history. The null pointer means that no listing is wanted. Projection has to follow the
    // replay, as it needs the new points.
    window_.ReplayHistory(nullptr, 0);
    window_.ProjectPoints(-1);
    window_.InvalidateBuffer(FigureLayer);
    window_.Invalidate();
}

void TFigr11Win::CmFunctions() {
    auto* dlg = static_cast<TFuncDlg*>(
        Dialogs().Make("FNLIB", [&] { return std::make_unique<TFuncDlg>(this, funcHost_); }));
    if (!dlg->IsCreated() && !dlg->Create()) return;
    // The dialog outlives its closing, so its content is refreshed each time it is shown again.
    dlg->Refresh();
    dlg->Show();
    dlg->ClearHidden();
}

void TFigr11Win::CmPictex() {
    ExportPictex(true, [this](TDeviceContext& dc) {
        // The traces are drawn first and the figure after them, so the figure's lines follow the
        // traces in the exported output.
        DrawTraces(dc);
        DrawFigure(dc);
    });
}

TMacroRange TFigr11Win::TWindowMacroHost::MacroRange() const {
    const TMacroDefinition& def = window_.EngineModel().macro;
    return {def.first, def.last};
}

void TFigr11Win::CmDefineMacro() {
    if (!CheckProtection(HistoryProtectionMask)) return;
    std::string listing = HistoryListingText(1);
    // The replayed history goes into the text without a limit check, so it is cut here to what the
    // dialog's text may hold.
    if (listing.size() > ListTextLimit) listing.resize(ListTextLimit);
    TMacroDefinition& def = EngineModel().macro;
    std::string given, result;
    CommaLabelsText(def.given.data(), given);
    CommaLabelsText(def.result.data(), result);
    // Starts the choice at the stored range. If the user confirms without picking steps, the same
    // first and last are written back below.
    macroHost_.chosen = macroHost_.MacroRange();
    TMacDlg dialog(this, macroHost_, listing, &given, &result);
    if (dialog.Execute() != IdOk) return;

    std::array<int16_t, MacroListEntries> points;
    const int n = ParseDefinedLabels(given, points.data(), MacroListMaxPoints);
    std::string labels;
    if (n == 0 || CommaLabelsText(points.data(), labels) == 0) ShowCode(OptionCodeMacroUndefined);
    // The points are stored now because the same array is filled again with the results below.
    SetMacroPointList(def.given, std::span<const int16_t>(points.data(), static_cast<size_t>(n)));

    // Room for the marks that follow each label of the text.
    std::array<int16_t, 2 * MacroListMaxPoints + 1> parsed;
    const int last = ParseLabelList(result, parsed.data(), 2 * MacroListMaxPoints);
    int count = 0;
    // Keeps just the labels: C, mark, D, mark gives count = 2. The bound on count protects the
    // points array, as the parsed list may hold more labels than a macro list has room for.
    for (int i = 0; i <= last && count < MacroListMaxPoints; ++i)
        if (parsed[i] != LabelListMark) points[count++] = parsed[i];
    SetMacroPointList(def.result, std::span<const int16_t>(points.data(), static_cast<size_t>(count)));

    macroCaption_ = BuildMacroCaption(def, Figure());
    Invalidate();
    def.first = macroHost_.chosen.first;
    def.last = macroHost_.chosen.last;
    SetModified(true);
}

// --- the lists ------------------------------------------------------------------------------------

TTextWin& TFigr11Win::MakeListWindow(TListWindow which) {
    std::unique_ptr<TTextWin>& slot = listWindows_[static_cast<size_t>(which)];
    // A window is made the first time its list is asked for and then kept in its slot, so the
    // returned reference stays good as long as the slot is not cleared.
    if (!slot) {
        const std::string name =
            LoadString(which == TListWindow::History ? StringHistory : StringData) + ".txt";
        slot = std::make_unique<TTextWin>(this, name, name, "", Fonts().defaultTextSlot);
        // Without a created parent only the object exists. Otherwise the new window starts hidden,
        // so that ShowList can fill it before it appears.
        if (IsCreated() && slot->Create()) {
            slot->Hide();
            slot->SetHiddenFlag(true);
        }
    }
    return *slot;
}

// The order matters: the text goes in first, then name and caption replace the provisional ones
// from MakeListWindow, then the modified mark is cleared so that loading the text does not count
// as an edit. Only then does the window become visible.
void TFigr11Win::ShowList(TListWindow which, std::string_view text, const std::string& title,
                          const std::string& fileName) {
    TTextWin& w = MakeListWindow(which);
    // A list is no file of the user's: saving it asks for a name.
    w.ShowUnnamedText(text);
    w.SetFileName(fileName);
    w.SetCaption(title);
    w.ClearModified();
    w.Show();
    w.SetHiddenFlag(false);
}

namespace {
// Builds captions such as a count of 12, the word for the objects and the figure's name in
// brackets. LoadString is used unconverted, as captions are not part of the listing text.
std::string Titled(int count, int word, const std::string& name) {
    return std::to_string(count) + " " + LoadString(word) + " (" + name + ")";
}
} // namespace

void TFigr11Win::CmLineList() {
    const TFigureModel& f = Figure();
    if (f.LastSegment() < 0) return;
    // A line equation needs plane coordinates and visible axes to refer to; without them a row
    // holds only the labels.
    const bool equations = !f.IsThreeDimensional() && AxesSettings().axesShown;
    const auto format = [this](Real v) { return FormatNumber(v); };
    std::string text;
    int count = 0;
    // The limit is tested before a row is added, so the text can run past it by one row at most.
    // The title counts the rows listed, which are fewer than the lines of the figure when some are
    // hidden or the list is cut.
    for (int i = 0; i <= f.LastSegment() && text.size() < ListTextLimit; ++i) {
        const TSegmentRec& s = f.segments[i];
        if (!s.shown) continue;
        // The stored count is clamped to the size of the points array, so a wrong count cannot
        // lead the loop outside it.
        const int n = std::clamp<int>(s.count, 0, MaxPointsOnSegment);
        for (int k = 0; k < n; ++k)
            AppendLabel(text, s.points[k]);
        // The first two points fix the equation. Their indices are checked because they are about
        // to be used as subscripts of the point array.
        if (equations && n >= 2 && f.IsPointIndex(s.points[0]) && f.IsPointIndex(s.points[1])) {
            text += ":   ";
            text += LineEquationText(f.points[s.points[0]], f.points[s.points[1]], format);
        }
        text += CrLf;
        ++count;
    }
    const std::string name = LoadString(StringLines);
    ShowList(TListWindow::Lines, text, Titled(count, StringLines, FileNameWithoutDir(FileName())),
             name + ".txt");
}

void TFigr11Win::CmCircleList() {
    const TFigureModel& f = Figure();
    if (f.LastCircle() < 0) return;
    const bool axes = AxesSettings().axesShown;
    std::string text, line;
    int count = 0;
    for (int i = 0; i <= f.LastCircle() && text.size() < ListTextLimit; ++i) {
        if (!f.circles[i].shown) continue;
        // The same string serves every circle, so it is emptied before the next description is
        // written into it.
        line.clear();
        DescribeCircle(i, line, false, axes, axes);
        text += line;
        text += CrLf;
        ++count;
    }
    const std::string name = LoadString(StringCircles);
    ShowList(TListWindow::Circles, text, Titled(count, StringCircles, FileNameWithoutDir(FileName())),
             name + ".txt");
}

void TFigr11Win::CmPointList() {
    const TFigureModel& f = Figure();
    if (f.LastPoint() < 0) return;
    // Coordinates are left out in one case only: a hyperbolic figure with its axes hidden.
    const bool coordinates = !(f.IsHyperbolic() && !AxesSettings().axesShown);
    const std::string unit = " (" + Cp(StringUnit) + " ";
    std::string text;
    int count = 0;
    bool someUndefined = false;
    for (int i = 0; i <= f.LastPoint(); ++i) {
        if (!f.defined[i]) {
            someUndefined = true;
            continue;
        }
        // Skips the row but goes on with the loop, unlike the line list, so that an undefined
        // point further down still shows in the title.
        if (text.size() >= ListTextLimit) continue;
        AppendLabel(text, i);
        if (coordinates) {
            text += " = ";
            PointCoordsText(i, text, true, false, false);
        }
        text += unit + std::to_string(f.defs[i].group) + ")" + CrLf;
        ++count;
    }
    std::string title = std::to_string(count);
    // With ten points of which two are undefined the title starts "8/10": rows listed, then the
    // last index plus one.
    if (someUndefined) title += "/" + std::to_string(f.LastPoint() + 1);
    title += " " + LoadString(StringPoints) + " (" + FileNameWithoutDir(FileName()) + ")";
    ShowList(TListWindow::Points, text, title, LoadString(StringPoints) + ".txt");
}

// Serves both the history list (flag 0) and the macro dialog (flag 1); the flag is only passed on
// to the replay. Description, steps and parameter values are written each time, while functions,
// traces and measures get a heading only if there are some.
std::string TFigr11Win::HistoryListingText(int replayFlag) {
    std::string text = FigureDescription();
    text += "\r\n\r\n";
    std::string listing;
    ReplayHistory(&listing, replayFlag);
    text += listing;
    text += "\r\n\r\n";
    text += Cp(StringParameterValues) + ":" + CrLf;
    for (int v = 0; v < TraceVariableCount; ++v) {
        text += TExprEngine::AnimVarName(v);
        text += " = " + FormatNumber(Expr().AnimVar(v).value) + CrLf;
    }
    text += CrLf;
    const TUserFunctionList& functions = EngineModel().userFunctions;
    if (!functions.Empty()) {
        text += Cp(StringUserFunctions) + ":" + CrLf;
        for (int i = 0; i < functions.Count() && text.size() < ListTextLimit; ++i) {
            // A function line has no measured value and no degree sign to replace, hence the empty
            // value and the 0. The conversion to Windows-1252 is still needed.
            AppendMeasureCp1252(functions.Line(i), {}, 0, text);
            text += CrLf;
        }
        text += CrLf;
    }
    const TTraceSet& traces = EngineModel().traces;
    if (!traces.Empty()) {
        text += Cp(StringTraces) + ":" + CrLf;
        for (int i = 0; i < traces.Count() && text.size() < ListTextLimit; ++i)
            text += DescribeTrace(traces[i], Figure()) + CrLf;
        text += CrLf;
    }
    if (!Measures().empty()) {
        text += Cp(StringCurrentMeasures) + ":" + CrLf;
        // The degree sign can be changed in CmAsciiCodes, so its present code is passed along. The
        // unsigned type keeps codes above 127 from turning negative.
        const auto degree = static_cast<unsigned char>(Expr().DisplayCharCode(TExprEngine::DegreeChar));
        std::string value;
        for (size_t i = 0; i < Measures().size() && text.size() < ListTextLimit; ++i) {
            const TTextLabel& m = Measures()[i];
            if (!m.shown) continue;
            value.clear();
            FormatMeasurement(m.Text(), value);
            // The list is Windows-1252: symbol codes and the degree byte as readable text.
            AppendMeasureCp1252(m.Text(), value, degree, text);
            text += CrLf;
        }
        text += CrLf;
    }
    return text;
}

void TFigr11Win::CmHistoryList() {
    if (!CheckProtection(HistoryProtectionMask)) return;
    const std::string text = HistoryListingText(0);
    const std::string title =
        LoadString(StringHistory) + " " + LoadString(StringOf) + " " + FileNameWithoutDir(FileName());
    ShowList(TListWindow::History, text, title, LoadString(StringHistory) + ".txt");
}

// --- data -------------------------------------------------------------------------------------------

namespace {
// The measurement texts the data collect: selected (shown), of a number or a point form.
bool IsDataMeasure(const TTextLabel& m) {
    // Form 0 fills one column and form 1 two. Samples and headings both use this test, which keeps
    // each value under its own heading.
    return m.shown && (m.displayForm == 0 || m.displayForm == 1);
}
} // namespace

int TFigr11Win::CollectDataSample() {
    // Called at every drag step and animation frame: nothing is allocated unless a
    // sample is stored.
    TDataSample sample;
    int filled = 0;
    std::array<char, TextLabelTextBytes> formula;
    for (const TTextLabel& m : Measures()) {
        // A sample has a fixed number of places. Measures beyond them are not collected, and a
        // point text that gets the last place stores only its x.
        if (filled >= DataSampleValues) break;
        if (!IsDataMeasure(m)) continue;
        const std::string_view text = m.Text();
        // Evaluate takes a zero-terminated text, which a string view does not promise. The copy
        // stops one short of the buffer, leaving room for the terminator, so an overlong formula
        // is cut and never written past the end.
        const size_t n = std::min(text.size(), formula.size() - 1);
        std::copy_n(text.data(), n, formula.data());
        formula[n] = '\0';
        // Declared inside the loop so that a text that cannot be evaluated does not inherit the
        // value of the measure before it.
        TVec3 value;
        Evaluate(formula.data(), value);
        sample.values[filled++] = value.x;
        // A point text takes its two values also when it cannot be evaluated, so
        // that the values stay under their headings.
        if (m.displayForm == 1 && filled < DataSampleValues) sample.values[filled++] = value.y;
    }
    if (filled == 0) return 0;
    // The result is the number of samples added: 0 if no measure qualified or the store did not
    // take the sample, otherwise 1.
    return StoreDataSample(dataSamples_, sample) ? 1 : 0;
}

std::vector<std::string> TFigr11Win::DataColumnHeadings() const {
    std::vector<std::string> headings;
    for (const TTextLabel& m : Measures())
        if (IsDataMeasure(m))
            AppendDataHeadings(headings, m.Text(), m.displayForm == 1, CommandState().columnWidth);
    return headings;
}

void TFigr11Win::CmDataTable() {
    const std::vector<std::string> headings = DataColumnHeadings();
    // Both parts are needed: the headings come from the measures shown now, the samples from
    // earlier collecting. Hiding all measures therefore gives the same message as having no data.
    if (headings.empty() || dataSamples_.empty()) {
        ShowCode(OptionCodeNothingToShow);
        return;
    }
    // The samples are stored as numbers and formatted here, so a new column width or number format
    // applies to data collected before the change.
    const std::string text = DataTableText(headings, dataSamples_, CommandState().columnWidth,
                                           [this](Real v) { return FormatNumber(v); });
    const std::string name = LoadString(StringData);
    ShowList(TListWindow::Data, text, name + " " + FileNameWithoutDir(FileName()), name + ".txt");
}

void TFigr11Win::CmZeroData() {
    if (dataSamples_.empty()) return;
    // Only an explicit yes clears the samples; no and cancel both keep them.
    if (AskYesNoCancel(LoadString(StringCaution), LoadString(StringDeleteData), 1) != IdYes) return;
    dataSamples_.clear();
    UpdateMenu(0);
}

void TFigr11Win::CmColumnWidth() {
    std::string text = std::to_string(CommandState().columnWidth);
    if (!PromptText(this, StringColumnWidth, StringCharacters, text, ColumnWidthChars, true)) return;
    const std::optional<int32_t> width = ParseIntegerField(text);
    // Narrower columns could not hold a number of the window's format.
    if (!width || *width < Decimals() + 3 || *width > INT16_MAX) {
        ShowCode(OptionCodeOutOfRange);
        return;
    }
    CommandState().columnWidth = static_cast<int16_t>(*width);
}

} // namespace kv
