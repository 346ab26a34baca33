#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "SingleInstance.h"

using kv::THandOverResult;
using kv::TSingleInstance;

namespace {
// The first instance runs its own event loop in a thread, as the real first
// process would; the test thread plays the second process.
class FirstInstance : public QThread {
public:
    explicit FirstInstance(QString key) : key_(std::move(key)) {}
    std::atomic<bool> listening{false};
    std::atomic<bool> failed{false};
    std::mutex mutex;
    QList<QByteArray> received;

protected:
    void run() override {
        TSingleInstance first(key_);
        if (!first.Listen([this](const QByteArray& t) {
                std::lock_guard<std::mutex> lock(mutex);
                received << t;
            })) {
            failed = true;
            return;
        }
        listening = true;
        exec();
    }

private:
    QString key_;
};

QString UniqueKey() {
    return "kvtest-" + QString::number(QCoreApplication::applicationPid());
}

bool WaitFor(const std::atomic<bool>& flag) {
    QElapsedTimer t;
    t.start();
    while (!flag && t.elapsed() < 5000)
        QThread::msleep(5);
    return flag;
}
} // namespace

TEST(SingleInstance, SecondInstanceHandsOverAndIsAcknowledged) {
    FirstInstance first(UniqueKey());
    first.start();
    ASSERT_TRUE(WaitFor(first.listening));
    TSingleInstance second(UniqueKey());
    EXPECT_EQ(second.SendToFirstInstance("/tmp/v1.2/a.kv2"), THandOverResult::Delivered);
    // long names are not cut
    EXPECT_EQ(second.SendToFirstInstance(QByteArray(1000, 'x') + ".kv2"), THandOverResult::Delivered);
    first.quit();
    first.wait();
    ASSERT_EQ(first.received.size(), 2);
    EXPECT_EQ(first.received[0], "/tmp/v1.2/a.kv2");
    EXPECT_EQ(first.received[1].size(), 1004);
}

// File names are bytes: one that is not UTF-8 (Latin-1 "ação", a lone 0xff)
// arrives as it was sent, not with replacement characters in its place.
TEST(SingleInstance, NamesThatAreNotUtf8ArriveUnchanged) {
    FirstInstance first(UniqueKey() + "-bytes");
    first.start();
    ASSERT_TRUE(WaitFor(first.listening));
    const QByteArray names[] = {QByteArray("/tmp/a\xe7\xe3o.kv2"), QByteArray("/tmp/\xff\xfe.kv2"),
                                QByteArray("/tmp/x\xc3.kv2"), QByteArray("/tmp/\xc3\xa7.kv2")};
    TSingleInstance second(UniqueKey() + "-bytes");
    for (const QByteArray& name : names)
        EXPECT_EQ(second.SendToFirstInstance(name), THandOverResult::Delivered);
    first.quit();
    first.wait();
    ASSERT_EQ(first.received.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(first.received[i], names[i]) << i;
}

TEST(SingleInstance, NoFirstInstanceMeansNoHandOver) {
    TSingleInstance lone(UniqueKey() + "-none");
    EXPECT_EQ(lone.SendToFirstInstance("a.kv2", 300), THandOverResult::NoFirstCopy);
    // Without a first copy a long text is no refusal: this copy becomes the first.
    EXPECT_EQ(lone.SendToFirstInstance(QByteArray(TSingleInstance::MaxMessageBytes + 1, 'a'), 300),
              THandOverResult::NoFirstCopy);
}

// A first copy listens: the oversized text is refused, not cut, and the caller
// learns that a first copy is there.
TEST(SingleInstance, OversizedMessageIsRefusedNotTruncated) {
    FirstInstance first(UniqueKey() + "-big");
    first.start();
    ASSERT_TRUE(WaitFor(first.listening));
    TSingleInstance second(UniqueKey() + "-big");
    EXPECT_EQ(second.SendToFirstInstance(QByteArray(TSingleInstance::MaxMessageBytes + 1, 'a'), 300),
              THandOverResult::TooLong);
    EXPECT_EQ(second.SendToFirstInstance(QByteArray(TSingleInstance::MaxMessageBytes, 'a'), 2000),
              THandOverResult::Delivered);
    first.quit();
    first.wait();
    ASSERT_EQ(first.received.size(), 1);
    EXPECT_EQ(first.received[0].size(), TSingleInstance::MaxMessageBytes);
}

TEST(SingleInstance, StaleSocketIsTakenOver) {
    QString key = UniqueKey() + "-stale";
    TSingleInstance probe(key);
    // A socket file left behind by a crashed first instance.
    QFile stale(probe.ServerName());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    TSingleInstance first(key);
    EXPECT_TRUE(first.Listen([](const QByteArray&) {}));
}

// The socket is the user's alone (the owner reads and writes, nobody else anything),
// and while a first copy listens a second cannot take its place.
TEST(SingleInstance, TheSocketIsTheUsersAloneAndALiveOneIsNotTakenOver) {
    QString key = UniqueKey() + "-mode";
    FirstInstance first(key);
    first.start();
    ASSERT_TRUE(WaitFor(first.listening));
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(TSingleInstance(key).ServerName()).constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 077, 0u);
    EXPECT_EQ(info.st_mode & 0600, 0600u);
    EXPECT_EQ(info.st_uid, getuid());
    TSingleInstance second(key);
    EXPECT_FALSE(second.Listen([](const QByteArray&) {}));
    EXPECT_EQ(second.SendToFirstInstance("c.kv2"), THandOverResult::Delivered);
    first.quit();
    first.wait();
    EXPECT_EQ(first.received, QList<QByteArray>{"c.kv2"});
}

