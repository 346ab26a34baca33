// The figure's index the Euclidean figure layer draws through on the screen: it is
// built from the figure alone, kept while only the view changes, and never stale:
// whatever changed the figure (a menu command, undo and redo, a drag, a document read
// in), the picture drawn through the index is the picture drawn looking at every record,
// and the change was counted where it was made (the checked index catches one that
// was not).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "engine/model/FigureIndex.h"
#include "engine/model/StepTypes.h"
#include "plane/support/PlaneTestWin.h"
#include "platform/Bitmap.h"
#include "platform/Clipboard.h"
#include "platform/PaintDc.h"
#include "platform/PolledKeys.h"
#include "support/IndexedPicture.h"
#include "support/ItemEffect.h"
#include "support/MenuCommands.h"
#include "support/ScriptedMessages.h"
#include "view/GridWin.h"
#include "view/MouseModes.h"
#include "view/OLMWing.h"

using namespace kv;

namespace {

class TIndexedPlaneWin : public kvtest::TPlaneTestWin {
public:
    TIndexedPlaneWin() { FigureIndex()->SetChecked(true); }
    using TFigr10Win::FigureIndex;
    using TFigr10Win::UseFigureIndex;
    void Press(TPoint p) { EvLButtonDown(Info(p, TMouseButton::Left, true)); }
    void MoveTo(TPoint p) { EvMouseMove(Info(p, TMouseButton::None, true)); }
    void Release(TPoint p) { EvLButtonUp(Info(p, TMouseButton::Left, false)); }
    // The view centred there with those half sizes, as a pan and zoom would leave it.
    void LookAt(TVec2 centre, Real halfWidth, Real halfHeight) {
        MutableView().SetViewCentreHalf(centre.x, centre.y, halfWidth, halfHeight, false);
        SyncView();
        InvalidateBuffer(0);
    }
};

constexpr int IndexLatticeSide = 9;

// A lattice of free points 1 apart about the origin, joined to their right and upper
// neighbours, with a filled triangle in every other square: a figure much larger
// than the close view the tests draw.
void IndexLattice(TIndexedPlaneWin& w) {
    TFigureModel& f = w.Figure();
    const int n = IndexLatticeSide;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            f.points[f.LastPoint() + 1] = {static_cast<Real>(2 * (i - n / 2)),
                                           static_cast<Real>(2 * (j - n / 2))};
            ASSERT_EQ(w.RunStep(StepTypeFreePoint, {w.FreeLabelCode()}), 0);
        }
    const auto at = [](int i, int j) { return static_cast<int16_t>(j * IndexLatticeSide + i); };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            if (i + 1 < n) ASSERT_EQ(w.RunStep(StepTypeSegment, {at(i, j), at(i + 1, j), 0, 0, 0}), 0);
            if (j + 1 < n) ASSERT_EQ(w.RunStep(StepTypeSegment, {at(i, j), at(i, j + 1), 0, 0, 0}), 0);
            if (i + 1 < n && j + 1 < n && (i + j) % 2 == 0) {
                TFillRegion r;
                std::fill(std::begin(r.points), std::end(r.points), int16_t{-1});
                r.points[0] = at(i, j);
                r.points[1] = at(i + 1, j);
                r.points[2] = at(i + 1, j + 1);
                r.colour = static_cast<int16_t>(2 + (i + j) % 5);
                f.fillRegions.InsertAt(r, f.fillRegions.Count());
            }
        }
    w.SetModified(false);
}

// The lattice in a window zoomed in twice: most of it lies beside the view.
void CloseLatticeWindow(TIndexedPlaneWin& w) {
    IndexLattice(w);
    w.Command(CmZoomInId);
    w.Command(CmZoomInId);
    w.Command(CmPanRightId);
}

// Whether the window's picture shows more than its background.
bool DrawsSomething(TIndexedPlaneWin& w) {
    const TWindowRect client = w.ClientRect();
    TBitmap picture(client.width, client.height);
    w.InvalidateBuffer(0);
    w.Paint(*MakeBitmapDc(picture));
    std::set<uint32_t> colours;
    for (int y = 0; y < picture.Height(); y += 3)
        for (int x = 0; x < picture.Width(); x += 3)
            colours.insert(picture.Pixel(x, y));
    return colours.size() > 2;
}

