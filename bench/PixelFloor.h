#pragma once
// The pixel floor of a layer benchmark: the layer's own pixels, found once from its
// geometry and checked against the layer's picture, written as plain runs into the
// image; the layer and its floor timed alternately within each iteration, so that
// their ratio is measured under the same machine load.

#include <benchmark/benchmark.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/DcRecording.h"
#include "platform/DcRegion.h"
#include "platform/DcTypes.h"
#include "platform/PaintDc.h"
#include "Picture.h"

namespace kv::bench {

// The pixels of the line from a to b (b left out), each written once and tested
// against the w x h image (a layer's lines may end just outside it).
inline void PlainLine(uint32_t* bits, ptrdiff_t row, int w, int h, TPoint a, TPoint b, uint32_t colour) {
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y), sx = a.x < b.x ? 1 : -1,
              sy = a.y < b.y ? 1 : -1;
    int e = dx + dy, x = a.x, y = a.y;
    while (x != b.x || y != b.y) {
        if (unsigned(x) < unsigned(w) && unsigned(y) < unsigned(h)) bits[y * row + x] = colour;
        const int e2 = 2 * e;
        if (e2 >= dy) e += dy, x += sx;
        if (e2 <= dx) e += dx, y += sy;
    }
}

// The pixels from `from` up to `to` in one colour, eight to a store, as plainly as
// a device can write a row of a fill.
inline void PlainFill(uint32_t* from, uint32_t* to, uint32_t colour) {
    using TEight = uint32_t __attribute__((vector_size(32)));
    const TEight eight = TEight{} + colour;
    for (; to - from >= 8; from += 8)
        std::memcpy(from, &eight, sizeof eight);
    for (; from < to; ++from)
        *from = colour;
}