namespace {
// A local peer that does not follow the protocol: it sends `header` and the
// first bytes of a message, then (when `trickle`) one more byte every 200 ms
// until told to stop, never completing the message.
class HostilePeer {
public:
    HostilePeer(QString server, quint32 length, bool trickle)
        : thread_([this, server, length, trickle] { Run(server, length, trickle); }) {}
    ~HostilePeer() {
        stop_ = true;
        thread_.join();
    }
    std::atomic<bool> connected{false};
    std::atomic<bool> droppedByFirst{false};
    QByteArray answers; // what the first copy said before it dropped this peer (set before the flag)

private:
    void Run(const QString& server, quint32 length, bool trickle) {
        QLocalSocket s;
        s.connectToServer(server);
        if (!s.waitForConnected(2000)) return;
        char header[4] = {char(length & 0xff), char((length >> 8) & 0xff), char((length >> 16) & 0xff),
                          char(length >> 24)};
        s.write(header, 4);
        s.write("abc", 3);
        s.waitForBytesWritten(1000);
        connected = true;
        QElapsedTimer t;
        t.start();
        while (!stop_ && t.elapsed() < 6000) {
            if (s.state() != QLocalSocket::ConnectedState || s.waitForDisconnected(200)) {
                answers = s.readAll();
                droppedByFirst = true;
                return;
            }
            if (trickle) {
                s.write("x", 1);
                s.waitForBytesWritten(200);
            }
        }
    }
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
} // namespace

TEST(SingleInstance, HostileSendersNeitherBlockNorLinger) {
    struct Case {
        const char* what;
        quint32 length;
        bool trickle;
    };
    const Case cases[] = {
        {"never finishes, one byte at a time", 100, true},
        {"stops half-way", 100, false},
        {"claims a huge length", 0xFFFFFFFFu, false},
        {"sends its whole message, never confirms it", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString key = UniqueKey() + "-hostile";
        FirstInstance first(key);
        first.start();
        ASSERT_TRUE(WaitFor(first.listening));
        {
            HostilePeer peer(TSingleInstance(key).ServerName(), c.length, c.trickle);
            ASSERT_TRUE(WaitFor(peer.connected));
            // An honest second copy is still served at once.
            EXPECT_EQ(TSingleInstance(key).SendToFirstInstance("b.kv2", 1500), THandOverResult::Delivered);
            // The hostile one is dropped within the deadline; one that was asked to
            // confirm is told that its message was not taken.
            EXPECT_TRUE(WaitFor(peer.droppedByFirst));
            const QByteArray told = c.length == 3 ? QByteArray("\x05\x15") : QByteArray();
            EXPECT_EQ(peer.answers.toHex(), told.toHex());
        }
        first.quit();
        first.wait();
        std::lock_guard<std::mutex> lock(first.mutex);
        EXPECT_EQ(first.received, QList<QByteArray>{"b.kv2"});
    }
}

namespace {
// Runs the first copy's event loop (this thread's) until it has taken every
// waiting second copy and finished with each, served or dropped.
bool ServeSecondCopiesUntilIdle(TSingleInstance& first) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!first.HasWaitingConnection(0) && first.SendersInProgress() == 0) return true;
    }
    return false;
}

