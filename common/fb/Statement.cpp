/*
 * Prepares SQL with named or positional parameters, sends values to the engine and turns its
 * message buffers back into rows. prepare rewrites the placeholders and reads the descriptions of
 * both messages into Impl. Before each run, encode lays the bound values out in the input buffer,
 * rebuilding the layout only when a value's shape has changed. Results arrive in one output buffer
 * per statement, which decodeRow copies into independent values at once, so the next fetch may
 * overwrite it. Cursors point into Impl, so the statement must outlive them, and the transaction
 * must stay open while they are read.
 */
#include "common/fb/Statement.h"
#include "common/fb/Status.h"
#include "common/fb/Transaction.h"

#include <ibase.h>

#include <cstring>
#include <utility>

namespace dolvero::fb {

using namespace Firebird;

namespace {

// Octets marks raw bytes, which are neither trimmed nor converted to text; text without a declared
// text field is sent as Latin-1.
constexpr unsigned CharsetOctets = 1;
constexpr unsigned CharsetLatin1 = 21;

// Shape of one message field; a change in any parameter's shape rebuilds the
// input message's layout, the same shape reuses it.
struct Shape
{
    unsigned type = 0;
    int subType = 0;
    unsigned length = 0;
    int scale = 0;
    unsigned charset = 0;
    friend bool operator==(const Shape &, const Shape &) = default;
};

// Turns ":NAME" placeholders outside strings and comments into "?" and
// records the name of each position.
QString translatePlaceholders(const QString &sql, std::vector<QString> &names)
{
    QString out;
    out.reserve(sql.size());
    const int n = sql.size();
    for (int i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int start = i++;
            while (i < n) {
                if (sql[i] == c) {
                    // A doubled quote is an escaped quote inside the literal, so both characters
                    // are skipped: in 'it''s :x' the scan runs to the last quote and :x stays
                    // text. A literal that is never closed is copied up to the end of the SQL.
                    if (i + 1 < n && sql[i + 1] == c) { i += 2; continue; }
                    ++i;
                    break;
                }
                ++i;
            }
            out += QStringView(sql).mid(start, i - start);
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            const int start = i;
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
            out += QStringView(sql).mid(start, i - start);
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const int end = sql.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed comment takes in the rest of the text.
            const int stop = end < 0 ? n : end + 2;
            out += QStringView(sql).mid(i, stop - i);
            // A colon counts as a placeholder only before a letter or underscore, so the one in an
            // array slice such as 1:3 is copied unchanged.
            i = stop;
        } else if (c == QLatin1Char(':') && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_'))) {
            int j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_') || sql[j] == QLatin1Char('$')))
                ++j;
            names.push_back(sql.mid(i + 1, j - i - 1).toUpper());
            out += QLatin1Char('?');
            i = j;
        } else {
            // A plain "?" gets an empty name to keep `names` in step with the engine's parameter
            // positions; error messages then show its number instead.
            if (c == QLatin1Char('?'))
                names.push_back(QString());
            out += c;
            ++i;
        }
    }
    return out;
}

Shape describedShape(ThrowStatusWrapper *st, IMessageMetadata *meta, unsigned i)
{
    // The lowest bit of the type code says whether the field may be NULL. It is cleared so that
    // types compare equal to the SQL_ constants; encode sets it again when it describes a field.
    return Shape{meta->getType(st, i) & ~1u, meta->getSubType(st, i), meta->getLength(st, i),
                 meta->getScale(st, i), meta->getCharSet(st, i)};
}

// One field of a message layout as its metadata describes it, read once per
// layout rather than for every value.
struct Field
{
    Shape shape;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

std::vector<Field> describeFields(ThrowStatusWrapper *st, IMessageMetadata *meta)
{
    const unsigned n = meta->getCount(st);
    std::vector<Field> fields;
    fields.reserve(n);
    for (unsigned i = 0; i < n; ++i)
        fields.push_back(Field{describedShape(st, meta, i), meta->getOffset(st, i), meta->getNullOffset(st, i)});
    return fields;
}

bool isTextType(unsigned type) { return type == SQL_TEXT || type == SQL_VARYING; }

// The shape in which a value travels: its own natural type, except that text
// keeps the declared text or blob field so that lengths are checked here.
// NULL keeps the parameter's current shape (the null flag is what the server
// reads), and text for a field of another type keeps the longest length used
// so far: a parameter that switches between NULL and a value, or between
// texts of different lengths, keeps its layout.
Shape shapeFor(const Value &v, const Shape &declared, const Shape &current, const QByteArray &bytes)
{
    // The cases follow the order of the alternatives in Value: NULL, bool, integer, Numeric,
    // double, text, bytes, date, time, timestamp. The switch in encode relies on the same numbers,
    // so a change to Value's order must be made in both places.
    switch (v.index()) {
    case 0: return current;
    case 1: return {SQL_BOOLEAN, 0, 1, 0, 0};
    // The engine counts decimals as a negative scale, Numeric as a positive one: 123.45 is value
    // 12345 with scale 2 and travels as an INT64 of scale -2.
    case 2: return {SQL_INT64, 0, 8, 0, 0};
    case 3: return {SQL_INT64, 0, 8, -std::get<Numeric>(v).scale, 0};
    case 4: return {SQL_DOUBLE, 0, 8, 0, 0};
    case 5:
    case 6: {
        const unsigned cs = v.index() == 6 ? CharsetOctets : CharsetLatin1;
        if (declared.type == SQL_BLOB)
            return declared;
        // The declared length is kept whatever the size of the value, which lets encode compare
        // the two and report a text that is too long.
        if (isTextType(declared.type))
            return {SQL_VARYING, 0, declared.length, 0, declared.charset};
        // Here the field is not text, for example a timestamp given as a string, and the engine
        // converts it. After a text of 10 bytes, one of 5 keeps length 10 and reuses the layout;
        // one of 12 forces a rebuild. The length is at least 1, even for an empty text.
        unsigned length = unsigned(std::max<qsizetype>(1, bytes.size()));
        if (current.type == SQL_VARYING && current.charset == cs)
            length = std::max(length, current.length);
        return {SQL_VARYING, 0, length, 0, cs};
    }
    case 7: return {SQL_TYPE_DATE, 0, 4, 0, 0};
    case 8: return {SQL_TYPE_TIME, 0, 4, 0, 0};
    case 9: return {SQL_TIMESTAMP, 0, 8, 0, 0};
    }
    return declared;
}

ISC_DATE encodeDate(const QDate &d)
{
    return master().util()->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
}

ISC_TIME encodeTime(const QTime &t)
{
    // The engine counts fractions of a second in ten-thousandths, so 250 ms is passed as 2500.
    // decodeTime divides by 10 again, which drops anything finer than a millisecond.
    return master().util()->encodeTime(unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()),
                                       unsigned(t.msec()) * 10);
}

QDate decodeDate(ISC_DATE d)
{
    unsigned y = 0, m = 0, day = 0;
    master().util()->decodeDate(d, &y, &m, &day);
    return QDate(int(y), int(m), int(day));
}

QTime decodeTime(ISC_TIME t)
{
    unsigned h = 0, m = 0, s = 0, f = 0;
    master().util()->decodeTime(t, &h, &m, &s, &f);
    return QTime(int(h), int(m), int(s), int(f / 10));
}

// Reads the whole blob into memory. The id is meaningful only within a transaction, so `tra` must
// be the one in which the row was read.
QByteArray readBlob(ThrowStatusWrapper *st, IAttachment *att, ITransaction *tra, ISC_QUAD id)
{
    IBlob *blob = att->openBlob(st, tra, &id, 0, nullptr);
    QByteArray data;
    try {
        char buffer[32768];
        for (;;) {
            unsigned got = 0;
            const int rc = blob->getSegment(st, sizeof buffer, buffer, &got);
            // RESULT_SEGMENT means that the segment is longer than the buffer and its rest comes
            // with the next call; the bytes delivered so far are valid in both cases.
            if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT)
                data.append(buffer, int(got));
            else
                break;
        }
        blob->close(st);
    } catch (...) {
        // A successful close already gives up the interface, so release belongs to the failure
        // path alone.
        blob->release();
        throw;
    }
    return data;
}

