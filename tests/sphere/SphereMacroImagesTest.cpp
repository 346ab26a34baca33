// A spherical macro whose range turns or mirrors a figure, recorded in a macro figure
// with more than 101 lines or 301 circles, applied through "&Aplicar" to targets with
// few and with nearly as many lines and circles as their tables hold: it is taken
// while the tables have room and refused only when they would overflow, and its images
// stand where the rotation and the reflection put the target's points.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/support/ListsFollowTable.h"
#include "engine/win/MacWin.h"
#include "kernel/Capacities.h"
#include "kernel/MessageCodes.h"
#include "kernel/Vec3.h"
#include "sphere/support/SphereRecipes.h"
#include "sphere/support/SphereTestWin.h"
#include "support/ScriptedMessages.h"

using namespace kv;

namespace {

// A defined point at exactly p, made by its free-point step; its index.
int16_t SphMacPoint(kvtest::TSphereTestWin& w, TVec3 p) {
    w.Figure().points3[w.Figure().LastPoint() + 1] = p;
    EXPECT_EQ(w.RunStep(121, {w.FreeLabelCode()}), 0);
    return w.Figure().LastPoint();
}

// `lines` segments and `circles` circles on points of their own, none of them on a
// line or circle of another: points spread over the sphere in a spiral, segments and
// circles over distinct pairs of them.
void SphMacFill(kvtest::TSphereTestWin& w, int lines, int circles) {
    const int needed = std::max(lines, circles);
    int n = 2;
    while (n * (n - 1) / 2 < needed)
        ++n;
    const int16_t first = static_cast<int16_t>(w.Figure().LastPoint() + 1);
    for (int i = 0; i < n; ++i) {
        const Real z = -0.9L + 1.7L * (i + 0.5L) / n, r = sqrtl(1 - z * z);
        const Real phi = 2.39996322972865332L * i;
        SphMacPoint(w, {r * cosl(phi), r * sinl(phi), z});
    }
    int made = 0;
    for (int i = 0; i < n && made < lines; ++i)
        for (int j = i + 1; j < n && made < lines; ++j, ++made)
            ASSERT_EQ(
                w.RunStep(111, {static_cast<int16_t>(first + i), static_cast<int16_t>(first + j), 0, 0, 0}),
                0);
    made = 0;
    for (int i = 0; i < n && made < circles; ++i)
        for (int j = i + 1; j < n && made < circles; ++j, ++made)
            ASSERT_EQ(w.RunStep(91, {static_cast<int16_t>(first + i), static_cast<int16_t>(first + j)}), 0);
}

// The closed forms: p turned by `degrees` about the axis a (counter-clockwise seen
// from outside), and p mirrored in the great circle through a and b.
TVec3 SphMacTurned(TVec3 p, TVec3 a, long double degrees) {
    const long double t = degrees * 3.141592653589793238462643383279502884L / 180;
    return p * cosl(t) + Vec3Cross(a, p) * sinl(t) + a * (Vec3Dot(a, p) * (1 - cosl(t)));
}
TVec3 SphMacMirrored(TVec3 p, TVec3 a, TVec3 b) {
    TVec3 n = Vec3Cross(a, b);
    Vec3Normalize(n);
    return p - n * (2 * Vec3Dot(p, n));
}

void SphMacExpectAt(const TFigureModel& f, int point, TVec3 want, const char* what) {
    ASSERT_TRUE(f.IsPointDefined(point)) << what;
    const TVec3 got = f.points3[point];
    EXPECT_NEAR(static_cast<double>(got.x), static_cast<double>(want.x), 1e-15) << what;
    EXPECT_NEAR(static_cast<double>(got.y), static_cast<double>(want.y), 1e-15) << what;
    EXPECT_NEAR(static_cast<double>(got.z), static_cast<double>(want.z), 1e-15) << what;
}

// The macro's given points and the target's points they go to.
const TVec3 SphMacMacroGiven[] = {{0, 0, 1}, {1, 0, 0}, {0, 0.6L, 0.8L}};
const TVec3 SphMacTargetGiven[] = {{0.6L, 0, 0.8L}, {0, 0.8L, 0.6L}, {-0.48L, 0.64L, 0.6L}};

struct TSphMacCase {
    const char* what;
    int16_t type; // 146 turn about A by 90 degrees, 147 mirror in AB
    int macroLines, macroCircles;
    int targetLines, targetCircles;
    int16_t code;
};

// Builds the target and the macro of one case and applies the macro through
// "&Aplicar" with the target points A, B, C.
void SphMacApply(const TSphMacCase& c) {
    kvtest::TSphereTestWin target;
    kvtest::TSphereTestWin macro;
    macro.BecomeMacroWindowOf(target);

    // The target: its three points, then its own lines and circles.
    for (const TVec3& p : SphMacTargetGiven)
        SphMacPoint(target, p);
    SphMacFill(target, c.targetLines, c.targetCircles);
    ASSERT_EQ(target.Figure().LastSegment(), c.targetLines - 1);
    ASSERT_EQ(target.Figure().LastCircle(), c.targetCircles - 1);

    // The macro: A, B, C, the many objects before the range, then the range.
    for (const TVec3& p : SphMacMacroGiven)
        SphMacPoint(macro, p);
    SphMacFill(macro, c.macroLines, c.macroCircles);
    const int first = macro.History().Count();
    ASSERT_EQ(macro.RunStep(111, {0, 1, 0, 0, 0}), 0);
    ASSERT_EQ(macro.RunStep(91, {0, 2}), 0);
    TStep image = c.type == 146 ? TStep(146, {0}) : TStep(147, {0, 1});
    image.refs[StepRefCount - 1] = 1; // new points, none taken over
    if (c.type == 146)
        image.SetTexts("90", "1", "ABC");
    else
        image.SetTexts("", "ABC", "");
    ASSERT_EQ(kvtest::RunAsCommand(macro, image), 0);
    const TStep& recorded = *macro.History().Last();
    // What the application shifts: ends past the faces (101) or surfaces (301).
    ASSERT_EQ(recorded.lastSegment, c.macroLines + 1);
    ASSERT_EQ(recorded.lastCircle, c.macroCircles + 1);
    ASSERT_TRUE(recorded.lastSegment > MaxPolygons - 1 || recorded.lastCircle > MaxSurfaces - 1);
    TMacroDefinition& def = macro.EngineModel().macro;
    def.first = static_cast<int16_t>(first);
    def.last = static_cast<int16_t>(macro.History().Count() - 1);
    const int16_t given[] = {0, 1, 2};
    ASSERT_TRUE(SetMacroPointList(def.given, given));

    const int steps = target.History().Count(), points = target.Figure().LastPoint();
    target.SetModified(false);
    kvtest::Script().Clear();
    kvtest::AnswerPrompt("ABC");
    macro.CmApply();
    EXPECT_EQ(kvtest::CountMessageBoxes(), c.code ? 1 : 0);
    const TFigureModel& f = target.Figure();
    if (c.code) {
        EXPECT_EQ(kvtest::CountMessages(c.code), 1);
        EXPECT_EQ(target.History().Count(), steps);
        EXPECT_EQ(f.LastPoint(), points);
        EXPECT_EQ(f.LastSegment(), c.targetLines - 1);
        EXPECT_EQ(f.LastCircle(), c.targetCircles - 1);
        EXPECT_FALSE(target.IsModified());
        return;
    }
    ASSERT_EQ(target.History().Count(), steps + 3);
    EXPECT_TRUE(target.IsModified());
    // Segment AB and the circle about A through C, then their images and those
    // of A, B, C (points + 1 .. points + 3).
    ASSERT_EQ(f.LastPoint(), points + 3);
    ASSERT_EQ(f.LastSegment(), c.targetLines + 1);
    ASSERT_EQ(f.LastCircle(), c.targetCircles + 1);
    const TVec3 a = SphMacTargetGiven[0], b = SphMacTargetGiven[1];
    for (int k = 0; k < 3; ++k) {
        const TVec3 p = SphMacTargetGiven[k];
        SphMacExpectAt(f, points + 1 + k, c.type == 146 ? SphMacTurned(p, a, 90) : SphMacMirrored(p, a, b),
                       "image point");
    }
    const TSegmentRec& line = f.segments[c.targetLines + 1];
    ASSERT_GE(line.count, 2);
    EXPECT_EQ(line.points[0], points + 1);
    EXPECT_EQ(line.LastPoint(), points + 2);
    const TCircleRec& circle = f.circles[c.targetCircles + 1];
    EXPECT_EQ(circle.centre, points + 1);
    ASSERT_GE(circle.count, 1);
    EXPECT_EQ(circle.points[0], points + 3);
    EXPECT_NEAR(static_cast<double>(f.circleSizes[c.targetCircles + 1].radius),
                static_cast<double>(acosl(Vec3Dot(SphMacTargetGiven[0], SphMacTargetGiven[2]))), 1e-15);
}

TEST(SphereMacroImages, TurnsAndMirrorsRecordedPastTheFacesAndSurfacesApplyWhileTheTablesHaveRoom) {
    // The range makes the segment AB and the circle about A through C, then the image
    // of A, B and C with their segment and circle: two lines and two circles in all.
    // Lines 0 .. 9000 and circles 0 .. 1000 exist; an image line takes at most index
    // 8999 and an image circle 999.
    const TSphMacCase cases[] = {
        {"turn, 150 lines, into 30", 146, 150, 0, 30, 0, 0},
        {"mirror, 150 lines, into 30", 147, 150, 0, 30, 0, 0},
        {"turn, 310 circles, into 10", 146, 0, 310, 0, 10, 0},
        {"mirror, 310 circles, into 10", 147, 0, 310, 0, 10, 0},
        {"turn, 150 lines and 310 circles, into none", 146, 150, 310, 0, 0, 0},
        {"mirror, 150 lines and 310 circles, into 3 lines and 3 circles", 147, 150, 310, 3, 3, 0},
        {"turn, 150 lines, into 8998: the image is line 8999", 146, 150, 0, 8998, 0, 0},
        {"mirror, 150 lines, into 8998", 147, 150, 0, 8998, 0, 0},
        {"turn, 150 lines, into 8999: no line left for the image", 146, 150, 0, 8999, 0, CodeTooManyLines},
        {"mirror, 150 lines, into 9000: its recorded end passes the table", 147, 150, 0, 9000, 0, CodeNoRoom},
        {"turn, 310 circles, into 998: the image is circle 999", 146, 0, 310, 0, 998, 0},
        {"mirror, 310 circles, into 998", 147, 0, 310, 0, 998, 0},
        {"mirror, 310 circles, into 999: no circle left for the image", 147, 0, 310, 0, 999, CodeNoRoom},
        {"turn, 310 circles, into 1000: its recorded end passes the table", 146, 0, 310, 0, 1000, CodeNoRoom},
    };
    for (const TSphMacCase& c : cases) {
        SCOPED_TRACE(c.what);
        SphMacApply(c);
    }
}

// The step types whose recorded ends the application shifts: of all the steps the
// spherical window makes, only its turns and mirrors record any.
TEST(SphereMacroImages, OnlyTurnsAndMirrorsRecordTableEnds) {
    for (const kvtest::TSphRecipe& r : kvtest::SphRecipes) {
        SCOPED_TRACE(testing::Message() << r.type << " by " << r.how);
        kvtest::TSphRecipeWin w;
        w.Build();
        kvtest::Script().Clear();
        r.make(w);
        kvtest::Script().Clear();
        for (const TStep& s : std::as_const(w.History()).Steps()) {
            const bool records = s.lastPoint >= 0 || s.lastSegment >= 0 || s.lastCircle >= 0;
            EXPECT_EQ(records, s.type == 146 || s.type == 147)
                << "step " << s.number << " of type " << s.type;
        }
    }
}

} // namespace
