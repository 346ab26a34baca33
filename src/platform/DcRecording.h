#pragma once
// A device context that draws nothing and records every call with the state
// it was drawn in, and the pixel box it covers by the device-context rules.
// Tests assert on the records.

#include <string>
#include <vector>

#include "platform/DeviceContext.h"

namespace kv {

enum class TDcOp {
    Polyline,
    Polygon,
    Rectangle,
    Ellipse,
    Arc,
    Pie,
    Chord,
    FillRect,
    SetPixel,
    FillRegion,
    Clip,
    TextOut,
    BitBlt,
    Picture,
    Save,
    Restore,
    PolySegments // points: the ends of every segment, two by two
};

struct TDcRecord {
    TDcOp op;
    std::vector<TPoint> points; // polyline/polygon vertices; box corners and ray points of shapes
    TRect box;                  // the pixels the call may touch (right and bottom excluded)
    std::string text;           // text bytes (Windows-1252, or UTF-8 when `utf8`)
    TBrush brush;               // the brush used (fills)
    TDcState state;             // everything selected at the time
    bool utf8 = false;          // text given as UTF-8
    TColorRef color = 0;        // SetPixel: the pixel's colour
};

class TRecordingDc : public TDeviceContext {
public:
    const std::vector<TDcRecord>& Records() const { return records_; }
    void Clear() { records_.clear(); }

protected:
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
    void DoSaveRestore(bool save, int level) override;

private:
    TDcRecord& Add(TDcOp op);
    // Box of pixels a stroke through the points touches with the current pen.
    TRect StrokeBox(const TPoint* points, int count, bool closed) const;
    std::vector<TDcRecord> records_;
};

// The box (right and bottom excluded) that text drawn at (x, y) with the
// state's alignment and escapement covers, given its extent and ascent.
TRect TextBox(int x, int y, const TDcState& state, TSize extent, int ascent);

} // namespace kv
