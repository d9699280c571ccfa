/*
 * Checks the Sintegra record functions against lines written out by hand, comparing both the bytes
 * of accepted records and the full text of refusals. The library under test keeps state between
 * calls: a restart clears it, the type 10 supplies the company data the type 90 repeats, and
 * accepted lines add to the totals. Order therefore matters in the tests: start, then the type 10,
 * then other records, then the type 90. The fixture loads a fresh copy of the library before a
 * test and releases it afterwards, so counts do not pass from one test to the next.
 */
#include "backoffice/sintegra/UFuncoesSintegra.h"
#include "tests/backoffice/sintegra/BibliotecaSintegra.h"
#include "tests/support/TestDatabase.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

// Reads the literal as UTF-8, so accents in the expected messages, and the euro sign in one
// refusal case, arrive as real characters. Output lines are turned into Latin-1 only when they are
// compared.
QString u(const char *texto)
{
    return QString::fromUtf8(texto);
}

// The lines of the Sintegra file, written here field by field from the
// widths of the layout; each is 126 bytes of Latin-1.
#define B5 "     "
// Adjacent literals join at compile time, so B10 is ten blanks and `B10 B5 "  "` is seventeen.
// Keep a space between a closing quote and the macro name, or C++ reads the name as a literal
// suffix.
#define B10 B5 B5

// Text fills from the left with blanks: the 20 letters of the name take 15 more to reach 35.
// Punctuation is dropped from the CNPJ and the telephone, and the day-first 01022024 becomes
// 20240201. The last three characters are separate one-digit codes, so only the final one changes
// with the purpose.
const QByteArray Linha10 = "10"
                           "11222333000181"                        // CNPJ 14
                           "0623079040081 "                        // registration 14
                           "DROGARIA MODELO LTDA" B10 B5           // name 35
                           "BELO HORIZONTE" B10 B5 " "             // municipality 30
                           "MG"                                    // state 2
                           "3133334444"                            // fax 10
                           "20240201"                              // start 8
                           "20240229"                              // end 8
                           "331";                                  // agreement, nature, purpose

// Numbers fill from the right with zeros, unlike text: 1148 becomes 01148 in five positions, and
// the ten digits of (31) 3222-1100 get two leading zeros to make twelve.
const QByteArray Linha11 = "11"
                           "RUA DA BAHIA" B10 B10 "  "             // street 34
                           "01148"                                 // number 5
                           "SALA 3" B10 B5 " "                     // complement 22
                           "CENTRO" B5 "    "                      // district 15
                           "30160011"                              // postal code 8
                           "MARIA DA SILVA" B10 "    "             // contact 28
                           "003132221100";                         // telephone 12

// An entry numbered 1234567, sent as 234567.
const QByteArray Linha50 = "50"
                           "12345678000195"                        // CNPJ 14
                           "0623079040081 "                        // registration 14
                           "20240215"                              // date 8
                           "MG"                                    // state 2
                           "01"                                    // model 2
                           "1  "                                   // series 3
                           "234567"                                // number 6
                           "1102"                                  // CFOP 4
                           "T"                                     // issuer 1
                           "0000000011000"                         // total 13
                           "0000000010000"                         // ICMS base 13
                           "0000000001800"                         // ICMS 13
                           "0000000000000"                         // exempt 13
                           "0000000001000"                         // other 13
                           "1800"                                  // rate 4
                           "N";                                    // situation 1

// The fields up to the number repeat those of the type 50, since both describe the same invoice;
// the CFOP differs. Amounts lose their comma and keep two decimals: 200,00 is 20000, 36,00 is 3600
// and 5,50 is 550, each filled with zeros to 13. The empty advance payment becomes one blank.
const QByteArray Linha53 = "53"
                           "12345678000195"
                           "0623079040081 "
                           "20240215"
                           "MG"
                           "01"
                           "1  "
                           "234567"
                           "1403"
                           "T"
                           "0000000020000"                         // ST base 13
                           "0000000003600"                         // ICMS retained 13
                           "0000000000550"                         // expenses 13
                           "N"                                     // situation 1
                           " "                                     // advance payment 1
                           B10 B10 B5 "    ";                      // 29 blanks

