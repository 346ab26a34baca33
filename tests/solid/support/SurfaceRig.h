#pragma once
// Helpers of the tests of the curved-object steps: a step run as its first execution
// straight through the solid table (a failure keeps what it reserved, as a replay
// does), a replay of the rig's history, and a copy of the tables that a first
// execution and a replay must leave alike.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "SolidRig.h"
#include "engine/exec/Replay.h"
#include "engine/exec/StepChecks.h"
#include "engine/model/StepTypes.h"
#include "kernel/RefTable.h"
#include "solid/exec/SurfaceSteps.h"
#include "support/Mutate.h"

namespace kvtest {

// A number as a step's formula, to the last digit of an extended real.
inline std::string SurfaceNumberText(long double v) {
    char text[48];
    std::snprintf(text, sizeof text, "%.21Lg", v);
    return text;
}

// A point at the table value's three coordinates from index i.
inline int16_t SurfaceRefPoint(TSolidRig& rig, const std::vector<long double>& values, size_t i) {
    const kv::TVec3 p = At(values, i);
    return rig.Point(p.x, p.y, p.z);
}

// A step with the listed references from reference 0 on (TStep's own constructor
// takes six).
inline kv::TStep SurfaceRefs(int16_t type, std::initializer_list<int16_t> refs,
                             std::initializer_list<kv::Real> reals = {}) {
    kv::TStep s(type, {}, reals);
    int i = 0;
    for (int16_t r : refs)
        if (i < kv::StepRefCount) s.refs[i++] = r;
    return s;
}

// The step as the window's first execution runs it, outside a transaction.
inline int16_t RunSurfaceStep(TSolidRig& rig, kv::TStep& step, std::string* text = nullptr,
                              bool first = true) {
    kv::TExecContext ctx = rig.Context(step, first);
    return rig.table.Execute(step.type, ctx, text);
}

// A free point at reals 0..2 with the next free label: type 422 in the rig's table,
// standing for the steps that place points, so that a fixture history starts from
// points of its own.
inline int16_t ExecSurfaceFixturePoint(kv::TExecContext& ctx, std::string*) {
    const kv::TStep& s = ctx.step;
    if (ctx.model.AddPoint3D(s.reals[0], s.reals[1], s.reals[2], kv::PointGroupFree, -1) >= 0) return 0;
    ctx.model.ReserveObjects(1, 0, 0, 0, 0);
    return 4;
}
inline void AddSurfacePointRow(TSolidRig& rig) {
    static const kv::TExecutorRow row{kv::StepTypePointByCoordinates3D, kv::ExecLevelFigrPSWin,
                                      &ExecSurfaceFixturePoint};
    rig.table.Overlay(std::span<const kv::TExecutorRow>(&row, 1));
}
// Appends a step to the rig's history as a document brings it, and runs it.
inline int16_t AppendSurfaceStep(TSolidRig& rig, const kv::TStep& step) {
    rig.history.AppendRead(step);
    return RunSurfaceStep(rig, *rig.history.Last(), nullptr, true);
}
inline int16_t AppendSurfacePoint(TSolidRig& rig, kv::Real x, kv::Real y, kv::Real z) {
    AppendSurfaceStep(rig, kv::TStep(kv::StepTypePointByCoordinates3D, {}, {x, y, z}));
    return rig.Fig().LastPoint();
}

// A history that uses every curved-object, intersection and attribute step, each
// run as its first execution as it is appended (the rig needs AddSurfacePointRow).
// Returns how many of its steps failed (none should).
inline int BuildSurfaceFixtureHistory(TSolidRig& rig) {
    using kv::TStep;
    int failed = 0;
    auto step = [&rig, &failed](TStep s, const char* t1 = "", const char* t2 = "", const char* t3 = "") {
        s.SetTexts(t1, t2, t3);
        failed += AppendSurfaceStep(rig, s) != 0;
    };
    auto point = [&rig](kv::Real x, kv::Real y, kv::Real z) { return AppendSurfacePoint(rig, x, y, z); };
    const kv::TFigureModel& m = rig.Fig();
    auto surfaceEnd = [&m] { return static_cast<int16_t>(m.LastSurface()); };
    // Free points: a tetrahedron, a sphere's centre and pole, a line through it.
    const int16_t a = point(0, 0, 0), b = point(4, 0, 0), c = point(0, 4, 0), d = point(0, 0, 4);
    const int16_t o = point(1, 1, 1), n = point(1, 1, 3), z = point(3, 1, 1);
    const int16_t p = point(-3, 1.2L, 1.1L), q = point(4, 1.2L, 1.3L);
    // Curved solids and spheres.
    step(TStep(351, {0, -1, -1, 4}), "1", "2");
    step(TStep(351, {1, a, d, 2}), "2", "", "0.5");
    // The frustum's base disc about A, radius 2, across AD.
    const int16_t baseDisc = static_cast<int16_t>(m.LastSurface() - 1);
    const int16_t cone = static_cast<int16_t>(m.LastSurface() + 1);
    step(TStep(351, {2, o, n, 1}), "1.5");
    step(TStep(352, {a, d}), "3");
    step(TStep(353, {o, n, a, b, c}), "1.5");
    step(TStep(357, {o, n}), "30");
    step(TStep(358, {o, z, n}), "45");
    step(TStep(359, {o, n, z, 1}));
    step(TStep(360, {o, n, 1}), "0.75");
    const int16_t disc = surfaceEnd();
    step(TStep(360, {-1, -1, 3}), "1");
    const int16_t sphere = static_cast<int16_t>(m.LastSurface() + 1);
    step(TStep(361, {o, n, 0}));
    step(TStep(361, {c, -1, 1}), "0.5");
    step(TStep(361, {-1, -1, 2}), "2");
    step(TStep(363, {a, b, c, d}));
    step(TStep(364), "1");
    step(TStep(365, {o, n}), "0.25");
    step(TStep(366, {a, b, c, d}));
    step(TStep(367, {2, 10, 5}), "0.5");
    step(TStep(368, {2, 8, 4}), "0.5");
    step(TStep(369, {2, 16, 8}), "0.5");
    step(TStep(370, {o, z, n}), "20", "-60");
    // Intersections.
    step(TStep(373, {p, q, a, b, c}), "PQ", "ABC");
    step(TStep(374, {p, q, o, n}), "PQ", "ON");
    step(TStep(375, {o, n, z, n}), "ON", "ZN");
    step(SurfaceRefs(376, {o, n, o, n, -1, -1, kv::KindCone}), "ON", "cone");
    const kv::TSurfaceRec& discRec = m.surfaces[disc];
    step(TStep(377, {p, o, discRec.points[0], discRec.points[1], discRec.points[2], kv::KindDisc}), "PO",
         "disco");
    step(SurfaceRefs(378, {p, q, o, n, -1, -1, kv::KindCone}), "PQ");
    const kv::TSurfaceRec& base = m.surfaces[baseDisc];
    step(TStep(388, {o, n, base.points[0], base.points[1], base.points[2], kv::KindDisc}), "ON", "disco");
    // Attributes.
    TStep face(380, {a, b, c});
    face.variant = 1;
    face.refs[kv::StepRefCount - 1] = 3;
    step(face, "ABC");
    TStep square(380, {a, b, d, c});
    square.variant = 1;
    square.refs[kv::StepRefCount - 1] = 4;
    step(square, "ABDC");
    const int16_t squareFace = static_cast<int16_t>(m.LastFace());
    step(TStep(381, {0, 7}), "ABC", "vermelho");
    step(TStep(382, {sphere, 5}));
    step(TStep(385, {cone, 3}));
    step(TStep(384, {0}));
    TStep clearObject(384, {sphere});
    clearObject.variant = 1;
    step(clearObject);
    step(TStep(386));
    step(TStep(383));
    TStep centre(387, {0});
    centre.variant = 1;
    step(centre, "ABC");
    step(TStep(387, {squareFace}), "ABDC");
    TStep hide(380);
    hide.refs[kv::StepRefCount - 1] = 3;
    step(hide, "CBA");
    const kv::TSurfaceRec& s = m.surfaces[sphere];
    step(
        TStep(379, {s.kind, s.points[0], s.points[1], s.points[2], s.points[3]}, {s.params[0], s.params[1]}));
    return failed;
}

// Replays the rig's history into its tables; how many steps ran.
inline int ReplaySurfaceHistory(TSolidRig& rig) {
    kv::TReplayer replayer(rig.Fig(), rig.table, rig.env);
    return replayer.Replay(rig.history.Steps());
}

// Replays `rounds` mutations of the history through the rig's table, each keeping the
// steps that pass the static checks (every `olderEvery`-th round, when positive, as
// steps of a format-13 document): no table grows past its capacity. Returns how many
// steps ran.
inline int ReplayMutatedSolidHistory(TSolidRig& rig, const std::vector<kv::TStep>& valid, unsigned seed,
                                     int rounds, int olderEvery = 0) {
    std::vector<uint8_t> bytes(valid.size() * sizeof(kv::TStep));
    std::memcpy(bytes.data(), static_cast<const void*>(valid.data()), bytes.size());
    std::mt19937 rng(seed);
    kv::TReplayer replayer(rig.Fig(), rig.table, rig.env);
    int replayed = 0;
    for (int round = 0; round < rounds; ++round) {
        std::vector<uint8_t> damaged = Mutate(bytes, rng);
        damaged.resize(bytes.size());
        std::vector<kv::TStep> steps(valid.size());
        std::memcpy(static_cast<void*>(steps.data()), damaged.data(), bytes.size());
        std::vector<kv::TStep> fit;
        for (kv::TStep& s : steps) {
            s.next = nullptr;
            if (kv::StoredStepFits(s, rig.table, kv::SolidStepShapes(), rig.Fig().Capacities()))
                fit.push_back(s);
        }
        const bool older = olderEvery > 0 && round % olderEvery == 0;
        rig.Fig().readingVersion = older ? kv::LastIndexedSurfaceFormat : kv::CurrentFormatVersion;
        replayed += replayer.Replay(fit);
        EXPECT_LE(rig.Fig().LastPoint(), kv::MaxPoints - 1);
        EXPECT_LE(rig.Fig().LastFace(), rig.Fig().FaceCap());
        EXPECT_LE(rig.Fig().LastSurface(), rig.Fig().SurfaceCap());
    }
    return replayed;
}

// What a step leaves in the tables: points (defined flag, label, group, position),
// faces and curved objects (every field, frames included).
struct TSurfaceTables {
    std::vector<uint8_t> defined;
    std::vector<int16_t> labels, groups;
    std::vector<kv::TVec3> positions;
    std::vector<std::vector<long double>> faces, surfaces;
    bool operator==(const TSurfaceTables&) const = default;
};

inline std::vector<long double> SurfaceFieldsOf(const kv::TFaceRec& f) {
    std::vector<long double> v{static_cast<long double>(f.count), static_cast<long double>(f.shown),
                               static_cast<long double>(f.colour), static_cast<long double>(f.pen.colour),
                               static_cast<long double>(f.transparent)};
    for (int16_t vertex : f.vertices)
        v.push_back(vertex);
    return v;
}

inline std::vector<long double> SurfaceFieldsOf(const kv::TSurfaceRec& s) {
    std::vector<long double> v{
        static_cast<long double>(s.kind),       static_cast<long double>(s.inUse),
        static_cast<long double>(s.shown),      static_cast<long double>(s.fillColour),
        static_cast<long double>(s.pen.colour), static_cast<long double>(s.transparent)};
    for (int16_t p : s.points)
        v.push_back(p);
    for (kv::Real p : s.params)
        v.push_back(p);
    for (const kv::TVec3& f : s.frame)
        v.insert(v.end(), {f.x, f.y, f.z});
    return v;
}

inline TSurfaceTables SurfaceTablesOf(const kv::TFigureModel& m) {
    TSurfaceTables t;
    for (int i = 0; i <= m.LastPoint(); ++i) {
        t.defined.push_back(m.defined[i]);
        t.labels.push_back(m.LabelCodeOf(i));
        t.groups.push_back(m.defs[i].group);
        t.positions.push_back(m.defined[i] ? m.points3[i] : kv::TVec3());
    }
    for (int f = 0; f <= m.LastFace(); ++f)
        t.faces.push_back(SurfaceFieldsOf(m.faces[f]));
    for (int s = 0; s <= m.LastSurface(); ++s)
        t.surfaces.push_back(SurfaceFieldsOf(m.surfaces[s]));
    return t;
}

// Points 0..last that are undefined.
inline int UndefinedSurfacePoints(const kv::TFigureModel& m) {
    int n = 0;
    for (int i = 0; i <= m.LastPoint(); ++i)
        n += m.defined[i] == 0;
    return n;
}

} // namespace kvtest
