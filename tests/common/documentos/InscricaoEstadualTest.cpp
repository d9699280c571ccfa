/*
 * Checks the validation and the punctuation of Brazilian state registration numbers, whose length,
 * prefixes and check digits differ by state. validas() supplies numbers known to be good, which
 * one test damages digit by digit and another sends through the formatter and back to the
 * validator. Check digits are also computed here by two small helpers, so the expected values do
 * not come from the code being tested. The remaining tests use literal tables for fixed prefixes,
 * punctuation, missing zeros and malformed text. A refusal carries a message naming the state, and
 * several tests compare that message and not just the verdict.
 */
#include "common/documentos/ValidaDocumento.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace dolvero::documentos;

namespace {

// A valid state registration and where its check digits stand.
struct Inscricao {
    std::string uf;
    // Bare characters without punctuation: digits, with a leading P for São Paulo's rural
    // producers.
    std::string numero;
    // Zero-based positions in numero. They are not always at the end: in São Paulo's twelve digits
    // they are 8 and 11, and in the producer form the check digit is at 9, with three more digits
    // after it.
    std::vector<int> digitos;
    // Says where the expected number comes from; it is only printed when a check fails.
    std::string origem;
};

// Appends `quantos` check digits, each by modulus 11 over every digit
// before it, with the weights 2, 3, ... counted from the right and starting
// over at 2 after pesoMaximo; remainders 0 and 1 give 0. This is how most
// states word their rule, counted here independently of the code's tables.
std::string comDigitos(std::string base, int pesoMaximo, int quantos = 1)
{
    // The digit just appended belongs to the sum of the next round, so the second check digit
    // covers the first. Computing both from the original base would give a different number.
    for (int n = 0; n < quantos; ++n) {
        int soma = 0;
        int peso = 2;
        // Walking from the right fixes the weight by distance from the end, whatever the length.
        // For 12345678 with top weight 9 the sum is 16+21+24+25+24+21+16+9 = 156, the remainder by
        // 11 is 2, and the digit is 9.
        for (auto c = base.rbegin(); c != base.rend(); ++c) {
            soma += (*c - '0') * peso;
            peso = peso == pesoMaximo ? 2 : peso + 1;
        }
        const int resto = soma % 11;
        // Remainders 0 and 1 would give 11 and 10, which do not fit in one digit, hence the 0.
        base += char('0' + (resto < 2 ? 0 : 11 - resto));
    }
    return base;
}

// Builds an entry whose check digits are the last `quantos` characters, which holds for every
// entry except São Paulo's; those spell out their positions.
Inscricao ultimos(std::string uf, std::string numero, int quantos, std::string origem)
{
    std::vector<int> digitos;
    // Positions run from size - quantos to size - 1, so thirteen characters with two check digits
    // give 11 and 12. This has to come before numero is moved from, as its size is unspecified
    // afterwards.
    for (int i = quantos; i > 0; --i)
        digitos.push_back(int(numero.size()) - i);
    return {std::move(uf), std::move(numero), std::move(digitos), std::move(origem)};
}

// The single source of good numbers for two tests. An entry added here is validated, has each
// listed check digit altered, and is formatted and validated again. Amazonas and Mato Grosso do
// Sul are missing from the first group, so the count of states relies on the later groups too.
std::vector<Inscricao> validas()
{
    // The three labels separate numbers taken from a state's own example, numbers worked out by
    // hand for a special branch, and numbers built by comDigitos. A failure message thus shows
    // which kind of evidence disagrees with the code.
    const std::string exemplo = "worked example of the state's rule";
    const std::string calculado = "check digits worked out apart from the code";
    const std::string ciclico = "modulus 11 counted in the test";
    return {
        // The examples that the states' rules work through.
        ultimos("AC", "0100482300112", 2, exemplo),
        ultimos("AL", "240000048", 1, exemplo),
        ultimos("AP", "030123459", 1, exemplo),
        ultimos("BA", "12345663", 2, exemplo + ", modulus 10"),
        ultimos("BA", "61234557", 2, exemplo + ", modulus 11"),
        ultimos("BA", "100000306", 2, exemplo + ", nine digits"),
        ultimos("CE", "060000015", 1, exemplo),
        ultimos("DF", "0730000100109", 2, exemplo),
        ultimos("ES", "999999990", 1, exemplo),
        ultimos("GO", "109876547", 1, exemplo),
        ultimos("MA", "120000385", 1, exemplo),
        ultimos("MT", "00130000019", 1, exemplo),
        ultimos("MG", "0623079040081", 2, exemplo),
        ultimos("PA", "159999995", 1, exemplo),
        ultimos("PB", "060000015", 1, exemplo),
        ultimos("PR", "1234567850", 2, exemplo),
        ultimos("PE", "032141840", 2, exemplo + ", e-Fisco"),
        ultimos("PE", "18100100000049", 1, exemplo + ", fourteen digits"),
        ultimos("PI", "012345679", 1, exemplo),
        ultimos("RJ", "99999993", 1, exemplo),
        ultimos("RN", "200400401", 1, exemplo + ", nine digits"),
        ultimos("RN", "2000400400", 1, exemplo + ", ten digits"),
        ultimos("RS", "2243658792", 1, exemplo),
        ultimos("RO", "101625213", 1, exemplo + ", before 2000"),
        ultimos("RO", "00000000625213", 1, exemplo + ", fourteen digits"),
        ultimos("RR", "240066281", 1, exemplo),
        ultimos("SC", "251040852", 1, exemplo),
        ultimos("SE", "271234563", 1, exemplo),
        {"SP", "110042490114", {8, 11}, exemplo + ", industry and trade"},
        {"SP", "P011004243002", {9}, exemplo + ", rural producer"},
        ultimos("TO", "29010227836", 1, exemplo + ", eleven digits"),

        // The special branches of the rules.
        ultimos("AP", "030000020", 1, calculado + ", first range, 11 gives 0"),
        ultimos("AP", "030175005", 1, calculado + ", second range"),
        ultimos("AP", "030170071", 1, calculado + ", second range, 11 gives 1"),
        ultimos("AP", "030190225", 1, calculado + ", last of the second range"),
        ultimos("AP", "030190231", 1, calculado + ", first of the third range"),
        ultimos("AP", "030190290", 1, calculado + ", third range, 11 gives 0"),
        ultimos("AL", "243123450", 1, calculado + ", rural producer"),
        ultimos("AL", "248123459", 1, calculado + ", micro-company"),
        ultimos("BA", "81234534", 2, calculado + ", modulus 10 by the first digit 8"),
        ultimos("BA", "180000056", 2, calculado + ", nine digits, modulus 10 by the second digit 8"),
        ultimos("BA", "71234500", 2, calculado + ", modulus 11 by the first digit 7"),
        ultimos("BA", "91234518", 2, calculado + ", modulus 11 by the first digit 9"),
        ultimos("BA", "060000032", 2, calculado + ", nine digits, modulus 11 by the second digit 6"),
        ultimos("BA", "170000059", 2, calculado + ", nine digits, modulus 11 by the second digit 7"),
        ultimos("BA", "594321081", 2, calculado + ", nine digits, modulus 11 by the second digit 9"),
        ultimos("GO", "101031051", 1, calculado + ", remainder 1 inside 10103105-10119997 gives 1"),
        ultimos("GO", "150000090", 1, calculado + ", remainder 1 outside that range gives 0"),
        ultimos("GO", "100000010", 1, calculado + ", remainder 0"),
        ultimos("MG", "3611000000029", 2, calculado),
        ultimos("MG", "7000000123472", 2, calculado),
        ultimos("PE", "123456797", 2, calculado + ", e-Fisco"),
        ultimos("PE", "18100100123451", 1, calculado + ", fourteen digits, 10 gives 0"),
        ultimos("RN", "201234564", 1, calculado),
        ultimos("RN", "2012345670", 1, calculado + ", ten digits"),
        ultimos("RO", "00000001234561", 1, calculado),
        ultimos("RR", "241234568", 1, calculado),
        {"SP", "536041110011", {8, 11}, calculado},
        {"SP", "P123456785001", {9}, calculado + ", rural producer"},
        ultimos("TO", "29991234569", 1, calculado + ", kind 99"),
        ultimos("TO", "29020000017", 1, calculado + ", kind 02"),
        ultimos("AM", "000000019", 1, calculado + ", a sum below 11"),
        ultimos("AM", "041551850", 1, calculado),

        // The states whose rule is modulus 11 with weights cycling from the right.
        ultimos("AC", comDigitos("01987654321", 9, 2), 2, ciclico),
        ultimos("AM", comDigitos("04987654", 9), 1, ciclico),
        ultimos("CE", comDigitos("06123456", 9), 1, ciclico),
        ultimos("DF", comDigitos("07412345678", 9, 2), 2, ciclico),
        ultimos("ES", comDigitos("08123456", 9), 1, ciclico),
        ultimos("GO", comDigitos("11234567", 9), 1, ciclico),
        ultimos("MA", comDigitos("12345678", 9), 1, ciclico),
        ultimos("MS", comDigitos("28345678", 9), 1, ciclico),
        ultimos("MS", comDigitos("50345678", 9), 1, ciclico + ", the newer prefix 50"),
        ultimos("MT", comDigitos("0013123456", 9), 1, ciclico),
        ultimos("PA", comDigitos("15345678", 9), 1, ciclico),
        ultimos("PB", comDigitos("16123456", 9), 1, ciclico),
        ultimos("PI", comDigitos("19301656", 9), 1, ciclico),
        ultimos("PR", comDigitos("98765432", 7, 2), 2, ciclico + " up to weight 7"),
        ultimos("RJ", comDigitos("8123456", 7), 1, ciclico + " up to weight 7"),
        ultimos("RS", comDigitos("096345678", 9), 1, ciclico),
        ultimos("SC", comDigitos("25812345", 9), 1, ciclico),
        ultimos("SE", comDigitos("27123457", 9), 1, ciclico),
        ultimos("TO", comDigitos("29345678", 9), 1, ciclico + ", nine digits"),
    };
}

TEST(InscricaoEstadual, ValidNumbersOfEveryStatePassAndAnAlteredCheckDigitIsRefused)
{
    // A set, because many states have several entries and only the distinct ones are counted at
    // the end.
    std::set<std::string> estados;
    for (const Inscricao &i : validas()) {
        estados.insert(i.uf);
        const QString uf = QString::fromStdString(i.uf);
        EXPECT_TRUE(validaInscricaoEstadual(QString::fromStdString(i.numero), uf).valido())
            << i.uf << " " << i.numero << " (" << i.origem << ")";
        // One digit is altered at a time from a fresh copy, so a validator that looked at only one
        // of two check digits would be caught.
        for (int posicao : i.digitos) {
            std::string alterado = i.numero;
            // Adds one and wraps 9 to 0, so the character stays a digit and is sure to differ from
            // the right one.
            alterado[posicao] = char('0' + (alterado[posicao] - '0' + 1) % 10);
            // Comparing the whole message also pins down its wording and the state inserted in it;
            // a refusal for some other stated reason would fail here.
            EXPECT_EQ(validaInscricaoEstadual(QString::fromStdString(alterado), uf).mensagem,
                      QStringLiteral("Inscrição estadual inválida para o estado %1!!!").arg(uf))
                << i.uf << " " << alterado << ": check digit " << posicao << " of " << i.numero << " altered";
        }
    }
    // The 26 states plus the Federal District. Removing a state's last entry from validas() fails
    // here instead of silently narrowing the test.
    EXPECT_EQ(estados.size(), 27u);
}

// Each state's valid numbers are written in its form: the same characters
// with the state's punctuation, and still valid written so.
TEST(InscricaoEstadual, AValidNumberIsWrittenInItsStatesFormAndStaysValid)
{
    // The input may come bare, partly punctuated or short of its left zeros, and a small p is
    // written as P. What is not a valid number for the state is returned untouched: the exemption
    // word keeps even its spaces, and the unknown state XX leaves the digits as they were.
    const struct {
        const char *uf, *numero, *escrita;
    } casos[] = {
        {"AC", "0100482300112", "01.004.823/001-12"},
        {"AL", "240000048", "240000048"},
        {"AM", "041551850", "04.155.185-0"},
        {"BA", "12345663", "123456-63"},
        {"BA", "100000306", "1000003-06"},
        {"CE", "060000015", "06000001-5"},
        {"DF", "0730000100109", "07300001001-09"},
        {"GO", "109876547", "10.987.654-7"},
        {"MG", "0623079040081", "062.307.904/0081"},
        {"MT", "00130000019", "0013000001-9"},
        {"PA", "159999995", "15-999999-5"},
        {"PE", "032141840", "0321418-40"},
        {"PE", "18100100000049", "18.1.001.0000004-9"},
        {"PR", "1234567850", "12345678-50"},
        {"RJ", "99999993", "99.999.99-3"},
        {"RN", "200400401", "20.040.040-1"},
        {"RN", "2000400400", "20.0.040.040-0"},
        {"RO", "101625213", "101.62521-3"},
        {"RO", "00000000625213", "0000000062521-3"},
        {"RS", "2243658792", "224/3658792"},
        {"SC", "251040852", "251.040.852"},
        {"SP", "110042490114", "110.042.490.114"},
        {"SP", "p-1100424.3/002", "P-01100424.3/002"},
        {"TO", "29010227836", "29.01.022783-6"},
        {"MT", "13000001-9", "0013000001-9"},  // the zeros on the left put back
        {"SP", "110.042.490.114", "110.042.490.114"},
        {"SP", "ISENTO", "ISENTO"},
        {"MG", " isento ", " isento "},
        {"SP", "110042490115", "110042490115"}, // not valid: as it came
        {"XX", "110042490114", "110042490114"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(formataInscricaoEstadual(QString::fromLatin1(c.numero), QString::fromLatin1(c.uf)),
                  QString::fromLatin1(c.escrita))
            << c.uf << " " << c.numero;

    // The table above fixes exact forms for some numbers; this pass covers every entry of
    // validas() by property instead: the written form must validate and must still contain the
    // same digits.
    for (const Inscricao &i : validas()) {
        const QString uf = QString::fromStdString(i.uf);
        const QString escrita = formataInscricaoEstadual(QString::fromStdString(i.numero), uf);
        EXPECT_TRUE(validaInscricaoEstadual(escrita, uf).valido()) << i.uf << " " << escrita.toStdString();
        QString semPontuacao = escrita;
        semPontuacao.remove(QLatin1Char('.')).remove(QLatin1Char('/')).remove(QLatin1Char('-'));
        // The comparison is as a second argument that converts to a length of 1 or 0, so it strips
        // the leading P from São Paulo's producer numbers and nothing from the others. endsWith
        // leaves room for characters in front, such as the P or zeros that the form puts back.
        EXPECT_TRUE(semPontuacao.endsWith(QString::fromStdString(i.numero).remove(0, i.uf == "SP" && i.numero[0] == 'P')))
            << i.uf << " " << i.numero << ": " << escrita.toStdString();
    }
}

TEST(InscricaoEstadual, GoiasAcceptsBothDigitsOfItsOneExceptionalNumber)
{
    // For 11094402 the weighted sum is 111 and the remainder by 11 is 1, which gives the digit 0
    // under the usual rule. This number is also accepted with 1, but with no wider tolerance: 2 is
    // still refused.
    EXPECT_TRUE(validaInscricaoEstadual(u"110944020", u"GO").valido());
    EXPECT_TRUE(validaInscricaoEstadual(u"110944021", u"GO").valido());
    EXPECT_FALSE(validaInscricaoEstadual(u"110944022", u"GO").valido());
}

// Every number here has correct check digits, so only the fixed digits can cause the refusal.
// Tocantins shows it well: 29041234569 differs from the valid 29991234569 only in the two digits
// of the kind, and its last digit is the same 9.
TEST(InscricaoEstadual, RightCheckDigitsAreNotEnoughWhereTheStateFixesOtherDigits)
{
    const struct {
        const char *uf;
        std::string numero;
        // Printed on failure, to name the prefix or kind that should have been refused.
        const char *porque;
    } casos[] = {
        {"AC", comDigitos("02004823001", 9, 2), "Acre starts with 01"},
        {"DF", comDigitos("09300001001", 9, 2), "Distrito Federal starts with 07 or 08"},
        {"GO", comDigitos("12987654", 9), "Goiás starts with 10, 11, 15 or 20 to 29"},
        {"MA", comDigitos("13000038", 9), "Maranhão starts with 12"},
        {"MS", comDigitos("29345678", 9), "Mato Grosso do Sul starts with 28 or 50"},
        {"PA", comDigitos("16999999", 9), "Pará starts with 15 or 75 to 79"},
        {"RN", "211234567", "Rio Grande do Norte starts with 20"},
        {"RR", "251234561", "Roraima starts with 24"},
        {"TO", "29041234569", "04 is not a kind of company of Tocantins"},
        {"AP", comDigitos("04123456", 9), "Amapá starts with 03"},
    };
    for (const auto &c : casos)
        EXPECT_FALSE(validaInscricaoEstadual(QString::fromStdString(c.numero), QString::fromLatin1(c.uf)).valido())
            << c.uf << " " << c.numero << ": " << c.porque;
}

// Alagoas: the sum of the eight digits by the weights 9 to 2, times 10, the
// remainder by 11; 10 gives 0.
std::string comDigitoAlagoas(std::string base)
{
    int soma = 0;
    // The first digit weighs 9 and the eighth 2, so the helper needs a base of exactly eight
    // digits. For 24000004 the sum is 18+32+8 = 58, and 580 leaves 8 by 11, which gives the
    // 240000048 used in validas().
    for (std::size_t i = 0; i < base.size(); ++i)
        soma += (base[i] - '0') * int(9 - i);
    // Multiplying by 10 is the same as negating modulo 11, so for eight digits this arrives at the
    // digit that comDigitos gives with top weight 9, by the wording of a different rule.
    const int resto = soma * 10 % 11;
    return base + char('0' + (resto == 10 ? 0 : resto));
}

TEST(InscricaoEstadual, EveryPrefixTheStatesIssueTodayIsAcceptedAndNoOther)
{
    // For each state whose prefixes grew: a number of every accepted prefix
    // (with one more past the first where a range of them is accepted), and
    // the prefixes just outside, each with its right check digits.
    const struct {
        const char *uf;
        std::vector<std::string> aceitas;
        // These also carry right check digits. With wrong ones they would be refused anyway, and
        // the test would say nothing about the prefix.
        std::vector<std::string> recusadas;
    } estados[] = {
        {"DF",
         {comDigitos("07300001001", 9, 2), comDigitos("08300001001", 9, 2), comDigitos("08123456789", 9, 2)},
         {comDigitos("06300001001", 9, 2), comDigitos("09300001001", 9, 2), comDigitos("17300001001", 9, 2)}},
        {"GO",
         {comDigitos("10987654", 9), comDigitos("11234567", 9), comDigitos("15000009", 9), comDigitos("20000001", 9),
          comDigitos("21345678", 9), comDigitos("22345678", 9), comDigitos("23345678", 9), comDigitos("24345678", 9),
          comDigitos("25345678", 9), comDigitos("26345678", 9), comDigitos("27345678", 9), comDigitos("28345678", 9),
          comDigitos("29999999", 9)},
         {comDigitos("12987654", 9), comDigitos("14987654", 9), comDigitos("16987654", 9), comDigitos("19987654", 9),
          comDigitos("30000001", 9)}},
        {"PA",
         {comDigitos("15345678", 9), comDigitos("75000001", 9), comDigitos("76345678", 9), comDigitos("77345678", 9),
          comDigitos("78345678", 9), comDigitos("79999999", 9)},
         {comDigitos("14345678", 9), comDigitos("16345678", 9), comDigitos("74345678", 9), comDigitos("80345678", 9),
          comDigitos("05345678", 9)}},
        {"AL",
         {comDigitoAlagoas("24012345"), comDigitoAlagoas("24112345"), comDigitoAlagoas("24212345"),
          comDigitoAlagoas("24312345"), comDigitoAlagoas("24412345"), comDigitoAlagoas("24512345"),
          comDigitoAlagoas("24612345"), comDigitoAlagoas("24712345"), comDigitoAlagoas("24812345"),
          comDigitoAlagoas("24912345")},
         {comDigitoAlagoas("23012345"), comDigitoAlagoas("25012345"), comDigitoAlagoas("42012345")}},
    };
    for (const auto &estado : estados) {
        const QString uf = QString::fromLatin1(estado.uf);
        // One message serves both a wrong check digit and a prefix that is not issued, so it
        // cannot tell the two causes apart; the way the numbers are built does that.
        const QString mensagem = QStringLiteral("Inscrição estadual inválida para o estado %1!!!").arg(uf);
        for (const std::string &numero : estado.aceitas) {
            EXPECT_TRUE(validaInscricaoEstadual(QString::fromStdString(numero), uf).valido())
                << estado.uf << " " << numero;
            // Every other last digit is a wrong check digit.
            for (int outro = 1; outro < 10; ++outro) {
                // Only the last character changes, which for the Federal District is the second of
                // two check digits. The copy keeps the right number for the next round and for the
                // failure message.
                std::string errado = numero;
                errado.back() = char('0' + (errado.back() - '0' + outro) % 10);
                EXPECT_EQ(validaInscricaoEstadual(QString::fromStdString(errado), uf).mensagem, mensagem)
                    << estado.uf << " " << errado << ": wrong check digit of " << numero;
            }
        }
        for (const std::string &numero : estado.recusadas)
            EXPECT_EQ(validaInscricaoEstadual(QString::fromStdString(numero), uf).mensagem, mensagem)
                << estado.uf << " " << numero << ": a prefix the state does not issue";
    }
}

TEST(InscricaoEstadual, PunctuationIsIgnoredShortNumbersGetTheirZerosAndOtherTextIsRefused)
{
    // Dots, slashes and hyphens are skipped, but spaces inside the number are not, and other
    // letters or a second P are refused. Zeros are added to a short number before it is checked:
    // P-1100424.3/002 has eleven digits and needs one zero. Text that has no digits left, such as
    // ./-, is refused and not filled up with zeros.
    const struct {
        const char *uf;
        const char *numero;
        bool valido;
    } casos[] = {
        {"SP", "110.042.490.114", true},
        {"SP", "P-01100424.3/002", true},
        {"SP", "p-01100424.3/002", true},
        {"SP", "P-1100424.3/002", true},     // twelve digits after the P once the zero is back
        {"MG", "062.307.904/0081", true},
        {"RS", "224/3658792", true},
        {"AC", "01.004.823/001-12", true},
        {"PE", "18.1.001.0000004-9", true},
        {"TO", "29.01.022783-6", true},
        {"MT", "13000001-9", true},           // eleven digits with the zeros on the left
        {"BA", "1234550", true},              // 01234550
        {"PE", "0321418-40", true},
        {"RO", "62521-3", true},              // nine digits: 000625213, the older form
        {"SP", "1100424901140", false},       // thirteen digits
        {"RJ", "0999999993", false},          // longer than the state's eight digits
        {"SP", "11004249011A", false},
        {"SP", "110 042 490 114", false},
        {"SP", "PP011004243002", false},
        {"SP", "P0110042430021", false},
        {"MG", "P011004243002", false},       // the P is São Paulo's
        {"ES", "0", false},                   // zeros pass the modulus but are no registration
        {"SC", "000.000.000", false},
        {"SP", "P000000000000", false},
        {"SP", "", false},
        {"SP", "./-", false},
    };
    // Only the verdict is compared here, so these cases leave open which message a malformed text
    // receives.
    for (const auto &c : casos)
        EXPECT_EQ(validaInscricaoEstadual(QString::fromLatin1(c.numero), QString::fromLatin1(c.uf)).valido(), c.valido)
            << c.uf << " " << c.numero;
}

} // namespace
