/*
 * Writes and reads a document's highlighted segments in one fixed field order, which both
 * functions must share.
 */
#include "solidview/io/HighlightBlock.h"

#include <utility>

#include "kernel/BinaryIO.h"
#include "kernel/Capacities.h"
#include "kernel/Records.h"

namespace kv {

void WriteHighlights(TBinaryWriter& out, const THighlightList& list) {
    out.I16(static_cast<int16_t>(list.size()));
    for (const THighlightNode& node : list) {
        // Four 2-byte fields and the 4-byte slot make up the 12 bytes of a node.
        out.I16(node.a);
        out.I16(node.b);
        out.I16(node.widthWord);
        out.I16(node.colour);
        out.U32(0); // the link slot
    }
}

int16_t ReadHighlights(TBinaryReader& in, THighlightList& list) {
    const int16_t count = in.I16();
    if (!in.Ok()) return CodeCannotOpen;
    // Nodes gather here and replace `list` only after the last one has passed, so a failure midway
    // changes nothing.
    THighlightList read;
    // The count is checked against what the block holds before anything is kept.
    if (count > 0 && in.Remaining() < static_cast<size_t>(count) * HighlightNodeBytes) return CodeCannotOpen;
    // A negative count skips the size check and runs this loop zero times, which leaves an empty
    // list.
    for (int k = 0; k < count; ++k) {
        THighlightNode node;
        node.a = in.I16();
        node.b = in.I16();
        node.widthWord = in.I16();
        node.colour = in.I16();
        in.U32();
        if (!in.Ok() || node.a < 0 || node.a >= MaxPoints || node.b < 0 || node.b >= MaxPoints ||
            node.colour < 0 || node.colour >= PaletteColorCount || node.widthWord < 0 ||
            node.widthWord > MaxHighlightWidthWord)
            return CodeCannotOpen;
        read.push_back(node);
    }
    list = std::move(read);
    return 0;
}

} // namespace kv
