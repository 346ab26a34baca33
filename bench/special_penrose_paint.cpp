// The Penrose window's figure layer on the largest tiling the tables hold (2935 tiles
// of a deflated sun's patch), fitted to a 1000 x 700 window: with the decoration
// curves and all five Ammann families (the goal is 10 ms), and the plain layer of
// filled tiles and their edges, paired in one run with its pixel floor: the same
// tiles and edges turned into plain pixels once and written as runs, in two views
// taken in turn.
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "AppMain.h"
#include "PixelFloor.h"
#include "Picture.h"
#include "platform/Bitmap.h"
#include "platform/PaintDc.h"
#include "special/PenrWin.h"

namespace {

using namespace kv;

#include "special_penrose_moves.inc"

constexpr int Width = 1000, Height = 700;

class TBenchPenroseWin : public TPenrWin {
public:
    explicit TBenchPenroseWin(bool decorated) : TPenrWin(nullptr, "bench.kit", TPenroseKind::Kites) {
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, Width, Height});
        SyncView();
        std::vector<TPenroseMove> moves;
        for (const auto& m : FullTilingMoves)
            moves.push_back(TPenroseMove{m[0], m[1], m[2], m[3], 0});
        Tiling().LoadMoves(FullTilingOrientation, moves.data(), static_cast<int>(moves.size()));
        CentreView(false);
        Options().curves = decorated;
        if (decorated) SetAmmannFamilies(5);
    }
};

void DrawFigureLayer(TBenchPenroseWin& w, TBitmap& picture) {
    auto dc = MakeBitmapDc(picture);
    w.DrawLayer(1, *dc);
}

void BM_PenroseFigureLayerDecorated(benchmark::State& state) {
    TBenchPenroseWin w(true);
    TBitmap picture(w.AreaWidth(), w.AreaHeight());
    for (auto _ : state) {
        DrawFigureLayer(w, picture);
        kv::bench::KeepPicture(picture);
    }
    state.counters["tiles"] = w.Tiling().LastTile() + 1;
    state.counters["width"] = w.AreaWidth();
    state.counters["height"] = w.AreaHeight();
}
BENCHMARK(BM_PenroseFigureLayerDecorated)->Unit(benchmark::kMillisecond);

struct TPixelFigure {
    std::vector<TPoint> quads; // four corners a tile
    std::vector<TPoint> edges; // two ends an edge
};

TPoint PixelOf(const TBenchPenroseWin& w, TVec2 p) {
    return {static_cast<int>(std::lround(static_cast<double>(w.WorldToPixelX(p.x)))),
            static_cast<int>(std::lround(static_cast<double>(w.WorldToPixelY(p.y))))};
}

TPixelFigure PixelFigure(const TBenchPenroseWin& w) {
    const TPenroseTiling& t = w.Tiling();
    TPixelFigure f;
    for (int i = 0; i <= t.LastTile(); ++i)
        for (int k = 0; k < 4; ++k)
            f.quads.push_back(PixelOf(w, t.Vertex(t.Tile(i).v[k])));
    for (int i = 0; i <= t.LastEdge(); ++i) {
        f.edges.push_back(PixelOf(w, t.Vertex(t.Edge(i).first)));
        f.edges.push_back(PixelOf(w, t.Vertex(t.Edge(i).second)));
    }
    return f;
}

// The floor's pixels: the background, each tile's pixels (centres inside, even-odd) filled row
// by row and each edge stepped pixel by pixel, with nothing but bounds tests.
void PlainFigure(TBitmap& bitmap, const TPixelFigure& f) {
    QImage& img = bitmap.Image();
    uint32_t* bits = reinterpret_cast<uint32_t*>(img.bits());
    const ptrdiff_t row = img.bytesPerLine() / 4;
    const int w = img.width(), h = img.height();
    bench::PlainFill(bits, bits + row * h, 0xFFFFFFFFu);
    for (size_t q = 0; q + 3 < f.quads.size(); q += 4) {
        const TPoint* p = &f.quads[q];
        int top = p[0].y, bottom = p[0].y;
        for (int k = 1; k < 4; ++k)
            top = std::min(top, p[k].y), bottom = std::max(bottom, p[k].y);
        top = std::max(top, 0), bottom = std::min(bottom, h);
        const uint32_t colour = 0xFF000000u | static_cast<uint32_t>(q * 2654435761u >> 8);
        for (int y = top; y < bottom; ++y) {
            double xs[4];
            int n = 0;
            const double cy = y + 0.5;
            for (int k = 0; k < 4; ++k) {
                const TPoint a = p[k], b = p[(k + 1) % 4];
                if ((a.y <= cy) != (b.y <= cy)) xs[n++] = a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y);
            }
            for (int i = 1; i < n; ++i)
                for (int j = i; j > 0 && xs[j] < xs[j - 1]; --j)
                    std::swap(xs[j], xs[j - 1]);
            for (int k = 0; k + 1 < n; k += 2) {
                const int x0 = std::max(0, static_cast<int>(std::ceil(xs[k] - 0.5)));
                const int x1 = std::min(w, static_cast<int>(std::ceil(xs[k + 1] - 0.5)));
                bench::PlainFill(bits + y * row + x0, bits + y * row + std::max(x0, x1), colour);
            }
        }
    }
    for (size_t i = 0; i + 1 < f.edges.size(); i += 2)
        bench::PlainLine(bits, row, w, h, f.edges[i], f.edges[i + 1], 0xFF000000u);
}

// The figure layer on a white picture, as the floor writes its background: the layer
// alone leaves the pixels beside the tiling as they were, which after a view change
// hold the last view's rim (the window's background is not white, and the floor
// compares ink on white).
void DrawLayerOnWhite(TBenchPenroseWin& w, TBitmap& picture) {
    auto dc = MakeBitmapDc(picture);
    dc->FillRect({0, 0, picture.Width(), picture.Height()}, TBrush::Solid(Rgb(255, 255, 255)));
    w.DrawLayer(1, *dc);
}

// The plain layer (tiles and edges) and its floor alternately within each iteration,
// so that their ratio is measured under the same load; the row alternates two views
// one zoom step apart from iteration to iteration, as zooming in and out redraws it.
void BM_PenroseFillLayerVersusFloor(benchmark::State& state) {
    TBenchPenroseWin w(false);
    TBitmap picture(w.AreaWidth(), w.AreaHeight());
    // The floor's tiles take colours of their own: only the inked pixels are compared.
    bench::LayerVersusSpansInViews(
        state, picture, 2, bench::ZoomStepViews(w),
        [&](TBitmap& bitmap, int) { DrawLayerOnWhite(w, bitmap); },
        [&](TBitmap& bitmap, int) { PlainFigure(bitmap, PixelFigure(w)); }, false);
    state.counters["tiles"] = w.Tiling().LastTile() + 1;
}
BENCHMARK(BM_PenroseFillLayerVersusFloor)->Unit(benchmark::kMillisecond);

} // namespace

KORVANE_BENCHMARK_MAIN_WITH_APP()
