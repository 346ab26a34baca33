/*
 * Keeps a picture in a QImage together with a fill that may still be pending, that is, recorded
 * but not yet written into the pixels. Code that reads or changes the pixels settles the pending
 * fill first, while code that replaces them all drops it. Loaded pictures are converted to 32-bit
 * RGB, the layout that the row and fill writers rely on. BMP and PNG pass through Qt's codecs in
 * memory, and the file functions answer with a code, 0 for success.
 */
#include "platform/Bitmap.h"

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <climits>
#include <optional>

#include "platform/FileIO.h"

#include "platform/FileIO.h"

namespace kv {

TBitmap::TBitmap() : image_(std::make_unique<QImage>()) {}
TBitmap::TBitmap(int width, int height, TColorRef fill)
    : image_(std::make_unique<QImage>(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32)) {
    Fill(fill);
}
// Image() settles the other picture's pending fill before the deep copy, so the new bitmap starts
// with finished pixels and no fill of its own.
TBitmap::TBitmap(const TBitmap& other) : image_(std::make_unique<QImage>(other.Image().copy())) {}
TBitmap& TBitmap::operator=(const TBitmap& other) {
    if (this != &other) {
        // A fill still pending here belongs to the old pixels; kept, it would later be written
        // over the copied ones.
        fill_.Drop();
        *image_ = other.Image().copy();
    }
    return *this;
}
TBitmap::TBitmap(TBitmap&& other) noexcept : image_(std::move(other.image_)), fill_(std::move(other.fill_)) {
    // The source gets an empty image, because the other methods dereference image_ without a
    // check.
    other.image_ = std::make_unique<QImage>();
    other.fill_.Drop();
}
TBitmap& TBitmap::operator=(TBitmap&& other) noexcept {
    std::swap(image_, other.image_);
    std::swap(fill_, other.fill_);
    return *this;
}
TBitmap::~TBitmap() = default;

// Const because only the pending state is resolved: Pixel() gives the same colour before and
// after. The stride is passed in pixels, hence the division by the 4 bytes of each.
void TBitmap::WriteFill() const {
    fill_.Settle(reinterpret_cast<uint32_t*>(image_->bits()), image_->width(), image_->height(),
                 image_->bytesPerLine() / 4);
}

bool TBitmap::IsNull() const {
    return image_->isNull();
}
int TBitmap::Width() const {
    return image_->width();
}
int TBitmap::Height() const {
    return image_->height();
}

TColorRef TBitmap::Pixel(int x, int y) const {
    // A null image has width and height 0, so every position is refused here.
    if (x < 0 || y < 0 || x >= image_->width() || y >= image_->height()) return InvalidColor;
    const QRgb p = fill_.On() ? fill_.Pixel() : image_->pixel(x, y);
    return Rgb(qRed(p), qGreen(p), qBlue(p));
}

void TBitmap::Fill(TColorRef c) {
    fill_.Drop();
    if (!image_->isNull()) image_->fill(QColor(RgbRed(c), RgbGreen(c), RgbBlue(c)));
}

void TBitmap::SetRow(int y, const TColorRef* pixels, int count) {
    if (y < 0 || y >= image_->height() || count <= 0) return;
    SettleFill();
    auto* line = reinterpret_cast<QRgb*>(image_->scanLine(y));
    // With 10 colours for a row 6 wide, 6 are written; with 4, the last two pixels keep their
    // colour.
    const int n = std::min(count, image_->width());
    for (int x = 0; x < n; ++x)
        line[x] = qRgb(RgbRed(pixels[x]), RgbGreen(pixels[x]), RgbBlue(pixels[x]));
}

int TBitmap::LoadBmp(const std::string& path) {
    // Read through FileIO: a regular file only, and within the size limit.
    if (!CanOpenForReading(path)) return 2;
    std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(path);
    if (!bytes || !FromBmp(*bytes)) return 11;
    return 0;
}

// The current picture is replaced only after decoding succeeds, so bad bytes leave it as it was.
bool TBitmap::FromBmp(const std::vector<uint8_t>& bytes) {
    QImage img;
    if (bytes.size() > size_t(INT_MAX) ||
        !img.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "BMP"))
        return false;
    fill_.Drop();
    *image_ = img.convertToFormat(QImage::Format_RGB32);
    return !image_->isNull();
}

int TBitmap::SaveBmp(const std::string& path, int bitsPerPixel) const {
    if (image_->isNull()) return 11;
    SettleFill();
    QImage out = bitsPerPixel == 8 ? image_->convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither)
                                   : image_->convertToFormat(QImage::Format_RGB888);
    // A full table keeps the file at 8 bits even for pictures of few colours.
    if (bitsPerPixel == 8 && out.colorCount() < 256) out.setColorCount(256);
    // Encoded first, then put in place in one step: a failed write leaves the old file.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!out.save(&buffer, "BMP")) return 11;
    return WriteFileAtomically(path, std::vector<uint8_t>(bytes.begin(), bytes.end())) ? 0 : 11;
}

// A null picture gives an empty vector, as nothing is encoded.
std::vector<uint8_t> TBitmap::ToPng() const {
    SettleFill();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image_->save(&buffer, "PNG");
    return {bytes.begin(), bytes.end()};
}

bool TBitmap::FromPng(const std::vector<uint8_t>& bytes) {
    QImage img;
    if (bytes.size() > size_t(INT_MAX) ||
        !img.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "PNG"))
        return false;
    fill_.Drop();
    *image_ = img.convertToFormat(QImage::Format_RGB32);
    return true;
}

QImage& TBitmap::Image() {
    SettleFill();
    return *image_;
}
const QImage& TBitmap::Image() const {
    SettleFill();
    return *image_;
}

} // namespace kv