// Creates a blob in `tra` and returns the id that goes into the message in place of the data. Data
// of 70000 bytes is written as segments of 32768, 32768 and 4464; empty data gives a blob without
// segments.
ISC_QUAD writeBlob(ThrowStatusWrapper *st, IAttachment *att, ITransaction *tra, const QByteArray &data)
{
    ISC_QUAD id{};
    IBlob *blob = att->createBlob(st, tra, &id, 0, nullptr);
    try {
        constexpr int chunk = 32768;
        for (int pos = 0; pos < data.size(); pos += chunk)
            blob->putSegment(st, unsigned(std::min(chunk, int(data.size()) - pos)), data.constData() + pos);
        blob->close(st);
    } catch (...) {
        blob->release();
        throw;
    }
    return id;
}

Value decodeField(ThrowStatusWrapper *st, const Field &field, const unsigned char *buf, IAttachment *att,
                  ITransaction *tra)
{
    // The null flag is tested before anything else, because the data bytes of a NULL field carry
    // no value.
    if (*reinterpret_cast<const short *>(buf + field.nullOffset))
        return Value{};
    const unsigned char *p = buf + field.offset;
    const Shape &shape = field.shape;
    const int scale = shape.scale;
    auto integer = [&](std::int64_t v) -> Value {
        if (scale == 0)
            return v;
        // Turns the engine's scale round: 12345 read from a column of scale -2 becomes
        // Numeric{12345, 2}, while a column of scale 0 gives a plain integer.
        return Numeric{v, -scale};
    };
    switch (shape.type) {
    case SQL_TEXT: {
        const unsigned len = shape.length;
        if (shape.charset == CharsetOctets)
            return QByteArray(reinterpret_cast<const char *>(p), int(len));
        // The engine pads CHAR columns with spaces to their full length, so "AB" in a CHAR(5)
        // arrives as "AB" and three spaces and is cut back to 2. Trailing spaces that were stored
        // on purpose cannot be told apart and go too.
        int end = int(len);
        while (end > 0 && p[end - 1] == ' ')
            --end;
        return QString::fromLatin1(reinterpret_cast<const char *>(p), end);
    }
    case SQL_VARYING: {
        // A VARYING field starts with its length in two bytes, followed by the text. memcpy is
        // used for this and the values below because a field's address need not suit the type
        // being read.
        unsigned short len = 0;
        std::memcpy(&len, p, sizeof len);
        const char *text = reinterpret_cast<const char *>(p + 2);
        if (shape.charset == CharsetOctets)
            return QByteArray(text, len);
        return QString::fromLatin1(text, len);
    }
    case SQL_SHORT: { std::int16_t v; std::memcpy(&v, p, 2); return integer(v); }
    case SQL_LONG: { std::int32_t v; std::memcpy(&v, p, 4); return integer(v); }
    case SQL_INT64: { std::int64_t v; std::memcpy(&v, p, 8); return integer(v); }
    case SQL_FLOAT: { float v; std::memcpy(&v, p, 4); return double(v); }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: { double v; std::memcpy(&v, p, 8); return v; }
    case SQL_TYPE_DATE: { ISC_DATE d; std::memcpy(&d, p, 4); return decodeDate(d); }
    case SQL_TYPE_TIME: { ISC_TIME t; std::memcpy(&t, p, 4); return decodeTime(t); }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts; std::memcpy(&ts, p, 8);
        return QDateTime(decodeDate(ts.timestamp_date), decodeTime(ts.timestamp_time));
    }
    case SQL_BOOLEAN: return *p != 0;
    case SQL_BLOB: {
        ISC_QUAD id; std::memcpy(&id, p, sizeof id);
        QByteArray data = readBlob(st, att, tra, id);
        // Subtype 1 is a text blob; every other subtype is returned as bytes.
        if (shape.subType == 1)
            return QString::fromLatin1(data);
        return data;
    }
    case SQL_NULL: return Value{};
    }
    throw FbError(QStringLiteral("Tipo de coluna não suportado: %1").arg(shape.type));
}

