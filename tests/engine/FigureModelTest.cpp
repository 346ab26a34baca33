// The figure model: points and labels, reservation, polygons, names, label lists
// and the reset before a replay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "LabelCodes.h"
#include "engine/model/FigureModel.h"
#include "engine/model/StyleBox.h"
#include "kernel/Random.h"

namespace kv {
namespace {

using test::Code;

std::string Label(const TFigureModel& m, int point) {
    std::string s;
    m.LabelOf(point, s);
    return s;
}

// --- tables built on demand ------------------------------------------------------------------

// An object table builds its entries when they are first written; until then each
// reads as a new entry, and what was written stays when later entries are built.
TEST(FixedTableOnDemand, EntriesReadAsNewUntilWrittenAndKeepWhatIsWritten) {
    TObjectTable<TSegmentRec> table(100);
    const auto& readOnly = table;
    const auto isNew = [](const TSegmentRec& s) {
        return s.count == 0 && s.shown == 0 && s.extendedFirst == 0 && s.extendedLast == 0 &&
               std::all_of(std::begin(s.points), std::end(s.points), [](int16_t v) { return v == -1; });
    };
    for (int i : {0, 1, 50, 99})
        EXPECT_TRUE(isNew(readOnly[i])) << i;

    table[7] = TSegmentRec(3, 4, 5, 1, 0);
    table[40].shown = 1; // a field written in an entry never reached before
    table[20].count = 2;
    for (int i : {0, 6, 8, 39, 41, 99})
        EXPECT_TRUE(isNew(readOnly[i])) << i;
    EXPECT_EQ(readOnly[7].count, 2);
    EXPECT_EQ(readOnly[7].points[1], 4);
    EXPECT_EQ(readOnly[7].pen.colour, 5);
    EXPECT_EQ(readOnly[40].shown, 1);
    EXPECT_EQ(readOnly[40].points[0], -1);
    EXPECT_EQ(readOnly[20].count, 2);

    // The whole table at once, and after a move: the same entries.
    TObjectTable<TSegmentRec> moved(std::move(table));
    EXPECT_EQ(table.size(), 0);
    ASSERT_EQ(moved.size(), 100);
    int written = 0;
    for (const TSegmentRec& s : moved.span())
        written += isNew(s) ? 0 : 1;
    EXPECT_EQ(written, 3);
    EXPECT_EQ(moved[7].points[0], 3);
    EXPECT_EQ(moved[40].shown, 1);
}

// A slot a step reserves in a new model, and the curve records beside it, read as new
// records, as they did when every entry was built with the model.
TEST(FixedTableOnDemand, ReservedSlotsOfANewModelAreNewRecords) {
    TFigureModel m(TFigureCapacities::Plane(true));
    ASSERT_TRUE(m.ReserveObjects(0, 3, 2, 1, 1));
    const TFigureModel& r = m;
    for (int i = 0; i <= 2; ++i) {
        EXPECT_EQ(r.segments[i].count, 0);
        EXPECT_EQ(r.segments[i].points[0], -1);
        EXPECT_EQ(r.segmentCurves[i].refs[0], -1);
    }
    for (int i = 0; i <= 1; ++i) {
        EXPECT_EQ(r.circles[i].centre, -1);
        EXPECT_EQ(r.circles[i].points[0], -1);
        EXPECT_EQ(r.circleSizes[i].extent, TwoPi);
    }
    EXPECT_EQ(r.hypercycles[0].points[0], -1);
    EXPECT_EQ(r.horocycles[0].points[0], -1);
    EXPECT_EQ(r.segments[r.SegmentCap()].points[0], -1);
}

// --- reservation ---------------------------------------------------------------------------

TEST(FigureModelReserve, PointsTakeAndGiveBackTheirLabels) {
    TFigureModel m;
    m.ReserveObjects(3, 0, 0, 0, 0);
    ASSERT_EQ(m.LastPoint(), 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(m.IsPointDefined(i));
    EXPECT_EQ(Label(m, 0), "A");
    EXPECT_EQ(Label(m, 1), "B");
    EXPECT_EQ(Label(m, 2), "C");
    m.ReserveObjects(-2, 0, 0, 0, 0);
    EXPECT_EQ(m.LastPoint(), 0);
    EXPECT_EQ(m.PointOfLabel(Code("B")), -1);
    EXPECT_EQ(m.PointOfLabel(Code("C")), -1);
    m.ReserveObjects(1, 0, 0, 0, 0);
    EXPECT_EQ(Label(m, 1), "B");
}

TEST(FigureModelReserve, ReleasesStopAtAnEmptyTable) {
    // Step data can ask for more than was reserved: nothing walks below index -1.
    TFigureModel m(TFigureCapacities::Plane(true));
    m.ReserveObjects(2, 1, 1, 1, 1);
    m.ReserveObjects(-5, -4, -3, -2, -9);
    EXPECT_EQ(m.LastPoint(), -1);
    EXPECT_EQ(m.LastSegment(), -1);
    EXPECT_EQ(m.LastCircle(), -1);
    EXPECT_EQ(m.LastHypercycle(), -1);
    EXPECT_EQ(m.LastHorocycle(), -1);
    // The labels came back and the tables work as before.
    EXPECT_EQ(m.AddPoint(0, 0, 0, -1), Code("A"));
    EXPECT_EQ(m.LastPoint(), 0);
    m.ReserveObjects(0, 1, 0, 0, 0);
    EXPECT_EQ(m.LastSegment(), 0);
}

TEST(FigureModelReserve, AFullTableIsLeftAsItIs) {
    TFigureCapacities small = TFigureCapacities::Plane(true);
    small.segments = 3;
    small.circles = 2;
    small.hypercycles = 2;
    small.horocycles = 2;
    TFigureModel m(small);
    for (int i = 0; i < 3; ++i)
        m.AddSegment(0, 1);
    for (int i = 0; i < 2; ++i)
        m.AddCircle(0, 1, 360);
    m.ReserveObjects(0, 0, 0, 2, 2);
    for (int i = 0; i < 2; ++i) {
        m.hypercycles[i].shown = 1;
        m.horocycles[i].shown = 1;
    }
    // The last real object of each full table stays shown.
    m.ReserveObjects(0, 1, 1, 1, 1);
    EXPECT_EQ(m.LastSegment(), 2);
    EXPECT_EQ(m.LastCircle(), 1);
    EXPECT_EQ(m.LastHypercycle(), 1);
    EXPECT_EQ(m.LastHorocycle(), 1);
    EXPECT_EQ(m.segments[2].shown, 1);
    EXPECT_EQ(m.circles[1].shown, 1);
    EXPECT_EQ(m.hypercycles[1].shown, 1);
    EXPECT_EQ(m.horocycles[1].shown, 1);
}

TEST(FigureModelReserve, PlaneCapacitiesCapAt9000And1000And25) {
    TFigureModel m;
    m.ReserveObjects(0, 20000, 20000, 100, 100);
    EXPECT_EQ(m.LastSegment(), 9000);
    EXPECT_EQ(m.LastCircle(), 1000);
    EXPECT_EQ(m.LastHypercycle(), 25);
    EXPECT_EQ(m.LastHorocycle(), 25);
    EXPECT_EQ(m.segments[9000].shown, 0); // reserved slots are hidden
}

TEST(FigureModelReserve, NegativeHorocycleCountsAreReleased) {
    // A failed horocycle command gives back what it claimed, or every later
    // horocycle would be shifted by one until the next replay.
    TFigureModel m(TFigureCapacities::Plane(true));
    m.ReserveObjects(0, 0, 0, 0, 3);
    m.ReserveObjects(0, 0, 0, 0, -1);
    EXPECT_EQ(m.LastHorocycle(), 1);
}

TEST(FigureModelReserve, PointsAtTheCapChangeNothing) {
    TFigureModel m;
    m.ReserveObjects(MaxPoints + 5, 0, 0, 0, 0);
    EXPECT_EQ(m.LastPoint(), MaxPoints - 1);
    EXPECT_EQ(m.FreeLabelCode(), -1);
    EXPECT_EQ(m.AddPoint(1, 1, 0, -1), -1);
    EXPECT_EQ(m.AddPolygon(1, 0, 1), 0);
    EXPECT_EQ(m.LastPoint(), MaxPoints - 1);
    // The last label is Z'' with subscript 99.
    EXPECT_EQ(Label(m, MaxPoints - 1), "Z\"_99");
}

TEST(FigureModelReserve, TheSolidModelReservesPointsOnly) {
    TFigureModel m(TFigureCapacities::Solid());
    m.ReserveObjects(2, 3, 3, 0, 0);
    EXPECT_EQ(m.LastPoint(), 1);
    EXPECT_EQ(m.LastSegment(), -1);
    EXPECT_EQ(m.LastCircle(), -1);
    EXPECT_FALSE(m.points3.empty());
}

// --- labels ----------------------------------------------------------------------------------

TEST(FigureModelLabels, FreeLabelCodeAgreesWithAFullScanThroughAnySequence) {
    // The lowest-free hint must never skip a code freed below it.
    TFigureModel m;
    TRandom random(20261214);
    auto scan = [&] {
        for (int c = 0; c < MaxPoints; ++c)
            if (m.PointOfLabel(c) < 0) return static_cast<int16_t>(c);
        return int16_t{-1};
    };
    for (int round = 0; round < 2000; ++round) {
        switch (random.Next31() % 7) {
        case 0:
        case 1:
            m.AddPoint(0, 0, 0, static_cast<int16_t>(random.Next31() % 200 - 20));
            break;
        case 2:
            m.ReserveObjects(static_cast<int>(random.Next31() % 9) - 4, 0, 0, 0, 0);
            break;
        case 3:
            if (m.LastPoint() >= 0)
                m.RelabelPoint(static_cast<int16_t>(random.Next31() % (m.LastPoint() + 1)),
                               static_cast<int16_t>(random.Next31() % 150));
            break;
        case 4:
            if (m.LastPoint() >= 0)
                m.SwapPointLabels(static_cast<int16_t>(random.Next31() % (m.LastPoint() + 1)),
                                  static_cast<int16_t>(random.Next31() % (m.LastPoint() + 1)));
            break;
        case 5:
            if (random.Next31() % 20 == 0) m.ResetObjectTables();
            break;
        default:
            break;
        }
        ASSERT_EQ(m.FreeLabelCode(), scan()) << "round " << round;
        // Every point carries the label that maps to it.
        for (int i = 0; i <= m.LastPoint(); ++i)
            ASSERT_EQ(m.PointOfLabel(m.LabelCodeOf(i)), i);
    }
}

TEST(FigureModelLabels, AddPointTakesTheGivenCodeOnlyWhenItIsFree) {
    TFigureModel m;
    m.defs[0].parameter = 0.25L; // stored by a first execution or a drag
    EXPECT_EQ(m.AddPoint(1, 2, 3, Code("D")), Code("D"));
    EXPECT_EQ(m.defs[0].group, 3);
    EXPECT_EQ(m.defs[0].parameter, 0.25L);
    EXPECT_EQ(m.points[0].x, 1);
    EXPECT_TRUE(m.IsPointDefined(0));
    // Taken, out of range and negative codes all mean the first free one.
    EXPECT_EQ(m.AddPoint(0, 0, 0, Code("D")), Code("A"));
    EXPECT_EQ(m.AddPoint(0, 0, 0, 9999), Code("B"));
    EXPECT_EQ(m.AddPoint(0, 0, 0, -1), Code("C"));
    EXPECT_EQ(m.AddPoint(0, 0, 0, -1), Code("E"));
    EXPECT_EQ(m.PointOfLabel(Code("D")), 0);
}

TEST(FigureModelLabels, RelabelAndSwapKeepTheMapConsistent) {
    TFigureModel m;
    m.AddPoint(0, 0, 0, -1); // A
    m.AddPoint(0, 0, 0, -1); // B
    EXPECT_TRUE(m.RelabelPoint(0, Code("Q")));
    EXPECT_EQ(m.PointOfLabel(Code("A")), -1);
    EXPECT_EQ(m.PointOfLabel(Code("Q")), 0);
    EXPECT_FALSE(m.RelabelPoint(0, Code("B"))); // B is in use
    EXPECT_EQ(m.FreeLabelCode(), Code("A"));
    EXPECT_TRUE(m.SwapPointLabels(0, 1));
    EXPECT_EQ(Label(m, 0), "B");
    EXPECT_EQ(Label(m, 1), "Q");
    EXPECT_EQ(m.PointOfLabel(Code("Q")), 1);
}

struct FigureModelLabelLists : ::testing::Test {
    TFigureModel m;
    void SetUp() override {
        // A and C defined, B and D without a point, E reserved (undefined).
        m.AddPoint(0, 0, 0, Code("A"));
        m.AddPoint(1, 0, 0, Code("C"));
        m.RelabelPoint(m.LastPoint(), Code("C"));
        m.ReserveObjects(1, 0, 0, 0, 0); // takes B
        m.RelabelPoint(2, Code("E"));
    }
};

TEST_F(FigureModelLabelLists, ParseLabelListSkipsLabelsWithoutAPoint) {
    int16_t out[11];
    int16_t last = m.ParseLabelList("a b c", out, 10);
    ASSERT_EQ(last, 3);
    EXPECT_EQ(std::vector<int16_t>(out, out + 4), (std::vector<int16_t>{0, LabelListMark, 1, LabelListMark}));
    EXPECT_EQ(out[10], LabelListMark);
    // An undefined point still has its label.
    last = m.ParseLabelList("E", out, 10);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(out[0], 2);
}

TEST_F(FigureModelLabelLists, ParseDefinedLabelsKeepsDefinedPointsOnly) {
    int16_t out[4];
    EXPECT_EQ(m.ParseDefinedLabels("A B C E", out, 3), 2);
    EXPECT_EQ(std::vector<int16_t>(out, out + 3), (std::vector<int16_t>{0, 1, -1}));
    EXPECT_EQ(m.ParseDefinedLabels("B D", out, 3), 0);
    EXPECT_EQ(out[0], -1);
    // At most n points.
    EXPECT_EQ(m.ParseDefinedLabels("A C A C", out, 1), 1);
    EXPECT_EQ(out[1], -1);
}

TEST_F(FigureModelLabelLists, FindLabelReadsLongDialogTextsWithinItsBound) {
    // The dialogs pass up to 29 characters; the label may stand after 11 of them.
    EXPECT_EQ(m.FindLabel("            C"), 1);
    EXPECT_EQ(m.FindLabel(std::string(28, ' ') + "c"), 1);
    EXPECT_EQ(m.FindLabel("A"), 0);
    EXPECT_EQ(m.FindLabel("B"), -1);
    EXPECT_EQ(m.FindLabel(""), -1);
    // A text far longer than any field neither overruns nor finds what lies beyond.
    EXPECT_EQ(m.FindLabel(std::string(5000, ' ') + "A"), -1);
    EXPECT_EQ(m.FindLabel(std::string(5000, 'C')), 1);
}

TEST_F(FigureModelLabelLists, LabelTexts) {
    struct Case {
        int n, m;
        const char* text;
    };
    m.AddPoint(0, 0, 0, -1); // B
    m.AddPoint(0, 0, 0, -1); // D
    m.AddPoint(0, 0, 0, -1); // F
    for (Case c : {Case{5, 3, "CEB..."}, Case{3, 3, "BDF"}, Case{2, 5, "DF"}, Case{9, 9, "ACEBDF"}}) {
        std::string s;
        m.LastLabelsText(s, c.n, c.m);
        EXPECT_EQ(s, c.text) << c.n << " " << c.m;
    }
    int16_t list[] = {0, 99, 1, -1};
    std::string s;
    EXPECT_EQ(m.CommaLabelsText(list, s), 2);
    EXPECT_EQ(s, "A,C");
    s.clear();
    EXPECT_EQ(m.LabelsText(list, s), 2);
    EXPECT_EQ(s, "AC");
    s.clear();
    EXPECT_EQ(m.DefinedLabelRange(s), 5); // E is not defined
    EXPECT_EQ(s, "A-F");
    s.clear();
    EXPECT_TRUE(m.DefinedLabelsText(s, 3));
    EXPECT_EQ(s, "ACB");
    s.clear();
    EXPECT_FALSE(m.DefinedLabelsText(s, 6));
    EXPECT_EQ(Label(m, -1), "");
    EXPECT_EQ(Label(m, m.LastPoint() + 1), "");
}

TEST_F(FigureModelLabelLists, SelectLabels) {
    EXPECT_EQ(m.SelectLabels("A E"), 4);
    EXPECT_EQ(m.selected[0], 1);
    EXPECT_EQ(m.selected[2], 0); // E is not defined
    // An empty text takes the points of the last image-making step.
    m.imageFlags[1] = 1;
    EXPECT_EQ(m.SelectLabels(""), 1);
    EXPECT_EQ(m.selected[0], 0);
    EXPECT_EQ(m.selected[1], 1);
}

// --- polygons and names ----------------------------------------------------------------------

// A computed point's group in every geometry: the group its defining points share
// when it is at least 1; steps 401 and 442 of the space window accept the free
// points' group 0 as well.
TEST(FigureModelGroups, AComputedPointTakesTheGroupItsPointsShare) {
    TFigureModel m;
    const int16_t g3a = 0, g3b = 1, g4 = 2, free0 = 3, free1 = 4, fixed = 5;
    for (const int16_t group :
         std::initializer_list<int16_t>{3, 3, 4, PointGroupFree, PointGroupFree, PointGroupFixed})
        m.AddPoint(0, 0, group, -1);
    const struct {
        std::vector<int16_t> points;
        int16_t lowest;
        int16_t group;
    } cases[] = {
        {{g3a, g3b}, 1, 3},
        {{g3a, g3b}, 0, 3},
        {{free0, free1}, 1, -1},
        {{free0, free1}, 0, 0},
        {{free0, g3a}, 0, -1},
        {{fixed, fixed}, 0, -1},
        {{g3a, g4}, 1, -1},
        {{g3a, 99}, 1, -1},
        {{g3a, -1}, 0, -1},
        {{}, 0, -1},
        {{g4}, 1, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GroupRule(m, c.points.data(), static_cast<int>(c.points.size()), c.lowest), c.group)
            << c.points.size() << " points, lowest " << c.lowest;
}

TEST(FigureModelPolygon, StrideGivesGcdCycles) {
    TFigureModel m;
    m.ReserveObjects(10, 0, 0, 0, 0);
    m.currentStyle = {3, 2, 1};
    ASSERT_EQ(m.AddPolygon(6, 7, 2), 6);
    EXPECT_EQ(m.LastPoint(), 15);
    ASSERT_EQ(m.LastSegment(), 5);
    const int expected[6][2] = {{10, 11}, {11, 12}, {12, 10}, {13, 14}, {14, 15}, {15, 13}};
    for (int s = 0; s < 6; ++s) {
        EXPECT_EQ(m.segments[s].points[0], expected[s][0]) << s;
        EXPECT_EQ(m.segments[s].points[1], expected[s][1]) << s;
        EXPECT_EQ(m.segments[s].pen.colour, 3);
        EXPECT_EQ(m.segments[s].pen.style, 1);
    }
    for (int i = 10; i <= 15; ++i) {
        EXPECT_TRUE(m.IsPointDefined(i));
        EXPECT_EQ(m.defs[i].group, 7);
    }
    EXPECT_EQ(Label(m, 10), "K");
}

TEST(FigureModelPolygon, NothingWhenPointsOrSegmentsDoNotFit) {
    TFigureCapacities c;
    c.segments = 5;
    TFigureModel m(c);
    m.ReserveObjects(0, 2, 0, 0, 0);
    EXPECT_EQ(m.AddPolygon(4, 1, 1), 0); // 3 segment slots left
    EXPECT_EQ(m.LastPoint(), -1);
    EXPECT_EQ(m.LastSegment(), 1);
    EXPECT_EQ(m.FreeLabelCode(), 0);
    EXPECT_EQ(m.AddPolygon(3, 1, 1), 3);

    TFigureModel full;
    full.ReserveObjects(MaxPoints - 2, 0, 0, 0, 0);
    EXPECT_EQ(full.AddPolygon(3, 1, 1), 0);
    EXPECT_EQ(full.LastSegment(), -1);
    EXPECT_EQ(full.AddPolygon(2, 1, 1), 2);
    EXPECT_EQ(full.AddPolygon(0, 1, 1), 0);
}

TEST(FigureModelNames, CircleSegmentAndCurveNames) {
    TFigureModel m(TFigureCapacities::Plane(true));
    m.AddPoint(0, 0, 0, -1);         // A
    m.AddPoint(0.5L, 0, 0, -1);      // B
    m.AddPoint(0, 0.5L, 0, -1);      // C
    m.AddPoint(-0.5L, -0.1L, 0, -1); // D
    m.AddCircle(0, 1, 360);
    m.AddSegment(1, 2);
    m.segments[0].InsertPoint(3, 2); // B C D along the line
    m.ReserveObjects(0, 0, 0, 1, 1);
    m.HypercycleCurve(0, 0, 0);
    m.HorocycleCurve(0, 0, 1, 2);
    struct Case {
        void (TFigureModel::*name)(int, std::string&) const;
        int index;
        const char* text;
    };
    for (Case c :
         {Case{&TFigureModel::CircleName, 0, "AB"}, Case{&TFigureModel::CircleName, -1, ""},
          Case{&TFigureModel::CircleName, 1, ""}, Case{&TFigureModel::SegmentName, 0, "BD"},
          Case{&TFigureModel::SegmentName, 1, ""}, Case{&TFigureModel::HypercycleName, 0, "(BD,A)"},
          Case{&TFigureModel::HorocycleName, 0, "(AB,C)"}, Case{&TFigureModel::HorocycleName, 1, ""}}) {
        std::string s;
        (m.*c.name)(c.index, s);
        EXPECT_EQ(s, c.text) << c.index;
    }
}

// --- curves ----------------------------------------------------------------------------------

TEST(FigureModelCurves, HyperbolicCurvesInTheDisk) {
    TFigureModel m(TFigureCapacities::Plane(true));
    m.AddPoint(-0.5L, 0, 0, -1);
    m.AddPoint(0.5L, 0, 0, -1);
    m.AddPoint(0.1L, 0.3L, 0, -1);
    m.AddPoint(0.2L, -0.4L, 0, -1);
    m.AddSegment(0, 1);
    m.HyperbolicSegmentCurve(0, 0, 1);
    const TModelCurve& line = m.segmentCurves[0];
    EXPECT_EQ(line.kind, 1); // a diameter
    EXPECT_NEAR(static_cast<double>(fabsl(line.points[0].x)), 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(fabsl(line.points[1].x)), 1.0, 1e-15);

    // The hypercycle through C about the diameter: a circle through (-1, 0), (1, 0), C.
    m.ReserveObjects(0, 0, 0, 1, 1);
    m.HypercycleCurve(0, 0, 2);
    const TModelCurve& hyper = m.hypercycleCurves[0];
    EXPECT_EQ(hyper.kind, 0);
    TVec2 c = hyper.points[2], p = m.points[2], e(1, 0);
    EXPECT_NEAR(static_cast<double>(Vec2Distance(&c, &p)), static_cast<double>(Vec2Distance(&c, &e)), 1e-15);
    EXPECT_NEAR(static_cast<double>(c.x), 0.0, 1e-15);

    // A horocycle through D: a circle inside the disk touching the unit circle at its
    // ideal point, so its centre lies on the radius to that point at 1 - r from 0.
    m.HorocycleCurve(0, 0, 1, 3);
    const TModelCurve& horo = m.horocycleCurves[0];
    TVec2 u = horo.points[0], centre = horo.points[2], d = m.points[3], origin(0, 0);
    EXPECT_NEAR(static_cast<double>(Vec2Distance(&u, &origin)), 1.0, 1e-15);
    Real r = Vec2Distance(&centre, &d);
    EXPECT_NEAR(static_cast<double>(Vec2Distance(&centre, &u)), static_cast<double>(r), 1e-15);
    EXPECT_NEAR(static_cast<double>(Vec2Distance(&centre, &origin)), static_cast<double>(1 - r), 1e-15);
    EXPECT_NEAR(static_cast<double>(Vec2Cross(centre, u)), 0.0, 1e-15);
}

TEST(FigureModelCurves, SphericalSegmentOfTwoPointsOnTheEquator) {
    TFigureModel m(TFigureCapacities::Spherical());
    m.AddPoint3D(1, 0, 0, 0, -1);
    m.AddPoint3D(0, 1, 0, 0, -1);
    m.AddPoint3D(-1, 0, 0, 0, -1);
    m.AddSegment(0, 1);
    ASSERT_TRUE(m.SphericalSegmentCurve(0, 0, 1));
    const TGreatCircleRec& g = m.segmentGreatCircles[0];
    EXPECT_NEAR(static_cast<double>(g.pole.z), 1.0, 1e-18);
    EXPECT_NEAR(static_cast<double>(g.tangent.y), 1.0, 1e-18);
    EXPECT_NEAR(static_cast<double>(g.angle), M_PI / 2, 1e-15);
    EXPECT_FALSE(m.SphericalSegmentCurve(0, 0, 2)); // opposite points: no single great circle
}

// --- reset -----------------------------------------------------------------------------------

// The 3-D figures keep a slot's label code with its position (a condensed document's
// first step reads both back); the plane figures give every code up.
TEST(FigureModelReset, LabelCodesKeptOnlyByTheThreeDimensionalFigures) {
    struct Case {
        const char* name;
        TFigureCapacities caps;
        bool kept;
    };
    for (const Case& c : {Case{"plane", TFigureCapacities::Plane(), false},
                          Case{"hyperbolic", TFigureCapacities::Plane(true), false},
                          Case{"solid", TFigureCapacities::Solid(), true},
                          Case{"spherical", TFigureCapacities::Spherical(), true}}) {
        SCOPED_TRACE(c.name);
        TFigureModel m(c.caps);
        m.AddPoint(0, 0, 0, Code("K"));
        m.ResetObjectTables();
        EXPECT_EQ(m.PointOfLabel(Code("K")), -1);
        EXPECT_EQ(m.FreeLabelCode(), 0);
        EXPECT_EQ(m.attrs[0].labelCode, c.kept ? Code("K") : -1);
    }
}

TEST(FigureModelReset, ClearsLabelsAndIndicesButKeepsWhatTheUserSet) {
    TFigureModel m(TFigureCapacities::Plane(true));
    m.AddPoint(0, 0, 0, -1);
    m.AddPoint(0, 0, 0, Code("K"));
    m.attrs[1].labelShown = 1;
    m.attrs[1].mark = 3;
    m.defs[1].parameter = 0.75L;
    m.NextGroup();
    m.ReserveObjects(0, 2, 2, 2, 2);
    m.AddFace(TFaceRec{});
    EXPECT_EQ(m.ResetObjectTables(), MaxPoints);
    EXPECT_EQ(m.LastPoint(), -1);
    EXPECT_EQ(m.LastSegment(), -1);
    EXPECT_EQ(m.LastCircle(), -1);
    EXPECT_EQ(m.LastHypercycle(), -1);
    EXPECT_EQ(m.LastHorocycle(), -1);
    EXPECT_EQ(m.LastFace(), -1);
    EXPECT_EQ(m.GroupCounter(), 0);
    EXPECT_EQ(m.PointOfLabel(Code("K")), -1);
    EXPECT_FALSE(m.defined[1]);
    EXPECT_EQ(m.FreeLabelCode(), 0);
    // Label visibility, marks and stored parameters survive the replay.
    EXPECT_EQ(m.attrs[1].labelShown, 1);
    EXPECT_EQ(m.attrs[1].mark, 3);
    EXPECT_EQ(m.defs[1].parameter, 0.75L);
}

TEST(FigureModelState, DefaultsOfANewModel) {
    TFigureModel m;
    EXPECT_EQ(m.curveSampleCount, 150);
    EXPECT_EQ(m.readingVersion, 14);
    EXPECT_FALSE(m.randomFigureFlag);
    EXPECT_FALSE(m.busy);
    EXPECT_FALSE(m.tracesOn);
    EXPECT_EQ(m.currentStyle.colour, 0);
    EXPECT_EQ(m.currentStyle.width, 1);
    EXPECT_EQ(m.currentStyle.style, 0);
    EXPECT_EQ(m.visible[MaxPoints - 1], 1);
    EXPECT_EQ(m.segments.size(), MaxSegments);
    EXPECT_EQ(m.circles.size(), MaxCircles);
    EXPECT_EQ(m.faces.size(), MaxPolygons);
    EXPECT_TRUE(m.segmentCurves.empty()); // Euclidean: no model curves
    EXPECT_TRUE(m.points3.empty());

    TStep step(111);
    step.SetStyle(5, TPenAttr{4, 3, 2});
    m.SetCurrentStyle(step, 5);
    EXPECT_EQ(m.currentStyle.colour, 4);
    EXPECT_EQ(m.currentStyle.width, 3);
    EXPECT_EQ(m.currentStyle.style, 2);
    m.SetCurrentStyle(step, 38); // does not fit in the references
    EXPECT_EQ(m.currentStyle.colour, 4);
}

} // namespace
} // namespace kv

namespace kv {
namespace {

TEST(FigureModelMeasures, NewTextsStackDownTheViewAndTurnAtItsBottom) {
    TFigureModel m;
    // A view from y = 0 to 10 with pixels of 0.01 and lines of 3 units.
    const TMeasureFrame frame{-5, 10, 0, 0.01L, 3};
    struct Case {
        const char* formula;
        int16_t kind;
        Real y;
        int16_t form;
    };
    const Case cases[] = {
        {"AB", -1, 9.97L, 0}, // 3 pixels inside the corner
        {"A", -4, 6.97L, 1},  // a point
        {"[EQN](A,B)", -5, 3.97L, 2},
        {"1/0", 6, 6.97L, 0},   // a line lower would leave less than a line: one above
        {"<ABC", -9, 3.97L, 0}, // kind -9 keeps form 0
    };
    for (const Case& c : cases) {
        const TTextLabel& t = m.AddMeasure(c.formula, c.kind, true, frame);
        EXPECT_EQ(t.Text(), c.formula);
        EXPECT_NEAR(static_cast<double>(t.yTop), static_cast<double>(c.y), 1e-15) << c.formula;
        EXPECT_NEAR(static_cast<double>(t.xLeft), -4.97, 1e-15);
        EXPECT_EQ(t.displayForm, c.form) << c.formula;
        EXPECT_EQ(t.attachment, AttachViewFrame);
    }
    EXPECT_EQ(m.measures[4].number, 4);

    m.measures[1].attachment = 0;
    m.measures[1].xLeft = 40;
    m.ResetMeasurePositions(TMeasureFrame{0, 1, -1, 0.001L, 0.1L});
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(m.measures[i].attachment, AttachViewFrame);
        EXPECT_NEAR(static_cast<double>(m.measures[i].yTop), 0.997 - 0.1 * i, 1e-15);
        EXPECT_NEAR(static_cast<double>(m.measures[i].xLeft), 0.003, 1e-15);
    }
}

TEST(FigureModelStyleBox, WidePensAreSolidOrInvisible) {
    TPenAttr pen{0, 1, 2}; // "riscado"
    SelectStyleBoxWidth(pen, 3);
    EXPECT_EQ(pen.width, 3);
    EXPECT_EQ(pen.style, LineStyleSolid);
    NextStyleBoxLineStyle(pen);
    EXPECT_EQ(pen.style, LineStyleInvisible);
    NextStyleBoxLineStyle(pen);
    EXPECT_EQ(pen.style, LineStyleSolid);

    // Thin pens step through all six styles; a wide invisible pen stays invisible.
    pen = TPenAttr{0, 1, 0};
    for (int16_t want : {1, 2, 3, 4, 5, 0}) {
        NextStyleBoxLineStyle(pen);
        EXPECT_EQ(pen.style, want);
    }
    pen.style = LineStyleInvisible;
    SelectStyleBoxWidth(pen, 12);
    EXPECT_EQ(pen.style, LineStyleInvisible);
    SelectStyleBoxWidth(pen, 13); // not in the list
    EXPECT_EQ(pen.width, 12);
}

} // namespace
} // namespace kv
