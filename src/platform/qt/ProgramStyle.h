#pragma once
// Inside the platform layer only: the style every widget of the program is drawn with.

#include <QString>

class QStyle;

namespace kv {

// The style named `key` (the platform's own choice, as QApplication::style() made it),
// drawing every pixel as that style does. Only the icon of the extension button that
// every menu bar and tool bar builds is read when it is first drawn, not when the
// button is made: reading that picture loads every image plug-in, and the first
// window would wait for them.
QStyle* NewProgramStyle(const QString& key);

} // namespace kv