// The names are the aliases of the select list. They are shared by pointer with each decoded row,
// so rows hold no copies of them and remain usable after the statement is gone.
std::shared_ptr<const Columns> columnNamesOf(ThrowStatusWrapper *st, IMessageMetadata *meta)
{
    std::vector<QString> names;
    const unsigned n = meta->getCount(st);
    names.reserve(n);
    for (unsigned i = 0; i < n; ++i)
        names.push_back(QString::fromLatin1(meta->getAlias(st, i)));
    return std::make_shared<const Columns>(std::move(names));
}

ColumnInfo columnInfo(const Shape &shape, const QString &relation, const QString &field)
{
    using Kind = ColumnInfo::Kind;
    ColumnInfo info{relation.trimmed(), field.trimmed()};
    switch (shape.type) {
    case SQL_TEXT:
    case SQL_VARYING: info.kind = Kind::Text; info.length = shape.length; break;
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // The storage type does not tell an integer from a decimal, the scale does: an INT64 of
        // scale -2 is Numeric with 2 decimals, one of scale 0 is Integer.
        info.kind = shape.scale < 0 ? Kind::Numeric : Kind::Integer;
        info.decimals = shape.scale < 0 ? -shape.scale : 0;
        break;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: info.kind = Kind::Float; break;
    case SQL_TYPE_DATE: info.kind = Kind::Date; break;
    case SQL_TYPE_TIME: info.kind = Kind::Time; break;
    case SQL_TIMESTAMP: info.kind = Kind::Timestamp; break;
    case SQL_BOOLEAN: info.kind = Kind::Boolean; break;
    case SQL_BLOB: info.kind = shape.subType == 1 ? Kind::Text : Kind::Blob; break;
    default: break;
    }
    return info;
}

} // namespace

