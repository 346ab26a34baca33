#pragma once
// The record walk a metafile passes before the EMF-to-SVG converter sees it.
// The converter trusts what it reads: record sizes, counts and offsets inside
// records, text and bitmap sizes. A picture from the clipboard or a document is
// anything at all, so every record is checked against the public layout first,
// and a picture that fails is refused as a whole.

#include <cstdint>
#include <vector>

namespace kv {

// True when the metafile is fit for the converter: every record at least 8
// bytes, a multiple of 4 and inside the data; the end-of-file record last; the
// counts, offsets and sizes the converter reads inside their records;
// coordinates and bitmap sizes within bounds where its arithmetic would
// overflow; no EMF+ comments and no glyph-index texts. `copy` (when given)
// receives the bytes to convert: up to the end-of-file record, with the
// header's description count and offset zeroed.
bool CheckEmfForConverter(const std::vector<uint8_t>& bytes, std::vector<uint8_t>* copy);

// Largest coordinate magnitude passed to the converter.
inline constexpr int32_t EmfCoordinateLimit = 1 << 26;
// Largest bitmap width and height passed to the converter.
inline constexpr int32_t EmfBitmapSideLimit = 1 << 14;

} // namespace kv
