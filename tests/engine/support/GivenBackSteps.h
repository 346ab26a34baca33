#pragma once
// A step given back leaves the whole window as it was: every table and every field of
// every record up to its end, the label map, the history, the modified marks, the
// window's generator and the bytes a save writes. Steps of every type the kind's own
// commands made are run again as commands run them (one transaction, first execution),
// as they stand and spoiled in the ways steps fail: coincident points, objects the
// figure lacks, formulas that cannot be read, labels of absent points, references
// drawn at random, the other variant. Kept ones grow the figure, so later attempts
// meet a figure made at random; every one given back is compared with the state
// before it.

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/exec/StepTransaction.h"
#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "engine/model/StepTypes.h"
#include "engine/support/FigureSnapshot.h"
#include "kernel/Random.h"
#include "kernel/Records.h"
#include "support/ScriptedMessages.h"

namespace kvtest {

namespace given_back_detail {

inline std::string Bits(kv::Real v) {
    char text[48];
    std::snprintf(text, sizeof text, "%La", v);
    return text;
}

inline std::string Curve(const kv::TModelCurve& c) {
    std::string s = " curve " + std::to_string(c.kind);
    for (const kv::TVec2& p : c.points)
        s += " " + Bits(p.x) + "," + Bits(p.y);
    for (int16_t r : c.refs)
        s += " " + std::to_string(r);
    return s;
}

inline std::string Vec3(const kv::TVec3& v) {
    return " (" + Bits(v.x) + " " + Bits(v.y) + " " + Bits(v.z) + ")";
}

template <class T> std::string Ints(const T* values, int n) {
    std::string s;
    s.reserve(static_cast<size_t>(n) * 4);
    char text[24];
    for (int i = 0; i < n; ++i) {
        text[0] = ' ';
        const auto end = std::to_chars(text + 1, text + sizeof text, values[i]).ptr;
        s.append(text, end);
    }
    return s;
}

inline std::string Pen(const kv::TPenAttr& p) {
    return " pen " + std::to_string(p.colour) + "/" + std::to_string(p.width) + "/" + std::to_string(p.style);
}

inline void Lines(std::vector<std::string>& out, const char* name, const kv::TObjectTable<kv::TSegmentRec>& t,
                  const kv::TObjectTable<kv::TModelCurve>& curves, int last, bool hyperbolic) {
    for (int i = 0; i <= last; ++i) {
        const kv::TSegmentRec& s = t[i];
        out.push_back(std::string(name) + " " + std::to_string(i) + " whole:" +
                      Ints(s.points, kv::MaxPointsOnSegment + 1) + " count " + std::to_string(s.count) +
                      " shown " + std::to_string(s.shown) + " ext " + std::to_string(s.extendedFirst) +
                      std::to_string(s.extendedLast) + Pen(s.pen) + (hyperbolic ? Curve(curves[i]) : ""));
    }
}

} // namespace given_back_detail

// Every field of every record up to each table's end, beyond what FigureLines holds.
inline std::vector<std::string> GivenBackFigureLines(const kv::TFigureModel& f) {
    using namespace given_back_detail;
    std::vector<std::string> out = FigureLines(f);
    // In 3-D windows the plane coordinates are the projection's cache, made again
    // whenever the window projects; the space coordinates are the points.
    if (f.IsThreeDimensional())
        for (std::string& line : out)
            if (line.rfind("point ", 0) == 0 && line.find(": defined ") != std::string::npos) {
                const size_t at = line.find(" at "), def = line.find(" def ");
                if (at != std::string::npos && def != std::string::npos) line.erase(at, def - at);
            }
    const bool hyp = f.IsHyperbolic();
    for (int i = 0; i <= f.LastPoint(); ++i) {
        const kv::TPointAttr& a = f.attrs[i];
        const kv::TPointDef& d = f.defs[i];
        out.push_back("point " + std::to_string(i) + " shown " + std::to_string(a.labelShown) + " mark " +
                      std::to_string(a.mark) + " offset " + std::to_string(a.offsetX) + "," +
                      std::to_string(a.offsetY) + " spare " + std::to_string(d.spare) + " parameter " +
                      Bits(d.parameter) +
                      (f.IsThreeDimensional() ? "" : " visible " + std::to_string(f.visible[i])));
    }
    Lines(out, "segment", f.segments, f.segmentCurves, f.LastSegment(), hyp);
    Lines(out, "hypercycle", f.hypercycles, f.hypercycleCurves, f.LastHypercycle(), hyp);
    Lines(out, "horocycle", f.horocycles, f.horocycleCurves, f.LastHorocycle(), hyp);
    for (int i = 0; i <= f.LastCircle(); ++i) {
        const kv::TCircleRec& c = f.circles[i];
        out.push_back("circle " + std::to_string(i) + " whole:" + Ints(c.points, kv::MaxPointsOnCircle) +
                      " radius " + Bits(f.circleSizes[i].radius) + " extent " +
                      Bits(f.circleSizes[i].extent));
        if (f.IsSpherical()) {
            const kv::TSphCircleFrame& frame = f.circleFrames[i];
            out.push_back("circle " + std::to_string(i) + " frame" + Vec3(frame.centre) + Vec3(frame.radial) +
                          Vec3(frame.binormal) + " " + Bits(frame.height));
        }
    }
    if (f.IsSpherical())
        for (int i = 0; i <= f.LastSegment(); ++i) {
            const kv::TGreatCircleRec& g = f.segmentGreatCircles[i];
            out.push_back("segment " + std::to_string(i) + " great circle" + Vec3(g.start) + Vec3(g.tangent) +
                          Vec3(g.pole) + " " + Bits(g.angle));
        }
    for (int i = 0; i <= f.LastFace(); ++i) {
        const kv::TFaceRec& r = f.faces[i];
        out.push_back("face " + std::to_string(i) + " whole:" + Ints(r.vertices, kv::FaceSlots) + " count " +
                      std::to_string(r.count) + " transparent " + std::to_string(r.transparent) + Pen(r.pen));
    }
    for (int i = 0; i <= f.LastSurface(); ++i) {
        const kv::TSurfaceRec& s = f.surfaces[i];
        std::string line =
            "surface " + std::to_string(i) + " whole: in use " + std::to_string(s.inUse) + " shown " +
            std::to_string(s.shown) + " defining " + std::to_string(s.definingCount) + " class " +
            std::to_string(s.classWord) + " fill " + std::to_string(s.fillColour) + " transparent " +
            std::to_string(s.transparent) + Pen(s.pen) + " cut " + std::to_string(s.CutOutlineFlag) + " " +
            std::to_string(s.CutPointCount) + Ints(s.CutPoints, 4) + " conic " +
            std::to_string(s.ConicArcMode) + " " + std::to_string(s.ConicStepCount);
        for (kv::Real p : s.params)
            line += " " + Bits(p);
        for (const kv::TVec3& v : s.frame)
            line += Vec3(v);
        out.push_back(line);
    }
    for (const kv::TTextLabel& m : f.measures)
        out.push_back("measure " + std::to_string(m.number) + " " + std::string(m.text));
    return out;
}

// What a window holds that a step given back must leave: the figure, the history
// (every step's bytes through the save) and the marks, the generator's next draws
// and the bytes a save writes (unless `withSave` is off: a full history's save is
// long, and such runs compare it once around all their attempts).
template <class W> std::vector<std::string> GivenBackState(W& w, bool withSave = true) {
    std::vector<std::string> out = GivenBackFigureLines(w.Figure());
    for (std::string& line : HistoryLines(w.History(), w.IsModified()))
        out.push_back(std::move(line));
    kv::TRandom next = w.Random();
    out.push_back("generator " + std::to_string(next.Next31()) + " " + std::to_string(next.Next31()));
    if (!withSave) return out;
    const std::vector<uint8_t> saved = w.SavedContent();
    std::string bytes = "saved " + std::to_string(saved.size()) + ":";
    const size_t head = bytes.size();
    bytes.resize(head + 2 * saved.size());
    char* to = bytes.data() + head;
    for (uint8_t b : saved) {
        *to++ = "0123456789abcdef"[b >> 4];
        *to++ = "0123456789abcdef"[b & 15];
    }
    out.push_back(std::move(bytes));
    return out;
}

// The ways a step is spoiled before it runs.
enum class TSpoil { None, Coincident, Absent, Formula, AbsentLabels, RandomRefs, Variant, Count };

inline const char* SpoilName(TSpoil s) {
    static const char* const names[] = {"as it stands",  "coincident points", "absent object", "bad formula",
                                        "absent labels", "random references", "other variant"};
    return names[static_cast<int>(s)];
}

// The step spoiled so, with draws from `r` (the test's own generator).
inline kv::TStep SpoiledStep(const kv::TStep& from, TSpoil spoil, const kv::TFigureModel& f, kv::TRandom& r) {
    kv::TStep s = from;
    const auto pick = [&r](int n) {
        return n > 0 ? static_cast<int>(r.Next31() % static_cast<uint32_t>(n)) : 0;
    };
    // The references a step's objects usually sit in.
    constexpr int Refs = 8;
    switch (spoil) {
    case TSpoil::None:
    case TSpoil::Count:
        break;
    case TSpoil::Coincident: {
        // Two references the same: one set to another that names something.
        int from0 = -1;
        for (int k = 0; k < Refs; ++k)
            if (s.refs[k] >= 0 && (from0 < 0 || pick(2) == 0)) from0 = k;
        if (from0 < 0) break;
        int to = pick(Refs);
        if (to == from0) to = (to + 1) % Refs;
        s.refs[to] = s.refs[from0];
        break;
    }
    case TSpoil::Absent: {
        const int k = pick(Refs);
        s.refs[k] = static_cast<int16_t>(f.LastPoint() + 1 + pick(40));
        break;
    }
    case TSpoil::Formula: {
        static const char* const bad[] = {"1/0",     "(2+", "2*ZQ(",        "sqrt(-4)",
                                          "1e99999", "+*",  "9e4000*9e4000"};
        s.SetTexts(bad[pick(7)], bad[pick(7)], bad[pick(7)]);
        break;
    }
    case TSpoil::AbsentLabels: {
        static const char* const labels[] = {"ZQ", "AAB", "A,A,A", "Q9Q8Q7", "ABA", "AA"};
        s.SetTexts(labels[pick(6)], labels[pick(6)], labels[pick(6)]);
        break;
    }
    case TSpoil::RandomRefs:
        for (int k = 0; k < Refs; ++k)
            if (pick(2) == 0) s.refs[k] = static_cast<int16_t>(pick(f.LastPoint() + 4) - 2);
        break;
    case TSpoil::Variant:
        s.variant = static_cast<uint8_t>(s.variant ^ 1);
        break;
    }
    return s;
}

struct TGivenBackTally {
    int tried = 0;
    int givenBack = 0;
    int kept = 0;
    std::set<int> typesTried;
    std::set<int> typesGivenBack;
};

// Runs the step as a command does; a failure must leave the window's state as it
// was. True when it was kept.
template <class W>
bool TryGivenBackStep(W& w, const kv::TStep& step, TGivenBackTally& tally, const std::string& how,
                      bool withSave = true) {
    const std::vector<std::string> before = GivenBackState(w, withSave);
    bool kept = false;
    {
        kv::TStepTransaction txn = w.BeginSteps();
        w.History().BeginStep(step);
        txn.Run(true);
        kept = txn.Commit(kv::TCommitPolicy::Quiet);
    }
    ++tally.tried;
    tally.typesTried.insert(step.type);
    if (kept) {
        ++tally.kept;
        return true;
    }
    ++tally.givenBack;
    tally.typesGivenBack.insert(step.type);
    EXPECT_TRUE(SameLines(before, GivenBackState(w, withSave))) << "type " << step.type << ", " << how;
    return false;
}

// Every template in every spoiled form (the first `spoils` of them), `rounds` times
// over in shuffled order, on the window's figure as the kept steps grow it. A figure
// whose history passes `maxSteps` has its last step undone, so that it stays small.
template <class W>
TGivenBackTally GiveBackMany(W& w, const std::vector<kv::TStep>& templates, uint64_t seed, int rounds,
                             int maxSteps, int spoils = static_cast<int>(TSpoil::Count),
                             bool withSave = true) {
    TGivenBackTally tally;
    kv::TRandom r(seed);
    std::vector<std::pair<size_t, int>> attempts;
    for (size_t i = 0; i < templates.size(); ++i)
        for (int s = 0; s < spoils; ++s)
            attempts.emplace_back(i, s);
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = attempts.size(); i > 1; --i)
            std::swap(attempts[i - 1], attempts[r.Next31() % i]);
        for (const auto& [index, s] : attempts) {
            const TSpoil spoil = static_cast<TSpoil>(s);
            const kv::TStep step = SpoiledStep(templates[index], spoil, w.Figure(), r);
            TryGivenBackStep(w, step, tally, SpoilName(spoil), withSave);
            if (w.History().Count() > maxSteps) w.UndoRedo(0);
            if (::testing::Test::HasFailure()) return tally;
        }
    }
    return tally;
}

