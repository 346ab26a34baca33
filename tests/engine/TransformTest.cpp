// The transformation steps and their images: rotations, dilations and reflections
// against closed forms, the image labels, images that reuse points and lines, the
// line index against the pairwise comparison, first executions against replays bit
// for bit, replays without allocation, the steps refused for lack of room, fill
// regions of images and the texts of the copy step.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "SameTables.h"
#include "StepMix.h"
#include "engine/exec/Transform.h"
#include "engine/model/Lookups.h"
#include "kernel/LabelCode.h"

using namespace kv;
using kvtest::TEngineRig;
using kvtest::TextStep;

namespace {

// The labels of points first..last joined by ",".
std::string Labels(const TFigureModel& m, int first, int last) {
    std::string out;
    for (int i = first; i <= last; ++i) {
        // The comma goes in before every label but the first, and LabelOf appends to the string it
        // is given. A range with last below first gives an empty string.
        if (!out.empty()) out += ',';
        m.LabelOf(i, out);
    }
    return out;
}

// Builds a step of type 146: the centre goes to refs[0], and degrees, factor and selection become
// text fields 0, 1 and 2. The two numbers stay text, so the engine's own evaluation of them is
// tested too.
TStep Rotation(int16_t centre, const char* degrees, const char* factor, const std::string& selection,
               bool reuse = false) {
    TStep s = TextStep(146, {centre}, degrees, factor, selection.c_str());
    // refs[39] is the reuse switch: -1 lets images take over points and lines already in place, 1
    // makes new ones. It is set in both cases so that no test depends on the default.
    s.refs[39] = reuse ? int16_t{-1} : int16_t{1};
    return s;
}

// Builds a step of type 147 with the mirror points in refs[0] and refs[1]. Text field 0 stays
// empty and the selection sits in field 1, not in field 2 as for a rotation.
TStep Reflection(int16_t a, int16_t b, const std::string& selection, bool reuse = false) {
    TStep s = TextStep(147, {a, b}, "", selection.c_str());
    s.refs[39] = reuse ? int16_t{-1} : int16_t{1};
    return s;
}

// Takes its points by value so that callers can pass expressions, because Vec2Distance wants
// addresses.
Real Distance(TVec2 a, TVec2 b) {
    return Vec2Distance(&a, &b);
}

TEST(TransformRotation, ImagesKeepTheDistanceRatioAndTheTurn) {
    struct TCase {
        const char* degrees;
        const char* factor;
        // The expected turn and factor are given apart from the typed texts, so expressions are
        // checked as well: "720+45" is 765 degrees, the same turn as 45, and "1/1000" must give
        // 1e-3.
        Real radians, k;
    } cases[] = {
        {"90", "2", Pi80 / 2, 2},
        {"30", "1", Pi80 / 6, 1},
        {"-135", "0.5", -3 * Pi80 / 4, 0.5L},
        {"0", "-1", 0, -1},
        {"180", "1", Pi80, 1},
        {"720+45", "3", Pi80 / 4, 3},
        {"1", "1/1000", Pi80 / 180, 1e-3L},
    };
    const TVec2 sources[] = {{1, 0}, {2.5L, -1}, {-3, 4}, {0.125L, 7}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.degrees);
        TEngineRig rig;
        TFigureModel& m = rig.model;
        const TVec2 centre(0.5L, -0.25L);
        m.AddPoint(centre.x, centre.y, -1, -1);
        for (TVec2 p : sources)
            m.AddPoint(p.x, p.y, -1, -1);
        // Point 0 is the centre and stays out of the selection; points 1 to 4 are the sources, so
        // their images become points 5 to 8 in the same order.
        TStep step = Rotation(0, c.degrees, c.factor, Labels(m, 1, 4));
        ASSERT_EQ(rig.Run(step), 0);
        ASSERT_EQ(m.LastPoint(), 8);
        for (int i = 0; i < 4; ++i) {
            const TVec2 x = sources[i], y = m.points[5 + i];
            const TVec2 d = x - centre, e = y - centre;
            // Distances carry no sign, so the ratio is compared with the absolute factor; the sign
            // of the factor shows up in the turn below. EXPECT_NEAR works on doubles, hence the
            // casts.
            EXPECT_NEAR(static_cast<double>(Distance(y, centre) / Distance(x, centre)),
                        static_cast<double>(fabsl(c.k)), 1e-15);
            // The turn from d to e, with a negative factor adding half a turn.
            Real turn = atan2l(Vec2Cross(d, e), Vec2Dot(&d, &e)) - (c.k < 0 ? Pi80 : 0);
            // atan2l may report a half turn as plus or minus pi. For 180 degrees a result of -pi
            // leaves -2 pi after the subtraction, and remainderl brings that back to 0.
            turn = remainderl(turn - c.radians, 2 * Pi80);
            EXPECT_NEAR(static_cast<double>(turn), 0, 1e-15);
        }
    }
}

