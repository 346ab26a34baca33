// The one rule for stored window placements: which are taken as they stand, and
// what replaces the others, for the launcher, opened documents and settings files.
#include <gtest/gtest.h>

#include <climits>

#include "framework/WinPlacement.h"

using namespace kv;

namespace {

// A placement fits when its far edges stay within 1280 by 1024. The 50 is captionMenuHeight, which
// pushes a replaced document down, so its y runs from 50 to 79.
constexpr TScreenInfo Screen{1280, 1024, 50};
using U = TPlacementUse;

// The figures in p are x, y, width, height and maximized, in that order; accepted is the verdict
// for that use.
struct TCase {
    const char* what;
    TPlacementUse use;
    TWinPlacement p;
    bool accepted;
};

// Rows stand on both sides of a limit: 1080 + 200 = 1280 still fits, 1081 + 200 = 1281 does not.
// INT_MAX - 10 + 200 exceeds an int, so a plain 32-bit sum could turn negative and seem to fit.
// Settings rows ignore the screen and are held to a range instead: a width of 1 << 20 passes, an x
// one above that fails.
const TCase Cases[] = {
    {"smallest window in the corner", U::LauncherFrame, {0, 0, 120, 72, 0}, true},
    {"width 119", U::LauncherFrame, {0, 0, 119, 72, 0}, false},
    {"height 71", U::LauncherFrame, {0, 0, 120, 71, 0}, false},
    {"left of the screen", U::LauncherFrame, {-1, 0, 200, 100, 0}, false},
    {"above the screen", U::LauncherFrame, {0, -1, 200, 100, 0}, false},
    {"touching the right edge", U::LauncherFrame, {1080, 0, 200, 100, 0}, true},
    {"one pixel past the right edge", U::LauncherFrame, {1081, 0, 200, 100, 0}, false},
    {"one pixel past the bottom", U::LauncherFrame, {0, 925, 200, 100, 0}, false},
    {"x near the int limit does not wrap", U::LauncherFrame, {INT_MAX - 10, 0, 200, 100, 0}, false},
    {"document: width 119", U::Document, {10, 10, 119, 300, 0}, false},
    {"document: on the screen", U::Document, {10, 10, 640, 480, 1}, true},
    {"document: past the bottom", U::Document, {10, 600, 640, 480, 0}, false},
    {"document: huge size does not wrap", U::Document, {10, 10, INT_MAX, INT_MAX, 0}, false},
    {"settings: partly off the screen", U::SettingsFile, {-5, 10, 2000, 1500, 0}, true},
    {"settings: smaller than the minimum", U::SettingsFile, {0, 0, 50, 30, 0}, true},
    {"settings: beyond any screen", U::SettingsFile, {(1 << 20) + 1, 0, 200, 100, 0}, false},
    {"settings: most negative edge", U::SettingsFile, {0, INT_MIN, 200, 100, 0}, false},
    {"settings: width at the limit", U::SettingsFile, {0, 0, 1 << 20, 100, 0}, true},
};

TEST(WinPlacement, StoredPlacementTakenOrReplaced) {
    for (const TCase& c : Cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsPlacementAcceptable(c.p, c.use, Screen), c.accepted);
        // A new generator for each row keeps its replacement independent of the draws made for
        // earlier rows.
        TRandom random(99);
        std::optional<TWinPlacement> got = CheckedPlacement(c.p, c.use, Screen, random);
        if (c.accepted) {
            // ASSERT leaves the whole test on failure, so got is not dereferenced when empty, but
            // the remaining rows are then not run.
            ASSERT_TRUE(got);
            EXPECT_EQ(got->x, c.p.x);
            EXPECT_EQ(got->y, c.p.y);
            EXPECT_EQ(got->width, c.p.width);
            EXPECT_EQ(got->height, c.p.height);
            EXPECT_EQ(got->maximized, c.p.maximized);
            continue;
        }
        // A refused placement is handled by use: the launcher and documents get a default size at
        // a random offset, a settings file gets nothing.
        switch (c.use) {
        case U::LauncherFrame:
            ASSERT_TRUE(got);
            EXPECT_TRUE(got->x >= 0 && got->x < 30 && got->y >= 0 && got->y < 30);
            EXPECT_EQ(got->width, 120);
            EXPECT_EQ(got->height, 72);
            EXPECT_EQ(got->maximized, 0);
            break;
        case U::Document:
            ASSERT_TRUE(got);
            EXPECT_TRUE(got->x >= 0 && got->x < 80);
            EXPECT_TRUE(got->y >= 50 && got->y < 80); // below the caption and menu
            EXPECT_EQ(got->width, 640);
            EXPECT_EQ(got->height, 640);
            EXPECT_EQ(got->maximized, 0);
            break;
        case U::SettingsFile:
            EXPECT_FALSE(got); // the whole file is refused
            break;
        }
    }
}

// The replacements draw in a fixed order (the launcher x first, a document y
// first), so a seeded generator gives the same window every time.
TEST(WinPlacement, ReplacementsDrawInTheirOrder) {
    // Negative and undersized, so both uses refuse it and must draw a replacement.
    TWinPlacement off{-1, -1, 10, 10, 0};
    // Equal seeds make expected repeat the draws of random one for one, provided both are advanced
    // equally often and in the same order.
    TRandom random(7), expected(7);
    TWinPlacement launcher = *CheckedPlacement(off, U::LauncherFrame, Screen, random);
    int32_t x = expected.Next31() % 30;
    EXPECT_EQ(launcher.x, x);
    EXPECT_EQ(launcher.y, expected.Next31() % 30);
    TWinPlacement document = *CheckedPlacement(off, U::Document, Screen, random);
    // The document takes the third and fourth draws, as random carries on after the launcher. Its
    // y is drawn into a variable first because swapping these two draws would exchange the values.
    int32_t y = Screen.captionMenuHeight + expected.Next31() % 30;
    EXPECT_EQ(document.x, expected.Next31() % 80);
    EXPECT_EQ(document.y, y);
    // A taken placement draws nothing.
    TRandom untouched(7), reference(7);
    // The result is dropped; only the state of the generator matters, and the next line compares
    // it with one never used.
    CheckedPlacement({0, 0, 200, 100, 0}, U::Document, Screen, untouched);
    EXPECT_EQ(untouched.Next31(), reference.Next31());
}

} // namespace
