#pragma once
// A window placement as files pack it (WinPlacementBytes): x, y, width, height,
// maximised.

#include "framework/WinPlacement.h"
#include "kernel/BinaryIO.h"

namespace kv {

void WritePlacement(TBinaryWriter& w, const TWinPlacement& p);
// The fields as stored; whether a window may take them is CheckedPlacement's question.
TWinPlacement ReadPlacement(TBinaryReader& r);

} // namespace kv