TEST(TransformRotation, QuarterTurnWithFactorTwoAndThePointReflection) {
    TEngineRig rig;
    TFigureModel& m = rig.model;
    m.AddPoint(3, -2, -1, -1); // C
    m.AddPoint(4, -2, -1, -1); // C + (1, 0)
    // The points were added without a label of their own (-1), so the model named them A and B in
    // order; "B" is therefore point 1.
    TStep quarter = Rotation(0, "90", "2", "B");
    ASSERT_EQ(rig.Run(quarter), 0);
    // The offset (1, 0) doubled and turned by 90 degrees is (0, 2), which added to (3, -2) gives
    // (3, 0). A tolerance is needed because the cosine of a rounded right angle is not exactly
    // zero.
    EXPECT_NEAR(static_cast<double>(m.points[2].x), 3, 1e-18);
    EXPECT_NEAR(static_cast<double>(m.points[2].y), 0, 1e-18);
    TStep half = Rotation(0, "0", "-1", "B");
    ASSERT_EQ(rig.Run(half), 0);
    // With an angle of 0 and factor -1 the offset (1, 0) becomes (-1, 0), so the image is (2, -2).
    // No rounding enters here, and the comparison is exact.
    EXPECT_EQ(m.points[3].x, 2);
    EXPECT_EQ(m.points[3].y, -2);
    // Only the selected points moved: the centre has no image.
    EXPECT_EQ(m.LastPoint(), 3);
}

TEST(TransformReflection, ImagesKeepDistancesAndTheMirrorBisectsEachSegment) {
    // One horizontal, one oblique and one vertical mirror, the last two not passing through the
    // origin, so a formula that forgets the offset of the line or divides by its slope would fail.
    const TVec2 mirrors[][2] = {{{0, 0}, {1, 0}}, {{-1, 2}, {3, 5}}, {{0.5L, 0.5L}, {0.5L, -7}}};
    const TVec2 sources[] = {{1, 1}, {-2, 3.5L}, {4, -1}, {0.25L, 0.75L}};
    for (const auto& mirror : mirrors) {
        TEngineRig rig;
        TFigureModel& m = rig.model;
        m.AddPoint(mirror[0].x, mirror[0].y, -1, -1);
        m.AddPoint(mirror[1].x, mirror[1].y, -1, -1);
        for (TVec2 p : sources)
            m.AddPoint(p.x, p.y, -1, -1);
        TStep step = Reflection(0, 1, Labels(m, 2, 5));
        ASSERT_EQ(rig.Run(step), 0);
        // Two mirror points and four sources fill 0 to 5, so the images are 6 to 9.
        ASSERT_EQ(m.LastPoint(), 9);
        const TVec2 a = mirror[0], u = mirror[1] - mirror[0];
        for (int i = 0; i < 4; ++i) {
            const TVec2 p = sources[i], q = m.points[6 + i];
            const TVec2 mid = 0.5L * (p + q), pq = q - p;
            // Two conditions fix a reflection: the midpoint of a point and its image lies on the
            // mirror, and the segment joining them is perpendicular to it. The cross product
            // checks the first, the dot product the second.
            EXPECT_NEAR(static_cast<double>(Vec2Cross(u, mid - a)), 0, 1e-15);
            EXPECT_NEAR(static_cast<double>(Vec2Dot(&pq, &u)), 0, 1e-15);
            // Distances between images must equal those between their sources, which would catch
            // images that are each plausible but assigned to the wrong source.
            for (int j = 0; j < 4; ++j)
                EXPECT_NEAR(static_cast<double>(Distance(q, m.points[6 + j])),
                            static_cast<double>(Distance(p, sources[j])), 1e-15);
        }
    }
}

TEST(TransformReflection, CoincidentMirrorPointsMoveNothing) {
    TEngineRig rig;
    TFigureModel& m = rig.model;
    m.AddPoint(1, 1, -1, -1);
    m.AddPoint(1, 1, -1, -1);
    m.AddPoint(2, 5, -1, -1);
    // Both mirror points lie at (1, 1), so the mirror has no direction. The step still succeeds
    // and makes a new point 3 exactly where C lies, since reuse is off.
    TStep step = Reflection(0, 1, "C");
    ASSERT_EQ(rig.Run(step), 0);
    ASSERT_EQ(m.LastPoint(), 3);
    EXPECT_EQ(m.points[3].x, 2);
    EXPECT_EQ(m.points[3].y, 5);
}

