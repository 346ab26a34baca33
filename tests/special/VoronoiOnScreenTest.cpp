// The Voronoi window from the launcher on a real display: "&Janela > &Voronoi" opens
// it; right clicks add five sites, a left drag moves one and a right click deletes
// one; saved, closed and opened again through the launcher it has the same sites,
// each cell shows its site's colour, and a second save is the same file. Over a
// pasted picture the cells are bands and the bisector thickness can be set.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/FigrFrame.h"
#include "app/LauncherCommands.h"
#include "app/WindowKinds.h"
#include "framework/CommandIds.h"
#include "framework/Palette.h"
#include "platform/Clipboard.h"
#include "platform/SettingsDirectory.h"
#include "special/FigrVWin.h"
#include "special/SpecialKinds.h"
#include "support/Files.h"
#include "support/NativeDialog.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

using kvtest::Settle;

// The window's own WorldToPixel does the mapping, so the point follows the current view and is
// local to the client widget.
QPointF VorScreenPoint(TFigrVWin& w, TVec2 at) {
    TPoint q;
    w.WorldToPixel(at, &q);
    return QPointF(q.x, q.y);
}

// Follows Qt's convention: `button` is the one that changed, `held` the state after the event. A
// press names its button twice, a move has NoButton with the left one held, a release leaves none
// held. sendEvent delivers synchronously, so the window has handled the event on return.
void VorSend(QWidget* widget, QEvent::Type type, QPointF local, Qt::MouseButton button,
             Qt::MouseButtons held) {
    QMouseEvent e(type, local, widget->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &e);
}

// The position is computed once, before the press, so the release lands on the same pixel whatever
// the press does to the figure.
void VorClick(TFigrVWin& w, TVec2 at, Qt::MouseButton button) {
    QWidget* widget = w.ClientWidget();
    const QPointF local = VorScreenPoint(w, at);
    VorSend(widget, QEvent::MouseButtonPress, local, button, button);
    VorSend(widget, QEvent::MouseButtonRelease, local, button, Qt::NoButton);
    Settle(50);
}

void VorDrag(TFigrVWin& w, TVec2 from, TVec2 to) {
    QWidget* widget = w.ClientWidget();
    VorSend(widget, QEvent::MouseButtonPress, VorScreenPoint(w, from), Qt::LeftButton, Qt::LeftButton);
    // Four equal steps, the last exactly at `to`: from (2, -1) to (2.5, -2) the first move goes to
    // (2.125, -1.25).
    for (int i = 1; i <= 4; ++i)
        VorSend(widget, QEvent::MouseMove, VorScreenPoint(w, from + (i / 4.0L) * (to - from)), Qt::NoButton,
                Qt::LeftButton);
    VorSend(widget, QEvent::MouseButtonRelease, VorScreenPoint(w, to), Qt::LeftButton, Qt::NoButton);
    Settle(50);
}

// Drops alpha so that a grabbed pixel compares directly with PaletteColor and Rgb values.
TColorRef VorPixel(const QImage& shot, int x, int y) {
    const QColor c = shot.pixelColor(x, y);
    return Rgb(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
               static_cast<uint8_t>(c.blue()));
}

// Packs the defined points in index order, so a position here is not a point index once something
// is deleted: with point 3 gone, point 4 becomes element 3.
std::vector<TVec2> VorScreenSites(const TFigrVWin& w) {
    std::vector<TVec2> out;
    for (int i = 0; i <= w.Figure().LastPoint(); ++i)
        if (w.Figure().defined[i]) out.push_back(w.Figure().points[i]);
    return out;
}

