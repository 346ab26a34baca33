// The solid window's edge list follows its faces wherever they change — a commit, undo,
// redo, steps given back, a document cleared or read, a slow replay — with no paint
// between; the paints only read it, so two paints leave it, and the picture, as they
// were.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/commands/ReplayCommands.h"
#include "platform/Bitmap.h"
#include "platform/PaintDc.h"
#include "solid/model/Edges.h"
#include "solidview/FigrRWin.h"
#include "solidview/support/SolidWinRig.h"
#include "support/PaintTwice.h"

namespace kv {
namespace {

// The window's edge pairs, in their order.
std::vector<std::pair<int16_t, int16_t>> EdgeListKept(TFigrRWin& w) {
    std::vector<std::pair<int16_t, int16_t>> pairs;
    const TEdgeList& edges = w.SolidModel().edges;
    for (int i = 0; i < edges.Count(); ++i)
        pairs.emplace_back(edges[i].first, edges[i].second);
    return pairs;
}

// The pairs a fresh list built from the faces as they stand holds.
std::vector<std::pair<int16_t, int16_t>> EdgeListFresh(TFigrRWin& w) {
    TEdgeList fresh;
    BuildEdgeList(w.Figure(), fresh);
    std::vector<std::pair<int16_t, int16_t>> pairs;
    for (int i = 0; i < fresh.Count(); ++i)
        pairs.emplace_back(fresh[i].first, fresh[i].second);
    return pairs;
}

class TEdgeListWin : public TFigrRWin {
public:
    explicit TEdgeListWin(const char* name) : TFigrRWin(nullptr, name) {
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 300, 200});
        SyncView();
    }
};

TEST(SolidEdgeList, FollowsTheFacesWithoutAPaint) {
    const std::string path =
        (std::filesystem::path(::testing::TempDir()) /
         ("solid_edges_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".kv3"))
            .string();
    TEdgeListWin w("arestas.kv3");
    // A cube, then a smaller one: 12 edges, then 24.
    ASSERT_EQ(w.AddLibrarySolidStep(317, "2", -1, false), 0);
    EXPECT_EQ(EdgeListKept(w).size(), 12u);
    EXPECT_EQ(EdgeListKept(w), EdgeListFresh(w));
    ASSERT_EQ(w.AddLibrarySolidStep(317, "1/3", 5, false), 0);
    EXPECT_EQ(EdgeListKept(w).size(), 24u);
    EXPECT_EQ(EdgeListKept(w), EdgeListFresh(w));
    ASSERT_TRUE(w.UndoRedo(0));
    EXPECT_EQ(EdgeListKept(w).size(), 12u) << "undo";
    EXPECT_EQ(EdgeListKept(w), EdgeListFresh(w)) << "undo";
    ASSERT_TRUE(w.UndoRedo(-1));
    EXPECT_EQ(EdgeListKept(w).size(), 24u) << "redo";
    EXPECT_EQ(EdgeListKept(w), EdgeListFresh(w)) << "redo";

    // Two paints read it and leave it.
    const std::vector<std::pair<int16_t, int16_t>> kept = EdgeListKept(w);
    const kvtest::TTwoPaints t = kvtest::PaintTwice(w);
    EXPECT_TRUE(t.drawn);
    EXPECT_TRUE(t.samePicture);
    EXPECT_EQ(t.between, t.before);
    EXPECT_EQ(t.after, t.before);
    EXPECT_EQ(EdgeListKept(w), kept);

    // A document written and read into another window brings its edges with it.
    w.SetFileName(path);
    ASSERT_TRUE(w.WriteBody());
    TEdgeListWin r("lida.kv3");
    r.SetFileName(path);
    ASSERT_EQ(r.ReadDocument(), 0);
    r.DiscardFile();
    EXPECT_EQ(EdgeListKept(r), kept) << "read";

    // A cleared document has none.
    w.ClearDocument();
    EXPECT_TRUE(EdgeListKept(w).empty()) << "cleared";
    std::filesystem::remove(path);
}

TEST(SolidEdgeList, AStepGivenBackLeavesTheEdgesOfTheFacesThatStay) {
    TEdgeListWin w("devolvida.kv3");
    ASSERT_EQ(w.AddLibrarySolidStep(317, "2", -1, false), 0);
    const std::vector<std::pair<int16_t, int16_t>> before = EdgeListKept(w);
    {
        // A second cube run, shown as a committed step shows, then given back.
        TStepTransaction t = w.BeginSteps();
        ASSERT_EQ(w.AddLibrarySolidStep(317, "1/3", 5, false), 0);
        EXPECT_EQ(EdgeListKept(w).size(), 24u);
    }
    EXPECT_EQ(EdgeListKept(w), before);
    EXPECT_EQ(EdgeListKept(w), EdgeListFresh(w));
}

// A slow replay (run without pauses: the window is not on the screen) ends on the
// figure it began with: its scene and edges follow the whole history again, whatever
// step its last picture showed.
TEST(SolidEdgeList, ASlowReplayEndsOnThePictureItBeganWith) {
    const std::string path =
        (std::filesystem::path(::testing::TempDir()) /
         ("solid_slow_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".kv3"))
            .string();
    {
        kvtest::TSolidRigWin writer;
        kvtest::SolidSampleFigure(writer.Cleared());
        writer.SetFileName(path);
        ASSERT_TRUE(writer.WriteBody());
    }
    kvtest::TSolidRigWin w;
    w.Cleared();
    w.SetFileName(path);
    ASSERT_EQ(w.ReadDocument(), 0);
    w.DiscardFile();
    const TWindowRect client = w.ClientRect();
    TBitmap before(client.width, client.height), after(client.width, client.height);
    w.InvalidateBuffer(0);
    w.Paint(*MakeBitmapDc(before));
    const std::string state = kvtest::PaintStateDigest(w);
    ASSERT_TRUE(w.CommandIfEnabled(TReplayCommands::CmSlowReplayId));
    EXPECT_EQ(EdgeListKept(w), EdgeListFresh(w));
    w.InvalidateBuffer(0);
    w.Paint(*MakeBitmapDc(after));
    EXPECT_TRUE(before.Image() == after.Image());
    EXPECT_EQ(kvtest::PaintStateDigest(w), state);
    std::filesystem::remove(path);
}

} // namespace
} // namespace kv