struct Statement::Impl
{
    IAttachment *att = nullptr;
    IStatement *stmt = nullptr;
    unsigned type = 0;
    std::vector<QString> paramNames;
    std::vector<Value> params;

    // The declared layout is what the engine reported at prepare and stays unchanged. It is the
    // base from which each new inMeta is built, and declaredShapes holds its fields for
    // comparison.
    IMessageMetadata *inDeclared = nullptr;
    std::vector<Shape> declaredShapes;
    IMessageMetadata *inMeta = nullptr; // layout the current values travel in
    std::vector<Shape> inShapes;
    std::vector<Field> inFields;
    std::vector<unsigned char> inBuf;

    IMessageMetadata *outMeta = nullptr;
    std::vector<Field> outFields;
    std::shared_ptr<const Columns> outNames;
    std::vector<ColumnInfo> outColumns;
    std::vector<unsigned char> outBuf;
    std::uint64_t affected = 0;

    // Also cleans up after a prepare that failed half way, which is why each pointer is tested.
    // The attachment goes last, since freeing the statement still needs it.
    ~Impl()
    {
        if (inMeta) inMeta->release();
        if (inDeclared) inDeclared->release();
        if (outMeta) outMeta->release();
        if (stmt) {
            IStatement *s = stmt;
            bool freed = false;
            detail::quietly([&](ThrowStatusWrapper *st) { s->free(st); freed = true; });
            if (!freed) s->release();
        }
        if (att) att->release();
    }