// The pixels of a polygon whose pixel centres lie inside it (even-odd), within the
// box, row by row.
inline void PlainPolygon(uint32_t* bits, ptrdiff_t row, const TRect& box, const TPoint* p, int n,
                         uint32_t colour) {
    int top = p[0].y, bottom = p[0].y;
    for (int k = 1; k < n; ++k)
        top = std::min(top, p[k].y), bottom = std::max(bottom, p[k].y);
    top = std::max(top, box.top), bottom = std::min(bottom, box.bottom);
    thread_local std::vector<double> xs;
    for (int y = top; y < bottom; ++y) {
        xs.clear();
        const double cy = y + 0.5;
        for (int k = 0; k < n; ++k) {
            const TPoint a = p[k], b = p[(k + 1) % n];
            if ((a.y <= cy) != (b.y <= cy)) xs.push_back(a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        for (size_t i = 1; i < xs.size(); ++i)
            for (size_t j = i; j > 0 && xs[j] < xs[j - 1]; --j)
                std::swap(xs[j], xs[j - 1]);
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            const int x0 = std::max(box.left, static_cast<int>(std::ceil(xs[k] - 0.5)));
            const int x1 = std::min(box.right, static_cast<int>(std::ceil(xs[k + 1] - 0.5)));
            PlainFill(bits + y * row + x0, bits + y * row + std::max(x0, x1), colour);
        }
    }
}

// What a layer hands to the device, kept for its floor: the rectangles, regions,
// ellipses and polygons it fills and the lines it draws, in their order. Text, pictures and
// the other shapes are left out (the floor only gets lower).
class TFloorRecorder : public TRecordingDc {
public:
    struct TItem {
        enum TKind { Fill, Lines } kind;
        uint32_t colour;
        size_t first, count; // into points: a polygon's corners, or two ends a line
        TRect box;           // a fill's pixels lie within it
    };
    const std::vector<TItem>& Items() const { return items_; }
    const std::vector<TPoint>& Points() const { return points_; }

    // Background, fills and lines as plain pixels into the bitmap.
    void PlainPicture(TBitmap& bitmap) const {
        QImage& img = bitmap.Image();
        uint32_t* bits = reinterpret_cast<uint32_t*>(img.bits());
        const ptrdiff_t row = img.bytesPerLine() / 4;
        const int w = img.width(), h = img.height();
        PlainFill(bits, bits + row * h, 0xFFFFFFFFu);
        for (const TItem& item : items_) {
            const TPoint* p = points_.data() + item.first;
            if (item.kind == TItem::Fill) {
                const TRect box{std::max(item.box.left, 0), std::max(item.box.top, 0),
                                std::min(item.box.right, w), std::min(item.box.bottom, h)};
                PlainPolygon(bits, row, box, p, static_cast<int>(item.count), item.colour);
            } else {
                for (size_t i = 0; i + 1 < item.count; i += 2)
                    PlainLine(bits, row, w, h, p[i], p[i + 1], item.colour);
            }
        }
    }

protected:
    void DoPolyline(const TPoint* points, int count) override {
        if (state_.pen.style == TPenStyle::Null) return;
        const size_t first = points_.size();
        for (int i = 1; i < count; ++i)
            points_.push_back(points[i - 1]), points_.push_back(points[i]);
        Add(TItem::Lines, state_.pen.color, first, {});
    }
    void DoPolySegments(const TPoint* ends, int segments) override {
        if (state_.pen.style == TPenStyle::Null) return;
        const size_t first = points_.size();
        points_.insert(points_.end(), ends, ends + 2 * segments);
        Add(TItem::Lines, state_.pen.color, first, {});
    }
    void DoPolygon(const TPoint* points, int count) override {
        if (state_.brush.style != TBrushStyle::Null) {
            const size_t first = points_.size();
            points_.insert(points_.end(), points, points + count);
            Add(TItem::Fill, state_.brush.color, first,
                {INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2});
        }
        if (state_.pen.style == TPenStyle::Null || count < 2) return;
        const size_t first = points_.size();
        for (int i = 0; i < count; ++i)
            points_.push_back(points[i]), points_.push_back(points[(i + 1) % count]);
        Add(TItem::Lines, state_.pen.color, first, {});
    }
    void DoFillRect(const TRect& r, const TBrush& brush) override {
        const size_t first = points_.size();
        points_.insert(points_.end(),
                       {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}});
        Add(TItem::Fill, brush.color, first, r);
    }
    void DoFillRegion(const TRegion& region, const TBrush& brush) override {
        if (brush.style == TBrushStyle::Null) return;
        for (const TRect& r : region.Rects())
            DoFillRect(r, brush);
    }
    // An ellipse as a polygon of many corners: its pixels but along the rim.
    void DoEllipse(const TRect& r) override {
        constexpr int Corners = 256;
        TPoint p[Corners];
        const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0,
                     a = (r.right - r.left) / 2.0, b = (r.bottom - r.top) / 2.0;
        for (int k = 0; k < Corners; ++k) {
            const double t = 2 * 3.14159265358979323846 * k / Corners;
            p[k] = {static_cast<int>(std::lround(cx + a * std::cos(t))),
                    static_cast<int>(std::lround(cy + b * std::sin(t)))};
        }
        DoPolygon(p, Corners);
    }
    void DoPaintPolygonRegion(const TPoint* points, int count, TFillMode, const TRect& within) override {
        if (state_.brush.style == TBrushStyle::Null) return;
        const size_t first = points_.size();
        points_.insert(points_.end(), points, points + count);
        Add(TItem::Fill, state_.brush.color, first, within);
    }

private:
    void Add(TItem::TKind kind, TColorRef c, size_t first, TRect box) {
        const uint32_t colour = 0xFF000000u | (RgbRed(c) << 16) | (RgbGreen(c) << 8) | RgbBlue(c);
        items_.push_back({kind, colour, first, points_.size() - first, box});
    }
    std::vector<TItem> items_;
    std::vector<TPoint> points_;
};

// A picture's pixels that differ from the white background, kept as runs of one
// colour along the rows: the plainest drawing of a layer's pixels once its geometry
// has been turned into pixels, so that the floor pays for writing pixels and nothing
// else.
class TPlainSpans {
public:
    explicit TPlainSpans(const QImage& img) : w_(img.width()), h_(img.height()) {
        for (int y = 0; y < h_; ++y) {
            const uint32_t* line = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
            for (int x = 0; x < w_;) {
                const uint32_t colour = line[x];
                int end = x + 1;
                while (end < w_ && line[end] == colour)
                    ++end;
                if (colour != White) runs_.push_back({y, x, end, colour});
                x = end;
            }
        }
    }

