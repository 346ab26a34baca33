// The plane window's figure layer at full tables: 9001 segments, rays and lines and
// 1001 circles and arcs, clipped and drawn through the plane painter on a 1000 x 700
// off-screen bitmap (the goal is one frame at 60 Hz, 16 ms). The hyperbolic layer is
// also drawn with the disk fitted to the window's 700 pixels of height, and paired
// with its pixel floor: the lines it hands to the device turned into plain pixels
// once and written as runs, in two views taken in turn.
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>

#include "AppMain.h"
#include "PixelFloor.h"
#include "kernel/Capacities.h"
#include "plane/FigrEWin.h"
#include "plane/paint/CirclePaint.h"
#include "plane/paint/SegmentPaint.h"
#include "platform/DcRecording.h"
#include "platform/PaintDc.h"
#include "Picture.h"

namespace {

class TBenchPlaneWin : public kv::TFigrEWin {
public:
    explicit TBenchPlaneWin(bool hyperbolic) : TFigrEWin(nullptr, "bench", hyperbolic, false, false) {
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 1000, 700});
        SyncView();
    }
};

// Points in the view x in [-10, 10], y in [-7, 7] (the disk for the hyperbolic
// window); every tenth line a ray, every tenth a whole line; circles of every size,
// a third of them arcs.
void Fill(TBenchPlaneWin& w, bool hyperbolic) {
    kv::TFigureModel& f = w.Figure();
    std::mt19937 rng(29);
    std::uniform_real_distribution<double> x(-10, 10), y(-7, 7), unit(-0.7, 0.7), arc(-300, 300);
    const int points = 4000;
    for (int i = 0; i < points; ++i)
        f.AddPoint(hyperbolic ? unit(rng) : x(rng), hyperbolic ? unit(rng) : y(rng), 0, -1);
    std::uniform_int_distribution<int> pick(0, points - 1);
    for (int i = 0; i < kv::MaxSegments; ++i) {
        int16_t a = static_cast<int16_t>(pick(rng)), b = static_cast<int16_t>(pick(rng));
        if (a == b) b = static_cast<int16_t>((b + 1) % points);
        const int16_t s = f.AddSegment(a, b);
        f.segments[s].shown = 1;
        // Runs of objects in one style, as a construction makes them.
        f.segments[s].pen = {static_cast<int16_t>(1 + (i / 100) % 5), 1, 0};
        f.segments[s].extendedLast = i % 10 == 3 || i % 10 == 7;
        f.segments[s].extendedFirst = i % 10 == 7;
        if (hyperbolic) f.HyperbolicSegmentCurve(s, a, b);
    }
    for (int i = 0; i < kv::MaxCircles; ++i) {
        int16_t c = static_cast<int16_t>(pick(rng)), p = static_cast<int16_t>(pick(rng));
        if (c == p) p = static_cast<int16_t>((p + 1) % points);
        const kv::Real degrees = i % 3 == 0 ? arc(rng) : 360;
        const int16_t k = f.AddCircle(c, p, degrees);
        f.circles[k].shown = 1;
        f.circles[k].pen = {static_cast<int16_t>(2 + (i / 50) % 4), 1, 0};
        f.circles[k].curved = 1;
        f.circles[k].full = degrees == 360;
        f.circleSizes[k].extent = degrees * kv::DegToRad;
    }
}

enum class TPart { All, Segments, Circles };

// The disk's diameter across the area's height.
void FitDisk(TBenchPlaneWin& w) {
    w.SetViewBox(0, 0, 1000.0L / 700, 1, false);
}

void DrawLayer(benchmark::State& state, bool hyperbolic, TPart part = TPart::All, bool fitted = false) {
    TBenchPlaneWin w(hyperbolic);
    if (!hyperbolic) w.SetViewByCentre(0, 0, 10);
    if (fitted) FitDisk(w);
    Fill(w, hyperbolic);
    kv::TBitmap bitmap(1000, 700);
    for (auto _ : state) {
        auto dc = kv::MakeBitmapDc(bitmap);
        dc->FillRect({0, 0, 1000, 700}, kv::TBrush::Solid(kv::Rgb(255, 255, 255)));
        if (part != TPart::Circles) kv::DrawSegments(w.PaintContext(*dc));
        if (part != TPart::Segments) kv::DrawCircles(w.PaintContext(*dc));
        kv::bench::KeepPicture(bitmap);
    }
}

void BM_PlaneFigureLayerEuclidean(benchmark::State& state) {
    DrawLayer(state, false);
}
BENCHMARK(BM_PlaneFigureLayerEuclidean)->Unit(benchmark::kMillisecond);

// The two halves of the Euclidean layer.
void BM_PlaneSegmentsEuclidean(benchmark::State& state) {
    DrawLayer(state, false, TPart::Segments);
}
BENCHMARK(BM_PlaneSegmentsEuclidean)->Unit(benchmark::kMillisecond);

void BM_PlaneCirclesEuclidean(benchmark::State& state) {
    DrawLayer(state, false, TPart::Circles);
}
BENCHMARK(BM_PlaneCirclesEuclidean)->Unit(benchmark::kMillisecond);

void BM_PlaneFigureLayerHyperbolic(benchmark::State& state) {
    DrawLayer(state, true);
}
BENCHMARK(BM_PlaneFigureLayerHyperbolic)->Unit(benchmark::kMillisecond);

