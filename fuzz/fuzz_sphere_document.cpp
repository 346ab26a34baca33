// The spherical document's body. Whatever the reader accepts holds an observer the
// camera can use and a fill mode and slider scale in range; after the replay and an
// undo of the last point its lists lie inside the figure, and it writes out and reads
// back to the same bytes; a refused body is only refused (never read past its end).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The window reads into a fresh document: nothing of the previous input may remain
    // (models are large: on the heap).
    const auto firstModel = std::make_unique<TSphereModel>();
    const auto secondModel = std::make_unique<TSphereModel>();
    TSphereModel& first = *firstModel;
    TSphereModel& second = *secondModel;
    TBinaryReader r(data, size);
    if (ReadSphereDocument(r, first) != 0) return 0;
    FUZZ_CHECK(ValidSphereObserver(first.camera.observer));
    const TSphereWindowValues& v = first.windowValues;
    FUZZ_CHECK(v.fillMode >= 901 && v.fillMode <= 903);
    FUZZ_CHECK(v.framesPerRange >= 3 && v.pageSize >= 2);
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
