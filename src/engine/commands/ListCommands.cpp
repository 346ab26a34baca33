// The lists, the history listing, the macro definition and the data collection of
// the construction windows.

#include "engine/commands/ListCommands.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/ExprEngine.h"
#include "engine/ExprText.h"
#include "engine/commands/OptionIds.h"
#include "engine/exec/Macro.h"
#include "engine/model/EngineModel.h"
#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "engine/model/Listings.h"
#include "engine/model/Traces.h"
#include "framework/Dialogs.h"
#include "kernel/Codepage.h"
#include "platform/Resources.h"

namespace kv {

namespace {
constexpr int ColumnWidthChars = 3;
constexpr const char* ListLineEnd = "\r\n";

// For text that goes into a list body, which is Windows-1252. Titles and file names take the UTF-8
// of LoadString directly, so a resource string added to a body has to pass through here or its
// accented letters come out wrong.
std::string CpString(int id) {
    return Utf8ToCp1252(LoadString(id));
}

// Stays in UTF-8 because the result is a window title, not list text. With a count of 3 it gives
// "3 word (name)", where word is the resource string.
std::string Titled(int count, int word, const std::string& name) {
    return std::to_string(count) + " " + LoadString(word) + " (" + name + ")";
}

// The measurement texts the data collect: selected (shown), of a number or a point form.
bool IsDataMeasure(const TTextLabel& m) {
    // Form 0 yields one value and form 1 two. CollectDataSample and DataColumnHeadings both filter
    // with this test, and that shared filter is what keeps the values under the right headings.
    return m.shown && (m.displayForm == 0 || m.displayForm == 1);
}
} // namespace

void TListCommands::Register(TCommandTable& table, TModuleOf<TListCommands> of) {
    TModuleCommands<TListCommands> m(table, of);
    m.On(CmDefineMacroId, &TListCommands::CmDefineMacro);
    m.On(CmLineListId, &TListCommands::CmLineList);
    m.On(CmCircleListId, &TListCommands::CmCircleList);
    m.On(CmPointListId, &TListCommands::CmPointList);
    m.On(CmHistoryListId, &TListCommands::CmHistoryList);
    m.On(CmZeroDataId, &TListCommands::CmZeroData);
    m.On(CmDataTableId, &TListCommands::CmDataTable);
    m.On(CmColumnWidthId, &TListCommands::CmColumnWidth);
}

// --- the lists ------------------------------------------------------------------------------------

void TListCommands::CmLineList() {
    const TFigureModel& f = host_.Figure();
    // LastSegment is an index, negative for a figure without segments. When segments exist but are
    // all hidden, the list still opens, empty and with a count of 0.
    if (f.LastSegment() < 0) return;
    // An equation refers to the axes of the plane, so it is left out for spatial figures and while
    // the axes are hidden.
    const bool equations = !f.IsThreeDimensional() && host_.AxesShown();
    const auto format = [this](Real v) { return host_.FormatNumber(v); };
    std::string text;
    int count = 0;
    // The limit is tested before a line is begun, so the last line is written whole and the text
    // may end slightly above ListTextLimit. The count in the title is that of the lines written.
    for (int i = 0; i <= f.LastSegment() && text.size() < ListTextLimit; ++i) {
        const TSegmentRec& s = f.segments[i];
        if (!s.shown) continue;
        // Clamped so that a count outside the array's range can't make the loop read past
        // s.points.
        const int n = std::clamp<int>(s.count, 0, MaxPointsOnSegment);
        for (int k = 0; k < n; ++k)
            f.AppendLabel(text, s.points[k]);
        // The first two points determine the line, whatever the number of points on it. Their
        // indices are checked before they are used on f.points.
        if (equations && n >= 2 && f.IsPointIndex(s.points[0]) && f.IsPointIndex(s.points[1])) {
            text += ":   ";
            text += LineEquationText(f.points[s.points[0]], f.points[s.points[1]], format);
        }
        text += ListLineEnd;
        ++count;
    }
    const std::string name = LoadString(StringLines);
    host_.ShowList(TListWindow::Lines, text, Titled(count, StringLines, host_.DocumentName()), name + ".txt");
}

void TListCommands::CmCircleList() {
    const TFigureModel& f = host_.Figure();
    if (f.LastCircle() < 0) return;
    const bool axes = host_.AxesShown();
    std::string text, line;
    int count = 0;
    for (int i = 0; i <= f.LastCircle() && text.size() < ListTextLimit; ++i) {
        if (!f.circles[i].shown) continue;
        // One buffer serves all the circles, so it is emptied to keep the previous description out
        // of this one.
        line.clear();
        host_.DescribeCircle(i, line, false, axes, axes);
        // The description is UTF-8; the list's text is Windows-1252 like the other lists.
        text += Utf8ToCp1252(line);
        text += ListLineEnd;
        ++count;
    }
    const std::string name = LoadString(StringCircles);
    host_.ShowList(TListWindow::Circles, text, Titled(count, StringCircles, host_.DocumentName()),
                   name + ".txt");
}

void TListCommands::CmPointList() {
    const TFigureModel& f = host_.Figure();
    if (f.LastPoint() < 0) return;
    // Coordinates are dropped in a single case, a hyperbolic figure with its axes hidden.
    const bool coordinates = !(f.IsHyperbolic() && !host_.AxesShown());
    const std::string unit = " (" + CpString(StringUnit) + " ";
    std::string text;
    int count = 0;
    bool someUndefined = false;
    // Unlike the other lists, this loop runs to the last point even when the text is full, because
    // someUndefined has to take account of the points beyond the limit too.
    for (int i = 0; i <= f.LastPoint(); ++i) {
        if (!f.defined[i]) {
            someUndefined = true;
            continue;
        }
        if (text.size() >= ListTextLimit) continue;
        f.AppendLabel(text, i);
        if (coordinates) {
            text += " = ";
            host_.PointCoordsText(i, text);
        }
        text += unit + std::to_string(f.defs[i].group) + ")" + ListLineEnd;
        ++count;
    }
    std::string title = std::to_string(count);
    // Points 0 to 9 with two of them undefined give "8/10": the points listed, then all points of
    // the figure. Without undefined points the total is omitted.
    if (someUndefined) title += "/" + std::to_string(f.LastPoint() + 1);
    title += " " + LoadString(StringPoints) + " (" + host_.DocumentName() + ")";
    host_.ShowList(TListWindow::Points, text, title, LoadString(StringPoints) + ".txt");
}

// Shared by the history list (flag 0) and the macro dialog (flag 1); the flag goes unchanged to
// ReplayListing. The description, the replay and the parameter values are added whatever their
// length, and the later sections test the limit per entry, so the result can exceed ListTextLimit.
// Sections without entries leave out their heading as well.
std::string TListCommands::HistoryListingText(int replayFlag) {
    TExprEngine& e = host_.Evaluator();
    std::string text = host_.FigureDescription();
    text += "\r\n\r\n";
    std::string listing;
    host_.ReplayListing(listing, replayFlag);
    text += listing;
    text += "\r\n\r\n";
    text += CpString(StringParameterValues) + ":" + ListLineEnd;
    for (int v = 0; v < TraceVariableCount; ++v) {
        text += TExprEngine::AnimVarName(v);
        text += " = " + host_.FormatNumber(e.AnimVar(v).value) + ListLineEnd;
    }
    text += ListLineEnd;
    const TUserFunctionList& functions = host_.EngineModel().userFunctions;
    if (!functions.Empty()) {
        text += CpString(StringUserFunctions) + ":" + ListLineEnd;
        for (int i = 0; i < functions.Count() && text.size() < ListTextLimit; ++i) {
            // A function has no current value to show, hence the empty value and the zero degree
            // code.
            AppendMeasureCp1252(functions.Line(i), {}, 0, text);
            text += ListLineEnd;
        }
        text += ListLineEnd;
    }
    const TTraceSet& traces = host_.EngineModel().traces;
    if (!traces.Empty()) {
        text += CpString(StringTraces) + ":" + ListLineEnd;
        for (int i = 0; i < traces.Count() && text.size() < ListTextLimit; ++i)
            text += DescribeTrace(traces[i], host_.Figure()) + ListLineEnd;
        text += ListLineEnd;
    }
    const std::vector<TTextLabel>& measures = host_.Figure().measures;
    if (!measures.empty()) {
        text += CpString(StringCurrentMeasures) + ":" + ListLineEnd;
        // Fetched once for the whole loop, and kept unsigned because a code above 127 would be
        // negative in a signed char.
        const auto degree = static_cast<unsigned char>(e.DisplayCharCode(TExprEngine::DegreeChar));
        std::string value;
        for (size_t i = 0; i < measures.size() && text.size() < ListTextLimit; ++i) {
            const TTextLabel& m = measures[i];
            if (!m.shown) continue;
            value.clear();
            e.FormatMeasurement(m.Text(), value);
            // The list is Windows-1252: symbol codes and the degree byte as readable text.
            AppendMeasureCp1252(m.Text(), value, degree, text);
            text += ListLineEnd;
        }
        text += ListLineEnd;
    }
    return text;
}

void TListCommands::CmHistoryList() {
    if (!host_.CheckProtection(HistoryProtectionMask)) return;
    const std::string text = HistoryListingText(0);
    const std::string title =
        LoadString(StringHistory) + " " + LoadString(StringOf) + " " + host_.DocumentName();
    host_.ShowList(TListWindow::History, text, title, LoadString(StringHistory) + ".txt");
}

// --- the macro definition -----------------------------------------------------------------------

TMacroRange TListCommands::TModuleMacroHost::MacroRange() const {
    // Reads the range stored in the model. The dialog's choice waits in chosen until CmDefineMacro
    // copies it back, so cancelling leaves the stored range alone.
    const TMacroDefinition& def = m_.host_.EngineModel().macro;
    return {def.first, def.last};
}

void TListCommands::CmDefineMacro() {
    if (!host_.CheckProtection(HistoryProtectionMask)) return;
    std::string listing = HistoryListingText(1);
    // HistoryListingText may overrun the limit, so the text is cut here. One byte is one character
    // in Windows-1252, so the cut can't split a character.
    if (listing.size() > ListTextLimit) listing.resize(ListTextLimit);
    TFigureModel& f = host_.Figure();
    TMacroDefinition& def = host_.EngineModel().macro;
    std::string given, result;
    f.CommaLabelsText(def.given.data(), given);
    f.CommaLabelsText(def.result.data(), result);
    // Starts from the stored range, so a dialog that leaves chosen untouched writes the same range
    // back at the end.
    macroHost_.chosen = macroHost_.MacroRange();
    TMacDlg dialog(host_.DialogParent(), macroHost_, listing, &given, &result);
    if (dialog.Execute() != IdOk) return;

    std::array<int16_t, MacroListEntries> points;
    const int n = f.ParseDefinedLabels(given, points.data(), MacroListMaxPoints);
    std::string labels;
    // The test of n comes first, so points is not read when nothing was parsed. The code is a
    // message and does not end the command: the lists are stored afterwards, an empty one
    // included.
    if (n == 0 || f.CommaLabelsText(points.data(), labels) == 0) host_.ShowCode(CodeMacroUndefined);
    SetMacroPointList(def.given, std::span<const int16_t>(points.data(), static_cast<size_t>(n)));

    // Room for the marks that follow each label of the text.
    std::array<int16_t, 2 * MacroListMaxPoints + 1> parsed;
    // The return value is the last index used, not a count. Entries 4, mark, 7, mark return 3, and
    // the loop below keeps 4 and 7, so count becomes 2. A negative result skips the loop and
    // stores an empty list.
    const int last = f.ParseLabelList(result, parsed.data(), 2 * MacroListMaxPoints);
    int count = 0;
    for (int i = 0; i <= last && count < MacroListMaxPoints; ++i)
        if (parsed[i] != LabelListMark) points[count++] = parsed[i];
    SetMacroPointList(def.result, std::span<const int16_t>(points.data(), static_cast<size_t>(count)));

    macroCaption_ = BuildMacroCaption(def, f);
    host_.Repaint();
    def.first = macroHost_.chosen.first;
    def.last = macroHost_.chosen.last;
    host_.MarkModified();
}

// --- data -------------------------------------------------------------------------------------------

int TListCommands::CollectDataSample() {
    // Called at every drag step and animation frame: nothing is allocated unless a
    // sample is stored.
    TExprEngine& e = host_.Evaluator();
    TDataSample sample;
    int filled = 0;
    std::array<char, TextLabelTextBytes> formula;
    for (const TTextLabel& m : host_.Figure().measures) {
        if (filled >= DataSampleValues) break;
        if (!IsDataMeasure(m)) continue;
        const std::string_view text = m.Text();
        // Evaluate is given a plain char pointer, while a string_view need not end in a null. The
        // copy on the stack supplies it without allocating, and one byte is held back for it.
        const size_t n = std::min(text.size(), formula.size() - 1);
        std::copy_n(text.data(), n, formula.data());
        formula[n] = '\0';
        TVec3 value;
        e.Evaluate(formula.data(), value);
        // Values are packed in the order of the texts: forms 0, 1, 0 fill four places, x, x, y, x.
        // When a point text meets the last free place, its y is dropped.
        sample.values[filled++] = value.x;
        // A point text takes its two values also when it cannot be evaluated, so
        // that the values stay under their headings.
        if (m.displayForm == 1 && filled < DataSampleValues) sample.values[filled++] = value.y;
    }
    // With no text selected no empty sample is stored. The result is 1 only if StoreDataSample
    // accepted the sample.
    if (filled == 0) return 0;
    return StoreDataSample(host_.DataSamples(), sample) ? 1 : 0;
}

// Walks the measures in the same order and with the same filter as CollectDataSample, and asks for
// two headings for a point text. A change to one of the two methods has to be made in the other.
std::vector<std::string> TListCommands::DataColumnHeadings() {
    std::vector<std::string> headings;
    for (const TTextLabel& m : host_.Figure().measures)
        if (IsDataMeasure(m))
            AppendDataHeadings(headings, m.Text(), m.displayForm == 1, host_.CommandState().columnWidth);
    return headings;
}

void TListCommands::CmDataTable() {
    const std::vector<std::string> headings = DataColumnHeadings();
    const std::vector<TDataSample>& samples = host_.DataSamples();
    // Headings come from the texts selected now, samples from earlier moves, so either can be
    // empty without the other.
    if (headings.empty() || samples.empty()) {
        host_.ShowCode(CodeNothingToShow);
        return;
    }
    const std::string text = DataTableText(headings, samples, host_.CommandState().columnWidth,
                                           [this](Real v) { return host_.FormatNumber(v); });
    const std::string name = LoadString(StringData);
    host_.ShowList(TListWindow::Data, text, name + " " + host_.DocumentName(), name + ".txt");
}

void TListCommands::CmZeroData() {
    std::vector<TDataSample>& samples = host_.DataSamples();
    if (samples.empty()) return;
    if (!host_.AskYes(LoadString(StringCaution), LoadString(StringDeleteData))) return;
    samples.clear();
    host_.UpdateMenu(0);
}

void TListCommands::CmColumnWidth() {
    std::string text = std::to_string(host_.CommandState().columnWidth);
    if (!PromptLine(host_, StringColumnWidth, StringCharacters, text, ColumnWidthChars + 2, true)) return;
    // Parsed as 32 bits so that an entry such as 40000 is refused by the range test instead of
    // wrapping in the cast to int16_t below. With 4 decimals the smallest width accepted is 7; a
    // refused entry leaves the old width in force.
    const std::optional<int32_t> width = ParseIntegerField(text);
    // Narrower columns could not hold a number of the window's format.
    if (!width || *width < host_.Decimals() + 3 || *width > INT16_MAX) {
        host_.ShowCode(CodeOutOfRange);
        return;
    }
    // Headings and table both read this width when the table is built, so samples already
    // collected are laid out anew the next time it is shown.
    host_.CommandState().columnWidth = static_cast<int16_t>(*width);
}

} // namespace kv
