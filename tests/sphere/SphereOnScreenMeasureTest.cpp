// On a real display (sphere_on_x_display): a triangle placed by the engine's triangle
// step in a shown spherical window, its area entered in "&Medidas", equals the area
// mpmath computes from the points' coordinates by Girard's theorem
// (tools/ref_sphere.py girard).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/ExprTokens.h"
#include "engine/dialogs/MeasDlg.h"
#include "sphere/support/SphereGirard.h"
#include "sphere/support/SphereStepsFixture.h"
#include "support/NativeDialog.h"
#include "support/ScriptedMessages.h"

using namespace kv;

namespace {

TEST(SphereOnScreenMeasure, ATrianglesAreaInMedidasIsGirards) {
    kvtest::Script().Clear();
    kvtest::TSphStepsFigure f;
    ASSERT_TRUE(f.w.Create());
    f.w.Show();
    kvtest::Settle();
    // Three sides: 1, 1.3 and 0.8 radians, placed about the observer's direction.
    TStep sss(53, {});
    sss.SetTexts("1", "1.3", "0.8");
    ASSERT_EQ(f.Run(sss), 0);
    ASSERT_EQ(f.m.LastPoint(), 2);
    f.w.SetDecimals(15);
    std::string labels;
    for (int i = 0; i < 3; ++i)
        f.m.AppendLabel(labels, i);

    // The dialog as the user fills it: the labels typed, "entrar", then closed.
    kvtest::Script().AnswerDialog("MEAS").Type(MeasFormulaId, labels).Press(MeasEnterId).Press(IdCancel);
    f.w.EditMeasurements();
    kvtest::Settle(100);
    const TInteractionRecord* record = kvtest::Script().Last();
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->leftOpen);

    ASSERT_EQ(f.m.measures.size(), 1u);
    EXPECT_EQ(f.m.measures[0].Text(), labels);
    // The list's line of the stored measurement: " = 0.123456789012345 ...".
    std::string listed;
    EXPECT_EQ(f.w.FormatMeasurement(f.m.measures[0].Text(), listed), -kind::Area);
    const size_t equals = listed.find('=');
    ASSERT_NE(equals, std::string::npos) << listed;
    const long double shown = std::strtold(listed.c_str() + equals + 1, nullptr);
    const long double girard = kvtest::SphereGirardArea(f.m, 0, 1, 2);
    ASSERT_FALSE(std::isnan(girard)) << "python3 with mpmath is needed";
    EXPECT_NEAR(static_cast<double>(shown), static_cast<double>(girard), 1e-13) << listed;
    f.w.Destroy();
    kvtest::Settle();
}

} // namespace