// The freight of the invoice as item 991: its discount field 10,00, the rest empty.
const QByteArray Linha54 = "54"
                           "12345678000195"                        // CNPJ 14
                           "01"                                    // model 2
                           "1  "                                   // series 3
                           "234567"                                // number 6
                           "1102"                                  // CFOP 4
                           "   "                                   // CST 3
                           "991"                                   // item 3
                           B10 "    "                              // product 14
                           "00000000000"                           // quantity 11
                           "000000000000"                          // value 12
                           "000000001000"                          // discount 12
                           "000000000000"                          // ICMS base 12
                           "000000000000"                          // ST base 12
                           "000000000000"                          // IPI 12
                           "0000";                                 // rate 4

// The subtype letter belongs to the record type, so the prefix takes three positions here. The
// test passes 1.234,56 with a thousands point and 98765,43 without one; both must come out as
// plain cents, 123456 and 9876543.
const QByteArray Linha60M = "60M"
                            "20240215"                             // date 8
                            "BE0910101000112001  "                 // serial 20
                            "001"                                  // order 3
                            "2D"                                   // model 2
                            "000100"                               // first COO 6
                            "000250"                               // last COO 6
                            "000045"                               // CRZ 6
                            "002"                                  // CRO 3
                            "0000000000123456"                     // gross sales 16
                            "0000000009876543"                     // grand total 16
                            B10 B10 B10 B5 "  ";                   // 37 blanks

// Only 47 positions carry data: 3 + 8 + 20 + 4 + 12. The other 79 are blanks that bring the line
// to 126. The rate is passed as 1800 already, without a comma, and goes out unchanged.
const QByteArray Linha60A = "60A"
                            "20240215"
                            "BE0910101000112001  "
                            "1800"                                 // rate 4
                            "000000050000"                         // accumulated 12
                            B10 B10 B10 B10 B10 B10 B10 B5 "    "; // 79 blanks

// Quantities carry three decimals and amounts two, so a quantity of 2,5 and a value of 25,00 both
// show the digits 2500. Swapping the two scales would change one of these fields by a factor of
// ten.
const QByteArray Linha60D = "60D"
                            "20240215"
                            "BE0910101000112001  "
                            "7891234567890 "                       // product 14
                            "0000000002500"                        // quantity 13
                            "0000000000002500"                     // value 16
                            "0000000000002500"                     // ICMS base 16
                            "1800"                                 // rate 4
                            "0000000000450"                        // ICMS 13
                            B10 B5 "    ";                         // 19 blanks

// The quantity 1 becomes 1000 with its three decimals, the same digits as the value 10,00 with its
// two. The value here has 13 positions but the ICMS base and the ICMS have 12, so the widths
// cannot be copied from the 60D. The tax code is text, hence F followed by three blanks.
const QByteArray Linha60I = "60I"
                            "20240215"
                            "BE0910101000112001  "
                            "2D"                                   // model 2
                            "000123"                               // COO 6
                            "001"                                  // item 3
                            "7891234567890 "                       // product 14
                            "0000000001000"                        // quantity 13
                            "0000000001000"                        // value 13
                            "000000001000"                         // ICMS base 12
                            "F   "                                 // tax code 4
                            "000000000000"                         // ICMS 12
                            B10 B5 " ";                            // 16 blanks

// The period is month then year, 022024 from 02/2024, unlike the year-first dates of the daily
// records. The quantity 12,5 and the value 125,00 again give the same digits, 12500.
const QByteArray Linha60R = "60R"
                            "022024"                               // month/year 6
                            "7891234567890 "
                            "0000000012500"                        // quantity 13
                            "0000000000012500"                     // value 16
                            "0000000000012500"                     // ICMS base 16
                            "1800"
                            B10 B10 B10 B10 B10 "    ";            // 54 blanks

// Fields passed empty for the CNPJ, the registration and the subseries become blanks, not zeros.
// The ICMS is 12 positions wide between neighbours of 13, which is easy to miss when editing this
// line.
const QByteArray Linha61 = "61"
                           B10 "    "                              // CNPJ 14, blank
                           B10 "    "                              // registration 14, blank
                           "20240215"
                           "02"                                    // model 2
                           "D  "                                   // series 3
                           "  "                                    // subseries 2
                           "001001"                                // first 6
                           "001020"                                // last 6
                           "0000000035000"                         // total 13
                           "0000000000000"                         // ICMS base 13
                           "000000000000"                          // ICMS 12
                           "0000000035000"                         // exempt 13
                           "0000000000000"                         // other 13
                           "0000"                                  // rate 4
                           " ";                                    // blank 1

