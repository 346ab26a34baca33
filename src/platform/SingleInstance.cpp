#include "SingleInstance.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

namespace kv {

namespace {
constexpr char Ack = '\x06';

bool ReadExactly(QLocalSocket& s, char* out, qint64 n, int timeoutMs) {
    qint64 got = 0;
    while (got < n) {
        if (s.bytesAvailable() == 0 && !s.waitForReadyRead(timeoutMs)) return false;
        qint64 r = s.read(out + got, n - got);
        if (r <= 0) return false;
        got += r;
    }
    return true;
}
} // namespace

TSingleInstance::TSingleInstance(const QString& key, QObject* parent) : QObject(parent) {
    // The runtime directory is private to the user (mode 0700); without one the
    // socket goes to the temporary folder with user-only permissions.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    serverName_ = dir + "/" + key + "-" + QString::number(getuid());
}

TSingleInstance::~TSingleInstance() = default;

THandOverResult TSingleInstance::SendToFirstInstance(const QByteArray& text, int timeoutMs) const {
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(timeoutMs)) return THandOverResult::NoFirstCopy;
    std::vector<uint8_t> frame = EncodeHandOver(std::string_view(text.constData(), size_t(text.size())));
    // Refused before sending: the caller must know that a first copy is there.
    if (frame.empty()) return THandOverResult::TooLong;
    socket.write(reinterpret_cast<const char*>(frame.data()), static_cast<qint64>(frame.size()));
    if (!socket.waitForBytesWritten(timeoutMs)) return THandOverResult::NotAcknowledged;
    char ack = 0;
    return ReadExactly(socket, &ack, 1, timeoutMs) && ack == Ack ? THandOverResult::Delivered
                                                                 : THandOverResult::NotAcknowledged;
}

bool TSingleInstance::Listen(std::function<void(const QByteArray&)> handler) {
    handler_ = std::move(handler);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(serverName_)) {
        // Something holds the name. If nobody answers there, it is the socket
        // of a first instance that crashed: remove it and take over.
        QLocalSocket probe;
        probe.connectToServer(serverName_);
        if (probe.waitForConnected(200)) return false; // a live first instance
        QLocalServer::removeServer(serverName_);
        if (!server_->listen(serverName_)) return false;
    }
    connect(server_.get(), &QLocalServer::newConnection, this, &TSingleInstance::OnNewConnection);
    return true;
}

void TSingleInstance::OnNewConnection() {
    // Each sender is read as its bytes arrive, never waited for: a sender that
    // is slow, stops half-way or never ends must not freeze this program. One
    // that has not finished within the deadline is dropped.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        socket->setReadBufferSize(4 + MaxMessageBytes);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto* deadline = new QTimer(socket);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        deadline->start(ReceiveDeadlineMs);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        if (socket->bytesAvailable() > 0) OnReadyRead(socket);
    }
}

void TSingleInstance::OnReadyRead(QLocalSocket* socket) {
    // The read buffer holds at most one whole message: look without taking.
    QByteArray received = socket->peek(socket->bytesAvailable());
    std::string text;
    size_t frameBytes = 0;
    THandOverFrame state = DecodeHandOver(
        std::span(reinterpret_cast<const uint8_t*>(received.constData()), size_t(received.size())), &text,
        &frameBytes);
    if (state == THandOverFrame::Incomplete) return;
    if (state == THandOverFrame::Refused) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
        return;
    }
    // Complete: nothing more is read from this sender.
    socket->disconnect(this);
    socket->read(static_cast<qint64>(frameBytes));
    QPointer<QLocalSocket> alive(socket);
    if (handler_) handler_(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    if (!alive) return;
    socket->write(&Ack, 1);
    socket->disconnectFromServer(); // after the acknowledgement is written
}

} // namespace kv
