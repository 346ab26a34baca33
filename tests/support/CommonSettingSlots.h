#pragma once
// The slots every construction kind's settings record shares (mouse mode, labels, point
// size, dashed lines, decimals, units, toolbar), as a window takes and stores them.

#include <gtest/gtest.h>

#include "engine/model/KindSettingSlots.h"
#include "framework/KindSettings.h"
#include "kernel/BinaryIO.h"
#include "support/Files.h"

namespace kvtest {

// What a window shows of the shared slots it took.
struct TCommonSlotValues {
    int mouseMode;
    bool opaqueLabels;
    int pointSize;
    bool colorDashed;
    int decimals;
    bool showUnits;
};

template <class W> void ExpectCommonSlotsTaken(W& w, const TCommonSlotValues& v) {
    EXPECT_EQ(w.MouseMode(), v.mouseMode);
    EXPECT_EQ(w.AxesSettings().opaqueLabels, v.opaqueLabels);
    EXPECT_EQ(w.ViewState().pointSize, v.pointSize);
    EXPECT_EQ(w.DashedLines().colorize, v.colorDashed);
    EXPECT_EQ(w.Decimals(), v.decimals);
    EXPECT_EQ(w.NumberFormat().fieldWidth, v.decimals + 2);
    EXPECT_EQ(w.Expr().ShowUnits(), v.showUnits);
}

// The window stores the record it took byte for byte, but for the toolbar slot, written
// as closed: a window that was never set up shows no toolbar.
template <class W> void ExpectStoredAsTaken(W& w, const kv::TKindSettings& read) {
    w.StoreKindSettings();
    kv::TKindSettings expected = read;
    expected.intsB[kv::KindSlotToolbar] = 0;
    kv::TBinaryWriter ours, theirs;
    kv::WriteKindSettings(ours, w.KindSettings());
    kv::WriteKindSettings(theirs, expected);
    EXPECT_EQ(ours.Data(), theirs.Data())
        << "first difference at " << FirstDifference(ours.Data(), theirs.Data());
}

} // namespace kvtest
