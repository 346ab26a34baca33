// A solid window painted twice draws the same picture and changes nothing. The cube's
// far corner is hidden unless the mode shows hidden lines: the window flags it where
// the eye, the points or the mode change, before any paint, and the paints only read
// the flags. A scroll of the coordinates dialog waiting for its timer is not taken by
// a paint either.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/OLMPrint.h"
#include "platform/DcRecording.h"
#include "solidview/FigrRWin.h"
#include "solidview/dialogs/CoordDlg.h"
#include "solidview/support/SolidViewTestWin.h"
#include "solidview/support/SolidWinRig.h"
#include "support/PaintTwice.h"

namespace kv {
namespace {

TEST(SolidPaintTwice, PaintingTwiceDrawsTheSamePictureAndChangesNothing) {
    struct TCase {
        int16_t mode;
        uint8_t cornerSeen;
    };
    // Hidden lines shown: every point is seen.
    const TCase cases[] = {{SolidModePainted, 0}, {SolidModeDotted, 0}, {SolidModeShown, 1}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.mode);
        kvtest::TSolidViewTestWin w;
        w.UnitCube();
        ASSERT_EQ(w.PointXYZ("3", "3", "3"), 0);
        w.Look({6, 8, 6}, {0.5L, 0.5L, 0.5L});
        w.SetDisplayMode(c.mode);
        // The corner at the origin lies behind the cube; the others of the top face
        // and the point beside it are seen.
        EXPECT_EQ(w.Figure().visible[0], c.cornerSeen);
        EXPECT_EQ(w.Figure().visible[7], 1);
        EXPECT_EQ(w.Figure().visible[8], 1);
        const kvtest::TTwoPaints t = kvtest::PaintTwice(w);
        EXPECT_TRUE(t.drawn);
        EXPECT_TRUE(t.samePicture);
        EXPECT_EQ(t.between, t.before);
        EXPECT_EQ(t.after, t.before);
    }
}

TEST(SolidPaintTwice, APendingCoordinateScrollWaitsForItsTimer) {
    TFigrRWin w(nullptr, "rolagem.kv3");
    w.SetReadSettings(false);
    w.SetWriteSettings(false);
    w.MoveWindow({0, 0, 300, 200});
    w.SyncView();
    ASSERT_EQ(w.DialogCommands().DoPointByXYZ("0", "0", "0", "", 1), 0);
    ASSERT_EQ(w.DialogCommands().DoPointByXYZ("4", "2", "1", "", 1), 0);
    ASSERT_EQ(w.DialogCommands().DoPointByXYZ("1", "1", "1", "", 1), 0);
    w.ShowCoordDialog(2);
    TCoordDlg* dlg = w.CoordDialog();
    ASSERT_NE(dlg, nullptr);
    dlg->UserScroll(CoordScrollId, 80);
    ASSERT_TRUE(dlg->ScrollPending());
    const kvtest::TTwoPaints t = kvtest::PaintTwice(w);
    EXPECT_TRUE(t.drawn);
    EXPECT_TRUE(t.samePicture);
    EXPECT_EQ(t.between, t.before);
    EXPECT_EQ(t.after, t.before);
    EXPECT_TRUE(dlg->ScrollPending());
    // The scroll's end takes it, and moves the point.
    dlg->UserEndScroll(CoordScrollId);
    EXPECT_FALSE(dlg->ScrollPending());
    EXPECT_NE(kvtest::PaintStateDigest(w), t.before);
}

// A drag by the coordinates dialog projects the points and judges them once, with the
// replay: a full redraw of the scene afterwards finds the same places, flags and picture.
TEST(SolidPaintTwice, ADragByTheCoordinatesDialogLeavesWhatARedrawOfTheSceneGives) {
    TFigrRWin w(nullptr, "arrasto.kv3");
    w.SetReadSettings(false);
    w.SetWriteSettings(false);
    w.MoveWindow({0, 0, 300, 200});
    w.SyncView();
    // A rhombicosidodecahedron of edge 2 and a point above it, dragged across it.
    ASSERT_EQ(w.AddLibrarySolidStep(325, "2", -1, false), 0);
    ASSERT_EQ(w.DialogCommands().DoPointByXYZ("0", "0", "6", "", 1), 0);
    const int point = w.Figure().LastPoint();
    w.ShowCoordDialog(point);
    TCoordDlg* dlg = w.CoordDialog();
    ASSERT_NE(dlg, nullptr);
    for (const int mode : {SolidModeDotted, SolidModePainted}) {
        w.SetDisplayMode(static_cast<int16_t>(mode));
        for (const int pos : {10, 50, 90}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", position " << pos);
            dlg->UserScroll(CoordScrollId, pos);
            dlg->UserEndScroll(CoordScrollId);
            const std::string dragged = kvtest::PaintStateDigest(w);
            const kv::TWindowRect client = w.ClientRect();
            TBitmap afterDrag(client.width, client.height), afterRedraw(client.width, client.height);
            w.InvalidateBuffer(0);
            w.Paint(*MakeBitmapDc(afterDrag));
            w.RedrawScene(false);
            EXPECT_EQ(kvtest::PaintStateDigest(w), dragged);
            w.InvalidateBuffer(0);
            w.Paint(*MakeBitmapDc(afterRedraw));
            EXPECT_TRUE(afterDrag.Image() == afterRedraw.Image());
        }
    }
}

