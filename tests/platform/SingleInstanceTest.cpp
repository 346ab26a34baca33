#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QThread>
#include <atomic>
#include <mutex>

#include "platform/SingleInstance.h"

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

QString UniqueKey() { return "kvtest-" + QString::number(QCoreApplication::applicationPid()); }

bool WaitFor(const std::atomic<bool>& flag) {
    QElapsedTimer t;
    t.start();
    while (!flag && t.elapsed() < 5000) QThread::msleep(5);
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
