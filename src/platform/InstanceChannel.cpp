#include "platform/InstanceChannel.h"

#include <QFile>

#include "SingleInstance.h"

namespace kv {

TInstanceChannel::TInstanceChannel(const std::string& key) : key_(key) {}

TInstanceChannel::~TInstanceChannel() = default;

bool TInstanceChannel::SendToFirstInstance(const std::string& text, int timeoutMs) const {
    TSingleInstance sender(QString::fromStdString(key_));
    // File names are the system's bytes; decodeName/encodeName carry them over unchanged.
    return sender.SendToFirstInstance(QFile::decodeName(QByteArray::fromStdString(text)), timeoutMs);
}

bool TInstanceChannel::Listen(std::function<void(const std::string&)> handler) {
    Close();
    impl_ = std::make_unique<TSingleInstance>(QString::fromStdString(key_));
    listening_ = impl_->Listen([handler = std::move(handler)](const QString& text) {
        if (handler) handler(QFile::encodeName(text).toStdString());
    });
    if (!listening_) impl_.reset();
    return listening_;
}

void TInstanceChannel::Close() {
    impl_.reset();
    listening_ = false;
}

} // namespace kv
