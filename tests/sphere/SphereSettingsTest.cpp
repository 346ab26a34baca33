// The spherical window's slots of its settings file: where each value goes, a round
// trip, and what a hostile file cannot bring in.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "engine/model/KindSettingSlots.h"
#include "kernel/BinaryIO.h"
#include "sphere/model/SphereSettings.h"
#include "sphere/support/SphereTestWin.h"
#include "support/CommonSettingSlots.h"

using namespace kv;

namespace {

// Checks the mapping between TSphereSettings and the slot arrays of TKindSettings, in both
// directions. StoreSphereSettings writes the settings into integer, real and byte slots, and
// TakeSphereSettings reads them back, refusing values it cannot accept. The sample built here is
// the common source: it is compared with a reference file, checked slot by slot, and spoiled one
// value at a time. The window test instead starts from the reference file and sends it through a
// window's own take and store. Changing a sample value therefore means changing the reference file
// and the expected slot lists too.
TSphereSettings SphereSettingsSample() {
    TSphereSettings s;
    s.mouseMode = 126;
    s.labelsOpaque = false;
    s.pointSize = 7;
    s.displayMode = 2;
    s.colorDashed = true;
    s.dashLength = 9;
    s.decimals = 3;
    s.showUnits = true;
    s.toolbarOpen = true;
    s.tickStepX = 15;
    s.tickStepY = 25;
    s.labelsInDotted = true;
    s.labelPlacement = 928;
    s.highResolutionMetafile = true;
    s.observer = TVec3{0, 3, 4};
    s.zoomFactor = 1.5L;
    s.rotationStep = 0.25L;
    return s;
}

// The file tools/golden_framework.py writes with the sample's options.
TEST(SphereSettingsFile, SampleGivesTheIndependentWritersFile) {
    std::ifstream in(std::string(KORVANE_TEST_DATA) + "/rodezodu.ini", std::ios::binary);
    const std::vector<uint8_t> golden{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(golden.size(), KindSettingsBytes);
    TKindSettings read;
    TBinaryReader r(golden);
    ASSERT_EQ(ReadKindSettings(r, 14641, &read), 0);
    TKindSettings ours;
    // The header, style, first integer block and document name are not part of the sphere's
    // settings, so they are borrowed from the file; otherwise the byte comparison would fail on
    // them.
    ours.header = read.header;
    ours.style = read.style;
    ours.intsA = read.intsA;
    ours.documentName = read.documentName;
    StoreSphereSettings(SphereSettingsSample(), ours);
    TBinaryWriter w;
    WriteKindSettings(w, ours);
    EXPECT_TRUE(w.Data() == golden);

    TSphereSettings taken;
    TakeSphereSettings(read, taken);
    // Starting from a copy keeps the borrowed parts, and storing the taken settings over it must
    // leave the integer and real slots as they were.
    TKindSettings again = ours;
    StoreSphereSettings(taken, again);
    EXPECT_EQ(again.intsB, ours.intsB);
    EXPECT_EQ(again.realsB, ours.realsB);
}

// The same file read by a window: the slots every kind shares land in the window, and
// the window writes the file again byte for byte (the toolbar, which a window never set
// up does not show, as closed).
TEST(SphereSettingsFile, TheIndependentWritersFileGoesThroughAWindowUnchanged) {
    std::ifstream in(std::string(KORVANE_TEST_DATA) + "/rodezodu.ini", std::ios::binary);
    const std::vector<uint8_t> golden{std::istreambuf_iterator<char>(in), {}};
    TKindSettings read;
    TBinaryReader r(golden);
    ASSERT_EQ(ReadKindSettings(r, 14641, &read), 0);
    kvtest::TSphereTestWin w;
    w.KindSettings() = read;
    // Takes no argument: it works from the window's own KindSettings, so the assignment above has
    // to come first.
    w.TakeKindSettings();
    kvtest::ExpectCommonSlotsTaken(w, {126, false, 7, true, 3, true});
    EXPECT_TRUE(w.ToolbarWanted());
    kvtest::ExpectStoredAsTaken(w, read);
}

TEST(SphereSettingsFile, SlotsHoldTheirValues) {
    TKindSettings file;
    // Filler that shows which slots a store writes: slot 20 must still hold 77 afterwards, while
    // the first byte of each byte array must turn from 1 to 0.
    file.intsB.fill(77);
    file.bytesA.fill(1);
    file.bytesB.fill(1);
    file.bytesC.fill(1);
    StoreSphereSettings(SphereSettingsSample(), file);
    // Indexed by slot: 126 in slot 0 is the mouse mode, 15 and 25 in slots 12 and 13 the tick
    // steps, 928 in slot 18 the label placement. False is stored as 0.
    const int32_t ints[] = {126, 0, 7, 2, 1, 9, 3, 1, -1, 1, 0, 0, 15, 25, -1, -1, -1, 1, 928, 1, 77};
    for (size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(file.intsB[i], ints[i]) << i;
    // The observer fills slots 0 to 2 as given, not scaled to unit length, followed by the zoom
    // factor and the rotation step.
    const Real reals[] = {0, 3, 4, 1.5L, 0.25L};
    for (size_t i = 0; i < std::size(reals); ++i)
        EXPECT_EQ(file.realsB[i], reals[i]) << i;
    EXPECT_EQ(file.bytesA[0], 0);
    EXPECT_EQ(file.bytesB[0], 0);
    EXPECT_EQ(file.bytesC[0], 0);

    TSphereSettings back;
    TakeSphereSettings(file, back);
    TKindSettings again;
    // The same filler as before, so that slots the store leaves alone compare equal across the
    // whole array.
    again.intsB.fill(77);
    StoreSphereSettings(back, again);
    EXPECT_EQ(again.intsB, file.intsB);
    EXPECT_EQ(again.realsB, file.realsB);
}

// Each row spoils one slot of a good file; the value it would set stays the
// default (or becomes the stated one).
TEST(SphereSettingsFile, HostileValuesLeaveTheDefaults) {
    const Real nan = std::numeric_limits<Real>::quiet_NaN();
    const Real inf = std::numeric_limits<Real>::infinity();
    // A slot of -1 means that kind of value is left good, so each row spoils either an integer or
    // a real.
    struct TCase {
        int intSlot;
        int32_t intValue;
        int realSlot;
        Real realValue;
    } cases[] = {
        {0, 119, -1, 0},      {0, 129, -1, 0},  {2, 0, -1, 0},   {3, 3, -1, 0},    {3, -1, -1, 0},
        {3, 7, -1, 0},        {5, 0, -1, 0},    {6, 16, -1, 0},  {6, -1, -1, 0},   {12, 0, -1, 0},
        {13, 1 << 20, -1, 0}, {18, 926, -1, 0}, {-1, 0, 0, nan}, {-1, 0, 2, 0.5L}, {-1, 0, 1, inf},
        {-1, 0, 3, nan},      {-1, 0, 3, -1},   {-1, 0, 4, 0},   {-1, 0, 4, 4},
    };
    const TSphereSettings defaults;
    for (const TCase& c : cases) {
        TKindSettings file;
        StoreSphereSettings(SphereSettingsSample(), file);
        if (c.intSlot >= 0) file.intsB[c.intSlot] = c.intValue;
        if (c.realSlot >= 0) file.realsB[c.realSlot] = c.realValue;
        // The sample's other coordinates would hide a short vector: (0, 3, 0.5) is about 3.04
        // long, but (0, 0, 0.5) only 0.5.
        if (c.realSlot >= 0 && c.realSlot < 3) { // the observer (0, 0, 0.5) and the like
            file.realsB[0] = file.realsB[1] = 0;
            // Written again because the zeroing above wipes the spoiled value when it sits in slot
            // 0 or 1.
            file.realsB[c.realSlot] = c.realValue;
        }
        // A fresh object holds the defaults, so a refused slot shows as an unchanged member.
        TSphereSettings s;
        TakeSphereSettings(file, s);
        const TSphereSettings good = SphereSettingsSample();
        switch (c.intSlot) {
        case 0:
            EXPECT_EQ(s.mouseMode, defaults.mouseMode);
            break;
        case 2:
            EXPECT_EQ(s.pointSize, defaults.pointSize);
            break;
        case 3:
            // The sample's mode is 2, so 0 cannot be left over from the good file.
            EXPECT_EQ(s.displayMode, 0) << c.intValue;
            break; // mode 3 too: the sphere has no ray tracing
        case 5:
            EXPECT_EQ(s.dashLength, defaults.dashLength);
            break;
        case 6:
            EXPECT_EQ(s.decimals, defaults.decimals);
            break;
        case 12:
            EXPECT_EQ(s.tickStepX, defaults.tickStepX);
            break;
        case 13:
            EXPECT_EQ(s.tickStepY, defaults.tickStepY);
            break;
        case 18:
            EXPECT_EQ(s.labelPlacement, defaults.labelPlacement);
            break;
        default:
            break;
        }
        if (c.realSlot < 0) {
            // A bad integer must not cost the file its good values: the observer is still taken as
            // (0, 3, 4).
            EXPECT_EQ(s.observer, good.observer);
        } else if (c.realSlot < 3) {
            // One bad coordinate replaces the whole observer, never just that coordinate.
            EXPECT_EQ(s.observer, DefaultSphereObserver) << c.realSlot;
        } else if (c.realSlot == 3) {
            EXPECT_EQ(s.zoomFactor, defaults.zoomFactor);
        } else {
            EXPECT_EQ(s.rotationStep, defaults.rotationStep);
        }
    }
}

} // namespace
