#pragma once

// Internal to the data layer: one reusable status object per thread, and the
// translation of the client library's exceptions into FbError.

#include "common/fb/FbError.h"
#include "common/fb/Master.h"

#include <firebird/Interface.h>

namespace dolvero::fb::detail {

inline Firebird::IStatus *threadStatus()
{
    thread_local Firebird::IStatus *status = master().master()->getStatus();
    return status;
}

// Calls f(ThrowStatusWrapper*) and turns a library failure into FbError.
template <typename F>
auto guarded(F &&f)
{
    Firebird::IStatus *st = threadStatus();
    st->init();
    Firebird::ThrowStatusWrapper wrapper(st);
    try {
        return f(&wrapper);
    } catch (const Firebird::FbException &e) {
        throw FbError::fromStatus(e.getStatus());
    }
}

// For destructors: swallow any failure.
template <typename F>
void quietly(F &&f) noexcept
{
    try {
        guarded(std::forward<F>(f));
    } catch (...) {
    }
}

// Owns a parameter block builder (DPB, TPB, SPB) and disposes of it however
// the block's use ends.
class XpbBuilder
{
public:
    XpbBuilder(Firebird::ThrowStatusWrapper *st, unsigned kind)
        : m_builder(master().util()->getXpbBuilder(st, kind, nullptr, 0))
    {
    }
    ~XpbBuilder()
    {
        if (m_builder)
            m_builder->dispose();
    }
    XpbBuilder(const XpbBuilder &) = delete;
    XpbBuilder &operator=(const XpbBuilder &) = delete;

    Firebird::IXpbBuilder *operator->() const { return m_builder; }
    Firebird::IXpbBuilder *get() const { return m_builder; }

private:
    Firebird::IXpbBuilder *m_builder;
};

// Latin-1 bytes of a text; refuses characters the code page cannot hold.
QByteArray latin1(const QString &text);

} // namespace dolvero::fb::detail
