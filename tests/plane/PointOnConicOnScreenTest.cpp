// The point on a three-point conic on a real display: the conic list chosen from the
// menu draws an ellipse, and "marcar ponto na coordenada" puts a new point on it
// where the coordinate says, with nothing else of the picture changed.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <QWidget>

#include <cmath>
#include <cstdlib>

#include "plane/FigrEWin.h"
#include "plane/dialogs/ConicDlg.h"
#include "plane/model/Conics.h"
#include "plane/support/PlaneScreen.h"
#include "support/NativeDialog.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

using kvtest::Settle;

// Pixels that differ between the two pictures within `reach` of the pixel q, or
// (outside) farther than `reach` from it.
int Changed(const QImage& a, const QImage& b, TPoint q, int reach, bool outside) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const bool near = std::abs(x - q.x) <= reach && std::abs(y - q.y) <= reach;
            if (near != outside && a.pixel(x, y) != b.pixel(x, y)) ++n;
        }
    return n;
}

} // namespace

TEST(PlaneOnScreenPointOnConic, MarkingPutsTheNewPointOnTheEllipse) {
    kvtest::Script().Clear();
    kvtest::TScreenPlaneWin w("ponto na cônica");
    w.MoveWindow({40, 40, 520, 520});
    ASSERT_TRUE(w.Create());
    w.Show();
    Settle();
    ASSERT_EQ(w.SetViewByCentre(2, 0, 5), 0);
    for (TVec2 p : {TVec2(0, 0), TVec2(4, 0), TVec2(2, 3)})
        w.Figure().AddPoint(p.x, p.y, 0, -1);
    w.History().BeginStep(111, {0, 1, 0, 0, 0});
    ASSERT_EQ(w.RunPendingStep(true), 0);
    ASSERT_EQ(w.CommitStep(), 0);

    ASSERT_TRUE(w.ChooseMenuItem(CmConic3Id));
    TConicDlg* dlg = ConicDialog(w);
    ASSERT_NE(dlg, nullptr);
    dlg->UserClick(ConicEllipseId);
    dlg->UserClick(ConicDrawId);
    ASSERT_EQ(dlg->ItemCount(ConicListId), 1);
    const QImage before = kvtest::Shot(w, "-conicpoint-before.png");

    dlg->UserTypeText(ConicCoordinateId, "0.125");
    dlg->UserClick(ConicMarkPointId);
    ASSERT_EQ(w.Figure().LastPoint(), 3);
    const TVec2 d = w.Figure().points[3];
    const Real a = std::sqrt(13.0L), c45 = std::sqrt(0.5L);
    EXPECT_NEAR(d.x, 2 + a * c45, 1e-12L);
    EXPECT_NEAR(d.y, 3 * c45, 1e-12L);
    const QImage after = kvtest::Shot(w, "-conicpoint-after.png");
    ASSERT_EQ(before.size(), after.size());
    TPoint q;
    w.WorldToPixel(d, &q);
    // The point's dot; its label may reach a little farther.
    EXPECT_GT(Changed(before, after, q, 3, false), 4);
    EXPECT_EQ(Changed(before, after, q, 30, true), 0);
    w.Destroy();
}

} // namespace kv
