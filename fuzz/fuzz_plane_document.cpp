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
#include "engine/io/EngineBlocks.h"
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
    // CheckDocumentFile, then ReadDocument, as the open command does.
    int Load(const std::string& path, int* checked) {
        SetFileName(path);
        *checked = CheckDocumentFile();
        const int code = *checked > 0 ? *checked : ReadDocument();
        DiscardFile();
        return code;
    }
    std::vector<uint8_t> Save(const std::string& path) {
        SetFileName(path);
        FUZZ_CHECK(WriteBody());
        return ReadFuzzFile(path);
    }
};

// Everything a refused file must leave as it was.
std::vector<uint8_t> StateOf(TFuzzPlaneWin& w) {
    TBinaryWriter out;
    FUZZ_CHECK(WriteHistoryBlock(out, std::as_const(w.History()).Steps()));
    const TFigureModel& f = w.Figure();
    out.I16(f.LastPoint());
    out.I16(f.LastSegment());
    out.I16(f.LastCircle());
    for (int i = 0; i <= f.LastPoint(); ++i)
        out.Vec2(f.points[i]);
    const TPlaneDocValues& v = w.PlaneValues();
    WritePlaneHead(out, v);
    WritePlaneTexts(out, v);
    WritePlaneMarks(out, v);
    WritePlaneConics(out, v);
    WritePlaneConics5(out, v);
    out.U8(w.IsModified() ? 1 : 0);
    for (const std::string& s : {w.Caption(), w.FileName()}) {
        for (char c : s)
            out.U8(static_cast<uint8_t>(c));
        out.U8(0);
    }
    return out.Data();
}

// One geometry: the window under test, its header, its own document, and a second
// window that opens what the first saves.
struct TSide {
    explicit TSide(bool hyperbolic)
        : window(hyperbolic), scratch(hyperbolic), extension(hyperbolic ? ".kvh" : ".kv2") {
        TFuzzPlaneWin& w = window;
        FUZZ_CHECK(w.OpenDocumentForWrite(Path("header")));
        FUZZ_CHECK(w.CloseFile());
        header = ReadFuzzFile(Path("header"));
        // A triangle, a segment, a point on it and a circle, saved as the window's own
        // document, then one more step not saved.
        w.Step(53, {-1, -1, -1, 0, 0, -1}, "3", "4", "5");
        w.Step(111, {0, 1, 0, 0, 0});
        w.Step(101, {0, 1, w.Figure().LastSegment()}, "1/3");
        w.Step(91, {0, 2, -1, 2, 0, 0});
        w.Save(Path("own"));
        Restore();
    }
    std::string Path(const char* name) const { return folder + "/" + name + extension; }
    // The window's own document again, with an unsaved change.
    void Restore() {
        int checked = 0;
        FUZZ_CHECK(window.Load(Path("own"), &checked) == 0);
        window.Step(111, {0, 2, 0, 0, 0});
        window.SetModified(true);
    }
    void Run(const uint8_t* data, size_t size) {
        std::vector<uint8_t> bytes = header;
        bytes.insert(bytes.end(), data, data + size);
        WriteFuzzFile(Path("input"), bytes);
        const std::vector<uint8_t> before = StateOf(window);
        const std::string previous = window.FileName();
        int checked = 0;
        const int code = window.Load(Path("input"), &checked);
        FUZZ_CHECK(code == 0 || code == 11);
        // The check before opening looks at the header only: what it refuses is never opened.
        FUZZ_CHECK(checked == 0 || code != 0);
        if (code != 0) {
            window.SetFileName(previous);
            FUZZ_CHECK(StateOf(window) == before);
            return;
        }
        // What was taken saves and opens again, and so it does after an undo: the lists
        // kept beside the history follow the point table.
        window.Save(Path("saved"));
        FUZZ_CHECK(scratch.Load(Path("saved"), &checked) == 0);
        if (window.UndoRedo(0)) {
            window.Save(Path("saved"));
            FUZZ_CHECK(scratch.Load(Path("saved"), &checked) == 0);
            FUZZ_CHECK(scratch.History().Count() == window.History().Count());
            FUZZ_CHECK(scratch.Figure().LastPoint() == window.Figure().LastPoint());
        }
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
