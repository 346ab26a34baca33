// The tilings windows from the launcher on a real display. "&Janela > &Mosaicos >
// &Clássicos" opens with the 4-4-4-4 tiling; "&Unidades > &2 : 4-6-12", the arrow keys
// pan within the tiles; saved, closed and opened again through "&Arquivo > &Abrir ..." in
// a new "&Clássicos" it is the same tiling and a second save is the same file; in
// "&2-dim" it is the same figure, saved with the plane window's empty notes. The same
// for "&Hiperbólica": "&Tess" (2,3,7), Ctrl+S, reopened in "&Janela > &Hiperbólica".
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/FigrFrame.h"
#include "app/LauncherCommands.h"
#include "engine/model/History.h"
#include "plane/FigrEWin.h"
#include "plane/PlaneKinds.h"
#include "platform/SettingsDirectory.h"
#include "special/FigrTWin.h"
#include "special/FigrUWin.h"
#include "special/SpecialKinds.h"
#include "support/Files.h"
#include "support/NativeDialog.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

using kvtest::Settle;

constexpr TWindowRect TilingScreenPlace{60, 60, 720, 560};

void TilingKey(TWindow& w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QCoreApplication::postEvent(w.ClientWidget(), new QKeyEvent(QEvent::KeyPress, key, modifiers));
    Settle(10);
}

// The launcher with the real kinds; every window it opens is kept, by kind.
struct TTilingLauncher {
    TTilingLauncher() : frame(nullptr, "Korvane") {
        kvtest::Script().Clear();
        std::remove((SettingsDirectory() + "tess.ini").c_str());
        TWindowFactory real;
        RegisterSpecialWindowKinds(real);
        RegisterPlaneWindowKinds(real);
        for (TWindowKind kind :
             {TWindowKind::Tiling, TWindowKind::HypTiling, TWindowKind::Plane, TWindowKind::Hyperbolic})
            frame.Kinds().Register(kind,
                                   [this, real, kind](TWindow* parent, const std::string& title,
                                                      const TKindWindowSetup& setup) -> TWindow* {
                                       TWindow* w = real.Build(kind, parent, title, setup);
                                       opened.push_back(dynamic_cast<TFigrEWin*>(w));
                                       return w;
                                   });
        frame.MoveWindow({10, 10, 300, 120});
        EXPECT_TRUE(frame.Create());
        frame.Show();
        Settle();
    }
    TFigrEWin* Open(int command) {
        const size_t before = opened.size();
        EXPECT_TRUE(frame.ChooseMenuItem(command));
        Settle();
        if (opened.size() != before + 1 || !opened.back()) return nullptr;
        opened.back()->MoveWindow(TilingScreenPlace);
        Settle();
        return opened.back();
    }
    static void Close(TFigrEWin* w) {
        w->Destroy();
        delete w;
        Settle();
    }
    TFigrFrame frame;
    std::vector<TFigrEWin*> opened;
};

// The points' coordinates, as the file holds them.
std::vector<long double> TilingScreenPoints(const TFigrEWin& w) {
    const TFigureModel& f = w.Figure();
    std::vector<long double> out;
    for (int i = 0; i <= f.LastPoint(); ++i) {
        out.push_back(f.points[i].x);
        out.push_back(f.points[i].y);
    }
    return out;
}

// The window opens the saved file through its own "&Arquivo > &Abrir ...", is placed as
// the writer was and saves it again under another name.
kvtest::Bytes TilingReopenAndSave(TFigrEWin& w, const std::string& path, const std::string& second) {
    kvtest::Script().Clear();
    kvtest::Script().AnswerFile(path);
    EXPECT_TRUE(w.ChooseMenuItem(59));
    Settle();
    w.MoveWindow(TilingScreenPlace);
    Settle();
    w.SetModified(true); // an unchanged document has nothing to save
    kvtest::Script().AnswerFile(second);
    EXPECT_TRUE(w.ChooseMenuItem(58));
    Settle();
    if (const char* keep = std::getenv("KORVANE_TILING_KEEP")) {
        kvtest::WriteFileBytes(std::string(keep) + "-first", kvtest::ReadFileBytes(path));
        kvtest::WriteFileBytes(std::string(keep) + "-second", kvtest::ReadFileBytes(second));
    }
    return kvtest::ReadFileBytes(second);
}

// A plane window has a notepad, the tilings windows have none: its save marks the
// notes as kept and adds their empty block (three bytes at the end), and is otherwise
// the tiling window's file.
void ExpectPlaneSaveOf(const kvtest::Bytes& plane, const kvtest::Bytes& tiling) {
    ASSERT_EQ(plane.size(), tiling.size() + 3);
    int differing = 0;
    for (size_t i = 0; i < tiling.size(); ++i)
        differing += plane[i] != tiling[i];
    EXPECT_EQ(differing, 2) << "the notes flag and the block that followed the last one";
}

// The plane window saves the document it opened again and again to the same file.
void ExpectSteadySaves(TFigrEWin& w, const kvtest::Bytes& first, const std::string& path,
                       const std::string& again) {
    EXPECT_EQ(TilingReopenAndSave(w, path, again), first);
}

} // namespace

