#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <atomic>
#include <sys/stat.h>
#include <unistd.h>
#include <mutex>
#include <thread>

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
            // The hostile one is dropped within the deadline.
            EXPECT_TRUE(WaitFor(peer.droppedByFirst));
        }
        first.quit();
        first.wait();
        std::lock_guard<std::mutex> lock(first.mutex);
        EXPECT_EQ(first.received, QList<QByteArray>{"b.kv2"});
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
