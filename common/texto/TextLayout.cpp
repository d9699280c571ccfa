/*
 * Lays out text for fixed columns by measuring in characters and padding or cutting to a width.
 * The layout functions trim with trimBlanks first, while the zero-filled ones work on digits
 * alone. What happens when a value is too long depends on the kind of field: text is cut, a
 * printed number grows past its width, and a field of a fixed record throws. Both zeroFilledUnits
 * overloads only scale their amount and leave the sign and width checks to unidadesComZeros.
 */
#include "common/texto/TextLayout.h"

#include <algorithm>
#include <stdexcept>

namespace dolvero::text {

namespace {

// Lets callers pass the plain difference of two widths: zero or less gives an empty text.
QString blanks(int count)
{
    return count > 0 ? QString(count, u' ') : QString();
}

} // namespace

QString Replicate(QStringView text, int count)
{
    return count > 0 ? text.toString().repeated(count) : QString();
}

QString ExtraiNumero(QStringView text)
{
    QString digits;
    for (QChar c : text) {
        // Compared with the range itself because QChar::isDigit also accepts the digits of other
        // scripts.
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    return digits;
}

QString ExtraiDocumento(QStringView text)
{
    QString characters;
    for (QChar c : text) {
        // Small letters are dropped, not raised to capitals: "12.ab-C" gives "12C".
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))
            characters += c;
    }
    return characters;
}

QString trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Control characters sort below the blank, so one comparison covers tabs and line ends too. In
    // a text of blanks alone begin reaches end, the second loop does not run and the result is
    // empty.
    while (begin < end && text[begin].unicode() <= u' ')
        ++begin;
    while (end > begin && text[end - 1].unicode() <= u' ')
        --end;
    return text.sliced(begin, end - begin).toString();
}

QString semBrancosAoFim(QStringView text)
{
    qsizetype end = text.size();
    // Only the blank itself counts here; a tab or line end stops the loop.
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.first(end).toString();
}

QStringList quebraTexto(QStringView text, int width)
{
    QStringList lines;
    QString current;
    for (QString word : trimBlanks(text).split(u' ', Qt::SkipEmptyParts)) {
        // With width 6, "abcdefgh ij" gives "abcdef", and the rest "gh" stays in word, so that
        // "ij" can still join it as "gh ij".
        while (word.size() > width) {
            if (!current.isEmpty()) {
                lines << current;
                current.clear();
            }
            lines << word.left(width);
            word = word.mid(width);
        }
        if (current.isEmpty())
            current = word;
        else if (current.size() + 1 + word.size() <= width)
            current += u' ' + word;
        else {
            lines << current;
            current = word;
        }
    }
    if (!current.isEmpty() || lines.isEmpty())
        lines << current;
    return lines;
}

QString ajustaespaco(QStringView text, int width, QChar fill)
{
    if (width <= 0)
        return QString();
    return trimBlanks(text).leftJustified(width, fill, true);
}

QString ajustanumero(QStringView text, int totalWidth, int rightEdge)
{
    const QString trimmed = trimBlanks(text);
    if (trimmed.size() > totalWidth)
        return trimmed; // whole: nothing of a number is cut
    // With totalWidth 15 and rightEdge 12, "3,50" gets 8 blanks before it and 3 after. The clamp
    // keeps the edge inside the field, so the padding never exceeds totalWidth.
    const int edge = std::clamp(rightEdge, 0, totalWidth);
    return (blanks(edge - int(trimmed.size())) + trimmed).leftJustified(totalWidth, u' ');
}

QString Preenchezerosnumerointeiro(int64_t number, int width)
{
    if (number < 0) {
        // Negated as unsigned because the lowest int64_t has no positive counterpart. The sign
        // takes one place of the width: -5 in width 4 gives "-005".
        const QString digits = QString::number(0 - static_cast<uint64_t>(number));
        return u'-' + digits.rightJustified(std::max(width - 1, 0), u'0');
    }
    return QString::number(number).rightJustified(std::max(width, 0), u'0');
}

namespace {

// Units already brought to an integer, as zeroFilledUnits lays them out;
// `valor` is the amount's text for the messages.
QString unidadesComZeros(int64_t units, const QString &valor, int width)
{
    // The sign is tested on the rounded units. For a valid amount, 12,50 in cents with width 6
    // arrives as 1250 and leaves as "001250".
    if (units < 0)
        throw std::invalid_argument("Valor negativo em campo numérico sem sinal: " + valor.toStdString());
    const QString digits = QString::number(units);
    if (digits.size() > width)
        throw std::length_error("O valor " + valor.toStdString() + " não cabe em " + std::to_string(width)
                                + " dígitos");
    return digits.rightJustified(width, u'0');
}

} // namespace

QString zeroFilledUnits(Money amount, int decimals, int width, Rounding rule)
{
    // Rounded first: an amount that rounds to zero, such as -0,004 in cents, fits.
    return unidadesComZeros(amount.toScaled(decimals, rule), amount.toPlainText(), width);
}

QString zeroFilledUnits(Quantity quantity, int decimals, int width, Rounding rule)
{
    return unidadesComZeros(quantity.toScaled(decimals, rule), quantity.toPlainText(), width);
}

QString zeroFilledDigits(QStringView digits, int width)
{
    // Characters are checked before the length, so a text with both faults is reported as not a
    // number. An empty text passes and becomes all zeros.
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            throw std::invalid_argument("Não é um número: " + digits.toString().toStdString());
    }
    if (digits.size() > width)
        throw std::length_error("O número " + digits.toString().toStdString() + " não cabe em "
                                + std::to_string(width) + " dígitos");
    return digits.toString().rightJustified(width, u'0');
}

} // namespace dolvero::text
