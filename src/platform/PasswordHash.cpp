#include "platform/PasswordHash.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QtNetwork/QPasswordDigestor>

namespace kv {
namespace {

constexpr int SaltBytes = 16;
constexpr int KeyBytes = 32;
constexpr size_t SaltChars = 22; // base64 of 16 bytes without padding
constexpr size_t KeyChars = 43;  // base64 of 32 bytes without padding
constexpr auto Base64Options = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray DeriveKey(std::string_view password, const QByteArray& salt) {
    QByteArray secret(password.data(), static_cast<qsizetype>(password.size()));
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, secret, salt,
                                              PasswordHashIterations, KeyBytes);
}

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

std::string HashPassword(std::string_view password) {
    QByteArray salt(SaltBytes, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), SaltBytes / 4);
    QByteArray key = DeriveKey(password, salt);
    std::string out(PasswordHashPrefix);
    out += salt.toBase64(Base64Options).toStdString();
    out += '$';
    out += key.toBase64(Base64Options).toStdString();
    return out;
}

bool IsPasswordHash(std::string_view stored) {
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
    for (size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace kv
