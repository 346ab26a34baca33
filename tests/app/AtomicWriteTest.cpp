// Every file the program writes is replaced in one step: a write that fails
// half-way (here: the file-size limit is hit) leaves the old file as it was.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/resource.h>

#include "LauncherSupport.h"
#include "app/FigrFrame.h"
#include "framework/KindSettings.h"
#include "platform/Bitmap.h"
#include "platform/DcTypes.h"
#include "platform/EmfWriter.h"
#include "platform/FileIO.h"
#include "platform/SettingsDirectory.h"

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

} // namespace
