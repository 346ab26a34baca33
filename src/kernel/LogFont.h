#pragma once
// The 60-byte logical-font record that documents, settings files and text
// labels keep: five int32, eight bytes, and a 32-byte face name (Windows-1252,
// at most 31 characters and a zero).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kv {

class TBinaryReader;
class TBinaryWriter;

inline constexpr size_t LogFontBytes = 60;
inline constexpr int LogFontFaceBytes = 32;
inline constexpr uint8_t AnsiCharset = 0;
inline constexpr uint8_t SymbolCharset = 2;

struct TLogFont {
    int32_t height = 0; // negative: character height in pixels; positive: cell height
    int32_t width = 0;
    int32_t escapement = 0; // text angle in tenths of a degree, counter-clockwise
    int32_t orientation = 0;
    int32_t weight = 0; // 0 = default (400), 100..900
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    char faceName[LogFontFaceBytes] = {};

    // The face up to its zero byte (never beyond the field).
    std::string_view Face() const { return std::string_view(faceName, ::strnlen(faceName, sizeof faceName)); }
    // Cut to 31 characters; the rest of the field is cleared.
    void SetFace(std::string_view face) {
        std::memset(faceName, 0, sizeof faceName);
        std::memcpy(faceName, face.data(), face.size() < sizeof faceName ? face.size() : sizeof faceName - 1);
    }
    bool IsSymbol() const { return charSet == SymbolCharset || Face() == "Symbol"; }

    // Equal fields and equal faces; bytes after a face's zero do not count.
    friend bool operator==(const TLogFont& a, const TLogFont& b) {
        return a.height == b.height && a.width == b.width && a.escapement == b.escapement &&
               a.orientation == b.orientation && a.weight == b.weight && a.italic == b.italic &&
               a.underline == b.underline && a.strikeOut == b.strikeOut && a.charSet == b.charSet &&
               a.outPrecision == b.outPrecision && a.clipPrecision == b.clipPrecision &&
               a.quality == b.quality && a.pitchAndFamily == b.pitchAndFamily && a.Face() == b.Face();
    }
};

void WriteRecord(TBinaryWriter& w, const TLogFont& font);
// Fails (and fails the reader) when the face has no terminating zero.
bool ReadRecord(TBinaryReader& r, TLogFont* font);

} // namespace kv
