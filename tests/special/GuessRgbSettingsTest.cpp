// The settings files of the guessing game ("kvg.ini") and the colour demo ("kvrgb.ini")
// are the plane window's: the independent writer's plane settings file, put in their
// place, gives both windows its options; the example and the demo's figure keep them,
// except the demo's own mouse mode (dragging points).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/SettingsDirectory.h"
#include "special/FigrGWin.h"
#include "special/RGBWin.h"
#include "special/SpecialDocuments.h"
#include "support/ScriptedMessages.h"

using namespace kv;

namespace {

std::vector<uint8_t> GuessRgbGolden() {
    std::ifstream in(std::string(KORVANE_TEST_DATA) + "/../../plane/data/korvane2.ini", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void GuessRgbPutSettings(const char* file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(SettingsDirectory() + file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> GuessRgbReadSettings(const char* file) {
    std::ifstream in(SettingsDirectory() + file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

template <class W> void GuessRgbOpen(W& w) {
    w.SetReadSettings(true);
    w.SetWriteSettings(true);
    w.MoveWindow({0, 0, 500, 500});
    w.SetAreaToClient();
    w.SyncView();
    ASSERT_TRUE(w.ReadSettings());
    w.TakeKindSettings();
}

TEST(GuessRgbSettings, TheGameTakesThePlaneSettingsAndKeepsThemThroughItsExamples) {
    const std::vector<uint8_t> golden = GuessRgbGolden();
    ASSERT_FALSE(golden.empty());
    GuessRgbPutSettings(GuessSettingsFile, golden);
    TFigrGWin w(nullptr, "guess");
    GuessRgbOpen(w);
    w.GuessNewExample();
    w.GuessNewExample();
    EXPECT_EQ(w.ViewState().pointSize, 6);
    EXPECT_EQ(w.MarkSizes(), (std::array<int16_t, 4>{12, 31, 9, 14}));
    EXPECT_EQ(w.MouseMode(), 125);
    // Written on closing and read again: the same options.
    w.StoreKindSettings();
    ASSERT_TRUE(w.WriteSettings());
    const std::vector<uint8_t> written = GuessRgbReadSettings(GuessSettingsFile);
    EXPECT_EQ(written.size(), golden.size());
    TFigrGWin again(nullptr, "guess");
    GuessRgbOpen(again);
    EXPECT_EQ(again.ViewState().pointSize, 6);
    EXPECT_EQ(again.MarkSizes(), w.MarkSizes());
    std::filesystem::remove(SettingsDirectory() + GuessSettingsFile);
}

TEST(GuessRgbSettings, TheDemoTakesThePlaneSettingsButDragsPoints) {
    GuessRgbPutSettings(RgbDemoSettingsFile, GuessRgbGolden());
    TRGBWin w(nullptr, "RVA demo");
    GuessRgbOpen(w);
    EXPECT_EQ(w.MouseMode(), 125);
    w.BuildFigure();
    EXPECT_EQ(w.ViewState().pointSize, 6);
    EXPECT_EQ(w.MouseMode(), 122);
    EXPECT_EQ(w.Figure().LastPoint(), 7);
    std::filesystem::remove(SettingsDirectory() + RgbDemoSettingsFile);
}

} // namespace
