#pragma once
// Passwords of users and of protected actions. Values this program writes are always salted
// PBKDF2-HMAC-SHA256 hashes ("$tavio$pbkdf2-sha256$<iterations>$<salt>$<hash>", base64); the
// suite's setting Yetkilendirme / "Şifreleri Açık Metin Sakla" no longer makes plain text. A
// stored value without the hash prefix is the suite's plain text and is compared as such, so
// users set up by the suite's other programs still log in; it is replaced by a hash once it has
// matched (at the login, at a system password's question). No password is ever logged, traced
// or shown.
#include <QString>

namespace tavio {

constexpr int PasswordHashIterations = 600000;

// The hash prefix of this program.
QString passwordHashPrefix();
// True when the stored value carries the hash prefix.
bool isPasswordHash(const QString& stored);
// A new salted hash of the typed password.
QString hashPassword(const QString& typed, int iterations = PasswordHashIterations);
// True when the typed password matches the stored value: as a hash when it carries the prefix,
// otherwise as plain text. Comparisons take the same time wherever the texts differ.
bool verifyPassword(const QString& stored, const QString& typed);
// The value to store for a typed password: a hash. An empty password stays empty (no password).
QString storedPassword(const QString& typed);

} // namespace tavio
