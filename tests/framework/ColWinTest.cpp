/*
 * Drives the colour picker without showing it in most tests: a click is handed straight to the
 * button handler, and painting goes to a bitmap whose pixels are read back. The picker writes a
 * chosen colour index into a slot its owner lends it, then reports the slot's callback code to the
 * owner, so the tests watch both ends. Order matters: binding supplies the slot, and painting
 * settles the cell size that clicks are measured with.
 */
#include <gtest/gtest.h>

#include "framework/ColWin.h"
#include "platform/Interaction.h"
#include "platform/PaintDc.h"
#include "platform/SystemMetrics.h"

using namespace kv;

namespace {

// The owner: records what the picker tells it.
class TOwnerWin : public TPreWin {
public:
    // Slot 3 starts at colour 7 with code 42. No click case picks 7, so an index still at 7 means
    // that nothing was chosen.
    TOwnerWin() : TPreWin(nullptr, "dono") {
        Colors().callbackCodes[3] = 42;
        Colors().indices[3] = 7;
    }
    void ColorChanged(int32_t code) override { codes.push_back(code); }
    std::vector<int32_t> codes;
};

// The owner is declared first because the picker holds its address, and members are destroyed in
// reverse order, so the picker goes before the window it reports to.
struct TPicker {
    TOwnerWin owner;
    TColWin picker{&owner, "cores"};
    TBitmap screen;

    // A picker of w x h client pixels, bound to the owner's slot 3 and painted once.
    TPicker(int w, int h) : screen(w + 10, h + 10) {
        picker.Bind(&owner.Colors().indices[3], owner.Colors().callbackCodes[3], "cor das retas");
        picker.MoveWindow({0, 0, w, h});
        // After this paint layer 0 is valid, which lets a test tell a pick (layer invalid again)
        // from a click that did nothing.
        picker.Paint(*MakeBitmapDc(screen));
    }
    void Click(int x, int y) {
        TMouseInfo m;
        m.x = x;
        m.y = y;
        m.button = TMouseButton::Left;
        m.leftDown = true;
        picker.EvLButtonDown(m);
    }
};

} // namespace

TEST(ColWin, PlacedAtAQuarterOfTheScreenWithItsMenu) {
    TOwnerWin owner;
    TColWin picker(&owner, "cores");
    int side = ScreenWidth() / 6;
    TWindowRect r = picker.NormalGeometry();
    EXPECT_EQ(r.x, ScreenWidth() / 4);
    EXPECT_EQ(r.y, CaptionHeight() + MenuBarHeight() + 40);
    EXPECT_EQ(r.width, side);
    EXPECT_EQ(r.height, side);
    // Index 19 is the picker's own background, the colour the paint test expects between and
    // around the swatches.
    EXPECT_EQ(picker.Colors().indices[0], 19);
    ASSERT_EQ(picker.MenuBar().size(), 1u);
    EXPECT_EQ(picker.MenuBar()[0].id, CmCloseId);
}

TEST(ColWin, PaintsTheSwatchesAndTheCurrentColour) {
    TPicker p(160, 160); // cells of 20 x 20
    EXPECT_EQ(p.picker.CellWidth(), 20);
    EXPECT_EQ(p.picker.CellHeight(), 20);
    EXPECT_TRUE(p.picker.IsLayerValid(0));
    EXPECT_EQ(p.picker.Caption(), "cor das retas");
    const TBitmap& s = p.screen;
    // Colour 6(j-1)+i fills column i, row j+2; colour 0 sits at column 1, row 2.
    for (int j = 1; j <= 4; ++j)
        for (int i = 1; i <= 6; ++i)
            EXPECT_EQ(s.Pixel(i * 20 + 10, (j + 2) * 20 + 10), PaletteColor(6 * (j - 1) + i))
                << i << " " << j;
    // Pixel (30, 50) is the middle of its cell: 30 / 20 = 1 and 50 / 20 = 2.
    EXPECT_EQ(s.Pixel(30, 50), PaletteColor(0));
    // The current colour, framed in black, at columns 3-4 of row 1.
    EXPECT_EQ(s.Pixel(70, 30), PaletteColor(7));
    // (60, 20) is the corner pixel where column 3 and row 1 begin, so it hits the frame, while
    // (70, 30) lies ten pixels inside it.
    EXPECT_EQ(s.Pixel(60, 20), Rgb(0, 0, 0));
    // Background elsewhere.
    EXPECT_EQ(s.Pixel(5, 5), PaletteColor(19));
    EXPECT_EQ(s.Pixel(150, 150), PaletteColor(19));
}

