#pragma once

#include "common/fb/Attachment.h"
#include "common/fb/Transaction.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace dolvero {

class TransacaoExplicita;

// A transaction of a data module on its connection. It starts by itself when
// a statement needs it. In auto-commit mode each statement run outside an
// explicit transaction is committed at once; an explicit one (inicia) lasts
// until it is committed or rolled back.
class Transacao
{
public:
    Transacao(fb::Attachment &conexao, QString nome, fb::TransactionOptions opcoes, bool autoCommit);

    // Runs after every commit that succeeded (explicit or automatic); the
    // forms refresh what the committed work changed.
    std::function<void()> AfterCommit;

    const QString &nome() const { return nome_; }
    bool ativa() const { return transacao_.isActive(); }
    bool explicita() const { return explicita_; }

    // The running transaction, started when there is none.
    fb::Transaction &emUso();
    // Starts it (when not started) and keeps it until confirma or desfaz.
    // The owner object rolls it back when it goes out of scope while the
    // transaction is still the explicit one it began.
    [[nodiscard]] TransacaoExplicita inicia();
    void confirma();
    // Rolls back; never raises (a transaction that cannot be rolled back,
    // with its connection gone, is dropped).
    void desfaz() noexcept;
    // Called after each statement: commits in auto-commit mode unless the
    // transaction is explicit.
    void depoisDoComando();
    // Called when a statement failed: rolls back in auto-commit mode unless
    // the transaction is explicit (its owner decides then).
    void depoisDaFalha() noexcept;

private:
    friend class TransacaoExplicita;

    fb::Attachment &conexao_;
    QString nome_;
    fb::TransactionOptions opcoes_;
    bool autoCommit_;
    bool explicita_ = false;
    // Counts the explicit transactions begun, so that an owner object tells
    // its own from a later one.
    std::uint64_t geracao_ = 0;
    fb::Transaction transacao_;
};

// The owner of an explicit transaction (Transacao::inicia). When it goes out
// of scope while that transaction is still open (the caller returned early or
// raised before committing) the transaction is rolled back, so the work is
// undone and later auto-committed statements are not swallowed by it.
// Committing or rolling back through the Transacao (as FinalizarTransacao
// does) releases the owner.
class [[nodiscard]] TransacaoExplicita
{
public:
    TransacaoExplicita() = default;
    ~TransacaoExplicita();
    TransacaoExplicita(TransacaoExplicita &&outra) noexcept;
    TransacaoExplicita &operator=(TransacaoExplicita &&outra) noexcept;
    TransacaoExplicita(const TransacaoExplicita &) = delete;
    TransacaoExplicita &operator=(const TransacaoExplicita &) = delete;

    // The transaction it began is still open and explicit.
    bool pendente() const;
    void confirma();
    void desfaz() noexcept;

private:
    friend class Transacao;
    TransacaoExplicita(Transacao &transacao, std::uint64_t geracao) : transacao_(&transacao), geracao_(geracao) {}

    Transacao *transacao_ = nullptr;
    std::uint64_t geracao_ = 0;
};

} // namespace dolvero