// The quantity 3 gains three decimals and the value 30,00 has two, so both read 3000. In the type
// 90 this line is counted with the plain type 61, since only the first two digits select the
// total.
const QByteArray Linha61R = "61R"
                            "022024"
                            "7891234567890 "
                            "0000000003000"                        // quantity 13
                            "0000000000003000"                     // gross value 16
                            "0000000000000000"                     // ICMS base 16
                            "0000"                                 // rate 4
                            B10 B10 B10 B10 B10 "    ";

// The owner's CNPJ is passed as fourteen zeros and stays so, while the owner's registration is
// passed empty and becomes blanks. The quantity 40 is written as 40000 and the value 8,75 as 875.
const QByteArray Linha74 = "74"
                           "20231231"                              // inventory date 8
                           "7891234567890 "                        // product 14
                           "0000000040000"                         // quantity 13
                           "0000000000875"                         // value 13
                           "1"                                     // ownership 1
                           "00000000000000"                        // owner's CNPJ 14
                           B10 "    "                              // owner's registration 14
                           "MG"                                    // owner's state 2
                           B10 B10 B10 B10 B5;                     // 45 blanks

// The ICMS rate is passed as 18,00 and loses its comma to fill four positions. The ST base is
// passed empty and still comes out as thirteen zeros: an empty amount is written as zero, whereas
// empty text is written as blanks.
const QByteArray Linha75 = "75"
                           "20240201"
                           "20240229"
                           "7891234567890 "
                           "30049099"                              // NCM 8
                           "DIPIRONA SODICA 500MG 10 COMPRIMIDOS" B10 B5 "  " // description 53
                           "CX    "                                // unit 6
                           "00000"                                 // IPI rate 5
                           "1800"                                  // ICMS rate 4
                           "00000"                                 // base reduction 5
                           "0000000000000";                        // ST base 13

// This form has no registration field, so the text starts right after the CNPJ: 5 + 14 + 34
// positions, then 73 blanks.
const QByteArray Linha88SmeMg = "88SME"
                                "11222333000181"
                                "SEM MOVIMENTOS DE ENTRADA" B5 "    " // text 34
                                B10 B10 B10 B10 B10 B10 B10 "   ";     // 73 blanks

// "SAÍDA": the Í one byte, 0xCD.
const QByteArray Linha88SmsMg = "88SMS"
                                "11222333000181"
                                "SEM MOVIMENTOS DE SA\xCD" "DA" B10 " "
                                B10 B10 B10 B10 B10 B10 B10 "   ";

// The registration takes 14 positions before the text, and the trailing blanks shrink by the same
// 14, from 73 to 59.
const QByteArray Linha88SmeMs = "88SME"
                                "11222333000181"
                                "283456780     "                       // registration 14
                                "SEM MOVIMENTOS DE ENTRADA" B5 "    "
                                B10 B10 B10 B10 B10 B5 "    ";         // 59 blanks

// The literal is split after \xCD because a hexadecimal escape takes in all the hex digits that
// follow; unsplit, the D and the A of the word would become part of the number.
const QByteArray Linha88SmsMs = "88SMS"
                                "11222333000181"
                                "283456780     "
                                "SEM MOVIMENTOS DE SA\xCD" "DA" B10 " "
                                B10 B10 B10 B10 B10 B5 "    ";

// After one line of each type above (18 lines): the pairs of the types in
// order, 99 with the 19 lines of the file, blanks to 125, one 90 line.
const QByteArray Linha90 = "90"
                           "11222333000181"
                           "0623079040081 "
                           "5000000001" "5300000001" "5400000001" "6000000005" "6100000002"
                           "7400000001" "7500000001" "8800000004" "9900000019"
                           B5
                           "1";