// GiveBackMany on a full history, where every step runs, changes what it changes and is
// refused only when committed: renames of the first point to its own label fill the
// history (they make nothing again), and the long save is compared once around all the
// attempts.
template <class W>
TGivenBackTally GiveBackManyOnAFullHistory(W& w, const std::vector<kv::TStep>& templates, uint64_t seed,
                                           int maxSteps) {
    const int16_t code = w.Figure().LabelCodeOf(0);
    while (w.History().CanCommit()) {
        w.History().BeginStep(kv::StepTypeRename, {code, 0, code});
        if (w.History().CommitStep() != 0) {
            ADD_FAILURE() << "a rename did not commit";
            return {};
        }
    }
    w.SetModified(false);
    const std::vector<uint8_t> saved = w.SavedContent();
    const TGivenBackTally tally = GiveBackMany(w, templates, seed, 1, maxSteps, 1, false);
    Script().Clear();
    EXPECT_TRUE(w.SavedContent() == saved);
    return tally;
}

// The first template of each type.
inline std::vector<kv::TStep> OneTemplateOfEachType(const std::vector<kv::TStep>& templates) {
    std::vector<kv::TStep> out;
    std::set<int> seen;
    for (const kv::TStep& t : templates)
        if (seen.insert(t.type).second) out.push_back(t);
    return out;
}

} // namespace kvtest
