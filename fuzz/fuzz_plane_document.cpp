// A whole plane document body, behind the header a fresh window of each geometry
// writes (.kv2 and .kvh), read into a window that already holds a figure with unsaved
// changes. A refused file (always 11) changes nothing of the window: history, tables,
// the kind's lists, title, file name and modified mark; the check before opening and
// the reader agree; an accepted file saves and opens again, before and after an undo.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "DocumentFuzzSupport.h"
#include "FuzzCheck.h"
#include "PlaneFuzzSupport.h"
#include "plane/FigrEWin.h"
#include "plane/PlaneDocument.h"

using namespace kv;

namespace {

std::string folder;

class TFuzzPlaneWin : public TFigrEWin {
public:
    explicit TFuzzPlaneWin(bool hyperbolic) : TFigrEWin(nullptr, "plano", hyperbolic, false, false) {
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 500, 500});
        SyncView();
    }
    void Step(int16_t type, std::initializer_list<int16_t> refs, std::string_view text1 = {},
              std::string_view text2 = {}, std::string_view text3 = {}) {
        TStep& step = History().BeginStep(type, refs);
        step.SetTexts(text1, text2, text3);
        FUZZ_CHECK(RunPendingStep(true) == 0);
        FUZZ_CHECK(CommitStep() == 0);
    }
};

// Everything a refused file must leave as it was.
std::vector<uint8_t> StateOf(TFuzzPlaneWin& w) {
    TBinaryWriter out;
    AppendPlaneFigure(out, w);
    const TPlaneDocValues& v = w.PlaneValues();
    WritePlaneHead(out, v);
    WritePlaneTexts(out, v);
    WritePlaneMarks(out, v);
    WritePlaneConics(out, v);
    WritePlaneConics5(out, v);
    AppendWindowMarks(out, w);
    return out.Data();
}

// One geometry: the window under test, its header, its own document, and a second
// window that opens what the first saves.
struct TSide {
    explicit TSide(bool hyperbolic)
        : window(hyperbolic), scratch(hyperbolic), extension(hyperbolic ? ".kvh" : ".kv2") {
        TFuzzPlaneWin& w = window;
        header = OwnHeaderOf(w, Path("header"));
        // A triangle, a segment, a point on it and a circle, saved as the window's own
        // document, then one more step not saved.
        w.Step(53, {-1, -1, -1, 0, 0, -1}, "3", "4", "5");
        w.Step(111, {0, 1, 0, 0, 0});
        w.Step(101, {0, 1, w.Figure().LastSegment()}, "1/3");
        w.Step(91, {0, 2, -1, 2, 0, 0});
        SaveFuzzDocument(w, Path("own"));
        Restore();
    }
    std::string Path(const char* name) const { return folder + "/" + name + extension; }
    // The window's own document again, with an unsaved change.
    void Restore() {
        FUZZ_CHECK(OpenLikeTheOpenCommand(window, Path("own")) == 0);
        window.Step(111, {0, 2, 0, 0, 0});
        window.SetModified(true);
    }
    void Run(const uint8_t* data, size_t size) {
        if (!OpenFuzzInput(window, Path("input"), header, data, size, StateOf)) return;
        CheckReopensBeforeAndAfterUndo(window, scratch, Path("saved"));
        // The next input meets a figure with unsaved changes again.
        if (window.Figure().LastPoint() < 0)
            Restore();
        else
            window.SetModified(true);
    }

    TFuzzPlaneWin window, scratch;
    std::string extension;
    std::vector<uint8_t> header;
};

TSide* euclidean = nullptr;
TSide* hyperbolic = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    folder = StartDocumentFuzzing(argc, argv);
    euclidean = new TSide(false);
    hyperbolic = new TSide(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (TSide* side : {euclidean, hyperbolic}) {
        side->Run(data, size);
        // Messages the reader showed (functions it skipped) are not kept.
        ScriptedInteraction()->Clear();
    }
    return 0;
}
