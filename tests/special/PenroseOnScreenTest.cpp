// The Penrose windows from the launcher on a real display: "&Janela > &Mosaicos >
// &Pipas e flechas" and "&Losango" open a window with one tile, clicks on free
// edges attach tiles, and with forced tiles on three kites at an apex become a sun.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/FigrFrame.h"
#include "app/LauncherCommands.h"
#include "app/WindowKinds.h"
#include "platform/Printer.h"
#include "platform/SettingsDirectory.h"
#include "special/PenrWin.h"
#include "special/SpecialKinds.h"
#include "special/support/PenroseAudit.h"
#include "support/Files.h"
#include "support/NativeDialog.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

using kvtest::Settle;

void Click(TPenrWin& w, TVec2 at, Qt::MouseButton button) {
    QWidget* widget = w.ClientWidget();
    TPoint q;
    w.WorldToPixel(at, &q);
    const QPointF local(q.x, q.y);
    QMouseEvent press(QEvent::MouseButtonPress, local, widget->mapToGlobal(local), button, button,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, widget->mapToGlobal(local), button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
    Settle(50);
}

TVec2 Midpoint(const TPenroseTiling& t, int16_t e) {
    return 0.5L * (t.Vertex(t.Edge(e).first) + t.Vertex(t.Edge(e).second));
}

// Clicks free edges in index order until a tile of the button's kind is attached.
bool ClickUntilAttached(TPenrWin& w, Qt::MouseButton button) {
    const TPenroseTiling& t = w.Tiling();
    for (int16_t e = 0; e <= t.LastEdge(); ++e) {
        if ((t.Edge(e).side[0] < 0) == (t.Edge(e).side[1] < 0)) continue;
        const int before = t.LastTile();
        Click(w, Midpoint(t, e), button);
        if (t.LastTile() > before) return true;
    }
    return false;
}

// The launcher's window of the kind, noted as the menu opens it.
struct TLauncher {
    TLauncher() : frame(nullptr, "Korvane") {
        kvtest::Script().Clear();
        for (const char* file : {"kite.ini", "rhomb.ini"})
            std::remove((SettingsDirectory() + file).c_str());
        TWindowFactory real;
        RegisterSpecialWindowKinds(real);
        for (TWindowKind kind : {TWindowKind::Kites, TWindowKind::Rhombs})
            frame.Kinds().Register(kind,
                                   [this, real, kind](TWindow* parent, const std::string& title,
                                                      const TKindWindowSetup& setup) -> TWindow* {
                                       TWindow* w = real.Build(kind, parent, title, setup);
                                       opened.push_back(dynamic_cast<TPenrWin*>(w));
                                       return w;
                                   });
        frame.MoveWindow({10, 10, 300, 120});
        EXPECT_TRUE(frame.Create());
        frame.Show();
        Settle();
    }
    TPenrWin* Open(int command) {
        if (!frame.ChooseMenuItem(command)) return nullptr;
        Settle();
        if (opened.empty() || !opened.back()) return nullptr;
        opened.back()->MoveWindow({60, 60, 640, 560});
        Settle();
        return opened.back();
    }
    TFigrFrame frame;
    std::vector<TPenrWin*> opened;
};

TEST(PenroseOnScreen, KitesAndDartsFromTheLauncherGrowASun) {
    TLauncher l;
    ASSERT_NE(l.frame.FindMenuItem(CmIdKites), nullptr);
    EXPECT_EQ(l.frame.FindMenuItem(CmIdKites)->text, "&Pipas e flechas");
    TPenrWin* w = l.Open(CmIdKites);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsVisible());
    EXPECT_EQ(w->Caption().rfind("sem nome1.kit", 0), 0u) << w->Caption();
    EXPECT_EQ(w->Tiling().LastTile(), 0);

    // A kite, then clicks: the left button attaches kites, the right one darts.
    EXPECT_FALSE(w->IsModified());
    ASSERT_TRUE(w->ChooseMenuItem(940));
    ASSERT_EQ(w->Tiling().Tile(0).kind, 0);
    EXPECT_TRUE(ClickUntilAttached(*w, Qt::LeftButton));
    EXPECT_EQ(w->Tiling().Tile(w->Tiling().LastTile()).kind, 0);
    EXPECT_TRUE(ClickUntilAttached(*w, Qt::RightButton));
    EXPECT_EQ(w->Tiling().Tile(w->Tiling().LastTile()).kind, 1);
    EXPECT_EQ(test::AuditPenrose(w->Tiling()), "");

    // Anew (the changed tiling is not saved): two kites at the apex by hand, the
    // third with forced tiles on.
    kvtest::Script().AnswerDialog("YNCMBOX").Press(89); // "&não"
    ASSERT_TRUE(w->ChooseMenuItem(940));
    ASSERT_EQ(w->Tiling().LastTile(), 0);
    const TPenroseTiling& t = w->Tiling();
    const int16_t apex = t.Tile(0).v[2];
    auto kitesAtApex = [&] {
        int n = 0;
        for (int i = 0; i <= t.LastTile(); ++i)
            n += t.Tile(i).kind == 0 && t.Tile(i).v[2] == apex;
        return n;
    };
    auto clickLongEdge = [&](int16_t tile) {
        for (auto [a, b] : {std::pair{2, 1}, std::pair{2, 3}}) {
            const int16_t e = t.FindEdge(t.Tile(tile).v[a], t.Tile(tile).v[b], nullptr);
            if (e >= 0 && (t.Edge(e).side[0] < 0 || t.Edge(e).side[1] < 0)) {
                Click(*w, Midpoint(t, e), Qt::LeftButton);
                return;
            }
        }
    };
    clickLongEdge(0);
    ASSERT_EQ(kitesAtApex(), 2);
    ASSERT_TRUE(w->ChooseMenuItem(CmForcedTilesId));
    clickLongEdge(1);
    EXPECT_EQ(kitesAtApex(), 5);
    EXPECT_EQ(test::AuditPenrose(t), "");
    EXPECT_EQ(test::AuditVertexTypes(t), "");

    // The sun's kites are painted in their colour.
    w->Invalidate();
    Settle(300);
    const QImage shot = w->ClientWidget()->grab().toImage();
    if (const char* path = std::getenv("KORVANE_SHOT")) shot.save(QString(path) + "-penrose-sun.png");
    for (int i = 0; i <= t.LastTile(); ++i) {
        const TPenroseTile& x = t.Tile(i);
        const TVec2 c = 0.25L * (t.Vertex(x.v[0]) + t.Vertex(x.v[1]) + t.Vertex(x.v[2]) + t.Vertex(x.v[3]));
        TPoint q;
        w->WorldToPixel(c, &q);
        const QColor got = shot.pixelColor(q.x, q.y);
        const TColorRef want = w->DeviceColor(x.colour, false);
        EXPECT_EQ(Rgb(static_cast<uint8_t>(got.red()), static_cast<uint8_t>(got.green()),
                      static_cast<uint8_t>(got.blue())),
                  want)
            << i;
    }
    w->Destroy();
    delete w;
    Settle();
}

