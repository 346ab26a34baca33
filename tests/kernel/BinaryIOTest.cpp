#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "kernel/BinaryIO.h"

using namespace kv;

TEST(BinaryIO, ExtendedRealsRoundTripBitExact) {
    // Bytes of each value as the x87 stores them (sign/exponent in the last two),
    // written independently of our code.
    struct Case {
        long double value;
        uint8_t bytes[10];
    } cases[] = {
        {0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00}},
        {-0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x80}},
        {1.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xff, 0x3f}},
        {-2.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xc0}},
        // smallest positive subnormal: mantissa 1, exponent 0
        {std::numeric_limits<long double>::denorm_min(), {1, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00}},
        // e^42 as a double (0x43B823255A012091), widened: mantissa shifted by 11, exponent 0x403b
        {1739274941520500992.0L, {0x00, 0xc8, 0x8a, 0x00, 0xc1, 0x2a, 0x19, 0xc1, 0x3b, 0x40}},
    };
    for (const auto& c : cases) {
        TBinaryWriter w;
        w.Real10(c.value);
        ASSERT_EQ(w.Size(), 10u);
        EXPECT_EQ(std::memcmp(w.Data().data(), c.bytes, 10), 0) << static_cast<double>(c.value);
        TBinaryReader r(w.Data());
        long double back = r.Real10();
        EXPECT_TRUE(r.Ok());
        EXPECT_EQ(std::memcmp(&back, &c.value, 10), 0);
    }
    // 1e4000 has no double value; it must survive untouched.
    TBinaryWriter w;
    w.Real10(1e4000L);
    TBinaryReader r(w.Data());
    EXPECT_EQ(r.RealFinite(), 1e4000L);
    EXPECT_TRUE(r.Ok());
}

TEST(BinaryIO, IntegersAreLittleEndian) {
    TBinaryWriter w;
    w.I16(-2);
    w.U32(0x01020304);
    w.I32(-1);
    const uint8_t expected[] = {0xfe, 0xff, 0x04, 0x03, 0x02, 0x01, 0xff, 0xff, 0xff, 0xff};
    ASSERT_EQ(w.Size(), sizeof expected);
    EXPECT_EQ(std::memcmp(w.Data().data(), expected, sizeof expected), 0);
    TBinaryReader r(w.Data());
    EXPECT_EQ(r.I16(), -2);
    EXPECT_EQ(r.U32(), 0x01020304u);
    EXPECT_EQ(r.I32(), -1);
    EXPECT_TRUE(r.AtEnd());
}

TEST(BinaryIO, ShortInputFailsAndStaysFailed) {
    const uint8_t data[] = {1, 2, 3};
    TBinaryReader r(data, sizeof data);
    EXPECT_EQ(r.U16(), 0x0201);
    EXPECT_EQ(r.U32(), 0u);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.U8(), 0); // the sticky failure hides the remaining byte
    EXPECT_EQ(r.Remaining(), 0u);
    char buf[4] = {'x', 'x', 'x', 'x'};
    EXPECT_FALSE(r.Bytes(buf, 4));
    EXPECT_EQ(buf[0], 0);
}

TEST(BinaryIO, RealFiniteRefusesNonNumbers) {
    const uint8_t inf[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xff, 0x7f};
    const uint8_t unnormal[10] = {0, 0, 0, 0, 0, 0, 0, 0x00, 0xff, 0x3f};
    for (const uint8_t* bytes : {inf, unnormal}) {
        TBinaryReader r(bytes, 10);
        r.RealFinite();
        EXPECT_FALSE(r.Ok());
    }
}

// Fields that end up as doubles: a finite extended value beyond a double's
// range fails the read like a NaN; the double range itself reads.
TEST(BinaryIO, RealForDoubleRefusesWhatNoDoubleHolds) {
    const struct {
        long double value;
        bool ok;
    } cases[] = {{1e4000L, false},
                 {-1e4000L, false},
                 {std::numeric_limits<double>::max() * 1.0000001L, false},
                 {std::numeric_limits<double>::max(), true},
                 {-std::numeric_limits<double>::max(), true},
                 {1e-4000L, true},
                 {0, true},
                 {std::numeric_limits<long double>::infinity(), false}};
    for (const auto& c : cases) {
        TBinaryWriter w;
        w.Real10(c.value);
        TBinaryReader r(w.Data());
        long double v = r.RealForDouble();
        EXPECT_EQ(r.Ok(), c.ok) << c.value;
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }
}

TEST(BinaryIO, Texts) {
    TBinaryWriter w;
    w.Text16("abc");
    w.FixedText("hello", 4);
    w.FixedText("", 3);
    const uint8_t expected[] = {4, 0, 'a', 'b', 'c', 0, 'h', 'e', 'l', 0, 0, 0, 0};
    ASSERT_EQ(w.Size(), sizeof expected);
    EXPECT_EQ(std::memcmp(w.Data().data(), expected, sizeof expected), 0);

    TBinaryReader r(w.Data());
    std::string s;
    EXPECT_TRUE(r.Text16(&s, 101));
    EXPECT_EQ(s, "abc");
    EXPECT_EQ(r.FixedText(4), "hel");
    EXPECT_EQ(r.FixedText(3), "");
    EXPECT_TRUE(r.AtEnd());

    struct Bad {
        std::vector<uint8_t> bytes;
        size_t max;
    } bad[] = {
        {{0, 0}, 101},                // length below 1
        {{0x2c, 0x01, 'a'}, 101},     // 300 > maximum
        {{3, 0, 'a', 'b', 'c'}, 101}, // no terminating zero
        {{10, 0, 'a', 0}, 101},       // longer than the input
    };
    for (const auto& b : bad) {
        TBinaryReader br(b.bytes);
        EXPECT_FALSE(br.Text16(&s, b.max));
        EXPECT_FALSE(br.Ok());
    }
    // A fixed field without any zero byte is read to its end, never beyond.
    const uint8_t full[] = {'a', 'b', 'c', 'd'};
    TBinaryReader fr(full, 4);
    EXPECT_EQ(fr.FixedText(4), "abcd");
}
