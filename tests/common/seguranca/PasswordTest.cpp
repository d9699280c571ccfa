/*
 * Checks hashPassword and verifyPassword against each other and against values computed elsewhere.
 * A stored value is a single string of four fields joined by '$': scheme, iteration count, salt
 * and hash, the last two in Base64. The tests start with a round trip, which would pass under any
 * format the two functions share, then fix the format itself, known values and finally damaged
 * ones.
 */
#include "common/seguranca/Password.h"

#include <QByteArray>
#include <QStringList>

#include <gtest/gtest.h>

using namespace dolvero;

namespace {

TEST(Password, HashOfAPasswordVerifiesOnlyThatPassword)
{
    const QString stored = hashPassword(QStringLiteral("Gerente#2011"));
    EXPECT_TRUE(verifyPassword(QStringLiteral("Gerente#2011"), stored));
    // Each near miss differs in one respect: letter case, a lost last character, a blank after or
    // before, or no text at all. Trimming or case folding ahead of the hash would make one of them
    // match.
    for (const char *wrong : {"gerente#2011", "Gerente#201", "Gerente#2011 ", " Gerente#2011", ""})
        EXPECT_FALSE(verifyPassword(QString::fromUtf8(wrong), stored)) << wrong;
}

TEST(Password, StoredValueHasItsFormAndAFreshSaltEachTime)
{
    const QString first = hashPassword(QStringLiteral("1234"));
    const QString second = hashPassword(QStringLiteral("1234"));
    // Equal passwords give unequal strings, so two stored values can't be compared to learn
    // whether the passwords are the same.
    EXPECT_NE(first, second);
    EXPECT_TRUE(verifyPassword(QStringLiteral("1234"), second));

    const QStringList parts = first.split(QLatin1Char('$'));
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[0], QStringLiteral("pbkdf2-sha256"));
    EXPECT_EQ(parts[1], QStringLiteral("20000"));
    // 16 bytes make 24 Base64 characters ending in "==".
    EXPECT_EQ(QByteArray::fromBase64(parts[2].toLatin1()).size(), 16);
    EXPECT_EQ(QByteArray::fromBase64(parts[3].toLatin1()).size(), 32);
}

// Values made by another implementation of PBKDF2-HMAC-SHA-256: the first is
// the published vector for "password" / "salt" / 1 iteration; the second has a
// text outside ASCII (hashed as UTF-8).
TEST(Password, VerifiesValuesMadeElsewhere)
{
    // The count of 1 and the four-byte salt come from the stored value, so verification can't
    // assume the 20000 iterations and 16 bytes that hashPassword writes now.
    EXPECT_TRUE(verifyPassword(QStringLiteral("password"),
                               QStringLiteral("pbkdf2-sha256$1$c2FsdA==$Eg+2z/z4syxD5yJSVsT4N6hlSMkszDVICAWYfLcL4Xs=")));
    const QString stored = QStringLiteral(
        "pbkdf2-sha256$20000$MDEyMzQ1Njc4OWFiY2RlZg==$4yHSSxgdM5VmGEqZTJzWEuBP1/EGoaagafPZTUvOeUY=");
    EXPECT_TRUE(verifyPassword(QStringLiteral("Ação1"), stored));
    EXPECT_FALSE(verifyPassword(QStringLiteral("Acao1"), stored));
}

TEST(Password, MalformedStoredValueNeverMatches)
{
    const QString good = hashPassword(QStringLiteral("1234"));
    const QStringList parts = good.split(QLatin1Char('$'));
    const QString salt = parts[2];
    const QString hash = parts[3];
    // The right password is tried on every entry, so the form alone must cause the refusal.
    // Several would match under a lenient reader: "020000" still converts to 20000, and a Base64
    // decoder that skips unknown characters gets the same 16 bytes from a salt ending in "*=" as
    // from "==".
    const QStringList malformed = {
        QString(),
        QStringLiteral("1234"),  // a password kept in clear
        QStringLiteral("pbkdf2-sha256$20000$") + salt,
        QStringLiteral("pbkdf2-sha1$20000$") + salt + QLatin1Char('$') + hash,
        QStringLiteral("PBKDF2-SHA256$20000$") + salt + QLatin1Char('$') + hash,
        QStringLiteral("pbkdf2-sha256$0$") + salt + QLatin1Char('$') + hash,
        QStringLiteral("pbkdf2-sha256$020000$") + salt + QLatin1Char('$') + hash,
        QStringLiteral("pbkdf2-sha256$-1$") + salt + QLatin1Char('$') + hash,
        QStringLiteral("pbkdf2-sha256$2e4$") + salt + QLatin1Char('$') + hash,
        QStringLiteral("pbkdf2-sha256$20000$$") + hash,
        QStringLiteral("pbkdf2-sha256$20000$") + salt + QStringLiteral("$"),
        QStringLiteral("pbkdf2-sha256$20000$") + salt + QLatin1Char('$') + hash.left(20),
        QStringLiteral("pbkdf2-sha256$20000$") + salt + QLatin1Char('$') + hash + QStringLiteral("$x"),
        QStringLiteral("pbkdf2-sha256$20000$") + salt.left(salt.size() - 2) + QStringLiteral("*=$") + hash,
        good + QLatin1Char(' '),
    };
    for (const QString &stored : malformed)
        EXPECT_FALSE(verifyPassword(QStringLiteral("1234"), stored)) << stored.toStdString();
    EXPECT_TRUE(verifyPassword(QStringLiteral("1234"), good));
}

} // namespace
