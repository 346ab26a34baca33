// The colour-mixing window without a screen: the figure it builds, the swatch and
// sub-triangle colours it paints, the values dialog (typed values, refreshing only when
// shown), the brightness slider, and the drags the triangle refuses.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/dialogs/SlideDlg.h"
#include "plane/support/PlaneTestWin.h"
#include "platform/DcRecording.h"
#include "special/RGBDlg.h"
#include "special/RGBWin.h"
#include "special/support/SpecialTestWin.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::Script;

namespace {

// A seeded colour-mixing window with its figure built and its values dialog in place. The helpers
// act through mouse messages, dialog commands and a recording device, so the tests go the way a
// user's action would.
class TRgbTestWin : public TRGBWin {
public:
    explicit TRgbTestWin(uint64_t seed = 3) : TRGBWin(nullptr, "RVA demo") {
        Script().Clear();
        kvtest::PrepareSpecialWin(*this, seed);
        BuildFigure();
        // Dialogs() takes over the unique_ptr and the member keeps a plain pointer to the same
        // dialog, so `dialog` must not be used once the dialogs have been cleared.
        dialog = static_cast<TRGBDlg*>(Dialogs().Put(RgbDialogResource, std::make_unique<TRGBDlg>(*this)));
    }
    ~TRgbTestWin() override { Script().Clear(); }

    std::string Label(int point) const {
        std::string s;
        Figure().LabelOf(point, s);
        return s;
    }
    TPoint PixelAt(TVec2 p) const {
        TPoint q;
        WorldToPixel(p, &q);
        return q;
    }
    // Presses on the point's present pixel, moves once with the button held and releases at the
    // target. The target is turned into a pixel first, so an accepted point lands near `to`, not
    // exactly on it; callers compare with a tolerance of 0.05.
    void Drag(int point, TVec2 to) {
        const TVec2 from = Figure().points[point];
        EvLButtonDown(kvtest::TPlaneTestWin::Info(PixelAt(from), TMouseButton::Left, true));
        EvMouseMove(kvtest::TPlaneTestWin::Info(PixelAt(to), TMouseButton::None, true));
        EvLButtonUp(kvtest::TPlaneTestWin::Info(PixelAt(to), TMouseButton::Left, false));
    }
    // Runs the real drawing code on a device that records the calls, which lets the tests read
    // colours and also check that a drawing changes no shown value.
    std::vector<TDcRecord> FigureLayer() {
        TRecordingDc dc;
        DrawFigureLayer(dc);
        return dc.Records();
    }
    // Sets the three fields and then sends the Apply command, so the text is parsed and any error
    // message raised as for a user.
    void Type(const char* r, const char* g, const char* b) {
        dialog->SetItemText(RgbRedEditId, r);
        dialog->SetItemText(RgbGreenEditId, g);
        dialog->SetItemText(RgbBlueEditId, b);
        dialog->Command(RgbApplyId);
    }
    // Reads the text in the fields and not the window's channels, so values that were not
    // refreshed can be noticed.
    std::string Shown() const {
        return dialog->GetItemText(RgbRedEditId) + "," + dialog->GetItemText(RgbGreenEditId) + "," +
               dialog->GetItemText(RgbBlueEditId);
    }
    // Here the three corners weigh the same, so the three channels are equal: full brightness
    // gives white.
    TVec2 Centroid() const {
        const TFigureModel& f = Figure();
        return (1.0L / 3) * (f.points[0] + f.points[1] + f.points[2]);
    }

    TRGBDlg* dialog = nullptr;
};

// The brush colours of the filled polygons, in drawing order.
std::vector<TColorRef> RgbFills(const std::vector<TDcRecord>& records) {
    std::vector<TColorRef> out;
    for (const TDcRecord& r : records)
        if (r.op == TDcOp::Polygon || r.op == TDcOp::FillRegion) out.push_back(r.brush.color);
    return out;
}

TEST(RgbWin, BuildsTheTriangleTheColourPointAndTheSwatch) {
    TRgbTestWin w;
    const TFigureModel& f = w.Figure();
    // Fatal on failure, since the checks below index points 0 to 7: the corners R, V, A, then C,
    // then the four swatch corners.
    ASSERT_EQ(f.LastPoint(), 7);
    EXPECT_EQ(w.Label(0) + w.Label(1) + w.Label(2) + w.Label(3), "RVAC");
    EXPECT_EQ(w.Label(4) + w.Label(5) + w.Label(6) + w.Label(7), "BDEF");
    const TVec2 corners[3] = {{-2, -3.5L}, {4.3L, -3.5L}, {3, 4}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.points[i].x, corners[i].x);
        EXPECT_EQ(f.points[i].y, corners[i].y);
    }
    // C starts near the centroid, about (1.77, -1), but may be up to 0.2 away on each axis.
    EXPECT_LE(std::fabs(f.points[3].x - w.Centroid().x), 0.2L);
    EXPECT_LE(std::fabs(f.points[3].y - w.Centroid().y), 0.2L);
    // The swatch is one group of its own; the triangle's corners are free.
    EXPECT_GT(f.defs[4].group, 0);
    for (int i = 5; i < 8; ++i)
        EXPECT_EQ(f.defs[i].group, f.defs[4].group);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(f.attrs[i].labelShown, 0) << i;
    EXPECT_EQ(f.attrs[3].mark, 2);
    EXPECT_EQ(w.MouseMode(), 122);
    EXPECT_FALSE(w.DragHighlight()) << "dragged points keep their colour";
    EXPECT_EQ(w.Figure().measures.size(), 3u);
    // Start: brightness 2/3, so the largest channel is 170.
    TRgbChannels c;
    ASSERT_TRUE(w.Channels(c));
    // Only the largest channel is fixed at the start, 255 * 2/3 = 170. C may be off the centroid,
    // so the other two can be lower.
    EXPECT_EQ(std::max({c.r, c.g, c.b}), 170);
    EXPECT_FALSE(w.IsModified());
    EXPECT_TRUE(w.CanClose());
}

