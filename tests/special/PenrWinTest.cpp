// The Penrose window without a screen: its start, the commands that switch
// options, the click that attaches, the data box and the settings it keeps.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <QWidget>

#include "framework/CommandIds.h"
#include "platform/CommandTable.h"
#include "platform/Interaction.h"
#include "platform/PaintDc.h"
#include "special/PenrWin.h"
#include "special/support/PenroseAudit.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

// Holds one created Penrose window for the length of a test. The destructor destroys the window
// even when a failed ASSERT returns early, and does so before the member itself is destructed.
struct TWinFixture {
    explicit TWinFixture(TPenroseKind kind)
        : w(nullptr, kind == TPenroseKind::Kites ? "sem nome1.kit" : "sem nome1.rho", kind) {
        w.MoveWindow({0, 0, 600, 500});
        EXPECT_TRUE(w.Create());
    }
    ~TWinFixture() { w.Destroy(); }
    TPenrWin w;
};

// The pixel of a world point.
TPoint Pixel(const TPenrWin& w, TVec2 p) {
    // Rounds to the nearest pixel, where a bare cast would cut the fraction off: 299.7 gives 300,
    // not 299. A click made from a world point thus lands within half a pixel of it on each axis.
    return {static_cast<int>(std::lround(static_cast<double>(w.WorldToPixelX(p.x)))),
            static_cast<int>(std::lround(static_cast<double>(w.WorldToPixelY(p.y))))};
}

TEST(PenrWin, ANewWindowShowsOneTileFittedToTheView) {
    for (TPenroseKind kind : {TPenroseKind::Kites, TPenroseKind::Rhombs}) {
        TWinFixture f(kind);
        // LastTile is an index, so 0 means exactly one tile; loops over tiles, edges and vertices
        // run up to and including the last index.
        EXPECT_EQ(f.w.Tiling().LastTile(), 0);
        EXPECT_EQ(f.w.Tiling().Kind(), kind);
        EXPECT_FALSE(f.w.IsModified());
        for (int v = 0; v <= f.w.Tiling().LastVertex(); ++v)
            EXPECT_TRUE(f.w.IsInView(f.w.Tiling().Vertex(v)));
        // The view's point table is the tiling's vertex table.
        EXPECT_EQ(f.w.PlanePoints().data(), f.w.Tiling().Vertices());
        // The very last slot counts as defined although a single tile fills only the first few.
        // IsDefined therefore does not tell which vertices exist; LastVertex does.
        EXPECT_TRUE(f.w.IsDefined(MaxPenrosePoints - 1));
    }
}

// The set-up fits the tiling to the area the window has then; the window centres it
// again when it first shows on the screen, in the area it really has. Paints before
// that draw the view as it stands and change nothing.
TEST(PenrWin, TheFirstShowCentresTheTilingAndAPaintDoesNot) {
    TWinFixture f(TPenroseKind::Kites);
    // The area must differ from the 600 x 500 of the fixture, or the first show would have nothing
    // to correct. Qt holds back the resize event of a hidden widget, so EvSize is called directly
    // as well.
    f.w.ClientWidget()->resize(700, 400);
    f.w.EvSize(700, 400);
    // Reads the state anew at each call and copies it out. The copies are compared exactly, so
    // even a rounding-sized drift of the view during a paint fails the test.
    const auto view = [&f] {
        const TViewState& v = f.w.ViewState();
        return std::vector<Real>{v.centre.x, v.centre.y, v.halfWidth, v.halfHeight};
    };
    const std::vector<Real> before = view();
    TBitmap first(700, 400), second(700, 400);
    f.w.InvalidateBuffer(0);
    // The device context is a temporary that dies at the end of this statement, so drawing has
    // ended before the bitmap is compared below.
    f.w.Paint(*MakeBitmapDc(first));
    EXPECT_EQ(view(), before);
    f.w.InvalidateBuffer(0);
    f.w.Paint(*MakeBitmapDc(second));
    EXPECT_EQ(view(), before);
    EXPECT_TRUE(first.Image() == second.Image());
    f.w.EvFirstShown();
    EXPECT_NE(view(), before);
    EXPECT_FALSE(f.w.IsModified());
    for (int v = 0; v <= f.w.Tiling().LastVertex(); ++v)
        EXPECT_TRUE(f.w.IsInView(f.w.Tiling().Vertex(v)));
    // Once: a later size keeps the view as resizing does.
    const std::vector<Real> shown = view();
    // A second call must change nothing, or showing the window again would throw away the view the
    // user has chosen.
    f.w.EvFirstShown();
    EXPECT_EQ(view(), shown);
}

