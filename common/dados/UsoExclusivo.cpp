#include "common/dados/UsoExclusivo.h"

#include "common/fb/Attachment.h"
#include "common/fb/FbError.h"

#include <ibase.h>

namespace dolvero {

UsoExclusivo::~UsoExclusivo()
{
    libera();
}

bool UsoExclusivo::obtem(fb::Attachment &conexao)
{
    if (obtido())
        return true;
    fb::TransactionOptions opcoes;
    opcoes.wait = false; // a window that holds it stays open for long: never wait for it
    transacao_.start(conexao, opcoes);
    try {
        conexao.execute(transacao_, QStringLiteral("UPDATE OR INSERT INTO %1 (CODIGO, INICIO) "
                                                   "VALUES (1, CURRENT_TIMESTAMP) MATCHING (CODIGO)")
                                        .arg(tabela_));
    } catch (const fb::FbError &erro) {
        libera();
        // The row is written only in these transactions, which never commit:
        // a key that exists is another window's row not yet undone.
        if (erro.isLockConflict() || erro.hasCode(isc_unique_key_violation) || erro.hasCode(isc_no_dup))
            return false;
        throw;
    } catch (...) {
        libera();
        throw;
    }
    return true;
}

void UsoExclusivo::libera() noexcept
{
    if (!transacao_.isActive())
        return;
    try {
        transacao_.rollback();
    } catch (...) {
        // rollback() lets the transaction go even when the connection is gone
    }
}

} // namespace dolvero
