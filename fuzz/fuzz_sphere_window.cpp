// A whole spherical document as Arquivo > Abrir reads it (header, style block and body),
// into a spherical window holding a figure with unsaved changes. A refused file (always
// 11) changes nothing of the window: the document, the camera, title, file name and
// modified mark; an accepted file holds an observer the camera can use and lists inside
// its point table, and it saves and opens again to the same history and points (and the
// same bytes), before and after an undo.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "DocumentFuzzSupport.h"
#include "FuzzCheck.h"
#include "engine/exec/StepTransaction.h"
#include "kernel/BinaryIO.h"
#include "kernel/Records.h"
#include "sphere/FigrSWin.h"
#include "sphere/io/SphereDocument.h"
#include "sphere/model/Limb.h"

using namespace kv;

namespace {

std::string folder;

class TFuzzSphereWin : public TFigrSWin {
public:
    TFuzzSphereWin() : TFigrSWin(nullptr, "esfera") {
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 500, 500});
        SyncView();
    }
    void Step(const TStep& step) {
        TStepTransaction txn = BeginSteps();
        History().BeginStep(step);
        txn.Run(true);
        FUZZ_CHECK(txn.Commit(TCommitPolicy::Quiet));
    }
    // A free point at p (a unit vector) with the next label.
    void FreePoint(TVec3 p) {
        Figure().points3[Figure().LastPoint() + 1] = p;
        Step(TStep(121, {FreeLabelCode()}));
    }
};

std::string SpherePath(const char* name) {
    return folder + "/" + name + ".kvs";
}

// What a refused file must leave as it was: the whole document as the writer has it,
// the camera and the window's marks.
std::vector<uint8_t> SphereStateOf(TFuzzSphereWin& w) {
    TBinaryWriter out;
    FUZZ_CHECK(WriteSphereDocument(out, w.SphereModel()));
    for (Real c : {w.Camera().observer.x, w.Camera().observer.y, w.Camera().observer.z})
        out.Real10(c);
    out.I16(w.Decimals());
    AppendWindowMarks(out, w);
    return out.Data();
}

bool ListsWithin(const TFuzzSphereWin& w) {
    const TEngineModel& m = w.SphereModel();
    for (const TMacroPointList* list : {&m.tracedPoints, &m.macro.given, &m.macro.result})
        for (int16_t p : *list)
            if (p > w.Figure().LastPoint()) return false;
    return true;
}

struct TSphereWindowFuzz {
    TSphereWindowFuzz() {
        // Two points and the arc between them, saved as the window's own document.
        window.FreePoint({1, 0, 0});
        window.FreePoint({0, 0.6L, 0.8L});
        window.Step(TStep(111, {0, 1, 0, 0, 0}));
        SaveFuzzDocument(window, SpherePath("own"));
        Restore();
    }
    // The window's own document again, with one more point not saved.
    void Restore() {
        FUZZ_CHECK(OpenLikeTheOpenCommand(window, SpherePath("own")) == 0);
        window.FreePoint({0, -1, 0});
        window.SetModified(true);
    }
    void Run(const uint8_t* data, size_t size) {
        if (!OpenFuzzInput(window, SpherePath("input"), {}, data, size, SphereStateOf)) return;
        FUZZ_CHECK(ValidSphereObserver(window.Camera().observer));
        FUZZ_CHECK(ListsWithin(window));
        // What was taken saves, and opens again to the same history and points, which
        // save to the same bytes.
        const std::vector<uint8_t> saved = SaveFuzzDocument(window, SpherePath("saved"));
        FUZZ_CHECK(OpenLikeTheOpenCommand(scratch, SpherePath("saved")) == 0);
        FUZZ_CHECK(SaveFuzzDocument(scratch, SpherePath("again")) == saved);
        CheckReopensBeforeAndAfterUndo(window, scratch, SpherePath("saved"));
        // The next input meets a figure with unsaved changes again (opening the window's
        // own document costs a fresh model: only when this one is empty).
        if (window.Figure().LastPoint() < 0)
            Restore();
        else
            window.SetModified(true);
    }

    TFuzzSphereWin window, scratch;
};

TSphereWindowFuzz* state = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    folder = StartDocumentFuzzing(argc, argv);
    state = new TSphereWindowFuzz;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    state->Run(data, size);
    // Messages the reader showed (functions it skipped, steps not made again) are not kept.
    ScriptedInteraction()->Clear();
    return 0;
}
