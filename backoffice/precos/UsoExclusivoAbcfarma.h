#pragma once

#include "common/fb/Transaction.h"

namespace dolvero::fb {
class Attachment;
}

namespace dolvero::retaguarda {

// The price update's work table TMP_ABCFARMA is one for the whole shop: the
// window that fills it holds the row of ABCFARMAUSO locked, in a transaction
// of its own kept open while it lives, so that a second window (on this
// computer or another) cannot open and empty it under the first. The lock
// goes with the transaction: closing the window, ending the program or
// losing the connection frees it.
class UsoExclusivoAbcfarma
{
public:
    UsoExclusivoAbcfarma() = default;
    ~UsoExclusivoAbcfarma();
    UsoExclusivoAbcfarma(const UsoExclusivoAbcfarma &) = delete;
    UsoExclusivoAbcfarma &operator=(const UsoExclusivoAbcfarma &) = delete;

    // Takes the lock without waiting. False when another connection holds
    // it; other failures raise.
    bool obtem(fb::Attachment &conexao);
    // Frees it (rolls its transaction back); never raises.
    void libera() noexcept;
    bool obtido() const { return transacao_.isActive(); }

private:
    fb::Transaction transacao_;
};

} // namespace dolvero::retaguarda
