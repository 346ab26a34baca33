// Damaged document headers, settings files, protection and notes blocks: each reader
// must refuse with 11 or succeed, and what it accepts must be usable as it stands.

#include <gtest/gtest.h>

#include <random>

#include "Fixtures.h"
#include "framework/DocHeader.h"
#include "framework/KindSettings.h"
#include "framework/Protection.h"
#include "platform/PaintDc.h"
#include "platform/PasswordHash.h"
#include "support/Mutate.h"

using namespace kv;
using kvtest::Bytes;
using kvtest::Fixture;

namespace {

// Rounds per test. The generators have fixed seeds, so a failing round number points to the same
// damage on the next run.
constexpr int Iterations = 300;

// Draws with every font the block brings that differs from the valid one's.
void UseFonts(const TDocStyleBlock& style, const TDocStyleBlock& valid) {
    // Declared before the device context that draws on it, so the context is destroyed first.
    TBitmap image(16, 16);
    std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(image);
    for (int i = 0; i < FontSlotCount; ++i) {
        const TLogFont& f = style.logFonts[i];
        // A font with the valid height and weight is skipped, which spares most rounds the cost of
        // drawing.
        if (f.height == valid.logFonts[i].height && f.weight == valid.logFonts[i].weight) continue;
        dc->SelectFont(f);
        dc->TextOut(0, 12, "E");
        // A damaged but accepted font must still produce a visible width.
        EXPECT_GT(dc->GetTextExtent("E").cx, 0);
    }
}

} // namespace

TEST(ReaderMutation, DocumentHeaderRefusesOrReadsUsableValues) {
    Bytes valid = Fixture("header_style.bin");
    // Appends a notes block holding "a": length 2 with its closing zero, low byte first. It gives
    // the notes reader below something to read after the style.
    valid.insert(valid.end(), {2, 0, 'a', 0});
    TDocHeader vh;
    TDocStyleBlock vs;
    TBinaryReader vr(valid);
    // The undamaged bytes must be readable first, otherwise refusals in the loop would say nothing
    // about the damage.
    ASSERT_EQ(ReadHeaderAndStyle(vr, KindPlane, &vh, &vs, 7), 0);
    std::mt19937 rng(4321);
    for (int i = 0; i < Iterations; ++i) {
        Bytes bad = kvtest::Mutate(valid, rng);
        TDocHeader h;
        TDocStyleBlock s;
        TBinaryReader r(bad);
        uint16_t code = ReadHeaderAndStyle(r, KindPlane, &h, &s, 7);
        ASSERT_TRUE(code == 0 || code == CodeCannotOpen) << i;
        if (code != 0) continue;
        TPrintLayout layout = h.PrintLayout();
        // Changed bytes in a stored real can form an infinity or a NaN, which later size
        // calculations could not use.
        EXPECT_TRUE(std::isfinite(layout.scale) && std::isfinite(layout.width)) << i;
        UseFonts(s, vs);
        std::string notes;
        // Continues with the same reader where the style ended. The damage may lie in the notes,
        // so a refusal is still a valid result here.
        uint16_t notesCode = ReadNotesBlock(r, &notes);
        EXPECT_TRUE(notesCode == 0 || notesCode == CodeCannotOpen) << i;
    }
}

TEST(ReaderMutation, SettingsFileRefusesOrReadsUsableValues) {
    Bytes valid = Fixture("settings.bin");
    TKindSettings vs;
    TBinaryReader vr(valid);
    ASSERT_EQ(ReadKindSettings(vr, KindHyperbolic, &vs), 0);
    std::mt19937 rng(777);
    for (int i = 0; i < Iterations; ++i) {
        Bytes bad = kvtest::Mutate(valid, rng);
        TKindSettings s;
        TBinaryReader r(bad);
        uint16_t code = ReadKindSettings(r, KindHyperbolic, &s);
        ASSERT_TRUE(code == 0 || code == CodeCannotOpen) << i;
        if (code != 0) continue;
        for (const auto* reals : {&s.realsA, &s.realsB, &s.realsC})
            for (Real v : *reals)
                EXPECT_TRUE(std::isfinite(v)) << i;
        // Strictly less, which leaves room for a closing zero in the field.
        EXPECT_LT(s.documentName.size(), size_t(SettingsDocNameBytes));
        int32_t delay = 0;
        std::array<int16_t, ItemColorCount> colors{};
        // The results are not compared. The point is that settings the reader accepted can be
        // taken over without trouble.
        TakeBaseSettings(s, &delay, &colors);
        UseFonts(s.style, vs.style);
    }
}

TEST(ReaderMutation, ProtectionBlockRefusesOrReadsBoundedTexts) {
    Bytes valid = Fixture("protection_old.bin");
    std::mt19937 rng(31337);
    for (int i = 0; i < Iterations; ++i) {
        Bytes bad = kvtest::Mutate(valid, rng);
        TProtectionBlock b;
        TBinaryReader r(bad);
        uint16_t code = ReadProtectionBlock(r, &b);
        ASSERT_TRUE(code == 0 || code == CodeCannotOpen) << i;
        if (code != 0) continue;
        // The same bound holds for the five texts alike, and staying below it leaves a byte for
        // the closing zero.
        for (const std::string* t : {&b.passwordSlot, &b.author, &b.date, &b.email, &b.homePage})
            EXPECT_LT(t->size(), ProtectionTextBytes) << i;
        // The scrambled form only: a stored hash costs a key derivation per call.
        if (!IsPasswordHash(b.passwordSlot)) (void)b.MatchesPassword("x");
    }
}
