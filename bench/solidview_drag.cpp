// A point dragged by the coordinates dialog's scroll bar in the solid window, on the
// typical figure of the rotation benchmark: a 62-face library solid (the
// rhombicosidodecahedron), a cylinder and two spheres, here all made by steps, and a
// free point, in a 1000 x 700 area. Each iteration moves the scroll bar one position and
// paints one frame: the dialog's move (the point set, the whole history replayed, the
// scene's box and camera, every point projected) and the three layers rebuilt, in
// display modes 0 (painted), 1 (hidden lines dotted) and 2 (hidden lines shown).
// Goal: under 16 ms, one frame at 60 Hz.
//
// The same drag on a large figure made by steps: in place of the one library solid,
// four great icosahedra (edges 4 to 7), two snub dodecahedra and a tetrahedron about
// the origin, 908 faces in all. Goal: 12 ms dotted.

#include <benchmark/benchmark.h>

#include "AppMain.h"
#include "engine/NullDc.h"
#include "engine/exec/StepTransaction.h"
#include "engine/model/History.h"
#include "engine/model/StepTypes.h"
#include "platform/Application.h"
#include "solidview/FigrRWin.h"

using namespace kv;

namespace {

// The rhombicosidodecahedron's step type.
constexpr int16_t StepRhombicosidodecahedron = 325;
// The library solids of the large figure: step type and edge.
struct TLibraryStep {
    int16_t type;
    const char* edge;
};
constexpr TLibraryStep LargeFigureSolids[] = {{336, "4"}, {336, "5"},   {336, "6"}, {336, "7"},
                                              {330, "1"}, {330, "1.5"}, {316, "2"}};

class TDragBenchWin : public TFigrRWin {
public:
    TDragBenchWin() : TFigrRWin(nullptr, "arrastar.kv3") {
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 1000, 700});
        SyncView();
        Random().Seed(1);
    }
    bool Build(bool large) {
        if (!large && AddLibrarySolidStep(StepRhombicosidodecahedron, "2", -1, false) != 0) return false;
        if (large)
            for (const TLibraryStep& solid : LargeFigureSolids)
                if (AddLibrarySolidStep(solid.type, solid.edge, -1, false) != 0) return false;
        const int first = Figure().LastPoint() + 1;
        // Cylinder axis, two sphere centres with their north poles, the dragged point.
        const char* points[][3] = {{"5", "0", "0"},   {"5", "0", "3"},   {"0", "5", "1"}, {"0", "5", "2.5"},
                                   {"-4", "-3", "2"}, {"-4", "-3", "3"}, {"0", "0", "6"}};
        for (const auto& p : points)
            if (DialogCommands().DoPointByXYZ(p[0], p[1], p[2], "", 1) != 0) return false;
        TStepTransaction txn = BeginSteps();
        TStep& cylinder = History().BeginStep(
            StepTypeCylinder, {0, static_cast<int16_t>(first), static_cast<int16_t>(first + 1), 2, -1, -1});
        cylinder.SetTexts("1", "", "");
        txn.Run(true);
        if (!txn.Commit(TCommitPolicy::Quiet)) return false;
        std::string a, b, c, d;
        Figure().LabelOf(first + 2, a);
        Figure().LabelOf(first + 3, b);
        Figure().LabelOf(first + 4, c);
        Figure().LabelOf(first + 5, d);
        if (AddSphereByCentre(a, "", b, false) != 0 || AddSphereByCentre(c, "", d, false) != 0) return false;
        dragged = first + 6;
        return Figure().LastFace() == (large ? 907 : 61) && Figure().LastSurface() >= 2;
    }
    int dragged = -1;
};

// Arguments: the display mode, and whether the figure is the large one.
void BM_DragByScrollBar(benchmark::State& state) {
    TDragBenchWin w;
    if (!w.Build(state.range(1) != 0)) {
        state.SkipWithError("the figure was not built");
        return;
    }
    w.ViewOptions().mode = static_cast<int16_t>(state.range(0));
    w.ShowCoordDialog(w.dragged);
    TCoordDlg* dlg = w.CoordDialog();
    if (!dlg) {
        state.SkipWithError("no coordinates dialog");
        return;
    }
    kvtest::TNullDc dc;
    w.Paint(dc);
    int pos = 0, step = 1;
    int frames = 0, moves = 0;
    for (auto _ : state) {
        pos += step;
        if (pos == 100 || pos == 0) step = -step;
        const Real before = w.Figure().points3[w.dragged].x;
        dlg->UserScroll(CoordScrollId, pos);
        // The dialog takes the newest position from its zero-time timer once the queued
        // notifications are through, as the program's event loop runs it.
        ProcessPendingEvents();
        w.Paint(dc);
        ++frames;
        if (w.Figure().points3[w.dragged].x != before) ++moves;
    }
    // A frame in which the point did not move timed nothing of the drag.
    if (moves != frames) {
        state.SkipWithError("the point did not move on every frame");
        return;
    }
    state.counters["moves"] = moves;
    state.counters["x"] = static_cast<double>(w.Figure().points3[w.dragged].x);
    state.counters["faces"] = w.Figure().LastFace() + 1;
    state.counters["steps"] = w.History().Count();
}
BENCHMARK(BM_DragByScrollBar)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace

KORVANE_BENCHMARK_MAIN_WITH_APP()
