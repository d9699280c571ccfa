/*
 * Runs statements in a transaction that starts on first use, and tracks which datasets depend on
 * it. After a statement, depoisDoComando or depoisDaFalha commits or rolls back in auto-commit
 * mode, unless inicia made the transaction explicit. The list of open cursors decides how a commit
 * is done; together with the participants it decides who reads again after a rollback.
 * TransacaoExplicita recognises its own transaction by a generation number.
 */
#include "common/consulta/Transacao.h"

#include "common/consulta/Consulta.h"
#include "common/janelas/HandlerGuard.h"

#include <QPointer>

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
    // The loop walks a copy, because closing a cursor may take its dataset out of leitores_.
    for (const Consulta *consulta : std::vector(leitores_))
        consulta->abandonaCursor();
    esqueceParticipantes();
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

void Transacao::registraParticipante(Consulta &consulta)
{
    if (consulta.participante_)
        return;
    consulta.participante_ = true;
    participantes_.push_back(&consulta);
}

void Transacao::removeParticipante(const Consulta &consulta) noexcept
{
    std::erase(participantes_, &consulta);
}

void Transacao::esqueceParticipantes() noexcept
{
    for (Consulta *consulta : participantes_)
        consulta->participante_ = false;
    participantes_.clear();
}

void Transacao::efetiva()
{
    if (leitores_.empty())
        transacao_.commit();
    else
        transacao_.commitRetaining();
    // What they read and wrote stands now.
    esqueceParticipantes();
    if (adiamentos_ > 0)
        commitAdiado_ = true;
    else
        avisaCommit();
}

void Transacao::avisaCommit() noexcept
{
    if (AfterCommit)
        guardHandler(nullptr, [this] { AfterCommit(); });
}

Transacao::AvisoAdiado::~AvisoAdiado()
{
    // With two notices nested, the first to go leaves the count at 1 and the flag untouched; the
    // second runs AfterCommit once, however many commits came between. The flag is cleared before
    // the handler runs.
    if (--transacao_.adiamentos_ == 0 && std::exchange(transacao_.commitAdiado_, false))
        transacao_.avisaCommit();
}

fb::Transaction &Transacao::emUso()
{
    if (!transacao_.isActive())
        transacao_.start(conexao_, opcoes_);
    return transacao_;
}

TransacaoExplicita Transacao::inicia()
{
    emUso();
    // A second call while explicit joins the running one: both owners get the same number, and
    // whichever ends it first ends it for both.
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
    // Cleared first, so that the datasets reading again below do so outside the explicit
    // transaction.
    explicita_ = false;
    // Whatever may show the work being undone stops reading in it now and
    // reads again after the rollback.
    std::vector<QPointer<Consulta>> afetadas;
    // Gathered before the cursors close and the participants are forgotten, since those steps
    // change the lists; QPointer covers a dataset destroyed while another reads again.
    const auto afeta = [&](const Consulta *consulta) {
        auto *c = const_cast<Consulta *>(consulta);
        if (std::find(afetadas.begin(), afetadas.end(), c) == afetadas.end())
            afetadas.emplace_back(c);
    };
    for (const Consulta *consulta : leitores_)
        afeta(consulta);
    for (const Consulta *consulta : participantes_)
        afeta(consulta);
    for (const Consulta *consulta : std::vector(leitores_))
        consulta->abandonaCursor();
    esqueceParticipantes();
    try {
        transacao_.rollback();
    } catch (...) {
        // The transaction let go of its handle all the same.
    }
    for (const QPointer<Consulta> &consulta : afetadas) {
        if (consulta)
            consulta->releAposDesfazer();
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

// The source is left with null, so its destructor rolls nothing back.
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
    // Owner 1, whose transaction was committed through the Transacao, no longer matches once
    // inicia begins number 2, so it cannot roll back the later work.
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
