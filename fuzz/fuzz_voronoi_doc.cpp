// A whole Voronoi document body behind the header a fresh Voronoi window writes, read
// into a window whose sites have unsaved changes. A refused file (always 11) changes
// nothing of the window: history, sites, title, file name and modified mark; an
// accepted file holds no more points than the window has sites for, its cells can
// be made, and it saves and opens again to the same sites.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "DocumentFuzzSupport.h"
#include "FuzzCheck.h"
#include "engine/io/EngineBlocks.h"
#include "kernel/BinaryIO.h"
#include "special/FigrVWin.h"

using namespace kv;

namespace {

std::string folder;

class TFuzzVoronoiWin : public TFigrVWin {
public:
    TFuzzVoronoiWin() : TFigrVWin(nullptr, "voronoi") {
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 500, 500});
        SyncView();
    }
    void AddSite(TVec2 at) { FUZZ_CHECK(PickOrAddPoint(at) == 0); }
};

// The sites in index order, with the slots of deleted ones.
std::vector<uint8_t> SitesOf(const TFigrVWin& w) {
    TBinaryWriter out;
    const TFigureModel& f = w.Figure();
    out.I16(f.LastPoint());
    for (int i = 0; i <= f.LastPoint(); ++i) {
        out.U8(f.defined[i]);
        out.Vec2(f.points[i]);
    }
    return out.Data();
}

// Everything a refused file must leave as it was.
std::vector<uint8_t> StateOf(TFuzzVoronoiWin& w) {
    TBinaryWriter out;
    FUZZ_CHECK(WriteHistoryBlock(out, std::as_const(w.History()).Steps()));
    const std::vector<uint8_t> sites = SitesOf(w);
    for (uint8_t b : sites)
        out.U8(b);
    out.I16(w.Figure().currentStyle.width);
    AppendWindowMarks(out, w);
    return out.Data();
}

struct TState {
    TState() {
        header = OwnHeaderOf(window, Path("header"));
        for (TVec2 p : {TVec2{-3, -2}, TVec2{2, -1}, TVec2{0.5L, 3}, TVec2{-1, 1}})
            window.AddSite(p);
        SaveFuzzDocument(window, Path("own"));
        Restore();
    }
    std::string Path(const char* name) const { return folder + "/" + name + ".vor"; }
    // The window's own sites again, with one more site not saved.
    void Restore() {
        FUZZ_CHECK(OpenLikeTheOpenCommand(window, Path("own")) == 0);
        window.AddSite({3, 2.5L});
        window.SetModified(true);
    }
    void Run(const uint8_t* data, size_t size) {
        if (!OpenFuzzInput(window, Path("input"), header, data, size, StateOf)) return;
        FUZZ_CHECK(window.Figure().LastPoint() <= VoronoiLastSiteIndex);
        TVoronoiSites sites;
        TVoronoiCell cells[VoronoiMaxSites];
        window.ComputeCells(sites, cells);
        for (int i = 0; i < sites.count; ++i)
            FUZZ_CHECK(cells[i].count >= 0 && cells[i].count <= VoronoiMaxCellVertices);
        // What was taken saves and opens again to the same sites.
        CheckReopens(window, scratch, Path("saved"));
        FUZZ_CHECK(SitesOf(scratch) == SitesOf(window));
        Restore();
    }

    TFuzzVoronoiWin window, scratch;
    std::vector<uint8_t> header;
};

TState* state = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    folder = StartDocumentFuzzing(argc, argv);
    state = new TState;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    state->Run(data, size);
    // Messages the reader showed (functions it skipped) are not kept.
    ScriptedInteraction()->Clear();
    return 0;
}