TEST(RgbWin, PaintsTheMixtureAndThePureColours) {
    TRgbTestWin w;
    // Moves C directly instead of dragging it, because rounding to a pixel would make the weights
    // unequal and the swatch no longer pure white.
    w.MoveColourPoint(w.Centroid());
    w.SetBrightness(1);
    const std::vector<TColorRef> fills = RgbFills(w.FigureLayer());
    // The order is part of the check: the swatch first, then the three sub-triangles in red, green
    // and blue. The size is asserted before the entries are read.
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_EQ(fills[0], Rgb(255, 255, 255)) << "the swatch";
    EXPECT_EQ(fills[1], Rgb(255, 0, 0));
    EXPECT_EQ(fills[2], Rgb(0, 255, 0));
    EXPECT_EQ(fills[3], Rgb(0, 0, 255));
    EXPECT_EQ(w.Shown(), "255,255,255") << "the shown dialog follows the drawing";
    w.SetBrightness(0);
    EXPECT_EQ(RgbFills(w.FigureLayer())[0], Rgb(0, 0, 0));
    EXPECT_EQ(w.Shown(), "0,0,0");
}

TEST(RgbWin, HiddenDialogKeepsItsValuesUntilTheNextChange) {
    TRgbTestWin w;
    w.SetBrightness(1);
    w.FigureLayer();
    const std::string before = w.Shown();
    w.dialog->Hide();
    // C goes onto R, which makes the channels 255,0,0, but the hidden dialog must go on holding
    // the old text.
    w.MoveColourPoint(w.Figure().points[0]);
    w.FigureLayer();
    EXPECT_EQ(w.Shown(), before);
    w.ShowRGBDialog();
    EXPECT_EQ(w.Shown(), before) << "showing does not refresh";
    w.FigureLayer();
    EXPECT_EQ(w.Shown(), before) << "a drawing only reads";
    // The brightness is already 1, yet setting it again counts as a change and refreshes the
    // dialog, which now catches up with the move of C.
    w.SetBrightness(1);
    EXPECT_EQ(w.Shown(), "255,0,0");
}

