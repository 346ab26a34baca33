#pragma once
// Hand-over between a second copy of the program and the first one: the first
// copy listens on a per-user local (Unix domain) socket; a second copy sends it
// its command line (a document to open), waits for the acknowledgement and exits.
// The exchange (HandOver.h) makes sure exactly one copy acts on a request, however
// late the first copy answers.
// Plain sockets watched by the event loop: no network library is loaded at start.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "platform/HandOver.h"

class QSocketNotifier;

namespace kv {

class TSingleInstance : public QObject {
    Q_OBJECT
public:
    // Longest command line passed over; longer ones are refused, never cut.
    static constexpr int MaxMessageBytes = static_cast<int>(HandOverMaxBytes);
    // A sender that has not sent its whole message by then is dropped, and so is
    // one that has not confirmed it by the same time after it was asked to.
    static constexpr int ReceiveDeadlineMs = 2000;

    // `key` names the channel ("kvprprev"); the user's id is added to it.
    explicit TSingleInstance(const QString& key, QObject* parent = nullptr);
    ~TSingleInstance() override;

    // Full name of the local socket: private to this user.
    QString ServerName() const { return serverName_; }

    // Second-instance side: the command line's bytes, passed over unchanged.
    // Delivered when a first instance took them and acknowledged them; each of
    // its answers is waited for up to `answerMs` (see THandOverResult for the rest).
    THandOverResult SendToFirstInstance(const QByteArray& text, int answerMs = HandOverAnswerMs) const;

    // First-instance side: starts listening (removing a stale socket left by a
    // crashed first instance). Each received text is passed to the handler once
    // its sender confirmed it, and before the sender is acknowledged.
    bool Listen(std::function<void(const QByteArray&)> handler);
    // Whether a second copy waits to be accepted, within `waitMs` (for tests
    // that answer late on purpose).
    bool HasWaitingConnection(int waitMs) const;
    // Senders accepted and not yet served or dropped.
    int SendersInProgress() const { return sendersInProgress_; }

private:
    class TSender;
    bool Bind();
    void OnNewConnection();
    void OnReadyRead(TSender* sender);
    void ReadConfirmation(TSender* sender);
    void OnDeadline(TSender* sender);
    void Act(TSender* sender);
    void Finish(TSender* sender);
    QString serverName_;
    int listenFd_ = -1;
    int sendersInProgress_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void(const QByteArray&)> handler_;
};

} // namespace kv
