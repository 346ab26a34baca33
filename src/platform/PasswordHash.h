#pragma once
// One-way password storage for protected documents. The stored form is printable
// text that fits a 101-byte document slot:
//   "$kvh1$" + salt (16 bytes, base64url) + "$" + key (32 bytes, base64url)
// where key = PBKDF2-HMAC-SHA256(password, salt, 50000 iterations). The version tag
// fixes every parameter, so nothing read from a file decides how much work a check costs.

#include <string>
#include <string_view>

namespace kv {

inline constexpr std::string_view PasswordHashPrefix = "$kvh1$";
inline constexpr int PasswordHashIterations = 50000;

// PBKDF2-HMAC-SHA256 of `password` and `salt`: `keyBytes` bytes (empty when a count is below 1).
std::string DerivePbkdf2Sha256(std::string_view password, std::string_view salt, int iterations, int keyBytes);
// A fresh random salt every call: hashing one password twice gives two texts.
std::string HashPassword(std::string_view password);
// The text has the stored form's exact shape (prefix, lengths, alphabet).
bool IsPasswordHash(std::string_view stored);
// False for anything that is not a well-formed stored hash.
bool VerifyPasswordHash(std::string_view stored, std::string_view password);
// Compares every byte whatever the first mismatch, so the time taken says nothing
// about how much of a guess was right.
bool SameSecret(std::string_view a, std::string_view b);

} // namespace kv
