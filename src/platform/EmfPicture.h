#pragma once
// An enhanced-metafile picture held as its bytes (pasted pictures, embedded
// pictures of documents). It is drawn by playing its records onto a device
// context (platform/EmfPlayer.h).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/DcTypes.h"

namespace kv {

class TDeviceContext;
class TEmfPlayer;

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
    // Plays the records into target (device pixels): 0, or 11 (nothing drawn)
    // for a picture whose records are not sound.
    uint16_t Play(TDeviceContext& dc, const TRect& target) const;

    // Reads the header; false for anything that is not a sound metafile.
    static bool ReadHeader(const std::vector<uint8_t>& bytes, TEmfHeaderInfo* out);

private:
    std::vector<uint8_t> bytes_;
    TEmfHeaderInfo header_;
    bool valid_ = false;
    std::shared_ptr<TEmfPlayer> player_; // its buffers, kept between redraws
};

// Converts metafile bytes to SVG text with the system's converter (an independent
// reader that tests check our writer with); false on failure. Defined in the library
// platform_svg, which the program does not link.
bool EmfToSvg(const std::vector<uint8_t>& bytes, std::string* svg);

} // namespace kv
