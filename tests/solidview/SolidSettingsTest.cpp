// The solid window's slots of "korvane3.ini": stored where the file keeps them, and
// taken back into their domains whatever the file holds; a stored ray-traced mode
// starts painted; through the window, a store and a take give the same options.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/model/KindSettingSlots.h"
#include "kernel/BinaryIO.h"
#include "solidview/FigrRWin.h"
#include "solidview/SolidSettings.h"
#include "support/CommonSettingSlots.h"
#include "support/Files.h"

using namespace kv;

namespace {

// NaN compares unequal to everything, itself included, so a plain test against a lower and an
// upper end can let it through. The cases below therefore expect an ordinary default wherever it
// is stored.
constexpr Real SolidSettingsNaN = std::numeric_limits<Real>::quiet_NaN();
// One degree in radians, the unit the rotation step is kept in. The checks compare exactly, so the
// limits built from this constant must round to the very same Real as those the take applies.
constexpr Real SolidSettingsDegree = 3.141592653589793238462643383279502884L / 180;

// The options tools/golden_solid_doc.py writes into korvane3.ini.
TSolidSettings SolidKnownOptions() {
    // Each value here lies inside the domain its slot is taken into (mouse mode 125 in 120 to 128,
    // point size 6 in 1 to 9999, decimals 3 in 0 to 15), so a take must give it back unchanged. A
    // value outside would be altered and break the comparisons with the file.
    TSolidSettings s;
    s.mouseMode = 125;
    s.labelsOpaque = false;
    s.pointSize = 6;
    s.displayMode = SolidModeShown;
    s.colorDashed = true;
    s.dashedColor = 17;
    s.decimals = 3;
    s.showUnits = true;
    s.toolbarOpen = true;
    s.majorTick = 12;
    s.minorTick = 8;
    s.labelsInDotted = true;
    s.labelPosition = SolidLabelsBeside;
    s.highResolution = true;
    s.observer = TVec3(10, -20, 30);
    s.zoomFactor = 1.5L;
    s.rotationStep = 0.25L;
    return s;
}

TEST(SolidSettings, StoredInTheSecondArraysSlotBySlot) {
    TSolidSettings s = SolidKnownOptions();
    s.rotationStep = 15 * SolidSettingsDegree;
    TKindSettings file;
    // A mark that is not zero, so that a store which wrote or cleared the first slot of this array
    // would show.
    file.intsA.fill(77);
    StoreSolidSettings(s, file);
    // The distinct values show the order: 125 is the mouse mode, 6 the point size, 17 the dashed
    // colour, 12 and 8 the ticks, 928 the label position.
    const std::array<int32_t, 21> ints{125, 0,  6, 2,  1,  17, 3, 1,   -1, 1, 0,
                                       0,   12, 8, -1, -1, -1, 1, 928, 1,  0};
    for (size_t i = 0; i < 20; ++i)
        EXPECT_EQ(file.intsB[i], ints[i]) << "slot " << i;
    EXPECT_EQ(file.intsA[0], 77); // the lower levels' array stays theirs
    // The observer fills the first three reals as x, y, z; the zoom factor and the rotation step
    // follow, the step in radians just as the options hold it.
    EXPECT_EQ(file.realsB[0], 10.0L);
    EXPECT_EQ(file.realsB[1], -20.0L);
    EXPECT_EQ(file.realsB[2], 30.0L);
    EXPECT_EQ(file.realsB[3], 1.5L);
    EXPECT_EQ(file.realsB[4], 15 * SolidSettingsDegree);
    TSolidSettings back;
    TakeSolidSettings(file, back);
    EXPECT_EQ(back.mouseMode, 125);
    EXPECT_EQ(back.displayMode, SolidModeShown);
    EXPECT_EQ(back.labelPosition, SolidLabelsBeside);
    EXPECT_EQ(back.observer.z, 30.0L);
    EXPECT_EQ(back.rotationStep, s.rotationStep);
}

TEST(SolidSettings, KnownOptionsGiveTheIndependentWritersFile) {
    const kvtest::Bytes golden = kvtest::DataFile("document/korvane3.ini", "tools/golden_solid_doc.py");
    ASSERT_EQ(golden.size(), 2059u);
    TKindSettings read;
    TBinaryReader r(golden);
    // 676 is the document kind of the solid window. The read must succeed before anything is
    // compared, hence the assertion.
    ASSERT_EQ(ReadKindSettings(r, 676, &read), 0);
    TSolidSettings taken;
    TakeSolidSettings(read, taken);
    const TSolidSettings known = SolidKnownOptions();
    EXPECT_EQ(taken.mouseMode, known.mouseMode);
    EXPECT_EQ(taken.labelsOpaque, known.labelsOpaque);
    EXPECT_EQ(taken.pointSize, known.pointSize);
    EXPECT_EQ(taken.displayMode, known.displayMode);
    EXPECT_EQ(taken.dashedColor, known.dashedColor);
    EXPECT_EQ(taken.decimals, known.decimals);
    EXPECT_EQ(taken.toolbarOpen, known.toolbarOpen);
    EXPECT_EQ(taken.minorTick, known.minorTick);
    EXPECT_EQ(taken.labelPosition, known.labelPosition);
    EXPECT_EQ(taken.highResolution, known.highResolution);
    EXPECT_EQ(taken.observer.y, known.observer.y);
    EXPECT_EQ(taken.zoomFactor, known.zoomFactor);
    EXPECT_EQ(taken.rotationStep, known.rotationStep);
    // Stored over the framework's part of the same file, the bytes come out again.
    TKindSettings ours;
    // These parts are not the solid options' to fill, so they are carried over from the file read.
    // Whatever is not copied here must come out right from a fresh record and the store alone, or
    // the bytes differ.
    ours.header = read.header;
    ours.style = read.style;
    ours.intsA = read.intsA;
    ours.documentName = read.documentName;
    StoreSolidSettings(known, ours);
    TBinaryWriter w;
    WriteKindSettings(w, ours);
    EXPECT_EQ(w.Data(), golden) << "first difference at " << kvtest::FirstDifference(w.Data(), golden);
}

// The same file read by a window: the slots every kind shares land in the window, and
// the window writes the file again byte for byte (the toolbar, which a window never set
// up does not show, as closed).
TEST(SolidSettings, TheIndependentWritersFileGoesThroughAWindowUnchanged) {
    const kvtest::Bytes golden = kvtest::DataFile("document/korvane3.ini", "tools/golden_solid_doc.py");
    TKindSettings read;
    TBinaryReader r(golden);
    ASSERT_EQ(ReadKindSettings(r, 676, &read), 0);
    TFigrRWin w(nullptr, "sem nome1.kv3");
    // The record has to be in place before the take, which is what applies it to the window.
    w.KindSettings() = read;
    w.TakeKindSettings();
    const TSolidSettings known = SolidKnownOptions();
    kvtest::ExpectCommonSlotsTaken(w, {known.mouseMode, known.labelsOpaque != 0, known.pointSize,
                                       known.colorDashed != 0, known.decimals, known.showUnits != 0});
    kvtest::ExpectStoredAsTaken(w, read);
}

TEST(SolidSettings, EverySlotIsTakenIntoItsDomain) {
    struct Case {
        int slot;
        int32_t stored;
        // A pointer to member lets one table check different fields; each field listed must be an
        // int16_t.
        int16_t TSolidSettings::*field;
        int16_t taken;
    };
    // Numbers go to the nearest end of their range: mouse mode 119 gives 120 and 5000 gives 128.
    // Choices fall back to one fixed value instead: display mode 3 gives 0, not 2, and label
    // position 5 gives 927. Point size 1 << 20 does not fit in 16 bits and its low 16 bits are
    // zero, so it must be limited before it is narrowed, or 9999 would not come out.
    const Case cases[] = {
        {0, 119, &TSolidSettings::mouseMode, 120}, {0, 5000, &TSolidSettings::mouseMode, 128},
        {2, 0, &TSolidSettings::pointSize, 1},     {2, 1 << 20, &TSolidSettings::pointSize, 9999},
        {3, 3, &TSolidSettings::displayMode, 0},   {3, 1, &TSolidSettings::displayMode, 1},
        {3, 2, &TSolidSettings::displayMode, 2},   {3, -7, &TSolidSettings::displayMode, 0},
        {5, 25, &TSolidSettings::dashedColor, 24}, {6, -1, &TSolidSettings::decimals, 0},
        {6, 40, &TSolidSettings::decimals, 15},    {18, 5, &TSolidSettings::labelPosition, 927},
    };
    for (const Case& c : cases) {
        TKindSettings file;
        StoreSolidSettings(TSolidSettings{}, file);
        // The other slots keep valid defaults, so only the slot under test can cause the result.
        file.intsB[static_cast<size_t>(c.slot)] = c.stored;
        TSolidSettings s;
        TakeSolidSettings(file, s);
        EXPECT_EQ(s.*c.field, c.taken) << "slot " << c.slot << " = " << c.stored;
    }
}

TEST(SolidSettings, RealsThatAreNoNumberOrOutOfReachTakeTheirDefaultsOrEnds) {
    struct Case {
        int slot;
        Real stored;
        Real zoom, rotation, observerX;
    };
    const Real dz = SolidDefaultZoom, dr = DefaultRotationStep, dx = DefaultObserver.x;
    // A finite zoom or rotation out of range goes to the nearest end: zoom 1 gives 1.0001, and a
    // rotation of 10 radians, about 573 degrees, gives 180 degrees. NaN gives the default. An
    // observer coordinate has no end to go to: infinity and 1e12 both give the default.
    const Case cases[] = {
        {3, SolidSettingsNaN, dz, dr, dx},
        {3, 1, 1.0001L, dr, dx},
        {3, 1e9L, 100, dr, dx},
        {4, SolidSettingsNaN, dz, dr, dx},
        {4, 0, dz, SolidSettingsDegree / 100, dx},
        {4, 10, dz, 180 * SolidSettingsDegree, dx},
        {0, SolidSettingsNaN, dz, dr, dx},
        {0, std::numeric_limits<Real>::infinity(), dz, dr, dx},
        {0, 1e12L, dz, dr, dx},
    };
    for (const Case& c : cases) {
        TKindSettings file;
        StoreSolidSettings(TSolidSettings{}, file);
        file.realsB[static_cast<size_t>(c.slot)] = c.stored;
        // An observer at the view centre is no observer either.
        TSolidSettings s;
        TakeSolidSettings(file, s);
        // All three are checked in every case, so a bad real in one slot must not disturb the
        // options in the others.
        EXPECT_EQ(s.zoomFactor, c.zoom) << c.slot << " " << static_cast<double>(c.stored);
        EXPECT_EQ(s.rotationStep, c.rotation) << c.slot << " " << static_cast<double>(c.stored);
        EXPECT_EQ(s.observer.x, c.observerX) << c.slot << " " << static_cast<double>(c.stored);
    }
    TKindSettings file;
    StoreSolidSettings(TSolidSettings{}, file);
    // Zero is a number within reach for each coordinate alone; only the three together are
    // refused, so the observer has to be judged as a whole.
    file.realsB[0] = file.realsB[1] = file.realsB[2] = 0;
    TSolidSettings s;
    TakeSolidSettings(file, s);
    EXPECT_EQ(s.observer.y, DefaultObserver.y);
}

TEST(SolidSettings, TheWindowStartsPaintedAfterARayTraceAndTakesWhatItStored) {
    TFigrRWin w(nullptr, "sem nome1.kv3");
    // Set straight in the model, so that the store meets the ray-traced mode as the current one.
    w.SolidDocModel().view.mode = SolidModeRayTraced;
    w.SolidDocModel().camera.observer = TVec3(40, 50, 60);
    w.SetDecimals(4);
    w.StoreKindSettings();
    TKindSettings file = w.KindSettings();
    // Spoiled after the store, in the copy, so the second window meets a good observer and a bad
    // zoom in one record.
    file.realsB[3] = SolidSettingsNaN;
    // A second window starts with none of the first one's state, so the observer and the 4
    // decimals can reach it only through the record.
    TFigrRWin next(nullptr, "sem nome2.kv3");
    next.KindSettings() = file;
    next.TakeKindSettings();
    EXPECT_EQ(next.DisplayMode(), SolidModePainted);
    EXPECT_EQ(next.Camera().observer.y, 50.0L);
    EXPECT_EQ(next.Decimals(), 4);
    EXPECT_EQ(next.ViewState().zoomFactor, SolidDefaultZoom);
}

} // namespace
