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
constexpr char Ack = '\x06';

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
    explicit TRemainingTime(int ms) : end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms)) {}
    int Ms() const {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end_ - std::chrono::steady_clock::now());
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
} // namespace

// One sender being read, as its bytes arrive; dropped by its deadline.
class TSingleInstance::TSender : public QObject {
public:
    TSender(int fd, QObject* parent) : QObject(parent), fd_(fd), notifier_(fd, QSocketNotifier::Read, this) {}
    ~TSender() override { close(fd_); }
    int Fd() const { return fd_; }
    QSocketNotifier& Notifier() { return notifier_; }
    std::vector<uint8_t> received;

private:
    int fd_;
    QSocketNotifier notifier_;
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

THandOverResult TSingleInstance::SendToFirstInstance(const QByteArray& text, int timeoutMs) const {
    int fd = ConnectTo(QFile::encodeName(serverName_));
    if (fd < 0) return THandOverResult::NoFirstCopy;
    std::vector<uint8_t> frame = EncodeHandOver(std::string_view(text.constData(), size_t(text.size())));
    // Refused before sending: the caller must know that a first copy is there.
    if (frame.empty()) {
        close(fd);
        return THandOverResult::TooLong;
    }
    TRemainingTime time(timeoutMs);
    THandOverResult result = THandOverResult::NotAcknowledged;
    if (SendAll(fd, frame.data(), frame.size(), time)) {
        while (WaitFor(fd, POLLIN, time)) {
            char ack = 0;
            ssize_t n = recv(fd, &ack, 1, MSG_DONTWAIT);
            if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
            if (n == 1 && ack == Ack) result = THandOverResult::Delivered;
            break;
        }
    }
    close(fd);
    return result;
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
        auto* deadline = new QTimer(sender);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, sender, &QObject::deleteLater);
        deadline->start(ReceiveDeadlineMs);
        connect(&sender->Notifier(), &QSocketNotifier::activated, this, [this, sender] { OnReadyRead(sender); });
    }
}

void TSingleInstance::OnReadyRead(TSender* sender) {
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
    std::string text;
    size_t frameBytes = 0;
    THandOverFrame state = DecodeHandOver(std::span(sender->received.data(), sender->received.size()), &text,
                                          &frameBytes);
    if (state == THandOverFrame::Incomplete && !closed) return;
    // Complete, refused, or gone before the end: nothing more is read from this sender.
    sender->Notifier().setEnabled(false);
    if (state == THandOverFrame::Complete) {
        QPointer<TSender> alive(sender);
        if (handler_) handler_(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
        if (!alive) return;
        // Written after the handler took the text; the sender waits for this byte.
        ssize_t n;
        do
            n = send(sender->Fd(), &Ack, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        while (n < 0 && errno == EINTR);
    }
    sender->deleteLater();
}

} // namespace kv
