#include "DcPainter.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QWidget>
#include <array>
#include <cmath>
#include <cstring>

#include "FontQt.h"
#include "PrintModule.h"
#include "platform/EmfPicture.h"
#include "platform/FillPixels.h"
#include "platform/RegionScan.h"
#include "platform/ScanConvert.h"
#include "platform/WideLine.h"

namespace kv {

namespace {
QColor ToQColor(TColorRef c) {
    return QColor(RgbRed(c), RgbGreen(c), RgbBlue(c));
}

Qt::BrushStyle HatchPattern(THatch h) {
    switch (h) {
    case THatch::Horizontal:
        return Qt::HorPattern;
    case THatch::Vertical:
        return Qt::VerPattern;
    case THatch::FDiagonal:
        return Qt::FDiagPattern; // "\\\\"
    case THatch::BDiagonal:
        return Qt::BDiagPattern; // "////"
    case THatch::Cross:
        return Qt::CrossPattern;
    case THatch::DiagCross:
        return Qt::DiagCrossPattern;
    }
    return Qt::HorPattern;
}

// A wide open line is filled as the outline of its stroke, moved by half a pixel
// so that the pixels whose centres lie within width / 2 of the line are the ones
// set: round caps then reach as far past the end as before the start (Qt's own
// wide pen reaches one pixel less towards the right and the bottom). An even
// width has pixels exactly width / 2 away on both sides: a shift a little short
// of half a pixel keeps those above and to the left, where Qt's pen put them.
double WideLineShift(int width) {
    return width % 2 ? 0.5 : 0.5 - 1.0 / 64;
}

QPolygon ToQPolygon(const TPoint* p, int n) {
    QPolygon poly(n);
    for (int i = 0; i < n; ++i)
        poly.setPoint(i, p[i].x, p[i].y);
    return poly;
}

} // namespace

TPainterDc::~TPainterDc() {
    End();
}

bool TPainterDc::Begin(QPaintDevice* device) {
    device_ = device;
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(device)) return false;
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, false);
    return true;
}

void TPainterDc::End() {
    if (painter_ && painter_->isActive()) painter_->end();
}

void TPainterDc::ApplyRop() {
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    if (rasterOps_) {
        if (state_.rop2 == TRop2::Xor)
            mode = QPainter::RasterOp_SourceXorDestination;
        else if (state_.rop2 == TRop2::NotXor)
            mode = QPainter::RasterOp_NotSourceXorDestination;
    }
    painter_->setCompositionMode(mode);
}

void TPainterDc::Fill(const QPainterPath& path, const TBrush& brush) {
    if (brush.style == TBrushStyle::Null || !painter_->isActive()) return;
    ApplyRop();
    if (brush.style == TBrushStyle::Solid) {
        painter_->fillPath(path, ToQColor(brush.color));
        return;
    }
    // Hatch gaps take the background colour in opaque mode.
    if (state_.bkMode == TBkMode::Opaque) painter_->fillPath(path, ToQColor(state_.bkColor));
    painter_->fillPath(path, QBrush(ToQColor(brush.color), HatchPattern(brush.hatch)));
}

