/*
 * Keeps a document's password slot and author card, decides whether a feature may be used, and
 * reads and writes the five texts. A typed password goes through Unlock to MatchesPassword, which
 * verifies a hash directly or first turns an earlier scrambled slot back into text. Success sets
 * the unlocked flag, which Allows consults before the mask.
 */
#include "framework/Protection.h"

#include <algorithm>
#include <cstring>

#include "kernel/MessageCodes.h"
#include "platform/PasswordHash.h"

namespace kv {
namespace {

// The earlier scramble: every byte c became c^7 mod 251; reading raises to 143,
// its inverse exponent (7 * 143 = 1 mod 250).
constexpr uint32_t LegacyModulus = 251;
constexpr uint32_t LegacyReadExponent = 143;

// When there is no zero, find returns npos and the minimum falls back to the 100-character limit.
std::string CutText(std::string_view text) {
    text = text.substr(0, std::min(text.find('\0'), ProtectionTextMaxChars));
    return std::string(text);
}

} // namespace

// m must not be 0. Factors below a 32-bit m keep each product within 64 bits. For 3^5 mod 7,
// result goes 1, 3, 5 while base goes 3, 2, 4.
uint32_t PowerMod(uint32_t a, uint32_t e, uint32_t m) {
    uint64_t result = 1 % m, base = a % m;
    while (e > 0) {
        if (e & 1) result = result * base % m;
        base = base * base % m;
        e >>= 1;
    }
    return static_cast<uint32_t>(result);
}

std::string DescrambleLegacyPassword(std::string_view slot) {
    std::string out;
    for (char ch : slot) {
        auto c = static_cast<unsigned char>(ch);
        if (c == 0) break;
        auto d = static_cast<char>(PowerMod(c, LegacyReadExponent, LegacyModulus));
        // Byte 251 is 0 modulo 251, so it ends the text just as a stored zero does.
        if (d == 0) break;
        out += d;
    }
    return out;
}

void TProtectionBlock::Clear() {
    passwordSlot.clear();
    author.clear();
    date.clear();
    email.clear();
    homePage.clear();
    mask = 0;
    unlocked = 0;
}

void TProtectionBlock::SetPassword(std::string_view password) {
    passwordSlot = HashPassword(password);
}

// A zero or negative mask protects nothing. With mask 3, asking for 4 is allowed and asking for 2
// is not.
bool TProtectionBlock::Allows(int features) const {
    return unlocked != 0 || mask <= 0 || (features & mask) == 0;
}

bool TProtectionBlock::MatchesPassword(std::string_view typed) const {
    if (typed.empty() || passwordSlot.empty()) return false;
    if (IsPasswordHash(passwordSlot)) return VerifyPasswordHash(passwordSlot, typed);
    std::string legacy = DescrambleLegacyPassword(passwordSlot);
    bool same = SameSecret(legacy, typed);
    std::fill(legacy.begin(), legacy.end(), '\0');
    return same;
}

bool TProtectionBlock::Unlock(std::string_view typed) {
    if (!MatchesPassword(typed)) return false;
    // The slot may be replaced only after the match, since the hash is made from the typed text.
    if (!IsPasswordHash(passwordSlot)) SetPassword(typed);
    unlocked = 1;
    return true;
}

void WriteProtectionBlock(TBinaryWriter& w, const TProtectionBlock& b) {
    // The order must stay that of ReadProtectionBlock, which tells the texts apart by position
    // alone.
    for (const std::string* text : {&b.passwordSlot, &b.author, &b.date, &b.email, &b.homePage})
        w.Text16(CutText(*text));
}

uint16_t ReadProtectionBlock(TBinaryReader& r, TProtectionBlock* block) {
    // Reading into locals first leaves the block unchanged when a later text fails.
    std::string texts[5];
    for (std::string& text : texts) {
        if (!r.Text16(&text, ProtectionTextBytes)) return CodeCannotOpen;
        text.resize(std::strlen(text.c_str())); // a zero inside ends the text
    }
    block->passwordSlot = std::move(texts[0]);
    block->author = std::move(texts[1]);
    block->date = std::move(texts[2]);
    block->email = std::move(texts[3]);
    block->homePage = std::move(texts[4]);
    return 0;
}

} // namespace kv