// The company of the type 10, with the purpose given.
QString registro10(const QString &finalidade)
{
    // Agreement and nature are both fixed at 3, so the line ends in 33 followed by the purpose:
    // 331 for "1" and 332 for "2".
    return Registro10(u("11.222.333/0001-81"), u("0623079040081"), u("DROGARIA MODELO LTDA"), u("BELO HORIZONTE"),
                      u("MG"), u("(31) 3333-4444"), u("01022024"), u("29022024"), u("3"), u("3"), finalidade);
}

// A type 50 of the fixture's invoice with one value changed.
QString registro50(int campo = -1, const QString &valor = QString())
{
    // The values stand in the parameter order of Registro50, so `campo` counts from zero: 2 is the
    // date, 6 the number, 7 the CFOP, 9 the total and 14 the rate. Reordering this list would make
    // the refusal cases change the wrong field.
    QStringList v{u("12.345.678/0001-95"), u("0623079040081"), u("15/02/2024"), u("MG"), u("01"), u("1"),
                  u("234567"), u("1102"), u("T"), u("110,00"), u("100,00"), u("18,00"), u("0,00"), u("10,00"),
                  u("18,00"), u("N")};
    // With the default of -1 nothing is replaced and the result is the line in Linha50. An empty
    // `valor` is a real replacement, used to blank a required field.
    if (campo >= 0)
        v[campo] = valor;
    return Registro50(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13],
                      v[14], v[15]);
}

// Gives a test its own folder, a library loaded from it and counts at zero.
class RegistrosSintegra : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The library has to be in the folder before it is loaded from there, and loaded before it
        // can be started. If the load fails, the assertion ends SetUp and the test body is not
        // run, though TearDown still is.
        test::instalaSintegra(pasta.path());
        ASSERT_TRUE(CarregaDllSintegra(pasta.path()));
        Inicia_SIntegra();
    }
    void TearDown() override
    {
        // Releases until the library reports itself unloaded, but at most eight times, so one that
        // stays loaded makes the check below fail instead of hanging the run.
        for (int vez = 0; vez < 8 && SintegraCarregada(); ++vez)
            LiberaDllSintegra();
        EXPECT_FALSE(SintegraCarregada());
    }

    // As a member it is destroyed only after TearDown, so the folder object still exists while the
    // library loaded from it is being released.
    test::ScratchDir pasta;
};

