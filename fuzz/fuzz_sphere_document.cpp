// The spherical document's body. Whatever the reader accepts holds an observer the
// camera can use and a fill mode and slider scale in range; after the replay and an
// undo of the last point its lists lie inside the figure, and it writes out and reads
// back to the same bytes; a refused body is only refused (never read past its end).

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "engine/model/EngineModel.h"
#include "kernel/BinaryIO.h"
#include "sphere/io/SphereDocument.h"
#include "sphere/model/Limb.h"
#include "sphere/model/SphereModel.h"

using namespace kv;

namespace {

void TakeReadPoints(TSphereModel& m, int16_t last) {
    TFigureModel& f = *m.figure;
    f.ResetObjectTables();
    for (int i = 0; i <= last; ++i) {
        const TPointAttr attr = f.attrs[i];
        const TPointDef def = f.defs[i];
        const TVec3 p = f.points3[i];
        f.AddPoint3D(p.x, p.y, p.z, def.group, -1);
        FUZZ_CHECK(f.LastPoint() == i);
        f.attrs[i] = attr;
        f.defs[i] = def;
    }
}

// What the window does after an undo of the step that made the last point: the table
// gives the point back and the lists kept beside the history follow it.
void UndoLastPoint(TSphereModel& m) {
    TFigureModel& f = *m.figure;
    if (f.LastPoint() < 0) return;
    TFigureModel::TTableEnds ends = f.TableEnds();
    --ends.last[static_cast<size_t>(TFigureModel::TTable::Points)];
    f.GiveBackTo(ends);
    DropPointEntriesPastLastPoint(m);
}

bool ListsWithin(const TSphereModel& m) {
    for (const TMacroPointList* list : {&m.tracedPoints, &m.macro.given, &m.macro.result})
        for (int16_t p : *list)
            if (p > m.figure->LastPoint()) return false;
    return true;
}

// A model made once (its tables are large: making one per input zeroes them every
// time) and put back into the state of a fresh one before each use: the point slots
// the last input could reach as a fresh model has them, the tables' flags emptied
// after points were taken, the blocks its writer leaves out as they were, and the
// fresh model's own document read over the rest.
class TReusedModel {
public:
    TReusedModel() {
        const TFigureModel& f = *model_.figure;
        attr_ = f.attrs[0];
        def_ = f.defs[0];
        point_ = f.points3[0];
        protection_ = model_.protection;
        graph_ = model_.graph;
        notes_ = model_.notes;
        TBinaryWriter w;
        FUZZ_CHECK(WriteSphereDocument(w, model_));
        blank_ = w.Data();
    }
    // `stored`: the last point slot the next document's table names.
    TSphereModel& Fresh(int16_t stored) {
        TFigureModel& f = *model_.figure;
        if (std::max({f.LastPoint(), f.LastSegment(), f.LastCircle(), f.LastFace(), f.LastSurface()}) >= 0)
            f.ResetObjectTables();
        for (int i = 0; i <= reached_; ++i) {
            f.attrs[i] = attr_;
            f.defs[i] = def_;
            f.points3[i] = point_;
        }
        reached_ = std::clamp<int>(stored, -1, MaxPoints - 1);
        // The blocks a fresh document's writer leaves out.
        model_.protection = protection_;
        model_.graph = graph_;
        model_.notes = notes_;
        TBinaryReader r(blank_);
        FUZZ_CHECK(ReadSphereDocument(r, model_) == 0);
        return model_;
    }

private:
    TSphereModel model_;
    std::vector<uint8_t> blank_;
    TPointAttr attr_;
    TPointDef def_;
    TVec3 point_;
    TProtectionBlock protection_;
    TGraphSettings graph_;
    std::string notes_;
    int reached_ = MaxPoints - 1;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The window reads into a fresh document: nothing of the previous input may remain.
    static auto* const firstModel = new TReusedModel;
    static auto* const secondModel = new TReusedModel;
    const int16_t stored = size >= 14 ? static_cast<int16_t>(data[12] | data[13] << 8) : -1;
    TSphereModel& first = firstModel->Fresh(stored);
    TSphereModel& second = secondModel->Fresh(stored);
    TBinaryReader r(data, size);
    if (ReadSphereDocument(r, first) != 0) return 0;
    FUZZ_CHECK(ValidSphereObserver(first.camera.observer));
    const TSphereWindowValues& v = first.windowValues;
    FUZZ_CHECK(v.state.fillMode >= 901 && v.state.fillMode <= 903);
    FUZZ_CHECK(v.anim.framesPerRange >= 3 && v.anim.pageSize >= 2);
    FUZZ_CHECK(static_cast<const TViewModel&>(first).view.State().zoomFactor >= 1e-13L);
    // The replay would put the points in the table (a save writes those it holds), and
    // the lists drop what names points past them.
    const int16_t last = static_cast<int16_t>(data[12] | data[13] << 8);
    TakeReadPoints(first, last);
    DropPointEntriesPastLastPoint(first);
    UndoLastPoint(first);
    FUZZ_CHECK(ListsWithin(first));
    TBinaryWriter w;
    FUZZ_CHECK(WriteSphereDocument(w, first));
    TBinaryReader again(w.Data());
    FUZZ_CHECK(ReadSphereDocument(again, second) == 0);
    TakeReadPoints(second, first.figure->LastPoint());
    DropPointEntriesPastLastPoint(second);
    FUZZ_CHECK(second.tracedPoints == first.tracedPoints && second.macro.given == first.macro.given &&
               second.macro.result == first.macro.result);
    TBinaryWriter w2;
    FUZZ_CHECK(WriteSphereDocument(w2, second));
    FUZZ_CHECK(w2.Data() == w.Data());
    return 0;
}