TEST(TransformImages, ImageLabels) {
    // Point 1 is labelled B (code 1); the primed label is code 1 + 2626, the
    // subscripted one code 1 + 26.
    const int16_t primed = 1 + LabelPrimeStride, subscripted = 1 + LabelLetters;
    struct TCase {
        std::vector<int16_t> taken;
        bool alwaysNext;
        int16_t expected;
    } cases[] = {
        {{}, false, primed},
        {{primed}, false, subscripted},
        {{primed, subscripted}, false, 2},
        {{}, true, 2},
    };
    for (const TCase& c : cases) {
        TEngineRig rig;
        TFigureModel& m = rig.model;
        m.AddPoint(0, 0, -1, 0);
        m.AddPoint(1, 0, -1, 1);
        // These points serve only to occupy labels. They are added before the rotation, so the
        // image is still the last point.
        for (int16_t code : c.taken)
            m.AddPoint(5, 5, -1, code);
        rig.hooks.Images().alwaysNextLabel = c.alwaysNext;
        TStep step = Rotation(0, "90", "1", "B");
        ASSERT_EQ(rig.Run(step), 0);
        EXPECT_EQ(m.LabelCodeOf(m.LastPoint()), c.expected);
        // The flag marks the point made as an image and not the source it came from.
        EXPECT_EQ(m.imageFlags[m.LastPoint()], 1);
        EXPECT_EQ(m.imageFlags[1], 0);
    }
}

// A square ABCD about O, its four sides and a circle about A through B.
void Square(TFigureModel& m) {
    // The corners A to D become points 0 to 3 and O becomes point 4, labelled E. The tests use
    // these indices directly, so the order of the calls matters.
    m.AddPoint(1, 0, -1, -1);
    m.AddPoint(0, 1, -1, -1);
    m.AddPoint(-1, 0, -1, -1);
    m.AddPoint(0, -1, -1, -1);
    m.AddPoint(0, 0, -1, -1); // O
    // The sides AB, BC, CD and DA become segments 0 to 3; the remainder closes the square by
    // joining point 3 to point 0.
    for (int i = 0; i < 4; ++i)
        m.AddSegment(static_cast<int16_t>(i), static_cast<int16_t>((i + 1) % 4));
    m.AddCircle(0, 1, 90);
    // Colour, width and style differ from those of a fresh pen, {0, 1, 0}, so a test can tell a
    // copied pen from a default one.
    m.segments[0].pen = TPenAttr{5, 3, 2};
    m.circles[0].pen = TPenAttr{6, 2, 1};
}

TEST(TransformImages, ReuseTakesPointsAndLinesAlreadyInPlace) {
    struct TCase {
        bool reuse;
        int points, lines;
    } cases[] = {{true, 4, 3}, {false, 8, 7}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.reuse);
        TEngineRig rig;
        TFigureModel& m = rig.model;
        Square(m);
        // The turned corners meet the existing ones only up to rounding, so reuse needs a
        // tolerance above that error and far below the distance between corners.
        m.samePointTolerance = 1e-12L;
        TStep step = Rotation(4, "90", "1", "A,B,C,D", c.reuse);
        ASSERT_EQ(rig.Run(step), 0);
        EXPECT_EQ(m.LastPoint(), c.points);
        EXPECT_EQ(m.LastSegment(), c.lines);
        // The circle about A through B becomes the circle about B through C, which
        // is new even when its points are reused.
        EXPECT_EQ(m.LastCircle(), 1);
        if (c.reuse) {
            EXPECT_EQ(m.circles[1].centre, 1);
            EXPECT_EQ(m.circles[1].points[0], 2);
            // A point that was already there still counts as an image once a step reuses it, so
            // the flags of A to D are set.
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(m.imageFlags[i], 1);
        }
    }
}

