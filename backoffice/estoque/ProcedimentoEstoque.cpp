/*
 * Binds one statement to a transaction of its own for as long as the object lives. Callers give
 * grava a callback that sets the parameters, and may call operador inside it, so that the values
 * are set after the transaction starts and before it ends.
 */
#include "backoffice/estoque/ProcedimentoEstoque.h"

#include "backoffice/dados/TDatacliente.h"
#include "common/dados/RepeteTransacao.h"

namespace dolvero::retaguarda {

ProcedimentoEstoque::ProcedimentoEstoque(TDatacliente &dm, const DefinicaoConsulta &definicao, QObject &dono)
    : transacao(dm.IBDolvero, QStringLiteral("IBT") + definicao.nome, fb::TransactionOptions::readWrite(), false)
    , comando(dm.cria(definicao, dono, transacao))
    , dm_(dm)
{
}

ProcedimentoEstoque::~ProcedimentoEstoque()
{
    // Deleted in the body because transacao, a member, is destroyed only after it; the statement
    // must not outlive the transaction it was made on.
    delete &comando;
}

bool ProcedimentoEstoque::grava(const std::function<void()> &parametros)
{
    return RepeteTransacao([&] {
        TransacaoExplicita emCurso = dm_.IniciarTransacao(comando);
        parametros();
        return dm_.FinalizarTransacao(comando, true, true);
    });
}

void ProcedimentoEstoque::operador(const QString &parametroCodigo, const QString &parametroNome)
{
    const std::optional<UsuarioSessao> &usuario = dm_.usuarioSessao();
    comando.parametro(parametroCodigo, usuario ? fb::Value(usuario->codigo) : fb::Value());
    comando.parametro(parametroNome, usuario ? fb::Value(usuario->nome) : fb::Value());
}

Quantity quantidadeDe(Money valor)
{
    // The edit rounded what was typed to its three decimals already.
    return Quantity::fromScaled(valor.raw(), Money::Decimals, Rounding::HalfAwayFromZero);
}

} // namespace dolvero::retaguarda