// The shown values follow each change of C, the corners or "#" as it happens, with no
// drawing in between: a drag, the brightness slider, values typed.
TEST(RgbWin, TheShownValuesFollowEachChange) {
    struct Case {
        const char* change;
        void (*make)(TRgbTestWin&);
    } cases[] = {
        {"C dragged",
         [](TRgbTestWin& w) {
             // The target must be one the triangle accepts. A refused drag would leave the
             // channels as they were and trip the check that something changed.
             w.Drag(3, {1.5L, -1});
         }},
        {"a corner dragged",
         [](TRgbTestWin& w) {
             w.Drag(2, {3.5L, 5});
         }},
        {"the slider",
         [](TRgbTestWin& w) {
             w.Command(691);
             // Command 691 has to come first, as it opens the slider of variable 0. Position 0 is
             // its dark end, so the expected text becomes 0,0,0.
             w.VariableSlider(0)->UserScroll(SlideScrollId, 0);
         }},
        {"values typed", [](TRgbTestWin& w) { w.Type("0", "0", "200"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        TRgbTestWin w;
        // Fills the fields from the present channels, so that `before` is a true starting value.
        w.dialog->ShowValues();
        const std::string before = w.Shown();
        c.make(w);
        TRgbChannels now;
        ASSERT_TRUE(w.Channels(now));
        // Built from the window's own channels after the change, so the dialog is compared with
        // the model and not with numbers fixed for each case.
        const std::string expected =
            std::to_string(now.r) + "," + std::to_string(now.g) + "," + std::to_string(now.b);
        // Guards the next check: if the change altered no channel, a dialog that was not refreshed
        // would pass it too.
        EXPECT_NE(expected, before) << "the change changes nothing shown";
        EXPECT_EQ(w.Shown(), expected);
        w.FigureLayer();
        EXPECT_EQ(w.Shown(), expected) << "a drawing only reads";
        w.Dialogs().Clear();
    }
}

// The brightness is the largest typed value times 0.003921569, so 128 gives about 0.502. With 300
// the brightness stays, but C still moves to R because its place depends on the proportions of the
// three values.
TEST(RgbWin, TypedValues) {
    struct Case {
        const char* r;
        const char* g;
        const char* b;
        int messages;
        const char* shown; // after the next drawing; "" when unchanged
        bool cAtR;
        long double brightness; // < 0: unchanged
    } cases[] = {
        {"255", "0", "0", 0, "255,0,0", true, 255 * 0.003921569L},
        {"128", "128", "0", 0, "128,128,0", false, 128 * 0.003921569L},
        {"300", "0", "0", 0, "", true, -1},
        {"-1", "0", "0", 1, "", false, -1},
        {"nan", "0", "0", 1, "", false, -1},
        {"0", "0", "0", 0, "0,0,0", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.r) + "," + c.g + "," + c.b);
        TRgbTestWin w;
        const TVec2 before = w.Figure().points[3];
        const Real brightness = w.Brightness();
        w.Type(c.r, c.g, c.b);
        EXPECT_EQ(kvtest::CountMessages(17), c.messages);
        const TVec2 C = w.Figure().points[3];
        // Values with only red put C exactly on R. Refused input and black must leave C exactly
        // where it was.
        if (c.cAtR) {
            EXPECT_EQ(C.x, w.Figure().points[0].x);
            EXPECT_EQ(C.y, w.Figure().points[0].y);
        } else if (c.messages || std::string(c.r) == "0") {
            EXPECT_EQ(C.x, before.x);
            EXPECT_EQ(C.y, before.y);
        }
        // A negative entry in the table stands for the brightness read before typing.
        EXPECT_NEAR(w.Brightness(), c.brightness < 0 ? brightness : c.brightness, 1e-15L);
        w.FigureLayer();
        if (*c.shown) {
            EXPECT_EQ(w.Shown(), c.shown);
        }
    }
}

// A drag is accepted while C stays within the triangle. With C near (1.77, -1), lowering A to y =
// -3 would leave C above the whole triangle, and taking C to y = -4.5 would put it below side R-V
// at y = -3.5.
TEST(RgbWin, DragsThatWouldLoseTheColourPointAreRefused) {
    struct Case {
        const char* name;
        int point;
        TVec2 to;
        bool moves;
    } cases[] = {
        {"C inside", 3, {1.5L, -1}, true},
        {"C beyond R-V", 3, {1, -4.5L}, false},
        {"R outwards", 0, {-3, -4}, true},
        {"A below C", 2, {3, -3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRgbTestWin w;
        const TVec2 before = w.Figure().points[c.point];
        w.Drag(c.point, c.to);
        const TVec2 after = w.Figure().points[c.point];
        if (c.moves) {
            EXPECT_NEAR(after.x, c.to.x, 0.05L);
            EXPECT_NEAR(after.y, c.to.y, 0.05L);
        } else {
            // A refused point must not have moved at all, so the comparison is exact; the
            // tolerance above is for pixel rounding in accepted moves.
            EXPECT_EQ(after.x, before.x);
            EXPECT_EQ(after.y, before.y);
        }
    }
    // A swatch corner moves with its rectangle, wherever it goes.
    TRgbTestWin w;
    // Kept before the drag so the shift of a second corner can be measured. Both must move by the
    // same amount, here -0.6 in x and 0.5 in y.
    const TVec2 far = w.Figure().points[5];
    w.Drag(4, {-4.6L, 0.5L});
    EXPECT_NEAR(w.Figure().points[4].x, -4.6L, 0.05L);
    EXPECT_NEAR(w.Figure().points[5].x - far.x, -0.6L, 0.05L);
    EXPECT_NEAR(w.Figure().points[5].y - far.y, 0.5L, 0.05L);
}

TEST(RgbWin, BrightnessSliderIsTheSliderOfHash) {
    TRgbTestWin w;
    w.Command(691);
    TSlideDlg* slider = w.VariableSlider(0);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->ResourceName(), "BRITE");
    EXPECT_EQ(slider->Caption(), "brilho RVA");
    EXPECT_FALSE(slider->IsHidden());
    slider->Hide();
    // Repeating the command on a hidden slider must show that same dialog again and not make
    // another.
    w.Command(691);
    EXPECT_EQ(w.VariableSlider(0), slider) << "the same slider again";
    EXPECT_FALSE(slider->IsHidden());
    // The slider's left end: dark.
    slider->UserScroll(SlideScrollId, 0);
    EXPECT_NEAR(w.Brightness(), 0, 1e-12L);
    w.Dialogs().Clear();
}

} // namespace
