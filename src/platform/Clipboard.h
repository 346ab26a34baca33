#pragma once
// The clipboard: text, pictures (PNG for other programs) and enhanced
// metafiles ("image/emf" and "image/x-emf", with a PNG beside them). The
// clipboard always keeps its own copy of what was put there.

#include <optional>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/EmfPicture.h"

namespace kv {

namespace Clipboard {
void Empty();
// Windows-1252 text in and out.
void SetText(const std::string& bytes);
std::optional<std::string> Text();
void SetBitmap(const TBitmap& bitmap);
bool HasBitmap();
std::optional<TBitmap> Bitmap();
// The picture and a PNG of it at its frame's size (drawn by playing it).
void SetMetafile(const TEmfPicture& picture);
bool HasMetafile();
std::optional<TEmfPicture> Metafile();
} // namespace Clipboard

} // namespace kv