// The pixels of the window well inside one cell (four pixels from its bisectors,
// away from the axes and the sites' marks): how many have `colour(site)` and how many
// were looked at.
template <class Colour>
std::pair<int, int> VorCountCellPixels(TFigrVWin& w, const QImage& shot, Colour colour) {
    // Needs at least one site, because the search for the nearest starts by reading element 0.
    const std::vector<TVec2> sites = VorScreenSites(w);
    // Turns the pixel margins below into world distances, in both directions.
    const Real unit = w.ViewState().unitsPerPixelX;
    int good = 0, seen = 0;
    // Samples every fourth pixel each way, bounded by both the image and the window's drawing
    // area, whichever is smaller.
    for (int py = 6; py < shot.height() - 6 && py < w.AreaHeight() - 6; py += 4)
        for (int px = 6; px < shot.width() - 6 && px < w.AreaWidth() - 6; px += 4) {
            const TVec2 x{w.PixelToWorldX(px), w.PixelToWorldY(py)};
            if (std::fabs(x.x) < 20 * unit || std::fabs(x.y) < 20 * unit) continue;
            size_t nearest = 0;
            auto d2 = [&](size_t i) {
                const TVec2 v = x - sites[i];
                return v.x * v.x + v.y * v.y;
            };
            for (size_t i = 1; i < sites.size(); ++i)
                if (d2(i) < d2(nearest)) nearest = i;
            // Ten pixels from the nearest site clears its mark; the other marks are farther still.
            bool clear = std::sqrt(d2(nearest)) > 10 * unit;
            for (size_t j = 0; j < sites.size() && clear; ++j) {
                if (j == nearest) continue;
                const TVec2 gap = sites[j] - sites[nearest];
                // Distance from x to the bisector of the two sites. With sites at 0 and 10 on a
                // line and x at 3, (49 - 9) / (2 * 10) = 2, and the bisector is indeed at 5. On a
                // tie it is 0, so the pixel is skipped.
                clear = (d2(j) - d2(nearest)) / (2 * std::sqrt(gap.x * gap.x + gap.y * gap.y)) > 4 * unit;
            }
            if (!clear) continue;
            ++seen;
            good += VorPixel(shot, px, py) == colour(static_cast<int>(nearest));
        }
    // Both counts go back because good == seen also holds when nothing was sampled; callers check
    // `seen` as well.
    return {good, seen};
}

// Launcher frame whose Voronoi entry forwards to the real factory and records each window built,
// so the test can reach windows that the menu or a document opening creates.
struct TVorLauncher {
    TVorLauncher() : frame(nullptr, "Korvane") {
        kvtest::Script().Clear();
        // Removed before any window is built, so that settings left by an earlier run cannot
        // change the starting view. A missing file is fine.
        std::remove((SettingsDirectory() + "voronoi.ini").c_str());
        TWindowFactory real;
        RegisterSpecialWindowKinds(real);
        // `real` is captured by copy because the local ends with the constructor, while the frame
        // keeps calling the lambda. The captured `this` means the struct must stay where it was
        // built.
        frame.Kinds().Register(TWindowKind::Voronoi,
                               [this, real](TWindow* parent, const std::string& title,
                                            const TKindWindowSetup& setup) -> TWindow* {
                                   TWindow* w = real.Build(TWindowKind::Voronoi, parent, title, setup);
                                   opened.push_back(dynamic_cast<TFigrVWin*>(w));
                                   return w;
                               });
        frame.MoveWindow({10, 10, 300, 120});
        EXPECT_TRUE(frame.Create());
        frame.Show();
        Settle();
    }
    // Gives the newest window a fixed size, so that pixel positions and sample counts do not
    // depend on the default placement. Call it right after an opening, while the last entry is a
    // live window.
    TFigrVWin* Latest() {
        if (opened.empty() || !opened.back()) return nullptr;
        opened.back()->MoveWindow({60, 60, 640, 560});
        Settle();
        return opened.back();
    }
    TFigrFrame frame;
    // Not owning: the test destroys and deletes the windows itself.
    std::vector<TFigrVWin*> opened;
};

