#pragma once

#include "common/fb/Attachment.h"
#include "common/fb/Transaction.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace dolvero {

class Consulta;
class TransacaoExplicita;

// A transaction of a data module on its connection. It starts by itself when
// a statement needs it. In auto-commit mode each statement run outside an
// explicit transaction is committed at once; an explicit one (inicia) lasts
// until it is committed or rolled back.
//
// A dataset whose rows are not all read keeps its cursor open in the
// transaction it reads in. While such a cursor is open a commit keeps the
// transaction going (commit retaining), so the cursor reads on; a cursor
// that closes ends its reading as any statement ends (in auto-commit mode a
// commit, which ends the transaction once no cursor is left).
//
// A rollback undoes work that the rows of some datasets may show: those
// still reading in it, and those that read in it or wrote through it while
// it was explicit. None of them reads on in the doomed transaction: their
// cursors close, and after the rollback each reads all its rows again, on
// the row it was on (a dataset with a pending change keeps it, and reads
// again once the change is posted or cancelled). Reading again runs the
// query again: a query with effects of its own (a selectable procedure that
// writes) belongs in an explicit transaction only as an executed statement.
class Transacao
{
public:
    Transacao(fb::Attachment &conexao, QString nome, fb::TransactionOptions opcoes, bool autoCommit);
    // The datasets still reading in it drop their cursors.
    ~Transacao();
    Transacao(const Transacao &) = delete;
    Transacao &operator=(const Transacao &) = delete;

    // Runs after every commit that succeeded (explicit or automatic); the
    // forms refresh what the committed work changed. The commit stands
    // whatever the handler does: a failure of the handler goes to the
    // program's error handler (guardHandler), never to the one who
    // committed. A commit made by a post or a delete of a dataset is heard
    // once the dataset shows the row as written (AvisoAdiado).
    std::function<void()> AfterCommit;

    const QString &nome() const { return nome_; }
    const fb::TransactionOptions &opcoes() const { return opcoes_; }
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

    // Datasets with a cursor open in this transaction.
    bool temLeitura() const { return !leitores_.empty(); }

    // While one lives, AfterCommit of the commits made meanwhile waits: it
    // runs once, when the last one goes.
    class [[nodiscard]] AvisoAdiado
    {
    public:
        explicit AvisoAdiado(Transacao &transacao) : transacao_(transacao) { ++transacao_.adiamentos_; }
        ~AvisoAdiado();
        AvisoAdiado(const AvisoAdiado &) = delete;
        AvisoAdiado &operator=(const AvisoAdiado &) = delete;

    private:
        Transacao &transacao_;
    };

private:
    friend class TransacaoExplicita;
    friend class Consulta;

    void registraLeitor(const Consulta &consulta);
    void removeLeitor(const Consulta &consulta) noexcept;
    // A dataset read in it or wrote through it while it was explicit.
    void registraParticipante(Consulta &consulta);
    void removeParticipante(const Consulta &consulta) noexcept;
    void esqueceParticipantes() noexcept;
    // Commits, keeping the transaction while a dataset reads in it.
    void efetiva();
    // AfterCommit, guarded.
    void avisaCommit() noexcept;

    fb::Attachment &conexao_;
    QString nome_;
    fb::TransactionOptions opcoes_;
    bool autoCommit_;
    bool explicita_ = false;
    // Counts the explicit transactions begun, so that an owner object tells
    // its own from a later one.
    std::uint64_t geracao_ = 0;
    fb::Transaction transacao_;
    std::vector<const Consulta *> leitores_;
    std::vector<Consulta *> participantes_;
    int adiamentos_ = 0;
    bool commitAdiado_ = false;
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
