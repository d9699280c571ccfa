// The encoding of the .CRY files.

#include "pos/fiscal/CriptografiaKelmo.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace dolvero::pos;

namespace {

const QString Tabela = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ/.- =,ÀÂÊÔÛÃÕÁÉÍÓÚÇÜ");

QString codifica(const QString &texto)
{
    return CriptografiaKelmo(texto, true);
}

QString decodifica(const QString &texto)
{
    return CriptografiaKelmo(texto, false);
}

TEST(CriptografiaKelmo, EveryCharacterOfTheTableHasItsOwnCodeAndDecodesBack)
{
    ASSERT_EQ(Tabela.size(), 56);
    QSet<QString> codigos;
    for (const QChar c : Tabela) {
        const QString codigo = codifica(QString(c));
        SCOPED_TRACE(QString(c).toStdString());
        ASSERT_EQ(codigo.size(), 2);
        // Upper-casing, as decoding does, leaves a code as it is.
        EXPECT_EQ(codigo.toUpper(), codigo);
        codigos.insert(codigo);
        EXPECT_EQ(decodifica(codigo), QString(c));
        // A small letter is encoded as its capital.
        EXPECT_EQ(codifica(QString(c).toLower()), codigo);
    }
    EXPECT_EQ(codigos.size(), 56);
    EXPECT_EQ(decodifica(codifica(Tabela)), Tabela);
    EXPECT_EQ(decodifica(codifica(Tabela.toLower())), Tabela);
    EXPECT_TRUE(CodificavelKelmo(Tabela.toLower()));
}

TEST(CriptografiaKelmo, EncodingAndDecodingCases)
{
    struct Caso
    {
        QString texto;
        bool codifica;
        QString esperado;
    };
    const Caso casos[] = {
        // "abc": the codes of A, B and C in their order, six characters.
        {QStringLiteral("abc"), true, codifica(QStringLiteral("A")) + codifica(QStringLiteral("B")) + codifica(QStringLiteral("C"))},
        // A character the table lacks is dropped.
        {QStringLiteral("10%"), true, codifica(QStringLiteral("10"))},
        {QStringLiteral("%&*"), true, QString()},
        {QString(), true, QString()},
        // Digits, capitals and blanks come back as they were.
        {codifica(QStringLiteral("LAUDO 0042 DE 2024")), false, QStringLiteral("LAUDO 0042 DE 2024")},
        // Codes read in small letters decode as well.
        {codifica(QStringLiteral("AXZ")).toLower(), false, QStringLiteral("AXZ")},
        // An odd length loses its last character.
        {codifica(QStringLiteral("AB")) + QStringLiteral("9"), false, QStringLiteral("AB")},
        // A pair that is no code empties the result.
        {codifica(QStringLiteral("AB")) + QStringLiteral("%%") + codifica(QStringLiteral("C")), false, QString()},
        {QString(), false, QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE((c.codifica ? "codifica " : "decodifica ") + c.texto.toStdString());
        EXPECT_EQ(CriptografiaKelmo(c.texto, c.codifica), c.esperado);
    }
    EXPECT_EQ(codifica(QStringLiteral("abc")).size(), 6);
    EXPECT_FALSE(CodificavelKelmo(QStringLiteral("10%")));
    EXPECT_FALSE(CodificavelKelmo(QStringLiteral("SÉRIE_1")));
}

} // namespace
