#pragma once
// Little-endian packed records as documents and settings files hold them:
// integers of 1, 2 and 4 bytes, reals as 10-byte x87 extended values, texts
// as a 16-bit length that counts the terminating zero. Records are written
// field by field; nothing is ever copied from a padded struct.
//
// The reader never reads past its input: a short or malformed input sets a
// sticky failure flag, every later read returns zeros, and the caller turns
// ok() == false into its "cannot open file" code.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/Vec2.h"
#include "kernel/Vec3.h"

namespace kv {

inline constexpr int ExtendedBytes = 10;
// A list block counts its records in a 16-bit word.
inline constexpr size_t MaxBlockCount = 32767;
inline bool BlockCountFits(size_t count) {
    return count <= MaxBlockCount;
}
// An option byte as stored: 1 on, 0 off.
inline uint8_t FlagByte(bool on) {
    return on ? 1 : 0;
}

// The 10 stored bytes of an extended real, and back.
void PackExtended(long double value, uint8_t out[ExtendedBytes]);
long double UnpackExtended(const uint8_t in[ExtendedBytes]);

class TBinaryWriter {
public:
    void U8(uint8_t v) { bytes_.push_back(v); }
    void I8(int8_t v) { U8(static_cast<uint8_t>(v)); }
    void U16(uint16_t v);
    void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
    void U32(uint32_t v);
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void Real10(long double v);
    void Vec2(const TVec2& v) { Real10(v.x), Real10(v.y); }
    void Vec3(const TVec3& v) { Real10(v.x), Real10(v.y), Real10(v.z); }
    void Bytes(const void* data, size_t n);
    void Zeros(size_t n) { bytes_.insert(bytes_.end(), n, 0); }
    // A field of exactly `width` bytes: the text, cut to width - 1, zero-padded.
    void FixedText(std::string_view text, size_t width);
    // 16-bit length (text length + 1) followed by the bytes and the zero.
    void Text16(std::string_view text);

    const std::vector<uint8_t>& Data() const { return bytes_; }
    std::vector<uint8_t>& Data() { return bytes_; }
    size_t Size() const { return bytes_.size(); }

private:
    std::vector<uint8_t> bytes_;
};

class TBinaryReader {
public:
    TBinaryReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    explicit TBinaryReader(const std::vector<uint8_t>& v) : data_(v.data()), size_(v.size()) {}

    bool Ok() const { return ok_; }
    void Fail() { ok_ = false; }
    size_t Position() const { return pos_; }
    size_t Remaining() const { return ok_ ? size_ - pos_ : 0; }
    bool AtEnd() const { return pos_ == size_; }

    uint8_t U8();
    int8_t I8() { return static_cast<int8_t>(U8()); }
    uint16_t U16();
    int16_t I16() { return static_cast<int16_t>(U16()); }
    uint32_t U32();
    int32_t I32() { return static_cast<int32_t>(U32()); }
    // Any stored bit pattern; see RealFinite for fields that must hold a number.
    long double Real10();
    // Fails the read on NaN, infinity or an encoding the FPU does not accept.
    long double RealFinite();
    // RealFinite that also fails beyond the range of a double (1e4000 is a finite
    // extended value but an infinite double): for fields that end up as doubles.
    long double RealForDouble();
    TVec2 Vec2() {
        TVec2 v;
        v.x = RealFinite();
        v.y = RealFinite();
        return v;
    }
    TVec3 Vec3() {
        TVec3 v;
        v.x = RealFinite();
        v.y = RealFinite();
        v.z = RealFinite();
        return v;
    }
    bool Bytes(void* out, size_t n);
    bool Skip(size_t n);
    // A fixed-width field: the text up to its first zero byte or the field's end.
    std::string FixedText(size_t width);
    // The same for a field that must hold its terminating zero: false (and the read
    // failed) when the field has none.
    bool ZeroText(size_t width, std::string* out);
    // 16-bit length counting the zero, then the bytes; the length must lie in
    // [1, maxLength] and the last byte must be the zero, else the read fails.
    bool Text16(std::string* out, size_t maxLength);

private:
    bool Need(size_t n);
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool ok_ = true;
};

} // namespace kv
