#pragma once
// Device contexts that draw with QPainter: on a window, an off-screen bitmap,
// a printer or an SVG file. Antialiasing stays off so that pixels follow the
// device-context rules exactly (and drawing stays fast).

#include <QPainter>
#include <memory>

#include "platform/DeviceContext.h"

class QSvgGenerator;
class QWidget;

namespace kv {

class TPrinterAccess;

class TPainterDc : public TDeviceContext {
public:
    ~TPainterDc() override;
    QPainter& Painter() { return *painter_; }
    TSize GetTextExtent(std::string_view bytes) const override;
    TSize GetTextExtentUtf8(std::string_view utf8) const override;
    TTextMetrics GetTextMetrics() const override;

protected:
    TPainterDc() = default;
    // Starts painting on the device.
    bool Begin(QPaintDevice* device);
    void End();
    bool rasterOps_ = true; // the device understands XOR and friends
    // Draws one-pixel solid lines without QPainter when the device allows it.
    virtual bool FastLines(const TPoint* points, int count, bool closed) {
        (void)points, (void)count, (void)closed;
        return false;
    }
    // Draws one-pixel solid segments (ends two by two) without QPainter when the
    // device allows it.
    virtual bool FastSegments(const TPoint* ends, int segments) {
        (void)ends, (void)segments;
        return false;
    }
    // Draws a wide solid open line without QPainter when the device allows it,
    // through the pixel centres of its points moved by `shift`.
    virtual bool FastWideLine(const TPoint* points, int count, double shift) {
        (void)points, (void)count, (void)shift;
        return false;
    }

    // Fills a closed polygon (winding or alternate rule) with a brush without
    // QPainter when the device allows it: the pixels its path filler sets.
    virtual bool FastFill(const TPoint* points, int count, bool winding, const TBrush& brush) {
        (void)points, (void)count, (void)winding, (void)brush;
        return false;
    }
    // The same for a rectangle's pixels and a region's.
    virtual bool FastFillRect(const TRect& r, const TBrush& brush) {
        (void)r, (void)brush;
        return false;
    }
    virtual bool FastFillRegion(const TRegion& region, const TBrush& brush) {
        (void)region, (void)brush;
        return false;
    }

