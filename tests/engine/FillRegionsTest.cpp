// Fill regions: where a new region goes in the list, the polygon taken from typed
// labels, the region texts, and the document block against the golden images of
// tools/golden_fill.py (read field by field, written back byte for byte, damaged
// copies refused with 11).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FillTestRegions.h"
#include "engine/model/FigureModel.h"
#include "engine/model/FillRegionLabels.h"
#include "engine/model/FillRegions.h"
#include "support/Files.h"

using namespace kv;
using kvtest::Bytes;

namespace {

constexpr const char* FillGoldenScript = "tools/golden_fill.py";

Bytes GoldenFill(const std::string& name) {
    return kvtest::DataFile("fill/" + name, FillGoldenScript);
}

using kvtest::RegionTags;
using kvtest::TaggedRegion;

// Checks the rule that a region's number is its position in the list. It uses EXPECT, so every
// region out of step is reported.
void ExpectNumbered(const TFillRegionList& list) {
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.regions[i].number, i) << "region " << i;
}

// Copies just the points before the end mark, so comparisons ignore whatever stands in the rest of
// the array.
std::vector<int16_t> Points(const TFillRegion& r) {
    return {r.points, r.points + r.PointCount()};
}

} // namespace

// --- the list ------------------------------------------------------------------------------------

TEST(FillRegionList, InsertionsBeforeAndAfterWithAndWithoutAChosenRegion) {
    // The new region has tag 9, which no existing region uses, so its place shows in the order of
    // tags. The cases cover both ends, the middle, an empty list and a choice out of range.
    struct TCase {
        const char* name;
        int existing; // regions 1, 2, 3 ... before the insertion
        int chosen;   // -1: nothing chosen
        TFillPlace place;
        int index; // where the new region (9) lands
        std::vector<int16_t> order;
    } cases[] = {
        {"empty list, after", 0, -1, TFillPlace::After, 0, {9}},
        {"empty list, before", 0, -1, TFillPlace::Before, 0, {9}},
        {"no choice, after: the end", 3, -1, TFillPlace::After, 3, {1, 2, 3, 9}},
        {"no choice, before: the front", 3, -1, TFillPlace::Before, 0, {9, 1, 2, 3}},
        {"after the first", 3, 0, TFillPlace::After, 1, {1, 9, 2, 3}},
        {"before the first", 3, 0, TFillPlace::Before, 0, {9, 1, 2, 3}},
        {"after the middle", 3, 1, TFillPlace::After, 2, {1, 2, 9, 3}},
        {"before the middle", 3, 1, TFillPlace::Before, 1, {1, 9, 2, 3}},
        {"after the last", 3, 2, TFillPlace::After, 3, {1, 2, 3, 9}},
        {"before the last", 3, 2, TFillPlace::Before, 2, {1, 2, 9, 3}},
        {"a choice beyond the list counts as none", 2, 5, TFillPlace::Before, 0, {9, 1, 2}},
    };
    for (const TCase& c : cases) {
        TFillRegionList list;
        for (int i = 1; i <= c.existing; ++i)
            list.regions.push_back(TaggedRegion(static_cast<int16_t>(i)));
        // The returned index and the resulting order are checked separately: a right insertion
        // with a wrong index would mislead a caller that selects the new entry.
        EXPECT_EQ(list.Insert(TaggedRegion(9), c.chosen, c.place), c.index) << c.name;
        EXPECT_EQ(RegionTags(list), c.order) << c.name;
        ExpectNumbered(list);
    }
}

TEST(FillRegionList, RemovingKeepsNumbersEqualToPositions) {
    TFillRegionList list;
    // With nothing chosen, "after" appends, so tags 1 to 4 end up at positions 0 to 3.
    for (int16_t i = 1; i <= 4; ++i)
        list.Insert(TaggedRegion(i), -1, TFillPlace::After);
    // Position 1 holds tag 2. Tags 3 and 4 each move down one place and must take the numbers 1
    // and 2.
    EXPECT_TRUE(list.Remove(1));
    EXPECT_EQ(RegionTags(list), (std::vector<int16_t>{1, 3, 4}));
    ExpectNumbered(list);
    // Three regions remain, so 3 is the first position past the end. A bad position is answered
    // with false and changes nothing.
    EXPECT_FALSE(list.Remove(3));
    EXPECT_FALSE(list.Remove(-1));
    EXPECT_EQ(list.Count(), 3);
    // Position 4 would leave a gap after the three regions, so the insertion returns -1 and the
    // list keeps its size.
    EXPECT_EQ(list.InsertAt(TaggedRegion(7), 4), -1);
    EXPECT_EQ(list.Count(), 3);
}

// --- polygon from labels ----------------------------------------------------------------------