// What a printout draws with while it draws: the screen's pixel places and visible
// flags stay as they were (a paint meanwhile, let through by a key poll, would draw
// from them), and so do they after it. A device context of the test looks at them at
// every line, area and text the printout puts on it.
class TScreenTablesProbeDc : public TRecordingDc {
public:
    explicit TScreenTablesProbeDc(const TFigureModel& f)
        : x_(f.screenX.data()), y_(f.screenY.data()), visible_(f.visible.data()), count_(f.LastPoint() + 1),
          keptX_(x_, x_ + count_), keptY_(y_, y_ + count_), keptVisible_(visible_, visible_ + count_) {}
    int looks = 0, changed = 0;

protected:
    void Look() {
        ++looks;
        changed += !std::equal(x_, x_ + count_, keptX_.begin()) ||
                   !std::equal(y_, y_ + count_, keptY_.begin()) ||
                   !std::equal(visible_, visible_ + count_, keptVisible_.begin());
    }
    void DoPolyline(const TPoint* points, int count) override {
        Look();
        TRecordingDc::DoPolyline(points, count);
    }
    void DoPolygon(const TPoint* points, int count) override {
        Look();
        TRecordingDc::DoPolygon(points, count);
    }
    void DoTextOut(int x, int y, std::string_view bytes) override {
        Look();
        TRecordingDc::DoTextOut(x, y, bytes);
    }

private:
    const int32_t *x_, *y_;
    const uint8_t* visible_;
    int count_;
    std::vector<int32_t> keptX_, keptY_;
    std::vector<uint8_t> keptVisible_;
};

TEST(SolidPaintTwice, APrintoutDrawsFromTablesOfItsOwn) {
    for (int16_t mode : {SolidModePainted, SolidModeDotted, SolidModeShown}) {
        SCOPED_TRACE(mode);
        kvtest::TSolidRigWin w;
        w.Cleared();
        kvtest::SolidSampleFigure(w);
        w.SetDisplayMode(mode);
        const kvtest::TTwoPaints before = kvtest::PaintTwice(w);
        TScreenTablesProbeDc dc(w.Figure());
        TOLMPrintout printout("folha", &w);
        ASSERT_TRUE(printout.PrintPage(dc));
        w.RestoreScreenArea();
        EXPECT_GT(dc.looks, 0);
        EXPECT_EQ(dc.changed, 0) << "of " << dc.looks << " looks";
        EXPECT_EQ(kvtest::PaintStateDigest(w), before.after);
    }
}

} // namespace
} // namespace kv