// A second copy in a thread of its own that waits as long as the program does,
// while this thread runs the first copy's event loop.
class PatientSecondCopy {
public:
    PatientSecondCopy(const TSingleInstance& channel, QByteArray text)
        : thread_([this, &channel, text] {
              result = channel.SendToFirstInstance(text);
              done = true;
          }) {}
    ~PatientSecondCopy() { thread_.join(); }
    // Serves it from this thread's event loop until it has its answer.
    bool ServeUntilAnswered() {
        QElapsedTimer t;
        t.start();
        while (!done && t.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done;
    }
    std::atomic<bool> done{false};
    std::atomic<THandOverResult> result{THandOverResult::NoFirstCopy};

private:
    std::thread thread_;
};
} // namespace

// The first copy runs late (a loaded machine stopped it): the second copy has long
// connected and sent its request when the first one reads it. The second copy
// waits for it rather than starting on its own, and the request is acted on once.
TEST(SingleInstance, AFirstCopyThatAnswersLateIsWaitedForAndActsOnce) {
    const QString key = UniqueKey() + "-late";
    TSingleInstance first(key);
    QList<QByteArray> received;
    ASSERT_TRUE(first.Listen([&received](const QByteArray& t) { received << t; }));
    const TSingleInstance channel(key);
    PatientSecondCopy second(channel, "late.kv2");
    // Nothing of the first copy runs until the second copy waits on it.
    ASSERT_TRUE(first.HasWaitingConnection(20000));
    ASSERT_TRUE(second.ServeUntilAnswered());
    EXPECT_EQ(second.result.load(), THandOverResult::Delivered);
    ASSERT_TRUE(ServeSecondCopiesUntilIdle(first));
    EXPECT_EQ(received, QList<QByteArray>{"late.kv2"});
}

// A second copy that gave up waiting has withdrawn its request: when the first copy
// runs at last and finds it, it drops it. Only then is a second copy that waits served.
TEST(SingleInstance, ARequestWhoseSenderGaveUpIsNeverActedOn) {
    const QString key = UniqueKey() + "-gaveup";
    TSingleInstance first(key);
    QList<QByteArray> received;
    ASSERT_TRUE(first.Listen([&received](const QByteArray& t) { received << t; }));
    const TSingleInstance channel(key);
    // The first copy's event loop is this thread's: it cannot answer while the
    // second copy waits here, so the second copy gives up.
    EXPECT_EQ(channel.SendToFirstInstance("gave-up.kv2", 100), THandOverResult::Withdrawn);
    ASSERT_TRUE(ServeSecondCopiesUntilIdle(first));
    EXPECT_TRUE(received.isEmpty()) << received.value(0).toStdString();

    PatientSecondCopy second(channel, "waits.kv2");
    ASSERT_TRUE(second.ServeUntilAnswered());
    EXPECT_EQ(second.result.load(), THandOverResult::Delivered);
    ASSERT_TRUE(ServeSecondCopiesUntilIdle(first));
    EXPECT_EQ(received, QList<QByteArray>{"waits.kv2"});
}

