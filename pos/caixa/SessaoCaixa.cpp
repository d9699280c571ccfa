/*
 * Opens and closes a till session through one shared dataset, TBSessaoCaixa of the data module.
 * Opening draws the number, posts the row and fills the movement, and only FinalizarTransacao
 * makes them last. It shows standard exceptions raised on the way and reports false, whereas
 * closing passes failures on to its caller. After success both read the dataset again, so its
 * other users see the new state.
 */
#include "pos/caixa/SessaoCaixa.h"

#include "common/consulta/Consulta.h"
#include "common/processo/Clock.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"
#include "pos/dados/TDatacliente.h"
#include "pos/caixa/MovimentoCaixa.h"

#include <stdexcept>

namespace dolvero::pos {

const QString SemSessaoAberta = QStringLiteral("Não existe sessão de caixa aberta neste terminal!!!");

namespace {

// Added to the drawn number: a draw of 7 gives session 10007.
constexpr std::int64_t BaseIdSessao = 10000;

} // namespace

bool AbreSessaoCaixa(TDatacliente &dm, Consulta &procedimento, Consulta &novaSessao, int terminal, Money troco)
{
    Consulta &sessao = dm.TBSessaoCaixa;
    // Compares addresses because the very same transaction object is needed: on separate ones the
    // row could last without its float. Thrown before the try block, so it reaches the caller
    // instead of being shown here.
    if (&procedimento.transacao() != &sessao.transacao() || &novaSessao.transacao() != &sessao.transacao())
        throw std::logic_error("the opening of a till session runs on the session dataset's transaction");
    const std::optional<UsuarioSessao> &usuario = dm.usuarioSessao();

    bool aberta = false;
    {
        // The enclosing block ends this object's life before the dataset is read again below.
        TransacaoExplicita transacao = dm.IniciarTransacao(procedimento);
        try {
            novaSessao.fecha();
            novaSessao.abre();
            const std::int64_t idSessao =
                BaseIdSessao + novaSessao.linhaAtual()->integer(QStringLiteral("IDSESSAO")).value_or(0);
            novaSessao.fecha();

            sessao.parametro(QStringLiteral("TERMINAL"), std::int64_t(terminal));
            sessao.abre();
            sessao.insere();
            sessao.setCampo(QStringLiteral("TERMINAL"), std::int64_t(terminal));
            sessao.setCampo(QStringLiteral("IDSESSAO"), idSessao);
            sessao.setCampo(QStringLiteral("ABERTURA"), Clock::now());
            sessao.setCampo(QStringLiteral("TROCOINICIAL"), fb::toValue(troco));
            // Without a session user the operator is an empty fb::Value.
            sessao.setCampo(QStringLiteral("OPERADOR"),
                            usuario ? fb::Value(std::int64_t(usuario->codigo)) : fb::Value());
            sessao.grava();

            // For a float of zero no movement is filled and the procedure is not run; the call
            // below then only commits the session row.
            const bool temTroco = troco != Money();
            if (temTroco) {
                MovimentoCaixa movimento;
                movimento.tipo = TipoMovimento::TrocoInicial;
                movimento.data = Clock::today();
                movimento.descricao = QStringLiteral("Troco Inicial");
                movimento.valor = troco;
                movimento.terminal = std::int64_t(terminal);
                movimento.idSessao = idSessao;
                PreencheMovimento(procedimento, movimento);
            }
            // Runs the movement (when there is one) and commits the session with it.
            aberta = dm.FinalizarTransacao(procedimento, true, temTroco);
        } catch (const std::exception &erro) {
            // Undone before the message, so the transaction does not stay open while the operator
            // reads it.
            transacao.desfaz();
            showError(exceptionText(erro));
        }
    }
    if (!aberta) {
        // The row posted in the undone transaction is not in the table.
        sessao.fecha();
        sessao.abre();
        return false;
    }
    sessao.atualiza();
    return true;
}

void FechaSessaoCaixa(TDatacliente &dm)
{
    Consulta &sessao = dm.TBSessaoCaixa;
    // Read again first, so that the test below judges the table's present state and not rows
    // loaded earlier.
    sessao.atualiza();
    if (!sessao.linhaAtual())
        throw std::runtime_error(SemSessaoAberta.toStdString());
    try {
        sessao.edita();
        sessao.setCampo(QStringLiteral("FECHAMENTO"), Clock::now());
        sessao.grava();
    } catch (...) {
        // Takes the shared dataset out of editing before the error goes on; otherwise its next
        // user would find the half-made change.
        sessao.cancela();
        throw;
    }
    sessao.atualiza();
}

} // namespace dolvero::pos