    // Lays the bound values out in the input buffer; returns the layout.
    IMessageMetadata *encode(ThrowStatusWrapper *st, ITransaction *tra)
    {
        const unsigned n = unsigned(params.size());
        if (n == 0)
            return nullptr;
        std::vector<QByteArray> bytes(n);
        std::vector<Shape> shapes(n);
        for (unsigned i = 0; i < n; ++i) {
            if (auto s = std::get_if<QString>(&params[i]))
                bytes[i] = detail::latin1(*s);
            else if (auto b = std::get_if<QByteArray>(&params[i]))
                bytes[i] = *b;
            // Before the first layout exists there is no current shape, so the declared one stands
            // in; a parameter that starts as NULL therefore begins with its declared type.
            shapes[i] = shapeFor(params[i], declaredShapes[i], inMeta ? inShapes[i] : declaredShapes[i], bytes[i]);
        }
        if (!inMeta || shapes != inShapes) {
            // The builder starts as a copy of the declared layout, so fields whose shape equals
            // the declared one need no change and are skipped.
            IMetadataBuilder *builder = inDeclared->getBuilder(st);
            try {
                for (unsigned i = 0; i < n; ++i) {
                    if (shapes[i] == declaredShapes[i])
                        continue;
                    // The added bit marks the field as nullable, so that the same layout can carry
                    // both a value and NULL.
                    builder->setType(st, i, shapes[i].type | 1u);
                    builder->setSubType(st, i, shapes[i].subType);
                    builder->setLength(st, i, shapes[i].length);
                    builder->setScale(st, i, shapes[i].scale);
                    builder->setCharSet(st, i, shapes[i].charset);
                }
                IMessageMetadata *meta = builder->getMetadata(st);
                builder->release();
                if (inMeta) inMeta->release();
                inMeta = meta;
            } catch (...) {
                builder->release();
                throw;
            }
            // Offsets and message length depend on the layout, so the fields are described again
            // and the buffer is resized together with it; using old offsets would write values
            // into the wrong places.
            inShapes = shapes;
            inFields = describeFields(st, inMeta);
            inBuf.assign(inMeta->getMessageLength(st), 0);
        }
        unsigned char *buf = inBuf.data();
        for (unsigned i = 0; i < n; ++i) {
            short *nullFlag = reinterpret_cast<short *>(buf + inFields[i].nullOffset);
            unsigned char *p = buf + inFields[i].offset;
            const Value &v = params[i];
            *nullFlag = isNull(v) ? -1 : 0;
            switch (v.index()) {
            // The bytes of an earlier value may remain in the field, as the null flag alone
            // decides.
            case 0: break;
            case 1: *p = std::get<bool>(v) ? 1 : 0; break;
            case 2: { const std::int64_t x = std::get<std::int64_t>(v); std::memcpy(p, &x, 8); break; }
            case 3: { const std::int64_t x = std::get<Numeric>(v).value; std::memcpy(p, &x, 8); break; }
            case 4: { const double x = std::get<double>(v); std::memcpy(p, &x, 8); break; }
            case 5:
            case 6:
                // A new blob is written on each encode, in the transaction that is about to run
                // the statement.
                if (shapes[i].type == SQL_BLOB) {
                    const ISC_QUAD id = writeBlob(st, att, tra, bytes[i]);
                    std::memcpy(p, &id, sizeof id);
                } else {
                    // Can be true only for declared text fields: elsewhere shapeFor made the
                    // length at least as large as the value. Six characters for a field of length
                    // 5 raise the error here, before anything is sent, naming the parameter.
                    if (unsigned(bytes[i].size()) > shapes[i].length)
                        throw FbError(QStringLiteral("O texto \"%1\" é maior que o campo %2 (%3 caracteres)!!!")
                                          .arg(QString::fromLatin1(bytes[i]), fieldName(i))
                                          .arg(shapes[i].length));
                    const unsigned short len = static_cast<unsigned short>(bytes[i].size());
                    std::memcpy(p, &len, 2);
                    std::memcpy(p + 2, bytes[i].constData(), len);
                }
                break;
            case 7: { const ISC_DATE d = encodeDate(std::get<QDate>(v)); std::memcpy(p, &d, 4); break; }
            case 8: { const ISC_TIME t = encodeTime(std::get<QTime>(v)); std::memcpy(p, &t, 4); break; }
            case 9: {
                const QDateTime &dt = std::get<QDateTime>(v);
                ISC_TIMESTAMP ts{encodeDate(dt.date()), encodeTime(dt.time())};
                std::memcpy(p, &ts, 8);
                break;
            }
            }
        }
        return inMeta;
    }

    QString fieldName(unsigned i) const
    {
        // Falls back to the position counted from 1 for a parameter written as "?".
        return i < paramNames.size() && !paramNames[i].isEmpty() ? paramNames[i] : QString::number(i + 1);
    }

    Row decodeRow(ThrowStatusWrapper *st, ITransaction *tra)
    {
        std::vector<Value> values;
        values.reserve(outFields.size());
        for (const Field &field : outFields)
            values.push_back(decodeField(st, field, outBuf.data(), att, tra));
        return Row(outNames, std::move(values));
    }
};

Statement::Cursor::~Cursor() { close(); }

// The source is left without a result set, so its destructor does nothing and the result set is
// closed once.
Statement::Cursor::Cursor(Cursor &&other) noexcept
    : m_stmt(std::exchange(other.m_stmt, nullptr))
    , m_tra(std::exchange(other.m_tra, nullptr))
    , m_rs(std::exchange(other.m_rs, nullptr))
{
}

Statement::Cursor &Statement::Cursor::operator=(Cursor &&other) noexcept
{
    if (this != &other) {
        close();
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_tra = std::exchange(other.m_tra, nullptr);
        m_rs = std::exchange(other.m_rs, nullptr);
    }
    return *this;
}

