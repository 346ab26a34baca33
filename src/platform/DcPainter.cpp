#include "platform/DcPainter.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainterPath>
#include <QPrinter>
#include <QSvgGenerator>
#include <QWidget>
#include <cmath>

#include "platform/EmfPicture.h"
#include "platform/FontQt.h"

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
        QList<qreal> dashes;
        switch (p.style) {
        case TPenStyle::Dash:
            dashes = {18, 6};
            break;
        case TPenStyle::Dot:
            dashes = {3, 3};
            break;
        case TPenStyle::DashDot:
            dashes = {9, 6, 3, 6};
            break;
        case TPenStyle::DashDotDot:
            dashes = {9, 3, 3, 3, 3, 3};
            break;
        default:
            break;
        }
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
    } else if (count == 2 && !closed) {
        painter_->drawLine(points[0].x, points[0].y, points[1].x, points[1].y);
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

void TPainterDc::DoPolygon(const TPoint* points, int count) {
    QPainterPath fill;
    fill.addPolygon(ToQPolygon(points, count));
    fill.closeSubpath();
    fill.setFillRule(state_.fillMode == TFillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
    Fill(fill, state_.brush);
    Stroke(points, count, true);
}

void TPainterDc::DoRectangle(const TRect& r) {
    if (r.Width() < 1 || r.Height() < 1) return;
    QPainterPath fill;
    fill.addRect(r.left, r.top, r.Width(), r.Height());
    Fill(fill, state_.brush);
    TPoint corners[4] = {
        {r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
    Stroke(corners, 4, true);
}

void TPainterDc::DoEllipse(const TRect& r) {
    if (r.Width() < 2 || r.Height() < 2) return;
    std::vector<TPoint> outline = ArcOutline(r, {r.right, 0}, {r.right, 0}, TArcDirection::CounterClockwise);
    QPainterPath path;
    path.addPolygon(ToQPolygon(outline.data(), static_cast<int>(outline.size())));
    path.closeSubpath();
    path.setFillRule(Qt::WindingFill);
    Fill(path, state_.brush);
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
    QPainterPath fill;
    fill.addPolygon(ToQPolygon(pts.data(), static_cast<int>(pts.size())));
    fill.closeSubpath();
    fill.setFillRule(Qt::WindingFill);
    Fill(fill, state_.brush);
    Stroke(pts.data(), static_cast<int>(pts.size()), true);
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
    QPainterPath path;
    path.addRegion(region.Region());
    Fill(path, brush);
}

void TPainterDc::DoClipChanged() {
    if (!painter_->isActive()) return;
    if (state_.clip)
        painter_->setClipRegion(state_.clip->Region());
    else
        painter_->setClipping(false);
}

void TPainterDc::DoTextOut(int x, int y, std::string_view bytes) {
    if (!painter_->isActive() || bytes.empty()) return;
    QFont font = ToQFont(state_.font);
    QString text = DrawnQString(state_.font, bytes);
    QFontMetrics m(font, device_);
    int w = m.horizontalAdvance(text), ascent = m.ascent(), descent = m.descent();
    uint32_t h = state_.textAlign & TaCenter, v = state_.textAlign & TaBaseline;
    int dx = h == TaRight ? -w : h == TaCenter ? -w / 2 : 0;
    int dy = v == TaBottom ? -descent : v == TaBaseline ? 0 : ascent; // to the baseline
    painter_->save();
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->translate(x, y);
    if (state_.font.escapement != 0) painter_->rotate(-state_.font.escapement / 10.0);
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
    if (!bitmap_.IsNull()) Begin(&bitmap_.Image());
}
TImageDc::~TImageDc() {
    End();
}

TColorRef TImageDc::GetPixel(int x, int y) const {
    if (state_.clip && !state_.clip->Contains(x, y)) return InvalidColor;
    return bitmap_.Pixel(x, y);
}

void TImageDc::DoSetPixel(int x, int y, TColorRef c) {
    QImage& img = bitmap_.Image();
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return;
    if (state_.clip && !state_.clip->Contains(x, y)) return;
    // Direct store: the ray-traced views set every pixel of the area.
    reinterpret_cast<QRgb*>(img.scanLine(y))[x] = qRgb(RgbRed(c), RgbGreen(c), RgbBlue(c));
}

namespace {
// One line from a to b without b, into 32-bit pixels, clipped to `clip`. The
// minor coordinate of step k is round(k * d / steps) with ties towards a, the
// same pixels as PixelBeforeEnd gives for the last one.
template <class Op>
void RasterLine(uint8_t* bits, qsizetype stride, const QRect& clip, TPoint a, TPoint b, Op op) {
    // 64-bit: the far points of figures reach the ends of the int range.
    int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    int64_t steps = std::max(adx, ady);
    if (steps == 0) return;
    int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    bool xMajor = adx >= ady;
    int64_t minor = xMajor ? ady : adx;
    const int cl = clip.left(), cr = clip.right(), ct = clip.top(), cb = clip.bottom();
    // Only the steps whose major coordinate lies in the clip are walked: a line
    // of a billion pixels costs no more than the visible part.
    int64_t start = xMajor ? a.x : a.y, sMajor = xMajor ? sx : sy;
    int64_t lo = xMajor ? cl : ct, hi = xMajor ? cr : cb;
    int64_t k0 = sMajor > 0 ? lo - start : start - hi;
    int64_t k1 = sMajor > 0 ? hi - start : start - lo;
    k0 = std::max<int64_t>(k0, 0);
    k1 = std::min<int64_t>(k1, steps - 1);
    if (k0 > k1) return;
    // The state the step-by-step walk has at step k0: `c` minor steps taken and
    // the error term e = -steps + 2 * minor * k0 - 2 * steps * c in (-2 * steps, 0].
    __int128 twiceMinorK = __int128(2) * minor * k0;
    int64_t c = static_cast<int64_t>((twiceMinorK + steps - 1) / (__int128(2) * steps));
    int64_t e = static_cast<int64_t>(-__int128(steps) + twiceMinorK - __int128(2) * steps * c);
    int64_t x = a.x + (xMajor ? sx * k0 : sx * c);
    int64_t y = a.y + (xMajor ? sy * c : sy * k0);
    for (int64_t k = k0; k <= k1; ++k) {
        if (x >= cl && x <= cr && y >= ct && y <= cb) op(reinterpret_cast<uint32_t*>(bits + y * stride) + x);
        e += 2 * minor;
        if (xMajor) {
            x += sx;
            if (e > 0) y += sy, e -= 2 * steps;
        } else {
            y += sy;
            if (e > 0) x += sx, e -= 2 * steps;
        }
    }
}
} // namespace

bool TImageDc::FastLines(const TPoint* points, int count, bool closed) {
    QImage& img = bitmap_.Image();
    if (img.format() != QImage::Format_RGB32 || count < 2) return false;
    QRect clip(0, 0, img.width(), img.height());
    if (state_.clip) {
        const QRegion& r = state_.clip->Region();
        if (r.rectCount() > 1) return false; // only rectangles are clipped here
        clip = clip.intersected(r.boundingRect());
        if (clip.isEmpty()) return true;
    }
    const TColorRef c = state_.pen.color;
    const uint32_t color = 0xFF000000u | (RgbRed(c) << 16) | (RgbGreen(c) << 8) | RgbBlue(c);
    uint8_t* bits = img.bits();
    const qsizetype stride = img.bytesPerLine();
    int n = closed ? count : count - 1;
    for (int i = 0; i < n; ++i) {
        TPoint a = points[i], b = points[(i + 1) % count];
        switch (state_.rop2) {
        case TRop2::Copy:
            RasterLine(bits, stride, clip, a, b, [color](uint32_t* p) { *p = color; });
            break;
        case TRop2::Xor:
            RasterLine(bits, stride, clip, a, b, [color](uint32_t* p) { *p = (*p ^ color) | 0xFF000000u; });
            break;
        case TRop2::NotXor:
            RasterLine(bits, stride, clip, a, b, [color](uint32_t* p) { *p = ~(*p ^ color) | 0xFF000000u; });
            break;
        }
    }
    return true;
}

// ---- window

TWidgetDc::TWidgetDc(QWidget* widget) {
    Begin(widget);
}
TWidgetDc::~TWidgetDc() {
    End();
}

// ---- printer

TPrinterDc::TPrinterDc(QPrinter& printer) : printer_(printer) {
    rasterOps_ = false;
}
TPrinterDc::~TPrinterDc() {
    EndDoc();
}

bool TPrinterDc::StartDoc() {
    if (started_) return true;
    started_ = Begin(&printer_);
    return started_;
}

bool TPrinterDc::NewPage() {
    return started_ && printer_.newPage();
}

void TPrinterDc::EndDoc() {
    if (started_) End();
    started_ = false;
}

int TPrinterDc::GetDeviceCaps(TDeviceCap cap) const {
    int dpi = printer_.resolution();
    QRect page = printer_.pageLayout().paintRectPixels(dpi);
    QRect paper = printer_.pageLayout().fullRectPixels(dpi);
    QRectF pageMm = printer_.pageLayout().paintRect(QPageLayout::Millimeter);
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
        return printer_.colorMode() == QPrinter::Color ? -1 : 2;
    case TDeviceCap::BitsPixel:
        return printer_.colorMode() == QPrinter::Color ? 24 : 1;
    }
    return 0;
}

// ---- SVG

TSvgDc::TSvgDc(const std::string& path, int width, int height, int dpi)
    : generator_(std::make_unique<QSvgGenerator>()), width_(width), height_(height), dpi_(dpi) {
    rasterOps_ = false;
    generator_->setFileName(QString::fromStdString(path));
    generator_->setSize(QSize(width, height));
    generator_->setViewBox(QRect(0, 0, width, height));
    generator_->setResolution(dpi);
    Begin(generator_.get());
}

TSvgDc::~TSvgDc() {
    Close();
}
void TSvgDc::Close() {
    End();
}

int TSvgDc::GetDeviceCaps(TDeviceCap cap) const {
    switch (cap) {
    case TDeviceCap::LogPixelsX:
    case TDeviceCap::LogPixelsY:
        return dpi_;
    case TDeviceCap::HorzRes:
    case TDeviceCap::PhysicalWidth:
        return width_;
    case TDeviceCap::VertRes:
    case TDeviceCap::PhysicalHeight:
        return height_;
    case TDeviceCap::HorzSize:
        return MulDiv(width_, 254, dpi_ * 10);
    case TDeviceCap::VertSize:
        return MulDiv(height_, 254, dpi_ * 10);
    default:
        return TDeviceContext::GetDeviceCaps(cap);
    }
}

} // namespace kv
