/*
 * Packs a text behind a four-byte length, lowest byte first, and unpacks it from a buffer that may
 * still be filling.
 */
#include "platform/HandOver.h"

namespace kv {

std::vector<uint8_t> EncodeHandOver(std::string_view text) {
    // An empty text still yields four zero bytes, so an empty result can only mean the text was
    // too long.
    if (text.size() > HandOverMaxBytes) return {};
    std::vector<uint8_t> out;
    out.reserve(HandOverHeaderBytes + text.size());
    // A length of 300 goes out as 44, 1, 0, 0.
    uint32_t n = static_cast<uint32_t>(text.size());
    for (size_t i = 0; i < HandOverHeaderBytes; ++i)
        out.push_back(static_cast<uint8_t>(n >> (8 * i)));
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

THandOverFrame DecodeHandOver(std::span<const uint8_t> received, std::string* text, size_t* frameBytes) {
    if (received.size() < HandOverHeaderBytes) return THandOverFrame::Incomplete;
    uint32_t n = 0;
    for (size_t i = 0; i < HandOverHeaderBytes; ++i)
        n |= static_cast<uint32_t>(received[i]) << (8 * i);
    // Checked before the payload is complete, so an oversized message is refused without waiting
    // for it.
    if (n > HandOverMaxBytes) return THandOverFrame::Refused;
    if (received.size() - HandOverHeaderBytes < n) return THandOverFrame::Incomplete;
    text->assign(reinterpret_cast<const char*>(received.data()) + HandOverHeaderBytes, n);
    *frameBytes = HandOverHeaderBytes + n;
    return THandOverFrame::Complete;
}

} // namespace kv