TEST(TilingOnScreen, ClassicTilingPannedSavedAndReopenedHereAndInThePlane) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("tess4612.kv2").toStdString();
    TTilingLauncher l;
    const TMenuItem* item = l.frame.FindMenuItem(CmIdTiling);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, "&Clássicos");
    auto* w = dynamic_cast<TFigrTWin*>(l.Open(CmIdTiling));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsVisible());
    EXPECT_EQ(w->Tiling().type, 16);
    EXPECT_EQ(w->Caption().rfind("tess4444.kv2", 0), 0u) << w->Caption();
    EXPECT_EQ(w->Figure().fillRegions.Count(), 1156);

    ASSERT_TRUE(w->ChooseMenuItem(642));
    Settle();
    EXPECT_EQ(w->Tiling().type, 17);
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
    const TSafeBox box = w->Tiling().box;
    const TVec2 start = w->ViewState().centre;
    for (int i = 0; i < 40; ++i)
        TilingKey(*w, Qt::Key_Right);
    Settle();
    const TViewState& s = w->ViewState();
    EXPECT_NE(s.centre.x, start.x);
    EXPECT_TRUE(ViewInsideSafeBox(s.xmin, s.xmax, s.ymin, s.ymax, ScaledBox(box, PanBoxScale)));
    if (const char* file = std::getenv("KORVANE_SHOT"))
        w->ClientWidget()->grab().toImage().save(QString(file) + "-classicos.png");

    kvtest::Script().AnswerFile(path);
    ASSERT_TRUE(w->ChooseMenuItem(58));
    Settle();
    const kvtest::Bytes saved = kvtest::ReadFileBytes(path);
    ASSERT_GT(saved.size(), 1000u);
    const std::vector<long double> points = TilingScreenPoints(*w);
    const TTilingState tiling = w->Tiling();
    TTilingLauncher::Close(w);
    // The settings file the three tilings windows share is written on closing.
    EXPECT_FALSE(kvtest::ReadFileBytes(SettingsDirectory() + "tess.ini").empty());

    // In a new "&Clássicos": the tiling, its vectors and box, and the same file again.
    auto* again = dynamic_cast<TFigrTWin*>(l.Open(CmIdTiling));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(TilingReopenAndSave(*again, path, dir.filePath("de novo.kv2").toStdString()), saved);
    EXPECT_EQ(TilingScreenPoints(*again), points);
    EXPECT_EQ(again->Tiling().type, 17);
    EXPECT_EQ(again->Tiling().count, tiling.count);
    EXPECT_NEAR(static_cast<double>(again->Tiling().vectors[0].x), static_cast<double>(tiling.vectors[0].x),
                1e-12);
    TilingKey(*again, Qt::Key_Right);
    const TViewState& t = again->ViewState();
    EXPECT_TRUE(
        ViewInsideSafeBox(t.xmin, t.xmax, t.ymin, t.ymax, ScaledBox(again->Tiling().box, PanBoxScale)));
    TTilingLauncher::Close(again);

    // In "&2-dim": an ordinary plane document.
    TFigrEWin* plane = l.Open(CmIdPlane);
    ASSERT_NE(plane, nullptr);
    const std::string planePath = dir.filePath("plano.kv2").toStdString();
    const kvtest::Bytes planeSaved = TilingReopenAndSave(*plane, path, planePath);
    ExpectPlaneSaveOf(planeSaved, saved);
    ExpectSteadySaves(*plane, planeSaved, planePath, dir.filePath("plano2.kv2").toStdString());
    EXPECT_EQ(TilingScreenPoints(*plane), points);
    EXPECT_EQ(plane->History().Count(), 1 + 12 + 10);
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
    TTilingLauncher::Close(plane);
}

TEST(TilingOnScreen, HyperbolicTilingSavedByKeyAndReopenedInTheHyperbolicWindow) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("mosaico237.kvh").toStdString();
    TTilingLauncher l;
    const TMenuItem* item = l.frame.FindMenuItem(CmIdHypTiling);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, "&Hiperbólica");
    auto* w = dynamic_cast<TFigrUWin*>(l.Open(CmIdHypTiling));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Figure().LastPoint(), -1);
    kvtest::Script().AnswerDialog("HTESS").Type(211, "2").Type(212, "3").Type(213, "7").Press(IdOk);
    ASSERT_TRUE(w->ChooseMenuItem(CmHyperbolicTessId));
    Settle();
    ASSERT_EQ(w->History().Count(), 1);
    EXPECT_EQ(w->Figure().LastPoint() + 1, 221);
    if (const char* file = std::getenv("KORVANE_SHOT"))
        w->ClientWidget()->grab().toImage().save(QString(file) + "-hiperbolica.png");
    kvtest::Script().AnswerFile(path);
    TilingKey(*w, Qt::Key_S, Qt::ControlModifier);
    Settle();
    const kvtest::Bytes saved = kvtest::ReadFileBytes(path);
    ASSERT_GT(saved.size(), 1000u);
    const std::vector<long double> points = TilingScreenPoints(*w);
    TTilingLauncher::Close(w);

    TFigrEWin* hyperbolic = l.Open(CmIdHyperbolic);
    ASSERT_NE(hyperbolic, nullptr);
    const std::string planePath = dir.filePath("de novo.kvh").toStdString();
    const kvtest::Bytes planeSaved = TilingReopenAndSave(*hyperbolic, path, planePath);
    ExpectPlaneSaveOf(planeSaved, saved);
    ExpectSteadySaves(*hyperbolic, planeSaved, planePath, dir.filePath("de novo 2.kvh").toStdString());
    EXPECT_EQ(TilingScreenPoints(*hyperbolic), points);
    EXPECT_EQ(hyperbolic->Figure().fillRegions.Count(), 176);
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
    TTilingLauncher::Close(hyperbolic);
}

} // namespace kv
