// A whole Penrose document body behind the header a fresh window writes, read as a
// kites document and as a rhombs document into windows that hold a grown tiling
// with unsaved changes. A refused file (always 11) changes nothing of the window:
// tables, moves, bars, view, title, file name and modified mark; an accepted file
// leaves a tiling whose every tile lies counter-clockwise and whose edge sides name
// tiles that exist, and it saves and opens again to the same tiling.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "DocumentFuzzSupport.h"
#include "FuzzCheck.h"
#include "kernel/BinaryIO.h"
#include "special/PenrWin.h"

using namespace kv;

namespace {

std::string folder;

class TFuzzPenrWin : public TPenrWin {
public:
    explicit TFuzzPenrWin(TPenroseKind kind) : TPenrWin(nullptr, "penrose", kind) {
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 500, 400});
        FUZZ_CHECK(Create());
    }
};

// The tiling and the window values a refused file must leave as they were.
std::vector<uint8_t> StateOf(TFuzzPenrWin& w) {
    TBinaryWriter out;
    const TPenroseTiling& t = w.Tiling();
    out.I16(t.LastVertex());
    out.I16(t.LastEdge());
    out.I16(t.LastTile());
    out.I16(t.LastMove());
    out.I16(t.RedoLimit());
    for (int i = 0; i <= t.LastVertex(); ++i)
        out.Vec2(t.Vertex(i));
    for (int i = 0; i <= t.LastEdge(); ++i) {
        const TPenroseEdge& e = t.Edge(i);
        for (int16_t v : {e.first, e.second, e.side[0], e.side[1], e.direction, e.type})
            out.I16(v);
    }
    for (int f = 0; f < 5; ++f)
        for (Real p : t.Family(f).Positions())
            out.Real10(p);
    WritePenroseHead(out, w.DocumentValues());
    AppendWindowMarks(out, w);
    return out.Data();
}

// Sound bookkeeping: edge sides name existing tiles, tiles counter-clockwise.
void CheckTiling(const TPenroseTiling& t) {
    for (int i = 0; i <= t.LastEdge(); ++i) {
        const TPenroseEdge& e = t.Edge(i);
        FUZZ_CHECK(e.first >= 0 && e.first <= t.LastVertex() && e.second >= 0 && e.second <= t.LastVertex());
        for (int16_t s : e.side)
            FUZZ_CHECK(s >= -1 && s <= t.LastTile());
    }
    for (int i = 0; i <= t.LastTile(); ++i) {
        Real area = 0;
        for (int k = 0; k < 4; ++k) {
            const TVec2 p = t.Vertex(t.Tile(i).v[k]), q = t.Vertex(t.Tile(i).v[(k + 1) % 4]);
            area += p.x * q.y - p.y * q.x;
        }
        FUZZ_CHECK(area > 0);
    }
}

struct TSide {
    explicit TSide(TPenroseKind kind)
        : window(kind), scratch(kind), extension(kind == TPenroseKind::Kites ? ".kit" : ".rho") {
        header = OwnHeaderOf(window, Path("header"));
        Restore();
    }
    std::string Path(const char* name) const { return folder + "/" + name + extension; }
    // A grown tiling with an unsaved change.
    void Restore() {
        FUZZ_CHECK(window.LoadPattern(window.Kind() == TPenroseKind::Kites ? 4 : 10));
        TPenroseTiling& t = window.Tiling();
        for (int16_t e = 0; e <= t.LastEdge(); ++e)
            if ((t.Edge(e).side[0] < 0) != (t.Edge(e).side[1] < 0) && t.AttachAtEdge(e, 0) == 0) break;
        window.SetModified(true);
    }
    void Run(const uint8_t* data, size_t size) {
        if (!OpenFuzzInput(window, Path("input"), header, data, size, StateOf)) return;
        CheckTiling(window.Tiling());
        const TViewState& v = window.ViewState();
        FUZZ_CHECK(std::isfinite(v.halfWidth) && v.halfWidth > 0);
        // What was taken saves and opens again to the same tiling.
        CheckReopens(window, scratch, Path("saved"));
        FUZZ_CHECK(scratch.Tiling().LastTile() == window.Tiling().LastTile());
        FUZZ_CHECK(scratch.Tiling().LastEdge() == window.Tiling().LastEdge());
        Restore();
    }

    TFuzzPenrWin window, scratch;
    std::string extension;
    std::vector<uint8_t> header;
};

TSide* kites = nullptr;
TSide* rhombs = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    folder = StartDocumentFuzzing(argc, argv);
    kites = new TSide(TPenroseKind::Kites);
    rhombs = new TSide(TPenroseKind::Rhombs);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (TSide* side : {kites, rhombs}) {
        side->Run(data, size);
        ScriptedInteraction()->Clear();
    }
    return 0;
}
