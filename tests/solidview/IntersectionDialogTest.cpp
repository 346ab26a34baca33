// The intersection dialogs of the solid window: the case table of their codes (an
// empty list, no selection, not two selected, no sphere, a kind without a step), the
// one listed object used without a selection, the swap that puts the sphere first,
// the intersection points on both the line and the sphere, and "desfazer".

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "engine/model/StepTypes.h"
#include "solidview/dialogs/InterDlg.h"
#include "support/ScriptedMessages.h"
#include "support/SolidWinRig.h"

using namespace kv;
using kvtest::CountMessages;
using kvtest::Script;

namespace {

struct TInterTestWin : kvtest::TSolidRigWin {
    TInterTestWin() {
        Cleared();
        Script().Clear();
    }
    // A sphere of radius 1 about a new point at (x, 0, 0); its index.
    int Sphere(const char* x) {
        const int16_t c = FreePoint(x, "0", "0");
        TStep s(kv::StepTypeSphere, {c, -1, 1});
        s.SetTexts("1", "", "");
        EXPECT_EQ(RunStep(s), 0);
        return Figure().LastSurface();
    }
    // A cylinder of radius 1 on the line x, y = 0 from z = -1 to 1; its index.
    int Cylinder(const char* x) {
        const int16_t a = FreePoint(x, "0", "-1"), b = FreePoint(x, "0", "1");
        const int first = Figure().LastSurface() + 1;
        TStep s(kv::StepTypeCylinder, {0, a, b, 2});
        s.SetTexts("1", "", "");
        EXPECT_EQ(RunStep(s), 0);
        // The step may add the cylinder's rims after it.
        EXPECT_EQ(Figure().surfaces[first].kind, 0);
        return first;
    }
    // An object of a kind no step makes here, straight into the table.
    int Object(int16_t kind) {
        const int16_t p = FreePoint("9", "9", "9"), q = FreePoint("9", "9", "10");
        return Figure().AddSurface(TSurfaceRec(kind, p, q, -1, -1, 1, 0, 0, 0));
    }
};

} // namespace

TEST(IntersectionDialogs, ALineMeetsTheOneListedSphereOnBothSurfaces) {
    TInterTestWin w;
    // An empty list: 9.
    ASSERT_TRUE(w.Command(800));
    w.SegIntDialog()->UserClick(InterDoId);
    EXPECT_EQ(CountMessages(9), 1);
    w.SegIntDialog()->UserClick(IdCancel);

    TInterTestWin s;
    s.Sphere("0");                    // A, the sphere about it
    s.FreePoint("-3", "0.25", "0.5"); // the line's points
    s.FreePoint("3", "0.25", "0.5");
    ASSERT_TRUE(s.Command(800));
    TSegIntDlg* dlg = s.SegIntDialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->Caption(), "interseção");
    ASSERT_EQ(dlg->ItemCount(InterListId), 1);
    const int line[2] = {s.Figure().LastPoint() - 1, s.Figure().LastPoint()};
    std::string a, b;
    s.Figure().LabelOf(line[0], a);
    s.Figure().LabelOf(line[1], b);
    dlg->UserTypeText(InterSegmentId, a + b);
    const int last = s.Figure().LastPoint(), steps = s.History().Count();
    dlg->UserClick(InterDoId); // one object: no selection needed
    ASSERT_EQ(s.History().Count(), steps + 1);
    EXPECT_EQ(s.History()[steps].type, StepTypeIntersectLineSphere);
    ASSERT_GT(s.Figure().LastPoint(), last);
    const TVec3 centre = s.Figure().points3[0];
    int on = 0;
    for (int i = last + 1; i <= s.Figure().LastPoint(); ++i) {
        if (!s.Figure().defined[i]) continue;
        const TVec3 p = s.Figure().points3[i];
        ++on;
        EXPECT_NEAR(static_cast<double>(Vec3Distance(p, centre)), 1.0, 1e-12) << i;
        EXPECT_NEAR(static_cast<double>(p.y), 0.25, 1e-12) << i;
        EXPECT_NEAR(static_cast<double>(p.z), 0.5, 1e-12) << i;
    }
    EXPECT_EQ(on, 2);
    // "desfazer" takes back the dialog's step.
    dlg->UserClick(InterUndoId);
    EXPECT_EQ(s.History().Count(), steps);
    // A line that misses the sphere: the executor's code shown, nothing kept of the step.
    const int16_t far1 = s.FreePoint("-3", "5", "0"), far2 = s.FreePoint("3", "5", "0");
    std::string c, d;
    s.Figure().LabelOf(far1, c);
    s.Figure().LabelOf(far2, d);
    dlg->UserTypeText(InterSegmentId, c + d);
    const int before = s.Figure().LastPoint(), stepsBefore = s.History().Count();
    Script().Clear();
    dlg->UserClick(InterDoId);
    EXPECT_EQ(s.History().Count(), stepsBefore);
    EXPECT_EQ(s.Figure().LastPoint(), before);
    EXPECT_EQ(Script().Records().size(), 1u);
    // A label without a point: 2, nothing made.
    dlg->UserTypeText(InterSegmentId, "A" + std::string("Z"));
    dlg->UserClick(InterDoId);
    EXPECT_EQ(CountMessages(2), 1);
    EXPECT_EQ(s.History().Count(), stepsBefore);
}

