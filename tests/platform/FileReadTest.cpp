// Reading documents, settings files and pictures: only regular files, never a
// folder, a named pipe or a device, and nothing that makes the reader wait.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/FileIO.h"
#include "support/Files.h"
#include "support/NamedPipe.h"

using namespace kv;

// Puts the file readers and the bitmap loader through real files in a temporary directory that
// goes away with each test. Calls that meet a named pipe run inside ReturnsWithoutWaiting, so a
// reader that blocks on it is reported as a failure. Refusal shows as an empty optional from the
// two byte readers and as a non-zero code from LoadBmp.
TEST(FileRead, OnlyRegularFilesAreRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string pipe = dir.filePath("pipe.kv2").toStdString();
    ASSERT_TRUE(kvtest::MakeNamedPipe(pipe));
    const std::string file = dir.filePath("doc.kv2").toStdString();
    kvtest::WriteFileBytes(file, {1, 2, 3});
    struct Case {
        const char* what;
        std::string path;
        bool readable;
    };
    const Case cases[] = {
        {"regular file", file, true},
        {"named pipe", pipe, false},
        {"character device", "/dev/zero", false},
        {"folder", dir.path().toStdString(), false},
        {"missing", dir.filePath("missing").toStdString(), false},
        {"empty name", "", false},
    };
    for (const Case& c : cases) {
        // Starts as true so that the five unreadable cases pass only if CanOpenForReading really
        // answers false.
        bool can = true;
        std::optional<std::vector<uint8_t>> whole, prefix;
        ASSERT_TRUE(kvtest::ReturnsWithoutWaiting(pipe, [&] {
            can = CanOpenForReading(c.path);
            whole = ReadFileBytes(c.path);
            prefix = ReadFilePrefix(c.path, 2);
        })) << c.what;
        EXPECT_EQ(can, c.readable) << c.what;
        EXPECT_EQ(whole.has_value(), c.readable) << c.what;
        EXPECT_EQ(prefix.has_value(), c.readable) << c.what;
    }
}

TEST(FileRead, SizeLimitAndPrefix) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string file = dir.filePath("f").toStdString();
    kvtest::WriteFileBytes(file, {1, 2, 3, 4, 5});
    // The limit is inclusive: five bytes pass with a limit of 5 and are refused with 4.
    EXPECT_EQ(ReadFileBytes(file, 5), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(ReadFileBytes(file, 4)); // too large: refused, not cut
    EXPECT_EQ(ReadFilePrefix(file, 3), (std::vector<uint8_t>{1, 2, 3}));
    // A prefix longer than the file is no error; it yields the five bytes there are.
    EXPECT_EQ(ReadFilePrefix(file, 99), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    kvtest::WriteFileBytes(file, {});
    // An empty file gives an optional that holds an empty vector, which differs from the empty
    // optional of a refusal.
    EXPECT_EQ(ReadFileBytes(file), std::vector<uint8_t>{});
}

TEST(FileRead, BackgroundPictureFromAPipeIsNoFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string pipe = dir.filePath("picture.bmp").toStdString();
    ASSERT_TRUE(kvtest::MakeNamedPipe(pipe));
    // -1 is none of the codes expected here, so the 2 below must come from LoadBmp.
    int code = -1;
    ASSERT_TRUE(kvtest::ReturnsWithoutWaiting(pipe, [&] { code = TBitmap().LoadBmp(pipe); }));
    EXPECT_EQ(code, 2);
    // A real .bmp still loads, and bytes that are none are refused with 11.
    const std::string bmp = std::string(KORVANE_SOURCE_DIR) + "/tests/framework/data/background_61x47.bmp";
    TBitmap b;
    EXPECT_EQ(b.LoadBmp(bmp), 0);
    EXPECT_EQ(b.Width(), 61);
    const std::string junk = dir.filePath("junk.bmp").toStdString();
    // The right two signature letters, but the data ends after four bytes, well short of the
    // 14-byte file header.
    kvtest::WriteFileBytes(junk, {'B', 'M', 0, 0});
    EXPECT_EQ(TBitmap().LoadBmp(junk), 11);
}
