/*
 * Converts text between UTF-8 and Windows-1252 in both directions and checks that what has no
 * single-byte form becomes a replacement character.
 */
#include <gtest/gtest.h>

#include "kernel/Codepage.h"

using namespace kv;

TEST(Codepage, PortugueseRoundTrip) {
    const std::string utf8 = "ç ã é º ª €";
    const std::string cp = "\xe7 \xe3 \xe9 \xba \xaa \x80";
    EXPECT_EQ(Utf8ToCp1252(utf8), cp);
    EXPECT_EQ(Cp1252ToUtf8(cp), utf8);
}

TEST(Codepage, EveryByteSurvivesARoundTrip) {
    std::string all;
    // Starts at 1, leaving out the zero byte; the range includes bytes to which Windows-1252
    // assigns no character.
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Codepage, UnmappableAndMalformedBecomeReplacement) {
    // The literal is split because b would otherwise be read as another hex digit.
    EXPECT_EQ(Utf8ToCp1252("a\xe2\x88\x9e"
                           "b"),
              "a?b");                       // infinity sign
    EXPECT_EQ(Utf8ToCp1252("a\xc3"), "a?"); // truncated sequence
    EXPECT_EQ(Utf8ToCp1252("\xff"
                           "x"),
              "?x");
    EXPECT_EQ(Utf8ToCp1252("\xce\xb1", '#'), "#"); // Greek alpha
}