namespace {
// A first copy played by the test on the channel's socket, byte by byte, in a thread
// of its own, while the test's thread is the second copy. What it saw is written to
// `seen`, read once the script is over.
class ScriptedFirstCopy {
public:
    explicit ScriptedFirstCopy(const QString& serverName) : path_(QFile::encodeName(serverName)) {
        unlink(path_.constData());
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path_.constData(), static_cast<size_t>(path_.size()));
        listenFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (bind(listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            listen(listenFd_, 4) != 0)
            StopListening();
    }
    ~ScriptedFirstCopy() {
        Finish();
        StopListening();
    }
    bool IsListening() const { return listenFd_ >= 0; }
    void Run(std::function<void(ScriptedFirstCopy&)> script) {
        thread_ = std::thread([this, script = std::move(script)] { script(*this); });
    }
    void Finish() {
        if (thread_.joinable()) thread_.join();
    }

    // --- for the script ---
    int Accept() {
        pollfd p{listenFd_, POLLIN, 0};
        if (poll(&p, 1, 20000) <= 0) return -1;
        return accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    }
    // The whole message of a sender, noted as "message <text>".
    void ReadMessage(int fd) {
        uint8_t header[4];
        if (!ReadExactly(fd, header, 4)) {
            seen.push_back("no message");
            return;
        }
        uint32_t n = header[0] | header[1] << 8 | header[2] << 16 | uint32_t(header[3]) << 24;
        std::string text(n, '\0');
        if (n > 1000 || !ReadExactly(fd, reinterpret_cast<uint8_t*>(text.data()), n)) {
            seen.push_back("no message");
            return;
        }
        seen.push_back("message " + text);
    }
    // The sender's next byte, noted as "go" (its confirmation), "closed" or the byte's value.
    void ReadAnswer(int fd) {
        uint8_t b = 0;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 20000) <= 0) {
            seen.push_back("silent");
            return;
        }
        ssize_t n = recv(fd, &b, 1, 0);
        seen.push_back(n != 1 ? "closed" : b == kv::HandOverGo ? "go" : "byte " + std::to_string(b));
    }
    void Say(int fd, uint8_t byte) { send(fd, &byte, 1, MSG_NOSIGNAL); }
    // Until the second copy's call has returned.
    void WaitForSecondCopy() {
        while (!secondCopyReturned)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    void StopListening() {
        if (listenFd_ < 0) return;
        close(listenFd_);
        listenFd_ = -1;
        unlink(path_.constData());
    }
    std::atomic<bool> secondCopyReturned{false};
    std::vector<std::string> seen;

private:
    static bool ReadExactly(int fd, uint8_t* data, size_t size) {
        while (size > 0) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20000) <= 0) return false;
            ssize_t n = recv(fd, data, size, 0);
            if (n <= 0) return false;
            data += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }
    QByteArray path_;
    int listenFd_ = -1;
    std::thread thread_;
};
} // namespace