TEST(TransformImages, CirclesOfReflectionsTurnTheOtherWayAndPensFollowTheOption) {
    for (bool keepPens : {false, true}) {
        TEngineRig rig;
        TFigureModel& m = rig.model;
        Square(m);
        rig.hooks.Images().keepPens = keepPens;
        // The mirror through C and O is the x axis. A lies on it and B goes to (0, -1), but with
        // reuse off both get new points, 5 and 6, even where a point already stands.
        TStep step = Reflection(2, 4, "A,B");
        ASSERT_EQ(rig.Run(step), 0);
        ASSERT_EQ(m.LastCircle(), 1);
        const TCircleRec& image = m.circles[1];
        EXPECT_EQ(image.centre, 5);
        EXPECT_EQ(image.count, 1);
        EXPECT_EQ(image.points[0], 6);
        // A reflection reverses orientation, so the arc of 90 degrees must become -90; keeping the
        // sign would draw the arc on the wrong side.
        EXPECT_EQ(image.arcAngle, -m.circles[0].arcAngle);
        EXPECT_NEAR(static_cast<double>(m.circleSizes[1].radius), std::sqrt(2.0), 1e-15);
        // The image of side AB only: sides BC and DA have one moved point each, and a
        // line through one image is no line.
        ASSERT_EQ(m.LastSegment(), 4);
        const TSegmentRec& line = m.segments[4];
        EXPECT_EQ(line.points[0], 5);
        EXPECT_EQ(line.points[1], 6);
        const TPenAttr expected = keepPens ? TPenAttr{5, 3, 2} : TPenAttr{0, 1, 0};
        EXPECT_EQ(line.pen.colour, expected.colour);
        EXPECT_EQ(line.pen.width, expected.width);
        EXPECT_EQ(line.pen.style, expected.style);
        EXPECT_EQ(image.pen.colour, keepPens ? 6 : 0);
    }
}

TEST(TransformImages, RepeatingTransformsTheImagesAgain) {
    TEngineRig rig;
    TFigureModel& m = rig.model;
    m.AddPoint(0, 0, -1, -1);
    m.AddPoint(2, 0, -1, -1);
    // Command rather than Run, because the repetition below is built from the last step in the
    // history.
    ASSERT_EQ(rig.Command(Rotation(0, "90", "1", "B")), 0);
    TStep again;
    ASSERT_TRUE(RepetitionOf(rig.history.Steps().back(), again));
    ASSERT_EQ(rig.Command(again), 0);
    // The repeat turns the first image (0, 2) into (-2, 0). B is not imaged again, so only one
    // point is added and the last index is 3.
    ASSERT_EQ(m.LastPoint(), 3);
    EXPECT_NEAR(static_cast<double>(m.points[3].x), -2, 1e-18);
    EXPECT_NEAR(static_cast<double>(m.points[3].y), 0, 1e-18);
    std::string text;
    TStep& last = rig.history.Steps().back();
    // The final false executes the recorded step again as a replay, this time to collect its
    // description.
    ASSERT_EQ(rig.Run(last, &text, false), 0);
    EXPECT_NE(text.find("suas imagens"), std::string::npos) << text;
}

// A repeated rotation or reflection names "suas imagens" where the first named its
// typed selection.
TEST(TransformImages, RepetitionsNameTheirImagesInTheDescription) {
    struct TCase {
        TStep first;
        const char* repeatWords;
    } cases[] = {
        {Rotation(0, "90", "2", "B"), " = rotacionar suas imagens (90 graus; dilatar 2), centro A"},
        {Reflection(0, 1, "C"), " = refletir suas imagens em espelho AB"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.first.type);
        TEngineRig rig;
        rig.model.AddPoint(0, 0, -1, -1);
        rig.model.AddPoint(2, 1, -1, -1);
        rig.model.AddPoint(1, 3, -1, -1);
        ASSERT_EQ(rig.Command(c.first), 0);
        TStep again;
        ASSERT_TRUE(RepetitionOf(rig.history.Steps().back(), again));
        ASSERT_EQ(rig.Command(again), 0);
        std::string text;
        ASSERT_EQ(rig.Run(rig.history.Steps().back(), &text, false), 0);
        ASSERT_NE(text.find(" = "), std::string::npos) << text;
        // The part before " = " names the new images, so the comparison starts at the equals sign
        // and covers only the wording and the operands.
        EXPECT_EQ(text.substr(text.find(" = ")), c.repeatWords);
    }
}

TEST(TransformImages, DescriptionNamesTheImagesAndTheCentre) {
    TEngineRig rig;
    TFigureModel& m = rig.model;
    m.AddPoint(0, 0, -1, -1);
    m.AddPoint(2, 0, -1, -1);
    TStep step = Rotation(0, "90", "2", "B");
    std::string text;
    ASSERT_EQ(rig.Run(step, &text), 0);
    // The comparison is exact, including the two spaces after the verb.
    EXPECT_EQ(text, "B' = rotacionar  B (90 graus; dilatar 2), centro A");
    TStep mirror = Reflection(0, 1, "B'");
    text.clear();
    ASSERT_EQ(rig.Run(mirror, &text), 0);
    // The image of an already primed point gets a second prime, written as a double quote.
    EXPECT_EQ(text, "B\" = refletir  B' em espelho AB");
}

