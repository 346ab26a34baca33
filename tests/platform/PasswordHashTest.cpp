#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/PasswordHash.h"

using namespace kv;

namespace {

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
    EXPECT_EQ(a.rfind("$kvh1$", 0), 0u);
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
    const std::string password = "Senha-\xc7"
                                 "1";
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_TRUE(VerifyPasswordHash(stored, password));
    EXPECT_FALSE(VerifyPasswordHash(stored, "Senha-C1"));
}

TEST(PasswordHash, MalformedStoredFormsNeverVerify) {
    std::string good = HashFromTheIndependentWriter();
    std::string wrongTag = good, shortKey = good.substr(0, good.size() - 1), badChar = good, noDollar = good;
    wrongTag[4] = '2';
    badChar[10] = '+';
    noDollar[6 + 22] = 'A';
    for (const std::string& s :
         {std::string(), std::string("$kvh1$"), wrongTag, shortKey, badChar, noDollar, good + "A"}) {
        EXPECT_FALSE(IsPasswordHash(s)) << s;
        EXPECT_FALSE(VerifyPasswordHash(s, "Senha-\xc7"
                                           "1"))
            << s;
    }
}
