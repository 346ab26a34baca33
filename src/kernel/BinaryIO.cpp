/*
 * Converts numbers and texts to and from a packed byte stream. The writer appends to a growing
 * vector, building each multi-byte value low byte first by shifts, so host byte order matters only
 * to the 10-byte reals, which are copied from memory. The reader walks a buffer it does not own:
 * its reads check the remaining length through Need before touching data and move the position
 * only once that check has passed. A failed check sets the shared flag, which makes later checks
 * fail too, so a caller can read a whole record and test Ok once.
 */
#include "kernel/BinaryIO.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace kv {

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 80-bit extended type");

void PackExtended(long double value, uint8_t out[ExtendedBytes]) {
    // In memory the x87 value occupies the first ten bytes (little-endian);
    // the rest of the 16-byte object is padding.
    uint8_t raw[sizeof(long double)] = {};
    std::memcpy(raw, &value, sizeof value);
    std::memcpy(out, raw, ExtendedBytes);
}

// The six bytes beyond the stored ten are zeroed first, so the whole object is copied from
// initialised memory.
long double UnpackExtended(const uint8_t in[ExtendedBytes]) {
    uint8_t raw[sizeof(long double)] = {};
    std::memcpy(raw, in, ExtendedBytes);
    long double value;
    std::memcpy(&value, raw, sizeof value);
    return value;
}

void TBinaryWriter::U16(uint16_t v) {
    bytes_.push_back(static_cast<uint8_t>(v));
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
}

void TBinaryWriter::U32(uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void TBinaryWriter::Real10(long double v) {
    uint8_t b[ExtendedBytes];
    PackExtended(v, b);
    bytes_.insert(bytes_.end(), b, b + ExtendedBytes);
}

void TBinaryWriter::Bytes(const void* data, size_t n) {
    auto p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + n);
}

// The text also ends at an embedded zero byte. With width 4, "abcdef" is stored as "abc" and one
// zero, while "a" gets three zeros.
void TBinaryWriter::FixedText(std::string_view text, size_t width) {
    // Without this exit, width - 1 would wrap around to a huge value.
    if (width == 0) return;
    size_t n = std::min(text.size(), width - 1);
    n = std::min(n, text.find('\0') == std::string_view::npos ? n : text.find('\0'));
    Bytes(text.data(), n);
    Zeros(width - n);
}

void TBinaryWriter::Text16(std::string_view text) {
    // 65534 characters plus the zero give 65535, the largest length the 16-bit word can hold.
    size_t n = std::min<size_t>(text.size(), 65534);
    U16(static_cast<uint16_t>(n + 1));
    Bytes(text.data(), n);
    U8(0);
}

bool TBinaryReader::Need(size_t n) {
    // Since pos_ never exceeds size_, the subtraction cannot wrap, whereas pos_ + n could for a
    // huge n.
    if (!ok_ || n > size_ - pos_) {
        ok_ = false;
        return false;
    }
    return true;
}

uint8_t TBinaryReader::U8() {
    if (!Need(1)) return 0;
    return data_[pos_++];
}

uint16_t TBinaryReader::U16() {
    if (!Need(2)) return 0;
    uint16_t v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
}

uint32_t TBinaryReader::U32() {
    if (!Need(4)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(data_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return v;
}

long double TBinaryReader::Real10() {
    if (!Need(ExtendedBytes)) return 0;
    long double v = UnpackExtended(data_ + pos_);
    pos_ += ExtendedBytes;
    return v;
}

long double TBinaryReader::RealFinite() {
    if (!Need(ExtendedBytes)) return 0;
    const uint8_t* b = data_ + pos_;
    // The top two bytes hold the sign and the 15-bit exponent; the mask removes the sign.
    uint16_t exponent = static_cast<uint16_t>((b[8] | (b[9] << 8)) & 0x7fff);
    bool integerBit = (b[7] & 0x80) != 0;
    // A nonzero exponent without the explicit integer bit is an "unnormal" that
    // the FPU treats as invalid; exponent 0x7fff is infinity or NaN.
    if (exponent == 0x7fff || (exponent != 0 && !integerBit)) {
        ok_ = false;
        return 0;
    }
    // The position has not moved yet, so Real10 reads the same ten bytes again.
    return Real10();
}

long double TBinaryReader::RealForDouble() {
    long double v = RealFinite();
    if (std::fabs(v) > std::numeric_limits<double>::max()) {
        ok_ = false;
        return 0;
    }
    return v;
}

bool TBinaryReader::Bytes(void* out, size_t n) {
    if (!Need(n)) {
        // The destination is cleared on failure so that the caller never sees stale contents.
        if (n) std::memset(out, 0, n);
        return false;
    }
    // An empty file's buffer and an empty destination may both be null.
    if (n) std::memcpy(out, data_ + pos_, n);
    pos_ += n;
    return true;
}

bool TBinaryReader::Skip(size_t n) {
    if (!Need(n)) return false;
    pos_ += n;
    return true;
}

bool TBinaryReader::ZeroText(size_t width, std::string* out) {
    if (!Need(width)) return false;
    const char* p = reinterpret_cast<const char*>(data_ + pos_);
    size_t n = 0;
    while (n < width && p[n] != '\0')
        ++n;
    // No zero was found within the width: the position stays put and *out is left untouched.
    if (n == width) {
        ok_ = false;
        return false;
    }
    pos_ += width;
    out->assign(p, n);
    return true;
}

std::string TBinaryReader::FixedText(size_t width) {
    if (!Need(width)) return {};
    const char* p = reinterpret_cast<const char*>(data_ + pos_);
    size_t n = 0;
    while (n < width && p[n] != '\0')
        ++n;
    pos_ += width;
    return std::string(p, n);
}

bool TBinaryReader::Text16(std::string* out, size_t maxLength) {
    out->clear();
    uint16_t len = U16();
    if (!ok_) return false;
    // The order of the tests matters: len is known to be at least 1 and within the input before
    // its last byte is examined. "ab" is stored as length 3, then 'a', 'b' and the zero.
    if (len < 1 || len > maxLength || !Need(len) || data_[pos_ + len - 1] != 0) {
        ok_ = false;
        return false;
    }
    out->assign(reinterpret_cast<const char*>(data_ + pos_), len - 1);
    pos_ += len;
    return true;
}

} // namespace kv
