/*
 * Builds the four-part text stored for a password and checks a typed password against it.
 * hashPassword draws a salt and derives the hash with PasswordIterations; verifyPassword validates
 * the stored parts and derives again with the salt and count found there, so changing the constant
 * does not invalidate existing values. A malformed stored text gives false, while a failure of
 * OpenSSL leaves as std::runtime_error.
 */
#include "common/seguranca/Password.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <optional>
#include <stdexcept>

namespace dolvero {

namespace {

const QString Scheme = QStringLiteral("pbkdf2-sha256");
constexpr int SaltSize = 16;
constexpr int HashSize = 32;
// Stored values asking for more work than this are refused rather than computed.
constexpr int MaxIterations = 10'000'000;

QByteArray derive(const QString &clearText, const QByteArray &salt, int iterations)
{
    const QByteArray text = clearText.toUtf8();
    QByteArray hash(HashSize, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(text.constData(), static_cast<int>(text.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), HashSize, reinterpret_cast<unsigned char *>(hash.data())) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return hash;
}

// Strict base64: only the canonical encoding of some bytes is accepted.
std::optional<QByteArray> decodeBase64(const QString &text)
{
    // Characters outside Latin-1 become "?", which is not in the base64 alphabet, so decoding
    // stops on them.
    const QByteArray encoded = text.toLatin1();
    auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    // "QQ==" and "QR==" carry the same byte, 41 in hex, but that byte encodes to "QQ==", so only
    // the first is accepted.
    if (!decoded || decoded.decoded.toBase64() != encoded)
        return std::nullopt;
    return decoded.decoded;
}

std::optional<int> parseIterations(const QString &text)
{
    // Eight digits are enough for MaxIterations and cannot overflow toInt(). Refusing a leading
    // zero leaves each count one spelling.
    if (text.isEmpty() || text.size() > 8 || text.startsWith(QLatin1Char('0')))
        return std::nullopt;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    const int value = text.toInt();
    if (value < 1 || value > MaxIterations)
        return std::nullopt;
    return value;
}

} // namespace

QString hashPassword(const QString &clearText)
{
    QByteArray salt(SaltSize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), SaltSize) != 1)
        throw std::runtime_error("no random bytes for the password salt");
    const QByteArray hash = derive(clearText, salt, PasswordIterations);
    return Scheme + QLatin1Char('$') + QString::number(PasswordIterations) + QLatin1Char('$')
        + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(hash.toBase64());
}

bool verifyPassword(const QString &clearText, const QString &storedHash)
{
    // Base64 has no "$", so a value from hashPassword splits into exactly four parts; an empty
    // text gives one and fails.
    const QStringList parts = storedHash.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != Scheme)
        return false;
    const auto iterations = parseIterations(parts[1]);
    const auto salt = decodeBase64(parts[2]);
    const auto expected = decodeBase64(parts[3]);
    // The size must be settled before the comparison, which reads HashSize bytes from both sides.
    if (!iterations || !salt || salt->isEmpty() || !expected || expected->size() != HashSize)
        return false;
    const QByteArray actual = derive(clearText, *salt, *iterations);
    return CRYPTO_memcmp(actual.constData(), expected->constData(), HashSize) == 0;
}

} // namespace dolvero