TEST(FillRegionPolygon, StopsAtTheFirstUndefinedPoint) {
    TFigureModel m;
    m.AddPoint(0, 0, 0, -1);         // A
    m.AddPoint(1, 0, 0, -1);         // B
    // Takes index 2 without defining it, so D becomes 3.
    m.ReserveObjects(1, 0, 0, 0, 0); // C, not defined
    m.AddPoint(1, 1, 0, -1);         // D
    TFillRegion r;
    // The return value is the number of points kept: A and B count, the undefined C ends the
    // reading, and D after it is lost.
    EXPECT_EQ(PolygonFromLabels(m, "A, B, C, D", &r), 2);
    EXPECT_EQ(Points(r), (std::vector<int16_t>{0, 1}));
    // The points are closed by -1, which is how their number is found again later.
    EXPECT_EQ(r.points[2], -1);
    EXPECT_EQ(r.circle, -1);

    // Labels without a point are passed over by the list parser; written together
    // they still name their points one by one.
    EXPECT_EQ(PolygonFromLabels(m, "ZZ9 ABD", &r), 3);
    // The same region is used again, so the new points must replace the old ones. D appears as 3
    // because the undefined C still counts.
    EXPECT_EQ(Points(r), (std::vector<int16_t>{0, 1, 3}));
}

TEST(FillRegionPolygon, KeepsAtMostAHundredPoints) {
    TFigureModel m;
    std::string labels;
    // Twenty points more than a region can hold.
    for (int i = 0; i < 120; ++i) {
        // The label is made from the index that the model returns, so the text names the right
        // points even after the single letters run out.
        int16_t code = m.AddPoint(i, 0, 0, -1);
        labels += LabelText(code) + ",";
    }
    TFillRegion r;
    EXPECT_EQ(PolygonFromLabels(m, labels, &r), FillRegionMaxPoints);
    // The hundred points kept are the first ones: the last of them is point 99, and points 100 to
    // 119 are dropped.
    EXPECT_EQ(r.points[FillRegionMaxPoints - 1], FillRegionMaxPoints - 1);
    // The end mark comes after the last permitted point, so the array needs one place more than
    // the maximum.
    EXPECT_EQ(r.points[FillRegionMaxPoints], -1);
}

TEST(FillRegionText, NamesPolygonOrCircleHatchAndColour) {
    TFigureModel m;
    m.AddPoint(0, 0, 0, -1);
    m.AddPoint(1, 0, 0, -1);
    m.AddPoint(1, 1, 0, -1);
    TFillRegion poly = TaggedRegion(4);
    poly.hatch = 2;
    // A polygon is named from the model alone, so no describing function is needed. Tag 4 is the
    // colour "rubro".
    EXPECT_EQ(FillRegionText(m, poly, nullptr), "polígono ABC com quadriculado reto rubro");

    TFillRegion disc;
    // The model contains no circle 7; the text can only come from the describing function.
    disc.circle = 7;
    disc.colour = 0;
    disc.hatch = 6;
    // Stays -1 if the function is never called, which the last check would reveal.
    int asked = -1;
    TDescribeCircle describe = [&](int circle, std::string& out, bool firstOnly, bool measures,
                                   bool equation) {
        asked = circle;
        // A region text wants the short description: the first one only, without measures or
        // equation.
        EXPECT_TRUE(firstOnly);
        EXPECT_FALSE(measures);
        EXPECT_FALSE(equation);
        out += "centro A; através de B";
        return true;
    };
    EXPECT_EQ(FillRegionText(m, disc, describe), "centro A; através de B com verticais preto");
    EXPECT_EQ(asked, 7);
}

TEST(FillRegionText, HatchNamesInOrder) {
    const char* names[] = {
        "sólido",      "diagonal direito", "quadriculado reto", "quadriculado oblíquo", "diagonal esquerdo",
        "horizontais", "verticais"};
    // The array needs a name for each hatch up to HatchCount, as the loop indexes it that far. A
    // new hatch needs its entry here as well.
    for (int h = 0; h < HatchCount; ++h)
        EXPECT_EQ(HatchName(h), names[h]);
    // Valid hatches end at 6; the first value past them falls back to the name of hatch 0.
    EXPECT_EQ(HatchName(7), "sólido");
}

// --- document block ----------------------------------------------------------------------------