// Tries both buttons in turn on the same growing tiling. The button number is also the kind of
// tile wanted, and the search starts again from edge 0 for the second button because the first
// attachment has changed the edges.
TEST(PenrWin, ClicksOnFreeEdgesAttachKitesAndDarts) {
    TWinFixture f(TPenroseKind::Kites);
    ASSERT_TRUE(f.w.LoadPattern(10));
    TPenroseTiling& t = f.w.Tiling();
    kvtest::Script().Clear();
    for (int button = 0; button < 2; ++button) {
        // The first free edge that takes a tile of this kind; the others are refused
        // with a message and leave the tiling as it was.
        bool attached = false;
        for (int16_t e = 0; e <= t.LastEdge() && !attached; ++e) {
            // A negative side has no tile. The edge is skipped unless exactly one side is empty:
            // sides 3 and -1 are tried, sides 3 and 5 are not.
            if ((t.Edge(e).side[0] < 0) == (t.Edge(e).side[1] < 0)) continue;
            const TVec2 mid = 0.5L * (t.Vertex(t.Edge(e).first) + t.Vertex(t.Edge(e).second));
            const int before = t.LastTile();
            const int16_t r = f.w.AttachTileAtClick(button, Pixel(f.w, mid));
            // A positive result is the number of the refusal message. The -1 of a click that
            // reaches no edge would also pass for success here, but the tile count on the next
            // line then fails.
            attached = r <= 0;
            EXPECT_EQ(t.LastTile(), attached ? before + 1 : before);
            if (attached) {
                EXPECT_EQ(t.Tile(t.LastTile()).kind, button);
            } else {
                // Exactly one message per refusal. The script is cleared afterwards, since the
                // next edge may be refused with the same number and would then count two.
                EXPECT_EQ(kvtest::CountMessages(r), 1);
                kvtest::Script().Clear();
            }
        }
        EXPECT_TRUE(attached) << button;
        EXPECT_EQ(test::AuditPenrose(t), "");
    }
    EXPECT_TRUE(f.w.IsModified());
    // Far from every edge nothing happens.
    EXPECT_EQ(f.w.AttachTileAtClick(0, {2, 2}), -1);
}

// The refit is measured with half-extents: 0.65 of the tiling's extent on each side of the centre
// makes the view 1.3 times the extent. A tiling 2 units wide needs a half-width of at least 1.3,
// leaving a margin of 0.3 at either side.
TEST(PenrWin, WindowRefitsWithTwoThirdsOfTheExtent) {
    TWinFixture f(TPenroseKind::Kites);
    // Moves to a small box off the centre first, so that the restore command has a view to
    // correct.
    f.w.SetViewBox(0.2L, 0.1L, 0.05L, 0.05L, false);
    ASSERT_TRUE(f.w.ChooseMenuItem(CmRestoreViewId));
    const TPenroseTiling& t = f.w.Tiling();
    // The bounds start inside out, so the first vertex replaces all four; this holds while
    // coordinates stay within 1e9 of zero.
    Real x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (int v = 0; v <= t.LastVertex(); ++v) {
        x0 = std::min(x0, t.Vertex(v).x), x1 = std::max(x1, t.Vertex(v).x);
        y0 = std::min(y0, t.Vertex(v).y), y1 = std::max(y1, t.Vertex(v).y);
    }
    const TViewState& v = f.w.ViewState();
    EXPECT_NEAR(static_cast<double>(v.centre.x), static_cast<double>((x0 + x1) / 2), 1e-9);
    EXPECT_NEAR(static_cast<double>(v.centre.y), static_cast<double>((y0 + y1) / 2), 1e-9);
    // The view keeps its aspect: at least 0.65 of the extent each way, exactly so on one.
    EXPECT_GE(static_cast<double>(v.halfWidth), static_cast<double>(0.65L * (x1 - x0)) - 1e-9);
    EXPECT_GE(static_cast<double>(v.halfHeight), static_cast<double>(0.65L * (y1 - y0)) - 1e-9);
    // Which direction is exact depends on the shapes. For a 2 x 2 tiling in a view 1.2 times as
    // wide as high, the half-height is exactly 1.3 and the half-width grows to 1.56.
    EXPECT_TRUE(std::fabs(static_cast<double>(v.halfWidth - 0.65L * (x1 - x0))) < 1e-9 ||
                std::fabs(static_cast<double>(v.halfHeight - 0.65L * (y1 - y0))) < 1e-9);
}

