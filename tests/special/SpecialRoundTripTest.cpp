// Open then save gives the same bytes in every kind of the special windows that keep
// documents: a document built through the window's own commands (a grown Penrose
// tiling, a dragged, panned and zoomed tiling, Voronoi sites with undo and redo) is
// saved with "Salvar como", opened with "Abrir" in a fresh window and saved again:
// the same file; and that file opened and saved once more is the same file too.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plane/support/PlaneTestWin.h"
#include "special/FigrVWin.h"
#include "special/PenrWin.h"
#include "special/support/TilingTestWin.h"
#include "support/Files.h"
#include "support/ScriptedMessages.h"

using namespace kv;

namespace {

using TRoundTripWin = std::unique_ptr<TFileMsgWin>;

TMouseInfo RoundTripMouse(TPoint p, TMouseButton button, bool left, bool right = false) {
    return kvtest::TPlaneTestWin::Info(p, button, left, right);
}

// A left-button drag between two pixels, through the middle.
void RoundTripDrag(TWindow& w, TPoint from, TPoint to) {
    w.EvLButtonDown(RoundTripMouse(from, TMouseButton::Left, true));
    w.EvMouseMove(RoundTripMouse({(from.x + to.x) / 2, (from.y + to.y) / 2}, TMouseButton::None, true));
    w.EvMouseMove(RoundTripMouse(to, TMouseButton::None, true));
    w.EvLButtonUp(RoundTripMouse(to, TMouseButton::Left, false));
}

class TRoundTripVoronoiWin : public TFigrVWin {
public:
    TRoundTripVoronoiWin() : TFigrVWin(nullptr, "sem nome1.vor") {
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 500, 500});
        SyncView();
    }
    TPoint PixelAt(TVec2 p) const {
        TPoint q;
        WorldToPixel(p, &q);
        return q;
    }
    void RightClick(TVec2 p) { EvRButtonDown(RoundTripMouse(PixelAt(p), TMouseButton::Right, false, true)); }
};

TRoundTripWin MakePenrose(TPenroseKind kind) {
    auto w = std::make_unique<TPenrWin>(
        nullptr, kind == TPenroseKind::Kites ? "sem nome1.kit" : "sem nome1.rho", kind);
    w->SetReadSettings(false);
    w->SetWriteSettings(false);
    w->MoveWindow({0, 0, 600, 500});
    EXPECT_TRUE(w->Create());
    // Set-up puts the window at the placement of its (unread) settings.
    w->MoveWindow({0, 0, 600, 500});
    w->SyncView();
    return w;
}

TPoint PenrosePixel(const TPenrWin& w, TVec2 p) {
    return {static_cast<int>(std::lround(static_cast<double>(w.WorldToPixelX(p.x)))),
            static_cast<int>(std::lround(static_cast<double>(w.WorldToPixelY(p.y))))};
}

// A start pattern grown by clicks on free edges (kites or 72-degree rhombs, then the
// other tile), forced tiles, an undo, Ammann bars and a pan and a zoom.
void GrowPenrose(TFileMsgWin& window) {
    auto& w = static_cast<TPenrWin&>(window);
    ASSERT_TRUE(w.Command(CmPenrosePatternFirstId + 10));
    TPenroseTiling& t = w.Tiling();
    for (int round = 0; round < 8; ++round) {
        w.CentreView(false); // the whole tiling in view, as "Janela" shows it
        for (int16_t e = 0; e <= t.LastEdge(); ++e) {
            if ((t.Edge(e).side[0] < 0) == (t.Edge(e).side[1] < 0)) continue;
            const TVec2 mid = 0.5L * (t.Vertex(t.Edge(e).first) + t.Vertex(t.Edge(e).second));
            if (w.AttachTileAtClick(round % 2, PenrosePixel(w, mid)) == 0) break;
            kvtest::Script().Clear(); // a refused edge says why; the next is tried
        }
    }
    ASSERT_TRUE(w.Command(CmForcedTilesId));
    ASSERT_TRUE(w.Command(kvtest::UndoCommand));
    ASSERT_TRUE(w.Command(CmAmmannFirstId + 2));
    ASSERT_TRUE(w.Command(kvtest::PanRightCommand));
    ASSERT_TRUE(w.Command(kvtest::ZoomInCommand));
    ASSERT_GT(t.LastTile(), 4);
}

// The quadrilateral preset with a dragged corner, panned and zoomed.
void DragEuclideanTiling(TFileMsgWin& window) {
    auto& w = static_cast<kvtest::TTilingTestWin&>(window);
    ASSERT_EQ(w.LibraryTiling(652), 0);
    const TVec2 corner = w.Figure().points[0];
    const TPoint from = w.PixelOf(corner);
    RoundTripDrag(w, from, {from.x + 25, from.y - 15});
    ASSERT_NE(w.Figure().points[0], corner) << "the corner was dragged";
    ASSERT_TRUE(w.Command(kvtest::PanRightCommand));
    ASSERT_TRUE(w.Command(kvtest::ZoomInCommand));
}

