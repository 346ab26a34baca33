#pragma once
// A device context that writes an enhanced metafile (.emf) from the public
// record format: header with the frame in 0.01 mm and a UTF-16 description,
// pens, brushes (hatches included), fonts, lines, polygons, rectangles,
// ellipses, arcs, text, clipping, bit blits and embedded pictures (played
// under a saved state and a world transform).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kernel/BinaryIO.h"
#include "platform/DeviceContext.h"

class QString;

namespace kv {

class TEmfDc : public TDeviceContext {
public:
    // frame: the picture's rectangle in 0.01 mm; description: UTF-16 text with its
    // own zero separators (kind name, zero, document name, two zeros).
    TEmfDc(const TRect& frame, std::u16string description, const TScreenDescription& reference);
    ~TEmfDc() override;

    // Ends the recording; later drawing is ignored. Returns the file's bytes.
    const std::vector<uint8_t>& Finish();
    bool SaveToFile(const std::string& path);
    int GetDeviceCaps(TDeviceCap cap) const override;

    // The frame in 0.01 mm of w x h pixels of the reference screen.
    static TRect FrameForPixels(int width, int height, const TScreenDescription& s);

protected:
    void DoPolyline(const TPoint* points, int count) override;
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
    struct TEmitted; // what the reader's state holds now
    struct TObjectCache;
    size_t Begin(uint32_t type);
    void End(size_t start);
    void Bounds(const TRect& r); // r excludes right/bottom
    // One text record: UTF-16 code units, with the advances of the drawn characters.
    void WriteText(int x, int y, const std::u32string& text, const QString& drawn);
    void Sync(bool pen, bool brush, bool font, bool text);
    // A polyline or polygon record: its bounds, the count, then the points.
    void WritePoly(uint32_t type, bool filled, const TPoint* points, int count);
    void SyncBrush(const TBrush& b);
    uint32_t CreateBrushObject(const TBrush& b, uint32_t slot);
    void WriteRgnData(const TRegion& region);

    std::unique_ptr<TObjectCache> cache_;
    TBinaryWriter out_;
    std::vector<uint8_t> bytes_;
    TScreenDescription reference_;
    TRect frame_;
    std::u16string description_;
    uint32_t records_ = 0;
    uint32_t handles_ = 1; // next object index; 0 is reserved
    bool finished_ = false;
    bool haveBounds_ = false;
    TRect bounds_{};
    std::vector<TEmitted> emitted_;
};

} // namespace kv
