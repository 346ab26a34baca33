#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <atomic>
#include <mutex>
#include <thread>

#include "SingleInstance.h"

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
    QStringList received;

protected:
    void run() override {
        TSingleInstance first(key_);
        if (!first.Listen([this](const QString& t) {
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
    EXPECT_TRUE(second.SendToFirstInstance("/tmp/v1.2/a.kv2"));
    EXPECT_TRUE(second.SendToFirstInstance(QString(1000, 'x') + ".kv2")); // long names are not cut
    first.quit();
    first.wait();
    ASSERT_EQ(first.received.size(), 2);
    EXPECT_EQ(first.received[0], "/tmp/v1.2/a.kv2");
    EXPECT_EQ(first.received[1].size(), 1004);
}

TEST(SingleInstance, NoFirstInstanceMeansNoHandOver) {
    TSingleInstance lone(UniqueKey() + "-none");
    EXPECT_FALSE(lone.SendToFirstInstance("a.kv2", 300));
}

TEST(SingleInstance, OversizedMessageIsRefusedNotTruncated) {
    TSingleInstance lone(UniqueKey() + "-big");
    EXPECT_FALSE(lone.SendToFirstInstance(QString(TSingleInstance::MaxMessageBytes + 1, 'a'), 300));
}

TEST(SingleInstance, StaleSocketIsTakenOver) {
    QString key = UniqueKey() + "-stale";
    TSingleInstance probe(key);
    // A socket file left behind by a crashed first instance.
    QFile stale(probe.ServerName());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    TSingleInstance first(key);
    EXPECT_TRUE(first.Listen([](const QString&) {}));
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
            EXPECT_TRUE(TSingleInstance(key).SendToFirstInstance("b.kv2", 1500));
            // The hostile one is dropped within the deadline.
            EXPECT_TRUE(WaitFor(peer.droppedByFirst));
        }
        first.quit();
        first.wait();
        std::lock_guard<std::mutex> lock(first.mutex);
        EXPECT_EQ(first.received, QStringList{"b.kv2"});
    }
}
