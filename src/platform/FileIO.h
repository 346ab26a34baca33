#pragma once
// Whole-file reading and safe writing of documents and settings files.
//
// Writing goes through a temporary file in the target's folder that is renamed
// over the target only when everything was written, so a failed write (full
// disk, read-only folder, a writer that gives up half-way) leaves the old file
// exactly as it was.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kv {

// Documents larger than this are not ours; reading them is refused.
inline constexpr size_t MaxReadFileBytes = size_t(256) << 20;

// Only regular files are read: a folder, a named pipe or a device in place of a
// document, settings file or picture is refused at once, never waited on.

// The whole file, or nullopt when it cannot be opened or read or is too large.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path,
                                                  size_t maxBytes = MaxReadFileBytes);
// At most `count` bytes from the start of the file (fewer when the file is shorter).
std::optional<std::vector<uint8_t>> ReadFilePrefix(const std::string& path, size_t count);
// True when the regular file exists and can be opened for reading.
bool CanOpenForReading(const std::string& path);

// Counts the reads of one file from disk (ReadFileBytes and ReadFilePrefix that opened
// it) while it lives, so that a test can tell how often an operation reads a file.
// One counter at a time.
class TFileReadCounter {
public:
    explicit TFileReadCounter(std::string path);
    ~TFileReadCounter();
    TFileReadCounter(const TFileReadCounter&) = delete;
    TFileReadCounter& operator=(const TFileReadCounter&) = delete;

    int Reads() const { return reads_; }

private:
    friend void CountFileRead(const std::string& path);
    std::string path_;
    int reads_ = 0;
};

// A file being replaced: Open creates the temporary file, Commit renames it over
// the target. Destroying an uncommitted TSaveFile removes the temporary file.
class TSaveFile {
public:
    explicit TSaveFile(std::string path);
    ~TSaveFile();
    TSaveFile(const TSaveFile&) = delete;
    TSaveFile& operator=(const TSaveFile&) = delete;

    const std::string& Path() const { return path_; }
    bool Open();
    bool Write(const void* data, size_t size);
    bool Write(const std::vector<uint8_t>& bytes) { return Write(bytes.data(), bytes.size()); }
    // True when every write succeeded and the target now holds the new contents.
    bool Commit();
    void Cancel();

private:
    struct TImpl;
    std::string path_;
    std::unique_ptr<TImpl> impl_;
};

// Replaces the file's contents in one step; false (old file untouched) on any failure.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace kv
