// The fill level's test window on a real display: the hide options through the
// menu and what they leave on the screen, the print-thickness item, and the
// curved sides of a filled hyperbolic triangle.
#include <gtest/gtest.h>

#include "support/ScriptedMessages.h"

#include <QGuiApplication>
#include <QImage>
#include <cmath>

#include "FillTestWin.h"
#include "OnScreen.h"
#include "platform/Interaction.h"

using namespace kv;
using kvtest::CountMessages;
using kvtest::Script;
using kvtest::Settle;
using kvtest::Shot;
using kvtest::ShowOnScreen;
using kvtest::TFillTestWin;

namespace {

TColorRef ColourAt(const QImage& image, const TFillTestWin& w, TVec2 p) {
    QRgb c = image.pixel(w.PixelOfX(p.x), w.PixelOfY(p.y));
    return Rgb(qRed(c), qGreen(c), qBlue(c));
}

} // namespace

TEST(ViewOnScreenFill, HideItemsToggleTheirCheckMarksAndWhatTheyHide) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X display";
    TFillTestWin w;
    ASSERT_TRUE(ShowOnScreen(w));
    const TVec2 onSegment{TFillTestWin::SegmentX, -2};
    const TVec2 discCentre = TFillTestWin::DiscCentre;
    const TVec2 aboveAxis{3, 0.3L};
    const TVec2 background{3, -2};
    QImage shot = Shot(w);
    const TColorRef paper = ColourAt(shot, w, background);
    ASSERT_EQ(ColourAt(shot, w, onSegment), TFillTestWin::Black);
    ASSERT_EQ(ColourAt(shot, w, discCentre), TFillTestWin::Red);
    ASSERT_EQ(ColourAt(shot, w, aboveAxis), TFillTestWin::Yellow);

    struct {
        int id;
        TVec2 hidden;
        TColorRef shown;
    } items[] = {{CmHideLinesId, onSegment, TFillTestWin::Black},
                 {CmHideColorsId, discCentre, TFillTestWin::Red}};
    for (const auto& item : items) {
        EXPECT_TRUE(w.ChooseMenuItem(item.id));
        Settle();
        EXPECT_TRUE(w.FindMenuItem(item.id)->checked) << item.id;
        shot = Shot(w);
        EXPECT_EQ(ColourAt(shot, w, item.hidden), paper) << item.id;
        if (item.id == CmHideLinesId) {
            EXPECT_EQ(ColourAt(shot, w, discCentre), TFillTestWin::Red) << "the fills stay";
        } else {
            EXPECT_EQ(ColourAt(shot, w, aboveAxis), paper) << "the half-plane fill too";
            EXPECT_EQ(ColourAt(shot, w, onSegment), TFillTestWin::Black) << "the lines stay";
        }
        EXPECT_TRUE(w.ChooseMenuItem(item.id));
        Settle();
        EXPECT_FALSE(w.FindMenuItem(item.id)->checked) << item.id;
        EXPECT_EQ(ColourAt(Shot(w), w, item.hidden), item.shown) << item.id;
    }
}

TEST(ViewOnScreenFill, PrintThicknessItemRefusesNegativeValues) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X display";
    TFillTestWin w;
    ASSERT_TRUE(ShowOnScreen(w));
    w.SetPrintLineThickness(2);
    Script().Clear();
    Script().AnswerDialog("ONEINPUT").Type(211, "-1").Press(IdOk);
    EXPECT_TRUE(w.ChooseMenuItem(CmPrintThicknessId));
    Settle();
    EXPECT_EQ(CountMessages(14), 1);
    EXPECT_EQ(LoadString(414), "valor positivo?");
    EXPECT_EQ(w.PrintLineThickness(), 2);
    Script().AnswerDialog("ONEINPUT").Type(211, "3").Press(IdOk);
    EXPECT_TRUE(w.ChooseMenuItem(CmPrintThicknessId));
    Settle();
    EXPECT_EQ(w.PrintLineThickness(), 3);
    EXPECT_EQ(CountMessages(14), 1);
}

// The triangle's vertices lie at model radius R, 120 degrees apart. The side
// between two of them is the arc of the circle orthogonal to the unit circle
// through both: its centre lies on their bisector at D = (R² + 1) / (2 R cos 60°),
// its radius is sqrt(D² - 1), so the arc crosses the bisector at D - sqrt(D² - 1),
// nearer the centre than the chord's midpoint at R cos 60°.
TEST(ViewOnScreenFill, FilledHyperbolicTriangleHasCurvedSides) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X display";
    TFillTestWin w(true);
    ASSERT_TRUE(ShowOnScreen(w));
    ASSERT_EQ(w.SetViewByCentre(0, 0, 1.2L), 0);
    const QImage shot = Shot(w);
    ASSERT_EQ(ColourAt(shot, w, {0, 0}), TFillTestWin::Blue);
    const Real R = TFillTestWin::TriangleRadius;
    const Real D = (R * R + 1) / (2 * R * std::cos(PiDouble / 3));
    const Real arcMid = D - std::sqrt(D * D - 1), chordMid = R * std::cos(PiDouble / 3);
    ASSERT_GT(chordMid - arcMid, 20 * w.ViewState().unitsPerPixelX) << "a gap of many pixels";
    for (Real degrees : {30.0L, 150.0L, 270.0L}) {
        const TVec2 dir{std::cos(degrees * DegToRad), std::sin(degrees * DegToRad)};
        const Real between = (arcMid + chordMid) / 2, inside = arcMid / 2;
        EXPECT_NE(ColourAt(shot, w, {between * dir.x, between * dir.y}), TFillTestWin::Blue) << degrees;
        EXPECT_EQ(ColourAt(shot, w, {inside * dir.x, inside * dir.y}), TFillTestWin::Blue) << degrees;
    }
    // The unit circle (a line of the figure) is drawn round the disk.
    const int row = w.PixelOfY(0);
    bool dark = false;
    for (int x = w.PixelOfX(0.97L); x <= w.PixelOfX(1.03L); ++x)
        dark = dark || qGray(shot.pixel(x, row)) < 100;
    EXPECT_TRUE(dark);
}