    void StateChanged() override {}
    void DoPolyline(const TPoint* points, int count) override;
    void DoPolySegments(const TPoint* ends, int segments) override;
    void DoPolygon(const TPoint* points, int count) override;
    void DoRectangle(const TRect& r) override;
    void DoEllipse(const TRect& r) override;
    void DoArc(int kind, const TRect& r, TPoint start, TPoint end) override;
    void DoFillRect(const TRect& r, const TBrush& brush) override;
    void DoSetPixel(int x, int y, TColorRef c) override;
    void DoFillRegion(const TRegion& region, const TBrush& brush) override;
    void DoClipChanged() override;
    void DoTextOut(int x, int y, std::string_view bytes) override;
    void DoTextOutUtf8(int x, int y, std::string_view utf8) override;
    void DoBitBlt(int x, int y, int w, int h, const TBitmap& source, int sx, int sy, TBlitRop rop) override;
    void DoDrawPicture(const TEmfPicture& picture, const TRect& r) override;

private:
    // A closed outline filled with the current brush, by the fast path where it can.
    void FillOutline(const TPoint* points, int count, bool winding);
    void Fill(const QPainterPath& path, const TBrush& brush);
    void Stroke(const TPoint* points, int count, bool closed);
    QPen MakePen() const;
    void ApplyRop();
    void DrawText(int x, int y, const QString& text);
    // Never null: a device context whose device could not be opened draws nothing.
    std::unique_ptr<QPainter> painter_ = std::make_unique<QPainter>();
    QPaintDevice* device_ = nullptr;
    QPolygon polygon_; // reused outline buffers
    std::vector<QLine> lines_;
};

// Drawing into a bitmap: cached layers, pixel reads, copies to the clipboard.
class TImageDc : public TPainterDc {
public:
    explicit TImageDc(TBitmap& bitmap);
    ~TImageDc() override;
    TColorRef GetPixel(int x, int y) const override;
    TBitmap& Bitmap() { return bitmap_; }
    // Wide lines through QPainter's stroker and path filler instead of spans
    // written here (the same pixels, slower), to compare the two.
    void SetWideLineSpans(bool on) { wideLineSpans_ = on; }
    // Solid fills of polygons, rectangles, ellipses and regions through QPainter's
    // path filler instead of spans written here (the same pixels, slower), to
    // compare the two.
    void SetFillSpans(bool on) { fillSpans_ = on; }

protected:
    void StateChanged() override;
    // Lines of a thin solid pen copied into the pixels with a rectangle's clipping
    // go straight to their pixels; others to the painter.
    void DoPolyline(const TPoint* points, int count) override;
    void DoSetPixel(int x, int y, TColorRef c) override;
    bool FastLines(const TPoint* points, int count, bool closed) override;
    bool FastSegments(const TPoint* ends, int segments) override;
    bool FastWideLine(const TPoint* points, int count, double shift) override;
    // A solid brush copied into the pixels row by row where FastFillRect can;
    // otherwise through the painter. Over the whole bitmap, the bitmap's pending
    // fill: nothing is written yet.
    void DoFillRect(const TRect& r, const TBrush& brush) override;
    // The region's spans written where DirectFillBox says so; otherwise through
    // the painter (the regions for polygons).
    void DoPaintPolygonRegion(const TPoint* points, int count, TFillMode mode, const TRect& within) override;
    // A copy of a whole bitmap that is a pending fill alone is that fill again.
    void DoBitBlt(int x, int y, int w, int h, const TBitmap& source, int sx, int sy, TBlitRop rop) override;
    // Every other drawing writes the pending fill first.
    void DoPolySegments(const TPoint* ends, int segments) override;
    void DoPolygon(const TPoint* points, int count) override;
    void DoRectangle(const TRect& r) override;
    void DoEllipse(const TRect& r) override;
    void DoArc(int kind, const TRect& r, TPoint start, TPoint end) override;
    void DoFillRegion(const TRegion& region, const TBrush& brush) override;
    void DoTextOut(int x, int y, std::string_view bytes) override;
    void DoTextOutUtf8(int x, int y, std::string_view utf8) override;
    void DoDrawPicture(const TEmfPicture& picture, const TRect& r) override;
    // Solid brushes in every raster mode, any clipping, written as spans.
    bool FastFill(const TPoint* points, int count, bool winding, const TBrush& brush) override;
    bool FastFillRect(const TRect& r, const TBrush& brush) override;
    bool FastFillRegion(const TRegion& region, const TBrush& brush) override;
    void DoClipChanged() override;

private:
    // Whether a fill with the brush goes straight into the pixels; then `box` is
    // the part of the device the clipping leaves (its bounds when it is no
    // rectangle: clipRects_ hold its pixels then).
    bool DirectFill(const TBrush& brush, TRect* box) const;
    // Calls write(op) with the pixel operation of the raster mode, op(from, to)
    // writing a row's pixels from `from` up to `to`.
    template <class TWrite> void WithFillOp(TColorRef colour, const TWrite& write) const;
    // The spans' pixels within the clipping, through op.
    template <class Op> void WriteSpans(const std::vector<TSpan>& spans, const Op& op) const;
    // Rows top .. bottom - 1 of columns left .. right - 1 (within the box
    // DirectFill gave) within the clipping, through op.
    template <class Op> void WriteBox(const TRect& r, const Op& op) const;
    // Whether a solid brush is copied straight into the pixels (with no clipping
    // but a rectangle's), and the part of `within` it fills.
    bool DirectFillBox(const TBrush& brush, const TRect& within, TRect* box) const;
    // Calls raster(bits, rowStep, clip, op) with the pen's pixel operation when thin
    // lines go straight into the pixels; false otherwise.
    template <class TRaster> bool ThinLines(const TRaster& raster);
    // Works out directLines_ and linePixel_ after a change of the state.
    void UpdateDirectLines();
    TBitmap& bitmap_;
    bool active_ = false; // the painter opened the bitmap
    // A thin solid pen in copy mode and pixels at hand: a line with a rectangle's
    // clipping is written as linePixel_ with no further questions (the edges of a
    // tiling are thousands of short lines).
    bool directLines_ = false;
    uint32_t linePixel_ = 0;
    // The 32-bit pixels of an RGB32 image (null otherwise), its row length and size.
    uint32_t* pixels_ = nullptr;
    ptrdiff_t rowStep_ = 0;
    int width_ = 0, height_ = 0;
    // The device's pixels within the clipping's bounds; and a clipping that is no
    // rectangle as its rectangles, top to bottom.
    TRect clipBox_;
    std::vector<TRect> clipRects_;
    bool clipIsRect_ = true;
    std::vector<TSpan> wideSpans_; // a wide line's spans, reused between its lines
    bool wideLineSpans_ = true;
    bool fillSpans_ = true;
};

// Drawing on a window, from its paint event.
class TWidgetDc : public TPainterDc {
public:
    explicit TWidgetDc(QWidget* widget);
    ~TWidgetDc() override;
};

// A printer (or a PDF file): pages are started and ended explicitly.
class TPrinterDc : public TPainterDc {
public:
    explicit TPrinterDc(TPrinterAccess& printer);
    ~TPrinterDc() override;
    bool StartDoc();
    bool NewPage();
    void EndDoc();
    int GetDeviceCaps(TDeviceCap cap) const override;

private:
    TPrinterAccess& printer_;
    bool started_ = false;
};

// An SVG file of width x height pixels at dpi pixels per inch.
class TSvgDc : public TPainterDc {
public:
    TSvgDc(const std::string& path, int width, int height, int dpi = 96);
    ~TSvgDc() override;
    void Close();
    int GetDeviceCaps(TDeviceCap cap) const override;

private:
    std::unique_ptr<QSvgGenerator> generator_;
    int width_, height_, dpi_;
};

} // namespace kv