    // The white background and the runs, straight into the bitmap's rows.
    void Write(TBitmap& bitmap) const {
        QImage& img = bitmap.Image();
        uint32_t* bits = reinterpret_cast<uint32_t*>(img.bits());
        const ptrdiff_t row = img.bytesPerLine() / 4;
        PlainFill(bits, bits + row * img.height(), White);
        for (const TRun& r : runs_)
            PlainFill(bits + r.y * row + r.x0, bits + r.y * row + r.x1, r.colour);
    }
    size_t Runs() const { return runs_.size(); }

    static constexpr uint32_t White = 0xFFFFFFFFu;

private:
    struct TRun {
        int y, x0, x1;
        uint32_t colour;
    };
    int w_, h_;
    std::vector<TRun> runs_;
};

// How far a floor's picture is from the layer's: the pixels inked (not white) in one
// of them only, or, with `colours`, the pixels whose colours differ at all, as a
// fraction of the pixels the layer inks.
inline double InkMismatch(const QImage& layer, const QImage& floor, bool colours) {
    size_t inked = 0, differ = 0;
    for (int y = 0; y < layer.height(); ++y) {
        const uint32_t* a = reinterpret_cast<const uint32_t*>(layer.constScanLine(y));
        const uint32_t* b = reinterpret_cast<const uint32_t*>(floor.constScanLine(y));
        for (int x = 0; x < layer.width(); ++x) {
            const bool inkA = (a[x] | 0xFF000000u) != TPlainSpans::White;
            const bool inkB = (b[x] | 0xFF000000u) != TPlainSpans::White;
            inked += inkA;
            differ += colours ? (a[x] | 0xFF000000u) != (b[x] | 0xFF000000u) : inkA != inkB;
        }
    }
    return static_cast<double>(differ) / static_cast<double>(std::max<size_t>(inked, 1));
}

// Runs draw() and floor() alternately; the counters give each one's milliseconds
// and their ratio.
template <class TDraw, class TFloor> void DrawVersusFloor(benchmark::State& state, TDraw draw, TFloor floor) {
    double drawn = 0, plain = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        draw();
        const auto t1 = Clock::now();
        floor();
        const auto t2 = Clock::now();
        drawn += std::chrono::duration<double, std::milli>(t1 - t0).count();
        plain += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["draw_ms"] = drawn / n;
    state.counters["floor_ms"] = plain / n;
    state.counters["ratio"] = plain > 0 ? drawn / plain : 0;
}

// The share of a layer's inked pixels its floor may ink otherwise: the plain fills and
// lines round their edges a little differently from the device, and an ellipse is a
// polygon.
inline constexpr double InkTolerance = 0.02;

// A layer drawn by draw(bitmap) against its floor: the layer's geometry turned into
// pixels once by plain(bitmap), kept as runs and written straight into the picture
// each iteration. The floor must ink the layer's pixels (and, with `colours`, in the
// layer's colours) but for at most InkTolerance of them, or the benchmark stops: a
// floor drawing other pixels would say nothing about the layer.
template <class TDraw, class TPlain>
void LayerVersusSpans(benchmark::State& state, TBitmap& picture, TDraw draw, TPlain plain, bool colours) {
    draw(picture);
    const QImage layer = picture.Image().copy();
    plain(picture);
    const TPlainSpans spans(picture.Image());
    spans.Write(picture);
    const double mismatch = InkMismatch(layer, picture.Image(), colours);
    state.counters["inkMismatchPct"] = 100 * mismatch;
    state.counters["floorRuns"] = static_cast<double>(spans.Runs());
    if (mismatch > InkTolerance) {
        state.SkipWithError("the floor does not ink the layer's pixels");
        return;
    }
    DrawVersusFloor(
        state,
        [&] {
            draw(picture);
            kv::bench::KeepPicture(picture);
        },
        [&] {
            spans.Write(picture);
            kv::bench::KeepPicture(picture);
        });
}

