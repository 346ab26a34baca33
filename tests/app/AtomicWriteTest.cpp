// Every file the program writes is replaced in one step: a write that fails
// half-way (here: the file-size limit is hit) leaves the old file as it was.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/resource.h>

#include "LauncherSupport.h"
#include "app/Figr.h"
#include "app/FigrFrame.h"
#include "framework/KindSettings.h"
#include "plane/support/PlaneTestWin.h"
#include "platform/Bitmap.h"
#include "platform/DcTypes.h"
#include "platform/EmfWriter.h"
#include "platform/FileIO.h"
#include "platform/SettingsDirectory.h"
#include "support/ScriptedMessages.h"

using namespace kv;

namespace {

// While it lives, no file of this process may grow beyond `bytes`: a write past it
// fails (EFBIG) instead of ending the process.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes) {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit r = old_;
        r.rlim_cur = bytes;
        set_ = setrlimit(RLIMIT_FSIZE, &r) == 0;
    }
    ~TFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    bool IsSet() const { return set_; }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
    bool set_ = false;
};

struct TWriteCase {
    const char* what;
    std::string path;
    std::function<bool()> write; // true when the writer reports success
};

std::vector<TWriteCase> Cases() {
    std::string dir = SettingsDirectory();
    return {
        // Documents go through the writer itself in one piece.
        {"document writer", dir + "atomic.kv2",
         [dir] { return WriteFileAtomically(dir + "atomic.kv2", std::vector<uint8_t>(100, 'y')); }},
        {"kind settings file", dir + "atomic_kind.ini",
         [] {
             TKindSettings s;
             s.documentName = "figura.kv2";
             return SaveKindSettings("atomic_kind.ini", s) == 0;
         }},
        {"launcher settings file", dir + FrameSettingsName,
         [] {
             TFigrFrame frame(nullptr, "Korvane");
             frame.SetNormalGeometry({10, 20, 300, 200});
             frame.WriteFramePlacement();
             return true; // the frame never reports
         }},
        {"bitmap", dir + "atomic.bmp",
         [dir] { return TBitmap(64, 64, Rgb(1, 2, 3)).SaveBmp(dir + "atomic.bmp") == 0; }},
        {"metafile", dir + "atomic.emf",
         [dir] {
             TScreenDescription screen;
             TEmfDc dc(TEmfDc::FrameForPixels(64, 64, screen), u"teste", screen);
             dc.Rectangle(1, 1, 60, 60);
             return dc.SaveToFile(dir + "atomic.emf");
         }},
    };
}

TEST(AtomicWrite, AnInterruptedWriteLeavesTheOldFile) {
    const kvtest::Bytes old(5, 'x'); // smaller than the limit, so it can be compared afterwards
    for (const TWriteCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        kvtest::WriteFileBytes(c.path, old);
        bool reported;
        {
            TFileSizeLimit limit(10); // every one of these files is longer
            ASSERT_TRUE(limit.IsSet());
            reported = c.write();
        }
        EXPECT_EQ(kvtest::ReadFileBytes(c.path), old);
        if (c.what != std::string("launcher settings file")) {
            EXPECT_FALSE(reported);
        }
        // No half-written temporary file is left beside it.
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(c.path).parent_path()))
            EXPECT_EQ(e.path().string().find(std::filesystem::path(c.path).filename().string() + "."),
                      std::string::npos)
                << e.path();
        // Without the limit the same write goes through.
        EXPECT_TRUE(c.write());
        EXPECT_GT(kvtest::ReadFileBytes(c.path).size(), 10u);
        std::filesystem::remove(c.path);
    }
}

// The exit status of a child that saves a plane document of more than `limit` bytes
// over the one at `path` (of `limit` bytes) after the program's own start-up and
// under a file-size limit of `limit`: 0 when the save said it failed and the old
// file is whole. A process that the limit ends shows as killed by SIGXFSZ.
[[noreturn]] void SaveBeyondAFileSizeLimit(const std::string& path, size_t limit) {
    std::signal(SIGXFSZ, SIG_DFL); // as a program starts, whatever the test process had
    PrepareProcess();
    const kvtest::Bytes old = kvtest::ReadFileBytes(path);
    kvtest::TPlaneTestWin w;
    w.SetFileName(path);
    const bool opened = w.ReadDocument() == 0; // named: Save writes without asking
    w.DiscardFile();
    for (int i = 0; i < 100; ++i)
        w.Point(i, -i);
    w.SetModified();
    rlimit r{};
    getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = limit;
    const bool limited = setrlimit(RLIMIT_FSIZE, &r) == 0;
    kvtest::Script().Clear();
    const bool saved = w.Save();
    int status = 0;
    if (!opened || !limited)
        status = 2;
    else if (saved)
        status = 3;
    else if (kvtest::CountMessages(CodeCannotSave) != 1)
        status = 4;
    else if (kvtest::ReadFileBytes(path) != old)
        status = 5;
    else if (!w.IsModified())
        status = 6;
    // The child ends here, without the test main's clean-up of its own settings folder.
    std::error_code error;
    std::filesystem::remove_all(SettingsDirectory(), error);
    std::_Exit(status);
}

TEST(AtomicWrite, AFileSizeLimitFailsTheSaveAndTheProgramGoesOn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = SettingsDirectory() + "limited.kv2";
    {
        kvtest::TPlaneTestWin w;
        w.SetFileName(path);
        ASSERT_TRUE(w.WriteBody());
    }
    const kvtest::Bytes old = kvtest::ReadFileBytes(path);
    ASSERT_FALSE(old.empty());
    EXPECT_EXIT(SaveBeyondAFileSizeLimit(path, old.size()), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(kvtest::ReadFileBytes(path), old);
    std::filesystem::remove(path);
}

} // namespace
