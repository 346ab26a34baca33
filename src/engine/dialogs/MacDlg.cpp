/*
 * Lets the user mark the first and last construction step of a macro in the history listing. The
 * listing is split once into lines_, and the list box is filled in the same order, so a selected
 * index leads back to the line and its step number. Start and stop change only the dialog's own
 * range_. The host's range and the two point texts are written in CanClose, after the range has
 * passed the check of its step types.
 */
#include "engine/dialogs/MacDlg.h"

#include "engine/model/History.h"
#include "kernel/Codepage.h"
#include "kernel/StringIds.h"
#include "platform/CommandTable.h"
#include "platform/Resources.h"

namespace kv {

namespace {

constexpr int StringSteps = 142;

// Steps whose replay in another figure would not give the same construction.
int16_t RefusalOfType(int16_t type) {
    switch (type) {
    case 120:
        return CodeMacroRenamesLabels;
    case 121:
        return CodeMacroTakesMouseData;
    case 144:
        return CodeMacroDeletesLines;
    default:
        // Types up to 80 and type 90 are refused here, while 85, for example, gives 0 and is
        // allowed.
        return type <= 80 || type == 90 ? CodeMacroRandom : int16_t{0};
    }
}

} // namespace

// Empty lines inside the listing are kept, so positions match the list box: "a\r\n\r\nb" gives
// "a", "" and "b".
std::vector<std::string> SplitListingLines(std::string_view listing) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < listing.size()) {
        size_t end = listing.find('\n', start);
        if (end == std::string_view::npos) end = listing.size();
        std::string_view line = listing.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

// Needs at least one digit followed directly by a colon: "07: ..." gives 7, while "12 A" and ": A"
// give -1.
int StepNumberOfLine(std::string_view line) {
    int n = 0;
    size_t i = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
        n = n * 10 + (line[i] - '0');
        // Testing after each digit stops a long run of digits before n can overflow.
        if (n >= MaxHistorySteps) return -1;
    }
    if (i == 0 || i >= line.size() || line[i] != ':') return -1;
    return n;
}

int16_t MacroRangeRefusal(const THistory& history, TMacroRange range) {
    int16_t code = 0;
    for (const TStep& step : history.Steps()) {
        if (step.number < range.first) continue;
        // Stopping here relies on the history holding its steps in ascending number order.
        if (step.number > range.last) break;
        if (int16_t c = RefusalOfType(step.type)) code = c;
    }
    return code;
}

std::string MacroCaption(TMacroRange range) {
    return LoadString(StringMacro) + " = " + LoadString(StringSteps) + " " + std::to_string(range.first) +
           " ... " + std::to_string(range.last);
}

TMacDlg::TMacDlg(TWindow* parent, TMacroHost& host, std::string_view listing, std::string* given,
                 std::string* result)
    : TDlg(parent, "MACDEF"), host_(host), lines_(SplitListingLines(listing)), given_(given), result_(result),
      range_(host.MacroRange()) {}

void TMacDlg::SetupWindow() {
    ClearList(MacroListId);
    for (const std::string& line : lines_)
        AddString(MacroListId, Cp1252ToUtf8(line));
    SetTextLimit(MacroGivenId, MacroPointsTextChars);
    SetTextLimit(MacroResultId, MacroPointsTextChars);
    // The text is cut before conversion, while one character is still one byte.
    SetItemText(MacroGivenId, Cp1252ToUtf8(given_->substr(0, MacroPointsTextChars)));
    SetItemText(MacroResultId, Cp1252ToUtf8(result_->substr(0, MacroPointsTextChars)));
    SetCaption(MacroCaption(range_));
    TDlg::SetupWindow();
}

void TMacDlg::SetupCommands(TCommandTable& table) {
    TDlg::SetupCommands(table);
    table.On(MacroStartId, &TMacDlg::CmStart);
    table.On(MacroStopId, &TMacDlg::CmStop);
}

int TMacDlg::ChosenStep() {
    const int count = ItemCount(MacroListId);
    // A listing of one line needs no selection.
    const int index = count == 1 ? 0 : GetSelIndex(MacroListId);
    const int step = index >= 0 && index < static_cast<int>(lines_.size())
                         ? StepNumberOfLine(lines_[static_cast<size_t>(index)])
                         : -1;
    // A selected heading or continuation line has no step number and gets the same message as no
    // selection.
    if (step < 0) host_.ShowError(CodeMakeSelection);
    return step;
}

void TMacDlg::CmStart() {
    const int step = ChosenStep();
    if (step < 0) return;
    range_.first = static_cast<int16_t>(step);
    // Keeps first <= last: with 3 ... 5, starting at 9 gives 9 ... 9.
    if (range_.last < range_.first) range_.last = range_.first;
    SetCaption(MacroCaption(range_));
}

void TMacDlg::CmStop() {
    const int step = ChosenStep();
    if (step < 0) return;
    range_.last = static_cast<int16_t>(step);
    // The end gives way here, not the start: with 6 ... 9, stopping at 4 gives 6 ... 6.
    if (range_.last < range_.first) range_.last = range_.first;
    SetCaption(MacroCaption(range_));
}

// A refused range returns false before anything is written, so the host's range and the caller's
// texts stay unchanged.
bool TMacDlg::CanClose() {
    if (int16_t code = MacroRangeRefusal(host_.MacroHistory(), range_)) {
        host_.ShowError(code);
        return false;
    }
    host_.SetMacroRange(range_);
    *given_ = Utf8ToCp1252(LimitUtf8(GetItemText(MacroGivenId), MacroPointsTextChars));
    *result_ = Utf8ToCp1252(LimitUtf8(GetItemText(MacroResultId), MacroPointsTextChars));
    return true;
}

} // namespace kv
