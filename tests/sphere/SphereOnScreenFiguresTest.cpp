// On a real display (sphere_on_x_display): a regular polygon and a random triangle
// from "&Unidades" of a shown spherical window are drawn where their vertices are,
// each vertex with its dot, as soon as the command has run; their areas entered in
// "&Medidas" are the pentagon's closed form and the triangle's area by Girard's
// theorem from mpmath.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <cmath>
#include <cstdlib>

#include "engine/ExprTokens.h"
#include "engine/dialogs/MeasDlg.h"
#include "framework/Palette.h"
#include "sphere/support/SphereGirard.h"
#include "sphere/support/SphereShot.h"
#include "sphere/support/SphereStepsFixture.h"
#include "support/NativeDialog.h"
#include "support/ScriptedMessages.h"

using namespace kv;

namespace {

TEST(SphereOnScreenFigures, RegularPolygonAndRandomTriangleAreDrawnAtTheirVertices) {
    kvtest::Script().Clear();
    kvtest::TSphStepsFigure f;
    ASSERT_TRUE(f.w.Create());
    f.w.Show();
    kvtest::Settle();
    kvtest::Script().AnswerDialog("HREGPOLY").Type(211, "5").Type(213, "120").Press(IdOk);
    ASSERT_TRUE(f.w.Command(876)); // "&Unidades > &Polígono > &Regular ..."
    ASSERT_EQ(f.m.LastPoint(), 4);
    ASSERT_TRUE(f.w.Command(712)); // "&Unidades > &Aleatório > &Triângulo"
    ASSERT_EQ(f.m.LastPoint(), 7);
    ASSERT_EQ(f.m.LastSegment(), 7);
    // Interior angles of 120 degrees: cos(s/2) = cos(36 degrees) / sin(60 degrees).
    const long double side = 2 * acosl(cosl(kv::Pi80 / 5) / sinl(kv::Pi80 / 3));
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(static_cast<double>(acosl(Vec3Dot(f.At(i), f.At((i + 1) % 5)))),
                    static_cast<double>(side), 1e-9)
            << i;
    kvtest::Settle(300);
    const QImage shot = f.w.ClientWidget()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    if (const char* path = std::getenv("KORVANE_SHOT")) shot.save(QString(path) + "sphere_unit_figures.png");
    const TColorRef dot = PaletteColor(f.w.Colors().indices[PointColorSlot]);
    // The polygon grows from a first vertex near the observer's direction and may
    // reach round the limb; the triangle's vertices all lie in front.
    int shown = 0;
    for (int i = 0; i <= f.m.LastPoint(); ++i) {
        if (!f.m.visible[i]) continue;
        ++shown;
        EXPECT_TRUE(kvtest::SphereShotColourNear(f.w, shot, f.At(i), dot, 1)) << i;
    }
    EXPECT_GE(shown, 6);
    for (int i = 5; i <= 7; ++i)
        EXPECT_TRUE(f.m.visible[i]) << i;

    // The areas as the user asks for them: the labels typed, "entrar", then closed.
    f.w.SetDecimals(15);
    kvtest::Script()
        .AnswerDialog("MEAS")
        .Type(MeasFormulaId, "ABCDE")
        .Press(MeasEnterId)
        .Type(MeasFormulaId, "FGH")
        .Press(MeasEnterId)
        .Press(IdCancel);
    f.w.EditMeasurements();
    kvtest::Settle(100);
    ASSERT_EQ(f.m.measures.size(), 2u);
    long double areas[2];
    for (int k = 0; k < 2; ++k) {
        std::string listed;
        EXPECT_EQ(f.w.FormatMeasurement(f.m.measures[k].Text(), listed), -kind::Area);
        const size_t equals = listed.find('=');
        ASSERT_NE(equals, std::string::npos) << listed;
        areas[k] = std::strtold(listed.c_str() + equals + 1, nullptr);
    }
    // Five angles of 120 degrees: 5 * 2 pi / 3 - 3 pi.
    EXPECT_NEAR(static_cast<double>(areas[0]), static_cast<double>(kv::Pi80 / 3), 1e-13);
    const long double girard = kvtest::SphereGirardArea(f.m, 5, 6, 7);
    ASSERT_FALSE(std::isnan(girard)) << "python3 with mpmath is needed";
    EXPECT_NEAR(static_cast<double>(areas[1]), static_cast<double>(girard), 1e-13);
    f.w.Destroy();
    kvtest::Settle();
}

} // namespace
