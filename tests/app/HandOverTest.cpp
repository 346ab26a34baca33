// A request a second copy of the program hands over is acted on by one copy only:
// a second copy that reached a first one never starts on its own beside it, and a
// document the first copy has open already is brought forward, not opened again.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/Figr.h"
#include "app/FigrFrame.h"
#include "framework/FileMsgWin.h"
#include "plane/support/PlaneTestWin.h"
#include "platform/Application.h"
#include "platform/InstanceChannel.h"

using namespace kv;

namespace {

std::string HandOverTestKey(const char* what) {
    return "kvtest-app-" + std::to_string(getpid()) + "-" + what;
}

TEST(SecondCopyStart, WithoutAFirstCopyTheDocumentsOpenHere) {
    const TInstanceChannel channel(HandOverTestKey("none"));
    std::vector<std::string> documents = {"/tmp/a.kv2", "/tmp/b.kvh"};
    EXPECT_EQ(HandOverToFirstCopy(channel, documents, 200), -1);
    EXPECT_EQ(documents, (std::vector<std::string>{"/tmp/a.kv2", "/tmp/b.kvh"}));
}

// The first copy cannot answer in time (its event loop is this thread's, which
// waits in the second copy's place): the second copy ends without starting a
// program of its own, and the first copy, when it runs, opens nothing either.
TEST(SecondCopyStart, AFirstCopyThatDoesNotAnswerInTimeIsNotJoinedByASecondProgram) {
    const std::string key = HandOverTestKey("late");
    TInstanceChannel first(key);
    std::vector<std::string> received;
    ASSERT_TRUE(first.Listen([&received](const std::string& text) { received.push_back(text); }));
    const TInstanceChannel second(key);
    for (std::vector<std::string> documents :
         {std::vector<std::string>{"/tmp/late.kv2"}, std::vector<std::string>{}}) {
        EXPECT_EQ(HandOverToFirstCopy(second, documents, 100), 1);
    }
    for (int i = 0; i < 20; ++i)
        ProcessPendingEvents();
    EXPECT_TRUE(received.empty()) << received.front();
}

// The first copy's open log (the launcher's test hook) while it lives.
class TOpenLogFile {
public:
    explicit TOpenLogFile(const QString& path) : path_(path) {
        setenv("KORVANE_OPEN_LOG", QFile::encodeName(path).constData(), 1);
    }
    ~TOpenLogFile() { unsetenv("KORVANE_OPEN_LOG"); }
    QString Text() const {
        QFile f(path_);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QString path_;
};

// The windows of this program that show the document `name` (by its canonical name).
int WindowsShowing(const std::string& name) {
    const std::filesystem::path wanted = std::filesystem::canonical(name);
    int n = 0;
    for (TFrameWindow* frame : TFrameWindow::AllFrames()) {
        auto* w = dynamic_cast<TFileMsgWin*>(frame);
        std::error_code error;
        if (w && w->IsCreated() && w->IsVisible() && w->IsNamed() &&
            std::filesystem::equivalent(w->FileName(), wanted, error))
            ++n;
    }
    return n;
}

TEST(LauncherHandOver, ADocumentOpenAlreadyIsBroughtForwardNotOpenedAgain) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    const std::string doc = folder + "/doc.kv2", other = folder + "/other.kv2";
    for (const std::string& path : {doc, other}) {
        kvtest::TPlaneTestWin w;
        w.SetFileName(path);
        ASSERT_TRUE(w.WriteBody());
    }
    ASSERT_EQ(symlink(doc.c_str(), (folder + "/link.kv2").c_str()), 0);
    TOpenLogFile log(dir.path() + "/opened.log");

    TFigrFrame frame(nullptr, "Korvane");
    ASSERT_TRUE(frame.Create());
    frame.Show();
    // Hands `name` over and serves it: each hand-over logs "activate" and then
    // what became of the file; true when that was `line`.
    const auto handOver = [&frame, &log](const std::string& name, const std::string& line) {
        const qsizetype before = log.Text().count('\n');
        frame.OnPreviousInstance(name);
        QElapsedTimer t;
        t.start();
        while (log.Text().count('\n') < before + 2 && t.elapsed() < 60000)
            ProcessPendingEvents();
        return log.Text().endsWith(QString::fromStdString("activate\n" + line + "\n"));
    };
    ASSERT_TRUE(handOver(doc, "open " + doc)) << log.Text().toStdString();
    ASSERT_EQ(WindowsShowing(doc), 1);
    TFileMsgWin* window = frame.WindowOfOpenDocument(doc);
    ASSERT_NE(window, nullptr);

    // The same file however it is named: the window that shows it comes forward.
    const std::string names[] = {doc, folder + "/sub/../doc.kv2", folder + "/./doc.kv2",
                                 folder + "/link.kv2"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        window->Minimize();
        EXPECT_TRUE(handOver(name, "forward " + name)) << log.Text().toStdString();
        EXPECT_EQ(WindowsShowing(doc), 1);
        EXPECT_FALSE(window->IsMinimized());
    }
    EXPECT_EQ(log.Text().count("open "), 1) << log.Text().toStdString();

    // Another document still opens in a window of its own.
    EXPECT_TRUE(handOver(other, "open " + other)) << log.Text().toStdString();
    EXPECT_EQ(WindowsShowing(other), 1);
    EXPECT_EQ(WindowsShowing(doc), 1);

    for (const std::string& name : {doc, other})
        if (TFileMsgWin* w = frame.WindowOfOpenDocument(name)) w->CloseWindow();
    ProcessPendingEvents();
    frame.Destroy();
}

} // namespace
