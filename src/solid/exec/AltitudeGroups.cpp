/*
 * Turns a typed label list into foot steps in three stages: AltitudeGroups splits the parsed
 * entries, AltitudeStep makes a step of one group, and RunAltitudeCommand drives both and passes
 * each step to the caller's run. Splitting finishes before the first step runs, so points are
 * checked against the figure as it was at the start.
 */
#include "solid/exec/AltitudeGroups.h"

#include "kernel/LabelCode.h"

namespace kv {

int AltitudeGroups(const TFigureModel& m, const int16_t* list, int last, int kind, TAltitudeGroup* out,
                   int capacity) {
    if (kind != AltitudeOnLine && kind != AltitudeOnPlane) return 0;
    // Kind 1 needs two points, kind 2 three.
    const int size = kind + 1;
    int groups = 0;
    TAltitudeGroup group;
    int count = 0;
    bool sound = true;
    for (int i = 0; i <= last; ++i) {
        const int16_t entry = list[i];
        if (entry == LabelListMark) {
            if (sound && count == size && groups < capacity) out[groups++] = group;
            group = TAltitudeGroup();
            count = 0;
            sound = true;
            continue;
        }
        // Extra entries are counted but not stored, so an overlong group cannot overrun points and
        // still fails the size test: A, B, C with kind 1 gives count 3, not 2, and is skipped.
        if (count < size) group.points[count] = entry;
        ++count;
        if (!m.IsPointDefined(entry)) sound = false;
    }
    // A last group without its end mark.
    if (count > 0 && sound && count == size && groups < capacity) out[groups++] = group;
    return groups;
}

int16_t AltitudeStep(const TAltitudeGroup& g, int kind, int16_t point, TStep& step) {
    const int16_t a = g.points[0], b = g.points[1], c = g.points[2];
    // c is compared only for planes; a line group leaves it at -1.
    if (a == b || (kind == AltitudeOnPlane && (c == a || c == b))) return CodeDuplicateLabel;
    TStep s(kind == AltitudeOnLine ? 402 : 403);
    s.refs[0] = a;
    s.refs[1] = b;
    if (kind == AltitudeOnLine) {
        s.refs[2] = point;
    } else {
        s.refs[2] = c;
        s.refs[3] = point;
    }
    step = s;
    return 0;
}

int16_t RunAltitudeCommand(TFigureModel& m, int kind, std::string_view labels, std::string_view point,
                           const std::function<int16_t(const TStep&)>& run) {
    int16_t list[AltitudeMaxEntries + 1];
    const int last = m.ParseLabelList(labels, list, AltitudeMaxEntries);
    TAltitudeGroup groups[AltitudeMaxEntries];
    const int n = AltitudeGroups(m, list, last, kind, groups, AltitudeMaxEntries);
    if (n == 0) return CodeCannotUnderstand;
    // The point the perpendiculars start from, despite the variable's name. It is looked up once,
    // before any step adds points.
    const int16_t foot = m.FindLabel(point);
    for (int g = 0; g < n; ++g) {
        TStep step;
        // Duplicates are found only when a group's turn comes: with groups A B, C C and D E, the
        // first runs, the second returns the code and the third is not reached.
        if (const int16_t code = AltitudeStep(groups[g], kind, foot, step)) return code;
        if (const int16_t code = run(step)) return code;
    }
    return 0;
}

} // namespace kv
