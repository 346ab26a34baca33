#pragma once
// Logical-font records <-> QFont (inside the platform layer only).

#include <QFont>
#include <QString>

#include "platform/Font.h"

namespace kv {

// A font whose pixel size follows the record: a negative height is the
// character height, a positive one the cell height (ascent + descent).
QFont ToQFont(const TLogFont& font);
// The record of a QFont at `dpi` device pixels per inch (point sizes become
// negative pixel heights, as the font dialog's records do).
TLogFont FromQFont(const QFont& font, int dpi);
QString DrawnQString(const TLogFont& font, std::string_view bytes);

} // namespace kv
