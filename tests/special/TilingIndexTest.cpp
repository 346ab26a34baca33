// The Euclidean tilings window draws its figure layer through the figure's index: after
// every item of its menu, and after undo and redo, the picture of a close view drawn
// through the index is the picture drawn looking at every record.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/model/FigureIndex.h"
#include "platform/Bitmap.h"
#include "platform/Clipboard.h"
#include "platform/PaintDc.h"
#include "special/support/TilingTestWin.h"
#include "special/tiling/TilingLibrary.h"
#include "support/IndexedPicture.h"
#include "support/ItemEffect.h"
#include "support/MenuCommands.h"
#include "support/ScriptedMessages.h"

using namespace kv;

namespace {

class TIndexedTilingWin : public kvtest::TTilingTestWin {
public:
    // Switching the index on here makes each window these tests build draw through it, with no
    // setup in the tests.
    TIndexedTilingWin() { FigureIndex()->SetChecked(true); }
    using TFigr10Win::FigureIndex;
    using TFigr10Win::UseFigureIndex;
};

// A preset tiling zoomed in twice: most of it lies beside the view.
void CloseTiling(TIndexedTilingWin& w, int preset) {
    // A failed build returns from this helper alone, skipping the zooms; the calling test carries
    // on.
    ASSERT_EQ(w.LibraryTiling(preset), 0);
    w.Command(kvtest::ZoomInCommand);
    w.Command(kvtest::ZoomInCommand);
    w.SetModified(false);
}

class TilingIndexSweep : public ::testing::TestWithParam<bool> {
protected:
    // The script and the clipboard outlive a single test, so leftover answers or contents would
    // reach the next run.
    void TearDown() override {
        kvtest::Script().Clear();
        Clipboard::Empty();
    }
};

} // namespace

TEST(TilingIndex, AViewChangeKeepsTheIndexAndAPresetBuildsItAgain) {
    TIndexedTilingWin w;
    // The 4-6-12 tiling.
    CloseTiling(w, FirstPresetCommand + 2);
    // Comparing pictures before the count is read lets any build the first drawing needs fall into
    // the baseline.
    ASSERT_EQ(kvtest::PixelsOffTheFreshPicture(w), 0);
    const long built = w.FigureIndex()->Builds();
    // Zooming and panning alter the view but not the figure, so the pictures must match with no
    // further build.
    for (int command : {kvtest::ZoomInCommand, kvtest::PanRightCommand, kvtest::ZoomOutCommand}) {
        w.Command(command);
        EXPECT_EQ(kvtest::PixelsOffTheFreshPicture(w), 0);
    }
    EXPECT_EQ(w.FigureIndex()->Builds(), built);
    ASSERT_EQ(w.LibraryTiling(SquarePresetCommand), 0);
    EXPECT_EQ(kvtest::PixelsOffTheFreshPicture(w), 0);
    // Exactly one more: a baseline of 1 must become 2, even though a picture was also drawn in
    // between.
    EXPECT_EQ(w.FigureIndex()->Builds(), built + 1);
    EXPECT_EQ(w.FigureIndex()->MissedChanges(), 0);
}

TEST_P(TilingIndexSweep, EveryMenuItemLeavesTheIndexedPictureFresh) {
    const bool accept = GetParam();
    std::vector<kvtest::TItem> items;
    {
        // This window only supplies the menu and is gone before the sweep opens its own.
        TIndexedTilingWin probe;
        kvtest::Collect(probe.MenuBar(), "", items);
    }
    // An empty or truncated menu would let the loop pass having tested little; at least 41 items
    // are required.
    ASSERT_GT(items.size(), 40u);
    const std::map<int, const char*> unwatched;
    int checked = 0;
    for (const kvtest::TItem& item : items) {
        SCOPED_TRACE(std::to_string(item.id) + item.path);
        // A fresh window for each item keeps one item's changes out of the next one's result.
        TIndexedTilingWin w;
        CloseTiling(w, SquarePresetCommand);
        kvtest::ChooseNoticed(w, item.id, accept, false, unwatched, checked, [&] { w.Command(item.id); });
        EXPECT_EQ(kvtest::PixelsOffTheFreshPicture(w), 0);
        EXPECT_EQ(w.FigureIndex()->MissedChanges(), 0);
        // The picture is compared after each step, so an index left stale by the item shows up
        // before undo or redo can mask it.
        w.Command(kvtest::UndoCommand);
        EXPECT_EQ(kvtest::PixelsOffTheFreshPicture(w), 0) << "after undo";
        EXPECT_EQ(w.FigureIndex()->MissedChanges(), 0) << "after undo";
        w.Command(kvtest::RedoCommand);
        EXPECT_EQ(kvtest::PixelsOffTheFreshPicture(w), 0) << "after redo";
        EXPECT_EQ(w.FigureIndex()->MissedChanges(), 0) << "after redo";
        w.SetModified(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, TilingIndexSweep, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // The parameter false gives the test name ending in /Cancelled, true
                             // the one ending in /Accepted.
                             return std::string(info.param ? "Accepted" : "Cancelled");
                         });