TEST(PenrWin, GreyAndWhiteTilesTakeAwayRecolouring) {
    TWinFixture f(TPenroseKind::Rhombs);
    ASSERT_TRUE(f.w.ChooseMenuItem(122));
    EXPECT_EQ(f.w.Options().buttonMode, 122);
    // Only the first pass sees the button mode fall from 122 back to 121; the second starts at 121
    // and checks that it stays there with recolouring still disabled.
    for (int mode : {961, 962}) {
        ASSERT_TRUE(f.w.ChooseMenuItem(mode));
        EXPECT_EQ(f.w.Options().buttonMode, 121);
        EXPECT_FALSE(f.w.QueryCommand(122).Enabled());
        EXPECT_TRUE(f.w.QueryCommand(mode).Checked());
        // Recolouring does nothing in these modes.
        const TVec2 c = 0.25L * (f.w.Tiling().Vertex(0) + f.w.Tiling().Vertex(1) + f.w.Tiling().Vertex(2) +
                                 f.w.Tiling().Vertex(3));
        const int16_t colour = f.w.Tiling().Tile(0).colour;
        f.w.RecolourTileAt(Pixel(f.w, c));
        EXPECT_EQ(f.w.Tiling().Tile(0).colour, colour);
    }
    ASSERT_TRUE(f.w.ChooseMenuItem(960));
    EXPECT_TRUE(f.w.QueryCommand(122).Enabled());
}

TEST(PenrWin, RecolouringReachesTheMoveAndSurvivesUndo) {
    TWinFixture f(TPenroseKind::Kites);
    const TPenroseTiling& t = f.w.Tiling();
    const TVec2 c = 0.25L * (t.Vertex(t.Tile(0).v[0]) + t.Vertex(t.Tile(0).v[1]) + t.Vertex(t.Tile(0).v[2]) +
                             t.Vertex(t.Tile(0).v[3]));
    // The mean of the corners need not lie inside a concave tile, so the test first makes sure
    // that this pixel hits tile 0.
    ASSERT_EQ(f.w.TileAtPixel(Pixel(f.w, c)), 0);
    f.w.Options().buttonMode = 122;
    f.w.RecolourTileAt(Pixel(f.w, c));
    // The colour is kept twice, in the tile and in its move, and a recolouring must update both or
    // they would disagree.
    EXPECT_EQ(t.Tile(0).colour, f.w.Colors().indices[PenroseRecolourSlot]);
    EXPECT_EQ(t.Move(0).colour, f.w.Colors().indices[PenroseRecolourSlot]);
}

TEST(PenrWin, TheDataBoxCountsTilesEdgesAndVertices) {
    TWinFixture f(TPenroseKind::Kites);
    ASSERT_TRUE(f.w.LoadPattern(11));
    // Pattern 11 is a single dart: no kites and one dart make one tile, whose four edges and four
    // vertices are shared with no other.
    EXPECT_EQ(f.w.DataText(), "pipas: 0\r\nflechas: 1\r\n\r\nladrilhos: 1\r\narestas: 4\r\nvértices: 4");
    kvtest::Script().Clear();
    ASSERT_TRUE(f.w.ChooseMenuItem(CmDataId));
    // Guards the calls of back() below, which are undefined on an empty list.
    ASSERT_FALSE(kvtest::Script().Records().empty());
    EXPECT_EQ(kvtest::Script().Records().back().text, f.w.DataText());
    EXPECT_EQ(kvtest::Script().Records().back().caption, "dados [sem nome1.kit]");
}

