// The launcher frame: window kinds, titles and counters, the values handed to new
// windows, opening files by extension, dropped files, the first paint, hand-overs
// from a second copy and closing.
#include <gtest/gtest.h>

#include <algorithm>

#include <QCoreApplication>
#include <QDropEvent>
#include <QMainWindow>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <cstdlib>
#include <filesystem>

#include "LauncherSupport.h"
#include "app/Figr.h"
#include "app/FigrFrame.h"
#include "platform/Application.h"

using namespace kv;
using kvtest::PlugTestKinds;
using kvtest::TOpened;

namespace {

// PlugTestKinds empties the frame's factory and then registers the plane kind alone, so the other
// commands queried here have no builder behind them. The frame is never created: querying, menu
// choices and accelerators are checked on a frame that has been constructed and nothing more.
TEST(Launcher, UnregisteredKindsAreGreyed) {
    // Declared before the frame because the builders registered in it hold a reference to this
    // vector, which therefore has to outlive them.
    std::vector<TOpened> opened;
    TFigrFrame frame(nullptr, "Korvane");
    PlugTestKinds(frame, opened, {TWindowKind::Plane});
    EXPECT_TRUE(frame.QueryCommand(CmIdPlane).Enabled());
    for (int id : {CmIdSolid, CmIdVoronoi, CmIdGuess, CmIdTiling, CmIdKites, CmIdRhombs, CmIdRgbDemo,
                   CmIdHyperbolic, CmIdHypTiling, CmIdSphere, CmIdSphTiling})
        EXPECT_FALSE(frame.QueryCommand(id).Enabled()) << id;
    // About and Help wait for the hidden framework window, made when the frame is set up.
    EXPECT_FALSE(frame.QueryCommand(CmIdAbout).Enabled());
    // A refused choice returns false. The count of 1 after the plane command also shows that the
    // solid command built nothing.
    EXPECT_FALSE(frame.ChooseMenuItem(CmIdSolid));
    EXPECT_TRUE(frame.ChooseMenuItem(CmIdPlane));
    ASSERT_EQ(opened.size(), 1u);
    // F2 opens a plane window, F3 (solid, not registered) does nothing.
    EXPECT_TRUE(frame.TranslateAccelerator({KeyF1 + 1, 0}));
    // The key is reported as handled although its command is greyed, so the return value cannot
    // show that nothing opened. The count does: one window from the menu, one from F2, and still 2
    // after F3.
    EXPECT_TRUE(frame.TranslateAccelerator({KeyF1 + 2, 0}));
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(frame.Caption(), "Korvane");
    ASSERT_FALSE(frame.MenuBar().empty());
    EXPECT_EQ(frame.MenuBar()[0].text, "&Janela");
    EXPECT_NE(frame.FindMenuItem(IdExit), nullptr);
}

// "&Mosaicos" opens onto the tiling kinds only: without any of them it is greyed.
TEST(Launcher, SubmenuOfGreyedItemsIsGreyed) {
    // Each case names the registered kinds and the expected state of the submenu. Kites alone is
    // enough to open it, while the plane kind, whose command lies outside it, is not. One
    // registered item inside is sufficient.
    const struct {
        const char* what;
        std::vector<TWindowKind> kinds;
        bool enabled;
    } cases[] = {
        {"no tiling kind", {TWindowKind::Plane}, false},
        {"kites only", {TWindowKind::Plane, TWindowKind::Kites}, true},
        {"spherical tiling only", {TWindowKind::SphTiling}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TOpened> opened;
        TFigrFrame frame(nullptr, "Korvane");
        PlugTestKinds(frame, opened, c.kinds);
        TMenuItem* window = frame.BarPopup(0);
        ASSERT_NE(window, nullptr);
        // The enabled flags are read after this call, which brings the popup's items and the
        // nested submenu up to date with the factory.
        frame.PreparePopup(*window);
        // Looked up by its text, ampersand included, so the test does not depend on the item's
        // position in the popup.
        auto tilings = std::find_if(window->items.begin(), window->items.end(),
                                    [](const TMenuItem& item) { return item.text == "&Mosaicos"; });
        ASSERT_NE(tilings, window->items.end());
        EXPECT_EQ(tilings->enabled, c.enabled);
        EXPECT_TRUE(window->enabled); // the bar's own popups stay open to the user
    }
}

// One frame runs through the whole list, so the counters build up across kinds. The fourth plane
// window is still "sem nome4.kv2" after a dozen windows of other kinds. The three tiling kinds
// carry no number, so two plane tilings share the title "sem nome.kv2", and the guess and colour
// windows have fixed titles.
TEST(Launcher, TitlesCountPerKind) {
    std::vector<TOpened> opened;
    TFigrFrame frame(nullptr, "Korvane");
    PlugTestKinds(frame, opened);
    const std::pair<int, const char*> steps[] = {
        {CmIdPlane, "sem nome1.kv2"},    {CmIdPlane, "sem nome2.kv2"},      {CmIdSolid, "sem nome1.kv3"},
        {CmIdPlane, "sem nome3.kv2"},    {CmIdHyperbolic, "sem nome1.kvh"}, {CmIdSphere, "sem nome1.kvs"},
        {CmIdVoronoi, "sem nome1.vor"},  {CmIdKites, "sem nome1.kit"},      {CmIdRhombs, "sem nome1.rho"},
        {CmIdKites, "sem nome2.kit"},    {CmIdTiling, "sem nome.kv2"},      {CmIdTiling, "sem nome.kv2"},
        {CmIdHypTiling, "sem nome.kvh"}, {CmIdSphTiling, "sem nome.kvs"},   {CmIdGuess, "guess"},
        {CmIdRgbDemo, "RVA demo"},       {CmIdPlane, "sem nome4.kv2"},
    };
    // The builder records a window before handing it back to the frame, so opened.back() is the
    // one this command has just made.
    for (const auto& [command, title] : steps) {
        ASSERT_TRUE(frame.ChooseMenuItem(command)) << command;
        EXPECT_EQ(opened.back().title, title);
        EXPECT_EQ(opened.back().window->Caption(), title);
        EXPECT_TRUE(opened.back().window->IsVisible());
        EXPECT_EQ(opened.back().window->Parent(), &frame);
    }
    EXPECT_EQ(frame.NewWindowCounter(TWindowKind::Plane), 4);
    EXPECT_EQ(frame.NewWindowCounter(TWindowKind::Solid), 1);
    EXPECT_EQ(frame.NewWindowCounter(TWindowKind::Kites), 2);
}

// The title is formed from the next number before the builder runs, but the counter moves on only
// when a window comes back. A failed first attempt is offered "sem nome1.kv2" and leaves the
// counter at 0, so the second attempt gets the same name instead of skipping to 2.
TEST(Launcher, WindowThatCannotBeBuiltLeavesTheCounter) {
    TFigrFrame frame(nullptr, "Korvane");
    frame.Kinds() = TWindowFactory{};
    std::vector<std::string> titles;
    bool fail = true;
    // The builder captures by reference, so flipping `fail` later changes its result without
    // registering it again. It notes the title before it fails, which is how the refused attempt
    // shows up in the list.
    frame.Kinds().Register(
        TWindowKind::Plane,
        [&](TWindow* parent, const std::string& title, const TKindWindowSetup& setup) -> TWindow* {
            titles.push_back(title);
            if (fail) return nullptr;
            return new kvtest::TTestKindWin(parent, title, TWindowKind::Plane, setup);
        });
    EXPECT_EQ(frame.OpenKindWindow(TWindowKind::Plane, ""), nullptr);
    EXPECT_EQ(frame.NewWindowCounter(TWindowKind::Plane), 0);
    fail = false;
    EXPECT_NE(frame.OpenKindWindow(TWindowKind::Plane, ""), nullptr);
    EXPECT_EQ(titles, (std::vector<std::string>{"sem nome1.kv2", "sem nome1.kv2"}));
}

TEST(Launcher, NewWindowsGetTheFourValues) {
    // A false flag means the value stays false under either option. The sphere's row is true,
    // true, false: with open-last on it gets openLast but still no readSettings.
    struct TRow {
        int command;
        bool notepad;
        bool openLastFollowsOption;
        bool readUnlessDefaults; // else never reads
    };
    const TRow rows[] = {
        {CmIdPlane, true, true, true},        {CmIdHyperbolic, true, true, true},
        {CmIdSolid, true, true, true},        {CmIdSphere, true, true, false},
        {CmIdVoronoi, false, true, true},     {CmIdKites, true, true, true},
        {CmIdRhombs, true, true, true},       {CmIdGuess, false, false, true},
        {CmIdTiling, false, false, false},    {CmIdHypTiling, false, false, false},
        {CmIdSphTiling, false, false, false}, {CmIdRgbDemo, false, false, true},
    };
    // Each round starts with a fresh frame, so the option set in the second cannot leak into the
    // first or the other way round.
    for (bool useDefaults : {true, false}) {
        std::vector<TOpened> opened;
        TFigrFrame frame(nullptr, "Korvane");
        PlugTestKinds(frame, opened);
        if (!useDefaults) frame.CmOpenLast(); // open-last on, use-defaults off
        // The expectations below use !useDefaults to stand for open-last as well, which holds only
        // if the frame really is in the state this round assumes.
        ASSERT_EQ(frame.UseDefaults(), useDefaults);
        for (const TRow& r : rows) {
            ASSERT_TRUE(frame.ChooseMenuItem(r.command));
            const TKindWindowSetup& s = opened.back().setup;
            EXPECT_EQ(s.hasNotepad, r.notepad) << r.command;
            EXPECT_EQ(s.openLast, r.openLastFollowsOption && !useDefaults) << r.command;
            EXPECT_EQ(s.readSettings, r.readUnlessDefaults && !useDefaults) << r.command;
            EXPECT_EQ(s.startupFile, "") << r.command;
            // Through the launcher's factory a window reaches the other kinds.
            EXPECT_EQ(s.factory, &frame.Kinds()) << r.command;
        }
    }
}

TEST(Launcher, FilesOpenInTheKindOfTheirExtension) {
    // 5 characters of folder, 300 of name and 4 of extension make 309, so a cut at 255 would lose
    // the extension and with it the kind.
    const std::string longName = "/tmp/" + std::string(300, 'x') + ".kv2";
    struct TCase {
        std::string name;
        std::optional<TWindowKind> kind;
    };
    // The extension has to match as a whole but in either case: one letter fewer or more finds no
    // kind. It is taken from the last path component, which is empty for "dir.kv2/". The files
    // need not exist, since the test windows merely record the name.
    const TCase cases[] = {
        {"DOC.Kv2", TWindowKind::Plane},
        {"a.kv", std::nullopt},
        {"a.kv2x", std::nullopt},
        {"/tmp/v1.2/a.kv2", TWindowKind::Plane},
        {"/home/u/.config/fig", std::nullopt}, // dots in folders only
        {"/tmp/v1.2/a", std::nullopt},
        {"a.b.KV3", TWindowKind::Solid},
        {"x.vor", TWindowKind::Voronoi},
        {"x.kit", TWindowKind::Kites},
        {"x.RHO", TWindowKind::Rhombs},
        {"x.kvh", TWindowKind::Hyperbolic},
        {"x.kvs", TWindowKind::Sphere},
        {"x.txt", std::nullopt},
        {"noext", std::nullopt},
        {"dir.kv2/", std::nullopt},
        {"", std::nullopt},
        {longName, TWindowKind::Plane}, // never cut at 255 characters
    };
    for (const TCase& c : cases) {
        std::vector<TOpened> opened;
        TFigrFrame frame(nullptr, "Korvane");
        PlugTestKinds(frame, opened);
        frame.OpenDocumentByExtension(c.name);
        // The lookup function and the frame's opening are held to the same table, so the two
        // cannot drift apart unnoticed.
        EXPECT_EQ(DocumentKindOfName(c.name), c.kind) << c.name;
        if (!c.kind) {
            EXPECT_TRUE(opened.empty()) << c.name;
            // Nothing was opened for this name, so there is no opened[0] to look at.
            continue;
        }
        ASSERT_EQ(opened.size(), 1u) << c.name;
        EXPECT_EQ(opened[0].kind, *c.kind) << c.name;
        // The name arrives as given, with its case and relative form unchanged.
        EXPECT_EQ(opened[0].setup.startupFile, c.name);
    }
}

TEST(Launcher, DroppedFilesOpenInDropOrder) {
    std::vector<TOpened> opened;
    TFigrFrame frame(nullptr, "Korvane");
    PlugTestKinds(frame, opened);
    ASSERT_TRUE(frame.Create());
    frame.Show();
    ProcessPendingEvents();
    EXPECT_TRUE(frame.AcceptsDroppedFiles());

    // The order is deliberately not alphabetical, so sorted opening would fail the index checks
    // below.
    const std::vector<std::string> files = {"/tmp/v1.2/c.kvh", "/tmp/a.kv2", "/tmp/skip.txt", "/tmp/b.KV3"};
    auto* mime = new QMimeData;
    QList<QUrl> urls;
    for (const std::string& f : files)
        urls << QUrl::fromLocalFile(QString::fromStdString(f));
    urls << QUrl("https://example.org/remote.kv2"); // not a local file: left out
    mime->setUrls(urls);
    // As a drag from the desktop arrives: it enters the frame, then drops.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    // The enter must be accepted before the drop is sent: Qt passes a drop on to the widget that
    // took the drag.
    QCoreApplication::sendEvent(frame.Widget(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(frame.Widget()->acceptDrops());
    bool delivered = QCoreApplication::sendEvent(frame.Widget(), &drop);
    EXPECT_TRUE(delivered);
    EXPECT_TRUE(drop.isAccepted());
    // The events only point to the mime data and do not own it. Both were delivered synchronously
    // by sendEvent, so it can be released here.
    delete mime;

    // Five addresses were dropped and three windows result: the .txt has no kind and the remote
    // one is not a local file.
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].setup.startupFile, "/tmp/v1.2/c.kvh");
    EXPECT_EQ(opened[0].kind, TWindowKind::Hyperbolic);
    EXPECT_EQ(opened[1].setup.startupFile, "/tmp/a.kv2");
    EXPECT_EQ(opened[2].setup.startupFile, "/tmp/b.KV3");
    EXPECT_EQ(opened[2].kind, TWindowKind::Solid);
    for (const TOpened& o : opened)
        EXPECT_TRUE(o.window->IsCreated());
    frame.Destroy();
}

TEST(Launcher, FirstPaintOpensThePendingFileOnce) {
    // A settings file left by another test could otherwise influence how this frame starts.
    kvtest::RemoveFrameSettings();
    std::vector<TOpened> opened;
    TFigrFrame frame(nullptr, "Korvane");
    PlugTestKinds(frame, opened);
    // This list is shared by the whole program, so it has to be filled before the frame paints and
    // must be empty afterwards, or later tests would find it.
    PendingStartupFiles = {"/tmp/start.kv3"};
    ASSERT_TRUE(frame.Create());
    frame.Show();
    // The paint comes through the event loop, so a few rounds may pass before the window appears.
    // The limit of 20 turns a missing paint into a failure instead of a hang.
    for (int i = 0; i < 20 && opened.empty(); ++i)
        ProcessPendingEvents();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].setup.startupFile, "/tmp/start.kv3");
    EXPECT_TRUE(PendingStartupFiles.empty());
    // Two more paints follow, one through the event loop and one called directly. Neither may open
    // the file again.
    frame.Invalidate();
    ProcessPendingEvents();
    frame.Paint();
    EXPECT_EQ(opened.size(), 1u);
    frame.Destroy();
    kvtest::RemoveFrameSettings();
}

