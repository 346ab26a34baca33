#include "platform/FileIO.h"

#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kv {

namespace {
QString QPath(const std::string& path) {
    return QString::fromStdString(path);
}
} // namespace

namespace {
TFileReadCounter* activeReadCounter = nullptr;
} // namespace

TFileReadCounter::TFileReadCounter(std::string path) : path_(std::move(path)) {
    activeReadCounter = this;
}

TFileReadCounter::~TFileReadCounter() {
    if (activeReadCounter == this) activeReadCounter = nullptr;
}

void CountFileRead(const std::string& path) {
    if (activeReadCounter && activeReadCounter->path_ == path) ++activeReadCounter->reads_;
}

namespace {

// Opens a regular file for reading. The open itself must not wait: a named pipe
// in place of a document or settings file would block until someone writes to
// it, so the file is opened without waiting and anything but a regular file is
// closed again. Returns -1, or the descriptor and the file's size.
int OpenRegularFile(const std::string& path, uint64_t* size) {
    if (path.empty()) return -1;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
        ::close(fd);
        return -1;
    }
    *size = static_cast<uint64_t>(st.st_size);
    return fd;
}

// Up to `count` bytes; fewer only at the end of the file. False on a read error.
bool ReadUpTo(int fd, std::vector<uint8_t>* bytes, size_t count) {
    bytes->resize(count);
    size_t got = 0;
    while (got < count) {
        ssize_t n = ::read(fd, bytes->data() + got, count - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    bytes->resize(got);
    return true;
}

} // namespace

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path, size_t maxBytes) {
    uint64_t size = 0;
    int fd = OpenRegularFile(path, &size);
    if (fd < 0) return std::nullopt;
    CountFileRead(path);
    std::vector<uint8_t> bytes;
    bool ok = size <= maxBytes && ReadUpTo(fd, &bytes, static_cast<size_t>(size));
    ::close(fd);
    if (!ok) return std::nullopt;
    return bytes;
}

std::optional<std::vector<uint8_t>> ReadFilePrefix(const std::string& path, size_t count) {
    uint64_t size = 0;
    int fd = OpenRegularFile(path, &size);
    if (fd < 0) return std::nullopt;
    CountFileRead(path);
    std::vector<uint8_t> bytes;
    bool ok = ReadUpTo(fd, &bytes, static_cast<size_t>(std::min<uint64_t>(count, size)));
    ::close(fd);
    if (!ok) return std::nullopt;
    return bytes;
}

bool CanOpenForReading(const std::string& path) {
    uint64_t size = 0;
    int fd = OpenRegularFile(path, &size);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

struct TSaveFile::TImpl {
    QSaveFile file;
    bool opened = false;
    qint64 written = 0;
};

TSaveFile::TSaveFile(std::string path) : path_(std::move(path)) {}

TSaveFile::~TSaveFile() {
    Cancel();
}

bool TSaveFile::Open() {
    Cancel();
    if (path_.empty()) return false;
    impl_ = std::make_unique<TImpl>();
    impl_->file.setFileName(QPath(path_));
    // Unbuffered: a write the disk takes only in part (full disk, size limit) is
    // seen at once instead of being lost in a later flush.
    impl_->opened = impl_->file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (!impl_->opened) impl_.reset();
    return impl_ != nullptr;
}

bool TSaveFile::Write(const void* data, size_t size) {
    if (!impl_) return false;
    if (size == 0) return true;
    qint64 n = impl_->file.write(static_cast<const char*>(data), static_cast<qint64>(size));
    if (n != static_cast<qint64>(size)) {
        impl_->file.cancelWriting();
        return false;
    }
    impl_->written += n;
    return true;
}

bool TSaveFile::Commit() {
    if (!impl_) return false;
    // Only a temporary file holding everything may replace the target.
    if (impl_->file.size() != impl_->written) impl_->file.cancelWriting();
    bool ok = impl_->file.commit(); // false after a failed write: the target stays as it was
    impl_.reset();
    return ok;
}

void TSaveFile::Cancel() {
    if (!impl_) return;
    impl_->file.cancelWriting();
    impl_->file.commit(); // with writing cancelled this only removes the temporary file
    impl_.reset();
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    TSaveFile file(path);
    return file.Open() && file.Write(bytes) && file.Commit();
}

} // namespace kv
