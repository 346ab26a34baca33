#pragma once
// A device-independent picture of w x h pixels (32-bit RGB), the target of
// off-screen drawing and the source of bit blits.

#include <memory>
#include <string>
#include <vector>

#include "platform/DcTypes.h"
#include "platform/LazyFill.h"

class QImage;

namespace kv {

class TBitmap {
public:
    TBitmap();
    TBitmap(int width, int height, TColorRef fill = Rgb(255, 255, 255));
    TBitmap(const TBitmap& other);
    TBitmap& operator=(const TBitmap& other);
    TBitmap(TBitmap&&) noexcept;
    TBitmap& operator=(TBitmap&&) noexcept;
    ~TBitmap();

    bool IsNull() const;
    int Width() const;
    int Height() const;
    TColorRef Pixel(int x, int y) const; // InvalidColor outside
    void Fill(TColorRef c);
    // Row y from column 0: min(count, Width()) pixels; nothing for a row outside.
    void SetRow(int y, const TColorRef* pixels, int count);

    // .bmp files: 0 on success, 2 when the file is missing, 11 when it cannot be read or written.
    int LoadBmp(const std::string& path);
    int SaveBmp(const std::string& path, int bitsPerPixel = 24) const;
    // The bytes of a .bmp file; false (picture unchanged) when they are not one.
    bool FromBmp(const std::vector<uint8_t>& bytes);
    // PNG bytes (clipboard form for other programs).
    std::vector<uint8_t> ToPng() const;
    bool FromPng(const std::vector<uint8_t>& bytes);

    // The picture's pixels, every one written (a pending fill is written first).
    QImage& Image();
    const QImage& Image() const;

    // For a device context drawing on the bitmap: the image as it stands, a pending
    // fill not written yet, and the fill, which the context starts with a fill of
    // the whole picture or a copy of one that is a pending fill alone, and writes
    // before it draws anything else. Anything that reads or writes the pixels
    // otherwise writes it first.
    QImage& ImageForDrawing() { return *image_; }
    TLazyFill& PendingFill() { return fill_; }
    const TLazyFill& PendingFill() const { return fill_; }
    // Writes a pending fill, if any.
    void SettleFill() const {
        if (fill_.On()) WriteFill();
    }

private:
    void WriteFill() const;
    std::unique_ptr<QImage> image_;
    // Mutable: reading a picture writes its pending fill first, which does not
    // change what the picture holds.
    mutable TLazyFill fill_;
};

} // namespace kv
