#pragma once

#include <QString>

namespace dolvero {

// Passwords are stored as salted hashes:
//     "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>"
// (PBKDF2 with HMAC-SHA-256 over the UTF-8 text, a random 16-byte salt and a
// 32-byte hash). Every check of a typed password against a stored one goes
// through verifyPassword.

inline constexpr int PasswordIterations = 20000;

// A new stored value for the password, with a fresh random salt: two calls with
// one password give different values.
QString hashPassword(const QString &clearText);

// True when the typed text is the password of the stored value. The comparison
// is exact (case and blanks count) and takes the same time wherever the hashes
// differ. A stored value that is not of the form above never matches.
bool verifyPassword(const QString &clearText, const QString &storedHash);

} // namespace dolvero