TEST(ColWin, ClickPicksTheSwatchUnderIt) {
    struct Case {
        int x, y;
        int picked; // -1: nothing happens
    };
    // Cells are 20 pixels, so (135, 125) is column 6, row 6; with j = 6 - 2 = 4 the colour is 6 *
    // 3 + 6 = 24.
    const Case cases[] = {
        {25, 65, 1},    {135, 65, 6},  {25, 125, 19},
        {135, 125, 24}, {70, 105, 15}, {30, 50, 0}, // the black swatch
        {70, 30, -1},                               // the current-colour box
        {50, 50, -1},                               // row 0 beyond column 1
        {5, 65, -1},                                // column 0
        {145, 65, -1},                              // column 7
        {70, 145, -1},                              // below the last row
        {-3, 65, -1},
    };
    for (const Case& c : cases) {
        // A new picker for each case, because a pick changes the slot, the recorded codes and the
        // layer.
        TPicker p(160, 160);
        p.Click(c.x, c.y);
        if (c.picked < 0) {
            EXPECT_EQ(p.owner.Colors().indices[3], 7) << c.x << "," << c.y;
            EXPECT_TRUE(p.owner.codes.empty()) << c.x << "," << c.y;
            EXPECT_TRUE(p.picker.IsLayerValid(0));
            continue;
        }
        EXPECT_EQ(p.owner.Colors().indices[3], c.picked) << c.x << "," << c.y;
        // Comparing the whole list also proves that the owner is told once per click, not twice.
        EXPECT_EQ(p.owner.codes, std::vector<int32_t>{42}) << c.x << "," << c.y;
        EXPECT_FALSE(p.picker.IsLayerValid(0));
    }
}

// The title follows the binding and the colour choice; a paint only draws.
TEST(ColWin, APaintLeavesTheTitleAndAChoiceShowsTheSlots) {
    TPicker p(160, 160);
    EXPECT_EQ(p.picker.Caption(), "cor das retas");
    p.picker.SetCaption("outro");
    for (int i = 0; i < 2; ++i) {
        // Without this the layer would still be valid and the paint might have nothing to redraw,
        // so the title check would prove little.
        p.picker.InvalidateBuffer(0);
        p.picker.Paint(*MakeBitmapDc(p.screen));
        EXPECT_EQ(p.picker.Caption(), "outro");
    }
    p.Click(135, 125);
    EXPECT_EQ(p.picker.Caption(), "cor das retas");
}

TEST(ColWin, RepaintShowsThePickedColour) {
    TPicker p(160, 160);
    p.Click(135, 125); // colour 24
    p.picker.Paint(*MakeBitmapDc(p.screen));
    EXPECT_EQ(p.screen.Pixel(70, 30), PaletteColor(24));
}

TEST(ColWin, ATinyWindowPicksNothingAndDoesNotDivideByZero) {
    // A width of 160 gives cells of 20, an eighth of it; an eighth of 7 or 1 rounds down to 0, so
    // each pair has at least one cell side of zero.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{7, 160}, std::pair{160, 7}}) {
        TPicker p(w, h);
        for (int x : {0, 1, 5, 100})
            p.Click(x, x);
        EXPECT_EQ(p.owner.Colors().indices[3], 7);
        EXPECT_TRUE(p.owner.codes.empty());
    }
    // Before its first paint the picker knows no cells either.
    TOwnerWin owner;
    TColWin picker(&owner, "cores");
    picker.Bind(&owner.Colors().indices[3], 42, "x");
    TMouseInfo m;
    m.x = m.y = 50;
    picker.EvLButtonDown(m);
    EXPECT_TRUE(owner.codes.empty());
}

TEST(ColWin, ClosingHidesIt) {
    TPicker p(80, 80);
    p.picker.Create();
    p.picker.Show();
    // Closing by the window or by its menu item hides the picker but keeps it created, so the same
    // object can be shown again; Destroy is what ends the window.
    p.picker.EvClose();
    EXPECT_TRUE(p.picker.IsHidden());
    EXPECT_FALSE(p.picker.IsVisible());
    EXPECT_TRUE(p.picker.IsCreated());
    p.picker.Show();
    EXPECT_TRUE(p.picker.ChooseMenuItem(CmCloseId));
    EXPECT_FALSE(p.picker.IsVisible());
    EXPECT_TRUE(p.picker.IsCreated());
    p.picker.Destroy();
}
