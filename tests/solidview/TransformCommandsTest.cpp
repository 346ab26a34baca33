// The solid window's transformations without a window, over the solid kind's real
// executors: a reflection twice and a 72-degree rotation five times bring every image
// back onto its original (images that land on a point take it), "Repetir último" repeats with the variant
// flag and drops a repetition its executor refuses, and the label counts each command asks for.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "solidview/commands/TransformCommands.h"
#include "support/ConstructionRig.h"

using namespace kv;
using kvtest::TConstructionRig;

namespace {

struct TTransformRig : TConstructionRig {
    TSpaceTransformCommands transforms{*this};
};

// A tetrahedron A..D and three points E, F, G off its planes; answers the figure's size.
Real TransformFixture(TTransformRig& rig) {
    rig.Point(1, 1, 1);
    rig.Point(1, -1, -1);
    rig.Point(-1, 1, -1);
    rig.Point(-1, -1, 1);
    rig.Point(3, 0.5L, 0.25L);
    rig.Point(0.5L, 3, -0.75L);
    rig.Point(-0.25L, 0.5L, 3);
    return 3;
}

// The largest distance between point `from + i` and point i for the first n points.
Real LargestReturnGap(const TFigureModel& f, int from, int n) {
    Real gap = 0;
    for (int i = 0; i < n; ++i)
        gap = std::max(gap, Vec3Distance(f.points3[from + i], f.points3[i]));
    return gap;
}

} // namespace

