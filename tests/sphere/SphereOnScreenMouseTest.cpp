// The spherical window the launcher opens, built and moved by mouse events on a real
// display: three points by the right button and the sides of their triangle by the
// rubber band, a circle dragged out to empty space (a new point there), a vertex
// dragged with its sides following; saved, closed and opened again from the
// launcher, the figure is the same and a second save gives the same file. The
// triangle's area entered in "&Medidas" is the one Girard's theorem gives for the
// saved coordinates (tools/ref_sphere.py girard). A click off the sphere's disc makes
// nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/FigrFrame.h"
#include "app/LauncherCommands.h"
#include "engine/ExprTokens.h"
#include "engine/dialogs/MeasDlg.h"
#include "engine/dialogs/SlideDlg.h"
#include "engine/model/Lookups.h"
#include "framework/CommandIds.h"
#include "framework/FileMsgWin.h"
#include "sphere/FigrSMWin.h"
#include "sphere/SphereKinds.h"
#include "support/ClientArea.h"
#include "support/Files.h"
#include "support/NativeDialog.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

using kvtest::Settle;

using kvtest::SendClientMouse;

void SphRightClick(TFigrSWin& w, TPoint at) {
    SendClientMouse(w, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    SendClientMouse(w, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    Settle(50);
}

void SphDrag(TFigrSWin& w, TPoint from, TPoint to) {
    SendClientMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 8; ++i)
        SendClientMouse(w, QEvent::MouseMove,
                        {from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8}, Qt::NoButton,
                        Qt::LeftButton);
    Settle(30);
    SendClientMouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    Settle(50);
}

TPoint SphPixelOf(const TFigrSWin& w, int point) {
    int32_t x = 0, y = 0;
    w.ProjectToPixel(w.Figure().points3[point], x, y);
    return {x, y};
}

struct TSphFacts {
    std::vector<std::string> labels;
    std::vector<TVec3> points;
    int16_t ab = -1, bc = -1, ca = -1, circle = -1;
};

TSphFacts SphFactsOf(TFigrSWin& w) {
    TSphFacts out;
    const TFigureModel& f = w.Figure();
    for (int i = 0; i <= f.LastPoint(); ++i) {
        std::string label;
        w.LabelOf(i, label);
        out.labels.push_back(label);
        out.points.push_back(f.points3[i]);
    }
    if (f.LastPoint() >= 3) {
        out.ab = FindLineThrough(f, 0, 1);
        out.bc = FindLineThrough(f, 1, 2);
        out.ca = FindLineThrough(f, 2, 0);
        out.circle = FindCircleThrough(f, 0, 3);
    }
    return out;
}

// The area of the triangle by Girard's theorem from the reference script; NaN when
// the script cannot run.
Real SphGirardArea(const TVec3 v[3]) {
    QStringList args{QString(KORVANE_SOURCE_DIR) + "/tools/ref_sphere.py", "girard"};
    for (int i = 0; i < 3; ++i)
        for (Real c : {v[i].x, v[i].y, v[i].z}) {
            char text[64];
            std::snprintf(text, sizeof text, "%.21Lg", c);
            args << QString(text);
        }
    QProcess python;
    python.start("python3", args);
    if (!python.waitForFinished(60000) || python.exitCode() != 0) return NAN;
    return strtold(python.readAllStandardOutput().trimmed().constData(), nullptr);
}

TEST(SphereOnScreenMouse, ATriangleMadeByTheMouseComesBackAfterSaving) {
    kvtest::Script().Clear();
    QTemporaryDir dir;
    const std::string first = dir.filePath("a.kvs").toStdString();
    const std::string second = dir.filePath("b.kvs").toStdString();
    TFigrFrame frame(nullptr, "Korvane");
    if (frame.UseDefaults()) frame.ChooseMenuItem(CmUseDefaultsId);
    TWindowFactory real;
    RegisterSphereWindowKinds(real);
    std::vector<TFigrSWin*> opened;
    frame.Kinds().Register(TWindowKind::Sphere,
                           [&](TWindow* parent, const std::string& title, const TKindWindowSetup& setup) {
                               TWindow* w = real.Build(TWindowKind::Sphere, parent, title, setup);
                               opened.push_back(dynamic_cast<TFigrSWin*>(w));
                               return w;
                           });
    frame.MoveWindow({10, 10, 300, 120});
    ASSERT_TRUE(frame.Create());
    frame.Show();
    Settle();

    // "&Janela > Esférica".
    ASSERT_TRUE(frame.ChooseMenuItem(CmIdSphere));
    Settle(400);
    ASSERT_EQ(opened.size(), 1u);
    TFigrSWin* w = opened.back();
    ASSERT_NE(w, nullptr);
    w->SetWriteSettings(false);
    w->MoveWindow({60, 60, 640, 560});
    Settle(300);
    w->RestoreFigureView();
    Settle(100);
    const int cx = w->AreaWidth() / 2, cy = w->AreaHeight() / 2;
    const int r = std::min(cx, cy) / 3;

    ASSERT_TRUE(w->ChooseMenuItem(MouseModeSegments));
    ASSERT_EQ(w->MouseMode(), MouseModeSegments);
    // Off the disc: nothing, neither by the right button nor by a left click.
    SphRightClick(*w, {3, 3});
    SphDrag(*w, {3, 3}, {4, 4});
    EXPECT_EQ(w->Figure().LastPoint(), -1);
    EXPECT_EQ(w->History().Count(), 0);

    const TPoint a{cx - r, cy + r / 2}, b{cx + r, cy + r / 2}, c{cx + r / 4, cy - r};
    SphRightClick(*w, a);
    SphRightClick(*w, b);
    SphRightClick(*w, c);
    ASSERT_EQ(w->Figure().LastPoint(), 2);
    SphDrag(*w, SphPixelOf(*w, 0), SphPixelOf(*w, 1));
    SphDrag(*w, SphPixelOf(*w, 1), SphPixelOf(*w, 2));
    SphDrag(*w, SphPixelOf(*w, 2), SphPixelOf(*w, 0));
    EXPECT_EQ(w->Figure().LastSegment(), 2);

    // A circle about A dragged out to empty space: a new point there, on it.
    ASSERT_TRUE(w->ChooseMenuItem(MouseModeCircles));
    SphDrag(*w, SphPixelOf(*w, 0), {cx - r, cy - r});
    ASSERT_EQ(w->Figure().LastPoint(), 3);
    EXPECT_EQ(FindCircleThrough(w->Figure(), 0, 3), 0);

    // C dragged: its sides follow.
    ASSERT_TRUE(w->ChooseMenuItem(MouseModeDragPoints));
    const TVec3 cBefore = w->Figure().points3[2];
    SphDrag(*w, SphPixelOf(*w, 2), {c.x + r / 3, c.y - r / 4});
    EXPECT_GT(Vec3TaxicabDistance(w->Figure().points3[2], cBefore), 0.02L);
    const TGreatCircleRec& bcArc = w->Figure().segmentGreatCircles[1];
    EXPECT_NEAR(static_cast<double>(Vec3Dot(bcArc.pole, w->Figure().points3[2])), 0, 1e-15);
    kvtest::SaveClientShotIfAsked(*w, "-sphere-mouse.png");

    const TSphFacts built = SphFactsOf(*w);
    ASSERT_EQ(built.labels.size(), 4u);
    EXPECT_EQ(built.labels[0], "A");
    EXPECT_EQ(built.labels[1], "B");
    EXPECT_EQ(built.labels[2], "C");
    EXPECT_EQ(built.ab, 0);
    EXPECT_EQ(built.bc, 1);
    EXPECT_EQ(built.ca, 2);
    EXPECT_EQ(built.circle, 0);
    EXPECT_EQ(w->History().Count(), 8) << "three points, three sides, the circle's point and the circle";

    // The triangle's area in "&Medidas", against Girard's theorem at 40 digits.
    w->SetDecimals(15);
    std::string labels;
    for (int i = 0; i < 3; ++i)
        w->Figure().AppendLabel(labels, i);
    kvtest::Script().AnswerDialog("MEAS").Type(MeasFormulaId, labels).Press(MeasEnterId).Press(IdCancel);
    w->EditMeasurements();
    Settle(100);
    ASSERT_EQ(w->Figure().measures.size(), 1u);
    std::string listed;
    EXPECT_EQ(w->FormatMeasurement(w->Figure().measures[0].Text(), listed), -kind::Area);
    const size_t equals = listed.find('=');
    ASSERT_NE(equals, std::string::npos) << listed;
    const TVec3 v[3] = {built.points[0], built.points[1], built.points[2]};
    const Real girard = SphGirardArea(v);
    ASSERT_FALSE(std::isnan(girard)) << "python3 with mpmath runs the reference script";
    EXPECT_NEAR(static_cast<double>(strtold(listed.c_str() + equals + 1, nullptr)),
                static_cast<double>(girard), 1e-13)
        << listed;

    // The slider of "$" open when saved opens again with the document.
    w->ShowVariableSlider(1);
    Settle(100);
    ASSERT_NE(w->VariableSlider(1), nullptr);
    EXPECT_TRUE(w->VariableSlider(1)->IsVisible());

    kvtest::Script().AnswerFile(first);
    ASSERT_TRUE(w->ChooseMenuItem(CmSaveId));
    ASSERT_FALSE(w->IsModified());
    w->Destroy();
    delete w;
    Settle();

    auto* again = dynamic_cast<TFigrSWin*>(frame.OpenKindWindow(TWindowKind::Sphere, first));
    ASSERT_NE(again, nullptr);
    again->SetWriteSettings(false);
    Settle(300);
    const TSphFacts read = SphFactsOf(*again);
    EXPECT_EQ(read.labels, built.labels);
    ASSERT_EQ(read.points.size(), built.points.size());
    for (size_t i = 0; i < read.points.size(); ++i)
        EXPECT_EQ(Vec3TaxicabDistance(read.points[i], built.points[i]), 0) << i;
    EXPECT_EQ(read.ab, built.ab);
    EXPECT_EQ(read.bc, built.bc);
    EXPECT_EQ(read.ca, built.ca);
    EXPECT_EQ(read.circle, built.circle);
    ASSERT_NE(again->VariableSlider(1), nullptr);
    EXPECT_TRUE(again->VariableSlider(1)->IsVisible());
    EXPECT_EQ(again->VariableSlider(0), nullptr);
    kvtest::SaveClientShotIfAsked(*again, "-sphere-mouse-reopened.png");
    kvtest::Script().AnswerFile(second);
    ASSERT_TRUE(again->ChooseMenuItem(CmSaveAsId));
    EXPECT_EQ(kvtest::ReadFileBytes(second), kvtest::ReadFileBytes(first));
    again->Destroy();
    delete again;
    Settle();
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
}

} // namespace
} // namespace kv