// A layer redrawn as the program redraws it, after a change of the view: the window
// is taken round a cycle of views by its own view commands, `step(k)` taking it to
// view k (0 <= k < views; from view k - 1, or from the last view for k = 0), and each
// iteration takes the next step outside the timed part, then times draw(bitmap, k),
// the layer in that view, and floor(bitmap, k), that view's floor, so that nothing
// kept from the last drawing (the same view drawn again) can flatter the layer. Each
// view's floor must ink the layer's pixels as LayerVersusSpans asks. The benchmark
// checks that it draws what it times: the views' pictures must differ; after every
// drawing the pixels where the view's picture differs from the next view's are
// compared with it, and the whole picture is when the cycle first comes back to its
// first view and every CheckEvery iterations after (not in the first iteration, which
// an instruction count takes alone).
inline constexpr int64_t CheckEvery = 64;

// A cycle of views may settle only after its first round (a command rounding the view
// it came back to): twice round it before anything is kept.
template <class TStep> void SettleViews(int views, TStep& step) {
    for (int k = 0; k < 2 * views; ++k)
        step(k % views);
}

// Whether two pictures of one size hold the same pixels.
inline bool SamePicture(const QImage& a, const QImage& b) {
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), static_cast<size_t>(a.width()) * 4) != 0)
            return false;
    return true;
}

template <class TStep, class TDraw, class TFloor>
void LayerVersusFloorInViews(benchmark::State& state, TBitmap& picture, int views, TStep step, TDraw draw,
                             TFloor floorOf, bool colours) {
    SettleViews(views, step);
    std::vector<QImage> layers;
    double mismatch = 0;
    for (int k = 0; k < views; ++k) {
        step(k);
        draw(picture, k);
        layers.push_back(picture.Image().copy());
        floorOf(picture, k);
        mismatch = std::max(mismatch, InkMismatch(layers.back(), picture.Image(), colours));
    }
    state.counters["inkMismatchPct"] = 100 * mismatch;
    state.counters["views"] = views;
    if (mismatch > InkTolerance) {
        state.SkipWithError("the floor does not ink the layer's pixels");
        return;
    }
    // Up to Samples pixels per view where its picture and the next view's differ,
    // spread over all such pixels.
    constexpr size_t Samples = 64;
    std::vector<std::vector<TPoint>> samples(static_cast<size_t>(views));
    for (int k = 0; k < views; ++k) {
        const QImage &a = layers[static_cast<size_t>(k)], &b = layers[static_cast<size_t>((k + 1) % views)];
        std::vector<TPoint> differ;
        for (int y = 0; y < a.height(); ++y) {
            const uint32_t* p = reinterpret_cast<const uint32_t*>(a.constScanLine(y));
            const uint32_t* q = reinterpret_cast<const uint32_t*>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x)
                if (p[x] != q[x]) differ.push_back({x, y});
        }
        if (differ.empty()) {
            state.SkipWithError("two views draw the same picture");
            return;
        }
        const size_t n = std::min(Samples, differ.size());
        for (size_t i = 0; i < n; ++i)
            samples[static_cast<size_t>(k)].push_back(differ[i * differ.size() / n]);
    }
    const auto wrong = [&](int k, bool whole) {
        const QImage& want = layers[static_cast<size_t>(k)];
        const QImage& got = picture.Image();
        if (whole) return !SamePicture(want, got);
        for (const TPoint& p : samples[static_cast<size_t>(k)])
            if (want.pixel(p.x, p.y) != got.pixel(p.x, p.y)) return true;
        return false;
    };
    double drawn = 0, plain = 0;
    using Clock = std::chrono::steady_clock;
    int64_t i = 0;
    for (auto _ : state) {
        const int k = static_cast<int>(i % views);
        step(k);
        const auto t0 = Clock::now();
        draw(picture, k);
        kv::bench::KeepPicture(picture);
        const auto t1 = Clock::now();
        if (wrong(k, i >= views && (i - views) % CheckEvery == 0)) {
            state.SkipWithError("the layer did not draw the view it was timed in");
            break;
        }
        const auto t2 = Clock::now();
        floorOf(picture, k);
        kv::bench::KeepPicture(picture);
        const auto t3 = Clock::now();
        drawn += std::chrono::duration<double, std::milli>(t1 - t0).count();
        plain += std::chrono::duration<double, std::milli>(t3 - t2).count();
        ++i;
    }
    const double n = static_cast<double>(std::max<int64_t>(i, 1));
    state.counters["draw_ms"] = drawn / n;
    state.counters["floor_ms"] = plain / n;
    state.counters["ratio"] = plain > 0 ? drawn / plain : 0;
}

