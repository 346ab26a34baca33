/*
 * Adapts the Qt-based single-instance class to std::string. Sending uses a temporary object of its
 * own, while listening keeps one alive until Close.
 */
#include "platform/InstanceChannel.h"

#include <QByteArray>
#include <QString>

#include "SingleInstance.h"

namespace kv {

TInstanceChannel::TInstanceChannel(const std::string& key) : key_(key) {}

// Defined here because unique_ptr needs the complete TSingleInstance to delete it.
TInstanceChannel::~TInstanceChannel() = default;

THandOverResult TInstanceChannel::SendToFirstInstance(const std::string& text, int answerMs) const {
    TSingleInstance sender(QString::fromStdString(key_));
    // File names are the system's bytes: they travel as bytes, never through text.
    return sender.SendToFirstInstance(QByteArray(text.data(), static_cast<qsizetype>(text.size())), answerMs);
}

bool TInstanceChannel::Listen(std::function<void(const std::string&)> handler) {
    // The old listener goes first, so a Listen that fails leaves the channel closed and not on its
    // former handler.
    Close();
    impl_ = std::make_unique<TSingleInstance>(QString::fromStdString(key_));
    listening_ = impl_->Listen([handler = std::move(handler)](const QByteArray& text) {
        if (handler) handler(std::string(text.constData(), static_cast<size_t>(text.size())));
    });
    if (!listening_) impl_.reset();
    return listening_;
}

void TInstanceChannel::Close() {
    impl_.reset();
    listening_ = false;
}

} // namespace kv
