/*
 * Checks the protection block: how its texts are stored and read back, how a password is verified,
 * and which features need one. Write() turns a block into bytes and ReadProtectionBlock() takes
 * them in again, giving 0 on success and 11 on damage. The block is five texts in a row, password
 * slot first, then author, date, email and home page. The mask and the unlocked state live in the
 * same struct but are not restored by the reader. Unlock() ties the parts together, since a right
 * password sets the state that Allows() consults and also turns an earlier scrambled slot into a
 * hash.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Fixtures.h"
#include "framework/Protection.h"
#include "platform/PasswordHash.h"

using namespace kv;
using namespace kvtest;

namespace {

// Two literals are needed because a hex escape swallows every hex digit after it, and the closing
// digit would become part of the escape.
const std::string Password = "Senha-\xc7"
                             "1"; // Windows-1252, as the golden script writes it

Bytes Write(const TProtectionBlock& b) {
    TBinaryWriter w;
    WriteProtectionBlock(w, b);
    return w.Data();
}

bool Contains(const Bytes& bytes, std::string_view text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

TProtectionBlock Sample() {
    TProtectionBlock b;
    b.author = "Ana Souza";
    b.date = "12/03/2001";
    b.email = "ana@exemplo.br";
    b.homePage = "http://exemplo.br/ana";
    b.mask = ProtectSaving | ProtectNotepad;
    return b;
}

} // namespace

TEST(Protection, BlockRoundTripsWithoutAReadablePassword) {
    TProtectionBlock b = Sample();
    b.SetPassword(Password);
    EXPECT_TRUE(IsPasswordHash(b.passwordSlot));
    // The writer shortens longer texts, and a shortened hash could no longer verify its password.
    EXPECT_LE(b.passwordSlot.size(), ProtectionTextMaxChars);
    Bytes bytes = Write(b);

    // Neither the password nor its earlier scrambled form appears in the file.
    EXPECT_FALSE(Contains(bytes, Password));
    EXPECT_FALSE(Contains(bytes, "Senha"));
    Bytes old = Fixture("protection_old.bin");
    // Skips the two length bytes of the first text. The scrambled form has one byte for each byte
    // of the password, so the password's size gives its extent.
    std::string oldSlot(old.begin() + 2, old.begin() + 2 + Password.size());
    EXPECT_FALSE(Contains(bytes, oldSlot));

    TProtectionBlock read;
    // A value that differs from the sample's mask, so a reader that touched the field would be
    // noticed.
    read.mask = 4;
    TBinaryReader r(bytes);
    ASSERT_EQ(ReadProtectionBlock(r, &read), 0);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(read.passwordSlot, b.passwordSlot);
    EXPECT_NE(DescrambleLegacyPassword(read.passwordSlot), Password);
    EXPECT_EQ(read.author, "Ana Souza");
    EXPECT_EQ(read.date, "12/03/2001");
    EXPECT_EQ(read.email, "ana@exemplo.br");
    EXPECT_EQ(read.homePage, "http://exemplo.br/ana");
    EXPECT_EQ(read.mask, 4); // stored by each document format, not here

    EXPECT_FALSE(read.Unlock("senha-\xc7"
                             "1")); // case-sensitive
    EXPECT_FALSE(read.Unlock(""));
    // Failed attempts must not leave the block partly unlocked.
    EXPECT_EQ(read.unlocked, 0);
    EXPECT_TRUE(read.Unlock(Password));
    EXPECT_EQ(read.unlocked, 1);
}

TEST(Protection, EarlierScrambledSlotStillVerifiesAndIsReplaced) {
    Bytes old = Fixture("protection_old.bin");
    TProtectionBlock b;
    TBinaryReader r(old);
    ASSERT_EQ(ReadProtectionBlock(r, &b), 0);
    EXPECT_TRUE(r.AtEnd());
    // Makes sure the fixture really holds the scrambled form; otherwise the replacement checked
    // below would prove nothing.
    EXPECT_FALSE(IsPasswordHash(b.passwordSlot));
    EXPECT_EQ(b.author, "Ana Souza");
    b.mask = ProtectSaving;

    EXPECT_FALSE(b.MatchesPassword("Senha-C1"));
    EXPECT_FALSE(b.Unlock("Senha-\xc7"));
    EXPECT_FALSE(b.Unlock(""));
    EXPECT_EQ(b.unlocked, 0);
    EXPECT_TRUE(b.Unlock(Password));
    EXPECT_EQ(b.unlocked, 1);
    // Once the right password was given the scrambled form is gone.
    EXPECT_TRUE(IsPasswordHash(b.passwordSlot));
    // The new hash must be made from the same password, or the document would be locked for good
    // after its first unlock.
    EXPECT_TRUE(b.MatchesPassword(Password));
    EXPECT_FALSE(Contains(Write(b), Password));
}

TEST(Protection, LegacyDescramble) {
    // c^7 mod 251 read back with exponent 143 (7 * 143 = 1 mod 250), every byte below 251.
    EXPECT_EQ(PowerMod(2, 10, 1000), 24u);
    // 250 is -1 modulo 251, so its square is 1. It is also the largest value a base can have here.
    EXPECT_EQ(PowerMod(250, 2, 251), 1u);
    std::string scrambled;
    // Covers 1 to 250. Since 251 is prime, none of these powers is zero, so no scrambled byte ends
    // the text early. For c = 2 the scrambled byte is 2^7 = 128, and 128^143 = 2^1001 leads back
    // to 2.
    for (int c = 1; c < 251; ++c)
        scrambled += static_cast<char>(PowerMod(static_cast<uint32_t>(c), 7, 251));
    std::string back = DescrambleLegacyPassword(scrambled);
    ASSERT_EQ(back.size(), 250u);
    for (int c = 1; c < 251; ++c)
        EXPECT_EQ(static_cast<unsigned char>(back[c - 1]), c);
    // The length 3 is passed explicitly because the literal contains a zero in the middle.
    EXPECT_EQ(DescrambleLegacyPassword(std::string("\x05\0\x05", 3)).size(), 1u); // ends at a zero
}

TEST(Protection, EveryTextIsCheckedWhenRead) {
    const Bytes good = Write(Sample()); // empty password slot: length 1
    ASSERT_EQ(good[0], 1);
    // Start of each of the five texts in `good`.
    std::vector<size_t> starts;
    // Each text is a two-byte length, low byte first, followed by that many bytes including the
    // closing zero. The empty slot takes 3 bytes and "Ana Souza" takes 2 + 10, so the first starts
    // are 0, 3 and 15.
    for (size_t at = 0; at < good.size(); at += 2 + static_cast<size_t>(good[at] | good[at + 1] << 8))
        starts.push_back(at);
    ASSERT_EQ(starts.size(), 5u);
    struct Case {
        const char* what;
        std::function<Bytes(size_t)> make;
    };
    // Keeps the texts before the chosen one intact and gives the new one a matching body and
    // closing zero, so that the length itself is what must be refused. 300 is written as the bytes
    // 44 and 1. For 0 and -1 the clamp leaves the body empty.
    auto withLength = [&](size_t at, int length) {
        Bytes b(good.begin(), good.begin() + static_cast<long>(at));
        b.push_back(static_cast<uint8_t>(length));
        b.push_back(static_cast<uint8_t>(length >> 8));
        b.insert(b.end(), static_cast<size_t>(std::clamp(length - 1, 0, 400)), 'a'); // a well-framed text
        b.push_back(0);
        return b;
    };
    const Case cases[] = {
        {"length 300", [&](size_t at) { return withLength(at, 300); }},
        {"length 102", [&](size_t at) { return withLength(at, 102); }},
        {"length 0", [&](size_t at) { return withLength(at, 0); }},
        {"length -1", [&](size_t at) { return withLength(at, -1); }},
        {"no terminating zero",
         [&](size_t at) {
             // The length 3 promises two characters and a zero, but the third byte is a letter.
             Bytes b(good.begin(), good.begin() + static_cast<long>(at));
             b.insert(b.end(), {3, 0, 'a', 'b', 'c'});
             return b;
         }},
        {"cut short",
         [&](size_t at) { return Bytes(good.begin(), good.begin() + static_cast<long>(at) + 1); }},
    };
    for (size_t text = 0; text < 5; ++text)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " in text " + std::to_string(text));
            Bytes bytes = c.make(starts[text]);
            TProtectionBlock b = Sample();
            // The file's slot is empty while the author and home page equal the sample's, so this
            // field is the one that shows whether texts read before the damage were already handed
            // over.
            b.passwordSlot = "kept";
            TBinaryReader r(bytes);
            EXPECT_EQ(ReadProtectionBlock(r, &b), 11);
            EXPECT_EQ(b.passwordSlot, "kept");
            EXPECT_EQ(b.author, "Ana Souza");
            EXPECT_EQ(b.homePage, "http://exemplo.br/ana");
        }
    // Lengths 1 and 101 are the limits that fit.
    Bytes limits;
    for (int i = 0; i < 5; ++i) {
        // Odd positions get the longest text, which makes author and email 100 characters long and
        // leaves the other three empty.
        int length = i % 2 ? 101 : 1;
        limits.push_back(static_cast<uint8_t>(length));
        limits.push_back(0);
        limits.insert(limits.end(), static_cast<size_t>(length - 1), 'z');
        limits.push_back(0);
    }
    TProtectionBlock b;
    TBinaryReader r(limits);
    EXPECT_EQ(ReadProtectionBlock(r, &b), 0);
    EXPECT_EQ(b.author.size(), 100u);
    EXPECT_EQ(b.email.size(), 100u);
    EXPECT_TRUE(b.date.empty());
}

TEST(Protection, WriterKeepsTextsInsideTheirSlots) {
    TProtectionBlock b;
    b.author = std::string(150, 'a');
    // Built with an explicit size of 3 so that the zero lies inside the string. The stored text
    // ends there, and only "1" comes back.
    b.date = std::string("1\0"
                         "2",
                         3);
    Bytes bytes = Write(b);
    TProtectionBlock read;
    TBinaryReader r(bytes);
    ASSERT_EQ(ReadProtectionBlock(r, &read), 0);
    EXPECT_EQ(read.author, std::string(100, 'a'));
    EXPECT_EQ(read.date, "1");
}

TEST(Protection, WhatNeedsThePassword) {
    struct Row {
        int16_t mask;
        uint8_t unlocked;
        int asked;
        bool allowed;
    };
    // A mask of 0 or -1 protects nothing, even though -1 has every bit set. A protected feature is
    // allowed once unlocked is 1. CheckAllFeatures is refused when some feature is protected, but
    // the author card alone is not a protection.
    const Row rows[] = {
        {0, 0, ProtectSaving, true},
        {-1, 0, ProtectSaving, true},
        {ProtectNotepad, 0, ProtectSaving, true},
        {ProtectNotepad, 0, ProtectNotepad, false},
        {ProtectNotepad, 1, ProtectNotepad, true},
        {ShowAuthorCard | ProtectHistory, 0, ProtectSaving, true},
        {ProtectHistory, 0, CheckAllFeatures, false},
        {ShowAuthorCard, 0, CheckAllFeatures, true},
    };
    for (const Row& row : rows) {
        TProtectionBlock b;
        b.mask = row.mask;
        b.unlocked = row.unlocked;
        EXPECT_EQ(b.Allows(row.asked), row.allowed)
            << row.mask << " " << int(row.unlocked) << " " << row.asked;
    }
    TProtectionBlock b = Sample();
    b.unlocked = 1;
    b.Clear();
    EXPECT_EQ(b.mask, 0);
    EXPECT_EQ(b.unlocked, 0);
    EXPECT_TRUE(b.author.empty() && b.passwordSlot.empty());
    EXPECT_FALSE(b.Unlock("")); // no password set: nothing unlocks
    EXPECT_FALSE(b.Unlock("x"));
}