void BM_PlaneFigureLayerHyperbolicFitted(benchmark::State& state) {
    DrawLayer(state, true, TPart::All, true);
}
BENCHMARK(BM_PlaneFigureLayerHyperbolicFitted)->Unit(benchmark::kMillisecond);

// The lines the layer hands to the device, two ends each.
std::vector<kv::TPoint> RecordedLines(TBenchPlaneWin& w) {
    kv::TRecordingDc rec;
    kv::DrawSegments(w.PaintContext(rec));
    kv::DrawCircles(w.PaintContext(rec));
    std::vector<kv::TPoint> ends;
    for (const kv::TDcRecord& r : rec.Records()) {
        if (r.op == kv::TDcOp::Polyline) {
            for (size_t i = 1; i < r.points.size(); ++i)
                ends.push_back(r.points[i - 1]), ends.push_back(r.points[i]);
        } else if (r.op == kv::TDcOp::PolySegments) {
            ends.insert(ends.end(), r.points.begin(), r.points.end());
        }
    }
    return ends;
}

// The floor's pixels: the white area and every line's pixels by the plainest loop.
void PlainLines(kv::TBitmap& bitmap, const std::vector<kv::TPoint>& ends) {
    QImage& img = bitmap.Image();
    uint32_t* bits = reinterpret_cast<uint32_t*>(img.bits());
    const ptrdiff_t row = img.bytesPerLine() / 4;
    kv::bench::PlainFill(bits, bits + row * img.height(), 0xFFFFFFFFu);
    for (size_t i = 0; i + 1 < ends.size(); i += 2)
        kv::bench::PlainLine(bits, row, img.width(), img.height(), ends[i], ends[i + 1], 0xFF0000A0u);
}

// The hyperbolic figure layer on white, as both floor rows draw it.
void DrawHyperbolicLayer(TBenchPlaneWin& w, kv::TBitmap& picture) {
    auto dc = kv::MakeBitmapDc(picture);
    dc->FillRect({0, 0, 1000, 700}, kv::TBrush::Solid(kv::Rgb(255, 255, 255)));
    kv::DrawSegments(w.PaintContext(*dc));
    kv::DrawCircles(w.PaintContext(*dc));
}

// The hyperbolic layer and its floor alternately within each iteration, so that the
// ratio is measured under the same load, in two views one zoom step apart taken in
// turn from iteration to iteration, as zooming in and out redraws the layer (the rows
// kept their names from when they drew one view). Argument 1: the disk fitted to the
// window.
void BM_HyperbolicLayerVersusFloor(benchmark::State& state) {
    TBenchPlaneWin w(true);
    if (state.range(0) != 0) FitDisk(w);
    Fill(w, true);
    std::vector<kv::TPoint> ends[2];
    kv::Real pixelsPerUnit = 0;
    kv::TBitmap bitmap(1000, 700);
    kv::bench::LayerVersusSpansInViews(
        state, bitmap, 2, kv::bench::ZoomStepViews(w),
        [&](kv::TBitmap& picture, int) { DrawHyperbolicLayer(w, picture); },
        [&](kv::TBitmap& picture, int k) {
            ends[k] = RecordedLines(w);
            if (k == 0) pixelsPerUnit = w.ViewState().pixelsPerUnitX;
            PlainLines(picture, ends[k]);
        },
        false);
    state.counters["lines"] = static_cast<double>(ends[0].size() / 2);
    // The pixels those lines cover in the first view, each end left out: against the
    // floor's runs, how often the figure's objects ink the same pixels over again.
    double steps = 0;
    for (size_t i = 0; i + 1 < ends[0].size(); i += 2)
        steps +=
            std::max(std::abs(ends[0][i + 1].x - ends[0][i].x), std::abs(ends[0][i + 1].y - ends[0][i].y));
    state.counters["linePixels"] = steps;
    state.counters["pixelsPerUnit"] = static_cast<double>(pixelsPerUnit);
}
BENCHMARK(BM_HyperbolicLayerVersusFloor)->ArgName("fitted")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same layer against the plainest drawing of its own lines, every line inked in
// turn as the layer must: a figure of ten thousand overlapping curves inks most of its
// pixels many times over, which the floor of final runs above does not do. The lines'
// pixels are checked against the layer's picture as that floor's are; the same two
// views taken in turn.
void BM_HyperbolicLayerVersusLineFloor(benchmark::State& state) {
    TBenchPlaneWin w(true);
    if (state.range(0) != 0) FitDisk(w);
    Fill(w, true);
    auto step = kv::bench::ZoomStepViews(w);
    std::vector<kv::TPoint> ends[2];
    kv::bench::SettleViews(2, step);
    for (int k = 0; k < 2; ++k) {
        step(k);
        ends[k] = RecordedLines(w);
    }
    kv::TBitmap picture(1000, 700);
    kv::bench::LayerVersusFloorInViews(
        state, picture, 2, step, [&](kv::TBitmap& bitmap, int) { DrawHyperbolicLayer(w, bitmap); },
        [&](kv::TBitmap& bitmap, int k) { PlainLines(bitmap, ends[k]); }, false);
    state.counters["lines"] = static_cast<double>(ends[0].size() / 2);
}
BENCHMARK(BM_HyperbolicLayerVersusLineFloor)
    ->ArgName("fitted")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

KORVANE_BENCHMARK_MAIN_WITH_APP()
