#pragma once
// The binary settings file of a window kind (2059 bytes as we write it): the common
// header and style block, three int32[21], three extended[21] and three byte[21]
// arrays, and the current document's name in 256 bytes. Subclasses keep their own
// values in the arrays; array A starts with the animation delay and the item colours.
//
// Also the notes block of documents: an unsigned 16-bit length (terminator included,
// at most 64001) followed by the text and its zero.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/DocHeader.h"
#include "kernel/BinaryIO.h"

namespace kv {

inline constexpr int SettingsArrayLength = 21;
inline constexpr size_t SettingsDocNameBytes = 256;
inline constexpr size_t KindSettingsBytes = DocHeaderBytes + StyleBlockBytes + 3 * 4 * SettingsArrayLength +
                                            3 * ExtendedBytes * SettingsArrayLength +
                                            3 * SettingsArrayLength + SettingsDocNameBytes;
static_assert(KindSettingsBytes == 2059);

inline constexpr int ItemColorCount = 10;
inline constexpr std::array<int16_t, ItemColorCount> DefaultItemColors = {24, 6, 7, 0, 10, 8, 13, 2, 14, 17};

inline constexpr size_t NotesMaxLength = 64001; // stored length, terminator included
inline constexpr size_t NotesMaxChars = NotesMaxLength - 1;

struct TKindSettings {
    TDocHeader header;
    TDocStyleBlock style;
    std::array<int32_t, SettingsArrayLength> intsA{}, intsB{}, intsC{};
    std::array<Real, SettingsArrayLength> realsA{}, realsB{}, realsC{};
    std::array<uint8_t, SettingsArrayLength> bytesA{}, bytesB{}, bytesC{};
    std::string documentName; // at most 255 bytes
};

void WriteKindSettings(TBinaryWriter& w, const TKindSettings& settings);
// 0 and the settings filled, or 11 and the settings untouched: a file of another
// kind, a refused header or style block, a real that is not a number, a document
// name without its terminator, or a file cut short.
uint16_t ReadKindSettings(TBinaryReader& r, int32_t kind, TKindSettings* settings);

// A[0] = animation delay, A[1] = 10, A[2..11] = the item colours.
void StoreBaseSettings(TKindSettings* settings, int32_t animationDelay,
                       const std::array<int16_t, ItemColorCount>& itemColors);
// The reverse; the colour count A[1] is clamped to 0..10 (there are ten item colours).
void TakeBaseSettings(const TKindSettings& settings, int32_t* animationDelay,
                      std::array<int16_t, ItemColorCount>* itemColors);

// Settings files live in the settings directory; an empty name means none.
std::string KindSettingsPath(std::string_view settingsName);
// 0 written; 12 when the name is empty or the file cannot be written.
uint16_t SaveKindSettings(std::string_view settingsName, const TKindSettings& settings);
// 0 read; 2 when there is no such file (or no name); 11 when refused. The settings
// are changed only on 0.
uint16_t LoadKindSettings(std::string_view settingsName, int32_t kind, TKindSettings* settings);

void WriteNotesBlock(TBinaryWriter& w, std::string_view notes); // cut at 64000 characters
// 0 and the text, or 11 (length 0 or above 64001, no terminator, cut short) and the
// text untouched.
uint16_t ReadNotesBlock(TBinaryReader& r, std::string* notes);

} // namespace kv
