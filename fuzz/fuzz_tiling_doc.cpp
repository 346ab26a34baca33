// A whole plane document body behind the header each tilings window writes, opened with
// Arquivo > Abrir in the Euclidean tilings window (.kv2) and in the hyperbolic one
// (.kvh), each holding its tiling with unsaved changes. A refused file (always 11)
// changes nothing of the window: history, points, the tiling the window keeps, title,
// file name and modified mark. An accepted file gives the Euclidean window at most its
// translation vectors, finite, and a view that pans and zooms to finite places; it
// saves and opens again to the same history, points and tiling, before and after an
// undo.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "DocumentFuzzSupport.h"
#include "FuzzCheck.h"
#include "PlaneFuzzSupport.h"
#include "kernel/BinaryIO.h"
#include "special/FigrTWin.h"
#include "special/FigrUWin.h"

using namespace kv;

namespace {

std::string folder;

template <class W> class TFuzzTilingWin : public W {
public:
    TFuzzTilingWin() : W(nullptr, "mosaico") {
        this->SetReadSettings(false);
        this->SetWriteSettings(false);
        this->MoveWindow({0, 0, 600, 500});
        this->SyncView();
    }
};

void AppendTiling(TBinaryWriter& out, const TFigrTWin& w) {
    const TTilingState& t = w.Tiling();
    out.I32(t.type);
    out.I32(t.count);
    for (const TVec2& v : t.vectors)
        out.Vec2(v);
    for (Real r : {t.box.xmin, t.box.xmax, t.box.ymin, t.box.ymax})
        out.Real10(r);
}
void AppendTiling(TBinaryWriter&, const TFigrUWin&) {}

// Everything a refused file must leave as it was.
template <class W> std::vector<uint8_t> TilingStateOf(W& w) {
    TBinaryWriter out;
    AppendPlaneFigure(out, w);
    AppendTiling(out, w);
    AppendWindowMarks(out, w);
    return out.Data();
}

void CheckViewFinite(const TViewState& v) {
    FUZZ_CHECK(std::isfinite(v.halfWidth) && v.halfWidth > 0 && std::isfinite(v.halfHeight) &&
               v.halfHeight > 0);
    FUZZ_CHECK(std::isfinite(v.centre.x) && std::isfinite(v.centre.y));
}

// The translations a document gives the Euclidean window, and the view they keep.
void CheckTilingTaken(TFigrTWin& w, const TFigrTWin& reopened) {
    const TTilingState& t = w.Tiling();
    FUZZ_CHECK(t.count >= 0 && t.count <= MaxTilingVectors);
    for (int i = 0; i < t.count; ++i)
        FUZZ_CHECK(std::isfinite(t.vectors[static_cast<size_t>(i)].x) &&
                   std::isfinite(t.vectors[static_cast<size_t>(i)].y));
    FUZZ_CHECK(reopened.Tiling().type == t.type && reopened.Tiling().count == t.count);
    CheckViewFinite(w.ViewState());
    w.Pan(0.3L, -0.2L);
    CheckViewFinite(w.ViewState());
    w.Zoom(true);
    w.Zoom(false);
    CheckViewFinite(w.ViewState());
}
void CheckTilingTaken(TFigrUWin&, const TFigrUWin&) {}

template <class W> struct TSide {
    TSide(const char* ext, int16_t (*build)(W&)) : extension(ext), makeOwn(build) {
        header = OwnHeaderOf(window, Path("header"));
        FUZZ_CHECK(makeOwn(window) == 0);
        SaveFuzzDocument(window, Path("own"));
        Restore();
    }
    std::string Path(const char* name) const { return folder + "/" + name + extension; }
    // The window's own tiling again, with an unsaved change.
    void Restore() {
        FUZZ_CHECK(OpenLikeTheOpenCommand(window, Path("own")) == 0);
        window.SetModified(true);
    }
    void Run(const uint8_t* data, size_t size) {
        if (!OpenFuzzInput(window, Path("input"), header, data, size, TilingStateOf<TFuzzTilingWin<W>>))
            return;
        // The tiling comes back with the document.
        CheckReopensBeforeAndAfterUndo(window, scratch, Path("saved"),
                                       [this] { CheckTilingTaken(window, scratch); });
        if (window.Figure().LastPoint() < 0)
            Restore();
        else
            window.SetModified(true);
    }

    std::string extension;
    int16_t (*makeOwn)(W&);
    TFuzzTilingWin<W> window, scratch;
    std::vector<uint8_t> header;
};

TSide<TFigrTWin>* euclidean = nullptr;
TSide<TFigrUWin>* hyperbolic = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    folder = StartDocumentFuzzing(argc, argv);
    // Octagons and squares; the (5, 4, 3) triangle group.
    euclidean = new TSide<TFigrTWin>(".kv2", [](TFigrTWin& w) { return w.LibraryTiling(641); });
    hyperbolic = new TSide<TFigrUWin>(".kvh", [](TFigrUWin& w) { return w.BuildHyperbolicTiling(5, 4, 3); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    euclidean->Run(data, size);
    ScriptedInteraction()->Clear();
    hyperbolic->Run(data, size);
    ScriptedInteraction()->Clear();
    return 0;
}