void Statement::Cursor::close() noexcept
{
    // The pointer is cleared first, which makes a second close harmless, for instance from the
    // destructor after fetch has reached the end.
    IResultSet *rs = std::exchange(m_rs, nullptr);
    if (!rs)
        return;
    bool closed = false;
    detail::quietly([&](ThrowStatusWrapper *st) { rs->close(st); closed = true; });
    if (!closed)
        rs->release();
}

std::optional<Row> Statement::Cursor::fetch()
{
    if (!m_rs)
        return std::nullopt;
    // The row is decoded inside the guarded call because blob columns are read from the server at
    // this point, and that can fail as well.
    std::optional<Row> row = detail::guarded([&](ThrowStatusWrapper *st) -> std::optional<Row> {
        if (m_rs->fetchNext(st, m_stmt->outBuf.data()) != IStatus::RESULT_OK)
            return std::nullopt;
        return m_stmt->decodeRow(st, m_tra);
    });
    // Reaching the end closes the result set at once; later calls find no result set and return
    // nothing again.
    if (!row)
        close();
    return row;
}

// Defaulted here because destroying or moving the implementation needs the complete Impl. A
// default-constructed or moved-from statement has no implementation, hence the tests of `d` below.
Statement::Statement() = default;
Statement::~Statement() = default;
Statement::Statement(Statement &&) noexcept = default;
Statement &Statement::operator=(Statement &&) noexcept = default;

Statement Statement::prepare(IAttachment *att, Transaction &tra, const QString &sql)
{
    Statement s;
    s.d = std::make_unique<Impl>();
    Impl &d = *s.d;
    // Impl takes a reference of its own, matched by the release in its destructor, so the
    // attachment interface lasts as long as the statement.
    att->addRef();
    d.att = att;
    const QByteArray text = detail::latin1(translatePlaceholders(sql, d.paramNames));
    detail::guarded([&](ThrowStatusWrapper *st) {
        // The length 0 tells the engine that the text is null-terminated. The prefetch flag brings
        // the metadata along with the prepare, sparing the calls below further round trips.
        d.stmt = att->prepare(st, tra.handle(), 0, text.constData(), SQL_DIALECT_V6,
                              IStatement::PREPARE_PREFETCH_METADATA);
        d.type = d.stmt->getType(st);
        d.inDeclared = d.stmt->getInputMetadata(st);
        const unsigned nin = d.inDeclared->getCount(st);
        // All parameters start as NULL, so one that is never set is sent as NULL. The engine's
        // count is the authority: resizing the names to it keeps both vectors equally long, which
        // set by name needs to use one index for both.
        d.params.assign(nin, Value{});
        d.paramNames.resize(nin);
        for (unsigned i = 0; i < nin; ++i)
            d.declaredShapes.push_back(describedShape(st, d.inDeclared, i));
        d.outMeta = d.stmt->getOutputMetadata(st);
        d.outFields = describeFields(st, d.outMeta);
        d.outNames = columnNamesOf(st, d.outMeta);
        const unsigned nout = d.outMeta->getCount(st);
        for (unsigned i = 0; i < nout; ++i)
            d.outColumns.push_back(columnInfo(d.outFields[i].shape, QString::fromLatin1(d.outMeta->getRelation(st, i)),
                                              QString::fromLatin1(d.outMeta->getField(st, i))));
        d.outBuf.assign(d.outMeta->getMessageLength(st), 0);
    });
    return s;
}

bool Statement::isPrepared() const { return d && d->stmt; }

bool Statement::isQuery() const
{
    return isPrepared() && (d->type == isc_info_sql_stmt_select || d->type == isc_info_sql_stmt_select_for_upd);
}

int Statement::parameterCount() const { return d ? int(d->params.size()) : 0; }
const std::vector<QString> &Statement::parameterNames() const { return d->paramNames; }
std::vector<QString> Statement::columnNames() const { return d ? d->outNames->names() : std::vector<QString>{}; }
std::shared_ptr<const Columns> Statement::columnIndex() const { return d ? d->outNames : nullptr; }
std::vector<ColumnInfo> Statement::columns() const { return d ? d->outColumns : std::vector<ColumnInfo>{}; }

