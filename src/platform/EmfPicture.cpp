/*
 * Holds a metafile's bytes and reads their header once, at construction; the outcome is kept as
 * the flag that gates playing. Play hands the bytes to a player made together with the picture, so
 * redraws reuse its buffers, and copies of a picture share that one player. The header check does
 * not walk the records; the player does that itself on each call.
 */
#include "platform/EmfPicture.h"

#include "kernel/BinaryIO.h"
#include "platform/EmfPlayer.h"

namespace kv {

TEmfPicture::TEmfPicture(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
    valid_ = ReadHeader(bytes_, &header_);
    player_ = std::make_shared<TEmfPlayer>();
}

namespace {
TRect ReadRect(TBinaryReader& r) {
    TRect x;
    x.left = r.I32();
    x.top = r.I32();
    x.right = r.I32();
    x.bottom = r.I32();
    return x;
}
} // namespace

bool TEmfPicture::ReadHeader(const std::vector<uint8_t>& bytes, TEmfHeaderInfo* out) {
    TBinaryReader r(bytes);
    uint32_t type = r.U32(), size = r.U32();
    if (!r.Ok() || type != 1 || size < 88 || size > bytes.size()) return false;
    TEmfHeaderInfo h;
    h.bounds = ReadRect(r);
    h.frame = ReadRect(r);
    uint32_t signature = r.U32();
    r.U32(); // version
    h.totalBytes = r.U32();
    h.recordCount = r.U32();
    h.handleCount = r.U16();
    r.U16();
    uint32_t nDesc = r.U32(), offDesc = r.U32();
    r.U32(); // palette entries
    h.devicePixels.cx = r.I32();
    h.devicePixels.cy = r.I32();
    h.deviceMm.cx = r.I32();
    h.deviceMm.cy = r.I32();
    if (!r.Ok() || signature != 0x464D4520 || h.totalBytes > bytes.size() || h.totalBytes < size)
        return false;
    if (nDesc > 0) {
        // The text must lie inside the header record, counted in two-byte units. Dividing avoids a
        // wrapping product: size 108 and offset 100 leave room for 4 units.
        if (offDesc < 88 || offDesc > size || nDesc > (size - offDesc) / 2) return false;
        for (uint32_t i = 0; i < nDesc; ++i)
            h.description.push_back(
                static_cast<char16_t>(bytes[offDesc + 2 * i] | (bytes[offDesc + 2 * i + 1] << 8)));
    }
    if (out) *out = h;
    return true;
}

uint16_t TEmfPicture::Play(TDeviceContext& dc, const TRect& target) const {
    if (!valid_ || !player_) return 11;
    return player_->Play(bytes_.data(), bytes_.size(), dc, target);
}

} // namespace kv
