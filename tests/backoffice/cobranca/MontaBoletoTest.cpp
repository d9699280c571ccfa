// The slips of the layout "LAYOUT CAIXA - COBRANÇA SEM REGISTRO": the worked
// example, the due factor across its restart, the check digits, and the rows
// that get no slip.

#include "backoffice/cobranca/MontaBoleto.h"

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

// Checks the building of a slip from plain values, with no database behind it. The tests that
// build a slip start from the one exemplo() returns, change the field they are about, pass it to
// MontaBoleto and read the outcome (Montado, SemValor or Recusado) along with the text fields. The
// functions for the due factor, the check digits and the slip's numbers are also called by
// themselves, which separates an error in one of them from an error in how they are put together.
Money reais(const char *texto)
{
    // The parse result is dereferenced unchecked, so each text passed must be a valid amount, with
    // a comma before the decimals.
    return *Money::parse(QString::fromUtf8(texto));
}

// The worked example: due 04/07/2008, 123,45, slip 12345, payee code
// 0987654321, bank 104.
DadosBoleto exemplo()
{
    DadosBoleto d;
    d.codigoBoleto = 104;
    d.codigoCedente = QStringLiteral("0987654321");
    d.cliente = 42;
    d.boleto = QStringLiteral("12345");
    d.vencimento = QDate(2008, 7, 4);
    d.valorTotal = reais("123,45");
    return d;
}

TEST(MontaBoleto, TheWorkedExampleGivesItsBarCodeLineNossoNumeroAndIdentity)
{
    const ResultadoBoleto r = MontaBoleto(exemplo());
    ASSERT_EQ(r.situacao, ResultadoBoleto::Situacao::Montado) << r.motivo.toStdString();
    // In pieces: 104 the bank, 9, the general digit 6, the due factor 3923, 0000012345 the value
    // in cents, 8200012345 the slip number behind its 82, and 000000098765432 the payee code
    // without its last digit, padded to 15.
    EXPECT_EQ(r.campos.codigoDeBarras, QStringLiteral("10496392300000123458200012345000000098765432"));
    // After 1049 come the bar code's last 25 digits, split 5, 10 and 10, each field closed by its
    // Modulo10 digit: 2, 9 and 4. The general digit 6 follows, then the factor with the value.
    EXPECT_EQ(r.campos.repNumerica, QStringLiteral("10498.20002 12345.000009 00987.654324 6 39230000012345"));
    EXPECT_EQ(r.campos.nossoNumero, QStringLiteral("8200012345-1"));
    EXPECT_EQ(r.campos.boleto, QStringLiteral("104B012345"));
    EXPECT_EQ(r.campos.numeroDocumento, QStringLiteral("000042"));

    // Each field from its own inputs.
    EXPECT_EQ(LinhaDigitavel(r.campos.codigoDeBarras), r.campos.repNumerica);
    EXPECT_EQ(NossoNumero(QStringLiteral("12345")), r.campos.nossoNumero);
    EXPECT_EQ(IdentidadeBoleto(104, QStringLiteral("12345")), r.campos.boleto);
    EXPECT_EQ(NossoNumero(QStringLiteral("12345678")), QStringLiteral("8212345678-3"));
    // Only the last six digits enter the identity, so 12345678 and 345678 share one.
    EXPECT_EQ(IdentidadeBoleto(104, QStringLiteral("12345678")), QStringLiteral("104B345678"));
    EXPECT_EQ(NossoNumero(QStringLiteral("0")), QStringLiteral("8200000000-5"));

    // The payee code as typed, with its punctuation, gives the same slip.
    DadosBoleto pontuado = exemplo();
    pontuado.codigoCedente = QStringLiteral("098.765.432-1");
    EXPECT_EQ(MontaBoleto(pontuado).campos.codigoDeBarras, r.campos.codigoDeBarras);
}

TEST(MontaBoleto, TheDueFactorStartsAgainAt1000After21February2025)
{
    // The factor counts days from 07/10/1997, so that date gives 0, as does a null one. 22/02/2025
    // would be 10000, too long for four digits, and counts as 1000; the cycle then lasts 9000 days
    // and reaches 9999 again on 13/10/2049.
    const struct
    {
        QDate vencimento;
        int fator;
    } casos[] = {
        {QDate(1997, 10, 8), 1},      {QDate(2000, 7, 3), 1000},   {QDate(2008, 7, 4), 3923},
        {QDate(2025, 2, 21), 9999},   {QDate(2025, 2, 22), 1000},  {QDate(2025, 2, 23), 1001},
        {QDate(2049, 10, 13), 9999},  {QDate(2049, 10, 14), 1000}, {QDate(1997, 10, 7), 0},
        {QDate(), 0},
    };
    for (const auto &c : casos)
        EXPECT_EQ(FatorVencimento(c.vencimento), c.fator) << c.vencimento.toString().toStdString();

    DadosBoleto d = exemplo();
    d.vencimento = QDate(2025, 2, 22);
    const ResultadoBoleto r = MontaBoleto(d);
    // The new factor also moves the general digit, from 6 to 2, while the first three fields of
    // the line below stay those of the example.
    EXPECT_EQ(r.campos.codigoDeBarras, QStringLiteral("10492100000000123458200012345000000098765432"));
    EXPECT_EQ(r.campos.repNumerica, QStringLiteral("10498.20002 12345.000009 00987.654324 2 10000000012345"));
}