// The same with each view's floor the final runs of its pixels: plain(bitmap, k)
// turns the layer's geometry in view k into pixels once, kept as runs (TPlainSpans)
// and written straight into the picture each iteration.
template <class TStep, class TDraw, class TPlain>
void LayerVersusSpansInViews(benchmark::State& state, TBitmap& picture, int views, TStep step, TDraw draw,
                             TPlain plain, bool colours) {
    SettleViews(views, step);
    std::vector<TPlainSpans> spans;
    double runs = 0;
    for (int k = 0; k < views; ++k) {
        step(k);
        plain(picture, k);
        spans.emplace_back(picture.Image());
        runs += static_cast<double>(spans.back().Runs());
    }
    LayerVersusFloorInViews(
        state, picture, views, step, draw,
        [&](TBitmap& bitmap, int k) { spans[static_cast<size_t>(k)].Write(bitmap); }, colours);
    state.counters["floorRuns"] = runs / views;
}

// The background and figure layers of a construction window drawn one over the other
// in one view, drawn again and again, against their floor (FigureLayersVersusFloor
// below alternates views, as a redraw follows a view change in the program).
template <class W> void FigureLayersVersusFloor(benchmark::State& state, W& w, TFloorRecorder& recorded) {
    w.DrawLayer(W::LayerBackground, recorded);
    w.DrawLayer(W::LayerFigure, recorded);
    TBitmap picture(1000, 700);
    LayerVersusSpans(
        state, picture,
        [&](TBitmap& bitmap) {
            auto dc = MakeBitmapDc(bitmap);
            w.DrawLayer(W::LayerBackground, *dc);
            w.DrawLayer(W::LayerFigure, *dc);
        },
        [&](TBitmap& bitmap) { recorded.PlainPicture(bitmap); }, true);
}

// The background and figure layers of a construction window drawn one over the other,
// as the layer stack draws them, against their floor, in each view of a cycle the
// window's view commands take it round (`step`, as LayerVersusSpansInViews takes it):
// the rectangles, polygons and lines the two layers hand to the device in each view,
// recorded once into `recorded[k]`, turned into plain pixels and kept as runs.
template <class W, class TStep>
void FigureLayersVersusFloor(benchmark::State& state, W& w, int views, TStep step,
                             std::deque<TFloorRecorder>& recorded) {
    recorded.clear();
    for (int k = 0; k < views; ++k)
        recorded.emplace_back();
    TBitmap picture(1000, 700);
    LayerVersusSpansInViews(
        state, picture, views, step,
        [&](TBitmap& bitmap, int) {
            auto dc = MakeBitmapDc(bitmap);
            w.DrawLayer(W::LayerBackground, *dc);
            w.DrawLayer(W::LayerFigure, *dc);
        },
        [&](TBitmap& bitmap, int k) {
            TFloorRecorder& r = recorded[static_cast<size_t>(k)];
            w.DrawLayer(W::LayerBackground, r);
            w.DrawLayer(W::LayerFigure, r);
            r.PlainPicture(bitmap);
        },
        true);
}

// Two views of a plane-type window (a world box over the area) one zoom step apart:
// its view zoomed in by one step and back out, by the window's own zoom command.
template <class W> auto ZoomStepViews(W& w) {
    return [&w](int k) { w.Zoom(k == 1); };
}

} // namespace kv::bench
