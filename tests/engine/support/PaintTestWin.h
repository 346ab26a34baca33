#pragma once
// TEST DOUBLE for painting and traces: the engine test window with layer counters
// and a figure that moves on a known circle as the animation variable # varies.
//
// - Step type 121 is a fixed point at (reals 0, reals 1) with the label code of
//   reference 0 (or the next free one).
// - Step type 122 is the point on the circle of centre (reals 0, reals 1) and radius
//   reals 2 at the angle 2π·#: (cx + r cos 2π#, cy + r sin 2π#). With reals 3 = 1 it
//   is undefined while 0.3 < # < 0.6 (a trace of it breaks there).
// - PaintBackground and the window's figure layer (which draws the fill regions) and
//   top layer count their calls; its shapes (for whole-figure traces) are a small
//   square at every defined point. The painters are the rows of the window's own kind.
// - The key the trace computation polls comes from `keys`: the entry for the replay
//   number reached (1-based) is returned once; without one the window's real poll.

#include <cmath>
#include <map>
#include <memory>
#include <span>

#include "engine/ExprEngine.h"
#include "engine/support/EngineTestWin.h"
#include "engine/win/GraphWin.h"

namespace kvtest {

class TPaintTestWin : public TEngineTestWin {
public:
    explicit TPaintTestWin(bool hyperbolic = false) : TEngineTestWin(hyperbolic) {
        TestKind().executorRows = Rows();
        LayPaintRows(TestKind());
    }

    void PaintBackground(kv::TDeviceContext& dc) override {
        ++backgrounds;
        TEngineTestWin::PaintBackground(dc);
    }
    void ResetCounts() { backgrounds = figureLayers = topLayers = 0; }

    // A committed fixed point; its index.
    int Fixed(kv::Real x, kv::Real y) {
        History().BeginStep(StepFixed, {-1}, {x, y});
        return Commit();
    }
    // A committed point on the circle; its index.
    int OnCircle(kv::TVec2 centre, kv::Real radius, bool gap = false) {
        History().BeginStep(StepOnCircle, {-1},
                            {centre.x, centre.y, radius, gap ? kv::Real{1} : kv::Real{0}});
        return Commit();
    }
    kv::Real& Hash() { return Expr().AnimVar(0).value; }
    // A graph window as the animation commands would open it (not created).
    kv::TGraphWin& MakeGraphWindow() {
        graph_ = std::make_unique<kv::TGraphWin>(*this);
        graphReseed_ = false;
        return *graph_;
    }
    bool GraphReseed() const { return graphReseed_; }

    int PollTraceKey() override {
        auto it = keys.find(replays);
        if (it == keys.end()) return TEngineTestWin::PollTraceKey(); // the real poll
        const int key = it->second;
        keys.erase(it);
        return key;
    }

    static constexpr int16_t StepFixed = 121;
    static constexpr int16_t StepOnCircle = 122;
    int backgrounds = 0, figureLayers = 0, topLayers = 0;
    int lastTopPoint = -2;
    std::map<int, int> keys;

private:
    static std::span<const kv::TExecutorRow> Rows() {
        static constexpr kv::TExecutorRow rows[] = {{StepFixed, kv::ExecLevelFigrC2Win, &FixedStep},
                                                    {StepOnCircle, kv::ExecLevelFigrC2Win, &CircleStep}};
        return rows;
    }
    // The counting layers and the squares, laid on the window's value.
    static void LayPaintRows(kv::TConstructionKind& kind) {
        // As the plane window's figure layer begins: the fill regions.
        kind.paint.figureLayer = [](kv::TFigr10Win& w, kv::TDeviceContext& dc) {
            auto& self = static_cast<TPaintTestWin&>(w);
            ++self.figureLayers;
            kv::EngineFigureLayer(w, dc);
            self.DrawFillRegions(dc);
        };
        kind.paint.topLayer = [](kv::TFigr10Win& w, kv::TDeviceContext& dc, int point) {
            auto& self = static_cast<TPaintTestWin&>(w);
            ++self.topLayers;
            self.lastTopPoint = point;
            kv::EngineTopLayer(w, dc, point);
        };
        // Whole-figure traces: a small square at every defined point.
        kind.paint.shapes = [](kv::TFigr10Win& w, kv::TDeviceContext& dc) {
            auto& self = static_cast<TPaintTestWin&>(w);
            const kv::TFigureModel& f = self.Figure();
            for (int i = 0; i <= f.LastPoint(); ++i) {
                if (!f.IsPointDefined(i)) continue;
                kv::TPoint p;
                self.WorldToPixel(f.points[i], &p);
                dc.Rectangle(p.x - 2, p.y - 2, p.x + 3, p.y + 3);
            }
        };
    }
    int Commit() {
        return BeginSteps().RunAndCommit(kv::TCommitPolicy::Redraw) == 0 ? Figure().LastPoint() : -1;
    }
    static int16_t FixedStep(kv::TExecContext& ctx, std::string*) {
        const int16_t group = ctx.model.NextGroup();
        return ctx.model.AddPoint(ctx.step.reals[0], ctx.step.reals[1], group, ctx.Ref(0)) < 0 ? 4 : 0;
    }
    static int16_t CircleStep(kv::TExecContext& ctx, std::string*) {
        const kv::Real t = ctx.Evaluator().AnimVar(0).value;
        const kv::Real a = 2 * std::acos(kv::Real{-1}) * t;
        const kv::Real r = ctx.step.reals[2];
        const int16_t group = ctx.model.NextGroup();
        const int16_t i = ctx.model.AddPoint(ctx.step.reals[0] + r * std::cos(a),
                                             ctx.step.reals[1] + r * std::sin(a), group, ctx.Ref(0));
        if (i < 0) return 4;
        if (ctx.step.reals[3] == 1 && t > 0.3L && t < 0.6L) ctx.model.defined[i] = 0;
        return 0;
    }
};

// A 600 x 400 area over [-6, 6] x [-4, 4]: 50 pixels a unit, the origin at (300, 200).
inline void FrameView(TEngineTestWin& w) {
    w.MoveWindow({0, 0, 600, 400});
    w.SyncView();
    w.MutableView().SetViewBox(0, 0, 6, 4, false);
    w.SyncView();
}

} // namespace kvtest
