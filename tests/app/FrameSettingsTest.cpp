// The launcher frame's settings file, its placement check and its two options.
#include <gtest/gtest.h>

#include <climits>

#include "LauncherSupport.h"
#include "app/FigrFrame.h"
#include "framework/CommandIds.h"
#include "framework/WinPlacement.h"
#include "platform/Application.h"
#include "platform/SystemMetrics.h"
#include "support/NamedPipe.h"

using namespace kv;
using kvtest::FrameSettingsPath;
using kvtest::SettingsBytes;
using kvtest::WriteFileBytes;

namespace {
// Used in both directions: one test compares the writer's output with these bytes, the next feeds
// them to the reader. A layout mistake shared by writer and reader would pass a plain round trip,
// but not a comparison with a file made elsewhere.
const std::string Fixture = std::string(KORVANE_TEST_DATA) + "/korvane32.ini";

// tools/golden_frame_settings.py: x 37, y 81, width 400, height 300, maximised 1,
// open-last 1, use-defaults 0.
TEST(FrameSettings, WrittenFileEqualsIndependentFixture) {
    kvtest::RemoveFrameSettings();
    TFigrFrame frame(nullptr, "Korvane");
    // The rectangle is set before Maximize, and the expected file still holds 400 x 300: the
    // normal size is stored, with maximising as a separate flag.
    frame.SetNormalGeometry({37, 81, 400, 300});
    frame.Maximize();
    frame.CmOpenLast(); // open-last on, use-defaults off
    frame.WriteFramePlacement();
    std::vector<uint8_t> written = kvtest::ReadFileBytes(FrameSettingsPath());
    std::vector<uint8_t> golden = kvtest::ReadFileBytes(Fixture);
    // 19 bytes are four 32-bit numbers (16), the maximised byte and the two option bytes. The
    // check also stops an unreadable fixture from matching an empty result.
    ASSERT_EQ(golden.size(), 19u);
    EXPECT_EQ(written, golden);
}

TEST(FrameSettings, FixtureIsReadBack) {
    // The fixture's window ends at 37 + 400 = 437 and 81 + 300 = 381. On a smaller screen the
    // placement check would replace it, and the expectations below would fail for a reason
    // unrelated to reading.
    ASSERT_GE(ScreenWidth(), 437);
    ASSERT_GE(ScreenHeight(), 381);
    WriteFileBytes(FrameSettingsPath(), kvtest::ReadFileBytes(Fixture));
    TFigrFrame frame(nullptr, "Korvane");
    frame.ReadFramePlacement();
    EXPECT_EQ(frame.Placement().x, 37);
    EXPECT_EQ(frame.Placement().y, 81);
    EXPECT_EQ(frame.Placement().width, 400);
    EXPECT_EQ(frame.Placement().height, 300);
    // Reading only notes that the frame is to be maximised; the first paint carries it out. Until
    // then the normal geometry is the file's rectangle.
    EXPECT_TRUE(frame.MaximizeAtFirstPaint());
    EXPECT_TRUE(frame.OpenLast());
    EXPECT_FALSE(frame.UseDefaults());
    EXPECT_EQ(frame.NormalGeometry(), (TWindowRect{37, 81, 400, 300}));
    kvtest::RemoveFrameSettings();
}

TEST(FrameSettings, MissingOrShortFileKeepsTheDefaults) {
    for (bool shortFile : {false, true}) {
        kvtest::RemoveFrameSettings();
        if (shortFile) { // a placement without the two option bytes
            // Position, size, maximised flag and open-last all differ from the constructor's
            // values, so a reader that applied the 17 bytes before noticing the missing end would
            // be caught below.
            std::vector<uint8_t> b = SettingsBytes(10, 10, 300, 200, 1, 1, 0);
            b.resize(17);
            WriteFileBytes(FrameSettingsPath(), b);
        }
        TFigrFrame frame(nullptr, "Korvane");
        frame.ReadFramePlacement();
        EXPECT_FALSE(frame.OpenLast()) << shortFile;
        EXPECT_TRUE(frame.UseDefaults()) << shortFile;
        EXPECT_FALSE(frame.MaximizeAtFirstPaint()) << shortFile;
        // The constructor's placement: x in [100, 300), y in [20, 60), 200 x 120.
        const TWinPlacement& p = frame.Placement();
        EXPECT_EQ(p.width, 200);
        EXPECT_EQ(p.height, 120);
        EXPECT_GE(p.x, 100);
        EXPECT_LT(p.x, 300);
        EXPECT_GE(p.y, 20);
        EXPECT_LT(p.y, 60);
    }
    kvtest::RemoveFrameSettings();
}

// A named pipe in place of the settings file must not hold up the start: the
// frame keeps its defaults at once.
TEST(FrameSettings, NamedPipeInPlaceOfTheFileDoesNotBlock) {
    kvtest::RemoveFrameSettings();
    ASSERT_TRUE(kvtest::MakeNamedPipe(FrameSettingsPath()));
    TFigrFrame frame(nullptr, "Korvane");
    // Opening a pipe for reading normally waits until some process opens it for writing, and here
    // nobody does.
    EXPECT_TRUE(kvtest::ReturnsWithoutWaiting(FrameSettingsPath(), [&] { frame.ReadFramePlacement(); }));
    EXPECT_TRUE(frame.UseDefaults());
    EXPECT_EQ(frame.Placement().width, 200);
    // The later tests write an ordinary file at this same path, so the pipe must not stay behind.
    kvtest::RemoveFrameSettings();
}

TEST(FrameSettings, BadPlacementIsReplacedBySmallWindowNearTopLeft) {
    const int sw = ScreenWidth(), sh = ScreenHeight();
    struct TCase {
        const char* what;
        int32_t x, y, w, h;
    };
    // Each case breaks one limit. The edge cases miss by one pixel: sw - 299 + 300 = sw + 1. In
    // the wrapping cases INT32_MAX - 100 + 300 does not fit in 32 bits; a wrapped sum would be
    // negative and seem to lie on the screen.
    const TCase cases[] = {
        {"width 119", 10, 10, 119, 300},
        {"height 71", 10, 10, 300, 71},
        {"x -1", -1, 10, 300, 200},
        {"y -1", 10, -1, 300, 200},
        {"right edge past the screen", sw - 299, 10, 300, 200},
        {"bottom edge past the screen", 10, sh - 199, 300, 200},
        {"x + width wraps around", INT32_MAX - 100, 0, 300, 200},
        {"y + height wraps around", 0, INT32_MAX - 100, 300, 200},
    };
    for (const TCase& c : cases)
        for (int round = 0; round < 5; ++round) {
            // The replacement's position is only known as a range, 0 to 29 each way, so every case
            // is tried with five fresh frames.
            WriteFileBytes(FrameSettingsPath(), SettingsBytes(c.x, c.y, c.w, c.h, 0, 0, 1));
            TFigrFrame frame(nullptr, "Korvane");
            frame.ReadFramePlacement();
            const TWinPlacement& p = frame.Placement();
            EXPECT_EQ(p.width, 120) << c.what;
            EXPECT_EQ(p.height, 72) << c.what;
            EXPECT_GE(p.x, 0) << c.what;
            EXPECT_LT(p.x, 30) << c.what;
            EXPECT_GE(p.y, 0) << c.what;
            EXPECT_LT(p.y, 30) << c.what;
            EXPECT_EQ(p.maximized, 0) << c.what;
            EXPECT_EQ(frame.NormalGeometry(), (TWindowRect{p.x, p.y, 120, 72})) << c.what;
        }
    // The limits themselves are accepted.
    WriteFileBytes(FrameSettingsPath(), SettingsBytes(sw - 120, sh - 72, 120, 72, 0, 0, 1));
    TFigrFrame frame(nullptr, "Korvane");
    frame.ReadFramePlacement();
    // Here the edges fall exactly on sw and sh. The replacement window is 120 x 72 too, so it is
    // the position that shows the file's placement was kept.
    EXPECT_EQ(frame.NormalGeometry(), (TWindowRect{sw - 120, sh - 72, 120, 72}));
    kvtest::RemoveFrameSettings();
}

TEST(FrameSettings, OptionsExcludeEachOtherAfterACommand) {
    struct TCase {
        uint8_t openLast, useDefaults; // as the file holds them
        int command;
        bool openLastAfter, useDefaultsAfter;
    };
    // The rule behind the table: the chosen option flips and the other always ends up off. From
    // 1,1 open-last therefore gives 0,0, and from 0,1 it gives 1,0.
    const TCase cases[] = {
        {0, 1, CmIdOpenLast, true, false},  {0, 1, CmUseDefaultsId, false, false},
        {1, 0, CmIdOpenLast, false, false}, {1, 0, CmUseDefaultsId, false, true},
        {0, 0, CmIdOpenLast, true, false},  {0, 0, CmUseDefaultsId, false, true},
        {1, 1, CmIdOpenLast, false, false}, {1, 1, CmUseDefaultsId, false, false},
    };
    for (const TCase& c : cases) {
        WriteFileBytes(FrameSettingsPath(), SettingsBytes(10, 10, 300, 200, 0, c.openLast, c.useDefaults));
        TFigrFrame frame(nullptr, "Korvane");
        frame.ReadFramePlacement();
        // A settings file may hold both; the check marks show what it holds.
        EXPECT_EQ(frame.FindMenuItem(CmIdOpenLast)->checked, c.openLast != 0);
        EXPECT_EQ(frame.FindMenuItem(CmUseDefaultsId)->checked, c.useDefaults != 0);
        ASSERT_TRUE(frame.ChooseMenuItem(c.command));
        std::string what = std::to_string(c.openLast) + std::to_string(c.useDefaults) + " after " +
                           std::to_string(c.command);
        EXPECT_EQ(frame.OpenLast(), c.openLastAfter) << what;
        EXPECT_EQ(frame.UseDefaults(), c.useDefaultsAfter) << what;
        EXPECT_FALSE(frame.OpenLast() && frame.UseDefaults()) << what;
        EXPECT_EQ(frame.FindMenuItem(CmIdOpenLast)->checked, c.openLastAfter) << what;
        EXPECT_EQ(frame.FindMenuItem(CmUseDefaultsId)->checked, c.useDefaultsAfter) << what;
        // The state a command query reports must agree with the mark stored in the menu item.
        EXPECT_EQ(*frame.QueryCommand(CmIdOpenLast).Checked(), c.openLastAfter) << what;
        EXPECT_EQ(*frame.QueryCommand(CmUseDefaultsId).Checked(), c.useDefaultsAfter) << what;
    }
    kvtest::RemoveFrameSettings();
}

TEST(FrameSettings, ClosingTheFrameWritesItsLastNormalGeometry) {
    kvtest::RemoveFrameSettings();
    {
        TFigrFrame frame(nullptr, "Korvane");
        ASSERT_TRUE(frame.Create());
        frame.Show();
        frame.MoveWindow({50, 40, 333, 222});
        // Lets the move take effect before maximising, so that 333 x 222 is the normal geometry to
        // be kept.
        ProcessPendingEvents();
        frame.Maximize(); // the normal geometry stays what it was
        ProcessPendingEvents();
        frame.CloseWindow();
        EXPECT_FALSE(frame.IsCreated());
    }
    // The last three values are maximised 1, then open-last 0 and use-defaults 1, the defaults of
    // a frame that found no file.
    EXPECT_EQ(kvtest::ReadFileBytes(FrameSettingsPath()), SettingsBytes(50, 40, 333, 222, 1, 0, 1));
    // The next frame comes back there, maximised at its first paint.
    TFigrFrame again(nullptr, "Korvane");
    ASSERT_TRUE(again.Create());
    // ReadFramePlacement is not called here: by the time Create returns, the file has been
    // applied.
    EXPECT_EQ(again.NormalGeometry(), (TWindowRect{50, 40, 333, 222}));
    EXPECT_TRUE(again.MaximizeAtFirstPaint());
    again.Paint();
    EXPECT_TRUE(again.IsMaximized());
    // The request is used up by the first paint, so later paints do not maximise the frame again.
    EXPECT_FALSE(again.MaximizeAtFirstPaint());
    again.Destroy();
    kvtest::RemoveFrameSettings();
}

} // namespace
