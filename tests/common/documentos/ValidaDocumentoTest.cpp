/*
 * Runs the validators of CPF, CNPJ, state and state registration numbers over tables of texts,
 * without shared state between the tests. Each number goes in as typed, punctuation and blanks
 * included, and comes back as a Validacao. For the CPF and CNPJ tables both valido() and the exact
 * mensagem are compared, so a changed wording fails as surely as a changed rule. The alphanumeric
 * CNPJ cases take many of their inputs from a small check digit calculator in the test itself,
 * which is compared with a fixed example at the end.
 */
#include "common/documentos/ValidaDocumento.h"

#include <gtest/gtest.h>

using namespace dolvero::documentos;

namespace {

struct Caso {
    const char *numero;
    bool valido;
    // Printed only when an expectation fails, to tell which rule the row stands for.
    const char *porque;
};

TEST(ValidaCPF, ChecksBothDigitsRefusesRepeatedDigitsAndWrongLengths)
{
    // For 529982247 the weights 10 to 2 give 295, remainder 9, so the first digit is 11 - 9 = 2;
    // with that 2 added the weights 11 to 2 give 347, remainder 6, digit 5. Repeated ones need a
    // refusal of their own, since 111111111 gives 54, remainder 10, digit 1, and so passes the
    // sums.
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
        // An accepted number must leave the message empty.
        EXPECT_EQ(v.mensagem, c.valido ? QString() : QStringLiteral("CPF inválido!!!")) << c.numero;
    }
}

TEST(ValidaCNPJ, ChecksBothDigitsRefusesRepeatedDigitsAndWrongLengths)
{
    // 112223330001 sums to 102, remainder 3, digit 8; then 120, remainder 10, digit 1. Without its
    // first 1 and with a zero put back on the left, the sum drops to 97, remainder 9, which asks
    // for 2 and not 8.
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

// The two check digits of a CNPJ's twelve characters, each character counting
// as its code minus 48, by the weights 2 to 9 from the right.
std::string cnpjComDigitos(std::string base)
{
    // The second pass must see the digit the first one added, so base grows inside the loop.
    for (int n = 0; n < 2; ++n) {
        int soma = 0;
        int peso = 2;
        for (auto c = base.rbegin(); c != base.rend(); ++c) {
            soma += (*c - 48) * peso;
            // After 9 the weight starts again at 2, so the ninth character from the right weighs
            // 2.
            peso = peso == 9 ? 2 : peso + 1;
        }
        // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0.
        // For 12ABC34501DE the sums are 459, remainder 8, digit 3, and 424, remainder 6, digit 5.
        base += char('0' + (soma % 11 < 2 ? 0 : 11 - soma % 11));
    }
    return base;
}

TEST(ValidaCNPJ, AcceptsTheAlphanumericOnesWithCapitalLettersAndNumericCheckDigits)
{
    const struct {
        // A std::string and not a pointer as in Caso, because the computed rows are temporaries
        // and the row must own its text.
        std::string numero;
        bool valido;
        const char *porque;
    } casos[] = {
        {"12ABC34501DE35", true, "worked example of the rule"},
        {"12.ABC.345/01DE-35", true, "punctuation ignored"},
        {" 12.ABC.345/01DE-35 ", true, "blanks around ignored"},
        {cnpjComDigitos("ZZZZZZZZZZZZ"), true, "the last letter"},
        {cnpjComDigitos("A00000000000"), true, "a letter first"},
        {cnpjComDigitos("00000000000A"), true, "a letter last before the check digits"},
        {cnpjComDigitos("ABCDEFGHIJKL"), true, "letters only"},
        {cnpjComDigitos("1A2B3C4D5E6F"), true, "letters and digits in turn"},
        {"ABC34501DE35", false, "twelve characters: the zeros put back on the left change the sums"},
        {"12ABC34501DE36", false, "second check digit altered"},
        {"12ABC34501DE45", false, "first check digit altered"},
        {"12ABD34501DE35", false, "a letter altered"},
        {"12abc34501de35", false, "lower-case letters"},
        {"12.aBC.345/01DE-35", false, "one lower-case letter"},
        {"12ABC34501D335", false, "a digit in place of a letter"},
        {"12ABC34501DEA5", false, "a letter in a check digit's place"},
        {"12ABC34501DE3Z", false, "a letter in the last check digit's place"},
        {"12ÁBC34501DE35", false, "an accented letter"},
        {"12_BC34501DE35", false, "a character between the digits and the letters"},
        {"12ABC34501DE350", false, "fifteen characters"},
        {"11.222.333/0001-81", true, "a numeric CNPJ as before"},
        {"11.222.333/0001-82", false, "a numeric CNPJ with a wrong check digit as before"},
    };
    for (const auto &c : casos) {
        const Validacao v = validaCNPJ(QString::fromStdString(c.numero));
        EXPECT_EQ(v.valido(), c.valido) << c.numero << ": " << c.porque;
        EXPECT_EQ(v.mensagem, c.valido ? QString() : QStringLiteral("CNPJ inválido!!!")) << c.numero;
    }
    // The test's digits agree with the worked example.
    EXPECT_EQ(cnpjComDigitos("12ABC34501DE"), "12ABC34501DE35");
}

TEST(ValidaUF, KnowsTheTwentySevenStates)
{
    // Twenty-six states and the Federal District.
    for (const char *uf : {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA", "PB",
                           "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"})
        EXPECT_TRUE(validaUF(QString::fromLatin1(uf)).valido()) << uf;
    // Lower case, one letter and three letters are refused: the code must match whole and in
    // capitals.
    for (const char *uf : {"", "XX", "S", "SPA", "sp", "EX"})
        EXPECT_EQ(validaUF(QString::fromLatin1(uf)).mensagem, QStringLiteral("Estado inválido!!!")) << uf;
}

TEST(ValidaInscricaoEstadual, NamesTheStateInItsMessageAndAcceptsIsento)
{
    // Only the last digit differs from the number used in the next check.
    EXPECT_EQ(validaInscricaoEstadual(u"110.042.490.115", u"SP").mensagem,
              QStringLiteral("Inscrição estadual inválida para o estado SP!!!"));
    EXPECT_EQ(validaInscricaoEstadual(u"110.042.490.114", u"RJ").mensagem,
              QStringLiteral("Inscrição estadual inválida para o estado RJ!!!"));
    // The state is checked first: a good number of an unknown state is refused for the state.
    EXPECT_EQ(validaInscricaoEstadual(u"110.042.490.114", u"XX").mensagem, QStringLiteral("Estado inválido!!!"));

    // Capitals and blanks around the word don't matter, unlike in the state code.
    for (const char *isento : {"ISENTO", "isento", " Isento "})
        for (const char *uf : {"SP", "MG", "AC"})
            EXPECT_TRUE(validaInscricaoEstadual(QString::fromLatin1(isento), QString::fromLatin1(uf)).valido())
                << isento << " " << uf;
    EXPECT_EQ(validaInscricaoEstadual(u"ISENTO", u"XX").mensagem, QStringLiteral("Estado inválido!!!"));
    // Nearly the word is not enough, and an empty registration does not count as exempt.
    for (const char *outro : {"", "ISENTA", "ISENTO 1", "-"})
        EXPECT_FALSE(validaInscricaoEstadual(QString::fromLatin1(outro), u"SP").valido()) << outro;
}

} // namespace