// --- the line index ------------------------------------------------------------------------

TEST(TransformLineIndex, GivesTheLinesOfThePairwiseComparison) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        TEngineRig indexed(seed), brute(seed);
        // Both rigs get the same seed and the same mix, so their tables agree before the lines are
        // made and a later difference must come from the two ways of finding them.
        kvtest::TStepMix(indexed, seed).Add(90);
        kvtest::TStepMix(brute, seed).Add(90);
        TRandom pick(seed * 1000 + 7);
        const int last = indexed.model.LastPoint();
        // A random selection mapped to random points, some to nothing: images that
        // fall on other points, on each other and on their own lines.
        TImageWork* works[] = {&indexed.hooks.Images(), &brute.hooks.Images()};
        // The whole map is cleared to -1, meaning no image, so entries beyond the last point
        // cannot carry anything over from the mix.
        for (TImageWork* w : works)
            std::fill(w->imageOf.begin(), w->imageOf.end(), int16_t{-1});
        for (int i = 0; i <= last; ++i) {
            const uint8_t selected = pick.Next31() % 3 == 0;
            const uint32_t r = pick.Next31();
            // About one point in seven gets no image; the others map to any existing point,
            // themselves included. The values are drawn once and written to both rigs, since
            // drawing per rig would give them different maps.
            const int16_t image = r % 7 == 0
                                      ? int16_t{-1}
                                      : static_cast<int16_t>(pick.Next31() % static_cast<uint32_t>(last + 1));
            indexed.model.selected[i] = brute.model.selected[i] = selected;
            for (TImageWork* w : works)
                w->imageOf[i] = image;
        }
        TStep s1(146), s2(146);
        TExecContext c1 = indexed.Context(s1, true), c2 = brute.Context(s2, true);
        const int excluded = static_cast<int>(seed % 5);
        const int before = indexed.model.LastSegment();
        ASSERT_EQ(CreateImageLines(c1, excluded), CreateImageLinesBruteForce(c2, excluded));
        // Without this check the comparison would also pass if neither way made a line.
        EXPECT_GT(indexed.model.LastSegment(), before);
        kvtest::ExpectSameTables(indexed.model, brute.model);
    }
}

// --- replay ----------------------------------------------------------------------------------

// Adds transformation steps of random kinds between the basic steps of the mix.
void AddTransforms(TEngineRig& rig, kvtest::TStepMix& mix, uint64_t seed, int rounds) {
    TRandom pick(seed);
    for (int round = 0; round < rounds; ++round) {
        // The mix adds points each round, so the last index is read again afterwards. It serves as
        // the modulus of the draws, which needs at least one point in the model.
        mix.Add(6);
        TFigureModel& m = rig.model;
        const int last = m.LastPoint();
        std::string selection;
        for (int k = 0; k < 4; ++k) {
            const int p = static_cast<int>(pick.Next31() % static_cast<uint32_t>(last + 1));
            // Undefined points are skipped and a selection past 28 characters takes no more
            // labels, which keeps the text short. The same point may be drawn twice, and the
            // selection may even stay empty.
            if (!m.defined[p] || selection.size() > 28) continue;
            if (!selection.empty()) selection += ',';
            m.LabelOf(p, selection);
        }
        const auto a = static_cast<int16_t>(pick.Next31() % static_cast<uint32_t>(last + 1));
        const auto b = static_cast<int16_t>(pick.Next31() % static_cast<uint32_t>(last + 1));
        const bool reuse = pick.Next31() % 2;
        switch (pick.Next31() % 4) {
        case 0:
            // The codes of the commands are ignored on purpose: random operands may be refused,
            // and the caller counts the transformations that reached the history.
            rig.Command(Rotation(a, "60", "1", selection, reuse));
            break;
        case 1:
            rig.Command(Rotation(a, "-45+10", "0.5", selection, reuse));
            break;
        case 2:
            rig.Command(Reflection(a, b, selection, reuse));
            break;
        default:
            if (!rig.history.Steps().empty()) {
                // Works on a copy, because the recorded step must keep its number and variant. The
                // last step may come from the mix, so only types 146 and 147 go on. Number -1 and
                // variant 1 are what RepetitionOf sets as well.
                TStep again = rig.history.Steps().back();
                if (again.type != 146 && again.type != 147) break;
                again.number = -1;
                again.variant = 1;
                rig.Command(again);
            }
        }
    }
}

