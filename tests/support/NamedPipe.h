#pragma once
// A named pipe standing where a regular file is expected. Opening one for reading
// waits for a writer: a reader that does so would hang the test, so a call that
// has not returned after two seconds is released by opening the writing end.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kvtest {

inline bool MakeNamedPipe(const std::string& path) {
    ::unlink(path.c_str());
    return ::mkfifo(path.c_str(), 0600) == 0;
}

// True when `call` returned within two seconds. It runs on the calling thread
// (window code must); a watchdog opens the writing end to release a reader that
// waits, and the answer is then false.
inline bool ReturnsWithoutWaiting(const std::string& pipe, const std::function<void()>& call) {
    std::mutex m;
    std::condition_variable cv;
    bool finished = false, released = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(m);
        if (cv.wait_for(lock, std::chrono::seconds(2), [&] { return finished; })) return;
        released = true;
        lock.unlock();
        // Without a waiting reader this fails at once instead of waiting itself.
        int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    });
    call();
    {
        std::lock_guard<std::mutex> lock(m);
        finished = true;
    }
    cv.notify_one();
    watchdog.join();
    return !released;
}

} // namespace kvtest
