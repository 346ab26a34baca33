/*
 * Checks password hashing from three sides: fresh hashes, a stored hash made by another
 * implementation, and the bare key derivation against known results. The stored hash is also
 * damaged in several ways to show that both the format check and the verification refuse it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/PasswordHash.h"

using namespace kv;

namespace {

// Reads the whole file as it is, so a trailing newline would become part of the hash. EXPECT is
// used because ASSERT can't return from a function with a value; a missing file gives an empty
// string.
std::string HashFromTheIndependentWriter() {
    std::ifstream in(std::string(KORVANE_SOURCE_DIR) + "/tests/framework/data/password_hash.txt");
    EXPECT_TRUE(in.good()) << "run tools/golden_framework.py";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(PasswordHash, FreshHashesAreSaltedAndVerify) {
    std::string a = HashPassword("abc");
    std::string b = HashPassword("abc");
    EXPECT_NE(a, b);
    // Searching backwards from position 0 can match only there, so this tests for a prefix.
    EXPECT_EQ(a.rfind("$kvh1$", 0), 0u);
    // The prefix takes 6 characters, the next field 22, a dollar 1 and the last field 43: 72 in
    // all.
    EXPECT_EQ(a.size(), 72u); // fits a 101-byte slot
    EXPECT_TRUE(IsPasswordHash(a));
    EXPECT_TRUE(VerifyPasswordHash(a, "abc"));
    EXPECT_FALSE(VerifyPasswordHash(a, "abd"));
    EXPECT_EQ(a.find("abc"), std::string::npos);
}

// PBKDF2-HMAC-SHA256 of Python's hashlib with a fixed salt: another implementation
// must agree with ours.
TEST(PasswordHash, AcceptsTheIndependentWritersHash) {
    std::string stored = HashFromTheIndependentWriter();
    // Split in two because \xc71 would be read as one hex escape.
    const std::string password = "Senha-\xc7"
                                 "1";
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_TRUE(VerifyPasswordHash(stored, password));
    EXPECT_FALSE(VerifyPasswordHash(stored, "Senha-C1"));
}

TEST(PasswordHash, MalformedStoredFormsNeverVerify) {
    std::string good = HashFromTheIndependentWriter();
    std::string wrongTag = good, shortKey = good.substr(0, good.size() - 1), badChar = good, noDollar = good;
    // Index 4 is the digit in the prefix $kvh1$.
    wrongTag[4] = '2';
    badChar[10] = '+';
    // Index 28 holds the dollar between the two fields.
    noDollar[6 + 22] = 'A';
    for (const std::string& s :
         {std::string(), std::string("$kvh1$"), wrongTag, shortKey, badChar, noDollar, good + "A"}) {
        EXPECT_FALSE(IsPasswordHash(s)) << s;
        EXPECT_FALSE(VerifyPasswordHash(s, "Senha-\xc7"
                                           "1"))
            << s;
    }
}

// The key derivation against the published PBKDF2-HMAC-SHA256 test vectors (RFC 7914,
// section 11), with a key that is not a whole number of blocks and counts below one.
TEST(PasswordHash, KeyDerivationMatchesThePublishedVectors) {
    struct Case {
        const char* password;
        const char* salt;
        int iterations;
        int keyBytes;
        const char* hex;
    };
    const Case cases[] = {
        {"passwd", "salt", 1, 64,
         "55170f0ee8516657bf1f2bc68e39ab8d1c4756796dde0465e68b9d57c20dacbc"
         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
        {"Password", "NaCl", 80000, 64,
         "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
         "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
        {"passwd", "salt", 1, 20, "55170f0ee8516657bf1f2bc68e39ab8d1c475679"},
        {"passwd", "salt", 0, 32, ""},
        {"passwd", "salt", 1, 0, ""},
    };
    for (const Case& c : cases) {
        std::string key = DerivePbkdf2Sha256(c.password, c.salt, c.iterations, c.keyBytes);
        std::string hex;
        // The bytes are taken as unsigned, or 0xac would be negative and index before the digits;
        // as it is, it gives "ac".
        for (unsigned char b : key) {
            const char* digits = "0123456789abcdef";
            hex += digits[b >> 4];
            hex += digits[b & 15];
        }
        EXPECT_EQ(hex, c.hex) << c.password << " " << c.iterations << " " << c.keyBytes;
    }
}
