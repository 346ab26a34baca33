// Two real copies of the program: the second hands its file over to the first
// and ends at once, without a window. The first copy reports what it opens
// through its test hook, the file named by KORVANE_OPEN_LOG.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "plane/support/PlaneTestWin.h"

namespace {

class SecondCopy : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config_.isValid() && runtime_.isValid() && work_.isValid());
        QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        log_ = config_.path() + "/opened.log";
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert("QT_QPA_PLATFORM", "offscreen");
        env_.insert("KORVANE_CONFIG_DIR", config_.path());
        env_.insert("XDG_RUNTIME_DIR", runtime_.path());
        env_.insert("KORVANE_OPEN_LOG", log_);
    }
    void TearDown() override {
        if (first_.state() != QProcess::NotRunning) {
            first_.terminate();
            if (!first_.waitForFinished(5000)) {
                first_.kill();
                first_.waitForFinished(5000);
            }
        }
    }

    void StartFirst(const QStringList& args = {}) {
        first_.setProcessEnvironment(env_);
        first_.setWorkingDirectory(work_.path());
        first_.start(KORVANE_BINARY, args);
        ASSERT_TRUE(first_.waitForStarted(5000));
        // The first copy is ready once its socket exists.
        QString socket = runtime_.path() + "/kvprprev-" + QString::number(getuid());
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(socket) && t.elapsed() < 20000)
            QThread::msleep(20);
        ASSERT_TRUE(QFile::exists(socket)) << "the first copy never listened";
    }

    // Runs a second copy; returns its exit code and the milliseconds it took. A
    // second copy that was not acknowledged runs as a program of its own and never
    // ends by itself: that shows as -1, however loaded the machine is.
    std::pair<int, qint64> RunSecond(const QStringList& args) {
        QProcess second;
        second.setProcessEnvironment(env_);
        second.setWorkingDirectory(work_.path());
        QElapsedTimer t;
        t.start();
        second.start(KORVANE_BINARY, args);
        if (!second.waitForFinished(60000)) {
            second.kill();
            second.waitForFinished();
            return {-1, t.elapsed()};
        }
        return {second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -2, t.elapsed()};
    }

    // Runs a second copy with one argument of raw bytes (QProcess would pass
    // its arguments through text); returns its exit code.
    int RunSecondWithBytes(const QByteArray& arg) {
        QByteArray exe = KORVANE_BINARY;
        QByteArray a = arg;
        std::vector<QByteArray> env;
        for (const QString& kv : env_.toStringList())
            env.push_back(kv.toUtf8());
        std::vector<char*> envp;
        for (QByteArray& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        char* argv[] = {exe.data(), a.data(), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, exe.constData(), nullptr, nullptr, argv, envp.data()) != 0) return -3;
        QElapsedTimer t;
        t.start();
        int status = 0;
        while (t.elapsed() < 60000) {
            if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
            QThread::msleep(20);
        }
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }

    QByteArray LogBytes() const {
        QFile f(log_);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.readAll();
    }

    QString Log() const { return QString::fromUtf8(LogBytes()); }

    QString WaitForLog(const QString& expected) const {
        QElapsedTimer t;
        t.start();
        // Generous: the first copy opens whole document windows, slow under a
        // sanitizer on a loaded machine; a passing run never waits this long.
        while (!Log().contains(expected) && t.elapsed() < 90000)
            QThread::msleep(20);
        return Log();
    }

    QTemporaryDir config_, runtime_, work_;
    QString log_;
    QProcessEnvironment env_;
    QProcess first_;
};

TEST_F(SecondCopy, HandsOverTheAbsoluteNameAndEnds) {
    StartFirst();
    auto [code, ms] = RunSecond({"rel dir/doc.kv2"});
    EXPECT_EQ(code, 0);
    QString expected = "open " + QDir(work_.path()).absoluteFilePath("rel dir/doc.kv2");
    QString log = WaitForLog(expected);
    EXPECT_TRUE(log.contains(expected)) << log.toStdString();
    EXPECT_TRUE(log.contains("activate")) << log.toStdString();
    EXPECT_EQ(first_.state(), QProcess::Running);
}

TEST_F(SecondCopy, WithoutArgumentChangesNothing) {
    StartFirst();
    auto [code, ms] = RunSecond({});
    EXPECT_EQ(code, 0);
    QThread::msleep(300);
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(first_.state(), QProcess::Running);
}

// Two empty documents in the working folder, as a file manager would pass them.
class SeveralChosenFiles : public SecondCopy {
protected:
    void SetUp() override {
        SecondCopy::SetUp();
        // Documents that open: one that cannot would stop the first copy at its message.
        for (bool hyperbolic : {false, true}) {
            kvtest::TPlaneTestWin w(hyperbolic);
            w.SetFileName(QDir(work_.path()).filePath(hyperbolic ? "b.KVH" : "a.kv2").toStdString());
            ASSERT_TRUE(w.WriteBody());
        }
    }
    // Both were opened, a before b.
    void ExpectBothOpenedInOrder() const {
        QString a = "open " + QDir(work_.path()).absoluteFilePath("a.kv2");
        QString b = "open " + QDir(work_.path()).absoluteFilePath("b.KVH");
        QString log = WaitForLog(b);
        EXPECT_TRUE(log.contains(a + "\n") && log.contains(b + "\n")) << log.toStdString();
        EXPECT_LT(log.indexOf(a), log.indexOf(b)) << log.toStdString();
    }
};

// Files chosen together arrive as separate arguments: each is handed over as a
// document of its own, in order.
TEST_F(SeveralChosenFiles, SecondCopyHandsOverEach) {
    StartFirst();
    EXPECT_EQ(RunSecond({"a.kv2", "b.KVH"}).first, 0);
    ExpectBothOpenedInOrder();
}

TEST_F(SeveralChosenFiles, FirstCopyOpensEach) {
    StartFirst({"a.kv2", "b.KVH"});
    ExpectBothOpenedInOrder();
}

// A file name that is not UTF-8 reaches the first copy byte for byte.
TEST_F(SecondCopy, HandsOverNamesThatAreNotUtf8Unchanged) {
    StartFirst();
    QByteArray name = QFile::encodeName(work_.path()) + "/a\xe7\xe3o \xff.kv2";
    EXPECT_EQ(RunSecondWithBytes(name), 0);
    QByteArray expected = "open " + name + "\n";
    QElapsedTimer t;
    t.start();
    while (!LogBytes().contains(expected) && t.elapsed() < 5000)
        QThread::msleep(20);
    EXPECT_TRUE(LogBytes().contains(expected)) << LogBytes().toHex().toStdString();
}

// An argument list beyond what the hand-over carries: the second copy says so
// and ends, and never becomes a launcher of its own beside the first.
TEST_F(SecondCopy, TooLongArgumentsEndTheSecondCopy) {
    StartFirst();
    // A copy that became a launcher would never end: -1 after a minute.
    EXPECT_EQ(RunSecond({QString(70000, 'a') + ".kv2"}).first, 1);
    QThread::msleep(300);
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(first_.state(), QProcess::Running);
}

} // namespace
