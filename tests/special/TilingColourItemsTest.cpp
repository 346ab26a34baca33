// "&Outros > &Cores" of the three tilings windows, each on a tiling it has built: every
// item opens the colour picker on its own slot, under the slot's title, and a colour
// picked there is the slot's colour from then on.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ColWin.h"
#include "framework/OLMWin.h"
#include "platform/Bitmap.h"
#include "platform/PaintDc.h"
#include "special/support/TilingTestWin.h"
#include "support/MenuCommands.h"

using namespace kv;

namespace {

struct TTilingKind {
    const char* name;
    std::function<std::unique_ptr<TOLMWin>()> make;
    std::vector<int> colourItems; // the ids of "&Outros > &Cores", in menu order
};

const TTilingKind TilingKinds[] = {
    {"Classicos",
     [] {
         auto w = std::make_unique<kvtest::TTilingTestWin>();
         EXPECT_EQ(w->LibraryTiling(SquarePresetCommand), 0);
         return w;
     },
     {200, 213}},
    {"Hiperbolica",
     [] {
         auto w = std::make_unique<kvtest::THypTilingTestWin>();
         EXPECT_EQ(w->BuildHyperbolicTiling(5, 4, 3), 0);
         return w;
     },
     {200, 210, 205, 213}},
    {"Esferica",
     [] {
         auto w = std::make_unique<kvtest::TSphTilingTestWin>();
         EXPECT_EQ(w->BuildSphericalTiling(1, 0), 0);
         EXPECT_GE(w->Figure().LastPoint(), 0);
         return w;
     },
     {200, 214, 211, 205, 213}},
};

// A client point of the picker that picks `index`.
bool PointPicking(const TColWin& picker, int index, int& x, int& y) {
    for (y = 0; y < 400; ++y)
        for (x = 0; x < 400; ++x)
            if (picker.ColorAt(x, y) == index) return true;
    return false;
}

class TilingColourItems : public ::testing::TestWithParam<TTilingKind> {};

TEST_P(TilingColourItems, EachOpensThePickerOnItsSlotAndAPickColoursIt) {
    std::unique_ptr<TOLMWin> w = GetParam().make();
    std::vector<kvtest::TItem> items;
    kvtest::Collect(w->MenuBar(), "", items);
    std::vector<int> colourItems;
    for (const kvtest::TItem& item : items)
        if (item.path.find(" > &Outros > &Cores > ") == 0) colourItems.push_back(item.id);
    EXPECT_EQ(colourItems, GetParam().colourItems);

    for (int id : colourItems) {
        SCOPED_TRACE(id);
        const int slot = id - CmColorSlotFirstId;
        w->HideColorWindow();
        w->UpdateMenuEnables();
        ASSERT_TRUE(w->Command(id));
        ASSERT_TRUE(w->IsColorWindowOpen());
        TColWin& picker = *w->ColorWindow();
        EXPECT_EQ(picker.EditedIndex(), &w->Colors().indices[slot]);
        EXPECT_FALSE(w->Colors().titles[slot].empty());
        EXPECT_EQ(picker.Caption(), w->Colors().titles[slot]);
        // Painted as the screen shows it; then a colour the slot does not hold yet.
        TBitmap screen(600, 600);
        picker.Paint(*MakeBitmapDc(screen));
        const int wanted = w->Colors().indices[slot] == 7 ? 9 : 7;
        int x = 0, y = 0;
        ASSERT_TRUE(PointPicking(picker, wanted, x, y));
        TMouseInfo m;
        m.x = x;
        m.y = y;
        m.button = TMouseButton::Left;
        m.leftDown = true;
        picker.EvLButtonDown(m);
        EXPECT_EQ(w->Colors().indices[slot], wanted);
    }
    w->HideColorWindow();
}

INSTANTIATE_TEST_SUITE_P(Windows, TilingColourItems, ::testing::ValuesIn(TilingKinds),
                         [](const ::testing::TestParamInfo<TTilingKind>& info) { return info.param.name; });

} // namespace
