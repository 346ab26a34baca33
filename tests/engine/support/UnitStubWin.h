#pragma once
// TEST DOUBLE, not a window kind: the engine's test window with recording stand-ins
// for the plane's unit-figure executors, for the tests of the unit-figure commands
// until the plane window lands.
//
// Every stand-in records its call (type, references 0 and 1, variant, texts, first
// execution) and builds a simple figure of the right size in the Euclidean plane:
// - 55: n = reference 0 points on a regular polygon of side text 1 about the origin,
//   joined by n segments; 1 when text 1 does not evaluate.
// - 64: two points at distance text 1 in the direction text 2 (degrees) and a segment.
// - 60, 61, 73 (three vertices) and 65, 75 (four): vertices drawn from the window's
//   generator on the first execution and kept in reals 0..5 (the fourth vertex
//   completes a parallelogram); the polygon's segments.
// - 54: centre and point drawn and kept in reals 0..3, a full circle.
// - 62: reference 0 points on a circle whose centre and radius are drawn and kept in
//   reals 0..2; the polygon's segments.
// - 90: the listed points copied through the engine's image machinery, scaled by
//   real 0 about the origin and moved by an offset drawn and kept in reals 1, 2.
// The random and regular figures set the figure's random-figure flag. A figure that
// does not fit gives code 4 and leaves the tables as they were; any
// other failure reserves the figure's slots, as executors do so that later steps
// keep their indices.

#include <cmath>
#include <iterator>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/exec/BasicSteps.h"
#include "engine/exec/Transform.h"
#include "engine/support/EngineTestWin.h"

namespace kvtest {

struct TUnitCall {
    int16_t type = 0;
    int16_t ref0 = -1, ref1 = -1;
    uint8_t variant = 0;
    std::string text1, text2, text3;
    bool firstExecution = false;
};

class TUnitStubWin : public TEngineTestWin {
public:
    explicit TUnitStubWin(bool hyperbolic = false) : TEngineTestWin(hyperbolic) {
        Registry()[&Figure()] = this;
        TestKind().executorRows = Rows();
    }
    ~TUnitStubWin() override { Registry().erase(&Figure()); }

    std::vector<TUnitCall> calls;

private:
    static std::span<const kv::TExecutorRow> Rows() {
        static const std::vector<kv::TExecutorRow> rows = [] {
            std::vector<kv::TExecutorRow> v(std::begin(TestRows), std::end(TestRows));
            for (int16_t type : {54, 55, 60, 61, 62, 64, 65, 73, 75, 90})
                v.push_back({type, kv::ExecLevelFigrC1Win, &UnitStep});
            return v;
        }();
        return rows;
    }

    static std::map<const kv::TFigureModel*, TUnitStubWin*>& Registry() {
        static std::map<const kv::TFigureModel*, TUnitStubWin*> windows;
        return windows;
    }

    static void Record(kv::TExecContext& ctx) {
        auto it = Registry().find(&ctx.model);
        if (it == Registry().end()) return;
        const kv::TStep& s = ctx.step;
        it->second->calls.push_back({s.type, s.refs[0], s.refs[1], s.variant, std::string(s.FieldText(0)),
                                     std::string(s.FieldText(1)), std::string(s.FieldText(2)),
                                     ctx.firstExecution});
    }

    // n points at the given places joined in a cycle; 4 when they do not fit.
    static int16_t Polygon(kv::TFigureModel& m, const kv::TVec2* at, int n) {
        const int first = m.LastPoint() + 1;
        if (m.AddPolygon(n, m.NextGroup(), 1) != n) return 4;
        for (int k = 0; k < n; ++k)
            m.points[first + k] = at[k];
        return 0;
    }

    static kv::Real Draw(kv::TExecContext& ctx, int k, kv::Real low, kv::Real high) {
        if (ctx.firstExecution) ctx.step.reals[k] = ctx.Random().Uniform(low, high);
        return ctx.step.reals[k];
    }

