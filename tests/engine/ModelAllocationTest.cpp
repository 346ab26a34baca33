// A replay resets the tables and rebuilds the figure at every drag step and
// animation frame: after warm-up that allocates nothing.
#include <gtest/gtest.h>

#include <string>

#include "AllocationCounter.h"
#include "engine/exec/ExecContext.h"
#include "engine/model/FigureModel.h"
#include "engine/support/TestEnvironment.h"

namespace kv {
namespace {

TEST(ModelAllocation, ReplayCyclesAllocateNothing) {
    TFigureModel model(TFigureCapacities::Plane(true));
    TStep step(121);
    kvtest::TBareEnvironment env;
    int16_t list[20];
    auto replay = [&] {
        model.ResetObjectTables();
        for (int i = 0; i < 2000; ++i) {
            model.FreeLabelCode();
            model.AddPoint(i, i, model.NextGroup(), -1);
        }
        model.ReserveObjects(5, 3, 2, 1, 1);
        model.ReserveObjects(-5, -3, -2, -1, -1);
        model.AddPolygon(5, model.NextGroup(), 2);
        model.AddCircle(0, 1, 360);
        // Executors parse their label lists and read references at every replay.
        model.ParseLabelList("A B C_3-C_9 Q'", list, 19);
        model.ParseDefinedLabels("A/B", list, 5);
        model.FindLabel("B");
        TExecContext ctx{model, step, false, env.env};
        ctx.DefinedPointRef(3);
    };
    replay(); // warm-up
    kvtest::StartCountingAllocations();
    for (int i = 0; i < 20; ++i)
        replay();
    EXPECT_EQ(kvtest::StopCountingAllocations(), 0);
    EXPECT_EQ(model.LastPoint(), 2004);
}

} // namespace
} // namespace kv