QPen TPainterDc::MakePen() const {
    const TPen& p = state_.pen;
    QPen pen(ToQColor(p.color));
    if (p.width <= 1) {
        pen.setWidth(0); // one device pixel whatever the transformation
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        int32_t lengths[6];
        const int n = PenStyleDashes(p.style, lengths);
        QList<qreal> dashes;
        for (int i = 0; i < n; ++i)
            dashes.push_back(static_cast<qreal>(lengths[i]) * std::max(1, p.styleScale));
        if (!dashes.isEmpty()) pen.setDashPattern(dashes);
    } else {
        // Wide pens are solid with round ends and joins.
        pen.setWidth(p.width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    return pen;
}

void TPainterDc::Stroke(const TPoint* points, int count, bool closed) {
    const TPen& p = state_.pen;
    if (p.style == TPenStyle::Null || !painter_->isActive() || count < 1) return;
    if (p.width <= 1 && p.style == TPenStyle::Solid && FastLines(points, count, closed)) return;
    if (p.width > 1 && !closed && FastWideLine(points, count, WideLineShift(p.width))) return;
    ApplyRop();
    bool styled = p.width <= 1 && p.style != TPenStyle::Solid;
    if (styled && state_.bkMode == TBkMode::Opaque) {
        painter_->setBackgroundMode(Qt::OpaqueMode);
        painter_->setBackground(ToQColor(state_.bkColor));
    }
    painter_->setPen(MakePen());
    painter_->setBrush(Qt::NoBrush);
    if (p.width <= 1 && p.style == TPenStyle::Solid) {
        // Segment by segment, each from its first pixel to the one before its
        // end (Qt would leave out the right or lower end whatever the direction),
        // so every vertex gets its pixel and only the last point is left out.
        QPen pen = MakePen();
        pen.setCapStyle(Qt::SquareCap);
        painter_->setPen(pen);
        lines_.clear();
        int n = closed ? count : count - 1;
        for (int i = 0; i < n; ++i) {
            TPoint a = points[i], b = points[(i + 1) % count];
            if (a == b) continue;
            TPoint c = PixelBeforeEnd(a, b);
            lines_.push_back(QLine(a.x, a.y, c.x, c.y));
        }
        painter_->drawLines(lines_.data(), static_cast<int>(lines_.size()));
    } else if (!closed && p.width > 1) {
        const double shift = WideLineShift(p.width);
        QPainterPath line;
        line.moveTo(points[0].x + shift, points[0].y + shift);
        for (int i = 1; i < count; ++i)
            line.lineTo(points[i].x + shift, points[i].y + shift);
        if (count == 1) line.lineTo(points[0].x + shift, points[0].y + shift);
        QPainterPathStroker stroker;
        stroker.setWidth(p.width);
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::RoundJoin);
        QPainterPath outline = stroker.createStroke(line);
        outline.setFillRule(Qt::WindingFill);
        painter_->fillPath(outline, ToQColor(p.color));
    } else {
        polygon_.resize(count);
        for (int i = 0; i < count; ++i)
            polygon_.setPoint(i, points[i].x, points[i].y);
        if (closed)
            painter_->drawPolygon(polygon_);
        else
            painter_->drawPolyline(polygon_);
    }
    if (styled) painter_->setBackgroundMode(Qt::TransparentMode);
}

void TPainterDc::DoPolyline(const TPoint* points, int count) {
    Stroke(points, count, false);
}

void TPainterDc::DoPolySegments(const TPoint* ends, int segments) {
    const TPen& p = state_.pen;
    if (p.style == TPenStyle::Null || !painter_->isActive()) return;
    if (p.width > 1 || p.style == TPenStyle::Solid) {
        // Thin solid lines keep their exact pixels (and the fast path of bitmaps),
        // wide ones their symmetric caps: both are drawn as the single lines are.
        if (p.width <= 1 && FastSegments(ends, segments)) return;
        for (int i = 0; i < segments; ++i)
            Stroke(ends + 2 * i, 2, false);
        return;
    }
    ApplyRop();
    if (state_.bkMode == TBkMode::Opaque) {
        painter_->setBackgroundMode(Qt::OpaqueMode);
        painter_->setBackground(ToQColor(state_.bkColor));
    }
    painter_->setPen(MakePen());
    painter_->setBrush(Qt::NoBrush);
    lines_.clear();
    for (int i = 0; i < segments; ++i)
        lines_.push_back(QLine(ends[2 * i].x, ends[2 * i].y, ends[2 * i + 1].x, ends[2 * i + 1].y));
    painter_->drawLines(lines_.data(), static_cast<int>(lines_.size()));
    painter_->setBackgroundMode(Qt::TransparentMode);
}

void TPainterDc::DoPolygon(const TPoint* points, int count) {
    FillOutline(points, count, state_.fillMode == TFillMode::Winding);
    Stroke(points, count, true);
}

void TPainterDc::FillOutline(const TPoint* points, int count, bool winding) {
    if (state_.brush.style == TBrushStyle::Null || FastFill(points, count, winding, state_.brush)) return;
    QPainterPath fill;
    fill.addPolygon(ToQPolygon(points, count));
    fill.closeSubpath();
    fill.setFillRule(winding ? Qt::WindingFill : Qt::OddEvenFill);
    Fill(fill, state_.brush);
}

void TPainterDc::DoRectangle(const TRect& r) {
    if (r.Width() < 1 || r.Height() < 1) return;
    if (state_.brush.style != TBrushStyle::Null && !FastFillRect(r, state_.brush)) {
        QPainterPath fill;
        fill.addRect(r.left, r.top, r.Width(), r.Height());
        Fill(fill, state_.brush);
    }
    TPoint corners[4] = {
        {r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
    Stroke(corners, 4, true);
}

void TPainterDc::DoEllipse(const TRect& r) {
    if (r.Width() < 2 || r.Height() < 2) return;
    // One outline buffer for all ellipses: a figure draws a thousand circles per frame.
    thread_local std::vector<TPoint> outline;
    ArcOutline(r, {r.right, 0}, {r.right, 0}, TArcDirection::CounterClockwise, outline);
    const int n = static_cast<int>(outline.size());
    FillOutline(outline.data(), n, true);
    Stroke(outline.data(), static_cast<int>(outline.size()), true);
}

void TPainterDc::DoArc(int kind, const TRect& r, TPoint start, TPoint end) {
    if (r.Width() < 2 || r.Height() < 2) return;
    std::vector<TPoint> pts = ArcOutline(r, start, end, state_.arcDirection);
    if (kind == 0) {
        Stroke(pts.data(), static_cast<int>(pts.size()), false);
        // Arcs include their end pixel.
        if (state_.pen.style != TPenStyle::Null && state_.pen.width <= 1) {
            ApplyRop();
            painter_->setPen(ToQColor(state_.pen.color));
            painter_->drawPoint(pts.back().x, pts.back().y);
        }
        return;
    }
    if (kind == 1) {
        TPoint centre{static_cast<int>(std::floor((r.left + r.right - 1) / 2.0 + 0.5)),
                      static_cast<int>(std::floor((r.top + r.bottom - 1) / 2.0 + 0.5))};
        pts.insert(pts.begin(), centre);
    }
    const int n = static_cast<int>(pts.size());
    FillOutline(pts.data(), n, true);
    Stroke(pts.data(), n, true);
}

void TPainterDc::DoFillRect(const TRect& r, const TBrush& brush) {
    QPainterPath path;
    path.addRect(r.left, r.top, r.Width(), r.Height());
    Fill(path, brush);
}

void TPainterDc::DoSetPixel(int x, int y, TColorRef c) {
    if (!painter_->isActive()) return;
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->fillRect(QRect(x, y, 1, 1), ToQColor(c));
}

void TPainterDc::DoFillRegion(const TRegion& region, const TBrush& brush) {
    if (brush.style == TBrushStyle::Null || FastFillRegion(region, brush)) return;
    QPainterPath path;
    path.addRegion(region.Region());
    Fill(path, brush);
}

void TPainterDc::DoClipChanged() {
    if (!painter_->isActive()) return;
    if (state_.clip) {
        // Qt ignores a new clip region after clipping was switched off unless it
        // is switched on again first.
        painter_->setClipping(true);
        painter_->setClipRegion(state_.clip->Region());
    } else {
        painter_->setClipping(false);
    }
}

void TPainterDc::DoTextOut(int x, int y, std::string_view bytes) {
    if (!painter_->isActive() || bytes.empty()) return;
    DrawText(x, y, DrawnQString(state_.font, bytes));
}

void TPainterDc::DoTextOutUtf8(int x, int y, std::string_view utf8) {
    if (!painter_->isActive() || utf8.empty()) return;
    DrawText(x, y, QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

void TPainterDc::DrawText(int x, int y, const QString& text) {
    QFont font = ToQFont(state_.font);
    QFontMetrics m(font, device_);
    int w = m.horizontalAdvance(text), ascent = m.ascent(), descent = m.descent();
    uint32_t h = state_.textAlign & TaCenter, v = state_.textAlign & TaBaseline;
    int dx = h == TaRight ? -w : h == TaCenter ? -w / 2 : 0;
    int dy = v == TaBottom ? -descent : v == TaBaseline ? 0 : ascent; // to the baseline
    painter_->save();
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->translate(x, y);
    if (state_.font.escapement != 0) painter_->rotate(-static_cast<double>(state_.font.escapement) / 10.0);
    if (state_.bkMode == TBkMode::Opaque)
        painter_->fillRect(QRect(dx, dy - ascent, w, ascent + descent), ToQColor(state_.bkColor));
    painter_->setFont(font);
    painter_->setPen(ToQColor(state_.textColor));
    painter_->drawText(QPoint(dx, dy), text);
    painter_->restore();
}

void TPainterDc::DoBitBlt(int x, int y, int w, int h, const TBitmap& source, int sx, int sy, TBlitRop rop) {
    if (!painter_->isActive()) return;
    QPainter::CompositionMode mode = QPainter::CompositionMode_Source;
    if (rasterOps_) {
        if (rop == TBlitRop::SrcInvert)
            mode = QPainter::RasterOp_SourceXorDestination;
        else if (rop == TBlitRop::SrcAnd)
            mode = QPainter::RasterOp_SourceAndDestination;
        else if (rop == TBlitRop::SrcPaint)
            mode = QPainter::RasterOp_SourceOrDestination;
    } else {
        mode = QPainter::CompositionMode_SourceOver;
    }
    painter_->setCompositionMode(mode);
    painter_->drawImage(QPoint(x, y), source.Image(), QRect(sx, sy, w, h));
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TPainterDc::DoDrawPicture(const TEmfPicture& picture, const TRect& r) {
    if (!painter_->isActive()) return;
    picture.Play(*this, r); // through this context's own drawing; its state comes back
}

TSize TPainterDc::GetTextExtent(std::string_view bytes) const {
    QFontMetrics m(ToQFont(state_.font), device_);
    return {m.horizontalAdvance(DrawnQString(state_.font, bytes)), m.ascent() + m.descent()};
}

TSize TPainterDc::GetTextExtentUtf8(std::string_view utf8) const {
    QFontMetrics m(ToQFont(state_.font), device_);
    return {m.horizontalAdvance(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))),
            m.ascent() + m.descent()};
}

TTextMetrics TPainterDc::GetTextMetrics() const {
    TTextMetrics t = TDeviceContext::GetTextMetrics();
    QFont f = ToQFont(state_.font);
    QFontMetrics m(f, device_);
    t.ascent = m.ascent();
    t.descent = m.descent();
    t.height = t.ascent + t.descent;
    t.internalLeading = std::max(0, t.height - f.pixelSize());
    t.aveCharWidth = m.averageCharWidth();
    t.maxCharWidth = m.maxWidth();
    return t;
}

// ---- off-screen bitmap

TImageDc::TImageDc(TBitmap& bitmap) : bitmap_(bitmap) {
    if (bitmap_.IsNull()) return;
    // A pending fill stays pending until this context draws on the picture.
    QImage& img = bitmap_.ImageForDrawing();
    active_ = Begin(&img);
    if (img.format() == QImage::Format_RGB32) {
        // The painter holds the same pixels from here to the end: thin lines
        // take them without asking the image for every polyline.
        pixels_ = reinterpret_cast<uint32_t*>(img.bits());
        rowStep_ = static_cast<ptrdiff_t>(img.bytesPerLine() / 4);
        width_ = img.width(), height_ = img.height();
        clipBox_ = {0, 0, width_, height_};
    }
    UpdateDirectLines();
}
TImageDc::~TImageDc() {
    End();
}

TColorRef TImageDc::GetPixel(int x, int y) const {
    if (state_.clip && !state_.clip->Contains(x, y)) return InvalidColor;
    return bitmap_.Pixel(x, y);
}

void TImageDc::DoSetPixel(int x, int y, TColorRef c) {
    QImage& img = bitmap_.Image(); // writes a pending fill first
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return;
    if (state_.clip && !state_.clip->Contains(x, y)) return;
    // Direct store: the ray-traced views set every pixel of the area.
    reinterpret_cast<QRgb*>(img.scanLine(y))[x] = qRgb(RgbRed(c), RgbGreen(c), RgbBlue(c));
}

namespace {
// A colour as a pixel of an RGB32 image.
uint32_t PixelOf(TColorRef c) {
    return 0xFF000000u | (RgbRed(c) << 16) | (RgbGreen(c) << 8) | RgbBlue(c);
}

// floor(n / d) and ceil(n / d) for d > 0 (int64_t or __int128).
template <class T> T FloorDiv(T n, T d) {
    T q = n / d;
    return q * d > n ? q - 1 : q;
}
template <class T> T CeilDiv(T n, T d) {
    T q = n / d;
    return q * d < n ? q + 1 : q;
}

// The clip of a thin line: its first and last visible column and row.
struct TLineClip {
    int64_t left, top, right, bottom;
    bool Contains(TPoint p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
};

// Walks n pixels from `at`: each step moves along the major axis, and also along
// the minor one whenever the error term e (in (-2 steps, 0] before the step)
// turns positive.
template <class Op>
inline void WalkLine(uint32_t* bits, ptrdiff_t at, int64_t n, int64_t e, int64_t twoMinor, int64_t twoSteps,
                     ptrdiff_t majorStep, ptrdiff_t minorStep, Op op) {
    // A mask, not a branch: the minor steps of a line follow no pattern a
    // predictor could learn. Kept as f = -e, the mask is f's sign after the
    // step, and the step waits on four instructions of the one before.
    int64_t f = -e;
    for (; n > 0; --n) {
        op(bits + at);
        f -= twoMinor;
        const int64_t carry = f >> 63; // all ones when e turned positive
        at += majorStep + (minorStep & carry);
        f += twoSteps & carry;
    }
}

// One line from a to b without b, into 32-bit pixels (rowStep of them a row),
// clipped to `clip`. The minor coordinate of step k is round(k * d / steps)
// with ties towards a, the same pixels as PixelBeforeEnd gives for the last one.
//
// The steps whose pixel lies in the clip form one range (the minor coordinate
// only ever moves one way), so the range is found once and walked without
// tests: a line of a billion pixels costs no more than its visible part, and
// the inner loop is a store and a branch-free error step.
template <class Op>
void RasterLine(uint32_t* bits, ptrdiff_t rowStep, const TLineClip& clip, TPoint a, TPoint b, Op op) {
    // 64-bit: the far points of figures reach the ends of the int range.
    const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const int64_t steps = std::max(adx, ady);
    if (steps == 0) return;
    const bool xMajor = adx >= ady;
    const int64_t minor = xMajor ? ady : adx;
    const int64_t sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1, sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int64_t aMajor = xMajor ? a.x : a.y, aMinor = xMajor ? a.y : a.x;
    int64_t k0, k1, c, e;
    if (clip.Contains(a) && clip.Contains(b)) {
        // Inside the clip from end to end (the usual case): nothing to cut.
        k0 = 0, k1 = steps - 1, c = 0, e = -steps;
    } else {
        const int64_t majorLo = xMajor ? clip.left : clip.top, majorHi = xMajor ? clip.right : clip.bottom;
        const int64_t minorLo = xMajor ? clip.top : clip.left, minorHi = xMajor ? clip.bottom : clip.right;
        // Steps k whose major coordinate is visible.
        k0 = std::max<int64_t>(sMajor > 0 ? majorLo - aMajor : aMajor - majorHi, 0);
        k1 = std::min<int64_t>(sMajor > 0 ? majorHi - aMajor : aMajor - majorLo, steps - 1);
        if (k0 > k1) return;
        // Minor offsets c(k) = floor((2 minor k + steps - 1) / (2 steps)) that are
        // visible lie in [cLo, cHi]; c(k) >= C exactly when 2 minor k >= 2 steps C
        // - steps + 1, and c(k) <= C when 2 minor k <= 2 steps C + steps.
        const int64_t cLo = sMinor > 0 ? minorLo - aMinor : aMinor - minorHi;
        const int64_t cHi = sMinor > 0 ? minorHi - aMinor : aMinor - minorLo;
        // Ends within 2^30 of each other and of the clip keep every product
        // below 2^63; only lines reaching far outside need 128 bits.
        const int64_t Fits = int64_t(1) << 30;
        auto cut = [&](auto s, auto m) {
            using T = decltype(s);
            if (minor == 0) {
                if (cLo > 0 || cHi < 0) return false;
            } else {
                k0 = static_cast<int64_t>(std::max<T>(k0, CeilDiv<T>(2 * s * cLo - s + 1, 2 * m)));
                k1 = static_cast<int64_t>(std::min<T>(k1, FloorDiv<T>(2 * s * cHi + s, 2 * m)));
            }
            if (k0 > k1) return false;
            const T twiceMinorK = 2 * m * k0;
            c = static_cast<int64_t>((twiceMinorK + s - 1) / (2 * s));
            e = static_cast<int64_t>(-s + twiceMinorK - 2 * s * c);
            return true;
        };
        const bool fits = steps < Fits && std::abs(cLo) < Fits && std::abs(cHi) < Fits;
        if (!(fits ? cut(steps, minor) : cut(__int128(steps), __int128(minor)))) return;
    }
    // The error term e = -steps + 2 minor k - 2 steps c(k) lies in (-2 steps, 0].
    const int64_t x = xMajor ? aMajor + sMajor * k0 : aMinor + sMinor * c;
    const int64_t y = xMajor ? aMinor + sMinor * c : aMajor + sMajor * k0;
    const ptrdiff_t majorStep = xMajor ? sMajor : sMajor * rowStep;
    const ptrdiff_t minorStep = xMajor ? sMinor * rowStep : sMinor;
    WalkLine(bits, static_cast<ptrdiff_t>(y) * rowStep + static_cast<ptrdiff_t>(x), k1 - k0 + 1, e, 2 * minor,
             2 * steps, majorStep, minorStep, op);
}

// ceil(2^48 / (2 steps)) for the short lines most polylines are made of, worked out
// once: a division takes as long as drawing a short line's pixels.
constexpr int ShortLineSteps = 256;
constexpr std::array<uint64_t, ShortLineSteps> ShortLineReciprocals = [] {
    std::array<uint64_t, ShortLineSteps> r{};
    for (uint64_t steps = 1; steps < ShortLineSteps; ++steps)
        r[steps] = ((uint64_t(1) << 48) + 2 * steps - 1) / (2 * steps);
    return r;
}();

// A line whose ends both lie inside the clip: the whole line is walked, in int
// arithmetic (the ends are pixels of an image).
//
// Below 2^14 steps the minor offset c(k) = floor(N / D), N = 2 minor k + steps
// - 1, D = 2 steps, is taken as floor(N R / 2^48) with R = ceil(2^48 / D): N R
// / 2^48 exceeds N / D by less than N / 2^48 < 1 / D (as N D < 6 steps^3 <
// 2^48), too little to reach the next integer, and N R stays below 2^64. Each
// pixel then follows from k alone, with no chain of steps to wait on.
template <class Op>
inline void RasterLineInside(uint32_t* bits, ptrdiff_t rowStep, TPoint a, TPoint b, Op op) {
    const int dx = b.x - a.x, dy = b.y - a.y;
    const int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const int steps = xMajor ? adx : ady;
    const int minor = xMajor ? ady : adx;
    const ptrdiff_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -rowStep : rowStep;
    const ptrdiff_t majorStep = xMajor ? sx : sy, minorStep = xMajor ? sy : sx;
    ptrdiff_t at = a.y * rowStep + a.x;
    if (steps >= (1 << 14)) {
        WalkLine(bits, at, steps, -steps, 2 * int64_t(minor), 2 * int64_t(steps), majorStep, minorStep, op);
        return;
    }
    if (steps == 0) return;
    const uint64_t d = 2 * uint64_t(steps);
    const uint64_t r = steps < ShortLineSteps ? ShortLineReciprocals[static_cast<size_t>(steps)]
                                              : ((uint64_t(1) << 48) + d - 1) / d;
    const uint64_t rise = 2 * uint64_t(minor) * r;
    uint64_t n = uint64_t(steps - 1) * r;
    for (int k = 0; k < steps; ++k) {
        op(bits + at + static_cast<ptrdiff_t>(n >> 48) * minorStep);
        n += rise;
        at += majorStep;
    }
}

template <class Op>
void RasterPolyline(uint32_t* bits, ptrdiff_t rowStep, const TLineClip& clip, const TPoint* points, int count,
                    bool closed, Op op) {
    // Most polylines (the chords of an arc) lie inside the clip: then no line
    // needs its ends tested or its visible part found.
    bool inside = true;
    for (int i = 0; i < count && inside; ++i)
        inside = clip.Contains(points[i]);
    const int n = closed ? count : count - 1;
    if (inside) {
        for (int i = 0; i + 1 < count; ++i)
            RasterLineInside(bits, rowStep, points[i], points[i + 1], op);
        if (closed) RasterLineInside(bits, rowStep, points[count - 1], points[0], op);
        return;
    }
    for (int i = 0; i < n; ++i)
        RasterLine(bits, rowStep, clip, points[i], points[(i + 1) % count], op);
}
} // namespace

template <class TRaster> bool TImageDc::ThinLines(const TRaster& raster) {
    if (!pixels_ || !clipIsRect_) return false; // only rectangles are clipped here
    if (clipBox_.IsEmpty()) return true;
    const TLineClip box{clipBox_.left, clipBox_.top, clipBox_.right - 1, clipBox_.bottom - 1};
    const uint32_t color = PixelOf(state_.pen.color);
    uint32_t* bits = pixels_;
    const ptrdiff_t row = rowStep_;
    switch (state_.rop2) {
    case TRop2::Copy:
        raster(bits, row, box, [color](uint32_t* p) { *p = color; });
        break;
    case TRop2::Xor:
        raster(bits, row, box, [color](uint32_t* p) { *p = (*p ^ color) | 0xFF000000u; });
        break;
    case TRop2::NotXor:
        raster(bits, row, box, [color](uint32_t* p) { *p = ~(*p ^ color) | 0xFF000000u; });
        break;
    }
    return true;
}

void TImageDc::UpdateDirectLines() {
    const TPen& p = state_.pen;
    directLines_ =
        active_ && pixels_ && p.width <= 1 && p.style == TPenStyle::Solid && state_.rop2 == TRop2::Copy;
    linePixel_ = PixelOf(p.color);
}

void TImageDc::StateChanged() {
    TPainterDc::StateChanged();
    UpdateDirectLines();
}

void TImageDc::DoPolyline(const TPoint* points, int count) {
    bitmap_.SettleFill();
    if (!directLines_ || !clipIsRect_ || count < 2) {
        TPainterDc::DoPolyline(points, count);
        return;
    }
    const uint32_t pixel = linePixel_;
    const auto op = [pixel](uint32_t* q) { *q = pixel; };
    const TRect& c = clipBox_;
    if (count == 2) {
        // One line with both ends inside (a tiling's edge): no polyline set-up.
        const TPoint a = points[0], b = points[1];
        if (a.x >= c.left && a.x < c.right && a.y >= c.top && a.y < c.bottom && b.x >= c.left &&
            b.x < c.right && b.y >= c.top && b.y < c.bottom) {
            RasterLineInside(pixels_, rowStep_, a, b, op);
            return;
        }
    }
    if (c.IsEmpty()) return;
    const TLineClip box{c.left, c.top, c.right - 1, c.bottom - 1};
    RasterPolyline(pixels_, rowStep_, box, points, count, false, op);
}

bool TImageDc::FastLines(const TPoint* points, int count, bool closed) {
    if (count < 2) return false;
    return ThinLines([&](uint32_t* bits, ptrdiff_t row, const TLineClip& box, auto op) {
        RasterPolyline(bits, row, box, points, count, closed, op);
    });
}

bool TImageDc::FastSegments(const TPoint* ends, int segments) {
    // One set-up for all: the dashes of a hidden curve are hundreds of short segments.
    return ThinLines([&](uint32_t* bits, ptrdiff_t row, const TLineClip& box, auto op) {
        for (int i = 0; i < segments; ++i)
            RasterPolyline(bits, row, box, ends + 2 * i, 2, false, op);
    });
}

bool TImageDc::FastWideLine(const TPoint* points, int count, double shift) {
    QImage& img = bitmap_.Image();
    if (!wideLineSpans_ || count != 2 || img.format() != QImage::Format_RGB32 || state_.rop2 != TRop2::Copy)
        return false;
    if (!clipIsRect_) return false; // only rectangles are clipped here
    const TRect clip = clipBox_;
    // Shared by all bitmaps: a layer is drawn through a new context every frame.
    thread_local TWideLineBuffers buffers;
    // The spans stay the context's own: kept beside the shared buffers, the 3-dim
    // window's shown mode (thousands of halo lines) drew 1.7 times slower, with
    // the same instructions.
    std::vector<TSpan>& spans = wideSpans_;
    if (!WideLineSpans(points[0], points[1], state_.pen.width, shift, clip, buffers, spans)) return false;
    const uint32_t color = PixelOf(state_.pen.color);
    // The pixels' address once: scanLine() asks whether the image is shared every time.
    uint32_t* bits = reinterpret_cast<uint32_t*>(img.bits());
    const ptrdiff_t row = static_cast<ptrdiff_t>(img.bytesPerLine() / 4);
    for (const TSpan& s : spans) {
        uint32_t* line = bits + s.y * row;
        FillPixels(line + s.left, line + s.right, color);
    }
    return true;
}

bool TImageDc::DirectFillBox(const TBrush& brush, const TRect& within, TRect* box) const {
    if (!pixels_ || brush.style != TBrushStyle::Solid || state_.rop2 != TRop2::Copy || !clipIsRect_)
        return false;
    *box = {std::max(within.left, clipBox_.left), std::max(within.top, clipBox_.top),
            std::min(within.right, clipBox_.right), std::min(within.bottom, clipBox_.bottom)};
    return true;
}

void TImageDc::DoFillRect(const TRect& r, const TBrush& brush) {
    TRect box;
    if (state_.rop2 == TRop2::Copy && clipIsRect_ && clipBox_ == TRect{0, 0, width_, height_} && r.left <= 0 &&
        r.top <= 0 && r.right >= width_ && r.bottom >= height_ && r.right <= FillReach && r.bottom <= FillReach &&
        r.left >= -FillReach && r.top >= -FillReach && DirectFill(brush, &box)) {
        // A background: the whole picture one colour, written with what is drawn
        // over it (or, when a layer above copies it, not here at all).
        bitmap_.PendingFill().Start(PixelOf(brush.color));
        return;
    }
    bitmap_.SettleFill();
    if (!FastFillRect(r, brush)) TPainterDc::DoFillRect(r, brush);
}

void TImageDc::DoBitBlt(int x, int y, int w, int h, const TBitmap& source, int sx, int sy, TBlitRop rop) {
    const TLazyFill& from = source.PendingFill();
    if (&source != &bitmap_ && rop == TBlitRop::SrcCopy && active_ && pixels_ && x == 0 && y == 0 && sx == 0 && sy == 0 &&
        w >= width_ && h >= height_ && source.Width() == width_ && source.Height() == height_ && clipIsRect_ &&
        clipBox_ == TRect{0, 0, width_, height_} && from.On()) {
        bitmap_.PendingFill().Start(from.Pixel());
        return;
    }
    bitmap_.SettleFill();
    TPainterDc::DoBitBlt(x, y, w, h, source, sx, sy, rop);
}

void TImageDc::DoPolySegments(const TPoint* ends, int segments) {
    bitmap_.SettleFill();
    TPainterDc::DoPolySegments(ends, segments);
}
void TImageDc::DoPolygon(const TPoint* points, int count) {
    bitmap_.SettleFill();
    TPainterDc::DoPolygon(points, count);
}
void TImageDc::DoRectangle(const TRect& r) {
    bitmap_.SettleFill();
    TPainterDc::DoRectangle(r);
}
void TImageDc::DoEllipse(const TRect& r) {
    bitmap_.SettleFill();
    TPainterDc::DoEllipse(r);
}
void TImageDc::DoArc(int kind, const TRect& r, TPoint start, TPoint end) {
    bitmap_.SettleFill();
    TPainterDc::DoArc(kind, r, start, end);
}
void TImageDc::DoFillRegion(const TRegion& region, const TBrush& brush) {
    bitmap_.SettleFill();
    TPainterDc::DoFillRegion(region, brush);
}
void TImageDc::DoTextOut(int x, int y, std::string_view bytes) {
    bitmap_.SettleFill();
    TPainterDc::DoTextOut(x, y, bytes);
}
void TImageDc::DoTextOutUtf8(int x, int y, std::string_view utf8) {
    bitmap_.SettleFill();
    TPainterDc::DoTextOutUtf8(x, y, utf8);
}
void TImageDc::DoDrawPicture(const TEmfPicture& picture, const TRect& r) {
    bitmap_.SettleFill();
    TPainterDc::DoDrawPicture(picture, r);
}

void TImageDc::DoClipChanged() {
    TPainterDc::DoClipChanged();
    clipRects_.clear();
    clipBox_ = {0, 0, width_, height_};
    clipIsRect_ = true;
    if (!state_.clip) return;
    const TRect c = state_.clip->Bounds();
    clipBox_ = {std::max(clipBox_.left, c.left), std::max(clipBox_.top, c.top),
                std::min(clipBox_.right, c.right), std::min(clipBox_.bottom, c.bottom)};
    clipIsRect_ = state_.clip->Region().rectCount() <= 1;
    if (clipIsRect_) return;
    for (const QRect& q : state_.clip->Region())
        clipRects_.push_back({q.left(), q.top(), q.left() + q.width(), q.top() + q.height()});
}

bool TImageDc::DirectFill(const TBrush& brush, TRect* box) const {
    if (!pixels_ || !fillSpans_ || brush.style != TBrushStyle::Solid) return false;
    // The painter's filler works within the clipping's bounds.
    *box = clipBox_;
    return true;
}

template <class TWrite> void TImageDc::WithFillOp(TColorRef colour, const TWrite& write) const {
    const uint32_t c = PixelOf(colour);
    switch (state_.rop2) {
    case TRop2::Copy:
        write([c](uint32_t* from, uint32_t* to) { FillPixels(from, to, c); });
        break;
    case TRop2::Xor:
        write([c](uint32_t* from, uint32_t* to) {
            for (; from < to; ++from)
                *from = (*from ^ c) | 0xFF000000u;
        });
        break;
    case TRop2::NotXor:
        write([c](uint32_t* from, uint32_t* to) {
            for (; from < to; ++from)
                *from = ~(*from ^ c) | 0xFF000000u;
        });
        break;
    }
}

template <class Op> void TImageDc::WriteSpans(const std::vector<TSpan>& spans, const Op& op) const {
    if (clipIsRect_) {
        for (const TSpan& s : spans) {
            uint32_t* line = pixels_ + s.y * rowStep_;
            op(line + s.left, line + s.right);
        }
        return;
    }
    // The clipping's rectangles come in bands of rows, top to bottom: a row's
    // rectangles follow the first whose bottom lies below it.
    for (const TSpan& s : spans) {
        auto r = std::upper_bound(clipRects_.begin(), clipRects_.end(), s.y,
                                  [](int y, const TRect& c) { return y < c.bottom; });
        uint32_t* line = pixels_ + s.y * rowStep_;
        for (; r != clipRects_.end() && r->top <= s.y; ++r) {
            const int32_t from = std::max(s.left, r->left), to = std::min(s.right, r->right);
            if (from < to) op(line + from, line + to);
        }
    }
}

template <class Op> void TImageDc::WriteBox(const TRect& r, const Op& op) const {
    if (clipIsRect_) {
        // Whole rows (a background) lie one after another: one run, without a
        // short tail at the end of every row.
        if (r.right - r.left == rowStep_) {
            op(pixels_ + r.top * rowStep_, pixels_ + r.bottom * rowStep_);
            return;
        }
        for (int32_t y = r.top; y < r.bottom; ++y)
            op(pixels_ + y * rowStep_ + r.left, pixels_ + y * rowStep_ + r.right);
        return;
    }
    for (const TRect& c : clipRects_) {
        const TRect part{std::max(r.left, c.left), std::max(r.top, c.top), std::min(r.right, c.right),
                         std::min(r.bottom, c.bottom)};
        for (int32_t y = part.top; y < part.bottom && part.left < part.right; ++y)
            op(pixels_ + y * rowStep_ + part.left, pixels_ + y * rowStep_ + part.right);
    }
}

bool TImageDc::FastFill(const TPoint* points, int count, bool winding, const TBrush& brush) {
    TRect box;
    if (!DirectFill(brush, &box)) return false;
    if (box.IsEmpty()) return true;
    // Shared by all bitmaps: a layer is drawn through a new context every frame.
    thread_local TScanBuffers buffers;
    thread_local std::vector<TSpan> spans;
    if (!PolygonFillSpans(points, count, winding, box, buffers, spans)) return false;
    WithFillOp(brush.color, [&](const auto& op) { WriteSpans(spans, op); });
    return true;
}

bool TImageDc::FastFillRect(const TRect& r, const TBrush& brush) {
    // Within FillReach of the origin the painter fills exactly the rectangle's
    // pixels; beyond it the painter decides.
    TRect box;
    if (r.left < -FillReach || r.top < -FillReach || r.right > FillReach || r.bottom > FillReach ||
        !DirectFill(brush, &box))
        return false;
    const TRect part{std::max(r.left, box.left), std::max(r.top, box.top), std::min(r.right, box.right),
                     std::min(r.bottom, box.bottom)};
    if (part.IsEmpty()) return true;
    WithFillOp(brush.color, [&](const auto& op) { WriteBox(part, op); });
    return true;
}

bool TImageDc::FastFillRegion(const TRegion& region, const TBrush& brush) {
    const TRect bounds = region.Bounds();
    TRect box;
    if (bounds.left < -FillReach || bounds.top < -FillReach || bounds.right > FillReach ||
        bounds.bottom > FillReach || !DirectFill(brush, &box))
        return false;
    // The region's rectangles are disjoint: each pixel is written once.
    WithFillOp(brush.color, [&](const auto& op) {
        for (const QRect& q : region.Region()) {
            const TRect part{std::max(q.left(), box.left), std::max(q.top(), box.top),
                             std::min(q.left() + q.width(), box.right),
                             std::min(q.top() + q.height(), box.bottom)};
            if (!part.IsEmpty()) WriteBox(part, op);
        }
    });
    return true;
}

void TImageDc::DoPaintPolygonRegion(const TPoint* points, int count, TFillMode mode, const TRect& within) {
    const TBrush& brush = state_.brush;
    if (brush.style == TBrushStyle::Null) return;
    TRect box;
    if (!DirectFillBox(brush, within, &box)) {
        bitmap_.SettleFill();
        TPainterDc::DoPaintPolygonRegion(points, count, mode, within);
        return;
    }
    if (box.IsEmpty()) return;
    bitmap_.SettleFill();
    // Shared by all bitmaps: a layer is drawn through a new context every frame.
    thread_local TRegionScanBuffers buffers;
    const uint32_t color = PixelOf(brush.color);
    uint32_t* const bits = pixels_;
    const ptrdiff_t row = rowStep_;
    ScanPolygonRegion(points, count, mode, box, buffers, [=](int32_t y, int32_t left, int32_t right) {
        uint32_t* line = bits + y * row;
        FillPixels(line + left, line + right, color);
    });
}

// ---- window

TWidgetDc::TWidgetDc(QWidget* widget) {
    Begin(widget);
}
TWidgetDc::~TWidgetDc() {
    End();
}

// ---- printer

TPrinterDc::TPrinterDc(TPrinterAccess& printer) : printer_(printer) {
    rasterOps_ = false;
}
TPrinterDc::~TPrinterDc() {
    EndDoc();
}

bool TPrinterDc::StartDoc() {
    if (started_) return true;
    started_ = Begin(&printer_.Device());
    return started_;
}

bool TPrinterDc::NewPage() {
    return started_ && printer_.NewPage();
}

void TPrinterDc::EndDoc() {
    if (started_) End();
    started_ = false;
}

int TPrinterDc::GetDeviceCaps(TDeviceCap cap) const {
    int dpi = printer_.Resolution();
    const QPageLayout layout = printer_.Device().pageLayout();
    QRect page = layout.paintRectPixels(dpi);
    QRect paper = layout.fullRectPixels(dpi);
    QRectF pageMm = layout.paintRect(QPageLayout::Millimeter);
    switch (cap) {
    case TDeviceCap::LogPixelsX:
    case TDeviceCap::LogPixelsY:
        return dpi;
    case TDeviceCap::HorzSize:
        return static_cast<int>(pageMm.width() + 0.5);
    case TDeviceCap::VertSize:
        return static_cast<int>(pageMm.height() + 0.5);
    case TDeviceCap::HorzRes:
        return page.width();
    case TDeviceCap::VertRes:
        return page.height();
    case TDeviceCap::PhysicalWidth:
        return paper.width();
    case TDeviceCap::PhysicalHeight:
        return paper.height();
    case TDeviceCap::PhysicalOffsetX:
        return page.left() - paper.left();
    case TDeviceCap::PhysicalOffsetY:
        return page.top() - paper.top();
    case TDeviceCap::NumColors:
        return printer_.IsColor() ? -1 : 2;
    case TDeviceCap::BitsPixel:
        return printer_.IsColor() ? 24 : 1;
    }
    return 0;
}

} // namespace kv