// What the second copy makes of each way a first copy may answer, and what it
// tells the first copy. It confirms only a request the first copy asked it to, and
// only a request confirmed and acknowledged counts as taken.
TEST(SingleInstance, TheSecondCopyConfirmsOnlyWhatItStillWaitsFor) {
    using S = ScriptedFirstCopy;
    struct Case {
        const char* what;
        int answerMs;
        std::function<void(S&)> script;
        THandOverResult result;
        std::vector<std::string> seen;
    };
    const Case cases[] = {
        {"an older first copy takes the message alone",
         kv::HandOverAnswerMs,
         [](S& f) {
             int fd = f.Accept();
             f.ReadMessage(fd);
             f.Say(fd, kv::HandOverDone);
             f.ReadAnswer(fd);
             close(fd);
         },
         THandOverResult::Delivered,
         {"message a.kv2", "closed"}},
        {"asks for the confirmation, gets it and acknowledges",
         kv::HandOverAnswerMs,
         [](S& f) {
             int fd = f.Accept();
             f.ReadMessage(fd);
             f.Say(fd, kv::HandOverReady);
             f.ReadAnswer(fd);
             f.Say(fd, kv::HandOverDone);
             f.ReadAnswer(fd);
             close(fd);
         },
         THandOverResult::Delivered,
         {"message a.kv2", "go", "closed"}},
        {"answers only after the second copy gave up",
         200,
         [](S& f) {
             int fd = f.Accept();
             f.ReadMessage(fd);
             f.WaitForSecondCopy();
             f.Say(fd, kv::HandOverReady);
             f.ReadAnswer(fd); // nothing confirmed: the request is not to be acted on
             close(fd);
         },
         THandOverResult::Withdrawn,
         {"message a.kv2", "closed"}},
        {"drops the confirmed request unserved, then takes it when asked again",
         kv::HandOverAnswerMs,
         [](S& f) {
             for (uint8_t last : {kv::HandOverDropped, kv::HandOverDone}) {
                 int fd = f.Accept();
                 f.ReadMessage(fd);
                 f.Say(fd, kv::HandOverReady);
                 f.ReadAnswer(fd);
                 f.Say(fd, last);
                 close(fd);
             }
         },
         THandOverResult::Delivered,
         {"message a.kv2", "go", "message a.kv2", "go"}},
        {"takes the confirmation and does not acknowledge in time",
         1000,
         [](S& f) {
             int fd = f.Accept();
             f.ReadMessage(fd);
             f.Say(fd, kv::HandOverReady);
             f.ReadAnswer(fd);
             f.WaitForSecondCopy();
             close(fd);
         },
         THandOverResult::Unconfirmed,
         {"message a.kv2", "go"}},
        {"ends before it read anything",
         kv::HandOverAnswerMs,
         [](S& f) {
             int fd = f.Accept();
             f.StopListening();
             close(fd);
         },
         THandOverResult::NoFirstCopy,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString key = UniqueKey() + "-scripted";
        const TSingleInstance channel(key);
        S first(channel.ServerName());
        ASSERT_TRUE(first.IsListening());
        first.Run(c.script);
        EXPECT_EQ(channel.SendToFirstInstance("a.kv2", c.answerMs), c.result);
        first.secondCopyReturned = true;
        first.Finish();
        EXPECT_EQ(first.seen, c.seen);
    }
}

// The framing on its own: what a first copy makes of the bytes received so far.
TEST(HandOverFrame, DecodesWaitsOrRefuses) {
    using kv::THandOverFrame;
    auto bytes = [](std::initializer_list<int> v) {
        std::vector<uint8_t> b;
        for (int x : v)
            b.push_back(static_cast<uint8_t>(x));
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> received;
        THandOverFrame state;
        std::string text;
    };
    const Case cases[] = {
        {"nothing yet", {}, THandOverFrame::Incomplete, ""},
        {"half a length", bytes({3, 0}), THandOverFrame::Incomplete, ""},
        {"length without the text", bytes({3, 0, 0, 0, 'a'}), THandOverFrame::Incomplete, ""},
        {"empty command line", bytes({0, 0, 0, 0}), THandOverFrame::Complete, ""},
        {"bytes kept as they are", bytes({3, 0, 0, 0, 0xff, 0, 'b'}), THandOverFrame::Complete,
         std::string("\xff\0b", 3)},
        {"bytes after the message ignored", bytes({1, 0, 0, 0, 'a', 'b'}), THandOverFrame::Complete, "a"},
        {"one byte over the limit", bytes({1, 0, 1, 0}), THandOverFrame::Refused, ""},
        {"a huge length", bytes({0xff, 0xff, 0xff, 0xff}), THandOverFrame::Refused, ""},
    };
    for (const Case& c : cases) {
        std::string text = "unchanged";
        size_t taken = 0;
        EXPECT_EQ(kv::DecodeHandOver(c.received, &text, &taken), c.state) << c.what;
        if (c.state == THandOverFrame::Complete) {
            EXPECT_EQ(text, c.text) << c.what;
            EXPECT_EQ(taken, 4 + c.text.size()) << c.what;
        }
    }
    // The encoder's frame reads back; a text over the limit has none.
    std::string limit(kv::HandOverMaxBytes, 'n');
    std::vector<uint8_t> frame = kv::EncodeHandOver(limit);
    std::string back;
    size_t taken = 0;
    EXPECT_EQ(kv::DecodeHandOver(frame, &back, &taken), THandOverFrame::Complete);
    EXPECT_EQ(back, limit);
    EXPECT_TRUE(kv::EncodeHandOver(limit + "n").empty());
}
