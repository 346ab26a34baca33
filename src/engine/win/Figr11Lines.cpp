// The line commands: segments, lines and rays from label lists, extensions,
// deletions, perpendiculars, angles, line-line intersections, angle bisectors and
// vector sums, with the do/undo dialogs that collect their input.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "engine/model/Lookups.h"
#include "engine/win/Figr11Win.h"
#include "framework/Dialogs.h"
#include "kernel/LabelCode.h"
#include "platform/Resources.h"

namespace kv {

namespace {

// Commands.
constexpr int CmSegmentsId = 771;
constexpr int CmLinesId = 779;
constexpr int CmRaysId = 792;
constexpr int CmExtensionsId = 772;
constexpr int CmDeleteLinesId = 742;
constexpr int CmDeleteAllLinesId = 1160;
constexpr int CmDeletePointsId = 741;
constexpr int CmPerpendicularBisectorsId = 736;
constexpr int CmPerpendicularId = 776;
constexpr int CmAltitudeId = 670;
constexpr int CmNewAngleId = 774;
constexpr int CmLineIntersectionId = 780;
constexpr int CmBisectAnglesId = 773;
constexpr int CmVectorSumId = 673;

// Strings.
constexpr int MakeListString = 105;         // "faça uma lista"
constexpr int NewSegmentString = 237;       // "segmento novo"
constexpr int NewLineString = 280;          // "nova reta"
constexpr int NewRayString = 279;           // "nova semi-reta"
constexpr int ExtensionsString = 281;       // "extensões on/off"
constexpr int DeleteLineString = 219;       // "apagar reta"
constexpr int DeletePointString = 218;      // "apagar ponto"
constexpr int BisectorSegmentsString = 271; // "segmentos da mediatriz"
constexpr int BisectAnglesString = 282;     // "bissecionar ângulos"
constexpr int VectorSumString = 652;        // "soma de vetores"
constexpr int VectorListString = 651;       // "lista de vetores; ponto base"

// Codes.
constexpr int16_t CodeUnreadable = 1;
constexpr int16_t CodeNotFound = 2;
constexpr int16_t CodeInconsistent = 6;
constexpr int16_t CodeNothingToDo = 9;
constexpr int16_t CodeOutOfBounds = 17;
constexpr int16_t CodeMissingData = 24;
constexpr int16_t CodeNoSuchLine = 105;
constexpr int16_t CodeDuplicate = 122;
constexpr int16_t CodeCollinear = 129;
constexpr int16_t CodeNoSuchSegment = 135;
constexpr int16_t CodeAlreadyDrawn = 137;

// Step types.
constexpr int16_t StepPointOnSegment = 101;
constexpr int16_t StepIntersectLines = 103;
constexpr int16_t StepSegment = 111;
constexpr int16_t StepRetract = 112;
constexpr int16_t StepBisectAngle = 113;
constexpr int16_t StepAngleByValue = 114;
constexpr int16_t StepPerpendicular = 115;
constexpr int16_t StepLine = 116;
constexpr int16_t StepRay = 117;
constexpr int16_t StepDeletePoint = 141;
constexpr int16_t StepDeleteLine = 142;
constexpr int16_t StepDeleteAllSegments = 144;
constexpr int16_t StepVectorSum = 208;

// Dialog commands.
constexpr int16_t DialogAngle = 1;
constexpr int16_t DialogPerpendicular = 3;
constexpr int16_t DialogAltitude = 4;
constexpr int16_t DialogIntersection = 9;

// Line kinds of the perpendicular step.
constexpr int16_t KindParallel = 2;
constexpr int16_t KindPerpendicular = 3;
constexpr int16_t KindAltitude = 4;

// Where the style goes in each step.
constexpr int LineStyleRef = 3;
// The perpendicular step fills references 0 to 4 (point, two line points, line, kind), so its
// style can start no earlier than 5. The angle bisector fills 0 to 2, which is why the other line
// steps can share 3.
constexpr int PerpendicularStyleRef = 5;

// Sizes of the prompts' buffers.
constexpr int ListInputSize = 41;
constexpr int ShortListInputSize = 40;

// Entries the list commands parse.
constexpr int ListEntries = 99;
constexpr int BisectorListEntries = 98;
constexpr int DeleteListEntries = 200;
// Triples of one line-deletion step; its last reference stays -1.
constexpr int TriplesPerDeleteStep = 13;
// Bounds the triples array, not the typed list: at DeleteListEntries the list offers about 200
// neighbouring pairs, so the list ends first.
constexpr int MaxDeleteTriples = 333;
// A vector-sum step holds the count, two points per vector and the base point.
constexpr int MaxVectors = (StepRefCount - 2) / 2;

// A mark stands in the parsed list wherever a token ends, the last one included: "AB CD" becomes
// A, B, mark, C, D, mark, with a last index of 5.
constexpr bool IsMark(int16_t entry) {
    return entry == LabelListMark;
}

// Runs the modal prompt. The string behind the pointer is both the text first shown and the place
// the answer goes, so callers can fill it in beforehand and should use it only when this returns
// true.
bool Prompt(TWindow* parent, int caption, int prompt, std::string& text, int size) {
    TInpDlg dialog(parent, LoadString(caption), LoadString(prompt), &text, size);
    return dialog.Execute() == IdOk;
}

// The first two labels of a line's text (marks between tokens are passed over);
// false when it has fewer.
bool TwoLabels(TFigureModel& figure, std::string_view text, int16_t& a, int16_t& b, int* count = nullptr) {
    // Ten entries are plenty: the first two labels are kept and the rest only counted. With fewer
    // than two labels a and b keep, in part or whole, what the caller put there, so callers start
    // them at -1.
    std::array<int16_t, 10> list{};
    const int last = figure.ParseLabelList(text, list.data(), static_cast<int>(list.size()) - 1);
    int n = 0;
    for (int i = 0; i <= last; ++i) {
        if (IsMark(list[i])) continue;
        if (n == 0) a = list[i];
        if (n == 1) b = list[i];
        ++n;
    }
    // The full count lets a caller insist on exactly two labels, since the result alone also
    // accepts "ABC".
    if (count) *count = n;
    return n >= 2;
}

// Segments, lines or rays between consecutive entries of one token; a pair already
// joined records "já desenhado", shown only after the loop.
int16_t BuildLines(TFigr10Win& w, int16_t type, std::string_view text) {
    std::array<int16_t, ListEntries + 1> list{};
    const int last = w.ParseLabelList(text, list.data(), ListEntries);
    // The parser returns the last index, not a count. One pair with its mark takes entries 0 to 2,
    // so anything below 2 cannot hold a pair.
    if (last < 2) return CodeUnreadable;
    int16_t code = 0;
    for (int i = 0; i < last; ++i) {
        const int16_t a = list[i], b = list[i + 1];
        // A sliding window over neighbours: "ABC DE" gives AB, BC and DE. The pairs that contain a
        // mark drop out here because a mark is no defined point, and so do labels without a point
        // and doubled labels such as "AA".
        if (!w.IsPointDefined(a) || !w.IsPointDefined(b) || a == b) continue;
        if (FindLineThrough(w.Figure(), a, b) >= 0) {
            code = CodeAlreadyDrawn;
            continue;
        }
        // Each pair gets a step and a transaction of its own, finished before the next pair is
        // looked at. In "AB AB" the second token therefore already finds the line that the first
        // one drew.
        w.History().BeginStep(type, {a, b}).SetStyle(LineStyleRef, w.StyleBoxPen());
        TStepTransaction txn = w.BeginSteps();
        code = txn.Run(false);
        txn.Commit(TCommitPolicy::Redraw);
    }
    return code;
}

void AskLines(TFigr10Win& w, int16_t type) {
    // Any type other than a line or a ray falls through to the segment caption, so a new line type
    // needs its own case here.
    const int caption = type == StepLine ? NewLineString : type == StepRay ? NewRayString : NewSegmentString;
    std::string text;
    if (!Prompt(&w, caption, MakeListString, text, ListInputSize)) return;
    const int16_t code = BuildLines(w, type, text);
    // Only positive codes are messages for the user; zero and negative results stay silent.
    // AskList follows the same rule.
    if (code > 0) w.ShowCode(code);
}

// Opens a dialog that stays with the window's dialog collection under its resource name. The
// factory captures its arguments by reference, so it may run only while Open is running; storing
// it for later would leave the references dangling.
void ShowDoUndo(TFigr10Win& w, const char* resource, int16_t command, int16_t undoType,
                const std::string& text1, const std::string& text2) {
    w.Dialogs().Open(resource, [&] {
        return std::make_unique<TDoUndoDlg>(&w, w.DoUndoHost(), resource, command, undoType, text1, text2);
    });
}

} // namespace

// --- the base level's virtuals ---

void TFigr10Win::EnterSegments() {
    AskLines(*this, StepSegment);
}

// Fills the two fields with the labels of two suggested lines. When no such pair can be suggested
// the dialog does not open at all. The pressed button later leads to work on the texts as they
// then stand, not on these suggestions.
void TFigr10Win::ShowLineIntersectionDialog() {
    std::string first, second;
    if (!SuggestLineLabels(Figure(), first, SuggestTwoLines, second)) return;
    ShowDoUndo(*this, "INTLL", DialogIntersection, StepIntersectLines, first, second);
}

// --- commands ---

void TFigr11Win::SetupLineCommands(TCommandTable& table) {
    table.On(CmSegmentsId, &TFigr11Win::CmSegments);
    table.On(CmLinesId, &TFigr11Win::CmLines);
    table.On(CmRaysId, &TFigr11Win::CmRays);
    table.On(CmExtensionsId, &TFigr11Win::CmExtensions);
    table.On(CmDeleteLinesId, &TFigr11Win::CmDeleteLines);
    table.On(CmDeleteAllLinesId, &TFigr11Win::CmDeleteAllLines);
    table.On(CmDeletePointsId, &TFigr11Win::CmDeletePoints);
    table.On(CmPerpendicularBisectorsId, &TFigr11Win::CmPerpendicularBisectors);
    table.On(CmPerpendicularId, &TFigr11Win::CmPerpendicular);
    table.On(CmAltitudeId, &TFigr11Win::CmAltitude);
    table.On(CmNewAngleId, &TFigr11Win::CmNewAngle);
    table.On(CmLineIntersectionId, &TFigr11Win::CmLineIntersection);
    table.On(CmBisectAnglesId, &TFigr11Win::CmBisectAngles);
    table.On(CmVectorSumId, &TFigr11Win::CmVectorSum);
}

// The shared path of the list commands: prompt, hand the text to the given member function, show a
// positive code. The text parameter is the prefilled content; being a copy, it can be overwritten
// by the answer.
void TFigr11Win::AskList(int caption, int prompt, int size,
                         int16_t (TFigr11Win::*operation)(std::string_view), std::string text) {
    if (!Prompt(this, caption, prompt, text, size)) return;
    if (const int16_t code = (this->*operation)(text); code > 0) ShowCode(code);
}

// LastPoint is an index, so the table is full once it reaches MaxPoints - 1. The dialogs whose
// construction may add a point ask this before they open.
bool TFigr11Win::PointTableFull() const {
    return Figure().LastPoint() >= MaxPoints - 1;
}

void TFigr11Win::ShowLineDialog(const char* resource, int16_t command, int16_t undoType,
                                const std::string& text1, const std::string& text2) {
    ShowDoUndo(*this, resource, command, undoType, text1, text2);
}

void TFigr11Win::ConstructLinesFromLabels(int16_t type) {
    AskLines(*this, type);
}

int16_t TFigr11Win::LinesFromText(int16_t type, std::string_view text) {
    return BuildLines(*this, type, text);
}

void TFigr11Win::CmSegments() {
    EnterSegments();
}
void TFigr11Win::CmLines() {
    ConstructLinesFromLabels(StepLine);
}
void TFigr11Win::CmRays() {
    ConstructLinesFromLabels(StepRay);
}

void TFigr11Win::CmExtensions() {
    AskList(ExtensionsString, MakeListString, ListInputSize, &TFigr11Win::ExtensionsFromText);
}

int16_t TFigr11Win::ExtensionsFromText(std::string_view text) {
    std::array<int16_t, ListEntries + 1> list{};
    const int last = ParseLabelList(text, list.data(), ListEntries);
    if (last < 2) return CodeUnreadable;
    // The first code other than 0 ends the loop, and the tokens before it stay carried out.
    int16_t code = 0;
    // One pair per token: entries 0-1, 3-4, ...
    for (int i = 0; i + 1 <= last && code == 0; i += 3) {
        // The fixed stride of 3 relies on two-label tokens. "ABC DE" parses to A, B, C, mark, D,
        // E, mark: the second round reads the mark and D as its pair and ends with CodeNotFound.
        const int16_t a = list[i], b = list[i + 1];
        if (!IsPointDefined(a) || !IsPointDefined(b)) {
            code = CodeNotFound;
        } else if (a == b) {
            code = CodeDuplicate;
        } else if (const int16_t line = FindLineThrough(Figure(), a, b); line < 0) {
            code = CodeNoSuchLine;
        } else {
            // The sign tells at which end the extension is switched.
            const TSegmentRec& s = Figure().segments[line];
            // The typed order chooses the end. On a line whose points run A, C, B, typing "AB"
            // gives 2 - 0 = 2 and "BA" gives 0 - 2 = -2. The size of the difference depends on the
            // points between, so only the sign is a dependable signal.
            const auto end = static_cast<int16_t>(s.IndexOf(b) - s.IndexOf(a));
            History().BeginStep(StepRetract, {end, line});
            TStepTransaction txn = BeginSteps();
            code = txn.Run(false);
            txn.Commit(TCommitPolicy::Redraw);
        }
    }
    return code;
}

void TFigr11Win::CmDeleteLines() {
    AskList(DeleteLineString, MakeListString, ListInputSize, &TFigr11Win::DeleteLinesFromText);
}

int16_t TFigr11Win::DeleteLinesFromText(std::string_view text) {
    std::array<int16_t, DeleteListEntries + 1> list{};
    const int last = ParseLabelList(text, list.data(), DeleteListEntries);
    if (last < 2) return CodeUnreadable;
    // The work is split in two passes: the first gathers every pair with its line index while the
    // figure is still unchanged, the second packs the triples into steps and runs them.
    std::array<int16_t, 3 * MaxDeleteTriples> triples{};
    int count = 0;
    for (int i = 0; i < last && count < MaxDeleteTriples; ++i) {
        const int16_t a = list[i], b = list[i + 1];
        if (!IsPointDefined(a) || !IsPointDefined(b) || a == b) continue;
        const int16_t line = FindLineThrough(Figure(), a, b);
        // A pair that no line joins is passed over without a code, unlike in ExtensionsFromText,
        // where it ends the command.
        if (line < 0) continue;
        triples[3 * count] = a;
        triples[3 * count + 1] = b;
        triples[3 * count + 2] = line;
        ++count;
    }
    int16_t shown = 0;
    for (int first = 0; first < count; first += TriplesPerDeleteStep) {
        // Every reference starts at -1, which ends the list of a step not full.
        TStep& step = History().BeginStep(StepDeleteLine);
        // With 30 triples the steps take 13, 13 and 4. The last one copies 12 references and
        // leaves the rest at -1.
        const int n = std::min(TriplesPerDeleteStep, count - first);
        std::copy_n(triples.begin() + 3 * first, 3 * n, step.refs);
        // A split list puts the whole typed text on each of its steps, not just the labels that
        // step deletes.
        step.SetText(text);
        TStepTransaction txn = BeginSteps();
        const int16_t code = txn.Run(false);
        // A step that Commit keeps counts as done, whatever its run returned. Only the positive
        // code of a refused step is reported, and a later refusal replaces an earlier one.
        if (!txn.Commit(TCommitPolicy::KeepUnlessNoRoom) && code > 0) shown = code;
    }
    return shown;
}

void TFigr11Win::CmDeleteAllLines() {
    // The step carries no references, since it concerns the whole figure; it runs at once, without
    // a prompt.
    History().BeginStep(StepDeleteAllSegments);
    TStepTransaction txn = BeginSteps();
    const int16_t code = txn.Run(false);
    if (!txn.Commit(TCommitPolicy::KeepUnlessNoRoom) && code > 0) ShowCode(code);
}

void TFigr11Win::CmDeletePoints() {
    AskList(DeletePointString, MakeListString, ListInputSize, &TFigr11Win::DeletePointsFromText);
}

int16_t TFigr11Win::DeletePointsFromText(std::string_view text) {
    std::array<int16_t, ListEntries + 1> list{};
    const int last = ParseLabelList(text, list.data(), ListEntries);
    int16_t code = 0;
    bool made = false;
    for (int i = 0; i <= last; ++i) {
        const int16_t p = list[i];
        // Marks and entries that are no point index are skipped here. There is no minimum length
        // as in the line commands: one label is a complete request, and an empty list simply ends
        // in CodeNothingToDo.
        if (!Figure().IsPointIndex(p)) continue;
        // A positive answer means the point has to stay. Its code is remembered while the other
        // points of the list are still handled, so one refusal does not stop the command.
        if (const int16_t needed = PointNeeded(p); needed > 0) {
            code = needed;
            continue;
        }
        // The label is fetched before the step runs, while the point is still there to be named,
        // and travels with the step as its text.
        std::string label;
        LabelOf(p, label);
        History().BeginStep(StepDeletePoint, {p}).SetText(label);
        TStepTransaction txn = BeginSteps();
        const int16_t result = txn.Run(false);
        txn.Commit(TCommitPolicy::Redraw);
        made = true;
        if (result != 0) code = result;
    }
    // Reports an empty request only if nothing was attempted and no other code explains why.
    if (code == 0 && !made) code = CodeNothingToDo;
    return code;
}

int16_t TFigr11Win::MouseDeletePoint(int point) {
    // -1 tells the caller that deleting by mouse is switched off. It differs from 0, a deletion
    // carried out, and from the positive codes, which are messages.
    if (!MouseDeleteAllowed()) return -1;
    if (const int16_t needed = PointNeeded(point); needed > 0) return needed;
    std::string label;
    LabelOf(point, label);
    History().BeginStep(StepDeletePoint, {static_cast<int16_t>(point)}).SetText(label);
    TStepTransaction txn = BeginSteps();
    const int16_t code = txn.Run(false);
    return txn.Commit(TCommitPolicy::KeepUnlessNoRoom) ? int16_t{0} : code;
}

// The mouse counterpart of DeleteLinesFromText for a single triple. The caller has already found
// the line and two points on it, so nothing is looked up again, and the step text is built from
// the labels instead of typed input.
int16_t TFigr11Win::MouseDeleteLine(int a, int b, int line) {
    std::string labels;
    LabelOf(a, labels);
    LabelOf(b, labels);
    History()
        .BeginStep(StepDeleteLine,
                   {static_cast<int16_t>(a), static_cast<int16_t>(b), static_cast<int16_t>(line)})
        .SetText(labels);
    TStepTransaction txn = BeginSteps();
    const int16_t code = txn.Run(false);
    return txn.Commit(TCommitPolicy::KeepUnlessNoRoom) ? int16_t{0} : code;
}

void TFigr11Win::CmPerpendicularBisectors() {
    if (Figure().LastSegment() < 0) return;
    AskList(BisectorSegmentsString, MakeListString, ShortListInputSize,
            &TFigr11Win::PerpendicularBisectorsFromText);
}

int16_t TFigr11Win::PerpendicularBisectorsFromText(std::string_view text) {
    std::array<int16_t, BisectorListEntries + 1> list{};
    const int last = ParseLabelList(text, list.data(), BisectorListEntries);
    if (last < 2) return CodeUnreadable;
    int16_t code = 0;
    for (int i = 0; i + 1 <= last && code == 0; i += 3) {
        const int16_t a = list[i], b = list[i + 1];
        // Undefined labels and a missing line both collapse to -1, so one test below covers them.
        // The conditional also keeps FindLineThrough from being called with an undefined point.
        const int16_t line =
            IsPointDefined(a) && IsPointDefined(b) ? FindLineThrough(Figure(), a, b) : int16_t{-1};
        if (line < 0) {
            code = CodeUnreadable;
            break;
        }
        // The midpoint; a midpoint that fails is not kept (its perpendicular would
        // name a point that is not there).
        History().BeginStep(StepPointOnSegment, {a, b, line}).SetText("0.5");
        TStepTransaction midpoint = BeginSteps();
        code = midpoint.Run(false);
        if (!midpoint.Commit(TCommitPolicy::Quiet)) {
            // After a refusal the transaction's own code is taken instead of the run's result, as
            // the commit itself may be what failed.
            code = midpoint.Code();
            break;
        }
        // The midpoint step has just appended its point, so the last index is the midpoint. It has
        // to be read before the next step runs, because that step can append points too.
        const auto mid = Figure().LastPoint();
        TStep& perpendicular = History().BeginStep(StepPerpendicular, {mid, a, b, line, KindPerpendicular});
        perpendicular.SetStyle(PerpendicularStyleRef, StyleBoxPen());
        TStepTransaction foot = BeginSteps();
        foot.Run(false);
        foot.Commit(TCommitPolicy::KeepUnlessNoRoom);
    }
    // Runs after an early break as well: pairs handled before the failing one are already in the
    // figure and still need fitting and drawing. The midpoints were committed quietly, so the
    // display catches up here.
    FitViewToFigure(true);
    InvalidateBuffer(2);
    Invalidate();
    return code;
}

void TFigr11Win::CmBisectAngles() {
    AskList(BisectAnglesString, MakeListString, ShortListInputSize, &TFigr11Win::BisectAnglesFromText);
}

int16_t TFigr11Win::BisectAnglesFromText(std::string_view text) {
    std::array<int16_t, ListEntries + 1> list{};
    const int last = ParseLabelList(text, list.data(), ListEntries);
    // Three labels and their mark take entries 0 to 3, so a smaller last index cannot hold an
    // angle.
    if (last < 3) return CodeUnreadable;
    int16_t code = 0;
    // One triple per token: entries 0-2, 4-6, ...
    for (int i = 0; i + 2 <= last && code == 0; i += 4) {
        const int16_t a = list[i], v = list[i + 1], c = list[i + 2];
        // A triple with an undefined label is skipped and the loop goes on, whereas a code other
        // than 0 from a step stops it. The middle label is passed in the middle, so the typed
        // order matters.
        if (!IsPointDefined(a) || !IsPointDefined(v) || !IsPointDefined(c)) continue;
        History().BeginStep(StepBisectAngle, {a, v, c}).SetStyle(LineStyleRef, StyleBoxPen());
        TStepTransaction txn = BeginSteps();
        code = txn.Run(false);
        txn.Commit(TCommitPolicy::Redraw);
    }
    return code;
}

void TFigr11Win::CmVectorSum() {
    // The prefilled text shows the expected form: vectors of two labels each, a semicolon, then
    // the base point.
    AskList(VectorSumString, VectorListString, ShortListInputSize, &TFigr11Win::VectorSumFromText,
            "AB CD; E");
}

int16_t TFigr11Win::VectorSumFromText(std::string_view text) {
    // The semicolon is looked for in the raw text because the parsed list marks only the ends of
    // tokens and cannot show which separator stood there.
    if (text.find(';') == std::string_view::npos) return CodeNotFound;
    std::array<int16_t, ListEntries + 1> list{};
    const int last = ParseLabelList(text, list.data(), ListEntries);
    int16_t code = 0;
    if (last < 4) code = CodeMissingData;
    // This test comes second and overrules the first. A last index of 3 ends as CodeInconsistent,
    // while a lone label with its mark (last index 1) passes the division and keeps
    // CodeMissingData.
    if ((last - 1) % 3 != 0) code = CodeInconsistent;
    if (code != 0) return code;
    // "AB CD; E" parses to A, B, mark, C, D, mark, E, mark: the last index is 7 and n = (7 - 1) /
    // 3 = 2. Each vector takes three entries and the base point with its mark the final two.
    const int n = (last - 1) / 3;
    // The parsed list holds up to 32 vectors, the step only MaxVectors.
    if (n > MaxVectors) return CodeOutOfBounds;
    TStep& step = History().BeginStep(StepVectorSum, {static_cast<int16_t>(n)});
    for (int k = 0; k < n; ++k) {
        // The marks are dropped on the way. For "AB CD; E" the references become 2, A, B, C, D, E,
        // with the base point at 2 * 2 + 1 = 5.
        step.refs[1 + 2 * k] = list[3 * k];
        step.refs[2 + 2 * k] = list[3 * k + 1];
    }
    step.refs[2 * n + 1] = list[3 * n];
    // Starts at 1 because reference 0 is the count. A badly grouped list whose length happens to
    // fit is caught here too, since a mark then lands where a point belongs.
    for (int k = 1; k <= 2 * n + 1; ++k)
        if (!IsPointDefined(step.refs[k])) {
            // The step has begun but not run, so it must be dropped; otherwise the history would
            // keep a pending step that names undefined points.
            History().DropPending();
            return CodeInconsistent;
        }
    step.SetText(UpperCaseCp1252(text));
    TStepTransaction txn = BeginSteps();
    code = txn.Run(false);
    if (!txn.Commit(TCommitPolicy::Redraw)) return code;
    RefreshLinearDialog();
    ProjectPoints(Figure().LastPoint());
    return 0;
}

// --- the do/undo dialogs ---

void TFigr11Win::CmPerpendicular() {
    std::string line, unused;
    if (PointTableFull() || !SuggestLineLabels(Figure(), line, SuggestOneLine, unused)) return;
    std::string point;
    // The newest point is offered as the one the perpendicular goes through; the user can type
    // another.
    LabelOf(Figure().LastPoint(), point);
    ShowLineDialog("PERP", DialogPerpendicular, StepPerpendicular, line, point);
}

void TFigr11Win::CmAltitude() {
    std::string line, point;
    // Differs from CmPerpendicular in asking for a line and a point that suit each other. Both
    // dialogs work with the same step type, and the dialog command tells them apart.
    if (PointTableFull() || !SuggestLineLabels(Figure(), line, SuggestLineAndPoint, point)) return;
    ShowLineDialog("ALTI", DialogAltitude, StepPerpendicular, line, point);
}

void TFigr11Win::CmNewAngle() {
    std::string line, unused;
    if (PointTableFull() || !SuggestLineLabels(Figure(), line, SuggestOneLine, unused)) return;
    // The second text is the starting value of the angle field, not a label.
    ShowLineDialog("DRANG", DialogAngle, StepAngleByValue, line, "60.0");
}

void TFigr11Win::CmLineIntersection() {
    ShowLineIntersectionDialog();
}

int16_t TFigr11Win::DoLineThroughPoint(const std::string& lineText, const std::string& pointText, int kind) {
    const int16_t p = FindLabel(pointText);
    int16_t a = -1, b = -1;
    // The point is tested before the line text is parsed, and either failure gives the same code,
    // so the dialog cannot tell which field was at fault.
    if (p < 0 || !TwoLabels(Figure(), lineText, a, b)) return CodeNotFound;
    if (a == b) return CodeDuplicate;
    const int16_t line = FindLineThrough(Figure(), a, b);
    if (line < 0) return CodeNoSuchSegment;
    // A parallel through a point of the line would be that line again, and an altitude from such a
    // point would have no length. A perpendicular may well be raised there, as
    // PerpendicularBisectorsFromText does at the midpoint.
    if ((kind == KindParallel || kind == KindAltitude) && Figure().segments[line].IndexOf(p) >= 0)
        return CodeCollinear;
    TStep& step = History().BeginStep(StepPerpendicular, {p, a, b, line, static_cast<int16_t>(kind)});
    step.SetStyle(PerpendicularStyleRef, StyleBoxPen());
    step.SetText(pointText);
    TStepTransaction txn = BeginSteps();
    const int16_t code = txn.Run(false);
    // A refused step whose run returned 0 is turned into -1, because the caller reads 0 as
    // success.
    if (!txn.Commit(TCommitPolicy::Redraw)) return code != 0 ? code : int16_t{-1};
    FitViewToFigure(true);
    return 0;
}

// Unlike DoLineThroughPoint it does not ask for an existing line through the two labels: the step
// gets just the points, with the angle carried along as text.
int16_t TFigr11Win::DoAngle(const std::string& lineText, const std::string& angleText) {
    int16_t a = -1, b = -1;
    if (!TwoLabels(Figure(), lineText, a, b)) return CodeUnreadable;
    TStep& step = History().BeginStep(StepAngleByValue, {a, b});
    step.SetStyle(LineStyleRef, StyleBoxPen());
    step.SetText(angleText);
    TStepTransaction txn = BeginSteps();
    const int16_t code = txn.Run(false);
    if (!txn.Commit(TCommitPolicy::Redraw)) return code != 0 ? code : int16_t{-1};
    FitViewToFigure(true);
    return 0;
}

int16_t TFigr11Win::DoIntersection(const std::string& firstText, const std::string& secondText) {
    TFigureModel& figure = Figure();
    int16_t a = -1, b = -1, c = -1, d = -1;
    int n1 = 0, n2 = 0;
    // The results are ignored on purpose in favour of the counts: each field must name exactly two
    // labels, and "ABC" would return true with a count of 3.
    TwoLabels(figure, firstText, a, b, &n1);
    TwoLabels(figure, secondText, c, d, &n2);
    if (n1 != 2 || n2 != 2) return CodeNotFound;
    const int16_t first = FindLineThrough(figure, a, b);
    const int16_t second = FindLineThrough(figure, c, d);
    if (first < 0 || second < 0) return CodeNotFound;
    // References into the segment array. They are used only up to the start of the transaction,
    // since running a step can change the segments.
    const TSegmentRec& l1 = figure.segments[first];
    const TSegmentRec& l2 = figure.segments[second];
    // Each pair in the order of its line's points.
    if (l1.IndexOf(a) > l1.IndexOf(b)) std::swap(a, b);
    // If the line's points run C, E, D and "DC" was typed, the indices 2 and 0 cause a swap to C,
    // D. The step thus looks the same whichever way the labels were entered.
    if (l2.IndexOf(c) > l2.IndexOf(d)) std::swap(c, d);
    TStep& step = History().BeginStep(StepIntersectLines, {a, b, c, d, first, second});
    const bool spherical = figure.IsSpherical();
    int16_t shared[2] = {-1, -1};
    // On a sphere two great circles meet in two opposite points, so a point the lines already
    // share is handed over in reference 6. Without one, or in another geometry, that reference
    // keeps its initial -1.
    if (spherical && FirstTwoCommon(l1.points, l1.count, l2.points, l2.count, shared) > 0)
        step.refs[6] = shared[0];
    TStepTransaction txn = BeginSteps();
    int16_t code = txn.Run(false);
    // -1 and -2 are requests about the display, not failures: the first asks for the view to be
    // refitted, the second for a buffer to be redrawn. Both then count as success.
    if (code == -1) {
        FitViewToFigure(true);
        code = 0;
    } else if (code == -2) {
        InvalidateBuffer(1);
        code = 0;
    }
    // The transaction still holds the raw result of the run. It must learn the cleared code before
    // Commit, which otherwise would judge a display request instead of 0.
    txn.SetCode(code);
    if (!txn.Commit(TCommitPolicy::RedrawAtOnce)) return code != 0 ? code : int16_t{-1};
    return 0;
}

} // namespace kv