TEST(FillRegionBlock, GoldenBlockReadsFieldByFieldAndWritesBackByteForByte) {
    // Both files are compared with this one image, because they differ only in links that are not
    // written back.
    const Bytes golden = GoldenFill("fill.bin");
    for (const char* name : {"fill.bin", "fill_links.bin"}) {
        Bytes bytes = GoldenFill(name);
        // A block is followed by the next one: the reader stops at its own end.
        bytes.push_back(0x5a);
        TBinaryReader r(bytes);
        TFillRegionList list;
        ASSERT_EQ(ReadFillRegions(r, &list), 0) << name;
        // The reader must stop at the size of the golden block, one byte short of the data it was
        // given.
        EXPECT_EQ(r.Position(), golden.size()) << name;
        // An ASSERT, since the three regions are indexed right below.
        ASSERT_EQ(list.Count(), 3) << name;

        const TFillRegion& a = list.regions[0];
        EXPECT_EQ(a.number, 0);
        EXPECT_EQ(Points(a), (std::vector<int16_t>{0, 1, 2}));
        EXPECT_EQ(a.circle, -1);
        EXPECT_EQ(a.colour, 4);
        EXPECT_EQ(a.hatch, 0);
        const TFillRegion& b = list.regions[1];
        EXPECT_EQ(b.number, 1);
        EXPECT_EQ(b.PointCount(), 0);
        EXPECT_EQ(b.circle, 3);
        EXPECT_EQ(b.colour, 12);
        EXPECT_EQ(b.hatch, 6);
        const TFillRegion& c = list.regions[2];
        EXPECT_EQ(c.number, 2);
        // A full region: all hundred points are used, so the end mark sits in the last place of
        // the array. The points run without a gap from 7777 to 7777 + 99 = 7876.
        EXPECT_EQ(c.PointCount(), 100);
        EXPECT_EQ(c.points[0], 7777);
        EXPECT_EQ(c.points[99], 7876);
        // The highest colour accepted; the damaged copy with 25 is refused. In the same way hatch
        // 6 above is the last one before the refused 7.
        EXPECT_EQ(c.colour, 24);
        EXPECT_EQ(c.hatch, 3);
        // A link stored in the file must not come back as a pointer, since it would mean nothing
        // in this process.
        for (const TFillRegion& region : list.regions)
            EXPECT_EQ(region.next, nullptr);

        // Links are written as zero: both files give the golden block.
        TBinaryWriter w;
        ASSERT_TRUE(WriteFillRegions(w, list));
        EXPECT_EQ(w.Data(), golden) << name << ": first difference at byte "
                                    << kvtest::FirstDifference(w.Data(), golden);
    }
}

TEST(FillRegionBlock, CountOfZeroOrLessReadsNoRecord) {
    for (const char* name : {"fill_empty.bin", "fill_negative.bin"}) {
        Bytes bytes = GoldenFill(name);
        TBinaryReader r(bytes);
        TFillRegionList list;
        // A successful read replaces the contents, so this region must be gone even though the
        // block supplies none.
        list.regions.push_back(TaggedRegion(1));
        ASSERT_EQ(ReadFillRegions(r, &list), 0) << name;
        EXPECT_TRUE(list.Empty()) << name;
        // Only the two bytes of the count are consumed, for a negative count as well.
        EXPECT_EQ(r.Position(), 2u);
    }
    TFillRegionList empty;
    TBinaryWriter w;
    ASSERT_TRUE(WriteFillRegions(w, empty));
    // An empty list is written as a count of zero and nothing more.
    EXPECT_EQ(w.Data(), GoldenFill("fill_empty.bin"));
}

TEST(FillRegionBlock, DamagedBlocksAreRefusedAndLeaveTheListAsItWas) {
    const char* names[] = {
        "fill_short.bin",          // the block ends inside a record
        "fill_count_beyond.bin",   // the count promises more records than there are
        "fill_unterminated.bin",   // a region without its -1
        "fill_point_7878.bin",     // a point index beyond the point table
        "fill_point_negative.bin", // a negative index before the -1
        "fill_circle_1001.bin",    // a circle beyond the circle table
        "fill_colour_25.bin",      // no palette colour
        "fill_hatch_7.bin",        // no hatch
    };
    for (const char* name : names) {
        Bytes bytes = GoldenFill(name);
        // An empty image would be refused too, and the case would pass without testing its own
        // damage.
        ASSERT_FALSE(bytes.empty()) << name;
        TBinaryReader r(bytes);
        TFillRegionList list;
        // Puts something in the list that a failed read could destroy. The reader may change the
        // list only once the whole block has proved valid.
        list.regions.push_back(TaggedRegion(5));
        EXPECT_EQ(ReadFillRegions(r, &list), 11) << name;
        EXPECT_EQ(RegionTags(list), std::vector<int16_t>{5}) << name;
    }
    // Every cut of the golden block is refused.
    const Bytes golden = GoldenFill("fill.bin");
    // Runs from no bytes at all to one byte short. Even a cut exactly between two records must
    // fail, because the count still promises three.
    for (size_t n = 0; n < golden.size(); ++n) {
        TBinaryReader r(golden.data(), n);
        TFillRegionList list;
        EXPECT_EQ(ReadFillRegions(r, &list), 11) << "cut at " << n;
        EXPECT_TRUE(list.Empty());
    }
}