class FigureIndexSweep : public ::testing::TestWithParam<bool> {
protected:
    void TearDown() override {
        kvtest::Script().Clear();
        Clipboard::Empty();
    }
};

} // namespace

TEST(FigureIndex, OnlyAChangeOfTheFigureBuildsItAgain) {
    TIndexedPlaneWin w;
    CloseLatticeWindow(w);
    ASSERT_TRUE(DrawsSomething(w));
    const long built = w.FigureIndex()->Builds();
    ASSERT_EQ(built, 1);
    // Each view command redraws every layer: the index stays.
    for (int command : {CmZoomInId, CmPanUpId, CmPanLeftId, CmZoomOutId, CmZoomOutId, CmZoomOutId}) {
        SCOPED_TRACE(command);
        w.Command(command);
        EXPECT_EQ(kvtest::PixelsOffTheFreshPicture(w), 0);
        EXPECT_EQ(w.FigureIndex()->Builds(), built);
    }
    // A step changes the figure: the next drawing builds the index again, once.
    ASSERT_EQ(w.RunStep(StepTypeSegment, {0, IndexLatticeSide * IndexLatticeSide - 1, 0, 0, 0}), 0);
    EXPECT_EQ(kvtest::PixelsOffTheFreshPicture(w), 0);
    EXPECT_EQ(w.FigureIndex()->Builds(), built + 1);
    EXPECT_EQ(kvtest::PixelsOffTheFreshPicture(w), 0);
    EXPECT_EQ(w.FigureIndex()->Builds(), built + 1);
    // A figure that changes before every drawing (as a drag's does) builds the index
    // once, and again only once it stands for a drawing.
    for (int k = 0; k < 4; ++k) {
        ASSERT_EQ(
            w.RunStep(StepTypeSegment, {static_cast<int16_t>(k), static_cast<int16_t>(40 + k), 0, 0, 0}), 0);
        ASSERT_TRUE(DrawsSomething(w));
    }
    EXPECT_EQ(w.FigureIndex()->Builds(), built + 2);
    ASSERT_TRUE(DrawsSomething(w));
    EXPECT_EQ(w.FigureIndex()->Builds(), built + 3);
    ASSERT_TRUE(DrawsSomething(w));
    EXPECT_EQ(w.FigureIndex()->Builds(), built + 3);
    EXPECT_EQ(w.FigureIndex()->MissedChanges(), 0);
}

