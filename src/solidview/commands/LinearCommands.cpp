#include "solidview/commands/LinearCommands.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/dialogs/DoUndoDlg.h"
#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "engine/model/Lookups.h"
#include "engine/model/StepTypes.h"
#include "framework/CommandIds.h"
#include "kernel/Capacities.h"
#include "kernel/LabelCode.h"
#include "kernel/Records.h"
#include "kernel/StringIds.h"

namespace kv {

namespace {

constexpr int StringNewLinearElements = 722; // "novos elementos lineares"
constexpr int SegmentsFieldSize = 41;
// Entries of the typed label list.
constexpr int SegmentListEntries = 99;

// A run of the parsed list: its first entry and its length.
struct TLabelRun {
    int first;
    int count;
};

// Calls `take` for every run of at least two consecutive defined points; a run ends at
// a sublist's end or at a point not defined. Stops at the first nonzero answer.
template <class Take> int16_t ForEachRun(const TFigureModel& f, const int16_t* list, int last, Take take) {
    int first = 0;
    for (int i = 0; i <= last + 1; ++i) {
        if (i <= last && list[i] != LabelListMark && f.IsPointDefined(list[i])) continue;
        if (i - first >= 2)
            if (const int16_t code = take(TLabelRun{first, i - first})) return code;
        first = i + 1;
    }
    return 0;
}

constexpr int NamesExactlyMost = 5;

} // namespace

bool NamesExactly(TFigureModel& figure, std::string_view text, int n, int16_t* points) {
    if (n < 0 || n > NamesExactlyMost) return false;
    std::array<int16_t, NamesExactlyMost + 2> list{};
    if (figure.ParseDefinedLabels(text, list.data(), n + 1) != n) return false;
    std::copy_n(list.data(), n, points);
    return true;
}

int16_t TLinearCommands::IntersectLinePlane(const std::string& segment, const std::string& plane) {
    TFigureModel& f = host_.Figure();
    const std::string line = UpperCaseCp1252(segment), face = UpperCaseCp1252(plane);
    int16_t p[5];
    if (!NamesExactly(f, face, 3, p + 2) || !NamesExactly(f, line, 2, p)) return CodeInconsistent;
    TStep& step = host_.History().BeginStep(StepTypeIntersectLinePlane, {p[0], p[1], p[2], p[3], p[4]});
    step.SetTexts(line, face, "");
    TStepTransaction txn = host_.BeginSteps();
    const int16_t code = txn.Run(true);
    const bool committed = txn.Commit(TCommitPolicy::Redraw);
    host_.UpdateMenu(1);
    if (!committed) return code > 0 ? code : txn.Code();
    host_.FitViewToFigure();
    return 0;
}

int16_t TLinearCommands::EnterSegments() {
    std::string text;
    if (!host_.AskLine(StringNewLinearElements, StringMakeList, text, SegmentsFieldSize))
        return CodeCannotSave;
    const int16_t code = SegmentsFromText(text);
    // A refused step showed its code already.
    if (code == CodeNotFound || code == CodeOutOfRange) host_.ShowCode(code);
    return code;
}

int16_t TLinearCommands::SegmentsFromText(std::string_view text) {
    TFigureModel& f = host_.Figure();
    std::array<int16_t, SegmentListEntries + 1> list{};
    const int last = f.ParseLabelList(text, list.data(), SegmentListEntries);
    // A run a face cannot hold refuses the whole list before anything is added.
    const int16_t tooLong = ForEachRun(f, list.data(), last, [](TLabelRun run) {
        return run.count > MaxFaceVertices ? CodeOutOfRange : int16_t{0};
    });
    if (tooLong) return tooLong;
    int added = 0;
    const int16_t code = ForEachRun(f, list.data(), last, [&](TLabelRun run) -> int16_t {
        TFaceRec face;
        face.SetVertices(run.count, list.data() + run.first);
        if (FindEqualFace(f, face, f.LastPoint(), f.LastFace()) >= 0) return 0;
        std::string labels;
        for (int k = 0; k < run.count; ++k)
            f.AppendLabel(labels, list[run.first + k]);
        const int16_t made = construction_.AddOrDeleteFace(face, -1, labels);
        if (made == 0) ++added;
        return made;
    });
    if (added > 0) host_.RefreshLinearDialog();
    if (code) return code;
    return added > 0 ? int16_t{0} : CodeNotFound;
}

void TLinearCommands::RegisterDialogs(TDialogCommandTable& table, TModuleOf<TLinearCommands> of) {
    TModuleDialogs<TLinearCommands> d(table, of);
    // clang-format off
    // The line-intersection dialog's "desenhar" meets a segment's line with a plane here.
    d.On(9, [](TLinearCommands& m, const TDialogArgs& a) { return m.IntersectLinePlane(a.texts[0], a.texts[1]); });
    // clang-format on
}

void TLinearCommands::Register(TCommandTable& table, TModuleOf<TLinearCommands> of) {
    using C = TLinearCommands;
    TModuleCommands<C> m(table, of);
    m.EnabledWhen(CmSegmentsId, [](C& c) { return c.host_.Figure().LastPoint() >= 1; });
    m.EnabledWhen(CmIntersectionId, [](C& c) { return c.host_.Figure().LastFace() >= 0; });
}

} // namespace kv
