// The line commands and the command protocol they share with the other modules.

#include "engine/commands/LineCommands.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/dialogs/DoUndoDlg.h"
#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "engine/model/Lookups.h"
#include "engine/model/StepTypes.h"
#include "framework/CommandIds.h"
#include "framework/Dialogs.h"
#include "kernel/Codepage.h"
#include "kernel/LabelCode.h"
#include "kernel/MessageCodes.h"
#include "kernel/StringIds.h"
#include "platform/Resources.h"

namespace kv {

bool PromptLine(TCommandHost& host, int caption, int prompt, std::string& text, int size, bool integer) {
    TInpDlg dialog(host.DialogParent(), LoadString(caption), LoadString(prompt), &text, size);
    if (integer) dialog.AddNumberField(211, TNumberKind::Integer);
    return dialog.Execute() == IdOk;
}

namespace {

// Commands. Segments (771) and the intersection dialog (780) go through the
// window's own operations, which the window registers.
constexpr int CmLinesId = 779;
constexpr int CmRaysId = 792;
constexpr int CmExtensionsId = 772;
constexpr int CmDeleteLinesId = 742;
constexpr int CmDeleteAllLinesId = 1160;
constexpr int CmDeletePointsId = 741;
constexpr int CmPerpendicularBisectorsId = 736;
constexpr int CmPerpendicularId = 776;
constexpr int CmNewAngleId = 774;
constexpr int CmBisectAnglesId = 773;
constexpr int CmVectorSumId = 673;

// Strings.
constexpr int NewLineString = 280;          // "nova reta"
constexpr int NewRayString = 279;           // "nova semi-reta"
constexpr int ExtensionsString = 281;       // "extensões on/off"
constexpr int DeleteLineString = 219;       // "apagar reta"
constexpr int BisectorSegmentsString = 271; // "segmentos da mediatriz"
constexpr int BisectAnglesString = 282;     // "bissecionar ângulos"
constexpr int VectorListString = 651;       // "lista de vetores; ponto base"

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
// The perpendicular step fills references 0..4 (point, two points of the line, line, kind), so its
// style follows at 5; the line and bisector steps use at most 0..2 and have theirs at 3.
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
// A list whose last index is at most 200 gives at most 200 neighbouring pairs, so this bound on
// the triples array is not reached by DeleteLinesFromText.
constexpr int MaxDeleteTriples = 333;
// A vector-sum step holds the count, two points per vector and the base point.
constexpr int MaxVectors = (StepRefCount - 2) / 2;

constexpr bool IsMark(int16_t entry) {
    return entry == LabelListMark;
}

// The first two labels of a line's text (marks between tokens are passed over);
// false when it has fewer.
bool TwoLabels(TFigureModel& figure, std::string_view text, int16_t& a, int16_t& b, int* count = nullptr) {
    std::array<int16_t, 10> list{};
    const int last = figure.ParseLabelList(text, list.data(), static_cast<int>(list.size()) - 1);
    int n = 0;
    for (int i = 0; i <= last; ++i) {
        if (IsMark(list[i])) continue;
        // Both outputs are written as labels turn up, so with a single label b keeps the caller's
        // value; the callers start both at -1. Labels past the second only raise the count.
        if (n == 0) a = list[i];
        if (n == 1) b = list[i];
        ++n;
    }
    if (count) *count = n;
    return n >= 2;
}

} // namespace

// Rows 2 to 4 share DoLineThroughPoint and differ only in the kind, whose numbers match the dialog
// types. Text 0 is the line and text 1 the point; for the angle, text 1 is the value.
void TLineCommands::RegisterDialogs(TDialogCommandTable& table, TModuleOf<TLineCommands> of) {
    TModuleDialogs<TLineCommands> d(table, of);
    // clang-format off
    d.On(DialogAngle, [](TLineCommands& m, const TDialogArgs& a) { return m.DoAngle(a.texts[0], a.texts[1]); });
    d.On(2, [](TLineCommands& m, const TDialogArgs& a) { return m.DoLineThroughPoint(a.texts[0], a.texts[1], KindParallel); });
    d.On(DialogPerpendicular, [](TLineCommands& m, const TDialogArgs& a) { return m.DoLineThroughPoint(a.texts[0], a.texts[1], KindPerpendicular); });
    d.On(DialogAltitude, [](TLineCommands& m, const TDialogArgs& a) { return m.DoLineThroughPoint(a.texts[0], a.texts[1], KindAltitude); });
    d.On(DialogIntersection, [](TLineCommands& m, const TDialogArgs& a) { return m.DoIntersection(a.texts[0], a.texts[1]); });
    // clang-format on
}

void TLineCommands::Register(TCommandTable& table, TModuleOf<TLineCommands> of) {
    TModuleCommands<TLineCommands> m(table, of);
    m.On(CmLinesId, &TLineCommands::CmLines);
    m.On(CmRaysId, &TLineCommands::CmRays);
    m.On(CmExtensionsId, &TLineCommands::CmExtensions);
    m.On(CmDeleteLinesId, &TLineCommands::CmDeleteLines);
    m.On(CmDeleteAllLinesId, &TLineCommands::CmDeleteAllLines);
    m.On(CmDeletePointsId, &TLineCommands::CmDeletePoints);
    m.On(CmPerpendicularBisectorsId, &TLineCommands::CmPerpendicularBisectors);
    m.On(CmPerpendicularId, &TLineCommands::CmPerpendicular);
    m.On(CmAltitudeId, &TLineCommands::CmAltitude);
    m.On(CmNewAngleId, &TLineCommands::CmNewAngle);
    m.On(CmBisectAnglesId, &TLineCommands::CmBisectAngles);
    m.On(CmVectorSumId, &TLineCommands::CmVectorSum);
}

bool TLineCommands::PointTableFull() {
    // Points are numbered from 0, so a last point of MaxPoints - 1 means that no slot is left. The
    // dialogs that go on to add a point are not opened then.
    return host_.Figure().LastPoint() >= MaxPoints - 1;
}

// --- segments, lines and rays ---

int16_t TLineCommands::LinesFromText(int16_t type, std::string_view text) {
    // A pair already joined records "já desenhado", shown only after the loop.
    TFigureModel& f = host_.Figure();
    std::array<int16_t, ListEntries + 1> list{};
    const int last = f.ParseLabelList(text, list.data(), ListEntries);
    // A mark closes each token, the last one too: "AB" parses to A, B, mark, which makes last 2.
    // Anything shorter cannot hold a pair.
    if (last < 2) return CodeCannotUnderstand;
    int16_t code = 0;
    for (int i = 0; i < last; ++i) {
        const int16_t a = list[i], b = list[i + 1];
        // Neighbours are joined, so "ABC" draws AB and BC, while in "AB CD" the pairs that contain
        // the mark are dropped here. The test must come before BeginStep, or a skipped pair would
        // leave a step pending.
        if (!f.IsPointDefined(a) || !f.IsPointDefined(b) || a == b) continue;
        // Looked up afresh for each pair, so a line committed earlier in this loop counts: in
        // "ABA" the second pair finds the line the first one drew.
        if (FindLineThrough(f, a, b) >= 0) {
            code = CodeAlreadyDrawn;
            continue;
        }
        host_.History().BeginStep(type, {a, b}).SetStyle(LineStyleRef, host_.StyleBoxPen());
        TStepTransaction txn = host_.BeginSteps();
        // Each run overwrites the code, so the answer is that of the last pair handled: if AB
        // exists already and BC is then drawn with code 0, "ABC" returns 0.
        code = txn.Run(false);
        txn.Commit(TCommitPolicy::Redraw);
    }
    return code;
}

void TLineCommands::ConstructLinesFromLabels(int16_t type) {
    const int caption = type == StepTypeLine  ? NewLineString
                        : type == StepTypeRay ? NewRayString
                                              : StringNewSegment;
    AskList(host_, caption, StringMakeList, ListInputSize,
            [this, type](std::string_view text) { return LinesFromText(type, text); });
}

void TLineCommands::CmSegments() {
    ConstructLinesFromLabels(StepTypeSegment);
}

void TLineCommands::CmLines() {
    ConstructLinesFromLabels(StepTypeLine);
}

void TLineCommands::CmRays() {
    ConstructLinesFromLabels(StepTypeRay);
}

// --- extensions and deletions ---

void TLineCommands::CmExtensions() {
    AskList(host_, ExtensionsString, StringMakeList, ListInputSize,
            [this](std::string_view text) { return ExtensionsFromText(text); });
}

int16_t TLineCommands::ExtensionsFromText(std::string_view text) {
    TFigureModel& f = host_.Figure();
    std::array<int16_t, ListEntries + 1> list{};
    const int last = f.ParseLabelList(text, list.data(), ListEntries);
    if (last < 2) return CodeCannotUnderstand;
    int16_t code = 0;
    // One pair per token: entries 0-1, 3-4, ...
    for (int i = 0; i + 1 <= last && code == 0; i += 3) {
        const int16_t a = list[i], b = list[i + 1];
        if (!f.IsPointDefined(a) || !f.IsPointDefined(b)) {
            code = CodeNotFound;
        } else if (a == b) {
            code = CodeDuplicateLabel;
        } else if (const int16_t line = FindLineThrough(f, a, b); line < 0) {
            code = CodeNoSuchLine;
        } else {
            // The sign tells at which end the extension is switched.
            const TSegmentRec& s = f.segments[line];
            // On a line with points A, M, B in that order, typing "AB" gives 2 - 0 = 2 and "BA"
            // gives -2, so the order of the two labels chooses the end. It cannot be 0, since a ==
            // b was refused above.
            const auto end = static_cast<int16_t>(s.IndexOf(b) - s.IndexOf(a));
            host_.History().BeginStep(StepTypeRetractSegment, {end, line});
            TStepTransaction txn = host_.BeginSteps();
            code = txn.Run(false);
            txn.Commit(TCommitPolicy::Redraw);
        }
    }
    return code;
}

void TLineCommands::CmDeleteLines() {
    AskList(host_, DeleteLineString, StringMakeList, ListInputSize,
            [this](std::string_view text) { return DeleteLinesFromText(text); });
}

int16_t TLineCommands::DeleteLinesFromText(std::string_view text) {
    TFigureModel& f = host_.Figure();
    std::array<int16_t, DeleteListEntries + 1> list{};
    const int last = f.ParseLabelList(text, list.data(), DeleteListEntries);
    if (last < 2) return CodeCannotUnderstand;
    std::array<int16_t, 3 * MaxDeleteTriples> triples{};
    int count = 0;
    // Pairs overlap as in LinesFromText, so "ABC" names the lines AB and BC. Pairs that name no
    // line are passed over without a code; if none is left, no step is built and 0 is returned.
    for (int i = 0; i < last && count < MaxDeleteTriples; ++i) {
        const int16_t a = list[i], b = list[i + 1];
        if (!f.IsPointDefined(a) || !f.IsPointDefined(b) || a == b) continue;
        const int16_t line = FindLineThrough(f, a, b);
        if (line < 0) continue;
        triples[3 * count] = a;
        triples[3 * count + 1] = b;
        triples[3 * count + 2] = line;
        ++count;
    }
    int16_t shown = 0;
    for (int first = 0; first < count; first += TriplesPerDeleteStep) {
        // Every reference starts at -1, which ends the list of a step not full.
        TStep& step = host_.History().BeginStep(StepTypeDeleteLine);
        // Thirty lines, for instance, make steps of 13, 13 and 4 triples; the last one fills 12
        // references. Each step carries the whole typed text.
        const int n = std::min(TriplesPerDeleteStep, count - first);
        std::copy_n(triples.begin() + 3 * first, 3 * n, step.refs);
        step.SetText(text);
        TStepTransaction txn = host_.BeginSteps();
        const int16_t code = txn.Run(false);
        // A code counts only when its step was not kept, and a refused step does not stop the ones
        // after it; the last such code is the one returned.
        if (!txn.Commit(TCommitPolicy::KeepUnlessNoRoom) && code > 0) shown = code;
    }
    return shown;
}

void TLineCommands::CmDeleteAllLines() {
    host_.History().BeginStep(StepTypeDeleteAllSegments);
    // The result is dropped: this command has no text to ask for and shows no code.
    host_.BeginSteps().RunAndCommit(TCommitPolicy::KeepUnlessNoRoom, false);
}

void TLineCommands::CmDeletePoints() {
    AskList(host_, StringDeletePoint, StringMakeList, ListInputSize,
            [this](std::string_view text) { return DeletePointsFromText(text); });
}

int16_t TLineCommands::DeletePointsFromText(std::string_view text) {
    TFigureModel& f = host_.Figure();
    std::array<int16_t, ListEntries + 1> list{};
    const int last = f.ParseLabelList(text, list.data(), ListEntries);
    int16_t code = 0;
    bool made = false;
    for (int i = 0; i <= last; ++i) {
        const int16_t p = list[i];
        // Marks and unknown labels are skipped here without a code; if nothing else is in the
        // list, the answer is CodeNothingToDo at the end.
        if (!f.IsPointIndex(p)) continue;
        // A point the host reports as still needed is refused before its step is begun, and the
        // loop goes on with the next label.
        if (const int16_t needed = host_.PointNeeded(p); needed > 0) {
            code = needed;
            continue;
        }
        std::string label;
        // The label is read while the point still exists, since the step's text has to name it
        // after the deletion.
        f.LabelOf(p, label);
        host_.History().BeginStep(StepTypeDeletePoint, {p}).SetText(label);
        TStepTransaction txn = host_.BeginSteps();
        const int16_t result = txn.Run(false);
        txn.Commit(TCommitPolicy::Redraw);
        made = true;
        // Unlike in LinesFromText, a later success does not clear an earlier code: if the first
        // point is refused and the second deleted, the refusal is still returned.
        if (result != 0) code = result;
    }
    if (code == 0 && !made) code = CodeNothingToDo;
    return code;
}

int16_t TLineCommands::MouseDeletePoint(int point) {
    // The negative answer means refused with nothing to show, as the command protocol shows
    // positive codes only.
    if (!host_.MouseDeleteAllowed()) return -1;
    if (const int16_t needed = host_.PointNeeded(point); needed > 0) return needed;
    std::string label;
    host_.Figure().LabelOf(point, label);
    host_.History().BeginStep(StepTypeDeletePoint, {static_cast<int16_t>(point)}).SetText(label);
    TStepTransaction txn = host_.BeginSteps();
    const int16_t code = txn.Run(false);
    // A step that was kept answers 0 even if its run gave a code; the run's code is passed on only
    // when the commit refused the step.
    return txn.Commit(TCommitPolicy::KeepUnlessNoRoom) ? int16_t{0} : code;
}

int16_t TLineCommands::MouseDeleteLine(int a, int b, int line) {
    std::string labels;
    host_.Figure().LabelOf(a, labels);
    host_.Figure().LabelOf(b, labels);
    // One triple in the layout DeleteLinesFromText uses (two points, then the line); the
    // references after it stay at -1, which ends the list.
    host_.History()
        .BeginStep(StepTypeDeleteLine,
                   {static_cast<int16_t>(a), static_cast<int16_t>(b), static_cast<int16_t>(line)})
        .SetText(labels);
    TStepTransaction txn = host_.BeginSteps();
    const int16_t code = txn.Run(false);
    return txn.Commit(TCommitPolicy::KeepUnlessNoRoom) ? int16_t{0} : code;
}

// --- bisectors and vector sums ---

void TLineCommands::CmPerpendicularBisectors() {
    if (host_.Figure().LastSegment() < 0) return;
    AskList(host_, BisectorSegmentsString, StringMakeList, ShortListInputSize,
            [this](std::string_view text) { return PerpendicularBisectorsFromText(text); });
}

// Each pair makes two steps: a point at parameter 0.5 of the segment, then a perpendicular through
// it. The second refers to the first by index, so the midpoint must be committed before the
// perpendicular is built.
int16_t TLineCommands::PerpendicularBisectorsFromText(std::string_view text) {
    TFigureModel& f = host_.Figure();
    std::array<int16_t, BisectorListEntries + 1> list{};
    const int last = f.ParseLabelList(text, list.data(), BisectorListEntries);
    if (last < 2) return CodeCannotUnderstand;
    int16_t code = 0;
    for (int i = 0; i + 1 <= last && code == 0; i += 3) {
        const int16_t a = list[i], b = list[i + 1];
        // The line is looked up only for two defined points; a mark or an unknown label becomes -1
        // and ends the loop just as a missing line does.
        const int16_t line =
            f.IsPointDefined(a) && f.IsPointDefined(b) ? FindLineThrough(f, a, b) : int16_t{-1};
        if (line < 0) {
            code = CodeCannotUnderstand;
            break;
        }
        // The midpoint; a midpoint that fails is not kept (its perpendicular would
        // name a point that is not there).
        host_.History().BeginStep(StepTypePointOnSegment, {a, b, line}).SetText("0.5");
        TStepTransaction midpoint = host_.BeginSteps();
        code = midpoint.Run(false);
        if (!midpoint.Commit(TCommitPolicy::Quiet)) {
            // Read from the transaction after the commit, so that a refusal by the commit itself
            // is reported and not only a failure of the run.
            code = midpoint.Code();
            break;
        }
        // The midpoint is the newest point only until another step adds one, so its index is taken
        // right after its commit.
        const auto mid = f.LastPoint();
        TStep& perpendicular =
            host_.History().BeginStep(StepTypePerpendicularOrParallel, {mid, a, b, line, KindPerpendicular});
        perpendicular.SetStyle(PerpendicularStyleRef, host_.StyleBoxPen());
        TStepTransaction foot = host_.BeginSteps();
        foot.Run(false);
        foot.Commit(TCommitPolicy::KeepUnlessNoRoom);
    }
    // Done once for all pairs, and also after a failure, because earlier pairs may already have
    // added their bisectors.
    host_.FitViewToFigure();
    host_.RedrawLayer(2);
    return code;
}

void TLineCommands::CmBisectAngles() {
    AskList(host_, BisectAnglesString, StringMakeList, ShortListInputSize,
            [this](std::string_view text) { return BisectAnglesFromText(text); });
}

int16_t TLineCommands::BisectAnglesFromText(std::string_view text) {
    TFigureModel& f = host_.Figure();
    std::array<int16_t, ListEntries + 1> list{};
    const int last = f.ParseLabelList(text, list.data(), ListEntries);
    if (last < 3) return CodeCannotUnderstand;
    int16_t code = 0;
    // One triple per token: entries 0-2, 4-6, ...
    for (int i = 0; i + 2 <= last && code == 0; i += 4) {
        const int16_t a = list[i], v = list[i + 1], c = list[i + 2];
        if (!f.IsPointDefined(a) || !f.IsPointDefined(v) || !f.IsPointDefined(c)) continue;
        host_.History().BeginStep(StepTypeBisectAngle, {a, v, c}).SetStyle(LineStyleRef, host_.StyleBoxPen());
        TStepTransaction txn = host_.BeginSteps();
        code = txn.Run(false);
        txn.Commit(TCommitPolicy::Redraw);
    }
    return code;
}

void TLineCommands::CmVectorSum() {
    AskList(
        host_, StringVectorSum, VectorListString, ShortListInputSize,
        [this](std::string_view text) { return VectorSumFromText(text); }, "AB CD; E");
}

int16_t TLineCommands::VectorSumFromText(std::string_view text) {
    // The semicolon is looked for in the text itself; the arithmetic below sees only entries and
    // marks and counts the base point as the last token.
    if (text.find(';') == std::string_view::npos) return CodeNotFound;
    TFigureModel& f = host_.Figure();
    std::array<int16_t, ListEntries + 1> list{};
    const int last = f.ParseLabelList(text, list.data(), ListEntries);
    int16_t code = 0;
    if (last < 4) code = CodeMissingData;
    // "AB CD; E" parses to A, B, mark, C, D, mark, E, mark: last is 7 and (7 - 1) / 3 gives 2
    // vectors. This test may replace the code set above: a last of 3 ends as CodeInconsistent, a
    // last of 1 as CodeMissingData.
    if ((last - 1) % 3 != 0) code = CodeInconsistent;
    if (code != 0) return code;
    const int n = (last - 1) / 3;
    // The parsed list holds up to 32 vectors, the step only MaxVectors.
    if (n > MaxVectors) return CodeOutOfRange;
    TStep& step = host_.History().BeginStep(StepTypeVectorSum, {static_cast<int16_t>(n)});
    for (int k = 0; k < n; ++k) {
        step.refs[1 + 2 * k] = list[3 * k];
        step.refs[2 + 2 * k] = list[3 * k + 1];
    }
    // For "AB CD; E" reference 0 holds 2, references 1..4 hold A, B, C, D and reference 5 holds E,
    // taken from entry 6.
    step.refs[2 * n + 1] = list[3 * n];
    // This also catches tokens of the wrong length that add up to a valid total: "ABC D; E" has a
    // last of 7 too, but its entry 3 is a mark where a vector should start.
    for (int k = 1; k <= 2 * n + 1; ++k)
        if (!f.IsPointDefined(step.refs[k])) {
            // No transaction has been opened yet that would give the pending step back, so it is
            // dropped by hand.
            host_.History().DropPending();
            return CodeInconsistent;
        }
    step.SetText(UpperCaseCp1252(text));
    TStepTransaction txn = host_.BeginSteps();
    code = txn.Run(false);
    if (!txn.Commit(TCommitPolicy::Redraw)) return code;
    // Valid only after the commit, when the newest point is the one this step made.
    host_.ShowNewPoint(f.LastPoint());
    return 0;
}

// --- the do/undo dialogs ---

void TLineCommands::CmPerpendicular() {
    TFigureModel& f = host_.Figure();
    std::string line, unused;
    if (PointTableFull() || !SuggestLineLabels(f, line, SuggestOneLine, unused)) return;
    std::string point;
    f.LabelOf(f.LastPoint(), point);
    // The undo type is the one step type that parallels, perpendiculars and altitudes share, the
    // same as in CmAltitude. The newest point is offered as the point to draw through.
    host_.ShowDoUndoDialog({"PERP", DialogPerpendicular, StepTypePerpendicularOrParallel, {line, point}});
}

void TLineCommands::CmAltitude() {
    std::string line, point;
    if (PointTableFull() || !SuggestLineLabels(host_.Figure(), line, SuggestLineAndPoint, point)) return;
    host_.ShowDoUndoDialog({"ALTI", DialogAltitude, StepTypePerpendicularOrParallel, {line, point}});
}

void TLineCommands::CmNewAngle() {
    std::string line, unused;
    if (PointTableFull() || !SuggestLineLabels(host_.Figure(), line, SuggestOneLine, unused)) return;
    host_.ShowDoUndoDialog({"DRANG", DialogAngle, StepTypeAngleByValue, {line, "60.0"}});
}

void TLineCommands::ShowIntersectionDialog() {
    std::string first, second;
    if (!SuggestLineLabels(host_.Figure(), first, SuggestTwoLines, second)) return;
    host_.ShowDoUndoDialog({"INTLL", DialogIntersection, StepTypeIntersectLines, {first, second}});
}

int16_t TLineCommands::DoLineThroughPoint(const std::string& lineText, const std::string& pointText,
                                          int kind) {
    TFigureModel& f = host_.Figure();
    const int16_t p = f.FindLabel(pointText);
    int16_t a = -1, b = -1;
    // The line may be typed with more than two labels; the first two decide, so "ABC" is looked up
    // as AB.
    if (p < 0 || !TwoLabels(f, lineText, a, b)) return CodeNotFound;
    if (a == b) return CodeDuplicateLabel;
    const int16_t line = FindLineThrough(f, a, b);
    if (line < 0) return CodeNoSuchSegment;
    // A parallel or an altitude needs its point off the line. A perpendicular may start on it, as
    // PerpendicularBisectorsFromText does with the midpoint.
    if ((kind == KindParallel || kind == KindAltitude) && f.segments[line].IndexOf(p) >= 0)
        return CodeCollinear;
    TStep& step = host_.History().BeginStep(StepTypePerpendicularOrParallel,
                                            {p, a, b, line, static_cast<int16_t>(kind)});
    step.SetStyle(PerpendicularStyleRef, host_.StyleBoxPen());
    step.SetText(pointText);
    TStepTransaction txn = host_.BeginSteps();
    const int16_t code = txn.Run(false);
    // A refused commit whose run gave 0 must not look like success, so it becomes -1, a failure
    // the dialog table treats as silent.
    if (!txn.Commit(TCommitPolicy::Redraw)) return code != 0 ? code : int16_t{-1};
    host_.FitViewToFigure();
    return 0;
}

int16_t TLineCommands::DoAngle(const std::string& lineText, const std::string& angleText) {
    int16_t a = -1, b = -1;
    if (!TwoLabels(host_.Figure(), lineText, a, b)) return CodeCannotUnderstand;
    TStep& step = host_.History().BeginStep(StepTypeAngleByValue, {a, b});
    step.SetStyle(LineStyleRef, host_.StyleBoxPen());
    // The angle travels as typed text on the step; its value is not read here.
    step.SetText(angleText);
    TStepTransaction txn = host_.BeginSteps();
    const int16_t code = txn.Run(false);
    if (!txn.Commit(TCommitPolicy::Redraw)) return code != 0 ? code : int16_t{-1};
    host_.FitViewToFigure();
    return 0;
}

int16_t TLineCommands::DoIntersection(const std::string& firstText, const std::string& secondText) {
    TFigureModel& figure = host_.Figure();
    int16_t a = -1, b = -1, c = -1, d = -1;
    int n1 = 0, n2 = 0;
    TwoLabels(figure, firstText, a, b, &n1);
    TwoLabels(figure, secondText, c, d, &n2);
    // Stricter than the other dialog operations: exactly two labels for each line, so "ABC" is
    // refused rather than read as AB. The counts are tested instead of the results of TwoLabels,
    // which accept more than two.
    if (n1 != 2 || n2 != 2) return CodeNotFound;
    const int16_t first = FindLineThrough(figure, a, b);
    const int16_t second = FindLineThrough(figure, c, d);
    if (first < 0 || second < 0) return CodeNotFound;
    const TSegmentRec& l1 = figure.segments[first];
    const TSegmentRec& l2 = figure.segments[second];
    // Each pair in the order of its line's points.
    if (l1.IndexOf(a) > l1.IndexOf(b)) std::swap(a, b);
    if (l2.IndexOf(c) > l2.IndexOf(d)) std::swap(c, d);
    TStep& step = host_.History().BeginStep(StepTypeIntersectLines, {a, b, c, d, first, second});
    const bool spherical = figure.IsSpherical();
    int16_t shared[2] = {-1, -1};
    // Great circles meet in two antipodal points, so two lines on the sphere may have a point in
    // common already. The first such point goes along in reference 6, which otherwise stays at -1.
    if (spherical && FirstTwoCommon(l1.points, l1.count, l2.points, l2.count, shared) > 0)
        step.refs[6] = shared[0];
    TStepTransaction txn = host_.BeginSteps();
    int16_t code = txn.Run(false);
    // Here -1 and -2 from the run are not failures: each asks for its own refresh of the view and
    // then counts as 0.
    if (code == -1) {
        // The point lies beyond the view: it grows to show it.
        host_.FitViewToFigure();
        code = 0;
    } else if (code == -2) {
        host_.RedrawLayer(1);
        code = 0;
    }
    // The corrected code must reach the transaction before the commit, which would otherwise go by
    // the run's negative one.
    txn.SetCode(code);
    if (!txn.Commit(TCommitPolicy::RedrawAtOnce)) return code != 0 ? code : int16_t{-1};
    return 0;
}

} // namespace kv