TEST(PenroseOnScreen, RhombsFromTheLauncherForceThickRhombsBesideThinOnes) {
    TLauncher l;
    EXPECT_EQ(l.frame.FindMenuItem(CmIdRhombs)->text, "&Losango");
    TPenrWin* w = l.Open(CmIdRhombs);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption().rfind("sem nome1.rho", 0), 0u) << w->Caption();
    EXPECT_EQ(w->Tiling().LastTile(), 0);
    // Shown and fitted, the new window is still unmodified: the pattern loads at once.
    EXPECT_FALSE(w->IsModified());
    ASSERT_TRUE(w->ChooseMenuItem(940));
    ASSERT_EQ(w->Tiling().Tile(0).kind, 0);
    EXPECT_TRUE(ClickUntilAttached(*w, Qt::LeftButton));
    ASSERT_TRUE(w->ChooseMenuItem(CmForcedTilesId));
    ASSERT_TRUE(w->Options().forced);
    EXPECT_TRUE(ClickUntilAttached(*w, Qt::RightButton));
    const TPenroseTiling& t = w->Tiling();

    // The new thin rhomb has thick rhombs on its two double-arrow edges.
    int16_t thin = -1;
    for (int16_t i = 0; i <= t.LastTile(); ++i)
        if (t.Tile(i).kind == 1) thin = thin < 0 ? i : thin;
    ASSERT_GE(thin, 0);
    for (auto [a, b, side] : {std::tuple{1, 2, 1}, std::tuple{3, 2, 0}}) {
        const int16_t e = t.FindEdge(t.Tile(thin).v[a], t.Tile(thin).v[b], nullptr);
        ASSERT_GE(e, 0);
        ASSERT_GE(t.Edge(e).side[side], 0);
        EXPECT_EQ(t.Tile(t.Edge(e).side[side]).kind, 0);
    }
    EXPECT_EQ(test::AuditPenrose(t), "");
    w->Destroy();
    delete w;
    Settle();
}

