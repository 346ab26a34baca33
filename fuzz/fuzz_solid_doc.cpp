// A whole solid document body behind the header a fresh window writes, read into a
// solid window that holds a figure with unsaved changes. A refused file (always 11)
// changes nothing of the window: history, points, view options, title, file name and
// modified mark; an accepted file saves and opens again to the same history and
// points, before and after an undo.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "DocumentFuzzSupport.h"
#include "FuzzCheck.h"
#include "kernel/BinaryIO.h"
#include "solidview/FigrRWin.h"

using namespace kv;

namespace {

std::string folder;

class TFuzzSolidWin : public TFigrRWin {
public:
    TFuzzSolidWin() : TFigrRWin(nullptr, "sem nome1.kv3") {
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 500, 400});
        FUZZ_CHECK(Create());
    }
};

std::string SolidFuzzPath(const char* name) {
    return folder + "/" + name + ".kv3";
}

// What a refused read must leave as it was.
std::vector<uint8_t> SolidStateOf(TFuzzSolidWin& w) {
    TBinaryWriter out;
    const TFigureModel& f = w.Figure();
    out.I16(static_cast<int16_t>(w.History().Count()));
    out.I16(f.LastPoint());
    out.I16(f.LastFace());
    out.I16(f.LastSurface());
    for (int i = 0; i <= f.LastPoint(); ++i) {
        out.Real10(f.points3[i].x);
        out.Real10(f.points3[i].y);
        out.Real10(f.points3[i].z);
    }
    out.I16(w.DisplayMode());
    out.I16(w.Decimals());
    out.I16(w.MouseMode());
    out.Real10(w.Camera().observer.x);
    for (char c : w.FigureDescription())
        out.U8(static_cast<uint8_t>(c));
    AppendWindowMarks(out, w);
    return out.Data();
}

struct TSolidFuzzSide {
    TSolidFuzzSide() {
        header = OwnHeaderOf(window, SolidFuzzPath("header"));
        Restore();
    }
    // A figure of its own with an unsaved change.
    void Restore() {
        window.ClearDocument();
        window.SetFigureDescription("figura aberta");
        window.Camera().observer = TVec3(61, 79, 59);
        window.SetModified(true);
    }
    void Run(const uint8_t* data, size_t size) {
        const std::string previous = window.FileName();
        if (!OpenFuzzInput(window, SolidFuzzPath("input"), header, data, size, SolidStateOf)) return;
        CheckReopensBeforeAndAfterUndo(window, scratch, SolidFuzzPath("saved"));
        window.SetFileName(previous);
        Restore();
    }

    TFuzzSolidWin window, scratch;
    std::vector<uint8_t> header;
};

TSolidFuzzSide* side = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    folder = StartDocumentFuzzing(argc, argv);
    side = new TSolidFuzzSide();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    side->Run(data, size);
    ScriptedInteraction()->Clear();
    return 0;
}