TEST(TransformReplay, FirstExecutionAndReplayBuildTheSameTables) {
    for (uint64_t seed : {3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        TEngineRig rig(seed);
        kvtest::TStepMix mix(rig, seed);
        AddTransforms(rig, mix, seed, 25);
        int transforms = 0;
        for (const TStep& s : rig.history.Steps())
            transforms += s.type == 146 || s.type == 147;
        // Guards the test itself: if most random commands were refused, equal tables would say
        // little about transformations.
        EXPECT_GT(transforms, 10);
        TEngineRig replayed(seed);
        // The second rig never executes the steps for the first time. It gets the point tables and
        // the recorded steps and must reach the same result by replay alone.
        kvtest::CopyPointTables(rig.model, replayed.model);
        for (const TStep& s : rig.history.Steps())
            replayed.history.AppendRead(s);
        replayed.Replay();
        kvtest::ExpectSameTables(rig.model, replayed.model);
        // A second replay starts from the tables the first one left, so it shows that nothing left
        // over changes the result.
        replayed.Replay();
        kvtest::ExpectSameTables(rig.model, replayed.model);
    }
}

TEST(TransformReplay, ReplaysAllocateNothing) {
    TEngineRig rig(8);
    kvtest::TStepMix mix(rig, 8);
    AddTransforms(rig, mix, 8, 30);
    // The first replays may still grow buffers; counting starts after them, and from then on each
    // pass must get by with the memory already held.
    rig.Replay();
    rig.Replay();
    for (int pass = 0; pass < 3; ++pass) {
        kvtest::StartCountingAllocations();
        rig.Replay();
        EXPECT_EQ(kvtest::StopCountingAllocations(), 0);
    }
}

// --- faults --------------------------------------------------------------------------------

TEST(TransformRoom, StepsWithoutRoomAreRefusedAndLeaveNothing) {
    enum { Points, Lines, Circles };
    struct TCase {
        int kind;
        int16_t code;
    } cases[] = {{Points, CodeOutOfLabels}, {Lines, CodeTooManyLines}, {Circles, CodeNoRoom}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.kind);
        TEngineRig rig;
        TFigureModel& m = rig.model;
        Square(m);
        // A second circle on selected points, about B through C, gives the step two circles to
        // image instead of one.
        m.AddCircle(1, 2, 360);
        // Each table is filled to two below its limit and not to the brim. A first image may still
        // fit, but not the whole set, so a refused step must leave no partial result behind.
        if (c.kind == Points)
            while (m.LastPoint() < ImagePointLimit - 2)
                m.AddPoint(9, 9, -1, -1);
        if (c.kind == Lines)
            while (m.LastSegment() < ImageLineLimit - 2)
                m.AddSegment(0, 4);
        if (c.kind == Circles)
            while (m.LastCircle() < ImageCircleLimit - 2)
                m.AddCircle(4, 0, 360);
        // The ends are taken after the filling, so the checks below compare the tables just before
        // and just after the refused command.
        const int p = m.LastPoint(), l = m.LastSegment(), k = m.LastCircle();
        const int16_t code = rig.Command(Rotation(4, "90", "1", "A,B,C,D"));
        EXPECT_EQ(code, c.code);
        EXPECT_TRUE(IsRoomRefusal(code));
        EXPECT_EQ(rig.history.Count(), 0);
        EXPECT_EQ(m.LastPoint(), p);
        EXPECT_EQ(m.LastSegment(), l);
        EXPECT_EQ(m.LastCircle(), k);
    }
}

TEST(TransformRoom, UndefinedOperandsAreNotRoomRefusals) {
    TEngineRig rig;
    TFigureModel& m = rig.model;
    Square(m);
    // O serves as the centre of the first command and as a mirror point of the second, so one
    // cleared flag tests both kinds of operand.
    m.defined[4] = 0;
    const int16_t rotate = rig.Command(Rotation(4, "90", "1", "A"));
    EXPECT_EQ(rotate, CodeNotFound);
    EXPECT_FALSE(IsRoomRefusal(rotate));
    EXPECT_EQ(rig.Command(Reflection(0, 4, "B")), CodeNotFound);
    // The centre A is defined here, so the refusal comes from the text alone, an expression that
    // ends after its operator.
    EXPECT_EQ(rig.Command(Rotation(0, "90*", "1", "B")), CodeCannotUnderstand);
    EXPECT_FALSE(IsRoomRefusal(CodeNotFound) || IsRoomRefusal(CodeCannotUnderstand));
}

