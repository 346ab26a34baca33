#include "platform/FileIO.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kv {

namespace {
QString QPath(const std::string& path) {
    return QString::fromStdString(path);
}
} // namespace

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path, size_t maxBytes) {
    QFile file(QPath(path));
    if (path.empty() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    qint64 size = file.size();
    if (size < 0 || static_cast<uint64_t>(size) > maxBytes) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    qint64 got = size ? file.read(reinterpret_cast<char*>(bytes.data()), size) : 0;
    if (got != size) return std::nullopt;
    return bytes;
}

std::optional<std::vector<uint8_t>> ReadFilePrefix(const std::string& path, size_t count) {
    QFile file(QPath(path));
    if (path.empty() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    std::vector<uint8_t> bytes(count);
    qint64 got = count ? file.read(reinterpret_cast<char*>(bytes.data()), static_cast<qint64>(count)) : 0;
    if (got < 0) return std::nullopt;
    bytes.resize(static_cast<size_t>(got));
    return bytes;
}

bool CanOpenForReading(const std::string& path) {
    if (path.empty() || QFileInfo(QPath(path)).isDir()) return false;
    QFile file(QPath(path));
    return file.open(QIODevice::ReadOnly);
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
