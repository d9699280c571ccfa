#pragma once

#include "common/dinheiro/Money.h"
#include "common/dinheiro/Quantity.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QTime>

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace dolvero::fb {

// An exact NUMERIC/DECIMAL: value * 10^-scale (scale = number of decimals).
struct Numeric
{
    std::int64_t value = 0;
    int scale = 0;
    friend bool operator==(const Numeric &, const Numeric &) = default;
};

// One column or parameter value. monostate is SQL NULL; text blobs read as
// QString, binary blobs as QByteArray.
using Value = std::variant<std::monostate, bool, std::int64_t, Numeric, double, QString, QByteArray,
                           QDate, QTime, QDateTime>;

inline bool isNull(const Value &v) { return std::holds_alternative<std::monostate>(v); }

// Money and quantities travel as exact numerics of their own scale; the
// database converts them to the column's scale.
inline Value toValue(Money m) { return Numeric{m.raw(), Money::Decimals}; }
inline Value toValue(Quantity q) { return Numeric{q.raw(), Quantity::Decimals}; }

// Conversions used by Row and by callers; they throw FbError when the value
// cannot be taken as the asked type (a text where a number is due, say), and
// std::overflow_error when a numeric does not fit in 64 bits once its
// decimals are brought to the asked scale.
std::optional<std::int64_t> toInteger(const Value &v);
std::optional<Numeric> toNumeric(const Value &v);
std::optional<QString> toText(const Value &v);
std::optional<QDate> toDate(const Value &v);
std::optional<QDateTime> toDateTime(const Value &v);
// Older data stores "no date" as day zero of the old calendar (30/12/1899);
// that day, an invalid date and NULL are all empty.
inline bool isEmptyDate(const std::optional<QDate> &d) { return !d || !d->isValid() || *d == QDate(1899, 12, 30); }
// A column of more decimals than the type holds is rounded half to even.
std::optional<Money> toMoney(const Value &v);
std::optional<Quantity> toQuantity(const Value &v);
QString displayText(const Value &v); // for grids: NULL is empty, decimals with a comma

// The names of a result's columns, made once per statement and shared by
// every row it gives, with the position of each name found once: a name as
// the server gives it is one hash look-up, any other spelling a comparison
// without case.
class Columns
{
public:
    explicit Columns(std::vector<QString> names);

    const std::vector<QString> &names() const { return m_names; }
    int size() const { return int(m_names.size()); }
    // The position of a column (case-insensitive); -1 when there is none.
    int find(const QString &name) const;

private:
    std::vector<QString> m_names;
    QHash<QString, int> m_positions;
};

// A fetched row: values with the names of their columns.
class Row
{
public:
    Row();
    Row(std::shared_ptr<const Columns> columns, std::vector<Value> values)
        : m_columns(std::move(columns)), m_values(std::move(values)) {}
    Row(std::shared_ptr<const std::vector<QString>> names, std::vector<Value> values);

    int size() const { return int(m_values.size()); }
    const Value &at(int i) const;
    const Value &operator[](int i) const { return at(i); }
    const Value &operator[](const QString &name) const { return at(indexOf(name)); }
    int indexOf(const QString &name) const; // case-insensitive; throws when missing
    const std::vector<QString> &names() const { return m_columns->names(); }
    // The shape of the row: rows of one statement share it.
    const std::shared_ptr<const Columns> &columns() const { return m_columns; }
    const std::vector<Value> &values() const { return m_values; }
    // Replaces the value of a column (an edited row of a dataset).
    void set(int i, Value value);

    bool isNull(const QString &name) const { return fb::isNull((*this)[name]); }
    std::optional<std::int64_t> integer(const QString &name) const { return toInteger((*this)[name]); }
    std::optional<Numeric> numeric(const QString &name) const { return toNumeric((*this)[name]); }
    std::optional<QString> text(const QString &name) const { return toText((*this)[name]); }
    std::optional<QDate> date(const QString &name) const { return toDate((*this)[name]); }
    std::optional<Money> money(const QString &name) const { return toMoney((*this)[name]); }
    std::optional<Quantity> quantity(const QString &name) const { return toQuantity((*this)[name]); }
    // Text with NULL read as the given default (COALESCE on the client side).
    QString string(const QString &name, const QString &ifNull = {}) const { return text(name).value_or(ifNull); }

private:
    std::shared_ptr<const Columns> m_columns;
    std::vector<Value> m_values;
};

} // namespace dolvero::fb
