/*
 * Opens, uses and closes a Firebird connection through the client's object interface. Connecting
 * and creating build a parameter block from ConnectParams and give the resulting handle to an
 * Attachment, which owns it until it is detached, dropped or moved away. Work on the database
 * passes through live(), so without a connection it throws before reaching the client. The SQL
 * helpers run in the caller's transaction and neither commit nor roll back.
 */
#include "common/fb/Attachment.h"

#include "common/fb/Statement.h"
#include "common/fb/Status.h"
#include "common/fb/Transaction.h"
#include "common/texto/Latin1.h"

#include <ibase.h>

#include <QRegularExpression>

#include <atomic>
#include <utility>

namespace dolvero::fb {

using namespace Firebird;

namespace detail {

// Throws when encodeLatin1 gives no result, so a text that does not fit Latin-1 stops the
// operation instead of reaching the database altered.
QByteArray latin1(const QString &text)
{
    if (auto bytes = encodeLatin1(text))
        return *bytes;
    throw FbError(QStringLiteral("O texto \"%1\" contém caracteres que não podem ser gravados!!!").arg(text));
}

} // namespace detail

QString ConnectParams::connectionString() const
{
    // A server of blanks only counts as embedded and gives the bare path. Otherwise " caixa/3051 "
    // with "/d/loja.fdb" gives "caixa/3051:/d/loja.fdb": the server is trimmed, the path is not.
    if (isEmbedded())
        return path;
    return server.trimmed() + QLatin1Char(':') + path;
}

namespace {

void fillDpb(ThrowStatusWrapper *st, IXpbBuilder *dpb, const ConnectParams &p)
{
    dpb->insertString(st, isc_dpb_user_name, detail::latin1(p.user).constData());
    if (!p.password.isEmpty())
        dpb->insertString(st, isc_dpb_password, detail::latin1(p.password).constData());
    if (!p.role.isEmpty())
        dpb->insertString(st, isc_dpb_sql_role_name, detail::latin1(p.role).constData());
    dpb->insertString(st, isc_dpb_lc_ctype, detail::latin1(p.charset).constData());
    dpb->insertInt(st, isc_dpb_sql_dialect, 3);
    // Zero or a negative value leaves the entry out, so the client's own limit applies.
    if (p.connectTimeoutSeconds > 0)
        dpb->insertInt(st, isc_dpb_connect_timeout, p.connectTimeoutSeconds);
}

} // namespace

Attachment::~Attachment()
{
    // An exception leaving a destructor would end the program.
    try {
        disconnect();
    } catch (...) {
        // disconnect() let go of the handle all the same.
    }
}

Attachment::Attachment(IAttachment *att, ConnectParams params)
    : m_att(att), m_params(std::move(params))
{
    // One counter serves the whole process, and being atomic it gives threads different numbers.
    // It is incremented before use, so the first connection gets 1 and 0 stays free to mean no
    // connection.
    static std::atomic<std::uint64_t> ultimo{0};
    m_serial = ++ultimo;
}

Attachment::Attachment(Attachment &&other) noexcept
    : m_att(other.m_att), m_serial(other.m_serial), m_params(std::move(other.m_params))
{
    // Leaves a single owner; otherwise both destructors would detach the same handle.
    other.m_att = nullptr;
}

Attachment &Attachment::operator=(Attachment &&other) noexcept
{
    // Without this check a self-assignment would move the handle into the local below and close
    // the connection.
    if (this != &other) {
        // Takes over the old connection and detaches it at the end of this block, once the new one
        // is in place. Its destructor swallows a failure to detach, as this noexcept operator
        // needs.
        Attachment old(std::move(*this));
        m_att = other.m_att;
        m_serial = other.m_serial;
        m_params = std::move(other.m_params);
        other.m_att = nullptr;
    }
    return *this;
}

namespace {

// Attaches to or creates a database, with the page size and default
// character set of a new one when creating.
IAttachment *open(const ConnectParams &params, bool create, int pageSize)
{
    const QByteArray name = detail::latin1(params.connectionString());
    return detail::guarded([&](ThrowStatusWrapper *st) {
        detail::XpbBuilder dpb(st, IXpbBuilder::DPB);
        fillDpb(st, dpb.get(), params);
        if (!create)
            return master().dispatcher()->attachDatabase(st, name.constData(), dpb->getBufferLength(st),
                                                         dpb->getBuffer(st));
        dpb->insertInt(st, isc_dpb_page_size, pageSize);
        dpb->insertString(st, isc_dpb_set_db_charset, detail::latin1(params.charset).constData());
        return master().dispatcher()->createDatabase(st, name.constData(), dpb->getBufferLength(st),
                                                     dpb->getBuffer(st));
    });
}

} // namespace

Attachment Attachment::connect(const ConnectParams &params)
{
    return Attachment(open(params, false, 0), params);
}

Attachment Attachment::create(const ConnectParams &params, int pageSize)
{
    return Attachment(open(params, true, pageSize), params);
}

IAttachment *Attachment::live() const
{
    if (!m_att)
        throw FbError(QStringLiteral("Sem conexão com o banco de dados."));
    return m_att;
}

void Attachment::disconnect()
{
    if (!m_att)
        return;
    // The member is cleared before detaching, so even when the detach throws this object already
    // counts as disconnected and a second call returns at once.
    IAttachment *att = std::exchange(m_att, nullptr);
    try {
        detail::guarded([&](ThrowStatusWrapper *st) { att->detach(st); });
    } catch (...) {
        // detach() releases the object only when it succeeds. It fails when
        // the link is lost or a transaction is still open: the connection
        // is of no further use to us either way.
        att->release();
        throw;
    }
}

void Attachment::dropDatabase()
{
    IAttachment *att = live();
    detail::guarded([&](ThrowStatusWrapper *st) { att->dropDatabase(st); });
    // Cleared only after the drop succeeds, unlike in disconnect(): when it fails, the exception
    // skips this line and the connection remains open and owned here.
    m_att = nullptr;
}

void Attachment::ping()
{
    IAttachment *att = live();
    detail::guarded([&](ThrowStatusWrapper *st) { att->ping(st); });
}

void Attachment::executeImmediate(Transaction &tra, const QString &sql)
{
    IAttachment *att = live();
    const QByteArray text = detail::latin1(sql);
    detail::guarded([&](ThrowStatusWrapper *st) {
        // Length 0 tells the client that the text ends at its null byte. The null pointers stand
        // for the absent parameters and results.
        att->execute(st, tra.handle(), 0, text.constData(), SQL_DIALECT_V6, nullptr, nullptr, nullptr, nullptr);
    });
}

Statement Attachment::prepare(Transaction &tra, const QString &sql)
{
    return Statement::prepare(live(), tra, sql);
}

std::optional<Row> Attachment::execute(Transaction &tra, const QString &sql, const std::vector<Value> &params)
{
    Statement stmt = prepare(tra, sql);
    stmt.bind(params);
    return stmt.execute(tra);
}

std::vector<Row> Attachment::query(Transaction &tra, const QString &sql, const std::vector<Value> &params)
{
    Statement stmt = prepare(tra, sql);
    stmt.bind(params);
    // The rows are all collected before the local statement is destroyed.
    return stmt.fetchAll(tra);
}

std::int64_t Attachment::generatorValue(Transaction &tra, const QString &generator, std::int64_t increment)
{
    // A generator's name cannot be a parameter: accept only a plain identifier.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    if (!identifier.match(generator).hasMatch())
        throw FbError(QStringLiteral("Nome de gerador inválido: %1").arg(generator));
    // RDB$DATABASE holds exactly one row, so GEN_ID runs once. With the generator at 41, an
    // increment of 1 returns 42, and 0 reads 41 without changing it. A rollback does not give the
    // number back, so gaps are normal.
    auto row = prepare(tra, QStringLiteral("SELECT GEN_ID(%1, %2) AS NUMERO FROM RDB$DATABASE")
                                .arg(generator.toUpper())
                                .arg(increment))
                   .fetchOne(tra);
    return toInteger(row->at(0)).value_or(0);
}

} // namespace dolvero::fb
