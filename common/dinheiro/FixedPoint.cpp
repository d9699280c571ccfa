/*
 * Does decimal arithmetic on 64-bit integers and converts them to and from Brazilian number text.
 * Divisions go through divide128, which applies the rounding rule in 128 bits, and narrow then
 * checks that the result fits; sums, differences and products use the compiler's overflow checks.
 * The scale is not stored with a value, so callers must pass the right one and bring operands to
 * the same scale before adding them.
 */
#include "common/dinheiro/FixedPoint.h"

#include <limits>
#include <stdexcept>

namespace dolvero::fixedpoint {

namespace {

__extension__ using Int128 = __int128;

// 10^18 is the largest power of ten that fits in int64_t.
constexpr int MaxScale = 18;

int64_t narrow(Int128 value)
{
    if (value > std::numeric_limits<int64_t>::max() || value < std::numeric_limits<int64_t>::min())
        throw std::overflow_error("fixed-point value out of the 64-bit range");
    return static_cast<int64_t>(value);
}

Int128 divide128(Int128 numerator, Int128 denominator, Rounding rule)
{
    if (denominator == 0)
        throw std::domain_error("fixed-point division by zero");
    // With the sign moved to the numerator, the comparisons below need only a positive
    // denominator.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    Int128 quotient = numerator / denominator;
    const Int128 remainder = numerator % denominator;
    if (remainder == 0 || rule == Rounding::TowardZero)
        return quotient;
    const Int128 twice = (remainder < 0 ? -remainder : remainder) * 2;
    // -25 / 10 gives quotient -2 and remainder -5, an exact tie: HalfAwayFromZero makes it -3,
    // while the tie-to-even case keeps -2. 35 / 10 has the odd quotient 3 and becomes 4 under
    // both.
    const bool away = twice > denominator
        || (twice == denominator
            && (rule == Rounding::HalfAwayFromZero || quotient % 2 != 0));
    // The direction comes from the numerator because the quotient may be 0 and have no sign: -7 /
    // 10 starts at 0 and must become -1.
    if (away)
        quotient += numerator < 0 ? -1 : 1;
    return quotient;
}

void checkScale(int scale)
{
    if (scale < 0 || scale > MaxScale)
        throw std::out_of_range("fixed-point scale outside 0..18");
}

uint64_t magnitude(int64_t value)
{
    // Negating in unsigned arithmetic also works for the lowest int64_t, whose magnitude 2^63 has
    // no signed counterpart.
    return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

// The digits of magnitude with `scale` of them behind a decimal comma.
QString withComma(uint64_t magnitude, bool negative, int scale)
{
    QString digits = QString::number(magnitude);
    if (scale > 0) {
        // At least one digit must stand before the comma: 5 at scale 2 is padded to "005" and
        // becomes "0,05".
        if (digits.size() <= scale)
            digits = QString(scale + 1 - digits.size(), u'0') + digits;
        digits.insert(digits.size() - scale, u',');
    }
    return negative ? u'-' + digits : digits;
}

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

} // namespace

int64_t pow10(int exponent)
{
    checkScale(exponent);
    int64_t result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

int64_t divide(int64_t numerator, int64_t denominator, Rounding rule)
{
    return narrow(divide128(numerator, denominator, rule));
}

int64_t mulDiv(int64_t value, int64_t numerator, int64_t denominator, Rounding rule)
{
    // The product of two 64-bit values always fits in 128 bits, so only the final quotient can
    // overflow.
    return narrow(divide128(static_cast<Int128>(value) * numerator, denominator, rule));
}

int64_t rescale(int64_t value, int fromScale, int toScale, Rounding rule)
{
    checkScale(fromScale);
    checkScale(toScale);
    // Gaining decimals is exact but may overflow; losing them rounds. 125 at scale 2 becomes 12500
    // at scale 4, or 13 at scale 1 with HalfAwayFromZero.
    if (toScale >= fromScale)
        return multiply(value, pow10(toScale - fromScale));
    return divide(value, pow10(fromScale - toScale), rule);
}

int64_t add(int64_t a, int64_t b)
{
    int64_t result;
    if (__builtin_add_overflow(a, b, &result))
        throw std::overflow_error("fixed-point sum out of the 64-bit range");
    return result;
}

int64_t subtract(int64_t a, int64_t b)
{
    int64_t result;
    if (__builtin_sub_overflow(a, b, &result))
        throw std::overflow_error("fixed-point difference out of the 64-bit range");
    return result;
}

int64_t multiply(int64_t a, int64_t b)
{
    int64_t result;
    if (__builtin_mul_overflow(a, b, &result))
        throw std::overflow_error("fixed-point product out of the 64-bit range");
    return result;
}

int64_t negate(int64_t a)
{
    // The lowest int64_t has no positive counterpart, so it throws here.
    return subtract(0, a);
}

std::optional<int64_t> parse(QStringView text, int scale, bool allowCurrencySymbol)
{
    checkScale(scale);
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto skipBlanks = [&] { while (i < n && isBlank(text[i])) ++i; };
    auto digitRun = [&] {
        const qsizetype start = i;
        while (i < n && isDigit(text[i])) ++i;
        return text.sliced(start, i - start);
    };

    skipBlanks();
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // The symbol comes after the sign: "-R$ 5" is read, "R$ -5" is not.
    if (allowCurrencySymbol && text.sliced(i).startsWith(u"R$")) {
        i += 2;
        skipBlanks();
    }

    QString integerDigits = digitRun().toString();
    if (i < n && text[i] == u'.') {
        // Thousands groups: a lead of one to three digits, then groups of exactly three.
        if (integerDigits.isEmpty() || integerDigits.size() > 3)
            return std::nullopt;
        while (i < n && text[i] == u'.') {
            ++i;
            const QStringView group = digitRun();
            if (group.size() != 3)
                return std::nullopt;
            integerDigits += group;
        }
    }
    QStringView decimals;
    if (i < n && text[i] == u',') {
        ++i;
        decimals = digitRun();
    }
    skipBlanks();
    // Surplus decimals are refused, not rounded. One side of the comma may be empty, as in ",5" or
    // "5,", but not both.
    if (i != n || (integerDigits.isEmpty() && decimals.isEmpty()) || decimals.size() > scale)
        return std::nullopt;

    int64_t value = 0;
    QString allDigits = integerDigits;
    allDigits += decimals;
    // Padding the decimals to the scale makes the digits the raw count: "1.234,5" at scale 4
    // becomes 12345000.
    allDigits += QString(scale - decimals.size(), u'0');
    for (QChar c : allDigits) {
        if (__builtin_mul_overflow(value, 10, &value)
            || __builtin_add_overflow(value, c.unicode() - u'0', &value))
            return std::nullopt;
    }
    return negative ? -value : value;
}

QString plainText(int64_t value, int scale)
{
    checkScale(scale);
    QString text = withComma(magnitude(value), value < 0, scale);
    // Without a comma to stop at, the loop would strip integer zeros and turn 100 into 1. With
    // one, 0 at scale 4 goes from "0,0000" to "0".
    if (scale > 0) {
        qsizetype end = text.size();
        while (text[end - 1] == u'0')
            --end;
        if (text[end - 1] == u',')
            --end;
        text.truncate(end);
    }
    return text;
}

QString fixedText(int64_t value, int scale, int decimals)
{
    checkScale(scale);
    checkScale(decimals);
    if (decimals >= scale) {
        QString text = withComma(magnitude(value), value < 0, scale);
        if (decimals > scale) {
            if (scale == 0)
                text += u',';
            text += QString(decimals - scale, u'0');
        }
        return text;
    }
    const int64_t units = divide(value, pow10(scale - decimals), Rounding::HalfAwayFromZero);
    // The sign is taken after rounding, so -40 at scale 4 shown with 2 decimals is "0,00", without
    // a minus.
    return withComma(magnitude(units), units < 0, decimals);
}

} // namespace dolvero::fixedpoint