TEST(SolidTransforms, RepeatedTransformationsReturnToTheOriginals) {
    const struct {
        const char* name;
        int repeats;
        int16_t (*first)(TTransformRig&);
    } cases[] = {
        {"a reflection twice", 1, [](TTransformRig& r) { return r.transforms.Reflect("EFG", "ABCD"); }},
        {"a 72-degree rotation five times", 4,
         [](TTransformRig& r) {
             return r.transforms.Rotate("ABCD", "72", "EF", TRotationAxis::TwoVertices);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTransformRig rig;
        const Real size = TransformFixture(rig);
        // Images landing on a point would take it instead of a new one: with the
        // tolerance off, every image is new and its distance from the original shows.
        rig.Fig().samePointTolerance = 0;
        ASSERT_EQ(c.first(rig), 0);
        for (int k = 0; k < c.repeats; ++k)
            ASSERT_EQ(rig.transforms.RepeatLast(), 0) << k;
        ASSERT_EQ(rig.history.Count(), c.repeats + 1);
        EXPECT_EQ(rig.fitted, c.repeats + 1);
        for (int i = 1; i < rig.history.Count(); ++i) {
            EXPECT_EQ(rig.history[i].type, rig.history[0].type);
            EXPECT_EQ(rig.history[i].variant, 1);
        }
        // Four images a step: the last four are the originals again.
        ASSERT_EQ(rig.Fig().LastPoint(), 6 + 4 * (c.repeats + 1));
        EXPECT_LE(LargestReturnGap(rig.Fig(), rig.Fig().LastPoint() - 3, 4), 1e-15L * size);
        EXPECT_TRUE(rig.shown.empty());
    }
}

TEST(SolidTransforms, RepeatAfterADilationAddsASecondDilation) {
    TTransformRig rig;
    TransformFixture(rig);
    ASSERT_EQ(rig.transforms.Dilate("abcd", "e", "0.5"), 0);
    EXPECT_EQ(rig.history[0].GetText(), "0.5ABCD");
    ASSERT_EQ(rig.transforms.RepeatLast(), 0);
    ASSERT_EQ(rig.history.Count(), 2);
    EXPECT_EQ(rig.history[1].type, 444);
    EXPECT_EQ(rig.history[0].variant, 0);
    EXPECT_EQ(rig.history[1].variant, 1);
    // The second images lie halfway between E and the first ones: a quarter of the way.
    const TFigureModel& f = rig.Fig();
    for (int i = 0; i < 4; ++i) {
        const TVec3 expected = f.points3[4] + (f.points3[i] - f.points3[4]) * 0.25L;
        EXPECT_LE(Vec3Distance(f.points3[11 + i], expected), 1e-15L) << i;
    }
}

// A repetition the executor refuses goes with what it made; its code is shown.
TEST(SolidTransforms, ARefusedRepetitionIsDropped) {
    TTransformRig rig;
    TransformFixture(rig);
    ASSERT_EQ(rig.transforms.Rotate("ABCD", "72", "EF", TRotationAxis::TwoVertices), 0);
    const int last = rig.Fig().LastPoint();
    rig.Fig().defined[5] = false; // the axis loses F
    EXPECT_EQ(rig.transforms.RepeatLast(), 2);
    EXPECT_EQ(rig.history.Count(), 1);
    EXPECT_EQ(rig.Fig().LastPoint(), last);
    EXPECT_EQ(rig.shown, std::vector<int16_t>{2});
    // Nothing to repeat after a step of another kind.
    TTransformRig other;
    TransformFixture(other);
    EXPECT_FALSE(other.transforms.CanRepeat());
    EXPECT_EQ(other.transforms.RepeatLast(), 12);
}

TEST(SolidTransforms, LabelCountsOfTheCommands) {
    const struct {
        const char* name;
        int16_t (*run)(TTransformRig&);
        int16_t code;
        int16_t type; // the step committed, 0 none
    } cases[] = {
        {"rotation about a triangle's normal with two labels",
         [](TTransformRig& r) {
             return r.transforms.Rotate("ABCD", "72", "EF", TRotationAxis::TriangleNormal);
         },
         1, 0},
        {"rotation about a triangle's normal with three",
         [](TTransformRig& r) {
             return r.transforms.Rotate("ABCD", "72", "EFG", TRotationAxis::TriangleNormal);
         },
         0, 446},
        {"rotation about a tetrahedron's axis with three",
         [](TTransformRig& r) {
             return r.transforms.Rotate("G", "72", "ABC", TRotationAxis::TetrahedronToVertex);
         },
         1, 0},
        {"translation by one point",
         [](TTransformRig& r) { return r.transforms.Translate("1", "E", "ABCD"); }, 1, 0},
        {"translation by two", [](TTransformRig& r) { return r.transforms.Translate("1", "EF", "ABCD"); }, 0,
         445},
        {"perpendicular translation off two points",
         [](TTransformRig& r) { return r.transforms.PerpendicularTranslate("EF", "1", "ABCD"); }, 1, 0},
        {"perpendicular translation",
         [](TTransformRig& r) { return r.transforms.PerpendicularTranslate("EFG", "1", "ABCD"); }, 0, 443},
        {"mirror of four points", [](TTransformRig& r) { return r.transforms.Reflect("ABCD", "G"); }, 2, 0},
        {"dilation about no point", [](TTransformRig& r) { return r.transforms.Dilate("ABCD", "Z", "2"); },
         12, 0},
        {"normal of two points", [](TTransformRig& r) { return r.transforms.PlaneNormal("AB", true, "1"); },
         1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTransformRig rig;
        TransformFixture(rig);
        EXPECT_EQ(c.run(rig), c.code);
        ASSERT_EQ(rig.history.Count(), c.type ? 1 : 0);
        if (c.type) {
            EXPECT_EQ(rig.history[0].type, c.type);
        }
    }
}

// The normal BD of ABC: of the length asked, or BC x BA as it stands.
TEST(SolidTransforms, ThePlaneNormal) {
    for (const bool scaled : {true, false}) {
        SCOPED_TRACE(scaled);
        TTransformRig rig;
        TransformFixture(rig);
        ASSERT_EQ(rig.transforms.PlaneNormal("abc", scaled, "2.5"), 0);
        const TFigureModel& f = rig.Fig();
        const TVec3 b = f.points3[1];
        const TVec3 cross = Vec3Cross(f.points3[2] - b, f.points3[0] - b);
        const TVec3 d = f.points3[f.LastPoint()];
        const TVec3 expected = scaled ? b + cross * (2.5L / Vec3Distance(cross, TVec3{})) : b + cross;
        EXPECT_LE(Vec3Distance(d, expected), 1e-15L);
        EXPECT_EQ(rig.history[0].FieldText(2), "ABC");
    }
}

// The dialogs propose the figure's labels and their defaults, and start on their
// given choices; what is answered goes to the step.
TEST(SolidTransforms, TheDialogsProposeTheFiguresLabels) {
    TTransformRig rig;
    TransformFixture(rig);
    rig.answers["ROT3D"] = {"", "", "EF"};
    rig.answeredChoice = 2;
    EXPECT_EQ(rig.transforms.CmRotate(), 1);
    EXPECT_EQ(rig.offeredChoice, 4);
    EXPECT_EQ(rig.shown, std::vector<int16_t>{1});
    rig.answers["ROT3D"] = {"", "", "EFG"};
    ASSERT_EQ(rig.transforms.CmRotate(), 0);
    EXPECT_EQ(rig.history[0].type, 446);
    EXPECT_EQ(rig.history[0].refs[0], 2);
    EXPECT_EQ(rig.history[0].FieldText(0), "72.0");

    rig.answeredChoice = 0;
    ASSERT_EQ(rig.transforms.CmPlaneNormal(), 0);
    EXPECT_EQ(rig.offeredChoice, 2);
    EXPECT_EQ(rig.history[1].refs[3], 0); // of the length asked
    EXPECT_EQ(rig.history[1].FieldText(0), "1.0");
    EXPECT_EQ(rig.history[1].FieldText(2), "ABC");

    const int newest = rig.Fig().LastPoint();
    ASSERT_EQ(rig.transforms.CmDilate(), 0);
    EXPECT_EQ(rig.history[2].type, 444);
    EXPECT_EQ(rig.history[2].FieldText(0), "0.50");
    // The centre proposed is the newest point: the normal's end.
    EXPECT_EQ(rig.history[2].refs[0], newest);

    rig.cancel = true;
    EXPECT_EQ(rig.transforms.CmTranslate(), 12);
    EXPECT_EQ(rig.transforms.CmPerpendicularTranslate(), 12);
    EXPECT_EQ(rig.history.Count(), 3);
    EXPECT_EQ(rig.asked,
              (std::vector<std::string>{"ROT3D", "ROT3D", "CROSSPR", "DIL3D", "VECBOX", "NORMAL"}));
}
