#include "SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <span>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace kv {

namespace {
bool MakeAddress(const QByteArray& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || static_cast<size_t>(path.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    return true;
}

// A socket connected to `path`, or -1 when nobody listens there.
int ConnectTo(const QByteArray& path) {
    sockaddr_un address;
    if (!MakeAddress(path, address)) return -1;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int r;
    do
        r = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    while (r < 0 && errno == EINTR);
    if (r < 0) {
        close(fd);
        return -1;
    }
    return fd;
}

class TRemainingTime {
public:
    explicit TRemainingTime(int ms)
        : end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms)) {}
    int Ms() const {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end_ - std::chrono::steady_clock::now());
        return left.count() > 0 ? static_cast<int>(left.count()) : 0;
    }

private:
    std::chrono::steady_clock::time_point end_;
};

bool WaitFor(int fd, short events, const TRemainingTime& time) {
    for (;;) {
        pollfd p{fd, events, 0};
        int r = poll(&p, 1, time.Ms());
        if (r > 0) return true;
        if (r == 0 || errno != EINTR) return false;
    }
}

bool SendAll(int fd, const uint8_t* data, size_t size, const TRemainingTime& time) {
    while (size > 0) {
        if (!WaitFor(fd, POLLOUT, time)) return false;
        ssize_t n = send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// One byte from the peer: false when none came in time; -1 in `byte` when the peer
// closed or the connection failed.
bool ReceiveByte(int fd, const TRemainingTime& time, int* byte) {
    while (WaitFor(fd, POLLIN, time)) {
        uint8_t b = 0;
        ssize_t n = recv(fd, &b, 1, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        *byte = n == 1 ? b : -1;
        return true;
    }
    return false;
}

bool SendByte(int fd, uint8_t byte) {
    ssize_t n;
    do
        n = send(fd, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    while (n < 0 && errno == EINTR);
    return n == 1;
}

class TSocketCloser {
public:
    explicit TSocketCloser(int fd) : fd_(fd) {}
    ~TSocketCloser() { close(fd_); }
    TSocketCloser(const TSocketCloser&) = delete;
    TSocketCloser& operator=(const TSocketCloser&) = delete;

private:
    int fd_;
};

// What one connection to a first copy came to.
enum class TAttempt {
    Result, // the hand-over's result is known
    Again,  // the first copy let go of the request without acting on it: ask again
};

// One exchange (see HandOver.h). Closing the connection before HandOverGo is sent
// withdraws the request.
TAttempt HandOverOnce(const QByteArray& path, const std::vector<uint8_t>& frame, int answerMs,
                      THandOverResult* result) {
    int fd = ConnectTo(path);
    if (fd < 0) {
        *result = THandOverResult::NoFirstCopy;
        return TAttempt::Result;
    }
    TSocketCloser closer(fd);
    // Refused before sending: the caller must know that a first copy is there.
    if (frame.empty()) {
        *result = THandOverResult::TooLong;
        return TAttempt::Result;
    }
    TRemainingTime time(answerMs);
    int answer = -1;
    if (!SendAll(fd, frame.data(), frame.size(), time)) {
        if (time.Ms() > 0) return TAttempt::Again; // the first copy closed: it never read the message whole
        *result = THandOverResult::Withdrawn;
        return TAttempt::Result;
    }
    if (!ReceiveByte(fd, time, &answer)) {
        *result = THandOverResult::Withdrawn;
        return TAttempt::Result;
    }
    if (answer == HandOverDone) { // an older first copy acts on the message alone
        *result = THandOverResult::Delivered;
        return TAttempt::Result;
    }
    if (answer != HandOverReady) return TAttempt::Again;
    // From here on the request belongs to the first copy: this copy never acts on it.
    TRemainingTime confirm(answerMs);
    SendAll(fd, &HandOverGo, 1, confirm); // a failure shows in the answer
    if (!ReceiveByte(fd, confirm, &answer)) {
        *result = THandOverResult::Unconfirmed;
        return TAttempt::Result;
    }
    if (answer == HandOverDone) {
        *result = THandOverResult::Delivered;
        return TAttempt::Result;
    }
    // HandOverDropped: it gave up on this sender before reading the confirmation.
    // A connection closed without a word is a first copy gone away.
    return TAttempt::Again;
}

// A first copy that keeps dropping the request is answered as one that does not answer.
constexpr int HandOverAttempts = 4;
} // namespace

// One sender being read, as its bytes arrive; dropped by its deadline.
class TSingleInstance::TSender : public QObject {
public:
    TSender(int fd, QObject* parent)
        : QObject(parent), fd_(fd), notifier_(fd, QSocketNotifier::Read, this), deadline_(this) {
        deadline_.setSingleShot(true);
    }
    ~TSender() override { close(fd_); }
    int Fd() const { return fd_; }
    QSocketNotifier& Notifier() { return notifier_; }
    QTimer& Deadline() { return deadline_; }
    std::vector<uint8_t> received;
    std::string text;
    bool ready = false;    // the message is whole and HandOverReady was sent
    bool finished = false; // nothing more is done with this sender

private:
    int fd_;
    QSocketNotifier notifier_;
    QTimer deadline_;
};

TSingleInstance::TSingleInstance(const QString& key, QObject* parent) : QObject(parent) {
    // The runtime directory is private to the user (mode 0700); without one the
    // socket goes to the temporary folder with user-only permissions.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    serverName_ = dir + "/" + key + "-" + QString::number(getuid());
}

TSingleInstance::~TSingleInstance() {
    notifier_.reset();
    if (listenFd_ >= 0) {
        close(listenFd_);
        unlink(QFile::encodeName(serverName_).constData());
    }
}

THandOverResult TSingleInstance::SendToFirstInstance(const QByteArray& text, int answerMs) const {
    const QByteArray path = QFile::encodeName(serverName_);
    const std::vector<uint8_t> frame =
        EncodeHandOver(std::string_view(text.constData(), size_t(text.size())));
    THandOverResult result = THandOverResult::Withdrawn;
    for (int attempt = 0; attempt < HandOverAttempts; ++attempt)
        if (HandOverOnce(path, frame, answerMs, &result) == TAttempt::Result) return result;
    return THandOverResult::Withdrawn;
}

bool TSingleInstance::HasWaitingConnection(int waitMs) const {
    if (listenFd_ < 0) return false;
    pollfd p{listenFd_, POLLIN, 0};
    int r;
    do
        r = poll(&p, 1, waitMs);
    while (r < 0 && errno == EINTR);
    return r > 0;
}

// Binds and listens at the server name with user-only permissions: the socket is
// made in a fresh private folder beside it and then moved into place, so no other
// user can ever reach it, not even for a moment.
bool TSingleInstance::Bind() {
    QByteArray path = QFile::encodeName(serverName_);
    QByteArray folder = QFile::encodeName(QFileInfo(serverName_).absolutePath()) + "/.kv-XXXXXX";
    std::vector<char> temporary(folder.constData(), folder.constData() + folder.size() + 1);
    if (!mkdtemp(temporary.data())) return false;
    QByteArray inside = QByteArray(temporary.data()) + "/s";
    sockaddr_un address, target;
    bool ok = false;
    int fd = -1;
    if (MakeAddress(path, target) && MakeAddress(inside, address)) {
        fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        ok = fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
             chmod(inside.constData(), S_IRUSR | S_IWUSR) == 0 && listen(fd, 16) == 0;
        // Moving it into place must not replace a socket someone else just made.
        ok = ok && link(inside.constData(), path.constData()) == 0;
        unlink(inside.constData());
    }
    rmdir(temporary.data());
    if (!ok) {
        if (fd >= 0) close(fd);
        return false;
    }
    listenFd_ = fd;
    return true;
}

bool TSingleInstance::Listen(std::function<void(const QByteArray&)> handler) {
    handler_ = std::move(handler);
    if (!Bind()) {
        // Something holds the name. If nobody answers there, it is the socket
        // of a first instance that crashed: remove it and take over.
        QByteArray path = QFile::encodeName(serverName_);
        int probe = ConnectTo(path);
        if (probe >= 0) {
            close(probe);
            return false; // a live first instance
        }
        unlink(path.constData());
        if (!Bind()) return false;
    }
    notifier_ = std::make_unique<QSocketNotifier>(listenFd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TSingleInstance::OnNewConnection);
    return true;
}

void TSingleInstance::OnNewConnection() {
    // Each sender is read as its bytes arrive, never waited for: a sender that
    // is slow, stops half-way or never ends must not freeze this program. One
    // that has not finished within the deadline is dropped.
    for (;;) {
        int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return; // nothing more pending (or the system refuses: try at the next signal)
        }
        auto* sender = new TSender(fd, this);
        ++sendersInProgress_;
        connect(&sender->Deadline(), &QTimer::timeout, this, [this, sender] { OnDeadline(sender); });
        sender->Deadline().start(ReceiveDeadlineMs);
        connect(&sender->Notifier(), &QSocketNotifier::activated, this,
                [this, sender] { OnReadyRead(sender); });
    }
}

void TSingleInstance::OnReadyRead(TSender* sender) {
    if (sender->finished) return;
    if (sender->ready) {
        ReadConfirmation(sender);
        return;
    }
    // At most one whole message is kept: a longer claim is refused by the frame's length.
    const size_t limit = HandOverHeaderBytes + static_cast<size_t>(MaxMessageBytes);
    bool closed = false;
    while (sender->received.size() < limit) {
        uint8_t buffer[4096];
        size_t want = std::min(sizeof buffer, limit - sender->received.size());
        ssize_t n = recv(sender->Fd(), buffer, want, 0);
        if (n > 0) {
            sender->received.insert(sender->received.end(), buffer, buffer + n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        closed = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    size_t frameBytes = 0;
    THandOverFrame state = DecodeHandOver(std::span(sender->received.data(), sender->received.size()),
                                          &sender->text, &frameBytes);
    if (state == THandOverFrame::Incomplete && !closed) return;
    // Refused, gone before the end, or gone after it: a sender that closed has
    // given up on its request (it has started on its own or told its user).
    if (state != THandOverFrame::Complete || closed) {
        Finish(sender);
        return;
    }
    // Nothing is done until the sender confirms that it still waits.
    sender->received.clear();
    sender->ready = true;
    if (!SendByte(sender->Fd(), HandOverReady)) {
        Finish(sender);
        return;
    }
    sender->Deadline().start(ReceiveDeadlineMs);
}

void TSingleInstance::ReadConfirmation(TSender* sender) {
    uint8_t byte = 0;
    ssize_t n;
    do
        n = recv(sender->Fd(), &byte, 1, 0);
    while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n == 1 && byte == HandOverGo) {
        Act(sender);
        return;
    }
    Finish(sender); // withdrawn (closed) or not our protocol
}

void TSingleInstance::OnDeadline(TSender* sender) {
    if (sender->finished) return;
    // After a pause of this program (a loaded machine) the deadline may come due
    // before bytes that had long arrived were read: read them first.
    OnReadyRead(sender);
    if (sender->finished) return;
    if (sender->ready && sender->Deadline().isActive()) return; // the message became whole just now
    // Told, so that a sender that confirmed after all asks again: it was not acted on.
    if (sender->ready) SendByte(sender->Fd(), HandOverDropped);
    Finish(sender);
}

void TSingleInstance::Act(TSender* sender) {
    sender->Notifier().setEnabled(false);
    sender->Deadline().stop();
    QPointer<TSender> alive(sender);
    if (handler_) handler_(QByteArray(sender->text.data(), static_cast<qsizetype>(sender->text.size())));
    if (!alive) return;
    // Written after the handler took the text; the sender waits for this byte.
    SendByte(sender->Fd(), HandOverDone);
    Finish(sender);
}

void TSingleInstance::Finish(TSender* sender) {
    if (sender->finished) return;
    sender->finished = true;
    --sendersInProgress_;
    sender->Notifier().setEnabled(false);
    sender->Deadline().stop();
    // The sender learns at once that nothing more comes, whenever the object goes.
    shutdown(sender->Fd(), SHUT_RDWR);
    sender->deleteLater();
}

} // namespace kv
