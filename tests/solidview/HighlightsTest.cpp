// Highlighted segments: the block against fixtures written by a Python struct script
// (tools/golden_highlights.py), read back in order, every hostile block refused with
// 11 and the list untouched; drawing by the visibility of the two ends; and the list
// emptied with the document.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kernel/BinaryIO.h"
#include "platform/DcRecording.h"
#include "solidview/paint/Highlights.h"
#include "support/SolidViewTestWin.h"

using namespace kv;

namespace {

// Reads the whole fixture as raw bytes. A file that cannot be opened fails the test with its name
// and gives an empty vector, so the caller still runs on.
std::vector<uint8_t> HighlightFixture(const std::string& name) {
    std::ifstream in(std::string(KORVANE_TEST_DATA) + "/highlights/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The nodes of three.bin.
const THighlightList ThreeNodes{{0, 1, 3, 4}, {7877, 2, 1003, 24}, {5, 6, 1000, 0}};

// Equal only with the same length and the same four fields at each place, so a changed order
// counts as a difference.
bool SameNodes(const THighlightList& a, const THighlightList& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].a != b[i].a || a[i].b != b[i].b || a[i].widthWord != b[i].widthWord ||
            a[i].colour != b[i].colour)
            return false;
    return true;
}

TEST(SolidHighlights, ThreeNodesAre38BytesAsTheFixtureAndReadBackInOrder) {
    TBinaryWriter out;
    WriteHighlights(out, ThreeNodes);
    EXPECT_EQ(out.Data(), HighlightFixture("three.bin"));
    EXPECT_EQ(out.Size(), 38u);
    // Two different fixtures must read as the same nodes, while the writer is held only to
    // three.bin. Reaching the end shows that the reader takes exactly the block's bytes, which
    // matters to whatever follows it.
    for (const char* name : {"three.bin", "three_linked.bin"}) {
        const std::vector<uint8_t> bytes = HighlightFixture(name);
        TBinaryReader in(bytes);
        THighlightList list;
        EXPECT_EQ(ReadHighlights(in, list), 0) << name;
        EXPECT_TRUE(SameNodes(list, ThreeNodes)) << name;
        EXPECT_TRUE(in.AtEnd()) << name;
    }
    for (const char* name : {"empty.bin", "negative_count.bin"}) {
        const std::vector<uint8_t> bytes = HighlightFixture(name);
        TBinaryReader in(bytes);
        // Filled beforehand, so an empty list afterwards shows that reading replaces the old
        // nodes; a negative count is read as no nodes, not as an error.
        THighlightList list = ThreeNodes;
        EXPECT_EQ(ReadHighlights(in, list), 0) << name;
        EXPECT_TRUE(list.empty()) << name;
    }
}

TEST(SolidHighlights, HostileBlocksAreRefusedWith11AndChangeNothing) {
    for (const char* name :
         {"bad_short_node.bin", "bad_count_beyond.bin", "bad_no_count.bin", "bad_index_high.bin",
          "bad_index_negative.bin", "bad_colour_high.bin", "bad_colour_negative.bin", "bad_width_high.bin",
          "bad_width_negative.bin", "bad_huge_count.bin"}) {
        const std::vector<uint8_t> bytes = HighlightFixture(name);
        TBinaryReader in(bytes);
        // Starts with known nodes, so a reader that stored some nodes before meeting the bad one
        // would be caught.
        THighlightList list = ThreeNodes;
        EXPECT_EQ(ReadHighlights(in, list), CodeCannotOpen) << name;
        EXPECT_TRUE(SameNodes(list, ThreeNodes)) << name;
    }
}

// Seen from (8, 0, 0.5), the square x = 2 (|y|, |z| <= 1) hides points behind it.
struct THighlightScene {
    kvtest::TSolidViewTestWin w;
    int16_t front = 0, back = 0, side = 0;
    THighlightScene() {
        const int16_t a = w.Point(2, -1, -1), b = w.Point(2, 1, -1), c = w.Point(2, 1, 1),
                      d = w.Point(2, -1, 1);
        w.Face({a, b, c, d});
        front = w.Point(4, -0.5L, 0);
        // Hidden: the line from the eye to this point crosses x = 2 two thirds of the way along,
        // at y = 0 and z = 0.5 - 0.333 = 0.167, inside the square. The points front (x = 4) and
        // side (x = 3) lie on the eye's side of that plane.
        back = w.Point(-1, 0, 0);
        side = w.Point(3, 2.5L, 0);
        w.Look({8, 0, 0.5L}, {0, 0, 0});
        w.MutableView().SetViewCentreHalf(0, 0, 4, 4, false);
        // Projected only after the eye and the view centre are set, because the screen positions
        // follow from both.
        w.ProjectPoints(-1);
        w.SolidModel().sceneTolerance = 1e-4L;
    }
    // Strokes and arrowheads drawn for one node.
    std::pair<int, int> Draw(THighlightNode node) {
        TSolidViewContext ctx = w.ViewContext();
        ctx.options.mode = SolidModeDotted;
        TRecordingDc dc;
        DrawHighlights(ctx, dc, {node}, 0.05L);
        int strokes = 0, heads = 0;
        for (const TDcRecord& r : dc.Records()) {
            // Each comparison adds 1 or 0. An arrow's shaft is a polyline too, so a fully seen
            // arrow counts two strokes and one head.
            strokes += r.op == TDcOp::Polyline;
            heads += r.op == TDcOp::Polygon;
        }
        return {strokes, heads};
    }
};

TEST(SolidHighlights, DrawnByTheVisibilityOfTheirEnds) {
    THighlightScene s;
    struct Case {
        const char* name;
        int16_t a, b, width;
        int strokes, heads;
    };
    // The two ends are not alike: hiding a drops the segment but keeps the arrow, while hiding b
    // drops both.
    const Case cases[] = {
        {"both seen, arrow", s.front, s.side, 1003, 2, 1}, // the segment and the arrow's shaft
        {"both seen, no arrow", s.front, s.side, 3, 1, 0},
        {"a hidden, arrow", s.back, s.side, 1000, 1, 1}, // only the shaft and the head
        {"a hidden, no arrow", s.back, s.side, 2, 0, 0},
        {"b hidden", s.side, s.back, 1003, 0, 0},
    };
    for (const Case& c : cases) {
        const auto [strokes, heads] = s.Draw(THighlightNode{c.a, c.b, c.width, 4});
        EXPECT_EQ(strokes, c.strokes) << c.name;
        EXPECT_EQ(heads, c.heads) << c.name;
    }
    // A node whose point is not defined is skipped.
    s.w.Figure().ReserveObjects(1, 0, 0, 0, 0);
    // The reserved slot is a valid index into the point table with no point defined there; 7000
    // below lies past the last point. The other end is the visible front, so the missing point
    // alone accounts for the empty drawing.
    const int16_t undefined = s.w.Figure().LastPoint();
    EXPECT_EQ(s.Draw(THighlightNode{s.front, undefined, 1003, 4}), std::make_pair(0, 0));
    EXPECT_EQ(s.Draw(THighlightNode{s.front, 7000, 1003, 4}), std::make_pair(0, 0));
}

TEST(SolidHighlights, ANewDocumentEmptiesTheList) {
    kvtest::TSolidViewTestWin w;
    w.PointXYZ("0", "0", "0");
    w.PointXYZ("1", "0", "0");
    // The nodes are put straight into the list, without the dialog's checks: index 7877 has no
    // point in this figure of two.
    w.Highlights() = ThreeNodes;
    w.ClearDocument();
    EXPECT_TRUE(w.Highlights().empty());
    // A blank document of the model keeps the window's display mode and options.
    w.ViewOptions().mode = SolidModeShown;
    const std::unique_ptr<TDocumentModel> blank = w.SolidViewModel().Blank();
    // The cast to a reference throws if the blank document is of another type, which fails the
    // test. The reference points into the object that blank owns, so blank must outlive it.
    const auto& fresh = dynamic_cast<const TSolidViewModel&>(*blank);
    EXPECT_EQ(fresh.view.mode, SolidModeShown);
    EXPECT_TRUE(fresh.highlights.empty());
}

} // namespace