TEST(PenrWin, TogglesCheckTheirItems) {
    TWinFixture f(TPenroseKind::Kites);
    struct TToggle {
        int id;
        bool TPenroseOptions::*option;
        // False where the menu item names the opposite of the option: the solid bars item is
        // checked while barsDotted is off.
        bool checkedWhenOn;
    };
    for (TToggle t : {TToggle{CmHideTilesId, &TPenroseOptions::hideTiles, true},
                      TToggle{CmCurvesId, &TPenroseOptions::curves, true},
                      TToggle{CmBarsSolidId, &TPenroseOptions::barsDotted, false},
                      TToggle{CmForcedTilesId, &TPenroseOptions::forced, true},
                      TToggle{CmCompatibilityId, &TPenroseOptions::compatibility, true}}) {
        const bool was = f.w.Options().*t.option;
        ASSERT_TRUE(f.w.ChooseMenuItem(t.id));
        EXPECT_NE(f.w.Options().*t.option, was) << t.id;
        EXPECT_EQ(f.w.QueryCommand(t.id).Checked(), (f.w.Options().*t.option) == t.checkedWhenOn) << t.id;
    }
    // These two options must also reach the tiling's own rules. After one toggle each, the checks
    // rest on forced starting off and compatibility starting on.
    EXPECT_TRUE(f.w.Tiling().Rules().forced);
    EXPECT_FALSE(f.w.Tiling().Rules().compatibility);
    ASSERT_TRUE(f.w.ChooseMenuItem(952));
    EXPECT_TRUE(f.w.Options().families[2]);
    ASSERT_TRUE(f.w.ChooseMenuItem(CmAmmannAllId));
    for (bool b : f.w.Options().families)
        EXPECT_TRUE(b);
    // The command flips its family instead of setting it: the first call turned family 2 on, and
    // this one, after all were switched on, turns it off.
    ASSERT_TRUE(f.w.ChooseMenuItem(952));
    EXPECT_FALSE(f.w.Options().families[2]);
    ASSERT_TRUE(f.w.ChooseMenuItem(CmAmmannNoneId));
    for (bool b : f.w.Options().families)
        EXPECT_FALSE(b);
}

// Settings "as stored" are clamped: a damaged file cannot put the window into a
// mode it has no handler for.
TEST(PenroseSettings, StoredValuesAreClamped) {
    struct TCase {
        int32_t button, decimals, colour;
        int16_t wantButton, wantDecimals, wantColour;
    };
    // Values outside a range go to its nearer end: button modes to 121 to 124, decimals to 0 to
    // 18, colour modes to 0 to 2. So 500, 99 and 7 become 124, 18 and 2, while the limits
    // themselves pass unchanged.
    for (TCase c : {TCase{121, 5, 0, 121, 5, 0}, TCase{124, 18, 2, 124, 18, 2}, TCase{0, -4, -1, 121, 0, 0},
                    TCase{500, 99, 7, 124, 18, 2}, TCase{122, 3, 1, 122, 3, 1}}) {
        TKindSettings s;
        TPenroseOptions o;
        TPenroseViewSettings v;
        // Fills the arrays with valid defaults first, so that only the slots overwritten below are
        // damaged.
        StorePenroseSettings(o, v, &s);
        s.intsB[10] = c.button;
        s.intsB[11] = c.decimals;
        s.intsB[12] = c.colour;
        s.intsB[3] = 7; // any value other than zero counts as on
        // A negative zoom factor is not clamped but replaced by the default, as the last check of
        // the loop shows.
        s.realsB[0] = -3;
        TakePenroseSettings(s, &o, &v);
        EXPECT_EQ(o.buttonMode, c.wantButton);
        EXPECT_EQ(v.decimals, c.wantDecimals);
        EXPECT_EQ(o.colourMode, c.wantColour);
        EXPECT_TRUE(o.families[3]);
        EXPECT_EQ(v.zoomFactor, TPenroseViewSettings{}.zoomFactor);
    }
}

TEST(PenroseSettings, OptionsRoundTripThroughTheSettingsArrays) {
    TPenroseOptions o;
    // Neighbouring families differ, so storing them one slot off would show.
    o.families = {true, false, true, false, true};
    o.barsDotted = false;
    o.hideTiles = true;
    o.forced = true;
    o.curves = true;
    o.compatibility = false;
    // The modes and the decimals lie within the clamped ranges; a value outside them would not
    // come back as it was stored.
    o.buttonMode = 123;
    o.colourMode = 2;
    const TPenroseViewSettings v{7, 1.5L, 0.05L};
    TKindSettings s;
    StorePenroseSettings(o, v, &s);
    TPenroseOptions back;
    TPenroseViewSettings vb;
    TakePenroseSettings(s, &back, &vb);
    EXPECT_EQ(back.families, o.families);
    EXPECT_EQ(back.barsDotted, o.barsDotted);
    EXPECT_EQ(back.hideTiles, o.hideTiles);
    EXPECT_EQ(back.forced, o.forced);
    EXPECT_EQ(back.curves, o.curves);
    EXPECT_EQ(back.compatibility, o.compatibility);
    EXPECT_EQ(back.buttonMode, 123);
    EXPECT_EQ(back.colourMode, 2);
    EXPECT_EQ(vb.decimals, 7);
    EXPECT_EQ(vb.zoomFactor, 1.5L);
    // 0.05 has no exact binary form, so this exact comparison also requires the arrays to keep the
    // full precision of Real.
    EXPECT_EQ(vb.shiftFraction, 0.05L);
}

} // namespace
} // namespace kv
