#pragma once
// Per-document protection: a password, a mask of protected features and the author
// card (author, date, e-mail, home page).
//
// The password is never kept or stored in the clear: its slot holds a salted one-way
// hash (platform/PasswordHash.h). Documents written by earlier versions keep a
// byte-wise scrambled form in that slot; it is still accepted for verification and
// replaced by a hash once the right password has been given.
//
// The protection block of a document: the five texts in the order password slot,
// author, date, e-mail, home page, each an int16 length (terminator included, 1..101)
// followed by the bytes and the zero. The mask is stored by each document format.

#include <cstdint>
#include <string>
#include <string_view>

#include "kernel/BinaryIO.h"

namespace kv {

inline constexpr size_t ProtectionTextBytes = 101; // 100 characters and the zero
inline constexpr size_t ProtectionTextMaxChars = ProtectionTextBytes - 1;

// Protection mask bits.
inline constexpr int16_t ProtectSaving = 1;  // saving and renaming
inline constexpr int16_t ProtectHistory = 2; // undo, redo, slow replay, listing, macro definition
inline constexpr int16_t ProtectNotepad = 4;
inline constexpr int16_t ShowAuthorCard = 1024; // the author card may be shown to anyone
inline constexpr int CheckAllFeatures = 1023;   // mask of the password command itself

struct TProtectionBlock {
    std::string passwordSlot; // stored form; empty when no password was set
    std::string author, date, email, homePage;
    int16_t mask = 0;
    uint8_t unlocked = 0; // the password was given in this window

    void Clear(); // all texts empty, mask 0, locked
    // Hashes the password into the slot (the clear text is not kept).
    void SetPassword(std::string_view password);
    // The protected feature may be used without asking: unlocked, no protection, or
    // none of the asked features protected.
    bool Allows(int features) const;
    // True when the typed password is not empty and matches; then unlocks, and a slot
    // in the earlier scrambled form is replaced by a hash.
    bool Unlock(std::string_view typed);
    bool MatchesPassword(std::string_view typed) const;
};

void WriteProtectionBlock(TBinaryWriter& w, const TProtectionBlock& block);
// 0 and the five texts (mask and unlocked state untouched), or 11 when a length is
// below 1 or above 101, a text lacks its terminating zero, or the block is cut
// short; then the block is untouched.
uint16_t ReadProtectionBlock(TBinaryReader& r, TProtectionBlock* block);

// c^e mod m by square-and-multiply.
uint32_t PowerMod(uint32_t a, uint32_t e, uint32_t m);
// The password an earlier scrambled slot stands for (each byte raised to the reading
// exponent, ending at the first zero). Only for checking a typed password.
std::string DescrambleLegacyPassword(std::string_view slot);

} // namespace kv
