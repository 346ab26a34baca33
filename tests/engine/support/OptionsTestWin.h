#pragma once
// TEST DOUBLE for the option, list and data commands: the engine's test window with
//
// - a point step (type 121) that describes itself as "ponto " + its label and puts
//   the point at (reals 0 + reals 3 · #, reals 1), so that a trace can move it;
// - a circle text for the circle list: "centro " + centre, "; através de " + the
//   listed points, and with measures "; raio " + the radius;
// - the figure drawn as its points and labels, and the traces' paths written into
//   a running PiCTeX export;
// - the traces computed through a small trace host of the window.

#include <memory>
#include <string>

#include "engine/dialogs/FuncDlg.h"
#include "engine/kind/ConstructionKind.h"
#include "engine/model/Traces.h"
#include "engine/support/EngineTestWin.h"
#include "engine/win/GraphWin.h"
#include "kernel/Codepage.h"
#include "view/Pictex.h"

namespace kvtest {

class TOptionsTestWin : public TEngineTestWin {
public:
    explicit TOptionsTestWin(bool hyperbolic = false) : TEngineTestWin(hyperbolic) {
        TestKind().executorRows = Rows();
        TestKind().describeCircle = &DescribeTestCircle;
        // The figure as its points and labels.
        TestKind().paint.figure = [](kv::TFigr10Win& w, kv::TDeviceContext& dc) { w.DrawPointsAndLabels(dc, -1, 1); };
    }

    // Builds, executes and commits a point step at (x + perHash · #, y); the code.
    int16_t AddMovingPoint(kv::Real x, kv::Real y, kv::Real perHash) {
        kv::TStepTransaction txn = BeginSteps();
        History().BeginStep(StepTypePoint, {-1}, {x, y, 1, perHash});
        return txn.RunAndCommit(kv::TCommitPolicy::Redraw);
    }

    // The test kind's describeCircle row.
    static bool DescribeTestCircle(kv::TCommandTarget& window, int circle, std::string& out,
                                   bool firstPointOnly, bool withMeasures, bool) {
        const auto& w = static_cast<const TOptionsTestWin&>(window);
        const kv::TFigureModel& f = w.Figure();
        if (!f.IsCircleIndex(circle)) return false;
        const kv::TCircleRec& c = f.circles[circle];
        out += "centro ";
        w.AppendLabel(out, c.centre);
        out += "; através de ";
        for (int k = 0; k < (firstPointOnly ? 1 : c.count); ++k)
            w.AppendLabel(out, c.points[k]);
        if (withMeasures) out += "; raio " + w.FormatNumber(f.circleSizes[circle].radius);
        return c.shown != 0;
    }

    void DrawTraces(kv::TDeviceContext&) override {
        if (kv::TPictexWriter* writer = Pictex()) EngineModel().traces.WritePictex(*writer, View());
    }

    kv::TDlg* SwapDialog() { return Dialogs().Find("SWAPBOX"); }
    void OpenGraph() { graph_ = std::make_unique<kv::TGraphWin>(*this); }
    kv::TFuncDlg* FunctionDialog() { return Dialogs().Find<kv::TFuncDlg>("FNLIB"); }

    // Computes every stale trace (the figure comes back as it was).
    void UpdateTraces() { EngineModel().traces.Update(traceHost_); }

private:
    static std::span<const kv::TExecutorRow> Rows() {
        static constexpr kv::TExecutorRow rows[] = {{StepTypePoint, kv::ExecLevelFigrC2Win, &MovingPoint}};
        return rows;
    }

    static int16_t MovingPoint(kv::TExecContext& ctx, std::string* description) {
        const kv::Real hash = ctx.Evaluator().AnimVar(0).value;
        const int16_t group = ctx.model.NextGroup();
        const kv::Real x = ctx.step.reals[0] + ctx.step.reals[3] * hash;
        const int16_t code = ctx.model.AddPoint(x, ctx.step.reals[1], group, ctx.Ref(0));
        if (code < 0) {
            ctx.model.ReserveObjects(1, 0, 0, 0, 0);
            return 4;
        }
        if (description) {
            *description = "ponto ";
            ctx.model.AppendLabel(*description, ctx.model.LastPoint());
        }
        return 0;
    }

    class TTraceHostOfWindow : public kv::TTraceHost {
    public:
        explicit TTraceHostOfWindow(TOptionsTestWin& w) : w_(w) {}
        kv::TFigureModel& Figure() override { return w_.Figure(); }
        kv::TExprEngine& Evaluator() override { return w_.Expr(); }
        const kv::TWorldView& View() const override { return w_.View(); }
        void RebuildFigure() override { w_.ReplayHistory(nullptr, 0); }
        kv::TPen TracePen(uint8_t, int16_t width) override {
            return kv::TPen{kv::TPenStyle::Solid, width, kv::Rgb(0, 0, 0)};
        }

    private:
        TOptionsTestWin& w_;
    };

    TTraceHostOfWindow traceHost_{*this};
};

} // namespace kvtest
