#include <gtest/gtest.h>

#include "engine/dialogs/FillDlg.h"
#include "plane/support/PlaneTestWin.h"

using namespace kv;
using kvtest::TPlaneTestWin;

namespace {

constexpr int FillRegionsCommand = 788;

} // namespace

// The tiling lays down its filled tiles itself: a shown fill dialog lists them at once,
// a hidden one waits until it is shown again.
TEST(TilingFillDialog, AShownFillDialogListsTheNewTiles) {
    for (bool halfPlane : {false, true}) {
        SCOPED_TRACE(halfPlane ? "half-plane" : "disk");
        TPlaneTestWin w(true, halfPlane);
        ASSERT_TRUE(w.Command(FillRegionsCommand));
        TFillDlg* fill = w.FillDialog();
        ASSERT_NE(fill, nullptr);
        ASSERT_EQ(fill->ItemCount(FillRegionListId), 0);
        ASSERT_EQ(w.RunStep(30, {5, 4, 3, 0}, "ladrilho"), 0);
        ASSERT_EQ(w.Figure().fillRegions.Count(), 5);
        EXPECT_EQ(fill->ItemCount(FillRegionListId), 5);
    }
}

TEST(TilingFillDialog, AHiddenFillDialogCatchesUpWhenShown) {
    TPlaneTestWin w(true);
    ASSERT_TRUE(w.Command(FillRegionsCommand));
    TFillDlg* fill = w.FillDialog();
    ASSERT_NE(fill, nullptr);
    fill->Hide();
    ASSERT_EQ(w.RunStep(30, {7, 3, 2, 0}, "ladrilho"), 0);
    EXPECT_EQ(fill->ItemCount(FillRegionListId), 0);
    ASSERT_TRUE(w.Command(FillRegionsCommand));
    EXPECT_EQ(fill->ItemCount(FillRegionListId), 7);
}
