/*
 * Turns the text typed in five construction dialogs into history steps. Labels are first resolved
 * to point and line indices, and a failed lookup returns its code before any step is begun.
 * Otherwise BeginStep takes the references, texts and styles are filled in, and a transaction runs
 * the step and commits it with a policy for the view. The parallels, hypercycle and horocycle
 * share one path and differ by step type; the common perpendicular and the point on a polygon
 * build their own steps.
 */
#include "plane/commands/PointCreatorCommands.h"

#include <string_view>

#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "engine/model/Lookups.h"
#include "kernel/Capacities.h"
#include "kernel/LabelCode.h"
#include "kernel/MessageCodes.h"
#include "kernel/Random.h"

namespace kv {

namespace {

constexpr int MaxPolygonPoints = 24;

// The labels as typed, without the blanks and separators the field may end with.
std::string_view TrimmedPair(std::string_view text) {
    // Only the end is trimmed: "A,B; " becomes "A,B". The result is a view into the caller's text,
    // so that text must outlive it.
    while (!text.empty() && (text.back() == ' ' || text.back() == ',' || text.back() == ';'))
        text.remove_suffix(1);
    return text;
}

} // namespace

void TPointCreatorCommands::RegisterDialogs(TDialogCommandTable& table, TModuleOf<TPointCreatorCommands> of) {
    TModuleDialogs<TPointCreatorCommands> d(table, of);
    // clang-format off
    d.On(DialogPointOnPolygon, [](TPointCreatorCommands& m, const TDialogArgs& a) { return m.DoPointOnPolygon(a.texts[0], a.texts[1], a.option); });
    d.On(DialogHypParallels, [](TPointCreatorCommands& m, const TDialogArgs& a) { return m.DoHyperbolicParallel(a.texts[0], a.texts[1]); });
    d.On(DialogHypercycle, [](TPointCreatorCommands& m, const TDialogArgs& a) { return m.DoEquidistantCurve(a.texts[0], a.texts[1]); });
    d.On(DialogHorocycle, [](TPointCreatorCommands& m, const TDialogArgs& a) { return m.DoHorocycle(a.texts[0], a.texts[1]); });
    d.On(DialogCommonPerpendicular, [](TPointCreatorCommands& m, const TDialogArgs& a) { return m.DoCommonPerpendicular(a.texts[0], a.texts[1]); });
    // clang-format on
}

// Marks and entries that are not point indices are skipped, and the first two points left are
// used: "ABC" gives A and B. The outputs mean something only when 0 comes back, since a and b are
// already written when a duplicate or a missing line is reported.
int16_t TPointCreatorCommands::PairLine(std::string_view pair, int16_t& a, int16_t& b, int16_t& line) {
    int16_t parsed[4];
    const int16_t last = host_.Figure().ParseLabelList(pair, parsed, 3);
    int16_t points[3];
    int n = 0;
    for (int i = 0; i <= last && n < 3; ++i)
        if (parsed[i] != LabelListMark && host_.Figure().IsPointIndex(parsed[i])) points[n++] = parsed[i];
    if (n < 2) return CodeNotFound;
    a = points[0];
    b = points[1];
    if (a == b) return CodeDuplicateLabel;
    line = FindLineThrough(host_.Figure(), a, b);
    return line < 0 ? CodeNoSuchSegment : int16_t{0};
}

int16_t TPointCreatorCommands::MakePairPointStep(int16_t type, const std::string& pair,
                                                 const std::string& point) {
    // The point is looked up before the pair, so when both are wrong the point's code is the one
    // shown.
    const int16_t p = host_.Figure().FindLabel(point);
    if (p < 0) return CodeNotFound;
    int16_t a = -1, b = -1, line = -1;
    if (const int16_t code = PairLine(pair, a, b, line)) return code;
    // The order of the references depends on the type: 130 takes the line and the point, 138 puts
    // the pair first, and 119 starts with the point. Steps of one type must keep their order, as
    // the references carry no names.
    TStep& step = type == 130   ? host_.History().BeginStep(type, {line, p})
                  : type == 138 ? host_.History().BeginStep(type, {a, b, line, p})
                                : host_.History().BeginStep(type, {p, a, b, line});
    step.SetTexts(TrimmedPair(pair), {}, {});
    if (type == 119) step.SetStyle(4, host_.Figure().currentStyle);
    TStepTransaction txn = host_.BeginSteps();
    const int16_t code = txn.Run(true);
    txn.Commit(type == 119 ? TCommitPolicy::FitView : TCommitPolicy::Redraw);
    return code;
}

int16_t TPointCreatorCommands::DoHyperbolicParallel(const std::string& pair, const std::string& point) {
    return MakePairPointStep(119, pair, point);
}

int16_t TPointCreatorCommands::DoEquidistantCurve(const std::string& pair, const std::string& point) {
    return MakePairPointStep(130, pair, point);
}

int16_t TPointCreatorCommands::DoHorocycle(const std::string& pair, const std::string& point) {
    return MakePairPointStep(138, pair, point);
}

// Both calls write the same a and b, as only the two line indices go into the step. Both pairs are
// parsed before either code is tested, and the second pair's code wins if both fail.
int16_t TPointCreatorCommands::DoCommonPerpendicular(const std::string& first, const std::string& second) {
    int16_t a = -1, b = -1, l1 = -1, l2 = -1;
    const int16_t code1 = PairLine(first, a, b, l1);
    const int16_t code2 = PairLine(second, a, b, l2);
    if (code2) return code2;
    if (code1) return code1;
    TStep& step = host_.History().BeginStep(139, {l1, l2});
    step.SetTexts(TrimmedPair(first), TrimmedPair(second), {});
    step.SetStyle(3, host_.Figure().currentStyle);
    TStepTransaction txn = host_.BeginSteps();
    const int16_t code = txn.Run(true);
    txn.Commit(TCommitPolicy::Redraw);
    return code;
}

int16_t TPointCreatorCommands::DoPointOnPolygon(const std::string& list, const std::string& parameter,
                                                int mode) {
    TFigureModel& f = host_.Figure();
    // 26 entries, one more than the limit needs, let a list of 25 points be counted and refused
    // instead of being cut to 24.
    int16_t all[MaxPolygonPoints + 2];
    int16_t defined[MaxPolygonPoints + 2];
    const int16_t last = f.ParseLabelList(list, all, MaxPolygonPoints + 1);
    int listed = 0;
    for (int i = 0; i <= last; ++i)
        listed += all[i] != LabelListMark && f.IsPointIndex(all[i]);
    const int n = f.ParseDefinedLabels(list, defined, MaxPolygonPoints + 1);
    int16_t code = 0;
    // Four listed points of which three are defined give listed 4 and n 3, hence CodeNotFound.
    // Refusing n == 0 here also protects the remainder by n below.
    if (n > MaxPolygonPoints || listed > MaxPolygonPoints)
        code = CodeOutOfRange;
    else if (n == 0 || listed != n)
        code = CodeNotFound;
    if (!code) {
        // Drawn once here and kept with the point, so every replay finds it.
        const int slot = f.LastPoint() + 1;
        // The whole part is 0 to n - 1 and the fraction stays between 0.2 and 0.8, clear of whole
        // numbers: with n = 5, a draw of 13 and 0.5 give 3.5. It is stored before the step runs,
        // in the slot after the last point; with the table full, nothing is written.
        if (slot < MaxPoints)
            f.defs[slot].parameter = static_cast<Real>(host_.Random().Next31() % n) +
                                     host_.Random().Uniform(static_cast<Real>(0.2), static_cast<Real>(0.8));
        TStep& step = host_.History().BeginStep(204);
        // n is at most 24 here, and the references keep the order in which the labels were parsed.
        for (int k = 0; k < n; ++k)
            step.refs[k] = defined[k];
        step.SetTexts(list, parameter, {});
        step.variant = mode == 2 ? 1 : 0;
        // Only a kept point moves the view: a refused one leaves the document as it was.
        TStepTransaction txn = host_.BeginSteps();
        code = txn.Run(true);
        txn.Commit(TCommitPolicy::FitView);
    }
    return code;
}

} // namespace kv
