#include "common/fb/Transaction.h"
#include "common/fb/Attachment.h"
#include "common/fb/Status.h"

#include <ibase.h>

#include <map>
#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

namespace dolvero::fb {

using namespace Firebird;

Transaction::Transaction(Attachment &att, TransactionOptions options)
{
    start(att, options);
}

Transaction::~Transaction()
{
    try {
        rollback();
    } catch (...) {
        // rollback() let go of the handle all the same.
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

namespace {

// The parameter block of a combination of options. It is built once and
// kept: the point of sale starts a transaction for each statement.
const std::vector<unsigned char> &parameterBlock(ThrowStatusWrapper *st, const TransactionOptions &options)
{
    using Key = std::tuple<bool, bool, int, bool>; // read only, wait, lock timeout, snapshot
    const bool timeout = options.wait && options.lockTimeoutSeconds > 0;
    const Key key{options.readOnly, options.wait, timeout ? options.lockTimeoutSeconds : 0, options.snapshot};
    static std::mutex mutex;
    static std::map<Key, std::vector<unsigned char>> blocks;
    const std::lock_guard lock(mutex);
    if (auto it = blocks.find(key); it != blocks.end())
        return it->second;

    detail::XpbBuilder tpb(st, IXpbBuilder::TPB);
    tpb->insertTag(st, options.readOnly ? isc_tpb_read : isc_tpb_write);
    if (options.snapshot) {
        tpb->insertTag(st, isc_tpb_concurrency);
    } else {
        tpb->insertTag(st, isc_tpb_read_committed);
        tpb->insertTag(st, isc_tpb_rec_version);
    }
    if (options.wait) {
        tpb->insertTag(st, isc_tpb_wait);
        if (timeout)
            tpb->insertInt(st, isc_tpb_lock_timeout, options.lockTimeoutSeconds);
    } else {
        tpb->insertTag(st, isc_tpb_nowait);
    }
    const unsigned char *bytes = tpb->getBuffer(st);
    std::vector<unsigned char> block(bytes, bytes + tpb->getBufferLength(st));
    return blocks.emplace(key, std::move(block)).first->second;
}

} // namespace

void Transaction::start(Attachment &att, TransactionOptions options)
{
    if (m_tra)
        throw FbError(QStringLiteral("A transação já está ativa."));
    IAttachment *connection = att.live();
    m_tra = detail::guarded([&](ThrowStatusWrapper *st) {
        const std::vector<unsigned char> &tpb = parameterBlock(st, options);
        return connection->startTransaction(st, unsigned(tpb.size()), tpb.data());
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
    ITransaction *tra = std::exchange(m_tra, nullptr);
    try {
        detail::guarded([&](ThrowStatusWrapper *st) { tra->rollback(st); });
    } catch (...) {
        // rollback() releases the object only when it succeeds; one that
        // cannot be rolled back (its connection gone) is of no further use.
        tra->release();
        throw;
    }
}

void Transaction::commitRetaining()
{
    if (!m_tra)
        throw FbError(QStringLiteral("Nenhuma transação ativa."));
    detail::guarded([&](ThrowStatusWrapper *st) { m_tra->commitRetaining(st); });
}

} // namespace dolvero::fb