TEST(TransformRoom, AFailingCommittedStepKeepsTheSlotsOfItsFirstExecution) {
    TEngineRig rig;
    TFigureModel& m = rig.model;
    Square(m);
    TStep step = Rotation(4, "90", "1", "A,B");
    // A number makes the step look recorded, and the three ends claim slots up to 6, 5 and 1 while
    // the tables now end at 4, 3 and 0. The failing replay must still move the ends there, because
    // later steps refer to points by index and would otherwise hit the wrong ones.
    step.number = 3;
    step.lastPoint = 6;
    step.lastSegment = 5;
    step.lastCircle = 1;
    m.defined[4] = 0;
    EXPECT_EQ(rig.Run(step, nullptr, false), CodeNotFound);
    EXPECT_EQ(m.LastPoint(), 6);
    EXPECT_EQ(m.LastSegment(), 5);
    EXPECT_EQ(m.LastCircle(), 1);
}

TEST(TransformCopyTexts, TextsLongerThanTheStepKeepsAreRefused) {
    const std::string list81(81, 'A'), mag40(40, '1');
    struct TCase {
        std::string magnification, vertices;
        int16_t code;
    } cases[] = {
        {mag40, list81, 0},
        {mag40 + "0", "ABC", CodeOutOfRange},
        {"2", list81 + "B", CodeOutOfRange},
        {"1.5", "ABCDEFGHIJKLMNOPQRSTUVWXYZ,A'B'C'D'E'F'G'H'", 0},
    };
    for (const TCase& c : cases) {
        TStep step(90);
        step.SetTexts("old", "OLD", "");
        EXPECT_EQ(SetCopySubfigureTexts(step, c.magnification, c.vertices), c.code);
        // A refusal must leave both old texts in place, even when only one of the new ones is too
        // long.
        if (c.code) {
            EXPECT_EQ(step.FieldText(0), "old");
            EXPECT_EQ(CopySubfigureVertices(step), "OLD");
        } else {
            EXPECT_EQ(step.FieldText(0), c.magnification);
            EXPECT_EQ(CopySubfigureVertices(step), c.vertices);
        }
    }
}

// --- the commands' steps --------------------------------------------------------------------

TEST(TransformCommands, StepsNeedExactlyTheirOperands) {
    TEngineRig rig;
    TFigureModel& m = rig.model;
    Square(m); // A B C D E
    struct TCase {
        bool mirror;
        const char* points;
        const char* selection;
        int16_t code;
    } cases[] = {
        {false, "E", "a-d", 0},
        {false, "AB", "A", StepNotMade},
        {false, "", "A", StepNotMade},
        {false, "Q", "A", StepNotMade},
        {false, "E", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNO", CodeOutOfRange},
        {true, "ce", "ab", 0},
        {true, "C", "A", StepNotMade},
        {true, "CDE", "A", StepNotMade},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.points);
        for (bool save : {false, true}) {
            // Type 111 is a marker: if the call refuses, the caller's step must still carry it.
            TStep step(111);
            const int16_t code = c.mirror
                                     ? MakeReflectStep(m, c.points, c.selection, save, step)
                                     : MakeRotateDilateStep(m, c.selection, c.points, "45", "2", save, step);
            EXPECT_EQ(code, c.code);
            if (code) {
                EXPECT_EQ(step.type, 111);
                continue;
            }
            EXPECT_EQ(step.refs[39], save ? -1 : 1);
            if (c.mirror) {
                EXPECT_EQ(step.type, 147);
                // The typed "ce" resolves to points 2 and 4 whatever its case, and the selection
                // is stored in capitals.
                EXPECT_EQ(step.refs[0], 2);
                EXPECT_EQ(step.refs[1], 4);
                EXPECT_EQ(step.FieldText(1), "AB");
            } else {
                EXPECT_EQ(step.type, 146);
                EXPECT_EQ(step.refs[0], 4);
                EXPECT_EQ(step.FieldText(0), "45");
                EXPECT_EQ(step.FieldText(1), "2");
                EXPECT_EQ(step.FieldText(2), "A-D");
            }
        }
    }
}

