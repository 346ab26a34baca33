#pragma once
// The device context every drawing goes through. It keeps the drawing state
// with the conventions the figures rely on, so that the screen, an off-screen
// bitmap, the printer, SVG, our metafile writer and the test recorder draw
// the same picture:
//  - defaults: black one-pixel pen, white solid brush, opaque background mode
//    with white background, alternate fill, text at left-top, counter-clockwise arcs;
//  - rectangles and ellipses leave out their right and bottom edges; lines leave
//    out their last pixel;
//  - arcs, pies and chords start and end where the rays from the centre through
//    the given points meet the ellipse;
//  - hatch and style gaps take the background colour in opaque mode.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/DcRegion.h"
#include "platform/DcTypes.h"
#include "platform/Font.h"

namespace kv {

class TEmfPicture;

struct TDcState {
    TPen pen;
    TBrush brush;
    TLogFont font;
    TBkMode bkMode = TBkMode::Opaque;
    TColorRef bkColor = Rgb(255, 255, 255);
    TColorRef textColor = Rgb(0, 0, 0);
    uint32_t textAlign = TaLeft | TaTop;
    TFillMode fillMode = TFillMode::Alternate;
    TArcDirection arcDirection = TArcDirection::CounterClockwise;
    TRop2 rop2 = TRop2::Copy;
    TPoint position;
    std::optional<TRegion> clip; // none: the whole device
};

class TDeviceContext {
public:
    TDeviceContext();
    virtual ~TDeviceContext();
    TDeviceContext(const TDeviceContext&) = delete;
    TDeviceContext& operator=(const TDeviceContext&) = delete;

    // State; each setter returns the previous value.
    TPen SelectPen(const TPen& pen);
    TBrush SelectBrush(const TBrush& brush);
    TLogFont SelectFont(const TLogFont& font);
    TBkMode SetBkMode(TBkMode mode);
    TColorRef SetBkColor(TColorRef c);
    TColorRef SetTextColor(TColorRef c);
    uint32_t SetTextAlign(uint32_t align);
    TFillMode SetPolyFillMode(TFillMode mode);
    TArcDirection SetArcDirection(TArcDirection dir);
    TRop2 SetRop2(TRop2 rop);
    const TDcState& State() const { return state_; }

    // Saves the state; returns its level (1, 2, ...). RestoreDC(-1) restores the last.
    int SaveDC();
    bool RestoreDC(int level);