// The launcher's window is mapped before its menu bar is measured, and the bar is shown and
// laid out before Show returns: the event loop's first paint finds every widget where it stays.
TEST(Launcher, MenuBarIsInPlaceBeforeTheFirstPaint) {
    kvtest::RemoveFrameSettings();
    std::vector<TOpened> opened;
    TFigrFrame frame(nullptr, "Korvane");
    PlugTestKinds(frame, opened);
    ASSERT_TRUE(frame.Create());
    frame.Show();
    auto* window = qobject_cast<QMainWindow*>(frame.Widget());
    ASSERT_NE(window, nullptr);
    // menuWidget is asked rather than menuBar, because QMainWindow::menuBar would create an empty
    // bar if there were none and so hide the failure.
    QWidget* bar = window->menuWidget();
    QWidget* client = window->centralWidget();
    ASSERT_TRUE(bar && client);
    EXPECT_TRUE(bar->isVisible());
    // Taken before any event is processed, so these are the positions Show itself left behind.
    const QRect barShown = bar->geometry(), clientShown = client->geometry();
    EXPECT_GT(barShown.height(), 0);
    // QRect::bottom is top + height - 1. A bar of height 20 at the top ends at 19, and the client
    // area has to start at 20, without gap or overlap.
    EXPECT_EQ(clientShown.top(), barShown.bottom() + 1);
    EXPECT_EQ(clientShown.bottom(), window->height() - 1);
    // Gives any delayed layout the chance to run; a widget that moved would then differ from the
    // rectangles kept above.
    for (int i = 0; i < 5; ++i)
        ProcessPendingEvents();
    EXPECT_EQ(bar->geometry(), barShown);
    EXPECT_EQ(client->geometry(), clientShown);
    frame.Destroy();
    kvtest::RemoveFrameSettings();
}

