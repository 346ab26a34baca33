/*
 * Packs a window placement as four 32-bit integers and one byte; the writer and reader must keep
 * the same field order.
 */
#include "framework/PlacementIo.h"

namespace kv {

void WritePlacement(TBinaryWriter& w, const TWinPlacement& p) {
    w.I32(p.x);
    w.I32(p.y);
    w.I32(p.width);
    w.I32(p.height);
    w.U8(p.maximized);
}

TWinPlacement ReadPlacement(TBinaryReader& r) {
    TWinPlacement p;
    p.x = r.I32();
    p.y = r.I32();
    p.width = r.I32();
    p.height = r.I32();
    p.maximized = r.U8();
    return p;
}

} // namespace kv
