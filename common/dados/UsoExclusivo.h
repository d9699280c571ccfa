#pragma once

#include "common/fb/Transaction.h"

#include <QString>

namespace dolvero::fb {
class Attachment;
}

namespace dolvero {

// A work table that is one for the whole shop (the price update's
// TMP_ABCFARMA, the slip run's AUXCOBRANCAS) is filled by one window at a
// time: the window holds the single row (CODIGO 1) of its use table locked,
// in a transaction of its own kept open while it lives, so that a second
// window (on this computer or another) cannot open and empty the work table
// under the first. The lock goes with the transaction: closing the window,
// ending the program or losing the connection frees it.
class UsoExclusivo
{
public:
    // The use table: CODIGO (1) and INICIO (a timestamp).
    explicit UsoExclusivo(QString tabela) : tabela_(std::move(tabela)) {}
    ~UsoExclusivo();
    UsoExclusivo(const UsoExclusivo &) = delete;
    UsoExclusivo &operator=(const UsoExclusivo &) = delete;

    // Takes the lock without waiting. False when another connection holds
    // it; other failures raise.
    bool obtem(fb::Attachment &conexao);
    // Frees it (rolls its transaction back); never raises.
    void libera() noexcept;
    bool obtido() const { return transacao_.isActive(); }

private:
    QString tabela_;
    fb::Transaction transacao_;
};

} // namespace dolvero
