#include "SingleInstance.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <unistd.h>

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

bool TSingleInstance::SendToFirstInstance(const QString& text, int timeoutMs) const {
    QByteArray payload = text.toUtf8();
    if (payload.size() > MaxMessageBytes) return false;
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(timeoutMs)) return false;
    quint32 n = static_cast<quint32>(payload.size());
    char header[4] = {char(n & 0xff), char((n >> 8) & 0xff), char((n >> 16) & 0xff), char(n >> 24)};
    socket.write(header, 4);
    socket.write(payload);
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    char ack = 0;
    return ReadExactly(socket, &ack, 1, timeoutMs) && ack == Ack;
}

bool TSingleInstance::Listen(std::function<void(const QString&)> handler) {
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
    if (socket->bytesAvailable() < 4) return;
    char header[4];
    if (socket->peek(header, 4) != 4) return;
    quint32 n = quint32(quint8(header[0])) | quint32(quint8(header[1])) << 8 |
                quint32(quint8(header[2])) << 16 | quint32(quint8(header[3])) << 24;
    if (n > static_cast<quint32>(MaxMessageBytes)) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (socket->bytesAvailable() < 4 + static_cast<qint64>(n)) return;
    // Complete: nothing more is read from this sender.
    socket->disconnect(this);
    socket->read(header, 4);
    QByteArray payload = socket->read(static_cast<qint64>(n));
    QPointer<QLocalSocket> alive(socket);
    if (handler_) handler_(QString::fromUtf8(payload));
    if (!alive) return;
    socket->write(&Ack, 1);
    socket->disconnectFromServer(); // after the acknowledgement is written
}

} // namespace kv
