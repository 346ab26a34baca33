/*
 * Checks the fixed-size settings file of a document kind and the length-prefixed notes block, in
 * both directions and with damaged input. GoldenSettings rebuilds the values behind settings.bin,
 * Write turns them into bytes, and SameSettings compares what a reader returns. The tests expect 0
 * for success, 11 for refused content, 2 where there is no file to load and 12 where saving fails;
 * refused input must leave the caller's values as they were.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "Fixtures.h"
#include "framework/KindSettings.h"
#include "platform/SettingsDirectory.h"
#include "support/NamedPipe.h"

using namespace kv;
using namespace kvtest;

namespace {

// The values tools/golden_framework.py puts into settings.bin.
TKindSettings GoldenSettings() {
    TKindSettings s;
    s.header = GoldenHeader(KindHyperbolic, 3);
    s.style = GoldenStyle();
    StoreBaseSettings(&s, 50, DefaultItemColors);
    // StoreBaseSettings has filled entries 0 to 11 with the delay, the colour count and ten
    // colours, so this starts at 12.
    for (int i = 12; i < SettingsArrayLength; ++i)
        s.intsA[i] = 100 + i;
    // The arrays get different patterns, so swapped arrays or a shifted index show up in the
    // bytes. Quarters are exact in binary while most thirds and sevenths are not, which brings
    // rounding into the comparison.
    for (int i = 0; i < SettingsArrayLength; ++i) {
        s.intsB[i] = -i;
        s.intsC[i] = i * 1000;
        s.realsA[i] = static_cast<Real>(i) / 4;
        s.realsB[i] = static_cast<Real>(i) / 3;
        s.realsC[i] = static_cast<Real>(-i) / 7;
        s.bytesA[i] = static_cast<uint8_t>(i);
        s.bytesB[i] = static_cast<uint8_t>(255 - i);
        s.bytesC[i] = static_cast<uint8_t>(i % 2);
    }
    s.documentName = "/home/ana/figuras/tri\xe2ngulo.kvh"; // Windows-1252
    return s;
}

Bytes Write(const TKindSettings& s) {
    TBinaryWriter w;
    WriteKindSettings(w, s);
    return w.Data();
}

bool SameSettings(const TKindSettings& a, const TKindSettings& b) {
    return SameHeader(a.header, b.header) && SameStyle(a.style, b.style) && a.intsA == b.intsA &&
           a.intsB == b.intsB && a.intsC == b.intsC && a.realsA == b.realsA && a.realsB == b.realsB &&
           a.realsC == b.realsC && a.bytesA == b.bytesA && a.bytesB == b.bytesB && a.bytesC == b.bytesC &&
           a.documentName == b.documentName;
}

// Offsets in the settings file.
constexpr size_t IntsAAt = 858, RealsAAt = 1110, NameAt = 1803;

} // namespace

TEST(KindSettings, WritesTheIndependentWritersBytesAndReadsThemBack) {
    Bytes golden = Fixture("settings.bin");
    ASSERT_EQ(golden.size(), KindSettingsBytes);
    TKindSettings built = GoldenSettings();
    Bytes ours = Write(built);
    EXPECT_EQ(ours.size(), 2059u);
    EXPECT_TRUE(ours == golden) << "first difference at " << FirstDifference(ours, golden);

    // Reading the golden bytes rather than ours checks the reader apart from the writer.
    TKindSettings read;
    TBinaryReader r(golden);
    ASSERT_EQ(ReadKindSettings(r, KindHyperbolic, &read), 0);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_TRUE(SameSettings(read, built));
    int32_t delay = 0;
    std::array<int16_t, ItemColorCount> colours{};
    TakeBaseSettings(read, &delay, &colours);
    EXPECT_EQ(delay, 50);
    EXPECT_EQ(colours, DefaultItemColors);
}

TEST(KindSettings, BytesAfterTheNameTerminatorAreIgnored) {
    Bytes bytes = Fixture("settings.bin");
    bytes.back() = 'x'; // no defined content after the name's zero
    TKindSettings read;
    TBinaryReader r(bytes);
    ASSERT_EQ(ReadKindSettings(r, KindHyperbolic, &read), 0);
    EXPECT_EQ(read.documentName, GoldenSettings().documentName);
}

TEST(KindSettings, RefusedFilesLeaveTheDefaults) {
    const Bytes good = Fixture("settings.bin");
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
    };
    // Offsets 0, 32 and 60 hold the kind, the palette count and the font count. Each array has 21
    // entries and a stored real takes 10 bytes, so RealsAAt + 210 is realsB[0] and RealsAAt + 420
    // is realsC[0]. Bytes 8 and 9 of a real hold its sign and exponent; ff 7f sets every exponent
    // bit, which no finite number has. The name field runs for 256 bytes from 1803 to 2059, so a
    // cut at 2058 is one byte short.
    const Case cases[] = {
        {"another kind", [](Bytes& b) { PutI32(b, 0, KindPlane); }},
        {"font count 11", [](Bytes& b) { PutI32(b, 60, 11); }},
        {"palette count 26", [](Bytes& b) { PutI32(b, 32, 26); }},
        {"a real that is not a number", [](Bytes& b) { b[RealsAAt + 8] = 0xff, b[RealsAAt + 9] = 0x7f; }},
        // finite as an extended value, infinite as the double it becomes
        {"a real beyond a double's range", [](Bytes& b) { PackExtended(1e4000L, &b[RealsAAt + 210]); }},
        {"a negative real beyond a double's range",
         [](Bytes& b) { PackExtended(-2e308L, &b[RealsAAt + 420]); }},
        {"name without terminator", [](Bytes& b) { std::fill(b.begin() + NameAt, b.end(), 'a'); }},
        {"cut inside the arrays", [](Bytes& b) { b.resize(1500); }},
        {"cut inside the name", [](Bytes& b) { b.resize(2058); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = good;
        c.damage(bytes);
        TKindSettings s; // the window's defaults
        s.intsA[0] = 7;
        s.documentName = "keep";
        TBinaryReader r(bytes);
        EXPECT_EQ(ReadKindSettings(r, KindHyperbolic, &s), 11);
        EXPECT_EQ(s.intsA[0], 7);
        EXPECT_EQ(s.documentName, "keep");
        // Even where only the name is bad and the header reads well, kind stays 0: the result is
        // handed over whole or not at all.
        EXPECT_EQ(s.header.kind, 0);
    }
}

TEST(KindSettings, RealsUpToADoublesRangeAreRead) {
    Bytes bytes = Fixture("settings.bin");
    // The largest double is about 1.798e308, so this one still fits; the next line patches
    // realsB[1], ten bytes on.
    PackExtended(1.7e308L, &bytes[RealsAAt + 210]);
    PackExtended(-1e-4000L, &bytes[RealsAAt + 220]); // tiny: a double holds it as 0
    TKindSettings s;
    TBinaryReader r(bytes);
    ASSERT_EQ(ReadKindSettings(r, KindHyperbolic, &s), 0);
    EXPECT_EQ(s.realsB[0], 1.7e308L);
}

TEST(KindSettings, FileInTheSettingsDirectory) {
    TKindSettings built = GoldenSettings();
    ASSERT_EQ(SaveKindSettings("test_kind.ini", built), 0);
    std::string path = KindSettingsPath("test_kind.ini");
    EXPECT_EQ(path, SettingsDirectory() + "test_kind.ini");
    EXPECT_EQ(std::filesystem::file_size(path), 2059u);

    TKindSettings read;
    EXPECT_EQ(LoadKindSettings("test_kind.ini", KindHyperbolic, &read), 0);
    EXPECT_TRUE(SameSettings(read, built));

    // A kind that shares the file name keeps its defaults, and is told so.
    TKindSettings other;
    other.intsA[0] = 123;
    EXPECT_EQ(LoadKindSettings("test_kind.ini", KindPlane, &other), 11);
    EXPECT_EQ(other.intsA[0], 123);

    // A file longer than any settings file is read only as far as the layout goes.
    Bytes longer = Write(built);
    longer.resize(longer.size() + 5000, 0xee);
    WriteFileBytes(path, longer);
    EXPECT_EQ(LoadKindSettings("test_kind.ini", KindHyperbolic, &read), 0);
    std::filesystem::remove(path);
}

TEST(KindSettings, NoNameOrNoFileMeansNoSettings) {
    TKindSettings s;
    s.intsA[0] = 5;
    EXPECT_EQ(LoadKindSettings("", KindPlane, &s), 2);
    EXPECT_EQ(LoadKindSettings("missing.ini", KindPlane, &s), 2);
    EXPECT_EQ(SaveKindSettings("", s), 12);
    EXPECT_EQ(KindSettingsPath(""), "");
    // A folder opens like a file on this system; it is not a settings file.
    std::filesystem::create_directories(SettingsDirectory() + "folder.ini");
    EXPECT_EQ(LoadKindSettings("folder.ini", KindPlane, &s), 2);
    EXPECT_EQ(SaveKindSettings("folder.ini", s), 12);
    EXPECT_EQ(s.intsA[0], 5);
}

// A named pipe in place of the settings file is no file: the window keeps its
// defaults at once instead of waiting for a writer.
TEST(KindSettings, NamedPipeIsNoSettingsFile) {
    const std::string pipe = KindSettingsPath("pipe.ini");
    ASSERT_TRUE(kvtest::MakeNamedPipe(pipe));
    TKindSettings s;
    s.intsA[0] = 5;
    // Opening a pipe for reading normally blocks until some writer opens it. code starts at the
    // success value, so the 2 expected below must come from the load itself.
    uint16_t code = 0;
    EXPECT_TRUE(
        kvtest::ReturnsWithoutWaiting(pipe, [&] { code = LoadKindSettings("pipe.ini", KindPlane, &s); }));
    EXPECT_EQ(code, 2);
    EXPECT_EQ(s.intsA[0], 5);
    std::filesystem::remove(pipe);
}

// In intsA, entry 0 is the delay, entry 1 the colour count, and entries 2 to 11 the colours.
TEST(KindSettings, BaseSettingsItemColourCount) {
    TKindSettings s;
    StoreBaseSettings(&s, 250, DefaultItemColors);
    EXPECT_EQ(s.intsA[0], 250);
    EXPECT_EQ(s.intsA[1], 10);
    EXPECT_EQ(s.intsA[2], 24);
    EXPECT_EQ(s.intsA[11], 17);
    struct Row {
        int32_t count;
        int taken;
    };
    // The stored count is limited to 0 to 10 before use: 3 replaces the first three colours and
    // keeps the other defaults, -4 replaces none, and 21, which would run past the array from
    // entry 2, replaces ten.
    for (Row row : {Row{3, 3}, Row{0, 0}, Row{-4, 0}, Row{21, 10}, Row{0x7fffffff, 10}}) {
        for (int i = 0; i < SettingsArrayLength - 2; ++i)
            s.intsA[2 + i] = 1;
        s.intsA[1] = row.count;
        std::array<int16_t, ItemColorCount> colours = DefaultItemColors;
        int32_t delay = 0;
        TakeBaseSettings(s, &delay, &colours);
        for (int i = 0; i < ItemColorCount; ++i)
            EXPECT_EQ(colours[i], i < row.taken ? 1 : DefaultItemColors[i]) << row.count << " " << i;
    }
}

// The largest accepted length is 64001, which is 64000 characters and the terminator. 64002 and
// 65535 are refused although all their bytes follow, 0 leaves no room for the terminator, and
// 40000 taken as a signed 16-bit number would be -25536.
TEST(NotesBlock, LengthIsUnsignedAndBounded) {
    struct Case {
        uint16_t length;
        size_t bytesFollowing;
        uint16_t code;
    };
    // length counts the terminator; the bytes that follow are 'n' and a final zero.
    const Case cases[] = {
        {1, 1, 0},         {6, 6, 0},          {40000, 40000, 0}, // above 32767: an unsigned length
        {64001, 64001, 0}, {64002, 64002, 11}, {65535, 65535, 11}, {0, 0, 11}, {10, 9, 11}, // cut short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        TBinaryWriter w;
        w.U16(c.length);
        // The 1 is added to i because subtracting it from an unsigned count of 0 would wrap to a
        // huge value.
        for (size_t i = 0; i + 1 < c.bytesFollowing; ++i)
            w.U8('n');
        if (c.bytesFollowing > 0) w.U8(0);
        std::string notes = "old";
        TBinaryReader r(w.Data());
        EXPECT_EQ(ReadNotesBlock(r, &notes), c.code);
        if (c.code == 0)
            EXPECT_EQ(notes.size(), c.length - 1u);
        else
            EXPECT_EQ(notes, "old");
    }
    // No terminating zero.
    TBinaryWriter w;
    // All three announced bytes are there, but the last is 'c' and not zero.
    w.U16(3);
    w.Bytes("abc", 3);
    std::string notes = "old";
    TBinaryReader r(w.Data());
    EXPECT_EQ(ReadNotesBlock(r, &notes), 11);
    EXPECT_EQ(notes, "old");
}

TEST(NotesBlock, WriterRoundTripsAndKeepsTheBound) {
    for (size_t n : {size_t(0), size_t(5), size_t(64000), size_t(70000)}) {
        std::string text(n, 'x');
        if (n > 3) text[1] = '\xe9'; // Windows-1252 bytes pass as they are
        TBinaryWriter w;
        WriteNotesBlock(w, text);
        // 70000 is cut to 64000, which gives a length of 64001 and 64003 bytes in all; uncut,
        // 70001 would not fit the 16-bit length.
        size_t kept = std::min<size_t>(n, 64000);
        EXPECT_EQ(w.Size(), 2 + kept + 1);
        std::string back;
        TBinaryReader r(w.Data());
        ASSERT_EQ(ReadNotesBlock(r, &back), 0);
        EXPECT_EQ(back, text.substr(0, kept));
    }
    TBinaryWriter w;
    // The explicit 5 carries the text past its embedded zero, where a plain literal would stop.
    // Only "ab" is kept: 2 length bytes, 2 characters and the terminator make 5.
    WriteNotesBlock(w, std::string_view("ab\0cd", 5)); // the notes end at a zero
    EXPECT_EQ(w.Size(), 5u);
}
