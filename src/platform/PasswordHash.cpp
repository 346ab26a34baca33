/*
 * Turns a password into a salted, printable hash and checks passwords against such a text.
 * HashPassword draws a salt and derives a key from it; VerifyPasswordHash checks the shape,
 * decodes both parts, derives the key again with the stored salt and compares the two through
 * SameSecret. Both derive through DeriveKey, so iteration count and key length are the same on
 * either side.
 */
#include "platform/PasswordHash.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace kv {
namespace {

constexpr int SaltBytes = 16;
constexpr int KeyBytes = 32;
// Each character carries 6 bits: 128 bits need 21.3 characters, so 22, and 256 bits need 42.7, so
// 43.
constexpr size_t SaltChars = 22; // base64 of 16 bytes without padding
constexpr size_t KeyChars = 43;  // base64 of 32 bytes without padding
constexpr auto Base64Options = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray DeriveKey(std::string_view password, const QByteArray& salt) {
    std::string key = DerivePbkdf2Sha256(
        password, std::string_view(salt.constData(), static_cast<size_t>(salt.size())), PasswordHashIterations,
        KeyBytes);
    return QByteArray(key.data(), static_cast<qsizetype>(key.size()));
}

// Qt's decoder skips foreign characters unless told to abort on them, so the alphabet is checked
// before decoding.
bool IsBase64UrlText(std::string_view text) {
    for (char c : text) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '_';
        if (!ok) return false;
    }
    return true;
}

QByteArray DecodeBase64Url(std::string_view text) {
    auto result = QByteArray::fromBase64Encoding(QByteArray(text.data(), static_cast<qsizetype>(text.size())),
                                                 Base64Options);
    return result ? *result : QByteArray();
}

} // namespace

std::string DerivePbkdf2Sha256(std::string_view password, std::string_view salt, int iterations, int keyBytes) {
    // PBKDF2 with HMAC-SHA256: block i is U1 ^ U2 ^ ... ^ Uc, U1 = HMAC(P, S || INT(i)),
    // Uj = HMAC(P, Uj-1); the blocks are joined and cut to the key's length.
    std::string key;
    if (iterations < 1 || keyBytes < 1) return key;
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256,
                                   QByteArray(password.data(), static_cast<qsizetype>(password.size())));
    // Block numbers start at 1 and each block adds 32 bytes. For 32 key bytes one block is enough;
    // for 40, two blocks give 64 bytes and the resize below cuts them to 40.
    for (quint32 block = 1; key.size() < static_cast<size_t>(keyBytes); ++block) {
        // The block number goes in with its high byte first: block 1 is 0, 0, 0, 1.
        const char index[4] = {char(block >> 24), char((block >> 16) & 0xff), char((block >> 8) & 0xff),
                               char(block & 0xff)};
        // reset() clears the message but keeps the key, so the password is set only once.
        mac.reset();
        mac.addData(salt.data(), static_cast<qsizetype>(salt.size()));
        mac.addData(index, 4);
        QByteArray u = mac.result();
        QByteArray t = u;
        // Starts at 1 because t already holds U1; u carries the chain on while t gathers the XOR
        // of its links.
        for (int j = 1; j < iterations; ++j) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype k = 0; k < t.size(); ++k)
                t[k] = static_cast<char>(t[k] ^ u[k]);
        }
        key.append(t.constData(), static_cast<size_t>(t.size()));
    }
    key.resize(static_cast<size_t>(keyBytes));
    return key;
}

std::string HashPassword(std::string_view password) {
    QByteArray salt(SaltBytes, '\0');
    // The salt is filled as 32-bit words, 16 / 4 = 4 of them, so SaltBytes must stay a multiple of
    // 4.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), SaltBytes / 4);
    QByteArray key = DeriveKey(password, salt);
    std::string out(PasswordHashPrefix);
    out += salt.toBase64(Base64Options).toStdString();
    out += '$';
    out += key.toBase64(Base64Options).toStdString();
    return out;
}

bool IsPasswordHash(std::string_view stored) {
    // 6 + 22 + 1 + 43 = 72 characters. The exact length comes first, which keeps the index and
    // substr calls below in range.
    if (stored.size() != PasswordHashPrefix.size() + SaltChars + 1 + KeyChars) return false;
    if (stored.substr(0, PasswordHashPrefix.size()) != PasswordHashPrefix) return false;
    std::string_view rest = stored.substr(PasswordHashPrefix.size());
    return rest[SaltChars] == '$' && IsBase64UrlText(rest.substr(0, SaltChars)) &&
           IsBase64UrlText(rest.substr(SaltChars + 1));
}

bool VerifyPasswordHash(std::string_view stored, std::string_view password) {
    if (!IsPasswordHash(stored)) return false;
    std::string_view rest = stored.substr(PasswordHashPrefix.size());
    QByteArray salt = DecodeBase64Url(rest.substr(0, SaltChars));
    QByteArray key = DecodeBase64Url(rest.substr(SaltChars + 1));
    if (salt.size() != SaltBytes || key.size() != KeyBytes) return false;
    QByteArray derived = DeriveKey(password, salt);
    return SameSecret(std::string_view(derived.constData(), static_cast<size_t>(derived.size())),
                      std::string_view(key.constData(), static_cast<size_t>(key.size())));
}

bool SameSecret(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    // Differing bits are gathered with OR instead of returning at the first one; only unequal
    // lengths end the comparison early.
    for (size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace kv
