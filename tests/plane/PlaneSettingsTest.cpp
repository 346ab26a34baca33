/*
 * Checks the round trip between TPlaneSettings and the numbered slots of TKindSettings, first
 * through StorePlaneSettings and TakePlaneSettings alone, then through windows. The file
 * korvane2.ini is the outside reference: the settings of KnownOptions must give its bytes, and its
 * bytes must give those settings back. Other tests put bad, zero, overlong or inexact values into
 * the slots and look at what the taking side makes of them. In the window tests KindSettings() is
 * filled before TakeKindSettings(), and StoreKindSettings() runs before KindSettings() is read,
 * since those two calls do the transfer.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/model/KindSettingSlots.h"
#include "kernel/BinaryIO.h"
#include "plane/model/PlaneSettings.h"
#include "plane/support/PlaneTestWin.h"
#include "support/CommonSettingSlots.h"

using namespace kv;
using kvtest::TPlaneTestWin;

namespace {

// A file that cannot be opened gives an empty vector and no error, so callers check the size or
// the result of reading. Binary mode keeps line-end bytes untranslated on Windows.
std::vector<uint8_t> Fixture(const char* name) {
    std::ifstream in(std::string(KORVANE_TEST_DATA) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The options tools/golden_framework.py writes into korvane2.ini.
TPlaneSettings KnownOptions() {
    // These values and korvane2.ini must change together. Many differ from the defaults on purpose
    // of the check, such as mouse mode 125 against 120 and point size 6 against 4, so a slot that
    // is not taken shows up.
    TPlaneSettings s;
    s.mouseMode = 125;
    s.labelsOpaque = false;
    s.pointSize = 6;
    s.reservedWord = 4;
    s.colorDashed = true;
    s.dashedColor = 17;
    s.decimals = 3;
    s.numberWidth = 5;
    s.showUnits = true;
    s.monitorTraces = false;
    s.toolbarOpen = true;
    s.markSizes = {12, 31, 9, 14};
    s.tickSize = 11;
    s.tickDecimalsX = 2;
    s.tickDecimalsY = 0;
    s.gridWord = 0x1F;
    s.axisScaleWord = 2;
    s.labelFrequencyX = 3;
    s.labelFrequencyY = 4;
    s.labelPlacement = 928;
    s.rightButtonDeletes = true;
    s.animationSpeed = 0.25L;
    s.zoomFactor = 1.25L;
    s.panFraction = 0.25L;
    s.rotationText = "90.0";
    s.dilationText = "1.5";
    return s;
}

} // namespace

TEST(PlaneSettings, KnownOptionsGiveTheIndependentWritersFile) {
    const std::vector<uint8_t> golden = Fixture("korvane2.ini");
    // Stops here if the fixture is absent or truncated, before the reader runs over it.
    ASSERT_EQ(golden.size(), KindSettingsBytes);
    // The framework's part (header, style, array A, name) as the file has it.
    TKindSettings read;
    TBinaryReader r(golden);
    ASSERT_EQ(ReadKindSettings(r, 625, &read), 0);
    TKindSettings ours;
    // Only the framework's part is copied. The plane slots of ours can come from
    // StorePlaneSettings alone, so one that it leaves out or misplaces breaks the byte comparison.
    ours.header = read.header;
    ours.style = read.style;
    ours.intsA = read.intsA;
    ours.documentName = read.documentName;
    StorePlaneSettings(KnownOptions(), ours);
    TBinaryWriter w;
    WriteKindSettings(w, ours);
    EXPECT_TRUE(w.Data() == golden);

    TPlaneSettings taken;
    // Takes from read, not from ours: two matching mistakes in storing and taking would cancel out
    // if the test read back its own slots.
    TakePlaneSettings(read, taken);
    const TPlaneSettings known = KnownOptions();
    EXPECT_EQ(taken.mouseMode, 125);
    EXPECT_FALSE(taken.labelsOpaque);
    EXPECT_EQ(taken.pointSize, 6);
    EXPECT_EQ(taken.dashedColor, 17);
    EXPECT_EQ(taken.decimals, 3);
    EXPECT_EQ(taken.numberWidth, 5);
    EXPECT_TRUE(taken.showUnits);
    EXPECT_TRUE(taken.toolbarOpen);
    EXPECT_EQ(taken.markSizes, known.markSizes);
    EXPECT_EQ(taken.tickSize, 11);
    EXPECT_EQ(taken.gridWord, 0x1F);
    EXPECT_EQ(taken.labelFrequencyY, 4);
    EXPECT_EQ(taken.labelPlacement, 928);
    EXPECT_TRUE(taken.rightButtonDeletes);
    EXPECT_EQ(taken.zoomFactor, 1.25L);
    // 0.25 is stored as 0.2, which binary cannot hold exactly, so this value is not compared bit
    // for bit like the zoom factor 1.25. EXPECT_NEAR works in double, where 1e-18 is less than one
    // step near 0.25.
    EXPECT_NEAR(taken.panFraction, 0.25L, 1e-18);
    EXPECT_EQ(taken.rotationText, "90.0");
    EXPECT_EQ(taken.dilationText, "1.5");
}

// The independent writer's file read by a window: the slots every kind shares land in
// the window, and the window writes the file again byte for byte (the toolbar, which a
// window never set up does not show, as closed).
TEST(PlaneSettings, TheIndependentWritersFileGoesThroughAWindowUnchanged) {
    const std::vector<uint8_t> golden = Fixture("korvane2.ini");
    TKindSettings read;
    TBinaryReader r(golden);
    ASSERT_EQ(ReadKindSettings(r, 625, &read), 0);
    TPlaneTestWin w(false);
    // Filling the slots changes no option by itself; TakeKindSettings then applies them to the
    // window.
    w.KindSettings() = read;
    w.TakeKindSettings();
    kvtest::ExpectCommonSlotsTaken(w, {125, false, 6, true, 3, true});
    EXPECT_TRUE(w.ToolbarWanted());
    kvtest::ExpectStoredAsTaken(w, read);
}

// Slots restored "as stored" used to take any value; out of their domains they now
// leave the default.
TEST(PlaneSettings, ValuesOutsideTheirDomainsKeepTheDefaults) {
    // One bad slot per case: spoil writes it into the stored defaults, and kept tells whether the
    // matching setting still has its default. Both are plain function pointers, so the lambdas in
    // the table cannot capture anything.
    struct Case {
        const char* name;
        void (*spoil)(TKindSettings&);
        bool (*kept)(const TPlaneSettings&);
    };
    const Case cases[] = {
        {"mouse mode 500", [](TKindSettings& f) { f.intsB[0] = 500; },
         [](const TPlaneSettings& s) { return s.mouseMode == 120; }},
        {"mouse mode 119", [](TKindSettings& f) { f.intsB[0] = 119; },
         [](const TPlaneSettings& s) { return s.mouseMode == 120; }},
        {"point size 0", [](TKindSettings& f) { f.intsB[2] = 0; },
         [](const TPlaneSettings& s) { return s.pointSize == 4; }},
        {"point size -7", [](TKindSettings& f) { f.intsB[2] = -7; },
         [](const TPlaneSettings& s) { return s.pointSize == 4; }},
        {"point size 70000", [](TKindSettings& f) { f.intsB[2] = 70000; },
         [](const TPlaneSettings& s) { return s.pointSize == 4; }},
        {"dashed colour 99", [](TKindSettings& f) { f.intsB[5] = 99; },
         [](const TPlaneSettings& s) { return s.dashedColor == 20; }},
        {"decimals 40", [](TKindSettings& f) { f.intsB[6] = 40; },
         [](const TPlaneSettings& s) { return s.decimals == 5 && s.numberWidth == 7; }},
        {"decimals -1", [](TKindSettings& f) { f.intsB[6] = -1; },
         [](const TPlaneSettings& s) { return s.decimals == 5; }},
        {"mark size 0", [](TKindSettings& f) { f.intsB[13] = 0; },
         [](const TPlaneSettings& s) { return s.markSizes[1] == 30; }},
        {"tick size -3", [](TKindSettings& f) { f.intsB[16] = -3; },
         [](const TPlaneSettings& s) { return s.tickSize == 10; }},
        {"tick decimals 12", [](TKindSettings& f) { f.intsB[18] = 12; },
         [](const TPlaneSettings& s) { return s.tickDecimalsX == 1; }},
        {"grid word 0x80", [](TKindSettings& f) { f.intsB[20] = 0x80; },
         [](const TPlaneSettings& s) { return s.gridWord == 0x0F; }},
        {"grid word -1", [](TKindSettings& f) { f.intsB[20] = -1; },
         [](const TPlaneSettings& s) { return s.gridWord == 0x0F; }},
        {"frequency 0", [](TKindSettings& f) { f.intsC[1] = 0; },
         [](const TPlaneSettings& s) { return s.labelFrequencyX == 1; }},
        {"label mode 5", [](TKindSettings& f) { f.intsC[3] = 5; },
         [](const TPlaneSettings& s) { return s.labelPlacement == 927; }},
        {"symbol 300", [](TKindSettings& f) { f.intsC[5] = 300; },
         [](const TPlaneSettings& s) { return s.piChar == 227; }},
        {"zoom NaN", [](TKindSettings& f) { f.realsB[1] = std::numeric_limits<Real>::quiet_NaN(); },
         [](const TPlaneSettings& s) { return s.zoomFactor == 1.01L; }},
        {"pan 7", [](TKindSettings& f) { f.realsB[2] = 7; },
         [](const TPlaneSettings& s) { return s.panFraction == 0.01L; }},
    };
    // File and settings are built anew for each case, so a bad value cannot hide behind the one
    // before it. Everything but the spoiled slot holds a valid default.
    for (const Case& c : cases) {
        TKindSettings file;
        StorePlaneSettings(TPlaneSettings{}, file);
        c.spoil(file);
        TPlaneSettings s;
        TakePlaneSettings(file, s);
        EXPECT_TRUE(c.kept(s)) << c.name;
    }
}

TEST(PlaneSettings, ZerosInTheFileGiveTheDefaultSymbolsAndSpeeds) {
    TKindSettings zeros; // a file whose plane slots were never written
    TPlaneSettings s;
    s.piChar = 65; // taken from the file: a code below 32 restores the default
    TakePlaneSettings(zeros, s);
    EXPECT_EQ(s.squareChar, 253);
    EXPECT_EQ(s.piChar, 227);
    EXPECT_EQ(s.goldenChar, 232);
    EXPECT_EQ(s.radicalChar, 251);
    EXPECT_EQ(s.degreeChar, 248);
    EXPECT_EQ(s.divideChar, 246);
    EXPECT_EQ(s.integralChar, 244);
    EXPECT_EQ(s.axisPiChar, 112);
    EXPECT_EQ(s.animationSpeed, 0.1L);
    EXPECT_EQ(s.zoomFactor, 1.01L);
    // Zero is a valid value here, not a refused one: 0 + 0.05 gives 0.05, while a refusal would
    // have left the default 0.01.
    EXPECT_NEAR(s.panFraction, 0.05L, 1e-18); // 0 stored means 0.05
    EXPECT_EQ(s.rotationText, "180.0");       // an empty text keeps the default
}

TEST(PlaneSettings, TextsLongerThanTheirSlotAreCut) {
    TPlaneSettings s;
    s.rotationText = std::string(30, '7');
    TKindSettings file;
    StorePlaneSettings(s, file);
    // The text starts at bytesA[0] and has room for 20 characters, in 0 to 19, with the closing
    // zero at 20. Of the 30 sevens, the last ten are dropped.
    EXPECT_EQ(file.bytesA[19], '7');
    EXPECT_EQ(file.bytesA[20], 0);
    TPlaneSettings back;
    TakePlaneSettings(file, back);
    EXPECT_EQ(back.rotationText, std::string(20, '7'));
}

// What one window stores comes back in the next one.
TEST(PlaneSettings, AWindowsOptionsComeBackInTheNextWindow) {
    for (bool hyperbolic : {false, true}) {
        // Declared outside the inner block so that it outlives the first window. That window is
        // gone before the next one is built, and the slots are what carries the options over.
        TKindSettings file;
        {
            TPlaneTestWin w(hyperbolic);
            w.SetMouseMode(127);
            w.MutableAxesSettings().opaqueLabels = false;
            w.SetDecimals(2);
            w.SetMarkSizes({20, 21, 22, 23});
            w.SetMouseDeleteAllowed(true);
            w.OptionCommands().CmMonitorTraces(); // "&Monitorar traços" on
            w.StoreKindSettings();
            file = w.KindSettings();
        }
        TPlaneTestWin next(hyperbolic);
        // Makes sure that 127 is not what a new window starts with; otherwise the check after
        // taking would prove nothing.
        EXPECT_NE(next.MouseMode(), 127);
        next.KindSettings() = file;
        next.TakeKindSettings();
        EXPECT_EQ(next.MouseMode(), 127);
        EXPECT_FALSE(next.AxesSettings().opaqueLabels);
        EXPECT_EQ(next.Decimals(), 2);
        // The width was not set by the test: it follows the decimals, 2 giving 4, just as 3 goes
        // with 5 in the known options and 5 with 7 in the defaults.
        EXPECT_EQ(next.NumberFormat().fieldWidth, 4);
        EXPECT_EQ(next.MarkSizes()[3], 23);
        EXPECT_TRUE(next.MouseDeleteAllowed());
        EXPECT_TRUE(next.CommandState().monitorTraces);
    }
}

// The pan fraction is stored less 0.05. Whatever a file holds, the file a window then
// writes is read by the next window to the same pan step, which it writes bit for bit:
// reading the settings at every start never drifts it.
TEST(PlaneSettings, ThePanFractionAWindowWritesComesBackBitForBit) {
    // With 0.05 added these mean 0.05, 0.25, a third, 0.12, 1 and 0.01. Several have no exact
    // binary form, so adding and subtracting 0.05 can round.
    const Real stored[] = {0, 0.2L, 1.0L / 3 - 0.05L, 0.07L, 0.95L, -0.04L};
    for (Real x : stored) {
        SCOPED_TRACE(static_cast<double>(x));
        TPlaneTestWin first(false);
        first.KindSettings().realsB[2] = x;
        first.TakeKindSettings();
        first.StoreKindSettings();
        // The comparison starts from what the first window wrote, not from x, because the first
        // pass may round the last bits. From then on the value has to stay fixed.
        const Real written = first.KindSettings().realsB[2];
        TPlaneTestWin next(false);
        next.KindSettings().realsB[2] = written;
        next.TakeKindSettings();
        EXPECT_EQ(next.ViewState().panStep, first.ViewState().panStep);
        next.StoreKindSettings();
        EXPECT_EQ(next.KindSettings().realsB[2], written);
    }
}
