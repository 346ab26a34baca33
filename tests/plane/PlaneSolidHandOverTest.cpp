// The plane window's prism and pyramid commands hand a base to the solid kind; here the
// receiver builds what it gets in a window-free solid figure, through the solid kind's
// own first step: the solid stands on the plane points with their labels.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "framework/WindowFactory.h"
#include "plane/support/PlaneTestWin.h"
#include "solid/exec/SolidExec.h"
#include "solid/support/SolidRig.h"
#include "support/ScriptedMessages.h"

using namespace kv;

namespace {

TWindow* HandOverNoWindow(TWindow*, const std::string&, const TKindWindowSetup&) {
    return nullptr;
}

TEST(PlaneSolidHandOver, TheBaseBuildsItsSolidWithTheSolidSteps) {
    struct Case {
        int command;
        const char* base;
        bool prism;
        int points, faces;
    };
    for (const Case& c : {Case{612, "ABCD", true, 8, 6}, Case{611, "CBA", false, 4, 4}}) {
        SCOPED_TRACE(c.command);
        kvtest::Script().Clear();
        kvtest::TSolidRig rig;
        int16_t code = -1;
        std::vector<int16_t> codes;
        TWindowFactory factory;
        factory.Register(TWindowKind::Solid, HandOverNoWindow);
        factory.RegisterHandOver<TSolidOnBase>(TWindowKind::Solid, [&](const TSolidOnBase& base) {
            TStep step;
            if (!SolidOnBaseStep(base, rig.Fig(), step)) return int16_t{6};
            for (int16_t p : base.base)
                codes.push_back(base.attrs[static_cast<size_t>(p)].labelCode);
            code = rig.Command(step);
            return code;
        });
        kvtest::TPlaneTestWin w;
        w.SetKindFactory(&factory);
        w.Point(0, 0);
        w.Point(4, 0);
        w.Point(4, 3);
        w.Point(0, 3);
        kvtest::Script().AnswerDialog("SOLID").Type(211, c.base).Type(212, "2").Type(214, "1").Press(IdOk);
        ASSERT_TRUE(w.Command(c.command));
        ASSERT_EQ(code, 0);
        const TFigureModel& m = rig.Fig();
        EXPECT_EQ(m.LastPoint() + 1, c.points);
        EXPECT_EQ(m.LastFace() + 1, c.faces);
        for (size_t i = 0; i < codes.size(); ++i) {
            EXPECT_EQ(m.LabelCodeOf(static_cast<int>(i)), codes[i]);
            const TVec2 p = w.Figure().points[w.Figure().PointOfLabel(codes[i])];
            EXPECT_EQ(m.points3[i], TVec3(p.x, p.y, 0));
        }
        // The top (or apex) over the first base vertex, moved by (1, 0, 2).
        const int16_t top = static_cast<int16_t>(codes.size());
        EXPECT_EQ(m.points3[top], m.points3[0] + TVec3(1, 0, 2));
        if (c.prism) {
            EXPECT_EQ(m.LabelCodeOf(top), codes[0] + 2626);
        }
        kvtest::Script().Clear();
    }
}

} // namespace