// A preset as it is laid, in the view fitted to it.
void LayEuclideanTiling(TFileMsgWin& window) {
    ASSERT_EQ(static_cast<kvtest::TTilingTestWin&>(window).LibraryTiling(642), 0);
}

// The (5, 4, 3) tiling with a dragged vertex, zoomed.
void DragHyperbolicTiling(TFileMsgWin& window) {
    auto& w = static_cast<kvtest::THypTilingTestWin&>(window);
    ASSERT_EQ(w.BuildHyperbolicTiling(5, 4, 3), 0);
    const TVec2 vertex = w.Figure().points[1];
    const TPoint from = w.PixelOf(vertex);
    RoundTripDrag(w, from, {from.x + 30, from.y + 20});
    ASSERT_NE(w.Figure().points[1], vertex) << "the vertex was dragged";
    ASSERT_TRUE(w.Command(kvtest::ZoomInCommand));
}

// Sites added, one dragged and one deleted by the right button, an undo, a redo and
// a second undo left to redo.
void PlaceVoronoiSites(TFileMsgWin& window) {
    auto& w = static_cast<TRoundTripVoronoiWin&>(window);
    for (TVec2 p :
         {TVec2{-2, -1}, TVec2{2, -1}, TVec2{0, 2}, TVec2{-1, 1}, TVec2{1.5L, 1.5L}, TVec2{0, -2.5L}})
        w.RightClick(p);
    RoundTripDrag(w, w.PixelAt({2, -1}), w.PixelAt({2.5L, -1.5L}));
    w.RightClick({-1, 1}); // deleted: its slot stays
    w.UndoRedo(0);
    w.UndoRedo(-1);
    w.UndoRedo(0);
    ASSERT_GE(w.Figure().LastPoint(), 4);
}

TRoundTripWin MakeEuclideanTilingWin() {
    auto w = std::make_unique<kvtest::TTilingTestWin>();
    EXPECT_TRUE(w->Create()); // the set-up lays the starting tiling
    return w;
}

struct TRoundTripKind {
    const char* what;
    const char* ext;
    std::function<TRoundTripWin()> make;
    std::function<void(TFileMsgWin&)> build;
};

const TRoundTripKind RoundTripKinds[] = {
    {"kites", ".kit", [] { return MakePenrose(TPenroseKind::Kites); }, GrowPenrose},
    {"rhombs", ".rho", [] { return MakePenrose(TPenroseKind::Rhombs); }, GrowPenrose},
    {"euclidean tiling, dragged", ".kv2", MakeEuclideanTilingWin, DragEuclideanTiling},
    {"euclidean tiling as laid", ".kv2", MakeEuclideanTilingWin, LayEuclideanTiling},
    {"hyperbolic tiling", ".kvh", [] { return TRoundTripWin(std::make_unique<kvtest::THypTilingTestWin>()); },
     DragHyperbolicTiling},
    {"voronoi", ".vor", [] { return TRoundTripWin(std::make_unique<TRoundTripVoronoiWin>()); },
     PlaceVoronoiSites},
};

kvtest::Bytes SaveThroughTheMenu(TFileMsgWin& w, const std::string& path) {
    kvtest::Script().AnswerFile(path);
    w.Command(CmSaveAsId);
    EXPECT_EQ(w.FileName(), path);
    EXPECT_FALSE(w.IsModified());
    return kvtest::ReadFileBytes(path);
}

void OpenThroughTheMenu(TFileMsgWin& w, const std::string& path) {
    kvtest::Script().Clear();
    kvtest::Script().AnswerFile(path);
    w.Command(CmOpenId);
    EXPECT_EQ(w.FileName(), path);
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0) << "opened without a word";
}

} // namespace

TEST(SpecialRoundTrip, ABuiltDocumentSavedOpenedAndSavedAgainIsTheSameFile) {
    QTemporaryDir dir;
    for (const TRoundTripKind& kind : RoundTripKinds) {
        SCOPED_TRACE(kind.what);
        kvtest::Script().Clear();
        auto path = [&](const char* name) {
            return dir.filePath(QString("%1 %2%3").arg(kind.what, name, kind.ext)).toStdString();
        };
        TRoundTripWin writer = kind.make();
        kind.build(*writer);
        const kvtest::Bytes saved = SaveThroughTheMenu(*writer, path("built"));
        ASSERT_GT(saved.size(), 100u);

        TRoundTripWin reader = kind.make();
        OpenThroughTheMenu(*reader, path("built"));
        const kvtest::Bytes again = SaveThroughTheMenu(*reader, path("again"));
        EXPECT_EQ(again.size(), saved.size());
        EXPECT_EQ(kvtest::FirstDifference(again, saved), saved.size()) << "built, opened and saved";

        TRoundTripWin third = kind.make();
        OpenThroughTheMenu(*third, path("again"));
        const kvtest::Bytes once = SaveThroughTheMenu(*third, path("once more"));
        EXPECT_EQ(kvtest::FirstDifference(once, again), again.size()) << "opened and saved";
        kvtest::Script().Clear();
    }
}
