#pragma once
// An enhanced-metafile picture held as its bytes (pasted pictures, embedded
// pictures of documents). It is drawn by converting it to SVG once and
// rendering that; the conversion is cached with the picture.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/DcTypes.h"

class QPainter;
class QRectF;

namespace kv {

struct TEmfHeaderInfo {
    TRect bounds; // device units
    TRect frame;  // 0.01 mm
    uint32_t totalBytes = 0;
    uint32_t recordCount = 0;
    uint16_t handleCount = 0;
    TSize devicePixels, deviceMm;
    std::u16string description;
};

class TEmfPicture {
public:
    TEmfPicture() = default;
    explicit TEmfPicture(std::vector<uint8_t> bytes);

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    bool IsValid() const { return valid_; }
    const TEmfHeaderInfo& Header() const { return header_; }
    // The SVG text (empty when the conversion failed); converted on first use.
    const std::string& Svg() const;
    void Render(QPainter& painter, const QRectF& target) const;

    // Reads the header; false for anything that is not a sound metafile.
    static bool ReadHeader(const std::vector<uint8_t>& bytes, TEmfHeaderInfo* out);

private:
    struct TCache;
    std::vector<uint8_t> bytes_;
    TEmfHeaderInfo header_;
    bool valid_ = false;
    std::shared_ptr<TCache> cache_;
};

// Converts metafile bytes to SVG text with the system's converter; false on failure.
bool EmfToSvg(const std::vector<uint8_t>& bytes, std::string* svg);

} // namespace kv
