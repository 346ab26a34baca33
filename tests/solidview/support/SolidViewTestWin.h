#pragma once
// TEST DOUBLE, not a window kind: the 3-D view level (TFigrQWin) of either variant
// without a screen, with small scenes written straight into the tables.
//
// - The window's generator is seeded (1) and its area is 500 x 500 pixels.
// - Step type 422 stands for the point by three coordinate formulas: it evaluates
//   its three texts and adds the point with group -1 (refusing with the code of a
//   text that does not evaluate).
// - Step type 308 stands for the regular-polygon face: n = reference 0 points from the
//   origin along x with the side length of text 0, turning by reals 0 and 1 (cos and
//   sin of 2 pi / n), in one new point group, and the face through them.
// - Scenes: the unit cube [0, 1]^3 with outward faces, two boxes that pass through
//   each other, a cylinder and a hemisphere.

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/exec/ExecContext.h"
#include "engine/model/History.h"
#include "engine/model/StepTypes.h"
#include "kernel/Records.h"
#include "solid/exec/SolidExec.h"
#include "solid/model/Camera.h"
#include "solid/model/Frames.h"
#include "solidview/FigrQWin.h"
#include "support/TestKind.h"

namespace kvtest {

inline int16_t ExecStandInPointXYZ(kv::TExecContext& ctx, std::string*) {
    kv::Real c[3] = {};
    for (int k = 0; k < 3; ++k) {
        std::string text(ctx.step.FieldText(k));
        kv::TVec3 value;
        if (const int16_t code = ctx.Evaluator().Evaluate(text, value); code != 0) {
            ctx.model.ReserveObjects(1, 0, 0, 0, 0);
            return code;
        }
        c[k] = value.x;
    }
    return ctx.model.AddPoint3D(c[0], c[1], c[2], -1, -1) < 0 ? int16_t{4} : int16_t{0};
}

inline int16_t ExecStandInRegularFace(kv::TExecContext& ctx, std::string*) {
    kv::TFigureModel& m = ctx.model;
    const int n = ctx.step.refs[0];
    std::string text(ctx.step.FieldText(0));
    kv::TVec3 value;
    const kv::Real side = ctx.Evaluator().Evaluate(text, value) == 0 ? value.x : 1;
    const int16_t group = m.NextGroup();
    const int16_t first = static_cast<int16_t>(m.LastPoint() + 1);
    kv::Real x = 0, y = 0, dx = side, dy = 0;
    for (int k = 0; k < n; ++k) {
        if (m.AddPoint3D(x, y, 0, group, -1) < 0) return 4;
        x += dx, y += dy;
        const kv::Real ndx = dx * ctx.step.reals[0] - dy * ctx.step.reals[1];
        dy = dx * ctx.step.reals[1] + dy * ctx.step.reals[0];
        dx = ndx;
    }
    kv::TFaceRec face;
    face.SetVertexRange(n, first);
    return m.AddFace(face) < 0 ? int16_t{4} : int16_t{0};
}

class TSolidViewTestWin : public kv::TFigrQWin {
public:
    explicit TSolidViewTestWin(bool spherical = false) : TFigrQWin(nullptr, "vista de teste", spherical) {
        SetKind(testKind_);
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 500, 500});
        SyncView();
        Random().Seed(1);
    }

    // A step run as a command through the window's transaction: 0, else the code.
    int16_t RunStep(const kv::TStep& step, kv::TCommitPolicy policy = kv::TCommitPolicy::Quiet) {
        kv::TStepTransaction txn = BeginSteps();
        History().BeginStep(step);
        txn.Run(true);
        return txn.Commit(policy) ? int16_t{0} : txn.Code();
    }
    // A point made by typed coordinates.
    int16_t PointXYZ(const std::string& x, const std::string& y, const std::string& z) {
        kv::TStep s(kv::StepTypePointByCoordinates3D);
        s.SetTexts(x, y, z);
        return RunStep(s);
    }

    // --- scenes straight into the tables (no history) ---
    int16_t Point(kv::Real x, kv::Real y, kv::Real z) { return Figure().AddPoint3D(x, y, z, 0, -1); }
    int16_t Face(std::initializer_list<int16_t> vertices) {
        kv::TFaceRec f;
        const std::vector<int16_t> v(vertices);
        f.SetVertices(static_cast<int>(v.size()), v.data());
        return Figure().AddFace(f);
    }
    // An axis-parallel box with outward faces; the index of its first corner.
    int16_t Box(kv::TVec3 lo, kv::TVec3 hi) {
        const int16_t b = static_cast<int16_t>(Figure().LastPoint() + 1);
        for (int k = 0; k < 8; ++k)
            Point(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z);
        const auto c = [b](int i, int j, int k) { return static_cast<int16_t>(b + i + 2 * j + 4 * k); };
        Face({c(0, 0, 0), c(0, 1, 0), c(1, 1, 0), c(1, 0, 0)});
        Face({c(0, 0, 1), c(1, 0, 1), c(1, 1, 1), c(0, 1, 1)});
        Face({c(0, 0, 0), c(1, 0, 0), c(1, 0, 1), c(0, 0, 1)});
        Face({c(0, 1, 0), c(0, 1, 1), c(1, 1, 1), c(1, 1, 0)});
        Face({c(0, 0, 0), c(0, 0, 1), c(0, 1, 1), c(0, 1, 0)});
        Face({c(1, 0, 0), c(1, 1, 0), c(1, 1, 1), c(1, 0, 1)});
        return b;
    }
    void UnitCube() { Box({0, 0, 0}, {1, 1, 1}); }
    void TwoBoxes() {
        Box({0, 0, 0}, {2, 1, 1});
        Box({0.5L, -0.5L, 0.25L}, {1.5L, 1.5L, 0.75L});
    }
    // A cylinder of radius r from `base` up by h.
    int16_t Cylinder(kv::TVec3 base, kv::Real r, kv::Real h) {
        const int16_t p = Point(base.x, base.y, base.z), q = Point(base.x, base.y, base.z + h);
        return Figure().AddSurface(kv::TSurfaceRec(0, p, q, -1, -1, r, r, h, 2 * kv::FarAway));
    }
    // The upper half of the sphere of radius r about c.
    int16_t Hemisphere(kv::TVec3 c, kv::Real r) {
        const int16_t p = Point(c.x, c.y, c.z), q = Point(c.x, c.y, c.z + r);
        return Figure().AddSurface(kv::TSurfaceRec(3, p, q, -1, -1, r, 0, 0, 0));
    }
    // After a scene was written: frames, the edge list of the faces written (the
    // window builds it where its own steps change the faces), the camera at the
    // observer looking at the centre, every point projected.
    void Look(kv::TVec3 observer, kv::TVec3 centre) {
        kv::UpdateSurfaceFrames(Figure());
        BuildEdgeList();
        Camera().observer = observer;
        Camera().viewCentre = centre;
        SetupCamera();
        ProjectPoints(-1);
    }

private:
    // The test's rows, in the window's value (testKind_).
    static std::span<const kv::TExecutorRow> TestRows() {
        static const std::vector<kv::TExecutorRow> rows = [] {
            std::vector<kv::TExecutorRow> all(kv::SolidExecutorRows().begin(), kv::SolidExecutorRows().end());
            all.push_back({kv::StepTypePointByCoordinates3D, kv::ExecLevelFigrPSWin, &ExecStandInPointXYZ});
            all.push_back({kv::StepTypeRegularPolygonFace, kv::ExecLevelFigrPSWin, &ExecStandInRegularFace});
            return all;
        }();
        return rows;
    }

    kv::TConstructionKind testKind_ = TestKindOf(Kind(), TestRows());
};

} // namespace kvtest