// A write of the tables that nobody counted as a change of the figure: an unchecked
// index is consulted stale (the picture shows it) until a change is counted; a checked
// one catches the write at the next drawing, counts the miss and draws the fresh picture.
TEST(FigureIndex, AnUncountedChangeIsDrawnStaleUncheckedAndCaughtChecked) {
    struct TCase {
        const char* what;
        std::function<void(TFigureModel&, TVec2 centre)> uncounted;
    } cases[] = {
        {"a far point moved into the view", [](TFigureModel& f, TVec2 centre) { f.points[0] = centre; }},
        {"a segment given far ends in the view",
         [](TFigureModel& f, TVec2 centre) {
             const int far = IndexLatticeSide * IndexLatticeSide - 1;
             TSegmentRec& r = f.segments[0];
             r.points[0] = static_cast<int16_t>(far);
             r.points[1] = static_cast<int16_t>(far - 1);
             f.points[far] = centre;
             f.points[far - 1] = centre + TVec2{0.3L, 0.2L};
         }},
        {"a far region given corners in the view",
         [](TFigureModel& f, TVec2 centre) {
             const TFillRegion& region = f.fillRegions.regions[0];
             for (int k = 0; k < 3; ++k)
                 f.points[region.points[k]] = centre + TVec2{0.2L * k, 0.25L * (k == 2)};
         }},
        {"a far region's corners swapped for corners in the view",
         [](TFigureModel& f, TVec2 centre) {
             const int far = IndexLatticeSide * IndexLatticeSide - 1;
             TFillRegion& region = f.fillRegions.regions[0];
             for (int k = 0; k < 3; ++k) {
                 region.points[k] = static_cast<int16_t>(far - k);
                 f.points[far - k] = centre + TVec2{0.2L * k, 0.25L * (k == 2)};
             }
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        {
            TIndexedPlaneWin w;
            w.FigureIndex()->SetChecked(false);
            CloseLatticeWindow(w);
            ASSERT_EQ(kvtest::PixelsOffTheFreshPicture(w), 0);
            c.uncounted(w.Figure(), w.ViewState().centre);
            EXPECT_GT(kvtest::PixelsOffTheFreshPicture(w), 0) << "the stale index was not consulted";
            w.Figure().NoteChange();
            EXPECT_EQ(kvtest::PixelsOffTheFreshPicture(w), 0);
        }
        TIndexedPlaneWin w;
        CloseLatticeWindow(w);
        ASSERT_EQ(kvtest::PixelsOffTheFreshPicture(w), 0);
        ASSERT_EQ(w.FigureIndex()->MissedChanges(), 0);
        c.uncounted(w.Figure(), w.ViewState().centre);
        EXPECT_EQ(kvtest::PixelsOffTheFreshPicture(w), 0);
        EXPECT_EQ(w.FigureIndex()->MissedChanges(), 1);
    }
}

TEST(FigureIndex, ADragAndADocumentReadInLeaveTheIndexedPictureFresh) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string saved = dir.filePath("grade.kv2").toStdString();
    {
        TIndexedPlaneWin writer;
        IndexLattice(writer);
        writer.Figure().fillRegions.Remove(0);
        writer.SetFileName(saved);
        ASSERT_TRUE(writer.WriteBody());
    }
    TIndexedPlaneWin w;
    CloseLatticeWindow(w);
    ASSERT_EQ(kvtest::PixelsOffTheFreshPicture(w), 0);
    // A free point beside the close view dragged into it, painted at every move: the
    // whole lattice is in view for the drag, and the close view is looked at again.
    const TViewState close = w.ViewState();
    const auto inClose = [&close](TVec2 p) {
        return p.x >= close.xmin && p.x <= close.xmax && p.y >= close.ymin && p.y <= close.ymax;
    };
    w.OptionCommands().CmMouseMode(MouseModeDragPoints);
    w.LookAt({0, 0}, IndexLatticeSide + 1, IndexLatticeSide + 1);
    const TWindowRect client = w.ClientRect();
    int16_t dragged = -1;
    for (int16_t i = 0; i <= w.Figure().LastPoint(); ++i) {
        const TVec2 p = w.Figure().points[i];
        const TPoint pixel = w.PixelOf(p);
        if (inClose(p) || pixel.x < 10 || pixel.y < 10 || pixel.x > client.width - 10 ||
            pixel.y > client.height - 10)
            continue;
        if (dragged < 0 ||
            Vec2Distance(&p, &close.centre) < Vec2Distance(&w.Figure().points[dragged], &close.centre))
            dragged = i;
    }
    ASSERT_GE(dragged, 0);
    const TVec2 target =
        close.centre + TVec2{0.05L * (close.xmax - close.xmin), 0.1L * (close.ymax - close.ymin)};
    const TPoint from = w.PixelOf(w.Figure().points[dragged]), to = w.PixelOf(target);
    w.Press(from);
    for (int k = 1; k <= 3; ++k) {
        w.MoveTo({from.x + (to.x - from.x) * k / 3, from.y + (to.y - from.y) * k / 3});
        EXPECT_EQ(kvtest::PixelsOffTheFreshPicture(w), 0) << "move " << k;
        EXPECT_EQ(w.FigureIndex()->MissedChanges(), 0) << "move " << k;
    }
    w.Release(to);
    EXPECT_EQ(kvtest::PixelsOffTheFreshPicture(w), 0);
    w.LookAt(close.centre, close.halfWidth, close.halfHeight);
    // The drag did its work: the point is in the close view now.
    EXPECT_TRUE(inClose(w.Figure().points[dragged]));
    EXPECT_EQ(kvtest::PixelsOffTheFreshPicture(w), 0);
    EXPECT_EQ(w.FigureIndex()->MissedChanges(), 0);
    // Another figure read in, in place of this one.
    w.SetFileName(saved);
    ASSERT_EQ(w.ReadDocument(), 0);
    EXPECT_EQ(kvtest::PixelsOffTheFreshPicture(w), 0);
    EXPECT_EQ(w.Figure().fillRegions.Count(), (IndexLatticeSide - 1) * (IndexLatticeSide - 1) / 2 - 1);
    EXPECT_EQ(w.FigureIndex()->MissedChanges(), 0);
}

// An animation's frames: each replays the figure and draws it, as the screen does while
// the loop runs; a point that follows the animation variable crosses the close view
// with its segment, and every frame's picture through the index is the fresh one.
class TAnimatedIndexWin : public TIndexedPlaneWin {
public:
    void RenderFrame() override {
        TIndexedPlaneWin::RenderFrame();
        off.push_back(kvtest::PixelsOffTheFreshPicture(*this));
        missed.push_back(FigureIndex()->MissedChanges());
        xs.push_back(Figure().points[Figure().LastPoint()].x);
        if (off.size() == 4) PushPolledKey({'S', 0}, this);
    }
    std::vector<int> off;
    std::vector<long> missed;
    std::vector<Real> xs;
};

TEST(FigureIndex, AnAnimationFrameLeavesTheIndexedPictureFresh) {
    ClearPolledKeys();
    TAnimatedIndexWin w;
    CloseLatticeWindow(w);
    w.AnimSettings().speed = 1;
    // Steps of a hundredth of the range: the point moves 4 to the right at each frame,
    // from beside the close view across it and out again.
    w.Expr().AnimVar(0) = {0, 0, 1};
    ASSERT_EQ(w.RunStep(StepTypePointByCoordinates, {}, "400*#-6", "0.5"), 0);
    const int16_t moving = static_cast<int16_t>(w.Figure().LastPoint());
    ASSERT_EQ(w.RunStep(StepTypeSegment, {moving, 0, 0, 0, 0}), 0);
    ASSERT_EQ(kvtest::PixelsOffTheFreshPicture(w), 0);
    w.Animate(0, false);
    ClearPolledKeys();
    ASSERT_EQ(w.off.size(), 4u);
    for (size_t k = 0; k < w.off.size(); ++k) {
        EXPECT_EQ(w.off[k], 0) << "frame " << k;
        EXPECT_EQ(w.missed[k], 0) << "frame " << k;
        // The frames did their work: the point moved at each.
        if (k > 0) EXPECT_NE(w.xs[k], w.xs[k - 1]) << "frame " << k;
    }
}

// Every item of the plane menu, on the lattice seen close: whatever it did, the picture
// through the index is the fresh one, and again after undo and after redo.
TEST_P(FigureIndexSweep, EveryMenuItemLeavesTheIndexedPictureFresh) {
    const bool accept = GetParam();
    std::vector<kvtest::TItem> items;
    {
        TIndexedPlaneWin probe;
        kvtest::Collect(probe.MenuBar(), "", items);
    }
    ASSERT_GT(items.size(), 40u);
    // The coasters run until a key.
    const std::set<int> skipped = {7778};
    const std::map<int, const char*> unwatched;
    int checked = 0;
    for (const kvtest::TItem& item : items) {
        if (skipped.count(item.id)) continue;
        SCOPED_TRACE(std::to_string(item.id) + item.path);
        TIndexedPlaneWin w;
        CloseLatticeWindow(w);
        ASSERT_EQ(kvtest::PixelsOffTheFreshPicture(w), 0);
        kvtest::ChooseNoticed(w, item.id, accept, false, unwatched, checked, [&] { w.Command(item.id); });
        EXPECT_EQ(kvtest::PixelsOffTheFreshPicture(w), 0);
        EXPECT_EQ(w.FigureIndex()->MissedChanges(), 0);
        w.Command(98);
        EXPECT_EQ(kvtest::PixelsOffTheFreshPicture(w), 0) << "after undo";
        EXPECT_EQ(w.FigureIndex()->MissedChanges(), 0) << "after undo";
        w.Command(94);
        EXPECT_EQ(kvtest::PixelsOffTheFreshPicture(w), 0) << "after redo";
        EXPECT_EQ(w.FigureIndex()->MissedChanges(), 0) << "after redo";
        w.SetModified(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, FigureIndexSweep, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Accepted" : "Cancelled");
                         });
