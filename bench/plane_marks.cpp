// The plane window's marks: 1000 marks of every kind (ticks, arrows, angle arcs,
// right-angle signs, vectors, directed angles, up to six signs each) drawn through
// the figure layer's mark painter on a 1000 x 700 off-screen bitmap.
#include <random>

#include "AppMain.h"
#include "plane/FigrEWin.h"
#include "plane/model/Marks.h"
#include "plane/paint/MarkPaint.h"
#include "platform/PaintDc.h"
#include "Picture.h"

namespace {

class TBenchMarksWin : public kv::TFigrEWin {
public:
    TBenchMarksWin() : TFigrEWin(nullptr, "bench", false, false, false) {
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 1000, 700});
        SyncView();
        SetViewByCentre(0, 0, 10);
    }
};

void BM_PlaneMarks(benchmark::State& state) {
    TBenchMarksWin w;
    kv::TFigureModel& f = w.Figure();
    std::mt19937 rng(33);
    std::uniform_real_distribution<double> x(-10, 10), y(-7, 7);
    constexpr int Points = 300;
    for (int i = 0; i < Points; ++i)
        f.AddPoint(x(rng), y(rng), 0, -1);
    for (int i = 0; i + 1 < Points; i += 2) {
        const int16_t s = f.AddSegment(static_cast<int16_t>(i), static_cast<int16_t>(i + 1));
        f.segments[s].shown = 1;
        f.segments[s].pen = {static_cast<int16_t>(1 + i % 5), 1, 0};
    }
    // The layer draws marks only once the history holds a step.
    w.History().BeginStep(111, {0, 1, 0, 0, 0});
    w.RunPendingStep(true);
    w.CommitStep();
    std::uniform_int_distribution<int> pick(0, Points / 2 - 1);
    for (int i = 0; i < 1000; ++i) {
        const int kind = 1 + i % kv::MarkKindCount;
        const int pair = pick(rng);
        kv::TPlaneMark m;
        m.refs = {static_cast<int16_t>(2 * pair), static_cast<int16_t>(2 * pair + 1),
                  kv::MarkIsAngular(kind) ? static_cast<int16_t>((2 * pair + 2) % Points)
                                          : static_cast<int16_t>(pair)};
        m.code = static_cast<int16_t>((i % 21) * 10 + kind);
        m.count = static_cast<int16_t>(1 + i % kv::MarkCountMax);
        w.PlaneModel().marks.push_back(m);
    }
    kv::TBitmap bitmap(1000, 700);
    for (auto _ : state) {
        auto dc = kv::MakeBitmapDc(bitmap);
        dc->FillRect({0, 0, 1000, 700}, kv::TBrush::Solid(kv::Rgb(255, 255, 255)));
        kv::DrawMarks(w.PaintContext(*dc));
        kv::bench::KeepPicture(bitmap);
    }
}
BENCHMARK(BM_PlaneMarks)->Unit(benchmark::kMillisecond);

} // namespace

KORVANE_BENCHMARK_MAIN_WITH_APP()
