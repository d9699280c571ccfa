#include "common/documentos/ValidaDocumento.h"

#include <gtest/gtest.h>

using namespace dolvero::documentos;

namespace {

struct Caso {
    const char *numero;
    bool valido;
    const char *porque;
};

TEST(ValidaCPF, ChecksBothDigitsRefusesRepeatedDigitsAndWrongLengths)
{
    const Caso casos[] = {
        {"52998224725", true, "worked out by hand"},
        {"529.982.247-25", true, "punctuation ignored"},
        {" 529.982.247-25 ", true, "blanks around ignored"},
        {"012.345.678-90", true, "second check digit 0 from a remainder of 1"},
        {"1234567890", true, "the leading zero left out is put back"},
        {"52998224735", false, "first check digit altered"},
        {"52998224726", false, "second check digit altered"},
        {"111.111.111-11", false, "repeated digit, although its check digits agree"},
        {"00000000000", false, "zeros"},
        {"", false, "empty"},
        {"...-", false, "punctuation alone"},
        {"529982247250", false, "twelve digits"},
        {"529 982 247 25", false, "inner blanks are not punctuation"},
        {"52998224A25", false, "a letter"},
    };
    for (const Caso &c : casos) {
        const Validacao v = validaCPF(QString::fromUtf8(c.numero));
        EXPECT_EQ(v.valido(), c.valido) << c.numero << ": " << c.porque;
        EXPECT_EQ(v.mensagem, c.valido ? QString() : QStringLiteral("CPF inválido!!!")) << c.numero;
    }
}

TEST(ValidaCNPJ, ChecksBothDigitsRefusesRepeatedDigitsAndWrongLengths)
{
    const Caso casos[] = {
        {"11222333000181", true, "worked out by hand"},
        {"11.222.333/0001-81", true, "punctuation ignored"},
        {"1.222.333/0001-81", false, "a digit left out changes the weights"},
        {"6.990.590/0001-23", true, "the leading zero left out is put back"},
        {"11.222.333/0001-91", false, "first check digit altered"},
        {"11.222.333/0001-80", false, "second check digit altered"},
        {"00.000.000/0000-00", false, "zeros, although their check digits agree"},
        {"22222222222222", false, "repeated digit"},
        {"", false, "empty"},
        {"112223330001810", false, "fifteen digits"},
        {"11.222.333/0001-8X", false, "a letter"},
        {"52998224725", false, "a CPF is not a CNPJ"},
    };
    for (const Caso &c : casos) {
        const Validacao v = validaCNPJ(QString::fromUtf8(c.numero));
        EXPECT_EQ(v.valido(), c.valido) << c.numero << ": " << c.porque;
        EXPECT_EQ(v.mensagem, c.valido ? QString() : QStringLiteral("CNPJ inválido!!!")) << c.numero;
    }
}

TEST(ValidaUF, KnowsTheTwentySevenStates)
{
    for (const char *uf : {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA", "PB",
                           "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"})
        EXPECT_TRUE(validaUF(QString::fromLatin1(uf)).valido()) << uf;
    for (const char *uf : {"", "XX", "S", "SPA", "sp", "EX"})
        EXPECT_EQ(validaUF(QString::fromLatin1(uf)).mensagem, QStringLiteral("Estado inválido!!!")) << uf;
}

TEST(ValidaInscricaoEstadual, NamesTheStateInItsMessageAndAcceptsIsento)
{
    EXPECT_EQ(validaInscricaoEstadual(u"110.042.490.115", u"SP").mensagem,
              QStringLiteral("Inscrição estadual inválida para o estado SP!!!"));
    EXPECT_EQ(validaInscricaoEstadual(u"110.042.490.114", u"RJ").mensagem,
              QStringLiteral("Inscrição estadual inválida para o estado RJ!!!"));
    // The state is checked first: a good number of an unknown state is refused for the state.
    EXPECT_EQ(validaInscricaoEstadual(u"110.042.490.114", u"XX").mensagem, QStringLiteral("Estado inválido!!!"));

    for (const char *isento : {"ISENTO", "isento", " Isento "})
        for (const char *uf : {"SP", "MG", "AC"})
            EXPECT_TRUE(validaInscricaoEstadual(QString::fromLatin1(isento), QString::fromLatin1(uf)).valido())
                << isento << " " << uf;
    EXPECT_EQ(validaInscricaoEstadual(u"ISENTO", u"XX").mensagem, QStringLiteral("Estado inválido!!!"));
    for (const char *outro : {"", "ISENTA", "ISENTO 1", "-"})
        EXPECT_FALSE(validaInscricaoEstadual(QString::fromLatin1(outro), u"SP").valido()) << outro;
}

} // namespace
