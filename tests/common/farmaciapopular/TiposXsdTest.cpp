// The texts of xsd:double, xsd:int and xsd:dateTime: four-decimal values go
// to and come from decimal text exactly, never through floating point, and
// every text that is not a value of its type is refused with its reason.

#include "common/farmaciapopular/QuantidadeFP.h"
#include "common/farmaciapopular/TiposXsd.h"

#include <gtest/gtest.h>

#include <limits>

using namespace dolvero;
using namespace dolvero::farmaciapopular;

namespace {

// Runs tables of texts through the readers and writers of xsd and compares each accepted text with
// its value and each refused one with part of its message. This helper runs one read and returns
// the text of the std::invalid_argument it throws, or an empty string when nothing is thrown, so a
// text accepted by mistake fails the search for its reason. Decimal values are int64 counts of
// ten-thousandths, so 60 is 600000. What the writers produce is also read back, and the last test
// checks the arithmetic of QuantidadeFP on the same scale.
QString recusa(const std::function<void()> &leitura)
{
    try {
        leitura();
    } catch (const std::invalid_argument &erro) {
        return QString::fromUtf8(erro.what());
    }
    return {};
}

TEST(TiposXsd, DoublesAreReadExactlyToFourDecimalsRoundingHalfAwayFromZero)
{
    // Digits past the fourth decimal still decide the rounding: 0.00005 is half a ten-thousandth
    // and gives 1, while 0.000049999 gives 0, and 0.30005 is 3000.5, so 3001. The exponent applies
    // before the range check, so 92233720368547758.07E-2 still fits. An enormous exponent must not
    // overflow: with a zero number, or a negative exponent, the result is 0.
    const struct
    {
        const char *texto;
        int64_t dezMilesimos;
    } casos[] = {
        {"60.0", 600000},
        {"60", 600000},
        {"-0", 0},
        {"+1.5", 15000},
        {".5", 5000},
        {"5.", 50000},
        {"6E1", 600000},
        {"6e+1", 600000},
        {"3.0E-5", 0},
        {"5.0E-5", 1},
        {"-5.0E-5", -1},
        {"0.00005", 1},
        {"0.000049999", 0},
        {"0.2699999999999999", 2700},
        {"60.00000000000001", 600000},
        {"13.89", 138900},
        {"\n\t 0.03 \r\n", 300},
        {"0.30005", 3001},
        {"-0.30005", -3001},
        {"0000000000000000000000001.25", 12500},
        {"1e-999999999999999999999", 0},
        {"0e999999999999999999", 0},
        {"922337203685477.5807", std::numeric_limits<int64_t>::max()},
        {"-922337203685477.5807", -std::numeric_limits<int64_t>::max()},
        {"92233720368547758.07E-2", std::numeric_limits<int64_t>::max()},
    };
    for (const auto &c : casos)
        EXPECT_EQ(xsd::leDouble(QString::fromUtf8(c.texto)), c.dezMilesimos) << c.texto;

    // The reasons keep three cases apart: text that is no number, the special values INF and NaN,
    // and numbers too large. 922337203685477.5808 is one ten-thousandth above the int64 maximum,
    // and 1e15 would need 10^19 of them. Digits of other scripts are refused.
    const struct
    {
        const char *texto;
        const char *motivo;
    } recusados[] = {
        {"", "não é um número"},
        {" ", "não é um número"},
        {".", "não é um número"},
        {"-", "não é um número"},
        {"1,5", "não é um número"},
        {"1.5.2", "não é um número"},
        {"1 5", "não é um número"},
        {"1e", "não é um número"},
        {"e5", "não é um número"},
        {"1e+", "não é um número"},
        {"0x10", "não é um número"},
        {"١", "não é um número"},
        {"INF", "não é uma quantidade nem um valor"},
        {"-INF", "não é uma quantidade nem um valor"},
        {"NaN", "não é uma quantidade nem um valor"},
        {"922337203685477.5808", "fora do intervalo"},
        {"1e15", "fora do intervalo"},
        {"1e999999999999999999999", "fora do intervalo"},
    };
    for (const auto &c : recusados) {
        const QString motivo = recusa([&] { xsd::leDouble(QString::fromUtf8(c.texto)); });
        EXPECT_TRUE(motivo.contains(QString::fromUtf8(c.motivo))) << c.texto << ": " << motivo.toStdString();
        // The message must quote the text just as it came, blanks included, so that the user can
        // find it in the answer.
        EXPECT_TRUE(motivo.contains(QLatin1Char('"') + QString::fromUtf8(c.texto) + QLatin1Char('"'))) << c.texto;
    }
}

TEST(TiposXsd, DoublesAreWrittenAsTheShortestDecimalTextAndReadBackExactly)
{
    // Trailing zeros and a bare decimal point are dropped: 15000 is written 1.5 and 600000 is
    // written 60.
    const struct
    {
        int64_t dezMilesimos;
        const char *texto;
    } casos[] = {
        {600000, "60"}, {15000, "1.5"}, {1, "0.0001"}, {-1, "-0.0001"}, {0, "0"}, {-3000, "-0.3"}, {123456789, "12345.6789"},
        {std::numeric_limits<int64_t>::max(), "922337203685477.5807"},
        {std::numeric_limits<int64_t>::min(), "-922337203685477.5808"},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(xsd::textoDouble(c.dezMilesimos), QLatin1String(c.texto));
        // The lowest int64 is only written. The lowest value the reading test accepts is the
        // negated maximum, one step above it.
        if (c.dezMilesimos != std::numeric_limits<int64_t>::min()) {
            EXPECT_EQ(xsd::leDouble(xsd::textoDouble(c.dezMilesimos)), c.dezMilesimos);
        }
    }
}

TEST(TiposXsd, IntsAreReadWithinTheirRange)
{
    // Blanks around the number, a plus sign and leading zeros are accepted.
    EXPECT_EQ(xsd::leInt(u" 41\n"), 41);
    EXPECT_EQ(xsd::leInt(u"+007"), 7);
    EXPECT_EQ(xsd::leInt(u"-2147483648"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(xsd::leInt(u"2147483647"), std::numeric_limits<int32_t>::max());
    // One past the upper end; the next lines try one past the lower end, then a number too long
    // even for 64 bits, which must give the same reason and not wrap around.
    EXPECT_TRUE(recusa([] { xsd::leInt(u"2147483648"); }).contains(QStringLiteral("fora do intervalo")));
    EXPECT_TRUE(recusa([] { xsd::leInt(u"-2147483649"); }).contains(QStringLiteral("fora do intervalo")));
    EXPECT_TRUE(recusa([] { xsd::leInt(u"99999999999999999999999"); }).contains(QStringLiteral("fora do intervalo")));
    // 1.0 and 1e2 are refused although their values are whole: the form of the text counts, not
    // its value.
    for (const char16_t *texto : {u"", u"-", u"1.0", u"1e2", u"4 1", u"0x1"})
        EXPECT_TRUE(recusa([&] { xsd::leInt(texto); }).contains(QStringLiteral("não é um número inteiro")))
            << QStringView(texto).toString().toStdString();
}

TEST(TiposXsd, DateTimesKeepTheirOffsetAndMilliseconds)
{
    // The second row has seven fraction digits and is accepted because those after the third are
    // zeros; it is written back with three. The last row uses +14:00, the largest offset accepted
    // here, as +14:01 is refused below.
    const struct
    {
        const char16_t *texto;
        QDateTime valor;
        const char16_t *escrito; // as the writer gives it back
    } casos[] = {
        {u"2024-05-02T14:30:15.250-03:00", QDateTime(QDate(2024, 5, 2), QTime(14, 30, 15, 250), Qt::OffsetFromUTC, -3 * 3600),
         u"2024-05-02T14:30:15.250-03:00"},
        {u" 2024-05-31T23:59:59.9990000Z ", QDateTime(QDate(2024, 5, 31), QTime(23, 59, 59, 999), Qt::UTC),
         u"2024-05-31T23:59:59.999Z"},
        {u"2024-02-29T00:00:00+05:30", QDateTime(QDate(2024, 2, 29), QTime(0, 0), Qt::OffsetFromUTC, 5 * 3600 + 1800),
         u"2024-02-29T00:00:00.000+05:30"},
        {u"0001-01-01T00:00:00.5+14:00", QDateTime(QDate(1, 1, 1), QTime(0, 0, 0, 500), Qt::OffsetFromUTC, 14 * 3600),
         u"0001-01-01T00:00:00.500+14:00"},
    };
    for (const auto &c : casos) {
        const QDateTime lido = xsd::leDataHora(c.texto);
        EXPECT_EQ(lido, c.valor) << QStringView(c.texto).toString().toStdString();
        // QDateTime compares moments, so 14:30-03:00 equals 17:30Z. The offset needs a check of
        // its own.
        EXPECT_EQ(lido.offsetFromUtc(), c.valor.offsetFromUtc()) << QStringView(c.texto).toString().toStdString();
        EXPECT_EQ(xsd::textoDataHora(lido), QStringView(c.escrito).toString());
    }
    // Without an offset: local time, written with the local offset of that moment.
    const QDateTime local = xsd::leDataHora(u"2024-05-03T08:00:00");
    // Built with the time zone of the machine, so the test holds wherever it runs.
    EXPECT_EQ(local, QDateTime(QDate(2024, 5, 3), QTime(8, 0), Qt::LocalTime));
    EXPECT_EQ(xsd::leDataHora(xsd::textoDataHora(local)), local);

    // Each text breaks a rule of form or calendar: month 13, 29 February in a year that is not a
    // leap year, second 60, an offset with a one-digit hour, a point without digits after it. Hour
    // 24, year 0, negative years and five-digit years are refused too.
    for (const char16_t *texto :
         {u"", u"2024-05-02", u"2024-05-02 14:30:15", u"2024-13-01T00:00:00", u"2023-02-29T00:00:00",
          u"2024-05-02T24:00:00", u"2024-05-02T23:60:00", u"2024-05-02T23:59:60", u"2024-05-02T14:30:15.",
          u"2024-05-02T14:30:15+3:00", u"2024-05-02T14:30:15+14:01", u"2024-05-02T14:30:15+03:60",
          u"2024-05-02T14:30:15Z ZZ", u"0000-01-01T00:00:00", u"-2024-05-02T14:30:15", u"12024-05-02T14:30:15",
          u"2024-05-02T14:30:15.000+03:00x"})
        EXPECT_TRUE(recusa([&] { xsd::leDataHora(texto); }).contains(QStringLiteral("não é uma data e hora")))
            << QStringView(texto).toString().toStdString();
    // The form is right, but the fourth digit would be lost in a QDateTime, so the reason names
    // the millisecond.
    EXPECT_TRUE(recusa([] { xsd::leDataHora(u"2024-05-02T14:30:15.2501Z"); }).contains(QStringLiteral("milissegundo")));
    // An invalid date has no text, so the writer throws instead of giving an empty one.
    EXPECT_FALSE(recusa([] { xsd::textoDataHora(QDateTime()); }).isEmpty());
}

TEST(QuantidadeFP, PackagesAndUnitsConvertExactlyWithTheRoundingNamed)
{
    // Raw values are ten-thousandths, so q(20000) is 2 and q(15) is 0.0015.
    const auto q = [](int64_t raw) { return QuantidadeFP::fromRaw(raw); };
    // 2 packages of 30 units are 60 units; 30 units are 1 package.
    EXPECT_EQ(q(20000).multiplied(q(300000), Rounding::HalfAwayFromZero), q(600000));
    // 30 / 30 is raw 10000, which is 1: the quotient is scaled back up after dividing two values
    // of the same scale.
    EXPECT_EQ(q(300000).divided(q(300000), Rounding::HalfAwayFromZero), q(10000));
    EXPECT_EQ(q(300000).divided(q(300000), Rounding::HalfAwayFromZero).format(3), QStringLiteral("1,000"));
    // 1 unit of a package of 3: 0.33333... and 2 of 3: 0.66666...
    EXPECT_EQ(q(10000).divided(q(30000), Rounding::HalfAwayFromZero), q(3333));
    // 2 / 3 is raw 6666.66..., which rounds to 6667 and is cut to 6666 toward zero.
    EXPECT_EQ(q(20000).divided(q(30000), Rounding::HalfAwayFromZero), q(6667));
    EXPECT_EQ(q(20000).divided(q(30000), Rounding::TowardZero), q(6666));
    // 0.0015 times 0.5 is raw 7.5, an exact half: half-even goes to 8, toward zero to 7.
    EXPECT_EQ(q(15).multiplied(q(5000), Rounding::HalfEven), q(8));
    EXPECT_EQ(q(15).multiplied(q(5000), Rounding::TowardZero), q(7));
    // Division by zero and, below, twice the maximum must throw, so no wrapped or invented
    // quantity comes out.
    EXPECT_THROW(q(10000).divided(q(0), Rounding::HalfEven), std::domain_error);
    EXPECT_THROW(q(std::numeric_limits<int64_t>::max()).multiplied(q(20000), Rounding::HalfEven), std::overflow_error);
    // NUMERIC(15,4) columns travel as they are.
    EXPECT_EQ(QuantidadeFP::fromScaled(15, 1, Rounding::HalfEven), q(15000));
    // The raw scale already has four decimals, so 15000 passes unchanged.
    EXPECT_EQ(q(15000).toScaled(4, Rounding::HalfEven), 15000);
    // -0.0015 lies halfway between two values of three decimals and is shown as -0,002, with a
    // decimal comma.
    EXPECT_EQ(q(-15).format(3), QStringLiteral("-0,002"));
}

} // namespace
