/*
 * Turns the variant that a column value is held in into the type a caller asks for, and finds the
 * columns of a row by name. The basic conversions give nullopt for NULL, try the alternatives they
 * accept one after another and end in badType(), which throws. Money and quantities go through
 * toNumeric(), so they accept just what it accepts. A look-up by name gets a position from the
 * row's Columns, and at() then checks that position against the values.
 */
#include "common/fb/Value.h"
#include "common/fb/FbError.h"
#include "common/dinheiro/FixedPoint.h"

namespace dolvero::fb {

namespace {

[[noreturn]] void badType(const char *wanted)
{
    throw FbError(QStringLiteral("Valor não pode ser lido como %1.").arg(QLatin1String(wanted)));
}

// A numeric of negative scale (a multiple of a power of ten) as an integer.
std::int64_t scaledUp(const Numeric &n)
{
    // The raw value is taken as having no decimals and is given -scale of them: 12 at scale -2
    // becomes 1200. Digits are only added, so the rounding mode has no effect.
    return fixedpoint::rescale(n.value, 0, -n.scale, Rounding::TowardZero);
}

// Every decimal of the scale, with a decimal comma: 12,5000.
QString numericText(const Numeric &n)
{
    if (n.scale < 0)
        return QString::number(scaledUp(n));
    return fixedpoint::fixedText(n.value, n.scale, n.scale);
}

} // namespace

std::optional<std::int64_t> toInteger(const Value &v)
{
    if (isNull(v))
        return std::nullopt;
    if (auto i = std::get_if<std::int64_t>(&v))
        return *i;
    if (auto n = std::get_if<Numeric>(&v)) {
        if (n->scale < 0)
            return scaledUp(*n);
        // The integer part, as a cast to INTEGER would truncate.
        return fixedpoint::rescale(n->value, n->scale, 0, Rounding::TowardZero);
    }
    if (auto b = std::get_if<bool>(&v))
        return *b ? 1 : 0;
    // The whole trimmed text must be an integer: " 42 " gives 42, while "12,5" and an empty text
    // fall through to the error.
    if (auto s = std::get_if<QString>(&v)) {
        bool ok = false;
        const qlonglong value = s->trimmed().toLongLong(&ok);
        if (ok)
            return value;
    }
    badType("inteiro");
}

std::optional<Numeric> toNumeric(const Value &v)
{
    if (isNull(v))
        return std::nullopt;
    if (auto n = std::get_if<Numeric>(&v))
        return *n;
    if (auto i = std::get_if<std::int64_t>(&v))
        return Numeric{*i, 0};
    // Text and booleans end here although toInteger() takes them, and so does a double, which is
    // not exact.
    badType("número");
}

std::optional<QString> toText(const Value &v)
{
    if (isNull(v))
        return std::nullopt;
    if (auto s = std::get_if<QString>(&v))
        return *s;
    if (auto i = std::get_if<std::int64_t>(&v))
        return QString::number(*i);
    if (auto n = std::get_if<Numeric>(&v))
        return numericText(*n);
    if (auto b = std::get_if<QByteArray>(&v))
        return QString::fromLatin1(*b);
    if (auto d = std::get_if<QDate>(&v))
        return d->toString(QStringLiteral("dd/MM/yyyy"));
    if (auto t = std::get_if<QTime>(&v))
        return t->toString(QStringLiteral("HH:mm:ss"));
    if (auto dt = std::get_if<QDateTime>(&v))
        return dt->toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (auto b = std::get_if<bool>(&v))
        return *b ? QStringLiteral("True") : QStringLiteral("False");
    // Fifteen significant digits drop the binary noise: 0.1 + 0.2 reads 0,3. Very large or very
    // small numbers come out with an exponent.
    if (auto d = std::get_if<double>(&v))
        return QString::number(*d, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    // Every alternative of Value has a branch above; a type added to the variant without one here
    // would end in this error.
    badType("texto");
}

std::optional<QDate> toDate(const Value &v)
{
    if (isNull(v))
        return std::nullopt;
    if (auto d = std::get_if<QDate>(&v))
        return *d;
    if (auto dt = std::get_if<QDateTime>(&v))
        return dt->date();
    badType("data");
}

std::optional<QDateTime> toDateTime(const Value &v)
{
    if (isNull(v))
        return std::nullopt;
    if (auto dt = std::get_if<QDateTime>(&v))
        return *dt;
    if (auto d = std::get_if<QDate>(&v))
        return QDateTime(*d, QTime(0, 0));
    badType("data e hora");
}

std::optional<Money> toMoney(const Value &v)
{
    const auto n = toNumeric(v);
    if (!n)
        return std::nullopt;
    return Money::fromScaled(n->value, n->scale, Rounding::HalfEven);
}

std::optional<Quantity> toQuantity(const Value &v)
{
    const auto n = toNumeric(v);
    if (!n)
        return std::nullopt;
    return Quantity::fromScaled(n->value, n->scale, Rounding::HalfEven);
}

QString displayText(const Value &v)
{
    return toText(v).value_or(QString());
}

const Value &Row::at(int i) const
{
    if (i < 0 || i >= int(m_values.size()))
        throw FbError(QStringLiteral("Coluna %1 inexistente.").arg(i));
    return m_values[std::size_t(i)];
}

void Row::set(int i, Value value)
{
    at(i); // refuses a column that does not exist
    m_values[std::size_t(i)] = std::move(value);
}

Columns::Columns(std::vector<QString> names)
    : m_names(std::move(names))
{
    // insert() replaces an existing key, hence the backward loop: for A, B, A position 2 is stored
    // first and then replaced by 0.
    m_positions.reserve(qsizetype(m_names.size()));
    // The first of two columns of one name wins, as the search by name found it.
    for (int i = int(m_names.size()) - 1; i >= 0; --i)
        m_positions.insert(m_names[std::size_t(i)], i);
}

int Columns::find(const QString &name) const
{
    const auto exact = m_positions.constFind(name);
    if (exact != m_positions.cend())
        return *exact;
    // Reached when the spelling differs from the server's. An exact match goes first: with columns
    // Nome and NOME, "NOME" gives 1 and "nome" gives 0.
    for (std::size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

namespace {

const std::shared_ptr<const Columns> &noColumns()
{
    // One empty set shared by the default rows, so that names() and indexOf() have an object to
    // work on.
    static const auto none = std::make_shared<const Columns>(std::vector<QString>{});
    return none;
}

} // namespace

Row::Row()
    : m_columns(noColumns())
{
}

// Builds a new Columns, hash included, for this row alone; null names count as no columns.
Row::Row(std::shared_ptr<const std::vector<QString>> names, std::vector<Value> values)
    : m_columns(std::make_shared<const Columns>(names ? *names : std::vector<QString>{}))
    , m_values(std::move(values))
{
}

int Row::indexOf(const QString &name) const
{
    const int i = m_columns->find(name);
    if (i < 0)
        throw FbError(QStringLiteral("Coluna %1 inexistente.").arg(name));
    return i;
}

} // namespace dolvero::fb