TEST(TransformCommands, OnlyTransformationsRepeat) {
    for (int16_t type : {145, 146, 147, 150, 90, 111, 447}) {
        TStep last(type, {3, 4});
        last.number = 7;
        // The target starts with another type, so the checks below prove that type and operands
        // were copied from the last step.
        TStep again(1);
        const bool repeats = type == 145 || type == 146 || type == 147 || type == 150;
        EXPECT_EQ(RepetitionOf(last, again), repeats) << type;
        if (!repeats) continue;
        EXPECT_EQ(again.type, type);
        // Number -1 marks a step not yet in the history, and variant 1 makes it act on the images
        // of the step before it instead of the typed selection.
        EXPECT_EQ(again.number, -1);
        EXPECT_EQ(again.variant, 1);
        EXPECT_EQ(again.refs[1], 4);
    }
}

// --- fill regions ------------------------------------------------------------------------------

TFillRegion Polygon(std::initializer_list<int16_t> points, int16_t colour) {
    TFillRegion r;
    int n = 0;
    for (int16_t p : points)
        r.points[n++] = p;
    // The point list ends with -1, which readers need to find its length, so one slot must stay
    // free after the last vertex.
    r.points[n] = -1;
    r.colour = colour;
    r.hatch = 2;
    return r;
}

TEST(TransformFill, RegionsFollowTheirImages) {
    TEngineRig rig;
    TFigureModel& m = rig.model;
    Square(m);
    TFillRegionList fills;
    fills.regions.push_back(Polygon({0, 1, 2}, 4));
    fills.regions.push_back(Polygon({0, 1, 4}, 5)); // O is not selected
    // A disc names its circle by index and needs no vertices.
    TFillRegion disc;
    disc.circle = 0;
    disc.colour = 7;
    fills.regions.push_back(disc);
    fills.Renumber();
    TStep step = Rotation(4, "90", "1", "A,B,C,D");
    ASSERT_EQ(rig.Run(step), 0);
    // The copy reads the image map left by the rotation, so it has to follow the run. With the
    // last argument false it returns 0 and adds nothing, as the count of five further down
    // confirms.
    EXPECT_EQ(CopyFillToImages(m, rig.hooks.Images(), fills, false), 0);
    // Two of the three regions are copied: triangle ABC and the disc. The one with O is left out,
    // because a corner without an image leaves its polygon incomplete.
    ASSERT_EQ(CopyFillToImages(m, rig.hooks.Images(), fills, true), 2);
    ASSERT_EQ(fills.Count(), 5);
    const TFillRegion& polygon = fills.regions[3];
    EXPECT_EQ(polygon.points[0], 5);
    EXPECT_EQ(polygon.points[1], 6);
    EXPECT_EQ(polygon.points[2], 7);
    EXPECT_EQ(polygon.points[3], -1);
    EXPECT_EQ(polygon.colour, 4);
    EXPECT_EQ(polygon.hatch, 2);
    EXPECT_EQ(polygon.number, 3);
    const TFillRegion& image = fills.regions[4];
    // The disc about A through B must refer to the circle about 5 through 6, which the rotation
    // added as circle 1.
    EXPECT_EQ(image.circle, FindCircleThrough(m, 5, 6));
    EXPECT_EQ(image.circle, 1);
    EXPECT_EQ(image.colour, 7);
    EXPECT_EQ(image.number, 4);
}

TEST(TransformFill, DuplicatePolygonsAreRemovedFromAPositionOn) {
    TFillRegionList fills;
    fills.regions.push_back(Polygon({0, 1, 2}, 1));
    fills.regions.push_back(Polygon({2, 0, 1}, 2)); // same set, before the position
    fills.regions.push_back(Polygon({3, 4, 5}, 3));
    fills.regions.push_back(Polygon({1, 2, 0, 1}, 4)); // same set as the first
    fills.regions.push_back(Polygon({5, 4, 3}, 5));    // same set as an earlier one
    fills.regions.push_back(Polygon({0, 1}, 6));
    TFillRegion disc;
    disc.circle = 0;
    fills.regions.push_back(disc);
    fills.regions.push_back(disc); // circles stay
    // The search starts at position 2 but compares with earlier regions too. Colour 2 stays
    // because it lies before that position; colours 4 and 5 go as repeats of 1 and 3. Order of
    // vertices and the repeated corner in {1, 2, 0, 1} do not matter, while {0, 1} is a different
    // set.
    EXPECT_EQ(RemoveDuplicateFillRegions(fills, 2), 2);
    ASSERT_EQ(fills.Count(), 6);
    const int16_t colours[] = {1, 2, 3, 6, 0, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(fills.regions[i].colour, colours[i]);
        // The survivors keep their order and are numbered afresh, so number and position agree
        // again after the removal.
        EXPECT_EQ(fills.regions[i].number, i);
    }
}

} // namespace