TEST(Launcher, HandOverFromASecondCopy) {
    std::vector<TOpened> opened;
    TFigrFrame frame(nullptr, "Korvane");
    PlugTestKinds(frame, opened);
    ASSERT_TRUE(frame.Create());
    frame.Show();
    // Minimized first, so that the two hand-overs can be told apart: the empty one leaves the
    // frame as it is, the one with a file restores it.
    frame.Minimize();
    ProcessPendingEvents();

    frame.OnPreviousInstance(""); // no file: nothing changes
    ProcessPendingEvents();
    EXPECT_TRUE(frame.IsMinimized());
    EXPECT_TRUE(opened.empty());

    frame.OnPreviousInstance("/tmp/v1.2/hand.kv2");
    // Checked before events are processed, so the restoring has to happen within the call itself.
    // The file may open later, which is why the loop below waits for it.
    EXPECT_FALSE(frame.IsMinimized());
    for (int i = 0; i < 20 && opened.empty(); ++i)
        ProcessPendingEvents();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].setup.startupFile, "/tmp/v1.2/hand.kv2");
    frame.Destroy();
}

// Closing is all or nothing: a single refusal keeps the frame and writes no settings, and a later
// close without refusals destroys the frame and writes them.
TEST(Launcher, ClosingAsksEveryDocumentWindow) {
    kvtest::RemoveFrameSettings();
    std::vector<TOpened> opened;
    TFigrFrame frame(nullptr, "Korvane");
    PlugTestKinds(frame, opened);
    ASSERT_TRUE(frame.Create());
    frame.Show();
    frame.Command(CmIdPlane);
    frame.Command(CmIdSolid);
    // The windows are recorded in the order of the commands, so index 1 is the solid one. The
    // plane window before it agrees to close, yet the frame must still stay.
    opened[1].window->mayClose = false;
    frame.EvClose();
    EXPECT_TRUE(frame.IsCreated()); // one window refused: the frame stays
    EXPECT_GE(opened[1].window->closeQuestions, 1);
    // The file was removed at the start, so finding it here would mean that the refused close had
    // already saved.
    EXPECT_FALSE(std::filesystem::exists(kvtest::FrameSettingsPath()));
    opened[1].window->mayClose = true;
    frame.EvClose();
    EXPECT_FALSE(frame.IsCreated());
    // Four 32-bit numbers for position and size make 16 bytes, and three one-byte flags bring it
    // to 19, the layout SettingsBytes builds.
    EXPECT_EQ(kvtest::ReadFileBytes(kvtest::FrameSettingsPath()).size(), 19u);
    kvtest::RemoveFrameSettings();
}

// A relative name means something else in a copy running in another folder, so it is joined to the
// current one: in /home/u, "sub/my doc.kv2" becomes "/home/u/sub/my doc.kv2", space kept. An empty
// name has to stay empty, since it stands for a hand-over without a file and must not turn into
// the folder itself.
TEST(Launcher, SecondCopyNamesAreMadeAbsolute) {
    std::string cwd = std::filesystem::current_path().string();
    EXPECT_EQ(AbsoluteAgainstWorkingDirectory(""), "");
    EXPECT_EQ(AbsoluteAgainstWorkingDirectory("/tmp/a.kv2"), "/tmp/a.kv2");
    EXPECT_EQ(AbsoluteAgainstWorkingDirectory("sub/my doc.kv2"), cwd + "/sub/my doc.kv2");
}

} // namespace