TEST_F(RegistrosSintegra, EachTypeLaysItsValuesOutInTheWidthsThenTheTotals)
{
    // The braced list is evaluated from top to bottom while the array is built, so the type 10
    // comes first and all 18 records have been made, and counted, before the loop compares
    // anything. Adding a row therefore also changes the totals in Linha90.
    const struct {
        const char *tipo;
        QString linha;
        QByteArray esperada;
    } casos[] = {
        {"10", registro10(u("1")), Linha10},
        {"11", Registro11(u("RUA DA BAHIA"), u("1148"), u("SALA 3"), u("CENTRO"), u("30160-011"), u("MARIA DA SILVA"),
                          u("(31) 3222-1100")),
         Linha11},
        {"50", registro50(), Linha50},
        {"53", Registro53(u("12.345.678/0001-95"), u("0623079040081"), u("15/02/2024"), u("MG"), u("01"), u("1"),
                          u("234567"), u("1403"), u("T"), u("200,00"), u("36,00"), u("5,50"), u("N"), QString()),
         Linha53},
        {"54", Registro54(u("12.345.678/0001-95"), u("01"), u("1"), u("234567"), u("1102"), QString(), u("991"),
                          QString(), QString(), QString(), u("10,00"), QString(), QString(), QString(), QString()),
         Linha54},
        {"60M", Registro60M(u("15/02/2024"), u("BE0910101000112001"), u("1"), u("2D"), u("100"), u("250"), u("45"),
                            u("2"), u("1.234,56"), u("98765,43")),
         Linha60M},
        {"60A", Registro60A(u("15/02/2024"), u("BE0910101000112001"), u("1800"), u("500,00")), Linha60A},
        {"60D", Registro60D(u("15/02/2024"), u("BE0910101000112001"), u("7891234567890"), u("2,5"), u("25,00"),
                            u("25,00"), u("1800"), u("4,50")),
         Linha60D},
        {"60I", Registro60I(u("15/02/2024"), u("BE0910101000112001"), u("2D"), u("123"), u("1"), u("7891234567890"),
                            u("1"), u("10,00"), u("10,00"), u("F"), u("0,00")),
         Linha60I},
        {"60R", Registro60R(u("02/2024"), u("7891234567890"), u("12,5"), u("125,00"), u("125,00"), u("1800")),
         Linha60R},
        {"61", Registro61(QString(), QString(), u("15/02/2024"), u("02"), u("D"), QString(), u("1001"), u("1020"),
                          u("350,00"), u("0,00"), u("0,00"), u("350,00"), u("0,00"), u("0,00"), QString()),
         Linha61},
        {"61R", Registro61R(u("02/2024"), u("7891234567890"), u("3"), u("30,00"), u("0,00"), u("0,00")), Linha61R},
        {"74", Registro74(u("31/12/2023"), u("7891234567890"), u("40"), u("8,75"), u("1"), u("00000000000000"),
                          QString(), u("MG")),
         Linha74},
        {"75", Registro75(u("01/02/2024"), u("29/02/2024"), u("7891234567890"), u("30049099"),
                          u("DIPIRONA SODICA 500MG 10 COMPRIMIDOS"), u("CX"), u("0,00"), u("18,00"), u("0"), QString()),
         Linha75},
        {"88SME_MG", Registro88SME_MG(u("11.222.333/0001-81"), u("SEM MOVIMENTOS DE ENTRADA")), Linha88SmeMg},
        {"88SMS_MG", Registro88SMS_MG(u("11.222.333/0001-81"), u("SEM MOVIMENTOS DE SAÍDA")), Linha88SmsMg},
        {"88SME_MS", Registro88SME_MS(u("11.222.333/0001-81"), u("283456780"), u("SEM MOVIMENTOS DE ENTRADA")),
         Linha88SmeMs},
        {"88SMS_MS", Registro88SMS_MS(u("11.222.333/0001-81"), u("283456780"), u("SEM MOVIMENTOS DE SAÍDA")),
         Linha88SmsMs},
    };
    for (const auto &c : casos) {
        // Checks the handwritten line first, so a miscounted blank is reported as a mistake in the
        // fixture and not as a wrong record.
        ASSERT_EQ(c.esperada.size(), 126) << "fixture of " << c.tipo;
        EXPECT_EQ(c.linha.toLatin1(), c.esperada) << "Registro" << c.tipo;
        // Counts characters where the comparison above counts bytes; the two agree because a
        // Latin-1 character takes one byte, including the Í of the 88 lines.
        EXPECT_EQ(c.linha.size(), 126) << "Registro" << c.tipo;
    }
    ASSERT_EQ(Linha90.size(), 126);
    // The argument is a line index from zero. After the 30 positions of type, CNPJ and
    // registration, 95 remain before the final digit, room for nine pairs of ten; the nine totals
    // here fill one line and leave five blanks.
    EXPECT_EQ(Registro90(0).toLatin1(), Linha90);
    EXPECT_EQ(Registro90(1), u("-09 Registro 90: não há a linha 2!!!"));
    // A negative index must also be refused; only the leading minus, the mark of a refusal, is
    // checked.
    EXPECT_EQ(Registro90(-1).left(1), u("-"));

    // A new file starts its counts again.
    Inicia_SIntegra();
    // The restart drops the company data along with the counts, and the type 90 cannot be written
    // until a type 10 supplies it again.
    EXPECT_EQ(Registro90(0), u("-08 Registro 90: falta o registro 10 do arquivo!!!"));
    const QByteArray retificacao = registro10(u("2")).toLatin1();
    EXPECT_EQ(retificacao.right(3), QByteArray("332"));
    // 123 is the 126 of the line less its three closing codes: a different purpose must leave
    // everything before them untouched.
    EXPECT_EQ(retificacao.left(123), Linha10.left(123));
    // The type 10 gets no pair of its own and shows only in the 99 total, which is 2: that line
    // and the 90 itself. Type, CNPJ, registration and one pair take 40 positions, so 85 blanks
    // lead up to the closing 1.
    EXPECT_EQ(Registro90(0).toLatin1(),
              QByteArray("90" "11222333000181" "0623079040081 " "9900000002")
                  + QByteArray(125 - 40, ' ') + "1");
}