TEST(VoronoiOnScreen, SitesByMouseSavedClosedAndReopenedThroughTheLauncher) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("cinco.vor").toStdString();
    TVorLauncher l;
    const TMenuItem* item = l.frame.FindMenuItem(CmIdVoronoi);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, "&Voronoi");
    ASSERT_TRUE(l.frame.ChooseMenuItem(CmIdVoronoi));
    Settle();
    TFigrVWin* w = l.Latest();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsVisible());
    // A prefix test: the caption may carry more text after the name.
    EXPECT_EQ(w->Caption().rfind("sem nome1.vor", 0), 0u) << w->Caption();
    EXPECT_FALSE(w->HasNotepad());

    // The order fixes the point indices used below: the dragged site is point 1, the deleted one
    // point 3.
    const TVec2 at[] = {{-3, -2}, {2, -1}, {0.5L, 3}, {-1, 1}, {3, 2.5L}};
    for (TVec2 p : at)
        VorClick(*w, p, Qt::RightButton);
    ASSERT_EQ(VorScreenSites(*w).size(), 5u);
    VorDrag(*w, {2, -1}, {2.5L, -2});
    // The drop point passes through pixel coordinates, so it matches only within a tolerance.
    EXPECT_NEAR(static_cast<double>(w->Figure().points[1].x), 2.5, 0.05);
    EXPECT_NEAR(static_cast<double>(w->Figure().points[1].y), -2, 0.05);
    VorClick(*w, {-1, 1}, Qt::RightButton);
    ASSERT_EQ(VorScreenSites(*w).size(), 4u);
    EXPECT_FALSE(w->Figure().defined[3]);
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);

    // Queued before the command, which asks for the file name while it runs.
    kvtest::Script().AnswerFile(path);
    ASSERT_TRUE(w->ChooseMenuItem(58));
    EXPECT_FALSE(w->IsModified());
    const kvtest::Bytes saved = kvtest::ReadFileBytes(path);
    ASSERT_GT(saved.size(), 80u);
    // Copied now, since the figure goes away with the window.
    const std::vector<TVec2> sites = VorScreenSites(*w);
    w->Destroy();
    delete w;
    Settle();

    l.frame.OpenDocumentByExtension(path);
    Settle();
    TFigrVWin* again = l.Latest();
    ASSERT_NE(again, nullptr);
    // Exact equality, with no tolerance: the file must keep the coordinates in full.
    EXPECT_EQ(VorScreenSites(*again), sites);
    EXPECT_FALSE(again->IsModified());
    again->Invalidate();
    Settle(300);
    const QImage shot = again->ClientWidget()->grab().toImage();
    // Pictures are written only when the variable is set; its value is the start of the file name.
    if (const char* file = std::getenv("KORVANE_SHOT")) shot.save(QString(file) + "-voronoi.png");
    // Colours follow the packed order, not the point index: the site at (3, 2.5), added fifth, is
    // now the fourth and shows colour 4.
    const auto [good, seen] = VorCountCellPixels(*again, shot, [](int k) { return PaletteColor(k + 1); });
    EXPECT_GT(seen, 1000);
    EXPECT_EQ(good, seen);
    // Saved again (under another name: an unchanged document has nothing to save).
    const std::string second = dir.filePath("de novo.vor").toStdString();
    kvtest::Script().AnswerFile(second);
    ASSERT_TRUE(again->ChooseMenuItem(58));
    EXPECT_EQ(kvtest::ReadFileBytes(second), saved);

    // Over a picture: the cells are bands along their borders, so well inside a cell
    // the picture shows; the bisector thickness is offered and changes the document.
    EXPECT_FALSE(again->QueryCommand(CmThicknessId).Enabled());
    const TColorRef paper = Rgb(90, 160, 70);
    // One plain colour as large as the drawing area, so every sampled pixel has the same expected
    // value.
    Clipboard::SetBitmap(TBitmap(again->AreaWidth(), again->AreaHeight(), paper));
    ASSERT_TRUE(again->ChooseMenuItem(CmPasteBackgroundId));
    ASSERT_NE(again->BackgroundPicture(), nullptr);
    ASSERT_TRUE(again->QueryCommand(CmThicknessId).Enabled());
    // Starts from an empty script, so the thickness prompt meets only the answer queued next.
    kvtest::Script().Clear();
    kvtest::AnswerPrompt("3");
    ASSERT_TRUE(again->ChooseMenuItem(CmThicknessId));
    EXPECT_EQ(again->Figure().currentStyle.width, 3);
    EXPECT_TRUE(again->IsModified());
    again->Invalidate();
    Settle(300);
    const QImage outlined = again->ClientWidget()->grab().toImage();
    if (const char* file = std::getenv("KORVANE_SHOT"))
        outlined.save(QString(file) + "-voronoi-outlined.png");
    // The site index is ignored: inside any cell the picture's colour is expected instead of the
    // palette's.
    const auto [clear, looked] = VorCountCellPixels(*again, outlined, [&](int) { return paper; });
    EXPECT_GT(looked, 1000);
    // The bands are three pixels wide: the pixels looked at lie beyond them.
    EXPECT_EQ(clear, looked);
    kvtest::Script().Clear();
    // The thickness change left the document modified, so the flag is cleared before the window is
    // destroyed.
    again->SetModified(false);
    again->Destroy();
    delete again;
    Settle();
}

} // namespace
} // namespace kv
