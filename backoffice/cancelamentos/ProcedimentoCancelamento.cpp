/*
 * Runs a cancellation procedure inside a dedicated transaction and hands back its message. A try
 * starts the transaction, binds the caller's parameters and the operator, runs the statement,
 * reads the message, closes the statement and commits. ExtornoVenda supplies the statement and the
 * two values that identify a sale, and leaves the rest to the base.
 */
#include "backoffice/cancelamentos/ProcedimentoCancelamento.h"

#include "backoffice/dados/TDatacliente.h"
#include "common/dados/RepeteTransacao.h"

namespace dolvero::retaguarda {

// The statement is built on the transaction, so transacao must stay declared ahead of comando:
// members are initialised in declaration order.
ProcedimentoCancelamento::ProcedimentoCancelamento(TDatacliente &dm, const QString &nome, const QString &sql,
                                                   QObject *dono)
    : transacao(dm.IBDolvero, QStringLiteral("IBT") + nome, fb::TransactionOptions::readWrite(), false)
    , comando(dm.IBDolvero, transacao, nome, sql, {}, {}, dono)
    , dm_(dm)
{
}

std::optional<QString> ProcedimentoCancelamento::executa(const std::function<void()> &parametros)
{
    return RepeteTransacao([&]() -> std::optional<QString> {
        TransacaoExplicita emCurso = dm_.IniciarTransacao(comando);
        // Runs again on a repeated try, so the callback must give the same values each time and
        // not read rows that may have been closed meanwhile.
        parametros();
        const std::optional<UsuarioSessao> &usuario = dm_.usuarioSessao();
        comando.parametro(QStringLiteral("CODIGOOPERADOR"), usuario ? fb::Value(usuario->codigo) : fb::Value());
        comando.parametro(QStringLiteral("OPERADOR"), usuario ? fb::Value(usuario->nome) : fb::Value());
        if (!dm_.FinalizarTransacao(comando, false, true))
            return std::nullopt;
        const fb::Row *linha = comando.linhaAtual();
        // Copied out before the statement closes. No row gives an empty message, which still goes
        // on to the commit and counts as success, unlike nullopt.
        const QString mensagem = linha ? linha->string(QStringLiteral("MENSAGEM")) : QString();
        comando.fecha();
        if (!dm_.FinalizarTransacao(comando, true, false))
            return std::nullopt;
        return mensagem;
    });
}

ExtornoVenda::ExtornoVenda(TDatacliente &dm, QObject *dono)
    : ProcedimentoCancelamento(dm, QStringLiteral("ProcExtornaVenda"),
                               QStringLiteral("SELECT MENSAGEM FROM PROC_EXTORNAVENDA_ECF(:NUMEROSERIE, :NUMEROCOO,"
                                              " :CODIGOOPERADOR, :OPERADOR)"),
                               dono)
{
}

std::optional<QString> ExtornoVenda::executa(const fb::Row &venda)
{
    // Copied: the list is read again while the row is still wanted.
    const fb::Value serie = venda[QStringLiteral("NUMEROSERIE")];
    const fb::Value coo = venda[QStringLiteral("NUMEROCOO")];
    return ProcedimentoCancelamento::executa([&] {
        comando.parametro(QStringLiteral("NUMEROSERIE"), serie);
        comando.parametro(QStringLiteral("NUMEROCOO"), coo);
    });
}

} // namespace dolvero::retaguarda
