#pragma once
// What the 3-D view folder gives the launcher: the registration of the solid window
// kind with the window factory, with its receiver of solids built on a plane window's
// polygon. The solid kind's value is built here too (SolidKindValue.h names it).

#include <cstdint>

namespace kv {

class TFigrRWin;
class TWindowFactory;
struct TSolidOnBase;

// Registers TWindowKind::Solid: the solid window with its macro window, and the
// receiver of TSolidOnBase (OpenSolidOnPlaneBase).
void RegisterSolidWindowKinds(TWindowFactory& factory);

// Opens a solid window owned by the solid's owner and titled as it says, with the
// notepad kept, no last document and no settings file read, shows it and builds the
// prism or pyramid there: 0, 3 when the window cannot be made, or the code of the
// building (shown in the new window). `made`, when given, receives the window.
int16_t OpenSolidOnPlaneBase(const TSolidOnBase& solid, const TWindowFactory* factory,
                             TFigrRWin** made = nullptr);

} // namespace kv