TEST(MontaBoleto, CheckDigits)
{
    // Modulo11 weighs the digits from the right by 2 to 9 and starts over: "9" gives 18, remainder
    // 7, and 11 - 7 = 4; a result of 10 or 11 becomes 1. Modulo10 alternates 2 and 1 from the
    // right.
    const struct
    {
        const char *digitos;
        int modulo10;
        int modulo11;
    } casos[] = {
        {"0000000000", 0, 1},  // sums of zero: 0, and 11 - 0 gives 1
        {"", 0, 1},
        {"104982000", 2, 1},   // field 1 of the example; 11 - 10 gives 1
        {"1234500000", 9, 9},  // field 2
        {"0098765432", 4, 2},  // field 3
        {"8200012345", 3, 1},  // the nosso número
        {"5", 9, 1},           // 5 x 2 = 10 counts as 1
        {"9", 1, 4},           // 9 x 2 = 18 counts as 9
        {"00000000019", 0, 1}, // 9 + 1 = 10: a multiple of ten
    };
    for (const auto &c : casos) {
        EXPECT_EQ(Modulo10(QString::fromLatin1(c.digitos)), c.modulo10) << c.digitos;
        EXPECT_EQ(Modulo11(QString::fromLatin1(c.digitos)), c.modulo11) << c.digitos;
    }
    // The general digit of the example's 43 digits.
    EXPECT_EQ(Modulo11(u"1049392300000123458200012345000000098765432"), 6);
}

TEST(MontaBoleto, ARowWithoutValueKeepsItsBoletoAndGetsNoBarCode)
{
    for (const char *valor : {"0", "-1,00"}) {
        DadosBoleto d = exemplo();
        d.valorTotal = reais(valor);
        const ResultadoBoleto r = MontaBoleto(d);
        EXPECT_EQ(r.situacao, ResultadoBoleto::Situacao::SemValor) << valor;
        EXPECT_TRUE(r.campos.codigoDeBarras.isEmpty()) << valor;
        // An empty identity leaves the caller nothing to write over the number the row already
        // has.
        EXPECT_TRUE(r.campos.boleto.isEmpty()) << valor;
    }
}

TEST(MontaBoleto, AFieldTooLongForItsPositionsRefusesTheSlipNamingIt)
{
    const struct
    {
        const char *descricao;
        void (*muda)(DadosBoleto &);
        const char *motivo;
    } casos[] = {
        {"slip number of 9 digits", [](DadosBoleto &d) { d.boleto = QStringLiteral("123456789"); },
         "o número do boleto 123456789 tem mais de 8 dígitos"},
        {"value of 11 digits of cents", [](DadosBoleto &d) { d.valorTotal = reais("100000000,00"); },
         "o valor 100000000,00 tem mais de 10 dígitos em centavos"},
        {"payee code of 16 digits without its check digit",
         [](DadosBoleto &d) { d.codigoCedente = QStringLiteral("12345678901234567"); },
         "o código do cedente 12345678901234567 tem mais de 15 dígitos sem o dígito verificador"},
        {"slip number with a letter", [](DadosBoleto &d) { d.boleto = QStringLiteral("104B012345"); },
         "o número do boleto \"104B012345\" não é um número"},
        {"empty slip number", [](DadosBoleto &d) { d.boleto.clear(); }, "o número do boleto \"\" não é um número"},
        {"value with three decimals", [](DadosBoleto &d) { d.valorTotal = reais("1,234"); },
         "o valor 1,234 tem mais de duas casas decimais"},
        {"payee code of one digit", [](DadosBoleto &d) { d.codigoCedente = QStringLiteral("7"); },
         "o código do cedente \"7\" não tem dígitos além do dígito verificador"},
        {"due date on the base date", [](DadosBoleto &d) { d.vencimento = QDate(1997, 10, 7); },
         "o vencimento 07/10/1997 não tem fator de vencimento"},
    };
    for (const auto &c : casos) {
        // A fresh copy for each case keeps every other field valid, so the reason can only come
        // from the one changed.
        DadosBoleto d = exemplo();
        c.muda(d);
        const ResultadoBoleto r = MontaBoleto(d);
        EXPECT_EQ(r.situacao, ResultadoBoleto::Situacao::Recusado) << c.descricao;
        EXPECT_EQ(r.motivo, QString::fromUtf8(c.motivo)) << c.descricao;
        EXPECT_TRUE(r.campos.codigoDeBarras.isEmpty()) << c.descricao;
    }

    // The longest of each still makes a slip of 44 digits.
    DadosBoleto maior = exemplo();
    maior.boleto = QStringLiteral("99999999");
    maior.valorTotal = reais("99999999,99");
    maior.codigoCedente = QStringLiteral("1234567890123456");
    const ResultadoBoleto r = MontaBoleto(maior);
    ASSERT_EQ(r.situacao, ResultadoBoleto::Situacao::Montado) << r.motivo.toStdString();
    EXPECT_EQ(r.campos.codigoDeBarras.size(), 44);
    // Skipping 9 characters passes the bank, the 9, the general digit and the factor (3 + 1 + 1 +
    // 4); value, slip number and payee code then each fill their whole width.
    EXPECT_EQ(r.campos.codigoDeBarras.mid(9), QStringLiteral("9999999999" "8299999999" "123456789012345"));
    EXPECT_EQ(r.campos.boleto, QStringLiteral("104B999999"));
}

} // namespace
