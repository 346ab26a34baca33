#pragma once
// A device context that draws nothing and keeps nothing: for measuring what drawing
// costs and allocates on our side alone.

#include "platform/DeviceContext.h"

namespace kvtest {

class TNullDc : public kv::TDeviceContext {
protected:
    void DoPolyline(const kv::TPoint*, int) override {}
    void DoPolygon(const kv::TPoint*, int) override {}
    void DoRectangle(const kv::TRect&) override {}
    void DoEllipse(const kv::TRect&) override {}
    void DoArc(int, const kv::TRect&, kv::TPoint, kv::TPoint) override {}
    void DoFillRect(const kv::TRect&, const kv::TBrush&) override {}
    void DoSetPixel(int, int, kv::TColorRef) override {}
    void DoFillRegion(const kv::TRegion&, const kv::TBrush&) override {}
    void DoClipChanged() override {}
    void DoTextOut(int, int, std::string_view) override {}
    void DoBitBlt(int, int, int, int, const kv::TBitmap&, int, int, kv::TBlitRop) override {}
    void DoDrawPicture(const kv::TEmfPicture&, const kv::TRect&) override {}
};

} // namespace kvtest