// Each refusal begins with "-", two digits and a blank; the form shows the
// rest, which names the record and the field. A refused line is not counted.
TEST_F(RegistrosSintegra, ValuesTheLayoutCannotHoldRefuseTheRecordNamingTheField)
{
    // Supplies the company data that the type 90 at the end of the test needs, and is the first of
    // the lines counted there.
    ASSERT_EQ(registro10(u("1")).size(), 126);
    const struct {
        // Position in the list of `registro50`, from zero. The messages that name a value by its
        // place count from one, so field 5 is reported as value 6.
        int campo;
        const char *valor;
        // The whole message is compared, so a change of wording fails the test. The size refusals
        // depend on digits after the comma is dropped: 123456789012,00 has 14 for 13 positions,
        // and 100,00 becomes 10000, five for four.
        const char *recusa;
    } casos[] = {
        {2, "31/02/2024", "-02 Registro 50: o campo Data não tem uma data válida (31/02/2024)!!!"},
        {2, "", "-01 Registro 50: o campo Data está em branco!!!"},
        {9, "-1,00", "-03 Registro 50: o campo Valor Total não aceita o valor negativo -1,00!!!"},
        {9, "123456789012,00", "-04 Registro 50: o valor 123456789012,00 não cabe no campo Valor Total (13 posições)!!!"},
        {6, "1234567", "-04 Registro 50: o valor 1234567 não cabe no campo Número (6 posições)!!!"},
        {14, "100,00", "-04 Registro 50: o valor 100,00 não cabe no campo Alíquota (4 posições)!!!"},
        {7, "", "-01 Registro 50: o campo CFOP está em branco!!!"},
        {7, "11O2", "-05 Registro 50: o campo CFOP não tem um número (11O2)!!!"},
        {0, "12.ABC.345/01DE-35",
         "-06 O leiaute do SINTEGRA não aceita o CNPJ alfanumérico 12.ABC.345/01DE-35 (registro 50)!!!"},
        {5, "1€", "-07 Registro50: o valor 6 tem um caractere fora do Latin-1!!!"},
    };
    for (const auto &c : casos) {
        // Just one field differs from an invoice that is accepted, so a refusal can only come from
        // that field.
        const QString resultado = registro50(c.campo, u(c.valor));
        EXPECT_EQ(resultado, u(c.recusa)) << "field " << c.campo << " = " << c.valor;
    }
    EXPECT_EQ(registro50(5, QString(256, u'A')), u("-07 Registro50: o valor 6 tem mais de 255 caracteres!!!"));
    // 255 characters is the longest value accepted, one less than the refused case above. The
    // series is then cut to its three positions, so the line keeps its length. This is the only
    // type 50 in the test that succeeds, and so the only one in the final count.
    EXPECT_EQ(registro50(5, QString(255, u'A')).size(), 126);
    // The same alphanumeric CNPJ refused in the type 50 must be refused here too, with the message
    // naming record 54.
    EXPECT_EQ(Registro54(u("12.ABC.345/01DE-35"), u("01"), u("1"), u("234567"), u("1102"), QString(), u("1"),
                         u("7891234567890"), u("1"), u("1,00"), QString(), QString(), QString(), QString(), QString()),
              u("-06 O leiaute do SINTEGRA não aceita o CNPJ alfanumérico 12.ABC.345/01DE-35 (registro 54)!!!"));
    // An ordinary item needs a product code. Item 991, the freight line in Linha54, is accepted
    // with that field blank, so the requirement depends on the item number.
    EXPECT_EQ(Registro54(u("12.345.678/0001-95"), u("01"), u("1"), u("234567"), u("1102"), QString(), u("1"),
                         QString(), u("1"), u("1,00"), QString(), QString(), QString(), QString(), QString()),
              u("-01 Registro 54: o campo Código do Produto está em branco!!!"));
    // Month 13 shows that the month and year are checked as a date and not just as six digits. The
    // empty values after the product do not hide that message.
    EXPECT_EQ(Registro60R(u("13/2024"), u("1"), QString(), QString(), QString(), QString()),
              u("-02 Registro 60R: o campo Mês/Ano não tem uma data válida (13/2024)!!!"));

    // Counted: the type 10 and the type 50 of a 255-character series (cut to 3).
    EXPECT_EQ(Registro90(0).mid(30, 20).toLatin1(), QByteArray("5000000001" "9900000003"));
}

} // namespace
