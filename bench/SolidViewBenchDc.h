#pragma once
// A device context for the 3-D view's benchmarks: it draws nothing and only counts
// what it is asked to draw, so that a benchmark times the drawing's own work.

#include "platform/DeviceContext.h"

namespace kvbench {

class TCountingDc : public kv::TDeviceContext {
protected:
    void DoPolyline(const kv::TPoint*, int count) override { drawn += count; }
    void DoPolygon(const kv::TPoint*, int count) override { drawn += count; }
    void DoPolySegments(const kv::TPoint*, int segments) override { drawn += 2 * segments; }
    void DoRectangle(const kv::TRect&) override {}
    void DoEllipse(const kv::TRect&) override {}
    void DoArc(int, const kv::TRect&, kv::TPoint, kv::TPoint) override {}
    void DoFillRect(const kv::TRect&, const kv::TBrush&) override {}
    void DoSetPixel(int, int, kv::TColorRef) override {}
    void DoFillRegion(const kv::TRegion&, const kv::TBrush&) override {}
    void DoClipChanged() override {}
    void DoTextOut(int, int, std::string_view) override {}
    void DoTextOutUtf8(int, int, std::string_view) override {}
    void DoBitBlt(int, int, int, int, const kv::TBitmap&, int, int, kv::TBlitRop) override {}
    void DoDrawPicture(const kv::TEmfPicture&, const kv::TRect&) override {}
    void DoSaveRestore(bool, int) override {}

public:
    long drawn = 0;
};

} // namespace kvbench