    static int16_t UnitStep(kv::TExecContext& ctx, std::string*) {
        Record(ctx);
        kv::TFigureModel& m = ctx.model;
        kv::TStep& s = ctx.step;
        if (s.type != 64 && s.type != 90) m.randomFigureFlag = true;
        switch (s.type) {
        case 55:
        case 62: {
            const int n = s.refs[0];
            if (n < 1 || n > kv::MaxPoints) return 1;
            kv::TVec2 centre(0, 0);
            kv::Real radius = 1;
            if (s.type == 55) {
                kv::Real side = 0;
                if (kv::EvalStepNumber(ctx, 0, side)) {
                    m.ReserveObjects(n, n, 0, 0, 0);
                    return 1;
                }
                radius = side / (2 * sinl(kv::Pi80 / n));
            } else {
                centre = kv::TVec2(Draw(ctx, 0, -4, 4), Draw(ctx, 1, -4, 4));
                radius = Draw(ctx, 2, 1, 3);
            }
            std::vector<kv::TVec2> at(static_cast<size_t>(n));
            for (int k = 0; k < n; ++k)
                at[static_cast<size_t>(k)] = centre + kv::TVec2(radius * cosl(2 * kv::Pi80 * k / n),
                                                                radius * sinl(2 * kv::Pi80 * k / n));
            return Polygon(m, at.data(), n);
        }
        case 64: {
            kv::Real length = 0, degrees = 0;
            if (kv::EvalStepNumber(ctx, 0, length) || kv::EvalStepNumber(ctx, 1, degrees)) {
                m.ReserveObjects(2, 1, 0, 0, 0);
                return 1;
            }
            if (m.LastPoint() + 2 >= kv::MaxPoints || m.LastSegment() >= m.SegmentCap()) return 4;
            const int16_t group = m.NextGroup();
            m.AddPoint(0, 0, group, -1);
            const int16_t a = m.LastPoint();
            m.AddPoint(length * cosl(degrees * kv::Pi80 / 180), length * sinl(degrees * kv::Pi80 / 180),
                       group, -1);
            m.AddSegment(a, m.LastPoint());
            return 0;
        }
        case 60:
        case 61:
        case 73:
        case 65:
        case 75: {
            kv::TVec2 at[4];
            for (int k = 0; k < 3; ++k)
                at[k] = kv::TVec2(Draw(ctx, 2 * k, -5, 5), Draw(ctx, 2 * k + 1, -5, 5));
            at[3] = at[0] + at[2] - at[1];
            return Polygon(m, at, s.type == 65 || s.type == 75 ? 4 : 3);
        }
        case 54: {
            if (m.LastPoint() + 2 >= kv::MaxPoints || m.LastCircle() >= m.CircleCap()) return 4;
            const int16_t group = m.NextGroup();
            m.AddPoint(Draw(ctx, 0, -5, 5), Draw(ctx, 1, -5, 5), group, -1);
            const int16_t c = m.LastPoint();
            m.AddPoint(Draw(ctx, 2, -5, 5), Draw(ctx, 3, -5, 5), group, -1);
            m.AddCircle(c, m.LastPoint(), 360);
            return 0;
        }
        case 90: {
            m.SelectLabels(kv::CopySubfigureVertices(s));
            const int p = m.LastPoint(), l = m.LastSegment(), c = m.LastCircle();
            kv::TGeometryHooks& g = ctx.Geometry();
            g.CopyPointsForImages(ctx);
            const kv::TVec2 offset(Draw(ctx, 1, 5, 10), Draw(ctx, 2, 5, 10));
            kv::TImageWork& work = g.Images();
            for (int i = 0; i <= m.LastPoint(); ++i)
                if (m.selected[i]) work.copy[i] = offset + s.reals[0] * work.copy[i];
            const int16_t code = kv::CreateImages(ctx, 90, ctx.Ref(39) < 0, -1);
            if (code && s.number < 0) {
                m.ReserveObjects(p - m.LastPoint(), l - m.LastSegment(), c - m.LastCircle(), 0, 0);
                return code;
            }
            kv::SyncStepCounts(ctx);
            return code;
        }
        default:
            return 0;
        }
    }
};

} // namespace kvtest
