#pragma once
// The single-instance hand-over (SingleInstance.h) for code outside the platform
// layer, in plain strings: a second copy of the program passes its command line
// to the first copy and ends; the first copy listens while its launcher lives.

#include <functional>
#include <memory>
#include <string>

#include "platform/HandOver.h"

namespace kv {

class TSingleInstance;

class TInstanceChannel {
public:
    // `key` names the channel; it is private to the user running the program.
    explicit TInstanceChannel(const std::string& key);
    ~TInstanceChannel();
    TInstanceChannel(const TInstanceChannel&) = delete;
    TInstanceChannel& operator=(const TInstanceChannel&) = delete;

    // Second copy: hands the text's bytes over unchanged (see HandOver.h),
    // waiting up to `answerMs` for each answer.
    THandOverResult SendToFirstInstance(const std::string& text, int answerMs = HandOverAnswerMs) const;
    // First copy: listens until Close or destruction; every text received and
    // confirmed is passed to the handler before its sender is acknowledged.
    // False when another live copy holds the channel.
    bool Listen(std::function<void(const std::string&)> handler);
    void Close();
    bool IsListening() const { return listening_; }

private:
    std::string key_;
    std::unique_ptr<TSingleInstance> impl_;
    bool listening_ = false;
};

} // namespace kv