TEST(IntersectionDialogs, TheCodesOfBothDialogs) {
    TInterTestWin w;
    const int cylinder = w.Cylinder("5");
    const int sphere = w.Sphere("5");
    const int cylinder2 = w.Cylinder("-5");
    const int hemisphere = w.Object(4), segment = w.Object(5);
    ASSERT_TRUE(w.Command(800));
    TSegIntDlg* seg = w.SegIntDialog();
    ASSERT_NE(seg, nullptr);
    // Kinds 4 and 5 are listed as not applicable.
    EXPECT_EQ(seg->ItemString(InterListId, hemisphere), "não aplicável");
    EXPECT_EQ(seg->ItemString(InterListId, segment), "não aplicável");
    EXPECT_NE(seg->ItemString(InterListId, sphere), "não aplicável");
    seg->UserClick(InterDoId); // several objects, none selected
    EXPECT_EQ(CountMessages(15), 1);
    for (const int kind45 : {hemisphere, segment}) {
        seg->UserSelect(InterListId, kind45);
        seg->UserClick(InterDoId);
    }
    EXPECT_EQ(CountMessages(123), 2);

    ASSERT_TRUE(w.Command(777));
    TSurfIntDlg* surf = w.SurfIntDialog();
    ASSERT_NE(surf, nullptr);
    struct TCase {
        std::vector<int> chosen;
        int16_t code;
    } cases[] = {
        {{}, 23},
        {{sphere}, 23},
        {{cylinder, sphere, cylinder2}, 23},
        {{cylinder, cylinder2}, 119},
        {{sphere, hemisphere}, 123},
    };
    for (const TCase& c : cases) {
        surf->UserSelect(InterListId, -1);
        for (const int i : c.chosen)
            surf->UserSelect(InterListId, i);
        const int steps = w.History().Count();
        surf->UserClick(InterDoId);
        EXPECT_EQ(CountMessages(c.code), 1) << c.code;
        Script().Clear();
        EXPECT_EQ(w.History().Count(), steps);
    }
    // The cylinder listed first, the sphere second: swapped, step 376.
    surf->UserSelect(InterListId, -1);
    surf->UserSelect(InterListId, cylinder);
    surf->UserSelect(InterListId, sphere);
    const int steps = w.History().Count();
    surf->UserClick(InterDoId);
    ASSERT_EQ(w.History().Count(), steps + 1);
    EXPECT_EQ(w.History()[steps].type, StepTypeIntersectSphereCylinder);
    EXPECT_EQ(w.History()[steps].refs[0], w.Figure().surfaces[sphere].points[0]);
    surf->UserClick(InterUndoId);
    EXPECT_EQ(w.History().Count(), steps);
}