    // Lines and shapes.
    TPoint MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Polyline(const TPoint* points, int count);
    // Separate lines in one call, line i from ends[2i] to ends[2i + 1], each drawn
    // as MoveTo and LineTo would draw it (the current position does not move).
    void PolySegments(const TPoint* ends, int segments);
    void Polygon(const TPoint* points, int count);
    void Rectangle(int left, int top, int right, int bottom);
    void Ellipse(int left, int top, int right, int bottom);
    void Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    void Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    void Chord(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    // Fills with a brush and no outline.
    void FillRect(const TRect& r, const TBrush& brush);
    void SetPixel(int x, int y, TColorRef c);
    // InvalidColor where the device cannot be read.
    virtual TColorRef GetPixel(int x, int y) const;

    // Regions: fill with the current brush or a given one; clipping.
    void PaintRegion(const TRegion& region);
    void FillRegion(const TRegion& region, const TBrush& brush);
    // The pixels of the polygon's region (TRegion::FromPolygon) that lie in `within`,
    // painted with the current brush: what PaintRegion of the two regions'
    // intersection paints, without building regions where the device can.
    void PaintPolygonRegion(const TPoint* points, int count, TFillMode mode, const TRect& within);
    // nullptr removes the clipping.
    void SelectClipRegion(const TRegion* region);
    void IntersectClipRect(const TRect& r);

    // Text in the selected font; bytes are Windows-1252 (or Symbol bytes).
    void TextOut(int x, int y, std::string_view bytes);
    virtual TSize GetTextExtent(std::string_view bytes) const;
    virtual TTextMetrics GetTextMetrics() const;
    // The same for UTF-8 text, which may hold characters Windows-1252 lacks (the
    // selected font is not a Symbol font). Devices that keep Windows-1252 only write
    // those characters as '?'.
    void TextOutUtf8(int x, int y, std::string_view utf8);
    virtual TSize GetTextExtentUtf8(std::string_view utf8) const;

    // Copies w x h pixels of the bitmap from (sx, sy) to (x, y).
    void BitBlt(int x, int y, int w, int h, const TBitmap& source, int sx, int sy,
                TBlitRop rop = TBlitRop::SrcCopy);
    // An enhanced-metafile picture stretched into the rectangle.
    void DrawPicture(const TEmfPicture& picture, const TRect& r);

    virtual int GetDeviceCaps(TDeviceCap cap) const;

protected:
    // Backend hooks: called with the state already updated.
    virtual void StateChanged() {}
    virtual void DoPolyline(const TPoint* points, int count) = 0;
    // One polyline per segment unless the backend draws them at once.
    virtual void DoPolySegments(const TPoint* ends, int segments);
    virtual void DoPolygon(const TPoint* points, int count) = 0;
    virtual void DoRectangle(const TRect& r) = 0;
    virtual void DoEllipse(const TRect& r) = 0;
    // kind 0 arc, 1 pie, 2 chord
    virtual void DoArc(int kind, const TRect& r, TPoint start, TPoint end) = 0;
    virtual void DoFillRect(const TRect& r, const TBrush& brush) = 0;
    virtual void DoSetPixel(int x, int y, TColorRef c) = 0;
    virtual void DoFillRegion(const TRegion& region, const TBrush& brush) = 0;
    // Base: the intersection of the two regions through DoFillRegion.
    virtual void DoPaintPolygonRegion(const TPoint* points, int count, TFillMode mode, const TRect& within);
    virtual void DoClipChanged() = 0;
    // (x, y) is the reference point after alignment rules; the backend applies alignment.
    virtual void DoTextOut(int x, int y, std::string_view bytes) = 0;
    // Base: the Windows-1252 form through DoTextOut.
    virtual void DoTextOutUtf8(int x, int y, std::string_view utf8);
    virtual void DoBitBlt(int x, int y, int w, int h, const TBitmap& source, int sx, int sy,
                          TBlitRop rop) = 0;
    virtual void DoDrawPicture(const TEmfPicture& picture, const TRect& r) = 0;
    virtual void DoSaveRestore(bool save, int level) { (void)save, (void)level; }

    TDcState state_;

private:
    // Stores value in a state field, tells the backend and returns the old value.
    template <class T> T ChangeState(T& field, const T& value);
    // With the current-position alignment: the position to draw at, moved past the text.
    void TextPosition(int& x, int& y, TSize extent);

    std::vector<TDcState> saved_;
};

// Geometry shared by every backend (device pixels, y down).

// The points of an arc from the start ray to the end ray on the ellipse
// inscribed in r (right and bottom excluded), in the given direction.
// Equal rays give the whole ellipse. The first and last points are exactly
// where the rays meet the ellipse (rounded).
std::vector<TPoint> ArcOutline(const TRect& r, TPoint start, TPoint end, TArcDirection dir);
// The same into out (cleared first), for callers that reuse one buffer.
void ArcOutline(const TRect& r, TPoint start, TPoint end, TArcDirection dir, std::vector<TPoint>& out);
// The point where the ray from the ellipse's centre through p meets it (unrounded).
void RayOnEllipse(const TRect& r, TPoint p, double* x, double* y);

// The last pixel a one-pixel line from a to b draws (b itself is left out);
// a when the line is one pixel long. Ties round towards a.
TPoint PixelBeforeEnd(TPoint a, TPoint b);

// The Windows-1252 text a backend draws for the font (Symbol fonts mapped).
std::u32string DrawnText(const TLogFont& font, std::string_view bytes);

} // namespace kv