// Gives an empty value of the type the column's values have, keeping the decimals of a Numeric: a
// column with 2 decimals yields Numeric{0, 2}. An unsupported type yields NULL.
Value ColumnInfo::sample() const
{
    switch (kind) {
    case Kind::Text: return QString();
    case Kind::Integer: return std::int64_t(0);
    case Kind::Numeric: return Numeric{0, decimals};
    case Kind::Float: return 0.0;
    case Kind::Date: return QDate();
    case Kind::Time: return QTime();
    case Kind::Timestamp: return QDateTime();
    case Kind::Boolean: return false;
    case Kind::Blob: return QByteArray();
    case Kind::Other: break;
    }
    return Value{};
}

void Statement::set(int index, Value value)
{
    // Indexes count from 0, the number in the message from 1.
    if (!d || index < 0 || index >= int(d->params.size()))
        throw FbError(QStringLiteral("Parâmetro %1 inexistente.").arg(index + 1));
    d->params[std::size_t(index)] = std::move(value);
}

void Statement::set(const QString &name, Value value)
{
    bool found = false;
    // Does not stop at the first match, because a name that occurs several times in the SQL has a
    // parameter for each occurrence.
    for (std::size_t i = 0; d && i < d->paramNames.size(); ++i) {
        if (d->paramNames[i].compare(name, Qt::CaseInsensitive) == 0) {
            d->params[i] = value;
            found = true;
        }
    }
    if (!found)
        throw FbError(QStringLiteral("Parâmetro %1 inexistente.").arg(name));
}

void Statement::bind(const std::vector<Value> &values)
{
    // The number of values must match exactly; on a mismatch the earlier values stay bound.
    if (!d || values.size() != d->params.size())
        throw FbError(QStringLiteral("O comando espera %1 parâmetros e recebeu %2.")
                          .arg(parameterCount())
                          .arg(values.size()));
    d->params = values;
}

void Statement::clearParameters()
{
    for (auto &p : d->params)
        p = Value{};
}

// Returns the first row, or nothing when the statement yields none. Bound values are kept
// afterwards, so the statement can be run again after changing some of them.
std::optional<Row> Statement::execute(Transaction &tra)
{
    if (!isPrepared())
        throw FbError(QStringLiteral("Comando não preparado."));
    if (isQuery()) {
        // A query run for its effect (a selectable procedure, say): run it to the end.
        Cursor c = openCursor(tra);
        // The first row is kept while the rest are fetched and dropped, since a selectable
        // procedure does its work as its rows are requested.
        std::optional<Row> first = c.fetch();
        while (c.fetch()) {
        }
        return first;
    }
    return detail::guarded([&](ThrowStatusWrapper *st) -> std::optional<Row> {
        IMessageMetadata *in = d->encode(st, tra.handle());
        // A statement other than a select can still return values, as EXECUTE PROCEDURE does. They
        // come back directly in the output buffer, without a cursor.
        const bool hasOutput = !d->outFields.empty();
        d->stmt->execute(st, tra.handle(), in, in ? d->inBuf.data() : nullptr, hasOutput ? d->outMeta : nullptr,
                         hasOutput ? d->outBuf.data() : nullptr);
        d->affected = d->stmt->getAffectedRecords(st);
        if (!hasOutput)
            return std::nullopt;
        return d->decodeRow(st, tra.handle());
    });
}

Statement::Cursor Statement::openCursor(Transaction &tra)
{
    if (!isPrepared())
        throw FbError(QStringLiteral("Comando não preparado."));
    IResultSet *rs = detail::guarded([&](ThrowStatusWrapper *st) {
        IMessageMetadata *in = d->encode(st, tra.handle());
        return d->stmt->openCursor(st, tra.handle(), in, in ? d->inBuf.data() : nullptr, d->outMeta, 0);
    });
    // The cursor holds Impl rather than the Statement object, so moving the Statement does not
    // disturb an open cursor.
    return Cursor(d.get(), tra.handle(), rs);
}

std::optional<Row> Statement::fetchOne(Transaction &tra)
{
    Cursor c = openCursor(tra);
    // The remaining rows are not read: the cursor is closed as it goes out of scope.
    return c.fetch();
}

std::vector<Row> Statement::fetchAll(Transaction &tra)
{
    std::vector<Row> rows;
    Cursor c = openCursor(tra);
    while (auto row = c.fetch())
        rows.push_back(std::move(*row));
    return rows;
}

std::uint64_t Statement::affectedRows() const { return d ? d->affected : 0; }

} // namespace dolvero::fb
