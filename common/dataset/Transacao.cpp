/*
 * Starts a transaction on demand and ends it either after each statement or when its explicit
 * owner decides. Automatic and explicit commits meet in efetiva, while explicita_ keeps
 * depoisDoComando and depoisDaFalha from ending an owner's transaction. Registered readers decide
 * which kind of commit is made, and are told to read their remaining rows before a rollback.
 */
#include "common/dataset/Transacao.h"

#include "common/dataset/Consulta.h"

#include <algorithm>
#include <utility>

namespace dolvero {

Transacao::Transacao(fb::Attachment &conexao, QString nome, fb::TransactionOptions opcoes, bool autoCommit)
    : conexao_(conexao)
    , nome_(std::move(nome))
    , opcoes_(opcoes)
    , autoCommit_(autoCommit)
{
}

Transacao::~Transacao()
{
    // The loop runs over a copy, so a reader that unregisters itself meanwhile does not upset the
    // iteration.
    for (const Consulta *consulta : std::vector(leitores_))
        consulta->abandonaCursor();
}

void Transacao::registraLeitor(const Consulta &consulta)
{
    if (std::find(leitores_.begin(), leitores_.end(), &consulta) == leitores_.end())
        leitores_.push_back(&consulta);
}

void Transacao::removeLeitor(const Consulta &consulta) noexcept
{
    std::erase(leitores_, &consulta);
}

void Transacao::efetiva()
{
    // A plain commit would close the cursors the readers still fetch from; the retaining one keeps
    // them open.
    if (leitores_.empty())
        transacao_.commit();
    else
        transacao_.commitRetaining();
    if (AfterCommit)
        AfterCommit();
}

fb::Transaction &Transacao::emUso()
{
    if (!transacao_.isActive())
        transacao_.start(conexao_, opcoes_);
    return transacao_;
}

TransacaoExplicita Transacao::inicia()
{
    // A start that throws leaves explicita_ unset. A second inicia inside an open explicit
    // transaction gets the same number, so the owner that finishes first ends it for both.
    emUso();
    if (!explicita_) {
        explicita_ = true;
        ++geracao_;
    }
    return TransacaoExplicita(*this, geracao_);
}

void Transacao::confirma()
{
    explicita_ = false;
    if (transacao_.isActive())
        efetiva();
}

void Transacao::desfaz() noexcept
{
    explicita_ = false;
    // The rollback closes the cursors: their rows are read first.
    for (const Consulta *consulta : std::vector(leitores_))
        consulta->leRestanteAntesDeDesfazer();
    try {
        transacao_.rollback();
    } catch (...) {
        // The transaction let go of its handle all the same.
    }
}

void Transacao::depoisDoComando()
{
    if (autoCommit_ && !explicita_ && transacao_.isActive())
        efetiva();
}

void Transacao::depoisDaFalha() noexcept
{
    if (autoCommit_ && !explicita_)
        desfaz();
}

TransacaoExplicita::~TransacaoExplicita()
{
    desfaz();
}

TransacaoExplicita::TransacaoExplicita(TransacaoExplicita &&outra) noexcept
    : transacao_(std::exchange(outra.transacao_, nullptr))
    , geracao_(outra.geracao_)
{
}

TransacaoExplicita &TransacaoExplicita::operator=(TransacaoExplicita &&outra) noexcept
{
    if (this != &outra) {
        desfaz();
        transacao_ = std::exchange(outra.transacao_, nullptr);
        geracao_ = outra.geracao_;
    }
    return *this;
}

bool TransacaoExplicita::pendente() const
{
    // Once transaction 1 has ended and 2 has begun, an owner still holding 1 is not pending and
    // cannot roll back 2.
    return transacao_ && transacao_->explicita_ && transacao_->geracao_ == geracao_;
}

void TransacaoExplicita::confirma()
{
    if (pendente())
        std::exchange(transacao_, nullptr)->confirma();
    transacao_ = nullptr;
}

void TransacaoExplicita::desfaz() noexcept
{
    if (pendente())
        transacao_->desfaz();
    transacao_ = nullptr;
}

} // namespace dolvero
