#include "common/fb/Transaction.h"
#include "common/fb/Attachment.h"
#include "common/fb/Status.h"

#include <ibase.h>

namespace dolvero::fb {

using namespace Firebird;

Transaction::Transaction(Attachment &att, TransactionOptions options)
{
    start(att, options);
}

Transaction::~Transaction()
{
    if (m_tra) {
        ITransaction *tra = m_tra;
        m_tra = nullptr;
        bool done = false;
        detail::quietly([&](ThrowStatusWrapper *st) { tra->rollback(st); done = true; });
        if (!done)
            tra->release();
    }
}

Transaction::Transaction(Transaction &&other) noexcept : m_tra(other.m_tra)
{
    other.m_tra = nullptr;
}

Transaction &Transaction::operator=(Transaction &&other) noexcept
{
    if (this != &other) {
        Transaction old(std::move(*this));
        m_tra = other.m_tra;
        other.m_tra = nullptr;
    }
    return *this;
}

void Transaction::start(Attachment &att, TransactionOptions options)
{
    if (m_tra)
        throw FbError(QStringLiteral("A transação já está ativa."));
    if (!att.handle())
        throw FbError(QStringLiteral("Sem conexão com o banco de dados."));
    m_tra = detail::guarded([&](ThrowStatusWrapper *st) {
        IXpbBuilder *tpb = master().util()->getXpbBuilder(st, IXpbBuilder::TPB, nullptr, 0);
        ITransaction *tra = nullptr;
        try {
            tpb->insertTag(st, options.readOnly ? isc_tpb_read : isc_tpb_write);
            tpb->insertTag(st, isc_tpb_read_committed);
            tpb->insertTag(st, isc_tpb_rec_version);
            if (options.wait) {
                tpb->insertTag(st, isc_tpb_wait);
                if (options.lockTimeoutSeconds > 0)
                    tpb->insertInt(st, isc_tpb_lock_timeout, options.lockTimeoutSeconds);
            } else {
                tpb->insertTag(st, isc_tpb_nowait);
            }
            tra = att.handle()->startTransaction(st, tpb->getBufferLength(st), tpb->getBuffer(st));
        } catch (...) {
            tpb->dispose();
            throw;
        }
        tpb->dispose();
        return tra;
    });
}

void Transaction::commit()
{
    if (!m_tra)
        throw FbError(QStringLiteral("Nenhuma transação ativa."));
    detail::guarded([&](ThrowStatusWrapper *st) { m_tra->commit(st); });
    m_tra = nullptr; // commit() released the object
}

void Transaction::rollback()
{
    if (!m_tra)
        return;
    detail::guarded([&](ThrowStatusWrapper *st) { m_tra->rollback(st); });
    m_tra = nullptr;
}

void Transaction::commitRetaining()
{
    if (!m_tra)
        throw FbError(QStringLiteral("Nenhuma transação ativa."));
    detail::guarded([&](ThrowStatusWrapper *st) { m_tra->commitRetaining(st); });
}

} // namespace dolvero::fb
