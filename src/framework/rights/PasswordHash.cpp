/*
 * Hashes and checks passwords with OpenSSL's PBKDF2-HMAC-SHA256 and a random 16-byte salt.
 * hashPassword writes the prefix, iteration count, salt and hash into one text. verifyPassword
 * splits that text and recomputes with the same salt and count. A value without the prefix is
 * compared as plain bytes. An empty result from a helper means failure, and callers treat it so.
 */
#include "framework/rights/PasswordHash.h"

#include <QByteArray>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace tavio {

namespace {

constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;
// A stored value may not make a login run for minutes.
constexpr int MaxIterations = 10'000'000;

QByteArray pbkdf2(const QByteArray& password, const QByteArray& salt, int iterations) {
    QByteArray out(HashBytes, '\0');
    // OpenSSL returns 1 on success; anything else gives an empty array, which no stored hash can
    // equal.
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                          iterations, EVP_sha256(), HashBytes,
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        return {};
    return out;
}

bool sameBytes(const QByteArray& a, const QByteArray& b) {
    // The lengths are not secret; the contents are compared in constant time.
    if (a.size() != b.size()) return false;
    // Two empty texts are equal, so an empty stored plain value matches only an empty typed one.
    return a.isEmpty() || CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

} // namespace

QString passwordHashPrefix() { return QStringLiteral("$tavio$pbkdf2-sha256$"); }

bool isPasswordHash(const QString& stored) { return stored.startsWith(passwordHashPrefix()); }

QString hashPassword(const QString& typed, int iterations) {
    // A count below 1 falls back to the default of 600000.
    if (iterations < 1) iterations = PasswordHashIterations;
    QByteArray salt(SaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), SaltBytes) != 1) return {};
    const QByteArray hash = pbkdf2(typed.toUtf8(), salt, iterations);
    if (hash.isEmpty()) return {};
    // With the default, the text is the prefix, "600000$", 24 base64 characters of salt, "$" and
    // 44 base64 characters of hash.
    return passwordHashPrefix() + QString::number(iterations) + u'$' + QString::fromLatin1(salt.toBase64()) +
           u'$' + QString::fromLatin1(hash.toBase64());
}

bool verifyPassword(const QString& stored, const QString& typed) {
    if (!isPasswordHash(stored)) return sameBytes(stored.toUtf8(), typed.toUtf8());
    const QStringList parts = stored.mid(passwordHashPrefix().size()).split(u'$');
    if (parts.size() != 3) return false;
    bool ok = false;
    const int iterations = parts[0].toInt(&ok);
    // The count is bounded both ways, so a damaged or crafted value cannot make PBKDF2 run zero or
    // millions of rounds.
    if (!ok || iterations < 1 || iterations > MaxIterations) return false;
    const auto salt =
        QByteArray::fromBase64Encoding(parts[1].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto hash =
        QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Invalid base64, an empty salt or a hash that is not 32 bytes fails before any PBKDF2 work.
    if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.size() != HashBytes) return false;
    const QByteArray computed = pbkdf2(typed.toUtf8(), salt.decoded, iterations);
    return !computed.isEmpty() && sameBytes(computed, hash.decoded);
}

QString storedPassword(const QString& typed) { return typed.isEmpty() ? QString() : hashPassword(typed); }

} // namespace tavio