// The whole round of a user: grow by clicks with forced tiles, load the library's
// big pattern and grow it further, save, close, open the file again through the
// launcher: the same counts, and a second save is the same file; print to PDF.
struct TRoundCase {
    int command;
    int pattern;
    const char* file;
};

class PenroseOnScreenRound : public ::testing::TestWithParam<TRoundCase> {};

TEST_P(PenroseOnScreenRound, GrowSaveCloseReopenAndPrint) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(GetParam().file).toStdString();
    TLauncher l;
    TPenrWin* w = l.Open(GetParam().command);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->ChooseMenuItem(CmForcedTilesId));
    ASSERT_TRUE(w->Options().forced);
    EXPECT_TRUE(ClickUntilAttached(*w, Qt::LeftButton));
    EXPECT_TRUE(ClickUntilAttached(*w, Qt::RightButton));
    EXPECT_TRUE(w->IsModified());
    // The changed tiling is not kept.
    kvtest::Script().AnswerDialog("YNCMBOX").Press(89); // "&não"
    ASSERT_TRUE(w->ChooseMenuItem(GetParam().pattern));
    const int loaded = w->Tiling().LastTile() + 1;
    ASSERT_GE(loaded, 100);
    EXPECT_FALSE(w->IsModified());
    if (const char* shot = std::getenv("KORVANE_SHOT")) {
        // The pattern with its arcs and all bars, for a look.
        ASSERT_TRUE(w->ChooseMenuItem(CmCurvesId));
        ASSERT_TRUE(w->ChooseMenuItem(CmAmmannAllId));
        Settle(300);
        w->ClientWidget()->grab().toImage().save(QString(shot) + "-" + GetParam().file + ".png");
        ASSERT_TRUE(w->ChooseMenuItem(CmCurvesId));
        ASSERT_TRUE(w->ChooseMenuItem(CmAmmannNoneId));
    }
    EXPECT_TRUE(ClickUntilAttached(*w, Qt::LeftButton));
    EXPECT_TRUE(ClickUntilAttached(*w, Qt::RightButton));
    EXPECT_GT(w->Tiling().LastTile() + 1, loaded);
    EXPECT_EQ(test::AuditPenrose(w->Tiling()), "");
    kvtest::Script().AnswerFile(path);
    ASSERT_TRUE(w->ChooseMenuItem(58));
    EXPECT_FALSE(w->IsModified());
    const kvtest::Bytes saved = kvtest::ReadFileBytes(path);
    ASSERT_FALSE(saved.empty());
    const std::string data = w->DataText();
    w->Destroy();
    delete w;
    Settle();

    l.frame.OpenDocumentByExtension(path);
    Settle();
    ASSERT_FALSE(l.opened.empty());
    TPenrWin* again = l.opened.back();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->DataText(), data);
    EXPECT_FALSE(again->IsModified());
    ASSERT_TRUE(again->ChooseMenuItem(57));
    EXPECT_EQ(kvtest::ReadFileBytes(path), saved);

    const std::string pdf = dir.filePath("print.pdf").toStdString();
    SetPrintToPdf(pdf);
    kvtest::Script().AnswerDialog().Press(IdOk);
    again->ChooseMenuItem(303);
    SetPrintToPdf("");
    EXPECT_GT(std::filesystem::exists(pdf) ? std::filesystem::file_size(pdf) : 0, 1000u);
    kvtest::Script().Clear();
    again->Destroy();
    delete again;
    Settle();
}

INSTANTIATE_TEST_SUITE_P(PenroseOnScreenRounds, PenroseOnScreenRound,
                         ::testing::Values(TRoundCase{CmIdKites, 930, "sol.kit"},
                                           TRoundCase{CmIdRhombs, 931, "estrelado.rho"}),
                         [](const auto& info) {
                             return info.param.command == CmIdKites ? "Kites" : "Rhombs";
                         });

} // namespace
} // namespace kv
